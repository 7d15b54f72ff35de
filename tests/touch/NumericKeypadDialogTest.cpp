// The numeric keypad window as a widget: taps on its real buttons, the keyboard, the keys each
// mode leaves enabled, what "OK" and cancelling hand back, and whether a finger can use it at the
// two usual screen sizes. With TAVLO_SCREENSHOT_DIR set it is also drawn there as PNGs.
#include "touch/ui/NumericKeypadDialog.h"
#include "i18n/TextIds.h"

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QImage>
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
    // The caller is about to block in the dialog's own event loop, so the answer is queued first
    // and runs inside that loop, when the keypad is the active modal widget. The function is
    // captured by copy because AnswerKeypad has returned by then. A failed ASSERT leaves just this
    // lambda, not the test.
    QTimer::singleShot(0, [answer] {
        auto* d = qobject_cast<NumericKeypadDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        answer(*d);
    });
}

// Goes through a real mouse click rather than the keypad's rules, so a disabled button swallows
// the tap as it would for a user. The ASSERT ends Tap alone; the calling test goes on.
void Tap(NumericKeypadDialog& d, KeypadKey key) {
    QPushButton* b = d.button(key);
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Three modes, each answered by taps and checked by what AskKeypadNumber returns. In the first,
// the quantity 3 is open, "-" and "1" leave "-1" in the field, and OK gives 3 - 1 = 2.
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
    // One beep for each tap: minus, the digit and OK.
    EXPECT_EQ(beeps, 3);

    // A table entry is read as table and slot: "7.2" becomes 7 * 10 + 2 = 72.
    AnswerKeypad([](NumericKeypadDialog& d) {
        Tap(d, KeypadKey::Digit7);
        Tap(d, KeypadKey::Point);
        Tap(d, KeypadKey::Digit2);
        Tap(d, KeypadKey::Ok);
    });
    EXPECT_EQ(AskKeypadNumber(nullptr, KeypadEntry::Table, 0, 100), 72.0);

    // The service charge is shown as money, so 12.5 plus ten reads "22.50" in the field while the
    // returned value is 22.5.
    AnswerKeypad([](NumericKeypadDialog& d) {
        Tap(d, KeypadKey::PlusTen);
        EXPECT_EQ(d.fieldText(), QStringLiteral("22.50"));
        Tap(d, KeypadKey::Ok);
    });
    EXPECT_EQ(AskKeypadNumber(nullptr, KeypadEntry::ServiceCharge, 12.5, 100), 22.5);
}

// Separates "no answer" from "an answer that cannot be read". Cancel and closing the window both
// give nullopt even though a 9 was typed; OK always gives a number, if need be the start value.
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

    // A lone "." is no number, so OK hands back the 3 the keypad was opened with.
    AnswerKeypad([](NumericKeypadDialog& d) {
        Tap(d, KeypadKey::Point);
        Tap(d, KeypadKey::Ok);
    });
    EXPECT_EQ(AskKeypadNumber(nullptr, KeypadEntry::Quantity, 3, 100), 3.0);
}

// Checks that the buttons agree with the rules object behind them, and also against fixed counts,
// so that a mistake shared by both still shows. Of the eight extra keys (point, two signs, four
// steps, "Del") the discount keeps none, giving 8 disabled; table and plain keep the point, giving
// 7; service charge and withdrawal lose the two signs, giving 2.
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
        // Walks the enumeration by number, so it relies on Digit0 being the first key and Ok the
        // last, with no gaps between them.
        for (int k = static_cast<int>(KeypadKey::Digit0); k <= static_cast<int>(KeypadKey::Ok); ++k) {
            const auto key = static_cast<KeypadKey>(k);
            // Erase is the keyboard's Backspace and has no button to look at.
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

// One quantity entry is carried through the whole first half, so each expected text depends on the
// keys before it. From 4, +10 gives 14; the two -10 steps give 4 and then 0, because the value
// does not go below zero.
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
    // Sent without the keypad modifier: digits count from the main row as well as from the keypad.
    QTest::keyClick(&q, Qt::Key_5);
    EXPECT_EQ(q.fieldText(), QStringLiteral("+2.5"));
    // Four removals for the four characters of "+2.5". The last one has to be Backspace, which
    // turns an emptied field into "0"; "Del" would leave it blank.
    QTest::keyClick(&q, Qt::Key_Backspace);
    QTest::keyClick(&q, Qt::Key_Delete);
    QTest::keyClick(&q, Qt::Key_Backspace);
    QTest::keyClick(&q, Qt::Key_Backspace);
    EXPECT_EQ(q.fieldText(), QStringLiteral("0"));
    QTest::keyClick(&q, Qt::Key_7);
    // Enter accepts the dialog, and the 7 has replaced the "0" instead of making "07".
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
    // Escape both rejects the entry and hides the window.
    QTest::keyClick(&s, Qt::Key_Escape);
    EXPECT_EQ(s.result(), QDialog::Rejected);
    EXPECT_FALSE(s.isVisible());
}

