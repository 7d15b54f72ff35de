// "tavlo-tool backup" and "restore": a program folder and its archive, damaged and unsafe archives,
// a folder in use, and in server mode the database through gbak.
#include "FirebirdTestDatabase.h"

#include "app/Demo.h"
#include "app/Workstation.h"
#include "platform/Prompts.h"
#include "storage/DbCredentials.h"
#include "support/StationProcess.h"
#include "support/ToolRun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using namespace tavlo;
using namespace tavlo::test;

namespace {

// Runs the backup tool as a user would and judges it by exit codes, output and the files left on
// disk. The folder tests compare snapshots that map each relative path to its bytes, taken before
// a backup and after a restore, so folders in different places can be compared directly. Damaged
// archives are made by editing the bytes of a good one, and a folder in use is produced by
// starting a real station process on it. The server test sends a marked row through a database
// backup and looks for it in the restored copy.
std::map<QString, QByteArray> Files(const QString& folder, const QStringList& skip = {})
{
    std::map<QString, QByteArray> out;
    // Hidden files are included, so a stray one shows up in a comparison. Directories themselves
    // are not listed, and a folder that does not exist gives an empty map.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(folder).relativeFilePath(path);
        // Skipping goes by the start of the relative path, so one prefix leaves out a whole
        // subfolder with a varying name.
        if (std::any_of(skip.begin(), skip.end(), [&](const QString& s) { return name.startsWith(s); }))
            continue;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        out[name] = f.readAll();
    }
    return out;
}

QString OnlyFile(const QString& folder, const QString& pattern)
{
    const QStringList found = QDir(folder).entryList({pattern}, QDir::Files);
    // A function that returns a value cannot use the fatal assertions, so a wrong count is only
    // recorded. With no match the caller gets an empty string.
    EXPECT_EQ(found.size(), 1) << found.join(u' ').toStdString();
    return found.isEmpty() ? QString() : QDir(folder).filePath(found.first());
}

// The header of the member at `offset` given another name, its checksum made right again.
void RenameMember(QByteArray& tar, qsizetype offset, const QByteArray& name)
{
    // Asking for writable data detaches the array from any copy that shares its bytes, so the good
    // archive this one was copied from stays as it was.
    char* h = tar.data() + offset;
    // The name field is the first 100 bytes of the header. Clearing it all leaves no tail of a
    // longer old name behind.
    std::fill(h, h + 100, '\0');
    std::copy(name.begin(), name.end(), h);
    // A tar checksum is counted with its own eight bytes taken as spaces, so they must be blanked
    // before the sum.
    std::fill(h + 148, h + 156, ' ');
    unsigned sum = 0;
    for (int i = 0; i < 512; ++i)
        sum += static_cast<unsigned char>(h[i]);
    // Six octal digits are enough: 512 bytes of 255 add up to 130560, which is 377000 in octal. A
    // zero byte follows the digits, and the last space of the field stays from the fill.
    const QByteArray digits = QByteArray::number(sum, 8).rightJustified(6, '0');
    std::copy(digits.begin(), digits.end(), h + 148);
    h[154] = '\0';
}

