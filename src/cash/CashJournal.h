#pragma once
// The cash journal's arithmetic: where the current cash period starts, the till's totals, and the
// record of a cash deposit or withdrawal. Nothing here changes the journal.

#include "model/Cash.h"
#include "platform/Clock.h"
#include "storage/CashMovementTable.h"

#include <QString>
#include <vector>

namespace tavlo {

// Day numbers below it are no real date (an unset time).
inline constexpr DateTime kFirstRealDay = 9999;

// Start of the current cash period: the closing time of the last day close; with none, the time
// of the first journal record (which then counts itself); with an empty journal, one day before
// `now`. A start that is no real date (day number below 9999) becomes `now` minus 24 months.
struct CashPeriod {
    DateTime start = 0;
    bool includesStart = false;  // the start is the first record's own time: that record counts
    bool contains(DateTime t, DateTime now) const
    {
        return (t > start || (includesStart && t == start)) && t <= now;
    }
};
CashPeriod CurrentCashPeriod(const std::vector<AListKas>& journal, const std::vector<AListZDen>& closes,
                             DateTime now);

struct CashSums {
    double total = 0;        // amounts due of the bills, plus deposits, less withdrawals
    double cash = 0;         // cash handed over less change, plus deposits, less withdrawals
    double prepayments = 0;  // advances and bonuses used

    bool operator==(const CashSums&) const = default;
};

// The sums of the journal records after the period start, each addition rounded by the price
// rounding mode. Records dated after the period's `now` count too: the till holds them.
CashSums CashTotals(const std::vector<AListKas>& journal, const CashPeriod& period, int rounding);

// The records a server terminal's till holds: its database rows after the last close, and the
// journal records the database lacks (`waiting`, whatever their date), in the order of the takings.
std::vector<AListKas> TillRecords(const TillRows& rows, const std::vector<AListKas>& waiting);
// Their sums.
CashSums TillSums(const TillRows& rows, const std::vector<AListKas>& waiting, int rounding);

// A cash movement record: table -1, the signed amount (positive a deposit, negative a withdrawal)
// in Nalich, Summa and Sum_Itg, one line named `caption` of that price.
AListKas MakeCashMovement(const QString& caption, double signedAmount, DateTime when);

inline bool IsCashMovement(const AListKas& r) { return r.NStol == -1; }

}  // namespace tavlo
