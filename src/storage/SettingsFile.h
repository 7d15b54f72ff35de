#pragma once
// Posl.tv9: every setting, the main-window layout, the table records of the hall and, in
// local-file mode, the reference lists, as one LZSS stream of fields in a fixed order.
//
// Two layers: the content layer turns bytes into values and back without any rule (the tool and
// the tests use it to see a file as it is), and SaveSettings / LoadSettings apply the save rules
// and the load corrections around it for a workstation.

#include "model/ReferenceData.h"
#include "storage/BinaryIO.h"
#include "storage/Settings.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tavlo {

class Workstation;

inline constexpr char kSettingsFileName[] = "Posl.tv9";
// A file shorter than this counts as missing.
inline constexpr qsizetype kSettingsFileMinSize = 100;

// The part of a table record the settings file holds.
struct StoredTable {
    QString NameStol;
    std::int32_t Left = 0, Top = 0, Width = 50, Height = 50;
    std::uint32_t Color = 0;
    QString Naim_OB;
    std::uint8_t Skidka = 0;
    bool operator==(const StoredTable&) const = default;
};

// Fields the program writes with fixed values and ignores when reading. Their stored values are
// kept so that a file can be rewritten byte for byte by the tool.
struct SettingsFileReserved {
    std::array<std::uint8_t, 8> r93{};
    std::int32_t r163 = 0;
    std::uint8_t r300 = 0;
    QString r301;
    std::array<double, 10> r339{};
    std::array<std::uint8_t, 12> r341{};
    std::array<std::int32_t, 9> r342{};
    std::array<QString, 7> r343;

    // The values a save writes for these settings.
    static SettingsFileReserved ForSave(const Settings& s);
    bool operator==(const SettingsFileReserved&) const = default;
};

// The whole content of a settings file, as stored.
struct SettingsFileContent {
    bool versionOk = true;          // false: another version; nothing else was read
    Settings settings;
    std::vector<StoredTable> tables;  // table records 0..Value_KolStolMax
    SettingsFileReserved reserved;
    ReferenceData refs;
};

// The settings the file holds, in file order (the others, e.g. the database login, live elsewhere).
const std::vector<SettingId>& StoredSettings();
// The limit of a stored text setting, 0 for other settings.
int StoredTextLimit(SettingId id);

// Content bytes (uncompressed) of the given values. Texts are cut to their limits, in the
// arguments as well.
QByteArray BuildSettingsContent(Settings& settings, std::vector<StoredTable>& tables, ReferenceData& refs,
                                const SettingsFileReserved& reserved);

// Reads a whole content block, with no load correction applied. A field past the end, a count or
// text length larger than the bytes left, or a bad trailer throws bin::FileFormatError. On a
// version mismatch only versionOk = false is returned.
SettingsFileContent ParseSettingsContent(QByteArrayView content);

// Reads a compressed settings file from disk; nullopt with `error` set when it cannot be read,
// is damaged or breaks the format.
std::optional<SettingsFileContent> ReadSettingsFile(const QString& path, QString* error = nullptr);

// What the settings file needs from the rest of the program. Every hook may be left empty.
struct SettingsFileHooks {
    // Server mode, once the settings block is in place: open the connection and look the
    // establishment Value_IDZav up; true when it was found and the reference data came from the
    // database (the file's lists are then not used).
    std::function<bool(Workstation&)> connectAndFindEstablishment;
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
    // Screen size for the on-screen keyboard bounds; empty: the primary screen's, if any.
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

// Writes Posl.tv9 from the workstation. true on success (SettingsDirty cleared); on failure the
// file on disk is untouched, text 66 or 67 is shown and SettingsDirty stays set.
bool SaveSettings(Workstation& ws, bool logEntry, const SettingsFileHooks& hooks = {});

// Reads Posl.tv9 into the workstation at start-up.
SettingsLoadResult LoadSettings(Workstation& ws, const SettingsFileHooks& hooks = {});

}  // namespace tavlo
