// Which lines of an order go on which kitchen ticket, with which quantities and amounts, what
// counts as sent once printers took (or refused) the tickets, and the refusal tickets.

#include "kitchen/KitchenTickets.h"

#include "i18n/TextIds.h"
#include "i18n/Texts.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace tavlo;
using S = SettingId;

namespace {

// Builds one order line. Kol is what was ordered and BilPet what already counts as sent, so
// Line("Борщ", 3, 2) leaves 1 to print. Station 0, the default, ties the line to no station, and
// role is a plain int so that a test can pass a value outside the named groups, such as 9.
AListStolB Line(const char* name, double kol, double sent = 0, int role = GroupKitchen, int station = 0)
{
    AListStolB l;
    // Both name fields get the same text, so the expected tickets do not depend on which of the
    // two is printed.
    l.Naim = l.Naim_nBl = QString::fromUtf8(name);
    l.Kol = kol;
    l.BilPet = sent;
    l.Otvets = static_cast<std::uint8_t>(role);
    l.OtvKuh = station;
    // The fixed price is behind the amounts expected further down: 3 x 150 gives "450.00" and 2 x
    // 150 gives "300.00".
    l.Cena = 150;
    l.Porc = 300;
    l.EdIzm = QStringLiteral("г");
    return l;
}

// Wraps the lines into an order numbered 17, the number the document test looks for in Nchet. Line
// positions matter: sent quantities and unreached lines are checked by index into PLStol.
AListStol Order(std::vector<AListStolB> lines)
{
    AListStol o;
    o.DAT_SOZD = 46000;
    o.NChek = 17;
    o.PLStol = std::move(lines);
    return o;
}

// An empty printer name is a valid input here: it stands for a station that is in the list but
// cannot print, whose lines have to fall back to their group's ticket.
AListKuh Station(int id, const char* name, const char* printer)
{
    AListKuh k;
    k.ID = id;
    k.Povar = QString::fromUtf8(name);
    k.Printr = QString::fromUtf8(printer);
    return k;
}

// Common starting point of the tests: every switch that could add a ticket or change its content
// is off, and each printer has a name of its own. A test turns on just the flags it is about, and
// the printer name in the result then tells which route a line took.
Settings TicketSettings()
{
    Settings s;
    // The flags are cleared one by one so that the expectations do not rest on the defaults of
    // Settings. A new flag that affects ticket planning belongs in this list too.
    for (S f : {S::CheckBox_CK, S::CheckBox_CB, S::CheckBox_CO, S::CheckBox_CKs, S::CheckBox_CK2, S::CheckBox_CB2,
                S::CheckBox_CO2, S::CheckBox_CKs2, S::Panel_SpisKuh, S::CheckBox_PecPSZ, S::CheckBox_ChekUdlBl})
        s.setFlag(f, false);
    s.setText(S::Button_PrinterK, QStringLiteral("Kitchen"));
    s.setText(S::Button_PrinterB, QStringLiteral("Bar"));
    s.setText(S::Button_PrinterOf, QStringLiteral("Hall"));
    s.setText(S::Button_PrinterKs, QStringLiteral("Till"));
    s.setText(S::Button_PrinterK2, QStringLiteral("Kitchen2"));
    s.setText(S::Button_PrinterB2, QStringLiteral("Bar2"));
    return s;
}

// "printer: name qty, name qty" per ticket, in printing order.
std::vector<std::string> Describe(const std::vector<PlannedTicket>& tickets)
{
    std::vector<std::string> out;
    for (const PlannedTicket& t : tickets) {
        // Flattens a ticket to one string, for example "Kitchen: Борщ 1 Суп 1", so that a single
        // comparison checks printer, line order, quantities and the order of the tickets. The dish
        // name is read from FIO.
        QString d = t.target.printer + QStringLiteral(":");
        for (const AListZakPr& p : t.lines)
            d += QStringLiteral(" %1 %2").arg(p.FIO, QString::number(p.Kol));
        out.push_back(d.toStdString());
    }
    return out;
}

using Sent = std::vector<double>;

// Reads back the sent quantities in line order, for comparison with a literal list after an
// outcome was applied.
Sent SentOf(const AListStol& o)
{
    Sent out;
    for (const AListStolB& l : o.PLStol)
        out.push_back(l.BilPet);
    return out;
}

}  // namespace

