#pragma once
// Open orders in the shared database: STOL rows with their STOLB lines, and the archive STOLBARH.
// Every write that can race another workstation is a compare-and-set on the row's DAT_IZM stamp,
// so a save never overwrites a version it has not seen.

#include "model/Hall.h"
#include "storage/FirebirdConnection.h"

#include <QString>
#include <optional>
#include <span>
#include <vector>

namespace tavlo {

// An open order as the pass first sees it: where it is and which version it is.
struct OrderHead {
    int id = 0;
    int table = -1;  // NOM; -1 when NULL
    int slot = -1;   // ZAK; -1 when NULL
    DateTime stamp = 0;
};

// One STOL row with what the joins name, and its lines in position order.
struct StoredOrder {
    int id = 0;
    int table = -1;
    int slot = -1;
    int comp = 0;
    DateTime created = 0;
    DateTime stamp = 0;
    int billNumber = 0;
    int guests = 0;
    int staffId = 0;
    QString staffName;
    int staffRole = 0;
    int cardHolder = 0;
    QString cardCode;
    int discountPercent = 0;
    double service = 0;
    double advance = 0;
    int delivery = 0;
    DateTime billPrinted = 0;  // DAT_CHEK
    DateTime paid = 0;         // DAT_OPL
    DateTime deleted = 0;      // UDAL_DT
    std::optional<QString> tableNote;  // PRIMSTOL: the table's note; none when NULL
    std::vector<AListStolB> lines;

    bool open() const { return paid <= 0 && deleted <= 0; }
};

// What a save writes into the STOL row (the null rules of the columns are applied here).
struct OrderRowValues {
    int establishment = 1;
    int comp = 0;
    int table = 0;
    int slot = 0;
    int billNumber = 0;
    int guests = 0;
    int staffId = 0;
    DateTime created = 0;
    double gross = 0;     // SUMMA
    int cardHolder = 0;   // IDKL
    int discountPercent = 0;
    double discount = 0;  // SUM_SKID
    double service = 0;   // OBSLUZ
    double total = 0;     // SUM_ITOGO
    double advance = 0;   // AVANS
    int delivery = 0;     // ID_DOST
    bool billCounts = false;  // false: DAT_CHEK is reset to null
    QString tableNote;        // PRIMSTOL
};

// Writes the table's note into the order's row (in the caller's transaction).
void WriteOrderTableNote(FbConnection& db, int id, const QString& note);

// Every open order of the establishment: one cheap statement.
std::vector<OrderHead> ReadOpenOrderHeads(FbConnection& db, int establishment);

// The rows and lines of these orders (closed ones too), read in batches; lines of an order
// without STOLB lines come from STOLBARH. Ids not found are missing from the result.
std::vector<StoredOrder> ReadStoredOrders(FbConnection& db, std::span<const int> ids);

// The lines of one order from STOLB or STOLBARH (`lineTable`), in position order, named from the menu.
std::vector<AListStolB> LoadOrderLines(FbConnection& db, const QString& lineTable, int id);

// The open row of (establishment, table, slot), or 0.
int FindOrderRow(FbConnection& db, int establishment, int table, int slot);

// The following run inside the caller's transaction.

// The row's stamp, or nullopt when there is no such row. `open` tells whether it is still open.
struct RowState {
    DateTime stamp = 0;
    bool open = false;
    int table = -1;
    int slot = -1;
};
std::optional<RowState> ReadRowState(FbConnection& db, int id);

// Inserts a new open row stamped `stamp` and returns its id. A second open row for the same
// table and slot throws FbError with isUniqueViolation().
int InsertOrderRow(FbConnection& db, const OrderRowValues& v, DateTime stamp);

// Updates the row only while it is open and still carries `expected`; true when it did.
bool UpdateOrderRowIf(FbConnection& db, int id, DateTime expected, const OrderRowValues& v, DateTime stamp);

// The stored lines' kitchen marks (DAT_OTM, GOTBL) with their dish, modifier and note.
std::vector<AListStolB> ReadLineMarks(FbConnection& db, int id);

// Replaces the order's STOLB lines by `lines`, positions 0..n-1.
void ReplaceOrderLines(FbConnection& db, int id, std::span<const AListStolB> lines);

enum class CloseKind { Paid, Deleted };
// Closes the open row (DAT_OPL or UDAL_DT = `when`, DAT_IZM = `stamp`) when it still carries
// `expected` (any stamp when nullopt), and moves its lines to STOLBARH. false when the row is
// already closed, gone, or changed since. A payment also writes what the guest paid and who took
// it (`paid`), so the till of that workstation counts the row with what was really taken.
struct PaidAmounts {
    double cash = 0;    // NAL: cash handed over
    double change = 0;  // SDACHA
    int payer = 0;      // COMP_OPL: the workstation that took the money
    // The payment's own reckoning (a discount card may have changed it since the last save).
    double gross = 0;         // SUMMA
    int discountPercent = 0;  // SKIDKA
    double discount = 0;      // SUM_SKID
    double service = 0;       // OBSLUZ
    double total = 0;         // SUM_ITOGO: due
    double advance = 0;       // AVANS
};
bool CloseOrderRow(FbConnection& db, int id, std::optional<DateTime> expected, CloseKind kind, DateTime when,
                   DateTime stamp, const PaidAmounts* paid = nullptr);

// Sets DAT_CHEK (the bill print) on the open row when it still carries `expected`.
bool SetBillPrintTime(FbConnection& db, int id, DateTime expected, DateTime when, DateTime stamp);

// Whether an error means the server or the network is gone (the workstation is offline), as
// opposed to a refused statement.
bool IsConnectionLost(const FbError& e);

}  // namespace tavlo
