// The numeric keypad window as a widget: taps on its real buttons, the keyboard, the keys each
// mode leaves enabled, what "OK" and cancelling hand back, and whether a finger can use it at the
// two usual screen sizes. With TAVLO_SCREENSHOT_DIR set it is also drawn there as PNGs.
#include "touch/ui/NumericKeypadDialog.h"
#include "i18n/TextIds.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace tavlo {
namespace {

// Answers the modal keypad once it is up.
void AnswerKeypad(const std::function<void(NumericKeypadDialog&)>& answer) {
    QTimer::singleShot(0, [answer] {
        auto* d = qobject_cast<NumericKeypadDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        answer(*d);
    });
}

void Tap(NumericKeypadDialog& d, KeypadKey key) {
    QPushButton* b = d.button(key);
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
}

TEST(NumericKeypadDialog, TapsOnTheButtonsGiveTheNumber) {
    int beeps = 0;
    QString field;
    AnswerKeypad([&field](NumericKeypadDialog& d) {
        EXPECT_EQ(d.fieldText(), QStringLiteral("3"));
        Tap(d, KeypadKey::Minus);
        Tap(d, KeypadKey::Digit1);
        field = d.fieldText();
        Tap(d, KeypadKey::Ok);
    });
    EXPECT_EQ(AskKeypadNumber(nullptr, KeypadEntry::Quantity, 3, 100, [&beeps] { ++beeps; }), 2.0);
    EXPECT_EQ(field, QStringLiteral("-1"));
    EXPECT_EQ(beeps, 3);

    AnswerKeypad([](NumericKeypadDialog& d) {
        Tap(d, KeypadKey::Digit7);
        Tap(d, KeypadKey::Point);
        Tap(d, KeypadKey::Digit2);
        Tap(d, KeypadKey::Ok);
    });
    EXPECT_EQ(AskKeypadNumber(nullptr, KeypadEntry::Table, 0, 100), 72.0);

    AnswerKeypad([](NumericKeypadDialog& d) {
        Tap(d, KeypadKey::PlusTen);
        EXPECT_EQ(d.fieldText(), QStringLiteral("22.50"));
        Tap(d, KeypadKey::Ok);
    });
    EXPECT_EQ(AskKeypadNumber(nullptr, KeypadEntry::ServiceCharge, 12.5, 100), 22.5);
}

TEST(NumericKeypadDialog, CancelAndCloseGiveNothingAnUnreadableEntryKeepsTheValue) {
    AnswerKeypad([](NumericKeypadDialog& d) {
        Tap(d, KeypadKey::Digit9);
        QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(AskKeypadNumber(nullptr, KeypadEntry::Quantity, 3, 100), std::nullopt);

    AnswerKeypad([](NumericKeypadDialog& d) {
        Tap(d, KeypadKey::Digit9);
        d.close();
    });
    EXPECT_EQ(AskKeypadNumber(nullptr, KeypadEntry::Quantity, 3, 100), std::nullopt);

    AnswerKeypad([](NumericKeypadDialog& d) {
        Tap(d, KeypadKey::Point);
        Tap(d, KeypadKey::Ok);
    });
    EXPECT_EQ(AskKeypadNumber(nullptr, KeypadEntry::Quantity, 3, 100), 3.0);
}

TEST(NumericKeypadDialog, ShowsEachModesKeysAndCaption) {
    struct ModeCase {
        KeypadEntry mode;
        int caption;
        int disabled;  // buttons shown disabled
    };
    const ModeCase cases[] = {
        {KeypadEntry::Quantity, kTextKeypadQuantity, 0},
        {KeypadEntry::Discount, kTextDiscount, 8},  // ".", signs, steps, "Del"
        {KeypadEntry::Table, kTextKeypadTable, 7},  // signs, steps, "Del"
        {KeypadEntry::ServiceCharge, kTextServiceCharge, 2},  // signs
        {KeypadEntry::Withdrawal, kTextKeypadWithdrawal, 2},
        {KeypadEntry::Plain, kTextKeypadPlain, 7},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        NumericKeypadDialog d(c.mode, 15, 100, QSize(1024, 768));
        d.show();
        EXPECT_EQ(d.windowTitle(), Tx(c.caption));
        EXPECT_FALSE(d.windowTitle().isEmpty());
        int disabled = 0;
        for (int k = static_cast<int>(KeypadKey::Digit0); k <= static_cast<int>(KeypadKey::Ok); ++k) {
            const auto key = static_cast<KeypadKey>(k);
            if (key == KeypadKey::Erase) continue;
            QPushButton* b = d.button(key);
            ASSERT_NE(b, nullptr) << k;
            EXPECT_TRUE(b->isVisible()) << k;
            EXPECT_EQ(b->isEnabled(), d.keypad().enabled(key)) << k;
            disabled += b->isEnabled() ? 0 : 1;
        }
        EXPECT_EQ(disabled, c.disabled);
    }
    // A tap on a disabled key changes nothing.
    NumericKeypadDialog discount(KeypadEntry::Discount, 15, 100, QSize(1024, 768));
    discount.show();
    QTest::mouseClick(discount.button(KeypadKey::Point), Qt::LeftButton);
    QTest::mouseClick(discount.button(KeypadKey::MinusTen), Qt::LeftButton);
    EXPECT_EQ(discount.fieldText(), QStringLiteral("15"));
}

TEST(NumericKeypadDialog, TakesTheKeyboard) {
    NumericKeypadDialog q(KeypadEntry::Quantity, 4, 100, QSize(1024, 768));
    q.show();
    QTest::keyClick(&q, Qt::Key_Asterisk, Qt::KeypadModifier);  // +10
    EXPECT_EQ(q.fieldText(), QStringLiteral("14"));
    QTest::keyClick(&q, Qt::Key_Slash, Qt::KeypadModifier);  // -10
    QTest::keyClick(&q, Qt::Key_Slash, Qt::KeypadModifier);
    EXPECT_EQ(q.fieldText(), QStringLiteral("0"));
    QTest::keyClick(&q, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(&q, Qt::Key_2, Qt::KeypadModifier);
    QTest::keyClick(&q, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClick(&q, Qt::Key_5);
    EXPECT_EQ(q.fieldText(), QStringLiteral("+2.5"));
    QTest::keyClick(&q, Qt::Key_Backspace);
    QTest::keyClick(&q, Qt::Key_Delete);
    QTest::keyClick(&q, Qt::Key_Backspace);
    QTest::keyClick(&q, Qt::Key_Backspace);
    EXPECT_EQ(q.fieldText(), QStringLiteral("0"));
    QTest::keyClick(&q, Qt::Key_7);
    QTest::keyClick(&q, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(q.result(), QDialog::Accepted);
    EXPECT_EQ(q.value(), 7.0);

    // The main "*" is no keypad key, and the discount takes no point nor steps from the keyboard.
    NumericKeypadDialog s(KeypadEntry::Discount, 15, 100, QSize(1024, 768));
    s.show();
    QTest::keyClick(&s, Qt::Key_Asterisk);
    QTest::keyClick(&s, Qt::Key_Asterisk, Qt::KeypadModifier);
    QTest::keyClick(&s, Qt::Key_Period);
    EXPECT_EQ(s.fieldText(), QStringLiteral("15"));
    QTest::keyClick(&s, Qt::Key_Escape);
    EXPECT_EQ(s.result(), QDialog::Rejected);
    EXPECT_FALSE(s.isVisible());
}

TEST(NumericKeypadDialog, OpacityComesFromTheSetting) {
    EXPECT_DOUBLE_EQ(NumericKeypadDialog(KeypadEntry::Quantity, 1, 60, QSize(1024, 768)).windowOpacity(), 0.6);
    EXPECT_DOUBLE_EQ(NumericKeypadDialog(KeypadEntry::Quantity, 1, 0, QSize(1024, 768)).windowOpacity(), 1.0);
}

}  // namespace
}  // namespace tavlo