// Lines to tickets: stations first in list order, then the groups' first printers, then their
// duplicates; a station without a printer leaves its lines to their group.
TEST(KitchenTickets, LinesGoToTheirTicketsInPrintingOrder)
{
    // One row of the table: the flags to add to TicketSettings, the order's lines, and the tickets
    // expected in printing order.
    struct Case {
        const char* what;
        std::vector<S> flags;
        std::vector<AListStolB> lines;
        std::vector<std::string> tickets;
    };
    // The middle station has no printer, which gives the fallback case its input. The list order
    // shows in the result: Hot comes before Pizza although the pizza was ordered first.
    const std::vector<AListKuh> stations = {Station(5, "Горячий цех", "Hot"), Station(10, "Холодный цех", ""),
                                            Station(15, "Пицца", "Pizza")};
    // Worked numbers for the unsent case: 3 - 2 = 1 and 1.5 - 0.5 = 1 are printed, while 1 - 1 = 0
    // drops the bread. In the first case the soup names station 5 but goes to the kitchen, because
    // Panel_SpisKuh is off, and the tea is printed nowhere, because no waiter printer is switched
    // on.
    const Case cases[] = {
        {"groups only, no stations in use",
         {S::CheckBox_CK, S::CheckBox_CB},
         {Line("Борщ", 2, 0, GroupKitchen, 5), Line("Пиво", 1, 0, GroupBar), Line("Чай", 1, 0, GroupWaiter)},
         {"Kitchen: Борщ 2", "Bar: Пиво 1"}},
        {"stations: own tickets in list order, the rest to the kitchen",
         {S::Panel_SpisKuh, S::CheckBox_CK},
         {Line("Пицца", 1, 0, GroupKitchen, 15), Line("Борщ", 2, 0, GroupKitchen, 5), Line("Хлеб", 1)},
         {"Hot: Борщ 2", "Pizza: Пицца 1", "Kitchen: Хлеб 1"}},
        {"a station without a printer: its lines go on the group ticket",
         {S::Panel_SpisKuh, S::CheckBox_CK},
         {Line("Салат", 1, 0, GroupKitchen, 10), Line("Борщ", 1, 0, GroupKitchen, 5)},
         {"Hot: Борщ 1", "Kitchen: Салат 1"}},
        {"a bar dish on a station does not keep the kitchen's own lines off the kitchen ticket",
         {S::Panel_SpisKuh, S::CheckBox_CK, S::CheckBox_CB},
         {Line("Коктейль", 1, 0, GroupBar, 5), Line("Хлеб", 1)},
         {"Hot: Коктейль 1", "Kitchen: Хлеб 1"}},
        {"first printers, then duplicates",
         {S::CheckBox_CK, S::CheckBox_CK2, S::CheckBox_CB, S::CheckBox_CB2},
         {Line("Пиво", 1, 0, GroupBar), Line("Борщ", 1)},
         {"Kitchen: Борщ 1", "Bar: Пиво 1", "Kitchen2: Борщ 1", "Bar2: Пиво 1"}},
        {"only what is unsent, as the remainder",
         {S::CheckBox_CK},
         {Line("Борщ", 3, 2), Line("Хлеб", 1, 1), Line("Суп", 1.5, 0.5)},
         {"Kitchen: Борщ 1 Суп 1"}},
        {"the full list: every line, whole quantities",
         {S::CheckBox_CK, S::CheckBox_PecPSZ},
         {Line("Борщ", 3, 2), Line("Хлеб", 1, 1)},
         {"Kitchen: Борщ 3 Хлеб 1"}},
        {"a role beyond the four is the kitchen's",
         {S::CheckBox_CK},
         {Line("Пирог", 1, 0, 9)},
         {"Kitchen: Пирог 1"}},
        {"nothing due, nothing printed",
         {S::CheckBox_CK, S::CheckBox_CK2},
         {Line("Борщ", 2, 2)},
         {}},
    };
    for (const Case& c : cases) {
        Settings s = TicketSettings();
        for (S f : c.flags)
            s.setFlag(f, true);
        // Settings are built anew for each row, so flags from one case cannot leak into the next.
        const DispatchPlan plan = PlanDispatch(Order(c.lines), stations, s);
        EXPECT_EQ(Describe(plan.tickets), c.tickets) << c.what;
    }
}

