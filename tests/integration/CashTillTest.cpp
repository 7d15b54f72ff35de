// The till of server terminals on a real server: deposits and withdrawals are stored in the
// database, and every workstation with the same number counts the same cash from the paid orders
// and movements since the till's last day close.

#include "FirebirdTestDatabase.h"

#include "app/CashDesk.h"
#include "app/WorkstationSteps.h"
#include "i18n/Texts.h"
#include "storage/CashMovementTable.h"
#include "storage/SchemaAdditions.h"
#include "storage/FirebirdQuery.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

using S = SettingId;
constexpr int kEstablishment = 1;
const DateTime kNow = ToDayCount(QDate(2026, 12, 15), QTime(12, 0));
constexpr DateTime kHour = 3600 * kSecond;

// One server terminal of the till `comp`.
struct Terminal {
    QTemporaryDir home;
    ScriptedPrompter prompter;
    Clock clock;
    WorkstationSteps steps;
    std::unique_ptr<Workstation> ws;
    QStringList typed;
    CashHost host{steps, {}, {}, {}};

    Terminal(const FbConnectionParams& p, int comp)
    {
        clock.setFixed(kNow);
        ws = std::make_unique<Workstation>(home.path() + QLatin1Char('/'), prompter, clock);
        ws->settings.setInteger(S::RadioBox_Seti, 2);
        ws->settings.setInteger(S::Value_IDZav, kEstablishment);
        ws->settings.setFlag(S::Pok_Predupr, false);
        ws->settings.setFlag(S::CheckBox_RazrIzyt_Deneg, true);
        ws->settings.setFlag(S::CheckBox_COb, false);
        ws->settings.setFlag(S::CheckBox_COb2, false);
        ws->db.COMP = comp;
        ws->db.connection.open(p);
        host.askAmount = [this](bool, const QString&, const QString&, const QString&) -> std::optional<QString> {
            if (typed.isEmpty())
                return std::nullopt;
            return typed.takeFirst();
        };
    }
    CashMoveOutcome deposit(const char* amount)
    {
        typed << QString::fromLatin1(amount);
        return Deposit(*ws, host).outcome;
    }
    CashMoveOutcome withdraw(const char* amount)
    {
        typed << QString::fromLatin1(amount);
        return Withdraw(*ws, host).outcome;
    }
    double cash() { return TillTotals(*ws).value_or(CashSums{-1, -1, -1}).cash; }
};

class CashTill : public ::testing::Test {
protected:
    void SetUp() override
    {
        TAVLO_REQUIRE_FIREBIRD();
        SetActiveTexts(TextTable::Russian());
        database = std::make_unique<TestDatabase>();
    }

    // A paid order of the till `comp`; `deleted`: a deleted order (never counted).
    void PaidOrder(int comp, DateTime paid, double due, double cash, double change, bool deleted = false)
    {
        FbQuery q(database->connection,
                  QStringLiteral("insert into STOL (ID_ZAV, COMP, NOM, ZAK, SUM_ITOGO, NAL, SDACHA, AVANS, DAT_OPL, UDAL_DT) "
                                 "values (:f0, :f1, 1, 0, :f2, :f3, :f4, 0, :f5, :f6)"));
        q.bind(0, kEstablishment);
        q.bind(1, comp);
        q.bind(2, due);
        q.bind(3, cash);
        q.bind(4, change);
        q.bind(5, static_cast<double>(paid));
        if (deleted)
            q.bind(6, static_cast<double>(paid));
        else
            q.bindValue(QStringLiteral("f6"), SqlValue());
        q.execute();
    }
    void DayClose(int comp, DateTime at)
    {
        FbQuery q(database->connection, QStringLiteral("insert into ZAKDEN (ID, ID_ZAV, COMP, VREMZKR) "
                                                       "select coalesce(max(ID), 0) + 1, :f0, :f1, :f2 from ZAKDEN"));
        q.bind(0, kEstablishment);
        q.bind(1, comp);
        q.bind(2, static_cast<double>(at));
        q.execute();
    }

    std::unique_ptr<TestDatabase> database;
};

// Two workstations of till 5 and one of till 6: a deposit on one is cash on the other, and a
// withdrawal of the whole cash there is accepted (a server terminal once counted 0 and refused
// every withdrawal).
TEST_F(CashTill, WorkstationsOfOneTillSeeTheSameCash)
{
    PaidOrder(5, kNow - 5 * kHour, 999, 999, 0);  // before the till's last close
    DayClose(5, kNow - 4 * kHour);
    DayClose(6, kNow - 4.5 * kHour);
    PaidOrder(5, kNow - 2 * kHour, 1200, 1500, 300);
    PaidOrder(5, kNow - 2 * kHour, 70, 70, 0, true);
    PaidOrder(6, kNow - 2 * kHour, 40, 40, 0);

    Terminal a(database->params, 5), b(database->params, 5), other(database->params, 6);
    EXPECT_EQ(a.cash(), 1200);
    EXPECT_EQ(a.deposit("500"), CashMoveOutcome::Recorded);
    EXPECT_EQ(b.cash(), 1700);
    EXPECT_EQ(TillTotals(*b.ws), (CashSums{1700, 1700, 0}));
    EXPECT_EQ(other.cash(), 40);

    EXPECT_EQ(b.withdraw("1700.01"), CashMoveOutcome::BadAmount);
    EXPECT_EQ(b.withdraw("1700"), CashMoveOutcome::Recorded);
    EXPECT_EQ(a.cash(), 0);
    EXPECT_EQ(a.withdraw("0.01"), CashMoveOutcome::BadAmount);
    EXPECT_EQ(other.cash(), 40);

    const TillRows rows = ReadTillRows(database->connection, kEstablishment, 5);
    ASSERT_EQ(rows.records.size(), 3u);
    EXPECT_EQ(rows.records[1].Sum_Itg, 500);
    EXPECT_EQ(rows.records[2].Sum_Itg, -1700);
    EXPECT_EQ(rows.records[2].Naim_OB, QStringLiteral("Изъятие денег из кассы"));
    EXPECT_EQ(rows.lastClose, kNow - 4 * kHour);
}

