#pragma once
// The day-close template report: its variables and its four data sets (dishes, responsibilities,
// staff, deleted dishes), built from the records the close took and the close's summary, and a
// renderer that draws it with the day-close template.

#include "cash/DayCloseSheet.h"
#include "documents/Layout.h"
#include "model/Cash.h"
#include "model/Deletions.h"
#include "reports/ReportOutput.h"

#include <functional>
#include <vector>

namespace tavlo {

// One dish of the period: the paid quantity and amount of that dish at that responsibility.
struct DishSalesRow {
    QString name;
    std::uint8_t responsibility = 0;
    std::int32_t station = 0;  // kitchen station (OtvKuh)
    double quantity = 0;
    double amount = 0;
};

// The dishes of the bills among `records` (cash movements left out), largest quantity first.
std::vector<DishSalesRow> DishSales(const std::vector<AListKas>& records, int rounding);
// The bills among `records` by the staff member entered in them, in order of first appearance.
std::vector<StaffSalesRow> StaffSales(const std::vector<AListKas>& records, int rounding);
// The deleted dishes whose deletion time lies from `from` to `to`.
std::vector<AListUdalBl> DeletedInPeriod(const std::vector<AListUdalBl>& deleted, DateTime from, DateTime to);

struct ResponsibilityRow {
    QString name;
    double quantity = 0;
    double amount = 0;
};
// One row per run of equal responsibility and station in responsibility-then-station order;
// with `stationNames` given, a station that has a name is added after " - ".
std::vector<ResponsibilityRow> ResponsibilitySales(std::vector<DishSalesRow> dishes, int rounding,
                                                   const std::function<QString(std::int32_t)>& stationNames);

struct DayCloseReportInput {
    AListZDen close;
    ReportVariables header;  // the common report header
    std::vector<DishSalesRow> dishes;
    std::vector<ResponsibilityRow> responsibilities;
    std::vector<StaffSalesRow> staff;
    std::vector<AListUdalBl> deleted;
    int rounding = 1;
    QString currencySuffix;
};


ReportOutput DayCloseReport(const DayCloseReportInput& in);

// The document a report output fills (every variable and data set as text).
DocumentData ReportDocumentData(const ReportOutput& report);

// Draws reports with a template chosen from a folder's file or the built-in one; the preview
// goes to a callback (a window in the program, a file or nothing in the station and tests).
class TemplateReportRenderer final : public ReportRenderer {
public:
    TemplateReportRenderer(QString folder, QString templateFile, std::function<void(const LaidOutDocument&)> preview)
        : folder_(std::move(folder)), file_(std::move(templateFile)), preview_(std::move(preview)) {}
    void Preview(const ReportOutput& report) override;
    PrintOutcome Print(const ReportOutput& report, const QString& printer, int copies) override;

private:
    LaidOutDocument Lay(const ReportOutput& report) const;
    QString folder_;
    QString file_;
    std::function<void(const LaidOutDocument&)> preview_;
};

}  // namespace tavlo
