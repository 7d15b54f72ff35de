// Opening the shared database at start-up, the server clock, the login file, the workstation's
// row in COMPI and the database file choice, against a real server.
#include "ConnectionFixture.h"

#include "i18n/Texts.h"
#include "app/Startup.h"
#include "connection/ServerLink.h"
#include "storage/Database.h"
#include "storage/FirebirdQuery.h"
#include "storage/SettingsFile.h"
#include "storage/Workstations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace tavlo;
using namespace tavlo::test;

namespace {

// Nothing listens on port 1 of this machine: the connection is refused at once.
FbConnectionParams Unreachable()
{
    // Host and port are replaced afterwards, so the result does not depend on which server the
    // test parameters name.
    FbConnectionParams p = TestServerParams(QStringLiteral("none.fdb"));
    p.host = QStringLiteral("127.0.0.1");
    p.port = 1;
    return p;
}

QStringList Listing(const QString& dir)
{
    // Sorted by name, so two listings of an unchanged folder compare equal. Only names of files
    // are compared: a file rewritten in place would not show.
    return QDir(dir).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

// Warnings of the code under test, kept while the object lives.
class WarningLog {
public:
    // The log is reached through one static slot, so two of these objects must not overlap: the
    // inner one would take the outer one's lines and clear the slot when it ends.
    WarningLog() { previous_ = qInstallMessageHandler(&WarningLog::handle); current() = this; }
    ~WarningLog()
    {
        // The old handler goes back first, so no new message is routed here once the slot is
        // empty.
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    QStringList lines;

private:
    // A Qt message handler is a plain function pointer with no user data, so the live object has
    // to be found through a static.
    static WarningLog*& current()
    {
        static WarningLog* log = nullptr;
        return log;
    }
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& msg)
    {
        // Messages of other types are dropped and nothing is passed on to the previous handler, so
        // the test output stays silent while a log lives.
        if (current() && type == QtWarningMsg)
            current()->lines << msg;
    }
    QtMessageHandler previous_ = nullptr;
};

}  // namespace

// Every answer to question 333 with CheckBox_ZaprRabProg and Ctrl, against a server that does
// not answer.
TEST(ConnectionStartup, UnreachableServerAsksAndDecidesByAnswerRefusalAndCtrl)
{
    TAVLO_REQUIRE_FIREBIRD();
    struct Case {
        bool yes, refuse, ctrl;
        StartupDecision expected;
    };
    // "No" ends the program in all four of its rows. "Yes" gives file mode unless refuse is set,
    // and then Ctrl overrides the refusal: yes, refuse without Ctrl is EndProgram, the same with
    // Ctrl is FileModeForRun.
    const Case cases[] = {
        {true, false, false, StartupDecision::FileModeForRun}, {false, false, false, StartupDecision::EndProgram},
        {true, true, false, StartupDecision::EndProgram},      {false, true, false, StartupDecision::EndProgram},
        {true, true, true, StartupDecision::FileModeForRun},   {false, true, true, StartupDecision::EndProgram},
        {true, false, true, StartupDecision::FileModeForRun},  {false, false, true, StartupDecision::EndProgram},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "yes=" << c.yes << " refuse=" << c.refuse << " ctrl=" << c.ctrl);
        // A new workstation for each row, so endProgram, the run's mode and the recorded questions
        // start fresh.
        ServerWorkstation s(Unreachable());
        s.ws.settings.setFlag(SettingId::CheckBox_ZaprRabProg, c.refuse);
        s.ctrlHeld = c.ctrl;
        s.prompter.queueAnswer(c.yes ? Answer::Yes : Answer::No);

        EXPECT_EQ(OpenDatabaseAtStartup(s.ws.serverContext()), c.expected);
        // Fatal on purpose: the next lines index the first question and would read past an empty
        // list.
        ASSERT_EQ(s.prompter.asked().size(), 1u);
        EXPECT_EQ(s.prompter.asked()[0].kind, "yesno");
        EXPECT_EQ(s.prompter.asked()[0].text, Tx(333));
        EXPECT_FALSE(s.ws.db.connection.isOpen());
        // The run works with its files; the setting keeps server mode for the next start.
        EXPECT_FALSE(s.ws.serverMode());
        // serverMode() describes this run and RadioBox_Seti the stored choice. The fallback may
        // change only the first, or one failed start would switch the workstation to files for
        // good.
        EXPECT_EQ(s.ws.settings.integer(SettingId::RadioBox_Seti), 2);
        EXPECT_EQ(s.ws.db.endProgram, c.expected == StartupDecision::EndProgram);
    }
}

