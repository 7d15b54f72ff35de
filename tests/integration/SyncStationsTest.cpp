// Two workstations as `tavlo-tool station` processes against one server: what one changes the
// other takes over, concurrent changes are merged, the kitchen's marks never go back, closed
// orders leave, late commits and skewed clocks lose nothing, foreign rows are left alone, and a
// lost server is survived. After each step the database holds at most one open order per slot,
// gap-free line positions, and both stations show what the database holds.
#include "FirebirdTestDatabase.h"
#include "support/StationProcess.h"
#include "support/SyncStations.h"
#include "support/TcpProxy.h"

#include "i18n/TextIds.h"
#include "i18n/Texts.h"
#include "storage/FirebirdQuery.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

// Sends one command and expects its "ok" to be true; an answer without that key counts as false.
// The check is an EXPECT, so a refusal marks the test failed but the test goes on with whatever
// answer came back. Commands that are meant to be refused go through command() directly.
QJsonObject Ok(StationProcess& s, const QString& line)
{
    const QJsonObject a = s.command(line);
    EXPECT_TRUE(a.value(QStringLiteral("ok")).toBool()) << line.toStdString() << " -> " << s.lastLine().constData()
                                                        << s.error().toStdString();
    return a;
}

// Holds one database and two station processes. SetUp prepares only the database, because the
// tests differ in who saves by himself and in the port; so a test has to call Start before it
// sends the first command.
class SyncStations : public ::testing::Test {
protected:
    void SetUp() override
    {
        TAVLO_REQUIRE_FIREBIRD();
        db = std::make_unique<SyncDatabase>();
        ASSERT_TRUE(db->ready()) << db->error().toStdString();
        // Dish ids of the test menu. Tests name dishes by their index here, so the expected lines
        // can be written without knowing the ids.
        d = db->dishes();
    }

    // Both stations; `port` puts them behind a relay.
    void Start(bool autoSaveA, bool autoSaveB, int port = 0)
    {
        // Remembered because CheckAgreement later picks the saving command by it. Index 0 is
        // station A and index 1 is station B, the same order as the array of processes below.
        autoSave[0] = autoSaveA;
        autoSave[1] = autoSaveB;
        StationProcess* s[] = {&a, &b};
        for (int i = 0; i < 2; ++i) {
            const QString home = db->prepareFolder(i ? QStringLiteral("b") : QStringLiteral("a"), {autoSave[i], port});
            ASSERT_FALSE(home.isEmpty());
            ASSERT_TRUE(s[i]->start(home)) << s[i]->error().toStdString();
        }
    }

    // "send" where the settings leave saving to the operator, "pass" elsewhere.
    QString SaveCommand(int station) const { return autoSave[station] ? QStringLiteral("pass") : QStringLiteral("send"); }

    // Parses the answer to "dump" into orders keyed by table and slot. When `dirty` is given, the
    // slots with unsaved changes are reported through it; a caller that reuses the vector clears
    // it first.
    OpenOrders Dump(StationProcess& s, std::vector<std::pair<int, int>>* dirty = nullptr)
    {
        return DumpOrders(Ok(s, QStringLiteral("dump")), dirty);
    }

    // The invariants, then final passes on both until neither holds unsaved changes: both show
    // exactly the database's open orders.
    void CheckAgreement(const char* step)
    {
        // Adds the step's name to every failure below, since the same checks run at the end of
        // many tests.
        SCOPED_TRACE(step);
        EXPECT_EQ(db->invariantFaults(), QString());
        std::vector<std::pair<int, int>> dirty;
        // A saves, B saves, then A passes again to take over what B has just written. One round is
        // usually not a proof of rest, because a save that merges may leave a station with
        // something more to write, so up to three are allowed before unsaved changes count as a
        // failure.
        for (int round = 0; round < 3; ++round) {
            Ok(a, SaveCommand(0));
            Ok(b, SaveCommand(1));
            Ok(a, QStringLiteral("pass"));
            // Cleared once a round and then handed to both dumps, so the emptiness check covers
            // the two stations together. This relies on the second dump adding to the vector and
            // not replacing it.
            dirty.clear();
            Dump(a, &dirty);
            Dump(b, &dirty);
            if (dirty.empty())
                break;
        }
        EXPECT_TRUE(dirty.empty()) << "unsaved after three rounds of passes";
        // Read only after the passes, which may have written to the database themselves. The
        // comparison covers slots, row ids and the lines in their order, so a line in the wrong
        // position fails as well as a missing one.
        const OpenOrders inDb = db->openOrders();
        EXPECT_EQ(Dump(a), inDb) << "station A";
        EXPECT_EQ(Dump(b), inDb) << "station B";
        // Checked a second time because the saves of the rounds above could break what held before
        // them.
        EXPECT_EQ(db->invariantFaults(), QString());
    }

