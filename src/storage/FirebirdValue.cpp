/*
 * Converts timestamps between the server's pair of integers and a floating-point day count, and
 * rewrites named SQL parameters as positional markers. The functions keep no state between calls.
 * The two conversions mirror each other, using the same day offset and units per day. The
 * rewriting is a single pass in which each branch consumes one span of the text and moves the
 * index past it.
 */
#include "storage/FirebirdValue.h"

#include <cmath>

namespace tavlo {

namespace {
// Day 0 of our day count (30 December 1899) as a Firebird date.
constexpr int kDayZeroFb = 15018;
constexpr double kUnitsPerDay = 864000000.0;  // 1/10000 s
}  // namespace

DateTime DayCountFromFb(const FbTimestamp& ts)
{
    return static_cast<double>(ts.date - kDayZeroFb) + ts.time / kUnitsPerDay;
}

FbTimestamp FbFromDayCount(DateTime t)
{
    // Floor rather than truncation keeps the fraction non-negative for days before day 0: -0.25
    // gives day -1 and 0.75 of a day, which fits the unsigned time. 1.5 becomes date 15019 and
    // time 432000000.
    double whole = std::floor(t);
    long long units = std::llround((t - whole) * kUnitsPerDay);
    // A fraction that rounds up to a whole day belongs to the next day.
    if (units >= static_cast<long long>(kUnitsPerDay)) {
        whole += 1.0;
        units -= static_cast<long long>(kUnitsPerDay);
    }
    FbTimestamp ts;
    ts.date = static_cast<int>(whole) + kDayZeroFb;
    ts.time = static_cast<unsigned>(units);
    return ts;
}

TranslatedSql TranslateNamedParameters(const QString& sql)
{
    TranslatedSql out;
    out.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    auto isNameStart = [](QChar c) { return c.isLetter() || c == u'_'; };
    auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; };
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // Quoted text or identifier; a doubled quote stays inside.
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An unclosed quote runs to the end of the text; the bound keeps the index from
            // passing it.
            j = std::min(j + 1, n);
            out.sql += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            qsizetype j = sql.indexOf(u'\n', i);
            j = j < 0 ? n : j;
            out.sql += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            qsizetype j = sql.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out.sql += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u':' && i + 1 < n && isNameStart(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            // One name is stored per marker, repeats included, so the list position equals the
            // marker position.
            out.names << sql.mid(i + 1, j - i - 1).toLower();
            out.sql += u'?';
            i = j;
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}

}  // namespace tavlo
