// The day-close workbook written and read back: the cells of the fixed layout, the merges, the
// sizes, the margins, the file name and the folder with its desktop link.
#include "XlsxReader.h"
#include "billing/Money.h"
#include "cash/DayClose.h"
#include "cash/DayCloseSheet.h"
#include "i18n/TextIds.h"
#include "platform/Version.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavlo {
namespace {

// Each workbook test starts from this close and changes just the fields it is about. The sheet is
// expected to repeat these figures, not to check that they balance. The non-cash amount is not set
// here: cell D15 expects it as SummaZkr less Nalich, 43230 - 21100 = 22130.
AListZDen Close()
{
    AListZDen z;
    // KasDen is a whole day number, hence the narrowing cast; VremNach and VremZkr keep the time
    // of day as a fraction of the day.
    z.KasDen = static_cast<std::int32_t>(ToDayCount(QDate(2026, 12, 15)));
    // Shift 2 puts "№2" into cell A3 and into the file name, so a test that wants the plain name
    // has to set 1.
    z.Smena = 2;
    z.VremNach = ToDayCount(QDate(2026, 12, 15), QTime(9, 0));
    z.VremZkr = ToDayCount(QDate(2026, 12, 15), QTime(23, 10));
    z.Chekov = 37; z.Gostey = 81; z.Summa = 48230;
    z.ChekSkid = 6; z.GostSkid = 11; z.SummSkid = 2140.5;
    z.ChekObsl = 2; z.GostObsl = 5; z.SummObsl = 241.5;
    z.ChekVnes = 1; z.VnesenDn = 5000; z.ChekIzyt = 1; z.IzyatDn = 1000;
    z.Nalich = 21100; z.SummaZkr = 43230; z.Avans = 150;
    z.Zakril = QStringLiteral("Анна Смирнова");
    return z;
}

TEST(DayCloseSheet, CellsMergesAndFileName)
{
    QTemporaryDir home;
    // The link is expected only where the desktop folder already exists, so it is made before the
    // write. The documents folder is left out on purpose of the setup: the writer has to create
    // that path itself.
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Desktop")));
    DayCloseSheetInput in;
    in.close = Close();
    in.establishment = QStringLiteral("Кафе «Тавло»");
    in.splitPayments = true;
    // The leading space belongs to the suffix. Rows 13 to 16 expect it after the amount, as in
    // "43230.00 руб", while the amounts in rows 7 to 11 stand without it.
    in.currencySuffix = QStringLiteral(" руб");
    in.staff = {{QStringLiteral("Пётр"), 3, 7, 1200.5}};
    AListUdalBl d;
    d.NaimBl = QStringLiteral("Суп дня");
    // Table and bill number share one cell: 4 and 17 become "4 - 17" in B24.
    d.Stol = 4;
    d.NChet = 17;
    d.DatUdl = ToDayCount(QDate(2026, 12, 15), QTime(14, 5));
    // Quantities are expected with three decimals, so 1.5 reads "1.500" in E24.
    d.Kol = 1.5;
    d.Kto = QStringLiteral("Иван");
    d.Prim = QStringLiteral("остыл");
    d.Spis = 1;
    in.deleted = {d};
    const SheetPlace place{home.filePath(QStringLiteral("Documents")), home.filePath(QStringLiteral("Desktop"))};

    const SheetResult r = WriteDayCloseSheet(in, place);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The folder under the documents and the link on the desktop share this name, so one string
    // serves both expectations.
    const QString folderName = Tx(kTextModeCashClose).trimmed() + QLatin1Char(' ') + QString::fromLatin1(kProgramTitle);
    // The second shift of the day: its own file beside the first shift's.
    EXPECT_EQ(r.path, home.filePath(QStringLiteral("Documents/") + folderName +
                                    QStringLiteral("/Закрытие кассового дня 15.12.2026 №2.xlsx")));
    // A leftover with this suffix would mean the write ended without cleaning up after itself.
    EXPECT_FALSE(QFile::exists(r.path + QStringLiteral(".part")));
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("Desktop/") + folderName + QStringLiteral(".desktop"))));

    const test::XlsxSheet s = test::ReadXlsx(r.path);
    ASSERT_TRUE(s.ok);
    // Row numbers are part of the layout being held: a row added or dropped shifts the cells below
    // it and fails here. Rows 12, 17 and 21 separate the blocks, and row 5 is kept for the notice.
    // C10 is expected empty because a deposit has no guest count.
    const struct {
        const char* ref;
        QString text;
    } cells[] = {
        {"A1", QStringLiteral("Кафе «Тавло»")},
        {"A2", QStringLiteral("Системный балансовый отчёт")},
        {"A3", QStringLiteral("Кассовый день: 15.12.2026 №2")},
        {"A4", QStringLiteral("09:00  15 декабря 2026 - 23:10  15 декабря 2026")},
        {"B6", QStringLiteral("Кол. Заказов")}, {"C6", QStringLiteral("Гостей")}, {"D6", QStringLiteral("Сумма")},
        {"A7", QStringLiteral("Оплачено")}, {"B7", QStringLiteral("37")}, {"C7", QStringLiteral("81")},
        {"D7", QStringLiteral("48230.00")},
        {"A8", QStringLiteral("Скидки на чек")}, {"D8", QStringLiteral("2140.50")},
        {"A9", QStringLiteral("Обслуживание")}, {"D9", QStringLiteral("241.50")},
        {"A10", QStringLiteral("Внесение денег в кассу")}, {"B10", QStringLiteral("1")}, {"C10", QString()},
        {"D10", QStringLiteral("5000.00")},
        {"A11", QStringLiteral("Изъятие денег из кассы")}, {"D11", QStringLiteral("1000.00")},
        {"A13", QStringLiteral("Закрыл кассу: Анна Смирнова")}, {"D13", QStringLiteral("43230.00 руб")},
        {"A14", QStringLiteral("Наличные")}, {"D14", QStringLiteral("21100.00 руб")},
        {"A15", QStringLiteral("Безналичные")}, {"D15", QStringLiteral("22130.00 руб")},
        {"A16", QStringLiteral("Аванс / Бонус")}, {"D16", QStringLiteral("150.00 руб")},
        {"A18", QStringLiteral("Заказы по работникам")}, {"A19", QStringLiteral("Работник")},
        {"A20", QStringLiteral("Пётр")}, {"B20", QStringLiteral("3")}, {"C20", QStringLiteral("7")},
        {"D20", QStringLiteral("1200.50")},
        {"A22", QStringLiteral("Список удалённых блюд")}, {"A23", QStringLiteral("Наименование блюд")},
        {"B23", QStringLiteral("Столик   № счёта")}, {"C23", QStringLiteral("Время, дата")}, {"H23", QStringLiteral("Списано")},
        {"A24", QStringLiteral("Суп дня")}, {"B24", QStringLiteral("4 - 17")}, {"C24", QStringLiteral("15.12.2026 14:05")},
        {"E24", QStringLiteral("1.500")}, {"F24", QStringLiteral("Иван")}, {"G24", QStringLiteral("остыл")},
        {"H24", QStringLiteral("Да")},
    };
    // Amounts carry the system's decimal separator.
    for (const auto& c : cells) {
        QString expected = c.text;
        // Column D alone is adapted: "2140.50" becomes "2140,50" under a comma locale. The
        // quantity in E24 and the dates in A3 and C24 keep their dots, and the heading in D6 has
        // none to replace.
        if (c.ref[0] == 'D')
            expected.replace(QLatin1Char('.'), QLocale().decimalPoint());
        EXPECT_EQ(s.value(QString::fromLatin1(c.ref)), expected) << c.ref;
    }
    // The time of a deleted dish spans C and D, which is why its quantity is looked up in E. Only
    // the presence of these ranges is required; further merges would not fail the loop.
    for (const char* m : {"A1:D1", "A2:D2", "A3:D3", "A4:D4", "C23:D23", "C24:D24"})
        EXPECT_TRUE(s.merges.contains(QString::fromLatin1(m))) << m << " in " << s.merges.join(u' ').toStdString();
    EXPECT_DOUBLE_EQ(s.fontSize(QStringLiteral("A1")), 12);
    EXPECT_DOUBLE_EQ(s.fontSize(QStringLiteral("D13")), 14);
    // Workbook page margins are stored in inches, so 12 points are 12 / 72, about 0.1667.
    const double m = 12.0 / 72.0;
    // Counting first matters because the loop below accepts however many values it is given.
    EXPECT_EQ(s.margins.split(u' ').size(), 4);
    // The margins come back as decimal text, so a small tolerance absorbs the digits lost in
    // writing them.
    for (const QString& v : s.margins.split(u' '))
        EXPECT_NEAR(v.toDouble(), m, 1e-6) << s.margins.toStdString();
}

