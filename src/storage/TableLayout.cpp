/*
 * Reads and stores the table rectangles of one establishment in NAZNOB. Rows are addressed by
 * establishment id and table number together, and both functions build that condition with
 * EstablishmentFilter. Ids and table numbers go into the statement text as formatted integers,
 * while coordinates being written are bound.
 */
#include "storage/TableLayout.h"

#include "storage/FirebirdQuery.h"
#include "storage/SqlText.h"

namespace tavlo {

std::vector<TableLayoutRow> ReadTableLayout(FbConnection& db, int establishmentId)
{
    std::vector<TableLayoutRow> out;
    FbQuery q(db, QStringLiteral("select STOL, LEFTT, TOP, WIDTH, HEIGHT from NAZNOB where ")
                      + EstablishmentFilter(establishmentId) + QStringLiteral(" order by STOL"));
    // Rows come out in table order, but a table without a row is simply absent, so the position in
    // the vector is not the table number; use the `table` field.
    for (q.open(); !q.eof(); q.next())
        out.push_back(TableLayoutRow{q.asInt(QStringLiteral("STOL")), q.asInt(QStringLiteral("LEFTT")),
                                     q.asInt(QStringLiteral("TOP")), q.asInt(QStringLiteral("WIDTH")),
                                     q.asInt(QStringLiteral("HEIGHT"))});
    return out;
}

void WriteTableLayout(FbConnection& db, int establishmentId, const TableLayoutRow& row)
{
    // NAZNOB has no key: the update and the insert run in one transaction so two workstations
    // never leave two rows for one table.
    FbTransaction tx(db, FbTransactionOptions::OrderSave());
    // Shaped like " where ID_ZAV=3 and STOL=5"; the leading blank separates it from the last
    // placeholder of the update.
    const QString where = QStringLiteral(" where ") + EstablishmentFilter(establishmentId) + QStringLiteral(" and STOL=")
        + SqlNumber(row.table);
    FbQuery up(db, QStringLiteral("update NAZNOB set LEFTT=:f0, TOP=:f1, WIDTH=:f2, HEIGHT=:f3") + where);
    up.bind(0, row.left);
    up.bind(1, row.top);
    up.bind(2, row.width);
    up.bind(3, row.height);
    // The update's row count serves as the existence test: zero means this table has no row yet,
    // so one is inserted with the same four values.
    if (up.execute() == 0) {
        FbQuery ins(db, QStringLiteral("insert into NAZNOB (ID_ZAV, STOL, LEFTT, TOP, WIDTH, HEIGHT) values (")
                            + SqlNumber(establishmentId) + QStringLiteral(", ") + SqlNumber(row.table)
                            + QStringLiteral(", :f0, :f1, :f2, :f3)"));
        ins.bind(0, row.left);
        ins.bind(1, row.top);
        ins.bind(2, row.width);
        ins.bind(3, row.height);
        ins.execute();
    }
    tx.commit();
}

}  // namespace tavlo
