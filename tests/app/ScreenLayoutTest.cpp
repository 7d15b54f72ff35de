// The pages at the two usual screen sizes: no caption is cut and no controls overlap. With
// TAVLO_SCREENSHOT_DIR set, each page is also written there as a PNG.
#include "support/Screenshots.h"
#include "app/WorkstationSteps.h"
#include "app/ui/MainWindow.h"
#include "app/ui/SettingsPage.h"
#include "app/ui/WaiterPage.h"
#include "orders/ui/DeletionReasonDialog.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavlo;

namespace {

// Picks the control kinds that are measured. Frames, lists and scroll areas are left out, but the
// controls inside them are still found, since the search goes through the whole tree.
bool IsLeaf(QWidget* w)
{
    return qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w)
        || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w);
}

// Problems of the visible controls under `root`. A page without any visible control is a problem
// too: every check below would pass on it.
QStringList LayoutProblems(QWidget* root)
{
    QStringList problems;
    // Grouped by parent because geometry() is relative to the parent, so rectangles are comparable
    // only between siblings.
    std::map<QWidget*, std::vector<QWidget*>> byParent;
    int checked = 0;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        // Hidden controls are skipped, so a page has to be shown before it is measured. The inner
        // parts of a combo box are skipped too, as they lie within it by design.
        if (!w->isVisible() || !IsLeaf(w) || w->parentWidget()->inherits("QComboBox"))
            continue;
        ++checked;
        byParent[w->parentWidget()].push_back(w);
        // Width is checked only for check boxes, radio buttons and non-empty labels without word
        // wrap. A wrapping label may rightly be narrower than its hint, and push buttons are not
        // covered by this check.
        const bool text = qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)
            || (qobject_cast<QLabel*>(w) && !static_cast<QLabel*>(w)->wordWrap() && !static_cast<QLabel*>(w)->text().isEmpty());
        if (text && w->width() < w->sizeHint().width())
            problems << QStringLiteral("clipped %1 (%2 < %3)").arg(w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName()).arg(w->width()).arg(w->sizeHint().width());
    }
    // A form row's label is level with its field, not above its middle.
    for (QFormLayout* form : root->findChildren<QFormLayout*>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole);
            QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
            // A row that spans both columns has no label item, and a hidden label has no position
            // worth comparing.
            if (!label || !field || !label->widget() || !label->widget()->isVisible())
                continue;
            // Both items are placed in the same coordinates. Centres are whole pixels, so heights
            // of 20 and 21 can differ by one through rounding, which is allowed; centres at 50 and
            // 54 give a gap of 4 and are reported.
            const int gap = std::abs(label->geometry().center().y() - field->geometry().center().y());
            if (gap > 1)
                problems << QStringLiteral("label %1 %2 px off its field")
                                .arg(static_cast<QLabel*>(label->widget())->text())
                                .arg(gap);
        }
    }
    // Starting j after i visits each pair once. Controls that merely touch do not intersect: one
    // covering x 0 to 99 and the next starting at 100 pass.
    for (const auto& [parent, kids] : byParent)
        for (std::size_t i = 0; i < kids.size(); ++i)
            for (std::size_t j = i + 1; j < kids.size(); ++j)
                if (kids[i]->geometry().intersects(kids[j]->geometry()))
                    problems << QStringLiteral("overlap %1 / %2").arg(kids[i]->objectName(), kids[j]->objectName());
    if (checked == 0)
        problems << QStringLiteral("no visible controls found to check");
    return problems;
}

}  // namespace