TEST(DayCloseSheet, CopyMarkAndOptionalRows)
{
    QTemporaryDir home;
    DayCloseSheetInput in;
    in.close = Close();
    // A zero advance drops its row; together with splitPayments off, rows 14 to 16 all disappear.
    in.close.Avans = 0;
    in.copy = true;
    in.splitPayments = false;
    // No desktop folder: no link, the workbook is still written.
    const SheetPlace place{home.filePath(QStringLiteral("Docs")), home.filePath(QStringLiteral("NoDesktop"))};
    const SheetResult r = WriteDayCloseSheet(in, place);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.path.endsWith(QStringLiteral("/Закрытие кассового дня 15.12.2026 №2_copy.xlsx"))) << r.path.toStdString();
    // The writer must leave a missing desktop folder missing, not create it to hold the link.
    EXPECT_FALSE(QDir(home.filePath(QStringLiteral("NoDesktop"))).exists());
    const test::XlsxSheet s = test::ReadXlsx(r.path);
    // Stops here on a failed read, since the row loop at the end would pass on an empty set of
    // cells.
    ASSERT_TRUE(s.ok);
    // No currency suffix was set, so the cell must equal the bare local money text.
    EXPECT_EQ(s.value(QStringLiteral("D13")), MoneyTextLocal(43230, kRoundCents));
    // Without split payments, advances, staff or deleted dishes nothing follows row 13.
    for (const QString& ref : s.cells.keys())
        EXPECT_LE(ref.mid(1).toInt(), 13) << ref.toStdString();
}

