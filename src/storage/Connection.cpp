/*
 * Opens the workstation's database connection from its settings and decides whether the server is
 * in use. The settings overload of ConnectDatabase gathers file, server, port and login and passes
 * them to the explicit overload; the schema check and the shared clock then work on that same
 * FbConnection.
 */
#include "storage/Connection.h"

#include "model/Settings.h"
#include "storage/Database.h"
#include "storage/DatabaseSchema.h"


namespace tavlo {

using S = SettingId;

bool ServerModeInForce(const Settings& s, const DatabaseLink& db)
{
    return !db.fileModeForRun && s.integer(S::RadioBox_Seti) == 2;
}

void ConnectDatabase(FbConnection& db, const QString& file, const QString& host, int port,
                     const QString& programFolder, const DbCredentials& login)
{
    db.close();
    db.open(MakeConnectionParams(file, host, port, programFolder, login.user, login.password));
}

void ConnectDatabase(FbConnection& db, const Settings& s, const QString& programFolder)
{
    ConnectDatabase(db, s.text(S::Edit_FileBD).trimmed(), s.text(S::Edit_IPServer),
                    static_cast<int>(s.integer(S::SpinEdit_Portt)), programFolder, CredentialsFromSettings(s));
}

QStringList MissingProgramSchemaItems(FbConnection& db)
{
    // Parsed on the first call and kept for the life of the process, since the built-in script
    // does not change.
    static const SchemaModel expected = ParseSchema(BuiltInSchemaScript());
    return MissingSchemaItems(db, expected);
}

void InstallSharedClock(Clock& clock, FbConnection& db, bool serverMode, const QString& serverSetting)
{
    // Leaving server mode has to clear the source, or a clock installed earlier would go on asking
    // the connection.
    if (serverMode)
        InstallServerClock(clock, db, serverSetting);
    else
        clock.clearServerSource();
}

}  // namespace tavlo
