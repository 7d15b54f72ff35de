/*
 * Drives the main window the way a user would (modes, typed keys, clicks, the settings controls)
 * and checks the page, title, timers, hall data and stored files that result. Most tests use the
 * Window fixture, whose steps object records the save and log steps in `trace`, so a test clears
 * the trace just before the action it measures. The later settings-file tests use FileWindow,
 * which runs the program's own steps on a temporary folder and reads back what they wrote. Answers
 * and passwords are queued in the scripted prompter before the call that asks for them. Timers are
 * mostly fired by hand, so no test waits for real time to pass.
 */
#include "WindowFixture.h"
#include "support/Screenshots.h"
#include "app/WorkstationSteps.h"
#include "app/ui/AlertWindow.h"
#include "app/ui/MainWindow.h"
#include "app/ui/SettingsPage.h"
#include "app/ui/WaiterPage.h"
#include "app/ui/WidgetPrompter.h"
#include "documents/ui/TemplateEditor.h"
#include "i18n/Texts.h"
#include "storage/Cp1251.h"
#include "storage/HallStateFile.h"
#include "storage/OperationLog.h"
#include "storage/SettingsFile.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QInputDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QScrollArea>
#include <QTest>
#include <QWheelEvent>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QCoreApplication>
#include "app/ui/HelpWindow.h"
#include "support/Screenshots.h"
#include <QTextBrowser>
#include <QTest>
#include "app/ui/Program.h"
#include <QDialogButtonBox>
#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

TEST(MainWindowModes, EachModeSetsPageTitleStatusAndInterval)
{
    Window f([](Settings& s) {
        s.setInteger(S::RadioBox_Seti, 2);  // server mode: the title carries the name, sync runs
        s.setFlag(S::CheckBox_AvtoObovK, true);  // the kitchen refreshes by itself
    });
    // What one mode must set on the window; `interval` is the sync timer's, in milliseconds, and
    // is checked even in modes where that timer stands still.
    struct Case {
        WorkModeId mode;
        Page page;
        QString title;
        QString status;
        int interval;
    };
    // Titles are compared exactly, so the leading space and the kitchen's two trailing spaces
    // count. The kitchen shows its own caption where the other modes show the restaurant's name.
    // An empty status means the first status panel must be blank, not left over from the mode
    // before.
    const Case cases[] = {
        {WorkModeId::Admin, Page::Admin, QStringLiteral(" Tavlo 2.09 - Ромашка"), QString(), 50000},
        {WorkModeId::Waiter, Page::Waiter, QStringLiteral(" Tavlo 2.09 - Ромашка"), QString(), 11000},
        {WorkModeId::Kitchen, Page::Kitchen, QStringLiteral(" Tavlo 2.09 - Кухня  "), QStringLiteral("Режим Кухня"), 16250},
        {WorkModeId::CashClose, Page::CashClose, QStringLiteral(" Tavlo 2.09 - Ромашка"),
         QStringLiteral("Закрытие кассы и Отчёты"), 50000},
        {WorkModeId::SettingsMode, Page::Settings, QStringLiteral(" Tavlo 2.09 - Ромашка"), QStringLiteral("Настройки"),
         50000},
    };
    // The modes are opened one after another in the same window, so a case also checks what
    // leaving the previous mode undid: the hall save timer started for the waiter must be off in
    // the kitchen, and the kitchen's sync timer off at cash close.
    for (const auto& c : cases) {
        ASSERT_TRUE(f.w->OpenMode(c.mode, true));
        EXPECT_EQ(f.w->currentPage(), c.page);
        EXPECT_EQ(f.ws().WorkMode, c.mode);
        EXPECT_EQ(f.w->windowTitle(), c.title);
        EXPECT_EQ(f.w->statusText(0), c.status);
        EXPECT_EQ(f.w->syncTimer().interval(), c.interval);
        // The timer runs where orders are kept up to date: the waiter's and the kitchen's modes.
        EXPECT_EQ(f.w->syncTimer().isActive(), c.mode == WorkModeId::Waiter || c.mode == WorkModeId::Kitchen);
        EXPECT_EQ(f.w->hallSaveTimer().isActive(), c.mode == WorkModeId::Waiter);
    }
    // The window comes here from the settings mode and then goes from waiter to kitchen, so the
    // alert's display time has to be set on entering a mode: 20 seconds for the waiter, 30 for the
    // kitchen.
    f.w->OpenMode(WorkModeId::Waiter);
    EXPECT_EQ(f.w->alertWindow()->displayTime(), 20000);
    f.w->OpenMode(WorkModeId::Kitchen);
    EXPECT_EQ(f.w->alertWindow()->displayTime(), 30000);
}

// Leaving the waiter's mode must save the orders while the workstation is still in that mode. The
// fixture notes the mode in force at each save, which tells the two possible orders apart.
TEST(MainWindowModes, KitchenSavesTheWaitersOrdersFirst)
{
    Window f;
    f.w->OpenMode(WorkModeId::Waiter);
    // Drops whatever opening the waiter's mode recorded, so the size check below counts the saves
    // of the switch alone.
    f.steps->modeAtSave.clear();
    f.w->OpenMode(WorkModeId::Kitchen);
    ASSERT_EQ(f.steps->modeAtSave.size(), 1u);
    // Kitchen here would mean that WorkMode was changed before the save ran.
    EXPECT_EQ(f.steps->modeAtSave[0], WorkModeId::Waiter);
}

// One window goes through a wrong password, a cancelled question and a right one. A refusal must
// return false and leave the waiter's page in place; the last part shows that a mode without
// protection does not ask.
TEST(MainWindowModes, ToolbarPasswords)
{
    Window f([](Settings& s) {
        s.setFlag(S::CheckBox_ParolZ, true);
        s.setText(S::PasEdit_ParolZ, QStringLiteral("4321"));
    });
    f.w->OpenMode(WorkModeId::Waiter);
    f.prompter.queuePassword(QStringLiteral("1111"));
    EXPECT_FALSE(f.w->OpenMode(WorkModeId::CashClose, true));
    EXPECT_EQ(f.w->currentPage(), Page::Waiter);
    f.prompter.queuePassword(std::nullopt);  // cancelled
    EXPECT_FALSE(f.w->OpenMode(WorkModeId::CashClose, true));
    // The stored password is 4321: spaces in the typed text do not count when the two are
    // compared.
    f.prompter.queuePassword(QStringLiteral("43 21"));
    EXPECT_TRUE(f.w->OpenMode(WorkModeId::CashClose, true));
    EXPECT_EQ(f.w->currentPage(), Page::CashClose);
    // Administrator mode has no password set: nothing is asked.
    f.prompter.clear();
    EXPECT_TRUE(f.w->OpenMode(WorkModeId::Admin, true));
    EXPECT_TRUE(f.prompter.asked().empty());
}

// The welcome page asks one question for the protected modes, and the password typed decides which
// of them opens. With 1, 2 and 3 set for the three protections, "2" matches PasEdit_ParolZ and
// leads to cash close. An empty answer matches none of them and the page stays.
TEST(MainWindowModes, WelcomePagePasswordOpensItsMode)
{
    Window f([](Settings& s) {
        for (S flag : {S::CheckBox_ParolA, S::CheckBox_ParolZ, S::CheckBox_ParolN})
            s.setFlag(flag, true);
        s.setText(S::PasEdit_ParolA, QStringLiteral("1"));
        s.setText(S::PasEdit_ParolZ, QStringLiteral("2"));
        s.setText(S::PasEdit_ParolN, QStringLiteral("3"));
    });
    ASSERT_EQ(f.w->currentPage(), Page::Welcome);
    f.prompter.queuePassword(QString());
    f.w->StartWorkFromWelcome();
    EXPECT_EQ(f.w->currentPage(), Page::Welcome);
    f.prompter.queuePassword(QStringLiteral("2"));
    f.w->StartWorkFromWelcome();
    EXPECT_EQ(f.w->currentPage(), Page::CashClose);
}

