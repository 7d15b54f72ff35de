/*
 * Checks how an edited settings page is applied to the settings in force: values are corrected,
 * required fields checked, a change of the table count confirmed in file mode, and side effects
 * reported. The fixture tests edit the page or the context, call apply(), and look at the current
 * settings, the result and the questions asked. Only an Applied outcome may change the current
 * settings; Refused and Cancelled leave them as they were. The other tests call the helpers for
 * times, protections, passwords and page preparation directly.
 */
#include "platform/Prompts.h"
#include "i18n/Texts.h"
#include "staff/Passwords.h"
#include "settings/SettingsApply.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tavlo;
using S = SettingId;

namespace {

// Settings in force with a valid establishment, and a page that starts from them.
class SettingsApplyTest : public ::testing::Test {
protected:
    // Both texts are long enough for the required-field checks; without them each apply() would be
    // refused. As the page is a copy, applying it unedited counts as no change.
    SettingsApplyTest()
    {
        current.setText(S::Edit_Name_Zavd, QStringLiteral("Кафе Ромашка"));
        current.setText(S::Edit_Adr_Zavd, QStringLiteral("ул. Садовая, 12"));
        page = current;
    }

    // Writes into current, so a second call in the same test compares the page with the result of
    // the first.
    ApplyResult apply() { return ApplySettings(current, page, ctx, prompter); }

    Settings current;
    Settings page;
    // File mode unless a test sets serverMode. The typed work times also travel here, not in the
    // page.
    ApplyContext ctx;
    // Answers from the queue a test fills beforehand and records each question, so a test can also
    // prove that nothing was asked.
    ScriptedPrompter prompter;
};

// The checked setting is often not the edited one, because many rules let one value correct
// another. Flags are compared as the integers 0 and 1.
struct RuleCase {
    const char* what;
    std::function<void(Settings&)> edit;  // on the page
    S checked;
    SettingValue expected;
};

}  // namespace

