#pragma once
// "Печать Чека": the guest's bill of the current order on the guest receipt printers, bound to the
// workstation (password, the save to the shared database, the bill number, the staff member and
// the guest count).

#include "app/KitchenDesk.h"
#include "app/Workstation.h"

#include "documents/DocumentData.h"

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

// A filled receipt document on the guest receipt printers in use (Button_PrinterOb,
// Button_PrinterOb2), each with the configured copies, on the hall's or the delivery's receipt
// template. Nothing is shown: the caller tells the user what failed.
struct ReceiptPrintResult {
    int printed = 0;       // printers that took it
    QStringList failures;  // one text per printer that did not
};
ReceiptPrintResult PrintOnGuestPrinters(Workstation& ws, const DocumentData& data, bool delivery);

// The bill of slot `slot` of `table`. The staff and guest checks come before the save and the bill
// number, so a refused print consumes no number.
BillPrintResult PrintBill(Workstation& ws, int table, int slot, OrderPickers pickers = {},
                          std::function<void()> beep = {});

}  // namespace tavlo
