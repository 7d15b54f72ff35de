/*
 * Computes the figures and checks of a day close from the cash journal and the list of earlier
 * closes, changing neither. BuildDaySummary and JournalAfterClose must get the same period and the
 * same `now`: both ask CashPeriod::contains, so a record is either summarised or kept, and none
 * falls between. SummariseRecords does the adding and can also be given a ready list of records.
 * The other functions find the period start, test a cash day and shift against earlier closes,
 * total the deposits and format the day as text.
 */
#include "cash/DayClose.h"

#include "cash/CashJournal.h"

#include "billing/BillTotals.h"
#include "billing/Money.h"
#include "i18n/TextIds.h"

#include <array>
#include <cmath>

namespace tavlo {

namespace {

DateTime DayOf(DateTime t) { return std::floor(t); }
}  // namespace

// Only the fraction of `openTime` is used; it is put on the day of `now`, and a day is taken off
// if that moment is still ahead. With opening at 0.375, a `now` of 45000.5 gives 45000.375, while
// 45000.25 gives 44999.375.
DateTime DefaultPeriodStart(DateTime now, DateTime openTime)
{
    const DateTime open = openTime - std::floor(openTime);
    const DateTime today = DayOf(now) + open;
    // A second's tolerance: a time of day read back from a file is rarely exact.
    if (today <= now + kSecond / 2)
        return today;
    return today - 1;
}

DateTime ReportPeriodStart(const std::vector<AListZDen>& closes, DateTime now, DateTime openTime)
{
    // The last element is taken unchecked, so the list must be in closing order.
    if (!closes.empty())
        return closes.back().VremZkr;
    return DefaultPeriodStart(now, openTime);
}

AListZDen BuildDaySummary(const std::vector<AListKas>& journal, const CashPeriod& period, DateTime now,
                          int rounding)
{
    std::vector<AListKas> inside;
    for (const AListKas& r : journal)
        if (period.contains(r.Dat, now))
            inside.push_back(r);
    return SummariseRecords(inside, rounding);
}

// Cash movements enter Nalich, Avans and SummaZkr besides their own counts, but not Summa, the
// guests or the sums by responsibility; those come from bills alone.
AListZDen SummariseRecords(const std::vector<AListKas>& records, int rounding)
{
    auto add = [rounding](double& sum, double x) { sum = RoundMoney(sum + x, rounding); };
    AListZDen z;
    for (const AListKas& r : records) {
        double gross = 0, net = 0, excluded = 0;
        std::array<double, 4> grossOf{}, excludedOf{};
        for (const AListStolB& l : r.PLStol) {
            const double g = RoundMoney(l.Cena * l.Kol, rounding);
            add(net, LineNetAmount(l, r.Skidka, rounding));
            add(gross, g);
            // Values from 4 up have no slot in the four-element arrays; such a line still counts
            // in the bill's `gross` and `net`.
            const bool ownResponsibility = l.Otvets < 4;
            if (ownResponsibility)
                add(grossOf[l.Otvets], g);
            // This line takes no discount, so its share is collected here and taken back out of
            // the bill's discount below. With 10 % on a gross of 1000, 200 of it such lines, the
            // discount is 100 - 20 = 80 and the bill adds 920 plus service to Summa, if rounding
            // leaves these amounts alone.
            if (l.NotSkid && r.Skidka > 0) {
                const double x = RoundMoney(l.Kol * l.Cena / 100 * r.Skidka, rounding);
                add(excluded, x);
                if (ownResponsibility)
                    add(excludedOf[l.Otvets], x);
            }
        }
        add(z.Nalich, RoundMoney(r.Nalich - r.Sdacha, rounding));
        add(z.Avans, r.Avans);
        add(z.SummaZkr, RoundMoney(net + r.Obsluz, rounding));

        // A movement is the till's own record (table -1); a bill that never got a number is
        // still a bill.
        if (IsCashMovement(r)) {
            // A withdrawal is negative, so its sign is turned for IzyatDn; a zero amount counts as
            // a withdrawal.
            if (r.Nalich <= 0) {
                ++z.ChekIzyt;
                add(z.IzyatDn, -r.Nalich);
            } else {
                ++z.ChekVnes;
                add(z.VnesenDn, r.Nalich);
            }
            continue;
        }
        ++z.Chekov;
        z.Gostey += r.Klient;
        // The order must match the Otvets values 0 to 3 that index `grossOf` and `excludedOf`.
        double* fields[4] = {&z.CeniK, &z.CeniB, &z.CeniO, &z.CeniKs};
        for (int k = 0; k < 4; ++k) {
            const double d = r.Skidka > 0 ? RoundMoney(grossOf[k] / 100 * r.Skidka, rounding) - excludedOf[k] : 0;
            add(*fields[k], RoundMoney(grossOf[k] - d, rounding));
        }
        const double d = r.Skidka > 0 ? RoundMoney(gross / 100 * r.Skidka, rounding) - excluded : 0;
        add(z.Summa, RoundMoney(gross - d + r.Obsluz, rounding));
        if (r.Skidka > 0) {
            add(z.SummSkid, d);
            ++z.ChekSkid;
            z.GostSkid += r.Klient;
        }
        if (r.Obsluz > 0) {
            add(z.SummObsl, r.Obsluz);
            ++z.ChekObsl;
            z.GostObsl += r.Klient;
        }
    }
    z.SummaZkr = RoundMoney(z.SummaZkr - z.Avans, rounding);
    return z;
}

std::vector<AListKas> JournalAfterClose(const std::vector<AListKas>& journal, const CashPeriod& period,
                                        DateTime now)
{
    std::vector<AListKas> kept;
    for (const AListKas& r : journal)
        if (!period.contains(r.Dat, now))
            kept.push_back(r);
    return kept;
}

CloseDateCheck CheckCloseDate(const std::vector<ClosedShift>& closed, std::int32_t cashDay, int shift)
{
    // In list order: the first close that says no decides the message.
    for (const ClosedShift& c : closed) {
        // Another shift of the same day passes only if no later day is listed: with shift 1 of
        // days 100 and 101 closed, day 100 shift 2 is refused by the second entry.
        if (c.cashDay == cashDay && c.shift == shift)
            return CloseDateCheck::AlreadyClosed;
        if (c.cashDay > cashDay)
            return CloseDateCheck::EarlierThanClosed;
    }
    return CloseDateCheck::Ok;
}

std::vector<ClosedShift> ClosedShiftsOf(const std::vector<AListZDen>& closes)
{
    std::vector<ClosedShift> out;
    out.reserve(closes.size());
    for (const AListZDen& z : closes)
        out.push_back({z.KasDen, z.Smena});
    return out;
}

QString CloseDateMessage(CloseDateCheck c)
{
    switch (c) {
    case CloseDateCheck::AlreadyClosed:
        return Tx(kTextDayAlreadyClosed);
    case CloseDateCheck::EarlierThanClosed:
        return Tx(kTextDayEarlierThanClosed);
    case CloseDateCheck::Ok:
        break;
    }
    return {};
}

// Withdrawals carry a minus sign, so the result can be negative. A movement dated exactly at the
// start counts, whatever `includesStart` says.
double DepositedAmount(const std::vector<AListKas>& journal, const CashPeriod& period, DateTime now, int rounding)
{
    double sum = 0;
    for (const AListKas& r : journal)
        if (IsCashMovement(r) && period.start <= r.Dat && r.Dat <= now)
            sum = RoundMoney(sum + r.Sum_Itg, rounding);
    return sum;
}

// The pointer leads into `closes` itself, so it holds only while that vector lives and is not
// changed.
const AListZDen* FindClose(const std::vector<AListZDen>& closes, std::int32_t cashDay, int shift)
{
    for (const AListZDen& z : closes)
        if (z.KasDen == cashDay && z.Smena == shift)
            return &z;
    return nullptr;
}

QString CashDayText(std::int32_t cashDay)
{
    return FromDayCount(cashDay).date().toString(QStringLiteral("dd.MM.yyyy"));
}

QString CashDayShiftText(std::int32_t cashDay, int shift)
{
    return CashDayText(cashDay) + QStringLiteral(" - ") + QString::number(shift);
}

}  // namespace tavlo
