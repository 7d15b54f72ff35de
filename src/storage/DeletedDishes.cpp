/*
 * Appends a deleted-dish record to UDALBL, with InsertWithNextId running the statement and the
 * callback supplying its values.
 */
#include "storage/DeletedDishes.h"

#include "storage/FirebirdQuery.h"

namespace tavlo {

void InsertDeletedDish(FbConnection& db, const AListUdalBl& record)
{
    // The coalesce gives the first row of an empty table ID 1. Bind positions 0 to 3 follow :f0 to
    // :f3.
    InsertWithNextId(db,
                     QStringLiteral("insert into UDALBL (ID, STOL, NCHET, ID_BL, PRIM) "
                                    "select coalesce(max(ID), 0) + 1, :f0, :f1, :f2, :f3 from UDALBL"),
                     [&](FbQuery& q) {
                         q.bind(0, static_cast<int>(record.Stol));
                         q.bind(1, static_cast<int>(record.NChet));
                         q.bind(2, static_cast<int>(record.ID));
                         q.bind(3, record.Prim);
                     });
}

}  // namespace tavlo
