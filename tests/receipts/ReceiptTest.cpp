// The guest's bill: amounts, shown and hidden lines, card-holder details, portions and counts.

#include "receipts/Receipt.h"

#include "documents/DocTestSupport.h"
#include "documents/TemplateStore.h"

#include <gtest/gtest.h>

using namespace tavlo;
using S = SettingId;

namespace {

// Lines built here take part in the order discount and hold one portion unless told otherwise.
AListStolB Line(const char* name, double kol, double price, double porc = 1)
{
    AListStolB l;
    l.Naim = QString::fromUtf8(name);
    l.Kol = kol;
    l.Cena = price;
    l.Porc = porc;
    l.NotSkid = false;
    return l;
}

// Holds the settings, table and card list that a bill is built from. A test first changes the
// settings and the slot and then calls build(), because the bill is computed from their state at
// that moment.
struct Fixture {
    Settings s;
    AListStolK table = NewTable();
    std::vector<AListKlSkid> cards;

    Fixture()
    {
        // Switches the optional features off explicitly, so a test sees only the ones it turns on
        // and does not depend on the defaults of Settings.
        for (S f : {S::CheckBox_NadbObsluz, S::CheckBox_Dob_DE, S::CheckBox_IspSposOpl, S::CheckBox_IspDK,
                    S::CheckBox_PetDanDK, S::CheckBox_NeSumBlDoZk, S::Panel_IspDanBO, S::CheckBox_Klient})
            s.setFlag(f, false);
        // The code 12345 is the key by which an order's Kod finds this holder; the other two
        // fields are the details that may or may not be printed.
        AListKlSkid k;
        k.Kod = QStringLiteral("12345");
        k.FIO = QStringLiteral("Иванов Иван");
        k.Tel = QStringLiteral("+7 900 000 00 00");
        cards = {k};
    }
    // Returns a reference, so changes made through it reach the same order that build() passes on.
    AListStol& slot() { return table.PLStol[0]; }
    // The input holds pointers to the fixture's own members, so it is valid only while the fixture
    // lives.
    Receipt build()
    {
        ReceiptInput in;
        in.slot = &slot();
        in.table = &table;
        // Counted from zero: index 2 is printed as table 3 in Nstol.
        in.tableIndex = 2;
        in.cards = &cards;
        return BuildReceipt(in, s);
    }
    static QString var(const Receipt& r, const char* name) { return r.data.variables.value(QString::fromLatin1(name)); }
    static bool hidden(const Receipt& r, const char* name) { return r.data.hidden.contains(QString::fromLatin1(name)); }
};

}  // namespace

TEST(Receipt, DiscountServiceAndAdvanceGiveTheAmountsAndLines)
{
    Fixture f;
    f.s.setFlag(S::CheckBox_NadbObsluz, true);
    f.s.setInteger(S::RadioBox_Nadb, 1);  // percent
    f.s.setNumber(S::SpinEdit_NadbObsluz, 10);
    f.s.setFlag(S::CheckBox_Dob_DE, true);
    // The unit is appended to the printed amounts, but not to the percentages or to the cells of
    // the line table.
    f.s.setText(S::Edit_Dob_DE, QStringLiteral("руб."));
    f.slot().PLStol = {Line("Борщ", 2, 250), Line("Хлеб", 1, 500)};
    f.slot().Skidka = 10;
    f.slot().Avans = 500;
    f.slot().DAT_SOZD = 46000;
    const Receipt r = f.build();
    // 1000 gross, 900 after 10 %, service 10 % of 900 = 90, to pay 900 + 90 − 500.
    EXPECT_EQ(Fixture::var(r, "summa1"), QStringLiteral("1000.00 руб."));
    EXPECT_EQ(Fixture::var(r, "procent"), QStringLiteral("10"));
    EXPECT_EQ(Fixture::var(r, "summa2"), QStringLiteral("100.00 руб."));
    EXPECT_EQ(Fixture::var(r, "obsluz"), QStringLiteral("90.00 руб."));
    EXPECT_EQ(Fixture::var(r, "proc_obsluz"), QStringLiteral("10"));
    EXPECT_EQ(Fixture::var(r, "summaA"), QStringLiteral("500.00 (0.00) руб."));
    EXPECT_EQ(Fixture::var(r, "obschay_cena"), QStringLiteral("490.00 руб."));
    EXPECT_DOUBLE_EQ(r.toPay, 490);
    EXPECT_EQ(Fixture::var(r, "Nstol"), QStringLiteral("3"));
    for (const char* shown : {"Memo18", "Memo9", "Memo23"})
        EXPECT_FALSE(Fixture::hidden(r, shown)) << shown;
    // Footer1 is the exception in this list: the comparison expects the three memos to be hidden
    // and Footer1 to stay visible. Memo19 is hidden although there is a discount, because the
    // order has no card code.
    for (const char* gone : {"Memo19", "Memo16", "Memo24", "Footer1"})
        EXPECT_EQ(Fixture::hidden(r, gone), std::string(gone) != "Footer1") << gone;
    const DataSet& set = r.data.dataSets.value(QStringLiteral("Chek"));
    // Both rows must exist before the cells of the first one are read.
    ASSERT_EQ(set.rowCount(), 2);
    // The line's sum is 2 × 250 before the order discount; the 10 % shows up only in the totals.
    EXPECT_EQ(set.value(0, QStringLiteral("summa")), QStringLiteral("500.00"));
    EXPECT_EQ(set.value(0, QStringLiteral("cena")), QStringLiteral("250.00"));
}

