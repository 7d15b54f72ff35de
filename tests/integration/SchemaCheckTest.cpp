// The built-in schema and "tavlo-tool db create/check" against a real server.
#include "FirebirdTestDatabase.h"

#include "storage/DatabaseSchema.h"
#include "storage/EstablishmentTable.h"
#include "storage/SchemaAdditions.h"
#include "storage/FirebirdQuery.h"
#include "support/ToolRun.h"

#include <QTemporaryDir>

using namespace tavlo;

namespace {

// Text form of test::ToolRun, so the tests can search the output as QString. It leaves out the
// `finished` flag, and a test that needs it calls test::RunTool itself. exitCode starts at -1, so
// a default value can't pass for a success.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The environment without any database account in it.
QProcessEnvironment WithoutAccount()
{
    // Both pairs go, since either can supply the account: one variable left over from the
    // developer's shell would let a run log in that is expected to be refused. The rest of the
    // system environment is kept for the child process.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"TAVLO_FB_USER", "TAVLO_FB_PASSWORD", "ISC_USER", "ISC_PASSWORD"})
        env.remove(QString::fromLatin1(name));
    return env;
}

// Runs with empty standard input and decodes both streams as UTF-8. The type of the second
// argument picks the overload: an environment is used exactly as given, connection parameters go
// through the one below.
ToolRun RunTool(const QStringList& args, const QProcessEnvironment& env)
{
    const test::ToolRun run = test::RunTool(args, {}, env);
    return {run.exitCode, QString::fromUtf8(run.out), QString::fromUtf8(run.err)};
}

// The account travels in the environment, not among the arguments. It is laid over
// WithoutAccount(), so the tool's own pair is the only account the child sees. The host and path
// are not taken from `p`; callers put them in `args`.
ToolRun RunTool(const QStringList& args, const FbConnectionParams& p)
{
    QProcessEnvironment env = WithoutAccount();
    env.insert(QStringLiteral("TAVLO_FB_USER"), p.user);
    env.insert(QStringLiteral("TAVLO_FB_PASSWORD"), p.password);
    return RunTool(args, env);
}

}  // namespace

TEST(Schema, DescribesEveryTableWithTheJoinRules)
{
    const SchemaModel m = ParseSchema(BuiltInSchemaScript());
    // QStringList compares in order, so a generator added to the schema script has to be added
    // here at the same position.
    EXPECT_EQ(m.generators, (QStringList{"GEN_STOL_ID", "GEN_BRON_ID", "GEN_DOST_ID", "GEN_DOSTKL_ID", "GEN_VOZVTOV_ID", "GEN_ZAVED_ID",
                                            "GEN_TIP_ID", "GEN_BLUDO_ID", "GEN_EDIZM_ID", "GEN_MODIFT_ID", "GEN_OB_ID",
                                            "GEN_KUH_ID", "GEN_KASDV_ID"}));
    // Same columns in the same order, not merely the same set.
    EXPECT_EQ(m.tables.value("STOLB"), m.tables.value("STOLBARH"));
    EXPECT_FALSE(m.tables.value("STOLB").contains("ID"));
    // "ID_ZAV=" is written unqualified into joins of BLUDO with TIP.
    EXPECT_TRUE(m.tables.value("TIP").contains("ID_ZAV"));
    EXPECT_FALSE(m.tables.value("BLUDO").contains("ID_ZAV"));
    // These three name the establishment column ID_ZAVED. Both names are checked, so a table that
    // carried the two side by side would fail as well.
    for (const char* t : {"NARSKID", "VOZVTOV", "KLSKID"}) {
        EXPECT_TRUE(m.tables.value(t).contains("ID_ZAVED")) << t;
        EXPECT_FALSE(m.tables.value(t).contains("ID_ZAV")) << t;
    }
    EXPECT_EQ(m.tables.value("IZMEN"), (QStringList{"ID", "DAT", "DATDK", "DATTU"}));
    EXPECT_EQ(m.tables.value("KASDV").first(), QStringLiteral("ID"));
    // A table added to or removed from the schema script changes this number too.
    EXPECT_EQ(m.tables.size(), 37);
}