TEST(BackupTool, AFolderComesBackWholeAndNothingElseIsTaken)
{
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("cafe"));
    ASSERT_TRUE(MakeDemoRestaurant(home, {}).ok);
    // Taken before the backup, as the reference for both restores below.
    const auto before = Files(home);

    const ToolRun made = RunTool({QStringLiteral("backup"), home, QStringLiteral("--to"), dir.filePath(QStringLiteral("out"))});
    ASSERT_EQ(made.exitCode, 0) << made.err.constData();
    const QString archive = OnlyFile(dir.filePath(QStringLiteral("out")), QStringLiteral("tavlo-*.tar"));
    // It holds the database login: owner only.
    EXPECT_EQ(QFile(archive).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions{});
    // Any tar reads it.
    QProcess tar;
    tar.start(QStringLiteral("tar"), {QStringLiteral("-tf"), archive});
    ASSERT_TRUE(tar.waitForFinished(30000));
    EXPECT_EQ(tar.exitCode(), 0);
    EXPECT_TRUE(tar.readAllStandardOutput().contains("Stol.tv9"));

    // Into a new folder: the same files.
    const QString fresh = dir.filePath(QStringLiteral("fresh"));
    const ToolRun restored = RunTool({QStringLiteral("restore"), archive, fresh});
    ASSERT_EQ(restored.exitCode, 0) << restored.err.constData();
    EXPECT_EQ(Files(fresh), before);

    // Over the original after a day of work: what was there is kept aside, the archive's files come back.
    {
        // The inner block closes the file, so the changed bytes are on disk before the tool
        // starts.
        QFile f(QDir(home).filePath(QStringLiteral("Stol.tv9")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("changed since");
    }
    const ToolRun over = RunTool({QStringLiteral("restore"), archive, home});
    ASSERT_EQ(over.exitCode, 0) << over.err.constData();
    // The folder with the set-aside files is the one permitted difference, so it is left out of
    // the comparison and examined separately below.
    EXPECT_EQ(Files(home, {QStringLiteral("before-restore-")}), before);
    const QStringList aside = QDir(home).entryList({QStringLiteral("before-restore-*")}, QDir::Dirs);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(QDir(home).filePath(aside.first() + QStringLiteral("/Stol.tv9")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("changed since"));
}

TEST(BackupTool, DamagedUnsafeOrBusyIsRefusedAndNothingIsWritten)
{
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("cafe"));
    ASSERT_TRUE(MakeDemoRestaurant(home, {}).ok);
    // Without a destination the archive goes to the backups folder inside the program folder.
    ASSERT_EQ(RunTool({QStringLiteral("backup"), home}).exitCode, 0);
    const QString archive = OnlyFile(QDir(home).filePath(QStringLiteral("backups")), QStringLiteral("tavlo-*.tar"));
    QFile f(archive);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray good = f.readAll();
    // The second member (the first after the list) is the first file.
    const qsizetype listSize = good.mid(124, 11).toLongLong(nullptr, 8);
    // A member is a 512-byte header followed by data padded to full blocks. A list of 700 bytes
    // takes two blocks, which puts the next header at 512 + 1024 = 1536.
    const qsizetype second = 512 + (listSize + 511) / 512 * 512;

    QByteArray flipped = good;
    // The position is ten bytes into the first file's data, past its header. The header checksum
    // therefore still matches, and only a check of the contents can notice the change.
    flipped[second + 512 + 10] = static_cast<char>(flipped[second + 512 + 10] ^ 0x55);
    QByteArray cut = good.left(good.size() / 2);
    QByteArray escaping = good;
    // The checksum is made right again so that the archive is refused for the name and not for a
    // broken header.
    RenameMember(escaping, second, "../../escaped.tv9");
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {{"a byte changed", flipped}, {"cut short", cut}, {"a name outside the folder", escaping}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString bad = dir.filePath(QStringLiteral("bad.tar"));
        QFile out(bad);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.bytes);
        // Closed explicitly, because the tool reads this file while the object is still in scope.
        out.close();
        const QString target = dir.filePath(QStringLiteral("target"));
        const ToolRun run = RunTool({QStringLiteral("restore"), bad, target});
        EXPECT_EQ(run.exitCode, 2) << run.err.constData();
        // This holds whether the target folder was never created or was left empty.
        EXPECT_TRUE(Files(target).empty());
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("escaped.tv9"))));
    }

    // A folder a workstation runs on is left alone.
    StationProcess station;
    ASSERT_TRUE(station.start(home)) << station.error().toStdString();
    // Taken only once the station is up, so that files it writes while starting are not blamed on
    // the refused restore.
    const auto running = Files(home);
    const ToolRun busy = RunTool({QStringLiteral("restore"), archive, home});
    // A folder in use has its own exit code, distinct from the 2 given for a bad archive.
    EXPECT_EQ(busy.exitCode, 8) << busy.err.constData();
    EXPECT_EQ(Files(home), running);
    // Its backup is still made, from files read while nothing changed.
    const ToolRun live = RunTool({QStringLiteral("backup"), home, QStringLiteral("--to"), dir.filePath(QStringLiteral("live"))});
    EXPECT_EQ(live.exitCode, 0) << live.err.constData();
    EXPECT_TRUE(live.out.contains("read while the program ran")) << live.out.constData();
    EXPECT_EQ(station.quit(), 0);
}

