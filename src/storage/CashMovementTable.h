#pragma once
// Cash deposits and withdrawals in the shared database (KASDV), and the rows a workstation's till
// is counted from: its paid orders and its movements since its last day close. Every workstation
// with the same COMP number reads the same rows, so they count the same cash.

#include "model/Cash.h"
#include "storage/FirebirdConnection.h"

#include <set>
#include <utility>
#include <vector>

namespace tavlo {

// Version of the companion stock-keeping application in COMPI.VERS: its day closes close every
// workstation's till.
inline constexpr int kStockAppVersion = 213;

// Stores a movement (signed amount: negative for a withdrawal) and returns its row id. A database
// failure throws FbError; nothing is stored then.
int InsertCashMovement(FbConnection& db, int establishment, int comp, DateTime when, double signedAmount,
                       const QString& caption);

struct TillRows {
    // Closing time of the till's last day close: the newest ZAKDEN row of the workstation, or the
    // establishment's newest when a companion stock application wrote it later; 0 when none.
    DateTime lastClose = 0;
    // The orders this workstation took the money of (COMP_OPL; rows paid before that was recorded
    // count for the workstation that created them), paid and not deleted, and its movements
    // (NStol -1, the signed amount in Nalich, Summa and Sum_Itg, ID the KASDV row) after the last
    // close, in time order. A paid order is a journal record as the payment made it: ID the STOL
    // row, table, bill, guests, discount, service, prepayment, cash, change and the amounts, with
    // its staff member and card code and its lines from STOLBARH when `withLines` was asked.
    std::vector<AListKas> records;
};

// Reads only; a database failure throws FbError.
TillRows ReadTillRows(FbConnection& db, int establishment, int comp, bool withLines = false);

// What the database holds of the takings dated `since` or later: the paid orders of the
// establishment by (bill number, payment time) and the movements of the till `comp` by (time,
// amount). A journal record is told from one the database never took by these: the hall file
// keeps no row ids.
struct StoredTakings {
    std::set<std::pair<int, double>> bills;
    std::set<std::pair<double, double>> movements;
};
StoredTakings ReadStoredTakings(FbConnection& db, int establishment, int comp, DateTime since);

}  // namespace tavlo