TEST(Schema, ScriptSplitterHonoursTerminatorsQuotesAndComments)
{
    // A semicolon stands in each place where it must not split: a block comment, a line comment, a
    // string literal and a trigger body. SET TERM makes ^ the terminator, so "new.X = 1;" stays
    // inside the trigger and "end^" closes it. The SET TERM lines are consumed, not returned, and
    // the last select comes out although no terminator follows it. That leaves four statements.
    const QStringList s = SplitSqlScript(QStringLiteral(
        "/* a; b */ create table A (X integer); -- c; d\n"
        "insert into A values (';');\n"
        "SET TERM ^ ;\n"
        "create trigger T for A before insert as begin new.X = 1; end^\n"
        "SET TERM ; ^\n"
        "select 1 from RDB$DATABASE"));
    ASSERT_EQ(s.size(), 4);
    EXPECT_EQ(s[0], QStringLiteral("create table A (X integer)"));
    EXPECT_EQ(s[1], QStringLiteral("insert into A values (';')"));
    EXPECT_EQ(s[2], QStringLiteral("create trigger T for A before insert as begin new.X = 1; end"));
    EXPECT_EQ(s[3], QStringLiteral("select 1 from RDB$DATABASE"));
}

TEST(SchemaTool, CreateThenCheckIsComplete)
{
    TAVLO_REQUIRE_FIREBIRD();
    // A random name keeps runs apart, whether side by side or after one that left its file behind.
    // The file doesn't exist yet: making it is the tool's job here.
    const FbConnectionParams p = test::TestServerParams(QStringLiteral("tool-%1.fdb").arg(QUuid::createUuid().toString(QUuid::Id128)));
    const ToolRun created = RunTool({"db", "create", "--host", p.host, p.path}, p);
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_TRUE(created.out.contains(QStringLiteral("(establishment 1)"))) << created.out.toStdString();
    // The check is a separate process, so it judges what create left in the database, not what
    // create reported about itself.
    const ToolRun checked = RunTool({"db", "check", "--host", p.host, p.path}, p);
    EXPECT_EQ(checked.exitCode, 0) << checked.out.toStdString() << checked.err.toStdString();
    EXPECT_FALSE(checked.out.contains(QStringLiteral("missing")));
    // Opened only after both tool runs have ended. The same connection reads the first
    // establishment and then removes the database, which needs an attachment.
    FbConnection c;
    c.open(p);
    // Workstations start on establishment 1: a new database has it.
    const std::vector<AListZav> rows = LoadEstablishments(c);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ID, 1);
    EXPECT_EQ(rows[0].ZAVED, QStringLiteral("Заведение"));
    c.dropDatabase();
}

// Each later addition is made from the schema's own text, in an order the server takes.
TEST(SchemaAdditions, ComeFromTheSchemaText)
{
    // TB, TB_ID and GEN_OTHER are there to be left out: a match on the beginning of a name would
    // take TB along with T. GEN_T_ID stands after the table in this text but is expected first in
    // the result, so the order can't simply be copied from the script.
    const QStringList schema = SplitSqlScript(QStringLiteral(
        "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A NUMERIC(15, 2), B INTEGER NOT NULL);\n"
        "CREATE TABLE TB (ID INTEGER);\n"
        "CREATE INDEX T_A ON T (A);\n"
        "CREATE INDEX TB_ID ON TB (ID);\n"
        "CREATE SEQUENCE GEN_OTHER;\n"
        "CREATE SEQUENCE GEN_T_ID;\n"
        "SET TERM ^ ;\n"
        "CREATE TRIGGER T_BI FOR T ACTIVE BEFORE INSERT POSITION 0 AS BEGIN NEW.ID = NEXT VALUE FOR GEN_T_ID; END^\n"
        "SET TERM ; ^\n"));
    // An addition without a column stands for the whole table with its sequence, indexes and
    // trigger, and the trigger comes last because it needs both the table and the sequence. With a
    // column it is one ALTER TABLE. For A the text must run to "NUMERIC(15, 2)", so the comma
    // inside the brackets doesn't end the column. An unknown column or table gives an empty list,
    // not an error.
    const struct {
        SchemaAddition addition;
        QStringList expected;
    } cases[] = {
        {{"T"},
         {"CREATE SEQUENCE GEN_T_ID", "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A NUMERIC(15, 2), B INTEGER NOT NULL)",
          "CREATE INDEX T_A ON T (A)",
          "CREATE TRIGGER T_BI FOR T ACTIVE BEFORE INSERT POSITION 0 AS BEGIN NEW.ID = NEXT VALUE FOR GEN_T_ID; END"}},
        {{"T", "A"}, {"ALTER TABLE T ADD A NUMERIC(15, 2)"}},
        // Rows already there could not hold a NOT NULL column.
        {{"T", "B"}, {}},
        {{"T", "C"}, {}},
        {{"NONE"}, {}},
    };
    for (const auto& c : cases) {
        // `column` is null for a whole-table addition, and a null pointer must not be appended to
        // a std::string, hence the "*".
        SCOPED_TRACE(std::string(c.addition.table) + "." + (c.addition.column ? c.addition.column : "*"));
        EXPECT_EQ(AdditionStatements(c.addition, schema), c.expected);
    }
    // Every entry of the list is in the built-in schema: a line without its schema text adds nothing.
    const QStringList builtIn = SplitSqlScript(BuiltInSchemaScript());
    for (const SchemaAddition& a : kSchemaAdditions)
        EXPECT_FALSE(AdditionStatements(a, builtIn).isEmpty()) << a.table << "." << (a.column ? a.column : "*");
}

