#include "storage/Connection.h"

#include "app/Workstation.h"
#include "i18n/Texts.h"
#include "storage/Database.h"
#include "storage/DatabaseSchema.h"
#include "storage/Workstations.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <memory>

namespace tavlo {

using S = SettingId;

namespace {

void OpenWithSettings(FbConnection& db, const Settings& s, const QString& programFolder)
{
    ConnectDatabase(db, s.text(S::Edit_FileBD), s.text(S::Edit_IPServer),
                    static_cast<int>(s.integer(S::SpinEdit_Portt)), programFolder, CredentialsFromSettings(s));
}

// What the attached database lacks of the tables, columns and generators the program uses.
QStringList MissingItems(FbConnection& db)
{
    static const SchemaModel expected = ParseSchema(BuiltInSchemaScript());
    return MissingSchemaItems(db, expected);
}

}  // namespace

bool CtrlHeldNow()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

void ConnectDatabase(FbConnection& db, const QString& file, const QString& host, int port,
                     const QString& programFolder, const DbCredentials& login)
{
    db.close();
    db.open(MakeConnectionParams(file, host, port, programFolder, login.user, login.password));
}

void ConnectDatabase(Workstation& ws)
{
    OpenWithSettings(ws.db.connection, ws.settings, ws.programFolder());
}

StartupDecision DecideAfterFailedConnection(bool answeredYes, bool refuseWithoutServer, bool ctrlHeld)
{
    if (refuseWithoutServer && !ctrlHeld)
        return StartupDecision::EndProgram;
    return answeredYes ? StartupDecision::FileModeForRun : StartupDecision::EndProgram;
}

StartupDecision OpenDatabaseAtStartup(Workstation& ws)
{
    ws.db.fileModeForRun = false;
    ws.db.endProgram = false;
    if (!ws.serverMode())
        return StartupDecision::FileModeForRun;

    bool open = false;
    try {
        ConnectDatabase(ws);
        open = ws.db.connection.isOpen();
    } catch (const FbError& e) {
        // The server's message names the server and file, never the login.
        qWarning("database connection failed: %s", qPrintable(e.message()));
    }
    if (open) {
        QStringList missing;
        try {
            missing = MissingItems(ws.db.connection);
        } catch (const FbError& e) {
            missing << e.message();
        }
        if (!missing.isEmpty()) {
            // Working on would fail statement by statement; say once what is wrong.
            ws.prompter().ShowNotice(QStringLiteral("База Данных сервера не подходит программе. В ней нет: ") +
                                         missing.join(QStringLiteral(", ")) + QLatin1Char('.'),
                                     true);
            ws.db.connection.close();
            open = false;
        }
    }
    if (!open) {
        ws.db.fileModeForRun = true;
        const bool yes = ws.prompter().AskYesNo(Tx(333));
        const bool ctrl = ws.db.ctrlHeld ? ws.db.ctrlHeld() : false;
        const StartupDecision d = DecideAfterFailedConnection(yes, ws.settings.flag(S::CheckBox_ZaprRabProg), ctrl);
        ws.db.endProgram = d == StartupDecision::EndProgram;
        InstallSharedClock(ws);
        return d;
    }

    InstallSharedClock(ws);
    try {
        ws.db.COMP = RegisterWorkstation(ws.db.connection, WorkstationName());
    } catch (const FbError& e) {
        // Without a row of its own the workstation works as number 0, as every workstation once did.
        qWarning("workstation not registered: %s", qPrintable(e.message()));
        ws.db.COMP = 0;
    }
    return StartupDecision::ServerMode;
}

bool ConnectAndFindEstablishment(Workstation& ws)
{
    LoadDbCredentials(ws.programFolder(), ws.settings);
    if (OpenDatabaseAtStartup(ws) != StartupDecision::ServerMode)
        return false;
    const int id = static_cast<int>(ws.settings.integer(S::Value_IDZav));
    if (!EstablishmentExists(ws.db.connection, id))
        return false;  // the settings file's catalogue stays in use; nothing comes from the database
    ws.db.establishments = LoadEstablishments(ws.db.connection);
    if (const auto d = ReadEstablishmentDetails(ws.db.connection, id)) {
        PutDetails(ws.settings, *d);
        ws.db.storedDetails = DetailsFromSettings(ws.settings);
    }
    if (!ws.db.loadReferenceData)
        return false;
    ws.db.loadReferenceData(ws);
    return true;
}

bool CheckConnection(Workstation& ws, const Settings& page)
{
    FbConnection& db = ws.db.connection;
    db.close();
    try {
        ConnectDatabase(db, page.text(S::Edit_FileBD).trimmed(), page.text(S::Edit_IPServer),
                        static_cast<int>(page.integer(S::SpinEdit_Portt)), ws.programFolder(),
                        CredentialsFromSettings(page));
    } catch (const FbError& e) {
        qWarning("database connection check failed: %s", qPrintable(e.message()));
    }
    const bool open = db.isOpen();
    ws.prompter().ShowNotice(open ? Tx(334) : Tx(335), false);
    return open;
}

QString DialogFilter(const QString& pipeFilter)
{
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& p : parts[i + 1].split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (p.toLower() != p)
                patterns << p.toLower();
        out << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

std::optional<QString> PickDatabaseFile(Prompter& prompter, const QString& current, const QString& programFolder)
{
    const QString program = QDir::cleanPath(programFolder);
    const QString setting = current.trimmed();
    QString start = program;
    if (!setting.isEmpty()) {
        const QFileInfo fi(ResolveDatabasePath(setting, program));
        start = fi.absoluteDir().exists() ? fi.absoluteFilePath() : QDir(program).filePath(fi.fileName());
    }
    const QString chosen = prompter.AskOpenFile(Tx(332), start, DialogFilter(QString::fromLatin1(kDatabaseFileFilter)));
    if (chosen.isEmpty())
        return std::nullopt;
    const QFileInfo fi(chosen);
    if (!fi.exists() || !fi.isFile())
        return std::nullopt;
    if (QDir::cleanPath(fi.absolutePath()).compare(program, Qt::CaseInsensitive) == 0)
        return fi.fileName();
    return fi.absoluteFilePath();
}

void InstallSharedClock(Workstation& ws)
{
    Clock& clock = ws.clock();
    const QString server = ws.settings.text(S::Edit_IPServer);
    if (!ws.serverMode() || server == QLatin1String("127.0.0.1")) {
        clock.clearServerSource();
        return;
    }
    auto query = std::make_shared<ServerClock>(ws.db.connection);
    auto failing = std::make_shared<bool>(false);
    clock.setServerSource([query, failing, server]() -> std::optional<DateTime> {
        auto t = query->now();
        if (!t && !*failing)
            qWarning("server clock of %s did not answer; the local clock is used", qPrintable(server));
        *failing = !t;
        return t;
    });
}

void CloseDatabase(Workstation& ws)
{
    ws.clock().clearServerSource();
    ws.db.connection.close();
}

void SaveDatabaseSettings(Workstation& ws)
{
    SaveDbCredentials(ws.programFolder(), ws.settings);
    if (!ws.serverMode() || !ws.db.connection.isOpen() || !ws.db.storedDetails)
        return;
    const EstablishmentDetails now = DetailsFromSettings(ws.settings);
    if (now == *ws.db.storedDetails)
        return;
    try {
        WriteEstablishmentDetails(ws.db.connection, static_cast<int>(ws.settings.integer(S::Value_IDZav)), now);
        ws.db.storedDetails = now;
        for (auto& z : ws.db.establishments) {
            if (z.ID == ws.settings.integer(S::Value_IDZav)) {
                z.PREDPR = now.PREDPR;
                z.ZAVED = now.ZAVED;
                z.INN = now.INN;
                z.ADR = now.ADR;
            }
        }
    } catch (const FbError& e) {
        // Kept as changed: the next save tries again.
        qWarning("establishment details not written: %s", qPrintable(e.message()));
    }
}

}  // namespace tavlo
