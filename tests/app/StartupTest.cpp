/*
 * Checks how the program starts, from single decisions up to a real window. The work-day bounds,
 * the bill counter and the first screen are tried from tables of cases, while other tests bring up
 * a MainWindow on a temporary folder. That window receives a RecordingSteps, which notes the name
 * of each start-up or shutdown step instead of doing its work, so the order can be compared as a
 * list of strings. Two callbacks run inside the settings and hall steps and put in the state a
 * test needs. Fixture joins these parts with a scripted prompter and a fixed clock, and its
 * start() must run before the window or the trace is used.
 */
#include "app/Startup.h"
#include "app/ui/MainWindow.h"
#include "app/ui/Program.h"
#include "app/ui/SettingsPage.h"
#include "establishments/ui/EstablishmentPanel.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QTreeWidget>

#include <QAction>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtEndian>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tavlo;

namespace {

// A DateTime counts days, with the time of day as a fraction: 10:00 adds 10/24 to the day.
DateTime At(int y, int m, int d, int hh, int mm)
{
    return ToDayCount(QDate(y, m, d), QTime(hh, mm));
}

// Records the order of the steps, and lets a test stand in for the settings file and the hall state.
class RecordingSteps : public StartupSteps {
public:
    std::vector<QString> trace;
    // Each callback runs inside its step, after the step has been traced. When it is left empty,
    // the step does nothing but leave its trace.
    std::function<void(Workstation&)> onLoadSettings;
    std::function<void(Workstation&)> onLoadHallState;

    void ApplyInterfaceLanguage(Workstation&) override { trace.push_back(QStringLiteral("language")); }
    void LoadSettings(Workstation& ws) override
    {
        trace.push_back(QStringLiteral("settings"));
        if (onLoadSettings)
            onLoadSettings(ws);
    }
    void LoadHistory(Workstation&) override { trace.push_back(QStringLiteral("history")); }
    void LoadHallState(Workstation& ws) override
    {
        trace.push_back(QStringLiteral("hall"));
        if (onLoadHallState)
            onLoadHallState(ws);
    }
    // The code becomes part of the entry, so the tests can tell the record of the first showing,
    // log1, from the one at shutdown, log2.
    void WriteOperationLog(Workstation&, int code) override { trace.push_back(QStringLiteral("log%1").arg(code)); }
    void SaveSettings(Workstation&) override { trace.push_back(QStringLiteral("save-settings")); }
    void OpenDevices(Workstation&) override { trace.push_back(QStringLiteral("devices")); }
    void SaveHallState(Workstation&) override { trace.push_back(QStringLiteral("save-hall")); }
    void FinalSynchronisation(Workstation&) override { trace.push_back(QStringLiteral("sync")); }
    void CloseDatabase(Workstation&) override { trace.push_back(QStringLiteral("close-db")); }
};

// The order of the members matters. They are destroyed from last to first, so the window and its
// workstation go before the clock, the prompter and the folder they were given.
struct Fixture {
    QTemporaryDir home;
    ScriptedPrompter prompter;
    Clock clock;
    RecordingSteps* steps = nullptr;  // owned by the window
    std::unique_ptr<MainWindow> window;

    // Noon is later than the 10:00 opening, so the work day starts on this same date.
    Fixture() { clock.setFixed(At(2026, 12, 15, 12, 0)); }

    MainWindow& start(std::function<void(RecordingSteps&)> prepare = {})
    {
        auto s = std::make_unique<RecordingSteps>();
        // The pointer is taken and the callbacks are set before the move, because s is empty after
        // it and the constructor of MainWindow already runs the loading steps. A callback set
        // after start() would come too late for them.
        steps = s.get();
        if (prepare)
            prepare(*s);
        window = std::make_unique<MainWindow>(std::make_unique<Workstation>(home.path(), prompter, clock), std::move(s));
        return *window;
    }
};

}  // namespace

