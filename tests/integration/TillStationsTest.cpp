// The till between workstations, as `tavlo-tool station` processes on one real server: the money
// is counted where it was taken (not where the order was opened), a day close sums the database
// since the till's last close whatever the process saw of it, a second close finds nothing, and
// the Z report is printed again only after it failed, behind the day-close password.
#include "FirebirdTestDatabase.h"
#include "support/StationProcess.h"
#include "support/SyncStations.h"

#include "i18n/TextIds.h"
#include "i18n/Texts.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

using S = SettingId;

QJsonObject Ok(StationProcess& s, const QString& line)
{
    const QJsonObject a = s.command(line);
    EXPECT_TRUE(a.value(QStringLiteral("ok")).toBool()) << line.toStdString() << " -> " << s.lastLine().constData()
                                                        << s.error().toStdString();
    return a;
}

// The refusal's error text.
QString Refused(StationProcess& s, const QString& line)
{
    const QJsonObject a = s.command(line);
    EXPECT_FALSE(a.value(QStringLiteral("ok")).toBool(true)) << line.toStdString() << " -> " << s.lastLine().constData();
    return a.value(QStringLiteral("error")).toString();
}

// Two workstations on one machine, each its own row in COMPI.
QProcessEnvironment Named(const QString& name)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAVLO_WORKSTATION"), name);
    return env;
}

// What every till of these tests allows: deposits and withdrawals, no paper, no questions.
void TillSettings(Settings& s)
{
    s.setFlag(S::CheckBox_RazrIzyt_Deneg, true);
    s.setFlag(S::CheckBox_COb, false);
    s.setFlag(S::CheckBox_COb2, false);
    s.setFlag(S::Pok_Predupr, false);
}

class TillStations : public ::testing::Test {
protected:
    void SetUp() override
    {
        TAVLO_REQUIRE_FIREBIRD();
        SetActiveTexts(TextTable::Russian());
        db = std::make_unique<SyncDatabase>();
        ASSERT_TRUE(db->ready()) << db->error().toStdString();
        d = db->dishes();
    }
    QString Folder(const QString& name, std::function<void(Settings&)> more = {})
    {
        StationOptions o;
        o.settings = [more](Settings& s) {
            TillSettings(s);
            if (more)
                more(s);
        };
        const QString home = db->prepareFolder(name, o);
        EXPECT_FALSE(home.isEmpty());
        return home;
    }
    int Comp(const QString& sql) { return db->scalarInt(sql); }

    std::unique_ptr<SyncDatabase> db;
    std::vector<int> d;
};

