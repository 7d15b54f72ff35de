// The clock offset of a station moves every time the program takes, whichever source gives it.
#include "platform/Clock.h"

#include <gtest/gtest.h>

using namespace tavlo;

TEST(Clock, OffsetMovesLocalAndSharedTimeFromEverySource)
{
    const DateTime server = ToDayCount(QDate(2026, 5, 4), QTime(10, 0));
    // A minute and a half back: 10:00:00 from the server reads as 09:58:30.
    const DateTime offset = -90 * kSecond;
    Clock clock;
    clock.setOffset(offset);

    clock.setServerSource([server] { return std::optional<DateTime>(server); });
    EXPECT_DOUBLE_EQ(clock.SharedNow(), server + offset) << "the server's time";

    clock.setServerSource([] { return std::optional<DateTime>(); });
    // The real clock runs during the call, so the result can only be bracketed between two
    // readings, each moved by the offset.
    const DateTime before = ToDayCount(QDateTime::currentDateTime());
    const DateTime shared = clock.SharedNow();
    const DateTime after = ToDayCount(QDateTime::currentDateTime());
    EXPECT_GE(shared, before + offset) << "the server did not answer: the local clock";
    EXPECT_LE(shared, after + offset);

    clock.setFixed(server);
    EXPECT_DOUBLE_EQ(clock.LocalNow(), server + offset);
    EXPECT_DOUBLE_EQ(clock.SharedNow(), server + offset);
    // The offset is applied when the time is read, not stored into the fixed value, so clearing it
    // gives the original time back.
    clock.setOffset(0);
    EXPECT_DOUBLE_EQ(clock.LocalNow(), server);
}
