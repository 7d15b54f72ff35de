// Printing on a queue by name: the paths that fail before the print system is reached, and a
// machine without the print system's commands. The queue itself is tried in tests/integration.
#include "documents/Printers.h"

#include <QPageSize>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavlo {
namespace {

QPageLayout A4() { return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10)); }

struct Attempt {
    PrintOutcome outcome;
    bool painted = false;
};

Attempt Try(const QString& queue, const QPageLayout& layout = A4()) {
    Attempt a;
    a.outcome = PrintOnQueue(queue, 1, layout, [&](QPagedPaintDevice&) { a.painted = true; });
    return a;
}

// Names no queue can have; an option-like name must never reach a command line.
TEST(PrintOnQueue, RefusesNamesNoQueueCanHaveWithoutDrawing) {
    const QString names[] = {"", "-dTavloPDF", "Kitchen 1", "a/b", "a#b", "a\"b", "a'b", "a\\b",
                             "a?b", "tab\tname", "new\nline", QString(128, 'x')};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        Attempt a = Try(name);
        EXPECT_FALSE(a.outcome.ok);
        EXPECT_EQ(a.outcome.printer, name);
        EXPECT_FALSE(a.outcome.reason.isEmpty());
        if (!name.isEmpty()) {
            EXPECT_TRUE(a.outcome.reason.contains(name));
        }
        EXPECT_FALSE(a.painted);
    }
}

TEST(PrintOnQueue, RefusesAnInvalidPageLayoutWithoutDrawing) {
    Attempt a = Try("Kitchen", QPageLayout());
    EXPECT_FALSE(a.outcome.ok);
    EXPECT_EQ(a.outcome.printer, "Kitchen");
    EXPECT_FALSE(a.outcome.reason.isEmpty());
    EXPECT_FALSE(a.painted);
}

// A machine without the print system: no command to ask. Nothing is drawn, nothing counts as sent.
class WithoutPrintSystem : public ::testing::Test {
protected:
    void SetUp() override {
        savedPath_ = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(emptyDir_.path()));
    }
    void TearDown() override { qputenv("PATH", savedPath_); }

private:
    QTemporaryDir emptyDir_;
    QByteArray savedPath_;
};

TEST_F(WithoutPrintSystem, NothingIsListedAndPrintingFailsWithAReason) {
    EXPECT_TRUE(PrinterQueues().isEmpty());
    EXPECT_TRUE(DefaultPrinterQueue().isEmpty());
    Attempt a = Try("TavloPDF");
    EXPECT_FALSE(a.outcome.ok);
    EXPECT_EQ(a.outcome.printer, "TavloPDF");
    EXPECT_FALSE(a.outcome.reason.isEmpty());
    EXPECT_FALSE(a.painted);
}

}  // namespace
}  // namespace tavlo
