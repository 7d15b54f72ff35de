// The report source list of a file-mode workstation and the preparation of a report: period,
// records, and the warning when there is nothing to report.
#include "reports/ReportSource.h"

#include "i18n/TextIds.h"
#include "i18n/Texts.h"

#include <gtest/gtest.h>

namespace tavlo {
namespace {

DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return ToDayCount(QDate(y, mo, d), QTime(h, mi, s)); }

// The number is also the line's ID and, times ten, the sum: Bill(3, t) has sum 30 and one line
// with ID 3. A result can therefore be recognised by its bill numbers alone.
AListKas Bill(int number, DateTime paid) {
    AListKas k;
    k.NChek = number;
    k.Dat = paid;
    k.Sum_Itg = number * 10;
    AListStolB line;
    line.ID = number;
    k.PLStol = SharedLines(std::vector<AListStolB>{line});
    return k;
}

// Keeps the order of the list, so one comparison checks both which bills were chosen and how they
// were sorted.
std::vector<int> Numbers(const std::vector<AListKas>& list) {
    std::vector<int> out;
    for (const AListKas& k : list) out.push_back(k.NChek);
    return out;
}

// A function: the clock's day numbering is not set up before main.
ReportPeriod Period() { return {At(2026, 3, 10, 10), At(2026, 3, 10, 22), Grouping::None, false}; }

// The period runs from 10:00 to 22:00 and both ends belong to it: a bill paid at 22:00:00 is
// taken, one at 22:00:01 is not. HasDataInPeriod has to agree with the selection for the same
// bill, or a report could be announced with no rows or refused with some.
TEST(SelectPaidBills, TakesThePeriodWithBothBoundsOldestFirst) {
    struct Case {
        const char* name;
        DateTime paid;
        bool taken;
    };
    const Case cases[] = {
        {"at the start", Period().start, true},
        {"a second before the start", Period().start - kSecond, false},
        {"inside", At(2026, 3, 10, 15), true},
        {"exactly at the end", Period().end, true},
        {"a second after the end", Period().end + kSecond, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<AListKas> got = SelectPaidBills({Bill(1, c.paid)}, {}, Period());
        EXPECT_EQ(got.size(), c.taken ? 1u : 0u);
        EXPECT_EQ(HasDataInPeriod({Bill(1, c.paid)}, Period()), c.taken);
    }
}

// Bill 7 is paid after the period and bill 1 the day before it, so both drop out. Bill 2 stands in
// both lists and must appear once. The rest is ordered by time of payment, 11:00, 12:00 and 21:00,
// which gives 3, 2, 5.
TEST(SelectPaidBills, MergesJournalAndHistoryOnceEachSortedAndSharesTheLines) {
    const AListKas inBoth = Bill(2, At(2026, 3, 10, 12));
    const std::vector<AListKas> journal = {Bill(5, At(2026, 3, 10, 21)), inBoth, Bill(7, At(2026, 3, 11, 1))};
    const std::vector<AListKas> history = {Bill(3, At(2026, 3, 10, 11)), inBoth, Bill(1, At(2026, 3, 9, 23))};
    std::vector<AListKas> got = SelectPaidBills(journal, history, Period());
    EXPECT_EQ(Numbers(got), (std::vector<int>{3, 2, 5}));
    ASSERT_EQ(got.size(), 3u);
    // Bill 5 came from journal[0]; its lines must be the same shared storage, not a second copy of
    // them.
    EXPECT_TRUE(got[2].PLStol.sharesWith(journal[0].PLStol));
}

// A workstation whose dialog answers as told and whose records are given.
struct Desk {
    bool accept = true;
    // Written into the caller's period when the dialog is accepted; on a cancel the caller's
    // period is left alone.
    ReportPeriod typed;
    std::vector<AListKas> records;
    // The counters show how often the dialog and the loading were called, which the result code
    // alone cannot tell.
    int asked = 0;
    int loaded = 0;
    std::vector<QString> warnings;
    ReportPeriod loadedFor;

    // The callbacks ask for the period, load the bills and show a warning, in that order. They
    // hold a pointer to this Desk, so it must outlive the returned access.
    ReportSourceAccess access() {
        return {[this](ReportPeriod& p, PeriodDialogKind) {
                    ++asked;
                    if (accept) p = typed;
                    return accept;
                },
                [this](const ReportPeriod& p) {
                    ++loaded;
                    loadedFor = p;
                    return SelectPaidBills(records, {}, p);
                },
                [this](const QString& w) { warnings.push_back(w); }};
    }
};

// A cancel stops before loading and gives no warning. An accepted dialog loads once; if no bill
// falls in the period, exactly one warning follows and the dialog is not asked again.
TEST(PrepareReportData, EndsAsTheDialogAndTheRecordsSay) {
    struct Case {
        const char* name;
        bool accept;
        std::vector<AListKas> records;
        PrepareResult result;
        std::size_t rows;
        bool warned;
    };
    const Case cases[] = {
        {"cancelled", false, {Bill(1, At(2026, 3, 10, 12))}, PrepareResult::Cancelled, 0, false},
        {"nothing in the period", true, {Bill(1, At(2026, 3, 11, 12))}, PrepareResult::NoData, 0, true},
        {"no records at all", true, {}, PrepareResult::NoData, 0, true},
        {"two bills", true, {Bill(2, At(2026, 3, 10, 13)), Bill(1, At(2026, 3, 10, 12))}, PrepareResult::Ready, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Desk desk;
        desk.accept = c.accept;
        desk.typed = Period();
        desk.records = c.records;
        ReportPeriod period;
        // Bill 99 must be gone in all four cases, the cancelled one included, so no caller can
        // print the rows of an earlier report.
        std::vector<AListKas> source = {Bill(99, At(2020, 1, 1))};  // left over from the last report
        EXPECT_EQ(PrepareReportData(period, PeriodDialogKind::Plain, desk.access(), source), c.result);
        EXPECT_EQ(source.size(), c.rows);
        EXPECT_EQ(desk.asked, 1);
        EXPECT_EQ(desk.loaded, c.accept ? 1 : 0);
        ASSERT_EQ(desk.warnings.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(desk.warnings[0], QString::fromUtf8("В выбранный период, продаж не было"));
        }
        // The accepted period is kept even when it holds no data; only the cancel leaves it unset.
        EXPECT_EQ(period.set(), c.accept);
    }
}

// The typed 10 March 14:00 to 12 March 09:00 becomes midnight to midnight before loading. Bill 1,
// at 01:00 on the 10th, lies before the typed start but is reported; bill 2, one second past
// midnight on the 12th, lies within the typed period but is left out.
TEST(PrepareReportData, WholeCashDaysReportAndKeepWholeDays) {
    Desk desk;
    desk.typed = {At(2026, 3, 10, 14), At(2026, 3, 12, 9), Grouping::WholeCashDays, false};
    desk.records = {Bill(1, At(2026, 3, 10, 1)), Bill(2, At(2026, 3, 12, 0, 0, 1))};
    ReportPeriod period;
    std::vector<AListKas> source;
    ASSERT_EQ(PrepareReportData(period, PeriodDialogKind::Plain, desk.access(), source), PrepareResult::Ready);
    EXPECT_EQ(period.start, At(2026, 3, 10));
    EXPECT_EQ(period.end, At(2026, 3, 12));
    // The loader must get the cut period too, not just the caller.
    EXPECT_EQ(desk.loadedFor.start, At(2026, 3, 10));
    EXPECT_EQ(Numbers(source), std::vector<int>{1});
}

}  // namespace
}  // namespace tavlo
