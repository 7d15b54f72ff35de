/*
 * Decides at startup whether the workstation works on the database server or on local files, and
 * keeps the establishment's details in step between settings and database.
 * ConnectAndFindEstablishment loads the login, then lets OpenDatabaseAtStartup connect, complete
 * and check the schema, set the clock and register the workstation; only then are the details and
 * the catalogue read. The shared state is DatabaseLink: its connection, its outcome flags, and
 * storedDetails, the last known database values, against which SaveDatabaseSettings compares. A
 * failed connection leads to a question to the user.
 */
#include "connection/ServerLink.h"

#include "i18n/TextIds.h"
#include "model/Settings.h"
#include "storage/CashMovementTable.h"
#include "storage/Database.h"
#include "storage/OrderTables.h"
#include "storage/Workstations.h"

#include <QDir>
#include <QFileInfo>
#include <array>

namespace tavlo {

using S = SettingId;

namespace {

// Entry i of both arrays belongs together: the loops below pair them as DOLZ[i] and FIO[i].
constexpr std::array<S, 3> kDolz{S::Edit_Dolz1, S::Edit_Dolz2, S::Edit_Dolz3};
constexpr std::array<S, 3> kFio{S::Edit_FIO1, S::Edit_FIO2, S::Edit_FIO3};

}  // namespace

EstablishmentDetails DetailsFromSettings(const Settings& s)
{
    EstablishmentDetails d;
    d.PREDPR = s.text(S::Edit_Name_Firm);
    d.ZAVED = s.text(S::Edit_Name_Zavd);
    d.INN = s.text(S::Edit_INN_Zavd);
    d.ADR = s.text(S::Edit_Adr_Zavd);
    for (std::size_t i = 0; i < 3; ++i) {
        d.DOLZ[i] = s.text(kDolz[i]);
        d.FIO[i] = s.text(kFio[i]);
    }
    return d;
}

void PutDetails(Settings& s, const EstablishmentDetails& d)
{
    s.setText(S::Edit_Name_Firm, d.PREDPR);
    s.setText(S::Edit_Name_Zavd, d.ZAVED);
    s.setText(S::Edit_INN_Zavd, d.INN);
    s.setText(S::Edit_Adr_Zavd, d.ADR);
    for (std::size_t i = 0; i < 3; ++i) {
        s.setText(kDolz[i], d.DOLZ[i]);
        s.setText(kFio[i], d.FIO[i]);
    }
}

// With the refusal setting on, a yes counts only while Ctrl is held: yes without Ctrl ends the
// program, yes with Ctrl gives file mode for this run. A no ends it in each case.
StartupDecision DecideAfterFailedConnection(bool answeredYes, bool refuseWithoutServer, bool ctrlHeld)
{
    if (refuseWithoutServer && !ctrlHeld)
        return StartupDecision::EndProgram;
    return answeredYes ? StartupDecision::FileModeForRun : StartupDecision::EndProgram;
}

StartupDecision OpenDatabaseAtStartup(const ServerContext& ctx)
{
    DatabaseLink& db = ctx.db;
    db.fileModeForRun = false;
    db.endProgram = false;
    if (!ctx.serverMode())
        return StartupDecision::FileModeForRun;

    bool open = false;
    try {
        ConnectDatabase(db.connection, ctx.settings, ctx.programFolder);
        open = db.connection.isOpen();
    } catch (const FbError& e) {
        // The server's message names the server and file, never the login.
        qWarning("database connection failed: %s", qPrintable(e.message()));
    }
    if (open) {
        // The additions come before the check, so it sees the schema as they left it. An FbError
        // joins the same list, so a failed check is reported and handled like a missing item.
        QStringList missing;
        try {
            // Cash movements and the orders' table note came later than the rest of the schema:
            // an older database gets them.
            AddCashMovementTableIfMissing(db.connection);
            AddTableNoteColumnIfMissing(db.connection);
            missing = MissingProgramSchemaItems(db.connection);
        } catch (const FbError& e) {
            missing << e.message();
        }
        if (!missing.isEmpty()) {
            // Working on would fail statement by statement; say once what is wrong.
            ctx.prompter.ShowNotice(Tx(kTextDatabaseLacks) + QLatin1Char(' ') + missing.join(QStringLiteral(", ")) +
                                        QLatin1Char('.'),
                                    true);
            db.connection.close();
            open = false;
        }
    }
    if (!open) {
        // Set whichever way the question is answered; endProgram tells the two outcomes apart.
        // Ctrl is read after the question closes, so it has to be held at that moment.
        db.fileModeForRun = true;
        const bool yes = ctx.prompter.AskYesNo(Tx(kTextWorkWithoutServer));
        const bool ctrl = db.ctrlHeld ? db.ctrlHeld() : false;
        const StartupDecision d = DecideAfterFailedConnection(yes, ctx.settings.flag(S::CheckBox_ZaprRabProg), ctrl);
        db.endProgram = d == StartupDecision::EndProgram;
        InstallSharedClock(ctx.clock, db.connection, false, QString());
        return d;
    }

    InstallSharedClock(ctx.clock, db.connection, true, ctx.settings.text(S::Edit_IPServer));
    try {
        db.COMP = RegisterWorkstation(db.connection, WorkstationName());
    } catch (const FbError& e) {
        // Without a row of its own the workstation works as number 0, as every workstation once did.
        qWarning("workstation not registered: %s", qPrintable(e.message()));
        db.COMP = 0;
    }
    return StartupDecision::ServerMode;
}

// True only when the catalogue loader has run. False also covers an open connection whose
// establishment is unknown or that has no loader, so it does not mean that the database is closed.
bool ConnectAndFindEstablishment(const ServerContext& ctx)
{
    DatabaseLink& db = ctx.db;
    LoadDbCredentials(ctx.programFolder, ctx.settings);
    if (OpenDatabaseAtStartup(ctx) != StartupDecision::ServerMode)
        return false;
    const int id = static_cast<int>(ctx.settings.integer(S::Value_IDZav));
    if (!EstablishmentExists(db.connection, id))
        return false;  // the settings file's catalogue stays in use; nothing comes from the database
    db.establishments = LoadEstablishments(db.connection);
    if (const auto d = ReadEstablishmentDetails(db.connection, id)) {
        PutDetails(ctx.settings, *d);
        // Read back from the settings instead of copied from *d, so the later comparison sets like
        // against like even if a setting stores a text in another form.
        db.storedDetails = DetailsFromSettings(ctx.settings);
    }
    if (!db.loadReferenceData)
        return false;
    db.loadReferenceData();
    return true;
}

bool CheckConnection(FbConnection& db, const Settings& page, const QString& programFolder, Prompter& prompter)
{
    // Closed first, or a connection still open from before could pass the isOpen() test after a
    // failed attempt. On success the new one stays open.
    db.close();
    try {
        ConnectDatabase(db, page, programFolder);
    } catch (const FbError& e) {
        qWarning("database connection check failed: %s", qPrintable(e.message()));
    }
    const bool open = db.isOpen();
    prompter.ShowNotice(open ? Tx(kTextConnectionOk) : Tx(kTextConnectionFailed), false);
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
    const QString chosen = prompter.AskOpenFile(Tx(kTextOpenDatabaseFile), start, DialogFilter(QString::fromLatin1(kDatabaseFileFilter)));
    if (chosen.isEmpty())
        return std::nullopt;
    const QFileInfo fi(chosen);
    if (!fi.exists() || !fi.isFile())
        return std::nullopt;
    // With the program in C:/Tavlo, a choice of c:/tavlo/base.fdb comes back as base.fdb, and
    // D:/data/base.fdb as the full path.
    if (QDir::cleanPath(fi.absolutePath()).compare(program, Qt::CaseInsensitive) == 0)
        return fi.fileName();
    return fi.absoluteFilePath();
}

void CloseDatabase(Clock& clock, DatabaseLink& db)
{
    // The clock lets go of its server source first, since that source was set up with this
    // connection.
    clock.clearServerSource();
    db.connection.close();
}

// The login is saved in file mode too. The details are written only over an open connection, once
// the database values are known, and only when they differ from those.
void SaveDatabaseSettings(const ServerContext& ctx)
{
    DatabaseLink& db = ctx.db;
    const Settings& s = ctx.settings;
    SaveDbCredentials(ctx.programFolder, s);
    if (!ctx.serverMode() || !db.connection.isOpen() || !db.storedDetails)
        return;
    const EstablishmentDetails now = DetailsFromSettings(s);
    if (now == *db.storedDetails)
        return;
    const int id = static_cast<int>(s.integer(S::Value_IDZav));
    try {
        WriteEstablishmentDetails(db.connection, id, now);
        db.storedDetails = now;
        for (auto& z : db.establishments) {
            if (z.ID == id) {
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

// With logging off or no open connection the entry is dropped, not kept for later. A workstation
// that could not register logs as number 0.
void WriteServerLog(const ServerContext& ctx, int code, int kind, int objectId, const QString& text)
{
    if (!ctx.settings.flag(S::CheckBox_VestiLog) || !ctx.db.connection.isOpen())
        return;
    InsertServerLog(ctx.db.connection,
                    ServerLogEntry{ctx.clock.SharedNow(), static_cast<int>(ctx.settings.integer(S::Value_IDZav)),
                                   ctx.db.COMP, code, kind, objectId, text});
}

}  // namespace tavlo
