// The establishment list of the shared database: adding, editing, changing, writing back the
// main page's names and officials, and deleting with its orders batch by batch.
#include "ConnectionFixture.h"

#include "i18n/Texts.h"
#include "connection/ServerLink.h"
#include "storage/Database.h"
#include "establishments/Establishments.h"
#include "storage/FirebirdQuery.h"
#include "establishments/ui/EstablishmentPanel.h"

#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTreeWidget>

using namespace tavlo;
using namespace tavlo::test;

namespace {

int Count(FbConnection& c, const QString& sql)
{
    FbQuery q(c, sql);
    q.open();
    // The value is read through the name of the first column, whatever the server calls it, so the
    // queries need no alias.
    return q.asInt(q.columns().value(0));
}

// A database with establishment 1 "Главный зал" current, and a workstation connected to it.
class Establishments : public testing::Test {
protected:
    void SetUp() override
    {
        TAVLO_REQUIRE_FIREBIRD();
        db = std::make_unique<TestDatabase>();
        FbQuery ins(db->connection, QStringLiteral("insert into ZAVED (PREDPR, ZAVED, INN, ADR) values (:f0, :f1, :f2, :f3) returning ID"));
        ins.bind(0, QStringLiteral("ООО Ромашка"));
        ins.bind(1, QStringLiteral("Главный зал"));
        ins.bind(2, QStringLiteral("7701"));
        ins.bind(3, QStringLiteral("ул. Ленина, 1"));
        // The server generates the ID, so the row has to exist before the settings can name it as
        // the current establishment.
        currentId = ExecuteReturningId(ins);
        s = std::make_unique<ServerWorkstation>(db->params);
        s->ws.settings.setInteger(SettingId::Value_IDZav, currentId);
        ASSERT_EQ(OpenDatabaseAtStartup(s->ws.serverContext()), StartupDecision::ServerMode);
        ASSERT_TRUE(LoadEstablishmentData(s->ws.serverContext()));
    }
    void TearDown() override
    {
        // The workstation goes first, so its connection is closed before the database object is
        // destroyed. Resetting an empty pointer does nothing, so this also works if SetUp stopped
        // early.
        s.reset();
        db.reset();
    }
    Workstation& ws() { return s->ws; }
    ServerContext ctx() { return s->ws.serverContext(); }
    // The test's own connection, separate from the workstation's. Counts made through it see only
    // what the workstation has committed. The deletion steps in the tests are run on it too.
    FbConnection& conn() { return db->connection; }