// The work day starts at the latest opening that is not later than now. At 9:00 on the 10th, with
// a 10:00 opening, it began on the 9th at 10:00, and at exactly 10:00 the new day has already
// begun.
TEST(WorkDay, BoundsFollowTheOpeningTime)
{
    const DateTime ten = 10.0 / 24.0;
    struct Case {
        DateTime now, open, start;
    };
    // The last row has its opening at midnight, so 0:30 belongs to the day that started half an
    // hour earlier on the same date.
    const Case cases[] = {
        {At(2026, 3, 10, 9, 0), ten, At(2026, 3, 9, 10, 0)},    // before opening: yesterday's day
        {At(2026, 3, 10, 11, 0), ten, At(2026, 3, 10, 10, 0)},  // after opening: today's
        {At(2026, 3, 10, 10, 0), ten, At(2026, 3, 10, 10, 0)},  // exactly at opening
        {At(2026, 3, 10, 0, 30), 0.0, At(2026, 3, 10, 0, 0)},
    };
    for (const auto& c : cases) {
        const auto b = WorkDayFor(c.now, c.open);
        // Of a day, 1e-9 is less than a tenth of a millisecond, which leaves room for rounding in
        // the fractions and nothing more.
        EXPECT_NEAR(b.start, c.start, 1e-9) << FromDayCount(c.now).toString().toStdString();
        // The end follows the calendar date of now and not the opening: it is 0.00001 of a day,
        // about 0.86 s, before the next midnight. The first case therefore runs from the 9th at
        // 10:00 to the end of the 10th.
        EXPECT_NEAR(b.end, WholeDay(c.now) + 1 - 0.00001, 1e-12);
    }
}

TEST(Startup, BillCounterBounds)
{
    struct Case {
        bool fromOrders;
        std::int64_t stored;
        std::int32_t largestOpen;
        std::int64_t expected;
    };
    // A stored value outside 0 to 999999 goes back to 0, as 1000000 and -3 show. Without
    // fromOrders the open orders do not matter, so 57 stays although 90 is in use. With it the
    // stored 5 is replaced by the largest open number, 90, or by 0 when no order has one.
    const Case cases[] = {
        {false, 1000000, 0, 0},
        {false, 999999, 0, 999999},
        {false, -3, 0, 0},
        {false, 57, 90, 57},
        {true, 5, 90, 90},   // from the open orders, tables beyond the count in use included
        {true, 5, 0, 0},
    };
    for (const auto& c : cases) {
        ScriptedPrompter p;
        Clock clock;
        Workstation ws(QStringLiteral("/tmp"), p, clock);
        ws.settings.setFlag(SettingId::Check_NNomChetaB, c.fromOrders);
        ws.settings.setInteger(SettingId::SpinEdit_NomCheta, c.stored);
        // The largest number sits in the last entry of the hall, and an earlier table holds half
        // of it. For 90 that is 45, which must not win just because it is met first.
        ws.hall[300].PLStol[9].NChek = c.largestOpen;
        ws.hall[3].PLStol[1].NChek = c.largestOpen / 2;
        ws.FixBillCounter();
        EXPECT_EQ(ws.settings.integer(SettingId::SpinEdit_NomCheta), c.expected) << c.stored;
    }
}

// ChooseStartScreen works from the settings alone, so these cases need no window. Each one starts
// from default settings, under which the welcome page is shown.
TEST(Startup, FirstScreenChoice)
{
    struct Case {
        const char* name;
        std::function<void(Settings&)> set;
        bool welcome;
        WorkModeId mode;
        // One entry for each toolbar action, in their order. A dedicated kitchen keeps position 2
        // and a dedicated establishment position 1, and both keep the last.
        std::array<bool, 5> toolbar;
    };
    const std::array<bool, 5> all{true, true, true, true, true};
    // A stored mode that has a password is not opened at start-up: stored values 0 and 3 fall back
    // to the waiter's mode when their password flag is set. A dedicated workplace goes before both
    // the welcome page and the stored mode, so with RadioBox_RabM at 1 even a stored 3 leads to
    // the waiter's mode.
    const Case cases[] = {
        {"welcome page", [](Settings&) {}, true, WorkModeId::Waiter, all},
        {"no welcome, stored waiter", [](Settings& s) { s.setFlag(SettingId::CheckBox_PokPriv, false); }, false,
         WorkModeId::Waiter, all},
        {"stored admin", [](Settings& s) {
             s.setFlag(SettingId::CheckBox_PokPriv, false);
             s.setInteger(SettingId::Value_Rezhim, 0);
         }, false, WorkModeId::Admin, all},
        {"stored admin behind a password", [](Settings& s) {
             s.setFlag(SettingId::CheckBox_PokPriv, false);
             s.setInteger(SettingId::Value_Rezhim, 0);
             s.setFlag(SettingId::CheckBox_ParolA, true);
         }, false, WorkModeId::Waiter, all},
        {"stored kitchen", [](Settings& s) {
             s.setFlag(SettingId::CheckBox_PokPriv, false);
             s.setInteger(SettingId::Value_Rezhim, 2);
         }, false, WorkModeId::Kitchen, all},
        {"stored cash close behind a password", [](Settings& s) {
             s.setFlag(SettingId::CheckBox_PokPriv, false);
             s.setInteger(SettingId::Value_Rezhim, 3);
             s.setFlag(SettingId::CheckBox_ParolZ, true);
         }, false, WorkModeId::Waiter, all},
        {"stored settings", [](Settings& s) {
             s.setFlag(SettingId::CheckBox_PokPriv, false);
             s.setInteger(SettingId::Value_Rezhim, 4);
         }, false, WorkModeId::SettingsMode, all},
        {"dedicated kitchen ignores the welcome page", [](Settings& s) {
             s.setFlag(SettingId::CheckBox_RabM, true);
             s.setInteger(SettingId::RadioBox_RabM, 2);
         }, false, WorkModeId::Kitchen, {false, false, true, false, true}},
        {"dedicated establishment", [](Settings& s) {
             s.setFlag(SettingId::CheckBox_RabM, true);
             s.setInteger(SettingId::RadioBox_RabM, 1);
             s.setInteger(SettingId::Value_Rezhim, 3);
         }, false, WorkModeId::Waiter, {false, true, false, false, true}},
        {"dedicated establishment with a cash-close password", [](Settings& s) {
             // Compared with the row above, the cash-close password flag and its text are set, and
             // this turns toolbar position 3 on.
             s.setFlag(SettingId::CheckBox_RabM, true);
             s.setInteger(SettingId::RadioBox_RabM, 1);
             s.setFlag(SettingId::CheckBox_ParolZ, true);
             s.setText(SettingId::PasEdit_ParolZ, QStringLiteral("123"));
         }, false, WorkModeId::Waiter, {false, true, false, true, true}},
    };
    for (const auto& c : cases) {
        Settings s;
        c.set(s);
        const StartPlan plan = ChooseStartScreen(s);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plan.showWelcome, c.welcome);
        // Behind the welcome page the planned mode is not checked, so the value in such a row has
        // no weight.
        if (!c.welcome) {
            EXPECT_EQ(plan.mode, c.mode);
        }
        EXPECT_EQ(plan.toolbarEnabled, c.toolbar);
    }
}

