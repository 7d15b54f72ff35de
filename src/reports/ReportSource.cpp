/*
 * Gathers the paid bills a report is built from, by merging two lists in memory or by reading the
 * order tables, and runs the step that asks for a period and loads them. PrepareReportData is tied
 * to neither way: it calls the load function it was given, sorts the result and turns a period
 * without sales into a warning and NoData. The database path runs two queries over one shared
 * where clause, bills first and lines second, and joins them in memory by order id.
 */
#include "reports/ReportSource.h"

#include "i18n/TextIds.h"
#include "i18n/Texts.h"
#include "storage/FirebirdQuery.h"

#include <algorithm>
#include <map>

namespace tavlo {

std::vector<AListKas> SelectPaidBills(const std::vector<AListKas>& journal, const std::vector<AListKas>& history,
                                      const ReportPeriod& period) {
    std::vector<AListKas> out;
    for (const AListKas& k : journal)
        if (InPeriod(k.Dat, period)) out.push_back(k);
    // An index and not an iterator, because the push_back calls below may reallocate `out` and
    // would leave a stored iterator dangling.
    const std::size_t fromJournal = out.size();
    for (const AListKas& k : history) {
        if (!InPeriod(k.Dat, period)) continue;
        // A bill paid before the history was last saved is in both lists.
        auto journalEnd = out.begin() + static_cast<std::ptrdiff_t>(fromJournal);
        // The search ends at the journal part, so history records are not compared with each
        // other. With 3 journal bills and 4 history bills, one of them equal to a journal bill, 6
        // come out.
        if (std::find(out.begin(), journalEnd, k) != journalEnd) continue;
        out.push_back(k);
    }
    // Stable, so at equal payment times journal records stay ahead of history records.
    std::stable_sort(out.begin(), out.end(), [](const AListKas& a, const AListKas& b) { return a.Dat < b.Dat; });
    return out;
}

namespace {

// Clamps before narrowing: 300 becomes 255 and -1 becomes 0, where a bare cast would wrap them to
// 44 and 255.
std::uint8_t Byte(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// The paid, not deleted orders of the establishment within the period; the bounds are bound
// parameters :f0 and :f1.
QString PaidOrdersWhere(const QString& establishmentFilter) {
    // The filter goes into the SQL text as it is, right behind the alias: "ID_ZAV=3" gives " where
    // S.ID_ZAV=3 and ...". Both queries must therefore name STOL as S and bind parameters 0 and 1.
    return QStringLiteral(" where S.") + establishmentFilter +
           QStringLiteral(" and S.DAT_OPL >= :f0 and S.DAT_OPL <= :f1 and S.UDAL_DT is null");
}

}  // namespace

std::vector<AListKas> LoadPaidBills(FbConnection& db, const QString& establishmentFilter, const ReportPeriod& period) {
    std::vector<AListKas> out;
    // Order id to position in `out`; positions stay valid while the vector grows, pointers to its
    // elements would not.
    std::map<int, std::size_t> byId;
    {
        // Left joins keep a paid order that has no OB or KLSKID row; inner joins would drop its
        // sums from the report. S.ID settles the order of bills paid at the same time.
        FbQuery q(db, QStringLiteral("select S.ID, S.ID_OB, O.NAME as OB_NAME, S.DAT_OPL, S.NOM, S.NCHET, S.KLIENT, "
                                     "S.SKIDKA, S.OBSLUZ, S.AVANS, S.NAL, S.SDACHA, S.SUMMA, S.SUM_SKID, "
                                     "S.SUM_ITOGO, S.ID_DOST, K.KOD from STOL S "
                                     "left join OB O on O.ID = S.ID_OB left join KLSKID K on K.ID = S.IDKL") +
                          PaidOrdersWhere(establishmentFilter) + QStringLiteral(" order by S.DAT_OPL, S.ID"));
        q.bind(0, period.start);
        q.bind(1, period.end);
        for (q.open(); !q.eof(); q.next()) {
            AListKas k;
            k.ID = q.asInt(QStringLiteral("ID"));
            k.ID_OB = q.asInt(QStringLiteral("ID_OB"));
            k.Naim_OB = q.asString(QStringLiteral("OB_NAME"));
            k.Dat = q.asDouble(QStringLiteral("DAT_OPL"));
            k.NStol = q.asInt(QStringLiteral("NOM"));
            k.NChek = q.asInt(QStringLiteral("NCHET"));
            k.Klient = Byte(q.asInt(QStringLiteral("KLIENT")));
            k.Skidka = Byte(q.asInt(QStringLiteral("SKIDKA")));
            k.Obsluz = q.asDouble(QStringLiteral("OBSLUZ"));
            k.Avans = q.asDouble(QStringLiteral("AVANS"));
            k.Nalich = q.asDouble(QStringLiteral("NAL"));
            k.Sdacha = q.asDouble(QStringLiteral("SDACHA"));
            k.Summa = q.asDouble(QStringLiteral("SUMMA"));
            k.SumSkid = q.asDouble(QStringLiteral("SUM_SKID"));
            k.Sum_Itg = q.asDouble(QStringLiteral("SUM_ITOGO"));
            k.ID_Dost = q.asInt(QStringLiteral("ID_DOST"));
            k.Kod = q.asString(QStringLiteral("KOD"));
            byId[k.ID] = out.size();
            out.push_back(std::move(k));
        }
    }
    // Without bills there is nothing to attach lines to, so the second query is skipped.
    if (out.empty()) return out;

    std::map<int, std::vector<AListStolB>> lines;
    {
        // The join to STOL is there for the where clause, which tests columns of the order.
        // Sorting by POZ within an order fixes the sequence of its lines, since they are appended
        // as they arrive.
        FbQuery q(db, QStringLiteral("select B.ID_STOL, B.ID_BL, B.DAT_IZM, B.DAT_OTM, B.KOLR, B.PORC, B.CENA, B.PRIM, "
                                     "B.OTV, B.OTVKUH, B.NOTSKID, B.POSTSKID, B.IDMOD, B.CENAZAKUP, B.KOLBR, B.GOTBL "
                                     "from STOLBARH B join STOL S on S.ID = B.ID_STOL") +
                          PaidOrdersWhere(establishmentFilter) + QStringLiteral(" order by B.ID_STOL, B.POZ"));
        q.bind(0, period.start);
        q.bind(1, period.end);
        for (q.open(); !q.eof(); q.next()) {
            AListStolB b;
            b.ID = q.asInt(QStringLiteral("ID_BL"));
            b.DAT_IZM = q.asDouble(QStringLiteral("DAT_IZM"));
            b.DAT_OTM = q.asDouble(QStringLiteral("DAT_OTM"));
            b.Kol = q.asDouble(QStringLiteral("KOLR"));
            b.Porc = q.asDouble(QStringLiteral("PORC"));
            b.Cena = q.asDouble(QStringLiteral("CENA"));
            b.Prim = Byte(q.asInt(QStringLiteral("PRIM")));
            b.Otvets = Byte(q.asInt(QStringLiteral("OTV")));
            b.OtvKuh = q.asInt(QStringLiteral("OTVKUH"));
            b.NotSkid = q.asInt(QStringLiteral("NOTSKID")) != 0;
            b.PostSkid = Byte(q.asInt(QStringLiteral("POSTSKID")));
            b.IDModif = q.asInt(QStringLiteral("IDMOD"));
            b.CenaKalk = q.asDouble(QStringLiteral("CENAZAKUP"));
            b.BilPet = q.asDouble(QStringLiteral("KOLBR"));
            b.GotBl = q.asDouble(QStringLiteral("GOTBL"));
            lines[q.asInt(QStringLiteral("ID_STOL"))].push_back(std::move(b));
        }
    }
    for (auto& [id, list] : lines) {
        // at() throws for an order id the first query did not return, so both queries have to go
        // on selecting the same orders.
        AListKas& k = out[byId.at(id)];
        // Sums quantities, not lines: two lines of 2 and 0.5 give 2.5. It has to run before the
        // list is moved away below. A bill without lines never gets here and keeps its default
        // KolBl and PLStol.
        double count = 0;
        for (const AListStolB& b : list) count += b.Kol;
        k.KolBl = count;
        k.PLStol = SharedLines(std::move(list));
    }
    return out;
}

bool HasDataInPeriod(const std::vector<AListKas>& list, const ReportPeriod& period) {
    return std::any_of(list.begin(), list.end(), [&](const AListKas& k) { return InPeriod(k.Dat, period); });
}

PrepareResult PrepareReportData(ReportPeriod& period, PeriodDialogKind kind, const ReportSourceAccess& access,
                                std::vector<AListKas>& source) {
    source.clear();
    // The dialog works on a copy, so a cancel leaves the caller's period alone, though `source` is
    // already empty by then. A missing askPeriod counts as a cancel.
    ReportPeriod asked = period;
    if (!access.askPeriod || !access.askPeriod(asked, kind)) return PrepareResult::Cancelled;
    // Whole cash days are kept as whole days, so the next dialog shows what was reported.
    period = EffectivePeriod(asked);
    if (access.load) source = access.load(period);
    std::stable_sort(source.begin(), source.end(), [](const AListKas& a, const AListKas& b) { return a.Dat < b.Dat; });
    // Tested against the effective period, not the one typed in. If at least one record lies
    // inside, records outside it stay in `source`; a missing load function ends here as NoData.
    if (!HasDataInPeriod(source, period)) {
        source.clear();
        if (access.warn) access.warn(Tx(kTextNoSalesInPeriod));
        return PrepareResult::NoData;
    }
    return PrepareResult::Ready;
}

}  // namespace tavlo