// Follows a table number through its whole entry: Ctrl or Page Down starts it, digits are
// collected, and Enter or the timer running out ends it. The number typed counts from one and the
// hall index from zero, so 12 selects index 11.
TEST(MainWindowKeys, TypedTableNumbers)
{
    Window f;
    f.w->OpenMode(WorkModeId::Waiter);
    // Ctrl, 1, 2 and the timer runs out: the table numbered 12 (index 11).
    f.w->workstation().hall[11].PozZak = 2;
    f.key(Qt::Key_Control, Qt::ControlModifier);
    EXPECT_TRUE(f.w->typedNumberTimer().isActive());
    f.digit(1);
    f.digit(2);
    // Digits are only collected until the entry ends; selecting at the first one would open table
    // 1 on the way to 12.
    EXPECT_EQ(f.ws().CurrentTable, 0);
    // Fires the timer by hand instead of waiting for it. The empty braces stand for the private
    // argument Qt gives this signal.
    emit f.w->typedNumberTimer().timeout({});
    EXPECT_EQ(f.ws().CurrentTable, 11);
    // The slot comes from the table's own PozZak, set to 2 above, so choosing a table returns to
    // the order last looked at there and not to slot 0.
    EXPECT_EQ(f.ws().CurrentSlot, 2);
    EXPECT_FALSE(f.w->typedNumberTimer().isActive());
    EXPECT_EQ(f.w->waiterPage()->tableCaption()->text(), QStringLiteral("Заказ столика № 12"));

    // Ctrl, 4, 0 with 25 tables changes nothing.
    f.key(Qt::Key_Control, Qt::ControlModifier);
    // 40 would be index 39, outside a hall of 25, so the whole entry is dropped and index 11 from
    // the step before must still be current. The number is not cut down to the nearest table or to
    // its first digit.
    f.digit(4);
    f.digit(0);
    emit f.w->typedNumberTimer().timeout({});
    EXPECT_EQ(f.ws().CurrentTable, 11);

    // Page Down, 7, Enter ends at once; digits after the entry are ordinary keys.
    f.key(Qt::Key_PageDown);
    f.digit(7);
    // Enter selects the table itself and stops the timer; a timer left running would end an entry
    // that is already over.
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.ws().CurrentTable, 6);
    EXPECT_FALSE(f.w->typedNumberTimer().isActive());
    f.digit(5);
    EXPECT_FALSE(f.w->typedEntry().active());

    // A digit repeated at the same instant counts once: 3 and 3 again, then 9 -> 39 is too
    // many tables; 3, 9 -> 39 is rejected, 3 alone would be table 3.
    f.key(Qt::Key_Control, Qt::ControlModifier);
    f.digit(3);
    f.key(Qt::Key_3, Qt::NoModifier, QStringLiteral("3"));  // same instant as the previous digit
    f.key(Qt::Key_Return);
    // One 3 gives table 3, index 2. Had both counted, the number would be 33, beyond the 25
    // tables, and index 6 from the previous entry would still be current.
    EXPECT_EQ(f.ws().CurrentTable, 2);

    // Outside waiter mode nothing is typed.
    f.w->OpenMode(WorkModeId::Admin);
    f.key(Qt::Key_Control, Qt::ControlModifier);
    EXPECT_FALSE(f.w->typedNumberTimer().isActive());
}

// Checks the step from the number on a button to the index in the hall by three signs: the
// button's object name, the index selected and the caption shown afterwards.
TEST(MainWindowKeys, ClickedTableIsTheOneWithThatNumber)
{
    Window f;
    f.w->OpenMode(WorkModeId::Waiter);
    struct Case {
        int number;  // on the button
        int index;   // in the hall
    };
    // The first table, one in the middle and the last of the 25, so a shift by one shows at either
    // end.
    for (const Case c : {Case{1, 0}, Case{12, 11}, Case{25, 24}}) {
        auto* button = f.w->waiterPage()->findChild<QPushButton*>(QStringLiteral("Stol%1").arg(c.number));
        ASSERT_NE(button, nullptr) << c.number;
        button->click();
        EXPECT_EQ(f.ws().CurrentTable, c.index) << c.number;
        EXPECT_EQ(f.w->waiterPage()->tableCaption()->text(), QStringLiteral("Заказ столика № %1").arg(c.number));
    }
}

// A number typed after Shift is a position in the modifier list, counted from one, and goes to the
// selected order lines. The line left unselected between two selected ones must keep its zero.
TEST(MainWindowKeys, TypedModifierGoesToSelectedLines)
{
    Window f;
    auto& refs = f.ws().refs;
    // The IDs are 10 to 50 for positions 1 to 5, so the two cannot be mixed up unnoticed: typing 3
    // must store ID 30 and the text of the third entry.
    for (int i = 1; i <= 5; ++i)
        refs.AListModif.push_back(AListModif{i * 10, QStringLiteral("мод %1").arg(i)});
    auto& slot = f.ws().hall[4].PLStol[0];
    for (const char* name : {"Суп", "Чай", "Хлеб"}) {
        AListStolB line;
        line.Naim_nBl = QString::fromUtf8(name);
        slot.PLStol.push_back(line);
    }
    f.w->OpenMode(WorkModeId::Waiter);
    f.w->SelectTable(4);
    auto* list = f.w->waiterPage()->orderList();
    // The rows selected below are taken as indexes into the slot's lines, which holds only if the
    // list shows exactly these three.
    ASSERT_EQ(f.w->orderView().lineCount, 3);
    list->topLevelItem(0)->setSelected(true);
    list->topLevelItem(2)->setSelected(true);
    // Opening the mode and choosing the table may have recorded steps of their own; the trace has
    // to hold just those of the typed modifier.
    f.steps->trace.clear();
    f.key(Qt::Key_Shift, Qt::ShiftModifier);
    f.digit(3);
    f.key(Qt::Key_Return);
    EXPECT_EQ(slot.PLStol[0].IDModif, 30);
    EXPECT_EQ(slot.PLStol[0].Modif, QStringLiteral("мод 3"));
    EXPECT_EQ(slot.PLStol[1].IDModif, 0);
    EXPECT_EQ(slot.PLStol[2].IDModif, 30);
    // After the change the slot must have ZapBD off, and the trace below must show one save for
    // the whole entry, not one for each of the two lines.
    EXPECT_FALSE(slot.ZapBD);
    EXPECT_EQ(f.steps->trace, std::vector<QString>{QStringLiteral("save-orders")});

    // A modifier number beyond the list changes nothing.
    f.key(Qt::Key_Shift, Qt::ShiftModifier);
    // Five modifiers exist, so 6 is the first number past the end: it must neither read beyond the
    // list nor clear the modifiers already given.
    f.digit(6);
    f.key(Qt::Key_Return);
    EXPECT_EQ(slot.PLStol[1].IDModif, 0);
    EXPECT_EQ(slot.PLStol[0].IDModif, 30);
}