TEST(ConnectionStartup, ReachableServerAsksNothingAndStaysInServerMode)
{
    TAVLO_REQUIRE_FIREBIRD();
    TestDatabase db;
    // Both values of the flag must give the same result, because it matters only once a connection
    // has failed. No answer is queued, as none should be needed.
    for (bool refuse : {false, true}) {
        ServerWorkstation s(db.params);
        s.ws.settings.setFlag(SettingId::CheckBox_ZaprRabProg, refuse);
        EXPECT_EQ(OpenDatabaseAtStartup(s.ws.serverContext()), StartupDecision::ServerMode);
        EXPECT_TRUE(s.prompter.asked().empty());
        EXPECT_TRUE(s.ws.db.connection.isOpen());
        EXPECT_TRUE(s.ws.serverMode());
        EXPECT_FALSE(s.ws.db.endProgram);
        // A positive COMP shows that start-up also registered the workstation, not just that it
        // connected.
        EXPECT_GT(s.ws.db.COMP, 0);
    }
}

TEST(ConnectionStartup, FileModeOpensNothingAndAsksNothing)
{
    TAVLO_REQUIRE_FIREBIRD();
    // The target refuses connections, so an attempt to connect in file mode would show up as a
    // question.
    ServerWorkstation s(Unreachable());
    s.ws.settings.setInteger(SettingId::RadioBox_Seti, 0);
    EXPECT_EQ(OpenDatabaseAtStartup(s.ws.serverContext()), StartupDecision::FileModeForRun);
    EXPECT_TRUE(s.prompter.asked().empty());
    EXPECT_FALSE(s.ws.db.connection.isOpen());
}

// A database without a table the program uses: one notice naming it, then the usual question,
// and nothing in the program folder is touched.
TEST(ConnectionStartup, DatabaseMissingATableIsNamedAndTreatedAsNoServer)
{
    TAVLO_REQUIRE_FIREBIRD();
    TestDatabase db;
    // The table is dropped through the test's own connection, which is then closed before the
    // workstation makes its own.
    db.connection.executeImmediate(QStringLiteral("drop table COMPI"));
    db.connection.close();
    ServerWorkstation s(db.params);
    s.ws.settings.setFlag(SettingId::CheckBox_ZaprRabProg, false);
    // One answer for two prompts: the warning needs none, so this "Yes" goes to question 333. With
    // the refusal flag off it leads to file mode.
    s.prompter.queueAnswer(Answer::Yes);
    // Taken after construction and before start-up, so the comparison at the end covers exactly
    // what the start-up did to the folder.
    const QStringList before = Listing(s.folder.path());

    EXPECT_EQ(OpenDatabaseAtStartup(s.ws.serverContext()), StartupDecision::FileModeForRun);
    ASSERT_EQ(s.prompter.asked().size(), 2u);
    EXPECT_EQ(s.prompter.asked()[0].kind, "warning");
    EXPECT_TRUE(s.prompter.asked()[0].text.contains("table COMPI")) << s.prompter.asked()[0].text.toStdString();
    EXPECT_EQ(s.prompter.asked()[1].text, Tx(333));
    EXPECT_FALSE(s.ws.db.connection.isOpen());
    EXPECT_EQ(Listing(s.folder.path()), before);
}

