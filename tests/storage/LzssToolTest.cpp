// tavlo-tool pack / unpack, run as the real program.
#include "storage/Lzss.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tavlo;

namespace {

// gtest builds a new fixture object for each test, so dir_ is a fresh folder each time and is
// removed with the fixture. Tests name files by short names that Path resolves inside it, and the
// tool gets full paths, so its working directory does not matter.
class PackToolTest : public ::testing::Test {
protected:
    using Result = test::ToolRun;

    Result Tool(const QStringList& args)
    {
        // The checks below are EXPECT because ASSERT can't be used in a function that returns a
        // value. A crash or a hang is recorded as a failure, and the caller still gets the run to
        // compare.
        const Result run = test::RunTool(args);
        EXPECT_TRUE(run.finished);
        EXPECT_TRUE(run.normalExit);
        return run;
    }

    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    // An ASSERT here leaves this helper, not the calling test. The file is closed when f goes out
    // of scope, so the data is flushed before the tool is started.
    void Write(const char* name, const QByteArray& data)
    {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }

    // The marker keeps a file that can't be opened from passing for an empty one.
    QByteArray Read(const char* name) const
    {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir_;
};

// The table number runs from 0 to 16 and starts again, and a line is about 40 bytes. Repeats are
// therefore close enough even for the smallest window, that of level 5.
QByteArray Sample()
{
    QByteArray b;
    for (int i = 0; i < 400; ++i)
        b += "Стол " + QByteArray::number(i % 17) + ": чай, кофе, пирог\n";
    return b;
}

}  // namespace

TEST_F(PackToolTest, PackThenUnpackGivesTheFileBack)
{
    const QByteArray data = Sample();
    Write("in", data);
    // These levels give the three window sizes: 13 bits at 1, 14 at 4 and 10 at 5.
    for (int level : {1, 4, 5}) {
        SCOPED_TRACE(level);
        ASSERT_EQ(Tool({"pack", "--level", QString::number(level), Path("in"), Path("packed")}).exitCode, 0);
        // The packed file must be the bare codec stream, with nothing added by the tool.
        EXPECT_EQ(Read("packed"), lzss::Compress(data, level).value());
        ASSERT_EQ(Tool({"unpack", Path("packed"), Path("out")}).exitCode, 0);
        EXPECT_EQ(Read("out"), data);
    }
    ASSERT_EQ(Tool({"pack", Path("in"), Path("default")}).exitCode, 0);
    EXPECT_EQ(Read("default"), lzss::Compress(data, 4).value());
}

// Failures leave OUT as it was and explain themselves in one line.
TEST_F(PackToolTest, FailuresExitWithTheirCodeAndKeepOut)
{
    Write("small", QByteArray(31, 'a'));
    QByteArray damaged = lzss::Compress(Sample()).value();
    // The tokens end inside the last 4 bytes of a stream, so losing 12 bytes always loses tokens.
    damaged.chop(12);
    Write("damaged", damaged);
    Write("plain", Sample());
    Write("packed", lzss::Compress(Sample()).value());

    struct Case {
        const char* name;
        QStringList args;
        // 1 is a bad command line, 2 an input that can't be read or decoded, 3 an output that
        // can't be written, 5 data that would not shrink.
        int exitCode;
    } cases[] = {
        {"not compressible", {"pack", Path("small"), Path("out")}, 5},
        {"missing input to pack", {"pack", Path("nothing"), Path("out")}, 2},
        {"missing input to unpack", {"unpack", Path("nothing"), Path("out")}, 2},
        {"damaged stream", {"unpack", Path("damaged"), Path("out")}, 2},
        {"not a stream at all", {"unpack", Path("plain"), Path("out")}, 2},
        {"level above the range", {"pack", "--level", "9", Path("plain"), Path("out")}, 1},
        {"level 0", {"pack", "--level", "0", Path("plain"), Path("out")}, 1},
        {"negative level", {"pack", "--level", "-1", Path("plain"), Path("out")}, 1},
        {"level 6", {"pack", "--level", "6", Path("plain"), Path("out")}, 1},
        {"level not a number", {"pack", "--level", "x", Path("plain"), Path("out")}, 1},
        {"level missing", {"pack", Path("plain"), Path("out"), "--level"}, 1},
        {"too many files", {"pack", Path("plain"), Path("out"), Path("more")}, 1},
        {"unknown command", {"squeeze", Path("plain"), Path("out")}, 1},
        {"output folder missing", {"pack", Path("plain"), Path("no/such/folder/out")}, 3},
        {"unpack output folder missing", {"unpack", Path("packed"), Path("no/such/folder/out")}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written again for each case, so one that spoils the file does not fail those after it.
        Write("out", "keep me");
        const Result r = Tool(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.constData();
        EXPECT_EQ(Read("out"), QByteArray("keep me"));
    }
}
