#pragma once
// The workstation's one database connection: opening it at start-up (and what happens when the
// server does not answer), checking it from the settings page, choosing the database file, the
// shared clock, and closing it at exit.

#include "storage/DbCredentials.h"
#include "storage/Establishments.h"
#include "storage/FirebirdConnection.h"

#include <QString>
#include <functional>
#include <vector>

namespace tavlo {

class Prompter;
class Workstation;

// Whether Ctrl is held down right now; tests replace it.
using CtrlHeldSource = std::function<bool()>;
bool CtrlHeldNow();

// Everything the workstation keeps about the shared database.
struct DatabaseLink {
    FbConnection connection;
    // This run works with its files although the settings say server mode (the server did not
    // answer at start-up). The setting itself keeps server mode.
    bool fileModeForRun = false;
    // Start-up decided that the program ends.
    bool endProgram = false;
    // The workstation's row in COMPI (0 until registered: stands for every workstation).
    int COMP = 0;
    std::vector<AListZav> establishments;
    // The current establishment's names and officials as last read from or written to ZAVED, so
    // that edits made on the main settings page are written back once.
    std::optional<EstablishmentDetails> storedDetails;
    // Loads the reference data of the current establishment from the database; unset while no
    // loader exists (the settings file's lists then stay in use).
    std::function<void(Workstation&)> loadReferenceData;
    CtrlHeldSource ctrlHeld = CtrlHeldNow;
};

// Closes the connection if open, then opens `file` on `host`. A bare file name is taken from the
// program folder; a path with a directory (also "C:\..." as a Windows server sees it) is passed
// on unchanged. Throws FbError.
void ConnectDatabase(FbConnection& db, const QString& file, const QString& host, int port,
                     const QString& programFolder, const DbCredentials& login);
// The same with the workstation's settings.
void ConnectDatabase(Workstation& ws);

enum class StartupDecision { ServerMode, FileModeForRun, EndProgram };

// After a failed connection: the answer to question 333, CheckBox_ZaprRabProg and Ctrl.
StartupDecision DecideAfterFailedConnection(bool answeredYes, bool refuseWithoutServer, bool ctrlHeld);

// Start-up in server mode: connect, check the database has what the program needs, and on
// failure ask question 333 and decide. Sets ws.db.fileModeForRun / ws.db.endProgram, installs
// the shared clock and registers the workstation in COMPI. File mode: nothing is opened.
StartupDecision OpenDatabaseAtStartup(Workstation& ws);

// The settings-file hook: the stored login, the connection, then the establishment. true when the
// establishment was found and the reference data came from the database.
bool ConnectAndFindEstablishment(Workstation& ws);

// "Проверить соединение" with the texts of the settings page (file, server, port, login): shows
// text 334 or 335 and leaves the connection as it ended up. true when open.
bool CheckConnection(Workstation& ws, const Settings& page);

// "Фаил": asks for a database file starting in the folder of `current` (the program folder when
// it has none). The new text of Edit_FileBD (the name alone for a file in the program folder,
// compared without regard to case), or nullopt when nothing usable was chosen.
inline constexpr char kDatabaseFileFilter[] = "FireBird|*.FDB *.GDB|All files|*.*";
std::optional<QString> PickDatabaseFile(Prompter& prompter, const QString& current, const QString& programFolder);
// "Name|patterns|Name|patterns" as a file dialog filter ("Name (patterns);;..."), each pattern
// also in lower case, since names on Linux are case-sensitive.
QString DialogFilter(const QString& pipeFilter);

// SharedNow asks the server unless the server setting is exactly "127.0.0.1" (this machine) or
// the run is in file mode. A failed ask is logged once per run of failures (no login in it).
void InstallSharedClock(Workstation& ws);

// Exit: the clock forgets the server and the connection is closed.
void CloseDatabase(Workstation& ws);

// Settings save: the login file, and the current establishment's names and officials when they
// changed since they were read from ZAVED.
void SaveDatabaseSettings(Workstation& ws);

}  // namespace tavlo
