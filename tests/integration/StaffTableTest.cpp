// The staff page's writes on a real server: a new member gets the id the database gives it, edits
// and deletions reach the row with bound values, the reload sees them, and every write moves the
// establishment's change stamp.

#include "FirebirdTestDatabase.h"

#include "storage/FirebirdQuery.h"
#include "storage/ReferenceTables.h"
#include "storage/StaffTable.h"

#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

constexpr int kEstablishment = 4;

double Stamp(FbConnection& c)
{
    FbQuery q(c, QStringLiteral("select DAT from IZMEN where ID = 4"));
    q.open();
    return q.eof() ? -1 : q.asDouble(QStringLiteral("DAT"));
}

AListOB Member(const QString& name, std::uint8_t role, const QString& password)
{
    AListOB m;
    m.Naim_OB = name;
    m.Otvets = role;
    m.Parol = password;
    m.Color = 0x99CCFF;
    return m;
}

}  // namespace

TEST(StaffTable, EditsReachTableOBAndMoveTheStamp)
{
    TAVLO_REQUIRE_FIREBIRD();
    TestDatabase db;
    // A row written by another program with an id of its own: the generator must step past it.
    FbQuery(db.connection, QStringLiteral("insert into OB (ID, ID_ZAV, NAME, OTV, POZ) values (1, 4, 'Старый', 2, 1)"))
        .execute();
    Clock clock;
    clock.setFixed(46000.25);

    // A quote and a semicolon in the name travel as a bound value, not as SQL.
    const QString odd = QStringLiteral("Анна O'Neil; drop table OB");
    const std::int32_t anna = InsertStaffRow(db.connection, clock, kEstablishment, Member(odd, 2, QStringLiteral("2468")), 2,
                                             QByteArray(200, 'j'));
    const std::int32_t boris =
        InsertStaffRow(db.connection, clock, kEstablishment, Member(QStringLiteral("Борис"), 3, QString()), 3);
    EXPECT_GT(anna, 1);
    EXPECT_GT(boris, anna);
    EXPECT_DOUBLE_EQ(Stamp(db.connection), 46000.25);

    std::vector<AListOB> staff = ReadStaff(db.connection, kEstablishment);
    ASSERT_EQ(staff.size(), 3u);
    EXPECT_EQ(staff[1].ID, anna);
    EXPECT_EQ(staff[1].Naim_OB, odd);
    EXPECT_EQ(staff[1].Parol, QStringLiteral("2468"));
    EXPECT_EQ(staff[1].Color, 0x99CCFFu);
    {
        FbQuery photo(db.connection, QStringLiteral("select FOTOB from OB where ID = :f0"));
        photo.bind(0, static_cast<int>(anna));
        photo.open();
        EXPECT_EQ(photo.asBytes(QStringLiteral("FOTOB")).size(), 200);
    }

    clock.setFixed(46000.5);
    AListOB edited = staff[1];
    edited.Naim_OB = QStringLiteral("Анна Петрова");
    edited.Otvets = 1;
    edited.Parol = QStringLiteral("1357");
    UpdateStaffRow(db.connection, clock, kEstablishment, edited);
    EXPECT_DOUBLE_EQ(Stamp(db.connection), 46000.5);

    clock.setFixed(46000.75);
    WriteStaffOrder(db.connection, clock, kEstablishment, {boris, anna, 1});
    clock.setFixed(46001.0);
    DeleteStaffRow(db.connection, clock, kEstablishment, 1);
    EXPECT_DOUBLE_EQ(Stamp(db.connection), 46001.0);

    staff = ReadStaff(db.connection, kEstablishment);
    ASSERT_EQ(staff.size(), 2u) << "the deleted member is no longer loaded";
    EXPECT_EQ(staff[0].ID, boris) << "the new order";
    EXPECT_EQ(staff[1].Naim_OB, QStringLiteral("Анна Петрова"));
    EXPECT_EQ(staff[1].Otvets, 1);
    EXPECT_EQ(staff[1].Parol, QStringLiteral("1357"));
    FbQuery gone(db.connection, QStringLiteral("select UDAL_DT from OB where ID = 1"));
    gone.open();
    ASSERT_FALSE(gone.eof()) << "the row stays for the reports";
    EXPECT_DOUBLE_EQ(gone.asDouble(QStringLiteral("UDAL_DT")), 46001.0);
    {
        FbQuery photo(db.connection, QStringLiteral("select FOTOB from OB where ID = :f0"));
        photo.bind(0, static_cast<int>(anna));
        photo.open();
        EXPECT_EQ(photo.asBytes(QStringLiteral("FOTOB")).size(), 200) << "an edit without a new photo keeps it";
    }
}
