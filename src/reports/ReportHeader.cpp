/*
 * Builds the flat list of name and value pairs that report templates read. Establishment, date and
 * period values come first, then captions with their own text id, then captions cut from one
 * joined text line. Lookup is by name and takes the first match.
 */
#include "reports/ReportHeader.h"

#include "i18n/TextIds.h"
#include "i18n/Texts.h"

#include <QStringList>

namespace tavlo {
namespace {

// Captions that have a line of their own in the text table.
struct OwnCaption {
    const char* variable;
    int text;
};
constexpr OwnCaption kOwnCaptions[] = {
    {"Nk_nm", 1125},  {"Nk_cena", 46},  {"sumdn", 1587}, {"Nk_Skidka", 1557},
    {"Nk_chek", 1527}, {"Nk_Prim", 1588}, {"Nk_Obsl", 1508}, {"Nk_Adres", 1598},
};
// Captions kept together in one line of the text table, in this order, "|" between them.
constexpr const char* kJoinedCaptions[] = {
    "Nk_kl",     "Nk_np",      "Nk_klm",   "Nk_Stol",   "Nk_rabotn",  "Nk_dt",     "Nk_klbl",
    "diagram",   "Nk_FIO",     "Nk_DR",    "Nk_Pribl",  "Nk_KolZak",  "Nk_Tel",    "Nk_Kod",
    "Nk_UtSum",  "soskidk",    "Nk_Spisan", "Nk_kasden", "Nk_cenabl", "Nk_vrdt",   "nals",
    "beznals",   "Nk_Vrem",    "Nk_Avans", "Nk_cenaRas", "Nk_NachRab", "Nk_KonRab",
};

}  // namespace

// Case matters in the format: MM is the month, mm the minutes.
QString ReportMomentText(DateTime t) {
    return FromDayCount(t).toString(QStringLiteral("dd.MM.yyyy  hh:mm:ss"));
}

ReportVariables CommonReportHeader(const ReportHeaderInputs& in) {
    const EstablishmentDetails& e = in.establishment;
    const QDate today = FromDayCount(in.now).date();
    const QStringList months = Tx(kTextMonthNames).split(QLatin1Char('|'));
    // The date parts all derive from the same `today`, so they agree even around midnight. The day
    // is padded to two digits, 7 becoming "07", and a month missing from the translated list gives
    // an empty name.
    ReportVariables v = {
        {"Name_Firm", e.PREDPR}, {"Name_Zavd", e.ZAVED}, {"INN_Zavd", e.INN}, {"Adr_Zavd", e.ADR},
        {"DOLZN1", e.DOLZ[0]},   {"FIO_DOLZN1", e.FIO[0]}, {"DOLZN2", e.DOLZ[1]}, {"FIO_DOLZN2", e.FIO[1]},
        {"DOLZN3", e.DOLZ[2]},   {"FIO_DOLZN3", e.FIO[2]},
        {"TekGod", QString::number(today.year())},
        {"BudGod", QString::number(today.year() + 1)},
        {"TekDen", QStringLiteral("%1").arg(today.day(), 2, 10, QLatin1Char('0'))},
        {"TekMes", today.month() <= months.size() ? months[today.month() - 1] : QString()},
        {"Zakr", in.reportName},
        {"DatZ", ReportMomentText(in.period.start) + QStringLiteral(" - ") + ReportMomentText(in.period.end)},
        {"den_ed", in.currencyOn ? in.currencyUnit : QString()},
        {"srrrr", in.reportFont.isEmpty() ? QString::fromLatin1(kDefaultReportFont) : in.reportFont},
    };
    for (const OwnCaption& c : kOwnCaptions) v.push_back({QString::fromLatin1(c.variable), Tx(c.text)});
    const QStringList joined = Tx(kTextReportCaptions).split(QLatin1Char('|'));
    // Names and parts pair up by position: part 0 goes to Nk_kl, part 1 to Nk_np. Inserting a name
    // shifts every later caption unless the text line changes too. If the line is too short, the
    // remaining names still exist, with empty values.
    for (std::size_t i = 0; i < std::size(kJoinedCaptions); ++i)
        v.push_back({QString::fromLatin1(kJoinedCaptions[i]),
                     static_cast<qsizetype>(i) < joined.size() ? joined[static_cast<qsizetype>(i)] : QString()});
    return v;
}

QString VariableValue(const ReportVariables& vars, const QString& name) {
    for (const ReportVariable& v : vars)
        if (v.name == name) return v.value;
    return {};
}

QString ReportFontFromIndex(long long index, const QStringList& families) {
    // The range is checked before the cast, so a huge stored index cannot wrap into a valid one.
    // With three families, index 3 gives an empty name, which the header replaces with the default
    // font.
    if (index < 0 || index >= families.size()) return {};
    return families[static_cast<qsizetype>(index)].trimmed();
}

}  // namespace tavlo