TEST_F(SettingsApplyTest, RulesCorrectThePageValues)
{
    const RuleCase cases[] = {
        {"protection with empty passwords is off", [](Settings& s) { s.setFlag(S::CheckBox_ParolA, true); },
         S::CheckBox_ParolA, std::int64_t(0)},
        {"protection with only its second password stays on",
         [](Settings& s) {
             // One filled password is enough to keep a protection, even when it is the second and
             // the first is empty.
             s.setFlag(S::CheckBox_ParolOpZak, true);
             s.setText(S::Password_ParolOpZak2, QStringLiteral("77"));
         },
         S::CheckBox_ParolOpZak, std::int64_t(1)},
        {"blanks, dashes and letters leave a password",
         [](Settings& s) { s.setText(S::Password_ParolUdalBl, QStringLiteral(" 12-34 a5")); },
         S::Password_ParolUdalBl, QStringLiteral("12345")},
        {"a password of letters only is empty and its protection off",
         [](Settings& s) {
             // The password is reduced to its digits before the protection is judged. "abc"
             // becomes empty, so the flag goes off; in the opposite order the protection would
             // stay on with no password behind it.
             s.setFlag(S::CheckBox_ParolZakDen, true);
             s.setText(S::Password_ParolZakDen, QStringLiteral("abc"));
         },
         S::CheckBox_ParolZakDen, std::int64_t(0)},
        {"reservation password empty", [](Settings& s) { s.setFlag(S::CheckBox_ParolBron, true); },
         S::CheckBox_ParolBron, std::int64_t(0)},
        {"the mail password keeps its characters",
         [](Settings& s) { s.setText(S::PasswordEdit_PNParol, QStringLiteral(" pa ss ")); },
         S::PasswordEdit_PNParol, QStringLiteral(" pa ss ")},
        {"do not close, with closing off",
         [](Settings& s) {
             // The value 2 needs closing to be on and otherwise drops to 0; the next row shows
             // that it is kept when the flag is set.
             s.setFlag(S::CheckBox_ZakrZak, false);
             s.setInteger(S::RadioBox_ZakRZak, 2);
         },
         S::RadioBox_ZakRZak, std::int64_t(0)},
        {"do not close, with closing on",
         [](Settings& s) {
             s.setFlag(S::CheckBox_ZakrZak, true);
             s.setInteger(S::RadioBox_ZakRZak, 2);
         },
         S::RadioBox_ZakRZak, std::int64_t(2)},
        {"close after bill printing", [](Settings& s) { s.setInteger(S::RadioBox_ZakRZak, 1); }, S::RadioBox_ZakRZak,
         std::int64_t(1)},
        {"all four kitchen roles off",
         [](Settings& s) {
             // The four flags are folded into KitchenRoles, and an empty set is not allowed: it
             // becomes 1, the kitchen alone. The following row sees the same correction from the
             // side of the flag.
             for (S f : {S::CheckBox_Kuhn, S::CheckBox_Barmen, S::CheckBox_Oficent, S::CheckBox_Kas})
                 s.setFlag(f, false);
         },
         S::KitchenRoles, std::int64_t(1)},
        {"all four kitchen roles off turns the kitchen flag on",
         [](Settings& s) { s.setFlag(S::CheckBox_Kuhn, false); }, S::CheckBox_Kuhn, std::int64_t(1)},
        {"bartender and cashier roles",
         [](Settings& s) {
             // The roles add up as bits. The kitchen is 1 and is switched off here; bartender and
             // cashier together give 2 + 8 = 10. Four bits reach 15 at most, so a stored 20 is not
             // a valid set and goes back to 1.
             s.setFlag(S::CheckBox_Kuhn, false);
             s.setFlag(S::CheckBox_Barmen, true);
             s.setFlag(S::CheckBox_Kas, true);
         },
         S::KitchenRoles, std::int64_t(10)},
        {"roles above 15", [](Settings& s) { s.setInteger(S::KitchenRoles, 20); }, S::KitchenRoles, std::int64_t(1)},
        {"per guest without the number of guests",
         [](Settings& s) {
             // A charge per guest cannot be kept without the number of guests, so 2 falls back to
             // 1.
             s.setFlag(S::CheckBox_Klient, false);
             s.setInteger(S::RadioBox_Nadb, 2);
         },
         S::RadioBox_Nadb, std::int64_t(1)},
        {"per guest with the number of guests",
         [](Settings& s) {
             s.setFlag(S::CheckBox_Klient, true);
             s.setInteger(S::RadioBox_Nadb, 2);
         },
         S::RadioBox_Nadb, std::int64_t(2)},
        {"second button of a 1-or-2 group", [](Settings& s) { s.setInteger(S::RadioBox_PoluSoob, 0); },
         S::RadioBox_PoluSoob, std::int64_t(2)},
        {"first button of a 1-or-2 group", [](Settings& s) { s.setInteger(S::RadioBox_RabM, 1); }, S::RadioBox_RabM,
         std::int64_t(1)},
        {"unknown rounding code is the first button", [](Settings& s) { s.setInteger(S::GroupBox_Okrug, 9); },
         S::GroupBox_Okrug, std::int64_t(1)},
        {"short report recipient is cleared", [](Settings& s) { s.setText(S::Edit_OtchMail, QStringLiteral(" a@b.c ")); },
         S::Edit_OtchMail, QString()},
        {"short report recipient switches mailing off",
         [](Settings& s) {
             s.setFlag(S::CheckBox_OtprOtchMail, true);
             s.setText(S::Edit_OtchMail, QStringLiteral("a@b.ru"));
         },
         S::CheckBox_OtprOtchMail, std::int64_t(0)},
        {"report recipient is trimmed",
         [](Settings& s) { s.setText(S::Edit_OtchMail, QStringLiteral("  boss@cafe.ru ")); }, S::Edit_OtchMail,
         QStringLiteral("boss@cafe.ru")},
        {"mailing stays on with a real recipient",
         [](Settings& s) {
             s.setFlag(S::CheckBox_OtprOtchMail, true);
             s.setText(S::Edit_OtchMail, QStringLiteral("boss@cafe.ru"));
         },
         S::CheckBox_OtprOtchMail, std::int64_t(1)},
        {"layout day-close report is not mailed",
         [](Settings& s) {
             // The recipient is valid, so the layout report alone switches mailing off. PageRules
             // disables the same box for the same value.
             s.setFlag(S::CheckBox_OtprOtchMail, true);
             s.setText(S::Edit_OtchMail, QStringLiteral("boss@cafe.ru"));
             s.setInteger(S::RadioBox_ZK, 1);
         },
         S::CheckBox_OtprOtchMail, std::int64_t(0)},
        {"mail host trimmed", [](Settings& s) { s.setText(S::Edit_PNHost, QStringLiteral(" smtp.x.ru ")); },
         S::Edit_PNHost, QStringLiteral("smtp.x.ru")},
        {"end of work at midnight", [](Settings& s) { s.setNumber(S::TimeEdit_KonRab, 0.0); }, S::TimeEdit_KonRab, 1.0},
        {"start of work out of the day", [](Settings& s) { s.setNumber(S::TimeEdit_NachRab, 1.5); },
         S::TimeEdit_NachRab, 10.0 / 24},
        {"file mode drops kitchen marks",
         [](Settings& s) {
             // The mode chosen on the page decides here, not ctx.serverMode, which stays at file
             // mode in all these rows; the row with value 2 still keeps its kitchen marks.
             s.setInteger(S::RadioBox_Seti, 0);
             s.setFlag(S::CheckBox_OtmKuh, true);
         },
         S::CheckBox_OtmKuh, std::int64_t(0)},
        {"file mode drops the server requirement", [](Settings& s) { s.setInteger(S::RadioBox_Seti, 0); },
         S::CheckBox_ZaprRabProg, std::int64_t(0)},
        {"server mode keeps kitchen marks",
         [](Settings& s) {
             s.setInteger(S::RadioBox_Seti, 2);
             s.setFlag(S::CheckBox_OtmKuh, true);
         },
         S::CheckBox_OtmKuh, std::int64_t(1)},
        {"server address trimmed", [](Settings& s) { s.setText(S::Edit_IPServer, QStringLiteral(" db.local ")); },
         S::Edit_IPServer, QStringLiteral("db.local")},
        {"report font below the default", [](Settings& s) { s.setInteger(S::FontComboBox_ShriftOtch, -7); },
         S::FontComboBox_ShriftOtch, std::int64_t(-1)},
        {"fonts chosen on the page are taken",
         [](Settings& s) {
             TFon f;
             f.Na = QStringLiteral("DejaVu Sans");
             s.setFont(S::Button_ShrKuh, f);
         },
         S::Button_ShrKuh, [] {
             // Built on the spot because the table needs a finished value; the whole font is
             // compared, not just its name.
             TFon f;
             f.Na = QStringLiteral("DejaVu Sans");
             return f;
         }()},
        {"window layout is not the page's", [](Settings& s) { s.setInteger(S::Value_MainLeft, 999); },
         S::Value_MainLeft, std::int64_t(50)},
        {"plain setting taken", [](Settings& s) { s.setInteger(S::SpinEdit_KolRad, 4); }, S::SpinEdit_KolRad,
         std::int64_t(4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // apply() changes current, so the copy is put back at the end of the row; otherwise a
        // corrected value would become the starting point of the next one.
        Settings before = current;
        page = current;
        c.edit(page);
        auto r = apply();
        ASSERT_EQ(r.outcome, ApplyOutcome::Applied);
        EXPECT_EQ(current.value(c.checked), c.expected);
        // None of these edits touches the table count, so the corrections must happen without a
        // question.
        EXPECT_TRUE(prompter.asked().empty());
        current = before;
    }
}

// A time becomes a fraction of the day: 9:30 is 9.5 / 24, and 23:59:30 is 86370 of 86400 seconds.
// Blanks around the colon count as zeros, so "  :  " is midnight, but an empty text or one without
// a colon is no time. 24:00 and 12:60 are out of range.
TEST(SettingsWorkTime, ReadsTypedTimes)
{
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"10:00", 10.0 / 24},    {" 9:30", 9.5 / 24},      {"  :  ", 0.0},
        {"23:59:30", (23 * 3600 + 59 * 60 + 30) / 86400.0}, {"00:00", 0.0},
        {"24:00", std::nullopt}, {"12:60", std::nullopt},  {"ab:cd", std::nullopt},
        {"", std::nullopt},      {"1200", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto t = ParseWorkTime(QString::fromUtf8(c.text));
        // Must hold before the values are read, since the expected one is empty for texts that are
        // no time.
        ASSERT_EQ(t.has_value(), c.expected.has_value());
        if (t) {
            EXPECT_DOUBLE_EQ(*t, *c.expected);
        }
    }
}

// An unreadable start becomes 10:00 and an unreadable end 23:00. Blank fields are readable and
// mean midnight: as a start that is 0.0, as an end it is moved to 1.0, so the working day does not
// end before it begins.
TEST_F(SettingsApplyTest, TypedWorkTimesFallBackToTheirDefaults)
{
    struct Case {
        const char* start;
        const char* end;
        double wantStart;
        double wantEnd;
    };
    const Case cases[] = {
        {"08:30", "22:00", 8.5 / 24, 22.0 / 24},
        {"xx:yy", "99:99", 10.0 / 24, 23.0 / 24},
        {"  :  ", "00:00", 0.0, 1.0},
        {"07:00", "  :  ", 7.0 / 24, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " - " + c.end);
        // Both texts are set in each row, so nothing from the row before decides the result.
        ctx.startTimeText = QString::fromUtf8(c.start);
        ctx.endTimeText = QString::fromUtf8(c.end);
        ASSERT_EQ(apply().outcome, ApplyOutcome::Applied);
        EXPECT_DOUBLE_EQ(current.number(S::TimeEdit_NachRab), c.wantStart);
        EXPECT_DOUBLE_EQ(current.number(S::TimeEdit_KonRab), c.wantEnd);
    }
}

// Each row spoils one required field and leaves the other valid. The name is measured without
// apostrophes and outer blanks, so "  'Ба'р'  " counts as three letters. The refusal must come
// before the table question, the log entries and any change of the current settings.
TEST_F(SettingsApplyTest, ShortNameOrAddressRefusesAndChangesNothing)
{
    struct Case {
        const char* what;
        S field;
        QString value;
        // The number of the warning text, looked up with Tx.
        int text;
    };
    const Case cases[] = {
        {"name of three letters", S::Edit_Name_Zavd, QStringLiteral("Бар"), 352},
        {"name short once apostrophes and blanks go", S::Edit_Name_Zavd, QStringLiteral("  'Ба'р'  "), 352},
        {"empty name", S::Edit_Name_Zavd, QString(), 352},
        {"address of nine characters", S::Edit_Adr_Zavd, QStringLiteral("ул. Мира "), 1448},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The record of questions grows with each call, and the check below expects exactly one
        // for this row.
        prompter.clear();
        const Settings before = current;
        page = current;
        page.setInteger(S::SpinEdit_KolStolik, 40);  // would ask, if the checks let it
        // These edits would leave traces if the refusal came too late: a log entry, and a
        // protection switched on with its password cut to "12".
        page.setFlag(S::CheckBox_VestiLog, false);
        page.setFlag(S::CheckBox_ParolA, true);
        page.setText(S::PasEdit_ParolA, QStringLiteral("1-2"));
        page.setText(c.field, c.value);
        auto r = apply();
        EXPECT_EQ(r.outcome, ApplyOutcome::Refused);
        ASSERT_TRUE(r.focus.has_value());
        EXPECT_EQ(*r.focus, c.field);
        EXPECT_TRUE(r.logEntries.empty());
        EXPECT_EQ(current, before);
        ASSERT_EQ(prompter.asked().size(), 1u);
        EXPECT_EQ(prompter.asked()[0].kind, QStringLiteral("warning"));
        EXPECT_EQ(prompter.asked()[0].text, Tx(c.text));
        // Without this, a missing text would go unnoticed: the warning and the expected text would
        // both be empty and compare equal.
        EXPECT_FALSE(Tx(c.text).isEmpty());
    }
}

// The checks do not stop at the first failure. Both texts come in a single warning, name first, on
// separate lines, and the cursor goes to the name.
TEST_F(SettingsApplyTest, EveryMissingFieldIsNamedAtOnceAndTheFirstGetsTheCursor)
{
    page.setText(S::Edit_Name_Zavd, QString());
    page.setText(S::Edit_Adr_Zavd, QStringLiteral("ул."));
    const Settings before = current;
    const auto r = apply();
    EXPECT_EQ(r.outcome, ApplyOutcome::Refused);
    EXPECT_EQ(r.focus, S::Edit_Name_Zavd);
    EXPECT_EQ(current, before);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].text, Tx(352) + QLatin1Char('\n') + Tx(1448));
}