TEST(ScreenLayout, PagesAtBothScreenSizes)
{
    // Each size gets a new folder, workstation and window, so no stored layout or order carries
    // over from the first size to the second.
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        QTemporaryDir home;
        ScriptedPrompter prompter;
        Clock clock;
        // Set before the workstation is built, so any date or time on the pages is the same in
        // each run and pictures can be compared.
        clock.setFixed(ToDayCount(QDate(2026, 12, 15), QTime(12, 0)));
        // The window takes ownership of the workstation, so the test reaches it through w from
        // here on. Declared last, the window is destroyed before the prompter, the clock and the
        // folder.
        MainWindow w(std::make_unique<Workstation>(home.path() + QLatin1Char('/'), prompter, clock),
                     std::make_unique<StartupSteps>());
        auto& s = w.workstation().settings;
        s.setFlag(SettingId::CheckBox_Klient, true);
        s.setFlag(SettingId::Panel_IspDanBO, true);
        s.setFlag(SettingId::CheckBox_PokOtdeItogo, true);
        AListOB anna;
        anna.ID = 1;
        anna.Naim_OB = QStringLiteral("Анна");
        anna.Otvets = 2;
        w.workstation().refs.AListOB.push_back(anna);
        w.resize(size);
        w.show();
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        // Showing and resizing only post some of the layout work. Without running the events
        // first, the checks would measure old sizes.
        QApplication::processEvents();
        // The second LayoutProblems call belongs to the failure message and runs only when the
        // check fails.
        EXPECT_TRUE(LayoutProblems(w.centralWidget()).isEmpty()) << "welcome " << tag.toStdString() << ": "
                                                                 << LayoutProblems(w.centralWidget()).join(u'\n').toStdString();
        test::SaveScreenshot(&w, QStringLiteral("welcome-") + tag);

        w.OpenMode(WorkModeId::Waiter);
        QApplication::processEvents();
        EXPECT_TRUE(LayoutProblems(w.centralWidget()).isEmpty())
            << "waiter " << tag.toStdString() << ": " << LayoutProblems(w.centralWidget()).join(u'\n').toStdString();
        test::SaveScreenshot(&w, QStringLiteral("waiter-") + tag);

        w.OpenMode(WorkModeId::SettingsMode);
        QTabWidget* tabs = w.settingsPage()->tabs();
        // Without a tab the loop below would do nothing and the test would pass, so this stops it.
        ASSERT_GT(tabs->count(), 0) << tag.toStdString();
        for (int i = 0; i < tabs->count(); ++i) {
            // Only the current tab's controls are visible, and LayoutProblems skips hidden ones,
            // so each tab is brought to the front and laid out before it is measured.
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            // Kept in a variable, unlike above, because the sideways scroll check adds its own
            // finding to the same list.
            QStringList problems = LayoutProblems(tabs->currentWidget());
            // Every row fits the width: nothing has to be scrolled sideways.
            if (const int over = w.settingsPage()->scrollArea(i)->horizontalScrollBar()->maximum(); over > 0)
                problems << QStringLiteral("%1 px wider than the page").arg(over);
            EXPECT_TRUE(problems.isEmpty()) << "settings tab " << i << " " << tag.toStdString() << ": "
                                            << problems.join(u'\n').toStdString();
            // Pictures are numbered from 1, while the failure message counts from 0: "settings tab
            // 0" is the picture settings-1.
            test::SaveScreenshot(&w, QStringLiteral("settings-%1-").arg(i + 1) + tag);
        }
        w.hide();
    }
}

