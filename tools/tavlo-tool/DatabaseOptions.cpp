/*
 * Turns option words and environment variables into connection parameters, and creates a new
 * database from them. A db command starts from DatabaseDefaults, hands each option with its value
 * to TakeDatabaseOption, so the command line overrides the environment, and then asks
 * MissingAccount whether both halves of the account are there. No option here fills params.path,
 * so the caller must set it before CreateRestaurantDatabase.
 */
#include "DatabaseOptions.h"

#include "i18n/TextIds.h"
#include "storage/DatabaseSchema.h"
#include "storage/EstablishmentTable.h"

#include <QFile>
#include <cstdio>

namespace tavlo::tool {

namespace {

// The first of the two variables that is set and not empty.
QString FromEnvironment(const char* own, const char* firebirds)
{
    const QString value = qEnvironmentVariable(own);
    return value.isEmpty() ? qEnvironmentVariable(firebirds) : value;
}

}  // namespace

FbConnectionParams DatabaseDefaults()
{
    FbConnectionParams p;
    p.host = QStringLiteral("127.0.0.1");
    p.user = FromEnvironment("TAVLO_FB_USER", "ISC_USER");
    p.password = FromEnvironment("TAVLO_FB_PASSWORD", "ISC_PASSWORD");
    return p;
}

std::optional<QString> ReadSecretLine(const QString& file)
{
    QFile f;
    const bool opened = file == QLatin1String("-") ? f.open(stdin, QIODevice::ReadOnly)
                                                   : (f.setFileName(file), f.open(QIODevice::ReadOnly));
    if (!opened)
        return std::nullopt;
    // Reads at most 4096 bytes, so a longer line is cut there. An empty file gives an empty
    // string, not nullopt.
    QByteArray line = f.readLine(4096);
    // Takes off LF and CR, so a file with CRLF line ends gives the same secret. Spaces stay, as
    // part of the password.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

bool TakeDatabaseOption(const QString& option, const QString& value, FbConnectionParams& params, QString& error)
{
    if (option == QLatin1String("--host")) {
        params.host = value;
    } else if (option == QLatin1String("--port")) {
        params.port = value.toInt();
    } else if (option == QLatin1String("--user")) {
        params.user = value;
    } else if (option == QLatin1String("--password")) {
        params.password = value;
        std::fprintf(stderr, "tavlo-tool: a password on the command line can be read by other users of this machine; "
                             "prefer --password-file or TAVLO_FB_PASSWORD\n");
    } else if (option == QLatin1String("--password-file")) {
        const auto secret = ReadSecretLine(value);
        if (secret)
            params.password = *secret;
        else
            error = QStringLiteral("cannot read the password file %1").arg(value);
    } else {
        return false;
    }
    // True only says that the option was recognised: a password file that cannot be read also ends
    // here, with error set, so the caller must look at both.
    return true;
}

QString MissingAccount(const FbConnectionParams& params)
{
    if (!params.user.isEmpty() && !params.password.isEmpty())
        return {};
    return QStringLiteral("database account required: --user and --password-file, TAVLO_FB_USER and TAVLO_FB_PASSWORD, "
                          "or ISC_USER and ISC_PASSWORD");
}

int CreateRestaurantDatabase(const FbConnectionParams& params)
{
    FbConnection c;
    CreateDatabaseFromScript(c, params, BuiltInSchemaScript());
    // Workstations start on establishment 1 and find nothing in the database without its row.
    EstablishmentNames names;
    names.ZAVED = Tx(kTextEstablishmentWord).trimmed();
    const int id = InsertEstablishment(c, names, {});
    c.close();
    return id;
}

}  // namespace tavlo::tool
