#pragma once
// "Способ оплаты": how the amount to pay splits between cash and card, the change, the guest's
// phone or e-mail for an electronic receipt and whether the fiscal receipt is printed. The split
// rules live in receipts/Payment.h; this only shows them and reads the fields. Sized for a finger.

#include "receipts/Payment.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavlo {

class Settings;

enum class PaymentMethod : std::uint8_t { Cash, Card };

// What "Оплатить" hands back.
struct PaymentDialogResult {
    Tender tender;
    bool fiscal = true;
    QString contact;  // cleaned
};

struct PaymentDialogSetup {
    double amountToPay = 0;
    int rounding = 0;
    bool registrar = false;        // Check_IspFisReg: the contact field and the fiscal box
    bool mayIgnoreFiscal = false;  // Check_RazrIgnorFisReg: the fiscal box
    bool touch = false;            // CheckBox_IspSensor: a tap on an amount opens the keypad
    int keypadOpacity = 100;       // SpinEdit_ProzKl
    std::function<void()> keyBeep;  // each key of the keypad, when sounds are on
    PaymentMethod lastMethod = PaymentMethod::Cash;
    // The fields as they were left the last time (the card was refused): shown again.
    std::optional<PaymentDialogResult> previous;
    // Shown above the amounts while training devices stand in for the real ones; empty: none.
    QString trainingMark;

    static PaymentDialogSetup FromSettings(const Settings& s, double amountToPay);
};

class PaymentDialog : public QDialog {
    Q_OBJECT
public:
    // `allowIgnoreFiscal` asks the password that lets the fiscal receipt be skipped; unset: allowed.
    PaymentDialog(const PaymentDialogSetup& setup, std::function<bool()> allowIgnoreFiscal, QWidget* parent = nullptr);

    // After "Оплатить"; nullopt while open or when cancelled.
    const std::optional<PaymentDialogResult>& result() const { return result_; }
    // The method of the last "Наличные" / "Безналичные" press (or the one it started with).
    PaymentMethod lastMethod() const { return lastMethod_; }

    QLineEdit* totalField() const { return total_; }
    QLineEdit* cashField() const { return cash_; }
    QLineEdit* cardField() const { return card_; }
    QLineEdit* changeField() const { return change_; }
    QLineEdit* contactField() const { return contact_; }
    QLabel* contactLabel() const { return contactLabel_; }
    QCheckBox* fiscalBox() const { return fiscal_; }
    QPushButton* cashButton() const { return cashButton_; }
    QPushButton* cardButton() const { return cardButton_; }
    QPushButton* payButton() const { return pay_; }
    QPushButton* cancelButton() const { return cancel_; }

    // "Наличные" / "Безналичные": the whole amount on that method.
    void wholeAmountTo(PaymentMethod m);
    // "Оплатить": closes with the settled split unless neither amount reads as a number.
    void payPressed();

    // Modal; nullopt when cancelled. `lastMethod` is updated by the method buttons either way.
    static std::optional<PaymentDialogResult> Ask(const PaymentDialogSetup& setup, std::function<bool()> allowIgnoreFiscal,
                                                  PaymentMethod& lastMethod, QWidget* parent);

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    void cashTyped();
    void cardTyped();
    void fiscalClicked(bool on);
    void paintFiscal();
    void showFields(const QString& cash, const QString& card, const QString& change);
    void askOnKeypad(QLineEdit* field);

    PaymentDialogSetup setup_;
    std::function<bool()> allowIgnoreFiscal_;
    PaymentMethod lastMethod_;
    std::optional<PaymentDialogResult> result_;

    QLineEdit* total_ = nullptr;
    QLineEdit* cash_ = nullptr;
    QLineEdit* card_ = nullptr;
    QLineEdit* change_ = nullptr;
    QLineEdit* contact_ = nullptr;
    QLabel* contactLabel_ = nullptr;
    QCheckBox* fiscal_ = nullptr;
    QPushButton* cashButton_ = nullptr;
    QPushButton* cardButton_ = nullptr;
    QPushButton* pay_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace tavlo