// "Ура!!!" has six characters and passes in file mode. In server mode the marks are left out of
// the count, three letters remain and the name is too short. The accepted name is stored with its
// marks.
TEST_F(SettingsApplyTest, ServerModeKeepsExclamationMarksOutOfTheNameCheck)
{
    page.setText(S::Edit_Name_Zavd, QStringLiteral("Ура!!!"));
    ctx.serverMode = false;
    EXPECT_EQ(apply().outcome, ApplyOutcome::Applied);
    EXPECT_EQ(current.text(S::Edit_Name_Zavd), QStringLiteral("Ура!!!"));

    ctx.serverMode = true;
    // The first apply stored the new name, so the old one is put back; the page still holds
    // "Ура!!!" and is what gets refused.
    current.setText(S::Edit_Name_Zavd, QStringLiteral("Кафе Ромашка"));
    EXPECT_EQ(apply().outcome, ApplyOutcome::Refused);
}

// The question stands between the checks and the first change. After Cancel none of the five edits
// may show, the rounding, the language and the password included. The page keeps what was typed,
// so the same edits go through once the second answer is Ok.
TEST_F(SettingsApplyTest, FileModeTableCountQuestionCancelLeavesEverythingUnchanged)
{
    const Settings before = current;
    page.setInteger(S::SpinEdit_KolStolik, 40);
    page.setFlag(S::CheckBox_VestiLog, false);
    page.setInteger(S::GroupBox_Okrug, 3);
    page.setText(S::Edit_lang, QStringLiteral("/tmp/en.lng"));
    page.setFlag(S::CheckBox_ParolA, true);
    page.setText(S::PasEdit_ParolA, QStringLiteral("12"));
    prompter.queueAnswer(Answer::Cancel);

    auto r = apply();
    EXPECT_EQ(r.outcome, ApplyOutcome::Cancelled);
    EXPECT_EQ(current, before);
    EXPECT_TRUE(r.logEntries.empty());
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].kind, QStringLiteral("okcancel"));
    EXPECT_EQ(prompter.asked()[0].text,
              QStringLiteral("Вы изменили количество столиков. Данные столиков будут потеряны. Продолжить?"));
    EXPECT_EQ(prompter.asked()[0].text, Tx(90));

    // Drops the first question from the record, so the count below belongs to the second apply
    // alone.
    prompter.clear();
    prompter.queueAnswer(Answer::Ok);
    r = apply();
    EXPECT_EQ(r.outcome, ApplyOutcome::Applied);
    EXPECT_EQ(prompter.asked().size(), 1u);
    EXPECT_TRUE(r.tableCountChanged);
    // In file mode the confirmed change of the table count also asks the caller to clear the
    // orders; in server mode the same change does not.
    EXPECT_TRUE(r.clearOrders);
    EXPECT_TRUE(r.languageChanged);
    EXPECT_EQ(current.integer(S::SpinEdit_KolStolik), 40);
    EXPECT_EQ(current.integer(S::GroupBox_Okrug), 3);
    EXPECT_TRUE(current.flag(S::CheckBox_ParolA));
}

