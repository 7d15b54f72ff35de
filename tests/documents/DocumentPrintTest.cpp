// Printing filled documents by queue name: runs of receipts with the pause on a timer, failures
// reported with the printer and the reason, the preview opened in their place, and (with the
// test print server of scripts/printer-up) the printed text read back.
#include "DocTestSupport.h"
#include "support/ToolRun.h"

#include "documents/DocumentPrint.h"
#include "documents/TemplateStore.h"
#include "documents/ui/PreviewPane.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace tavlo;
using namespace tavlo::test;

namespace {

// The sample receipt with its bill number replaced, so that a printed or previewed copy can be
// told from the others by that number.
LaidOutDocument Receipt(const QString& bill)
{
    DocumentData d;
    DocumentDataFromJson(BuiltInSampleData(QStringLiteral("receipt")), QString(), &d, nullptr);
    d.setVariable(QStringLiteral("Nchet"), bill);
    return LayOut(MustParse(BuiltInTemplateText(QStringLiteral("receipt"))), d);
}

// The queues do not exist, so the jobs fail without a printer. A failed job must not stop the run:
// all three outcomes are expected, each with its own printer and reason.
TEST(PrintRun, PausesOnATimerBetweenReceiptsAndReportsEachPrinter)
{
    const QList<PrintJob> jobs = {{Receipt(QStringLiteral("1")), QStringLiteral("TavloNoQueueA"), 1},
                                  {Receipt(QStringLiteral("2")), QStringLiteral("TavloNoQueueB"), 2},
                                  {Receipt(QStringLiteral("3")), QStringLiteral("TavloNoQueueC"), 1}};
    PrintRun run(jobs, 700);
    QSignalSpy finished(&run, &PrintRun::finished);
    run.start();
    // The first receipt goes at once; the next waits for the pause, the program keeps running.
    ASSERT_EQ(run.outcomes().size(), 1);
    // start() has dealt with the first job before returning. The other two depend on the pause
    // timer, and so on the event loop, which has not turned yet.
    EXPECT_TRUE(run.running());
    EXPECT_TRUE(run.pauseTimer().isActive());
    EXPECT_EQ(run.pauseTimer().interval(), 700);
    EXPECT_EQ(finished.count(), 0);

    // Restarting the timer at zero replaces the 700 ms wait, so the next job goes as soon as
    // events are processed. The loop stops after 1000 turns, so a run that does not finish fails
    // the test instead of hanging it.
    run.pauseTimer().setInterval(0);
    run.pauseTimer().start();
    for (int i = 0; i < 1000 && finished.count() == 0; ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(finished.count(), 1);
    ASSERT_EQ(run.outcomes().size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(run.outcomes()[i].ok);
        // Outcomes come in the order of the jobs, so index i means the same receipt in both lists.
        EXPECT_EQ(run.outcomes()[i].printer, jobs[i].queue);
        EXPECT_FALSE(run.outcomes()[i].reason.isEmpty());
    }
}

// With a pause of 0 or 50 the whole run happens inside start(): both outcomes and the finished
// signal are there when it returns. The spy must therefore be connected before start() is called.
TEST(PrintRun, ShortPausesAreNotWaitedFor)
{
    for (int pause : {0, 50}) {
        PrintRun run({{Receipt(QStringLiteral("1")), QStringLiteral("TavloNoQueueA"), 1},
                      {Receipt(QStringLiteral("2")), QStringLiteral("TavloNoQueueB"), 1}},
                     pause);
        QSignalSpy finished(&run, &PrintRun::finished);
        run.start();
        EXPECT_EQ(run.outcomes().size(), 2) << pause;
        EXPECT_EQ(finished.count(), 1) << pause;
        EXPECT_FALSE(run.pauseTimer().isActive());
    }
}

// PrintOrPreview hands the window back through its last argument, which stays null unless a
// preview was opened.
TEST(PrintOrPreview, FailureOpensThePreviewNamingThePrinter)
{
    PreviewWindow* preview = nullptr;
    const PrintOutcome outcome = PrintOrPreview(Receipt(QStringLiteral("77")), QStringLiteral("TavloNoSuchQueue"), 1, nullptr, &preview);
    EXPECT_FALSE(outcome.ok);
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_TRUE(preview->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_TRUE(preview->pane()->statusLabel()->isVisibleTo(preview));
    EXPECT_TRUE(preview->pane()->statusLabel()->text().contains(QStringLiteral("TavloNoSuchQueue")));
    EXPECT_EQ(preview->pane()->pageCount(), 1);
    // WA_DeleteOnClose frees the window only when it is closed. This test does not close it, so it
    // deletes the window itself.
    delete preview;
}

// Exit code 7 stands for the failed printer. Zero copies and "--pages 2" give 1 although the same
// unknown printer is named, so a refused argument takes precedence over the printer failure.
TEST(RenderToolPrinting, UnknownPrinterGivesItsExitCodeAndNamesIt)
{
    QTemporaryDir dir;
    QFile data(dir.filePath(QStringLiteral("d.json")));
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.write("{}");
    // Closing writes out the buffered bytes, so the tool finds the complete file when it starts.
    data.close();
    struct Case {
        QStringList args;
        int code;
    } cases[] = {
        {{QStringLiteral("--printer"), QStringLiteral("TavloNoSuchQueue")}, 7},
        {{QStringLiteral("--printer"), QStringLiteral("TavloNoSuchQueue"), QStringLiteral("--copies"), QStringLiteral("2")}, 7},
        {{QStringLiteral("--printer"), QStringLiteral("TavloNoSuchQueue"), QStringLiteral("--copies"), QStringLiteral("0")}, 1},
        {{QStringLiteral("--printer"), QStringLiteral("TavloNoSuchQueue"), QStringLiteral("--pages"), QStringLiteral("2")}, 1},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool(QStringList{QStringLiteral("render"), QStringLiteral("kitchen"), data.fileName()} + c.args);
        EXPECT_EQ(run.exitCode, c.code) << c.args.join(' ').toStdString() << run.err.toStdString();
        if (c.code == 7) {
            EXPECT_TRUE(run.err.contains("TavloNoSuchQueue")) << run.err.toStdString();
        }
    }
}

// With the test print server: the preview's print button and the tool print on the queue, and
// the job's document reads back.
class PrintServer : public ::testing::Test {
protected:
    // Both the queue and its output folder are needed; without either, the skip here also keeps
    // the test body from running. The file list is taken before printing, so files left by earlier
    // runs are not counted as this test's jobs.
    void SetUp() override
    {
        queue_ = qEnvironmentVariable("TAVLO_TEST_PRINTER");
        out_ = qEnvironmentVariable("TAVLO_TEST_PRINTER_OUT");
        if (queue_.isEmpty() || out_.isEmpty())
            GTEST_SKIP() << "no test print queue (scripts/printer-up)";
        before_ = jobs();
    }
    QStringList jobs() const { return QDir(out_).entryList({QStringLiteral("*.pdf")}, QDir::Files); }
    // The job files that appeared since the test began and hold `text`; waits for the print
    // server (an event-loop wait on that condition, not a fixed delay).
    QStringList printedWith(const QString& text)
    {
        QStringList found;
        (void)QTest::qWaitFor([&] {
            found.clear();
            // Names are compared first, so pdftotext runs only for new files. The text is checked
            // as well, because other jobs may land in the same folder.
            for (const QString& name : jobs())
                if (!before_.contains(name) && PdfText(QDir(out_).filePath(name)).contains(text))
                    found << name;
            return !found.isEmpty();
        }, 120000);
        return found;
    }
    QString queue_, out_;
    QStringList before_;
};

TEST_F(PrintServer, PreviewPrintButtonPrintsOnTheChosenQueue)
{
    PreviewWindow preview(Receipt(QStringLiteral("PV-4711")));
    PreviewPane* pane = preview.pane();
    // A combo box that is not editable ignores setCurrentText() for an unknown name, and the click
    // would then go to another queue.
    ASSERT_TRUE(pane->printerBox()->findText(queue_) >= 0);
    pane->printerBox()->setCurrentText(queue_);
    QTest::mouseClick(pane->button(QStringLiteral("print")), Qt::LeftButton);
    // The window is not shown, so isVisibleTo() asks whether the label would appear in the pane. A
    // visible label would carry the failure, hence its text in the message.
    EXPECT_FALSE(pane->statusLabel()->isVisibleTo(pane)) << pane->statusLabel()->text().toStdString();
    EXPECT_EQ(printedWith(QStringLiteral("PV-4711")).size(), 1);
}

TEST_F(PrintServer, ToolPrintsTheTemplateOnTheQueue)
{
    QTemporaryDir dir;
    QFile data(dir.filePath(QStringLiteral("d.json")));
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    // The search later uses only TOOL-9090, which has no space in it, so a line wrapped between
    // words cannot hide it.
    data.write(R"({"variables": {"Naznach": "Чек для кухни TOOL-9090"}})");
    data.close();
    const ToolRun run = RunTool({QStringLiteral("render"), QStringLiteral("kitchen"), data.fileName(), QStringLiteral("--printer"), queue_});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(printedWith(QStringLiteral("TOOL-9090")).size(), 1);
}

}  // namespace