// The button row is shared out equally among the buttons in use, so each width depends on how many
// are shown. The test counts four, hides one through the settings and expects thirds.
TEST(MainWindowLayout, ButtonRowWidthsFollowVisibleButtons)
{
    Window f([](Settings& s) {
        // Four buttons: tables, bill, kitchen tickets, pay. "Отправить Заказ" stays hidden: in file
        // mode orders are always added automatically; so do the buttons not built yet.
        s.setFlag(S::Check_TabelVrem, true);
        s.setFlag(S::CheckBox_IspDostavka, true);
        s.setFlag(S::CheckBox_IspSensor, true);
        s.setFlag(S::CheckBox_AvtoDobav, false);
        s.setText(S::Button_PrinterOb, QStringLiteral("PDF"));
        s.setText(S::Button_PrinterK, QStringLiteral("PDF"));
    });
    f.w->OpenMode(WorkModeId::Waiter);
    WaiterPage* p = f.w->waiterPage();
    // The row lives in a layout: its width is whatever the shown window gives it.
    f.w->resize(1280, 900);
    f.w->show();
    QCoreApplication::processEvents();
    // Called once the pending events are done, because the shares are worked out from the row's
    // width and that is final only after the layout has run.
    p->LayoutButtonRow();
    const int rowWidth = p->buttonRow()->width();
    ASSERT_GT(rowWidth, 0);
    int shown = 0;
    for (int i = 0; i < kRowButtonCount; ++i) {
        QPushButton* b = p->button(static_cast<RowButton>(i));
        // Visibility is asked relative to the row, so the answer tells whether the button itself
        // is hidden and not whether some parent is.
        if (!b->isVisibleTo(p->buttonRow()))
            continue;
        ++shown;
        // The division is a whole-number one: a row of 1002 pixels gives four buttons of 250, and
        // the two pixels left over belong to none of them.
        EXPECT_EQ(b->width(), rowWidth / 4) << RowButtonName(static_cast<RowButton>(i));
    }
    EXPECT_EQ(shown, 4);
    EXPECT_FALSE(p->button(RowButton::DobZak)->isVisibleTo(p->buttonRow()));

    // Hiding the pay button gives its share to the others.
    f.ws().settings.setFlag(S::CheckBox_UbrKnOpl, true);
    // Opening the settings page loads its controls from the settings in force. Without this visit
    // the apply below, which takes its values from the controls, could put the old state of the
    // flag back.
    f.w->OpenMode(WorkModeId::SettingsMode);
    f.w->OpenMode(WorkModeId::Waiter);
    EXPECT_TRUE(f.w->ApplySettingsPage());
    QCoreApplication::processEvents();
    p->LayoutButtonRow();
    EXPECT_FALSE(p->button(RowButton::Oplat)->isVisibleTo(p->buttonRow()));
    EXPECT_EQ(p->button(RowButton::Stoli)->width(), p->buttonRow()->width() / 3);
}