// The new count is still reported and stored, but there is no question and no order to clear.
TEST_F(SettingsApplyTest, ServerModeTableCountChangeAsksNothing)
{
    ctx.serverMode = true;
    page.setInteger(S::SpinEdit_KolStolik, 12);
    auto r = apply();
    EXPECT_EQ(r.outcome, ApplyOutcome::Applied);
    EXPECT_TRUE(prompter.asked().empty());
    EXPECT_TRUE(r.tableCountChanged);
    EXPECT_FALSE(r.clearOrders);
    EXPECT_EQ(current.integer(S::SpinEdit_KolStolik), 12);
}

// The result compares the page with the settings in force at the time of the call. Log entry 5
// marks each apply and comes last; 3 goes before it when logging is switched off and 4 when it is
// switched on.
TEST_F(SettingsApplyTest, SideEffectsFollowWhatChanged)
{
    // Nothing changed: only the apply entry, no other effect.
    auto r = apply();
    ASSERT_EQ(r.outcome, ApplyOutcome::Applied);
    EXPECT_EQ(r.logEntries, (std::vector<int>{5}));
    EXPECT_FALSE(r.establishmentChanged || r.languageChanged || r.tableCountChanged || r.borderIconChanged
                 || r.connectionChanged);
    EXPECT_FALSE(r.dedicatedMode.has_value());
    // The interval is the chosen number of seconds in milliseconds plus 40 ms for each table: 15 *
    // 1000 + 25 * 40 = 16000. The gauge counts the seconds only. Below, 60 seconds and 100 tables
    // give 64000 and 60.
    EXPECT_EQ(r.refreshIntervalMs, 15 * 1000 + 25 * 40);
    EXPECT_EQ(r.refreshGaugeMax, 15);

    page.setFlag(S::CheckBox_VestiLog, false);
    page.setFlag(S::CheckBox_BorderIcon, true);
    page.setFlag(S::CheckBox_RabM, true);
    page.setInteger(S::RadioBox_RabM, 2);
    page.setInteger(S::SpinEdit_Portt, 3051);
    page.setText(S::Edit_FIO2, QStringLiteral("Кузнецов К. К."));
    page.setInteger(S::SpinEdit_AvtoObovKI, 60);
    // Keeps the change to 100 tables from raising the file-mode question, for which no answer is
    // queued.
    ctx.serverMode = true;
    page.setInteger(S::SpinEdit_KolStolik, 100);
    r = apply();
    EXPECT_EQ(r.logEntries, (std::vector<int>{3, 5}));
    EXPECT_TRUE(r.borderIconChanged);
    // Carries the chosen value of RadioBox_RabM once its flag is switched on; it was empty above,
    // where nothing changed.
    EXPECT_EQ(r.dedicatedMode, 2);
    EXPECT_TRUE(r.connectionChanged);
    EXPECT_TRUE(r.establishmentChanged);
    EXPECT_FALSE(r.languageChanged);
    EXPECT_EQ(r.refreshIntervalMs, 60 * 1000 + 100 * 40);
    EXPECT_EQ(r.refreshGaugeMax, 60);

    // The page still has the border icon on, but so do the current settings by now, so it no
    // longer counts as a change.
    page.setFlag(S::CheckBox_VestiLog, true);
    r = apply();
    EXPECT_EQ(r.logEntries, (std::vector<int>{4, 5}));
    EXPECT_FALSE(r.borderIconChanged);
}

