/*
 * Selects the cash records since the last close and adds them up. For a journal in memory,
 * CurrentCashPeriod gives the period that CashTotals filters by; for stored rows, TillRecords
 * applies the last close itself and merges in the waiting records before TillSums adds them up.
 */
#include "cash/CashJournal.h"

#include "billing/Money.h"

#include <QDateTime>
#include <algorithm>

namespace tavlo {

namespace {

DateTime MonthsBefore(DateTime now, int months)
{
    return ToDayCount(FromDayCount(now).addMonths(-months));
}
}  // namespace

CashPeriod CurrentCashPeriod(const std::vector<AListKas>& journal, const std::vector<AListZDen>& closes,
                             DateTime now)
{
    CashPeriod p;
    if (!closes.empty()) {
        // Takes the last element as the latest close, so closes must be in time order; likewise
        // the journal's first record below.
        p.start = closes.back().VremZkr;
    } else if (!journal.empty()) {
        p.start = journal.front().Dat;
        p.includesStart = true;
    } else {
        p.start = now - 1;
    }
    // A start before the first real day is no usable date; the period then reaches back 24
    // calendar months.
    if (p.start < kFirstRealDay) {
        p.start = MonthsBefore(now, 24);
        p.includesStart = false;
    }
    return p;
}

CashSums CashTotals(const std::vector<AListKas>& journal, const CashPeriod& period, int rounding)
{
    CashSums s;
    for (const AListKas& r : journal) {
        // A record stamped exactly at a close is left out, but the journal's first record, which
        // sets the start itself, must count.
        if (!(r.Dat > period.start || (period.includesStart && r.Dat == period.start)))
            continue;
        s.total = RoundMoney(s.total + r.Sum_Itg, rounding);
        // Cash kept is the amount handed over less the change: 50 with 12.30 back adds 37.70 in
        // mode 1. Sums are rounded after each record, so rounding once at the end could give other
        // totals.
        s.cash = RoundMoney(s.cash + RoundMoney(r.Nalich - r.Sdacha, rounding), rounding);
        s.prepayments = RoundMoney(s.prepayments + r.Avans, rounding);
    }
    return s;
}

std::vector<AListKas> TillRecords(const TillRows& rows, const std::vector<AListKas>& waiting)
{
    std::vector<AListKas> all;
    for (const AListKas& r : rows.records) {
        if (r.Dat <= rows.lastClose)
            continue;
        // A stored movement is a record as the journal keeps it: its one line carries the amount.
        if (IsCashMovement(r) && r.PLStol.empty()) {
            AListKas m = MakeCashMovement(r.Naim_OB, r.Sum_Itg, r.Dat);
            // The rebuilt movement starts with a default ID, so the stored one is carried over.
            m.ID = r.ID;
            all.push_back(std::move(m));
        } else {
            all.push_back(r);
        }
    }
    all.insert(all.end(), waiting.begin(), waiting.end());
    // Stable, so at equal times stored records stay ahead of waiting ones.
    std::stable_sort(all.begin(), all.end(), [](const AListKas& a, const AListKas& b) { return a.Dat < b.Dat; });
    return all;
}

CashSums TillSums(const TillRows& rows, const std::vector<AListKas>& waiting, int rounding)
{
    // Every record counts: the start lies before any real date.
    return CashTotals(TillRecords(rows, waiting), CashPeriod{}, rounding);
}

AListKas MakeCashMovement(const QString& caption, double signedAmount, DateTime when)
{
    AListKas r;
    r.Naim_OB = caption;
    r.Otvets = 0;
    r.Dat = when;
    r.NStol = -1;
    r.Nalich = signedAmount;
    r.Summa = signedAmount;
    r.Sum_Itg = signedAmount;
    AListStolB line;
    line.Naim = caption;
    line.Naim_nBl = caption;
    line.Kol = 1;
    line.Porc = 100;
    line.Cena = signedAmount;
    line.CenaKalk = signedAmount;
    line.NotSkid = false;
    line.DAT_IZM = when;
    line.DAT_OTM = when;
    r.PLStol = SharedLines(std::vector<AListStolB>{line});
    return r;
}

}  // namespace tavlo
