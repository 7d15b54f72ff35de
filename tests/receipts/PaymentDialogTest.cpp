// "Способ оплаты" with real widgets: what the fields show while one is typed, what "Оплатить"
// hands back, the method keys, the fiscal box behind its password, and the fields a till without
// a fiscal registrar does not show.

#include "receipts/ui/PaymentDialog.h"

#include "app/Workstation.h"
#include "model/Settings.h"
#include "platform/Prompts.h"
#include "support/Screenshots.h"
#include "touch/ui/NumericKeypadDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tavlo;

namespace {

using S = SettingId;

PaymentDialogSetup DialogFor(double amount, bool registrar = false, bool mayIgnoreFiscal = false)
{
    PaymentDialogSetup s;
    s.amountToPay = amount;
    s.rounding = kRoundCents;
    s.registrar = registrar;
    s.mayIgnoreFiscal = mayIgnoreFiscal;
    return s;
}

// Replaces the field's text the way a cashier types it: every key edits the field.
void Retype(QLineEdit* field, const char* text)
{
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, QString::fromLatin1(text));
}

struct Shown {
    std::unique_ptr<PaymentDialog> d;
    explicit Shown(const PaymentDialogSetup& setup, std::function<bool()> allowIgnoreFiscal = {})
        : d(std::make_unique<PaymentDialog>(setup, std::move(allowIgnoreFiscal)))
    {
        d->show();
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
    }
    QStringList fields() const
    {
        return {d->cashField()->text(), d->cardField()->text(), d->changeField()->text()};
    }
};