// The settings file load in server mode: an establishment missing from ZAVED keeps the file's
// catalogue and loads nothing; a present one hands the lists to the database loader.
TEST(ConnectionStartup, EstablishmentMissingFromZavedKeepsTheFileCatalogue)
{
    TAVLO_REQUIRE_FIREBIRD();
    TestDatabase db;
    // FIO2 is left out, so it is NULL in the row; the check for an empty Edit_FIO2 below relies on
    // that.
    FbQuery ins(db.connection, QStringLiteral("insert into ZAVED (PREDPR, ZAVED, FIO1) values (:f0, :f1, :f2) returning ID"));
    ins.bind(0, QStringLiteral("ООО Ромашка"));
    ins.bind(1, QStringLiteral("Зал 1"));
    ins.bind(2, QStringLiteral("Орлов О. О."));
    const int present = ExecuteReturningId(ins);

    // ZAVED holds a single row, so its ID plus 100 is certain to be missing. Both rounds use the
    // same database and differ only in the ID saved in the settings.
    for (const int id : {present + 100, present}) {
        SCOPED_TRACE(id);
        // This workstation never connects. It only writes the files that the second one, opened on
        // the same folder, will load.
        ServerWorkstation s(db.params);
        s.ws.settings.setInteger(SettingId::Value_IDZav, id);
        AListEdIzm unit;
        unit.Naim_ED = QStringLiteral("кг");
        // This one unit is the marker: it survives the load when the file's catalogue is kept and
        // is gone when the database is to supply the lists.
        s.ws.refs.AListEdIzm.push_back(unit);
        // The login lives in its own file, not in Posl.tv9.
        ASSERT_TRUE(WriteDbCredentials(s.folder.path(), CredentialsFromSettings(s.ws.settings)));
        ASSERT_TRUE(SaveSettings(s.ws, false));

        ScriptedPrompter prompter;
        Clock clock;
        Workstation next(s.folder.path(), prompter, clock);
        int loaderCalls = 0;
        // Only counts the calls and fills nothing. An empty unit list in the present case
        // therefore means that the load itself left the file's units out.
        next.db.loadReferenceData = [&] { ++loaderCalls; };
        next.db.ctrlHeld = [] { return false; };
        SettingsFileHooks hooks;
        // LoadSettings calls this while it runs, so the connection is made in the middle of the
        // load, and the result decides which catalogue is kept.
        hooks.connectAndFindEstablishment = [&next] { return ConnectAndFindEstablishment(next.serverContext()); };
        EXPECT_EQ(LoadSettings(next, hooks), SettingsLoadResult::Loaded);
        EXPECT_TRUE(prompter.asked().empty());
        EXPECT_TRUE(next.serverMode());
        EXPECT_TRUE(next.db.connection.isOpen());
        if (id == present) {
            // Exactly one call: the lists are handed over once per load, not once per list.
            EXPECT_EQ(loaderCalls, 1);
            EXPECT_TRUE(next.refs.AListEdIzm.empty());
            ASSERT_EQ(next.db.establishments.size(), 1u);
            EXPECT_EQ(next.settings.text(SettingId::Edit_Name_Firm), "ООО Ромашка");
            EXPECT_EQ(next.settings.text(SettingId::Edit_FIO1), "Орлов О. О.");
            EXPECT_EQ(next.settings.text(SettingId::Edit_FIO2), "");  // NULL reads as empty
        } else {
            EXPECT_EQ(loaderCalls, 0);
            ASSERT_EQ(next.refs.AListEdIzm.size(), 1u);
            EXPECT_EQ(next.refs.AListEdIzm[0].Naim_ED, "кг");
            EXPECT_TRUE(next.db.establishments.empty());
            // With no row in ZAVED the official's name must come from the file, so it equals what
            // the first workstation saved.
            EXPECT_EQ(next.settings.text(SettingId::Edit_FIO1), s.ws.settings.text(SettingId::Edit_FIO1));
        }
        // This workstation is not wrapped in ServerWorkstation, so the same clean-up is done by
        // hand and in the same order: first the clock lets go of the server, then the connection
        // closes.
        next.clock().clearServerSource();
        next.db.connection.close();
    }
}