// All flags start on, and three protections have a password: one in its first field, one only in
// its second, and the reservation. The other flags must go off.
TEST(SettingsProtections, OffOnlyWhenEveryPasswordIsEmpty)
{
    Settings s;
    for (const auto& p : Protections())
        s.setFlag(p.flag, true);
    s.setText(S::PasEdit_ParolA, QStringLiteral("12 34"));
    s.setText(S::Password_ParolPetChek2, QStringLiteral("5"));  // only the second one
    s.setText(S::Password_ParolBron, QStringLiteral("9"));
    // Taken after the passwords are set, so that "12 34" can be compared with its blank still in
    // place. Unlike applying a page, this step changes flags and does not reduce passwords to
    // digits.
    const Settings loaded = s;

    NormalizeProtections(s);

    for (const auto& p : Protections()) {
        const bool keeps = p.flag == S::CheckBox_ParolA || p.flag == S::CheckBox_ParolPetChek
            || p.flag == S::CheckBox_ParolBron;
        EXPECT_EQ(s.flag(p.flag), keeps) << Settings::Describe(p.flag).name;
    }
    // Loading keeps the stored passwords as they are.
    for (const auto& p : Protections()) {
        EXPECT_EQ(s.text(p.password1), loaded.text(p.password1));
        if (p.password2) {
            EXPECT_EQ(s.text(*p.password2), loaded.text(*p.password2));
        }
    }
}