TEST(PaymentDialog, TypedAmountsFillTheOtherFieldsAndSettle)
{
    struct Case {
        const char* name;
        bool card;  // typed into the card field, else the cash field
        const char* typed;
        QStringList shown;  // cash, card, change
        std::optional<Tender> result;  // nullopt: "Оплатить" leaves the dialog open
    };
    const std::vector<Case> cases = {
        {"cash above the amount", false, "1000", {"1000", "", "50.00"}, Tender{1000, 0, 50}},
        {"cash below the amount", false, "300", {"300", "650.00", ""}, Tender{300, 650, 0}},
        {"part on the card", true, "200.5", {"749.50", "200.5", ""}, Tender{749.5, 200.5, 0}},
        {"card above the amount gives no change", true, "1000", {"", "1000", ""}, Tender{0, 950, 0}},
        {"neither field reads as a number", false, "x", {"x", "", ""}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shown s(DialogFor(950));
        QLineEdit* field = c.card ? s.d->cardField() : s.d->cashField();
        Retype(field, c.typed);
        EXPECT_EQ(s.fields(), c.shown);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(s.d->isVisible(), !c.result);
        ASSERT_EQ(s.d->result().has_value(), c.result.has_value());
        if (c.result) {
            EXPECT_EQ(s.d->result()->tender, *c.result);
            EXPECT_TRUE(s.d->result()->fiscal);
        }
    }
}

TEST(PaymentDialog, MethodKeysMoveTheWholeAmountAndAreRemembered)
{
    Shown s(DialogFor(950));
    EXPECT_EQ(s.d->totalField()->text(), QStringLiteral("950.00"));
    // Cash by default: the whole amount in cash, the card at zero, the cursor in the cash field.
    EXPECT_EQ(s.fields(), (QStringList{"950.00", "0.00", ""}));
    EXPECT_EQ(QApplication::focusWidget(), s.d->cashField());

    QTest::keyClick(s.d->cashField(), Qt::Key_F12);
    EXPECT_EQ(s.fields(), (QStringList{"0.00", "950.00", ""}));
    EXPECT_EQ(s.d->lastMethod(), PaymentMethod::Card);
    QTest::mouseClick(s.d->payButton(), Qt::LeftButton);
    ASSERT_TRUE(s.d->result());
    EXPECT_EQ(s.d->result()->tender, (Tender{0, 950, 0}));

    // Shown again with the card last: the card field takes the amount and the cursor.
    PaymentDialogSetup again = DialogFor(400);
    again.lastMethod = PaymentMethod::Card;
    Shown t(again);
    EXPECT_EQ(t.fields(), (QStringList{"0.00", "400.00", ""}));
    EXPECT_EQ(QApplication::focusWidget(), t.d->cardField());
    QTest::keyClick(t.d->cardField(), Qt::Key_F11);
    EXPECT_EQ(t.fields(), (QStringList{"400.00", "0.00", ""}));
    EXPECT_EQ(t.d->lastMethod(), PaymentMethod::Cash);
    QTest::keyClick(t.d->cashField(), Qt::Key_Escape);
    EXPECT_FALSE(t.d->isVisible());
    EXPECT_FALSE(t.d->result());
}

TEST(PaymentDialog, RefusedCardShowsTheFieldsAsLeft)
{
    PaymentDialogSetup setup = DialogFor(950, true, true);
    setup.previous = PaymentDialogResult{Tender{350, 600, 0}, false, QStringLiteral("guest@example.org")};
    Shown s(setup);
    EXPECT_EQ(s.fields(), (QStringList{"350.00", "600.00", ""}));
    EXPECT_FALSE(s.d->fiscalBox()->isChecked());
    EXPECT_EQ(s.d->contactField()->text(), QStringLiteral("guest@example.org"));
}

// The fiscal box asks the password of skipping the registrar; a refusal sets it again.
TEST(PaymentDialog, ClearingFiscalAsksThePassword)
{
    QTemporaryDir home;
    ScriptedPrompter prompter;
    Clock clock;
    Workstation ws(home.path() + QLatin1Char('/'), prompter, clock);
    ws.settings.setFlag(S::Check_IgnorFisReg, true);
    ws.settings.setText(S::Password_IgnorFisReg, QStringLiteral("4321"));
    auto ask = [&ws] { return ws.CheckOperationPassword(ws.GuardOf(GuardedOperation::IgnoreFiscal)); };

    Shown s(DialogFor(950, true, true), ask);
    QCheckBox* fiscal = s.d->fiscalBox();
    ASSERT_TRUE(fiscal->isVisible());
    ASSERT_TRUE(fiscal->isChecked());
    const QString setLook = fiscal->styleSheet();

    prompter.queuePassword(QStringLiteral("1111"));
    QTest::mouseClick(fiscal, Qt::LeftButton);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].kind, QStringLiteral("password"));
    EXPECT_TRUE(fiscal->isChecked());
    EXPECT_EQ(fiscal->styleSheet(), setLook);

    prompter.queuePassword(QStringLiteral("4321"));
    QTest::mouseClick(fiscal, Qt::LeftButton);
    EXPECT_FALSE(fiscal->isChecked());
    EXPECT_NE(fiscal->styleSheet(), setLook);  // red now

    // Setting it again asks nothing.
    prompter.clear();
    QTest::mouseClick(fiscal, Qt::LeftButton);
    EXPECT_TRUE(fiscal->isChecked());
    EXPECT_TRUE(prompter.asked().empty());

    // Cleared, and a contact typed with an apostrophe: both reach the result.
    prompter.queuePassword(QStringLiteral("4321"));
    QTest::mouseClick(fiscal, Qt::LeftButton);
    EXPECT_FALSE(fiscal->isChecked());
    s.d->contactField()->setText(QStringLiteral("  o'neil@example.org "));
    QTest::mouseClick(s.d->payButton(), Qt::LeftButton);
    ASSERT_TRUE(s.d->result());
    EXPECT_FALSE(s.d->result()->fiscal);
    EXPECT_EQ(s.d->result()->contact, QStringLiteral("oneil@example.org"));
}

