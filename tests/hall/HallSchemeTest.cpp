// The free scheme in the main window: placing saved positions, moving and resizing with the
// mouse while layout editing is on, and choosing a table when it is off.
#include "app/ui/MainWindow.h"
#include "hall/ui/HallScheme.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavlo;

namespace {

void Send(QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), type == QEvent::MouseMove ? Qt::NoButton : button,
                  held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Press at `from` inside the button, move the pointer by each step (page pixels), release.
void Drag(QWidget* b, QPoint from, const std::vector<QPoint>& steps)
{
    QPoint page = b->mapToParent(from);
    Send(b, QEvent::MouseButtonPress, from);
    for (const QPoint& d : steps) {
        page += d;
        Send(b, QEvent::MouseMove, page - b->pos());
    }
    Send(b, QEvent::MouseButtonRelease, page - b->pos());
}

struct SchemeWindow {
    SchemeWindow()
    {
        auto ws = std::make_unique<Workstation>(home.path() + QLatin1Char('/'), prompter, clock);
        ws->hall[2].Left = -10;
        ws->hall[2].Top = 40;
        ws->hall[3].Left = 300;
        ws->hall[3].Top = 200;
        ws->hall[3].Width = 80;
        ws->hall[3].Height = 80;
        w = std::make_unique<MainWindow>(std::move(ws), std::make_unique<StartupSteps>());
        w->resize(1024, 768);
        w->show();
        w->OpenMode(WorkModeId::Waiter);
        QApplication::processEvents();
    }
    Workstation& ws() { return w->workstation(); }
    TableButton* button(int t) { return w->hallScheme()->button(t); }

    QTemporaryDir home;
    ScriptedPrompter prompter;
    Clock clock;
    std::unique_ptr<MainWindow> w;
};

}  // namespace

TEST(HallScheme, SavedPositionsArePlacedWithTheScreenLimits)
{
    SchemeWindow f;
    f.w->OpenHallScheme(false);
    EXPECT_EQ(f.w->currentPage(), Page::HallScheme);
    EXPECT_EQ(f.button(2)->geometry(), QRect(0, 40, 50, 50));
    EXPECT_EQ(f.ws().hall[2].Left, 0);  // the record too
    EXPECT_EQ(f.button(3)->geometry(), QRect(300, 200, 80, 80));
    EXPECT_EQ(f.button(3)->objectName(), QStringLiteral("SpeedButtonS3"));
}

TEST(HallScheme, ClickSelectsTheTableOnlyWhenNotEditing)
{
    SchemeWindow f;
    f.w->OpenHallScheme(true);
    QTest::mouseClick(f.button(3), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(f.w->currentPage(), Page::HallScheme);
    EXPECT_EQ(f.ws().CurrentTable, 0);

    f.w->OpenHallScheme(false);
    QTest::mouseClick(f.button(3), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(f.w->currentPage(), Page::Waiter);
    EXPECT_EQ(f.ws().CurrentTable, 3);
    EXPECT_TRUE(f.button(3)->selected());
}

TEST(HallScheme, DragMovesAndCornerDragResizesWithinLimits)
{
    SchemeWindow f;
    f.w->OpenHallScheme(true);
    QApplication::processEvents();

    // Move: grabbed 20, 20 inside, pointer 100 right and 60 down.
    Drag(f.button(3), {20, 20}, {{100, 60}});
    EXPECT_EQ(QRect(f.ws().hall[3].Left, f.ws().hall[3].Top, f.ws().hall[3].Width, f.ws().hall[3].Height),
              QRect(400, 260, 80, 80));
    EXPECT_TRUE(f.ws().SettingsDirty);

    // Resize from the corner: 60 up stops at 30 high, and later moves no longer resize.
    Drag(f.button(3), {77, 77}, {{-10, -60}, {100, 100}});
    EXPECT_EQ(f.ws().hall[3].Height, 30);
    EXPECT_EQ(f.ws().hall[3].Width, 70);
    EXPECT_EQ(f.ws().hall[3].Left, 400);

    // Growing past 500 stops at 500.
    Drag(f.button(3), {67, 27}, {{0, 200}, {0, 200}, {0, 200}});
    EXPECT_EQ(f.ws().hall[3].Height, 500);

    // Dragged far off the page, the button stays on it.
    Drag(f.button(2), {10, 10}, {{-500, -500}});
    EXPECT_EQ(f.ws().hall[2].Left, 0);
    EXPECT_EQ(f.ws().hall[2].Top, 0);
}
