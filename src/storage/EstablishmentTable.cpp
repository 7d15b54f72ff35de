/*
 * Reads and writes the establishments in ZAVED, removes an establishment with its orders, and adds
 * entries to the server's LOG table. Removal is split up: DeleteOrderBatch takes orders away in
 * separately committed portions, and DeleteEstablishmentRow finishes with the ZAVED row. The
 * count, the batches and the final step share the condition that ID_DOLZN is null, so debtors'
 * orders are left out throughout. Text values pass through BindText, which gives empty texts one
 * form in the database.
 */
#include "storage/EstablishmentTable.h"

#include "storage/Database.h"
#include "storage/FirebirdQuery.h"
#include "storage/SqlText.h"
#include "storage/Workstations.h"

#include <QStringList>

namespace tavlo {

namespace {

// Unset parameters stay NULL: an empty text is stored as NULL, not as an empty string.
void BindText(FbQuery& q, int index, const QString& text)
{
    // In an update this also means that a text the user has emptied clears the column instead of
    // keeping its old value.
    if (!text.isEmpty())
        q.bind(index, text);
}

void BindNames(FbQuery& q, const EstablishmentNames& n)
{
    // Positions 0 to 3 are fixed here, so each statement that uses this helper must name PREDPR,
    // ZAVED, INN and ADR as :f0 to :f3.
    BindText(q, 0, n.PREDPR);
    BindText(q, 1, n.ZAVED);
    BindText(q, 2, n.INN);
    BindText(q, 3, n.ADR);
}

QString IdList(const std::vector<int>& ids)
{
    // The ids 3, 7 and 12 give "3,7,12". An empty vector gives an empty text, which is not valid
    // inside "in (...)", so the caller has to rule that out first.
    QStringList parts;
    for (int id : ids)
        parts << SqlNumber(id);
    return parts.join(QLatin1Char(','));
}

}  // namespace

std::vector<AListZav> LoadEstablishments(FbConnection& db)
{
    std::vector<AListZav> out;
    FbQuery q(db, QStringLiteral("select ID, ZAVED, PREDPR, INN, ADR from ZAVED order by ID"));
    for (q.open(); !q.eof(); q.next()) {
        // The values are read by column name but placed by position, so their order must follow
        // the fields of AListZav, not the select list.
        out.push_back(AListZav{q.asInt(QStringLiteral("ID")), q.asString(QStringLiteral("PREDPR")),
                               q.asString(QStringLiteral("ZAVED")), q.asString(QStringLiteral("INN")),
                               q.asString(QStringLiteral("ADR"))});
    }
    return out;
}

bool EstablishmentExists(FbConnection& db, int id)
{
    FbQuery q(db, QStringLiteral("select ID from ZAVED where ID=") + SqlNumber(id));
    q.open();
    return !q.eof();
}

std::optional<EstablishmentDetails> ReadEstablishmentDetails(FbConnection& db, int id)
{
    FbQuery q(db, QStringLiteral("select * from ZAVED where ID=") + SqlNumber(id));
    q.open();
    if (q.eof())
        return std::nullopt;
    EstablishmentDetails d;
    d.PREDPR = q.asString(QStringLiteral("PREDPR"));
    d.ZAVED = q.asString(QStringLiteral("ZAVED"));
    d.INN = q.asString(QStringLiteral("INN"));
    d.ADR = q.asString(QStringLiteral("ADR"));
    for (int i = 0; i < 3; ++i) {
        // The arrays count from 0 and the columns from 1: i = 0 reads DOLZ1 and FIO1.
        d.DOLZ[i] = q.asString(QStringLiteral("DOLZ%1").arg(i + 1));
        d.FIO[i] = q.asString(QStringLiteral("FIO%1").arg(i + 1));
    }
    return d;
}

void WriteEstablishmentDetails(FbConnection& db, int id, const EstablishmentDetails& d)
{
    FbQuery q(db, QStringLiteral("update ZAVED set PREDPR=:f0, ZAVED=:f1, INN=:f2, ADR=:f3, DOLZ1=:f4, FIO1=:f5, "
                                 "DOLZ2=:f6, FIO2=:f7, DOLZ3=:f8, FIO3=:f9 where ID=") +
                      SqlNumber(id));
    BindNames(q, {d.PREDPR, d.ZAVED, d.INN, d.ADR});
    for (int i = 0; i < 3; ++i) {
        // Each official takes two neighbouring parameters after the four names: i = 0, 1, 2 gives
        // 4 and 5, 6 and 7, 8 and 9.
        BindText(q, 4 + 2 * i, d.DOLZ[i]);
        BindText(q, 5 + 2 * i, d.FIO[i]);
    }
    q.execute();
}

int InsertEstablishment(FbConnection& db, const EstablishmentNames& names, const EstablishmentDetails& officials)
{
    FbQuery q(db, QStringLiteral("insert into ZAVED (PREDPR, ZAVED, INN, ADR, DOLZ1, FIO1, DOLZ2, FIO2, DOLZ3, FIO3) "
                                 "values (:f0, :f1, :f2, :f3, :f4, :f5, :f6, :f7, :f8, :f9) returning ID"));
    // The four names come from this argument; the same fields inside officials are not used.
    BindNames(q, names);
    for (int i = 0; i < 3; ++i) {
        BindText(q, 4 + 2 * i, officials.DOLZ[i]);
        BindText(q, 5 + 2 * i, officials.FIO[i]);
    }
    return ExecuteReturningId(q);
}

void UpdateEstablishmentNames(FbConnection& db, int id, const EstablishmentNames& names)
{
    FbQuery q(db, QStringLiteral("update ZAVED set PREDPR=:f0, ZAVED=:f1, INN=:f2, ADR=:f3 where ID=") + SqlNumber(id));
    BindNames(q, names);
    q.execute();
}

int CountDeletableOrders(FbConnection& db, int establishmentId)
{
    FbQuery q(db, QStringLiteral("select count(ID) as CID from STOL where (ID_DOLZN is null) and ID_ZAV=") +
                      SqlNumber(establishmentId));
    q.open();
    return q.eof() ? 0 : q.asInt(QStringLiteral("CID"));
}

int DeleteOrderBatch(FbConnection& db, int establishmentId, int batchSize)
{
    // Choosing the orders, deleting their lines and deleting the orders happen in one transaction,
    // so a batch is committed as a whole.
    FbTransaction tx(db, FbTransactionOptions::OrderSave());
    std::vector<int> ids;
    {
        // The enclosing braces end this query before the deletes begin. With 250 matching orders
        // and a batch size of 100, successive calls return 100, 100, 50 and then 0.
        FbQuery q(db, QStringLiteral("select ID from STOL where (ID_DOLZN is null) and ID_ZAV=") +
                          SqlNumber(establishmentId) + QStringLiteral(" order by ID rows 1 to ") + SqlNumber(batchSize));
        for (q.open(); !q.eof(); q.next())
            ids.push_back(q.asInt(QStringLiteral("ID")));
    }
    if (ids.empty()) {
        // Nothing was changed, and the 0 tells the caller that no matching orders remain.
        tx.rollback();
        return 0;
    }
    const QString list = IdList(ids);
    // Lines are deleted before their orders, because they point to them through ID_STOL.
    for (const char* table : {"STOLBARH", "STOLB"}) {
        FbQuery lines(db, QStringLiteral("delete from %1 where ID_STOL in (").arg(QLatin1String(table)) + list +
                              QLatin1Char(')'));
        lines.execute();
    }
    FbQuery orders(db, QStringLiteral("delete from STOL where ID in (") + list + QLatin1Char(')'));
    orders.execute();
    tx.commit();
    return static_cast<int>(ids.size());
}

void DeleteEstablishmentRow(FbConnection& db, int establishmentId, DateTime now)
{
    const QString idText = SqlNumber(establishmentId);
    FbTransaction tx(db, FbTransactionOptions::OrderSave());
    // Lines of debtors' orders stay with their orders.
    FbQuery lines(db, QStringLiteral("delete from STOLB where ID_STOL in (select ID from STOL where "
                                     "(ID_DOLZN is null) and ID_ZAV=") +
                          idText + QLatin1Char(')'));
    lines.execute();
    // The rows in TIP are kept and marked with the deletion time rather than removed.
    FbQuery types(db, QStringLiteral("update TIP set UDAL_DT=:f0 where ID_ZAV=") + idText);
    types.bind(0, now);
    types.execute();
    FbQuery row(db, QStringLiteral("delete from ZAVED where ID=") + idText);
    row.execute();
    // One commit covers all three statements, so the establishment's row does not disappear while
    // its TIP rows are still unmarked.
    tx.commit();
}

void InsertServerLog(FbConnection& db, const ServerLogEntry& e)
{
    FbQuery q(db, QStringLiteral("insert into LOG (VREM, ID_ZAV, COMP, VERS, DEYSTV, NTAB, IDIZM, PRIM) "
                                 "values (:f0, :f1, :f2, :f3, :f4, :f5, :f6, :f7)"));
    q.bind(0, e.time);
    q.bind(1, e.establishmentId);
    q.bind(2, e.COMP);
    q.bind(3, kWorkstationVersion);
    q.bind(4, e.code);
    q.bind(5, e.kind);
    q.bind(6, e.objectId);
    // The text is cut to its first 1000 characters, and an empty one is stored as NULL.
    BindText(q, 7, e.text.left(1000));
    q.execute();
}

}  // namespace tavlo