    // An order of `establishment` with two open and one archived line.
    int AddOrder(int establishment, bool debtor)
    {
        // ID_DOLZN is bound only for a debtor. Left NULL, it marks a plain order, the kind a
        // deletion removes.
        FbQuery o(conn(), QStringLiteral("insert into STOL (ID_ZAV, ID_DOLZN, NOM) values (:f0, :f1, 1) returning ID"));
        o.bind(0, establishment);
        if (debtor)
            o.bind(1, 77);
        const int id = ExecuteReturningId(o);
        // STOLB appears twice, so each order has three lines spread over two tables, and a
        // deletion that forgets the archive leaves one behind.
        for (const char* table : {"STOLB", "STOLB", "STOLBARH"}) {
            FbQuery l(conn(), QStringLiteral("insert into %1 (ID_STOL, POZ, CENA) values (:f0, :f1, 10.5)").arg(table));
            l.bind(0, id);
            // The counter runs on through the whole test, so no two lines share a POZ, even across
            // orders.
            l.bind(1, lines_++);
            l.execute();
        }
        return id;
    }
    int LinesOf(int establishment)
    {
        // Counts only lines whose order still exists. Lines left behind by a deleted order drop
        // out here and are found by OrphanLines().
        const QString of = QStringLiteral(" where ID_STOL in (select ID from STOL where ID_ZAV=%1)").arg(establishment);
        return Count(conn(), "select count(*) from STOLB" + of) + Count(conn(), "select count(*) from STOLBARH" + of);
    }
    int OrphanLines()
    {
        return Count(conn(), "select count(*) from STOLB where ID_STOL not in (select ID from STOL)") +
               Count(conn(), "select count(*) from STOLBARH where ID_STOL not in (select ID from STOL)");
    }
    std::size_t IndexOf(int id)
    {
        // The program's calls take a position in the list, not an ID, and positions shift as
        // entries come and go, so it is looked up each time. A missing ID records a failure and
        // returns 0, and the test runs on.
        for (std::size_t i = 0; i < ws().db.establishments.size(); ++i)
            if (ws().db.establishments[i].ID == id)
                return i;
        ADD_FAILURE() << "no entry " << id;
        return 0;
    }
    // A second establishment with `orders` plain orders and `debtors` debtor orders.
    int AddDoomed(int orders, int debtors)
    {
        // Adding goes through the program's own code, so the list and ZAVED agree. It also makes
        // the new entry the current one.
        const auto index = AddEstablishment(ctx(), {QStringLiteral("ИП Сидоров"), QStringLiteral("Летняя веранда"), {}, {}});
        EXPECT_TRUE(index);
        const int id = ws().db.establishments[*index].ID;
        for (int i = 0; i < orders; ++i)
            AddOrder(id, false);
        for (int i = 0; i < debtors; ++i)
            AddOrder(id, true);
        // One TIP row owned by the doomed establishment, used to check that deletion marks such
        // rows.
        FbQuery tip(conn(), QStringLiteral("insert into TIP (ID, ID_ZAV, NAZVA) values (900, :f0, 'Супы')"));
        tip.bind(0, id);
        tip.execute();
        // Back to the first establishment: the current one cannot be deleted.
        EXPECT_TRUE(ChangeEstablishment(ctx(), IndexOf(currentId)));
        // Drops the notice from the change, so that tests can count prompts from zero.
        s->prompter.clear();
        return id;
    }

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<ServerWorkstation> s;
    int currentId = 0;
    int lines_ = 0;
};

}  // namespace

TEST_F(Establishments, RefusalsOfAddAndEditLeaveTheTableAlone)
{
    struct Case {
        EstablishmentNames typed;
        NameCheck check;
        int text;  // interface text of the notice
    };
    // The last row has another company but the same name, INN and address, and is still a
    // duplicate: the company takes no part in the comparison.
    const Case cases[] = {
        {{"  ", "Бар", "", ""}, NameCheck::NoCompany, 351},
        {{"'''", "Бар", "", ""}, NameCheck::NoCompany, 351},  // nothing left after cleaning
        {{"ООО Ромашка", " ' ", "", ""}, NameCheck::NoEstablishment, 352},
        {{"Другая фирма", "Главный зал", "7701", "ул. Ленина, 1"}, NameCheck::Duplicate, 148},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.PREDPR.toStdString() + "/" + c.typed.ZAVED.toStdString());
        // The check expects cleaned names. Three apostrophes clean to nothing, so that row is a
        // missing company and not a company named by them.
        EXPECT_EQ(CheckNames(ws().db.establishments, CleanNames(c.typed, true)), c.check);
        s->prompter.clear();
        EXPECT_FALSE(AddEstablishment(ctx(), c.typed));
        ASSERT_EQ(s->prompter.asked().size(), 1u);
        QString expected = Tx(c.text);
        // The duplicate notice is put together from two texts with a space between them.
        if (c.check == NameCheck::Duplicate)
            expected += QLatin1Char(' ') + Tx(115);
        EXPECT_EQ(s->prompter.asked()[0].text, expected);
        // A refusal must happen before anything is written: still one row, and the current
        // establishment is unchanged.
        EXPECT_EQ(Count(conn(), "select count(*) from ZAVED"), 1);
        EXPECT_EQ(ws().settings.integer(SettingId::Value_IDZav), currentId);
    }
    // An edit that changes only the company name is no duplicate of itself.
    s->prompter.clear();
    // Name, INN and address equal those of the entry being edited, so the comparison has to skip
    // that entry; otherwise no company name could be corrected.
    EXPECT_TRUE(EditEstablishment(ctx(), 0, {"ООО Ромашка-2", "Главный зал", "7701", "ул. Ленина, 1"}));
    EXPECT_TRUE(s->prompter.asked().empty());
    // ... but of another entry it is.
    ASSERT_TRUE(AddEstablishment(ctx(), {"ИП Сидоров", "Веранда", "", ""}));
    // "Веранда" with empty INN and address matches the entry just added, again in spite of the
    // different company.
    EXPECT_FALSE(EditEstablishment(ctx(), 0, {"ООО Ромашка", "Веранда", "", ""}));
    EXPECT_FALSE(EditEstablishment(ctx(), 0, {"", "Главный зал", "", ""}));
    // One row only, the added one: neither refused edit reached the table.
    EXPECT_EQ(Count(conn(), "select count(*) from ZAVED where ZAVED='Веранда'"), 1);
}