    // Finds the id of the open order in a slot. Commands count tables and slots from 1, the
    // columns NOM and ZAK from 0: table 4, slot 2 is looked up as NOM = 3 and ZAK = 1. Paid rows
    // (DAT_OPL) and removed rows (UDAL_DT) do not match, so the id must be fetched before an order
    // is closed.
    int RowOf(int table, int slot)
    {
        return db->scalarInt(QStringLiteral("select ID from STOL where ID_ZAV = 1 and NOM = %1 and ZAK = %2 and "
                                            "DAT_OPL is null and UDAL_DT is null")
                                 .arg(table - 1)
                                 .arg(slot - 1));
    }

    // Builds the command that adds a dish to the order the station has open, so an "open" must
    // come before it. The first argument is an index into `d`, not a dish id: Dish(2, 3) asks for
    // three portions of d[2].
    QString Dish(int i, double qty = 1) const { return QStringLiteral("add %1 %2").arg(d[i]).arg(qty); }

    std::unique_ptr<SyncDatabase> db;
    std::vector<int> d;
    bool autoSave[2] = {true, true};
    // Declared after the database: the stations shut down (final pass) before it is dropped.
    StationProcess a, b;

    // Quits both processes while the database still exists, since the members are destroyed only
    // after TearDown, and expects a normal exit code from each. Without a database SetUp ended
    // early and no station was started, so there is nothing to quit.
    void TearDown() override
    {
        if (!db)
            return;
        EXPECT_EQ(a.quit(), 0);
        EXPECT_EQ(b.quit(), 0);
    }
};

// The row is looked up right after the "add", with no "send" between, which shows that a station
// with automatic saving writes as part of the edit. B needs a single pass to show the order under
// the same row id.
TEST_F(SyncStations, OrderCreatedOnOneAppearsOnTheOther)
{
    Start(true, true);
    Ok(a, QStringLiteral("open 1 1"));
    Ok(a, Dish(0, 2));
    const int id = RowOf(1, 1);
    ASSERT_GT(id, 0) << "the edit was saved";
    Ok(b, QStringLiteral("pass"));
    const OpenOrders seen = Dump(b);
    // Asserted before at(), which would throw on a missing slot and hide what B really showed; the
    // dump is printed instead.
    ASSERT_EQ(seen.count({1, 1}), 1u) << seen;
    EXPECT_EQ(seen.at({1, 1}), (OpenOrder{id, {{d[0], 2.0}}}));
    CheckAgreement("created");
}

// Automatic saving is off on both, so an edit stays in its station until "send". That is what lets
// the two additions be pending at the same time, both based on the version with d[0] alone.
TEST_F(SyncStations, ConcurrentEditsOfOneOrderAreMerged)
{
    Start(false, false);
    Ok(a, QStringLiteral("open 1 1"));
    Ok(a, Dish(0));
    Ok(a, QStringLiteral("send"));
    Ok(b, QStringLiteral("pass"));
    Ok(b, QStringLiteral("open 1 1"));
    // Both add before either saves.
    Ok(a, Dish(1));
    Ok(b, Dish(2, 3));
    // A saves first, over the version it last saw, so there is nothing to merge and no notice may
    // appear. B's "send" then meets A's newer version and has to report the merge.
    EXPECT_FALSE(HasNotice(Ok(a, QStringLiteral("send")), Tx(kTextOrderMergedElsewhere))) << "A saved over what it saw";
    const QJsonObject merged = Ok(b, QStringLiteral("send"));
    EXPECT_TRUE(HasNotice(merged, Tx(kTextOrderMergedElsewhere))) << b.lastLine().constData();
    Ok(a, QStringLiteral("pass"));
    // The merged order keeps its row. The lines already in the database come first, d[0] and A's
    // d[1], and B's three portions of d[2] follow them.
    const OpenOrder expected{RowOf(1, 1), {{d[0], 1.0}, {d[1], 1.0}, {d[2], 3.0}}};
    EXPECT_EQ(db->openOrders().at({1, 1}), expected);
    EXPECT_EQ(Dump(a).at({1, 1}), expected);
    EXPECT_EQ(Dump(b).at({1, 1}), expected);
    CheckAgreement("merged");
}

