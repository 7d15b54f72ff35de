/*
 * Decides whether a protected operation may go on. A fixed table ties each flag to its password
 * settings, and AskProtectionPassword finds the row for a flag, asks the user only when there is
 * something to check, and passes the entry on to CheckPassword. That drops everything but digits
 * before the exact comparison. No state is kept here: flags and passwords are read from the
 * settings on each call.
 */
#include "staff/Passwords.h"

#include "i18n/TextIds.h"

namespace tavlo {

namespace {

using S = SettingId;

// The second password may be absent, so code using a row must test password2 before reading it.
const Protection kProtections[] = {
    {S::CheckBox_ParolA, S::PasEdit_ParolA, S::PasEdit_ParolA2},
    {S::CheckBox_ParolN, S::PasEdit_ParolN, S::PasEdit_ParolN2},
    {S::CheckBox_ParolZ, S::PasEdit_ParolZ, S::PasEdit_ParolZ2},
    {S::CheckBox_ParolZakaz, S::Password_ParolZakaz, S::Password_ParolZakaz2},
    {S::CheckBox_ParolUdalBl, S::Password_ParolUdalBl, S::Password_ParolUdalBl2},
    {S::CheckBox_ParolPerenosBl, S::Password_ParolPerenosBl, S::Password_ParolPerenosBl2},
    {S::CheckBox_ParolSkidkObsl, S::Password_ParolSkidkObsl, S::Password_ParolSkidkObsl2},
    {S::CheckBox_ParolUstPrim, S::Password_ParolUstPrim, S::Password_ParolUstPrim2},
    {S::CheckBox_ParolPetChek, S::Password_ParolPetChek, S::Password_ParolPetChek2},
    {S::CheckBox_ParolOpZak, S::Password_ParolOpZak, S::Password_ParolOpZak2},
    {S::Check_IgnorFisReg, S::Password_IgnorFisReg, S::Password_IgnorFisReg2},
    {S::CheckBox_ParolZakProg, S::Password_ParolZakProg, S::Password_ParolZakProg2},
    {S::CheckBox_ParolZakDen, S::Password_ParolZakDen, S::Password_ParolZakDen2},
    {S::CheckBox_ParolVozvrBl, S::Password_ParolVozvrBl, S::Password_ParolVozvrBl2},
    {S::CheckBox_ParolBron, S::Password_ParolBron, std::nullopt},
};

}  // namespace

QString NormalizeDigits(QStringView text)
{
    QString out;
    out.reserve(text.size());
    // The range check also drops digits of other scripts: "12-3a" becomes "123".
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out.append(c);
    return out;
}

std::span<const Protection> Protections() { return kProtections; }

const Protection* FindProtection(SettingId flag)
{
    // The result points into the constant table, so it stays valid and must not be deleted.
    for (const auto& p : kProtections)
        if (p.flag == flag)
            return &p;
    return nullptr;
}

bool HasPassword(const Settings& s, const Protection& p)
{
    return !s.text(p.password1).isEmpty() || (p.password2 && !s.text(*p.password2).isEmpty());
}

bool PasswordMatches(const QString& entry, const QString& password1, const QString& password2)
{
    if (entry.isEmpty())
        return false;
    return (!password1.isEmpty() && entry == password1) || (!password2.isEmpty() && entry == password2);
}

bool CheckPassword(bool flag, const QString& entry, const QString& password1, const QString& password2)
{
    if (!flag)
        return true;
    // Only the entry is filtered, so a stored password must consist of digits alone to match: "12
    // 34" passes for "1234".
    return PasswordMatches(NormalizeDigits(entry), password1, password2);
}

bool AskProtectionPassword(const Settings& s, SettingId flag, Prompter& prompter)
{
    const Protection* p = FindProtection(flag);
    if (!p || !s.flag(p->flag) || !HasPassword(s, *p))
        return true;
    const auto entry = prompter.AskPassword(Tx(kTextEnterPassword));
    // No entry at all refuses quietly; the notice below is for a wrong one.
    if (!entry)
        return false;
    const QString second = p->password2 ? s.text(*p->password2) : QString();
    if (CheckPassword(true, *entry, s.text(p->password1), second))
        return true;
    prompter.ShowNotice(Tx(kTextWrongPassword), true);
    return false;
}

}  // namespace tavlo
