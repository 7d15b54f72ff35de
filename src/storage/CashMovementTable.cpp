#include "storage/CashMovementTable.h"

#include "storage/FirebirdQuery.h"

#include <algorithm>

namespace tavlo {

int InsertCashMovement(FbConnection& db, int establishment, int comp, DateTime when, double signedAmount,
                       const QString& caption)
{
    FbQuery q(db, QStringLiteral("insert into KASDV (ID, ID_ZAV, COMP, DAT, SUMMA, NAIM) "
                                 "values (next value for GEN_KASDV_ID, :f0, :f1, :f2, :f3, :f4) returning ID"));
    q.bind(0, establishment);
    q.bind(1, comp);
    q.bind(2, static_cast<double>(when));
    q.bind(3, signedAmount);
    q.bind(4, caption.left(250));
    q.execute();
    return q.asInt(QStringLiteral("ID"));
}

namespace {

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
    if (!q.eof() && q.asInt(QStringLiteral("VERS")) == kStockAppVersion)
        last = std::max(last, static_cast<DateTime>(q.asDouble(QStringLiteral("VREMZKR"))));
    return last;
}

}  // namespace

TillRows ReadTillRows(FbConnection& db, int establishment, int comp)
{
    TillRows rows;
    FbTransaction tx(db, FbTransactionOptions::Reads());
    rows.lastClose = LastClose(db, establishment, comp);
    {
        FbQuery q(db, QStringLiteral("select ID, NCHET, DAT_OPL, SUMMA, SUM_ITOGO, NAL, SDACHA, AVANS from STOL "
                                     "where ID_ZAV = :f0 and COMP = :f1 and DAT_OPL > :f2 and UDAL_DT is null"));
        q.bind(0, establishment);
        q.bind(1, comp);
        q.bind(2, static_cast<double>(rows.lastClose));
        for (q.open(); !q.eof(); q.next()) {
            AListKas r;
            r.ID = q.asInt(QStringLiteral("ID"));
            r.NChek = q.asInt(QStringLiteral("NCHET"));
            r.Dat = q.asDouble(QStringLiteral("DAT_OPL"));
            r.Summa = q.asDouble(QStringLiteral("SUMMA"));
            r.Sum_Itg = q.asDouble(QStringLiteral("SUM_ITOGO"));
            r.Nalich = q.asDouble(QStringLiteral("NAL"));
            r.Sdacha = q.asDouble(QStringLiteral("SDACHA"));
            r.Avans = q.asDouble(QStringLiteral("AVANS"));
            rows.records.push_back(std::move(r));
        }
    }
    {
        FbQuery q(db, QStringLiteral("select DAT, SUMMA, NAIM from KASDV where ID_ZAV = :f0 and COMP = :f1 and DAT > :f2"));
        q.bind(0, establishment);
        q.bind(1, comp);
        q.bind(2, static_cast<double>(rows.lastClose));
        for (q.open(); !q.eof(); q.next()) {
            AListKas r;
            r.NStol = -1;
            r.Dat = q.asDouble(QStringLiteral("DAT"));
            r.Naim_OB = q.asString(QStringLiteral("NAIM"));
            r.Nalich = r.Summa = r.Sum_Itg = q.asDouble(QStringLiteral("SUMMA"));
            rows.records.push_back(std::move(r));
        }
    }
    tx.commit();
    // The sums are rounded after each addition: the order is the order of the takings.
    std::stable_sort(rows.records.begin(), rows.records.end(),
                     [](const AListKas& a, const AListKas& b) { return a.Dat < b.Dat; });
    return rows;
}

}  // namespace tavlo
