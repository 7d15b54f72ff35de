#pragma once
// Values exchanged with the database, the day-count form of server timestamps, and the translation
// of ":name" parameters into the positional markers Firebird understands.

#include "platform/Clock.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <variant>

namespace tavlo {

// NULL, integer, floating-point (money, quantities, date-times as day counts), text, bytes.
using SqlValue = std::variant<std::monostate, qint64, double, QString, QByteArray>;

// Firebird keeps a TIMESTAMP as days since 17 November 1858 plus 1/10000 s units since midnight.
// Both are wall-clock values of the server, so they map to our day count by plain arithmetic:
// no epoch, no time zone.
struct FbTimestamp {
    int date = 0;
    unsigned time = 0;
};
DateTime DayCountFromFb(const FbTimestamp& ts);
FbTimestamp FbFromDayCount(DateTime t);

// "select ... where A=:f0 and B=:f1" -> "select ... where A=? and B=?", names {"f0", "f1"}.
// Markers inside quotes and comments are left alone; a name used twice yields two markers that
// both take that name's value. Names are compared without regard to case.
struct TranslatedSql {
    QString sql;
    QStringList names;  // lower-case name of each positional marker, in order
};
TranslatedSql TranslateNamedParameters(const QString& sql);

}  // namespace tavlo
