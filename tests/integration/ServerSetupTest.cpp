// "tavlo-tool server setup" against the test server, as the administrator runs it: the account
// and the database made, what it printed typed into one workstation, a second workstation's folder
// written by the tool, and the two taking an order together.
#include "FirebirdTestDatabase.h"

#include "app/Workstation.h"
#include "platform/Prompts.h"
#include "storage/DbCredentials.h"
#include "storage/FirebirdQuery.h"
#include "support/StationProcess.h"
#include "support/SyncStations.h"
#include "support/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

using S = SettingId;

// The tool with the server administrator's account in the environment only.
ToolRun RunSetup(const QStringList& args, const QByteArray& input = {})
{
    // The host comes from TAVLO_FB_HOST, and the caller's options follow it. `input` is the tool's
    // standard input, from which "--password-file -" takes the password.
    return RunTool(QStringList{QStringLiteral("server"), QStringLiteral("setup"), QStringLiteral("--host"),
                               qEnvironmentVariable("TAVLO_FB_HOST")} +
                       args,
                   input);
}

// "  Name:  value" of the printed instructions.
QString Printed(const ToolRun& run, const char* field)
{
    // MultilineOption lets ^ and $ match at each line, so "  Сервер:  db1" gives "db1". The result
    // is empty when no line matches. `field` goes into the pattern as it is, so it must hold no
    // characters special to a regular expression.
    const QRegularExpression re(QStringLiteral("^\\s*%1:\\s+(.+)$").arg(QString::fromUtf8(field)), QRegularExpression::MultilineOption);
    return re.match(QString::fromUtf8(run.out)).captured(1).trimmed();
}

// Sends one command and returns the station's answer. A refusal is recorded with EXPECT, since
// ASSERT can't be used in a function that returns a value; the test goes on, and the message shows
// the command with the answer.
QJsonObject Ok(StationProcess& s, const QString& line)
{
    const QJsonObject a = s.command(line);
    EXPECT_TRUE(a.value(QStringLiteral("ok")).toBool()) << line.toStdString() << " -> " << s.lastLine().constData();
    return a;
}

