#pragma once
// The slip of a cash deposit or withdrawal: the hall receipt document filled with the movement
// instead of an order (no table, no bill number, no discount, card or service lines).

#include "documents/DocumentData.h"
#include "model/Cash.h"
#include "model/PrintLine.h"
#include "model/Settings.h"
#include "platform/Clock.h"

namespace tavlo {

struct CashMovementSlip {
    DocumentData data;
    PrintLines lines;
};

// `record`: a movement made by MakeCashMovement; `now`: the printing time.
CashMovementSlip BuildCashMovementSlip(const AListKas& record, const Settings& s, DateTime now);

// An amount as the slip prints it: plain, up to 15 significant digits, "." as the decimal point.
QString SlipAmountText(double amount);

}  // namespace tavlo
