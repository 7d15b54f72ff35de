// tavlo-tool render run as a process: outputs, broken templates, missing inputs.
#include "DocTestSupport.h"
#include "support/ToolRun.h"

#include <QDir>
#include <QFile>

using namespace tavlo;
using namespace tavlo::test;

namespace {

// Runs the tool's render command on small files in a temporary directory, then checks its exit
// code, its error output and the files it leaves. The fixture writes a good template and good data
// before each test; tests add their own inputs beside them and send outputs to the same place. A
// failed assertion in Write ends only Write, not its caller, so a test may run on with a file
// missing.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

const char* kTemplate = "page roll58\nband title\n  text \"[Name_Zavd]\"\nband data Chek\n  row\n"
                        "  cell w=70% \"[Chek.nam_bludo]\"\n  cell w=30% right \"[Chek.kol_bludo]\"\n";
// One quantity is a JSON string and the other a JSON number; both must print the same way.
const char* kData = R"({"variables": {"Name_Zavd": "Кафе «Ёлка»"},
  "datasets": {"Chek": [{"nam_bludo": "Пельмени", "kol_bludo": "2"}, {"nam_bludo": "Квас", "kol_bludo": 1}]}})";

class RenderTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        Write(path("t.tpl"), kTemplate);
        Write(path("d.json"), kData);
    }
    QString path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
    // Each test gets a new fixture object and so a new directory, which is deleted with its
    // contents when the object is destroyed. No test sees another's outputs.
    QTemporaryDir dir_;
};

TEST_F(RenderTool, WritesEachOutputFormat)
{
    struct Case {
        const char* option;
        const char* file;
    } cases[] = {{"--pdf", "o.pdf"}, {"--csv", "o.csv"}, {"--xlsx", "o.xlsx"}, {"--html", "o.html"}, {"--text", "o.txt"}};
    for (const Case& c : cases) {
        const ToolRun run = RunTool({QStringLiteral("render"), path("t.tpl"), path("d.json"), QString::fromUtf8(c.option), path(c.file)});
        // An exit code means something only once the process has ended, so this check comes first
        // and stops the test.
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << c.option << run.err.toStdString();
        EXPECT_TRUE(QFile::exists(path(c.file))) << c.option;
    }
    const QString pdf = PdfText(path("o.pdf"));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Кафе «Ёлка»"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("Пельмени +2"))));
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("Квас +1"))));
    QFile csv(path("o.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The first three bytes are skipped and not compared. Fields are joined by semicolons, lines
    // end with CR LF, and the title forms a line of one field.
    EXPECT_EQ(QString::fromUtf8(csv.readAll().mid(3)), QStringLiteral("Кафе «Ёлка»\r\nПельмени;2\r\nКвас;1\r\n"));
}

TEST_F(RenderTool, RendersABuiltInTemplateByName)
{
    Write(path("r.json"), R"({"variables": {"Name_Zavd": "Бистро", "obschay_cena": "777,00"}})");
    // The template argument is a bare name, not a path into the directory. The data has no data
    // sets, so the receipt must also render without them.
    const ToolRun run = RunTool({QStringLiteral("render"), QStringLiteral("receipt"), path("r.json"), QStringLiteral("--pdf"), path("r.pdf")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString pdf = PdfText(path("r.pdf"));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Бистро")));
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("К оплате +777,00"))));
}

TEST_F(RenderTool, FailuresGiveTheirExitCodeAndWriteNothing)
{
    Write(path("broken.tpl"), "band title\n  text \"ok\"\n  text \"[unclosed\"\n");
    Write(path("bad.json"), "{not json");
    // Code 1 stands for a wrong command line, 2 for a template or data file that can't be used,
    // and 3 for an output that can't be written. The error text must name the culprit; for the
    // broken template that is "3", the line with the unclosed bracket.
    struct Case {
        const char* what;
        QStringList args;
        int code;
        const char* says;
    } cases[] = {
        {"broken template", {path("broken.tpl"), path("d.json"), QStringLiteral("--pdf"), path("x.pdf")}, 2, "3"},
        {"missing template", {path("none.tpl"), path("d.json"), QStringLiteral("--pdf"), path("x.pdf")}, 2, "none.tpl"},
        {"bad data", {path("t.tpl"), path("bad.json"), QStringLiteral("--pdf"), path("x.pdf")}, 2, "bad.json"},
        {"missing data", {path("t.tpl"), path("none.json"), QStringLiteral("--pdf"), path("x.pdf")}, 2, "none.json"},
        {"unknown output", {path("t.tpl"), path("d.json"), QStringLiteral("--doc"), path("x.pdf")}, 1, "--doc"},
        {"no output", {path("t.tpl"), path("d.json")}, 1, "usage"},
        {"unwritable output", {path("t.tpl"), path("d.json"), QStringLiteral("--csv"), path("no/such/x.csv")}, 3, "x.csv"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool(QStringList{QStringLiteral("render")} + c.args);
        ASSERT_TRUE(run.finished) << c.what;
        EXPECT_EQ(run.exitCode, c.code) << c.what << run.err.toStdString();
        EXPECT_TRUE(QString::fromLocal8Bit(run.err).contains(QString::fromUtf8(c.says))) << c.what << run.err.toStdString();
        // Nothing removes x.pdf between cases, so a file left by one case makes the later ones
        // fail too.
        EXPECT_FALSE(QFile::exists(path("x.pdf"))) << c.what;
    }
}

}  // namespace
