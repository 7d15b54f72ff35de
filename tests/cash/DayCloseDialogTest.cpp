// The close dialog: "Применить" with a refused choice keeps it open with the message, an accepted
// one closes it with the trimmed name, the date and the shift; screenshots over a full screen.
#include "cash/DayClose.h"
#include "cash/ui/DayCloseDialog.h"
#include "i18n/TextIds.h"
#include "platform/Prompts.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tavlo {
namespace {

// 15 December 2026 as a day count (a constant: the clock helpers are not ready before main).
constexpr std::int32_t kDay = 46371;

// The steps share one dialog, so their order matters: the two refused choices come first, and the
// accepted one, which ends the dialog, comes last.
TEST(DayCloseDialogWidget, ApplyChecksAndStaysOpenOnAMessage)
{
    ScriptedPrompter prompter;
    const std::vector<ClosedShift> closed = {{kDay, 1}};
    // The date is checked before the name, so a choice that fails both shows the date message. An
    // empty string means the choice is accepted.
    DayCloseDialog::Check check = [&](const DayCloseDialog::Choice& c) {
        const QString m = CloseDateMessage(CheckCloseDate(closed, c.cashDay, c.shift));
        if (!m.isEmpty())
            return m;
        return c.name.isEmpty() ? Tx(kTextNoCloserName) : QString();
    };
    DayCloseDialog d(kDay, check, prompter);
    d.show();
    EXPECT_EQ(d.windowTitle(), Tx(kTextCashCloseBar) + QLatin1Char(' '));
    EXPECT_EQ(d.dateEdit()->date(), QDate(2026, 12, 15));
    EXPECT_EQ(d.shiftBox()->count(), 4);
    EXPECT_GE(d.applyButton()->minimumHeight(), 48) << "big enough for a finger";

    struct Step {
        QString name;
        int shiftIndex;
        QString message;  // empty: accepted
    };
    // Index 0 is shift 1, which `closed` already holds for kDay, so a good name is still refused.
    // Index 1 is shift 2, which passes the date check, and the name of three blanks then counts as
    // empty because the dialog trims it before calling the check.
    const Step steps[] = {
        {QStringLiteral("  Анна  "), 0, Tx(kTextDayAlreadyClosed)},
        {QStringLiteral("   "), 1, Tx(kTextNoCloserName)},
        {QStringLiteral("  Анна  "), 1, QString()},
    };
    for (const Step& s : steps) {
        // Without this, the message of the step before would still be in the list, and the
        // comparison with exactly one text would fail.
        prompter.clear();
        d.nameEdit()->setText(s.name);
        d.shiftBox()->setCurrentIndex(s.shiftIndex);
        d.applyButton()->click();
        if (s.message.isEmpty()) {
            EXPECT_EQ(d.result(), QDialog::Accepted);
            EXPECT_TRUE(prompter.texts().isEmpty());
        } else {
            EXPECT_TRUE(d.isVisible()) << s.message.toStdString();
            EXPECT_EQ(prompter.texts(), QStringList{s.message});
        }
    }
    // The choice can still be read after the dialog has closed. Index 1 gives shift 2.
    const DayCloseDialog::Choice c = d.choice();
    EXPECT_EQ(c.name, QStringLiteral("Анна"));
    EXPECT_EQ(c.cashDay, kDay);
    EXPECT_EQ(c.shift, 2);
}

TEST(DayCloseDialogWidget, Screenshots)
{
    ScriptedPrompter prompter;
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        QWidget screen;
        screen.resize(size);
        screen.setObjectName(QStringLiteral("screen"));
        screen.setStyleSheet(QStringLiteral("QWidget#screen { background: #35404a; }"));
        // The parent owns the dialog, so it is deleted with `screen` at the end of each pass. The
        // check can be empty because nothing presses the button here.
        auto* d = new DayCloseDialog(kDay, {}, prompter, &screen);
        // As a plain widget the dialog becomes part of `screen` and is painted into its picture,
        // where a window of its own would be left out. screen.show() then shows it along with the
        // parent.
        d->setWindowFlags(Qt::Widget);
        // A child widget does not paint its own background by default, so the screen's dark colour
        // would show through.
        d->setAutoFillBackground(true);
        d->nameEdit()->setText(QStringLiteral("Анна Смирнова"));
        // The size has to be final before the move, which centres the dialog from its width and
        // height.
        d->adjustSize();
        d->move((size.width() - d->width()) / 2, (size.height() - d->height()) / 2);
        screen.show();
        QApplication::processEvents();
        EXPECT_LE(d->width(), size.width());
        EXPECT_LE(d->height(), size.height());
        test::SaveScreenshot(&screen, QStringLiteral("day-close-dialog-%1x%2").arg(size.width()).arg(size.height()));
    }
}

}  // namespace
}  // namespace tavlo