TEST(PaymentDialog, ContactAndFiscalBoxOnlyWithTheRegistrar)
{
    struct Case {
        bool registrar, mayIgnore;
        bool contact, fiscal;
    };
    const std::vector<Case> cases = {
        {false, false, false, false},
        {false, true, false, false},
        {true, false, true, false},
        {true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "registrar " << c.registrar << ", may ignore " << c.mayIgnore);
        Shown s(DialogFor(100, c.registrar, c.mayIgnore));
        EXPECT_EQ(s.d->contactField()->isVisible(), c.contact);
        EXPECT_EQ(s.d->contactLabel()->isVisible(), c.contact);
        EXPECT_EQ(s.d->fiscalBox()->isVisible(), c.fiscal);
        // A hidden box never skips the fiscal receipt, and a hidden contact is never sent.
        s.d->contactField()->setText(QStringLiteral("guest@example.org"));
        QTest::mouseClick(s.d->payButton(), Qt::LeftButton);
        ASSERT_TRUE(s.d->result());
        EXPECT_TRUE(s.d->result()->fiscal);
        EXPECT_EQ(s.d->result()->contact.isEmpty(), !c.contact);
    }
}

// In touch mode a tap on an amount opens the keypad with the field's value; OK writes it back.
TEST(PaymentDialog, TouchTapTypesOnTheKeypad)
{
    PaymentDialogSetup setup = DialogFor(950);
    setup.touch = true;
    Shown s(setup);
    bool shown = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* k = qobject_cast<NumericKeypadDialog*>(w); k && k->isVisible()) {
                shown = true;
                EXPECT_EQ(k->fieldText(), QStringLiteral("950"));
                for (KeypadKey key : {KeypadKey::Digit1, KeypadKey::Digit0, KeypadKey::Digit0, KeypadKey::Digit0})
                    QTest::mouseClick(k->button(key), Qt::LeftButton);
                QTest::mouseClick(k->button(KeypadKey::Ok), Qt::LeftButton);
                return;
            }
    });
    QTest::mouseClick(s.d->cashField(), Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_EQ(s.fields(), (QStringList{"1000.00", "", "50.00"}));
}

TEST(PaymentDialog, Screenshots)
{
    // Each size as in real use and with simulated devices, when the dialog says it is training.
    for (const QString& mark : {QString(), QStringLiteral("Учебный режим: фискальный регистратор не подключён\n"
                                                         "Учебный режим: платёжный терминал не подключён")})
    for (const QSize screen : {QSize(1024, 768), QSize(1920, 1080)}) {
        QWidget backdrop;
        backdrop.resize(screen);
        QPalette dark = backdrop.palette();
        dark.setColor(QPalette::Window, QColor(0x37, 0x47, 0x4f));
        backdrop.setPalette(dark);
        backdrop.setAutoFillBackground(true);
        PaymentDialogSetup setup = DialogFor(12345.6, true, true);
        setup.trainingMark = mark;
        PaymentDialog d(setup, {}, &backdrop);
        auto* shownMark = d.findChild<QLabel*>(QStringLiteral("TrainingMark"));
        EXPECT_EQ(shownMark != nullptr, !mark.isEmpty());
        if (shownMark) {
            EXPECT_EQ(shownMark->text(), mark);
        }
        d.setWindowFlags(Qt::Widget);
        QPalette light = d.palette();
        light.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
        d.setPalette(light);
        d.setAutoFillBackground(true);
        d.adjustSize();
        d.move((screen.width() - d.width()) / 2, (screen.height() - d.height()) / 2);
        backdrop.show();
        d.show();
        Retype(d.cashField(), "15000");
        // Everything fits the smaller screen and every control is big enough for a finger.
        EXPECT_LE(d.width(), screen.width());
        EXPECT_LE(d.height(), screen.height());
        for (QWidget* w : std::initializer_list<QWidget*>{d.cashButton(), d.cardButton(), d.payButton(), d.cancelButton(),
                                                         d.cashField(), d.cardField(), d.fiscalBox()})
            EXPECT_GE(w->height(), 48) << w->objectName().toStdString();
        tavlo::test::SaveScreenshot(&backdrop, QStringLiteral("payment-dialog-%1%2x%3")
                                                   .arg(mark.isEmpty() ? QString() : QStringLiteral("training-"))
                                                   .arg(screen.width())
                                                   .arg(screen.height()));
    }
}

}  // namespace
