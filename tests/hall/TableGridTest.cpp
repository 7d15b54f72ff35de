// The table grid and the slot tabs as real widgets, alone and inside the main window.
#include "app/ui/MainWindow.h"
#include "app/ui/WaiterPage.h"
#include "hall/ui/TableButtons.h"
#include "hall/ui/TableNoteDialog.h"
#include "i18n/TextIds.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tavlo;
using S = SettingId;

namespace {

// Drives the table buttons and the slot tabs with synthetic mouse clicks, first as free-standing
// widgets and then inside a whole main window. The window tests write orders straight into the
// workstation's hall, then let a repaint, a click or a table selection carry them to the screen.
// Results are read from both sides: the current table and slot in the workstation, and the faces,
// tabs, order list and hints on the widgets. Table, slot and tab numbers all count from zero,
// while captions count from one.
AListStolB Line(const QString& name, double kol = 1, double printed = 0)
{
    AListStolB l;
    l.Naim_nBl = name;
    l.Kol = kol;
    l.BilPet = printed;
    return l;
}

// The index is a position in the bar, not a slot number. The click goes to the middle of the tab's
// rectangle in the bar's own coordinates.
void ClickTab(QTabBar* bar, int index)
{
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// A main window on the waiter page with the hall map's settings of the tests.
struct WaiterWindow {
    WaiterWindow()
    {
        clock.setFixed(ToDayCount(QDate(2026, 12, 15), QTime(12, 0)));
        w = std::make_unique<MainWindow>(std::make_unique<Workstation>(home.path() + QLatin1Char('/'), prompter, clock),
                                         std::make_unique<StartupSteps>());
        w->resize(1024, 768);
        w->show();
        w->OpenMode(WorkModeId::Waiter);
        // Pending show and layout events are handled here, so that tests can rely on real geometry
        // and visibility straight after construction.
        QApplication::processEvents();
    }
    Workstation& ws() { return w->workstation(); }
    TableGridView* grid() { return w->waiterPage()->tableGrid(); }
    SlotTabBar* tabs() { return w->waiterPage()->slotTabs(); }

    QTemporaryDir home;
    ScriptedPrompter prompter;
    Clock clock;
    // Declared last so that it is destroyed first: the window owns the workstation, which was
    // built on the folder, prompter and clock above.
    std::unique_ptr<MainWindow> w;
};

}  // namespace

TEST(TableGridView, ButtonsFollowTheLayoutAndAreKeptWhenTheCountDrops)
{
    TableGridView grid;
    grid.resize(600, 251);
    grid.show();
    grid.SetTableCount(12);
    const GridLayout expected = LayoutTableGrid(12, 600, 251);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(grid.button(i)->geometry(), expected.cells[static_cast<std::size_t>(i)]) << i;
    // Index 10 is the eleventh button. The pointer is kept to prove that lowering the count hides
    // this very object instead of deleting or replacing it.
    TableButton* eleventh = grid.button(10);
    grid.SetTableCount(4);
    EXPECT_EQ(grid.button(10), eleventh);
    EXPECT_FALSE(eleventh->isVisible());
    // Four tables fill the height in one column.
    EXPECT_EQ(grid.button(3)->geometry().bottom() + 1, 251 - 2);
    // The full width of the grid confirms the single column.
    EXPECT_EQ(grid.button(0)->width(), 600);

    std::vector<int> clicked;
    QObject::connect(&grid, &TableGridView::tableClicked, [&](int t) { clicked.push_back(t); });
    QTest::mouseClick(grid.button(2), Qt::LeftButton);
    EXPECT_EQ(clicked, std::vector<int>{2});
}

TEST(TableGridView, ButtonsAreLargeEnoughToTouchAtTheDefaultCount)
{
    WaiterWindow f;
    // The loop below asks for exactly 25 buttons, so a different default has to stop the test
    // before it.
    ASSERT_EQ(f.ws().settings.integer(S::SpinEdit_KolStolik), 25);
    for (int i = 0; i < 25; ++i) {
        TableButton* b = f.grid()->button(i);
        ASSERT_TRUE(b->isVisible()) << i;
        // About 9 mm at a usual 1024 × 768 panel.
        EXPECT_GE(b->height(), 40) << i;
        EXPECT_GE(b->width(), 80) << i;
    }
}

TEST(SlotTabBar, TabCarriesItsSlotNotItsCaption)
{
    SlotTabBar bar;
    bar.show();
    AListStolK t;
    t.NameStol = QStringLiteral("V.I.P");
    t.PLStol[0].PLStol = {Line(QStringLiteral("Чай"))};
    t.PLStol[2].PLStol = {Line(QStringLiteral("Кофе"))};
    // Slot 1 has no lines and gets no tab, so tab 1 stands for slot 2 and its caption ends in 3.
    bar.SetTabs(SlotTabsOf(t, t.NameStol), Qt::blue, Qt::red);
    ASSERT_EQ(bar.count(), 2);
    EXPECT_EQ(bar.tabText(1), QStringLiteral(" V.I.P.3 "));
    std::vector<int> chosen;
    QObject::connect(&bar, &SlotTabBar::slotChosen, [&](int s) { chosen.push_back(s); });
    ClickTab(&bar, 1);
    ClickTab(&bar, 0);
    // Had the signal carried tab positions, the list would read 1, 0.
    EXPECT_EQ(chosen, (std::vector<int>{2, 0}));
}

TEST(HallOnWaiterPage, ClickingATableAndATabSelectsTheRightOrder)
{
    WaiterWindow f;
    auto& s = f.ws().settings;
    s.setFlag(S::Panel_IspDopStol, true);
    AListStolK& vip = f.ws().hall[4];
    vip.NameStol = QStringLiteral("V.I.P");
    vip.PLStol[0].PLStol = {Line(QStringLiteral("Чай"))};
    vip.PLStol[2].PLStol = {Line(QStringLiteral("Кофе"), 1, 1)};
    vip.PLStol[2].BPChek = true;
    // The orders were put into the hall data directly, so the buttons are repainted before
    // anything is clicked.
    f.w->PaintTables();

    QTest::mouseClick(f.grid()->button(4), Qt::LeftButton);
    EXPECT_EQ(f.ws().CurrentTable, 4);
    EXPECT_TRUE(f.grid()->button(4)->selected());
    EXPECT_FALSE(f.grid()->button(0)->selected());
    ASSERT_TRUE(f.tabs()->isVisible());
    ASSERT_EQ(f.tabs()->count(), 2);
    EXPECT_FALSE(f.tabs()->tabIcon(1).isNull());  // the printed bill's mark
    EXPECT_TRUE(f.tabs()->tabIcon(0).isNull());

    ClickTab(f.tabs(), 1);
    EXPECT_EQ(f.ws().CurrentSlot, 2);
    // The chosen slot is also stored on the table itself. That is how it survives the visit to
    // table 7 below.
    EXPECT_EQ(vip.PozZak, 2);
    ASSERT_EQ(f.w->orderView().lineCount, 1);  // then the separator and the total
    EXPECT_EQ(f.w->waiterPage()->orderList()->topLevelItem(0)->text(1), QStringLiteral("Кофе"));
    // Its other order is not even sent: the table stays open whichever order is shown.
    EXPECT_EQ(f.grid()->button(4)->face().state, TableState::Open);

    // Another table with one order: no strip, and the first table keeps its slot.
    f.ws().hall[7].PLStol[0].PLStol = {Line(QStringLiteral("Суп"))};
    QTest::mouseClick(f.grid()->button(7), Qt::LeftButton);
    EXPECT_FALSE(f.tabs()->isVisible());
    QTest::mouseClick(f.grid()->button(4), Qt::LeftButton);
    EXPECT_EQ(f.ws().CurrentSlot, 2);
}

TEST(HallOnWaiterPage, AddBillOpensTheNextSlotAndRefusesAnEleventh)
{
    WaiterWindow f;
    AListStolK& t = f.ws().hall[1];
    t.PLStol[0].PLStol = {Line(QStringLiteral("Чай"))};
    f.w->SelectTable(1);
    EXPECT_FALSE(f.tabs()->isVisible());

    // The new slot gets its tab while it still has no lines, so the strip appears with two tabs.
    // In the caption 2.2, table index 1 and slot index 1 are both shown one higher.
    f.w->action(QStringLiteral("Dobav_Chek"))->trigger();
    EXPECT_EQ(f.ws().CurrentSlot, 1);
    EXPECT_EQ(t.PozZak, 1);
    ASSERT_EQ(f.tabs()->count(), 2);
    EXPECT_EQ(f.tabs()->tabText(1), QStringLiteral(" 2.2 "));
    EXPECT_EQ(f.tabs()->slotOfTab(f.tabs()->currentIndex()), 1);
    EXPECT_TRUE(f.tabs()->isVisible());

    // With lines in every slot no free one is left for the next bill.
    for (auto& slot : t.PLStol)
        slot.PLStol = {Line(QStringLiteral("Чай"))};
    const auto before = t;
    f.w->AddBillSlot();
    // Fatal on failure, because the next line takes the last element of this list.
    ASSERT_FALSE(f.prompter.asked().empty());
    EXPECT_EQ(f.prompter.asked().back().text, QStringLiteral("Количество чеков за один столик ограничено."));
    EXPECT_EQ(t, before);
}

TEST(HallOnWaiterPage, NoteBecomesAnEscapedHint)
{
    WaiterWindow f;
    f.w->SelectTable(3);
    // Editing the note blocks in the dialog's own event loop, so the typing has to be queued
    // beforehand. The timer fires once that loop runs and finds the dialog as the active modal
    // widget.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<TableNoteDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->editor()->setPlainText(QStringLiteral("<img src=x>\nу окна"));
        d->accept();
    });
    f.w->EditTableNote();
    // The editor's line feed is stored as a carriage return, and the markup is kept as typed.
    // Escaping happens only for the hint, where the carriage return becomes a line break.
    EXPECT_EQ(f.ws().hall[3].Prim, QStringLiteral("<img src=x>\rу окна"));
    EXPECT_EQ(f.ws().hall[3].PrimT, Tx(kTextNote));
    EXPECT_EQ(f.grid()->button(3)->toolTip(), QStringLiteral("<b>Примечание</b><br><br>&lt;img src=x&gt;<br>у окна"));

    // A cancelled edit changes nothing.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    f.w->EditTableNote();
    EXPECT_EQ(f.ws().hall[3].Prim, QStringLiteral("<img src=x>\rу окна"));
}