// A close never replaces another close's workbook: the first shift keeps the plain name, a name
// already taken (the list of closes was cleared and the day closed again) gets a number; a copy
// shown again replaces the earlier copy. The training mark stands in row 5.
TEST(DayCloseSheet, EveryCloseKeepsItsOwnFile)
{
    QTemporaryDir home;
    const std::int32_t day = static_cast<std::int32_t>(ToDayCount(QDate(2026, 12, 15)));
    // Shift 1 carries no number in the name; from the expectation below, a later shift's number
    // comes before the "_copy" ending.
    EXPECT_EQ(DayCloseFileName(day, 1, false), QStringLiteral("Закрытие кассового дня 15.12.2026.xlsx"));
    EXPECT_EQ(DayCloseFileName(day, 4, true), QStringLiteral("Закрытие кассового дня 15.12.2026 №4_copy.xlsx"));

    DayCloseSheetInput in;
    in.close = Close();
    // Overrides the fixture's shift 2, so both writes below ask for the same plain name and
    // collide.
    in.close.Smena = 1;
    // The two closes differ in Summa alone, 100 and then 200, so D7 tells which close a file
    // holds.
    in.close.Summa = 100;
    in.notice = QStringLiteral("Учебный режим: фискальный регистратор не подключён");
    const SheetPlace place{home.filePath(QStringLiteral("Docs")), home.filePath(QStringLiteral("NoDesktop"))};
    const SheetResult first = WriteDayCloseSheet(in, place);
    in.close.Summa = 200;
    const SheetResult second = WriteDayCloseSheet(in, place);
    ASSERT_TRUE(first.ok && second.ok);
    EXPECT_TRUE(first.path.endsWith(QStringLiteral("/Закрытие кассового дня 15.12.2026.xlsx"))) << first.path.toStdString();
    EXPECT_TRUE(second.path.endsWith(QStringLiteral("/Закрытие кассового дня 15.12.2026 (2).xlsx"))) << second.path.toStdString();
    // Both files are read only after the second write; finding 100 here shows that the first one
    // was not overwritten.
    EXPECT_EQ(test::ReadXlsx(first.path).value(QStringLiteral("D7")), MoneyTextLocal(100, kRoundCents));
    EXPECT_EQ(test::ReadXlsx(second.path).value(QStringLiteral("D7")), MoneyTextLocal(200, kRoundCents));
    EXPECT_EQ(test::ReadXlsx(first.path).value(QStringLiteral("A5")), in.notice);

    in.copy = true;
    // The notice is cleared so that A5 can be expected empty in the copy.
    in.notice.clear();
    const SheetResult copy1 = WriteDayCloseSheet(in, place);
    const SheetResult copy2 = WriteDayCloseSheet(in, place);
    // Equal paths mean that the second copy took the same name instead of getting a "(2)" as a
    // repeated close does.
    EXPECT_EQ(copy1.path, copy2.path);
    EXPECT_EQ(test::ReadXlsx(copy2.path).value(QStringLiteral("A5")), QString());
}

}  // namespace
}  // namespace tavlo
