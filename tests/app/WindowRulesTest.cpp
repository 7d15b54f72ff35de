/*
 * Pins down the window's sizing, visibility, timing, title and password rules, together with typed
 * table numbers, the alert queue, applying the settings page and the support address filter. The
 * tests build their own objects and share nothing, so they can run in any order. Inside a test the
 * order does matter: Settings, TypedNumberEntry and AlertQueue keep their state from one check to
 * the next, so a later expectation depends on the calls above it. The settings page tests go
 * furthest, passing an edited copy of a Workstation's settings to ApplySettingsPage and then
 * checking the outcome, the prompts, the stored settings and the hall.
 */
#include "app/AlertQueue.h"
#include "app/SettingsPageApply.h"
#include "app/TypedNumber.h"
#include "app/WindowRules.h"

#include <gtest/gtest.h>

using namespace tavlo;
using S = SettingId;

TEST(WindowRules, ButtonRowWidthsAndPickers)
{
    EXPECT_EQ(RowButtonWidth(700, 7), 100);
    EXPECT_EQ(RowButtonWidth(700, 6), 116);  // hiding one widens the rest (whole part)
    // A count of zero has to give zero instead of reaching the division.
    EXPECT_EQ(RowButtonWidth(700, 0), 0);
    // The second argument comes off the width before halving: (700 - 110) / 2 = 295, while with 0
    // the picker gets the full half, 350.
    EXPECT_EQ(StaffPickerWidth(700, 110), 295);
    EXPECT_EQ(StaffPickerWidth(700, 0), 350);
    // Integer division keeps whole items only: 628 / 27 gives 23.
    EXPECT_EQ(PickerDropDownItems(768), (768 - 140) / 27);
}

TEST(WindowRules, ButtonRowVisibility)
{
    Settings s;
    // Settings are captured by reference and the whole row is worked out again on every call, so a
    // check sees all flags set so far. A flag that is not put back stays in force for the checks
    // below it.
    auto visible = [&s](RowButton b, bool staff = false) {
        return RowButtonsVisible(s, RowContext{staff})[static_cast<int>(b)];
    };
    EXPECT_TRUE(visible(RowButton::Oplat));
    s.setFlag(S::CheckBox_UbrKnOpl, true);
    EXPECT_FALSE(visible(RowButton::Oplat));

    // Bill button: the receipt flag and at least one copy. A fresh install has both: the bill then
    // prints on the default queue, as the payment's receipt does.
    EXPECT_TRUE(visible(RowButton::Chek));
    s.setText(S::Button_PrinterOb, QStringLiteral("PDF"));
    EXPECT_TRUE(visible(RowButton::Chek));
    s.setInteger(S::SpinEdit_KolCopChek, 0);
    EXPECT_FALSE(visible(RowButton::Chek));
    // Back to one copy, so that the next refusal can only come from the flag set after it.
    s.setInteger(S::SpinEdit_KolCopChek, 1);
    // Bills left to payment: no button.
    s.setFlag(S::CheckBox_ChekOplatZal, true);
    EXPECT_FALSE(visible(RowButton::Chek));
    s.setFlag(S::CheckBox_ChekOplatZal, false);
    s.setFlag(S::CheckBox_COb, false);
    EXPECT_FALSE(visible(RowButton::Chek));

    // Kitchen tickets: any group flag of either set, with its printer or the default queue (a
    // fresh install has the kitchen's flag on and no printer named).
    EXPECT_TRUE(visible(RowButton::ZakKuh));
    for (S flag : {S::CheckBox_CK, S::CheckBox_CB, S::CheckBox_CO, S::CheckBox_CKs, S::CheckBox_CK2, S::CheckBox_CB2,
                   S::CheckBox_CO2, S::CheckBox_CKs2})
        s.setFlag(flag, false);
    EXPECT_FALSE(visible(RowButton::ZakKuh));
    // One flag out of the eight is enough, and this one is from the second set.
    s.setFlag(S::CheckBox_CB2, true);
    EXPECT_TRUE(visible(RowButton::ZakKuh));
    // Tickets printed only at payment: no button.
    s.setFlag(S::CheckBox_ChekOplatKuh, true);
    EXPECT_FALSE(visible(RowButton::ZakKuh));
    s.setFlag(S::CheckBox_ChekOplatKuh, false);

    // Log-in needs staff data, own passwords and staff members.
    s.setFlag(S::Panel_IspDanBO, true);
    s.setFlag(S::CheckBox_IspCvOfPar, true);
    EXPECT_FALSE(visible(RowButton::Dostup, false));
    // Both flags are the same as in the check above; only the presence of staff members changes
    // the answer.
    EXPECT_TRUE(visible(RowButton::Dostup, true));

    // With the setting untouched the button is hidden; it appears when automatic adding is
    // switched off, so the two work in opposite directions.
    EXPECT_FALSE(visible(RowButton::DobZak));
    s.setFlag(S::CheckBox_AvtoDobav, false);
    EXPECT_TRUE(visible(RowButton::DobZak));

    // Buttons whose work is not built yet stay hidden even when their settings are on.
    s.setFlag(S::CheckBox_IspSensor, true);
    s.setFlag(S::Check_TabelVrem, true);
    s.setFlag(S::CheckBox_IspDostavka, true);
    s.setFlag(S::CheckBox_IspDK, true);
    for (RowButton b : {RowButton::SensorPM, RowButton::TabelVrem, RowButton::Dostavka, RowButton::DK})
        EXPECT_FALSE(visible(b)) << RowButtonName(b);
}

