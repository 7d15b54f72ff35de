// Open orders shared by workstations on a real server: saves over the version last seen, merges
// on conflict, the same free slot opened twice, kitchen marks, orders closed elsewhere, emptied
// slots, skewed clocks, bad rows, and the server going away.

#include "FirebirdTestDatabase.h"

#include "i18n/TextIds.h"
#include "model/Settings.h"
#include "orders/OrderEditing.h"
#include "orders/OrderSync.h"
#include "storage/DatabaseSchema.h"
#include "storage/FirebirdQuery.h"
#include "storage/OrderTables.h"
#include "storage/SchemaAdditions.h"
#include "storage/StaffTable.h"
#include "staff/StaffSession.h"

#include <gtest/gtest.h>
#include <map>

using namespace tavlo;
using namespace tavlo::test;

namespace {

using S = SettingId;
constexpr int kEstablishment = 1;

class RecordingHost : public OrderSyncHost {
public:
    explicit RecordingHost(FbConnection& db, const FbConnectionParams& p) : db_(db), params_(p) {}
    void Tell(const QString& text) override { told << text; }
    void KitchenReady(int, const AListStolB& line, double quantity, DateTime) override { ready[line.ID] += quantity; }
    bool Reconnect() override
    {
        if (!serverUp)
            return false;
        db_.open(params_);
        return true;
    }
    void OfflineChanged(bool offline) override { offlineChanges.push_back(offline); }

    QStringList told;
    std::map<int, double> ready;
    std::vector<bool> offlineChanges;
    bool serverUp = true;

private:
    FbConnection& db_;
    FbConnectionParams params_;
};

// One workstation: its hall, settings, connection and what it remembers of the database.
struct Side {
    Side(const FbConnectionParams& p, int workstation) : host(db, p), comp(workstation)
    {
        ResetHall(hall);
        settings.setInteger(S::SpinEdit_KolStolik, 20);
        settings.setFlag(S::CheckBox_ObnovDanBO, true);
        settings.setFlag(S::CheckBox_OtmKuh, true);
        settings.setFlag(S::CheckBox_AvtoDobav, true);
        db.open(p);
    }
    SyncContext ctx() { return SyncContext{hall, settings, settingsDirty, refs, db, clock, state, host, kEstablishment, comp}; }
    AListStol& order(int t, int s) { return hall[static_cast<std::size_t>(t)].PLStol[static_cast<std::size_t>(s)]; }

    // A line added as the order screen adds it (the rules themselves are tested elsewhere).
    void Add(int t, int s, int dish, double qty, double price = 100)
    {
        AListStol& o = order(t, s);
        if (o.empty())
            o.DAT_SOZD = clock.SharedNow();
        AListStolB line;
        line.ID = dish;
        line.Naim = line.Naim_nBl = QStringLiteral("Блюдо %1").arg(dish);
        line.Kol = qty;
        line.Cena = price;
        line.DAT_IZM = clock.SharedNow();
        o.PLStol.push_back(line);
        StampOrderChange(o, settings, clock.SharedNow());
    }
    PassResult Pass()
    {
        SyncContext c = ctx();
        return SyncWithDatabase(c);
    }