// Neither station has a row for the slot when it adds its dish. A's "send" creates the row, and
// B's must join it instead of inserting a second one; the count below looks at table 2, slot 1,
// which is stored as NOM = 1 and ZAK = 0.
TEST_F(SyncStations, BothOpenTheSameFreeSlotAtOnce)
{
    Start(false, false);
    Ok(a, QStringLiteral("open 2 1"));
    Ok(b, QStringLiteral("open 2 1"));
    Ok(a, Dish(0));
    Ok(b, Dish(1, 2));
    Ok(a, QStringLiteral("send"));
    Ok(b, QStringLiteral("send"));
    EXPECT_EQ(db->scalarInt(QStringLiteral("select count(*) from STOL where ID_ZAV = 1 and NOM = 1 and ZAK = 0 and "
                                           "DAT_OPL is null and UDAL_DT is null")),
              1);
    const OpenOrders inDb = db->openOrders();
    ASSERT_EQ(inDb.count({2, 1}), 1u) << inDb;
    auto lines = inDb.at({2, 1}).lines;
    // Only the content matters here, not whose line comes first. The expected list is written as
    // d[0], d[1], so the comparison depends on those two ids being in ascending order.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::pair<int, double>>{{d[0], 1.0}, {d[1], 2.0}}));
    CheckAgreement("one slot opened twice");
}

// Marks are written by SQL, in the place of a kitchen display, and then each station saves over
// them: first one that has not seen the marks, then one that has, and last one whose order stamp
// did not show that anything changed.
TEST_F(SyncStations, KitchenMarksOnlyMoveForward)
{
    Start(true, true);
    Ok(a, QStringLiteral("open 3 1"));
    Ok(a, Dish(0, 2));
    Ok(b, QStringLiteral("pass"));
    Ok(b, QStringLiteral("open 3 1"));
    const int id = RowOf(3, 1);
    ASSERT_GT(id, 0);
    // A kitchen display marks both portions ready and moves the order's stamp on.
    const double before = db->stamp(id);
    // Stamps are counted in days, so 1.0 / 86400 is one second. Ten decimals are written because a
    // second is only about 0.0000116 of a day and the default number format would round it away.
    db->exec(QStringLiteral("update STOLB set GOTBL = 2, DAT_OTM = %1 where ID_STOL = %2 and ID_BL = %3")
                 .arg(before + 1.0 / 86400, 0, 'f', 10)
                 .arg(id)
                 .arg(d[0]));
    // Two seconds past the stamp A knows, so A's next pass finds the order changed and reads the
    // mark.
    db->exec(QStringLiteral("update STOL set DAT_IZM = %1 where ID = %2").arg(before + 2.0 / 86400, 0, 'f', 10).arg(id));

    Ok(a, QStringLiteral("pass"));
    // Read from the raw answer, because the lines of an OpenOrder compared elsewhere hold only
    // dish and quantity and say nothing of the ready portions.
    const QJsonArray lines =
        Ok(a, QStringLiteral("dump")).value(QStringLiteral("orders")).toArray().at(0).toObject().value(QStringLiteral("lines")).toArray();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.at(0).toObject().value(QStringLiteral("ready")).toDouble(), 2.0);

    // Queries the database anew on each call, so the same check can be repeated after each save.
    // It follows the line of d[0] only.
    auto ready = [&] {
        return db->scalarDouble(QStringLiteral("select GOTBL from STOLB where ID_STOL = %1 and ID_BL = %2").arg(id).arg(d[0]));
    };
    // B still holds the version without the marks: its save must not take them back.
    Ok(b, Dish(1));
    EXPECT_EQ(ready(), 2.0) << "after the save of a station that had not seen the marks";
    Ok(a, Dish(2));
    EXPECT_EQ(ready(), 2.0) << "after the save of a station that had seen them";
    // A display that marks a line without moving the order's stamp: the next save over that
    // stamp must keep the mark all the same.
    Ok(b, QStringLiteral("pass"));
    db->exec(QStringLiteral("update STOLB set GOTBL = 1, DAT_OTM = %1 where ID_STOL = %2 and ID_BL = %3")
                 .arg(db->stamp(id), 0, 'f', 10)
                 .arg(id)
                 .arg(d[1]));
    // Changes the first line, d[0], while the fresh mark sits on the line of d[1]. The save
    // therefore has to keep a mark on a line that the operator did not touch.
    Ok(b, QStringLiteral("qty 1 +1"));
    EXPECT_EQ(db->scalarDouble(QStringLiteral("select GOTBL from STOLB where ID_STOL = %1 and ID_BL = %2").arg(id).arg(d[1])), 1.0)
        << "after a save over the stamp the station had seen";
    EXPECT_EQ(ready(), 2.0);
    CheckAgreement("marked");
    // The passes inside CheckAgreement have brought both stations up to date by now, so B, which
    // started without the marks, must show them too. The agreement check itself does not compare
    // them.
    for (StationProcess* s : {&a, &b}) {
        const QJsonArray shown =
            Ok(*s, QStringLiteral("dump")).value(QStringLiteral("orders")).toArray().at(0).toObject().value(QStringLiteral("lines")).toArray();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.at(0).toObject().value(QStringLiteral("ready")).toDouble(), 2.0) << s->lastLine().constData();
    }
}

