// The day close's arithmetic: the summary of the journal, the period start of the first close, the
// close dialog's date checks, the deposit reminder and what stays in the journal.
#include "billing/Money.h"
#include "cash/DayClose.h"
#include "i18n/TextIds.h"

#include <QDate>
#include <gtest/gtest.h>

namespace tavlo {
namespace {

// 15 December 2026 as a day count (a constant: the clock helpers are not ready before main).
constexpr DateTime kDay = 46371;

// Day counts keep the time as a fraction, so noon on kDay is 46371.5 and At(18, 0, -1) is
// 46370.75, the evening before.
DateTime At(int hour, int minute = 0, int dayOffset = 0)
{
    // Dividing by a double matters: with an integer 1440 the time of day would be cut to zero.
    return kDay + dayOffset + (hour * 60 + minute) / 1440.0;
}

// With notSkid set the line is left out of the percentage discount. In the first worked case
// otvets 0 leads to CeniK and 1 to CeniB.
AListStolB Line(double price, double qty = 1, bool notSkid = false, int otvets = 0)
{
    AListStolB l;
    l.Naim = QStringLiteral("Блюдо");
    l.Cena = price;
    l.Kol = qty;
    l.NotSkid = notSkid;
    l.Otvets = static_cast<std::uint8_t>(otvets);
    return l;
}

// The cash argument is what the guest handed over and change is what went back, so the till keeps
// the difference.
AListKas Bill(DateTime when, std::vector<AListStolB> lines, int percent = 0, double cash = 0, double change = 0,
              int guests = 1, double service = 0, double advance = 0)
{
    // The counter runs on across the tests in one process, so bill numbers depend on which tests
    // ran before; expectations should not rely on them.
    static int number = 0;
    AListKas r;
    r.Dat = when;
    r.NChek = ++number;
    r.NStol = 3;
    r.Skidka = static_cast<std::uint8_t>(percent);
    r.Nalich = cash;
    r.Sdacha = change;
    r.Klient = static_cast<std::uint8_t>(guests);
    r.Obsluz = service;
    r.Avans = advance;
    r.PLStol = SharedLines(std::move(lines));
    return r;
}

// The sign picks the kind of movement: above zero is a deposit, below zero a withdrawal.
AListKas Movement(DateTime when, double signedAmount)
{
    return MakeCashMovement(QStringLiteral("движение"), signedAmount, when);
}

// By default a record stamped exactly at the start is outside the period, as it belongs to the
// close made at that moment.
CashPeriod Since(DateTime start, bool includesStart = false) { return CashPeriod{start, includesStart}; }

TEST(DaySummary, WorkedFiguresOfTheTill)
{
    // 1000 with 10 % off, 200 of it excluded from discounts: discount RoundMoney(100) - 20 = 80.
    const AListKas discounted = Bill(At(12), {Line(800, 1, false, 0), Line(200, 1, true, 1)}, 10, 920);
    // Two at 600 make 1200, and 1500 handed over less 300 change is the same 1200 in the till.
    const AListKas paidWithChange = Bill(At(13), {Line(600, 2)}, 0, 1500, 300, 3);
    struct Case {
        const char* name;
        std::vector<AListKas> journal;
        AListZDen expected;
    };
    // Lines of 800 and 200 less the discount of 80 give 920. The whole discount falls on the 800
    // line, leaving 720 in CeniK, while the excluded 200 stays intact in CeniB.
    AListZDen a;
    a.Chekov = 1; a.Gostey = 1; a.ChekSkid = 1; a.GostSkid = 1; a.SummSkid = 80; a.Summa = 920;
    a.Nalich = 920; a.SummaZkr = 920; a.CeniK = 720; a.CeniB = 200;
    AListZDen b;
    b.Chekov = 1; b.Gostey = 3; b.Summa = 1200; b.Nalich = 1200; b.SummaZkr = 1200; b.CeniK = 1200;
    // Movements count as neither bills nor sales, so Chekov and Summa stay at zero; only the cash
    // and the closing total change, by 500 - 200 = 300.
    AListZDen c;
    c.ChekVnes = 1; c.VnesenDn = 500; c.ChekIzyt = 1; c.IzyatDn = 200; c.Nalich = 300; c.SummaZkr = 300;
    AListZDen d = b;  // with a service charge of 50 and 100 paid in advance
    // The charge raises Summa to 1200 + 50 = 1250, and the advance is then taken off the closing
    // total: 1250 - 100 = 1150. Nalich and CeniK keep the values from the case above.
    d.ChekObsl = 1; d.GostObsl = 3; d.SummObsl = 50; d.Summa = 1250; d.Avans = 100; d.SummaZkr = 1150;
    AListKas served = paidWithChange;
    served.Obsluz = 50;
    served.Avans = 100;
    const Case cases[] = {
        {"discount with an excluded line", {discounted}, a},
        {"1500 cash for 1200", {paidWithChange}, b},
        {"deposit 500, withdrawal 200", {Movement(At(10), 500), Movement(At(11), -200)}, c},
        {"service charge and advance", {served}, d},
    };
    for (const Case& k : cases) {
        const AListZDen z = BuildDaySummary(k.journal, Since(At(9)), At(23), kRoundCents);
        // Whole summaries are compared, so a field that a case does not set is expected at its
        // default wherever the comparison covers it.
        EXPECT_EQ(z, k.expected) << k.name << ": Summa " << z.Summa << " SummaZkr " << z.SummaZkr << " Nalich "
                                 << z.Nalich << " CeniK " << z.CeniK << " CeniB " << z.CeniB;
    }
}

TEST(DaySummary, RoundsAfterEveryAddition)
{
    // Three bills of 0.335 (mode 1): each 0.34 on its own, so 1.02, never RoundMoney(1.005).
    std::vector<AListKas> journal;
    // One minute apart, the bills are separate records well inside the window. The running total
    // goes 0.34, 0.68, 1.02.
    for (int i = 0; i < 3; ++i)
        journal.push_back(Bill(At(12, i), {Line(0.335)}));
    const AListZDen z = BuildDaySummary(journal, Since(At(9)), At(23), kRoundCents);
    EXPECT_DOUBLE_EQ(z.Summa, 1.02);
    EXPECT_DOUBLE_EQ(z.SummaZkr, 1.02);
}

TEST(DaySummary, WindowOfTheRecords)
{
    // Amounts of 100, 10 and 1 make each sum show which bills were counted: 110 is the first two,
    // 10 the middle one alone.
    const std::vector<AListKas> journal = {Bill(At(9), {Line(100)}), Bill(At(12), {Line(10)}),
                                           Bill(At(23, 30), {Line(1)})};
    struct Case {
        const char* name;
        CashPeriod period;
        double summa;
        std::size_t kept;
    };
    // With the start included, the 9:00 and 12:00 bills are counted and one stays. With it
    // excluded, the 9:00 bill stays too, so two are kept.
    const Case cases[] = {
        // The first close starts at the first record and counts it.
        {"first close, start is the first record", Since(At(9), true), 110, 1},
        {"start after a close at that time", Since(At(9)), 10, 2},
    };
    for (const Case& k : cases) {
        EXPECT_DOUBLE_EQ(BuildDaySummary(journal, k.period, At(23), kRoundCents).Summa, k.summa) << k.name;
        // What the summary did not count stays in the journal: the bill paid after `now` too.
        const std::vector<AListKas> kept = JournalAfterClose(journal, k.period, At(23));
        EXPECT_EQ(kept.size(), k.kept) << k.name;
        // The 23:30 bill lies after the 23:00 close and must remain the last record for the next
        // period.
        EXPECT_EQ(kept.back().Dat, At(23, 30)) << k.name;
    }
    // With no earlier close, the period begins at the first record and has to include it, or the
    // 100 would be lost from the total.
    const CashPeriod first = CurrentCashPeriod(journal, {}, At(23));
    EXPECT_TRUE(first.includesStart);
    EXPECT_DOUBLE_EQ(BuildDaySummary(journal, first, At(23), kRoundCents).Summa, 110);
}

// The opening hour is passed as a fraction of a day. If today's opening is still ahead of now, the
// one a day earlier is taken.
TEST(DayCloseStart, LatestOpeningNotLaterThanNow)
{
    struct Case {
        int openHour;
        DateTime now;
        DateTime expected;
    };
    const Case cases[] = {
        {18, At(2), At(18, 0, -1)},   // 18:00-04:00, at 02:00: yesterday's opening
        {18, At(10), At(18, 0, -1)},  // closed hours: still yesterday's
        {18, At(20), At(18)},         // open again: today's
        {18, At(18), At(18)},         // exactly at opening
        {10, At(9, 59), At(10, 0, -1)},
        {10, At(23), At(10)},
    };
    // Sums of day fractions such as 10 / 24 are not exact in binary, so a second of difference is
    // allowed.
    for (const Case& k : cases)
        EXPECT_NEAR(DefaultPeriodStart(k.now, k.openHour / 24.0), k.expected, kSecond)
            << "open " << k.openHour << " now " << k.now;
    // An earlier close takes precedence over the opening hour: at 20:00 with an 18:00 opening the
    // report still starts at 3:00, when the till was closed.
    std::vector<AListZDen> closes(1);
    closes[0].VremZkr = At(3);
    EXPECT_DOUBLE_EQ(ReportPeriodStart(closes, At(20), 18 / 24.0), At(3));
}

TEST(DayCloseDialogCheck, SameDayAndShiftRefusedNextShiftTaken)
{
    const std::int32_t day = static_cast<std::int32_t>(kDay);
    const std::vector<ClosedShift> closed = {{day - 1, 1}, {day, 1}};
    struct Case {
        std::int32_t day;
        int shift;
        CloseDateCheck expected;
    };
    // The latest closed day sets the limit. Shift 2 of the day before was not closed, yet it is
    // refused because its day is already behind.
    const Case cases[] = {
        {day, 1, CloseDateCheck::AlreadyClosed},
        {day, 2, CloseDateCheck::Ok},
        {day + 1, 1, CloseDateCheck::Ok},
        {day - 1, 2, CloseDateCheck::EarlierThanClosed},
        {day - 2, 1, CloseDateCheck::EarlierThanClosed},
    };
    for (const Case& k : cases)
        EXPECT_EQ(CheckCloseDate(closed, k.day, k.shift), k.expected) << k.day - day << " shift " << k.shift;
    EXPECT_EQ(CloseDateMessage(CloseDateCheck::AlreadyClosed), Tx(kTextDayAlreadyClosed));
    EXPECT_TRUE(CloseDateMessage(CloseDateCheck::Ok).isEmpty());
}

TEST(DepositReminder, DepositsLessWithdrawalsInThePeriod)
{
    const std::vector<AListKas> journal = {Movement(At(8), 1000), Movement(At(10), 500), Bill(At(11), {Line(70)}, 0, 70),
                                           Movement(At(12), -200), Movement(At(23, 30), 40)};
    // The 8:00 deposit precedes the period and the 23:30 one follows now, while the bill's 70 in
    // cash is no deposit. That leaves 500 - 200 = 300.
    EXPECT_DOUBLE_EQ(DepositedAmount(journal, Since(At(9)), At(23), kRoundCents), 300);
    // Withdrawing what was deposited leaves nothing in the summary's cash.
    std::vector<AListKas> withWithdrawal = {Movement(At(10), 500), Movement(At(22), -500)};
    const AListZDen z = BuildDaySummary(withWithdrawal, Since(At(9)), At(23), kRoundCents);
    // Deposit and withdrawal cancel out in the cash, but each is still reported with its own count
    // and full amount.
    EXPECT_EQ(z.ChekVnes, 1);
    EXPECT_EQ(z.ChekIzyt, 1);
    EXPECT_DOUBLE_EQ(z.VnesenDn, 500);
    EXPECT_DOUBLE_EQ(z.IzyatDn, 500);
    EXPECT_DOUBLE_EQ(z.Nalich, 0);
    EXPECT_DOUBLE_EQ(z.SummaZkr, 0);
}

}  // namespace
}  // namespace tavlo