    Hall hall;
    Settings settings;
    bool settingsDirty = false;
    ReferenceData refs;
    FbConnection db;
    Clock clock;
    OrderSyncState state;
    RecordingHost host;
    int comp = 0;  // the workstation's row in COMPI
};

// dish -> quantity of a slot's lines
std::map<int, double> Dishes(const AListStol& o)
{
    std::map<int, double> m;
    for (const auto& l : o.PLStol)
        m[l.ID] += l.Kol;
    return m;
}

class OrderSync : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!FirebirdConfigured())
            GTEST_SKIP() << "TAVLO_FB_HOST is not set";
        database = std::make_unique<TestDatabase>();
        a = std::make_unique<Side>(database->params, 1);
        b = std::make_unique<Side>(database->params, 2);
    }

    FbConnection& db() { return database->connection; }

    double Scalar(const QString& sql)
    {
        FbQuery q(db(), sql);
        q.open();
        return q.eof() ? -1 : q.asDouble(q.columns().front());
    }

    // At most one open row per slot; positions 0..n-1 in every order.
    void ExpectInvariants()
    {
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from (select NOM, ZAK from STOL where DAT_OPL is null and "
                                        "UDAL_DT is null group by ID_ZAV, NOM, ZAK having count(*) > 1)")),
                  0);
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from (select ID_STOL from STOLB group by ID_STOL "
                                        "having min(POZ) <> 0 or max(POZ) <> count(*) - 1 or count(distinct POZ) <> count(*))")),
                  0);
    }

    // The database's open order of a slot, as dish -> quantity.
    std::map<int, double> Stored(int t, int s)
    {
        const int id = FindOrderRow(db(), kEstablishment, t, s);
        if (id == 0)
            return {};
        const int ids[] = {id};
        return Dishes(SlotFromStored(ReadStoredOrders(db(), ids).front()));
    }

    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<Side> a;
    std::unique_ptr<Side> b;
};

TEST_F(OrderSync, AnOrderCreatedOnOneAppearsOnTheOtherAndIsNotReadBackOverItself)
{
    a->Add(2, 0, 101, 2);
    a->order(2, 0).PLStol[0].PrimK = QStringLiteral("без лука");
    const PassResult ra = a->Pass();
    EXPECT_TRUE(ra.completed);
    EXPECT_EQ(ra.saved, 1);
    EXPECT_TRUE(a->order(2, 0).ZapBD);
    EXPECT_GT(a->order(2, 0).IDZAK, 0);
    EXPECT_GT(a->order(2, 0).NChek, 0);  // the new order got its bill number
    EXPECT_TRUE(a->settingsDirty);       // from the counter in the settings

    const PassResult rb = b->Pass();
    EXPECT_EQ(rb.loaded, 1);
    EXPECT_EQ(b->order(2, 0).IDZAK, a->order(2, 0).IDZAK);
    EXPECT_EQ(Dishes(b->order(2, 0)), (std::map<int, double>{{101, 2}}));
    EXPECT_TRUE(b->order(2, 0).ZapBD);

    // A's own save is not read back over its lines: the comment lives only here.
    const PassResult again = a->Pass();
    EXPECT_EQ(again.loaded, 0);
    EXPECT_EQ(a->order(2, 0).PLStol[0].PrimK, QStringLiteral("без лука"));
    ExpectInvariants();
}

TEST_F(OrderSync, ConcurrentEditsOfOneOrderAreMergedNothingLost)
{
    a->Add(1, 0, 101, 1);
    a->Pass();
    b->Pass();
    // Both change the same order before either saves.
    a->Add(1, 0, 102, 1);
    b->Add(1, 0, 103, 2);
    b->order(1, 0).PLStol[0].Kol = 3;  // B raises the first line too
    StampOrderChange(b->order(1, 0), b->settings, b->clock.SharedNow());

    EXPECT_EQ(a->Pass().saved, 1);
    const PassResult rb = b->Pass();
    EXPECT_TRUE(rb.completed);
    EXPECT_EQ(rb.conflicts, 1);
    ASSERT_EQ(b->host.told.size(), 1);
    EXPECT_TRUE(b->host.told[0].contains(QStringLiteral("2.1"))) << b->host.told[0].toStdString();
    const std::map<int, double> merged{{101, 3}, {102, 1}, {103, 2}};
    EXPECT_EQ(Dishes(b->order(1, 0)), merged);
    EXPECT_EQ(Stored(1, 0), merged);
    EXPECT_TRUE(b->order(1, 0).ZapBD);

    a->Pass();
    EXPECT_EQ(Dishes(a->order(1, 0)), merged);
    EXPECT_EQ(a->order(1, 0).IDZAK, b->order(1, 0).IDZAK);
    ExpectInvariants();
}