// Closing as the payment does: the row gets DAT_OPL and a new stamp, its lines go to the archive.
void CloseBySql(SyncDatabase& db, int id)
{
    const double stamp = db.stamp(id);
    // Copied before the delete that follows, or the lines would be lost. "select *" works only
    // while both tables have the same columns in the same order.
    db.exec(QStringLiteral("insert into STOLBARH select * from STOLB where ID_STOL = %1").arg(id));
    db.exec(QStringLiteral("delete from STOLB where ID_STOL = %1").arg(id));
    // The one value fills both places of %1, so the payment time and the stamp are equal, one
    // second after the old stamp. The newer stamp is how the stations notice the closing.
    db.exec(QStringLiteral("update STOL set DAT_OPL = %1, DAT_IZM = %1 where ID = %2").arg(stamp + 1.0 / 86400, 0, 'f', 10).arg(id));
}

// B does not save by itself, so its addition to the second order is still unsaved when that order
// is paid. The first order has no such change, which gives the two outcomes: one slot is emptied,
// the other keeps only what B added.
TEST_F(SyncStations, OrderClosedElsewhereLeavesTheSlot)
{
    Start(true, false);
    Ok(a, QStringLiteral("open 4 1"));
    Ok(a, Dish(0));
    Ok(a, QStringLiteral("open 4 2"));
    Ok(a, Dish(1));
    Ok(b, QStringLiteral("pass"));
    ASSERT_EQ(Dump(b).size(), 2u);
    // B adds to the second order without saving; both are paid elsewhere.
    Ok(b, QStringLiteral("open 4 2"));
    Ok(b, Dish(2, 2));
    // The closing works by row id, and RowOf finds only open orders, so each id is looked up just
    // before its own order is closed.
    CloseBySql(*db, RowOf(4, 1));
    CloseBySql(*db, RowOf(4, 2));

    const QJsonObject passed = Ok(b, QStringLiteral("pass"));
    EXPECT_TRUE(HasNotice(passed, Tx(kTextOrderKeptAside))) << b.lastLine().constData();
    std::vector<std::pair<int, int>> dirty;
    const OpenOrders left = Dump(b, &dirty);
    EXPECT_EQ(left.count({4, 1}), 0u) << left;
    ASSERT_EQ(left.count({4, 2}), 1u) << "what B added is kept as a new order" << left;
    // Row id 0 marks an order not yet in the database. Only the two portions of d[2] remain; d[1]
    // was in the order when it was paid and must not be charged again.
    EXPECT_EQ(left.at({4, 2}), (OpenOrder{0, {{d[2], 2.0}}}));
    EXPECT_EQ(dirty, (std::vector<std::pair<int, int>>{{4, 2}}));
    Ok(a, QStringLiteral("pass"));
    EXPECT_EQ(Dump(a).size(), 0u) << "gone from A too";
    // B's saving command here is "send", and this is what writes the order kept aside. The
    // database is therefore checked for it only afterwards.
    CheckAgreement("closed");
    EXPECT_EQ(db->openOrders().at({4, 2}).lines, (std::vector<std::pair<int, double>>{{d[2], 2.0}}));
}