// Nothing may be cut off on small windows: the clock must have the width its text needs and the
// toolbars must not push items into their overflow menu. After that the help items are checked
// against the address file and the window's width.
TEST(MainWindowLayout, ClockAndToolbarItemsFitSmallWindows)
{
    Window f;
    f.w->show();
    for (const int width : {800, 1024}) {
        f.w->resize(width, 600);
        QCoreApplication::processEvents();
        for (const WorkModeId mode : {WorkModeId::Admin, WorkModeId::Waiter, WorkModeId::Kitchen,
                                      WorkModeId::CashClose, WorkModeId::SettingsMode}) {
            ASSERT_TRUE(f.w->OpenMode(mode));
            // Refreshes the clock now, so that the label is measured with its current text and not
            // an earlier or empty one.
            f.w->ClockTick();
            QCoreApplication::processEvents();
            auto* clock = f.w->findChild<QLabel*>(QStringLiteral("StatusPanel1"));
            ASSERT_NE(clock, nullptr);
            // The size hint is the width the text needs; a narrower label would cut it.
            EXPECT_GE(clock->width(), clock->sizeHint().width())
                << width << " px, mode " << static_cast<int>(mode) << ": " << clock->text().toStdString();
        }
        for (QToolBar* bar : f.w->findChildren<QToolBar*>()) {
            // This is the name Qt gives the arrow button at a toolbar's end, which appears when
            // the items do not fit. A toolbar that never needed it may not have one, so null also
            // passes.
            auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
            EXPECT_FALSE(more && more->isVisible()) << width << " px: " << bar->objectName().toStdString();
            for (QAction* a : bar->actions()) {
                if (a->isVisible()) {
                    // An action can count as visible while its button has been moved into the
                    // overflow, so the button is checked as well.
                    EXPECT_TRUE(bar->widgetForAction(a)->isVisible()) << a->text().toStdString();
                }
            }
        }
    }
    EXPECT_FALSE(f.w->action(QStringLiteral("HelpItem1"))->isVisible());  // no support address set
    QFile ini(f.home.filePath(QStringLiteral("tavlo.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[support]\nemail=help@kafe-lipa.ru\nsite=https://kafe-lipa.ru\n");
    ini.close();
    // The loop left the window 1024 wide, and a resize to the size it already has sends no event.
    // The detour through 1000 makes the window look at the help items again, now with the
    // addresses just written.
    f.w->resize(1000, 600);
    f.w->resize(1024, 600);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.w->action(QStringLiteral("HelpItem1"))->isVisible());  // 1024: every help item
    f.w->resize(800, 600);
    QCoreApplication::processEvents();
    // At 800 pixels room is made by dropping this one item although its address is set; the manual
    // and the site stay.
    EXPECT_FALSE(f.w->action(QStringLiteral("HelpItem1"))->isVisible());
    EXPECT_TRUE(f.w->action(QStringLiteral("HelpItem0"))->isVisible());
    EXPECT_TRUE(f.w->action(QStringLiteral("HelpItem2"))->isVisible());
}

// The page is built from the settings: four guests give four entries in the picker, and the
// separate total label takes its height from Value_VisItogo.
TEST(MainWindowLayout, GuestPickerAndTotalLabel)
{
    Window f([](Settings& s) {
        s.setFlag(S::CheckBox_Klient, true);
        s.setInteger(S::SpinEdit_Klient, 4);
        s.setFlag(S::CheckBox_PokOtdeItogo, true);
        s.setInteger(S::Value_VisItogo, 60);
    });
    WaiterPage* p = f.w->waiterPage();
    ASSERT_EQ(p->guestPicker()->count(), 4);
    // Numbers are padded on the left to three characters, so "1" is stored with two spaces before
    // it. Code that looks an entry up by its text has to pad in the same way.
    EXPECT_EQ(p->guestPicker()->itemText(0), QStringLiteral("  1"));
    EXPECT_EQ(p->guestPicker()->itemText(3), QStringLiteral("  4"));
    // Asks whether the picker would be seen if the page were shown, so the check does not need the
    // window on the screen.
    EXPECT_TRUE(p->guestPicker()->isVisibleTo(p));
    EXPECT_TRUE(p->totalLabel()->isVisibleTo(p));
    EXPECT_EQ(p->totalLabelHeight(), 60);
    // The font is set in pixels and is six smaller than the label's height of 60.
    EXPECT_EQ(p->totalLabel()->font().pixelSize(), 54);
}

// Apply does more than copy the controls: it corrects combinations that contradict each other
// before storing them. The controls are set to three such combinations and to one plain value, the
// guest count.
TEST(MainWindowSettings, ApplyThroughTheControls)
{
    Window f;
    f.w->OpenMode(WorkModeId::SettingsMode);
    // A protection switched on without passwords is off after apply.
    f.control<QCheckBox>(S::CheckBox_ParolUdalBl)->setChecked(true);
    // "не закрывать" without closing allowed stores 0.
    f.control<QCheckBox>(S::CheckBox_ZakrZak)->setChecked(false);
    // Picks the third choice, which would be stored as 2 if closing were allowed.
    f.page().radioGroup(S::RadioBox_ZakRZak)->button(2)->setChecked(true);
    // No kitchen-display role at all is the kitchen.
    for (S role : {S::CheckBox_Kuhn, S::CheckBox_Barmen, S::CheckBox_Oficent, S::CheckBox_Kas})
        f.control<QCheckBox>(role)->setChecked(false);
    f.control<QSpinBox>(S::SpinEdit_Klient)->setValue(7);
    f.steps->trace.clear();
    ASSERT_TRUE(f.w->ApplySettingsPage());
    const Settings& s = f.ws().settings;
    EXPECT_FALSE(s.flag(S::CheckBox_ParolUdalBl));
    EXPECT_EQ(s.integer(S::RadioBox_ZakRZak), 0);
    // The four role boxes are stored together in KitchenRoles. With all of them cleared the value
    // would name no role, so apply stores 1.
    EXPECT_EQ(s.integer(S::KitchenRoles), 1);
    EXPECT_EQ(s.integer(S::SpinEdit_Klient), 7);
    EXPECT_EQ(f.w->waiterPage()->guestPicker()->count(), 7);  // views rebuilt
    // The order matters as well as the steps: the log entry comes first and the settings are saved
    // after it.
    EXPECT_EQ(f.steps->trace, (std::vector<QString>{QStringLiteral("log5"), QStringLiteral("save-settings")}));
    EXPECT_FALSE(f.settingsFile().isEmpty());
    // The page shows what is in force.
    EXPECT_FALSE(f.control<QCheckBox>(S::CheckBox_ParolUdalBl)->isChecked());
}

// "Дизайнер" beside a template setting opens the template editor on the built-in template; saving
// writes the file into the program folder and the setting names it, in force after apply.
TEST(MainWindowSettings, DesignerButtonEditsTheTemplateTheSettingNames)
{
    Window f;
    f.w->OpenMode(WorkModeId::SettingsMode);
    // The button's object name is "Designer_" followed by the setting's name. The last check of
    // this test uses the same rule to show that an ordinary text setting has none.
    auto* designer = f.w->findChild<QPushButton*>(QStringLiteral("Designer_EditF_Kl"));
    ASSERT_NE(designer, nullptr);
    designer->click();
    auto* editor = f.w->findChild<TemplateEditor*>(QStringLiteral("TemplateDesigner"));
    ASSERT_NE(editor, nullptr);
    // The editor belongs to the main window, which is why it can be found as its child, but it
    // must open as a window of its own.
    EXPECT_TRUE(editor->isWindow());
    EXPECT_TRUE(editor->templateValid());
    ASSERT_TRUE(editor->save());
    const QString saved = editor->fileName();
    EXPECT_FALSE(saved.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(f.home.filePath(saved)));
    // Saving the template puts its name into the control only. The settings take it over at the
    // apply below, so leaving the page without applying would keep the former template.
    EXPECT_EQ(f.control<QLineEdit>(S::EditF_Kl)->text(), saved);
    ASSERT_TRUE(f.w->ApplySettingsPage());
    EXPECT_EQ(f.ws().settings.text(S::EditF_Kl), saved);
    // Settings that name no template have no such button.
    EXPECT_EQ(f.w->findChild<QPushButton*>(QStringLiteral("Designer_Edit_Name_Zavd")), nullptr);
}

// Apply is all or nothing. Two refusals are tried, a field that fails the check and a question
// answered with Cancel, and after each the file and the values in force must be as before.
TEST(MainWindowSettings, FailingApplyLeavesTheFileAndValuesAlone)
{
    Window f;
    f.w->OpenMode(WorkModeId::SettingsMode);
    // A successful apply first, so that there is a settings file to compare with; against a
    // missing file the later comparison would prove nothing.
    ASSERT_TRUE(f.w->ApplySettingsPage());
    const QByteArray saved = f.settingsFile();
    ASSERT_FALSE(saved.isEmpty());
    // A copy, not a reference: it has to keep the old values while the workstation's own settings
    // are put to the test.
    const Settings before = f.ws().settings;

    // Two letters are too few for the name, and this field makes the apply fail.
    f.control<QLineEdit>(S::Edit_Name_Zavd)->setText(QStringLiteral("Ро"));
    // A second edit beside the refused one. If fields were stored one by one as they were checked,
    // the port could change although the apply failed.
    f.control<QSpinBox>(S::SpinEdit_PNPort)->setValue(25);
    f.steps->trace.clear();
    EXPECT_FALSE(f.w->ApplySettingsPage());
    EXPECT_EQ(f.settingsFile(), saved);
    EXPECT_EQ(f.ws().settings, before);
    // A refused apply must leave no log entry and start no save.
    EXPECT_TRUE(f.steps->trace.empty());
    EXPECT_EQ(f.page().tabs()->currentIndex(), 0);  // main sub-page, at the name field

    // The table question cancelled in file mode: nothing either.
    f.control<QLineEdit>(S::Edit_Name_Zavd)->setText(QStringLiteral("Ромашка"));
    f.control<QSpinBox>(S::SpinEdit_KolStolik)->setValue(30);
    // Going from 25 tables to 30 makes apply ask a question in the middle of its work, so the
    // answer has to be waiting before the call.
    f.prompter.queueAnswer(Answer::Cancel);
    EXPECT_FALSE(f.w->ApplySettingsPage());
    EXPECT_EQ(f.settingsFile(), saved);
    EXPECT_EQ(f.ws().settings.integer(S::SpinEdit_KolStolik), 25);

    // Leaving without apply keeps the old values; the page shows them again next time.
    f.w->OpenMode(WorkModeId::Waiter);
    // Opening the page again refills the controls, so the edits left behind (30 tables, port 25)
    // give way to the stored 25 and 465.
    f.w->OpenMode(WorkModeId::SettingsMode);
    EXPECT_EQ(f.control<QSpinBox>(S::SpinEdit_KolStolik)->value(), 25);
    EXPECT_EQ(f.control<QSpinBox>(S::SpinEdit_PNPort)->value(), 465);
}

// Walks the settings catalogue, so a setting added there with a page but without a control fails
// here by name. Limits and enabling rules are checked on a few chosen fields after that.
TEST(MainWindowSettings, ControlsFollowTheCatalogue)
{
    Window f;
    f.w->OpenMode(WorkModeId::SettingsMode);
    EXPECT_EQ(f.page().tabs()->count(), 7);
    for (const auto& d : Settings::Catalogue()) {
        // KitchenRoles is passed over because its value is put together from four separate check
        // boxes and has no control of its own.
        if (d.page == SettingsPage::NoControl || d.id == S::KitchenRoles)
            continue;
        EXPECT_NE(f.page().control(d.id), nullptr) << d.name;
    }
    // The card window delay is stored in one byte.
    EXPECT_EQ(f.control<QSpinBox>(S::SpinEdit_ZakrDanSekDK)->maximum(), 255);
    // Text beyond 29 characters must be stopped while typing, before it can reach the settings.
    EXPECT_EQ(f.control<QLineEdit>(S::Edit_IPServer)->maxLength(), 29);
    EXPECT_EQ(f.control<QLineEdit>(S::PasEdit_ParolA)->echoMode(), QLineEdit::Password);
    // Enabling rules: server-only fields follow the storage choice, values follow their flag.
    QButtonGroup* seti = f.page().radioGroup(S::RadioBox_Seti);
    // Only the control is changed here, nothing is applied: the dependent fields must follow the
    // choice on the page at once.
    seti->button(0)->setChecked(true);
    EXPECT_FALSE(f.page().control(S::Edit_IPServer)->isEnabled());
    seti->button(2)->setChecked(true);
    EXPECT_TRUE(f.page().control(S::Edit_IPServer)->isEnabled());
    f.control<QCheckBox>(S::CheckBox_PokPriv)->setChecked(false);
    EXPECT_FALSE(f.page().control(S::Edit_FotoPriv)->isEnabled());
    f.control<QCheckBox>(S::CheckBox_PokPriv)->setChecked(true);
    EXPECT_TRUE(f.page().control(S::Edit_FotoPriv)->isEnabled());
}

// Scrolling the settings page with the wheel over a box leaves its value alone; only a box the
// user tapped into takes the wheel. Units read once, after their box ("через [30] секунд"), and
// the dish click choice has its own caption with "одинарному" chosen on a fresh install.
TEST(MainWindowSettings, TheWheelScrollsThePageNotTheValuesAndUnitsReadOnce)
{
    // The window has to be really shown and active in this test, since focus decides whether a box
    // may take the wheel.
    Window f;
    f.w->resize(1024, 768);
    f.w->show();
    f.w->OpenMode(WorkModeId::SettingsMode);
    f.page().tabs()->setCurrentIndex(2);
    // A click gives a widget the focus only in the active window; without this the check of
    // hasFocus below could not hold.
    QApplication::setActiveWindow(f.w.get());
    auto* tables = f.control<QSpinBox>(S::SpinEdit_KolStolik);
    ASSERT_TRUE(tables->isVisible());
    // Sends a wheel turn straight to the widget. Qt counts 120 units to a notch, so -120 * 5 is
    // five notches downwards, which lowers a spin box that accepts them.
    auto wheel = [](QWidget* w) {
        QWheelEvent e(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120 * 5), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    };
    wheel(tables);
    EXPECT_EQ(tables->value(), 25) << "the wheel passed over the table count";
    // The click goes to the left edge at half height, into the text. The middle of the arrows at
    // the right end would change the value by itself and spoil the comparison with 25.
    QTest::mouseClick(tables, Qt::LeftButton, {}, QPoint(5, tables->height() / 2));
    ASSERT_TRUE(tables->hasFocus());
    wheel(tables);
    EXPECT_LT(tables->value(), 25) << "a box with the focus takes the wheel";

    // "Автоматически выходить через [30] секунд": the unit once, after the box.
    QWidget* row = f.control<QSpinBox>(S::SpinEdit_AutVihStolsI)->parentWidget();
    // Collects what a reader sees along the row, from left to right: captions as their text and
    // the number box as "[]". Hidden widgets are skipped. A unit written both before and after the
    // box would show up as a difference.
    QStringList texts;
    for (int i = 0; i < row->layout()->count(); ++i)
        if (QWidget* w = row->layout()->itemAt(i)->widget(); w && !w->isHidden()) {
            if (auto* c = qobject_cast<QCheckBox*>(w))
                texts << c->text();
            else if (auto* l = qobject_cast<QLabel*>(w))
                texts << l->text();
            else if (qobject_cast<QSpinBox*>(w))
                texts << QStringLiteral("[]");
        }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Автоматически выходить через"), QStringLiteral("[]"),
                                  QStringLiteral("секунд")}));
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        f.w->resize(size);
        QApplication::processEvents();
        // The row may lie below the visible part of the page, and a resize can move it out again,
        // so it is scrolled into view before each picture.
        f.page().scrollArea(2)->ensureWidgetVisible(row);
        QApplication::processEvents();
        SaveScreenshot(f.w.get(), QStringLiteral("settings-auto-log-out-%1x%2").arg(size.width()).arg(size.height()));
    }
    QButtonGroup* clicks = f.page().radioGroup(S::RadioBox_KolKlik);
    ASSERT_TRUE(clicks->checkedButton());
    EXPECT_EQ(clicks->checkedButton()->text(), QStringLiteral("одинарному"));
    // The caption is the title of the group box that holds the radio buttons, so the button's
    // parent must be that box and not a plain widget.
    auto* box = qobject_cast<QGroupBox*>(clicks->checkedButton()->parentWidget());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title(), QStringLiteral("Выбор блюда производить по клику:"));
}