TEST(NumericKeypadDialog, OpacityComesFromTheSetting) {
    // The setting is a percentage: 60 gives 0.6. Zero is outside the accepted range and gives a
    // fully opaque window, not an invisible one.
    EXPECT_DOUBLE_EQ(NumericKeypadDialog(KeypadEntry::Quantity, 1, 60, QSize(1024, 768)).windowOpacity(), 0.6);
    EXPECT_DOUBLE_EQ(NumericKeypadDialog(KeypadEntry::Quantity, 1, 0, QSize(1024, 768)).windowOpacity(), 1.0);
}

// Every key is at least 64 px square with text of 20 px or more on a 768-line screen (more on
// larger ones), no caption is cut, the field shows the start value whole, and the window fits the
// screen. With TAVLO_SCREENSHOT_DIR set the window is drawn onto a screen-sized picture.
TEST(NumericKeypadDialog, IsTouchSizedAtBothScreenSizes) {
    struct ShotCase {
        const char* name;
        KeypadEntry mode;
        double start;
    };
    // The quantity starts from a fraction so that the field has a longer text to fit; the discount
    // covers a mode with many disabled keys.
    const ShotCase modes[] = {{"quantity", KeypadEntry::Quantity, 12.5}, {"discount", KeypadEntry::Discount, 15}};
    for (const QSize screen : {QSize(1024, 768), QSize(1920, 1080)}) {
        for (const ShotCase& m : modes) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromLatin1(m.name)).arg(screen.width()).toStdString());
            // The screen size is passed in, so the layout can be tested for both sizes whatever
            // screen the test platform reports.
            NumericKeypadDialog d(m.mode, m.start, 100, screen);
            d.adjustSize();
            d.show();
            // Pending layout and show events have to be handled first, or the sizes read below
            // might not be the final ones.
            QApplication::processEvents();
            EXPECT_LE(d.width(), screen.width());
            EXPECT_LE(d.height(), screen.height() - 60);  // room for the window's caption bar
            // Limits grow with the screen height. At 768 lines the scale is 1, so 64 and 20 px; at
            // 1080 it is 1.40625, so 90 px for a key and 28 px for its text, fractions dropped.
            const double scale = screen.height() / 768.0;
            const int finger = static_cast<int>(64 * scale);
            const int text = static_cast<int>(20 * scale);
            int keys = 0;
            for (QPushButton* b : d.findChildren<QPushButton*>()) {
                SCOPED_TRACE(b->objectName().toStdString());
                ASSERT_TRUE(b->isVisible());
                ++keys;
                EXPECT_GE(b->width(), finger);
                EXPECT_GE(b->height(), finger);
                EXPECT_GE(QFontInfo(b->font()).pixelSize(), text);
                // A button narrower than its size hint would cut its caption.
                EXPECT_GE(b->width(), b->sizeHint().width());
            }
            // Ten digits, eight extra keys, OK and Cancel. The count also guards the loop above,
            // which would pass without checking anything if no buttons were found.
            EXPECT_EQ(keys, 20);
            // Found by object name, so renaming the label in the dialog breaks this lookup.
            auto* field = d.findChild<QLabel*>(QStringLiteral("EditVCh"));
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->text(), d.keypad().text());
            EXPECT_GE(QFontInfo(field->font()).pixelSize(), text);
            EXPECT_GE(field->width(), field->sizeHint().width());
            EXPECT_GE(field->height(), finger);

            const QString dir = qEnvironmentVariable("TAVLO_SCREENSHOT_DIR");
            if (!dir.isEmpty()) {
                // The window centred on the screen, under a plain caption bar with its title.
                QImage shot(screen, QImage::Format_RGB32);
                shot.fill(QColor(0x5a, 0x6b, 0x7c));
                QPainter p(&shot);
                const int bar = static_cast<int>(30 * scale);
                // Centres the window and its caption bar as one block. The bar is drawn directly
                // above this point, so the window itself sits half a bar lower than the middle.
                const QPoint at((screen.width() - d.width()) / 2, (screen.height() - d.height() + bar) / 2);
                const QRect caption(at.x(), at.y() - bar, d.width(), bar);
                // One pixel larger on each side than bar and window together, which leaves a thin
                // black frame once both are painted over it.
                p.fillRect(QRect(caption.topLeft() - QPoint(1, 1), QSize(d.width() + 2, d.height() + bar + 2)), Qt::black);
                p.fillRect(caption, QColor(0x2f, 0x3b, 0x48));
                QFont f = p.font();
                f.setPixelSize(static_cast<int>(16 * scale));
                p.setFont(f);
                p.setPen(Qt::white);
                p.drawText(caption.adjusted(static_cast<int>(10 * scale), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                           d.windowTitle());
                d.render(&p, at);
                // Painting must be finished before the image is saved.
                p.end();
                QDir().mkpath(dir);
                EXPECT_TRUE(shot.save(QDir(dir).filePath(QStringLiteral("keypad-%1-%2x%3.png")
                                                             .arg(QString::fromLatin1(m.name))
                                                             .arg(screen.width())
                                                             .arg(screen.height()))));
            }
        }
    }
}

}  // namespace
}  // namespace tavlo