// The table's note (an allergy) goes with the table's orders to every workstation, and a changed
// or cleared note follows; a workstation with unsaved work on the table keeps its own until saved.
TEST_F(OrderSync, ATableNoteTravelsWithTheTablesOrders)
{
    const QString note = QStringLiteral("Аллергия на орехи");
    a->Add(6, 0, 101, 1);
    a->hall[6].Prim = note;
    a->Pass();
    b->Pass();
    EXPECT_EQ(b->hall[6].Prim, note);
    EXPECT_EQ(b->hall[6].PrimT, Tx(kTextNote));

    b->hall[6].Prim.clear();
    StampOrderChange(b->order(6, 0), b->settings, b->clock.SharedNow(), false);
    EXPECT_EQ(b->Pass().saved, 1);
    a->Pass();
    EXPECT_TRUE(a->hall[6].Prim.isEmpty());
    ExpectInvariants();
}

// The waiter chosen in the staff picker for an order, and its guest count, reach the other
// workstation with the next pass.
TEST_F(OrderSync, TheStaffMemberAndGuestsChosenForAnOrderReachTheOtherWorkstation)
{
    for (Side* side : {a.get(), b.get()}) {
        side->settings.setFlag(S::Panel_IspDanBO, true);
        side->settings.setFlag(S::CheckBox_Klient, true);
    }
    AListOB anna;
    anna.Naim_OB = QStringLiteral("Анна");
    anna.Otvets = 2;
    anna.ID = InsertStaffRow(db(), a->clock, kEstablishment, anna, 1, {});
    a->refs.AListOB = b->refs.AListOB = {anna};
    a->Add(8, 0, 101, 1);
    AssignSlotStaff(a->order(8, 0), anna, a->clock.SharedNow());
    a->Pass();
    b->Pass();
    EXPECT_EQ(b->order(8, 0).ID_OB, anna.ID);
    EXPECT_EQ(b->order(8, 0).Naim_OB, QStringLiteral("Анна"));

    // A later choice of guests is stamped like any change and follows too.
    a->order(8, 0).Klient = 4;
    StampOrderChange(a->order(8, 0), a->settings, a->clock.SharedNow());
    EXPECT_EQ(a->Pass().saved, 1);
    b->Pass();
    EXPECT_EQ(b->order(8, 0).Klient, 4);
}

// A database from before orders carried their table's note gets the column at connection; its
// rows read as having no note, which leaves a workstation's own note alone.
TEST_F(OrderSync, OlderDatabaseGetsTheTableNoteColumn)
{
    a->Add(7, 0, 101, 1);
    a->Pass();
    db().executeImmediate(QStringLiteral("alter table STOL drop PRIMSTOL"));
    db().close();
    db().open(database->params);
    EXPECT_TRUE(MissingSchemaItems(db(), ParseSchema(BuiltInSchemaScript())).contains(QStringLiteral("column STOL.PRIMSTOL")))
        << MissingSchemaItems(db(), ParseSchema(BuiltInSchemaScript())).join(u',').toStdString();
    EXPECT_EQ(AddMissingSchemaAdditions(db()), QStringList{QStringLiteral("column STOL.PRIMSTOL")});
    EXPECT_TRUE(AddMissingSchemaAdditions(db()).isEmpty());
    EXPECT_TRUE(MissingSchemaItems(db(), ParseSchema(BuiltInSchemaScript())).isEmpty());
    b->hall[7].Prim = QStringLiteral("У окна");
    b->db.close();
    b->db.open(database->params);
    b->Pass();
    EXPECT_EQ(Dishes(b->order(7, 0)), (std::map<int, double>{{101, 1}}));
    EXPECT_EQ(b->hall[7].Prim, QStringLiteral("У окна"));
}