namespace {
// Types `text` key by key as a keyboard would (QTest::keyClicks cannot send Cyrillic).
QString TypeInto(QLineEdit* edit, const QString& text)
{
    // Starts from an empty field, so the text returned is exactly what was let through of the keys
    // sent.
    edit->clear();
    for (const QChar ch : text) {
        // The key code is 0 because the line edit inserts the event's text. Sending one character
        // at a time lets the field refuse each of them separately, as it would for a person
        // typing.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &release);
    }
    return edit->text();
}
}  // namespace

// The same digits-only rule must hold for the password fields of the settings page and for the
// dialog that asks for a password; otherwise a password could be set that cannot be typed in
// later. Logins to other services must not be limited by it.
TEST(MainWindowSettings, OperationPasswordsTakeDigitsOnly)
{
    // Password fields are enabled with their protection; the database login with server mode.
    Window f([](Settings& s) {
        for (S flag : {S::CheckBox_ParolA, S::CheckBox_ParolZ, S::CheckBox_ParolBron})
            s.setFlag(flag, true);
        s.setInteger(S::RadioBox_Seti, 2);
    });
    f.w->OpenMode(WorkModeId::SettingsMode);
    // The dialog has the window as its parent but is owned here. Declared after the fixture, it is
    // destroyed first and takes itself off the window's list of children, so it is not deleted
    // twice.
    std::unique_ptr<QInputDialog> prompt(MakePasswordDialog(f.w.get(), QStringLiteral("Введите пароль")));
    QLineEdit* promptEdit = prompt->findChild<QLineEdit*>();
    ASSERT_NE(promptEdit, nullptr);
    struct Case {
        QLineEdit* edit;
        QString typed;
        QString kept;
    };
    // Refused characters are dropped one by one and the rest is kept: "secret1" leaves "1". The
    // long entry has 23 digits, of which the first 20 stay.
    const Case cases[] = {
        {f.control<QLineEdit>(S::PasEdit_ParolA), QStringLiteral("secret1"), QStringLiteral("1")},
        {f.control<QLineEdit>(S::PasEdit_ParolZ2), QStringLiteral("пароль42"), QStringLiteral("42")},
        {f.control<QLineEdit>(S::Password_ParolBron), QStringLiteral("12345678901234567890123"),
         QStringLiteral("12345678901234567890")},
        {promptEdit, QStringLiteral("abc1"), QStringLiteral("1")},
        // Not operation passwords: any characters.
        {f.control<QLineEdit>(S::Password_ParolBD), QStringLiteral("secret1"), QStringLiteral("secret1")},
        {f.control<QLineEdit>(S::PasswordEdit_PNParol), QStringLiteral("пароль 1"), QStringLiteral("пароль 1")},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.edit, nullptr) << c.typed.toStdString();
        EXPECT_EQ(TypeInto(c.edit, c.typed), c.kept) << c.edit->objectName().toStdString();
        // A field counts as an operation password when it kept less than was typed. A new row for
        // such a field must therefore contain something that is refused, or the placeholder check
        // would expect an empty hint.
        const bool operation = c.kept.size() < c.typed.size();
        EXPECT_EQ(c.edit->placeholderText(), operation ? QStringLiteral("Не более 20 цифр") : QString())
            << c.edit->objectName().toStdString();
    }
    // The value the dialog hands back must be the filtered text, the same as its field shows.
    EXPECT_EQ(prompt->textValue(), QStringLiteral("1"));
}

