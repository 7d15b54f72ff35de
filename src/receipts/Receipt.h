#pragma once
// The guest's bill and the payment receipt of an order: its print lines, the variables and the
// shown or hidden objects of the receipt document, and the amount to pay.

#include "billing/BillTotals.h"
#include "documents/DocumentData.h"
#include "model/Customers.h"
#include "model/Hall.h"
#include "model/PrintLine.h"
#include "model/Settings.h"

#include <QString>
#include <vector>

namespace tavlo {

struct ReceiptInput {
    const AListStol* slot = nullptr;
    const AListStolK* table = nullptr;
    int tableIndex = 0;
    QString title;  // "TipSchet"; empty: "Счёт №"
    const std::vector<AListKlSkid>* cards = nullptr;
    bool serverMode = false;
    // A paid journal record: its service charge stands as paid.
    bool journalRecord = false;
};

struct Receipt {
    DocumentData data;
    PrintLines lines;
    BillAmounts amounts;
    double toPay = 0;
};

// The receipt of the slot. Card-holder details are filled only where the settings let them be
// printed (card data on with CheckBox_PetDanDK).
Receipt BuildReceipt(const ReceiptInput& in, const Settings& s);

// Bills and receipts are printed at all: a guest receipt printer flag on and copies > 0 (copies 0
// switches them off). A printer flag without a named printer prints on the default queue.
bool BillsEnabled(const Settings& s);
// The bill button's rule: bills enabled and not left to payment.
bool BillButtonVisible(const Settings& s);

}  // namespace tavlo