// Gives each test an account name and a database path of its own and removes both afterwards. The
// tool creates them, so cleanup has to cope with a test that stopped before either was made.
class ServerSetup : public ::testing::Test {
protected:
    void SetUp() override
    {
        TAVLO_REQUIRE_FIREBIRD();
        // Only the host and the administrator's account are wanted from this; the path is replaced
        // before each connection.
        admin = TestServerParams(QStringLiteral("unused"));
        // "TS" and 12 hexadecimal digits, upper case because Firebird folds unquoted names to
        // upper case: the name then equals the one stored in SEC$USERS and can stand unquoted in
        // DROP USER.
        user = QStringLiteral("TS%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12).toUpper());
        database = TestServerParams(QStringLiteral("setup-%1.fdb").arg(user)).path;
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp ended early. `admin` is then still empty, and
        // there is neither a server nor anything to remove.
        if (admin.user.isEmpty())
            return;
        // An exception here becomes a test failure, so an account or database left on the server
        // doesn't go unnoticed.
        try {
            FbConnectionParams p = admin;
            p.path = database;
            // Looks in the local file system, so the server has to run on this machine. A test
            // that stopped before the database was made skips the drop.
            if (QFileInfo::exists(database)) {
                FbConnection c;
                c.open(p);
                c.dropDatabase();
            }
            // Accounts belong to the server, but reading SEC$USERS and dropping a user need an
            // attachment to some database. The test's own one is gone by now, so a scratch
            // database is made for this and dropped at the end.
            p.path = TestServerParams(QStringLiteral("drop-%1.fdb").arg(user)).path;
            FbConnection c;
            c.create(p, false);
            FbQuery q(c, QStringLiteral("select count(*) as N from SEC$USERS where SEC$USER_NAME = :f0"));
            q.bind(0, user);
            q.open();
            // DROP USER fails for a name that doesn't exist, so the account is looked up first.
            if (q.asInt(QStringLiteral("N")) > 0)
                c.executeImmediate(QStringLiteral("drop user %1").arg(user));
            c.dropDatabase();
        } catch (const FbError& e) {
            ADD_FAILURE() << "cleanup: " << e.what();
        }
    }

    FbConnectionParams admin;
    QString user;
    QString database;
    QTemporaryDir dir;
};

TEST_F(ServerSetup, TwoWorkstationsOnWhatItSaysTakeAnOrderTogether)
{
    const ToolRun made = RunSetup({QStringLiteral("--db"), database, QStringLiteral("--user"), user});
    ASSERT_EQ(made.exitCode, 0) << made.out.constData() << made.err.constData();
    EXPECT_TRUE(made.out.contains("made the account " + user.toUtf8()));
    EXPECT_TRUE(made.out.contains("schema complete"));
    // From here on the printed values are used, not the fixture's, so the test also shows that the
    // instructions alone are enough to set up a workstation.
    const QString server = Printed(made, "Сервер");
    const QString path = Printed(made, "Путь к базе");
    const QString login = Printed(made, "Пользователь");
    const QString password = Printed(made, "Пароль");
    EXPECT_EQ(server, admin.host);
    EXPECT_EQ(path, database);
    EXPECT_EQ(login, user);
    // No password was passed in, so this one was made by the tool, and the printed text is the
    // only place the test can learn it from.
    ASSERT_GE(password.size(), 16);
    // The administrator's password is nowhere in what it says.
    EXPECT_FALSE(made.out.contains(admin.password.toUtf8()) || made.err.contains(admin.password.toUtf8()));

    // Run again for the same account: without its password it is refused and nothing changes;
    // with it, a second workstation's folder is written.
    const ToolRun refused = RunSetup({QStringLiteral("--db"), database, QStringLiteral("--user"), user});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("exists already")) << refused.err.constData();
    const QString second = dir.filePath(QStringLiteral("kassa-2"));
    const ToolRun written = RunSetup({QStringLiteral("--db"), database, QStringLiteral("--user"), user, QStringLiteral("--password-file"),
                                   QStringLiteral("-"), QStringLiteral("--workstation"), second},
                                  password.toUtf8() + "\n");
    ASSERT_EQ(written.exitCode, 0) << written.out.constData() << written.err.constData();
    // A password the caller supplied isn't repeated, unlike the generated one of the first run.
    EXPECT_FALSE(written.out.contains(password.toUtf8()));
    // The login file holds the password, so neither group nor others may read it: masked with
    // those two bits, the permissions must come out empty.
    EXPECT_EQ(QFile(QDir(second).filePath(QString::fromLatin1(kDbLoginFileName))).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions{});

    // The first workstation as its administrator fills in the settings page with what was printed.
    const QString first = dir.filePath(QStringLiteral("kassa-1"));
    {
        // The scope ends this Workstation before a station process starts on the same folder.
        ScriptedPrompter prompter;
        Clock clock;
        ASSERT_TRUE(QDir().mkpath(first));
        Workstation ws(first, prompter, clock);
        ws.settings.setInteger(S::RadioBox_Seti, 2);
        ws.settings.setText(S::Edit_IPServer, server);
        ws.settings.setText(S::Edit_FileBD, path);
        // The instructions name the checkbox by its caption, which must be word for word the one
        // the settings page shows, or the administrator couldn't find it.
        EXPECT_EQ(Printed(made, "Отметить"), QString::fromUtf8(Settings::Describe(S::CheckBox_ObnovDanBO).caption));
        ws.settings.setFlag(S::CheckBox_ObnovDanBO, true);
        PutCredentials(ws.settings, {login, password});
        ASSERT_TRUE(SaveSettings(ws, false));
        // Saved in addition to the settings: the station processes below get no account from the
        // environment, so they depend on the login kept in the folder.
        ASSERT_TRUE(SaveDbCredentials(first, ws.settings));
    }

