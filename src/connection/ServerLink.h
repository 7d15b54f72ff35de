#pragma once
// The workstation's link to the shared database: opening it at start-up (and what happens when
// the server does not answer), finding the establishment, checking the connection from the
// settings page, choosing the database file, writing the page's names back, closing at exit.

#include "platform/Clock.h"
#include "platform/Prompts.h"
#include "storage/Connection.h"
#include "storage/OperationLog.h"

#include <QString>
#include <optional>

namespace tavlo {

class Settings;

// What these steps need of the workstation.
struct ServerContext {
    Settings& settings;
    bool& settingsDirty;
    DatabaseLink& db;
    Prompter& prompter;
    Clock& clock;
    QString programFolder;
    OperationLogSink& log;

    bool serverMode() const { return ServerModeInForce(settings, db); }
};

// The current establishment's names and officials as the settings hold them, and back.
EstablishmentDetails DetailsFromSettings(const Settings& s);
void PutDetails(Settings& s, const EstablishmentDetails& d);

enum class StartupDecision { ServerMode, FileModeForRun, EndProgram };
// After a failed connection: the answer to question 333, CheckBox_ZaprRabProg and Ctrl.
StartupDecision DecideAfterFailedConnection(bool answeredYes, bool refuseWithoutServer, bool ctrlHeld);

// Start-up in server mode: connect, check the database has what the program needs, and on
// failure ask question 333 and decide. Sets db.fileModeForRun / db.endProgram, installs the
// shared clock and registers the workstation in COMPI. File mode: nothing is opened.
StartupDecision OpenDatabaseAtStartup(const ServerContext& ctx);

// The settings-file hook: the stored login, the connection, then the establishment. true when the
// establishment was found and the reference data came from the database.
bool ConnectAndFindEstablishment(const ServerContext& ctx);

// "Проверить соединение" with the texts of the settings page (file, server, port, login): shows
// text 334 or 335 and leaves the connection as it ended up. true when open.
bool CheckConnection(FbConnection& db, const Settings& page, const QString& programFolder, Prompter& prompter);

// "Фаил": asks for a database file starting in the folder of `current` (the program folder when
// it has none). The new text of Edit_FileBD (the name alone for a file in the program folder,
// compared without regard to case), or nullopt when nothing usable was chosen.
inline constexpr char kDatabaseFileFilter[] = "FireBird|*.FDB *.GDB|All files|*.*";
std::optional<QString> PickDatabaseFile(Prompter& prompter, const QString& current, const QString& programFolder);
// "Name|patterns|Name|patterns" as a file dialog filter ("Name (patterns);;..."), each pattern
// also in lower case, since names on Linux are case-sensitive.
QString DialogFilter(const QString& pipeFilter);

// Exit: the clock forgets the server and the connection is closed.
void CloseDatabase(Clock& clock, DatabaseLink& db);

// Settings save: the login file, and the current establishment's names and officials when they
// changed since they were read from ZAVED.
void SaveDatabaseSettings(const ServerContext& ctx);

// One row of the server's operation log, written when logging is on and the server answers.
void WriteServerLog(const ServerContext& ctx, int code, int kind, int objectId, const QString& text);

}  // namespace tavlo