// The order screen as a waiter sees it on a busy table, and the deletion-reason dialog.
TEST(ScreenLayout, OrderScreenAtBothScreenSizes)
{
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        QTemporaryDir home;
        ScriptedPrompter prompter;
        Clock clock;
        clock.setFixed(ToDayCount(QDate(2026, 12, 15), QTime(19, 30)));
        // The real steps: the stored layout (list and column widths) applies as in the program.
        MainWindow w(std::make_unique<Workstation>(home.path() + QLatin1Char('/'), prompter, clock),
                     std::make_unique<WorkstationSteps>());
        Workstation& ws = w.workstation();
        auto& s = ws.settings;
        s.setFlag(SettingId::CheckBox_IPrim, true);
        s.setFlag(SettingId::CheckBox_NadbObsluz, true);
        s.setInteger(SettingId::RadioBox_Nadb, 1);
        s.setInteger(SettingId::SpinEdit_NadbObsluz, 10);
        AListTip hot;
        hot.ID = 1;
        hot.Naim_Tip = QStringLiteral("Горячее");
        AListTip bar;
        bar.ID = 2;
        bar.Naim_Tip = QStringLiteral("Бар");
        const char* names[] = {"Борщ с пампушками", "Солянка мясная сборная", "Котлета по-киевски", "Пельмени домашние",
                               "Судак на гриле", "Картофель по-деревенски"};
        for (int i = 0; i < 6; ++i) {
            AListBl d;
            d.ID = i + 1;
            d.Naim_Bl = d.Naim_nBl = QString::fromUtf8(names[i]);
            // Prices run from 250 to 600 in steps of 70.
            d.Cena = 250 + 70 * i;
            d.Porciy = 300;
            d.Naim_ED = QStringLiteral("г");
            hot.Bludi.push_back(d);
        }
        for (int i = 0; i < 3; ++i) {
            AListBl d;
            // Drinks start at 100, clear of the dish IDs 1 to 6.
            d.ID = 100 + i;
            d.Naim_Bl = d.Naim_nBl = QStringList{QStringLiteral("Морс клюквенный"), QStringLiteral("Чай чёрный"),
                                                 QStringLiteral("Эспрессо")}[i];
            d.Cena = 90 + 30 * i;
            d.Otvets = 1;
            bar.Bludi.push_back(d);
        }
        // Filled before the Waiter mode is opened, since the type list is used right after. Row 0
        // is then "Горячее" and row 1 "Бар".
        ws.refs.AListTip = {hot, bar};
        w.resize(size);
        w.show();
        w.OpenMode(WorkModeId::Waiter);
        w.SelectTable(6);
        w.waiterPage()->typeList()->setCurrentRow(0);
        // Six different dishes, the first chosen twice, so the lines edited below by index, 1 to
        // 4, exist.
        const int adds[] = {0, 0, 1, 2, 3, 4, 5};
        for (int row : adds)
            ASSERT_TRUE(w.ChooseDishItem(w.waiterPage()->dishList()->item(row), false));
        // Changing the type changes the dish list, so item 0 is now the first drink and no longer
        // the soup. Items are fetched anew for each choice for the same reason.
        w.waiterPage()->typeList()->setCurrentRow(1);
        ASSERT_TRUE(w.ChooseDishItem(w.waiterPage()->dishList()->item(0), false));
        // The order is edited straight in the hall, past the window, so the screen does not know
        // of the changes until the table is selected again.
        AListStol& order = ws.hall[6].PLStol[0];
        order.Skidka = 5;
        // The next lines each get a different state, so one screen is measured with several kinds
        // of line at once.
        order.PLStol[1].Prim = PrimTakeAway;
        order.PLStol[2].Modif = QStringLiteral("без лука");
        order.PLStol[3].Prim = PrimLater;
        order.PLStol[4].DAT_OTM = order.DAT_IZM;
        order.PLStol[4].GotBl = order.PLStol[4].Kol;
        // Selecting the same table again brings the edited order onto the screen; without it the
        // checks would see the order as it was after the last dish.
        w.SelectTable(6);
        QApplication::processEvents();
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        EXPECT_TRUE(LayoutProblems(w.centralWidget()).isEmpty())
            << "order " << tag.toStdString() << ": " << LayoutProblems(w.centralWidget()).join(u'\n').toStdString();
        // Each dish name fits its column: a waiter reads the whole name.
        QTreeWidget* list = w.waiterPage()->orderList();
        // Bounded by the view's own count of order lines, not by the number of rows in the tree.
        for (int r = 0; r < w.orderView().lineCount; ++r) {
            const QString name = list->topLevelItem(r)->text(1);
            // The text width plus 12 pixels must fit: a name 180 wide needs a column of at least
            // 192.
            EXPECT_LE(list->fontMetrics().horizontalAdvance(name) + 12, list->columnWidth(1))
                << tag.toStdString() << ": " << name.toStdString();
        }
        test::SaveScreenshot(&w, QStringLiteral("order-") + tag);

        DeletionReasonDialog d({{1, QStringLiteral("Долгое ожидание")}, {2, QStringLiteral("Гость передумал")}}, &w);
        // show() returns at once, where exec() would wait for an answer and the checks would not
        // be reached.
        d.show();
        // Subtracting the dialog's own centre puts the two centres together: for a 1024x768 window
        // at 0,0 and a 400x300 dialog, 511,383 minus 199,149 gives a corner at 312,234.
        d.move(w.geometry().center() - d.rect().center());
        QApplication::processEvents();
        EXPECT_TRUE(LayoutProblems(&d).isEmpty()) << LayoutProblems(&d).join(u'\n').toStdString();
        EXPECT_GE(d.enterButton()->height(), 48);
        test::SaveScreenshot(&d, QStringLiteral("deletion-reason-") + tag);
        d.hide();
        w.hide();
    }
}

