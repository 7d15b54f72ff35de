#pragma once
// The report period: what the period dialog shows, and what it makes of what was entered. The
// period lives as long as the program and is the dialog's default next time.

#include "platform/Clock.h"

#include <QDate>
#include <QString>

namespace tavlo {

// How the grouped report groups its sales; 0 when no grouping was chosen.
enum class Grouping : int {
    None = 0,
    Days = 1,
    Weeks = 2,
    Months = 3,
    CashDays = 4,
    Hours = 5,
    WeekDays = 6,
    WholeCashDays = 10,  // "Кассовые дни" ticked: the bounds are whole days
};

struct ReportPeriod {
    DateTime start = 0;
    DateTime end = 0;
    Grouping grouping = Grouping::None;
    bool showAll = false;  // grouped reports keep groups without sales (server database only)
    bool set() const { return IsTimeSet(start) || IsTimeSet(end); }
};

// The three faces of the dialog.
enum class PeriodDialogKind {
    Plain,          // with the "Кассовые дни" box
    Grouped,        // the "Заказы по" report: the grouping choices instead of the box
    WithoutCashDays // the operation log: neither
};

// What the dialog shows when it opens.
struct PeriodDialogFace {
    QDate startDate;
    QString startTime;  // "hh:mm"
    QDate endDate;
    QString endTime;
    bool groupingShown = false;
    Grouping grouping = Grouping::Days;  // the pre-selected choice when shown
    bool cashDaysShown = false;
    bool cashDaysTicked = false;
    bool showAllShown = false;
    bool showAll = false;
};

// The last period (or, before the first one, yesterday 00:00 to tomorrow 00:00 as of `now`).
PeriodDialogFace PeriodDialogOpens(const ReportPeriod& last, PeriodDialogKind kind, bool serverDatabase,
                                   DateTime now);

// Cash days have no time of day: the time fields are off while they are chosen.
bool PeriodTimesEnabled(const PeriodDialogFace& entered);

// "Применить": blanks in a time are zeros; a start that cannot be read is yesterday 00:00, an end
// that cannot be read is tomorrow 00:00 (as of `now`). `entered` holds what the dialog shows now.
ReportPeriod ApplyPeriodDialog(const PeriodDialogFace& entered, DateTime now);

// The bounds the report uses: whole days for whole cash days.
ReportPeriod EffectivePeriod(const ReportPeriod& p);

// Inside the period, start and end included.
inline bool InPeriod(DateTime t, const ReportPeriod& p) { return t >= p.start && t <= p.end; }

}  // namespace tavlo