// One station empties a slot and fills it again, and must not mistake its own removal of the first
// row for a closing by somebody else.
TEST_F(SyncStations, SlotEmptiedHereTakesANewOrderWithoutAWordOfOtherStations)
{
    Start(true, true);
    Ok(a, QStringLiteral("open 8 1"));
    Ok(a, Dish(0));
    const int first = RowOf(8, 1);
    ASSERT_GT(first, 0);
    Ok(b, QStringLiteral("pass"));
    // The waiter takes the only line away: the order's row is closed by the pass that follows.
    Ok(a, QStringLiteral("del 1"));
    EXPECT_EQ(db->scalarInt(QStringLiteral("select count(*) from STOL where ID = %1 and UDAL_DT is not null").arg(first)), 1);
    Ok(a, QStringLiteral("open 8 1"));
    // A new order in the same slot: nobody else closed anything, so nobody is blamed for it.
    const QJsonObject added = Ok(a, Dish(1));
    EXPECT_FALSE(HasNotice(added, Tx(kTextOrderKeptAside))) << a.lastLine().constData();
    const int second = RowOf(8, 1);
    // The second order gets a row of its own with a higher id; the removed row is not brought back
    // to life.
    EXPECT_GT(second, first);
    std::vector<std::pair<int, int>> dirty;
    EXPECT_EQ(Dump(a, &dirty), (OpenOrders{{{8, 1}, OpenOrder{second, {{d[1], 1.0}}}}}));
    EXPECT_TRUE(dirty.empty());
    CheckAgreement("emptied and reopened");
}

// Whether another transaction holds the row right now (an update of it fails at once).
bool RowLocked(SyncDatabase& db, int id)
{
    // With a lock timeout of zero the update fails at once when another transaction holds the row,
    // so the probe itself never waits for the station.
    FbTransactionOptions noWait;
    noWait.lockTimeoutSeconds = 0;
    FbTransaction tx(db.connection(), noWait);
    try {
        // Sets ID to itself, so the probe changes no value even when it succeeds. Only a lock
        // conflict counts as "held"; after any other database error the answer is false, and a
        // waiting loop goes on until its deadline.
        FbQuery q(db.connection(), QStringLiteral("update STOL set ID = ID where ID = %1").arg(id));
        q.execute();
    } catch (const FbError& e) {
        return e.isLockConflict();
    }
    return false;
}

// A's save is kept open in its transaction while B passes. B must neither wait nor show the
// uncommitted line, and must still find the change on a later pass, once it is committed.
TEST_F(SyncStations, LateCommitIsPickedUpAndDoesNotBlockTheOther)
{
    Start(true, true);
    Ok(a, QStringLiteral("open 5 1"));
    Ok(a, Dish(0));
    const int id = RowOf(5, 1);
    ASSERT_GT(id, 0);
    Ok(b, QStringLiteral("pass"));
    Ok(a, QStringLiteral("hold-commit 3000"));
    // send() does not wait for the answer, which leaves the test free to work with B meanwhile.
    // The answer is fetched with answer() before A is given its next command.
    a.send(Dish(1));
    // Wait until A's save holds the row in its open transaction.
    QDeadlineTimer deadline(60000);
    while (!RowLocked(*db, id))
        ASSERT_FALSE(deadline.hasExpired()) << "A's save never took the row";
    const QJsonObject during = b.command(QStringLiteral("pass"));
    EXPECT_TRUE(during.value(QStringLiteral("ok")).toBool()) << b.lastLine().constData();
    // A's answer must not have arrived yet. This is the proof that B's pass ended while A's
    // transaction was still open; without it a pass that waited for the commit would look just as
    // successful.
    EXPECT_FALSE(a.answerWaiting()) << "B's pass waited for A's commit";
    EXPECT_EQ(Dump(b).at({5, 1}).lines, (std::vector<std::pair<int, double>>{{d[0], 1.0}})) << "only what is committed";
    const QJsonObject late = a.answer();
    EXPECT_TRUE(late.value(QStringLiteral("ok")).toBool()) << a.lastLine().constData();
    Ok(b, QStringLiteral("pass"));
    EXPECT_EQ(Dump(b).at({5, 1}), (OpenOrder{id, {{d[0], 1.0}, {d[1], 1.0}}}));
    CheckAgreement("late commit");
}

