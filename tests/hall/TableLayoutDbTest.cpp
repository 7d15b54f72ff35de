// Table positions of the scheme in a real shared database: written on one workstation's
// connection, read on another's, clamped on the way in.
#include "integration/FirebirdTestDatabase.h"

#include "hall/TableLayoutSync.h"
#include "storage/FirebirdQuery.h"
#include "storage/TableLayout.h"

#include <QRect>

using namespace tavlo;
using namespace tavlo::test;

namespace {

constexpr int kHall = 3;
const QSize kScreen(1024, 768);

int Count(FbConnection& c, const QString& sql)
{
    FbQuery q(c, sql);
    q.open();
    return q.asInt(q.columns().value(0));
}

class TableLayoutDb : public testing::Test {
protected:
    void SetUp() override
    {
        TAVLO_REQUIRE_FIREBIRD();
        db = std::make_unique<TestDatabase>();
        other.open(db->params);
        clock.setFixed(ToDayCount(QDate(2026, 12, 15), QTime(12, 0)));
    }
    void TearDown() override
    {
        if (other.isOpen())
            other.close();
    }

    std::unique_ptr<TestDatabase> db;
    FbConnection other;  // a second workstation
    Clock clock;
};

}  // namespace

TEST_F(TableLayoutDb, PositionWrittenOnOneConnectionIsReadOnAnother)
{
    AListStolK t;
    t.Left = 120;
    t.Top = 80;
    t.Width = 90;
    t.Height = 70;
    SaveTablePosition(db->connection, clock, kHall, 7, t);
    t.Left = 200;  // moved again: the same row changes
    SaveTablePosition(db->connection, clock, kHall, 7, t);

    Hall hall;
    LoadTableLayout(other, kHall, hall, kScreen);
    EXPECT_EQ(QRect(hall[7].Left, hall[7].Top, hall[7].Width, hall[7].Height), QRect(200, 80, 90, 70));
    EXPECT_EQ(hall[6], AListStolK{});  // tables not listed keep theirs
    EXPECT_EQ(Count(other, QStringLiteral("select count(*) from NAZNOB where STOL=7")), 1);
    // The other workstations learn of the change from the stamp.
    FbQuery stamp(other, QStringLiteral("select DAT from IZMEN where ID=3"));
    stamp.open();
    ASSERT_FALSE(stamp.eof());
    EXPECT_DOUBLE_EQ(stamp.asDouble(QStringLiteral("DAT")), clock.SharedNow());
}

TEST_F(TableLayoutDb, SavedPositionsOutsideTheScreenAreClampedOnLoad)
{
    struct Case {
        TableLayoutRow stored;
        QRect loaded;
    };
    const Case cases[] = {
        {{0, -10, 40, 60, 60}, QRect(0, 40, 60, 60)},
        {{1, 1024, 40, 60, 60}, QRect(0, 40, 60, 60)},
        {{2, 500, 800, 10, 20}, QRect(500, 0, 30, 30)},
        {{3, 1023, 767, 60, 60}, QRect(1023, 767, 60, 60)},
    };
    for (const Case& c : cases)
        WriteTableLayout(db->connection, kHall, c.stored);
    // Another establishment's layout is not this hall's.
    WriteTableLayout(db->connection, kHall + 1, {4, 300, 300, 80, 80});

    Hall hall;
    LoadTableLayout(other, kHall, hall, kScreen);
    for (const Case& c : cases) {
        const AListStolK& t = hall[static_cast<std::size_t>(c.stored.table)];
        EXPECT_EQ(QRect(t.Left, t.Top, t.Width, t.Height), c.loaded) << c.stored.table;
    }
    EXPECT_EQ(hall[4], AListStolK{});
    EXPECT_EQ(ReadTableLayout(other, kHall + 1), (std::vector<TableLayoutRow>{{4, 300, 300, 80, 80}}));
}