    // The menu, imported with the workstations' account (it owns the database).
    QJsonObject menu{{QStringLiteral("types"),
                      QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Супы")},
                                             {QStringLiteral("dishes"), QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Борщ")},
                                                                                               {QStringLiteral("price"), 320},
                                                                                               {QStringLiteral("unit"), QStringLiteral("гр")},
                                                                                               {QStringLiteral("unlimited"), true}}}}}}},
                     {QStringLiteral("units"), QJsonArray{QStringLiteral("гр")}},
                     {QStringLiteral("modifiers"), QJsonArray{}}};
    const QString menuFile = dir.filePath(QStringLiteral("menu.json"));
    {
        QFile f(menuFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(menu).toJson());
    }
    QProcessEnvironment asAccount = QProcessEnvironment::systemEnvironment();
    // Replaces the administrator's account that the inherited environment may carry, so the import
    // runs with the workstations' rights only.
    asAccount.insert(QStringLiteral("TAVLO_FB_USER"), login);
    asAccount.insert(QStringLiteral("TAVLO_FB_PASSWORD"), password);
    const ToolRun imported = RunTool({QStringLiteral("catalogue"), QStringLiteral("import"), QStringLiteral("--db"), path,
                                      QStringLiteral("--host"), server, menuFile},
                                     {}, asAccount);
    ASSERT_EQ(imported.exitCode, 0) << imported.err.constData();

    // Neither station has the administrator's account.
    QProcessEnvironment plain = QProcessEnvironment::systemEnvironment();
    // With both pairs removed, a station can log in only with what its own folder holds. An
    // inherited administrator's account would hide a folder written wrongly.
    for (const char* v : {"TAVLO_FB_USER", "TAVLO_FB_PASSWORD", "ISC_USER", "ISC_PASSWORD"})
        plain.remove(QString::fromLatin1(v));
    StationProcess a, b;
    ASSERT_TRUE(a.start(first, plain)) << a.error().toStdString();
    ASSERT_TRUE(b.start(second, plain)) << b.error().toStdString();
    // The database numbers the dish on import, so its ID is looked up. The menu has a single dish,
    // so one row is enough, and the connection closes when the lambda returns.
    const int dish = [&] {
        FbConnectionParams p = admin;
        p.path = database;
        FbConnection c;
        c.open(p);
        FbQuery q(c, QStringLiteral("select ID from BLUDO where UDAL_DT is null"));
        q.open();
        return q.asInt(QStringLiteral("ID"));
    }();
    // The order of commands matters: `send` on one station has to come before `pass` on the other,
    // which is what brings the order over. Orders are then looked up by the pair from "open 3 1",
    // that is {3, 1}.
    Ok(a, QStringLiteral("open 3 1"));
    Ok(a, QStringLiteral("add %1 2").arg(dish));
    Ok(a, QStringLiteral("send"));
    Ok(b, QStringLiteral("pass"));
    OpenOrders seen = DumpOrders(Ok(b, QStringLiteral("dump")));
    // Asserted before at(), which throws for a missing key.
    ASSERT_EQ(seen.count({3, 1}), 1u) << seen;
    EXPECT_EQ(seen.at({3, 1}).lines, (std::vector<std::pair<int, double>>{{dish, 2.0}}));
    // Opens the same order on the second station, which already holds the 2 portions. Adding 1
    // must give one line of 3.0 on the first station, not a second line and not 1.0 in place of
    // 2.0.
    Ok(b, QStringLiteral("open 3 1"));
    Ok(b, QStringLiteral("add %1 1").arg(dish));
    Ok(b, QStringLiteral("send"));
    Ok(a, QStringLiteral("pass"));
    seen = DumpOrders(Ok(a, QStringLiteral("dump")));
    ASSERT_EQ(seen.count({3, 1}), 1u) << seen;
    // The second waiter's portion joins the line, as a second tap on the dish does.
    EXPECT_EQ(seen.at({3, 1}).lines, (std::vector<std::pair<int, double>>{{dish, 3.0}}));
    EXPECT_EQ(a.quit(), 0);
    EXPECT_EQ(b.quit(), 0);
}