TEST(WindowRules, SplitterLimits)
{
    struct Case {
        Limited (*f)(int);
        int in, out;
        bool hit;
    };
    // The accepted range and the size after a correction differ. A list width from 150 to 300
    // passes unchanged, but 149 becomes 160, not 150. The dish panel accepts 405 yet pulls 406
    // back to 400, and the total label accepts 201 yet pulls 202 back to 200. The hit flag is set
    // only when the size was corrected, so both sides of every edge are listed.
    const Case cases[] = {
        {LimitTypeListWidth, 301, 300, true},  {LimitTypeListWidth, 300, 300, false},
        {LimitTypeListWidth, 149, 160, true},  {LimitTypeListWidth, 150, 150, false},
        {LimitDishPanelWidth, 406, 400, true}, {LimitDishPanelWidth, 405, 405, false},
        {LimitDishPanelWidth, 104, 110, true}, {LimitDishPanelWidth, 105, 105, false},
        {LimitTotalLabelHeight, 202, 200, true}, {LimitTotalLabelHeight, 201, 201, false},
        {LimitTotalLabelHeight, 39, 41, true}, {LimitTotalLabelHeight, 40, 40, false},
    };
    for (const auto& c : cases) {
        const Limited l = c.f(c.in);
        EXPECT_EQ(l.size, c.out) << c.in;
        EXPECT_EQ(l.hit, c.hit) << c.in;
    }
    EXPECT_EQ(TableGridMinHeight(3), 183);  // 251 / 3 + 100
    // The formula above does not cover this value or the two after it: for 1 it would give 351 and
    // for 4 it would give 162.
    EXPECT_EQ(TableGridMinHeight(1), 150);
    EXPECT_EQ(TableGridMinHeight(4), 225);
    EXPECT_EQ(TableGridMinHeight(5), 251);
    // The lower limit is the minimum for the same second argument, so 100 rises to 183; the next
    // line checks the upper end, where 600 drops to 541.
    EXPECT_EQ(LimitTableGridHeight(100, 3).size, 183);
    EXPECT_EQ(LimitTableGridHeight(600, 25).size, 541);
    // The same height of 30 is raised to 41 with 90 but kept with 120, so the second argument
    // decides whether the minimum applies.
    EXPECT_EQ(TotalLabelHeight(30, 90), 41);
    EXPECT_EQ(TotalLabelHeight(30, 120), 30);
}

