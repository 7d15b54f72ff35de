#pragma once
// The day-close spreadsheet: an .xlsx workbook written into the close-and-reports folder of the
// user's documents, a fixed layout of the close's figures, the staff rows and the deleted dishes.

#include "model/Cash.h"
#include "model/Deletions.h"

#include <QString>
#include <vector>

namespace tavlo {

// One staff row of "Заказы по работникам".
struct StaffSalesRow {
    QString name;
    double orders = 0;
    int guests = 0;
    double amount = 0;
};

struct DayCloseSheetInput {
    AListZDen close;
    QString establishment;              // Edit_Name_Zavd
    bool splitPayments = false;         // CheckBox_IspSposOpl: cash and card told apart
    std::vector<StaffSalesRow> staff;   // empty: no staff section
    std::vector<AListUdalBl> deleted;   // the deleted dishes of the closed period
    int rounding = 1;
    QString currencySuffix;             // CurrencySuffix: " руб" or empty
    bool copy = false;                  // shown again: the file name gets "_copy"
    QString notice;                     // a mark above the figures (training devices), empty: none
};

// The period text of the report: "hh:nn  <long date> - hh:nn  <long date>", empty when the start
// is no real date.
QString DayClosePeriodText(DateTime start, DateTime end);

// "Закрыл кассу: ..." etc. are interface texts; the folder is <documents>/<"Закрытие кассы и
// Отчёты"> <program title>.
QString DayCloseFolderName();
// The file name of a close: the cash day, the shift from the second shift on (each close of a day
// keeps its own file), "_copy" when shown again.
QString DayCloseFileName(std::int32_t cashDay, int shift, bool copy);

struct SheetPlace {
    QString documentsFolder;  // empty: the user's documents folder
    QString desktopFolder;    // empty: the user's desktop; a shortcut is made only when it exists
};

struct SheetResult {
    bool ok = false;
    QString path;   // the file written
    QString error;
};

// Creates the folder when missing (with a desktop link to it), writes the workbook beside its
// final name and renames it into place. A close never replaces the file of another close: when
// its name is taken (the list of closes was cleared, say) it gets " (2)", " (3)" ... A copy
// replaces the earlier copy.
SheetResult WriteDayCloseSheet(const DayCloseSheetInput& in, const SheetPlace& place = {});

}  // namespace tavlo
