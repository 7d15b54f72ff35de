// Statement-text helpers: numbers independent of the locale, cleaned names, establishment filter,
// parameter translation.
#include "storage/FirebirdValue.h"
#include "storage/SqlText.h"

#include <QLocale>
#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace tavlo;

namespace {

// Russian formatting uses a decimal comma; the helpers must not follow it.
class RussianLocale : public ::testing::Test {
protected:
    // Switches both the C library and Qt, since a number can be formatted through either.
    void SetUp() override
    {
        // Called with a null pointer, setlocale only reports the current locale. The text is
        // copied because a later call may overwrite it.
        saved_ = std::setlocale(LC_ALL, nullptr);
        if (!std::setlocale(LC_ALL, "ru_RU.UTF-8"))
            GTEST_SKIP() << "ru_RU.UTF-8 locale not installed (scripts/deps installs locales-all)";
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
        savedQt_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        // Without a decimal comma in force the tests would pass without proving anything.
        ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    }
    // Both settings hold for the whole process, so later tests would inherit them.
    void TearDown() override
    {
        std::setlocale(LC_ALL, saved_.c_str());
        QLocale::setDefault(savedQt_);
    }
    std::string saved_;
    // Constructed as the default locale of that moment, so TearDown restores the right one even
    // when SetUp skips early.
    QLocale savedQt_;
};

}  // namespace

TEST_F(RussianLocale, SqlNumberIsShortestWithAPoint)
{
    // Negative zero loses its sign, 1/3 gets the 16 digits it needs to read back, and an exponent
    // has at least two digits, as in 1e-07.
    const struct {
        double x;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.0, "1"},
        {-7.0, "-7"},
        {45000.0, "45000"},
        {45000.5, "45000.5"},
        {0.1, "0.1"},
        {1234.56, "1234.56"},
        {1.0 / 3.0, "0.3333333333333333"},
        {45432.770833333336, "45432.770833333336"},
        {2147483647.0, "2147483647"},
        {1e20, "1e+20"},
        {1e-7, "1e-07"},
    };
    for (const auto& c : cases) {
        const QString s = SqlNumber(c.x);
        EXPECT_EQ(s, QString::fromLatin1(c.text)) << c.x;
        EXPECT_FALSE(s.contains(u',')) << c.text;
    }
    EXPECT_EQ(SqlNumber(123456789), QStringLiteral("123456789"));
    // The magnitude is 2^53 + 1, which a double cannot hold: a detour through double would end in
    // 992 instead of 993.
    EXPECT_EQ(SqlNumber(qint64(-9007199254740993)), QStringLiteral("-9007199254740993"));
}

TEST_F(RussianLocale, SqlNumberReadsBackExactly)
{
    // A day count with an arbitrary time of day, and money values, survive text and back.
    for (double x : {45432.0 + 13.0 / 24 + 7.0 / 1440 + 11.0 / 86400, 0.07, 99999.99, 1e-300, 1.7976931348623157e308}) {
        const QByteArray text = SqlNumber(x).toLatin1();
        // Parsed with the C locale because the default one expects a comma here. The comparison is
        // exact, without a tolerance.
        EXPECT_EQ(QLocale::c().toDouble(QString::fromLatin1(text)), x) << text.constData();
    }
}

// NaN and the infinities have no numeric literal in SQL, so they must throw rather than put a word
// into the statement.
TEST(SqlNumber, RejectsValuesWithoutAStatementForm)
{
    EXPECT_THROW(SqlNumber(std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
    EXPECT_THROW(SqlNumber(std::numeric_limits<double>::infinity()), std::invalid_argument);
    EXPECT_THROW(SqlNumber(-std::numeric_limits<double>::infinity()), std::invalid_argument);
}

TEST(CleanSqlText, DropsQuotesAndInServerModeExclamationMarks)
{
    // Trimming has to follow the removal of quotes: in "' Ресторан'" the space becomes the first
    // character only once the quote is gone.
    const struct {
        const char* in;
        bool server;
        const char* out;
    } cases[] = {
        {"  Кафе 'Ёлка'  ", false, "Кафе Ёлка"},
        {"Бар!", false, "Бар!"},
        {"Бар!", true, "Бар"},
        {"'!'", true, ""},
        {"' Ресторан'", false, "Ресторан"},
        {"O''Hara", true, "OHara"},
        {"", true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanSqlText(QString::fromUtf8(c.in), c.server), QString::fromUtf8(c.out)) << c.in << " server=" << c.server;
}

TEST(EstablishmentFilter, IsTheColumnAndTheId)
{
    EXPECT_EQ(EstablishmentFilter(1), QStringLiteral("ID_ZAV=1"));
    EXPECT_EQ(EstablishmentFilter(1024), QStringLiteral("ID_ZAV=1024"));
}

TEST(NamedParameters, BecomePositionalMarkers)
{
    // The names line up with the markers, so a repeated parameter is listed once for each use, in
    // lower case: :F1 and :f1 give f1 twice. Colons inside literals, quoted identifiers and
    // comments are left alone; a doubled quote does not end a literal, and a line comment ends at
    // its newline.
    const struct {
        const char* in;
        const char* sql;
        QStringList names;
    } cases[] = {
        {"insert into T (A, B) values (:f0, :f1)", "insert into T (A, B) values (?, ?)", {"f0", "f1"}},
        {"select * from T where A=:F1 or B=:f1", "select * from T where A=? or B=?", {"f1", "f1"}},
        {"select ':f0', \"X:f1\" from T where A=:f2", "select ':f0', \"X:f1\" from T where A=?", {"f2"}},
        {"select 'it''s :f0' from T -- :f1\nwhere A=:f2", "select 'it''s :f0' from T -- :f1\nwhere A=?", {"f2"}},
        {"select /* :f0 */ A from T where B=:f3", "select /* :f0 */ A from T where B=?", {"f3"}},
        {"select A from T where B=1", "select A from T where B=1", {}},
    };
    for (const auto& c : cases) {
        const TranslatedSql t = TranslateNamedParameters(QString::fromUtf8(c.in));
        EXPECT_EQ(t.sql, QString::fromUtf8(c.sql)) << c.in;
        EXPECT_EQ(t.names, c.names) << c.in;
    }
}

TEST(DayCount, MapsToServerTimestampsWithoutDrift)
{
    // 30 Dec 1899 is the day count's zero; 1 Jan 2000 12:00 is day 36526.5.
    EXPECT_EQ(FbFromDayCount(0.0).date, 15018);
    const FbTimestamp noon = FbFromDayCount(36526.5);
    // Firebird counts dates from 17 Nov 1858, which makes this day 51544.
    EXPECT_EQ(noon.date, 15018 + 36526);
    // The time is in ten-thousandths of a second: 12 * 3600 * 10000.
    EXPECT_EQ(noon.time, 432000000u);
    EXPECT_EQ(DayCountFromFb(noon), 36526.5);
    // Just below midnight rounds into the next day rather than past the end of this one.
    const FbTimestamp edge = FbFromDayCount(45000.0 - 1e-12);
    EXPECT_EQ(edge.date, 15018 + 45000);
    EXPECT_EQ(edge.time, 0u);
}
