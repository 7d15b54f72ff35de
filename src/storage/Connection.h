#pragma once
// The workstation's one connection to the shared database and what it keeps about it, and the
// plain steps on it: opening with the settings' parameters, the shared clock, the schema check.

#include "platform/Clock.h"
#include "storage/DbCredentials.h"
#include "storage/EstablishmentTable.h"
#include "storage/FirebirdConnection.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace tavlo {

class Settings;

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
    std::function<void()> loadReferenceData;
    // Whether Ctrl is held down right now; tests replace it.
    std::function<bool()> ctrlHeld;
};

// Server mode as set, unless this run fell back to the files because the server did not answer.
bool ServerModeInForce(const Settings& s, const DatabaseLink& db);

// Closes the connection if open, then opens `file` on `host`. A bare file name is taken from the
// program folder; a path with a directory (also "C:\..." as a Windows server sees it) is passed
// on unchanged. Throws FbError.
void ConnectDatabase(FbConnection& db, const QString& file, const QString& host, int port,
                     const QString& programFolder, const DbCredentials& login);
// The same with the file, server, port and login of `s`.
void ConnectDatabase(FbConnection& db, const Settings& s, const QString& programFolder);

// What the attached database lacks of the tables, columns and generators the program uses.
// Throws FbError.
QStringList MissingProgramSchemaItems(FbConnection& db);

// SharedNow asks the server unless `serverSetting` is exactly "127.0.0.1" (this machine) or
// `serverMode` is off. A failed ask is logged once per run of failures (no login in it).
void InstallSharedClock(Clock& clock, FbConnection& db, bool serverMode, const QString& serverSetting);

}  // namespace tavlo
