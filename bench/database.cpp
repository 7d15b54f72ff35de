// Round trips to the local Firebird server: a one-row select and the server clock query.
// Needs the server from scripts/firebird-up (TAVLO_FB_HOST etc.); without it, says so and exits.
#include "BenchDatabase.h"
#include "storage/Database.h"
#include "storage/FirebirdQuery.h"

#include <benchmark/benchmark.h>

using namespace tavlo;

namespace {

FbConnection* g_connection = nullptr;  // not owned: lives in main for the whole run

void BM_OneRowSelect(benchmark::State& state)
{
    FbQuery q(*g_connection, QStringLiteral("select ID, NOM, SUMMA from STOL where ID=:f0"));
    q.bind(0, 1);
    for (auto _ : state) {
        q.open();
        benchmark::DoNotOptimize(q.asDouble(QStringLiteral("SUMMA")));
        q.close();
    }
}
BENCHMARK(BM_OneRowSelect)->Unit(benchmark::kMicrosecond);

void BM_ServerClock(benchmark::State& state)
{
    ServerClock clock(*g_connection);
    for (auto _ : state) {
        auto t = clock.now();
        if (!t)
            state.SkipWithError("server clock query failed");
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_ServerClock)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return tavlo::bench::RunOnBenchDatabase(argc, argv, "bench_database", g_connection, [](FbConnection& c) { FbQuery(c, QStringLiteral("insert into STOL (ID, ID_ZAV, NOM, ZAK, SUMMA) values (1, 1, 1, 0, 99.5)")).execute(); });
}
