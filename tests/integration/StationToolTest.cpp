// "tavlo-tool station" as a process: random input and end of input, and one station per folder.
#include "support/ToolRun.h"

#include "app/Workstation.h"
#include "model/Catalogue.h"
#include "platform/Prompts.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

using namespace tavlo;
using namespace tavlo::test;

namespace {

// A program folder with a one-dish menu (dish 101), as the program left it.
void PrepareFolder(const QString& home)
{
    ScriptedPrompter prompter;
    Clock clock;
    Workstation ws(home, prompter, clock);
    AListBl dish = ClearDish(false);
    dish.ID = 101;
    dish.Naim_Bl = dish.Naim_nBl = QStringLiteral("Борщ");
    dish.Cena = 100;
    AListTip soups;
    soups.ID = 1;
    soups.Naim_Tip = QStringLiteral("Супы");
    soups.Bludi = {dish};
    ws.refs.AListTip = {soups};
    // The tool is a separate process and learns of the dish only through the files saved here;
    // "add 101" relies on them.
    ASSERT_TRUE(SaveSettings(ws, false));
}

// An environment whose home, data, config and temporary folders all lie in `sandbox`, so that
// anything the tool writes outside its program folder shows up there.
QProcessEnvironment SandboxEnvironment(const QString& sandbox)
{
    // Starts from the real environment so that the tool still finds what it needs to run, such as
    // its libraries.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), sandbox);
    env.insert(QStringLiteral("XDG_DATA_HOME"), sandbox + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), sandbox + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), sandbox + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), sandbox + QStringLiteral("/runtime"));
    // The variable does not create the folder; the test with random input makes it before the run.
    env.insert(QStringLiteral("TMPDIR"), sandbox + QStringLiteral("/tmp"));
    // Leaves --home as the one setting that names the program folder.
    env.remove(QStringLiteral("TAVLO_HOME"));
    return env;
}

QStringList FilesOutside(const QString& sandbox, const QString& home)
{
    QStringList found;
    // Hidden files have to be asked for, or a dot file would go unnoticed. Folders are not
    // reported, so empty ones do not count as a trace.
    QDirIterator it(sandbox, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        // The slash keeps a sibling whose name merely begins like the home folder from passing as
        // inside it.
        if (!f.startsWith(home + QLatin1Char('/')))
            found << f;
    }
    return found;
}

// Builds lines of junk and half-valid commands from a fixed seed. The result holds exactly `lines`
// newlines, which the caller needs to count the answers.
QByteArray RandomInput(std::uint32_t seed, int lines)
{
    std::mt19937 rng(seed);
    // Gives 0 to n - 1, so n must be at least 1.
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    // "quit" is left out, because the station has to read on to the end of the input.
    const char* words[] = {"open", "add", "qty", "del", "note", "answer", "notices", "dump", "clock-offset",
                           "send", "pass", "yes", "cancel", "1", "2", "3", "-1", "+1", "0,5", "\"", "\"x y\"", "101"};
    QByteArray input;
    for (int i = 0; i < lines; ++i) {
        // Values 3 to 5 fall to the default, so about half of the lines are made of command words;
        // the rest are empty, overlong or raw bytes.
        switch (pick(6)) {
        case 0:
            break;
        case 1:
            input.append(QByteArray(pick(3000) + 1, 'z'));
            break;
        case 2:
            // Draws 1 to 30 bytes. A newline among them is dropped, as it would split the line and
            // upset the count.
            for (int b = pick(30); b >= 0; --b) {
                const char c = static_cast<char>(pick(256));
                if (c != '\n')
                    input.append(c);
            }
            break;
        default:
            // Picks 1 to 5 words. One time in five the space is missing, which glues neighbours
            // together, as in "add101".
            for (int w = pick(5); w >= 0; --w)
                input.append(words[pick(static_cast<int>(std::size(words)))]).append(pick(5) ? " " : "");
            break;
        }
        // About one line in ten ends in the Windows manner.
        input.append(pick(10) ? "\n" : "\r\n");
    }
    return input;
}

}  // namespace

