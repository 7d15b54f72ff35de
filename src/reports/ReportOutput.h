#pragma once
// What a built report hands to the document layer, and where it goes: the preview on screen, or
// the report printer without a dialog with the preview as the fallback when printing fails.

#include "documents/Printers.h"
#include "reports/ReportHeader.h"

#include <QString>
#include <functional>
#include <vector>

namespace tavlo {

// A user data set: the template asks for `count` rows and, for each, the text of a field.
struct ReportDataSet {
    QString name;
    int count = 0;
    std::function<QString(const QString& field, int row)> value;
};

struct ReportOutput {
    QString templateName;  // the layout the report is drawn with
    QString reportName;    // also `Zakr`
    ReportVariables variables;
    std::vector<ReportDataSet> dataSets;
    // Printed above the report whatever its template (the training mark); empty: nothing.
    QString notice{};
};

// The document layer: draws the report's template over its variables and data sets.
class ReportRenderer {
public:
    virtual ~ReportRenderer() = default;
    virtual void Preview(const ReportOutput& report) = 0;
    virtual PrintOutcome Print(const ReportOutput& report, const QString& printer, int copies) = 0;
};

enum class ReportTarget { Screen, Printer };  // Print_N / Print_Y

struct ReportDelivery {
    bool printed = false;
    bool previewed = false;
    PrintOutcome print;  // when printing was tried
};

// One copy on the report printer, or the preview; a failed print (also one that throws) shows the
// preview instead. `beep` sounds after either.
ReportDelivery DeliverReport(const ReportOutput& report, ReportTarget target, const QString& reportPrinter,
                             ReportRenderer& renderer, const std::function<void()>& beep = {});

}  // namespace tavlo