TEST_F(Establishments, AddStoresCleanedNamesAndMakesTheNewRowCurrent)
{
    // Emptied so that the new row's FIO2 can be checked for NULL further down.
    ws().settings.setText(SettingId::Edit_FIO2, QString());
    // Covers the cleaning in one go: blanks at both ends, apostrophes inside and an exclamation
    // mark. The angle quotes of the second name must survive.
    const auto index = AddEstablishment(ctx(), {"  ООО 'Вечер'! ", "Бар «Луна»!", "", "пр. Мира, 5"});
    ASSERT_TRUE(index);
    const AListZav added = ws().db.establishments[*index];
    EXPECT_GT(added.ID, currentId);
    EXPECT_EQ(added.PREDPR, "ООО Вечер");  // apostrophes and, in server mode, exclamation marks go
    EXPECT_EQ(added.ZAVED, "Бар «Луна»");
    EXPECT_EQ(ws().settings.integer(SettingId::Value_IDZav), added.ID);
    // The filter that limits queries to the current establishment has to follow at once, or the
    // program would go on reading the old one's rows.
    EXPECT_EQ(ws().EstablishmentFilter(), "ID_ZAV=" + QString::number(added.ID));
    EXPECT_EQ(ws().settings.text(SettingId::Edit_Name_Zavd), "Бар «Луна»");

    FbQuery q(conn(), QStringLiteral("select * from ZAVED where ID=:f0"));
    q.bind(0, added.ID);
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.asString("PREDPR"), "ООО Вечер");
    EXPECT_TRUE(q.isNull("INN"));  // empty texts stay NULL
    // The officials are not typed when adding; they are taken from the settings as they stand.
    EXPECT_EQ(q.asString("DOLZ1"), ws().settings.text(SettingId::Edit_Dolz1));
    EXPECT_TRUE(q.isNull("FIO2"));
    // The addition also leaves one dated entry in IZMEN under the new ID.
    EXPECT_EQ(Count(conn(), QStringLiteral("select count(*) from IZMEN where ID=%1 and DAT > 0").arg(added.ID)), 1);

    // File mode keeps exclamation marks.
    EXPECT_EQ(CleanNames({"A!", "B'!", "", ""}, false), (EstablishmentNames{"A!", "B!", "", ""}));
}

