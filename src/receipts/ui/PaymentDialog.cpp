/*
 * Shows the amount to pay and lets the operator split it between cash and card. The constructor
 * builds the widgets and fills them from the setup, either with an earlier attempt or with the
 * whole amount on one method. Typing in one amount field recomputes the other and the change
 * through the Couple functions. Paying reads the fields again, settles them with SettleTender and
 * stores the result before closing. Ask wraps this in a modal call and hands back the result and
 * the last method pressed.
 */
#include "receipts/ui/PaymentDialog.h"

#include "billing/Money.h"
#include "i18n/TextIds.h"
#include "i18n/Texts.h"
#include "model/Settings.h"
#include "touch/ui/NumericKeypadDialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tavlo {

namespace {

using S = SettingId;

// Sizes in pixels, shared by the helpers that build the fields, buttons and labels.
constexpr int kTouchHeight = 64;
constexpr int kTextPixels = 22;
constexpr int kAmountPixels = 34;
constexpr int kFieldWidth = 300;
constexpr int kButtonWidth = 240;

// A tap anywhere on the coloured box toggles it, not only on its mark and caption.
class TouchCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // Qt asks this for mouse presses and releases alike, so the whole rectangle counts for both
    // halves of a click.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// The amount as the fields show it; an empty text for a field the coupling leaves empty.
QString FieldText(std::optional<double> v, int rounding)
{
    return v ? MoneyText(*v, rounding) : QString();
}

}  // namespace

// Fills only what the settings decide. The key sound, last method, previous result and training
// mark keep their defaults, and the caller must set them before building the dialog, which takes
// its own copy.
PaymentDialogSetup PaymentDialogSetup::FromSettings(const Settings& s, double amountToPay)
{
    PaymentDialogSetup d;
    d.amountToPay = amountToPay;
    d.rounding = PriceRounding(s);
    d.registrar = s.flag(S::Check_IspFisReg);
    d.mayIgnoreFiscal = s.flag(S::Check_RazrIgnorFisReg);
    d.touch = s.flag(S::CheckBox_IspSensor);
    d.keypadOpacity = static_cast<int>(s.integer(S::SpinEdit_ProzKl));
    return d;
}

