/*
 * Reads and writes day closes in ZAKDEN, one workstation's at a time. LoadClosedShifts supplies
 * the list that CheckCloseDate walks, and InsertDayCloseRow adds the row a later load will find.
 */
#include "cash/DayCloseRows.h"

#include "storage/FirebirdConnection.h"
#include "storage/FirebirdQuery.h"

namespace tavlo {

std::vector<ClosedShift> LoadClosedShifts(FbConnection& db, int comp)
{
    std::vector<ClosedShift> out;
    // The order matters to CheckCloseDate, where the first refusing close decides; ID settles
    // equal closing times.
    FbQuery q(db, QStringLiteral("select KASDEN, SMENA from ZAKDEN where COMP = :f0 order by VREMZKR, ID"));
    q.bind(0, comp);
    q.open();
    for (; !q.eof(); q.next())
        out.push_back({q.asInt(QStringLiteral("KASDEN")), q.asInt(QStringLiteral("SMENA"))});
    q.close();
    return out;
}

void InsertDayCloseRow(FbConnection& db, int comp, int establishment, const AListZDen& close)
{
    // Two workstations closing at once may take the same id: the loser tries again.
    InsertWithNextId(db,
                     QStringLiteral("insert into ZAKDEN (ID, ID_ZAV, COMP, KASDEN, SMENA, VREMZKR, SUMMA) "
                                    "select coalesce(max(ID), 0) + 1, :f0, :f1, :f2, :f3, :f4, :f5 from ZAKDEN"),
                     [&](FbQuery& q) {
                         // Binding follows the column list, so the establishment precedes the
                         // workstation, the reverse of the parameters. The id is one above the
                         // table's highest, or 1 when it is empty.
                         q.bind(0, establishment);
                         q.bind(1, comp);
                         q.bind(2, static_cast<int>(close.KasDen));
                         q.bind(3, static_cast<int>(close.Smena));
                         q.bind(4, close.VremZkr);
                         q.bind(5, close.Summa);
                     });
}

}  // namespace tavlo