// Opening the server to the network is written into its configuration, with the warning.
TEST_F(ServerSetup, ListenSetsTheBindAddressAndWarns)
{
    const QString conf = dir.filePath(QStringLiteral("firebird.conf"));
    {
        QFile f(conf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A commented setting, an active one and an unrelated line: only the active one may be
        // rewritten.
        f.write("#RemoteBindAddress =\nRemoteBindAddress = localhost\nUdfAccess = None\n");
    }
    const struct {
        const char* listen;
        const char* line;
    } cases[] = {{"192.0.2.7", "RemoteBindAddress = 192.0.2.7"}, {"all", "RemoteBindAddress ="}};
    // Both cases work on the same file and account, so the second starts from what the first left:
    // its address has to give way to an empty value. The account exists by then and is accepted
    // because the same password is given again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listen);
        const QString workstation = dir.filePath(QString::fromLatin1(c.listen));
        // The password contains an apostrophe, which would end an SQL string literal early if it
        // were put in unescaped. It has to work on the server and come back unchanged from the
        // workstation's login file.
        const ToolRun run = RunSetup({QStringLiteral("--db"), database, QStringLiteral("--user"), user, QStringLiteral("--password-file"),
                                   QStringLiteral("-"), QStringLiteral("--listen"), QString::fromLatin1(c.listen),
                                   QStringLiteral("--firebird-conf"), conf, QStringLiteral("--workstation"), workstation},
                                  "Se'cret-1\n");
        ASSERT_EQ(run.exitCode, 0) << run.out.constData() << run.err.constData();
        EXPECT_TRUE(run.out.contains("WARNING")) << run.out.constData();
        QFile f(conf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        // The newlines on both sides make it a whole line, so "RemoteBindAddress =" isn't
        // satisfied by a line that still has an address after it.
        EXPECT_TRUE(text.contains(QStringLiteral("\n") + QString::fromLatin1(c.line) + QStringLiteral("\n"))) << text.toStdString();
        // Exactly one active line: the old one was replaced, not followed by another. The
        // commented line isn't counted, because a "#" stands before the name.
        EXPECT_EQ(text.count(QStringLiteral("\nRemoteBindAddress")), 1) << text.toStdString();
        EXPECT_TRUE(text.startsWith(QStringLiteral("#RemoteBindAddress =\n"))) << "comments stay";
        // The workstation is pointed at the address the server now listens on.
        ScriptedPrompter prompter;
        Clock clock;
        Workstation ws(workstation, prompter, clock);
        LoadSettings(ws);
        // "all" is not an address a workstation could connect to, so the server setting is
        // compared only for the numeric case.
        if (QString::fromLatin1(c.listen) != QLatin1String("all")) {
            EXPECT_EQ(ws.settings.text(S::Edit_IPServer), QString::fromLatin1(c.listen));
        }
        EXPECT_EQ(ws.settings.integer(S::RadioBox_Seti), 2);
        EXPECT_EQ(ReadDbCredentials(workstation)->password, QStringLiteral("Se'cret-1"));
    }
}

// What is refused before anything is made.
TEST(ServerSetupArgs, RefusedBeforeAnythingIsMade)
{
    QProcessEnvironment none = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"TAVLO_FB_USER", "TAVLO_FB_PASSWORD", "ISC_USER", "ISC_PASSWORD"})
        none.remove(QString::fromLatin1(v));
    // An account is supplied so that no case is refused for lack of one. Its password need not be
    // right: the arguments are rejected before any login, and the test runs without a server.
    none.insert(QStringLiteral("TAVLO_FB_USER"), QStringLiteral("SYSDBA"));
    none.insert(QStringLiteral("TAVLO_FB_PASSWORD"), QStringLiteral("x"));
    // Each row breaks one rule. "sysdba" in lower case shows that the administrator's name is
    // recognised whatever its case, and "a;drop" that a user name can't carry SQL with it.
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"--db", "relative.fdb"}, "full path"},
        {{"--db", "/srv/t.fdb", "--user", "sysdba"}, "account of their own"},
        {{"--db", "/srv/t.fdb", "--user", "a;drop"}, "letters, digits"},
        {{"--db", "/srv/t.fdb", "--listen", "lan"}, "--listen takes"},
        {{"--db", "/srv/t.fdb", "--frobnicate", "1"}, "unknown option"},
    };
    for (const auto& c : cases) {
        // Calls RunTool directly, since RunSetup would add a host and takes no environment.
        const ToolRun run = RunTool(QStringList{QStringLiteral("server"), QStringLiteral("setup")} + c.args, {}, none);
        EXPECT_EQ(run.exitCode, 1) << c.says;
        // Exit code 1 is common to all the refusals, so the message is what shows that the
        // intended rule was hit.
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.constData();
    }
}

}  // namespace