// The statements made for a table and for a column are ones the server takes, and put back what
// was missing.
TEST(SchemaAdditions, PutBackWhatAnOlderDatabaseLacks)
{
    TAVLO_REQUIRE_FIREBIRD();
    test::TestDatabase db;
    const QStringList schema = SplitSqlScript(BuiltInSchemaScript());
    db.connection.executeImmediate(QStringLiteral("alter table STOL drop NCHET"));
    // The trigger goes before the sequence because Firebird refuses to drop a sequence that a
    // trigger still depends on.
    db.connection.executeImmediate(QStringLiteral("drop trigger KASDV_BI"));
    db.connection.executeImmediate(QStringLiteral("drop table KASDV"));
    db.connection.executeImmediate(QStringLiteral("drop sequence GEN_KASDV_ID"));
    // Only the column is put back here, through the same statements the upgrade is built on. KASDV
    // stays missing for the tool run below.
    for (const QString& sql : AdditionStatements({"STOL", "NCHET"}, schema))
        db.connection.executeImmediate(sql);
    // STOL.NCHET is absent from the list, which shows the ALTER TABLE took effect. A missing table
    // is one entry without its columns, and the dropped trigger isn't listed, so the insert at the
    // end has to prove its return.
    EXPECT_EQ(MissingSchemaItems(db.connection, ParseSchema(BuiltInSchemaScript())),
              (QStringList{"table KASDV", "generator GEN_KASDV_ID"}));

    db.connection.close();
    const ToolRun upgraded = RunTool({"db", "upgrade", "--host", db.params.host, db.params.path}, db.params);
    EXPECT_EQ(upgraded.exitCode, 0) << upgraded.out.toStdString() << upgraded.err.toStdString();
    EXPECT_TRUE(upgraded.out.contains(QStringLiteral("added table KASDV"))) << upgraded.out.toStdString();
    EXPECT_TRUE(upgraded.out.contains(QStringLiteral("schema complete")));
    // Done once: a second run adds nothing and the trigger numbers the rows.
    const ToolRun again = RunTool({"db", "upgrade", "--host", db.params.host, db.params.path}, db.params);
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_FALSE(again.out.contains(QStringLiteral("added")));
    db.connection.open(db.params);
    // ID is left out of the insert, so the number read back can come only from the restored
    // trigger and its sequence.
    db.connection.executeImmediate(QStringLiteral("insert into KASDV (ID_ZAV, COMP, SUMMA) values (1, 1, 5)"));
    FbQuery q(db.connection, QStringLiteral("select ID from KASDV"));
    q.open();
    EXPECT_GT(q.asInt("ID"), 0);
}

// What no addition covers is named and the upgrade says the schema stays incomplete.
TEST(SchemaTool, UpgradeLeavesWhatItCannotAddNamed)
{
    TAVLO_REQUIRE_FIREBIRD();
    test::TestDatabase db;
    db.connection.executeImmediate(QStringLiteral("drop table BRON"));
    db.connection.close();
    const ToolRun run = RunTool({"db", "upgrade", "--host", db.params.host, db.params.path}, db.params);
    // The exact code matters: it separates an upgrade that ran and left the schema incomplete from
    // one that failed, say, on a login.
    EXPECT_EQ(run.exitCode, 6);
    EXPECT_TRUE(run.out.contains(QStringLiteral("missing table BRON"))) << run.out.toStdString();
}

TEST(SchemaTool, CheckNamesWhatIsMissing)
{
    TAVLO_REQUIRE_FIREBIRD();
    test::TestDatabase db;
    db.connection.executeImmediate(QStringLiteral("drop table BRON"));
    db.connection.executeImmediate(QStringLiteral("alter table STOL drop NCHET"));
    db.connection.executeImmediate(QStringLiteral("drop trigger DOST_BI"));
    db.connection.executeImmediate(QStringLiteral("drop sequence GEN_DOST_ID"));
    // Compared in order: tables, then columns, then generators, whatever the order of the drops.
    // The trigger was dropped only to free its sequence and is not reported.
    EXPECT_EQ(MissingSchemaItems(db.connection, ParseSchema(BuiltInSchemaScript())),
              (QStringList{"table BRON", "column STOL.NCHET", "generator GEN_DOST_ID"}));

    db.connection.close();  // the tool attaches on its own
    const ToolRun run = RunTool({"db", "check", "--host", db.params.host, db.params.path}, db.params);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains(QStringLiteral("missing table BRON"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("missing column STOL.NCHET")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("missing generator GEN_DOST_ID")));
}