// Sent quantities move only for tickets a printer took; a group's ticket on its first and
// duplicate printer counts once either took it.
TEST(KitchenTickets, SentQuantitiesFollowWhatThePrintersTook)
{
    // Here accepted holds one answer per planned ticket, in printing order, and sent is the BilPet
    // expected for each order line afterwards.
    struct Case {
        const char* what;
        std::vector<S> flags;
        std::vector<bool> accepted;
        Sent sent;
    };
    // With this single station the tickets come out as Hot, Kitchen, Bar and, when CheckBox_CK2 is
    // on, Kitchen2 last. So {true, false, true, true} means that only the first kitchen printer
    // failed, and the bread still counts as sent.
    const std::vector<AListKuh> stations = {Station(5, "Горячий цех", "Hot")};
    // Lines: a station line, a kitchen line, a bar line (3 ordered, 1 sent before).
    const Case cases[] = {
        {"all taken", {S::Panel_SpisKuh, S::CheckBox_CK, S::CheckBox_CB}, {true, true, true}, {2, 1, 3}},
        {"the station's printer stopped", {S::Panel_SpisKuh, S::CheckBox_CK, S::CheckBox_CB}, {false, true, true}, {0, 1, 3}},
        {"every printer stopped", {S::Panel_SpisKuh, S::CheckBox_CK, S::CheckBox_CB}, {false, false, false}, {0, 0, 1}},
        {"duplicate took it, first did not",
         {S::Panel_SpisKuh, S::CheckBox_CK, S::CheckBox_CK2, S::CheckBox_CB},
         {true, false, true, true}, {2, 1, 3}},
        {"first took it, duplicate did not",
         {S::Panel_SpisKuh, S::CheckBox_CK, S::CheckBox_CK2, S::CheckBox_CB},
         {true, true, true, false}, {2, 1, 3}},
        {"neither of the pair", {S::Panel_SpisKuh, S::CheckBox_CK, S::CheckBox_CK2, S::CheckBox_CB},
         {true, false, true, false}, {2, 0, 3}},
    };
    for (const Case& c : cases) {
        Settings s = TicketSettings();
        for (S f : c.flags)
            s.setFlag(f, true);
        // The beer starts with 1 of 3 sent. A refused bar ticket must leave it at 1, not reset it
        // to 0, and an accepted one raises it to the full 3.
        AListStol o = Order({Line("Борщ", 2, 0, GroupKitchen, 5), Line("Хлеб", 1), Line("Пиво", 3, 1, GroupBar)});
        const DispatchPlan plan = PlanDispatch(o, stations, s);
        // Answers are matched to tickets by position, so a different number of tickets would make
        // the rest of the row meaningless; hence the assert that stops here.
        ASSERT_EQ(plan.tickets.size(), c.accepted.size()) << c.what;
        ApplyDispatchOutcome(o, plan, c.accepted);
        EXPECT_EQ(SentOf(o), c.sent) << c.what;
        // Once everything is sent, a second dispatch has nothing to print.
        if (c.accepted == std::vector<bool>(c.accepted.size(), true)) {
            // The same order is planned again after the outcome was written into it. This catches
            // a sent quantity that falls short of the ordered one, which would print the dish
            // twice.
            EXPECT_TRUE(PlanDispatch(o, stations, s).tickets.empty()) << c.what;
        }
    }
}

// Covers the difference between the printed quantity and the amount, and a remainder too small to
// print: the cheese has 1.0004 - 1 = 0.0004 left, below the step of 0.001.
TEST(KitchenTickets, QuantitiesAmountsAndTinyRemainders)
{
    Settings s = TicketSettings();
    s.setFlag(S::CheckBox_CK, true);
    // Sent 2, raised to 3: the ticket says 1, the amount is that of all 3.
    AListStol o = Order({Line("Борщ", 3, 2), Line("Сыр", 1.0004, 1)});
    const DispatchPlan plan = PlanDispatch(o, {}, s);
    ASSERT_EQ(plan.tickets.size(), 1u);
    // Only the soup is on the ticket; the cheese is left out although its sent and ordered
    // quantities differ.
    ASSERT_EQ(plan.tickets[0].lines.size(), 1u);
    const AListZakPr& p = plan.tickets[0].lines[0];
    EXPECT_DOUBLE_EQ(p.Kol, 1);
    EXPECT_EQ(p.Sum, QStringLiteral("450.00"));
    EXPECT_EQ(p.Dat, QStringLiteral("150.00"));
    EXPECT_EQ(p.Porc, QStringLiteral("300"));
    // The remainder below a thousandth prints nothing and is marked sent even if the printer failed.
    ApplyDispatchOutcome(o, plan, {false});
    // The soup stays at 2 because its printer failed, while the cheese moves to 1.0004. Otherwise
    // its tiny remainder would stay open for good.
    EXPECT_EQ(SentOf(o), (Sent{2, 1.0004}));
    // The same plan is applied a second time, now as taken: the soup goes to its full 3 and the
    // cheese, already settled, does not move.
    ApplyDispatchOutcome(o, plan, {true});
    EXPECT_EQ(SentOf(o), (Sent{3, 1.0004}));
}

