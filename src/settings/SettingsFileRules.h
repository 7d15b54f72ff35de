#pragma once
// The rules around Posl.tv9: the load corrections as the fields arrive, the closing steps of a
// load, and the save rules, over the bytes of storage/SettingsFile.

#include "model/Hall.h"
#include "model/ReferenceData.h"
#include "model/Settings.h"
#include "platform/Clock.h"
#include "platform/Prompts.h"
#include "storage/SettingsFile.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tavlo {

// What Posl.tv9 holds of a workstation.
struct SettingsState {
    Settings& settings;
    Hall& hall;
    ReferenceData& refs;
    std::vector<AListStolB>& quickDishes;
    bool& settingsDirty;
};

// Where the file lies, who is told, the clock, and whether server mode is in force (it depends on
// the settings being loaded and on the connection).
struct SettingsIo {
    QString folder;  // program folder, with a trailing separator
    Prompter& prompter;
    const Clock& clock;
    std::function<bool()> serverMode;
};

// What the settings file needs from the rest of the program. Every hook may be left empty.
struct SettingsFileHooks {
    // Server mode, once the settings block is in place: open the connection and look the
    // establishment Value_IDZav up; true when it was found and the reference data came from the
    // database (the file's lists are then not used).
    std::function<bool()> connectAndFindEstablishment;
    // Operation-log entry with its details (entries 14 and 15: dish id, name, stop-list count).
    std::function<void(int code, const QStringList& details)> writeLog;
    // The periodic database analysis pauses while the file is read or written.
    std::function<void()> pauseSync;
    std::function<void()> resumeSync;
    std::function<void(int seconds)> setSyncInterval;
    std::function<void()> pruneLog;  // local-file mode, after loading
    // The main window's position, size, panel widths and list columns: taken into the settings
    // before a save, handed to the window once the settings block is loaded and corrected.
    std::function<void(Settings&)> takeWindowLayout;
    std::function<void(const Settings&)> applyWindowLayout;
    // Screen size for the on-screen keyboard bounds; empty: the bounds are not checked.
    QSize screenSize;
    // Modification time of the program file: no "cannot open" notice in its first 2 days.
    // 0: the notice is always shown.
    DateTime programFileTime = 0;
};

enum class SettingsLoadResult {
    Loaded,          // the file was read
    CreatedDefaults, // no usable file: defaults, and a new file was written
    OtherVersion,    // another version: defaults, the file moved aside, closing steps run
    Rejected,        // damaged: defaults, the file moved aside
};

// Writes Posl.tv9 from the state. true on success (settingsDirty cleared); on failure the file on
// disk is untouched, text 66 or 67 is shown and settingsDirty stays set. The save rules change
// the state as the file stores it: quick keys, tables beyond the count, local ids of new dishes,
// texts cut to their limits.
bool SaveSettings(SettingsState& st, const SettingsIo& io, bool logEntry, const SettingsFileHooks& hooks = {});

// Reads Posl.tv9 into the state at start-up, with the load corrections.
SettingsLoadResult LoadSettings(SettingsState& st, const SettingsIo& io, const SettingsFileHooks& hooks = {});

}  // namespace tavlo