TEST(WindowRules, ModeTimingsAndTexts)
{
    Settings s;  // delay 10, kitchen period 15, 25 tables
    // The seconds become milliseconds and every table adds a share: 10000 + 1000 = 11000 here,
    // 15000 + 1250 = 16250 for the kitchen.
    EXPECT_EQ(SyncIntervalMs(WorkModeId::Waiter, s), 10 * 1000 + 25 * 40);
    EXPECT_EQ(SyncIntervalMs(WorkModeId::Kitchen, s), 15 * 1000 + 25 * 50);
    EXPECT_EQ(SyncIntervalMs(WorkModeId::Admin, s), 50000);
    EXPECT_EQ(AlertDisplayMs(WorkModeId::Waiter, s), 20000);   // 9000 raised to the minimum
    // The kitchen has a higher minimum than the waiter: 15 s less one second is 14000, which is
    // raised to 30000.
    EXPECT_EQ(AlertDisplayMs(WorkModeId::Kitchen, s), 30000);
    s.setInteger(S::SpinEdit_MVremZaderzh, 60);
    s.setInteger(S::SpinEdit_AvtoObovKI, 600);
    // Above the minimum the display time is the period less one second, so 60 s gives 59000 and
    // 600 s gives 599000.
    EXPECT_EQ(AlertDisplayMs(WorkModeId::Waiter, s), 59000);
    EXPECT_EQ(AlertDisplayMs(WorkModeId::Kitchen, s), 599000);

    s.setText(S::Edit_Name_Zavd, QStringLiteral("Ромашка"));
    EXPECT_EQ(ApplicationTitle(s, false), QStringLiteral("Tavlo 2.09"));
    EXPECT_EQ(ApplicationTitle(s, true), QStringLiteral("Tavlo 2.09 - Ромашка"));
    // The two trailing spaces are part of the expected title, since the comparison is exact.
    EXPECT_EQ(KitchenTitle(), QStringLiteral("Tavlo 2.09 - Кухня  "));
}

