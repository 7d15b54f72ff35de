// A day close over a busy day: 2,000 bills with 20,000 lines summarised, the records kept apart
// and the report rows (dishes, responsibilities, staff) built, before anything is written.
#include "billing/Money.h"
#include "cash/DayClose.h"
#include "cash/DayCloseReport.h"

#include <QDate>
#include <benchmark/benchmark.h>

using namespace tavlo;

namespace {

std::vector<AListKas> BusyDay(int bills, int linesPerBill, DateTime start)
{
    std::vector<AListKas> journal;
    journal.reserve(static_cast<std::size_t>(bills));
    for (int b = 0; b < bills; ++b) {
        AListKas r;
        // Bills are 20 seconds apart: 2,000 of them span 40,000 seconds, so a day starting at 9:00
        // has its last bill shortly after 20:00.
        r.Dat = start + (b + 1) * 20 * kSecond;
        r.NChek = b + 1;
        r.NStol = b % 30;
        r.Klient = static_cast<std::uint8_t>(b % 5 + 1);
        // Every fourth bill has a discount and every third a service value, so every twelfth has
        // both.
        r.Skidka = static_cast<std::uint8_t>(b % 4 == 0 ? 10 : 0);
        r.Obsluz = b % 3 == 0 ? 50 : 0;
        r.Naim_OB = QStringLiteral("Официант %1").arg(b % 12);
        std::vector<AListStolB> lines;
        for (int i = 0; i < linesPerBill; ++i) {
            AListStolB l;
            l.Naim = QStringLiteral("Блюдо %1").arg((b * 7 + i) % 300);
            l.Kol = 0.5 * (i % 4 + 1);
            l.Cena = 45.5 + (b + i) % 400;
            l.Otvets = static_cast<std::uint8_t>(i % 4);
            l.OtvKuh = i % 3;
            l.NotSkid = i % 6 == 0;
            lines.push_back(l);
        }
        r.Nalich = 1000;
        r.Sum_Itg = 900;
        r.PLStol = SharedLines(std::move(lines));
        journal.push_back(std::move(r));
    }
    return journal;
}

void BM_DayClose(benchmark::State& state)
{
    const DateTime start = ToDayCount(QDate(2026, 12, 15), QTime(9, 0));
    const std::vector<AListKas> journal = BusyDay(static_cast<int>(state.range(0)), 10, start);
    // Times are day counts, so 0.99 is just under 24 hours: later than the last bill, still short
    // of a full day after the start.
    const DateTime now = start + 0.99;
    for (auto _ : state) {
        const CashPeriod period = CurrentCashPeriod(journal, {}, now);
        AListZDen z = BuildDaySummary(journal, period, now, kRoundCents);
        std::vector<AListKas> kept = JournalAfterClose(journal, period, now);
        std::vector<DishSalesRow> dishes = DishSales(journal, kRoundCents);
        // Works on the rows DishSales just built, so the two calls cannot be swapped.
        std::vector<ResponsibilityRow> roles = ResponsibilitySales(dishes, kRoundCents, {});
        std::vector<StaffSalesRow> staff = StaffSales(journal, kRoundCents);
        benchmark::DoNotOptimize(z);
        benchmark::DoNotOptimize(kept);
        benchmark::DoNotOptimize(roles);
        benchmark::DoNotOptimize(staff);
    }
}
BENCHMARK(BM_DayClose)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
