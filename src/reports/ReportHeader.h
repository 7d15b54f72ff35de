#pragma once
// The variables every report gets: the establishment, the dates, the report's name and period,
// the currency unit, the report font, and the column captions in the interface language.

#include "platform/Clock.h"
#include "reports/ReportPeriod.h"
#include "storage/EstablishmentTable.h"

#include <QString>
#include <vector>

namespace tavlo {

struct ReportVariable {
    QString name;
    QString value;
    bool operator==(const ReportVariable&) const = default;
};
using ReportVariables = std::vector<ReportVariable>;

struct ReportHeaderInputs {
    EstablishmentDetails establishment;
    DateTime now = 0;           // the shared (database) clock
    QString reportName;         // `Zakr`
    ReportPeriod period;
    bool currencyOn = false;    // CheckBox_Dob_DE
    QString currencyUnit;       // Edit_Dob_DE
    QString reportFont;         // empty: none chosen
};

// The font name templates get when none is chosen.
inline constexpr char kDefaultReportFont[] = "MS Sans Serif";

ReportVariables CommonReportHeader(const ReportHeaderInputs& in);

// "dd.mm.yyyy  hh:nn:ss" as the header writes the period bounds.
QString ReportMomentText(DateTime t);

// The value of `name` (empty when absent).
QString VariableValue(const ReportVariables& vars, const QString& name);

// The report font chosen in the settings: the trimmed name of font `index` of `families`, empty
// when the index is negative or past the list.
QString ReportFontFromIndex(long long index, const QStringList& families);

}  // namespace tavlo
