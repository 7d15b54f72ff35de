// Where a report goes: the preview, or the report printer with the preview when printing fails.
// The renderer here draws the report's variables as lines of text and prints them for real on
// the print queue by name; the printing case that needs a queue runs with scripts/printer-up.
#include "reports/ReportOutput.h"

#include <QPageSize>
#include <QPainter>
#include <gtest/gtest.h>
#include <stdexcept>

namespace tavlo {
namespace {

class TextRenderer : public ReportRenderer {
public:
    bool throwOnPrint = false;
    int previews = 0;
    std::vector<int> copies;

    void Preview(const ReportOutput&) override { ++previews; }
    PrintOutcome Print(const ReportOutput& report, const QString& printer, int n) override {
        copies.push_back(n);
        if (throwOnPrint) throw std::runtime_error("template damaged");
        QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10));
        return PrintOnQueue(printer, n, layout, [&](QPagedPaintDevice& d) {
            QPainter p(&d);
            int y = 100;
            for (const ReportVariable& v : report.variables) p.drawText(100, y += 100, v.name + ": " + v.value);
        });
    }
};

TEST(DeliverReport, GoesWhereAskedAndFallsBackToThePreview) {
    const QString queue = qEnvironmentVariable("TAVLO_TEST_PRINTER");
    struct Case {
        const char* name;
        ReportTarget target;
        QString printer;
        bool throws;
        bool printed;
        bool tried;
    };
    const Case cases[] = {
        {"screen", ReportTarget::Screen, queue, false, false, false},
        {"printer not there", ReportTarget::Printer, "TavloNoSuchQueue", false, false, true},
        {"no printer chosen", ReportTarget::Printer, "", false, false, true},
        {"drawing fails", ReportTarget::Printer, queue, true, false, true},
        {"printer", ReportTarget::Printer, queue, false, true, true},
    };
    const ReportOutput report{"frxReport_VseZakz", "Все заказы", {{"Zakr", "Все заказы"}}, {}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.printed && queue.isEmpty()) {
            std::cout << "no test print queue (scripts/printer-up): printing case left out\n";
            continue;
        }
        TextRenderer r;
        r.throwOnPrint = c.throws;
        int beeps = 0;
        ReportDelivery d = DeliverReport(report, c.target, c.printer, r, [&] { ++beeps; });
        EXPECT_EQ(d.printed, c.printed) << d.print.reason.toStdString();
        EXPECT_EQ(d.previewed, !c.printed);
        EXPECT_EQ(r.previews, c.printed ? 0 : 1);
        EXPECT_EQ(r.copies, c.tried ? std::vector<int>{1} : std::vector<int>{});
        if (c.tried && !c.printed) {
            EXPECT_FALSE(d.print.reason.isEmpty());
        }
        EXPECT_EQ(beeps, 1);
    }
}

}  // namespace
}  // namespace tavlo