TEST_F(Establishments, EditOfTheCurrentEntryReachesTheMainPageAndChangeLoadsTheOther)
{
    // The INN is cleared along with the rename. It must arrive as empty text on the main page and
    // as NULL in the table.
    EXPECT_TRUE(EditEstablishment(ctx(), 0, {"ООО Ромашка", "Малый зал", "", "ул. Ленина, 1"}));
    EXPECT_EQ(ws().settings.text(SettingId::Edit_Name_Zavd), "Малый зал");
    EXPECT_EQ(ws().settings.text(SettingId::Edit_INN_Zavd), "");
    EXPECT_EQ(Count(conn(), "select count(*) from ZAVED where ZAVED='Малый зал' and INN is null"), 1);

    const auto other = AddEstablishment(ctx(), {"ИП Сидоров", "Веранда", "", ""});
    ASSERT_TRUE(other);
    s->prompter.clear();
    // Adding made the new entry current, so going back to position 0 is a real change and has to
    // reload the first one's names.
    ASSERT_TRUE(ChangeEstablishment(ctx(), 0));
    EXPECT_EQ(ws().settings.integer(SettingId::Value_IDZav), currentId);
    EXPECT_EQ(ws().settings.text(SettingId::Edit_Name_Firm), "ООО Ромашка");
    ASSERT_EQ(s->prompter.asked().size(), 1u);
    EXPECT_EQ(s->prompter.asked()[0].text, Tx(533) + ": Малый зал");
    // The server's operation log has the change, with the establishment as its object.
    EXPECT_EQ(Count(conn(), QStringLiteral("select count(*) from LOG where DEYSTV=20 and NTAB=12 and IDIZM=%1 and COMP=%2")
                                .arg(currentId)
                                .arg(ws().db.COMP)),
              1);
}

// Names and officials edited on the main settings page are written to ZAVED at the next save.
TEST_F(Establishments, MainPageNamesAndOfficialsReachZaved)
{
    ws().settings.setText(SettingId::Edit_Dolz1, QStringLiteral("Управляющий"));
    ws().settings.setText(SettingId::Edit_FIO1, QStringLiteral("Д'Артаньян Ш."));
    // An emptied field is a change too and must be written as NULL, not skipped as if it were
    // missing.
    ws().settings.setText(SettingId::Edit_Adr_Zavd, QString());
    SaveDatabaseSettings(ctx());
    FbQuery q(conn(), QStringLiteral("select * from ZAVED where ID=:f0"));
    q.bind(0, currentId);
    q.open();
    EXPECT_EQ(q.asString("DOLZ1"), "Управляющий");
    EXPECT_EQ(q.asString("FIO1"), "Д'Артаньян Ш.");  // bound, so the apostrophe is harmless
    EXPECT_TRUE(q.isNull("ADR"));
    EXPECT_EQ(q.asString("ZAVED"), "Главный зал");
    q.close();

    // Unchanged since: nothing is written over another workstation's edit.
    FbQuery other(conn(), QStringLiteral("update ZAVED set FIO1='Другой' where ID=:f0"));
    other.bind(0, currentId);
    other.execute();
    SaveDatabaseSettings(ctx());
    // Had the second save written the fields regardless, FIO1 would be back to the name typed
    // above and this count would be 0.
    EXPECT_EQ(Count(conn(), "select count(*) from ZAVED where FIO1='Другой'"), 1);
}

