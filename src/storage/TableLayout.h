#pragma once
// Table positions of the hall scheme in the shared database (table NAZNOB): one row per table of
// an establishment. Rows only; the screen limits belong to the hall code.

#include "storage/FirebirdConnection.h"

#include <vector>

namespace tavlo {

struct TableLayoutRow {
    int table = 0;  // STOL: table index from 0
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const TableLayoutRow&) const = default;
};

// "select STOL, LEFTT, TOP, WIDTH, HEIGHT from NAZNOB where ID_ZAV=<establishment>".
std::vector<TableLayoutRow> ReadTableLayout(FbConnection& db, int establishmentId);
// The row of this table is updated, or inserted when there is none, in one transaction.
void WriteTableLayout(FbConnection& db, int establishmentId, const TableLayoutRow& row);

}  // namespace tavlo
