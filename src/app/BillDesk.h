#pragma once
// "Печать Чека": the guest's bill of the current order on the guest receipt printers, bound to the
// workstation (password, the save to the shared database, the bill number, the staff member and
// the guest count).

#include "app/KitchenDesk.h"
#include "app/Workstation.h"
#include "documents/Layout.h"
#include "documents/Template.h"

#include <QStringList>

#include <functional>

namespace tavlo {

inline constexpr int kLogCodeBillPrinted = 34;  // "№" + bill number, the amount to pay

enum class BillPrintOutcome : std::uint8_t {
    Printed,     // at least one printer took the bill; the slot shows it as printed
    Nothing,     // no lines, or no guest receipt printer in use
    Refused,     // password, staff member, guest count or the database save said no
    NotPrinted,  // no printer took it; the waiter was told which and why
};

struct BillPrintResult {
    BillPrintOutcome outcome = BillPrintOutcome::Nothing;
    double toPay = 0;
};

// The guest receipt template: the hall's or the delivery's file (the setting is dropped when its
// file is gone), else the built-in one.
Template ReceiptTemplate(Workstation& ws, bool delivery);

// A receipt on the guest receipt printers (CheckBox_COb / CheckBox_COb2) with the configured
// copies; the waiter is told which printer did not take it and why.
struct GuestPrintResult {
    int printed = 0;  // printers that took it
    QStringList failures;
};
GuestPrintResult PrintOnGuestPrinters(Workstation& ws, const LaidOutDocument& doc);

// The bill of slot `slot` of `table`. The staff and guest checks come before the save and the bill
// number, so a refused print consumes no number.
BillPrintResult PrintBill(Workstation& ws, int table, int slot, OrderPickers pickers = {},
                          std::function<void()> beep = {});

}  // namespace tavlo
