#pragma once
// The report source list: the paid bills (and cash movements) of the report period, oldest
// first, read from the cash journal and the order history of this workstation, or from the
// shared database.

#include "model/Cash.h"
#include "reports/ReportPeriod.h"

#include <QString>
#include <functional>
#include <vector>

namespace tavlo {

class FbConnection;

// Every record whose payment time lies inside the period, start and end included, from the
// journal and the history (a history record that is also in the journal is taken once), sorted
// by that time. The records share their lines with the lists they come from.
std::vector<AListKas> SelectPaidBills(const std::vector<AListKas>& journal, const std::vector<AListKas>& history,
                                      const ReportPeriod& period);

// The paid orders of the establishment (`establishmentFilter`: "ID_ZAV=<id>") with their archived
// lines, paid inside the period, sorted by payment time. Throws the database errors.
std::vector<AListKas> LoadPaidBills(FbConnection& db, const QString& establishmentFilter, const ReportPeriod& period);

// True when the list has a record inside the period: otherwise the report has nothing to show.
bool HasDataInPeriod(const std::vector<AListKas>& list, const ReportPeriod& period);

// What preparing a report needs of the workstation.
struct ReportSourceAccess {
    // Shows the period dialog over `period`; false when cancelled. Offered in both modes, so
    // that a server workstation too can choose what it reports on.
    std::function<bool(ReportPeriod& period, PeriodDialogKind kind)> askPeriod;
    // The records of the period, from the files or the database.
    std::function<std::vector<AListKas>(const ReportPeriod& period)> load;
    // Says why nothing is reported.
    std::function<void(const QString& warning)> warn;
};

enum class PrepareResult { Ready, Cancelled, NoData };

// Asks the period (kept in `period` when accepted), fills `source` for it and checks that it has
// something to report; warns "В выбранный период, продаж не было" when it has not.
PrepareResult PrepareReportData(ReportPeriod& period, PeriodDialogKind kind, const ReportSourceAccess& access,
                                std::vector<AListKas>& source);

}  // namespace tavlo