TEST(ConnectionClock, ServerClockUnlessTheServerIsThisMachine)
{
    TAVLO_REQUIRE_FIREBIRD();
    TestDatabase db;
    // Both names reach this same machine, but only the literal address counts as local. That lets
    // one computer exercise the local clock and the server clock.
    for (const QString& server : {QStringLiteral("127.0.0.1"), QStringLiteral("localhost")}) {
        SCOPED_TRACE(server.toStdString());
        FbConnectionParams target = db.params;
        target.host = server;
        ServerWorkstation s(target);
        ASSERT_EQ(OpenDatabaseAtStartup(s.ws.serverContext()), StartupDecision::ServerMode);
        const bool asksServer = server != QLatin1String("127.0.0.1");

        // Created after the start-up, so warnings from connecting are not counted among those of
        // the clock.
        WarningLog log;
        // Same machine: the server's local wall-clock time matches ours.
        EXPECT_NEAR(s.ws.SharedNow(), s.ws.clock().LocalNow(), 5 * kSecond);
        EXPECT_TRUE(log.lines.isEmpty());

        // With the server gone, a server clock falls back to the local one and says so once.
        s.ws.db.connection.close();
        EXPECT_NEAR(s.ws.SharedNow(), s.ws.clock().LocalNow(), 5 * kSecond);
        EXPECT_NEAR(s.ws.SharedNow(), s.ws.clock().LocalNow(), 5 * kSecond);
        EXPECT_EQ(log.lines.size(), asksServer ? 1 : 0) << log.lines.join('\n').toStdString();
        // The warning may describe the failed connection, but the login's password must not end up
        // in it.
        for (const QString& line : log.lines)
            EXPECT_FALSE(line.contains(target.password)) << line.toStdString();
    }
}