TEST(KitchenTickets, AFullListReprintMarksWhatWasSentBefore)
{
    Settings s = TicketSettings();
    s.setFlag(S::CheckBox_CK, true);
    s.setFlag(S::CheckBox_PecPSZ, true);
    // The three states a line can be in on a full list: sent in full (2 of 2), sent in part (1 of
    // 3) and not sent at all.
    AListStol o = Order({Line("Борщ", 2, 2), Line("Суп", 3, 1), Line("Хлеб", 1)});
    const DispatchPlan plan = PlanDispatch(o, {}, s);
    ASSERT_EQ(plan.tickets.size(), 1u);
    const PrintLines& lines = plan.tickets[0].lines;
    ASSERT_EQ(lines.size(), 3u);
    // The mark begins with a carriage return, which puts it on a line of its own under the dish. A
    // new line gets an empty text, without the return.
    const QChar cr(13);
    EXPECT_EQ(TicketModifText(lines[0]), cr + Tx(kTextTicketRepeat));
    EXPECT_EQ(TicketModifText(lines[1]), cr + Tx(kTextTicketRepeatOf).arg(QStringLiteral("1"), QStringLiteral("3")));
    EXPECT_EQ(TicketModifText(lines[2]), QString());
}

TEST(KitchenTickets, StationLinesNoTicketTakesAreNamed)
{
    Settings s = TicketSettings();
    s.setFlag(S::Panel_SpisKuh, true);
    s.setFlag(S::CheckBox_CB, true);  // the kitchen group prints nothing
    const std::vector<AListKuh> stations = {Station(10, "Холодный цех", "")};
    // Four lines, two of them unreached. The salad's station has no printer and the tartare's
    // station 20 is not in the list, and the kitchen group that would take both is off. The third
    // line is already sent in full, so nothing of it is lost, and the beer still reaches the bar's
    // ticket.
    const DispatchPlan plan =
        PlanDispatch(Order({Line("Салат", 1, 0, GroupKitchen, 10), Line("Тартар", 2, 0, GroupKitchen, 20),
                            Line("Оливье", 1, 1, GroupKitchen, 10), Line("Пиво", 1, 0, GroupBar, 10)}),
                     stations, s);
    ASSERT_EQ(plan.unreached.size(), 2u);
    EXPECT_EQ(plan.unreached[0].station, QStringLiteral("Холодный цех"));
    // The entries are indexes into the order's lines, not dish ids.
    EXPECT_EQ(plan.unreached[0].lines, (std::vector<int>{0}));
    // A station missing from the list has no name to show, so its number stands in for it.
    EXPECT_EQ(plan.unreached[1].station, Tx(kTextNumberSign) + QStringLiteral("20"));
    EXPECT_EQ(Describe(plan.tickets), (std::vector<std::string>{"Bar: Пиво 1"}));
}

