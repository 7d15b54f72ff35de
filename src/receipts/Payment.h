#pragma once
// The arithmetic of a payment, computed on copies: the paid amounts, how the tendered cash and
// card split, whether to ask for a receipt, and the cash-journal record with its history copy.
// Nothing here touches the hall, the journal or a device.

#include "billing/BillTotals.h"
#include "model/Cash.h"
#include "model/Customers.h"
#include "model/Hall.h"

#include <QString>
#include <optional>

namespace tavlo {

class Settings;

// One payment while it runs. `slot` is a copy of the order slot with the payment's changes;
// `card` a copy of the discount card when the order has one. The workstation takes both over
// only when the payment is committed.
struct PaymentDraft {
    DateTime paidAt = 0;
    BillAmounts amounts;     // gross, net, excluded, discount, service, due
    double quantitySum = 0;  // RoundQuantity of the running sum of the quantities
    AListStol slot;
    std::optional<AListKlSkid> card;
    double amountToPay = 0;  // due less the slot's prepayment
    double cash = 0;         // cash handed over
    double change = 0;
    bool fiscal = true;      // print the fiscal receipt
    QString contact;         // phone or e-mail for an electronic fiscal receipt

    // The card part: what cash does not cover, never more than the amount to pay.
    double cardPart(int rounding) const;
};

// The payment of `slot` at `paidAt`: amounts as the bill computes them, the whole amount to pay
// in cash and no change (what a payment without the dialog takes).
PaymentDraft StartPayment(const AListStol& slot, const Settings& s, DateTime paidAt);

// The amounts again after the slot's prepayment or discount changed (discount card effects).
void RecomputePayment(PaymentDraft& d, const Settings& s);

// The tender typed into the payment dialog. Each field is nullopt when empty or unreadable.
// The cash field wins; without it the cash is what the card leaves of the amount. Change comes
// only from cash and the card never pays more than the amount; nullopt when neither field reads.
struct Tender {
    double cash = 0;
    double card = 0;
    double change = 0;

    bool operator==(const Tender&) const = default;
};
std::optional<Tender> SettleTender(double amountToPay, std::optional<double> cashField,
                                   std::optional<double> cardField, int rounding);

// The dialog's coupled fields: what the other fields show after one was typed (nullopt: empty).
struct TenderFields {
    std::optional<double> other;   // the card field after typing cash, the cash field after typing card
    std::optional<double> change;
};
TenderFields CoupleFromCash(double amountToPay, std::optional<double> cash, int rounding);
TenderFields CoupleFromCard(double amountToPay, std::optional<double> card, int rounding);

// Whether the payment asks "Перед оплатой не происходила печать чека. Печатать?": not when a
// bill was printed and no change is due, not when the receipt is always printed at payment, not
// without a guest receipt printer.
bool ReceiptQuestionNeeded(const PaymentDraft& d, const Settings& s);

// Who the journal record names: the staff picker's selection when staff are attributed.
struct PaymentStaff {
    bool picked = false;
    QString name;
    std::uint8_t role = 1;
    std::int32_t id = 0;
};

// The cash-journal record of the payment. The slot's lines move into it (`lines`).
AListKas PaymentRecord(const PaymentDraft& d, int tableIndex, const PaymentStaff& staff, bool serverMode,
                       std::vector<AListStolB> lines);

// The order-history copy: its own lines, each named in the menu's own language.
AListKas HistoryCopy(const AListKas& record);

// Cleans a typed phone or e-mail as names are cleaned (apostrophes removed, trimmed).
QString CleanContact(const QString& text);

}  // namespace tavlo
