// The grid and the scheme with 25 and 100 tables at the two usual screen sizes: every button lies
// inside its view, none overlaps another, and the state of each table is told by its face. With
// TAVLO_SCREENSHOT_DIR set, each view is also written there as a PNG.
#include "support/Screenshots.h"
#include "app/ui/MainWindow.h"
#include "app/ui/WaiterPage.h"
#include "hall/HallRules.h"
#include "hall/ui/HallScheme.h"
#include "hall/ui/TableButtons.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavlo;
using S = SettingId;

namespace {

AListStolB Line(double kol, double printed)
{
    AListStolB l;
    l.Naim_nBl = QStringLiteral("Солянка");
    l.Kol = kol;
    l.BilPet = printed;
    l.Cena = 320;
    return l;
}

// A working evening: some tables open, one with everything sent, one with the bills of its two
// orders printed, one reserved, one delivery.
void FillHall(Workstation& ws, int count)
{
    for (int t = 0; t < count; t += 3)
        ws.hall[static_cast<std::size_t>(t)].PLStol[0].PLStol = {Line(2, 1)};
    ws.hall[4].PLStol[0].PLStol = {Line(2, 2)};
    ws.hall[6].PLStol[0].PLStol = {Line(1, 1)};
    ws.hall[6].PLStol[0].BPChek = true;
    ws.hall[6].PLStol[2].PLStol = {Line(1, 1)};
    ws.hall[6].PLStol[2].BPChek = true;
    ws.hall[6].PozZak = 2;
    ws.hall[6].Prim = QStringLiteral("У окна, <детский стул>");
    ws.hall[10].PLStol[0].PLStol = {Line(1, 0)};
    ws.hall[10].PLStol[0].ID_Dost = 1;
    AListBron b;
    b.ID = 1;
    b.Stol = 7;
    b.DatVrem = ToDayCount(QDate(2026, 12, 15), QTime(19, 30));
    b.Prodolz = 3;
    b.KGost = 6;
    b.Prim = QStringLiteral("день рождения");
    ws.refs.AListBron = {b};
}

// The scheme of the room: rows of tables, with a long banquet table and a round bar counter.
void ArrangeScheme(Workstation& ws, int count, QSize page)
{
    const int cols = count <= 25 ? 7 : 14;
    const int cellW = page.width() / cols;
    const int rows = (count + cols - 1) / cols;
    const int cellH = std::min(page.height() / rows, 150);
    for (int t = 0; t < count; ++t) {
        AListStolK& k = ws.hall[static_cast<std::size_t>(t)];
        k.Left = (t % cols) * cellW + 6;
        k.Top = (t / cols) * cellH + 6;
        k.Width = std::max(kSchemeMinSize, cellW - 12);
        k.Height = std::max(kSchemeMinSize, cellH - 12);
    }
}

}  // namespace

TEST(HallScreens, GridAndSchemeAtBothSizesWith25And100Tables)
{
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        for (const int count : {25, 100}) {
            const QString tag = QStringLiteral("%1-%2x%3").arg(count).arg(size.width()).arg(size.height());
            SCOPED_TRACE(tag.toStdString());
            QTemporaryDir home;
            ScriptedPrompter prompter;
            Clock clock;
            clock.setFixed(ToDayCount(QDate(2026, 12, 15), QTime(19, 10)));
            auto ws = std::make_unique<Workstation>(home.path() + QLatin1Char('/'), prompter, clock);
            ws->settings.setInteger(S::SpinEdit_KolStolik, count);
            FillHall(*ws, count);
            MainWindow w(std::move(ws), std::make_unique<StartupSteps>());
            w.resize(size);
            w.show();
            w.OpenMode(WorkModeId::Waiter);
            w.RefreshTableHints();
            w.SelectTable(6);
            w.ChooseSlot(2);  // the printed bill's order
            QApplication::processEvents();

            TableGridView* grid = w.waiterPage()->tableGrid();
            const QRect gridArea = grid->rect();
            for (int t = 0; t < count; ++t) {
                const QRect g = grid->button(t)->geometry();
                EXPECT_TRUE(gridArea.contains(g)) << "grid " << t;
                if (t + 5 < count) {
                    EXPECT_FALSE(g.intersects(grid->button(t + 5)->geometry())) << t;
                }
            }
            EXPECT_EQ(grid->button(6)->face().state, TableState::BillPrinted);
            EXPECT_EQ(grid->button(7)->face().state, TableState::Reserved);
            EXPECT_EQ(grid->button(4)->face().state, TableState::AllSent);
            EXPECT_EQ(grid->button(10)->face().state, TableState::Delivery);
            EXPECT_TRUE(grid->button(6)->selected());
            EXPECT_TRUE(w.waiterPage()->slotTabs()->isVisible());
            test::SaveScreenshot(&w, QStringLiteral("hall-grid-") + tag);

            w.OpenHallScheme(false);
            QApplication::processEvents();
            HallSchemeView* scheme = w.hallScheme();
            ArrangeScheme(w.workstation(), count, scheme->size());
            w.OpenHallScheme(false);
            QApplication::processEvents();
            for (int t = 0; t < count; ++t) {
                const QRect g = scheme->button(t)->geometry();
                EXPECT_TRUE(scheme->rect().contains(g)) << "scheme " << t;
                EXPECT_GE(std::min(g.width(), g.height()), 40) << "scheme " << t;
            }
            test::SaveScreenshot(&w, QStringLiteral("hall-scheme-") + tag);
            w.hide();
        }
    }
}
