#pragma once
// Pieces of statement text. Only numbers formatted here are ever written into a statement;
// every user text reaches the database as a bound parameter.

#include <QString>

namespace tavlo {

// Shortest decimal form that reads back as the same double, with a point as the separator
// whatever the locale ("45000.5", "0.1", "1e+20"). Throws std::invalid_argument for NaN and
// infinities, which have no form in a statement.
QString SqlNumber(double x);
QString SqlNumber(int x);
QString SqlNumber(qint64 x);

// Names typed by the user before they are stored: trimmed, apostrophes removed, and in server
// mode exclamation marks too.
QString CleanSqlText(const QString& text, bool serverMode);

// "ID_ZAV=" + establishment id, for the where clause of the current establishment's rows.
QString EstablishmentFilter(int establishmentId);

}  // namespace tavlo