// With two fields wrong, one message must name both, so the user does not learn of them one apply
// at a time. The page then turns to the first of them.
TEST(MainWindowSettings, ApplyNamesEveryMissingFieldAndGoesToTheFirst)
{
    Window f;
    f.w->show();
    f.w->OpenMode(WorkModeId::SettingsMode);
    // Starts on the last of the seven sub-pages, so the jump to the first one is the work of
    // apply.
    f.page().tabs()->setCurrentIndex(6);
    f.control<QLineEdit>(S::Edit_Name_Zavd)->setText(QStringLiteral("Ро"));
    f.control<QLineEdit>(S::Edit_Adr_Zavd)->clear();
    EXPECT_FALSE(f.w->ApplySettingsPage());
    ASSERT_EQ(f.prompter.asked().size(), 1u);
    const QString said = f.prompter.asked()[0].text;
    EXPECT_TRUE(said.contains(Tx(352))) << said.toStdString();
    EXPECT_TRUE(said.contains(Tx(1448))) << said.toStdString();
    EXPECT_EQ(f.page().tabs()->currentIndex(), 0);
    // Asks the window which of its widgets holds the focus, which works even while the window is
    // not the active one.
    EXPECT_EQ(f.w->focusWidget(), f.page().control(S::Edit_Name_Zavd));
}

TEST(MainWindowSettings, OfficialsRowsAndWorkHourCaptions)
{
    Window f;
    f.w->resize(1024, 768);
    f.w->show();
    f.w->OpenMode(WorkModeId::SettingsMode);
    f.page().tabs()->setCurrentIndex(0);
    QCoreApplication::processEvents();
    // Gives the vertical middle of a control in the page's own coordinates. Fields in different
    // containers could not be compared by their own y, and the middle fits even when two fields
    // differ in height.
    auto centreY = [&f](S id) {
        QWidget* w = f.page().control(id);
        return w->mapTo(&f.page(), w->rect().center()).y();
    };
    // Role and name of one official on one row; the officials one under the other.
    const std::pair<S, S> officials[] = {
        {S::Edit_Dolz1, S::Edit_FIO1}, {S::Edit_Dolz2, S::Edit_FIO2}, {S::Edit_Dolz3, S::Edit_FIO3}};
    // Lies above any row on the page, so the first official passes the "below the previous one"
    // check.
    int previous = -1;
    for (const auto& [role, name] : officials) {
        EXPECT_EQ(centreY(role), centreY(name)) << Settings::Describe(role).name;
        EXPECT_GT(centreY(role), previous) << Settings::Describe(role).name;
        previous = centreY(role);
    }
    // The two work-hour fields are told apart by their captions.
    auto captionOf = [&f](S id) {
        // Finds the caption through the form layout that pairs it with the field. If the field is
        // not in a form, or its label is not a QLabel, the result is empty and the checks below
        // fail instead of crashing.
        QWidget* field = f.page().control(id);
        auto* form = qobject_cast<QFormLayout*>(field->parentWidget()->layout());
        QWidget* label = form ? form->labelForField(field) : nullptr;
        auto* l = qobject_cast<QLabel*>(label);
        return l ? l->text() : QString();
    };
    const QString start = captionOf(S::TimeEdit_NachRab);
    const QString end = captionOf(S::TimeEdit_KonRab);
    EXPECT_FALSE(start.isEmpty());
    EXPECT_FALSE(end.isEmpty());
    EXPECT_NE(start, end);
}

// In server mode a hall may not shrink below a table that still has an open order. Index 24 is
// table 25, and a hall of 20 would drop tables 21 to 25 and the order with them.
TEST(MainWindowSettings, ServerModeSmallerHallWithOpenOrdersIsRefused)
{
    Window f([](Settings& s) { s.setInteger(S::RadioBox_Seti, 2); });
    // One blank line is enough to make the slot count as an open order.
    f.ws().hall[24].PLStol[0].PLStol.push_back(AListStolB{});
    f.w->OpenMode(WorkModeId::SettingsMode);
    f.control<QSpinBox>(S::SpinEdit_KolStolik)->setValue(20);
    EXPECT_FALSE(f.w->ApplySettingsPage());
    EXPECT_EQ(f.ws().settings.integer(S::SpinEdit_KolStolik), 25);
    EXPECT_FALSE(f.ws().hall[24].PLStol[0].empty());
}