TEST(Startup, WindowComesUpOnTheWelcomePageWithTheWholeHall)
{
    Fixture f;
    MainWindow& w = f.start();
    ASSERT_FALSE(w.terminated());
    EXPECT_EQ(w.currentPage(), Page::Welcome);
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" Tavlo 2.09"));
    EXPECT_EQ(w.workstation().hall.size(), 301u);
    EXPECT_EQ(w.workstation().quickDishes.size(), 12u);
    EXPECT_TRUE(QDir(w.workstation().photoFolder()).exists());
    EXPECT_EQ(w.workstation().EstablishmentFilter(), QStringLiteral("ID_ZAV=1"));
    // The clock stands at noon and the day opens at 10:00 by default, so the work day began two
    // hours earlier.
    EXPECT_NEAR(w.workstation().WorkDayStart, At(2026, 12, 15, 10, 0), 1e-9);
    EXPECT_TRUE(f.prompter.asked().empty());

    // Order of the steps that other subsystems fill.
    const std::vector<QString> creation{QStringLiteral("language"), QStringLiteral("settings"),
                                        QStringLiteral("history"), QStringLiteral("hall")};
    EXPECT_EQ(f.steps->trace, creation);

    w.show();
    // Removes what the creation and the first showing traced, so that only the shutdown steps are
    // left to compare.
    f.steps->trace.clear();
    w.close();
    const std::vector<QString> shutdown{QStringLiteral("save-settings"), QStringLiteral("log2"),
                                        QStringLiteral("save-hall")};
    // The trace is compared as a whole, so under these settings neither "sync" nor "close-db" may
    // appear in it.
    EXPECT_EQ(f.steps->trace, shutdown);
}

TEST(Startup, FirstShowingLogsAndOpensDevicesOnce)
{
    Fixture f;
    MainWindow& w = f.start();
    f.steps->trace.clear();
    w.show();
    // Hiding and showing the window again must add nothing, because the log record and the devices
    // belong to the first showing.
    w.hide();
    w.show();
    const std::vector<QString> expected{QStringLiteral("log1"), QStringLiteral("devices")};
    EXPECT_EQ(f.steps->trace, expected);
    EXPECT_TRUE(w.clockTimer().isActive());
    w.close();
    EXPECT_FALSE(w.clockTimer().isActive());
}

