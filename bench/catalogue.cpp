// The menu from the local Firebird server: a full load of 100 types with 5,000 dishes (goal under
// 300 ms) and the reload of 10 changed dishes (goal under 20 ms).
// Needs the server from scripts/firebird-up (TAVLO_FB_HOST etc.); without it, says so and exits.
#include "BenchDatabase.h"
#include "catalogue/CatalogueLoad.h"
#include "model/Settings.h"
#include "storage/FirebirdQuery.h"

#include <benchmark/benchmark.h>

using namespace tavlo;

namespace {

// Times a whole menu load and an incremental reload against one seeded database. main passes Seed
// to RunOnBenchDatabase, which points g_connection at the open connection before the benchmarks
// run and clears it afterwards, so the benchmarks may dereference it without a test. Both build a
// MenuSource from that connection, the shared settings and a clock of their own. The reload
// benchmark commits changes to the same rows the full load reads, so its edits stay for whatever
// runs later.
constexpr int kTypes = 100;
constexpr int kDishesPerType = 50;

FbConnection* g_connection = nullptr;  // not owned: lives in main for the whole run

// Built by the lambda on the first call, then the same object is returned. The value 1 matches the
// ID_ZAV that Seed gives each type.
Settings& MenuSettings()
{
    static Settings s = [] {
        Settings x;
        x.setInteger(SettingId::Value_IDZav, 1);
        return x;
    }();
    return s;
}

void Seed(FbConnection& c)
{
    // One commit covers the unit, 100 types and 5,000 dishes. An FbError thrown here ends the run
    // in RunOnBenchDatabase with exit code 1.
    FbTransaction tr(c, FbTransactionOptions::OrderSave());
    FbQuery(c, QStringLiteral("insert into EDIZM (IDED, NAME) values (1, 'гр')")).execute();
    FbQuery type(c, QStringLiteral("insert into TIP (ID, ID_ZAV, NAZVA, VKL, YARL, POZ, DAT_IZM) values (:f0, 1, :f1, 1, 0, :f2, 46000)"));
    FbQuery dish(c, QStringLiteral("insert into BLUDO (ID, ID_TIP, NAZVA, VKL, SHTRIH, PORC, EDIZM, CENA, CENAZAKUP, KOLSLR, "
                                   "OTV, POZ, DAT_IZM) values (:f0, :f1, :f2, 1, :f3, 0.25, 1, :f4, 40, 10, 0, :f5, 46000)"));
    // The dish number runs on across types: type 1 holds 1 to 50 and type 2 starts at 51.
    int id = 1;
    for (int t = 1; t <= kTypes; ++t) {
        type.bind(0, t);
        type.bind(1, QStringLiteral("Тип блюд номер %1").arg(t));
        type.bind(2, t);
        type.execute();
        for (int d = 1; d <= kDishesPerType; ++d, ++id) {
            dish.bind(0, id);
            dish.bind(1, t);
            dish.bind(2, QStringLiteral("Блюдо с достаточно длинным названием %1").arg(id));
            // Padding to eight digits keeps the code ten characters long: dish 7 gets 4600000007.
            dish.bind(3, QStringLiteral("46%1").arg(id, 8, 10, QLatin1Char('0')));
            dish.bind(4, 100.0 + id);
            dish.bind(5, d);
            dish.execute();
        }
    }
    tr.commit();
}

void BM_FullCatalogueLoad(benchmark::State& state)
{
    Clock clock;
    const MenuSource src{*g_connection, MenuSettings(), clock};
    ReferenceData refs;
    for (auto _ : state) {
        LoadCatalogue(src, refs);
        benchmark::DoNotOptimize(refs.AListTip.data());
    }
    // refs is reused by every iteration, so a count above 100 would show a load that adds to the
    // list instead of replacing it.
    if (refs.AListTip.size() != kTypes || refs.AListTip.back().Bludi.size() != kDishesPerType)
        state.SkipWithError("the menu did not load whole");
}
BENCHMARK(BM_FullCatalogueLoad)->Unit(benchmark::kMillisecond);

void BM_ReloadTenChangedDishes(benchmark::State& state)
{
    Clock clock;
    const MenuSource src{*g_connection, MenuSettings(), clock};
    ReferenceData refs;
    LoadCatalogue(src, refs);
    FbQuery change(*g_connection, QStringLiteral("update BLUDO set CENA=CENA+1, DAT_IZM=:f0 where ID=:f1"));
    int next = 1;
    for (auto _ : state) {
        state.PauseTiming();
        // Taken before the updates: a stamp read after them could already cover the changes the
        // reload has to find.
        const DateTime since = refs.SeenMenuStamp;
        {
            FbTransaction tr(*g_connection, FbTransactionOptions::OrderSave());
            for (int i = 0; i < 10; ++i) {
                change.bind(0, clock.SharedNow());
                change.bind(1, next);
                change.execute();
                next = next % (kTypes * kDishesPerType) + 37;
            }
            // Committed, and the transaction's scope left, before timing resumes, so only the
            // reload is measured.
            tr.commit();
        }
        state.ResumeTiming();
        ReloadChangedCatalogue(src, refs, since);
    }
    if (refs.AListTip.size() != kTypes)
        state.SkipWithError("the reload lost types");
}
BENCHMARK(BM_ReloadTenChangedDishes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return tavlo::bench::RunOnBenchDatabase(argc, argv, "bench_catalogue", g_connection, [](FbConnection& c) { Seed(c); });
}