TEST(Receipt, PlainOrderHidesEveryOptionalLine)
{
    Fixture f;
    f.slot().PLStol = {Line("Чай", 1, 80)};
    const Receipt r = f.build();
    for (const char* gone : {"Memo18", "Memo19", "Memo23", "Memo9", "Memo16", "Memo24"})
        EXPECT_TRUE(Fixture::hidden(r, gone)) << gone;
    // With no advance and no service charge the texts are empty, not 0.00. The comparison accepts
    // a null string and an empty one alike.
    EXPECT_EQ(Fixture::var(r, "summaA"), QString());
    EXPECT_EQ(Fixture::var(r, "obsluz"), QString());
    EXPECT_EQ(Fixture::var(r, "TipSchet"), QStringLiteral("Счёт №"));
}

TEST(Receipt, PortionsAndDishCount)
{
    struct Case {
        const char* what;
        int portionMode;  // 1 one portion, 2 the line's sum
        bool linesNotPortions;
        const char* porc;
        const char* count;
    };
    // Three cheeses of 0.25 print 0.250 in mode 1 and 3 × 0.25 = 0.750 in mode 2. The count adds
    // the quantities, 3 + 2 = 5, unless lines are counted, which gives 2; the portion size does
    // not enter into it.
    const Case cases[] = {
        {"one portion", 1, false, "0.250", "5"},
        {"portion times quantity", 2, false, "0.750", "5"},
        {"lines counted", 1, true, "0.250", "2"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.s.setInteger(S::RadioBox_PorcOtr, c.portionMode);
        f.s.setFlag(S::CheckBox_NeSumBlDoZk, c.linesNotPortions);
        f.slot().PLStol = {Line("Сыр", 3, 100, 0.25), Line("Хлеб", 2, 10)};
        const Receipt r = f.build();
        EXPECT_EQ(r.data.dataSets.value(QStringLiteral("Chek")).value(0, QStringLiteral("porc_bludo")),
                  QString::fromLatin1(c.porc))
            << c.what;
        EXPECT_EQ(Fixture::var(r, "SumKolBl"), QString::fromLatin1(c.count)) << c.what;
    }
}

// The holder's details appear only where the settings allow printing them.
TEST(Receipt, CardHolderDetailsOnlyWhenAllowed)
{
    struct Case {
        bool cardsOn;
        bool printDetails;
        bool expected;
    };
    // Both settings have to be on: printing the details has no effect while cards are switched
    // off.
    for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        Fixture f;
        f.s.setFlag(S::CheckBox_IspDK, c.cardsOn);
        f.s.setFlag(S::CheckBox_PetDanDK, c.printDetails);
        f.slot().PLStol = {Line("Чай", 1, 80)};
        // Matches the one card of the fixture, so the holder can be found and an empty name below
        // comes from the settings, not from a failed lookup.
        f.slot().Kod = QStringLiteral("12345");
        f.slot().Skidka = 5;
        const Receipt r = f.build();
        // The card line and its code are printed in each of the three cases, since the code is
        // taken from the order itself; only the name and the phone depend on the settings.
        EXPECT_FALSE(Fixture::hidden(r, "Memo19"));
        EXPECT_EQ(Fixture::var(r, "KodDK"), QStringLiteral("12345"));
        EXPECT_EQ(Fixture::var(r, "FIODK"), c.expected ? QStringLiteral("Иванов Иван") : QString())
            << c.cardsOn << c.printDetails;
        EXPECT_EQ(Fixture::var(r, "TelDK").isEmpty(), !c.expected);
    }
}

// The printed bill as a guest reads it: the built-in receipt drawn to PDF and read back shows
// the gross, the discount, the service charge, the advance and the amount to pay.
TEST(Receipt, PrintedBillShowsDiscountServiceAndAdvance)
{
    // The currency text stays off here, so the amounts are printed as bare numbers. They are the
    // same as in the first test: 1000 less 100, plus 90 service, less the advance of 500, gives
    // 490.
    Fixture f;
    f.s.setFlag(S::CheckBox_NadbObsluz, true);
    f.s.setInteger(S::RadioBox_Nadb, 1);
    f.s.setNumber(S::SpinEdit_NadbObsluz, 10);
    f.slot().PLStol = {Line("Борщ", 2, 250), Line("Хлеб", 1, 500)};
    f.slot().Skidka = 10;
    f.slot().Avans = 500;
    f.slot().DAT_SOZD = 46000;
    f.slot().NChek = 58;
    const Receipt r = f.build();
    const Template tpl = test::MustParse(BuiltInTemplateText(QString::fromLatin1(builtin::kReceipt)));
    // Removes the directory and the PDF in it when it goes out of scope, so it must live until the
    // text has been read back.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("bill.pdf"));
    QString error;
    // The file has to be written completely before it is read; on failure the test ends here with
    // the writer's own message.
    ASSERT_TRUE(WritePdf(LayOut(tpl, r.data), pdf, &error)) << error.toStdString();
    const QString text = test::PdfText(pdf);
    for (const char* amount : {"1000.00", "100.00", "90.00", "500.00", "490.00", "Борщ", "58"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(amount))) << amount << "\n" << text.toStdString();
}
