/*
 * Stores a till's cash movements in KASDV and rebuilds the records of its takings from STOL, KASDV
 * and ZAKDEN. ReadTillRows gets its cut-off from LastClose, loads paid orders and movements newer
 * than that into one list, adds staff and lines through ReadStoredOrders on request, and sorts by
 * time. ReadStoredTakings takes its starting time from the caller instead and returns only keys to
 * compare records with. Both readers open a transaction of their own; the insert opens none.
 */
#include "storage/CashMovementTable.h"

#include "storage/FirebirdQuery.h"
#include "storage/OrderTables.h"

#include <algorithm>
#include <map>

namespace tavlo {

int InsertCashMovement(FbConnection& db, int establishment, int comp, DateTime when, double signedAmount,
                       const QString& caption)
{
    // The id is drawn from the sequence inside the insert and comes back through the returning
    // clause, so it is known without a second query.
    FbQuery q(db, QStringLiteral("insert into KASDV (ID, ID_ZAV, COMP, DAT, SUMMA, NAIM) "
                                 "values (next value for GEN_KASDV_ID, :f0, :f1, :f2, :f3, :f4) returning ID"));
    q.bind(0, establishment);
    q.bind(1, comp);
    q.bind(2, static_cast<double>(when));
    q.bind(3, signedAmount);
    // A caption longer than 250 characters loses its tail.
    q.bind(4, caption.left(250));
    q.execute();
    return q.asInt(QStringLiteral("ID"));
}

namespace {

// Takes the later of two times: the workstation's own newest close, and the establishment's newest
// close if the stock application wrote it. With an own close at 100.25 and the establishment's
// newest at 101.5, the result is 101.5 when that row's workstation has VERS 213, otherwise 100.25.
DateTime LastClose(FbConnection& db, int establishment, int comp)
{
    DateTime last = 0;
    {
        FbQuery q(db, QStringLiteral("select max(VREMZKR) as T from ZAKDEN where ID_ZAV = :f0 and COMP = :f1"));
        q.bind(0, establishment);
        q.bind(1, comp);
        q.open();
        if (!q.eof())
            last = q.asDouble(QStringLiteral("T"));
    }
    // A close by the stock application closes every till of the establishment.
    FbQuery q(db, QStringLiteral("select first 1 Z.VREMZKR, C.VERS from ZAKDEN Z left join COMPI C on C.ID = Z.COMP "
                                 "where Z.ID_ZAV = :f0 order by Z.VREMZKR desc"));
    q.bind(0, establishment);
    q.open();
    // The left join keeps the newest close even when its workstation has no COMPI row; an inner
    // join would let an older close take its place.
    if (!q.eof() && q.asInt(QStringLiteral("VERS")) == kStockAppVersion)
        last = std::max(last, static_cast<DateTime>(q.asDouble(QStringLiteral("VREMZKR"))));
    return last;
}

}  // namespace

TillRows ReadTillRows(FbConnection& db, int establishment, int comp, bool withLines)
{
    TillRows rows;
    FbTransaction tx(db, FbTransactionOptions::Reads());
    rows.lastClose = LastClose(db, establishment, comp);
    std::vector<int> orderIds;
    {
        FbQuery q(db, QStringLiteral("select ID, NOM, NCHET, KLIENT, SKIDKA, OBSLUZ, DAT_OPL, SUMMA, SUM_SKID, SUM_ITOGO, "
                                     "NAL, SDACHA, AVANS, ID_OB, ID_DOST from STOL "
                                     "where ID_ZAV = :f0 and coalesce(COMP_OPL, COMP) = :f1 and DAT_OPL > :f2 "
                                     "and UDAL_DT is null"));
        q.bind(0, establishment);
        q.bind(1, comp);
        // The comparison is strict, here and for the movements: a row stamped exactly at the
        // closing time belongs to the closed period.
        q.bind(2, static_cast<double>(rows.lastClose));
        for (q.open(); !q.eof(); q.next()) {
            AListKas r;
            r.ID = q.asInt(QStringLiteral("ID"));
            // A paid order is never a movement, whatever its table column holds.
            r.NStol = std::max(0, q.asInt(QStringLiteral("NOM")));
            r.NChek = q.asInt(QStringLiteral("NCHET"));
            // Clamped because the field is one byte: a stored 300 becomes 255, where a bare cast
            // would wrap it to 44.
            r.Klient = static_cast<std::uint8_t>(std::clamp(q.asInt(QStringLiteral("KLIENT")), 0, 255));
            r.Skidka = static_cast<std::uint8_t>(std::clamp(q.asInt(QStringLiteral("SKIDKA")), 0, 255));
            r.Obsluz = q.asDouble(QStringLiteral("OBSLUZ"));
            r.Dat = q.asDouble(QStringLiteral("DAT_OPL"));
            r.Summa = q.asDouble(QStringLiteral("SUMMA"));
            r.SumSkid = q.asDouble(QStringLiteral("SUM_SKID"));
            r.Sum_Itg = q.asDouble(QStringLiteral("SUM_ITOGO"));
            r.Nalich = q.asDouble(QStringLiteral("NAL"));
            r.Sdacha = q.asDouble(QStringLiteral("SDACHA"));
            r.Avans = q.asDouble(QStringLiteral("AVANS"));
            r.ID_OB = q.asInt(QStringLiteral("ID_OB"));
            r.ID_Dost = q.asInt(QStringLiteral("ID_DOST"));
            orderIds.push_back(r.ID);
            rows.records.push_back(std::move(r));
        }
    }
    {
        FbQuery q(db, QStringLiteral("select ID, DAT, SUMMA, NAIM from KASDV where ID_ZAV = :f0 and COMP = :f1 and DAT > :f2"));
        q.bind(0, establishment);
        q.bind(1, comp);
        q.bind(2, static_cast<double>(rows.lastClose));
        for (q.open(); !q.eof(); q.next()) {
            AListKas r;
            r.ID = q.asInt(QStringLiteral("ID"));
            // -1 marks the record as a movement; the staff and lines step below relies on it.
            r.NStol = -1;
            r.Otvets = 0;
            r.Dat = q.asDouble(QStringLiteral("DAT"));
            r.Naim_OB = q.asString(QStringLiteral("NAIM"));
            r.Nalich = r.Summa = r.Sum_Itg = q.asDouble(QStringLiteral("SUMMA"));
            rows.records.push_back(std::move(r));
        }
    }
    if (withLines && !orderIds.empty()) {
        // Staff, card and lines as the order rows name them (the lines moved to STOLBARH at payment).
        std::map<int, StoredOrder> stored;
        for (StoredOrder& o : ReadStoredOrders(db, orderIds))
            stored.emplace(o.id, std::move(o));
        for (AListKas& r : rows.records) {
            // Order and movement ids come from different tables and may coincide, so movements are
            // kept out of the lookup; otherwise movement 12 would receive the staff and lines of
            // order 12.
            const auto it = r.NStol == -1 ? stored.end() : stored.find(r.ID);
            if (it == stored.end())
                continue;
            r.Naim_OB = it->second.staffName;
            // Without a staff name the role is set to 1, whatever staffRole holds.
            r.Otvets = static_cast<std::uint8_t>(it->second.staffName.isEmpty() ? 1 : it->second.staffRole);
            r.Kod = it->second.cardCode;
            r.PLStol = SharedLines(std::move(it->second.lines));
        }
    }
    tx.commit();
    // The sums are rounded after each addition: the order is the order of the takings.
    std::stable_sort(rows.records.begin(), rows.records.end(),
                     [](const AListKas& a, const AListKas& b) { return a.Dat < b.Dat; });
    // The sort is stable, so records with equal times keep the order they were read in, orders
    // before movements.
    return rows;
}

// Bills are collected for the whole establishment, movements for one till only. Rows marked
// deleted count too, since UDAL_DT is not tested, and a row dated exactly `since` is included. The
// sets hold exact doubles, so a lookup needs the very same time and amount, and two movements
// equal in both become one entry.
StoredTakings ReadStoredTakings(FbConnection& db, int establishment, int comp, DateTime since)
{
    StoredTakings t;
    FbTransaction tx(db, FbTransactionOptions::Reads());
    {
        FbQuery q(db, QStringLiteral("select NCHET, DAT_OPL from STOL where ID_ZAV = :f0 and DAT_OPL >= :f1"));
        q.bind(0, establishment);
        q.bind(1, static_cast<double>(since));
        for (q.open(); !q.eof(); q.next())
            t.bills.emplace(q.asInt(QStringLiteral("NCHET")), q.asDouble(QStringLiteral("DAT_OPL")));
    }
    {
        FbQuery q(db, QStringLiteral("select DAT, SUMMA from KASDV where ID_ZAV = :f0 and COMP = :f1 and DAT >= :f2"));
        q.bind(0, establishment);
        q.bind(1, comp);
        q.bind(2, static_cast<double>(since));
        for (q.open(); !q.eof(); q.next())
            t.movements.emplace(q.asDouble(QStringLiteral("DAT")), q.asDouble(QStringLiteral("SUMMA")));
    }
    tx.commit();
    return t;
}

}  // namespace tavlo
