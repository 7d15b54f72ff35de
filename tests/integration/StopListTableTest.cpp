// The shared stop-list count on a real server: takes only while enough remains, two connections
// never sell the same portion, a dish switched off reaches the row, and every change is stamped.

#include "FirebirdTestDatabase.h"

#include "storage/Database.h"
#include "storage/DeletedDishes.h"
#include "storage/FirebirdQuery.h"
#include "storage/StopListTable.h"

#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

constexpr int kEstablishment = 3;

void AddDish(FbConnection& c, int id, double count)
{
    FbQuery q(c, QStringLiteral("insert into BLUDO (ID, NAZVA, VKL, KOLSLR) values (:f0, :f1, 1, :f2)"));
    q.bind(0, id);
    q.bind(1, QStringLiteral("Борщ"));
    q.bind(2, count);
    q.execute();
}

double Read(FbConnection& c, const QString& sql)
{
    FbQuery q(c, sql);
    q.open();
    return q.eof() ? -1 : q.asDouble(q.columns().front());
}

}  // namespace

TEST(StopListTable, TakesOnlyWhatRemainsAndStampsTheChange)
{
    TAVLO_REQUIRE_FIREBIRD();
    TestDatabase db;
    AddDish(db.connection, 5, 3);
    Clock clock;
    clock.setFixed(46000.5);

    const StopListTakeResult first = TakeStopListCount(db.connection, clock, kEstablishment, 5, 2);
    EXPECT_TRUE(first.taken);
    EXPECT_DOUBLE_EQ(first.left, 1);
    EXPECT_DOUBLE_EQ(Read(db.connection, QStringLiteral("select DATTU from IZMEN where ID = 3")), 46000.5);

    // Two wanted, one left: refused with the count there is, and the row keeps it.
    const StopListTakeResult second = TakeStopListCount(db.connection, clock, kEstablishment, 5, 2);
    EXPECT_FALSE(second.taken);
    EXPECT_DOUBLE_EQ(second.left, 1);
    EXPECT_DOUBLE_EQ(Read(db.connection, QStringLiteral("select KOLSLR from BLUDO where ID = 5")), 1);

    clock.setFixed(46000.75);
    SwitchOffDishRow(db.connection, clock, kEstablishment, 5);
    FbQuery vkl(db.connection, QStringLiteral("select VKL from BLUDO where ID = 5"));
    vkl.open();
    EXPECT_TRUE(vkl.isNull(QStringLiteral("VKL")));
    EXPECT_DOUBLE_EQ(Read(db.connection, QStringLiteral("select DATTU from IZMEN where ID = 3")), 46000.75);

    // A dish the database does not have: nothing taken, nothing left.
    EXPECT_FALSE(TakeStopListCount(db.connection, clock, kEstablishment, 99, 1).taken);
}

// Two workstations take the last portions one by one, alternating: together they sell exactly the
// count, never more.
TEST(StopListTable, TwoWorkstationsNeverSellMoreThanTheCount)
{
    TAVLO_REQUIRE_FIREBIRD();
    TestDatabase db;
    AddDish(db.connection, 7, 5);
    FbConnection other;
    other.open(db.params);
    Clock clock;
    int sold = 0;
    for (int i = 0; i < 8; ++i) {
        FbConnection& c = i % 2 ? other : db.connection;
        if (TakeStopListCount(c, clock, kEstablishment, 7, 1).taken)
            ++sold;
    }
    EXPECT_EQ(sold, 5);
    EXPECT_DOUBLE_EQ(Read(other, QStringLiteral("select KOLSLR from BLUDO where ID = 7")), 0);
    other.close();
}

TEST(StopListTable, DeletedDishRecordsGetTheirOwnIds)
{
    TAVLO_REQUIRE_FIREBIRD();
    TestDatabase db;
    FbConnection other;
    other.open(db.params);
    AListUdalBl r;
    r.ID = 101;
    r.Stol = 5;
    r.NChet = 17;
    r.Prim = QStringLiteral("Гость ушёл");
    InsertDeletedDish(db.connection, r);
    InsertDeletedDish(other, r);
    EXPECT_DOUBLE_EQ(Read(db.connection, QStringLiteral("select count(distinct ID) from UDALBL")), 2);
    EXPECT_DOUBLE_EQ(Read(db.connection, QStringLiteral("select max(NCHET) from UDALBL")), 17);
    other.close();
}
