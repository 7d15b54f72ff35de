#pragma once
// A fresh database from the built-in schema on the test server, dropped afterwards. The server
// comes from scripts/firebird-up (TAVLO_FB_HOST, TAVLO_FB_USER, TAVLO_FB_PASSWORD, TAVLO_FB_DIR).

#include "storage/DatabaseSchema.h"
#include "storage/FirebirdConnection.h"

#include <QUuid>
#include <gtest/gtest.h>

namespace tavlo::test {

inline bool FirebirdConfigured()
{
    return !qEnvironmentVariableIsEmpty("TAVLO_FB_HOST");
}

#define TAVLO_REQUIRE_FIREBIRD()                                                                        \
    do {                                                                                                \
        if (!::tavlo::test::FirebirdConfigured())                                                       \
            GTEST_SKIP() << "TAVLO_FB_HOST is not set: no Firebird server (scripts/test starts one)";   \
    } while (0)

inline FbConnectionParams TestServerParams(const QString& fileName)
{
    FbConnectionParams p;
    p.host = qEnvironmentVariable("TAVLO_FB_HOST");
    p.user = qEnvironmentVariable("TAVLO_FB_USER", QStringLiteral("SYSDBA"));
    p.password = qEnvironmentVariable("TAVLO_FB_PASSWORD");
    p.path = qEnvironmentVariable("TAVLO_FB_DIR", QStringLiteral("/tmp/tavlo-fb")) + u'/' + fileName;
    p.lockTimeoutSeconds = 2;
    return p;
}

// Owns one database file for one test; `connection` is attached to it.
class TestDatabase {
public:
    TestDatabase() : params(TestServerParams(QStringLiteral("t-%1.fdb").arg(QUuid::createUuid().toString(QUuid::Id128))))
    {
        // Scratch database: no forced writes, so each test does not wait on the disk.
        CreateDatabaseFromScript(connection, params, BuiltInSchemaScript(), false);
    }
    ~TestDatabase()
    {
        try {
            if (!connection.isOpen())
                connection.open(params);
            connection.dropDatabase();
        } catch (const FbError& e) {
            ADD_FAILURE() << "could not drop test database: " << e.what();
        }
    }
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    FbConnectionParams params;
    FbConnection connection;
};

}  // namespace tavlo::test
