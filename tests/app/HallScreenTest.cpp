// The hall on the real window: the table's note typed in "Примечание для столика" (Ctrl+P) and
// kept through SIGTERM and a restart; the grid shown unless the scheme alone is chosen; the table
// left saved before another is shown.

#include "WindowFixture.h"

#include "app/ui/WaiterPage.h"
#include "hall/ui/TableButtons.h"
#include "hall/ui/TableNoteDialog.h"
#include "platform/Termination.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

// The program's own window on `home` with the real start-up and shutdown steps.
std::unique_ptr<MainWindow> OpenProgram(const QString& home, ScriptedPrompter& prompter, Clock& clock)
{
    auto w = std::make_unique<MainWindow>(std::make_unique<Workstation>(home + QLatin1Char('/'), prompter, clock),
                                          std::make_unique<WorkstationSteps>());
    w->resize(1024, 768);
    w->show();
    w->OpenMode(WorkModeId::Waiter);
    QApplication::setActiveWindow(w.get());  // shortcuts reach the active window only
    return w;
}

TEST(HallScreen, AnAllergyNoteSurvivesSigtermAndARestart)
{
    QTemporaryDir home;
    ScriptedPrompter prompter;
    Clock clock;
    clock.setFixed(ToDayCount(QDate(2026, 12, 15), QTime(12, 0)));
    const QString note = QStringLiteral("Аллергия на орехи");
    {
        std::unique_ptr<MainWindow> w = OpenProgram(home.path(), prompter, clock);
        QTest::mouseClick(w->waiterPage()->tableGrid()->button(4), Qt::LeftButton);
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<TableNoteDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(d);
            for (QChar c : note) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(d->editor(), &press);
            }
            d->accept();
        });
        QTest::keyClick(w.get(), Qt::Key_P, Qt::ControlModifier);
        ASSERT_EQ(w->workstation().hall[4].Prim, note);

        // The system asks the program to end, as at a shutdown.
        TerminationWatcher watcher([&w] { w->close(); });
        ASSERT_EQ(std::raise(SIGTERM), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->isVisible(); }, 5000));
    }
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral("Stol.tv9"))));

    std::unique_ptr<MainWindow> again = OpenProgram(home.path(), prompter, clock);
    EXPECT_EQ(again->workstation().hall[4].Prim, note);
    TableButton* button = again->waiterPage()->tableGrid()->button(4);
    EXPECT_TRUE(button->toolTip().contains(note)) << button->toolTip().toStdString();
}

TEST(HallScreen, TheGridShowsUnlessTheSchemeAloneIsChosen)
{
    struct Case {
        bool scheme;      // Check_PokStoli
        bool gridToo;     // Check_PokStoliBO
        bool gridShown;
    };
    for (const Case c : {Case{false, false, true}, Case{false, true, true}, Case{true, true, true}, Case{true, false, false}}) {
        SCOPED_TRACE(testing::Message() << "scheme " << c.scheme << " grid " << c.gridToo);
        Window f([c](Settings& s) {
            s.setFlag(S::Check_PokStoli, c.scheme);
            s.setFlag(S::Check_PokStoliBO, c.gridToo);
        });
        f.w->resize(1024, 768);
        f.w->show();
        f.w->OpenMode(WorkModeId::Waiter);
        EXPECT_EQ(f.w->waiterPage()->tableGridPanel()->isVisible(), c.gridShown);
    }
}

// A tap on another table first runs the save step (a pass in server mode with automatic adding),
// so the table left is in the database before the next is shown; a tap on the same table does not.
TEST(HallScreen, TheTableLeftIsSavedBeforeAnotherIsShown)
{
    Window f;
    f.w->resize(1024, 768);
    f.w->show();
    f.w->OpenMode(WorkModeId::Waiter);
    TableGridView* grid = f.w->waiterPage()->tableGrid();
    QTest::mouseClick(grid->button(2), Qt::LeftButton);
    f.steps->trace.clear();
    QTest::mouseClick(grid->button(2), Qt::LeftButton);
    EXPECT_TRUE(f.steps->trace.empty());
    QTest::mouseClick(grid->button(5), Qt::LeftButton);
    EXPECT_EQ(f.steps->trace, std::vector<QString>{QStringLiteral("save-orders")});
    EXPECT_EQ(f.ws().CurrentTable, 5);
}

}  // namespace