TEST(KitchenTickets, RefusalsGoWhereTheDishWasSent)
{
    const std::vector<AListKuh> stations = {Station(5, "Горячий цех", "Hot"), Station(10, "Холодный цех", "Cold")};
    struct Case {
        const char* what;
        std::vector<S> flags;
        AListStolB line;
        double quantity;
        std::vector<std::string> tickets;
    };
    // The quantity refused is given apart from the line: 1 portion taken off a line of 2 prints
    // "Борщ 1". A kitchen dish with a working station is announced there only, whereas a bar dish
    // goes to both the station and the bar. The last row's 0.0004 is below the 0.001 step and
    // prints nothing.
    const Case cases[] = {
        {"off without the flag", {S::CheckBox_CK}, Line("Борщ", 2, 2), 2, {}},
        {"a kitchen line: first and duplicate printer", {S::CheckBox_ChekUdlBl, S::CheckBox_CK, S::CheckBox_CK2},
         Line("Борщ", 2, 2), 2, {"Kitchen: Борщ 2", "Kitchen2: Борщ 2"}},
        {"a station took it: the kitchen is not told twice",
         {S::CheckBox_ChekUdlBl, S::Panel_SpisKuh, S::CheckBox_CK}, Line("Борщ", 2, 2, GroupKitchen, 5), 1,
         {"Hot: Борщ 1"}},
        {"a bar dish on a station: the station and the bar",
         {S::CheckBox_ChekUdlBl, S::Panel_SpisKuh, S::CheckBox_CB}, Line("Мохито", 1, 1, GroupBar, 10), 1,
         {"Cold: Мохито 1", "Bar: Мохито 1"}},
        {"nothing below the step", {S::CheckBox_ChekUdlBl, S::CheckBox_CK}, Line("Борщ", 2, 2), 0.0004, {}},
    };
    for (const Case& c : cases) {
        Settings s = TicketSettings();
        for (S f : c.flags)
            s.setFlag(f, true);
        const auto tickets = PlanLineRefusal(c.line, c.quantity, stations, s);
        EXPECT_EQ(Describe(tickets), c.tickets) << c.what;
        for (const PlannedTicket& t : tickets) {
            EXPECT_TRUE(t.target.title.startsWith(Tx(kTextDishRefused))) << c.what;
            // Besides the title, a refusal differs from a dispatch ticket in having no mark set
            // (-1) and no price or amount on its lines.
            EXPECT_EQ(t.markSet, -1) << c.what;
            for (const AListZakPr& p : t.lines)
                EXPECT_TRUE(p.Sum.isEmpty() && p.Dat.isEmpty()) << c.what;
        }
    }
}

// Refusing a whole order prints what was sent, not what was ordered: the beer shows 1 of 2, and
// the tea, never sent, is absent.
TEST(KitchenTickets, AWholeOrderRefusedPrintsEachStationOncePerKitchenPrinterSet)
{
    Settings s = TicketSettings();
    for (S f : {S::CheckBox_ChekUdlBl, S::Panel_SpisKuh, S::CheckBox_CK, S::CheckBox_CK2, S::CheckBox_CB})
        s.setFlag(f, true);
    const std::vector<AListKuh> stations = {Station(5, "Горячий цех", "Hot")};
    const AListStol o = Order({Line("Борщ", 2, 2, GroupKitchen, 5), Line("Хлеб", 1, 1), Line("Пиво", 2, 1, GroupBar),
                               Line("Чай", 1, 0, GroupBar)});
    // Hot appears twice because both kitchen printer sets are on, once with each. The bread
    // follows the same pair, Kitchen and Kitchen2, while the beer comes once since the bar's
    // duplicate is off.
    EXPECT_EQ(Describe(PlanOrderRefusal(o, stations, s)),
              (std::vector<std::string>{"Hot: Борщ 2", "Hot: Борщ 2", "Kitchen: Хлеб 1", "Bar: Пиво 1", "Kitchen2: Хлеб 1"}));
    // Without CheckBox_ChekUdlBl the same order gives no refusal tickets at all.
    EXPECT_EQ(PlanOrderRefusal(o, stations, TicketSettings()).size(), 0u);
}