TEST_F(OrderSync, TheSameFreeSlotOpenedOnBothKeepsBothOrdersDishes)
{
    a->Add(4, 0, 101, 1);
    b->Add(4, 0, 102, 1);
    a->Pass();
    const PassResult rb = b->Pass();
    EXPECT_TRUE(rb.completed);
    const std::map<int, double> both{{101, 1}, {102, 1}};
    EXPECT_EQ(Dishes(b->order(4, 0)), both);
    EXPECT_EQ(Stored(4, 0), both);
    a->Pass();
    EXPECT_EQ(Dishes(a->order(4, 0)), both);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from STOL where NOM = 4 and ZAK = 0")), 1);
    ExpectInvariants();
}

TEST_F(OrderSync, ANewOrderOnASlotAlreadyOpenElsewhereJoinsThatOrder)
{
    // B has not looked since A opened the slot: B's order joins A's instead of a second row.
    a->Add(5, 1, 101, 1);
    a->Pass();
    b->Add(5, 1, 101, 1);
    SyncContext c = b->ctx();
    EXPECT_EQ(SaveOrder(c, 5, 1), OrderSaveResult::Saved);
    EXPECT_EQ(Stored(5, 1), (std::map<int, double>{{101, 2}}));
    ExpectInvariants();
}

TEST_F(OrderSync, KitchenMarksOnlyMoveForward)
{
    a->Add(3, 0, 101, 2);
    a->Add(3, 0, 102, 1);
    a->Pass();
    const int id = a->order(3, 0).IDZAK;
    // The kitchen marks one portion of dish 101 ready and stamps the order.
    const DateTime markTime = a->clock.SharedNow() + 1.0 / 86400;
    db().executeImmediate(QStringLiteral("update STOLB set GOTBL = 1, DAT_OTM = %1 where ID_STOL = %2 and ID_BL = 101")
                              .arg(markTime, 0, 'f', 8)
                              .arg(id));
    db().executeImmediate(QStringLiteral("update STOL set DAT_IZM = DAT_IZM + 0.00001 where ID = %1").arg(id));

    a->Pass();
    EXPECT_DOUBLE_EQ(a->order(3, 0).PLStol[0].GotBl, 1);
    EXPECT_DOUBLE_EQ(a->host.ready[101], 1);

    // A line with a lower ready quantity saved over it never lowers GOTBL.
    a->order(3, 0).PLStol[0].GotBl = 0;
    a->order(3, 0).PLStol[1].Kol = 2;
    StampOrderChange(a->order(3, 0), a->settings, a->clock.SharedNow());
    a->Pass();
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("select GOTBL from STOLB where ID_STOL = %1 and ID_BL = 101").arg(id)), 1);
    EXPECT_DOUBLE_EQ(a->order(3, 0).PLStol[0].GotBl, 1);
    ExpectInvariants();
}

TEST_F(OrderSync, AnOrderClosedElsewhereLeavesOnlyItsOwnSlotAndKeepsLocalAdditionsAside)
{
    a->Add(6, 0, 101, 1);
    a->Add(6, 1, 102, 1);
    a->Pass();
    b->Pass();
    // B adds to the first order while A takes payment for it.
    b->Add(6, 0, 103, 1);
    SyncContext ca = a->ctx();
    EXPECT_EQ(CloseOrder(ca, 6, 0, CloseKind::Paid), CloseResult::Closed);
    const int paid = a->order(6, 0).IDZAK;
    EXPECT_GT(Scalar(QStringLiteral("select DAT_OPL from STOL where ID = %1").arg(paid)), 40000);
    const auto archived = LoadOrderLines(db(), QStringLiteral("STOLBARH"), paid);
    ASSERT_EQ(archived.size(), 1u);
    EXPECT_EQ(archived[0].ID, 101);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from STOLB where ID_STOL = %1").arg(paid)), 0);
    // Paying twice is refused.
    EXPECT_EQ(CloseOrder(ca, 6, 0, CloseKind::Paid), CloseResult::ClosedElsewhere);

    b->Pass();
    // The paid lines are gone from B; what B added since stays, as a new order, and is saved.
    EXPECT_EQ(Dishes(b->order(6, 0)), (std::map<int, double>{{103, 1}}));
    EXPECT_NE(b->order(6, 0).IDZAK, paid);
    EXPECT_EQ(Dishes(b->order(6, 1)), (std::map<int, double>{{102, 1}}));  // the other slot is untouched
    EXPECT_EQ(b->host.told.size(), 1);
    b->Pass();
    EXPECT_EQ(Stored(6, 0), (std::map<int, double>{{103, 1}}));

    // A clean slot simply empties.
    SyncContext cb = b->ctx();
    EXPECT_EQ(CloseOrder(cb, 6, 1, CloseKind::Deleted), CloseResult::Closed);
    a->Pass();
    EXPECT_TRUE(a->order(6, 1).empty());
    ExpectInvariants();
}

