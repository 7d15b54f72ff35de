/*
 * Converts between the stored period and the fields of the period dialog. Opening turns day counts
 * into dates and time texts, applying reads them back, and EffectivePeriod derives the bounds for
 * the report. Whole days are the integer part of a day count, the time its fraction.
 */
#include "reports/ReportPeriod.h"

#include <QTime>
#include <optional>

namespace tavlo {
namespace {

// Cuts off the time of day: 45000.75 becomes 45000.
DateTime WholeDayOf(DateTime t) { return static_cast<DateTime>(static_cast<long long>(t)); }

QString TimeText(DateTime t) { return FromDayCount(t).time().toString(QStringLiteral("hh:mm")); }

// A time field as typed: blanks count as zeros, an empty field is midnight.
std::optional<QTime> ReadTime(QString text) {
    text.replace(QLatin1Char(' '), QLatin1Char('0'));
    text.replace(QLatin1Char('_'), QLatin1Char('0'));
    // "0:0" needs its own case because the formats below expect two-digit minutes. " 9:30" has
    // become "09:30" by now, and "__:__" reads as "00:00".
    if (text.isEmpty() || text == QLatin1String(":") || text == QLatin1String("0:0")) return QTime(0, 0);
    for (const char* format : {"hh:mm", "h:mm", "hh:mm:ss", "h:mm:ss"}) {
        QTime t = QTime::fromString(text, QLatin1String(format));
        if (t.isValid()) return t;
    }
    return std::nullopt;
}

std::optional<DateTime> ReadMoment(const QDate& date, const QString& time) {
    if (!date.isValid()) return std::nullopt;
    std::optional<QTime> t = ReadTime(time);
    if (!t) return std::nullopt;
    return ToDayCount(date, *t);
}

// Accepts the six choices of the grouped dialog; None and WholeCashDays fall outside.
bool IsGroupingChoice(Grouping g) { return static_cast<int>(g) >= 1 && static_cast<int>(g) <= 6; }

}  // namespace

PeriodDialogFace PeriodDialogOpens(const ReportPeriod& last, PeriodDialogKind kind, bool serverDatabase,
                                   DateTime now) {
    PeriodDialogFace f;
    // For a `now` of 45000.6 the defaults are 44999 and 45001.
    const DateTime start = last.set() ? last.start : WholeDayOf(now) - 1;
    const DateTime end = last.set() ? last.end : WholeDayOf(now) + 1;
    f.startDate = FromDayCount(start).date();
    f.startTime = TimeText(start);
    f.endDate = FromDayCount(end).date();
    f.endTime = TimeText(end);
    f.groupingShown = kind == PeriodDialogKind::Grouped;
    // A last period from another dialog kind may hold None or WholeCashDays, so Days is selected
    // instead.
    f.grouping = IsGroupingChoice(last.grouping) ? last.grouping : Grouping::Days;
    f.cashDaysShown = kind == PeriodDialogKind::Plain;
    f.cashDaysTicked = f.cashDaysShown && last.grouping == Grouping::WholeCashDays;
    f.showAllShown = serverDatabase;
    f.showAll = serverDatabase && last.showAll;
    return f;
}

bool PeriodTimesEnabled(const PeriodDialogFace& e) {
    if (e.groupingShown) return e.grouping != Grouping::CashDays;
    return !(e.cashDaysShown && e.cashDaysTicked);
}

ReportPeriod ApplyPeriodDialog(const PeriodDialogFace& e, DateTime now) {
    ReportPeriod p;
    // Each bound falls back on its own; an unreadable start leaves a valid end alone.
    p.start = ReadMoment(e.startDate, e.startTime).value_or(WholeDayOf(now) - 1);
    p.end = ReadMoment(e.endDate, e.endTime).value_or(WholeDayOf(now) + 1);
    if (e.groupingShown)
        p.grouping = IsGroupingChoice(e.grouping) ? e.grouping : Grouping::Days;
    else if (e.cashDaysShown && e.cashDaysTicked)
        p.grouping = Grouping::WholeCashDays;
    // A tick counts only if its box was shown.
    p.showAll = e.showAllShown && e.showAll;
    return p;
}

ReportPeriod EffectivePeriod(const ReportPeriod& p) {
    // Works on a copy, so the remembered period keeps the times as entered.
    ReportPeriod r = p;
    if (p.grouping == Grouping::WholeCashDays) {
        r.start = WholeDayOf(p.start);
        r.end = WholeDayOf(p.end);
    }
    return r;
}

}  // namespace tavlo
