// The day-close template report: its variables and four data sets from the closed records, and
// the built-in layout drawn over them.
#include "billing/Money.h"
#include "cash/CashJournal.h"
#include "cash/DayClose.h"
#include "cash/DayCloseReport.h"
#include "documents/Export.h"
#include "documents/TemplateStore.h"
#include "i18n/TextIds.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavlo {
namespace {

// 15 December 2026 as a day count (a constant: the clock helpers are not ready before main).
constexpr DateTime kDay = 46371;

// The price is for one unit: 2 of "Борщ" at 250 make 500. Station 0 is the default for lines that
// name no station.
AListStolB Line(const char* name, double qty, double price, int role, int station = 0)
{
    AListStolB l;
    l.Naim = QString::fromUtf8(name);
    l.Kol = qty;
    l.Cena = price;
    l.Otvets = static_cast<std::uint8_t>(role);
    l.OtvKuh = station;
    return l;
}

// The total is passed in and not summed from the lines, so a caller who changes a line must change
// the total too. The bill is dated noon of kDay.
AListKas Bill(int number, const char* staff, int guests, std::vector<AListStolB> lines, double total)
{
    AListKas r;
    r.NChek = number;
    r.NStol = 1;
    r.Dat = kDay + 0.5;
    r.Klient = static_cast<std::uint8_t>(guests);
    r.Naim_OB = QString::fromUtf8(staff);
    r.PLStol = SharedLines(std::move(lines));
    r.Sum_Itg = total;
    return r;
}

// The totals follow from the lines: 2 x 250 + 3 x 60 = 680 and 250 + 420 + 2 x 60 = 790. Together
// they make the 1470 of the close below, and the deposit of 500 brings it to 1970. Both bills
// share "Борщ" and "Чай", so the dish rows have something to add up.
std::vector<AListKas> Records()
{
    return {Bill(1, "Пётр", 2, {Line("Борщ", 2, 250, 0, 1), Line("Чай", 3, 60, 1)}, 680),
            Bill(2, "Анна", 3, {Line("Борщ", 1, 250, 0, 1), Line("Котлета", 1, 420, 0, 2), Line("Чай", 2, 60, 1)}, 790),
            MakeCashMovement(QStringLiteral("Внесение"), 500, kDay + 0.6)};
}

// A missing row and a missing set give different marker texts, so a failed comparison shows which
// of the two it was.
QString Field(const ReportOutput& r, const QString& set, const QString& field, int row)
{
    for (const ReportDataSet& s : r.dataSets)
        if (s.name == set)
            return row < s.count ? s.value(field, row) : QStringLiteral("<none>");
    return QStringLiteral("<no set>");
}

// -1 tells a set that is absent from one that is present but has no rows, which gives 0.
int Count(const ReportOutput& r, const QString& set)
{
    for (const ReportDataSet& s : r.dataSets)
        if (s.name == set)
            return s.count;
    return -1;
}

TEST(DayCloseReport, VariablesAndDataSets)
{
    // The close is filled in by hand and not computed from the records, so the variables test only
    // how the report passes on and formats these figures.
    AListZDen z;
    z.KasDen = static_cast<std::int32_t>(kDay);
    z.Smena = 3;
    // Times are fractions of a day added to the day count: 9/24 is 09:00 and 23/24 is 23:00. Both
    // appear in the DatZ text and also bound the deleted dishes below.
    z.VremNach = kDay + 9.0 / 24;
    z.VremZkr = kDay + 23.0 / 24;
    z.Chekov = 2; z.Gostey = 5; z.ChekSkid = 1; z.GostSkid = 2; z.SummSkid = 12.5;
    z.ChekObsl = 1; z.GostObsl = 3; z.SummObsl = 40; z.ChekVnes = 1; z.VnesenDn = 500; z.ChekIzyt = 0;
    z.Summa = 1470; z.Nalich = 1000; z.SummaZkr = 1970; z.Avans = 30; z.Zakril = QStringLiteral("Анна");

    const std::vector<AListKas> records = Records();
    DayCloseReportInput in;
    in.close = z;
    in.header = {{QStringLiteral("Name_Zavd"), QStringLiteral("Кафе")}};
    // The dishes must be filled in before the next statement, which groups these same rows by
    // responsibility and does not go back to the records.
    in.dishes = DishSales(records, kRoundCents);
    // Only station 1 has a name. Station 2 gets an empty one, and its row must then read as the
    // bare kitchen text with no dash after it.
    in.responsibilities = ResponsibilitySales(in.dishes, kRoundCents, [](std::int32_t id) {
        return id == 1 ? QStringLiteral("Горячий цех") : QString();
    });
    in.staff = StaffSales(records, kRoundCents);
    // One dish was deleted at noon of the day, the other at noon the day before, which is earlier
    // than the 09:00 start. Only the first may reach the report, so the UdalBl set below has one
    // row.
    AListUdalBl inside, outside;
    inside.NaimBl = QStringLiteral("Суп");
    inside.Kol = 1;
    inside.DatUdl = kDay + 0.5;
    outside.NaimBl = QStringLiteral("Вчерашний");
    outside.DatUdl = kDay - 0.5;
    in.deleted = DeletedInPeriod({inside, outside}, z.VremNach, z.VremZkr);
    in.rounding = kRoundCents;
    in.currencySuffix = QStringLiteral(" руб");
    const ReportOutput r = DayCloseReport(in);

    EXPECT_EQ(r.templateName, QString::fromLatin1(builtin::kDayClose));
    EXPECT_EQ(r.reportName, Tx(kTextBalanceReport));
    // Counts are expected as whole numbers and amounts with two decimals. ZakKsSumbn has no field
    // of its own in the close: it is the closing sum less the cash, 1970 - 1000 = 970.
    const struct {
        const char* name;
        QString value;
    } vars[] = {
        {"Name_Zavd", QStringLiteral("Кафе")},
        {"KassDen", QStringLiteral("Кассовый день: 15.12.2026")},
        {"KassSmena", QStringLiteral("3")},
        {"DatZ", QStringLiteral("09:00  15 декабря 2026 - 23:00  15 декабря 2026")},
        {"Chekov", QStringLiteral("2")}, {"Gostey", QStringLiteral("5")}, {"ChekSkid", QStringLiteral("1")},
        {"GostSkid", QStringLiteral("2")}, {"ChekObsl", QStringLiteral("1")}, {"GostObsl", QStringLiteral("3")},
        {"ChekVnesen", QStringLiteral("1")}, {"ChekIzyat", QStringLiteral("0")},
        {"Summa", QStringLiteral("1470.00")}, {"SummSkid", QStringLiteral("12.50")}, {"SummObsl", QStringLiteral("40.00")},
        {"SummVnesen", QStringLiteral("500.00")}, {"SummIzyat", QStringLiteral("0.00")},
        {"ZakKs", QStringLiteral("Анна")}, {"ZakKsSum", QStringLiteral("1970.00")},
        {"ZakKsSumnn", QStringLiteral("1000.00")}, {"ZakKsSumbn", QStringLiteral("970.00")},
        {"ZakKsSumAB", QStringLiteral("30.00")},
    };
    for (const auto& v : vars)
        EXPECT_EQ(VariableValue(r.variables, QString::fromLatin1(v.name)), v.value) << v.name;

    // Dishes: largest quantity first (Чай 5, Борщ 3, Котлета 1); the deposit is no dish.
    const struct {
        // Cena is the amount of the whole row and not a unit price: 5 x 60 = 300 for "Чай" and 3 x
        // 250 = 750 for "Борщ". CenaS is the same amount with the currency suffix. In Otvetstv the
        // kitchen is split by station, 750 for station 1 and 420 for station 2, while the bar has
        // one row of 300. In Rabotn, Kol counts the bills of a worker, not the dishes.
        const char* set;
        int count;
        std::vector<std::tuple<const char*, int, QString>> cells;  // field, row, text
    } sets[] = {
        {"Bludo", 3, {{"Naim", 0, QStringLiteral("Чай")}, {"Kol", 0, QStringLiteral("5")},
                      {"Cena", 0, QStringLiteral("300.00")}, {"CenaS", 1, QStringLiteral("750.00 руб")},
                      {"Naim", 2, QStringLiteral("Котлета")}}},
        {"Otvetstv", 3, {{"Naim", 0, Tx(kTextKitchen) + QStringLiteral(" - Горячий цех")}, {"Kol", 0, QStringLiteral("3")},
                         {"Cena", 0, QStringLiteral("750.00")}, {"Naim", 1, Tx(kTextKitchen)},
                         {"Cena", 1, QStringLiteral("420.00")}, {"Naim", 2, Tx(kTextBarman)},
                         {"Cena", 2, QStringLiteral("300.00")}}},
        {"Rabotn", 2, {{"Naim", 0, QStringLiteral("Пётр")}, {"Kol", 0, QStringLiteral("1")},
                       {"Cena", 1, QStringLiteral("790.00")}}},
        {"UdalBl", 1, {{"Naim", 0, QStringLiteral("Суп")}, {"Kol", 0, QStringLiteral("1")}}},
    };
    // The row count is checked apart from the cells, since the cells listed are only a sample and
    // would not reveal an extra row.
    for (const auto& s : sets) {
        EXPECT_EQ(Count(r, QString::fromLatin1(s.set)), s.count) << s.set;
        for (const auto& [field, row, text] : s.cells)
            EXPECT_EQ(Field(r, QString::fromLatin1(s.set), QString::fromLatin1(field), row), text)
                << s.set << "." << field << "[" << row << "]";
    }

    // The built-in layout shows the figures and the rows.
    QTemporaryDir empty;
    // The folder holds no templates, so the choice has to fall back on the built-in layout of that
    // name.
    const TemplateChoice t = ChooseTemplate(empty.path(), QString(), r.templateName);
    // The layout is turned into plain text and searched for fragments, so the test does not depend
    // on where on the page they stand.
    const QString text = ToPlainText(LayOut(t.tpl, ReportDocumentData(r)), 100);
    for (const QString& s : {QStringLiteral("Системный балансовый отчёт"), QStringLiteral("Кассовый день: 15.12.2026   Смена №3"),
                             QStringLiteral("Закрыл кассу: Анна"), QStringLiteral("Горячий цех"), QStringLiteral("Котлета"),
                             QStringLiteral("750.00 руб")})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
}

}  // namespace
}  // namespace tavlo