TEST(StationTool, RandomInputThenEndOfInputShutsDownInsideItsFolder)
{
    QTemporaryDir sandbox;
    ASSERT_TRUE(sandbox.isValid());
    const QString home = sandbox.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(sandbox.filePath(QStringLiteral("tmp"))));
    ASSERT_TRUE(QDir().mkpath(home));
    PrepareFolder(home);
    // Whatever state the random lines leave behind, these three put a dish into a known slot and
    // show it.
    const QByteArray input = RandomInput(7, 2000) + "open 1 1\nadd 101\ndump\n";
    const ToolRun run = RunTool({QStringLiteral("station"), QStringLiteral("--home"), home}, input,
                                SandboxEnvironment(sandbox.path()));
    ASSERT_TRUE(run.finished) << run.err.constData();
    ASSERT_TRUE(run.normalExit) << run.err.constData();
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();

    const QList<QByteArray> answers = run.out.split('\n');
    // 2000 random lines and 3 fixed ones give 2003 answers; splitting after the last newline adds
    // one empty piece.
    ASSERT_EQ(answers.size(), 2004) << "one answer a line, and the last line ended";
    EXPECT_TRUE(answers.last().isEmpty());
    // Stops before that empty piece. Refused commands must answer too, with a JSON object whose
    // "ok" is a boolean.
    for (qsizetype i = 0; i + 1 < answers.size(); ++i) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(answers[i], &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << i << ": " << answers[i].constData();
        ASSERT_TRUE(doc.object().value(QStringLiteral("ok")).isBool()) << answers[i].constData();
    }
    // The last piece is empty, so the answer to "dump" is the one before it.
    const QJsonObject dump = QJsonDocument::fromJson(answers[answers.size() - 2]).object();
    EXPECT_TRUE(dump.value(QStringLiteral("ok")).toBool());
    EXPECT_FALSE(dump.value(QStringLiteral("orders")).toArray().isEmpty());
    // The shutdown saved the settings and the hall state, as the program does.
    EXPECT_TRUE(QFileInfo::exists(home + QStringLiteral("/Posl.tv9")));
    EXPECT_TRUE(QFileInfo::exists(home + QStringLiteral("/Stol.tv9")));
    EXPECT_EQ(FilesOutside(sandbox.path(), home), QStringList());
}

// The first station stays up while the second tries the same folder, then leaves so that a third
// can show the folder is released.
TEST(StationTool, SecondStationOnTheSameFolderIsRefused)
{
    QTemporaryDir sandbox;
    ASSERT_TRUE(sandbox.isValid());
    const QString home = sandbox.filePath(QStringLiteral("home"));
    QProcess first;
    first.setProcessEnvironment(SandboxEnvironment(sandbox.path()));
    first.start(ToolPath(), {QStringLiteral("station"), QStringLiteral("--home"), home});
    ASSERT_TRUE(first.waitForStarted(120000));
    // Its first answer says it is up and holds the folder.
    first.write("notices\n");
    // Data may arrive in pieces, so this waits for a whole line. Each wait has two minutes, and a
    // timeout ends the test with the station's error output.
    while (!first.canReadLine())
        ASSERT_TRUE(first.waitForReadyRead(120000)) << first.readAllStandardError().constData();
    EXPECT_TRUE(QJsonDocument::fromJson(first.readLine()).object().value(QStringLiteral("ok")).toBool());

    const ToolRun second = RunTool({QStringLiteral("station"), QStringLiteral("--home"), home}, "dump\n",
                                   SandboxEnvironment(sandbox.path()));
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 8) << "the folder is in use";
    // Its input held a "dump", so any output would mean that the command was carried out.
    EXPECT_TRUE(second.out.isEmpty()) << "no command was run";
    EXPECT_TRUE(second.err.contains("in use")) << second.err.constData();

    first.write("quit\n");
    first.closeWriteChannel();
    // The third run must not start before this process is gone, or it would be refused like the
    // second.
    ASSERT_TRUE(first.waitForFinished(120000));
    EXPECT_EQ(first.exitCode(), 0);
    // Once the first has gone the folder is free again.
    const ToolRun third = RunTool({QStringLiteral("station"), QStringLiteral("--home"), home}, "dump\n",
                                  SandboxEnvironment(sandbox.path()));
    // No "quit" was sent this time: the end of input alone also gives a normal exit.
    EXPECT_EQ(third.exitCode, 0) << third.err.constData();
}
