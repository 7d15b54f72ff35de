#pragma once
// Operation passwords: the digit filter and the switchable protections, each a flag with up to
// two alternative passwords.

#include "model/Settings.h"
#include "platform/Prompts.h"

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

// The one password check: with the protection off every entry passes; otherwise the entry, with
// everything but its digits dropped as the keypad would, must match one of the two passwords.
bool CheckPassword(bool flag, const QString& entry, const QString& password1, const QString& password2);

// Asks for the password of the protection behind `flag` when it is on and has a password, and
// tells the user when the entry is wrong. true when the operation may go on.
bool AskProtectionPassword(const Settings& s, SettingId flag, Prompter& prompter);

}  // namespace tavlo
