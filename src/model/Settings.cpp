/*
 * Keeps the values in force in a vector indexed by SettingId, beside a descriptor table built once
 * from the included lists and shared by all Settings objects. The enum and the table rows expand
 * from the same list, so an id serves directly as an index into both. The typed setters end in
 * setValue, which converts numbers to the representation of their kind and keeps KitchenRoles in
 * step with its check boxes. The typed getters convert between whole and real numbers and fall
 * back to zero, an empty text or a default font when the stored value is of another sort.
 */
#include "model/Settings.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cmath>

namespace tavlo {

namespace {

struct ChoiceRow {
    SettingId setting;
    ChoiceOption option;
};

const ChoiceRow kChoiceRows[] = {
#define TAVLO_CHOICE(setting, code, control, caption) {SettingId::setting, {code, #control, caption}},
#include "model/SettingsChoices.inc"
#undef TAVLO_CHOICE
};

// Must not be copied: the spans in rows point into this object's own choices.
struct Catalogue {
    std::vector<ChoiceOption> choices;  // grouped by setting, in listing order
    std::vector<SettingDescriptor> rows;
    QHash<QString, SettingId> byName;

    Catalogue()
    {
        rows = {
#define TAVLO_SETTING(name, kind, page, defNum, defText, minV, maxV, maxLen, caption) \
    {SettingId::name, #name, SettingKind::kind, SettingsPage::page, double(defNum), defText, double(minV), double(maxV), maxLen, caption, {}},
#include "model/SettingsList.inc"
#undef TAVLO_SETTING
        };
        // Group the radio buttons of each choice setting so that each descriptor gets one span.
        std::vector<std::pair<std::size_t, std::size_t>> ranges(rows.size(), {0, 0});
        for (auto& r : rows) {
            const std::size_t first = choices.size();
            for (const auto& c : kChoiceRows)
                if (c.setting == r.id)
                    choices.push_back(c.option);
            // Only offsets are noted in this pass, because choices may reallocate as it grows and
            // leave earlier spans dangling. The spans are made in the second pass, once the vector
            // is final.
            ranges[static_cast<std::size_t>(r.id)] = {first, choices.size() - first};
        }
        for (auto& r : rows) {
            auto [first, n] = ranges[static_cast<std::size_t>(r.id)];
            r.choices = std::span<const ChoiceOption>(choices.data() + first, n);
            byName.insert(QString::fromLatin1(r.name), r.id);
        }
    }
};

const Catalogue& catalogue()
{
    // Built on first use, so it is ready even for a Settings object constructed during static
    // initialisation.
    static const Catalogue c;
    return c;
}

// Bits of KitchenRoles, in bit order.
constexpr SettingId kKitchenRoleFlags[] = {SettingId::CheckBox_Kuhn, SettingId::CheckBox_Barmen,
                                           SettingId::CheckBox_Oficent, SettingId::CheckBox_Kas};

SettingValue defaultValue(const SettingDescriptor& d)
{
    switch (d.kind) {
    case SettingKind::Flag:
    case SettingKind::Choice:
    case SettingKind::Integer:
    case SettingKind::Colour:
        return static_cast<std::int64_t>(d.defNum);
    case SettingKind::Number:
    case SettingKind::Time:
        return d.defNum;
    case SettingKind::Text:
    case SettingKind::Password:
        return QString::fromUtf8(d.defText);
    case SettingKind::Font:
        return TFon{};
    }
    return std::int64_t{0};
}

}  // namespace

QColor ColorFromWin(std::uint32_t bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

std::uint32_t ColorToWin(const QColor& c)
{
    // Alpha is lost, since the Windows value holds just three channels; pure red gives 0x000000FF.
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16);
}

Settings::Settings() { ResetToDefaults(); }

const SettingDescriptor& Settings::Describe(SettingId id)
{
    return catalogue().rows[static_cast<std::size_t>(id)];
}

std::span<const SettingDescriptor> Settings::Catalogue()
{
    return catalogue().rows;
}

std::optional<SettingId> Settings::Find(QStringView name)
{
    const auto& by = catalogue().byName;
    auto it = by.constFind(name.toString());
    if (it == by.constEnd())
        return std::nullopt;
    return *it;
}

void Settings::ResetToDefaults()
{
    values_.clear();
    values_.reserve(kSettingCount);
    // Rows come in enum order, so each pushed value lands at the index of its own id.
    for (const auto& d : catalogue().rows)
        values_.push_back(defaultValue(d));
}

void Settings::ClampToRanges()
{
    for (const auto& d : catalogue().rows) {
        auto& v = values_[static_cast<std::size_t>(d.id)];
        // A NaN fails both comparisons below and would slip through, so non-finite values are
        // caught first, even for settings without a range.
        if (auto p = std::get_if<double>(&v); p && !std::isfinite(*p)) {
            setValue(d.id, HasRange(d) ? std::clamp(d.defNum, d.min, d.max) : d.defNum);
            continue;
        }
        if (!HasRange(d))
            continue;
        if (auto p = std::get_if<std::int64_t>(&v)) {
            const auto lo = static_cast<std::int64_t>(d.min), hi = static_cast<std::int64_t>(d.max);
            // Writing through setValue keeps the role bits and their check boxes in step if one of
            // them is clamped.
            if (*p < lo || *p > hi)
                setValue(d.id, std::clamp(*p, lo, hi));
        } else if (auto p = std::get_if<double>(&v)) {
            if (*p < d.min || *p > d.max)
                setValue(d.id, std::clamp(*p, d.min, d.max));
        }
    }
}

std::int64_t Settings::integer(SettingId id) const
{
    const auto& v = values_[static_cast<std::size_t>(id)];
    if (auto p = std::get_if<std::int64_t>(&v))
        return *p;
    // The fraction is cut towards zero: 2.9 reads as 2.
    if (auto p = std::get_if<double>(&v))
        return static_cast<std::int64_t>(*p);
    return 0;
}

void Settings::setInteger(SettingId id, std::int64_t v) { setValue(id, v); }

double Settings::number(SettingId id) const
{
    const auto& v = values_[static_cast<std::size_t>(id)];
    if (auto p = std::get_if<double>(&v))
        return *p;
    if (auto p = std::get_if<std::int64_t>(&v))
        return static_cast<double>(*p);
    return 0.0;
}

void Settings::setNumber(SettingId id, double v) { setValue(id, v); }

QString Settings::text(SettingId id) const
{
    const auto& v = values_[static_cast<std::size_t>(id)];
    if (auto p = std::get_if<QString>(&v))
        return *p;
    return {};
}

void Settings::setText(SettingId id, const QString& v) { setValue(id, v); }

const TFon& Settings::font(SettingId id) const
{
    // A shared fallback gives the returned reference something lasting to point to.
    static const TFon none;
    const auto& v = values_[static_cast<std::size_t>(id)];
    if (auto p = std::get_if<TFon>(&v))
        return *p;
    return none;
}

void Settings::setFont(SettingId id, const TFon& f) { setValue(id, f); }

void Settings::setValue(SettingId id, SettingValue v)
{
    // Keep each setting in the representation of its kind.
    const auto& d = Describe(id);
    switch (d.kind) {
    case SettingKind::Flag:
    case SettingKind::Choice:
    case SettingKind::Integer:
    case SettingKind::Colour:
        // Without the conversion operator== would tell 1 from 1.0, since variants holding
        // different types are unequal.
        if (auto p = std::get_if<double>(&v))
            v = static_cast<std::int64_t>(*p);
        break;
    case SettingKind::Number:
    case SettingKind::Time:
        if (auto p = std::get_if<std::int64_t>(&v))
            v = static_cast<double>(*p);
        break;
    default:
        break;
    }
    values_[static_cast<std::size_t>(id)] = std::move(v);

    if (id == SettingId::KitchenRoles) {
        // Bit 0 belongs to the first entry of kKitchenRoleFlags: a value of 5 turns CheckBox_Kuhn
        // and CheckBox_Oficent on and the other two off.
        const std::int64_t bits = integer(id);
        for (std::size_t b = 0; b < std::size(kKitchenRoleFlags); ++b)
            values_[static_cast<std::size_t>(kKitchenRoleFlags[b])] = std::int64_t((bits >> b) & 1);
        return;
    }
    for (std::size_t b = 0; b < std::size(kKitchenRoleFlags); ++b) {
        if (id != kKitchenRoleFlags[b])
            continue;
        // The box's own bit is cleared, then set again if the box is on, leaving the other roles
        // untouched: with KitchenRoles at 5, switching off CheckBox_Kuhn gives 4.
        std::int64_t bits = integer(SettingId::KitchenRoles) & ~(std::int64_t(1) << b);
        if (integer(id) != 0)
            bits |= std::int64_t(1) << b;
        values_[static_cast<std::size_t>(SettingId::KitchenRoles)] = bits;
    }
}

}  // namespace tavlo
