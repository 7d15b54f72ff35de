/*
 * Decides which controls of the settings page are enabled, from the values the page shows at the
 * moment. EnabledOnPage tries three sources in turn and stops at the first that applies: the
 * companion check box, the list of server-only settings, then single cases; a setting found in
 * none of them is enabled.
 */
#include "settings/PageRules.h"

#include "staff/Passwords.h"

#include <algorithm>

namespace tavlo {

using S = SettingId;

namespace {

// Feeds both ServerOnlySettings and EnabledOnPage, so an entry added here reaches both.
constexpr S kServerOnly[] = {S::SpinEdit_Portt,       S::Edit_FileBD,          S::Edit_IPServer,
                             S::Edit_UserBD,          S::Password_ParolBD,     S::CheckBox_ZaprRabProg,
                             S::CheckBox_IspEdinMenu, S::CheckBox_RabAntiKafe, S::CheckBox_OtmKuh,
                             S::CheckBox_ZakrZak,     S::CheckBox_ZakrZakSoob};

}  // namespace

// Built on the first call and then kept, so the returned reference stays valid and Protections()
// is not called before it is needed.
const std::map<S, S>& SettingCompanions()
{
    static const std::map<S, S> m = [] {
        std::map<S, S> c = {
            {S::Edit_Dob_DE, S::CheckBox_Dob_DE},
            {S::Edit_PoslNadp, S::CheckBox_PoslNadpB},
            {S::SpinEdit_NNomCheta, S::Check_NNomChetaB},
            {S::SpinEdit_NadbObsluz, S::CheckBox_NadbObsluz},
            {S::SpinEdit_AutVihStolsI, S::CheckBox_AutVihStols},
            {S::SpinEdit_Klient, S::CheckBox_Klient},
            {S::SpinEdit_UmenRazmSrift, S::Check_UmenRazmSriftB},
            {S::SpinEdit_NeSumBlDoZkI, S::CheckBox_NeSumBlDoZk},
            {S::SpinEdit_ZakrDanSekDK, S::CheckBox_ZakrDanDK},
            {S::RadioBox_SbosNarDK, S::CheckBox_SbosAutoNarDK},
            {S::SpinEdit_IstorZakz, S::CheckBox_IstorZakz},
            {S::SpinEdit_VestiLogD, S::CheckBox_VestiLog},
            {S::Edit_OtchMail, S::CheckBox_OtprOtchMail},
            {S::RadioBox_RabM, S::CheckBox_RabM},
            {S::RadioBox_ZakRZak, S::CheckBox_ZakrZak},
            {S::Edit_FotoPriv, S::CheckBox_PokPriv},
        };
        // Both passwords of a protection hang on its one flag; the second password is optional.
        for (const auto& p : Protections()) {
            c[p.password1] = p.flag;
            if (p.password2)
                c[*p.password2] = p.flag;
        }
        return c;
    }();
    return m;
}

std::span<const SettingId> ServerOnlySettings() { return kServerOnly; }

bool EnabledOnPage(SettingId id, const Settings& page)
{
    // The value of the check box decides, not whether that box is itself enabled. This test
    // returns at once, so a companion setting never reaches the server-only test.
    if (const auto& c = SettingCompanions(); c.count(id))
        return page.flag(c.at(id));
    // Only network mode 2 enables these; with 0 or 1 they are disabled.
    if (std::find(std::begin(kServerOnly), std::end(kServerOnly), id) != std::end(kServerOnly))
        return page.integer(S::RadioBox_Seti) == 2;
    switch (id) {
    case S::SpinEdit_AvtoObovKI:
        // While automatic, the program picks the kitchen period itself.
        return !page.flag(S::CheckBox_AvtoObovK);
    case S::CheckBox_OtprOtchMail:
        // The layout report has no mail form.
        return page.integer(S::RadioBox_ZK) != 1;
    default:
        return true;
    }
}

}  // namespace tavlo