// In server mode the folder's database is saved with gbak under its login, and comes back into a
// new database file that the schema check passes.
TEST(BackupTool, ServerModeSavesTheDatabaseToo)
{
    TAVLO_REQUIRE_FIREBIRD();
    TestDatabase db;
    // A row that can be recognised after the round trip.
    db.connection.executeImmediate(QStringLiteral("insert into ZAVED (ID, ZAVED) values (7, 'Терраса')"));
    db.connection.close();
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("kassa"));
    {
        // The workstation lives only in this block and is gone before the tool opens the folder.
        ScriptedPrompter prompter;
        Clock clock;
        ASSERT_TRUE(QDir().mkpath(home));
        Workstation ws(home, prompter, clock);
        ws.settings.setInteger(SettingId::RadioBox_Seti, 2);
        ws.settings.setText(SettingId::Edit_IPServer, db.params.host);
        ws.settings.setText(SettingId::Edit_FileBD, db.params.path);
        ASSERT_TRUE(SaveSettings(ws, false));
        ASSERT_TRUE(WriteDbCredentials(home, {db.params.user, db.params.password}));
    }
    QProcessEnvironment noAccount = QProcessEnvironment::systemEnvironment();
    // With the account variables removed, the backup cannot pick up a login from the environment
    // and has to use the one stored in the folder.
    for (const char* v : {"TAVLO_FB_USER", "TAVLO_FB_PASSWORD", "ISC_USER", "ISC_PASSWORD"})
        noAccount.remove(QString::fromLatin1(v));
    const QString out = dir.filePath(QStringLiteral("out"));
    const ToolRun run = RunTool({QStringLiteral("backup"), home, QStringLiteral("--to"), out}, {}, noAccount);
    ASSERT_EQ(run.exitCode, 0) << run.out.constData() << run.err.constData();
    // The password must show up neither in the normal output nor in the error output.
    EXPECT_FALSE(run.out.contains(db.params.password.toUtf8()) || run.err.contains(db.params.password.toUtf8()));
    const QString fbk = OnlyFile(out, QStringLiteral("tavlo-db-*.fbk"));
    ASSERT_FALSE(fbk.isEmpty());

    // A random name keeps the copy apart from databases of other runs, since the restore refuses a
    // path that is already taken.
    FbConnectionParams copy = TestServerParams(QStringLiteral("restored-%1.fdb").arg(QUuid::createUuid().toString(QUuid::Id128)));
    const ToolRun restored = RunTool({QStringLiteral("restore"), fbk, QStringLiteral("--db"), copy.path, QStringLiteral("--host"), copy.host});
    ASSERT_EQ(restored.exitCode, 0) << restored.out.constData() << restored.err.constData();
    // Never over an existing database.
    EXPECT_EQ(RunTool({QStringLiteral("restore"), fbk, QStringLiteral("--db"), copy.path, QStringLiteral("--host"), copy.host}).exitCode, 4);
    FbConnection c;
    c.open(copy);
    // The list names what the built-in schema has and the database lacks, so empty means that
    // nothing was lost.
    EXPECT_TRUE(MissingSchemaItems(c, ParseSchema(BuiltInSchemaScript())).isEmpty());
    FbQuery q(c, QStringLiteral("select ZAVED from ZAVED where ID = 7"));
    q.open();
    EXPECT_EQ(q.asString("ZAVED"), QStringLiteral("Терраса"));
    // The tool created this copy, so the test removes it itself, through the connection it still
    // holds.
    c.dropDatabase();
}

}  // namespace