// The order screen in touch mode as a waiter leaves it on a busy night: a line selected (readable
// under the grid lines of a fresh install), the order's waiter and guests in the header.
TEST(ScreenLayout, OrderScreenWithASelectedLineInTouchMode)
{
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        QTemporaryDir home;
        ScriptedPrompter prompter;
        Clock clock;
        clock.setFixed(ToDayCount(QDate(2026, 12, 15), QTime(20, 15)));
        MainWindow w(std::make_unique<Workstation>(home.path() + QLatin1Char('/'), prompter, clock),
                     std::make_unique<WorkstationSteps>());
        Workstation& ws = w.workstation();
        auto& s = ws.settings;
        s.setFlag(SettingId::CheckBox_IspSensor, true);
        s.setFlag(SettingId::Panel_IspDanBO, true);
        s.setFlag(SettingId::CheckBox_Klient, true);
        s.setText(SettingId::Edit_Name_Zavd, QStringLiteral("Ромашка"));
        s.setText(SettingId::Edit_Adr_Zavd, QStringLiteral("ул. Ленина, 1"));
        AListOB anna;
        anna.ID = 1;
        anna.Naim_OB = QStringLiteral("Анна Смирнова");
        anna.Otvets = 2;
        ws.refs.AListOB = {anna};
        AListTip hot;
        hot.ID = 1;
        hot.Naim_Tip = QStringLiteral("Горячее");
        const char* names[] = {"Борщ с пампушками", "Стейк рибай", "Салат Цезарь", "Морс клюквенный"};
        // Paired with the names by index, so the steak costs 900. The loop's 4 must match the
        // length of both arrays.
        const double prices[] = {320, 900, 200, 90};
        for (int i = 0; i < 4; ++i) {
            AListBl d;
            d.ID = i + 1;
            d.Naim_Bl = d.Naim_nBl = QString::fromUtf8(names[i]);
            d.Cena = prices[i];
            d.Porciy = 300;
            d.Naim_ED = QStringLiteral("г");
            hot.Bludi.push_back(d);
        }
        ws.refs.AListTip = {hot};
        w.resize(size);
        w.show();
        // The settings applied as the settings page applies them: the staff picker lists Анна.
        w.OpenMode(WorkModeId::SettingsMode);
        // Stops here if the page is refused, printing what the prompter was told, because the
        // staff check below depends on the applied settings.
        ASSERT_TRUE(w.ApplySettingsPage()) << prompter.texts().join(u'\n').toStdString();
        w.OpenMode(WorkModeId::Waiter);
        w.SelectTable(4);
        w.waiterPage()->typeList()->setCurrentRow(0);
        for (int row : {0, 1, 1, 2, 3})
            ASSERT_TRUE(w.ChooseDishItem(w.waiterPage()->dishList()->item(row), false));
        AListStol& order = ws.hall[4].PLStol[0];
        // The ID matches the staff member in the reference list, and the name goes along with it;
        // the picker in the header must then show her.
        order.ID_OB = 1;
        order.Naim_OB = anna.Naim_OB;
        order.Klient = 3;
        w.SelectTable(4);
        QTreeWidget* list = w.waiterPage()->orderList();
        // Done after the table is selected again, so the mark goes on a row of the list as it is
        // now shown.
        list->topLevelItem(1)->setSelected(true);
        QApplication::processEvents();
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        EXPECT_TRUE(LayoutProblems(w.centralWidget()).isEmpty())
            << "order " << tag.toStdString() << ": " << LayoutProblems(w.centralWidget()).join(u'\n').toStdString();
        // Trimmed, so spaces around an entry in the picker do not matter to the comparison.
        EXPECT_EQ(w.waiterPage()->staffPicker()->currentText().trimmed(), anna.Naim_OB);
        EXPECT_EQ(w.waiterPage()->guestPicker()->currentText().trimmed(), QStringLiteral("3"));
        // Touch-sized: the rows and the buttons are big enough for a finger.
        EXPECT_GE(list->visualItemRect(list->topLevelItem(1)).height(), 40);
        EXPECT_GE(w.waiterPage()->button(RowButton::Oplat)->height(), 44);
        test::SaveScreenshot(&w, QStringLiteral("order-selected-touch-") + tag);
        w.hide();
    }
}
