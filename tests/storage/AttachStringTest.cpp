// The server part of a Firebird attach string: names, IPv4 and IPv6 addresses, other ports.
#include "storage/FirebirdConnection.h"

#include <gtest/gtest.h>

using namespace tavlo;

TEST(AttachString, WritesTheServerSoTheClientFindsThePath)
{
    const struct {
        const char* host;
        int port;
        const char* expected;
    } cases[] = {
        {"", 3050, "/srv/db/tavlo.fdb"},
        {"127.0.0.1", 3050, "127.0.0.1:/srv/db/tavlo.fdb"},
        {"kassa-1", 3051, "kassa-1/3051:/srv/db/tavlo.fdb"},
        // Left bare, the colons of an IPv6 address would be taken for the end of the server.
        {"::1", 3050, "[::1]:/srv/db/tavlo.fdb"},
        {"fe80::1", 3052, "[fe80::1]/3052:/srv/db/tavlo.fdb"},
        {"[::1]", 3050, "[::1]:/srv/db/tavlo.fdb"},
    };
    for (const auto& c : cases) {
        FbConnectionParams p;
        p.host = QString::fromLatin1(c.host);
        p.port = c.port;
        p.path = QStringLiteral("/srv/db/tavlo.fdb");
        EXPECT_EQ(p.attachString(), QString::fromLatin1(c.expected)) << c.host;
    }
}
