/*
 * Rounds, prints and reads the numbers of the bills. Money goes through RoundAmount, which yields
 * an integer count of the mode's unit; the numeric value and the printed text are both derived
 * from that count and so agree. Quantities are rounded on their decimal digits instead, and
 * RoundQuantity reads back the printed text for the same agreement. Typed text is read by
 * ReadNumber, on which ParseNumber and ParseAmount are built.
 */
#include "billing/Money.h"

#include "model/Settings.h"

#include <QLocale>
#include <cmath>

namespace tavlo {

namespace {

int ValidMode(int mode) { return mode >= kRoundCents && mode <= kRoundThousands ? mode : kRoundCents; }

// Power of ten of the unit of modes 4..6 (10, 100, 1000).
double UnitScale(int mode)
{
    switch (mode) {
    case kRoundTens: return 10.0;
    case kRoundHundreds: return 100.0;
    case kRoundThousands: return 1000.0;
    default: return 1.0;
    }
}

// "-123" / "123.4" / "1.05" from an integer count of 10^-decimals.
QString FixedText(std::int64_t scaled, int decimals)
{
    const bool negative = scaled < 0;
    // Negating in unsigned arithmetic is defined even for the lowest 64-bit value, which has no
    // positive signed counterpart.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
    std::uint64_t divisor = 1;
    for (int i = 0; i < decimals; ++i)
        divisor *= 10;
    QString text = QString::number(magnitude / divisor);
    // The remainder is padded on the left: 105 with 2 decimals splits into 1 and 5, and without
    // the zero would read 1.5 instead of 1.05.
    if (decimals > 0)
        text += QLatin1Char('.') + QString::number(magnitude % divisor).rightJustified(decimals, QLatin1Char('0'));
    // The sign is added last because the whole part can be 0: -50 with 2 decimals must give -0.50.
    if (negative)
        text.prepend(QLatin1Char('-'));
    return text;
}

bool InRange(double x) { return std::isfinite(x) && std::fabs(x) <= kMaxAmount; }

}  // namespace

std::int64_t TruncHalfUp(double v)
{
    const double whole = std::trunc(v);
    // For a negative value the difference is zero or below, so nothing is added: -12.7 gives -12.
    return static_cast<std::int64_t>(whole) + (v - whole >= 0.5 ? 1 : 0);
}

int PriceRounding(const Settings& s) { return ValidMode(static_cast<int>(s.integer(SettingId::GroupBox_Okrug))); }

RoundedAmount RoundAmount(double x, int mode)
{
    RoundedAmount r;
    r.mode = ValidMode(mode);
    // Checked before any conversion, since casting a NaN or an oversized double to an integer is
    // undefined. The units stay 0, so value() gives 0.
    if (!InRange(x)) {
        r.valid = false;
        return r;
    }
    // In mode 1, 12.3456 becomes 12345 thousandths, then 1234.5, then 1235 units, which is 12.35.
    switch (r.mode) {
    case kRoundCents:
        // Everything below the thousandths is dropped first; then half up on the thousandths.
        r.units = TruncHalfUp(std::trunc(x * 1000.0) / 10.0);
        break;
    case kRoundTenths:
        r.units = TruncHalfUp(std::trunc(x * 100.0) / 10.0);
        break;
    case kRoundUnits:
        r.units = TruncHalfUp(x);
        break;
    default:
        // Divided without a prior cut: 1250 in mode 5 is 12.5 units, rounds to 13 and is worth
        // 1300.
        r.units = TruncHalfUp(x / UnitScale(r.mode));
        break;
    }
    return r;
}

double RoundedAmount::value() const
{
    const double u = static_cast<double>(units);
    switch (mode) {
    case kRoundCents: return u / 100.0;
    case kRoundTenths: return u / 10.0;
    case kRoundUnits: return u;
    default: return u * UnitScale(mode);
    }
}

QString RoundedAmount::text() const
{
    if (!valid)
        return QStringLiteral("0");
    switch (mode) {
    case kRoundCents: return FixedText(units, 2);
    case kRoundTenths: return FixedText(units, 1);
    case kRoundUnits: return FixedText(units, 0);
    default: return FixedText(units * static_cast<std::int64_t>(UnitScale(mode)), 0);
    }
}

double RoundMoney(double x, int mode) { return RoundAmount(x, mode).value(); }
double RoundMoney(double x, const Settings& s) { return RoundMoney(x, PriceRounding(s)); }
QString MoneyText(double x, int mode) { return RoundAmount(x, mode).text(); }
QString MoneyText(double x, const Settings& s) { return MoneyText(x, PriceRounding(s)); }

QString MoneyTextLocal(double x, int mode)
{
    QString text = MoneyText(x, mode);
    const QString point = QLocale().decimalPoint();
    // The text has no group separators, so the only point in it is the decimal one.
    if (point != QLatin1String("."))
        text.replace(QLatin1Char('.'), point);
    return text;
}

double RoundCents(double x) { return RoundMoney(x, kRoundCents); }

double RoundThousandths(double x)
{
    if (!InRange(x))
        return 0;
    // 0.33356 becomes 3335, then 333.5, then 334, and so 0.334.
    return static_cast<double>(TruncHalfUp(std::trunc(x * 10000.0) / 10.0)) / 1000.0;
}

QString QuantityText(double q)
{
    if (!std::isfinite(q))
        return QStringLiteral("0");
    // Whole quantities leave here. What goes on has a fraction, so it is below 2^52 and its count
    // of thousandths fits in 64 bits. Negative zero also prints as a plain 0.
    if (q == std::trunc(q))
        return q == 0 ? QStringLiteral("0") : QString::number(q, 'f', 0);

    // Round the 15-significant-digit decimal form, not the binary value, so that a quantity
    // typed as 1.0005 shows as 1.001 even though its double lies just below.
    const QString sci = QString::number(std::fabs(q), 'e', 14);  // "d.dddddddddddddde±XX"
    const qsizetype ePos = sci.indexOf(QLatin1Char('e'));
    QString digits = sci.left(ePos);
    digits.remove(QLatin1Char('.'));
    const int exponent = sci.mid(ePos + 1).toInt();
    // 12.3456 has exponent 1, so keep is 5: the digits 12345 are taken, the next digit 6 rounds
    // them up to 12346, and the text is 12.346.
    const int keep = exponent + 1 + 3;  // digits up to the thousandths
    std::int64_t thousandths = 0;
    if (keep >= digits.size()) {
        thousandths = digits.toLongLong();
        // Large quantities have fewer than three decimals among their 15 digits, so the missing
        // places are filled with zeros.
        for (qsizetype i = digits.size(); i < keep; ++i)
            thousandths *= 10;
    } else if (keep >= 0) {
        // With keep at 0 the first digit alone decides: 0.0005 rounds up to 0.001. A negative keep
        // means a smaller quantity, which stays 0.
        thousandths = keep > 0 ? digits.left(keep).toLongLong() : 0;
        if (digits.at(keep) >= QLatin1Char('5'))
            ++thousandths;
    }
    if (thousandths == 0)
        return QStringLiteral("0");
    if (q < 0)
        thousandths = -thousandths;
    // Checked after rounding, so 1.9996 becomes 2000 thousandths and prints as 2.
    if (thousandths % 1000 == 0)
        return QString::number(thousandths / 1000);
    return FixedText(thousandths, 3);
}

double RoundQuantity(double q) { return QuantityText(q).toDouble(); }

TypedNumber ReadNumber(const QString& s)
{
    using Reading = TypedNumber::Reading;
    QLocale c = QLocale::c();
    // Otherwise "1,500" would be read as 1500. Rejected here, it reaches the comma retry below and
    // is read as 1.5.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    auto read = [&c](const QString& text) -> TypedNumber {
        bool ok = false;
        const double v = c.toDouble(text.trimmed(), &ok);
        // Digits that overflow a double come back infinite and not ok; "inf" and "nan" typed as
        // words are not amounts at all.
        if (!ok)
            return {std::isinf(v) ? Reading::TooLarge : Reading::Unreadable, 0};
        if (!std::isfinite(v))
            return {Reading::Unreadable, 0};
        if (std::fabs(v) > kMaxAmount)
            return {Reading::TooLarge, 0};
        return {Reading::Ok, v};
    };
    TypedNumber v = read(s);
    // Only unreadable text is retried; a number that is too large is already a definite answer.
    if (v.reading == Reading::Unreadable) {
        // A decimal comma typed on a keyboard of another layout, or the other way round.
        QString t = s;
        const qsizetype comma = t.indexOf(QLatin1Char(','));
        if (comma >= 0) {
            // Only the first comma is replaced, so text with two commas stays unreadable.
            t[comma] = QLatin1Char('.');
            v = read(t);
        }
        if (v.reading == Reading::Unreadable) {
            const qsizetype point = t.indexOf(QLatin1Char('.'));
            if (point >= 0) {
                t[point] = QLatin1Char(',');
                v = read(t);
            }
        }
    }
    return v;
}

std::optional<double> ParseNumber(const QString& s)
{
    const TypedNumber v = ReadNumber(s);
    if (v.reading != TypedNumber::Reading::Ok)
        return std::nullopt;
    return v.value;
}

std::optional<double> ParseAmount(const QString& s)
{
    const std::optional<double> v = ParseNumber(s);
    if (!v)
        return std::nullopt;
    // The sign is dropped here, so a caller that must refuse negative input needs ParseNumber or
    // ReadNumber.
    return std::fabs(*v);
}

QString CurrencySuffix(bool appendCurrency, const QString& currencyWord)
{
    return appendCurrency ? QLatin1Char(' ') + currencyWord : QString();
}

QString CurrencySuffix(const Settings& s)
{
    return CurrencySuffix(s.flag(SettingId::CheckBox_Dob_DE), s.text(SettingId::Edit_Dob_DE));
}

}  // namespace tavlo
