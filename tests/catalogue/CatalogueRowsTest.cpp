// Rows of TIP and BLUDO to records: rounding, limits, the photo name and the stop list.
#include "billing/Money.h"
#include "catalogue/CatalogueLoad.h"
#include "catalogue/ReferenceLoad.h"
#include "model/Settings.h"

#include <gtest/gtest.h>
#include <functional>

using namespace tavlo;

namespace {

// A row that none of the rules under test has to alter: 120 is already whole, 0.25 fits three
// decimals, and KOLSLR of 3 leaves something to sell. Each case can then change just the columns
// it is about. Giving this row an awkward value would mix a second rule into every case.
DishRow PlainRow()
{
    DishRow r;
    r.ID = 15;
    r.typeId = 2;
    r.VKL = 1;
    r.NAZVA = QStringLiteral("Борщ");
    r.PORC = 0.25;
    r.CENA = 120;
    r.KOLSLR = 3;
    r.IDED = 4;
    r.unitName = QStringLiteral("гр");
    return r;
}

// A case edits the input and the result separately. expect receives the record already made from
// the plain row, so a field it leaves alone is required to stay the same, and a side effect on
// another field fails the case.
struct DishCase {
    const char* name;
    std::function<void(DishRow&, Settings&)> arrange;
    std::function<void(AListBl&)> expect;  // changes a record of the plain row to the expected one
};

// The case's name in test listings, not its bytes (which differ from run to run).
void PrintTo(const DishCase& c, std::ostream* os)
{
    *os << c.name;
}

class DishFromRowCases : public testing::TestWithParam<DishCase> {};

TEST_P(DishFromRowCases, GivesTheRecord)
{
    Settings s;
    s.setInteger(SettingId::GroupBox_Okrug, kRoundCents);
    DishRow row = PlainRow();
    // This must be computed before arrange runs, because arrange changes row and s in place.
    // Computed afterwards, it would already hold the outcome that expect is meant to spell out.
    AListBl expected = DishFromRow(row, s);
    GetParam().arrange(row, s);
    GetParam().expect(expected);
    EXPECT_EQ(DishFromRow(row, s), expected);
}

const DishCase kDishCases[] = {
    {"PostSkidAbove100Is100", [](DishRow& r, Settings&) { r.POSTSKID = 150; }, [](AListBl& d) { d.PostSkid = 100; }},
    {"NegativePostSkidIs0", [](DishRow& r, Settings&) { r.POSTSKID = -5; }, [](AListBl& d) { d.PostSkid = 0; }},
    {"PortionToThreeDecimals", [](DishRow& r, Settings&) { r.PORC = 0.12345; }, [](AListBl& d) { d.Porciy = 0.123; }},
    {"CostPriceToTwoDecimals", [](DishRow& r, Settings&) { r.CENAZAKUP = 12.346; }, [](AListBl& d) { d.CenaKalk = 12.35; }},
    {"PriceByTheRoundingMode",
     [](DishRow& r, Settings& s) {
         // With kRoundUnits 12.6 becomes 13. Under the kRoundCents set by the test body it would
         // stay 12.6, so the case shows that the mode is taken from the settings.
         r.CENA = 12.6;
         s.setInteger(SettingId::GroupBox_Okrug, kRoundUnits);
     },
     [](AListBl& d) { d.Cena = 13; }},
    {"SmallPhotoNamedWithoutReadingIt",
     [](DishRow& r, Settings&) {
         // 500 bytes is enough for a photo to count, while the next case shows that 100 is not.
         // The name is built from the record's ID and RASSH: 15 and ".jpg" give foto15_S.jpg.
         r.SIZES = 500;
         r.RASSH = QStringLiteral(".jpg");
     },
     [](AListBl& d) { d.Foto = QStringLiteral("foto15_S.jpg"); }},
    {"PhotoOf100BytesIsNone", [](DishRow& r, Settings&) { r.SIZES = 100; r.RASSH = QStringLiteral(".jpg"); },
     [](AListBl&) {}},
    {"PhotosOnlyFromTheDatabaseNameNoFile",
     [](DishRow& r, Settings& s) {
         r.SIZES = 500;
         r.RASSH = QStringLiteral(".jpg");
         s.setFlag(SettingId::CheckBox_FotoBD, true);
     },
     [](AListBl&) {}},
    {"RunOutDishLeavesTheMenu",
     [](DishRow& r, Settings& s) {
         // The plain row has VKL of 1, so the dish would be in use. With the stop list on and a
         // count of 0 it is switched off, and it is marked changed because its state now differs
         // from the row.
         r.KOLSLR = 0;
         s.setFlag(SettingId::CheckBox_IspStopList, true);
     },
     [](AListBl& d) {
         d.KolSL = 0;
         d.Blud_Isp = false;
         d.Blud_Izm = true;
     }},
    {"UnlimitedDishStays",
     [](DishRow& r, Settings& s) {
         // The same zero count as in the case before, but BESKON outweighs it: the dish stays in
         // use and unmarked.
         r.KOLSLR = 0;
         r.BESKON = 1;
         s.setFlag(SettingId::CheckBox_IspStopList, true);
     },
     [](AListBl& d) {
         d.KolSL = 0;
         d.Beskon = true;
     }},
    {"CountingByProductsKeepsTheDish",
     [](DishRow& r, Settings& s) {
         // In mode 2 of RadioBox_StopList the dish's own count decides nothing, so even -1 neither
         // switches it off nor gets corrected to 0.
         r.KOLSLR = -1;
         s.setFlag(SettingId::CheckBox_IspStopList, true);
         s.setInteger(SettingId::RadioBox_StopList, 2);
     },
     [](AListBl& d) { d.KolSL = -1; }},
    {"DishNotInUseIsNotMarkedChanged",
     [](DishRow& r, Settings& s) {
         // VKL of 0 has already put the dish out of use, so the empty count has nothing to switch
         // off and Blud_Izm stays false.
         r.KOLSLR = 0;
         r.VKL = 0;
         s.setFlag(SettingId::CheckBox_IspStopList, true);
     },
     [](AListBl& d) {
         d.KolSL = 0;
         d.Blud_Isp = false;
     }},
};

// GoogleTest builds the test's full name from this text, so each case name has to be unique and
// made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Rows, DishFromRowCases, testing::ValuesIn(kDishCases),
                         [](const testing::TestParamInfo<DishCase>& i) { return std::string(i.param.name); });