PaymentDialog::PaymentDialog(const PaymentDialogSetup& setup, std::function<bool()> allowIgnoreFiscal, QWidget* parent)
    : QDialog(parent), setup_(setup), allowIgnoreFiscal_(std::move(allowIgnoreFiscal)), lastMethod_(setup.lastMethod)
{
    setObjectName(QStringLiteral("TAForm14"));
    setWindowTitle(Tx(kTextPaymentMethod));
    QFont text = font();
    text.setPixelSize(kTextPixels);
    setFont(text);
    QFont amount = text;
    amount.setPixelSize(kAmountPixels);
    amount.setBold(true);

    auto amountField = [&](const char* name, bool readOnly) {
        auto* e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(name));
        e->setFont(amount);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setMinimumSize(kFieldWidth, kTouchHeight);
        e->setReadOnly(readOnly);
        // Focus stays among the fields that can be typed into.
        if (readOnly)
            e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumSize(kButtonWidth, kTouchHeight);
        // Push buttons in a dialog are auto-default unless told otherwise. Switching that off
        // leaves Enter to the pay button, made the default below; having no focus, a pressed
        // button also leaves the cursor in its field.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    auto label = [&](const QString& caption) {
        auto* l = new QLabel(caption);
        l->setMinimumHeight(kTouchHeight);
        return l;
    };

    total_ = amountField("Edit_Summa", true);
    cash_ = amountField("Edit_Nal", false);
    card_ = amountField("Edit_Elektr", false);
    change_ = amountField("Edit_Sdacha", true);
    contact_ = new QLineEdit;
    contact_->setObjectName(QStringLiteral("Edit_Kontakt"));
    contact_->setMinimumSize(kFieldWidth, kTouchHeight);
    contact_->setMaxLength(100);
    cashButton_ = button("Button_Nal", Tx(kTextCash));
    cardButton_ = button("Button_Elektr", Tx(kTextCashless));
    pay_ = button("Button_Opl", Tx(kTextPay));
    cancel_ = button("Button_Otmena", Tx(kTextCancel));
    pay_->setDefault(true);
    QFont payFont = text;
    payFont.setBold(true);
    pay_->setFont(payFont);

    fiscal_ = new TouchCheckBox(Tx(kTextFiscal));
    fiscal_->setObjectName(QStringLiteral("Check_Fiskal"));
    fiscal_->setChecked(true);
    fiscal_->setMinimumHeight(kTouchHeight);
    fiscal_->setFocusPolicy(Qt::NoFocus);
    contactLabel_ = label(Tx(kTextPhone) + QStringLiteral(" / E-mail"));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    int row = 0;
    grid->addWidget(label(Tx(kTextToPay)), row, 0);
    grid->addWidget(total_, row++, 1);
    grid->addWidget(cashButton_, row, 0);
    grid->addWidget(cash_, row++, 1);
    grid->addWidget(cardButton_, row, 0);
    grid->addWidget(card_, row++, 1);
    grid->addWidget(label(Tx(kTextChangeGiven)), row, 0);
    grid->addWidget(change_, row++, 1);
    grid->addWidget(contactLabel_, row, 0);
    grid->addWidget(contact_, row++, 1);
    grid->addWidget(fiscal_, row++, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(pay_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(16);
    if (!setup_.trainingMark.isEmpty()) {
        auto* mark = new QLabel(setup_.trainingMark);
        mark->setObjectName(QStringLiteral("TrainingMark"));
        mark->setWordWrap(true);
        mark->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; font-size: 14pt; }"));
        layout->addWidget(mark);
    }
    // This gives the widgets in the grid the dialog as their parent. It must come before the
    // setVisible calls below, since a widget without a parent would open as a window of its own.
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Without a registrar there is nothing to send an electronic receipt through; the fiscal
    // receipt may be skipped only where that is allowed at all.
    contact_->setVisible(setup_.registrar);
    contactLabel_->setVisible(setup_.registrar);
    fiscal_->setVisible(setup_.registrar && setup_.mayIgnoreFiscal);
    paintFiscal();

    total_->setText(MoneyText(setup_.amountToPay, setup_.rounding));
    // An earlier attempt is shown with its own split; without one the whole amount goes to the
    // starting method.
    if (setup_.previous) {
        const PaymentDialogResult& p = *setup_.previous;
        showFields(MoneyText(p.tender.cash, setup_.rounding), MoneyText(p.tender.card, setup_.rounding),
                   p.tender.change >= 0.01 ? MoneyText(p.tender.change, setup_.rounding) : QString());
        // The box may come back unticked only where the operator can see it; a hidden one stays
        // ticked.
        fiscal_->setChecked(p.fiscal || !(setup_.registrar && setup_.mayIgnoreFiscal));
        contact_->setText(p.contact);
        // setChecked does not emit clicked, so the colour has to be renewed by hand.
        paintFiscal();
    } else {
        wholeAmountTo(lastMethod_);
    }
    QLineEdit* first = lastMethod_ == PaymentMethod::Cash ? cash_ : card_;
    first->setFocus();
    // With the text selected, the first key typed replaces the amount instead of adding to it.
    first->selectAll();

    // textEdited reports only what the user types, not setText. With textChanged the two fields
    // would set each other off in turn.
    connect(cash_, &QLineEdit::textEdited, this, [this] { cashTyped(); });
    connect(card_, &QLineEdit::textEdited, this, [this] { cardTyped(); });
    connect(cashButton_, &QPushButton::clicked, this, [this] { wholeAmountTo(PaymentMethod::Cash); });
    connect(cardButton_, &QPushButton::clicked, this, [this] { wholeAmountTo(PaymentMethod::Card); });
    connect(pay_, &QPushButton::clicked, this, [this] { payPressed(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // clicked, unlike toggled, stays silent when code changes the box, so restoring it does not
    // ask for the password again.
    connect(fiscal_, &QCheckBox::clicked, this, [this](bool on) { fiscalClicked(on); });
    auto* f11 = new QShortcut(QKeySequence(Qt::Key_F11), this);
    // The keys go through the button's own click, so they do exactly what a press does.
    connect(f11, &QShortcut::activated, cashButton_, &QPushButton::click);
    auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    connect(f12, &QShortcut::activated, cardButton_, &QPushButton::click);
    // Without touch the fields keep the ordinary mouse handling, and a click just places the
    // cursor.
    if (setup_.touch) {
        cash_->installEventFilter(this);
        card_->installEventFilter(this);
    }
}

// Sets the texts without starting the coupling, so the caller must pass three values that fit
// together.
void PaymentDialog::showFields(const QString& cash, const QString& card, const QString& change)
{
    cash_->setText(cash);
    card_->setText(card);
    change_->setText(change);
}

// The other field gets a written zero, not an empty text, and any change shown before is cleared.
// The method is remembered at once, so it reaches Ask's caller even if the dialog is then
// cancelled.
void PaymentDialog::wholeAmountTo(PaymentMethod m)
{
    const QString whole = MoneyText(setup_.amountToPay, setup_.rounding);
    const QString zero = MoneyText(0, setup_.rounding);
    if (m == PaymentMethod::Cash)
        showFields(whole, zero, QString());
    else
        showFields(zero, whole, QString());
    lastMethod_ = m;
}

// For 1000 to pay, typing 400 puts 600 in the card field; typing 1200 empties it and shows 200
// change. Text that does not read as a number empties both. The cash field is not reformatted, so
// the cursor stays put while typing.
void PaymentDialog::cashTyped()
{
    const TenderFields f = CoupleFromCash(setup_.amountToPay, ParseAmount(cash_->text()), setup_.rounding);
    card_->setText(FieldText(f.other, setup_.rounding));
    change_->setText(FieldText(f.change, setup_.rounding));
}

// Mirrors cashTyped, except that CoupleFromCard leaves the change unset, so the change field is
// emptied here every time.
void PaymentDialog::cardTyped()
{
    const TenderFields f = CoupleFromCard(setup_.amountToPay, ParseAmount(card_->text()), setup_.rounding);
    cash_->setText(FieldText(f.other, setup_.rounding));
    change_->setText(FieldText(f.change, setup_.rounding));
}

void PaymentDialog::fiscalClicked(bool on)
{
    // Qt has already switched the box when this runs, so a refusal must tick it again. Ticking it
    // on asks nothing.
    if (!on && allowIgnoreFiscal_ && !allowIgnoreFiscal_()) {
        const QSignalBlocker block(fiscal_);
        fiscal_->setChecked(true);
    }
    paintFiscal();
}

// Nothing is connected to the box's state, so whoever changes it must call this afterwards.
void PaymentDialog::paintFiscal()
{
    // Green while the fiscal receipt will print, red when it is skipped: hard to miss at the till.
    const char* colour = fiscal_->isChecked() ? "#2e7d32" : "#c62828";
    fiscal_->setStyleSheet(QStringLiteral("QCheckBox { background: %1; color: white; padding: 6px 12px; "
                                          "border-radius: 6px; font-weight: bold; }"
                                          "QCheckBox::indicator { width: 32px; height: 32px; }")
                               .arg(QLatin1String(colour)));
}

void PaymentDialog::payPressed()
{
    // Both fields are read, but the cash field wins if it holds a number. If neither does, the
    // dialog stays open and no result is stored.
    const std::optional<Tender> t =
        SettleTender(setup_.amountToPay, ParseAmount(cash_->text()), ParseAmount(card_->text()), setup_.rounding);
    if (!t)
        return;
    PaymentDialogResult r;
    r.tender = *t;
    // Where skipping is not on offer, the receipt counts as wanted whatever the box says.
    r.fiscal = fiscal_->isChecked() || !(setup_.registrar && setup_.mayIgnoreFiscal);
    if (setup_.registrar)
        r.contact = CleanContact(contact_->text());
    // Stored before accept(), which closes the dialog and lets exec() return to Ask.
    result_ = r;
    accept();
}

bool PaymentDialog::eventFilter(QObject* obj, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease && (obj == cash_ || obj == card_)) {
        // The cast is sound because obj was just compared with the two line edits. Returning true
        // keeps the release from the field itself.
        askOnKeypad(static_cast<QLineEdit*>(obj));
        return true;
    }
    return QDialog::eventFilter(obj, e);
}

void PaymentDialog::askOnKeypad(QLineEdit* field)
{
    // An empty or unreadable field starts the keypad at zero.
    const double start = ParseAmount(field->text()).value_or(0);
    const std::optional<double> v = AskKeypadNumber(this, KeypadEntry::Plain, start, setup_.keypadOpacity, setup_.keyBeep);
    // No number from the keypad leaves all the fields as they were.
    if (!v)
        return;
    field->setText(MoneyText(RoundMoney(*v, setup_.rounding), setup_.rounding));
    // setText does not emit textEdited, so the coupling is called here, as if the rounded number
    // had been typed.
    if (field == cash_)
        cashTyped();
    else
        cardTyped();
}

// The dialog starts with setup.lastMethod; the lastMethod argument is only written, not read.
std::optional<PaymentDialogResult> PaymentDialog::Ask(const PaymentDialogSetup& setup, std::function<bool()> allowIgnoreFiscal,
                                                      PaymentMethod& lastMethod, QWidget* parent)
{
    PaymentDialog d(setup, std::move(allowIgnoreFiscal), parent);
    d.exec();
    lastMethod = d.lastMethod();
    // This is the class's own result(), which hides the one of QDialog. It is empty unless
    // payPressed settled a split, so the return code of exec() is not needed. The value is copied
    // out before the dialog is destroyed.
    return d.result();
}

}  // namespace tavlo
