#pragma once
// The day close's arithmetic: where the closed period starts, the day-close summary of the cash
// journal, which journal records a close takes away, the checks of the close dialog and the
// deposit reminder. Nothing here changes the journal or talks to the user.

#include "cash/CashJournal.h"
#include "model/Cash.h"
#include "platform/Clock.h"

#include <QString>
#include <vector>

namespace tavlo {

// Start of the period of the very first close: the latest opening of the establishment not later
// than `now` (today's opening time when it has passed, else yesterday's). `openTime` is the
// fraction of a day; working hours across midnight need nothing special.
DateTime DefaultPeriodStart(DateTime now, DateTime openTime);

// The report period start (VremNach): the closing time of the last close, else the default start.
DateTime ReportPeriodStart(const std::vector<AListZDen>& closes, DateTime now, DateTime openTime);

// The summary of the records inside `period` up to `now`, every sum rounded after each addition.
// ID, KasDen, Smena, VremNach, VremZkr and Zakril are left for the caller.
AListZDen BuildDaySummary(const std::vector<AListKas>& journal, const CashPeriod& period, DateTime now,
                          int rounding);
// The same summary of every record given, in their order.
AListZDen SummariseRecords(const std::vector<AListKas>& records, int rounding);

// The journal after the close: the records the summary did not count (dated after `now` or not
// after the period start) stay, so that nothing paid is lost without being summarised.
std::vector<AListKas> JournalAfterClose(const std::vector<AListKas>& journal, const CashPeriod& period,
                                        DateTime now);

// The close dialog's check of a cash day and shift against the closes already made.
enum class CloseDateCheck { Ok, AlreadyClosed, EarlierThanClosed };
struct ClosedShift {
    std::int32_t cashDay = 0;
    int shift = 1;
};
CloseDateCheck CheckCloseDate(const std::vector<ClosedShift>& closed, std::int32_t cashDay, int shift);
std::vector<ClosedShift> ClosedShiftsOf(const std::vector<AListZDen>& closes);
// The message of a refused check (empty for Ok).
QString CloseDateMessage(CloseDateCheck c);

// The deposits less withdrawals in the journal between the period start and `now`: the amount the
// cashier is offered to withdraw before the close (below 0.01 nothing is offered).
double DepositedAmount(const std::vector<AListKas>& journal, const CashPeriod& period, DateTime now,
                       int rounding);

// The first close of the list with that cash day and shift (null when none).
const AListZDen* FindClose(const std::vector<AListZDen>& closes, std::int32_t cashDay, int shift);

// "dd.mm.yyyy" of a day number, and the log and mail text "dd.mm.yyyy - shift".
QString CashDayText(std::int32_t cashDay);
QString CashDayShiftText(std::int32_t cashDay, int shift);

}  // namespace tavlo