TEST(KitchenTickets, TicketDocumentCarriesTheOrderAndItsLines)
{
    Settings s = TicketSettings();
    s.setFlag(S::CheckBox_CK, true);
    s.setFlag(S::Panel_IspDanBO, true);
    s.setFlag(S::Panel_IspDopStol, true);
    s.setText(S::Edit_Name_Zavd, QStringLiteral("Кафе"));
    AListStolK table = NewTable();
    table.NameStol = QStringLiteral("Веранда 2");
    table.Prim = QStringLiteral("У окна");
    // A reference into the table, so that the table and the order handed to TicketDocument are the
    // same data.
    AListStol& o = table.PLStol[0];
    // This assignment replaces the whole order, so the remark, modifier, staff and client fields
    // have to be filled in after it.
    o = Order({Line("Борщ", 2)});
    o.PLStol[0].Prim = PrimLater;
    o.PLStol[0].Modif = QStringLiteral("без сметаны");
    o.Naim_OB = QStringLiteral(" Анна ");
    o.Otvets = GroupWaiter;
    o.Klient = 3;
    const DispatchPlan plan = PlanDispatch(o, {}, s);
    ASSERT_EQ(plan.tickets.size(), 1u);
    // A fixed moment keeps the expected date and time independent of the clock; 19:07 also checks
    // that minutes keep their leading zero.
    const DateTime now = ToDayCount(QDateTime(QDate(2026, 12, 5), QTime(19, 7)));
    // The 4 is a zero-based table index: the table's own name is shown while Panel_IspDopStol is
    // on, and 4 + 1 = 5 once it is off.
    const DocumentData d = TicketDocument(plan.tickets[0], {4, &table, &o}, s, now);
    EXPECT_EQ(d.variables.value(QStringLiteral("Naznach")), Tx(kTextTicketKitchen));
    EXPECT_EQ(d.variables.value(QStringLiteral("Nstol")), QStringLiteral("Веранда 2"));
    EXPECT_EQ(d.variables.value(QStringLiteral("Nchet")), QStringLiteral("17"));
    EXPECT_EQ(d.variables.value(QStringLiteral("NumKlient")), QStringLiteral("3"));
    EXPECT_EQ(d.variables.value(QStringLiteral("times")), QStringLiteral("19:07"));
    // Only the beginning is compared, because a year word may follow the date.
    EXPECT_TRUE(d.variables.value(QStringLiteral("datas")).startsWith(QStringLiteral("05 декабря 2026")));
    // The name was stored with spaces around it and has to come out trimmed.
    EXPECT_EQ(d.variables.value(QStringLiteral("rabotnik")), QStringLiteral("Анна"));
    EXPECT_EQ(d.variables.value(QStringLiteral("dolznost")), Tx(kTextWaiter));
    EXPECT_EQ(d.variables.value(QStringLiteral("Prim_Stol")), QStringLiteral("У окна"));
    const DataSet& set = d.dataSets.value(QStringLiteral("Chek"));
    ASSERT_EQ(set.rowCount(), 1);
    EXPECT_EQ(set.value(0, QStringLiteral("nam_bludo")), QStringLiteral("Борщ"));
    EXPECT_EQ(set.value(0, QStringLiteral("kol_bludo")), QStringLiteral("2"));
    EXPECT_EQ(set.value(0, QStringLiteral("summa")), QStringLiteral("300.00"));
    EXPECT_EQ(set.value(0, QStringLiteral("modif")),
              QChar(13) + Tx(kTextLater) + QChar(13) + QStringLiteral("без сметаны"));

    // Without the table's own names the number is shown; without staff data no staff.
    s.setFlag(S::Panel_IspDopStol, false);
    s.setFlag(S::Panel_IspDanBO, false);
    // The ticket planned earlier is reused with changed settings, which shows that table name and
    // staff data are decided when the document is made, not when the ticket is planned.
    const DocumentData plain = TicketDocument(plan.tickets[0], {4, &table, &o}, s, now);
    EXPECT_EQ(plain.variables.value(QStringLiteral("Nstol")), QStringLiteral("5"));
    EXPECT_EQ(plain.variables.value(QStringLiteral("rabotnik")), QString());
}

// A year word that is too long is dropped whole rather than cut, and neither that case nor an
// empty word leaves a trailing space. The day is padded to two digits.
TEST(KitchenTickets, DateTextAddsTheYearWordOnlyWhenShort)
{
    const QDate d(2026, 1, 9);
    EXPECT_EQ(TicketDateText(d, QStringLiteral("года")), QStringLiteral("09 января 2026 года"));
    EXPECT_EQ(TicketDateText(d, QStringLiteral("годаааааа")), QStringLiteral("09 января 2026"));
    EXPECT_EQ(TicketDateText(d, QString()), QStringLiteral("09 января 2026"));
}

// Only a network path whose host is among this computer's own addresses is shortened to the share
// name. The same share on another host keeps its full path, and a plain printer name passes
// through unchanged.
TEST(KitchenTickets, PrinterOfThisComputerByNetworkPathIsItsShareName)
{
    const QStringList own = {QStringLiteral("192.168.1.5")};
    EXPECT_EQ(LocalPrinterName(QStringLiteral("\\\\192.168.1.5\\Kitchen"), own), QStringLiteral("Kitchen"));
    EXPECT_EQ(LocalPrinterName(QStringLiteral("\\\\192.168.1.9\\Kitchen"), own), QStringLiteral("\\\\192.168.1.9\\Kitchen"));
    EXPECT_EQ(LocalPrinterName(QStringLiteral("Bar"), own), QStringLiteral("Bar"));
}
