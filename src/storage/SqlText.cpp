#include "storage/SqlText.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace tavlo {

QString SqlNumber(double x)
{
    if (!std::isfinite(x))
        throw std::invalid_argument("SqlNumber: not a finite number");
    if (x == 0.0)
        return QStringLiteral("0");  // no "-0"
    char buf[64];
    // to_chars ignores the C and Qt locales and gives the shortest round-trip form.
    const auto res = std::to_chars(buf, buf + sizeof buf, x);
    return QString::fromLatin1(buf, res.ptr - buf);
}

QString SqlNumber(int x)
{
    return QString::number(x);
}

QString SqlNumber(qint64 x)
{
    return QString::number(x);
}

QString CleanSqlText(const QString& text, bool serverMode)
{
    QString s = text.trimmed();
    s.remove(u'\'');
    if (serverMode)
        s.remove(u'!');
    // Removing a quote can expose blanks at either end ("' name'").
    return s.trimmed();
}

QString EstablishmentFilter(int establishmentId)
{
    return QStringLiteral("ID_ZAV=") + QString::number(establishmentId);
}

}  // namespace tavlo
