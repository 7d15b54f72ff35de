#pragma once
// The main of a benchmark against the local Firebird server of scripts/firebird-up: a fresh
// database from the built-in schema, seeded by the benchmark, dropped afterwards. Without the
// server (TAVLO_FB_HOST unset) it says so and exits with 0.
#include "storage/DatabaseSchema.h"
#include "storage/FirebirdConnection.h"

#include <QCoreApplication>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>

namespace tavlo::bench {

inline int RunOnBenchDatabase(int argc, char** argv, const char* name, FbConnection*& shared,
                              const std::function<void(FbConnection&)>& seed)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("TAVLO_FB_HOST")) {
        std::fprintf(stderr, "%s: TAVLO_FB_HOST is not set; start a server with scripts/firebird-up\n", name);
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
        seed(connection);
    } catch (const FbError& e) {
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        return 1;
    }
    shared = &connection;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shared = nullptr;
    try {
        connection.dropDatabase();
    } catch (const FbError& e) {
        std::fprintf(stderr, "%s: could not drop %s: %s\n", name, p.path.toUtf8().constData(), e.what());
    }
    return 0;
}

}  // namespace tavlo::bench
