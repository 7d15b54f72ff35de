/*
 * Builds the connection parameters and runs the small statements that server mode shares: server
 * time, change stamps and ids of new rows. InstallServerClock puts a ServerClock behind a callback
 * held by the Clock, and StampChange writes whatever clock.SharedNow() then returns. The clock and
 * its prepared statement refer to the caller's FbConnection and do not own it.
 */
#include "storage/Database.h"

#include "storage/SqlText.h"

#include <QDir>
#include <QFileInfo>

namespace tavlo {

QString ResolveDatabasePath(const QString& fileSetting, const QString& programDir)
{
    const QString file = fileSetting.trimmed();
    if (file.isEmpty())
        return file;
    // A Windows-style path names a directory too; only a bare name gets the program folder.
    if (file.contains(u'/') || file.contains(u'\\') || file.contains(u':'))
        return file;
    // With the program folder "C:/App", the setting "base.fdb" becomes "C:/App/base.fdb".
    return QDir(programDir).filePath(file);
}

FbConnectionParams MakeConnectionParams(const QString& fileSetting, const QString& server, int port,
                                        const QString& programDir, const QString& user, const QString& password)
{
    FbConnectionParams p;
    p.host = server.trimmed();
    // Zero or a negative port counts as unset and becomes 3050, Firebird's standard port.
    p.port = port > 0 ? port : 3050;
    p.path = ResolveDatabasePath(fileSetting, programDir);
    p.user = user;
    p.password = password;
    return p;
}

ServerClock::ServerClock(FbConnection& connection) : connection_(connection) {}

std::optional<DateTime> ServerClock::now()
{
    if (!connection_.isOpen())
        return std::nullopt;
    try {
        // Prepared on first use, or again after a failure has reset it.
        if (!query_)
            query_ = std::make_unique<FbQuery>(connection_, QStringLiteral("select current_timestamp from RDB$DATABASE"));
        query_->open();
        if (query_->eof())
            return std::nullopt;
        const DateTime t = query_->asDouble(QStringLiteral("CURRENT_TIMESTAMP"));
        // The result is closed but the query object is kept, so the next call can open it again
        // and read a fresh time.
        query_->close();
        return t;
    } catch (const FbError&) {
        // A broken statement is prepared afresh next time (the connection may have been reopened).
        query_.reset();
        return std::nullopt;
    }
}

void InstallServerClock(Clock& clock, FbConnection& connection, const QString& serverSetting)
{
    if (serverSetting == QLatin1String("127.0.0.1")) {
        clock.clearServerSource();
        return;
    }
    // Shared pointers keep the callback copyable although ServerClock owns a unique_ptr; copies of
    // the callback use the same prepared statement and the same failure flag.
    auto query = std::make_shared<ServerClock>(connection);
    auto failing = std::make_shared<bool>(false);
    clock.setServerSource([query, failing, serverSetting]() -> std::optional<DateTime> {
        auto t = query->now();
        // Logged once per run of failures; the message names the server, never the login.
        if (!t && !*failing)
            qWarning("server clock of %s did not answer; the local clock is used", qPrintable(serverSetting));
        *failing = !t;
        return t;
    });
}

QString ChangeStampColumn(ChangeStamp column)
{
    switch (column) {
    case ChangeStamp::Dat:
        return QStringLiteral("DAT");
    case ChangeStamp::DatDk:
        return QStringLiteral("DATDK");
    case ChangeStamp::DatTu:
        return QStringLiteral("DATTU");
    }
    // Reached for a value outside the enumerators, as the switch has no default.
    return QStringLiteral("DAT");
}

void StampChange(FbConnection& connection, const Clock& clock, int establishmentId, ChangeStamp column)
{
    // A column name cannot be a bound parameter, so it comes from the fixed names above. Matching
    // on ID updates the establishment's existing row and leaves its other stamp columns alone.
    FbQuery q(connection, QStringLiteral("update or insert into IZMEN (ID, ") + ChangeStampColumn(column) +
                              QStringLiteral(") values (") + SqlNumber(establishmentId) + QStringLiteral(", ") +
                              SqlNumber(clock.SharedNow()) + QStringLiteral(") matching (ID)"));
    q.execute();
}

int ExecuteReturningId(FbQuery& query)
{
    query.execute();
    // Covers three cases: no row came back, the statement has no ID in its returning list, or the
    // ID is NULL.
    if (query.eof() || !query.columns().contains(QStringLiteral("ID")) || query.isNull(QStringLiteral("ID")))
        throw FbError(QStringLiteral("insert returned no ID: ") + query.sql());
    return query.asInt(QStringLiteral("ID"));
}

}  // namespace tavlo
