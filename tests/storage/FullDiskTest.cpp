// Saves on a disk that is full: every file the program rewrites or appends to keeps its old bytes
// whole, and the save says it failed.
#include "app/Workstation.h"
#include "app/WorkstationSteps.h"
#include "storage/DbCredentials.h"
#include "storage/HallStateFile.h"
#include "storage/HistoryFile.h"
#include "storage/OperationLog.h"
#include "storage/SafeFile.h"
#include "storage/SettingsFile.h"
#include "support/SmallDisk.h"
#include "support/ToolRun.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

using namespace tavlo;
using tavlo::test::ReadWholeFile;
using tavlo::test::SmallDisk;

namespace {

// Used both for the clock and for the time stamps in the test data, so results do not depend on
// the day of the run.
constexpr DateTime kNow = 45422.5;

// Accepts `room` bytes, then refuses every write.
class FailingDevice : public QIODevice {
public:
    // Opens itself, because a QIODevice that is not open refuses writes before writeData is
    // reached.
    explicit FailingDevice(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }
    QByteArray taken;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Takes what still fits and reports that smaller number, as a device may. With room for 10 and
    // 100 bytes offered, the first call returns 10 and the next one returns -1 with an error text.
    qint64 writeData(const char* data, qint64 size) override
    {
        const qint64 n = std::min(size, room_ - taken.size());
        if (n <= 0) {
            setErrorString(QStringLiteral("device full"));
            return -1;
        }
        taken.append(data, n);
        return n;
    }

private:
    qint64 room_;
};

const QString kSaveFailed = QStringLiteral("Ошибка сохранения данных. Данные не сохранены.");

// One file of the program folder: how to write it with some content, and which notice a failed
// save shows.
struct FileCase {
    const char* name;
    QString file;
    // Returns whether the save succeeded. The version changes the content, so a second save that
    // did get through would show up as different bytes.
    std::function<bool(const QString& folder, Prompter&, Clock&, int version)> save;
    QStringList failureNotice;
};

std::vector<FileCase> Cases()
{
    std::vector<FileCase> cases;
    cases.push_back({"settings", QStringLiteral("Posl.tv9"),
                     [](const QString& folder, Prompter& p, Clock& c, int version) {
                         // A new workstation is built on the folder for each save, so no state in
                         // memory carries over from version 1 to version 2.
                         Workstation ws(folder, p, c);
                         ws.settings.setInteger(SettingId::Value_IDZav, version);
                         ws.settings.setText(SettingId::Edit_Name_Zavd, QStringLiteral("Заведение %1").arg(version));
                         return SaveSettings(ws, false, {});
                     },
                     {kSaveFailed}});
    // The hall and the history are saved through the workstation's steps: the files themselves
    // tell nobody, the steps tell the user.
    cases.push_back({"hall state", QStringLiteral("Stol.tv9"),
                     [](const QString& folder, Prompter& p, Clock& c, int version) {
                         Workstation ws(folder, p, c);
                         // Version 1 fills 40 tables and version 2 fills 80, so the second save
                         // has more to write as well as different text.
                         for (int t = 0; t < 40 * version; ++t)
                             ws.hall[static_cast<std::size_t>(t)].Prim = QStringLiteral("стол %1 версия %2").arg(t).arg(version);
                         // The flag doubles as the result: the step is expected to clear it after
                         // a successful write and to leave it set after a failure, so that the
                         // data still counts as unsaved.
                         ws.HallDirty = true;
                         ws.closing = true;
                         WorkstationSteps().SaveHallState(ws);
                         return !ws.HallDirty;
                     },
                     {kSaveFailed}});
    cases.push_back({"history", QStringLiteral("Istr.tv9"),
                     [](const QString& folder, Prompter& p, Clock& c, int version) {
                         Workstation ws(folder, p, c);
                         ws.settings.setFlag(SettingId::CheckBox_IstorZakz, true);
                         ws.settings.setInteger(SettingId::SpinEdit_IstorZakz, 5);
                         // 30 day closes for version 1 and 60 for version 2, spread over three
                         // days by i % 3, with names that also depend on the version.
                         for (int i = 0; i < 30 * version; ++i) {
                             AListZDen z;
                             z.KasDen = static_cast<std::int32_t>(kNow) - i % 3;
                             z.VremZkr = kNow - i * 0.01;
                             z.Zakril = QStringLiteral("Админ %1").arg(i * version);
                             ws.history.dayCloses.push_back(z);
                         }
                         ws.HistoryDirty = true;
                         WorkstationSteps().SaveHistory(ws);
                         return !ws.HistoryDirty;
                     },
                     {kSaveFailed}});
    // Writes directly, without a workstation or a prompter, so a failure shows in the return value
    // alone and the expected list of notices is empty.
    cases.push_back({"database login", QStringLiteral("dblogin.json"),
                     [](const QString& folder, Prompter&, Clock&, int version) {
                         return WriteDbCredentials(folder, {QStringLiteral("user%1").arg(version),
                                                            QString(100 * version, QLatin1Char('p'))});
                     },
                     {}});
    return cases;
}

}  // namespace

