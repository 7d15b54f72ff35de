// The period dialog's rules: what it opens with, which fields are on, and what "Применить" makes
// of what was typed.
#include "reports/ReportPeriod.h"

#include <gtest/gtest.h>

namespace tavlo {
namespace {

// Parts left out count as zero, so At(2026, 3, 10) is midnight at the start of 10 March and
// At(2026, 3, 10, 14) is 14:00 that day.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return ToDayCount(QDate(y, mo, d), QTime(h, mi, s)); }

// A function: the clock's day numbering is not set up before main.
DateTime Now() { return At(2026, 3, 15, 16, 40); }

// Turning both sides into text limits a comparison to whole seconds and makes a failed check print
// a readable date instead of a day count.
std::string Show(DateTime t) { return FromDayCount(t).toString("dd.MM.yyyy hh:mm:ss").toStdString(); }

// What is typed into the four fields, then the two bounds expected from it. A null QDate() stands
// for a date that could not be read, and the times stay raw text so that their blanks reach the
// parser.
struct ApplyCase {
    const char* name;
    QDate startDate;
    const char* startTime;
    QDate endDate;
    const char* endTime;
    DateTime start;
    DateTime end;
};

// Each bound is read on its own from its date and time together. If either half is unreadable the
// whole bound falls back: the start to midnight of the day before Now(), 14 March, the end to
// midnight of the day after, 16 March. So "25:00" on 10 March gives 14 March, not 10 March. A
// blank counts as a zero in its place, which makes "1 :  " 10:00. The bounds are not put in order
// afterwards: the unreadable start gives 14 March with an end of 12 March.
TEST(PeriodDialogApply, ReadsTheFieldsWithTheirFallbacks) {
    const QDate d10(2026, 3, 10), d12(2026, 3, 12);
    const ApplyCase cases[] = {
        {"as typed", d10, "14:00", d12, "09:30", At(2026, 3, 10, 14), At(2026, 3, 12, 9, 30)},
        {"blanks are zeros", d10, " 9: 5", d12, "1 :  ", At(2026, 3, 10, 9, 5), At(2026, 3, 12, 10, 0)},
        {"empty time is midnight", d10, "", d12, "  :  ", At(2026, 3, 10), At(2026, 3, 12)},
        {"unreadable start date", QDate(), "14:00", d12, "09:30", At(2026, 3, 14), At(2026, 3, 12, 9, 30)},
        {"unreadable start time", d10, "25:00", d12, "09:30", At(2026, 3, 14), At(2026, 3, 12, 9, 30)},
        {"unreadable end", d10, "14:00", QDate(), "09:30", At(2026, 3, 10, 14), At(2026, 3, 16)},
        {"unreadable end time", d10, "14:00", d12, "9:77", At(2026, 3, 10, 14), At(2026, 3, 16)},
    };
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        PeriodDialogFace f;
        f.startDate = c.startDate;
        f.startTime = QString::fromUtf8(c.startTime);
        f.endDate = c.endDate;
        f.endTime = QString::fromUtf8(c.endTime);
        // The clock is passed in, so the fallback days are fixed; rows with two readable bounds
        // give the same result whatever Now() is.
        ReportPeriod p = ApplyPeriodDialog(f, Now());
        EXPECT_EQ(Show(p.start), Show(c.start));
        EXPECT_EQ(Show(p.end), Show(c.end));
    }
}

// The first six values after the name are the state of the dialog, the last two the expected
// result. Whether a control is shown is kept apart from its value, because a hidden control can
// still hold an earlier choice.
struct ChoiceCase {
    const char* name;
    bool groupingShown;
    Grouping chosen;
    bool cashDaysShown;
    bool cashDaysTicked;
    bool showAllShown;
    bool showAllTicked;
    Grouping grouping;
    bool showAll;
};

// A control counts only while it is shown. With the grouping hidden, the chosen Days is ignored
// and the cash days box decides: ticked gives WholeCashDays, not ticked or hidden gives None. With
// the grouping shown, the choice is taken as it is, except that None becomes Days. Show all needs
// both its shown flag and its tick.
TEST(PeriodDialogApply, KeepsTheChoicesThatWereShown) {
    const ChoiceCase cases[] = {
        {"plain, box not ticked", false, Grouping::Days, true, false, false, false, Grouping::None, false},
        {"plain, cash days", false, Grouping::Days, true, true, false, false, Grouping::WholeCashDays, false},
        {"box hidden, ticked earlier", false, Grouping::Days, false, true, false, false, Grouping::None, false},
        {"grouped by weeks", true, Grouping::Weeks, false, false, false, false, Grouping::Weeks, false},
        {"grouped by cash days", true, Grouping::CashDays, false, false, false, false, Grouping::CashDays, false},
        {"grouped, nothing chosen", true, Grouping::None, false, false, false, false, Grouping::Days, false},
        {"show all on the server", true, Grouping::Hours, false, false, true, true, Grouping::Hours, true},
        {"show all hidden in file mode", true, Grouping::Hours, false, false, false, true, Grouping::Hours, false},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        PeriodDialogFace f;
        // Readable dates and times keep the fallbacks of the bounds out of this test.
        f.startDate = QDate(2026, 3, 10);
        f.startTime = "10:00";
        f.endDate = QDate(2026, 3, 11);
        f.endTime = "10:00";
        f.groupingShown = c.groupingShown;
        f.grouping = c.chosen;
        f.cashDaysShown = c.cashDaysShown;
        f.cashDaysTicked = c.cashDaysTicked;
        f.showAllShown = c.showAllShown;
        f.showAll = c.showAllTicked;
        ReportPeriod p = ApplyPeriodDialog(f, Now());
        EXPECT_EQ(p.grouping, c.grouping);
        EXPECT_EQ(p.showAll, c.showAll);
    }
}

// The last period, the kind of dialog and the server flag go in; the rest is what the dialog must
// then show. The start and end strings join the date field and the time field with one blank.
struct OpenCase {
    const char* name;
    ReportPeriod last;
    PeriodDialogKind kind;
    bool server;
    const char* start;
    const char* end;
    bool groupingShown;
    Grouping grouping;
    bool cashDaysShown;
    bool cashDaysTicked;
    bool showAllShown;
    bool showAll;
    bool timesEnabled;
};

// A period that was never set opens from the day before Now() to the day after, both at midnight.
// Seconds are cut off, not rounded, so 23:59:59 shows as 23:59. WholeCashDays is no choice of the
// grouping list: there it shows as Days, and in the plain dialog as the ticked box. The time
// fields are off when a shown control asks for cash days, either the ticked box or the CashDays
// grouping, so the operation log, which has no box, keeps them on.
TEST(PeriodDialogOpens, ShowsTheLastPeriodAndTheFieldsOfItsKind) {
    const ReportPeriod none;
    // Show all is set here so that the server row and the file-mode row differ: the same last
    // period gives a ticked box in one and a hidden, cleared one in the other.
    const ReportPeriod weeks{At(2026, 3, 1, 8, 15), At(2026, 3, 2, 23, 59, 59), Grouping::Weeks, true};
    const ReportPeriod wholeDays{At(2026, 3, 10), At(2026, 3, 12), Grouping::WholeCashDays, false};
    const ReportPeriod cashDays{At(2026, 3, 10), At(2026, 3, 12), Grouping::CashDays, false};
    using K = PeriodDialogKind;
    using G = Grouping;
    const OpenCase cases[] = {
        {"first time", none, K::Plain, false, "14.03.2026 00:00", "16.03.2026 00:00", false, G::Days, true, false, false, false, true},
        {"first grouped", none, K::Grouped, false, "14.03.2026 00:00", "16.03.2026 00:00", true, G::Days, false, false, false, false, true},
        {"last weeks, grouped", weeks, K::Grouped, false, "01.03.2026 08:15", "02.03.2026 23:59", true, G::Weeks, false, false, false, false, true},
        {"last weeks, server", weeks, K::Grouped, true, "01.03.2026 08:15", "02.03.2026 23:59", true, G::Weeks, false, false, true, true, true},
        {"last weeks, plain", weeks, K::Plain, false, "01.03.2026 08:15", "02.03.2026 23:59", false, G::Weeks, true, false, false, false, true},
        {"whole cash days, plain", wholeDays, K::Plain, false, "10.03.2026 00:00", "12.03.2026 00:00", false, G::Days, true, true, false, false, false},
        {"whole cash days, grouped", wholeDays, K::Grouped, false, "10.03.2026 00:00", "12.03.2026 00:00", true, G::Days, false, false, false, false, true},
        {"cash days, grouped", cashDays, K::Grouped, false, "10.03.2026 00:00", "12.03.2026 00:00", true, G::CashDays, false, false, false, false, false},
        {"operation log", wholeDays, K::WithoutCashDays, false, "10.03.2026 00:00", "12.03.2026 00:00", false, G::Days, false, false, false, false, true},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        PeriodDialogFace f = PeriodDialogOpens(c.last, c.kind, c.server, Now());
        EXPECT_EQ((f.startDate.toString("dd.MM.yyyy") + " " + f.startTime).toStdString(), c.start);
        EXPECT_EQ((f.endDate.toString("dd.MM.yyyy") + " " + f.endTime).toStdString(), c.end);
        EXPECT_EQ(f.groupingShown, c.groupingShown);
        EXPECT_EQ(f.grouping, c.grouping);
        EXPECT_EQ(f.cashDaysShown, c.cashDaysShown);
        EXPECT_EQ(f.cashDaysTicked, c.cashDaysTicked);
        EXPECT_EQ(f.showAllShown, c.showAllShown);
        EXPECT_EQ(f.showAll, c.showAll);
        // The enabled state is worked out from the opened face itself, so it must follow from the
        // shown flags and values checked above.
        EXPECT_EQ(PeriodTimesEnabled(f), c.timesEnabled);
    }
}

// Opening and applying unchanged gives the same period back (the minutes of the dialog's time
// fields are the only precision it has).
TEST(PeriodDialogOpens, ApplyingUnchangedKeepsThePeriod) {
    // The end has no seconds, since 23:59:59 would come back as 23:59:00. The bounds are off
    // midnight on purpose: applying the dialog keeps the typed times even for WholeCashDays, and
    // cutting them is left to EffectivePeriod.
    const ReportPeriod last{At(2026, 3, 1, 8, 15), At(2026, 3, 2, 23, 59), Grouping::WholeCashDays, false};
    ReportPeriod p = ApplyPeriodDialog(PeriodDialogOpens(last, PeriodDialogKind::Plain, false, Now()), Now());
    EXPECT_EQ(Show(p.start), Show(last.start));
    EXPECT_EQ(Show(p.end), Show(last.end));
    EXPECT_EQ(p.grouping, Grouping::WholeCashDays);
}

// Both bounds are cut down to the start of their own day, so an end of 12 March 09:00 becomes 12
// March 00:00 and sales later that day fall outside. CashDays is a different grouping and keeps
// its times.
TEST(EffectivePeriod, WholeCashDaysAreTruncatedToMidnightOthersKept) {
    const ReportPeriod typed{At(2026, 3, 10, 14), At(2026, 3, 12, 9), Grouping::WholeCashDays, false};
    ReportPeriod p = EffectivePeriod(typed);
    EXPECT_EQ(Show(p.start), Show(At(2026, 3, 10)));
    EXPECT_EQ(Show(p.end), Show(At(2026, 3, 12)));
    // Only the grouping differs from the typed period, and the raw values are compared instead of
    // their text, so the bounds must come back exactly.
    for (Grouping g : {Grouping::None, Grouping::Days, Grouping::CashDays, Grouping::Hours}) {
        ReportPeriod other = typed;
        other.grouping = g;
        EXPECT_EQ(EffectivePeriod(other).start, typed.start);
        EXPECT_EQ(EffectivePeriod(other).end, typed.end);
    }
}

}  // namespace
}  // namespace tavlo
