#pragma once
// Posl.tv9: every setting, the main-window layout, the table records of the hall and, in
// local-file mode, the reference lists, as one LZSS stream of fields in a fixed order.
//
// This is the content layer: bytes into values and back without any rule (the tool and the tests
// use it to see a file as it is). The save rules and the load corrections live with the settings.

#include "model/ReferenceData.h"
#include "storage/BinaryIO.h"
#include "model/Settings.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavlo {

inline constexpr char kSettingsFileName[] = "Posl.tv9";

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

}  // namespace tavlo