TEST(ConnectionClock, ServerTimeIsTheServersLocalWallClock)
{
    TAVLO_REQUIRE_FIREBIRD();
    TestDatabase db;
    FbConnectionParams target = db.params;
    target.host = QStringLiteral("localhost");
    ServerWorkstation s(target);
    ASSERT_EQ(OpenDatabaseAtStartup(s.ws.serverContext()), StartupDecision::ServerMode);
    // The server's own "localtimestamp"-style text, parsed as local wall-clock fields.
    FbQuery q(s.ws.db.connection, QStringLiteral("select cast(current_timestamp as varchar(30)) as T from RDB$DATABASE"));
    q.open();
    // The format takes 10 characters for the date, a space and 8 for the time, 19 in all. Cutting
    // there drops the fraction and whatever follows it, which the format would not accept.
    const QDateTime serverText = QDateTime::fromString(q.asString("T").left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(serverText.isValid()) << q.asString("T").toStdString();
    // The text was read a moment earlier and lost its fraction of a second, so the shared time
    // runs slightly ahead; three seconds cover both.
    EXPECT_NEAR(s.ws.SharedNow(), ToDayCount(serverText), 3 * kSecond);
}

TEST(ConnectionWorkstation, RegistersOnceAndKeepsItsNumber)
{
    TAVLO_REQUIRE_FIREBIRD();
    TestDatabase db;
    // The first registration stores an explicit version, 208. The repeat below passes none, and
    // VERS must then hold the program's own version, so a repeat updates the row and does not
    // merely find it.
    const int first = RegisterWorkstation(db.connection, QStringLiteral("KASSA-1"), 208);
    const int other = RegisterWorkstation(db.connection, QStringLiteral("KASSA-2"));
    EXPECT_NE(first, other);
    EXPECT_EQ(RegisterWorkstation(db.connection, QStringLiteral("KASSA-1")), first);
    // The count shows that the repeat added no second row for the name; with one row, max(VERS) is
    // simply that row's version.
    FbQuery q(db.connection, QStringLiteral("select count(*) as N, max(VERS) as V from COMPI where NAMECOMP=:f0"));
    q.bind(0, QStringLiteral("KASSA-1"));
    q.open();
    EXPECT_EQ(q.asInt("N"), 1);
    EXPECT_EQ(q.asInt("V"), kWorkstationVersion);  // the version follows the program

    // Two starts of the same machine get the same number.
    int numbers[2] = {0, 0};
    // By reference, so each start writes its number into the array. The workstation is destroyed
    // at the end of each round, so the second start connects anew.
    for (int& n : numbers) {
        ServerWorkstation s(db.params);
        ASSERT_EQ(OpenDatabaseAtStartup(s.ws.serverContext()), StartupDecision::ServerMode);
        n = s.ws.db.COMP;
    }
    EXPECT_GT(numbers[0], 0);
    EXPECT_EQ(numbers[0], numbers[1]);
}

// A bare file name is the file of that name in the program folder.
TEST(ConnectionFile, BareFileNameOpensInTheProgramFolder)
{
    TAVLO_REQUIRE_FIREBIRD();
    TestDatabase db;
    // The known full path is split into a folder and a bare name. Opening succeeds only if
    // ConnectDatabase puts the two together again, and params() must then show the joined path.
    const QFileInfo file(db.params.path);
    FbConnection c;
    ConnectDatabase(c, file.fileName(), db.params.host, db.params.port, file.absolutePath(),
                    {db.params.user, db.params.password});
    EXPECT_TRUE(c.isOpen());
    EXPECT_EQ(c.params().path, file.absoluteFilePath());
    c.close();
    // A path with a directory, also in a Windows server's form, is handed over unchanged.
    FbConnection w;
    // If the backslash form were taken for a bare name, it would be joined to the program folder.
    // The call fails because the server has no such database, and the failure must leave the
    // connection closed.
    EXPECT_THROW(ConnectDatabase(w, QStringLiteral("C:\\Tavlo\\BASE.FDB"), db.params.host, db.params.port,
                                 file.absolutePath(), {db.params.user, db.params.password}),
                 FbError);
    EXPECT_FALSE(w.isOpen());
}

TEST(ConnectionFile, CheckConnectionReportsWhatItReached)
{
    TAVLO_REQUIRE_FIREBIRD();
    TestDatabase db;
    ServerWorkstation s(db.params);
    // A copy, so the edits below stay on the page and the workstation's own settings keep the
    // working values.
    Settings page = s.ws.settings;
    // Blanks around the path must be trimmed, otherwise the server would be asked for a file of
    // another name.
    page.setText(SettingId::Edit_FileBD, QStringLiteral("  ") + db.params.path + QStringLiteral("  "));
    EXPECT_TRUE(CheckConnection(s.ws.db.connection, page, s.ws.programFolder(), s.ws.prompter()));
    EXPECT_TRUE(s.ws.db.connection.isOpen());
    // The connection is still open from the successful check. The failing one must close it, so
    // that isOpen() speaks of the page's latest values and not of the earlier success.
    page.setInteger(SettingId::SpinEdit_Portt, 1);
    EXPECT_FALSE(CheckConnection(s.ws.db.connection, page, s.ws.programFolder(), s.ws.prompter()));
    EXPECT_FALSE(s.ws.db.connection.isOpen());
    // One message for each check, in order: text 334 for the success, text 335 for the failure.
    ASSERT_EQ(s.prompter.asked().size(), 2u);
    EXPECT_EQ(s.prompter.asked()[0].kind, "notice");
    EXPECT_EQ(s.prompter.asked()[0].text, Tx(334));
    EXPECT_EQ(s.prompter.asked()[1].text, Tx(335));
}

TEST(ConnectionFile, PickerKeepsTheNameAloneForFilesOfTheProgramFolder)
{
    QTemporaryDir program, elsewhere;
    // Creates both files empty, since the picker is tested on whether they exist. missing.fdb is
    // deliberately not created.
    for (const QString& path : {program.filePath("BASE.FDB"), elsewhere.filePath("other.gdb")}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The folder compared without regard to case.
    const QString programUpper = program.path().toUpper();
    struct Case {
        QString chosen;
        std::optional<QString> expected;
    };
    // BASE.FDB lies in the program folder and comes back as the name alone; other.gdb comes back
    // with its absolute path. A file that does not exist gives no value, so a caller can tell that
    // nothing was chosen.
    const Case cases[] = {
        {program.filePath("BASE.FDB"), QStringLiteral("BASE.FDB")},
        {elsewhere.filePath("other.gdb"), QFileInfo(elsewhere.filePath("other.gdb")).absoluteFilePath()},
        {elsewhere.filePath("missing.fdb"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        ScriptedPrompter p;
        p.queueFile(c.chosen);
        EXPECT_EQ(PickDatabaseFile(p, QStringLiteral("BASE.FDB"), program.path()), c.expected);
        ASSERT_EQ(p.asked().size(), 1u);
        EXPECT_EQ(p.asked()[0].text, Tx(332));
    }
    // On a case-sensitive file system the upper-case folder does not exist, so the check runs only
    // where both spellings lead to an existing folder. It is also skipped if the path has no
    // letters to change.
    if (QFileInfo::exists(programUpper) && programUpper != program.path()) {
        ScriptedPrompter p;
        p.queueFile(program.filePath("BASE.FDB"));
        EXPECT_EQ(PickDatabaseFile(p, QString(), programUpper), QStringLiteral("BASE.FDB"));
    }
    // Qt separates the entries of a file filter with two semicolons and takes the patterns from
    // the parentheses.
    EXPECT_EQ(DialogFilter(QString::fromLatin1(kDatabaseFileFilter)),
              QStringLiteral("FireBird (*.FDB *.GDB *.fdb *.gdb);;All files (*.*)"));
}

TEST(ConnectionLogin, StoredOwnerOnlyOutsideTheSettingsFile)
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    Clock clock;
    Workstation ws(dir.path(), prompter, clock);
    EXPECT_EQ(CredentialsFromSettings(ws.settings), (DbCredentials{"sysdba", "plumtonic"}));
    // The defaults need no file.
    EXPECT_TRUE(SaveDbCredentials(dir.path(), ws.settings));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(kDbLoginFileName)));

    // Non-ASCII letters in the password check that the text encoding survives the round trip
    // through the file.
    PutCredentials(ws.settings, {QStringLiteral("kassa"), QStringLiteral("s3cret-пароль")});
    ASSERT_TRUE(SaveDbCredentials(dir.path(), ws.settings));
    const QFileInfo login(dir.filePath(kDbLoginFileName));
    ASSERT_TRUE(login.exists());
    // Only the group and other bits are masked in and must all be clear; the owner's bits are not
    // examined.
    EXPECT_EQ(login.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    // Saved while the changed login is in the settings. Reading that file back must still give the
    // defaults, which shows that the login was left out of it.
    ASSERT_TRUE(SaveSettings(ws, false));
    const auto posl = ReadSettingsFile(dir.filePath(kSettingsFileName));
    ASSERT_TRUE(posl);
    EXPECT_EQ(CredentialsFromSettings(posl->settings), (DbCredentials{"sysdba", "plumtonic"}));

    // A fresh object holds the defaults, so the stored login can only have come from the login
    // file.
    Settings fresh;
    LoadDbCredentials(dir.path(), fresh);
    EXPECT_EQ(CredentialsFromSettings(fresh), (DbCredentials{"kassa", "s3cret-пароль"}));

    // A damaged login file leaves the defaults standing.
    QFile bad(login.filePath());
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Broken in two ways: the object is never closed, and the user is a number instead of text.
    bad.write("{\"user\": 5");
    // Closing flushes the buffered text, so the load below reads the damaged content.
    bad.close();
    Settings again;
    LoadDbCredentials(dir.path(), again);
    EXPECT_EQ(CredentialsFromSettings(again), (DbCredentials{"sysdba", "plumtonic"}));
}

// "End the program" stops the start-up right after the settings: nothing else is loaded or written.
TEST(ConnectionStartup, EndingTheProgramStopsTheStartupSequence)
{
    TAVLO_REQUIRE_FIREBIRD();
    // The settings step does nothing but open the database; the two later steps only count, so any
    // call after the end was decided shows in the counter.
    struct Steps : StartupSteps {
        void LoadSettings(Workstation& w) override
        {
            // With this flag set and Ctrl not held, the "Yes" queued below ends the program, as in
            // the table of answers above.
            w.settings.setFlag(SettingId::CheckBox_ZaprRabProg, true);
            OpenDatabaseAtStartup(w.serverContext());
        }
        void LoadHistory(Workstation&) override { ++later; }
        void LoadHallState(Workstation&) override { ++later; }
        int later = 0;
    } steps;
    WindowHost host;
    ServerWorkstation s(Unreachable());
    s.prompter.queueAnswer(Answer::Yes);
    const StartPlan plan = RunWindowCreation(s.ws, host, steps);
    EXPECT_TRUE(s.ws.db.endProgram);
    // The plan still asks for the welcome window: ending the program skips the later loading
    // steps, not this part of the plan.
    EXPECT_TRUE(plan.showWelcome);
    EXPECT_EQ(steps.later, 0);
}
