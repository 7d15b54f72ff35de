// The report source list of a server workstation: the paid orders of its establishment within the
// period, with their archived lines, read from a real database.
#include "FirebirdTestDatabase.h"

#include "reports/ReportSource.h"
#include "storage/FirebirdQuery.h"
#include "storage/SqlText.h"

#include <gtest/gtest.h>

namespace tavlo {
namespace {

DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return ToDayCount(QDate(y, mo, d), QTime(h, mi, s)); }

// One order: `paid` 0 for an open one, `deleted` set for a deleted one.
void AddOrder(FbConnection& db, int id, int establishment, int bill, DateTime paid, double total, double deleted = 0) {
    FbQuery q(db, QStringLiteral("insert into STOL (ID, ID_ZAV, NOM, NCHET, KLIENT, SUMMA, SUM_ITOGO, DAT_OPL, UDAL_DT, ID_OB, IDKL) "
                                 "values (:f0, :f1, 4, :f2, 3, :f3, :f3, :f4, :f5, 1, 1)"));
    q.bind(0, id);
    q.bind(1, establishment);
    q.bind(2, bill);
    q.bind(3, total);
    if (paid > 0) q.bind(4, paid);
    if (deleted > 0) q.bind(5, deleted);
    q.execute();
    for (int pos = 0; pos < 2; ++pos) {
        FbQuery l(db, QStringLiteral("insert into STOLBARH (ID_STOL, POZ, ID_BL, KOLR, CENA) values (:f0, :f1, :f2, :f3, :f4)"));
        l.bind(0, id);
        l.bind(1, pos);
        l.bind(2, 100 + pos);
        l.bind(3, 1.5 + pos);
        l.bind(4, total / 2);
        l.execute();
    }
}

TEST(ReportSourceFromDatabase, PaidOrdersOfTheEstablishmentInThePeriodWithTheirLines) {
    TAVLO_REQUIRE_FIREBIRD();
    test::TestDatabase t;
    FbConnection& db = t.connection;
    FbQuery(db, "insert into OB (ID, ID_ZAV, NAME) values (1, 1, 'Анна')").execute();
    FbQuery(db, "insert into KLSKID (ID, ID_ZAVED, KOD) values (1, 1, '0042')").execute();
    const ReportPeriod period{At(2026, 3, 10, 10), At(2026, 3, 10, 22), Grouping::None, false};
    AddOrder(db, 1, 1, 11, At(2026, 3, 10, 12), 300);                      // taken
    AddOrder(db, 2, 1, 12, period.end, 200);                               // at the end: taken
    AddOrder(db, 3, 1, 13, period.end + kSecond, 900);                     // a second late
    AddOrder(db, 4, 1, 14, period.start - kSecond, 900);                   // a second early
    AddOrder(db, 5, 2, 15, At(2026, 3, 10, 13), 900);                      // other establishment
    AddOrder(db, 6, 1, 16, 0, 900);                                        // still open
    AddOrder(db, 7, 1, 17, At(2026, 3, 10, 14), 900, At(2026, 3, 10, 15)); // deleted
    AddOrder(db, 8, 1, 18, period.start, 100);                             // at the start: taken

    std::vector<AListKas> got = LoadPaidBills(db, EstablishmentFilter(1), period);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].NChek, 18);
    EXPECT_EQ(got[1].NChek, 11);
    EXPECT_EQ(got[2].NChek, 12);
    const AListKas& k = got[1];
    EXPECT_EQ(k.ID, 1);
    EXPECT_EQ(k.Dat, At(2026, 3, 10, 12));
    EXPECT_EQ(k.NStol, 4);
    EXPECT_EQ(k.Klient, 3);
    EXPECT_EQ(k.Sum_Itg, 300);
    EXPECT_EQ(k.Naim_OB, QString::fromUtf8("Анна"));
    EXPECT_EQ(k.Kod, "0042");
    ASSERT_EQ(k.PLStol.size(), 2u);
    EXPECT_EQ(k.PLStol[0].ID, 100);
    EXPECT_EQ(k.PLStol[1].ID, 101);
    EXPECT_EQ(k.PLStol[1].Kol, 2.5);
    EXPECT_EQ(k.KolBl, 4.0);
}

}  // namespace
}  // namespace tavlo
