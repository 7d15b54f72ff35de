/*
 * Checks when a control on a settings page can be used, given the values of other settings on that
 * page. The first test changes a default page and asks EnabledOnPage about one control. The second
 * compares two tables, Protections and SettingCompanions, which must name the same flag for each
 * protection password.
 */
#include "settings/PageRules.h"
#include "staff/Passwords.h"

#include <functional>

#include <gtest/gtest.h>

using namespace tavlo;
using S = SettingId;

namespace {

// The id is the control asked about; the function changes a different setting, the one its state
// depends on.
struct EnablingCase {
    const char* name;
    S id;
    std::function<void(Settings&)> set;
    bool enabled;
};

}  // namespace

// The rules work in both directions: most flags here enable their neighbour when on, while
// CheckBox_AvtoObovK disables the period field when on. A setting without a rule stays enabled.
TEST(PageRules, ControlsAreEnabledByTheValuesBesideThem)
{
    const std::vector<EnablingCase> cases = {
        {"companion off", S::SpinEdit_IstorZakz, [](Settings& s) { s.setFlag(S::CheckBox_IstorZakz, false); }, false},
        {"companion on", S::SpinEdit_IstorZakz, [](Settings& s) { s.setFlag(S::CheckBox_IstorZakz, true); }, true},
        {"second password off", S::Password_ParolUdalBl2,
         [](Settings& s) { s.setFlag(S::CheckBox_ParolUdalBl, false); }, false},
        {"second password on", S::Password_ParolUdalBl2,
         [](Settings& s) { s.setFlag(S::CheckBox_ParolUdalBl, true); }, true},
        {"server field in file mode", S::Edit_IPServer, [](Settings& s) { s.setInteger(S::RadioBox_Seti, 1); }, false},
        {"server field in server mode", S::Edit_IPServer, [](Settings& s) { s.setInteger(S::RadioBox_Seti, 2); }, true},
        {"kitchen period while automatic", S::SpinEdit_AvtoObovKI,
         [](Settings& s) { s.setFlag(S::CheckBox_AvtoObovK, true); }, false},
        {"kitchen period by hand", S::SpinEdit_AvtoObovKI,
         [](Settings& s) { s.setFlag(S::CheckBox_AvtoObovK, false); }, true},
        {"mail of the layout report", S::CheckBox_OtprOtchMail, [](Settings& s) { s.setInteger(S::RadioBox_ZK, 1); },
         false},
        {"mail of the template report", S::CheckBox_OtprOtchMail, [](Settings& s) { s.setInteger(S::RadioBox_ZK, 0); },
         true},
        {"a setting no rule names", S::SpinEdit_KolStolik, [](Settings&) {}, true},
    };
    for (const auto& c : cases) {
        // A new page for each row keeps one row's values from deciding the next.
        Settings page;
        c.set(page);
        EXPECT_EQ(EnabledOnPage(c.id, page), c.enabled) << c.name;
    }
}

TEST(PageRules, EveryProtectionPasswordSitsBesideItsFlag)
{
    const auto& companions = SettingCompanions();
    for (const auto& p : Protections()) {
        // Stops here when the entry is missing, before at() is called with a key it does not have.
        ASSERT_TRUE(companions.count(p.password1)) << Settings::Describe(p.password1).name;
        EXPECT_EQ(companions.at(p.password1), p.flag);
        // The second password is optional; where there is one, it depends on the same flag as the
        // first.
        if (p.password2) {
            EXPECT_EQ(companions.at(*p.password2), p.flag);
        }
    }
}
