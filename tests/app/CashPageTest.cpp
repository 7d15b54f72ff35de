// The cash page: the till's buttons, their permission and their size, at both screen sizes.

#include "WindowFixture.h"
#include "support/Screenshots.h"

#include <QPushButton>
#include <QGridLayout>
#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

// findChild searches all descendants by object name and returns null when no button of that name
// exists. The first two tests use the result without a check, so a renamed button would crash
// them; the size test checks it first.
QPushButton* TillButton(MainWindow& w, const char* name)
{
    return w.findChild<QPushButton*>(QString::fromLatin1(name));
}

// Deposit and withdrawal exist only while the settings allow taking money out before the close;
// the count and the clearing buttons are always there in file mode.
TEST(CashPage, DepositAndWithdrawalFollowThePermission)
{
    for (const bool allowed : {false, true}) {
        // A new window is built for both values of the flag, so a button stuck in either state
        // fails one of the two passes.
        Window f([allowed](Settings& s) { s.setFlag(S::CheckBox_RazrIzyt_Deneg, allowed); });
        f.w->OpenMode(WorkModeId::CashClose, false);
        ASSERT_EQ(f.w->currentPage(), Page::CashClose);
        EXPECT_EQ(TillButton(*f.w, "Vnesen_DenegSredstv")->isEnabled(), allowed);
        EXPECT_EQ(TillButton(*f.w, "Izyat_DenegSredstv")->isEnabled(), allowed);
        EXPECT_TRUE(TillButton(*f.w, "Podsc_Kass")->isEnabled());
        EXPECT_EQ(TillButton(*f.w, "Vnesen_DenegSredstv")->text(), QStringLiteral(" Внесение денежных средств в кассу "));
        EXPECT_EQ(TillButton(*f.w, "Izyat_DenegSredstv")->text(), QStringLiteral(" Изъятие денежных средств из кассы "));
        EXPECT_EQ(TillButton(*f.w, "Podsc_Kass")->text(), QStringLiteral(" Подсчитать кассу "));
    }
}

// "Очистить кассу" is wired: it empties the journal behind its question.
TEST(CashPage, ClearCashButtonEmptiesTheJournal)
{
    Window f;
    f.w->OpenMode(WorkModeId::CashClose, false);
    f.ws().cashJournal.push_back(MakeCashMovement(QStringLiteral("x"), 500, f.clock.SharedNow()));
    // The answer must be queued before the click, because the click runs the question at once. No
    // leaves the one movement in the journal.
    f.prompter.queueAnswer(Answer::No);
    TillButton(*f.w, "Ochist_Kass")->click();
    EXPECT_EQ(f.ws().cashJournal.size(), 1u);
    f.prompter.queueAnswer(Answer::Yes);
    TillButton(*f.w, "Ochist_Kass")->click();
    EXPECT_TRUE(f.ws().cashJournal.empty());
    EXPECT_TRUE(f.prompter.texts().contains(QStringLiteral("Вы хотите очистить кассу?")));
}

// Lays the page out at a small and a large window size and checks where the buttons stand and
// whether their captions fit.
TEST(CashPage, TillButtonsAtBothSizes)
{
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        Window f([](Settings& s) { s.setFlag(S::CheckBox_RazrIzyt_Deneg, true); });
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        f.w->resize(size);
        f.w->show();
        f.w->OpenMode(WorkModeId::CashClose, false);
        // Layouts settle while events are processed, so the sizes and positions below are read
        // after this call.
        QApplication::processEvents();
        QWidget* column = f.w->tillButtons();
        ASSERT_TRUE(column);
        auto* grid = qobject_cast<QGridLayout*>(column->layout());
        ASSERT_TRUE(grid);
        // Grid positions count from zero, so (1, 1) is the second row, second column. An empty
        // cell gives null, which would crash the next check.
        ASSERT_TRUE(grid->itemAtPosition(1, 1));
        EXPECT_EQ(grid->itemAtPosition(1, 1)->widget()->objectName(), QStringLiteral("Zakrit_Kassa"))
            << "the day close stands beside the count";
        EXPECT_EQ(f.w->width(), size.width()) << "the page does not widen the window";
        for (const char* name : {"Vnesen_DenegSredstv", "Izyat_DenegSredstv", "Podsc_Kass", "Zakrit_Kassa"}) {
            QPushButton* b = TillButton(*f.w, name);
            ASSERT_TRUE(b && b->isVisible()) << name;
            EXPECT_GE(b->height(), 48) << tag.toStdString() << ' ' << name;
            EXPECT_GE(b->width(), b->sizeHint().width()) << "the caption fits: " << tag.toStdString() << ' ' << name;
            // A button's own position is relative to its parent, so it is mapped to the window
            // first. QRect::right() is left + width - 1: a button starting at 900 and 124 wide
            // ends at 1023.
            const QRect onWindow(b->mapTo(f.w.get(), QPoint(0, 0)), b->size());
            EXPECT_LE(onWindow.right(), f.w->width()) << tag.toStdString() << ' ' << name;
            EXPECT_LE(onWindow.bottom(), f.w->height()) << tag.toStdString() << ' ' << name;
        }
        SaveScreenshot(f.w.get(), QStringLiteral("cash-page-") + tag);
        f.w->hide();
    }
}

}  // namespace