TEST_F(Establishments, DeleteRemovesOrdersWithTheirLinesBatchByBatchAndKeepsDebtors)
{
    // The 25 plain orders make two full batches of ten and a last one of five; the 3 debtor orders
    // must stay.
    const int doomed = AddDoomed(25, 3);
    // An order of the current establishment, to catch a deletion that is not limited to the doomed
    // one.
    const int keptOrder = AddOrder(currentId, false);
    s->prompter.queueAnswer(Answer::Yes);
    auto job = EstablishmentDeletion::Begin(ctx(), IndexOf(doomed));
    ASSERT_TRUE(job);
    // Debtor orders are not counted: 25 and not 28. The progress is based on this number.
    EXPECT_EQ(job->orderCount(), 25);
    EXPECT_EQ(s->prompter.asked().at(0).text, Tx(353));

    int batches = 0;
    double last = 0;
    // Each successful step removes up to ten orders, leaving 15, 5 and 0. The next call finds
    // nothing and returns false, so the loop counts three batches.
    while (job->step(conn())) {
        ++batches;
        const int left = std::max(0, 25 - 10 * batches);
        EXPECT_EQ(Count(conn(), QStringLiteral("select count(*) from STOL where ID_DOLZN is null and ID_ZAV=%1").arg(doomed)), left);
        // Checked after every batch, because the job may be abandoned between any two: an order
        // and its lines have to go in the same batch.
        EXPECT_EQ(OrphanLines(), 0) << "after batch " << batches;
        EXPECT_GT(job->progress(), last);
        last = job->progress();
    }
    EXPECT_EQ(batches, 3);
    EXPECT_DOUBLE_EQ(job->progress(), 100);
    // The entry itself is removed only here, once no plain order is left.
    ASSERT_TRUE(job->finish(ctx()));

    EXPECT_EQ(Count(conn(), QStringLiteral("select count(*) from ZAVED where ID=%1").arg(doomed)), 0);
    EXPECT_EQ(Count(conn(), QStringLiteral("select count(*) from STOL where ID_ZAV=%1").arg(doomed)), 3);
    // Three debtor orders with three lines each, 9 in all. They stay although their establishment
    // is gone.
    EXPECT_EQ(LinesOf(doomed), 3 * 3);  // the debtors' orders keep their lines
    // The TIP row is not removed but marked with a deletion time in UDAL_DT.
    EXPECT_EQ(Count(conn(), QStringLiteral("select count(*) from TIP where ID_ZAV=%1 and UDAL_DT > 0").arg(doomed)), 1);
    EXPECT_EQ(Count(conn(), QStringLiteral("select count(*) from STOL where ID=%1").arg(keptOrder)), 1);
    EXPECT_EQ(LinesOf(currentId), 3);
    EXPECT_EQ(ws().db.establishments.size(), 1u);
    EXPECT_EQ(ws().settings.integer(SettingId::Value_IDZav), currentId);
}

TEST_F(Establishments, InterruptedDeleteKeepsTheEntryAndTheRestAndCanBeRepeated)
{
    const int doomed = AddDoomed(25, 1);
    s->prompter.queueAnswer(Answer::Yes);
    auto job = EstablishmentDeletion::Begin(ctx(), IndexOf(doomed));
    ASSERT_TRUE(job);
    // Two steps take 20 of the 25 orders, so 5 plain ones remain when finish() is called.
    ASSERT_TRUE(job->step(conn()));
    ASSERT_TRUE(job->step(conn()));
    EXPECT_FALSE(job->finish(ctx()));  // orders remain: the entry stays
    job.reset();                      // the dialog was closed

    EXPECT_EQ(Count(conn(), QStringLiteral("select count(*) from ZAVED where ID=%1").arg(doomed)), 1);
    EXPECT_EQ(ws().db.establishments.size(), 2u);
    // Five plain orders and the debtor's one, 6 in all; at three lines each that makes the 18
    // lines checked next.
    EXPECT_EQ(Count(conn(), QStringLiteral("select count(*) from STOL where ID_ZAV=%1").arg(doomed)), 5 + 1);
    EXPECT_EQ(LinesOf(doomed), 6 * 3);
    EXPECT_EQ(OrphanLines(), 0);

    s->prompter.queueAnswer(Answer::Yes);
    auto again = EstablishmentDeletion::Begin(ctx(), IndexOf(doomed));
    ASSERT_TRUE(again);
    // A new job counts what is in the table now, so repeating needs no memory of the interrupted
    // one. The debtor's order is again left out.
    EXPECT_EQ(again->orderCount(), 5);
    while (again->step(conn())) {
    }
    EXPECT_TRUE(again->finish(ctx()));
    EXPECT_EQ(Count(conn(), QStringLiteral("select count(*) from ZAVED where ID=%1").arg(doomed)), 0);
}