TEST_F(OrderSync, ASlotEmptiedHereClosesItsRowUnlessItGrewElsewhere)
{
    a->Add(7, 0, 101, 1);
    a->Add(8, 0, 101, 1);
    a->Pass();
    b->Pass();
    const int first = a->order(7, 0).IDZAK;
    // A deletes every line of both orders; B adds to the second meanwhile.
    for (int t : {7, 8}) {
        a->order(t, 0).PLStol.clear();
        StampOrderChange(a->order(t, 0), a->settings, a->clock.SharedNow());
    }
    b->Add(8, 0, 102, 1);
    b->Pass();
    a->Pass();
    EXPECT_GT(Scalar(QStringLiteral("select UDAL_DT from STOL where ID = %1").arg(first)), 40000);
    // B's addition survives A's deletion of the older lines.
    EXPECT_EQ(Dishes(a->order(8, 0)), (std::map<int, double>{{102, 1}}));
    a->Pass();
    EXPECT_EQ(Stored(8, 0), (std::map<int, double>{{102, 1}}));
    b->Pass();
    EXPECT_TRUE(b->order(7, 0).empty());
    EXPECT_EQ(Dishes(b->order(8, 0)), (std::map<int, double>{{102, 1}}));
    ExpectInvariants();
}

TEST_F(OrderSync, ASkewedClockNeitherLosesNorHidesAChange)
{
    a->Add(9, 0, 101, 1);
    a->Pass();
    b->Pass();
    // B's clock is an hour behind: its stamp would lie before A's.
    b->clock.setOffset(-1.0 / 24);
    b->Add(9, 0, 102, 1);
    b->Pass();
    const DateTime afterB = Scalar(QStringLiteral("select DAT_IZM from STOL where NOM = 9"));
    EXPECT_GT(afterB, a->order(9, 0).DAT_IZM);  // the stamp moved forward all the same
    a->Pass();
    EXPECT_EQ(Dishes(a->order(9, 0)), (std::map<int, double>{{101, 1}, {102, 1}}));
    a->Add(9, 0, 103, 1);
    a->Pass();
    b->Pass();
    EXPECT_EQ(Dishes(b->order(9, 0)), (std::map<int, double>{{101, 1}, {102, 1}, {103, 1}}));
    ExpectInvariants();
}

TEST_F(OrderSync, RowsOutOfRangeAreIgnored)
{
    // Rows another program wrote: a table beyond the hall, a negative one, no slot, slot 12, and
    // another establishment's.
    const char* rows[] = {"999, 0, 1", "-1, 0, 1", "1, null, 1", "1, 12, 1", "2, 0, 7"};
    int id = 900;
    for (const char* r : rows) {
        db().executeImmediate(QStringLiteral("insert into STOL (ID, NOM, ZAK, ID_ZAV, DAT_IZM) values (%1, %2, 46000)")
                                  .arg(++id)
                                  .arg(QLatin1String(r)));
        db().executeImmediate(
            QStringLiteral("insert into STOLB (ID_STOL, POZ, ID_BL, KOLR, CENA, DAT_IZM) values (%1, 0, 5, 1, 10, 46000)").arg(id));
    }
    const PassResult r = a->Pass();
    EXPECT_TRUE(r.completed);
    EXPECT_EQ(r.loaded, 0);
    for (const auto& table : a->hall)
        for (const auto& slot : table.PLStol)
            EXPECT_TRUE(slot.empty());
    // Work goes on.
    a->Add(2, 0, 101, 1);
    EXPECT_EQ(a->Pass().saved, 1);
}

