/*
 * Pins the rounding, printing and reading of money and quantities with tables of exact inputs and
 * results, walked by plain loops. Numbers and texts are held against each other: what the money
 * rounding returns must be the very double its printed form reads back as. Many rows sit where the
 * binary value falls just below the decimal one, because a different order of multiplying,
 * truncating and rounding would show there first. The cases share no state, and those that need
 * settings build their own object.
 */
#include "billing/Money.h"
#include "model/Settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tavlo;

namespace {

struct RoundCase {
    int mode;
    double x;
    const char* text;  // printed form
    double value;      // RoundMoney result
};

// Values at and next to every boundary of every mode. Where the double of x × 1000 (or × 100)
// falls below the integer, the digit is dropped before the half-up test: that is the rule.
const RoundCase kRoundCases[] = {
    // mode 1: trunc(x × 1000) / 10, half up
    {1, 2.004, "2.00", 2.00},
    {1, 2.005, "2.01", 2.01},           // 2.005 × 1000 = 2005 exactly in double
    {1, 1.005, "1.00", 1.00},           // 1.005 × 1000 = 1004.9999999999999
    {1, 10.004, "10.00", 10.00},
    {1, 10.005, "10.01", 10.01},        // 10.005 × 1000 = 10005
    {1, 0.7 * 1.15, "0.80", 0.80},      // 0.80499999999999994: 804 → 80.4 → 80
    {1, 0.0049, "0.00", 0.00},
    {1, 0.005, "0.01", 0.01},
    {1, 12.3, "12.30", 12.30},
    {1, -2.005, "-2.00", -2.00},        // −2005 / 10 = −200.5: the half-up test never holds below 0
    {1, -1.999, "-1.99", -1.99},
    {1, -0.004, "0.00", 0.00},          // no "-0.00"
    // mode 2: trunc(x × 100) / 10, half up
    {2, 2.25, "2.3", 2.3},
    {2, 2.249, "2.2", 2.2},
    {2, 2.15, "2.2", 2.2},              // 2.15 × 100 = 215
    {2, 2.05, "2.0", 2.0},              // 2.05 × 100 = 204.99999999999997
    {2, -2.25, "-2.2", -2.2},
    {2, -0.09, "0.0", 0.0},
    // mode 3: half up on the fraction
    {3, 2.5, "3", 3},
    {3, 2.4999, "2", 2},
    {3, -2.5, "-2", -2},
    {3, -2.9, "-2", -2},
    {3, -0.4, "0", 0},
    // mode 4: x / 10 as mode 3, times 10
    {4, 1234.5, "1230", 1230},          // 123.45
    {4, 1235, "1240", 1240},            // 123.5
    {4, 1234.999, "1230", 1230},
    {4, 5, "10", 10},
    {4, 4.99, "0", 0},
    {4, -1235, "-1230", -1230},
    // mode 5
    {5, 150, "200", 200},
    {5, 149.99, "100", 100},
    {5, -150, "-100", -100},
    {5, 49, "0", 0},
    // mode 6
    {6, 1500, "2000", 2000},
    {6, 1499.5, "1000", 1000},
    {6, -2500, "-2000", -2000},
};

}  // namespace

TEST(Money, RoundMoneyInEveryModeAtAndNearBoundaries)
{
    for (const RoundCase& c : kRoundCases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " x " << c.x);
        EXPECT_EQ(MoneyText(c.x, c.mode), QString::fromLatin1(c.text));
        const double v = RoundMoney(c.x, c.mode);
        // The comparison is exact on purpose. A tolerance would hide a result that is one bit away
        // from the decimal and would then spoil later sums and equality checks.
        EXPECT_EQ(v, c.value);
        // In floating point -0.0 == 0.0 holds, so the check above cannot see a negative zero; the
        // sign bit can. Inputs such as -0.004 in mode 1 are the ones at risk.
        EXPECT_FALSE(std::signbit(v) && v == 0) << "negative zero";
        // The number is exactly what is printed.
        EXPECT_EQ(v, QString::fromLatin1(c.text).toDouble());
    }
}

// The overloads that take settings must round by the stored mode. The sample values differ between
// modes, so a wrong choice cannot pass: 1235 stays 1235 in cents but becomes 1240 in mode 4.
TEST(Money, ModeComesFromSettingsAndUnknownModeRoundsToCents)
{
    Settings s;
    EXPECT_EQ(PriceRounding(s), 1);
    s.setInteger(SettingId::GroupBox_Okrug, 4);
    EXPECT_EQ(RoundMoney(1235, s), 1240);
    EXPECT_EQ(MoneyText(1234.5, s), QStringLiteral("1230"));
    // The cents helper ignores the mode.
    EXPECT_EQ(RoundCents(2.005), 2.01);
    // Modes 9 and 0 lie on either side of the range 1 to 6, and both must fall back to two
    // decimals.
    EXPECT_EQ(MoneyText(2.005, 9), QStringLiteral("2.01"));
    EXPECT_EQ(MoneyText(2.005, 0), QStringLiteral("2.01"));
}