TEST(WindowRules, WelcomePasswordDecidesTheMode)
{
    Settings s;
    EXPECT_EQ(WelcomeModeFor(s, std::nullopt), WorkModeId::Waiter);  // no prompt without all three
    for (S f : {S::CheckBox_ParolA, S::CheckBox_ParolZ, S::CheckBox_ParolN})
        s.setFlag(f, true);
    s.setText(S::PasEdit_ParolA, QStringLiteral("111"));
    s.setText(S::PasEdit_ParolZ2, QStringLiteral("222"));
    s.setText(S::PasEdit_ParolN, QStringLiteral("333"));
    s.setText(S::PasEdit_ParolZ, QStringLiteral("333"));  // shared: the later match (settings) wins
    struct Case {
        std::optional<QString> entry;
        std::optional<WorkModeId> mode;
    };
    // An unknown password still opens the waiter mode, while an empty entry or a cancelled prompt
    // yields no mode at all. The cancelled case passes the same nullopt as the check before the
    // flags were set, but now that a prompt applies the result is different.
    const Case cases[] = {
        {QStringLiteral("111"), WorkModeId::Admin},
        {QStringLiteral("1-1 1"), WorkModeId::Admin},  // digit filter
        {QStringLiteral("222"), WorkModeId::CashClose},
        {QStringLiteral("333"), WorkModeId::SettingsMode},
        {QStringLiteral("999"), WorkModeId::Waiter},
        {QString(), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WelcomeModeFor(s, c.entry), c.mode) << c.entry.value_or(QStringLiteral("<cancel>")).toStdString();
    EXPECT_TRUE(CheckPassword(false, QString(), QString(), QString()));
    EXPECT_FALSE(CheckPassword(true, QString(), QString(), QString()));
}

TEST(WindowRules, ClockText)
{
    const QDateTime t(QDate(2026, 12, 15), QTime(9, 5, 7));
    // The comparison covers the spacing too: one leading space, two between the parts, and hours
    // padded to two digits. A suffix that fits follows the year after a single space.
    EXPECT_EQ(ClockText(t, QString()), QStringLiteral(" Сегодня  вторник  15 декабря 2026  09:05:07"));
    EXPECT_EQ(ClockText(t, QStringLiteral("г.")), QStringLiteral(" Сегодня  вторник  15 декабря 2026 г.  09:05:07"));
    EXPECT_EQ(ClockText(t, QStringLiteral("123456789")), ClockText(t, QString()));  // too long: left out
}

TEST(TypedNumber, DigitsLimitsAndRepeats)
{
    TypedNumberEntry e;
    EXPECT_FALSE(e.AddDigit(1, 1.0));  // nothing started
    e.Start(TypedKind::Table);
    EXPECT_TRUE(e.AddDigit(1, 1.0));
    // If this repeat were taken, the entry would already be full at 1, 1, 2 and the 3 below would
    // be refused.
    EXPECT_FALSE(e.AddDigit(1, 1.0));  // the same key seen twice at one instant
    EXPECT_TRUE(e.AddDigit(2, 2.0));
    EXPECT_TRUE(e.AddDigit(3, 3.0));
    EXPECT_FALSE(e.AddDigit(4, 4.0));  // three digits at most
    const TypedKeys n = e.Finish();
    EXPECT_EQ(n.kind, TypedKind::Table);
    EXPECT_EQ(n.number, 123);
    EXPECT_FALSE(e.active());
    // Starting again after Finish begins with no digits: the 123 is not carried over, and
    // finishing without typing gives 0.
    e.Start(TypedKind::Modifier);
    EXPECT_EQ(e.Finish().number, 0);
}

TEST(AlertQueue, EscapesAndDropsOnClose)
{
    AlertQueue q;
    q.Add(QStringLiteral("<b>Стол 5</b> & <img src=x>"));
    // Markup characters are escaped on the way in, so text from a message is displayed literally
    // and cannot act as rich text.
    EXPECT_EQ(q.Current(), QStringLiteral("&lt;b&gt;Стол 5&lt;/b&gt; &amp; &lt;img src=x&gt;"));
    q.Shown();
    q.Add(QStringLiteral("второе"));
    q.Hidden();  // a message arrived while showing: the queue stays
    EXPECT_EQ(q.size(), 2);
    // Shown marks what is queued at that moment as seen. With nothing added after it, the
    // following Hidden empties the queue, including the message kept the first time.
    q.Shown();
    q.Hidden();
    EXPECT_TRUE(q.empty());
    q.Add(QStringLiteral("a"));
    q.Add(QStringLiteral("b"));
    EXPECT_TRUE(q.Next());
    EXPECT_EQ(q.Current(), QStringLiteral("b"));
    // At the last message there is nothing to move on to, so the call reports false.
    EXPECT_FALSE(q.Next());
}

TEST(SettingsPageApply, ServerModeRefusesToHideOpenOrders)
{
    // Hall indices count from 0, table numbers from 1: 20 tables keep indices 0 to 19.
    struct Case {
        int openIndex;  // the table holding an open order
        int newCount;
        bool refused;
        QString named;  // table number in the refusal
    };
    // A change is refused when the open index is equal to or above the new count. Index 20 with 20
    // tables is the edge, because only 0 to 19 remain; the refusal then names table 20 + 1 = 21.
    const Case cases[] = {
        {20, 10, true, QStringLiteral("№ 21")},
        {20, 20, true, QStringLiteral("№ 21")},  // the table numbered 21 would disappear
        {19, 20, false, {}},                     // the table numbered 20 stays
        {10, 10, true, QStringLiteral("№ 11")},
        {9, 10, false, {}},
    };
    for (const Case& c : cases) {
        // Everything is built afresh for each case, so an applied count or a recorded prompt
        // cannot leak into the next one.
        ScriptedPrompter p;
        Clock clock;
        Workstation ws(QStringLiteral("/nonexistent/"), p, clock);
        ws.settings.setInteger(S::RadioBox_Seti, 2);
        ws.settings.setText(S::Edit_Name_Zavd, QStringLiteral("Ромашка"));
        ws.settings.setText(S::Edit_Adr_Zavd, QStringLiteral("ул. Ленина, 1"));
        // The open order sits in slot 3, not the first, so looking only at a table's first slot
        // would miss it.
        ws.hall[c.openIndex].PLStol[3].PLStol.push_back(AListStolB{});
        StartupSteps steps;
        ApplyContext ctx;
        ctx.serverMode = true;

        // The candidate is a full copy of the current settings, which leaves the table count as
        // the only difference to apply.
        Settings candidate = ws.settings;
        candidate.setInteger(S::SpinEdit_KolStolik, c.newCount);
        const Settings before = ws.settings;
        const ApplyResult r = ApplySettingsPage(ws, candidate, ctx, steps);
        SCOPED_TRACE(testing::Message() << "open " << c.openIndex << ", tables " << c.newCount);
        // The order must survive either way, whether the new count is refused or applied.
        EXPECT_FALSE(ws.hall[c.openIndex].PLStol[3].empty());
        if (c.refused) {
            EXPECT_EQ(r.outcome, ApplyOutcome::Refused);
            EXPECT_EQ(r.focus, S::SpinEdit_KolStolik);
            // A refusal has to leave all settings as they were, not just the table count.
            EXPECT_EQ(ws.settings, before);
            // ASSERT stops the test here if the prompt count is wrong, which keeps the index on
            // the next line within bounds.
            ASSERT_EQ(p.asked().size(), 1u);
            EXPECT_TRUE(p.asked()[0].text.contains(c.named)) << p.asked()[0].text.toStdString();
        } else {
            EXPECT_EQ(r.outcome, ApplyOutcome::Applied);
            EXPECT_EQ(ws.settings.integer(S::SpinEdit_KolStolik), c.newCount);
        }
    }
}

TEST(SettingsPageApply, TableCountChangeShowsTheFirstSlotOfEveryTable)
{
    ScriptedPrompter p;
    Clock clock;
    Workstation ws(QStringLiteral("/nonexistent/"), p, clock);
    ws.settings.setText(S::Edit_Name_Zavd, QStringLiteral("Ромашка"));
    ws.settings.setText(S::Edit_Adr_Zavd, QStringLiteral("ул. Ленина, 1"));
    // Index 300 lies far beyond the new count of 30, so the test also shows that clearing covers
    // the whole hall and not just the tables that remain.
    for (int t : {0, 7, 300}) {
        ws.hall[t].PLStol[4].PLStol.push_back(AListStolB{});
        ws.hall[t].PozZak = 4;
    }
    ws.CurrentTable = 7;
    ws.CurrentSlot = 4;
    StartupSteps steps;
    Settings candidate = ws.settings;
    candidate.setInteger(S::SpinEdit_KolStolik, 30);
    // The answer must be queued before the call, because the question is asked while the settings
    // are being applied.
    p.queueAnswer(Answer::Ok);  // file mode asks before emptying the hall
    ASSERT_EQ(ApplySettingsPage(ws, candidate, ApplyContext{}, steps).outcome, ApplyOutcome::Applied);
    for (int t : {0, 7, 300}) {
        EXPECT_TRUE(ws.hall[t].PLStol[4].empty()) << t;
        EXPECT_EQ(static_cast<int>(ws.hall[t].PozZak), 0) << t;
    }
    // The current slot goes back to 0 with the tables' own positions; left at 4, it would still
    // point at the slot just emptied.
    EXPECT_EQ(ws.CurrentSlot, 0);
}

TEST(SupportAddress, PlaceholdersLeadNowhere)
{
    const struct {
        const char* value;
        const char* real;
    } cases[] = {
        {"", ""},
        {"support@tavlo.example", ""},
        {"https://tavlo.example", ""},
        {"https://www.example.com/help", ""},
        {"help@shop.test", ""},
        {"nobody@localhost", ""},
        {"not an address", ""},
        {"  help@kafe-lipa.ru ", "help@kafe-lipa.ru"},
        {"https://kafe-lipa.ru/pomosh", "https://kafe-lipa.ru/pomosh"},
        {"https://notexample.com", "https://notexample.com"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tavlo::RealSupportAddress(QString::fromUtf8(c.value)), QString::fromUtf8(c.real)) << c.value;
}
