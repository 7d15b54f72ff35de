#pragma once
// "Оплачено": the payment of an order slot, bound to the workstation. Every effect is computed on
// copies (the slot, the discount card) and taken over only once the order is closed: in server
// mode that is the closing of its database row, in one transaction with the card authorisation,
// so two workstations can never both take the money for one order. Any cancel before that point
// leaves the order, the till and the card exactly as they were.

#include "app/KitchenDesk.h"
#include "app/Startup.h"
#include "app/Workstation.h"
#include "receipts/Payment.h"

#include <functional>
#include <optional>

namespace tavlo {

inline constexpr int kLogCodePaid = 37;  // "№" + bill number, the amount due

// What the payment dialog returns.
struct PaymentChoice {
    Tender tender;
    bool fiscal = true;  // print the fiscal receipt
    QString contact;     // phone or e-mail for the electronic receipt
};

// The payment dialog for the draft; `previous` is what was chosen the last time it was shown
// (the card was refused). nullopt: cancelled.
using ChoosePayment =
    std::function<std::optional<PaymentChoice>(const PaymentDraft& draft, const std::optional<PaymentChoice>& previous)>;

struct PayHooks {
    ChoosePayment choose;  // unset: cash for the whole amount, as without the dialog
    std::function<void()> beep;
    // Steps that belong to the discount cards and the receipt mail. discountCard works on the
    // draft's copies (the card and the slot's prepayment and discount) before the amount to pay
    // is fixed; receiptMail runs after the payment is recorded.
    std::function<void(PaymentDraft&)> discountCard;
    std::function<void(const PaymentDraft&, const AListKas&)> receiptMail;
};

enum class PayOutcome : std::uint8_t {
    Paid,
    Refused,          // a password, the staff member, or the receipt password said no
    Empty,            // no lines
    Cancelled,        // the dialog or the receipt question was cancelled
    PaidElsewhere,    // another workstation paid or deleted the order first
    NotClosed,        // the database did not take the close: nothing recorded
};

struct PayResult {
    PayOutcome outcome = PayOutcome::Empty;
    double due = 0;
    double toPay = 0;
    double cash = 0;
    double card = 0;
    double change = 0;
    int bill = 0;
};

// The payment of slot `slot` of `table`. `steps` saves the files (hall, history, settings).
PayResult PayOrder(Workstation& ws, int table, int slot, OrderPickers pickers, StartupSteps& steps,
                   const PayHooks& hooks);

}  // namespace tavlo
