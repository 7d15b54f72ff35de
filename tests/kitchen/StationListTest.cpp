// The kitchen-station list's rules: which entries are refused and with what message, the ids of
// new stations, the cleaned password and template name, what a deletion does to the menu, and
// the list's order.

#include "i18n/TextIds.h"
#include "kitchen/StationList.h"
#include "staff/StaffList.h"

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

AListKuh Station(std::int32_t id, const QString& name, const QString& printer = {}, const QString& tpl = {},
                 const QString& password = {})
{
    AListKuh s;
    s.ID = id;
    s.Povar = name;
    s.Printr = printer;
    s.FilChk = tpl;
    s.Parol = password;
    return s;
}

std::vector<QString> Names(const std::vector<AListKuh>& list)
{
    std::vector<QString> out;
    for (const AListKuh& s : list)
        out.push_back(s.Povar);
    return out;
}

}  // namespace

TEST(StationList, EntriesAreRefusedWithTheirMessages)
{
    const std::vector<AListKuh> list{Station(5, QStringLiteral("Горячий цех")), Station(10, QStringLiteral(" Бар "))};
    const QString dup = Tx(kTextResponsibleOwn) + QStringLiteral(" горячий ЦЕХ ") + Tx(kTextAlreadyExists);
    struct Case {
        const char* what;
        QString name;
        std::optional<int> edited;
        std::optional<QString> message;
    };
    const Case cases[] = {
        {"empty name", QString(), std::nullopt, Tx(kTextNoStationName)},
        {"empty name on edit", QString(), 0, Tx(kTextNoStationName)},
        {"same name in other case", QStringLiteral("горячий ЦЕХ"), std::nullopt, dup},
        {"a stored name with spaces around still matches", QStringLiteral("бар"), std::nullopt,
         Tx(kTextResponsibleOwn) + QStringLiteral(" бар ") + Tx(kTextAlreadyExists)},
        {"the edited station may keep its name", QStringLiteral("Горячий цех"), 0, std::nullopt},
        {"another station's name on edit", QStringLiteral("горячий ЦЕХ"), 1, dup},
        {"a new name", QStringLiteral("Кондитерская"), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckStationEntry(list, c.name, c.edited), c.message) << c.what;
    EXPECT_FALSE(Tx(kTextNoStationName).isEmpty());
}

TEST(StationList, NewStationsTakeTheLargestIdPlusFive)
{
    std::vector<AListKuh> list;
    EXPECT_EQ(NextStationId(list), 5);
    for (int expected : {5, 10, 15}) {
        list.push_back(Station(NextStationId(list), QString::number(expected)));
        EXPECT_EQ(list.back().ID, expected);
    }
    // The largest id counts, not the last one nor the count: gaps left by deletions stay.
    list = {Station(40, QStringLiteral("a")), Station(7, QStringLiteral("b"))};
    EXPECT_EQ(NextStationId(list), 45);
}

TEST(StationList, FieldsAreCleaned)
{
    struct Case {
        const char* typed;
        bool server;
        const char* expected;
    };
    const Case templates[] = {
        {"  hot.tpl ", false, "hot.tpl"},
        {"o'hot!.tpl", false, "ohot!.tpl"},
        {"o'hot!.tpl", true, "ohot.tpl"},
        {"/srv/share/hot.tpl", false, "hot.tpl"},
        {"C:\\Tickets\\hot.tpl", false, "hot.tpl"},
        {"../..", false, ""},
        {"..", false, ""},
        {"C:", false, ""},
        {"dir/", false, ""},
    };
    for (const Case& c : templates)
        EXPECT_EQ(StationTemplateName(QString::fromUtf8(c.typed), c.server), QString::fromUtf8(c.expected)) << c.typed;

    const AListKuh coloured =
        StationFromFields(QStringLiteral("Бар"), 0x00FF00, true, QStringLiteral("12-a3 4"), QStringLiteral("P1"),
                          QStringLiteral("bar.tpl"));
    EXPECT_EQ(coloured.Parol, QStringLiteral("1234"));
    EXPECT_EQ(coloured.Color, 0x00FF00u);
    EXPECT_EQ(coloured.Printr, QStringLiteral("P1"));
    EXPECT_EQ(coloured.FilChk, QStringLiteral("bar.tpl"));
    EXPECT_TRUE(coloured.Izm);
    EXPECT_EQ(coloured.IDbd, 0);
    const AListKuh plain = StationFromFields(QStringLiteral("Бар"), 0x00FF00, false, QString(), QString(), QString());
    EXPECT_EQ(plain.Color, 0xFFFFFFu) << "white while station colours are off";
}

TEST(StationList, DeletingAStationFreesOnlyItsDishes)
{
    ReferenceData refs;
    refs.AListKuh = {Station(5, QStringLiteral("Горячий")), Station(10, QStringLiteral("Холодный"))};
    refs.AListTip.resize(2);
    for (int i = 0; i < 3; ++i) {
        AListBl d;
        d.ID = i + 1;
        d.OtvKuh = i == 1 ? 5 : 10;
        refs.AListTip[static_cast<std::size_t>(i % 2)].Bludi.push_back(d);
    }
    refs.AListTip[1].Bludi.push_back(AListBl{});  // a dish of no station

    EXPECT_TRUE(DeleteStation(refs, 1));  // "Холодный": dishes 1 and 3
    ASSERT_EQ(Names(refs.AListKuh), std::vector<QString>{QStringLiteral("Горячий")});
    EXPECT_EQ(refs.AListTip[0].Bludi[0].OtvKuh, 0);
    EXPECT_TRUE(refs.AListTip[0].Bludi[0].Blud_Izm);
    EXPECT_EQ(refs.AListTip[0].Bludi[1].OtvKuh, 0);
    EXPECT_EQ(refs.AListTip[1].Bludi[0].OtvKuh, 5) << "another station's dish stays";
    EXPECT_FALSE(refs.AListTip[1].Bludi[0].Blud_Izm);
    EXPECT_FALSE(refs.AListTip[1].Bludi[1].Blud_Izm) << "a dish of no station is not touched";

    refs.AListTip[0].Bludi.clear();
    refs.AListTip[1].Bludi.clear();
    EXPECT_FALSE(DeleteStation(refs, 0)) << "no dish of it: the menu is unchanged";
    EXPECT_TRUE(refs.AListKuh.empty());
    EXPECT_FALSE(DeleteStation(refs, 0)) << "no such row";
}

TEST(StationList, ColumnsSortIgnoringCaseAndRowsMove)
{
    std::vector<AListKuh> list{Station(5, QStringLiteral("бар"), QStringLiteral("p2"), QStringLiteral("b.tpl"), QStringLiteral("1")),
                               Station(10, QStringLiteral("Гриль"), QStringLiteral("P1")),
                               Station(15, QStringLiteral("Азия"), QStringLiteral("p2"), QStringLiteral("A.tpl"))};
    struct Case {
        StationColumn column;
        bool descending;
        std::vector<QString> order;
    };
    const Case cases[] = {
        {StationColumn::Name, false, {"Азия", "бар", "Гриль"}},
        {StationColumn::Name, true, {"Гриль", "бар", "Азия"}},
        {StationColumn::Printer, false, {"Гриль", "бар", "Азия"}},  // equal printers keep their order
        {StationColumn::Template, false, {"Гриль", "Азия", "бар"}},
        {StationColumn::Password, true, {"бар", "Гриль", "Азия"}},  // by the masked text: set ones first
    };
    for (const Case& c : cases) {
        std::vector<AListKuh> sorted = list;
        SortStations(sorted, c.column, c.descending);
        EXPECT_EQ(Names(sorted), c.order) << static_cast<int>(c.column) << " " << c.descending;
    }
    EXPECT_EQ(StationColumnText(list[0], StationColumn::Password), MaskedPassword(QStringLiteral("1")));
    EXPECT_FALSE(StationColumnText(list[0], StationColumn::Password).contains(QLatin1Char('1')));

    MoveStation(list, 0, 2);
    EXPECT_EQ(Names(list), (std::vector<QString>{"Гриль", "Азия", "бар"}));
    MoveStation(list, 0, -1);  // dropped past the last row
    EXPECT_EQ(Names(list), (std::vector<QString>{"Азия", "бар", "Гриль"}));
    MoveStation(list, 5, 0);
    EXPECT_EQ(Names(list), (std::vector<QString>{"Азия", "бар", "Гриль"}));

    EXPECT_EQ(StationStatusText(2, 3), Tx(kTextResponsibleOwn) + QStringLiteral(" 2 ") + Tx(kTextOutOf) + QStringLiteral(" 3"));
}
