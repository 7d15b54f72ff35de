// The kitchen-station page's writes on a real server: a new station gets the id the database
// gives it, edits, deletions and the order reach KUH with bound values, the reload sees them, a
// deletion frees the station's dishes, and every write moves the establishment's change stamp.

#include "FirebirdTestDatabase.h"

#include "storage/CatalogueTables.h"
#include "storage/FirebirdQuery.h"
#include "storage/KitchenTable.h"
#include "storage/ReferenceTables.h"

#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

// The SQL texts below spell this id as a literal 4, in KUH.ID_ZAV and as the IZMEN row's ID, so
// changing it here means changing them too.
constexpr int kEstablishment = 4;

// Takes the first column of the first row as a double, which serves counts and day-count dates
// alike. An empty result gives -1, so a missing IZMEN row fails the stamp checks instead of
// passing as zero.
double Scalar(FbConnection& c, const QString& sql)
{
    FbQuery q(c, sql);
    q.open();
    return q.eof() ? -1 : q.asDouble(q.columns().value(0));
}

// Leaves the ids unset, since the insert returns the new one. Izm starts true so that the false
// seen after the reload must come from reading, not from this value.
AListKuh Station(const QString& name, const QString& printer, const QString& tpl)
{
    AListKuh s;
    s.Povar = name;
    s.Printr = printer;
    s.FilChk = tpl;
    s.Parol = QStringLiteral("2468");
    s.Color = 0x3366FF;
    s.Izm = true;
    return s;
}

}  // namespace

