#pragma once
// Operation passwords: the digit filter and the switchable protections, each a flag with up to
// two alternative passwords.

#include "model/Settings.h"

#include <QString>
#include <optional>
#include <span>

namespace tavlo {

// Keeps the characters "0" to "9" in their order and drops every other character.
QString NormalizeDigits(QStringView text);

struct Protection {
    SettingId flag;
    SettingId password1;
    std::optional<SettingId> password2;  // CheckBox_ParolBron has one password only
};

// Every operation protection, CheckBox_ParolBron last.
std::span<const Protection> Protections();

// The protection guarded by this flag, if it is one.
const Protection* FindProtection(SettingId flag);

// True when at least one of the protection's passwords is set.
bool HasPassword(const Settings& s, const Protection& p);

// An entry matches a non-empty password exactly; an empty entry or password never matches.
bool PasswordMatches(const QString& entry, const QString& password1, const QString& password2);

}  // namespace tavlo
