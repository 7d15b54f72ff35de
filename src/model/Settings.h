#pragma once
// The settings of a workstation: one descriptor table (SettingsList.inc) with every setting's
// name, kind, default, caption, sub-page, range and length limit, and the values in force.

#include <QColor>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace tavlo {

enum class SettingKind : std::uint8_t {
    Flag,      // one byte, 0 off / 1 on
    Choice,    // one byte, code of the chosen radio button
    Integer,   // whole number in [min, max]
    Number,    // double in [min, max]
    Colour,    // 32-bit Windows colour 0x00BBGGRR
    Time,      // fraction of a day
    Text,      // string, at most maxLength characters when maxLength > 0
    Password,  // digits as typed; never logged or shown
    Font,      // TFon
};

enum class SettingsPage : std::uint8_t {
    Main,           // " Основные "      TabSheet_NOsn
    Receipt,        // "   Чек   "       TabSheet_NChek
    BarWaiter,      // " Бармен / Официант " TabSheet_NBO
    Kitchen,        // " Кухня "         TabSheet_Kuhn
    DiscountCards,  // " Дисконтные Карты " TabSheet_DK
    Admin,          // " Администратор " TabSheet_NAdm
    Database,       // " База Данных "   TabSheet_BD
    NoControl,      // kept in the settings file without a control on the page
};

// Font record of the settings.
struct TFon {
    std::uint8_t Ch = 1;        // charset (DEFAULT_CHARSET)
    std::uint32_t Co = 0;       // colour 0x00BBGGRR
    std::int32_t He = -13;      // height in pixels (negative: character height), 10 pt at 96 dpi
    QString Na = QStringLiteral("Sans Serif");  // the system's sans font; at most 49 characters
    std::uint8_t Pi = 0;        // 0 default, 1 variable, 2 fixed
    std::int32_t Si = 10;       // size in points
    std::uint8_t St = 0;        // bit 0 bold, 1 italic, 2 underline, 3 strike-out
    bool operator==(const TFon&) const = default;
};

// Windows colour value (0x00BBGGRR) <-> Qt colour.
QColor ColorFromWin(std::uint32_t bgr);
std::uint32_t ColorToWin(const QColor& c);

enum class SettingId : std::uint16_t {
#define TAVLO_SETTING(name, kind, page, defNum, defText, minV, maxV, maxLen, caption) name,
#include "model/SettingsList.inc"
#undef TAVLO_SETTING
    Count_
};

constexpr std::size_t kSettingCount = static_cast<std::size_t>(SettingId::Count_);

struct ChoiceOption {
    int code;
    const char* control;  // radio button name
    const char* caption;  // UTF-8
};

struct SettingDescriptor {
    SettingId id;
    const char* name;     // control name, e.g. "CheckBox_IspDK"
    SettingKind kind;
    SettingsPage page;
    double defNum;        // default of flag/choice/integer/number/colour/time settings
    const char* defText;  // default of text/password settings (UTF-8)
    double min;           // range of integer/number settings (0, 0 = none)
    double max;
    int maxLength;        // text length limit, 0 = none
    const char* caption;  // caption of the control (UTF-8)
    std::span<const ChoiceOption> choices;
};

using SettingValue = std::variant<std::int64_t, double, QString, TFon>;

class Settings {
public:
    Settings();  // every setting at its default

    static const SettingDescriptor& Describe(SettingId id);
    static std::span<const SettingDescriptor> Catalogue();
    static std::optional<SettingId> Find(QStringView name);

    void ResetToDefaults();
    // Brings every number into the range of its catalogue entry (a value from a file or another
    // program may be anything); a number that is not finite takes its default.
    void ClampToRanges();
    // Whether the catalogue gives this setting a range.
    static bool HasRange(const SettingDescriptor& d) { return d.min != 0 || d.max != 0; }

    // flag, choice, integer, colour
    std::int64_t integer(SettingId id) const;
    void setInteger(SettingId id, std::int64_t v);
    bool flag(SettingId id) const { return integer(id) != 0; }
    void setFlag(SettingId id, bool on) { setInteger(id, on ? 1 : 0); }
    // number, time
    double number(SettingId id) const;
    void setNumber(SettingId id, double v);
    // text, password
    QString text(SettingId id) const;
    void setText(SettingId id, const QString& v);
    // font
    const TFon& font(SettingId id) const;
    void setFont(SettingId id, const TFon& f);

    const SettingValue& value(SettingId id) const { return values_[static_cast<std::size_t>(id)]; }
    // KitchenRoles and its four check boxes (CheckBox_Kuhn, CheckBox_Barmen, CheckBox_Oficent,
    // CheckBox_Kas) are one byte: setting either side updates the other.
    void setValue(SettingId id, SettingValue v);

    bool operator==(const Settings& o) const { return values_ == o.values_; }

private:
    std::vector<SettingValue> values_;
};

}  // namespace tavlo