// A payment on one station closes the order where it is shared: the row gets DAT_OPL and the
// amounts paid, its lines move to the archive, and the other station drops it.
TEST_F(SyncStations, PaidOnOneLeavesTheOther)
{
    Start(true, true);
    Ok(a, QStringLiteral("open 6 1"));
    Ok(a, Dish(0, 2));
    const int id = RowOf(6, 1);
    ASSERT_GT(id, 0);
    Ok(b, QStringLiteral("pass"));
    ASSERT_EQ(Dump(b).count({6, 1}), 1u);
    // The order is the only one in this database, so it is the first in the dump. Paying exactly
    // its total is what makes the expected change zero.
    const double due = Ok(a, QStringLiteral("dump")).value(QStringLiteral("orders")).toArray()[0].toObject().value(
        QStringLiteral("total")).toDouble();
    // Without the choice of payment method the whole amount is cash, with no change.
    const QJsonObject paid = Ok(a, QStringLiteral("pay %1").arg(due));
    EXPECT_DOUBLE_EQ(paid.value(QStringLiteral("cash")).toDouble(), due);
    // DAT_OPL is a day count like the stamps, so the bound tells a real present-day date from zero
    // or a small number.
    EXPECT_GT(db->scalarDouble(QStringLiteral("select DAT_OPL from STOL where ID = %1").arg(id)), 40000);
    EXPECT_DOUBLE_EQ(db->scalarDouble(QStringLiteral("select NAL from STOL where ID = %1").arg(id)), due);
    EXPECT_DOUBLE_EQ(db->scalarDouble(QStringLiteral("select SDACHA from STOL where ID = %1").arg(id)), 0);
    EXPECT_EQ(db->scalarInt(QStringLiteral("select count(*) from STOLBARH where ID_STOL = %1").arg(id)), 1);
    EXPECT_EQ(db->scalarInt(QStringLiteral("select count(*) from STOLB where ID_STOL = %1").arg(id)), 0);
    EXPECT_EQ(Dump(a).count({6, 1}), 0u);
    Ok(b, QStringLiteral("pass"));
    EXPECT_EQ(Dump(b).count({6, 1}), 0u) << "the paid order left the other station";
    CheckAgreement("paid");
}

// Both stations pay the same order at once: the first holds the row while it commits, the second
// is told and records nothing, so the money is taken once.
TEST_F(SyncStations, PayingTheSameOrderOnBothTakesTheMoneyOnce)
{
    // Both stations have the order loaded and open before either pays, so B's refusal must come
    // from the state of the row and not from the order being absent on B.
    Start(true, true);
    Ok(a, QStringLiteral("open 7 1"));
    Ok(a, Dish(1));
    const int id = RowOf(7, 1);
    ASSERT_GT(id, 0);
    Ok(b, QStringLiteral("pass"));
    Ok(b, QStringLiteral("open 7 1"));
    const double due = Ok(b, QStringLiteral("dump")).value(QStringLiteral("orders")).toArray()[0].toObject().value(
        QStringLiteral("total")).toDouble();
    Ok(a, QStringLiteral("hold-commit 3000"));
    a.send(QStringLiteral("pay %1").arg(due));
    QDeadlineTimer deadline(60000);
    while (!RowLocked(*db, id))
        ASSERT_FALSE(deadline.hasExpired()) << "A's payment never took the row";
    const QJsonObject second = b.command(QStringLiteral("pay %1").arg(due));
    // The default of true matters: an answer without "ok" would then fail this check instead of
    // passing for a refusal.
    EXPECT_FALSE(second.value(QStringLiteral("ok")).toBool(true)) << b.lastLine().constData();
    EXPECT_TRUE(HasNotice(second, Tx(kTextPaidElsewhere))) << b.lastLine().constData();
    const QJsonObject first = a.answer();
    EXPECT_TRUE(first.value(QStringLiteral("ok")).toBool()) << a.lastLine().constData();
    EXPECT_EQ(db->scalarInt(QStringLiteral("select count(*) from STOL where ID = %1 and DAT_OPL is not null").arg(id)), 1);
    EXPECT_EQ(Dump(b).count({7, 1}), 0u);
    CheckAgreement("paid once");
}