TEST(Startup, ShownSlotIsTheFirstWithLines)
{
    Fixture f;
    MainWindow& w = f.start([](RecordingSteps& s) {
        s.onLoadHallState = [](Workstation& ws) {
            // Slots 4 and 7 both have a line, and the stored position 9 has none. The lowest
            // filled slot, 4, has to be chosen.
            ws.hall[0].PLStol[4].PLStol.push_back(AListStolB{});
            ws.hall[0].PLStol[7].PLStol.push_back(AListStolB{});
            ws.hall[0].PozZak = 9;
            ws.hall[200].PLStol[2].PLStol.push_back(AListStolB{});
            ws.hall[201].PozZak = 6;  // no lines anywhere: unchanged
        };
    });
    const auto& ws = w.workstation();
    EXPECT_EQ(ws.hall[0].PozZak, 4);
    EXPECT_EQ(ws.hall[200].PozZak, 2);
    EXPECT_EQ(ws.hall[201].PozZak, 6);
    EXPECT_EQ(ws.CurrentTable, 0);
    // Table 0 is the current one, so the current slot follows the position just corrected for it.
    EXPECT_EQ(ws.CurrentSlot, 4);
}

TEST(Startup, FileModeSwitchesOffServerOnlyOptions)
{
    for (bool server : {false, true}) {
        Fixture f;
        MainWindow& w = f.start([server](RecordingSteps& s) {
            s.onLoadSettings = [server](Workstation& ws) {
                // Both rounds store the same flags and differ only in this value. With 2, a
                // server, the flags stay as stored. With 0, file mode, the four that were on go
                // off, and CheckBox_AvtoDobav, stored off, comes on.
                ws.settings.setInteger(SettingId::RadioBox_Seti, server ? 2 : 0);
                ws.settings.setFlag(SettingId::CheckBox_OtmKuh, true);
                ws.settings.setFlag(SettingId::CheckBox_ZakrZak, true);
                ws.settings.setFlag(SettingId::CheckBox_ZakrZakSoob, true);
                ws.settings.setFlag(SettingId::CheckBox_AvtoDobav, false);
                ws.settings.setFlag(SettingId::CheckBox_IspEdinMenu, true);
            };
        });
        const auto& s = w.workstation().settings;
        SCOPED_TRACE(server ? "server" : "file");
        EXPECT_EQ(s.flag(SettingId::CheckBox_OtmKuh), server);
        EXPECT_EQ(s.flag(SettingId::CheckBox_ZakrZak), server);
        EXPECT_EQ(s.flag(SettingId::CheckBox_ZakrZakSoob), server);
        EXPECT_EQ(s.flag(SettingId::CheckBox_AvtoDobav), !server);
        EXPECT_EQ(s.flag(SettingId::CheckBox_IspEdinMenu), server);
    }
}

TEST(Startup, DedicatedKitchenOpensKitchenDirectly)
{
    Fixture f;
    MainWindow& w = f.start([](RecordingSteps& s) {
        s.onLoadSettings = [](Workstation& ws) {
            ws.settings.setFlag(SettingId::CheckBox_RabM, true);
            ws.settings.setInteger(SettingId::RadioBox_RabM, 2);
        };
    });
    EXPECT_EQ(w.currentPage(), Page::Kitchen);
    EXPECT_EQ(w.workstation().WorkMode, WorkModeId::Kitchen);
    // The toolbar is found by its object name, so renaming it in the window makes this lookup
    // return null.
    auto* bar = w.findChild<QToolBar*>(QStringLiteral("ToolBarEx1"));
    ASSERT_NE(bar, nullptr);
    const auto actions = bar->actions();
    ASSERT_EQ(actions.size(), 5);
    // Of the first four actions only number 2 may be on. The fifth is left out of the loop, since
    // a dedicated kitchen keeps it enabled as well.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(actions[i]->isEnabled(), i == 2) << i;
}

TEST(Startup, LanguageIndexFromTheProgramFolder)
{
    Fixture f;
    QFile yazik(f.home.filePath(QStringLiteral("yazik.txt")));
    // The file must exist before start(), because the index is read while the window is being
    // built.
    ASSERT_TRUE(yazik.open(QIODevice::WriteOnly));
    QByteArray b(4, '\0');
    // In spite of its extension the file holds a binary number, 32 bits with the lowest byte
    // first, so 4 is written as the bytes 4, 0, 0, 0.
    qToLittleEndian<qint32>(4, b.data());
    yazik.write(b);
    yazik.close();
    MainWindow& w = f.start();
    EXPECT_EQ(w.workstation().languageIndex, 4);
}

