// The cash page: the till's buttons, their permission and their size, at both screen sizes; the
// training mark of the simulated devices as "Применить" opens them; the deposit's keypad; the
// clearing buttons set apart.

#include "WindowFixture.h"
#include "support/Screenshots.h"

#include "app/DeviceDesk.h"
#include "i18n/TextIds.h"
#include "touch/ui/NumericKeypadDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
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

// A registrar switched on with "Применить" is opened at once, not at the next start; while the
// simulator stands in for it the cash page says so, and it goes with the registrar. An apply that
// changes no device leaves the open one as it is.
TEST(CashPage, TheTrainingMarkFollowsTheDevicesAsTheyAreApplied)
{
    Window f;
    f.w->show();
    auto apply = [&](bool registrar) {
        f.ws().settings.setFlag(S::Check_IspFisReg, registrar);
        f.w->OpenMode(WorkModeId::SettingsMode, false);
        EXPECT_TRUE(f.w->ApplySettingsPage());
        f.w->OpenMode(WorkModeId::CashClose, false);
        return f.w->findChild<QLabel*>(QStringLiteral("TrainingMark"));
    };
    QLabel* mark = apply(true);
    ASSERT_TRUE(mark);
    ASSERT_TRUE(f.ws().devices.registrar) << "opened by the apply";
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(mark->text(), Tx(kTextTrainingRegistrar));
    // The order screen takes money too (without the payment dialog, straight from it).
    f.w->OpenMode(WorkModeId::Waiter, false);
    auto* status = f.w->findChild<QLabel*>(QStringLiteral("TrainingStatus"));
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->text(), Tx(kTextTrainingRegistrar));
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        f.w->resize(size);
        QApplication::processEvents();
        EXPECT_LE(QRect(status->mapTo(f.w.get(), QPoint(0, 0)), status->size()).right(), size.width());
        EXPECT_GE(status->width(), status->sizeHint().width()) << "the mark is not cut";
        SaveScreenshot(f.w.get(), QStringLiteral("waiter-training-%1x%2").arg(size.width()).arg(size.height()));
    }
    f.w->OpenMode(WorkModeId::CashClose, false);
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        f.w->resize(size);
        QApplication::processEvents();
        EXPECT_LE(QRect(mark->mapTo(f.w.get(), QPoint(0, 0)), mark->size()).right(), size.width());
        SaveScreenshot(f.w.get(), QStringLiteral("cash-page-training-%1x%2").arg(size.width()).arg(size.height()));
    }
    const FiscalRegistrar* open = f.ws().devices.registrar.get();
    apply(true);
    EXPECT_EQ(f.ws().devices.registrar.get(), open) << "nothing changed: not opened again";
    mark = apply(false);
    EXPECT_FALSE(f.ws().devices.registrar);
    EXPECT_FALSE(mark->isVisible());
    EXPECT_FALSE(f.w->findChild<QLabel*>(QStringLiteral("TrainingStatus"))->isVisible());
}

// In touch mode the deposit asks its amount on the keypad captioned for a deposit, the withdrawal
// on the one captioned for a withdrawal.
TEST(CashPage, TheKeypadSaysWhichWayTheMoneyGoes)
{
    Window f([](Settings& s) {
        s.setFlag(S::CheckBox_RazrIzyt_Deneg, true);
        s.setFlag(S::CheckBox_IspSensor, true);
        s.setFlag(S::Pok_Predupr, false);
    });
    f.w->resize(1024, 768);
    f.w->show();
    f.w->OpenMode(WorkModeId::CashClose, false);
    for (const auto& [button, caption] : {std::pair{"Vnesen_DenegSredstv", kTextDepositCaption},
                                          std::pair{"Izyat_DenegSredstv", kTextKeypadWithdrawal}}) {
        QString shown;
        QTimer::singleShot(0, [&shown] {
            auto* keypad = qobject_cast<NumericKeypadDialog*>(QApplication::activeModalWidget());
            if (!keypad)
                return;
            shown = keypad->windowTitle();
            QTest::mouseClick(keypad->cancelButton(), Qt::LeftButton);
        });
        QTest::mouseClick(TillButton(*f.w, button), Qt::LeftButton);
        EXPECT_EQ(shown, Tx(caption)) << button;
    }
    EXPECT_TRUE(f.ws().cashJournal.empty());
}

// The clearing buttons stand apart from the till's: below the day close's row, at the far side.
TEST(CashPage, ClearingStandsApartFromTheTill)
{
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        Window f;
        f.w->resize(size);
        f.w->show();
        f.w->OpenMode(WorkModeId::CashClose, false);
        QApplication::processEvents();
        const auto at = [&](const char* name) {
            QWidget* b = f.w->findChild<QWidget*>(QString::fromLatin1(name));
            return QRect(b->mapTo(f.w.get(), QPoint(0, 0)), b->size());
        };
        const QRect till = at("TillButtons");
        const QRect show = at("Button_PokZD");
        for (const char* name : {"Ochist_Kass", "Ochist_Istor"}) {
            const QRect r = at(name);
            EXPECT_GT(r.top(), show.bottom() + 100) << name << ' ' << size.width();
            EXPECT_GT(r.left(), till.right()) << name << ' ' << size.width();
            EXPECT_LE(r.bottom(), f.w->height()) << name;
        }
    }
}

}  // namespace

