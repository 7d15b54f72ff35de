#pragma once
// Cash deposits and withdrawals in the shared database (KASDV), and the rows a workstation's till
// is counted from: its paid orders and its movements since its last day close. Every workstation
// with the same COMP number reads the same rows, so they count the same cash.

#include "model/Cash.h"
#include "storage/FirebirdConnection.h"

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
    // Paid, not deleted orders (Dat, Sum_Itg, Nalich, Sdacha, Avans) and movements (NStol -1, the
    // signed amount in Nalich, Summa and Sum_Itg) after the last close, in time order.
    std::vector<AListKas> records;
};

// Reads only; a database failure throws FbError.
TillRows ReadTillRows(FbConnection& db, int establishment, int comp);

}  // namespace tavlo
