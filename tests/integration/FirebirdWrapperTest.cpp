// The client wrapper against a real Firebird server: statement shapes, parameters, NULLs, text,
// BLOBs, timestamps, ids from generators, errors and transactions.
#include "FirebirdTestDatabase.h"

#include "storage/Database.h"
#include "storage/FirebirdQuery.h"

#include <QRandomGenerator>
#include <set>

using namespace tavlo;
using tavlo::test::TestDatabase;

namespace {

// Each test gets a database of its own, so row counts, generated ids and the open-order rule start
// from a clean state. The body's local queries, transactions and extra connections are destroyed
// before the fixture, so they have let go of the file when db_ drops it.
class FirebirdWrapper : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This must stay first: GTEST_SKIP returns from SetUp, so without a server no database is
        // attempted and db_ stays null. The body is then not run, which keeps conn() and params()
        // from dereferencing that null pointer.
        TAVLO_REQUIRE_FIREBIRD();
        db_ = std::make_unique<TestDatabase>();
    }
    FbConnection& conn() { return db_->connection; }
    const FbConnectionParams& params() { return db_->params; }

    std::unique_ptr<TestDatabase> db_;
};

// Stores an order that is still open, since neither DAT_OPL nor UDAL_DT is given. While it stays
// open, a second call with the same zav, nom and zak throws FbError, so callers that need many
// rows must vary one of the three.
int InsertOrder(FbConnection& c, int zav, int nom, int zak)
{
    FbQuery q(c, QStringLiteral("insert into STOL (ID_ZAV, NOM, ZAK, COMP) values (:f0, :f1, :f2, 0) returning ID"));
    q.bind(0, zav);
    q.bind(1, nom);
    q.bind(2, zak);
    return ExecuteReturningId(q);
}

}  // namespace

TEST_F(FirebirdWrapper, InsertSelectUpdateDeleteRoundTrip)
{
    const int id = InsertOrder(conn(), 1, 5, 0);
    EXPECT_GT(id, 0);

    FbQuery upd(conn(), QStringLiteral("update STOL set SUMMA=:f0, NCHET=:f1 where ID=:f2"));
    // 1234.56 has no exact binary form, yet it is compared with EXPECT_EQ after the select. A
    // detour through a narrower type such as float would change the value and fail there.
    upd.bind(0, 1234.56);
    upd.bind(1, 77);
    upd.bind(2, id);
    EXPECT_EQ(upd.execute(), 1);

    FbQuery sel(conn(), QStringLiteral("select ID, NOM, SUMMA, NCHET from STOL where ID=:f0"));
    sel.bind(0, id);
    sel.open();
    ASSERT_FALSE(sel.eof());
    EXPECT_EQ(sel.asInt("id"), id);  // column names are not case-sensitive
    EXPECT_EQ(sel.asInt("NOM"), 5);
    EXPECT_EQ(sel.asDouble("SUMMA"), 1234.56);
    EXPECT_EQ(sel.asInt("NCHET"), 77);
    sel.next();
    EXPECT_TRUE(sel.eof());
    sel.close();

    FbQuery del(conn(), QStringLiteral("delete from STOL where ID=:f0"));
    del.bind(0, id);
    EXPECT_EQ(del.execute(), 1);
    sel.open();  // same text, same binding: prepared statement reused
    EXPECT_TRUE(sel.eof());
}

TEST_F(FirebirdWrapper, SelectReadsManyRowsInOrder)
{
    // The order number changes on each pass because 25 open orders with equal keys would break the
    // unique index.
    for (int nom = 1; nom <= 25; ++nom)
        InsertOrder(conn(), 3, nom, 0);
    FbQuery q(conn(), QStringLiteral("select NOM from STOL where ") + QStringLiteral("ID_ZAV=3") + QStringLiteral(" order by NOM"));
    int expected = 1;
    for (q.open(); !q.eof(); q.next())
        EXPECT_EQ(q.asInt("NOM"), expected++);
    // Checks the number of rows, which the loop cannot: it starts at 1 and adds one per row, so 25
    // rows end at 26, while a select that stopped after 24 would pass each comparison inside and
    // end at 25.
    EXPECT_EQ(expected, 26);
}

