// Printing on the test print queues by name (scripts/printer-up: a private print server with PDF
// queues writing into TAVLO_TEST_PRINTER_OUT; the spare queue is the one tests may stop, since
// other tests print on the first at the same time). Skipped without them.
#include "documents/Printers.h"

#include <QDir>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace tavlo {
namespace {

QString PrintTool(const QString& program, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C");
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QPageLayout A5() { return QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10)); }

class PrinterQueue : public ::testing::Test {
protected:
    void SetUp() override {
        queue_ = qEnvironmentVariable("TAVLO_TEST_PRINTER");
        spare_ = qEnvironmentVariable("TAVLO_TEST_PRINTER_SPARE");
        out_ = qEnvironmentVariable("TAVLO_TEST_PRINTER_OUT");
        if (queue_.isEmpty() || spare_.isEmpty() || out_.isEmpty()) GTEST_SKIP() << "no test print queue (scripts/printer-up)";
    }

    static int JobCount(const QString& queue) { return PrintTool("lpstat", {"-W", "all", "-o", queue}).count('\n'); }
    // The print server works on its own; the test waits for the queue to have nothing left to do.
    bool WaitIdle() const {
        return QTest::qWaitFor([&] { return PrintTool("lpstat", {"-W", "not-completed", "-o", queue_}).trimmed().isEmpty(); },
                               120000);
    }
    QSet<QString> Pdfs() const {
        const QStringList names = QDir(out_).entryList({"*.pdf"}, QDir::Files);
        return QSet<QString>(names.begin(), names.end());
    }

    QString queue_;
    QString spare_;
    QString out_;
};

TEST_F(PrinterQueue, IsListedAndIsTheDefault) {
    EXPECT_TRUE(PrinterQueues().contains(queue_));
    EXPECT_EQ(DefaultPrinterQueue(), queue_);
}

TEST_F(PrinterQueue, PrintsEveryPageAndCopyAndTheTextReadsBack) {
    const QSet<QString> before = Pdfs();
    const QStringList pages = {QString::fromUtf8("Счёт № 17: Борщ украинский"),
                               QString::fromUtf8("Страница вторая: Пельмени сибирские")};
    int drawn = 0;
    PrintOutcome o = PrintOnQueue(queue_, 2, A5(), [&](QPagedPaintDevice& device) {
        QPainter p(&device);
        p.setFont(QFont("DejaVu Sans", 14));
        for (int i = 0; i < pages.size(); ++i) {
            if (i > 0) device.newPage();
            p.drawText(QRect(0, 0, p.viewport().width(), p.viewport().height() / 4), Qt::AlignLeft | Qt::AlignTop,
                       pages[i]);
            ++drawn;
        }
    });
    ASSERT_TRUE(o.ok) << o.reason.toStdString();
    EXPECT_EQ(o.printer, queue_);
    EXPECT_EQ(drawn, 2);
    ASSERT_TRUE(WaitIdle());

    // Other tests may print meanwhile: ours is the one new file with our text.
    QStringList ours;
    for (const QString& name : Pdfs() - before) {
        const QString path = QDir(out_).filePath(name);
        if (PrintTool("pdftotext", {"-enc", "UTF-8", path, "-"}).contains(pages[0])) ours << path;
    }
    ASSERT_EQ(ours.size(), 1);
    const QString pdf = ours[0];
    const QString info = PrintTool("pdfinfo", {pdf});
    // Two pages, two copies each, on the paper asked for (A5 is 420 x 595 points).
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+4\\b"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+420 x 595 pts"))) << info.toStdString();
    const QString text = PrintTool("pdftotext", {"-enc", "UTF-8", pdf, "-"});
    for (const QString& page : pages) EXPECT_EQ(text.count(page), 2) << text.toStdString();
}

// A stopped queue would hold the job; one that does not accept refuses it. Neither counts as
// printed, the printer is named, and no job is left waiting.
TEST_F(PrinterQueue, StoppedOrRejectingQueueFailsAndTakesNoJob) {
    struct Case {
        const char* stop;
        const char* start;
    };
    const Case cases[] = {{"cupsdisable", "cupsenable"}, {"cupsreject", "cupsaccept"}};
    // The spare queue outlives this test: it is started again however the test ends.
    struct Restart {
        QString queue;
        ~Restart() {
            PrintTool("cupsenable", {queue});
            PrintTool("cupsaccept", {queue});
        }
    } restart{spare_};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stop);
        PrintTool(c.stop, {spare_});
        const int jobs = JobCount(spare_);
        bool drawn = false;
        PrintOutcome o = PrintOnQueue(spare_, 1, A5(), [&](QPagedPaintDevice& d) {
            drawn = true;
            QPainter p(&d);
            p.drawText(10, 10, "x");
        });
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.printer, spare_);
        EXPECT_TRUE(o.reason.contains(spare_)) << o.reason.toStdString();
        EXPECT_FALSE(drawn);
        EXPECT_EQ(JobCount(spare_), jobs);
        PrintTool(c.start, {spare_});
    }
}

TEST_F(PrinterQueue, UnknownQueueFailsNamingIt) {
    PrintOutcome o = PrintOnQueue("TavloNoSuchQueue", 1, A5(), [](QPagedPaintDevice& d) {
        QPainter p(&d);
        p.drawText(10, 10, "x");
    });
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.printer, "TavloNoSuchQueue");
    EXPECT_TRUE(o.reason.contains("TavloNoSuchQueue"));
    EXPECT_TRUE(PrintTool("lpstat", {"-W", "all", "-o", "TavloNoSuchQueue"}).trimmed().isEmpty());
}

}  // namespace
}  // namespace tavlo