// One database carries the whole sequence of insert, edit, reorder and delete, so each step relies
// on the rows left by the one before. The clock is set later before each stage, and a stamp equal
// to the new time can only come from that stage's write.
TEST(KitchenTable, EditsReachTableKUHAndMoveTheStamps)
{
    TAVLO_REQUIRE_FIREBIRD();
    TestDatabase db;
    FbConnection& c = db.connection;
    // A row written by another program under an id of its own: the generator must step past it.
    FbQuery(c, QStringLiteral("insert into KUH (ID, ID_ZAV, NAME, POZ) values (1, 4, 'Старый', 1)")).execute();
    // Dish 100 belongs to station 1, deleted below; dish 101 names station 7 and is the control
    // that must keep its value.
    FbQuery(c, QStringLiteral("insert into BLUDO (ID, NAZVA, OTVKUH) values (100, 'Борщ', 1)")).execute();
    FbQuery(c, QStringLiteral("insert into BLUDO (ID, NAZVA, OTVKUH) values (101, 'Оливье', 7)")).execute();
    Clock clock;
    clock.setFixed(46000.25);

    // A quote and a semicolon travel as bound values, not as SQL.
    const QString odd = QStringLiteral("Гриль O'Neil; drop table KUH");
    // The file's own date, 45999.5, differs from the clock's 46000.25, so the DCHEK check can tell
    // it from the time of the write.
    const std::int32_t grill = InsertStationRow(c, clock, kEstablishment, Station(odd, QStringLiteral("Kitchen-1"), QStringLiteral("grill.tpl")),
                                                2, StationTemplateFile{QByteArray("layout bytes"), 45999.5});
    const std::int32_t bar = InsertStationRow(c, clock, kEstablishment, Station(QStringLiteral("Бар"), QString(), QString()), 3);
    EXPECT_GT(grill, 1);
    EXPECT_GT(bar, grill);
    EXPECT_DOUBLE_EQ(Scalar(c, QStringLiteral("select DAT from IZMEN where ID = 4")), 46000.25);

    std::vector<KitchenRow> rows = ReadKitchenStations(c, MenuFilter(kEstablishment, false));
    // Fatal on a wrong count because rows[1] is indexed next. Positions 1, 2 and 3 put the new
    // grill station in the middle.
    ASSERT_EQ(rows.size(), 3u);
    // A reference into rows: it must not be used once rows is assigned again after the deletion.
    const AListKuh& read = rows[1].station;
    EXPECT_EQ(read.ID, grill);
    EXPECT_EQ(read.IDbd, grill);
    EXPECT_EQ(read.Povar, odd);
    EXPECT_EQ(read.Parol, QStringLiteral("2468"));
    EXPECT_EQ(read.Color, 0x3366FFu);
    EXPECT_EQ(read.Printr, QStringLiteral("Kitchen-1"));
    EXPECT_EQ(read.FilChk, QStringLiteral("grill.tpl"));
    EXPECT_DOUBLE_EQ(rows[1].DCHEK, 45999.5);
    EXPECT_FALSE(read.Izm);
    {
        FbQuery q(c, QStringLiteral("select FCHEK, ID_ZAV from KUH where ID = :f0"));
        q.bind(0, static_cast<int>(grill));
        q.open();
        EXPECT_EQ(q.asBytes(QStringLiteral("FCHEK")), QByteArray("layout bytes"));
        EXPECT_EQ(q.asInt(QStringLiteral("ID_ZAV")), kEstablishment);
    }
    EXPECT_EQ(Scalar(c, QStringLiteral("select count(*) from KUH where ID = %1 and FCHEK is null and DCHEK is null").arg(bar)), 1)
        << "no template: no file in the row";

    clock.setFixed(46000.5);
    // The copy keeps the ids that were read, so the update reaches the grill's row.
    AListKuh edited = read;
    edited.Povar = QStringLiteral("Гриль");
    edited.Printr = QStringLiteral("Kitchen-2");
    edited.FilChk.clear();
    UpdateStationRow(c, clock, kEstablishment, edited);
    EXPECT_DOUBLE_EQ(Scalar(c, QStringLiteral("select DAT from IZMEN where ID = 4")), 46000.5);
    EXPECT_EQ(Scalar(c, QStringLiteral("select count(*) from KUH where ID = %1 and FCHEK is null").arg(grill)), 1)
        << "a template taken away takes its file along";

    clock.setFixed(46000.75);
    // Station 1 goes last, so once it is deleted the bar comes first and the grill second, the
    // reverse of their insertion order.
    WriteStationOrder(c, clock, kEstablishment, {bar, grill, 1});
    EXPECT_DOUBLE_EQ(Scalar(c, QStringLiteral("select DAT from IZMEN where ID = 4")), 46000.75);

    clock.setFixed(46001.0);
    DeleteStationRow(c, clock, kEstablishment, 1);
    EXPECT_DOUBLE_EQ(Scalar(c, QStringLiteral("select DAT from IZMEN where ID = 4")), 46001.0);
    EXPECT_DOUBLE_EQ(Scalar(c, QStringLiteral("select DATTU from IZMEN where ID = 4")), 46001.0) << "the menu changed too";
    EXPECT_EQ(Scalar(c, QStringLiteral("select OTVKUH from BLUDO where ID = 100")), 0) << "the deleted station's dish is freed";
    EXPECT_DOUBLE_EQ(Scalar(c, QStringLiteral("select DAT_IZM from BLUDO where ID = 100")), 46001.0);
    EXPECT_EQ(Scalar(c, QStringLiteral("select OTVKUH from BLUDO where ID = 101")), 7) << "another station's dish stays";

    rows = ReadKitchenStations(c, MenuFilter(kEstablishment, false));
    ASSERT_EQ(rows.size(), 2u) << "the deleted station is no longer loaded";
    EXPECT_EQ(rows[0].station.ID, bar) << "the new order";
    EXPECT_EQ(rows[1].station.Povar, QStringLiteral("Гриль"));
    EXPECT_EQ(rows[1].station.Printr, QStringLiteral("Kitchen-2"));
    EXPECT_EQ(rows[1].station.FilChk, QString());
    EXPECT_DOUBLE_EQ(Scalar(c, QStringLiteral("select UDAL_DT from KUH where ID = 1")), 46001.0) << "the row stays for the reports";
}

TEST(KitchenTable, AFailedWriteChangesNothing)
{
    TAVLO_REQUIRE_FIREBIRD();
    TestDatabase db;
    FbConnection& c = db.connection;
    Clock clock;
    clock.setFixed(46000.25);
    // NAME holds 250 characters: a longer one is refused by the server, and the stamp stays unset.
    EXPECT_THROW(InsertStationRow(c, clock, kEstablishment, Station(QString(300, QLatin1Char('x')), QString(), QString()), 1),
                 FbError);
    // A count returns a row even for an empty table, so 0 here means no rows, while -1 would mean
    // the query gave nothing.
    EXPECT_EQ(Scalar(c, QStringLiteral("select count(*) from KUH")), 0);
    EXPECT_EQ(Scalar(c, QStringLiteral("select count(*) from IZMEN")), 0);
}