TEST_F(FirebirdWrapper, UnboundParametersAreNullAndNullReadsAsZeroOrEmpty)
{
    // Only f0 and f2 bound: f1 (text) and f3 (number) must arrive as NULL, not 0 or ''.
    FbQuery ins(conn(), QStringLiteral("insert into BRON (ID_ZAV, PRIM, STOL, KGOST) values (:f0, :f1, :f2, :f3) returning ID"));
    ins.bind(0, 1);
    ins.bind(2, 4);
    const int id = ExecuteReturningId(ins);

    // PN and KN are worked out by the server. Reading KGOST as 0 on the client would look the same
    // for a stored 0 and for NULL, so only these two columns prove what arrived. DAT was not named
    // in the insert at all.
    FbQuery q(conn(), QStringLiteral("select PRIM, KGOST, DAT, (PRIM is null) as PN, (KGOST is null) as KN from BRON where ID=:f0"));
    q.bind(0, id);
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.asInt("PN"), 1);
    EXPECT_EQ(q.asInt("KN"), 1);
    EXPECT_TRUE(q.isNull("PRIM"));
    EXPECT_EQ(q.asString("PRIM"), QString());
    EXPECT_EQ(q.asInt("KGOST"), 0);
    EXPECT_EQ(q.asDouble("DAT"), 0.0);
}

TEST_F(FirebirdWrapper, NamedParametersRepeatAndSkipQuotedText)
{
    const int id = InsertOrder(conn(), 1, 21, 21);
    // This row shares NOM=21 but has ZAK=22, so it must be filtered out. If the second :f0 were a
    // separate parameter left unbound, ZAK would be compared with NULL and no row would match; if
    // it were ignored, both rows would.
    InsertOrder(conn(), 1, 21, 22);
    // ":f0" twice takes one value; ":x" inside the literal and ":y" in the comment are text.
    FbQuery q(conn(), QStringLiteral("select ID, ':x' as C /* :y */ from STOL where NOM=:f0 and ZAK=:f0"));
    q.bind(0, 21);
    q.open();
    ASSERT_EQ(q.rowCount(), 1);
    EXPECT_EQ(q.asInt("ID"), id);
    EXPECT_EQ(q.asString("C"), QStringLiteral(":x"));
}

TEST_F(FirebirdWrapper, UserTextIsBoundNotSpliced)
{
    // Pasted between quotes, the apostrophe after x would end the literal and turn the rest into
    // SQL. As a bound value it is plain data, so the same characters must come back.
    const QString hostile = QStringLiteral("x'); delete from ZAVED; --");
    FbQuery ins(conn(), QStringLiteral("insert into ZAVED (PREDPR, ZAVED) values (:f0, :f1) returning ID"));
    ins.bind(0, hostile);
    ins.bind(1, QStringLiteral("Бар"));
    const int id = ExecuteReturningId(ins);
    FbQuery q(conn(), QStringLiteral("select PREDPR from ZAVED where ID=:f0"));
    q.bind(0, id);
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.asString("PREDPR"), hostile);
}