TEST(FullDisk, EveryRewrittenFileKeepsItsOldBytesAndTheSaveFails)
{
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.name);
        SmallDisk disk;
        if (!disk.mounted())
            GTEST_SKIP() << "no right to mount a small disk here";
        ScriptedPrompter prompter;
        Clock clock;
        clock.setFixed(kNow);
        // The first save has to succeed while there is room: it creates the file that the failing
        // save must preserve, and it shows that the save itself works.
        ASSERT_TRUE(c.save(disk.path(), prompter, clock, 1));
        const QByteArray before = ReadWholeFile(disk.filePath(c.file));
        ASSERT_FALSE(before.isEmpty());
        ASSERT_TRUE(disk.fill());

        EXPECT_FALSE(c.save(disk.path(), prompter, clock, 2));
        // The prompter served both saves, so this also proves that the successful one showed no
        // notice.
        EXPECT_EQ(prompter.texts(), c.failureNotice);
        EXPECT_EQ(ReadWholeFile(disk.filePath(c.file)), before);
        // No temporary file is left to take the space.
        QStringList left = QDir(disk.path()).entryList(QDir::Files | QDir::Hidden);
        // The file that takes up the space is expected; it is removed from the list so that the
        // comparison names the saved file alone. Hidden files are listed too, so a leftover
        // temporary file with a leading dot would be found.
        left.removeAll(QStringLiteral("filler"));
        EXPECT_EQ(left, QStringList{c.file});
    }
}

TEST(FullDisk, LogAppendLeavesNoPartOfTheRecord)
{
    SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "no right to mount a small disk here";
    // Sixteen records of 256 bytes: the log ends at a page boundary, so the next record needs a
    // new page of the disk.
    QByteArray log;
    // The 239 bytes of text plus 17 bytes that the encoding adds make 256. If the record layout
    // changes, this number has to follow, and the size check below catches it.
    for (int i = 0; i < 16; ++i)
        log += EncodeLogRecord({kNow, 5, QByteArray(239, 'a')});
    ASSERT_EQ(log.size(), 4096);
    ASSERT_TRUE(WriteFileSafely(disk.filePath(QStringLiteral("log.tv9")), log));
    ASSERT_TRUE(disk.fill());
    Clock clock;
    clock.setFixed(kNow);
    EXPECT_FALSE(WriteOperationLog(disk.path(), {.enabled = true, .keepDays = 7}, clock, 19, false, 0,
                                   QStringLiteral("запись")));
    // The whole old log must be unchanged, so neither a partial record at its end nor a shortened
    // file would pass.
    EXPECT_EQ(ReadWholeFile(disk.filePath(QStringLiteral("log.tv9"))), log);
}

TEST(FullDisk, WriteWholeReportsADeviceThatTakesOnlyPart)
{
    // The data is 100 bytes long, so 99 and 100 are the two sides of the limit; 10 stands for a
    // write that starts well and then stops.
    struct Case {
        qint64 room;
        bool written;
    } cases[] = {{0, false}, {10, false}, {99, false}, {100, true}, {1000, true}};
    const QByteArray data(100, 'd');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        FailingDevice device(c.room);
        QString error;
        EXPECT_EQ(WriteWhole(device, data, &error), c.written);
        // The error text is set exactly when the write fails, so a caller may show it without
        // checking further.
        EXPECT_EQ(error.isEmpty(), c.written);
        if (c.written) {
            EXPECT_EQ(device.taken, data);
        }
    }
}

namespace {

using test::ToolRun;

// Adds a check that the process ended by itself, since its exit code means little otherwise. The
// qualified call inside is needed: without test:: the function would call itself.
ToolRun RunTool(const QStringList& args)
{
    ToolRun run = test::RunTool(args);
    EXPECT_TRUE(run.finished);
    return run;
}

}  // namespace

TEST(FullDisk, ToolWritesThatFailExitWithThreeAndKeepTheOldFile)
{
    // An empty JSON object is enough input for all three kinds. It lies in a directory of its own,
    // so filling the small disk does not touch it.
    QTemporaryDir in;
    ASSERT_TRUE(in.isValid());
    const QString json = QDir(in.path()).filePath(QStringLiteral("empty.json"));
    {
        // The inner block closes the file, and so flushes it, before the tool reads it as a
        // separate process.
        QFile f(json);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{}");
    }
    for (const char* kind : {"settings", "hall", "history"}) {
        SCOPED_TRACE(kind);
        SmallDisk disk;
        if (!disk.mounted())
            GTEST_SKIP() << "no right to mount a small disk here";
        const QString out = disk.filePath(QStringLiteral("out.tv9"));
        // With room, the same command works: the failure below is the disk's.
        ASSERT_EQ(RunTool({QStringLiteral("write"), QString::fromLatin1(kind), json, out}).exitCode, 0);
        const QByteArray before = ReadWholeFile(out);
        ASSERT_FALSE(before.isEmpty());
        ASSERT_TRUE(disk.fill());
        const ToolRun run = RunTool({QStringLiteral("write"), QString::fromLatin1(kind), json, out});
        // 3 is the tool's code for output that was not written, which lets a calling script tell
        // it from a usage error (1) or missing input (2).
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_TRUE(run.err.contains("cannot write")) << run.err.constData();
        EXPECT_EQ(ReadWholeFile(out), before);
    }
}

TEST(Tool, HelpListsTheExitCodes)
{
    // Scripts depend on these numbers, so the help text is checked for each code from 0 to 6,
    // spacing included.
    const ToolRun run = RunTool({QStringLiteral("help")});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* line : {"  0  done", "  1  usage error", "  2  input missing", "  3  output not written",
                             "  4  database", "  5  pack: input not compressible", "  6  db check"})
        EXPECT_TRUE(run.out.contains(line)) << line;
}
