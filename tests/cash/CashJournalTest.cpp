// The till's sums over the cash journal, the movement record and the movement slip.

#include "billing/Money.h"
#include "cash/CashJournal.h"
#include "cash/CashMovementSlip.h"
#include "i18n/Texts.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace tavlo;

namespace {

// Noon is chosen so the record's time can be told from the slip's printing time of 09:05 in the
// slip test below.
const DateTime kT = ToDayCount(QDate(2026, 3, 14), QTime(12, 0));
// Day counts are in days, so this is a small fraction of 1. The cases use it to put records just
// before or just after a close.
constexpr DateTime kMinute = 60 * kSecond;

// A bill at table 3, where a cash movement has table -1. `cashIn` is what the guest handed over
// and `change` what went back, so 1500 and 300 leave 1200 in the till. A card bill passes 0 for
// both.
AListKas Bill(DateTime when, double due, double cashIn, double change, double advance = 0)
{
    AListKas r;
    r.Dat = when;
    r.NStol = 3;
    r.Sum_Itg = due;
    r.Nalich = cashIn;
    r.Sdacha = change;
    r.Avans = advance;
    return r;
}

// Just the moment of closing is set, which is enough here to mark where the next period begins.
AListZDen Close(DateTime at)
{
    AListZDen z;
    z.VremZkr = at;
    return z;
}

struct TotalsCase {
    const char* name;
    std::vector<AListKas> journal;
    std::vector<AListZDen> closes;
    CashSums expected;
};

// Each case is one rule of the period and the sums; the first is the worked example of the till.
TEST(CashTotals, SumsOverTheCurrentPeriod)
{
    // The expected sums are the takings, the cash in the till and the advances, in that order. In
    // the last case the movements leave 300 − 120.5 = 179.5 in cash. The card bill raises the
    // takings by 80 to 259.5, and its advance of 20 goes to the third sum. In the case with two
    // closes the later one counts, and the record at its exact moment is left out: 150 − 50 = 100.
    const TotalsCase cases[] = {
        {"deposit 500, bill 1200 paid with 1500 and 300 change",
         {MakeCashMovement(QStringLiteral("in"), 500, kT), Bill(kT + kMinute, 1200, 1500, 300)},
         {},
         {1700, 1700, 0}},
        {"without a close the first record counts itself", {Bill(kT, 100, 100, 0)}, {}, {100, 100, 0}},
        {"after a close only the later records count",
         {Bill(kT - kMinute, 1, 1, 0), Bill(kT, 10, 10, 0), Bill(kT + kMinute, 100, 150, 50)},
         {Close(kT - 2 * kMinute), Close(kT)},
         {100, 100, 0}},
        {"empty journal", {}, {}, {0, 0, 0}},
        {"withdrawal and a card bill with an advance",
         {MakeCashMovement(QStringLiteral("in"), 300, kT), MakeCashMovement(QStringLiteral("out"), -120.5, kT + kMinute),
          Bill(kT + 2 * kMinute, 80, 0, 0, 20)},
         {},
         {259.5, 179.5, 20}},
    };
    for (const TotalsCase& c : cases) {
        // The current time is ten minutes past kT, later than every record in the cases, so none
        // is left out for lying in the future.
        const CashPeriod period = CurrentCashPeriod(c.journal, c.closes, kT + kMinute * 10);
        EXPECT_EQ(CashTotals(c.journal, period, kRoundCents), c.expected) << c.name;
    }
}

// A server terminal counts the rows the database gave after the till's last close, and what only
// its journal holds whatever its date (it was never closed), in the order of the takings, rounded
// after each addition.
TEST(CashTotals, ServerRowsCountAfterTheLastCloseWithWhatWaits)
{
    TillRows rows;
    rows.lastClose = kT;
    // The 999 bill has the very moment of the last close and must drop out, which leaves 500 +
    // 1200 = 1700.
    rows.records = {Bill(kT, 999, 999, 0), MakeCashMovement(QStringLiteral("in"), 500, kT + kMinute),
                    Bill(kT + 2 * kMinute, 1200, 1500, 300)};
    EXPECT_EQ(TillSums(rows, {}, kRoundCents), (CashSums{1700, 1700, 0}));
    EXPECT_EQ(TillSums(TillRows{}, {}, kRoundCents), (CashSums{}));
    // The first waiting bill is dated before the close and still counts, since no close has taken
    // it. Its cash is 100 − 20 = 80, and with the other 20 the sums grow from 1700 to 1800.
    const std::vector<AListKas> waiting = {Bill(kT - kMinute, 80, 100, 20), Bill(kT + 3 * kMinute, 20, 20, 0)};
    EXPECT_EQ(TillSums(rows, waiting, kRoundCents), (CashSums{1800, 1800, 0}));
    const std::vector<AListKas> all = TillRecords(rows, waiting);
    // Two database rows after the close and two waiting bills. The 999 row is missing from the
    // list as well as from the sums.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const AListKas& a, const AListKas& b) { return a.Dat < b.Dat; }));
    EXPECT_EQ(all.front().Sum_Itg, 80);
}

TEST(CashMovement, RecordFieldsOfADepositAndAWithdrawal)
{
    // One builder makes both kinds, and the sign of the amount carries the direction. The same
    // amount must stand in the cash, the sum and the total, with no change given.
    for (const double amount : {500.0, -250.25}) {
        const AListKas r = MakeCashMovement(QStringLiteral("Внесение денег в кассу"), amount, kT);
        EXPECT_TRUE(IsCashMovement(r));
        EXPECT_EQ(r.NStol, -1);
        EXPECT_EQ(r.Nalich, amount);
        EXPECT_EQ(r.Summa, amount);
        EXPECT_EQ(r.Sum_Itg, amount);
        EXPECT_EQ(r.Sdacha, 0);
        EXPECT_EQ(r.Otvets, 0);
        EXPECT_EQ(r.Dat, kT);
        // The movement also has one line of quantity 1 priced at the amount, so quantity times
        // price gives the movement's sum again.
        ASSERT_EQ(r.PLStol.size(), 1u);
        EXPECT_EQ(r.PLStol[0].Cena, amount);
        EXPECT_EQ(r.PLStol[0].Kol, 1);
        EXPECT_EQ(r.PLStol[0].Porc, 100);
    }
}

// The slip fills the hall receipt with the movement: the amount as plain text, no table, bill,
// discount, card, service or totals; the cash line only for a deposit with the payment dialog on.
TEST(CashMovementSlip, VariablesAndHiddenObjects)
{
    // The words expected below are Russian, so the Russian table is made active before the slip is
    // built.
    SetActiveTexts(TextTable::Russian());
    Settings s;
    s.setText(SettingId::Edit_Name_Zavd, QStringLiteral("Кафе"));
    s.setText(SettingId::Edit_INN_Zavd, QStringLiteral("7701"));
    s.setText(SettingId::Edit_Adr_Zavd, QStringLiteral("Улица 1"));
    s.setText(SettingId::Edit_Dob_DE, QStringLiteral("руб."));
    s.setFlag(SettingId::CheckBox_IspSposOpl, true);
    // Another day and hour than the record's, so that "times" can be seen to follow the printing
    // and "Vrem_sozd_zakaz" the record.
    const DateTime printed = ToDayCount(QDate(2026, 3, 15), QTime(9, 5));
    const QString suffix = CurrencySuffix(s);

    struct Case {
        double amount;
        const char* amountText;
        bool cashShown;
    };
    // 1234.5 must stay "1234.5" without a padded zero. The one kopeck withdrawal shows that any
    // amount below zero, however small, hides the cash line.
    for (const Case& c : {Case{500, "500", true}, Case{1234.5, "1234.5", true}, Case{-0.01, "-0.01", false},
                          Case{-300, "-300", false}}) {
        const AListKas r = MakeCashMovement(QStringLiteral("Внесение денег в кассу"), c.amount, kT);
        const CashMovementSlip slip = BuildCashMovementSlip(r, s, printed);
        const QString amount = QString::fromLatin1(c.amountText);
        const auto& v = slip.data.variables;
        const std::pair<const char*, QString> expected[] = {
            {"Name_Zavd", QStringLiteral("Кафе")},
            {"INN_Zavd", QStringLiteral("7701")},
            {"Adr_Zavd", QStringLiteral("Улица 1")},
            {"Nstol", QString()},
            {"Nchet", QString()},
            {"times", QStringLiteral("09:05")},
            {"SumKolBl", QStringLiteral("0")},
            {"NumKlient", QString()},
            {"dolznost", QStringLiteral("Администратор")},
            {"rabotnik", QStringLiteral("Администратор")},
            {"summa1", amount + suffix},
            {"obschay_cena", amount + suffix},
            {"Nal", c.cashShown ? amount + suffix : QString()},
            {"shtrih_kod", amount},
            {"KodDK", QString()},
            {"procent", QString()},
            {"summa2", QString()},
            {"obsluz", QString()},
            {"AdresDostav", QString()},
        };
        for (const auto& [name, text] : expected) {
            // The presence check comes first because `value()` gives an empty string for a missing
            // name, which would pass for the variables expected to be empty.
            ASSERT_TRUE(v.contains(QString::fromLatin1(name))) << name;
            EXPECT_EQ(v.value(QString::fromLatin1(name)), text) << name << " for " << c.amountText;
        }
        EXPECT_TRUE(v.value(QStringLiteral("datas")).contains(QStringLiteral("2026"))) << "the printing date";
        EXPECT_TRUE(v.value(QStringLiteral("Vrem_sozd_zakaz")).contains(QStringLiteral("12:00"))) << "the record's time";
        for (const char* hiddenObject : {"Memo18", "Memo19", "Memo9", "Footer1"})
            EXPECT_TRUE(slip.data.hidden.contains(QString::fromLatin1(hiddenObject))) << hiddenObject;
        // Memo16 is hidden exactly in the cases where "Nal" is expected to be empty.
        EXPECT_EQ(slip.data.hidden.contains(QStringLiteral("Memo16")), !c.cashShown) << c.amountText;

        const DataSet& lines = slip.data.dataSets.value(QStringLiteral("Chek"));
        ASSERT_EQ(lines.rowCount(), 1);
        ASSERT_EQ(slip.lines.size(), 1u);
        EXPECT_EQ(slip.lines[0].FIO, QStringLiteral("Внесение денег в кассу"));
        EXPECT_EQ(slip.lines[0].Kol, 1);
        EXPECT_EQ(slip.lines[0].Porc, QString());
        // The line's texts hold the bare amount, while the variables "summa1" and "obschay_cena"
        // add the currency suffix.
        EXPECT_EQ(slip.lines[0].Dat, amount);
        EXPECT_EQ(slip.lines[0].Sum, amount);
    }

    // Without the payment dialog no cash line at all.
    s.setFlag(SettingId::CheckBox_IspSposOpl, false);
    // A deposit is used because it would show the cash line if the dialog were on, so the flag
    // alone makes the difference.
    const CashMovementSlip slip = BuildCashMovementSlip(MakeCashMovement(QStringLiteral("x"), 500, kT), s, printed);
    EXPECT_TRUE(slip.data.hidden.contains(QStringLiteral("Memo16")));
    EXPECT_EQ(slip.data.variables.value(QStringLiteral("Nal")), QString());
}

}  // namespace