// Goes through the alert window, the help items and the full-screen switch in one window. URLs are
// caught by a replaced opener, so no browser or mail program starts.
TEST(MainWindowMisc, AlertHelpAndFullScreen)
{
    Window f;
    AlertWindow* a = f.w->alertWindow();
    // Message text is shown as rich text, so its markup has to be escaped and appear as typed.
    a->AddMessage(QStringLiteral("<script>x</script>"));
    EXPECT_EQ(a->shownText(), QStringLiteral("&lt;script&gt;x&lt;/script&gt;"));
    a->AddMessage(QStringLiteral("второе"));
    // Ends the first message's time at once. The second was added while the first was showing, so
    // it had to wait in the queue and comes up now.
    emit a->displayTimer().timeout({});
    EXPECT_EQ(a->shownText(), QStringLiteral("второе"));
    a->hide();
    EXPECT_TRUE(a->queue().empty() || a->queue().size() == 1);

    std::vector<QUrl> opened;
    // Stands in for the system's URL handler: it notes what would be opened and reports success.
    f.w->setUrlOpener([&opened](const QUrl& u) {
        opened.push_back(u);
        return true;
    });
    f.w->resize(1024, 768);
    f.w->show();
    QCoreApplication::processEvents();
    // The instructions are the built-in page, opened in a window of the program by a tap.
    QAction* manual = f.w->action(QStringLiteral("HelpItem0"));
    // The toolbar makes its own button for the action; clicking that button tests the way a user
    // goes, which triggering the action would skip.
    QWidget* manualButton = f.w->findChild<QToolBar*>(QStringLiteral("ToolBarEx3"))->widgetForAction(manual);
    ASSERT_NE(manualButton, nullptr);
    QTest::mouseClick(manualButton, Qt::LeftButton);
    ASSERT_NE(f.w->helpWindow(), nullptr);
    EXPECT_TRUE(f.w->helpWindow()->isVisible());
    const QString page = f.w->helpWindow()->browser()->toPlainText();
    for (const char* part : {"Начало работы", "Оплата", "tavlo-tool server setup", "Резервные копии"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(part))) << part;
    // The manual must open without asking anything and without handing a URL to the system, so it
    // works with no network.
    EXPECT_TRUE(f.prompter.asked().empty());
    EXPECT_TRUE(opened.empty());
    SaveScreenshot(f.w->helpWindow(), QStringLiteral("help-1024x768"));
    f.w->helpWindow()->close();
    // Its button speaks the interface language, as the program's start installs Qt's texts.
    if (InstallQtTranslations()) {
        // Reached only when Qt's own translations could be loaded; without them the standard Close
        // button keeps its untranslated text and there is nothing to check.
        f.w->resize(1920, 1080);
        auto* help = new HelpWindow(f.w.get());
        help->resize(1536, 864);
        help->show();
        QCoreApplication::processEvents();
        // The ampersand marks the shortcut letter and its place depends on the platform, so it is
        // taken out before comparing.
        EXPECT_EQ(help->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close)->text().remove(u'&'), QStringLiteral("Закрыть"));
        SaveScreenshot(help, QStringLiteral("help-1920x1080"));
        delete help;
        f.w->resize(1024, 768);
    }

    // Mail and site lead nowhere until tavlo.ini names real addresses: hidden, and open nothing.
    const struct {
        const char* ini;
        bool shown;
    } configs[] = {{"", false},
                   {"[support]\nemail=support@tavlo.example\nsite=https://tavlo.example\n", false},
                   {"[support]\nemail=help@kafe-lipa.ru\nsite=https://kafe-lipa.ru/pomosh\n", true}};
    // Three states of tavlo.ini: empty, filled with names in the reserved .example domain, and
    // filled with real ones. The second has both keys present and must still count as having no
    // addresses.
    for (const auto& c : configs) {
        SCOPED_TRACE(c.ini);
        QFile ini(f.home.filePath(QStringLiteral("tavlo.ini")));
        // Each case replaces the file; without truncating, the end of a longer earlier text would
        // remain.
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(c.ini);
        ini.close();
        f.w->resize(1000, 768);
        f.w->resize(1024, 768);
        QCoreApplication::processEvents();
        EXPECT_EQ(f.w->action(QStringLiteral("HelpItem1"))->isVisible(), c.shown);
        EXPECT_EQ(f.w->action(QStringLiteral("HelpItem2"))->isVisible(), c.shown);
        opened.clear();
        // Called directly, past the toolbar, because a hidden item must also do nothing when it is
        // reached in another way.
        f.w->OpenHelpItem(1);
        f.w->OpenHelpItem(2);
        ASSERT_EQ(opened.size(), c.shown ? 2u : 0u);
        if (c.shown) {
            // The file holds a bare mail address; the mailto scheme is added by the window, while
            // the site is used as written.
            EXPECT_EQ(opened[0], QUrl(QStringLiteral("mailto:help@kafe-lipa.ru")));
            EXPECT_EQ(opened[1], QUrl(QStringLiteral("https://kafe-lipa.ru/pomosh")));
        }
    }

    // No mail program: the user is told where to write instead.
    f.prompter.clear();
    // An opener that returns false plays a system with no program for the link, which must lead to
    // one message containing the address.
    f.w->setUrlOpener([](const QUrl&) { return false; });
    f.w->OpenHelpItem(1);
    ASSERT_EQ(f.prompter.asked().size(), 1u);
    EXPECT_TRUE(f.prompter.asked()[0].text.contains(QStringLiteral("help@kafe-lipa.ru")));
    f.w->hide();

    // SetFullScreen(false) is given no size to return to, so the window itself has to remember
    // this geometry and bring it back exactly.
    const QRect before = f.w->geometry();
    f.w->SetFullScreen(true);
    EXPECT_TRUE(f.w->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_NE(f.w->geometry(), before);
    f.w->SetFullScreen(false);
    EXPECT_FALSE(f.w->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(f.w->geometry(), before);
}

namespace {

// A window on the workstation's own steps, files included, in a folder the test may fill first.
struct FileWindow {
    // The folder and the helpers are declared before the window because members are destroyed in
    // reverse order: the window goes first, while the folder, prompter and clock it works with
    // still exist.
    QTemporaryDir home;
    ScriptedPrompter prompter;
    Clock clock;
    std::unique_ptr<MainWindow> w;

    // The clock stands still, so the age of log records and the stamps written do not depend on
    // when the test is run.
    FileWindow() { clock.setFixed(ToDayCount(QDate(2026, 12, 15), QTime(12, 0))); }
    QString folder() const { return home.path() + QLatin1Char('/'); }
    // Builds the program on whatever the folder holds at this moment, so a test that wants
    // settings or a log loaded must write them before calling it.
    MainWindow& start()
    {
        w = std::make_unique<MainWindow>(std::make_unique<Workstation>(folder(), prompter, clock),
                                         std::make_unique<WorkstationSteps>());
        return *w;
    }
    // Valid only after start(); until then there is no window to ask.
    Workstation& ws() { return w->workstation(); }
    // Reads the log from the disk at each call, so it shows what was really written. A missing or
    // unreadable file gives an empty list, the same as a log without records.
    std::vector<LogRecord> log() const
    {
        QFile f(home.filePath(QString::fromLatin1(kOperationLogFileName)));
        return f.open(QIODevice::ReadOnly) ? DecodeLog(f.readAll()) : std::vector<LogRecord>{};
    }
    std::vector<std::int32_t> logCodes() const
    {
        std::vector<std::int32_t> codes;
        for (const auto& r : log())
            codes.push_back(r.code);
        return codes;
    }
};

}  // namespace

// Writes a folder as an earlier run would have left it, then starts the window on it. The test
// stays on the welcome page because opening a mode would set that mode's own sync interval and
// hide the loaded one.
TEST(MainWindowSettingsFile, LoadHandsLayoutAndSyncIntervalToTheWindowAndPrunesTheLog)
{
    FileWindow f;
    {
        // The settings and an operation log as a previous run left them.
        Workstation before(f.folder(), f.prompter, f.clock);
        Settings& s = before.settings;
        s.setInteger(S::Value_MainLeft, 130);
        s.setInteger(S::Value_MainTop, 70);
        s.setInteger(S::Value_MainWidth, 910);
        s.setInteger(S::Value_MainHeight, 690);
        s.setInteger(S::Value_ListView3Col1, 211);
        s.setInteger(S::Value_ListView3Col7, 66);
        s.setInteger(S::SpinEdit_AvtoObovKI, 40);
        s.setFlag(S::CheckBox_VestiLog, true);
        // Keeps the log for five days, which puts one of the two records written below outside the
        // limit and the other inside.
        s.setInteger(S::SpinEdit_VestiLogD, 5);
        ASSERT_TRUE(SaveSettings(before, false));
        Clock old;
        // The clock counts in days, so this is thirty days back, well past the five that are kept.
        old.setFixed(f.clock.LocalNow() - 30);
        Workstation earlier(f.folder(), f.prompter, old);
        // The second workstation needs the same settings, above all the logging flag, or its
        // record would not be written.
        earlier.settings = s;
        earlier.log().Write(7, false, 0, QString(), QString());
        before.log().Write(8, false, 0, QString(), QString());
        // Both records must be in the file before the start; otherwise the missing one at the end
        // would not show that the start removed it.
        ASSERT_EQ(f.logCodes(), (std::vector<std::int32_t>{7, 8}));
    }
    MainWindow& w = f.start();
    ASSERT_EQ(w.currentPage(), Page::Welcome);  // no mode has set its own interval
    // The 40 set above counts as seconds and a further 1000 ms is added, which makes 41000 ms.
    EXPECT_EQ(w.syncTimer().interval(), 40 * 1000 + 25 * 40);
    EXPECT_EQ(w.geometry(), QRect(130, 70, 910, 690));
    // The number at the end of the setting's name is the column's index in the order list: Col1
    // belongs to column 1 and Col7 to column 7.
    EXPECT_EQ(w.waiterPage()->orderList()->columnWidth(1), 211);
    EXPECT_EQ(w.waiterPage()->orderList()->columnWidth(7), 66);
    // The month-old record is gone, today's stays.
    EXPECT_EQ(f.logCodes(), (std::vector<std::int32_t>{8}));
}

// The save command first takes the window's present layout into the settings, then writes them,
// and logs the dishes that are new or changed and the command itself. The results are read from
// the files, not from memory.
TEST(MainWindowSettingsFile, SaveTakesTheWindowLayoutAndLogsDishesAndTheCommand)
{
    FileWindow f;
    MainWindow& w = f.start();
    w.StartWorkFromWelcome();
    w.show();
    QFile::remove(f.home.filePath(QString::fromLatin1(kOperationLogFileName)));  // entry 1 of the showing
    Settings& s = f.ws().settings;
    s.setFlag(S::CheckBox_VestiLog, true);
    s.setFlag(S::CheckBox_IspStopList, true);
    s.setInteger(S::RadioBox_StopList, 1);  // by count
    AListTip tip;
    tip.ID = 1;
    AListBl added = ClearDish(false);
    // ID 0 marks a dish that has not been stored yet, which is what makes it a new one for the
    // log.
    added.ID = 0;
    added.Naim_Bl = added.Naim_nBl = QStringLiteral("Борщ");
    // The log must show 4 for this count: the fraction is cut off, where rounding would give 5.
    added.KolSL = 4.7;
    AListBl changed = added;
    changed.ID = 40;
    changed.Naim_Bl = changed.Naim_nBl = QStringLiteral("Солянка");
    // A dish with an ID is logged as changed only through this flag. Its count is copied from the
    // new dish, so both entries end in 4.
    changed.Blud_Izm = true;
    tip.Bludi = {added, changed};
    f.ws().refs.AListTip = {tip};

    w.setGeometry(120, 90, 900, 700);
    w.waiterPage()->orderList()->setColumnWidth(2, 77);
    w.SaveSettingsAndData();

    // Decodes the file just written; the settings in memory could be right even if they had not
    // been saved.
    const auto stored = ReadSettingsFile(f.home.filePath(QStringLiteral("Posl.tv9")));
    ASSERT_TRUE(stored.has_value());
    const Settings& on = stored->settings;
    EXPECT_EQ(QRect(int(on.integer(S::Value_MainLeft)), int(on.integer(S::Value_MainTop)),
                    int(on.integer(S::Value_MainWidth)), int(on.integer(S::Value_MainHeight))),
              w.geometry());
    EXPECT_EQ(w.geometry(), QRect(120, 90, 900, 700));
    EXPECT_EQ(on.integer(S::Value_ListView3Col2), 77);
    EXPECT_EQ(on.integer(S::Value_WidthCheckListBox1), w.waiterPage()->typePanel()->width());

    // Entry 14 for the new dish, 15 for the changed one, each with its name and whole stop-list
    // count; 19 for the command itself.
    ASSERT_EQ(f.logCodes(), (std::vector<std::int32_t>{14, 15, 19}));
    const auto log = f.log();
    // Log records keep their text in code page 1251, so it is converted before being compared with
    // Unicode.
    EXPECT_EQ(FromCp1251(log[0].text), QStringLiteral("Борщ - 4"));
    EXPECT_EQ(FromCp1251(log[1].text), QStringLiteral("Солянка - 4"));

    // A save that is not the command is not logged.
    f.ws().refs.AListTip.clear();
    // Gives the closing window something to save. The menu was emptied above, so that save has no
    // dishes to log, and closing adds entry 2 but no second 19.
    f.ws().SettingsDirty = true;
    w.close();
    EXPECT_EQ(f.logCodes(), (std::vector<std::int32_t>{14, 15, 19, 2}));
}

TEST(MainWindowSettingsFile, SaveRestartsSynchronisationOnlyWhereItIsAllowed)
{
    // A mode together with the setting that permits synchronisation there: CheckBox_AvtoDobav for
    // the waiter and CheckBox_AvtoObovK for the kitchen.
    struct Case {
        const char* name;
        WorkModeId mode;
        S allowFlag;
        bool allow;
    };
    const Case cases[] = {
        {"waiter, adding on", WorkModeId::Waiter, S::CheckBox_AvtoDobav, true},
        {"waiter, adding off", WorkModeId::Waiter, S::CheckBox_AvtoDobav, false},
        {"kitchen, refresh on", WorkModeId::Kitchen, S::CheckBox_AvtoObovK, true},
        {"kitchen, refresh off", WorkModeId::Kitchen, S::CheckBox_AvtoObovK, false},
        {"cash close", WorkModeId::CashClose, S::CheckBox_AvtoDobav, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileWindow f;
        MainWindow& w = f.start();
        f.ws().settings.setInteger(S::RadioBox_Seti, 2);  // shared database
        f.ws().settings.setFlag(c.allowFlag, c.allow);
        w.OpenMode(c.mode);
        // The outcome must depend on the mode and its flag alone, so it is tried with the timer
        // running and stopped before the save: a stopped timer is started where allowed, and a
        // running one is stopped where it is not.
        for (bool runningBefore : {true, false}) {
            if (runningBefore)
                w.syncTimer().start();
            else
                w.syncTimer().stop();
            w.SaveSettingsAndData();
            // The cash close case has its flag on and still expects a stopped timer, since that
            // mode does not synchronise at all.
            EXPECT_EQ(w.syncTimer().isActive(), c.allow && c.mode != WorkModeId::CashClose) << runningBefore;
        }
    }
}

TEST(MainWindowSettingsFile, HallStateIsSavedOnTimer3InServerModeWhileSynchronisationRuns)
{
    struct Case {
        bool server;
        bool syncRunning;
        bool written;
    };
    // In server mode the hall is written only while synchronisation runs; in file mode it is
    // written even though the sync timer is stopped.
    const Case cases[] = {{true, true, true}, {true, false, false}, {false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "server " << c.server << ", sync " << c.syncRunning);
        FileWindow f;
        MainWindow& w = f.start();
        f.ws().settings.setInteger(S::RadioBox_Seti, c.server ? 2 : 0);
        w.OpenMode(WorkModeId::Waiter);
        ASSERT_TRUE(w.hallSaveTimer().isActive());
        if (c.syncRunning)
            w.syncTimer().start();
        else
            w.syncTimer().stop();
        const QString path = f.home.filePath(QString::fromLatin1(kHallStateFileName));
        // Starting or opening the mode may already have written the file; with it removed, its
        // presence afterwards can only come from the tick.
        QFile::remove(path);
        f.ws().hall[2].Prim = QStringLiteral("у окна");
        f.ws().HallDirty = true;
        w.HallSaveTick();
        EXPECT_EQ(QFileInfo::exists(path), c.written);
        // The mark is cleared only by a real write. After a skipped tick it must stay set, so that
        // the change is still known to need saving.
        EXPECT_EQ(f.ws().HallDirty, !c.written);
    }
}