TEST(DishFromRow, TakesEveryColumnAndBothNames)
{
    Settings s;
    const AListBl d = DishFromRow(PlainRow(), s);
    EXPECT_EQ(d.ID, 15);
    EXPECT_EQ(d.Naim_Bl, QStringLiteral("Борщ"));
    EXPECT_EQ(d.Naim_nBl, QStringLiteral("Борщ"));
    EXPECT_EQ(d.ID_ED, 4);
    EXPECT_EQ(d.Naim_ED, QStringLiteral("гр"));
    EXPECT_FALSE(d.Blud_Izm);
    EXPECT_TRUE(d.Blud_Isp);
}

TEST(TypeFromRow, TakesTheColumnsAndStartsUnchanged)
{
    const AListTip t = TypeFromRow(TypeRow{7, 46000.5, 0, QStringLiteral("Супы"), 300, 2});
    EXPECT_EQ(t.ID, 7);
    EXPECT_EQ(t.DAT_IZM, 46000.5);
    EXPECT_FALSE(t.Tip_Isp);
    EXPECT_EQ(t.Naim_Tip, QStringLiteral("Супы"));
    EXPECT_EQ(t.N_Yarl, 255);  // a byte, whatever the column holds
    EXPECT_FALSE(t.Tip_Izm);
    EXPECT_TRUE(t.Bludi.empty());
}

// The fragment ends in "and", so the query must put another condition straight after it. For a
// shared menu a single space keeps that query well formed.
TEST(MenuFilter, NamesTheEstablishmentUnlessTheMenuIsShared)
{
    EXPECT_EQ(MenuFilter(3, false), QStringLiteral(" ID_ZAV=3 and "));
    EXPECT_EQ(MenuFilter(3, true), QStringLiteral(" "));
}

struct NameCase {
    const char* name;
    int language;
    bool serverMode;
    const char* shown;
};

void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.name;
}

class OrderLineNames : public testing::TestWithParam<NameCase> {};

TEST_P(OrderLineNames, ShowTheNameOfTheLanguage)
{
    Hall hall;
    AListStolB line;
    // No case expects this stale name, so a refresh that skipped the line would fail all four.
    line.Naim = QStringLiteral("старое");
    line.Naim_nBl = QStringLiteral("Борщ");
    hall[2].PLStol[3].PLStol.push_back(line);
    // The language 6 entry belongs to another dish. A lookup that matched the language alone would
    // show Shchi for Борщ, so both the language and the dish's own name have to match.
    const std::vector<AListMYBl> translations{{5, QStringLiteral("Борщ"), QStringLiteral("Borscht")},
                                              {6, QStringLiteral("Щи"), QStringLiteral("Shchi")}};
    RefreshOrderLineNames(hall, 25, translations, GetParam().language, GetParam().serverMode);
    EXPECT_EQ(hall[2].PLStol[3].PLStol[0].Naim, QString::fromUtf8(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(Lines, OrderLineNames,
                         testing::Values(NameCase{"NoLanguage", 0, false, "Борщ"},
                                         NameCase{"Translated", 5, false, "Borscht"},
                                         NameCase{"NoTranslationOwnName", 6, false, "Борщ"},
                                         NameCase{"ServerKeepsOwnName", 5, true, "Борщ"}),
                         [](const testing::TestParamInfo<NameCase>& i) { return std::string(i.param.name); });

}  // namespace
