// Bill arithmetic runs on every redraw of the order list: measure a large order.
#include "billing/BillTotals.h"
#include "billing/Money.h"

#include <benchmark/benchmark.h>

using namespace tavlo;

namespace {

// Times bill totals on a generated order, and the formatting of money as text. LargeOrder varies
// the lines so that discounts, exclusions and take-away marks mix.
AListStol LargeOrder(int lines)
{
    AListStol slot;
    slot.Skidka = 10;
    // The cycles of 7, 5, 9 and 4 coincide only every 1,260 lines, so 200 lines never repeat a
    // full combination.
    for (int i = 0; i < lines; ++i) {
        AListStolB l;
        l.Kol = 0.25 * (i % 7 + 1);
        l.Cena = 16.65 + i;
        l.NotSkid = i % 5 == 0;
        l.PostSkid = i % 9 == 0 ? 15 : 0;
        l.Prim = i % 4 == 0 ? PrimTakeAway : 0;
        slot.PLStol.push_back(l);
    }
    return slot;
}

void BM_BillTotals(benchmark::State& state)
{
    const AListStol slot = LargeOrder(static_cast<int>(state.range(0)));
    BillRules rules;
    rules.serviceOn = true;
    rules.serviceKind = ServiceKind::Percent;
    rules.serviceValue = 10;
    rules.takeAwayOutsideService = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(BillTotals(slot, rules, TotalsUse::OrderScreen));
    // Counts order lines, so the rates for 10 and 200 lines compare directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BillTotals)->Arg(10)->Arg(200);

void BM_MoneyText(benchmark::State& state)
{
    double x = 0.005;
    for (auto _ : state) {
        benchmark::DoNotOptimize(MoneyText(x, kRoundCents));
        // A new amount each time; it starts over after about 730,000 iterations.
        x += 1.37;
        if (x > 1e6)
            x = 0.005;
    }
}
BENCHMARK(BM_MoneyText);

}  // namespace

BENCHMARK_MAIN();
