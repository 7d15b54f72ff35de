#pragma once
// The fiscal receipt of a paid order slot: which lines go to the registrar, each with its own
// effective discount, the header texts, and payments that never exceed what is registered.

#include "billing/BillTotals.h"
#include "devices/FiscalRegistrar.h"
#include "model/Hall.h"
#include "platform/Clock.h"

#include <QString>
#include <optional>

namespace tavlo {

class Settings;

// The payment's values the receipt needs.
struct FiscalPaymentFacts {
    QString tableName;      // as the bill prints it
    double amountToPay = 0; // due less the prepayment
    double cash = 0;        // cash handed over
    QString contact;        // phone or e-mail, cleaned
    DateTime paidAt = 0;
};

// The discount percent a line is registered with: none for a line excluded from discounts unless
// it has its own, the line's own discount, else the order's. The same rule as the bill's.
int FiscalLinePercent(const AListStolB& line, int orderPercent);

// nullopt when nothing is to be registered: with CheckBox_PechFisRegKasir only the cashier's
// lines are sent, and an order without them gives no receipt (and no service line).
std::optional<FiscalSale> BuildFiscalSale(const AListStol& slot, const BillAmounts& totals, const Settings& s,
                                          const FiscalPaymentFacts& pay);

// The payments of a receipt that registers `registered`: the prepayment first, then the card part
// (amount to pay less cash, never above what is left), then cash, which alone carries the change.
struct FiscalPayments {
    double prepayment = 0;
    double card = 0;
    double cash = 0;
};
FiscalPayments SplitFiscalPayments(double registered, double advance, double amountToPay, double cash, int rounding);

}  // namespace tavlo