TEST(Startup, WelcomeClickOpensWaiterModeWithItsTimers)
{
    Fixture f;
    MainWindow& w = f.start();
    w.StartWorkFromWelcome();
    EXPECT_EQ(w.currentPage(), Page::Waiter);
    EXPECT_TRUE(w.hallSaveTimer().isActive());
    // The two parts give 10000 + 1000 = 11000 ms.
    EXPECT_EQ(w.syncTimer().interval(), 10 * 1000 + 25 * 40);
    w.OpenMode(WorkModeId::Kitchen);
    // The periodic saving of the hall goes with the waiter's mode, so changing to the kitchen has
    // to stop its timer.
    EXPECT_FALSE(w.hallSaveTimer().isActive());
    EXPECT_EQ(w.statusText(0), QStringLiteral("Режим Кухня"));
}

TEST(Startup, FirstStaffRecordBecomesCurrentAndDishIdsContinue)
{
    Fixture f;
    MainWindow& w = f.start([](RecordingSteps& s) {
        s.onLoadSettings = [](Workstation& ws) {
            AListOB a;
            a.ID = 7;
            a.Naim_OB = QStringLiteral("Ольга");
            a.Otvets = 2;
            // The second record is a copy that differs only in its ID, so it is the ID check below
            // that shows the first one was taken.
            AListOB b = a;
            b.ID = 8;
            ws.refs.AListOB = {a, b};
            AListTip tip;
            AListBl dish;
            dish.ID = 40;
            tip.Bludi.push_back(dish);
            ws.refs.AListTip = {tip};
        };
    });
    EXPECT_EQ(w.workstation().currentStaff.ID, 7);
    EXPECT_EQ(w.workstation().currentStaff.Naim_OB, QStringLiteral("Ольга"));
    // The only dish in the menu has ID 40, and the counter comes out three above it, not at 41.
    EXPECT_EQ(w.workstation().refs.nextLocalDishId, 43);
}

TEST(Startup, EstablishmentPanelSitsOnTheDatabasePageAndFollowsTheStorageMode)
{
    Fixture f;
    MainWindow& w = f.start();
    EstablishmentPanel* panel = w.establishmentPanel();
    ASSERT_NE(panel, nullptr);
    QWidget* dbPage = w.findChild<QWidget*>(QStringLiteral("TabSheet_BD"));
    ASSERT_NE(dbPage, nullptr);
    EXPECT_TRUE(dbPage->isAncestorOf(panel));
    EXPECT_FALSE(panel->list()->isEnabled());  // file mode

    QButtonGroup* mode = w.settingsPage()->radioGroup(SettingId::RadioBox_Seti);
    ASSERT_NE(mode, nullptr);
    // The buttons are numbered by the value of the setting, 2 for a server and 0 for files.
    // click() sends the same signals as a user's click, so the panel has to follow at once and not
    // after a restart.
    mode->button(2)->click();
    EXPECT_TRUE(panel->list()->isEnabled());
    mode->button(0)->click();
    EXPECT_FALSE(panel->list()->isEnabled());
}

TEST(Startup, ServerDownAndRequiredSaysWhyBeforeEnding)
{
    struct Case {
        bool serverRequired;  // CheckBox_ZaprRabProg
        bool told;
    };
    // Without the requirement the program only ends on the user's own "No": nothing to explain.
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        Fixture f;
        // The callbacks hold c by reference. This works because they run inside start(), while c
        // still exists.
        MainWindow& w = f.start([&c](RecordingSteps& s) {
            s.onLoadSettings = [&c](Workstation& ws) {
                ws.settings.setInteger(SettingId::RadioBox_Seti, 2);
                ws.settings.setFlag(SettingId::CheckBox_ZaprRabProg, c.serverRequired);
                ws.db.endProgram = true;  // what the connection step decides when the server is down
            };
        });
        EXPECT_TRUE(w.workstation().db.endProgram);
        const QStringList texts = f.prompter.texts();
        EXPECT_EQ(texts.contains(ServerRequiredNotice()), c.told) << texts.join(u'|').toStdString();
        // The start stops after the settings step: neither the history nor the hall may be loaded
        // once the program has decided to end.
        EXPECT_EQ(f.steps->trace, (std::vector<QString>{QStringLiteral("language"), QStringLiteral("settings")}));
    }
}

TEST(Startup, QtDialogsSpeakTheInterfaceLanguage)
{
    auto captions = [] {
        // A new box is built on each call, so its buttons take their captions from the translation
        // installed at that moment. The ampersands that mark keyboard shortcuts are removed,
        // because they are not part of the word.
        QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QStringList out;
        for (auto b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            out << box.button(b)->text().remove(u'&');
        return out;
    };
    const QStringList russian{QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")};
    ASSERT_TRUE(InstallQtTranslations());
    EXPECT_EQ(captions(), russian);
    // The language applied again at start-up replaces the translation rather than stacking it.
    EXPECT_TRUE(InstallQtTranslations());
    EXPECT_EQ(captions(), russian);
}
