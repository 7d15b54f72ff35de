// The password keypad of touch mode: digits as typed (leading zeros kept), masked on screen,
// cancelling refuses, and the keys are finger-sized.
#include "touch/ui/PasswordKeypadDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace tavlo {
namespace {

// Has to be called before AskKeypadPassword, which blocks until the dialog closes; the queued
// answer then runs in the dialog's event loop.
void AnswerPasswordKeypad(const std::function<void(PasswordKeypadDialog&)>& answer)
{
    QTimer::singleShot(0, [answer] {
        auto* d = qobject_cast<PasswordKeypadDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        answer(*d);
    });
}

}  // namespace

// Typing 0, 0, 7, 3 shows four bullets, erasing drops the 3, and a 9 from the keyboard makes
// "0079". The result is text, since a number would lose the leading zeros.
TEST(PasswordKeypad, DigitsAsTypedMaskedOnScreen)
{
    AnswerPasswordKeypad([](PasswordKeypadDialog& d) {
        for (int digit : {0, 0, 7, 3})
            d.digitButton(digit)->click();
        EXPECT_EQ(d.fieldText(), QString(4, QChar(0x2022))) << "never the digits";
        d.eraseButton()->click();
        // Sent to the dialog itself, so the test does not depend on which child has the focus.
        QKeyEvent nine(QEvent::KeyPress, Qt::Key_9, Qt::NoModifier, QStringLiteral("9"));
        QApplication::sendEvent(&d, &nine);
        d.okButton()->click();
    });
    EXPECT_EQ(AskKeypadPassword(nullptr, QStringLiteral("Введите пароль")), QStringLiteral("0079"));

    AnswerPasswordKeypad([](PasswordKeypadDialog& d) {
        d.digitButton(5)->click();
        d.cancelButton()->click();
    });
    EXPECT_EQ(AskKeypadPassword(nullptr, QString()), std::nullopt) << "cancelling refuses";
}

// Thirty presses are more than the entry takes; the extra ones are dropped and the length stays at
// kMaxDigits.
TEST(PasswordKeypad, KeysAreFingerSizedAndEntryIsBounded)
{
    PasswordKeypadDialog d(QSize(1024, 768));
    d.show();
    QApplication::processEvents();
    for (int digit = 0; digit <= 9; ++digit) {
        EXPECT_GE(d.digitButton(digit)->height(), 70);
        EXPECT_GE(d.digitButton(digit)->width(), 70);
    }
    for (int i = 0; i < 30; ++i)
        d.pressDigit(1);
    EXPECT_EQ(d.digits().size(), PasswordKeypadDialog::kMaxDigits);
}

}  // namespace tavlo