// The totals only read: counting twice gives the same, and the local journal is left alone.
TEST_F(CashTill, CountingHasNoSideEffects)
{
    PaidOrder(5, kNow - kHour, 100, 100, 0);
    Terminal a(database->params, 5);
    AListKas local;
    {
        FbQuery q(database->connection, QStringLiteral("select max(ID) as ID from STOL"));
        q.open();
        local.ID = q.asInt(QStringLiteral("ID"));  // the order row the payment closed
    }
    local.Dat = kNow - kHour;
    local.Sum_Itg = local.Nalich = 100;
    a.ws->cashJournal.push_back(local);
    EXPECT_EQ(a.cash(), 100);
    EXPECT_EQ(a.cash(), 100);
    EXPECT_EQ(a.ws->cashJournal.size(), 1u);
}

// A close by the companion stock application closes every till of the establishment.
TEST_F(CashTill, StockApplicationCloseClosesEveryTill)
{
    PaidOrder(5, kNow - 3 * kHour, 100, 100, 0);
    {
        FbQuery q(database->connection, QStringLiteral("insert into COMPI (ID, NAMECOMP, VERS) values (9, 'stock', :f0)"));
        q.bind(0, kStockAppVersion);
        q.execute();
    }
    DayClose(9, kNow - 2 * kHour);
    PaidOrder(5, kNow - kHour, 30, 50, 20);
    Terminal a(database->params, 5);
    EXPECT_EQ(a.cash(), 30);
}

// The server gone: nothing is recorded and the user is told.
TEST_F(CashTill, NothingRecordedWithoutTheServer)
{
    Terminal a(database->params, 5);
    a.ws->db.connection.close();
    EXPECT_EQ(a.deposit("10"), CashMoveOutcome::NotStored);
    EXPECT_TRUE(a.ws->cashJournal.empty());
    EXPECT_EQ(a.prompter.texts(),
              QStringList{QStringLiteral("Внесение или изъятие не записано: сервер базы данных не ответил")});
    EXPECT_FALSE(TillTotals(*a.ws));
}

// A database from before shared movements gets their table at connection; one that has it keeps
// its rows.
TEST_F(CashTill, OlderDatabaseGetsTheMovementTable)
{
    FbConnection& db = database->connection;
    db.executeImmediate(QStringLiteral("drop trigger KASDV_BI"));
    db.executeImmediate(QStringLiteral("drop table KASDV"));
    db.executeImmediate(QStringLiteral("drop sequence GEN_KASDV_ID"));
    EXPECT_TRUE(MissingSchemaItems(db, ParseSchema(BuiltInSchemaScript())).contains(QStringLiteral("table KASDV")));
    EXPECT_EQ(AddMissingSchemaAdditions(db), QStringList{QStringLiteral("table KASDV")});
    EXPECT_TRUE(MissingSchemaItems(db, ParseSchema(BuiltInSchemaScript())).isEmpty());
    const int first = InsertCashMovement(db, kEstablishment, 5, kNow, 10, QStringLiteral("x"));
    EXPECT_TRUE(AddMissingSchemaAdditions(db).isEmpty());
    EXPECT_GT(InsertCashMovement(db, kEstablishment, 5, kNow, 20, QStringLiteral("y")), first);
    EXPECT_EQ(ReadTillRows(db, kEstablishment, 5).records.size(), 2u);
}

// A database from before the paying workstation was recorded gets the column at connection; its
// rows paid then (no payer) count for the workstation that created them, later ones for the payer.
TEST_F(CashTill, OlderDatabaseGetsThePayerColumn)
{
    FbConnection& db = database->connection;
    db.executeImmediate(QStringLiteral("alter table STOL drop COMP_OPL"));
    EXPECT_TRUE(MissingSchemaItems(db, ParseSchema(BuiltInSchemaScript())).contains(QStringLiteral("column STOL.COMP_OPL")));
    PaidOrder(5, kNow - 2 * kHour, 70, 70, 0);
    EXPECT_EQ(AddMissingSchemaAdditions(db), QStringList{QStringLiteral("column STOL.COMP_OPL")});
    EXPECT_TRUE(AddMissingSchemaAdditions(db).isEmpty());
    EXPECT_TRUE(MissingSchemaItems(db, ParseSchema(BuiltInSchemaScript())).isEmpty());
    PaidOrder(5, kNow - kHour, 30, 30, 0);
    db.executeImmediate(QStringLiteral("update STOL set COMP_OPL = 6 where SUM_ITOGO = 30"));
    EXPECT_EQ(Terminal(database->params, 5).cash(), 70);
    EXPECT_EQ(Terminal(database->params, 6).cash(), 30);
}

}  // namespace