TEST_F(OrderSync, ALostServerLeavesTheWorkLocalAndSavesItWhenBack)
{
    a->Add(10, 0, 101, 1);
    a->Pass();
    // The server goes away: the connection dies and cannot be opened again for a while.
    a->db.close();
    a->host.serverUp = false;
    a->Add(10, 0, 102, 1);
    a->Add(11, 0, 103, 1);
    const PassResult down = a->Pass();
    EXPECT_FALSE(down.completed);
    EXPECT_TRUE(a->state.offline);
    EXPECT_FALSE(a->order(10, 0).ZapBD);
    EXPECT_EQ(Dishes(a->order(10, 0)), (std::map<int, double>{{101, 1}, {102, 1}}));

    a->host.serverUp = true;
    const PassResult back = a->Pass();
    EXPECT_TRUE(back.completed);
    EXPECT_FALSE(a->state.offline);
    EXPECT_EQ(back.saved, 2);
    EXPECT_EQ(a->host.offlineChanges, (std::vector<bool>{true, false}));
    b->Pass();
    EXPECT_EQ(Dishes(b->order(10, 0)), (std::map<int, double>{{101, 1}, {102, 1}}));
    EXPECT_EQ(Dishes(b->order(11, 0)), (std::map<int, double>{{103, 1}}));
    ExpectInvariants();
}

TEST_F(OrderSync, ABillPrintStampsTheRowAndAnyChangeResetsIt)
{
    a->Add(12, 0, 101, 1);
    SyncContext c = a->ctx();
    ASSERT_TRUE(RecordBillPrint(c, 12, 0));
    const int id = a->order(12, 0).IDZAK;
    EXPECT_GT(Scalar(QStringLiteral("select DAT_CHEK from STOL where ID = %1").arg(id)), 40000);
    b->Pass();
    EXPECT_TRUE(b->order(12, 0).BPChek);
    // A change of the amount withdraws the bill.
    a->order(12, 0).PLStol[0].Kol = 2;
    StampOrderChange(a->order(12, 0), a->settings, a->clock.SharedNow());
    a->Pass();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from STOL where ID = %1 and DAT_CHEK is null").arg(id)), 1);
}

TEST_F(OrderSync, AnOrderSavedBeforeTheHallFileCaughtUpIsNotSavedTwice)
{
    a->Add(13, 0, 101, 2);
    a->Add(14, 0, 102, 1);
    a->Pass();
    ASSERT_GT(a->order(13, 0).IDZAK, 0);
    // The program ended before its hall-state file learnt the row ids: it starts again with the
    // orders unsaved and without ids. Table 14 waits for a save by hand (the take-over path).
    for (bool autoSave : {true, false}) {
        Side restarted(database->params, 1);
        restarted.settings.setFlag(S::CheckBox_AvtoDobav, autoSave);
        for (int t : {13, 14}) {
            restarted.order(t, 0) = a->order(t, 0);
            restarted.order(t, 0).IDZAK = 0;
            restarted.order(t, 0).ZapBD = false;
        }
        const PassResult r = restarted.Pass();
        EXPECT_TRUE(r.completed);
        EXPECT_EQ(r.conflicts, 0);
        EXPECT_TRUE(restarted.host.told.isEmpty());
        EXPECT_EQ(Dishes(restarted.order(13, 0)), (std::map<int, double>{{101, 2}}));
        EXPECT_EQ(restarted.order(13, 0).IDZAK, a->order(13, 0).IDZAK);
        SyncContext c = restarted.ctx();
        EXPECT_EQ(SaveOrder(c, 14, 0), OrderSaveResult::Saved);
        EXPECT_EQ(Stored(13, 0), (std::map<int, double>{{101, 2}}));
        EXPECT_EQ(Stored(14, 0), (std::map<int, double>{{102, 1}}));
    }
    ExpectInvariants();
}

}  // namespace