// B's clock runs behind, so a stamp taken from it alone would look older than what A has already
// read. The edits go back and forth, on a shared order and on a new one from B, to show that
// neither station passes over the other's change.
TEST_F(SyncStations, SkewedClockLosesNoChange)
{
    Start(true, true);
    Ok(b, QStringLiteral("clock-offset -3600"));
    Ok(a, QStringLiteral("open 6 1"));
    Ok(a, Dish(0));
    Ok(b, QStringLiteral("pass"));
    Ok(b, QStringLiteral("open 6 1"));
    Ok(b, Dish(1));
    // A new order from the station an hour behind, too.
    Ok(b, QStringLiteral("open 6 2"));
    Ok(b, Dish(2));
    Ok(a, QStringLiteral("pass"));
    OpenOrders seen = Dump(a);
    EXPECT_EQ(seen.at({6, 1}).lines, (std::vector<std::pair<int, double>>{{d[0], 1.0}, {d[1], 1.0}})) << seen;
    ASSERT_EQ(seen.count({6, 2}), 1u) << seen;
    Ok(a, QStringLiteral("open 6 1"));
    Ok(a, Dish(2));
    Ok(a, QStringLiteral("open 6 2"));
    Ok(a, Dish(0));
    Ok(b, QStringLiteral("pass"));
    seen = Dump(b);
    EXPECT_EQ(seen.at({6, 1}).lines, (std::vector<std::pair<int, double>>{{d[0], 1.0}, {d[1], 1.0}, {d[2], 1.0}})) << seen;
    EXPECT_EQ(seen.at({6, 2}).lines, (std::vector<std::pair<int, double>>{{d[2], 1.0}, {d[0], 1.0}})) << seen;
    // And B once more after A's edits.
    Ok(b, QStringLiteral("open 6 1"));
    Ok(b, QStringLiteral("qty 1 +1"));
    Ok(a, QStringLiteral("pass"));
    // "qty 1 +1" counts lines from 1, so it raises the first line, d[0], from one portion to two.
    EXPECT_EQ(Dump(a).at({6, 1}).lines.at(0), (std::pair<int, double>{d[0], 2.0}));
    CheckAgreement("skewed clock");
}

TEST_F(SyncStations, RowsOfOtherProgramsAreLeftAlone)
{
    Start(true, true);
    // The values are SQL text and not numbers, so that a row can also say "null".
    struct Row {
        const char* what;
        const char* zav;
        const char* nom;
        const char* zak;
    };
    // Each row breaks one thing that an order of this establishment needs. The last is a regular
    // table 1, slot 1 except for its ID_ZAV, so it coincides with the order opened further down.
    const Row rows[] = {
        {"table 999", "1", "999", "0"}, {"table -1", "1", "-1", "0"}, {"no slot", "1", "0", "null"},
        {"slot 12", "1", "0", "12"},    {"no table", "1", "null", "0"}, {"another establishment", "2", "0", "0"},
    };
    // The server's current time as days since 1899-12-30: milliseconds divided by 86,400,000 per
    // day. With current stamps the rows cannot be passed over merely for being old.
    const double now = db->scalarDouble(QStringLiteral("select datediff(millisecond from timestamp '1899-12-30 00:00:00' to "
                                                       "current_timestamp) / 86400000.0 from rdb$database"));
    std::vector<int> ids;
    for (const Row& r : rows) {
        // Taken from the generator of the table, so that these ids do not collide with the ones
        // given to later rows.
        const int id = db->scalarInt(QStringLiteral("select next value for GEN_STOL_ID from rdb$database"));
        ASSERT_GT(id, 0) << r.what;
        // The first arg() call fills %1 to %4 together, and the second puts the time into both
        // places of %5.
        db->exec(QStringLiteral("insert into STOL (ID, ID_ZAV, NOM, ZAK, DAT_SOZD, DAT_IZM, SUM_ITOGO) "
                                "values (%1, %2, %3, %4, %5, %5, 100)")
                     .arg(QString::number(id), QLatin1String(r.zav), QLatin1String(r.nom), QLatin1String(r.zak))
                     .arg(now, 0, 'f', 10));
        db->exec(QStringLiteral("insert into STOLB (ID_STOL, POZ, ID_BL, KOLR, CENA) values (%1, 0, %2, 5, 100)").arg(id).arg(d[0]));
        ids.push_back(id);
    }
    Ok(a, QStringLiteral("pass"));
    Ok(b, QStringLiteral("pass"));
    EXPECT_TRUE(Dump(a).empty()) << Dump(a);
    Ok(a, QStringLiteral("open 1 1"));
    Ok(a, Dish(1));
    Ok(b, QStringLiteral("pass"));
    EXPECT_EQ(Dump(b), (OpenOrders{{{1, 1}, OpenOrder{RowOf(1, 1), {{d[1], 1.0}}}}}));
    CheckAgreement("foreign rows");
    // `ids` was filled in the order of `rows`, so one index serves both. Each row must still be
    // open and still hold its five portions, after the passes of CheckAgreement as well.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(db->scalarInt(QStringLiteral("select count(*) from STOL where ID = %1 and DAT_OPL is null and UDAL_DT is null")
                                    .arg(ids[i])),
                  1)
            << rows[i].what << ": still open";
        EXPECT_EQ(db->scalarDouble(QStringLiteral("select sum(KOLR) from STOLB where ID_STOL = %1").arg(ids[i])), 5.0)
            << rows[i].what << ": lines untouched";
    }
}

