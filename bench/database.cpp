// Round trips to the local Firebird server: a one-row select and the server clock query.
// Needs the server from scripts/firebird-up (TAVLO_FB_HOST etc.); without it, says so and exits.
#include "storage/Database.h"
#include "storage/DatabaseSchema.h"
#include "storage/FirebirdQuery.h"

#include <QCoreApplication>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <cstdio>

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
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("TAVLO_FB_HOST")) {
        std::fprintf(stderr, "bench_database: TAVLO_FB_HOST is not set; start a server with scripts/firebird-up\n");
        return 0;
    }
    FbConnectionParams p;
    p.host = qEnvironmentVariable("TAVLO_FB_HOST");
    p.user = qEnvironmentVariable("TAVLO_FB_USER");
    p.password = qEnvironmentVariable("TAVLO_FB_PASSWORD");
    p.path = qEnvironmentVariable("TAVLO_FB_DIR", QStringLiteral("/tmp/tavlo-fb")) +
             QStringLiteral("/bench-%1.fdb").arg(QUuid::createUuid().toString(QUuid::Id128));
    FbConnection connection;
    try {
        CreateDatabaseFromScript(connection, p, BuiltInSchemaScript(), false);
        FbQuery(connection, QStringLiteral("insert into STOL (ID, ID_ZAV, NOM, ZAK, SUMMA) values (1, 1, 1, 0, 99.5)")).execute();
    } catch (const FbError& e) {
        std::fprintf(stderr, "bench_database: %s\n", e.what());
        return 1;
    }
    g_connection = &connection;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_connection = nullptr;
    try {
        connection.dropDatabase();
    } catch (const FbError& e) {
        std::fprintf(stderr, "bench_database: could not drop %s: %s\n", p.path.toUtf8().constData(), e.what());
    }
    return 0;
}