// A waiter's station opens table 8, the cashier's takes 150 in cash: the cashier's till holds the
// 150 and its close counts the bill; the waiter's till holds nothing and its close finds an empty
// till. A second close of the cashier finds nothing either.
TEST_F(TillStations, TheMoneyCountsWhereItWasTaken)
{
    const QString waiterHome = Folder(QStringLiteral("waiter"));
    const QString cashierHome = Folder(QStringLiteral("cashier"));
    StationProcess waiter, cashier;
    ASSERT_TRUE(waiter.start(waiterHome, Named(QStringLiteral("hall-1")))) << waiter.error().toStdString();
    ASSERT_TRUE(cashier.start(cashierHome, Named(QStringLiteral("till-1")))) << cashier.error().toStdString();

    Ok(waiter, QStringLiteral("open 8 1"));
    Ok(waiter, QStringLiteral("add %1 1.5").arg(d[0]));
    Ok(cashier, QStringLiteral("pass"));
    Ok(cashier, QStringLiteral("open 8 1"));
    const QJsonObject paid = Ok(cashier, QStringLiteral("pay 150"));
    EXPECT_DOUBLE_EQ(paid.value(QStringLiteral("paid")).toDouble(), 150);

    // The row names who opened the order and who took its money.
    const int created = Comp(QStringLiteral("select COMP from STOL where NOM = 7 and ZAK = 0"));
    const int payer = Comp(QStringLiteral("select COMP_OPL from STOL where NOM = 7 and ZAK = 0"));
    EXPECT_NE(created, payer);
    EXPECT_EQ(Comp(QStringLiteral("select count(*) from COMPI where ID = %1 and NAMECOMP is not null").arg(payer)), 1);

    EXPECT_TRUE(Refused(waiter, QStringLiteral("cash-out 150")).contains(QStringLiteral("not above the cash")));
    EXPECT_DOUBLE_EQ(Ok(cashier, QStringLiteral("cash-out 150")).value(QStringLiteral("cash")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(Ok(cashier, QStringLiteral("cash-in 20")).value(QStringLiteral("cash")).toDouble(), 20);

    Ok(waiter, QStringLiteral("answer yes"));
    Ok(waiter, QStringLiteral("answer Ольга"));
    EXPECT_TRUE(Refused(waiter, QStringLiteral("close-day")).contains(QStringLiteral("empty")));

    Ok(cashier, QStringLiteral("answer yes"));
    Ok(cashier, QStringLiteral("answer Анна"));
    const QJsonObject closed = Ok(cashier, QStringLiteral("close-day"));
    EXPECT_EQ(closed.value(QStringLiteral("bills")).toInt(), 1);
    EXPECT_DOUBLE_EQ(closed.value(QStringLiteral("total")).toDouble(), 150);
    EXPECT_DOUBLE_EQ(closed.value(QStringLiteral("cash")).toDouble(), 20);  // 150 taken, 150 out, 20 in
    EXPECT_DOUBLE_EQ(closed.value(QStringLiteral("till")).toDouble(), 20);
    EXPECT_EQ(closed.value(QStringLiteral("waiting")).toInt(), 0);
    EXPECT_EQ(Comp(QStringLiteral("select count(*) from ZAKDEN where COMP = %1").arg(payer)), 1);

    Ok(cashier, QStringLiteral("answer yes"));
    EXPECT_TRUE(Refused(cashier, QStringLiteral("close-day")).contains(QStringLiteral("empty")));
    EXPECT_EQ(Comp(QStringLiteral("select count(*) from ZAKDEN")), 1);
    EXPECT_EQ(waiter.quit(), 0);
    EXPECT_EQ(cashier.quit(), 0);
}

// Paid, the station ended, started again two days later, 1 withdrawn: the close takes the bill
// paid two days before and the withdrawal, and nothing of it is left for the next close.
TEST_F(TillStations, ACloseTakesEverythingSinceTheLastOneWhateverItsAge)
{
    const QString home = Folder(QStringLiteral("cashier"));
    {
        StationProcess cashier;
        ASSERT_TRUE(cashier.start(home)) << cashier.error().toStdString();
        Ok(cashier, QStringLiteral("open 3 1"));
        Ok(cashier, QStringLiteral("add %1").arg(d[2]));
        EXPECT_DOUBLE_EQ(Ok(cashier, QStringLiteral("pay 120")).value(QStringLiteral("paid")).toDouble(), 120);
        EXPECT_EQ(cashier.quit(), 0);
    }
    StationProcess later;
    ASSERT_TRUE(later.start(home)) << later.error().toStdString();
    Ok(later, QStringLiteral("clock-offset 172800"));
    EXPECT_DOUBLE_EQ(Ok(later, QStringLiteral("cash-out 1")).value(QStringLiteral("cash")).toDouble(), 119);
    Ok(later, QStringLiteral("answer yes"));
    Ok(later, QStringLiteral("answer Анна"));
    const QJsonObject closed = Ok(later, QStringLiteral("close-day"));
    EXPECT_EQ(closed.value(QStringLiteral("bills")).toInt(), 1);
    EXPECT_DOUBLE_EQ(closed.value(QStringLiteral("total")).toDouble(), 120);
    EXPECT_DOUBLE_EQ(closed.value(QStringLiteral("till")).toDouble(), 119);
    EXPECT_DOUBLE_EQ(db->scalarDouble(QStringLiteral("select SUMMA from ZAKDEN")), 120);
    Ok(later, QStringLiteral("answer yes"));
    EXPECT_TRUE(Refused(later, QStringLiteral("close-day")).contains(QStringLiteral("empty")));
    EXPECT_EQ(later.quit(), 0);
}

// A registrar whose first Z report fails (a driver library standing for a real one): the close
// stands and offers the Z report again; without the day-close password, with a wrong one, or
// with "no" to the question nothing is printed; with both it is, and then it is no longer offered.
TEST_F(TillStations, TheZReportAgainOnlyAfterItFailedAndBehindThePassword)
{
    const QString home = Folder(QStringLiteral("cashier"), [](Settings& s) {
        s.setFlag(S::Check_IspFisReg, true);
        s.setInteger(S::Radio_VibFisReg, 1);
        s.setFlag(S::CheckBox_ParolZakDen, true);
        s.setText(S::Password_ParolZakDen, QStringLiteral("4321"));
    });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAVLO_DEVICE_BACKEND"), QStringLiteral(TAVLO_FAKE_DEVICES));
    env.insert(QStringLiteral("TAVLO_FAKE_DEVICES"), QStringLiteral("z-fails-once"));
    StationProcess cashier;
    ASSERT_TRUE(cashier.start(home, env)) << cashier.error().toStdString();
    EXPECT_TRUE(cashier.startAnswer().value(QStringLiteral("notices")).toArray().isEmpty())
        << "the registrar opened: " << cashier.lastLine().constData();

    EXPECT_TRUE(Refused(cashier, QStringLiteral("repeat-z")).contains(QStringLiteral("no Z report is due")));
    Ok(cashier, QStringLiteral("open 2 1"));
    Ok(cashier, QStringLiteral("add %1").arg(d[0]));
    Ok(cashier, QStringLiteral("pay 100"));
    Ok(cashier, QStringLiteral("answer 4321"));
    Ok(cashier, QStringLiteral("answer yes"));
    Ok(cashier, QStringLiteral("answer Анна"));
    const QJsonObject closed = Ok(cashier, QStringLiteral("close-day"));
    EXPECT_EQ(closed.value(QStringLiteral("z_report")).toString(), QStringLiteral("failed"));
    EXPECT_TRUE(closed.value(QStringLiteral("z_report_failed")).toBool());
    EXPECT_TRUE(HasNotice(closed, Tx(kTextRegistrarError) + QStringLiteral(": %1"))) << cashier.lastLine().constData();

    EXPECT_TRUE(Refused(cashier, QStringLiteral("repeat-z")).contains(QStringLiteral("refused")));
    Ok(cashier, QStringLiteral("answer 1111"));
    EXPECT_TRUE(Refused(cashier, QStringLiteral("repeat-z")).contains(QStringLiteral("refused")));
    Ok(cashier, QStringLiteral("answer 4321"));
    Ok(cashier, QStringLiteral("answer no"));
    Refused(cashier, QStringLiteral("repeat-z"));
    Ok(cashier, QStringLiteral("answer 4321"));
    Ok(cashier, QStringLiteral("answer yes"));
    const QJsonObject again = Ok(cashier, QStringLiteral("repeat-z"));
    EXPECT_TRUE(HasNotice(again, Tx(kTextRepeatZQuestion))) << cashier.lastLine().constData();
    EXPECT_TRUE(HasNotice(again, Tx(kTextZReportDoneNotice)));
    Ok(cashier, QStringLiteral("answer 4321"));
    EXPECT_TRUE(Refused(cashier, QStringLiteral("repeat-z")).contains(QStringLiteral("no Z report is due")));
    EXPECT_EQ(cashier.quit(), 0);
}

}  // namespace