TEST(SchemaTool, RefusesToRunWithoutAnAccount)
{
    // The path leads nowhere and no server is required, because the account is asked for before
    // any attempt to attach. `finished` is asserted first, so that a nonzero code is known to come
    // from a tool that ran to its end.
    const test::ToolRun run = test::RunTool({"db", "check", "/nowhere/x.fdb"}, {}, WithoutAccount());
    ASSERT_TRUE(run.finished);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(QString::fromUtf8(run.err).contains(QStringLiteral("account required")));
}

// Firebird's own variables serve when the tool's are not set, each part on its own; the tool's
// own variables and options come first. A refused login never shows the password.
TEST(SchemaTool, TakesTheAccountFromFirebirdsVariables)
{
    TAVLO_REQUIRE_FIREBIRD();
    test::TestDatabase db;
    db.connection.close();
    // Random, so that finding it in the output can only mean the tool printed it.
    const QString wrong = QStringLiteral("wrong-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    QTemporaryDir dir;
    const QString passwordFile = dir.filePath(QStringLiteral("password"));
    {
        // The inner scope closes the file, and so flushes it, before a tool run reads it. The
        // newline after the password must not be taken as part of it, or the password file case
        // could not log in.
        QFile f(passwordFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(db.params.password.toUtf8() + "\n");
    }
    // Precedence is shown by giving the lower source a wrong password: "tool pair first" logs in
    // only if ISC_PASSWORD is passed over. The mixed row takes the user from one pair and the
    // password from the other.
    const struct {
        const char* what;
        std::vector<std::pair<const char*, QString>> vars;
        QStringList options;
        bool logsIn;
    } cases[] = {
        {"ISC pair", {{"ISC_USER", db.params.user}, {"ISC_PASSWORD", db.params.password}}, {}, true},
        {"tool user, ISC password", {{"TAVLO_FB_USER", db.params.user}, {"ISC_PASSWORD", db.params.password}}, {}, true},
        {"tool pair first",
         {{"TAVLO_FB_USER", db.params.user}, {"TAVLO_FB_PASSWORD", db.params.password}, {"ISC_USER", db.params.user},
          {"ISC_PASSWORD", wrong}},
         {},
         true},
        {"option first", {{"ISC_USER", db.params.user}, {"ISC_PASSWORD", wrong}}, {"--password", db.params.password}, true},
        {"wrong ISC password", {{"ISC_USER", db.params.user}, {"ISC_PASSWORD", wrong}}, {}, false},
        {"password file first", {{"ISC_USER", db.params.user}, {"ISC_PASSWORD", wrong}}, {"--password-file", passwordFile}, true},
        {"password on stdin", {{"ISC_USER", db.params.user}}, {"--password-file", "-"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QProcessEnvironment env = WithoutAccount();
        for (const auto& [name, value] : c.vars)
            env.insert(QString::fromLatin1(name), value);
        // The right password is on standard input in every case, but only "--password-file -" asks
        // for it. The "wrong ISC password" row therefore also shows that it isn't used unasked.
        const test::ToolRun raw = test::RunTool(QStringList{"db", "check", "--host", db.params.host} + c.options +
                                                    QStringList{db.params.path},
                                                db.params.password.toUtf8() + "\n", env);
        const ToolRun run{raw.exitCode, QString::fromUtf8(raw.out), QString::fromUtf8(raw.err)};
        if (c.logsIn) {
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            EXPECT_TRUE(run.out.contains(QStringLiteral("schema complete"))) << run.out.toStdString();
        } else {
            EXPECT_NE(run.exitCode, 0);
            // The failure has to be a refused login. "account required" would mean that the ISC
            // variables were never read.
            EXPECT_FALSE(run.err.contains(QStringLiteral("account required"))) << run.err.toStdString();
        }
        EXPECT_FALSE(run.out.contains(wrong) || run.err.contains(wrong)) << "the password was printed";
        // Every string contains the empty one, so with an empty password the check below would
        // fail on any output.
        if (!db.params.password.isEmpty()) {
            EXPECT_FALSE(run.out.contains(db.params.password) || run.err.contains(db.params.password))
                << "the password was printed";
        }
    }
}