// NaN, the infinities and sizes from 1e13 up give zero in each of the six modes. The text is then
// a bare "0", even in mode 1, where an ordinary small amount such as 0.0049 prints "0.00".
TEST(Money, AmountsThatCannotBeRoundedGiveZero)
{
    const double cases[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(), 1e13, -1e300};
    for (double x : cases) {
        for (int mode = 1; mode <= 6; ++mode) {
            EXPECT_EQ(MoneyText(x, mode), QStringLiteral("0")) << x << " mode " << mode;
            EXPECT_EQ(RoundMoney(x, mode), 0.0) << x << " mode " << mode;
        }
    }
    // A large amount just under the limit still keeps its cents; times 1000 it is about 1e15,
    // which a double holds without losing whole units.
    EXPECT_EQ(MoneyText(999999999999.99, 1), QStringLiteral("999999999999.99"));
}

// One more digit than cents, with the same two steps: 1.2344 × 10000 = 12344, then 1234.4, which
// stays 1234 and gives 1.234.
TEST(Money, RoundThousandthsKeepsThreeDecimalsByTheSameRule)
{
    const struct {
        double x;
        double expected;
    } cases[] = {
        {1.0005, 1.001},   // × 10000 = 10005 → 1000.5 → 1001
        {1.2345, 1.235},
        {1.2344, 1.234},
        {-1.2345, -1.234},  // negative: the fraction is dropped
        {0.0005, 0.001},
        {0.00049, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundThousandths(c.x), c.expected) << c.x;
}

// A quantity prints either as a whole number or with exactly three decimals, and the choice falls
// after rounding: 1.9996 becomes 2.000 and so prints "2". RoundQuantity has to return the number
// that this text shows.
TEST(Money, QuantityTextAndRoundQuantity)
{
    const struct {
        double q;
        const char* text;
        double read;
    } cases[] = {
        {2, "2", 2},
        {1.5, "1.500", 1.5},
        {2.0000001, "2", 2},       // 3 decimals "000" → the integer part
        {1.9996, "2", 2},
        {0.333333, "0.333", 0.333},
        {1.0005, "1.001", 1.001},  // the decimal form is rounded, not the binary value below it
        {12.25, "12.250", 12.25},
        {123456.789, "123456.789", 123456.789},
        {-1.5, "-1.500", -1.5},
        {0.0004, "0", 0},
        {-0.0004, "0", 0},
        {0, "0", 0},
        {std::numeric_limits<double>::quiet_NaN(), "0", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuantityText(c.q), QString::fromLatin1(c.text)) << c.q;
        EXPECT_EQ(RoundQuantity(c.q), c.read) << c.q;
    }
}

// The sign is dropped here, so " -3 " reads as 3, and outer spaces are ignored. A text with both
// separators is refused, not guessed at.
TEST(Money, ParseAmountReadsBothSeparatorsAndRejectsTheRest)
{
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"12.5", 12.5},
        {"12,5", 12.5},
        {" -3 ", 3.0},
        {"250", 250.0},
        {"0", 0.0},
        {"1e3", 1000.0},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"12%", std::nullopt},
        {"1,234.5", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"-inf", std::nullopt},
        {"1e400", std::nullopt},
        {"1e13", std::nullopt},  // beyond any amount the rounding can take
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseAmount(QString::fromLatin1(c.text)), c.value) << c.text;
    // ParseNumber accepts the same comma but keeps the sign, which is the difference between the
    // two readers.
    EXPECT_EQ(ParseNumber(QStringLiteral("-3,5")), -3.5);
}

// The limit is 1e12 inclusive on both sides of zero. "1e400" overflows a double yet is still a
// written number, so it counts as too large, whereas "inf" and "1e13x" are not numbers at all.
TEST(Money, ReadNumberTellsNumbersBeyondTheLimitFromUnreadableText)
{
    using R = TypedNumber::Reading;
    const struct {
        const char* text;
        R reading;
        double value;
    } cases[] = {
        {"1000000000000", R::Ok, 1e12},
        {"-1000000000000", R::Ok, -1e12},
        {"999999999999,99", R::Ok, 999999999999.99},
        {"1e12", R::Ok, 1e12},
        {"1000000000000.01", R::TooLarge, 0},
        {"1000000000001", R::TooLarge, 0},
        {"-1000000000000,01", R::TooLarge, 0},
        {"1e13", R::TooLarge, 0},
        {"1e400", R::TooLarge, 0},
        {"-1e400", R::TooLarge, 0},
        {"inf", R::Unreadable, 0},
        {"nan", R::Unreadable, 0},
        {"1e13x", R::Unreadable, 0},
        {"", R::Unreadable, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TypedNumber n = ReadNumber(QString::fromLatin1(c.text));
        EXPECT_EQ(n.reading, c.reading);
        // Readings other than Ok carry the value 0, so a rejected amount never leaks out through
        // the value field.
        EXPECT_EQ(n.value, c.value);
        // The optional forms take exactly what reads as Ok.
        EXPECT_EQ(ParseNumber(QString::fromLatin1(c.text)).has_value(), c.reading == R::Ok);
    }
}

// The leading space is part of the suffix, so callers append it directly to the amount. With the
// flag off the suffix is empty and leaves no trailing space.
TEST(Money, CurrencySuffixFollowsItsSetting)
{
    Settings s;
    EXPECT_EQ(CurrencySuffix(s), QString());
    s.setFlag(SettingId::CheckBox_Dob_DE, true);
    EXPECT_EQ(CurrencySuffix(s), QStringLiteral(" ") + s.text(SettingId::Edit_Dob_DE));
    s.setText(SettingId::Edit_Dob_DE, QStringLiteral("руб"));
    EXPECT_EQ(MoneyText(5, 1) + CurrencySuffix(s), QStringLiteral("5.00 руб"));
}