TEST_F(SyncStations, ServerLostAndBackInTheMiddle)
{
    // Only the stations are given the relay's port, so the fixture can still query the database by
    // its own connection while they are cut off. The relay is local to the test and is gone before
    // TearDown quits the stations.
    TcpProxy relay(qEnvironmentVariable("TAVLO_FB_HOST"), 3050);
    ASSERT_TRUE(relay.start());
    Start(true, true, relay.port());
    Ok(a, QStringLiteral("open 7 1"));
    Ok(a, Dish(0));
    const int id = RowOf(7, 1);
    ASSERT_GT(id, 0);
    Ok(b, QStringLiteral("pass"));

    relay.stop();
    Ok(a, Dish(1));  // the edit itself is kept
    // Called directly because the pass has to fail. The "dump" after it must still succeed, as it
    // shows what the station holds: both lines, the offline flag, and slot 7, 1 as unsaved.
    const QJsonObject refused = a.command(QStringLiteral("pass"));
    EXPECT_FALSE(refused.value(QStringLiteral("ok")).toBool()) << a.lastLine().constData();
    QJsonObject dump = Ok(a, QStringLiteral("dump"));
    EXPECT_TRUE(dump.value(QStringLiteral("offline")).toBool()) << a.lastLine().constData();
    std::vector<std::pair<int, int>> dirty;
    EXPECT_EQ(DumpOrders(dump, &dirty).at({7, 1}).lines, (std::vector<std::pair<int, double>>{{d[0], 1.0}, {d[1], 1.0}}));
    EXPECT_EQ(dirty, (std::vector<std::pair<int, int>>{{7, 1}}));
    EXPECT_FALSE(b.command(QStringLiteral("pass")).value(QStringLiteral("ok")).toBool()) << b.lastLine().constData();
    EXPECT_TRUE(Ok(b, QStringLiteral("dump")).value(QStringLiteral("offline")).toBool());

    // The stations still use the port written into their folders by Start, so the relay has to
    // come back on that same port.
    ASSERT_TRUE(relay.start());
    Ok(a, QStringLiteral("pass"));
    dirty.clear();
    dump = Ok(a, QStringLiteral("dump"));
    EXPECT_FALSE(dump.value(QStringLiteral("offline")).toBool());
    DumpOrders(dump, &dirty);
    EXPECT_TRUE(dirty.empty());
    // The same row id shows that the edit made offline was saved into the existing order and did
    // not become a second one.
    EXPECT_EQ(db->openOrders().at({7, 1}), (OpenOrder{id, {{d[0], 1.0}, {d[1], 1.0}}}));
    Ok(b, QStringLiteral("pass"));
    EXPECT_EQ(Dump(b).at({7, 1}), (OpenOrder{id, {{d[0], 1.0}, {d[1], 1.0}}}));
    CheckAgreement("server back");
}

}  // namespace