// An entry has to equal one of the two passwords in full, so "1" and "123" both fail against "12".
// An empty entry never matches, even where a password is empty too; otherwise a blank second
// password would let an empty entry through.
TEST(SettingsPasswords, DigitsAndMatching)
{
    EXPECT_EQ(NormalizeDigits(u" 1-2 3a4\t٥"), QStringLiteral("1234"));  // other scripts' digits are not ours
    EXPECT_EQ(NormalizeDigits(u"abc"), QString());

    struct Case {
        const char* entry;
        const char* p1;
        const char* p2;
        bool match;
    };
    const Case cases[] = {
        {"12", "12", "", true}, {"34", "12", "34", true}, {"", "", "", false},
        {"", "12", "", false},  {"1", "12", "", false},   {"123", "12", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PasswordMatches(QString::fromLatin1(c.entry), QString::fromLatin1(c.p1), QString::fromLatin1(c.p2)),
                  c.match)
            << c.entry << " / " << c.p1 << " / " << c.p2;
}

// For a server the settings come back untouched. In file mode the kitchen marks and both closing
// flags are shown off, and CheckBox_AvtoDobav is shown on.
TEST(SettingsPage, FileModeShowsKitchenClosingOff)
{
    Settings s;
    // Both flags start opposite to what file mode shows, so the checks at the end prove a change
    // and not a default.
    s.setFlag(S::CheckBox_OtmKuh, true);
    s.setFlag(S::CheckBox_AvtoDobav, false);
    // Copied before either call, so the server result can be compared with the untouched original.
    Settings server = s;
    PrepareForPage(server, true);
    EXPECT_EQ(server, s);
    PrepareForPage(s, false);
    EXPECT_FALSE(s.flag(S::CheckBox_OtmKuh));
    EXPECT_FALSE(s.flag(S::CheckBox_ZakrZak));
    EXPECT_FALSE(s.flag(S::CheckBox_ZakrZakSoob));
    EXPECT_TRUE(s.flag(S::CheckBox_AvtoDobav));
}
