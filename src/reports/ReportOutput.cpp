/*
 * Sends a finished report to the printer or the preview and records what happened.
 */
#include "reports/ReportOutput.h"

#include <exception>

namespace tavlo {

ReportDelivery DeliverReport(const ReportOutput& report, ReportTarget target, const QString& reportPrinter,
                             ReportRenderer& renderer, const std::function<void()>& beep) {
    ReportDelivery d;
    if (target == ReportTarget::Printer) {
        try {
            d.print = renderer.Print(report, reportPrinter, 1);
        } catch (const std::exception& e) {
            // An exception becomes an ordinary failed outcome, keeping its message for the caller.
            d.print = {false, reportPrinter, QString::fromLocal8Bit(e.what())};
        }
        d.printed = d.print.ok;
    }
    // Covers both a screen target and a failed print.
    if (!d.printed) {
        renderer.Preview(report);
        d.previewed = true;
    }
    if (beep) beep();
    return d;
}

}  // namespace tavlo