TEST_F(Establishments, DeleteRefusesTheCurrentOneADeclineAndAWrongPassword)
{
    const int doomed = AddDoomed(2, 0);
    // The current establishment.
    EXPECT_FALSE(EstablishmentDeletion::Begin(ctx(), IndexOf(currentId)));
    ASSERT_EQ(s->prompter.asked().size(), 1u);
    EXPECT_EQ(s->prompter.asked()[0].kind, "warning");
    // "No" to the question.
    s->prompter.queueAnswer(Answer::No);
    EXPECT_FALSE(EstablishmentDeletion::Begin(ctx(), IndexOf(doomed)));
    // The administrator's protection: cancelled, wrong, right.
    ws().settings.setFlag(SettingId::CheckBox_ParolA, true);
    ws().settings.setText(SettingId::PasEdit_ParolA, QStringLiteral("1234"));
    s->prompter.queueAnswer(Answer::Yes);
    // No value means that the password prompt was cancelled, which must refuse just like a wrong
    // password.
    s->prompter.queuePassword(std::nullopt);
    EXPECT_FALSE(EstablishmentDeletion::Begin(ctx(), IndexOf(doomed)));
    s->prompter.queueAnswer(Answer::Yes);
    s->prompter.queuePassword(QStringLiteral("4321"));
    EXPECT_FALSE(EstablishmentDeletion::Begin(ctx(), IndexOf(doomed)));
    s->prompter.queueAnswer(Answer::Yes);
    s->prompter.queuePassword(QStringLiteral("1234"));
    // The job is created and destroyed within this line without a single step. Begin() alone
    // deletes nothing, which is why both orders are still there.
    EXPECT_TRUE(EstablishmentDeletion::Begin(ctx(), IndexOf(doomed)));
    EXPECT_EQ(Count(conn(), QStringLiteral("select count(*) from STOL where ID_ZAV=%1").arg(doomed)), 2);
}

// The panel drives the batches with its deletion timer (Timer6) and stops when its progress dialog is closed.
TEST_F(Establishments, PanelDeletesThroughTimer6AndStopsWhenTheDialogCloses)
{
    const int doomed = AddDoomed(25, 0);
    EstablishmentPanel panel(ctx());
    ASSERT_EQ(panel.list()->topLevelItemCount(), 2);
    // The panel lists the establishments in the order of the workstation's list, so the position
    // found there also selects the row.
    panel.list()->setCurrentItem(panel.list()->topLevelItem(static_cast<int>(IndexOf(doomed))));
    EXPECT_EQ(panel.edit(1)->text(), "Летняя веранда");

    s->prompter.queueAnswer(Answer::Yes);
    panel.button("Button_DB_Udal")->click();
    // The click asks the question and starts the timer but deletes nothing yet. The first interval
    // is 500 ms; after the first tick it drops to 10 ms.
    ASSERT_TRUE(panel.deletionTimer().isActive());
    EXPECT_EQ(panel.deletionTimer().interval(), 500);
    ASSERT_NE(panel.progressDialog(), nullptr);
    panel.deletionTick();  // a tick, without waiting
    EXPECT_EQ(panel.deletionTimer().interval(), 10);
    // Ten of 25 orders are gone, which is 40 percent.
    EXPECT_EQ(panel.progressDialog()->value(), 40);
    // Closing must stop the timer, or further ticks would go on deleting. The finished batch is
    // not undone: 15 orders and the entry remain.
    panel.progressDialog()->close();  // the user closes the dialog
    EXPECT_FALSE(panel.deletionTimer().isActive());
    EXPECT_EQ(Count(conn(), QStringLiteral("select count(*) from STOL where ID_ZAV=%1").arg(doomed)), 15);
    EXPECT_EQ(panel.list()->topLevelItemCount(), 2);

    s->prompter.queueAnswer(Answer::Yes);
    // The row is still selected, so this click starts a second job for the 15 orders left.
    panel.button("Button_DB_Udal")->click();
    // Fifteen orders need two batches, and finishing may take one more tick. The limit of five
    // keeps the test from hanging if the timer never stops.
    for (int i = 0; i < 5 && panel.deletionTimer().isActive(); ++i)
        panel.deletionTick();
    EXPECT_FALSE(panel.deletionTimer().isActive());
    EXPECT_EQ(Count(conn(), QStringLiteral("select count(*) from ZAVED where ID=%1").arg(doomed)), 0);
    EXPECT_EQ(panel.list()->topLevelItemCount(), 1);
}
