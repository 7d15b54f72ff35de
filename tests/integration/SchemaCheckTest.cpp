// The built-in schema and "tavlo-tool db create/check" against a real server.
#include "FirebirdTestDatabase.h"

#include "storage/DatabaseSchema.h"
#include "storage/FirebirdQuery.h"

#include <QProcess>

using namespace tavlo;

namespace {

QString ToolPath()
{
    return qEnvironmentVariable("TAVLO_TEST_BINARY_DIR") + QStringLiteral("/tools/tavlo-tool/tavlo-tool");
}

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun RunTool(const QStringList& args, const FbConnectionParams& p)
{
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAVLO_FB_USER"), p.user);
    env.insert(QStringLiteral("TAVLO_FB_PASSWORD"), p.password);
    proc.setProcessEnvironment(env);
    proc.start(ToolPath(), args);
    proc.waitForFinished(120000);
    return {proc.exitCode(), QString::fromUtf8(proc.readAllStandardOutput()), QString::fromUtf8(proc.readAllStandardError())};
}

}  // namespace

TEST(Schema, DescribesEveryTableWithTheJoinRules)
{
    const SchemaModel m = ParseSchema(BuiltInSchemaScript());
    EXPECT_EQ(m.generators, (QStringList{"GEN_STOL_ID", "GEN_BRON_ID", "GEN_DOST_ID", "GEN_DOSTKL_ID", "GEN_VOZVTOV_ID", "GEN_ZAVED_ID"}));
    EXPECT_EQ(m.tables.value("STOLB"), m.tables.value("STOLBARH"));
    EXPECT_FALSE(m.tables.value("STOLB").contains("ID"));
    // "ID_ZAV=" is written unqualified into joins of BLUDO with TIP.
    EXPECT_TRUE(m.tables.value("TIP").contains("ID_ZAV"));
    EXPECT_FALSE(m.tables.value("BLUDO").contains("ID_ZAV"));
    for (const char* t : {"NARSKID", "VOZVTOV", "KLSKID"}) {
        EXPECT_TRUE(m.tables.value(t).contains("ID_ZAVED")) << t;
        EXPECT_FALSE(m.tables.value(t).contains("ID_ZAV")) << t;
    }
    EXPECT_EQ(m.tables.value("IZMEN"), (QStringList{"ID", "DAT", "DATDK", "DATTU"}));
    EXPECT_EQ(m.tables.size(), 36);
}

TEST(Schema, ScriptSplitterHonoursTerminatorsQuotesAndComments)
{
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
    const FbConnectionParams p = test::TestServerParams(QStringLiteral("tool-%1.fdb").arg(QUuid::createUuid().toString(QUuid::Id128)));
    const ToolRun created = RunTool({"db", "create", "--host", p.host, p.path}, p);
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    const ToolRun checked = RunTool({"db", "check", "--host", p.host, p.path}, p);
    EXPECT_EQ(checked.exitCode, 0) << checked.out.toStdString() << checked.err.toStdString();
    EXPECT_FALSE(checked.out.contains(QStringLiteral("missing")));
    FbConnection c;
    c.open(p);
    c.dropDatabase();
}

TEST(SchemaTool, CheckNamesWhatIsMissing)
{
    TAVLO_REQUIRE_FIREBIRD();
    test::TestDatabase db;
    db.connection.executeImmediate(QStringLiteral("drop table BRON"));
    db.connection.executeImmediate(QStringLiteral("alter table STOL drop NCHET"));
    db.connection.executeImmediate(QStringLiteral("drop trigger DOST_BI"));
    db.connection.executeImmediate(QStringLiteral("drop sequence GEN_DOST_ID"));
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
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("TAVLO_FB_USER"));
    env.remove(QStringLiteral("TAVLO_FB_PASSWORD"));
    proc.setProcessEnvironment(env);
    proc.start(ToolPath(), {"db", "check", "/nowhere/x.fdb"});
    ASSERT_TRUE(proc.waitForFinished(60000));
    EXPECT_NE(proc.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(proc.readAllStandardError()).contains(QStringLiteral("account required")));
}