TEST_F(FirebirdWrapper, CyrillicTextAndBlobsRoundTrip)
{
    const QString name = QStringLiteral("Щи «Суточные» с ёлочкой — 250 г");
    const QString mailing = QString(QStringLiteral("Уважаемый гость! Скидка 10%.\n")).repeated(3000);  // > 64 KiB: several segments
    // Random bytes include zeros and sequences that are not valid text, so the comparison fails if
    // the BLOB is cut at a zero byte or passed through a character conversion. bounded(256)
    // excludes its upper end and gives 0 to 255.
    QByteArray photo(200000, '\0');
    for (int i = 0; i < photo.size(); ++i)
        photo[i] = static_cast<char>(QRandomGenerator::global()->bounded(256));

    FbQuery bl(conn(), QStringLiteral("insert into BLUDO (ID, NAZVA, FOTOB, SIZEB) values (:f0, :f1, :f2, :f3)"));
    bl.bind(0, 10);
    bl.bind(1, name);
    bl.bind(2, photo);
    bl.bind(3, static_cast<int>(photo.size()));
    bl.execute();
    // Works whether or not row 1 exists already; a plain insert would depend on the table having
    // no such ID.
    FbQuery ras(conn(), QStringLiteral("update or insert into RASSIL (ID, RAST) values (1, :f0) matching (ID)"));
    ras.bind(0, mailing);
    ras.execute();

    FbQuery q(conn(), QStringLiteral("select NAZVA, FOTOB, FOTOS, char_length(NAZVA) as LEN from BLUDO where ID=10"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.asString("NAZVA"), name);
    // The name has 31 characters but takes 54 bytes in UTF-8, so a count of bytes would not match.
    // QString::size() counts UTF-16 units, which equals the character count here because none of
    // the characters needs a surrogate pair.
    EXPECT_EQ(q.asInt("LEN"), name.size());  // stored as characters, not bytes of another code page
    EXPECT_EQ(q.asBytes("FOTOB"), photo);
    // FOTOS was left out of the insert. asBytes gives an empty array for a NULL BLOB, so isNull is
    // needed to know that nothing was stored.
    EXPECT_TRUE(q.isNull("FOTOS"));
    EXPECT_TRUE(q.asBytes("FOTOS").isEmpty());

    FbQuery r(conn(), QStringLiteral("select RAST from RASSIL where ID=1"));
    r.open();
    ASSERT_FALSE(r.eof());
    EXPECT_EQ(r.asString("RAST"), mailing);
}

TEST_F(FirebirdWrapper, TimestampsTravelAsDayCounts)
{
    // 15 March 2024 18:45:30.5 local wall clock; also a time that sits on midnight.
    const DateTime when = ToDayCount(QDate(2024, 3, 15), QTime(18, 45, 30, 500));
    const DateTime midnight = ToDayCount(QDate(2021, 3, 28), QTime(0, 0));
    for (DateTime t : {when, midnight}) {
        // A round trip alone would still pass if the same shift were applied on the way in and
        // undone on the way out. The hour taken by the server shows which wall-clock time it
        // really received: 18 for the first value and 0 for midnight, where a slight rounding down
        // would give 23. The casts give the parameter a type, which a bare one in a select list
        // lacks.
        FbQuery q(conn(), QStringLiteral("select cast(:f0 as timestamp) as TS, "
                                         "extract(hour from cast(:f0 as timestamp)) as H from RDB$DATABASE"));
        q.bind(0, t);
        q.open();
        ASSERT_FALSE(q.eof());
        // The tolerance is in days: 1e-9 of a day is about 86 microseconds, less than the server's
        // timestamp step of 0.1 milliseconds.
        EXPECT_NEAR(q.asDouble("TS"), t, 1e-9);
        EXPECT_EQ(q.asInt("H"), FromDayCount(t).time().hour());
    }
    // A literal read back: the server's wall-clock text maps to the same day count.
    FbQuery lit(conn(), QStringLiteral("select timestamp '2024-03-15 18:45:30.5' as TS from RDB$DATABASE"));
    lit.open();
    EXPECT_NEAR(lit.asDouble("TS"), when, 1e-9);
}

TEST_F(FirebirdWrapper, ServerClockGivesTheServersLocalTime)
{
    ServerClock server(conn());
    const auto t = server.now();
    ASSERT_TRUE(t.has_value());
    // The test server is this machine: same wall clock, so the same day and about the same time.
    const DateTime local = ToDayCount(QDateTime::currentDateTime());
    // Five minutes written as a fraction of a day, about 0.0035. Because the day count runs on
    // through midnight, the check holds even if the date changes between the two readings.
    EXPECT_NEAR(*t, local, 1.0 / 24 / 60 * 5);

    Clock clock;
    InstallServerClock(clock, conn(), QStringLiteral("localhost"));
    // Closing the fixture's own connection is allowed here: the TestDatabase destructor opens it
    // again when it finds it closed, in order to drop the file.
    conn().close();
    // The statement fails without a connection: the local clock answers, silently.
    EXPECT_NEAR(clock.SharedNow(), ToDayCount(QDateTime::currentDateTime()), 1.0 / 24 / 60 * 5);
    EXPECT_FALSE(server.now().has_value());
}

TEST_F(FirebirdWrapper, ServerSettingLocalAddressNeverAsksTheServer)
{
    Clock clock;
    // The planted source answers 1.0, far below any present-day count, so a result above 40000
    // shows that InstallServerClock stopped it from being used for this address.
    clock.setServerSource([] { return std::optional<DateTime>(1.0); });
    InstallServerClock(clock, conn(), QStringLiteral("127.0.0.1"));
    EXPECT_GT(clock.SharedNow(), 40000.0);  // the local clock, not the planted source
}

TEST_F(FirebirdWrapper, StampChangeCreatesThenUpdatesTheEstablishmentRow)
{
    Clock clock;
    // Quarters of a day are exact in binary, so the stored values can be compared with EXPECT_EQ.
    // The two stamps differ so that a write to the wrong column shows.
    clock.setFixed(45000.25);
    StampChange(conn(), clock, 7, ChangeStamp::DatTu);
    clock.setFixed(45001.75);
    StampChange(conn(), clock, 7, ChangeStamp::Dat);

    // The aggregates return one row whatever the table holds. N=1 shows that the second stamp
    // updated the first row, each max is then that row's own value, and a column with no value
    // stays NULL. DATTU must still hold the earlier stamp.
    FbQuery q(conn(), QStringLiteral("select count(*) as N, max(DAT) as DAT, max(DATDK) as DATDK, max(DATTU) as DATTU from IZMEN where ID=7"));
    q.open();
    EXPECT_EQ(q.asInt("N"), 1);
    EXPECT_EQ(q.asDouble("DAT"), 45001.75);
    EXPECT_TRUE(q.isNull("DATDK"));
    EXPECT_EQ(q.asDouble("DATTU"), 45000.25);
}

TEST_F(FirebirdWrapper, GeneratorsGiveDistinctIdsToTwoConnections)
{
    FbConnection other;
    other.open(params());
    std::set<int> ids;
    // The number ranges 100 to 119 and 200 to 219 keep the open orders of the two connections from
    // clashing. Twenty passes with two inserts give 40 ids, and the set shrinks if any id repeats.
    for (int i = 0; i < 20; ++i) {
        // Interleaved inserts, each reading the id of its own row.
        ids.insert(InsertOrder(conn(), 1, 100 + i, 0));
        ids.insert(InsertOrder(other, 1, 200 + i, 0));
    }
    EXPECT_EQ(ids.size(), 40u);
    FbQuery q(conn(), QStringLiteral("select count(distinct ID) as N from STOL"));
    q.open();
    EXPECT_EQ(q.asInt("N"), 40);

    // Every table whose new id the workstations need gets one from its generator.
    const QStringList inserts{
        QStringLiteral("insert into BRON (ID_ZAV) values (1) returning ID"),
        QStringLiteral("insert into DOST (SPDOST) values ('x') returning ID"),
        QStringLiteral("insert into DOSTKL (TEL) values ('1') returning ID"),
        QStringLiteral("insert into VOZVTOV (ID_ZAVED) values (1) returning ID"),
        QStringLiteral("insert into ZAVED (ZAVED) values ('z') returning ID"),
    };
    for (const QString& sql : inserts) {
        // Both statements are prepared before either runs, so neither connection can have settled
        // its id in advance.
        FbQuery a(conn(), sql);
        FbQuery b(other, sql);
        const int first = ExecuteReturningId(a);
        const int second = ExecuteReturningId(b);
        EXPECT_GT(first, 0) << sql.toStdString();
        EXPECT_NE(first, second) << sql.toStdString();
    }
    // Firebird refuses to drop a database that others are attached to, so the second connection
    // must be gone before the fixture is destroyed.
    other.close();
}

TEST_F(FirebirdWrapper, ErrorsCarryTheServersMessage)
{
    FbQuery bad(conn(), QStringLiteral("select NO_SUCH_COLUMN from STOL"));
    try {
        bad.open();
        // FAIL returns from the test and does not throw, so the catch block sees only errors
        // raised by the statement itself.
        FAIL() << "a bad statement ran";
    } catch (const FbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("NO_SUCH_COLUMN"))) << e.what();
    }
    FbConnectionParams wrong = params();
    wrong.password = QStringLiteral("not-the-password");
    FbConnection c;
    EXPECT_THROW(c.open(wrong), FbError);
    EXPECT_FALSE(c.isOpen());
    // A select run as a plain statement, and reading a column that is not there, are refused.
    FbQuery q(conn(), QStringLiteral("select ID from STOL"));
    // Running the select this way does not throw. The refusal comes on the read, as execute leaves
    // no row to take a column from.
    q.execute();
    EXPECT_THROW(q.asInt("ID"), FbError);
    EXPECT_THROW(FbQuery(conn(), QStringLiteral("delete from STOL")).open(), FbError);
}

