#pragma once
// Money and quantity arithmetic of the bills. Amounts are doubles, as in the files and the
// database, and are rounded by the price rounding mode exactly as the bills have always been
// rounded: truncate below the kept digit's neighbour, then half up on that digit, in binary
// floating point. Changing this to a decimal type would change printed totals.

#include <QString>
#include <cstdint>
#include <optional>

namespace tavlo {

class Settings;

// Price rounding modes (GroupBox_Okrug): 1 to 0.01, 2 to 0.1, 3 to 1, 4 to 10, 5 to 100, 6 to 1000.
constexpr int kRoundCents = 1;
constexpr int kRoundTenths = 2;
constexpr int kRoundUnits = 3;
constexpr int kRoundTens = 4;
constexpr int kRoundHundreds = 5;
constexpr int kRoundThousands = 6;

// Largest amount the rounding handles; anything beyond (or not finite) rounds to 0 and prints "0".
// Far above any bill, and keeps x × 1000 well inside a 64-bit integer.
constexpr double kMaxAmount = 1e12;

// The rounding mode in force; an out-of-range stored value counts as mode 1.
int PriceRounding(const Settings& s);

// An amount rounded by a mode: the integer count of the mode's unit (0.01, 0.1, 1, 10 ...).
// Kept as an integer so that a negative amount rounded to nothing is 0, never -0.
struct RoundedAmount {
    std::int64_t units = 0;  // count of the mode's unit
    int mode = kRoundCents;
    bool valid = true;       // false when the input was not finite or out of range

    double value() const;
    QString text() const;    // the printed form: "12.30", "12.3", "1230" ...
};

RoundedAmount RoundAmount(double x, int mode);

double RoundMoney(double x, int mode);
double RoundMoney(double x, const Settings& s);
QString MoneyText(double x, int mode);
QString MoneyText(double x, const Settings& s);
// The same text with the system's decimal comma, as the input boxes prefill it.
QString MoneyTextLocal(double x, int mode);

// Mode 1 whatever the setting.
double RoundCents(double x);
// Mode 1's rule one digit further: 3 decimals.
double RoundThousandths(double x);

// Quantity text: "2", "1.500", "0.333"; a quantity whose 3 decimals are all 0 prints as an integer.
QString QuantityText(double q);
// The smallest quantity that counts (quantities have three decimals).
inline constexpr double kQuantityStep = 0.001;
// The quantity as it is printed.
double RoundQuantity(double q);

// A typed number, or why it cannot be taken. Beyond kMaxAmount is told apart from unreadable
// text, so that the user learns the number was too large rather than seeing it ignored.
struct TypedNumber {
    enum class Reading : std::uint8_t { Ok, Unreadable, TooLarge };
    Reading reading = Reading::Unreadable;
    double value = 0;  // with its sign; 0 unless Ok
};
TypedNumber ReadNumber(const QString& s);

// The magnitude of a typed number ("12.5", "12,5", " -3 " → 3); nullopt when the text does not
// read as a number, is not finite or exceeds kMaxAmount.
std::optional<double> ParseAmount(const QString& s);
// The same readings with the sign kept.
std::optional<double> ParseNumber(const QString& s);

// " " + the currency word when it is to be appended to printed amounts, else empty.
QString CurrencySuffix(bool appendCurrency, const QString& currencyWord);
QString CurrencySuffix(const Settings& s);

// Whole part of a value, then half up on the first dropped digit: 12.5 → 13, 12.49 → 12.
// Negative values only lose their fraction.
std::int64_t TruncHalfUp(double v);

}  // namespace tavlo