TEST_F(FirebirdWrapper, UniqueIndexAllowsOneOpenOrderPerSlot)
{
    const int first = InsertOrder(conn(), 1, 3, 0);
    try {
        InsertOrder(conn(), 1, 3, 0);
        FAIL() << "a second open order for establishment 1, table 3, slot 0 was stored";
    } catch (const FbError& e) {
        EXPECT_TRUE(e.isUniqueViolation()) << e.what();
    }
    // Other slot, other table, other establishment: no clash.
    InsertOrder(conn(), 1, 3, 1);
    InsertOrder(conn(), 1, 4, 0);
    InsertOrder(conn(), 2, 3, 0);

    // Paid or deleted orders no longer hold the slot.
    FbQuery pay(conn(), QStringLiteral("update STOL set DAT_OPL=:f0 where ID=:f1"));
    pay.bind(0, 45000.5);
    pay.bind(1, first);
    pay.execute();
    // Possible only because the first order now has DAT_OPL. This one takes the slot over and is
    // freed in turn through UDAL_DT, so the two ways of closing an order are tested one after the
    // other.
    const int second = InsertOrder(conn(), 1, 3, 0);
    FbQuery del(conn(), QStringLiteral("update STOL set UDAL_DT=:f0 where ID=:f1"));
    del.bind(0, 45000.6);
    del.bind(1, second);
    del.execute();
    EXPECT_NO_THROW(InsertOrder(conn(), 1, 3, 0));
}

TEST_F(FirebirdWrapper, ExplicitTransactionCommitsOrRollsBackAsAWhole)
{
    const int id = InsertOrder(conn(), 1, 8, 0);
    // Builds a new query on each call, on the same connection, so it sees whatever transaction is
    // current there: 3 uncommitted lines inside the first block and 0 once that block is left.
    auto lineCount = [&] {
        FbQuery q(conn(), QStringLiteral("select count(*) as N from STOLB where ID_STOL=:f0"));
        q.bind(0, id);
        q.open();
        return q.asInt("N");
    };
    {
        FbTransaction tx(conn(), FbTransactionOptions::OrderSave(2));
        for (int poz = 0; poz < 3; ++poz) {
            FbQuery line(conn(), QStringLiteral("insert into STOLB (ID_STOL, POZ, ID_BL, KOLR) values (:f0, :f1, 5, 1)"));
            line.bind(0, id);
            line.bind(1, poz);
            line.execute();
        }
        EXPECT_EQ(lineCount(), 3);  // visible inside the transaction
        // leaving the scope without commit undoes all three
    }
    EXPECT_EQ(lineCount(), 0);
    {
        FbTransaction tx(conn(), FbTransactionOptions::OrderSave(2));
        // The refused second transaction must leave tx usable, which the insert and commit below
        // prove.
        EXPECT_THROW(FbTransaction(conn(), FbTransactionOptions::Reads()), FbError);  // one at a time
        FbQuery line(conn(), QStringLiteral("insert into STOLB (ID_STOL, POZ) values (:f0, 0)"));
        line.bind(0, id);
        line.execute();
        tx.commit();
        EXPECT_FALSE(tx.isActive());
    }
    // Leaving the scope after commit must not undo anything. The count is 1, not 4, because the
    // three lines of the first block are gone.
    EXPECT_EQ(lineCount(), 1);
}

TEST_F(FirebirdWrapper, LockConflictFailsWithinTheTimeoutInsteadOfWaiting)
{
    const int id = InsertOrder(conn(), 1, 9, 0);
    FbConnection other;
    FbConnectionParams p = params();
    other.open(p);

    // Both connections are driven by this one thread, so only the code below can release the row.
    // A wait without a limit would hang the test for good instead of failing it.
    FbTransaction holder(conn(), FbTransactionOptions::OrderSave(1));
    FbQuery mine(conn(), QStringLiteral("update STOL set SUMMA=10 where ID=:f0"));
    mine.bind(0, id);
    // The uncommitted update keeps the row locked until holder ends.
    mine.execute();

    {
        FbTransaction waiter(other, FbTransactionOptions::OrderSave(1));
        FbQuery theirs(other, QStringLiteral("update STOL set SUMMA=20 where ID=:f0"));
        theirs.bind(0, id);
        try {
            theirs.execute();
            FAIL() << "the second workstation wrote a row the first one holds";
        } catch (const FbError& e) {
            EXPECT_TRUE(e.isLockConflict()) << e.what();
        }
        waiter.rollback();
    }
    holder.commit();

    // Statements outside a transaction wait boundedly too.
    FbTransaction again(conn(), FbTransactionOptions::OrderSave(1));
    // The statement runs again in the new transaction with its earlier binding, and locks the same
    // row.
    mine.execute();
    FbQuery autoCommitted(other, QStringLiteral("update STOL set SUMMA=30 where ID=:f0"));
    autoCommitted.bind(0, id);
    EXPECT_THROW(autoCommitted.execute(), FbError);
    // Ending the transaction frees the row, and the statement that just failed then succeeds with
    // the same text and binding, so a lock conflict does not spoil a prepared query.
    again.rollback();
    EXPECT_EQ(autoCommitted.execute(), 1);
    other.close();
}
