// The hall rules without widgets: grid arithmetic, state precedence, slot tabs, the ten-slot
// limit, hint escaping, scheme limits and the table properties.
#include "hall/HallRules.h"
#include "i18n/TextIds.h"
#include "model/Settings.h"

#include <gtest/gtest.h>
#include <map>

using namespace tavlo;
using S = SettingId;

namespace {

// Builds one order line from the ordered quantity and the quantity already sent. Line(2, 1) still
// has one unsent, Line(2, 2) has none.
AListStolB Line(double kol, double printed)
{
    AListStolB l;
    l.Naim_nBl = QStringLiteral("Борщ");
    l.Kol = kol;
    l.BilPet = printed;
    return l;
}

}  // namespace

// Checks the arithmetic of the grid and then its geometry, so that a layout with the right sizes
// but misplaced or overlapping cells also fails.
TEST(TableGrid, ColumnsOfFiveAndFewTablesFillTheHeight)
{
    struct Case {
        int tables, width, height;
        // Tables in each column from left to right; the size of this list is also the expected
        // number of columns.
        std::vector<int> perColumn;
        int rowHeight, columnWidth, fontSize, firstTop;
    };
    // The widths leave one pixel between columns: (600 − 2) / 3 = 199 and (1016 − 4) / 5 = 202,
    // while a single column takes the full 300. The first top is the offset plus 16, so offset 3
    // gives 19, and the one-table case with offset 100 − 83 − 18 = −1 gives 15.
    const Case cases[] = {
        // 12 tables: three columns of 5, 5 and 2; rows (251 − 17) / 5 = 46, offset 251 − 230 − 18 = 3.
        {12, 600, 251, {5, 5, 2}, 46, 199, 28, 19},
        // 4 tables: one column, each row (251 − 17) / 4 = 58 high, offset 1.
        {4, 300, 251, {4}, 58, 300, 36, 17},
        // 25 tables at the waiter page's width of a 1024 screen.
        {25, 1016, 251, {5, 5, 5, 5, 5}, 46, 202, 28, 19},
        {1, 100, 100, {1}, 83, 100, 51, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tables);
        const GridLayout g = LayoutTableGrid(c.tables, c.width, c.height);
        // Stops here on a wrong count, since front() and the index of the last row below need the
        // cells to exist.
        ASSERT_EQ(g.cells.size(), static_cast<std::size_t>(c.tables));
        EXPECT_EQ(g.columns, static_cast<int>(c.perColumn.size()));
        EXPECT_EQ(g.rowHeight, c.rowHeight);
        EXPECT_EQ(g.columnWidth, c.columnWidth);
        EXPECT_EQ(g.fontSize, c.fontSize);
        // Cells with the same left edge form a column. The map is sorted by that edge, so the
        // counts come out from left to right, ready to compare with perColumn.
        std::map<int, int> byLeft;
        for (const QRect& r : g.cells)
            ++byLeft[r.left()];
        std::vector<int> counts;
        for (const auto& [left, n] : byLeft)
            counts.push_back(n);
        EXPECT_EQ(counts, c.perColumn);
        EXPECT_EQ(g.cells.front().top(), c.firstTop);
        // The last row ends two pixels above the bottom, whatever the count.
        const int lastRow = std::min(c.tables, 5) - 1;
        // QRect::bottom() is top + height − 1, hence the + 1. For 12 tables the fifth cell ends at
        // 19 + 5 × 46 = 249, which is 251 − 2. The index works because the first column is filled
        // from the top down.
        EXPECT_EQ(g.cells[static_cast<std::size_t>(lastRow)].bottom() + 1, c.height - 2);
        // No two buttons overlap.
        for (std::size_t i = 0; i < g.cells.size(); ++i)
            for (std::size_t j = i + 1; j < g.cells.size(); ++j)
                EXPECT_FALSE(g.cells[i].intersects(g.cells[j])) << i << " " << j;
    }
}

// The index passed in counts from zero and the label from one, so table 4 reads "5". The name
// replaces the number only when the flag is set and the name is not empty; clearing it brings the
// number back.
TEST(TableGrid, LabelIsTheNameOnlyWithNamesInUse)
{
    Settings s;
    AListStolK t;
    t.NameStol = QStringLiteral("V.I.P");
    EXPECT_EQ(TableLabel(t, 4, s), QStringLiteral("5"));
    s.setFlag(S::Panel_IspDopStol, true);
    EXPECT_EQ(TableLabel(t, 4, s), QStringLiteral("V.I.P"));
    t.NameStol.clear();
    EXPECT_EQ(TableLabel(t, 4, s), QStringLiteral("5"));
}

// Each case adds a stronger condition on top of a weaker one to fix the order: reservation,
// delivery, printed bill, then whether everything is sent. A reservation wins even with no order
// on the table.
TEST(TableState, PrecedenceOfTheStates)
{
    Settings s;
    // Expected colours are read from the same settings object that FaceOfTable gets, so changing a
    // default colour does not break the test.
    const auto c = [&](S id) { return static_cast<std::uint32_t>(s.integer(id)); };
    struct Case {
        const char* name;
        std::vector<AListStolB> lines;
        bool printed;
        int delivery;
        int reservation;
        TableState state;
        // Empty for a free table, which has no state colour of its own.
        std::optional<std::uint32_t> colour;
    };
    const Case cases[] = {
        {"free", {}, false, 0, 0, TableState::Free, std::nullopt},
        {"open", {Line(2, 1)}, false, 0, 0, TableState::Open, c(S::ColorButton_Neopl)},
        {"all sent", {Line(2, 2), Line(1, 1)}, false, 0, 0, TableState::AllSent, c(S::ColorButton_PslPetServis)},
        {"nothing ordered counts as open", {Line(0, 0)}, false, 0, 0, TableState::Open, c(S::ColorButton_Neopl)},
        {"bill printed over all sent", {Line(2, 2)}, true, 0, 0, TableState::BillPrinted, c(S::ColorButton_PslPet)},
        {"delivery over bill printed", {Line(2, 2)}, true, 7, 0, TableState::Delivery, c(S::ColorButton_Dostavka)},
        {"reserved over delivery", {Line(1, 0)}, false, 7, 3, TableState::Reserved, c(S::ColorButton_CvBron)},
        {"reserved empty table", {}, false, 0, 3, TableState::Reserved, c(S::ColorButton_CvBron)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        AListStolK t;
        t.PLStol[0].PLStol = k.lines;
        t.PLStol[0].BPChek = k.printed;
        t.PLStol[0].ID_Dost = k.delivery;
        // The reservation belongs to the whole table, while the printed mark and the delivery
        // belong to the order in slot 0.
        t.ID_Bron = k.reservation;
        EXPECT_EQ(StateOfTable(t, 0), k.state);
        // StateOfTable and FaceOfTable must agree, so both are checked against the same expected
        // state. The staff list is empty because staff colours are not in use here.
        const TableFace f = FaceOfTable(t, 0, s, {});
        EXPECT_EQ(f.state, k.state);
        EXPECT_EQ(f.colour, k.colour);
    }
}

// A table with several orders shows the least advanced one, whichever slot is on screen: a
// second order with an unsent dish keeps the table red.
TEST(TableState, TheTableShowsItsLeastAdvancedOrder)
{
    struct Order {
        double ordered;
        double sent;
        bool printed;
    };
    struct Case {
        const char* name;
        // Slots left out stay empty and must not pull the table back to free.
        std::vector<std::pair<int, Order>> orders;  // slot, order
        TableState state;
    };
    const Case cases[] = {
        {"one order sent, another with an unsent dish", {{0, {2, 2, false}}, {1, {1, 0, false}}}, TableState::Open},
        {"every order sent", {{0, {2, 2, false}}, {4, {1, 1, false}}}, TableState::AllSent},
        {"one bill printed, another order only sent", {{0, {2, 2, true}}, {3, {1, 1, false}}}, TableState::AllSent},
        {"every bill printed", {{2, {1, 0, true}}, {3, {1, 1, true}}}, TableState::BillPrinted},
        {"only an order in another slot", {{3, {1, 1, true}}}, TableState::BillPrinted},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        AListStolK t;
        for (const auto& [slot, o] : k.orders) {
            t.PLStol[static_cast<std::size_t>(slot)].PLStol = {Line(o.ordered, o.sent)};
            t.PLStol[static_cast<std::size_t>(slot)].BPChek = o.printed;
        }
        // The answer may not depend on the slot passed in, even when that slot is empty: with the
        // only order in slot 3, each of the others must still give BillPrinted.
        for (int shown = 0; shown < kSlotCount; ++shown)
            EXPECT_EQ(StateOfTable(t, shown), k.state) << "shown slot " << shown;
    }
}

// With both flags on, the colour comes from the staff member named on the slot and replaces the
// printed bill colour. The state then shows as an underline.
TEST(TableState, StaffColoursUseTheSlotsStaffMember)
{
    Settings s;
    s.setFlag(S::CheckBox_IspCvOf, true);
    s.setFlag(S::Panel_IspDanBO, true);
    AListOB anna{1, QStringLiteral("Анна"), 2, 0x123456, {}, {}, false};
    AListOB boris{2, QStringLiteral("Борис"), 2, 0x654321, {}, {}, false};
    AListStolK t;
    t.PLStol[0].PLStol = {Line(1, 0)};
    // The blanks around the name are deliberate: the lookup must find the record in spite of them.
    t.PLStol[0].Naim_OB = QStringLiteral(" Борис ");
    t.PLStol[0].BPChek = true;
    const TableFace f = FaceOfTable(t, 0, s, {anna, boris});
    EXPECT_EQ(f.colour, 0x654321u);
    EXPECT_TRUE(f.underline);
}

// A caption is the table label, a dot and the slot index plus one. Slots 0 and 2 give 5.1 and 5.3,
// so the number follows the slot and not the position of the tab.
TEST(SlotTabs, CaptionsCarryTheSlotNumberFromOne)
{
    Settings s;
    s.setFlag(S::Panel_IspDopStol, true);
    struct Case {
        QString name;
        std::vector<int> filled;
        int shown;
        std::vector<QString> captions;
        std::vector<int> slotList;
        // A slot index, not a position among the tabs: with tabs for slots 1 and 6 and slot 6
        // shown, the value is 6 although there are only two tabs.
        int current;
        // The strip is expected only when there are at least two tabs to choose between.
        bool strip;
    };
    const Case cases[] = {
        {QString(), {0, 2}, 0, {QStringLiteral(" 5.1 "), QStringLiteral(" 5.3 ")}, {0, 2}, 0, true},
        {QStringLiteral("V.I.P"), {0, 2}, 2, {QStringLiteral(" V.I.P.1 "), QStringLiteral(" V.I.P.3 ")}, {0, 2}, 2, true},
        // A lone order elsewhere becomes the slot shown.
        {QString(), {4}, 4, {QStringLiteral(" 5.5 ")}, {4}, 4, false},
        // An empty slot being shown keeps its tab.
        {QString(), {1}, 6, {QStringLiteral(" 5.2 "), QStringLiteral(" 5.7 ")}, {1, 6}, 6, true},
        {QString(), {}, 0, {QStringLiteral(" 5.1 ")}, {0}, 0, false},
    };
    for (const Case& c : cases) {
        AListStolK t;
        t.NameStol = c.name;
        for (int j : c.filled)
            t.PLStol[static_cast<std::size_t>(j)].PLStol = {Line(1, 0)};
        // PozZak holds the slot being shown and is stored as a byte, hence the cast.
        t.PozZak = static_cast<std::uint8_t>(c.shown);
        const SlotTabs tabs = SlotTabsOf(t, TableLabel(t, 4, s));
        std::vector<QString> captions;
        std::vector<int> slotList;
        for (const SlotTab& tab : tabs.tabs) {
            captions.push_back(tab.caption);
            slotList.push_back(tab.slot);
        }
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(slotList, c.slotList);
        EXPECT_EQ(tabs.current, c.current);
        EXPECT_EQ(tabs.stripVisible, c.strip);
    }
}

// Tabs are packed while slots are not: the order in slot 2 is the second tab, so its printed mark
// is looked for at tabs[1].
TEST(SlotTabs, PrintedBillIsMarkedOnItsTab)
{
    AListStolK t;
    t.PLStol[0].PLStol = {Line(1, 0)};
    t.PLStol[2].PLStol = {Line(1, 1)};
    t.PLStol[2].BPChek = true;
    const SlotTabs tabs = SlotTabsOf(t, QStringLiteral("1"));
    ASSERT_EQ(tabs.tabs.size(), 2u);
    EXPECT_FALSE(tabs.tabs[0].printed);
    EXPECT_TRUE(tabs.tabs[1].printed);
}

// A slot is free when it has no order lines. With 0, 1 and 3 taken the gap at 2 is used, not the
// end; with every slot filled there is no index to return.
TEST(AddBill, FirstFreeSlotAndTheTenSlotLimit)
{
    AListStolK t;
    EXPECT_EQ(FreeBillSlot(t), 0);
    t.PLStol[0].PLStol = {Line(1, 0)};
    t.PLStol[1].PLStol = {Line(1, 0)};
    t.PLStol[3].PLStol = {Line(1, 0)};
    EXPECT_EQ(FreeBillSlot(t), 2);
    for (auto& slot : t.PLStol)
        slot.PLStol = {Line(1, 0)};
    EXPECT_EQ(FreeBillSlot(t), std::nullopt);
    EXPECT_EQ(TooManyBillsMessage(), QStringLiteral("Количество чеков за один столик ограничено."));
}

// Title and text are both escaped, and this has to happen before the line breaks are turned into
// tags, or those tags would be escaped as well. A lone \r, a lone \n and the pair \r\n each give
// one break; handling the pair as two characters would double it.
TEST(Hints, NotesAndReservationsAreEscapedBeforeRichText)
{
    struct Case {
        QString title, text, html;
    };
    const Case cases[] = {
        {QStringLiteral("Примечание"), QStringLiteral("<b>VIP</b> & друзья"),
         QStringLiteral("<b>Примечание</b><br><br>&lt;b&gt;VIP&lt;/b&gt; &amp; друзья")},
        {QStringLiteral("<i>"), QStringLiteral("раз\rдва\r\nтри\nчетыре"),
         QStringLiteral("<b>&lt;i&gt;</b><br><br>раз<br>два<br>три<br>четыре")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HintRichText({c.title, c.text}), c.html);
}

// Follows one reservation through two refreshes of the same hall: the first marks the table, the
// second has to take the mark away again.
TEST(Hints, ReservationMarksTheTableAndANoteGetsItsTitle)
{
    Settings s;
    s.setFlag(S::CheckBox_IspBronStol, true);
    s.setInteger(S::SpinEdit_PredBron, 30);
    Hall hall;
    hall[0].Prim = QStringLiteral("у окна");
    hall[1].Prim = QStringLiteral("<script>");
    // Times are counted in days, so a minute is 1/1440 and at + 1 is the same hour tomorrow.
    const DateTime at = ToDayCount(QDate(2026, 12, 15), QTime(19, 0));
    AListBron b{9, 1, at, 3, 6, QStringLiteral("день рождения")};
    AListBron later{10, 2, at + 1, 2, 2, QString()};  // tomorrow: not yet marked

    // Twenty minutes before the start lies within the 30 minutes set above, so table 1 is marked.
    RefreshTableHints(hall, 25, {b, later}, at - 20.0 / 1440, s);
    EXPECT_EQ(hall[0].PrimT, Tx(kTextNote));
    EXPECT_EQ(hall[0].ID_Bron, 0);
    EXPECT_EQ(hall[1].ID_Bron, 9);
    // While the mark stands, the reservation time replaces the usual note title.
    EXPECT_EQ(hall[1].PrimT, QStringLiteral("15.12.2026 19:00"));
    EXPECT_EQ(hall[2].ID_Bron, 0);
    const TableHint h = HintOf(hall[1]);
    // The note comes first, then an empty line and the reservation details. HintOf returns raw
    // text, so the tag is still in it; HintRichText does the escaping.
    EXPECT_EQ(h.text, QStringLiteral("<script>\r\rПродолжительность: 3 часов\rКол. человек: 6\rдень рождения"));
    EXPECT_FALSE(HintRichText(h).contains(QStringLiteral("<script>")));
    EXPECT_EQ(StateOfTable(hall[1], 0), TableState::Reserved);

    // Forty minutes after the time the mark is dropped; the note keeps its own title.
    RefreshTableHints(hall, 25, {b, later}, at + 40.0 / 1440, s);
    EXPECT_EQ(hall[1].ID_Bron, 0);
    EXPECT_EQ(hall[1].PrimT, Tx(kTextNote));
    // The reservation lines must never be written into the stored note, or they would still show
    // here.
    EXPECT_EQ(HintOf(hall[1]).text, QStringLiteral("<script>"));
}

// A coordinate outside the screen goes to 0, not to the nearest edge: 1024 is the first left value
// outside and becomes 0, while 1023 is kept even though the button then hangs over the edge. Sides
// under 30 are raised to 30.
TEST(Scheme, SavedPositionsAreClampedToTheScreen)
{
    struct Case {
        int left, top, width, height;
        QRect placed;
    };
    const QSize screen(1024, 768);
    const Case cases[] = {
        {-10, 40, 60, 60, QRect(0, 40, 60, 60)},
        {1024, 40, 60, 60, QRect(0, 40, 60, 60)},
        {1023, 767, 60, 60, QRect(1023, 767, 60, 60)},
        {100, -1, 60, 60, QRect(100, 0, 60, 60)},
        {100, 768, 20, 10, QRect(100, 0, 30, 30)},
    };
    for (const Case& c : cases) {
        AListStolK t;
        t.Left = c.left;
        t.Top = c.top;
        t.Width = c.width;
        t.Height = c.height;
        EXPECT_EQ(PlaceOnScheme(t, screen), c.placed) << c.left << "," << c.top;
        EXPECT_EQ(QRect(t.Left, t.Top, t.Width, t.Height), c.placed);  // the record too
    }
}

// Both sides are held between 30 and 500. Reaching a limit also sets ended, which tells the caller
// to stop resizing for the rest of the drag.
TEST(Scheme, ResizeStopsAtTheLimits)
{
    struct Case {
        QSize from;
        QPoint delta;
        QSize to;
        bool ended;
    };
    const Case cases[] = {
        {{60, 60}, {5, -5}, {65, 55}, false},
        {{60, 40}, {0, -20}, {60, 30}, true},    // 20 high stops at 30
        {{40, 60}, {-20, 0}, {30, 60}, true},
        {{60, 490}, {0, 20}, {60, 500}, true},   // beyond 500 stops at 500
        {{495, 60}, {10, 0}, {500, 60}, true},
        {{20, 20}, {0, 0}, {20, 30}, true},      // the height is checked first, then the resize ends
    };
    for (const Case& c : cases) {
        const ResizeStep r = ResizeBy(c.from, c.delta);
        EXPECT_EQ(r.size, c.to) << c.from.width() << "x" << c.from.height();
        EXPECT_EQ(r.ended, c.ended);
    }
    // Both coordinates must be near the corner: on a 60 by 60 button 53 counts and 52 does not,
    // and one good coordinate is not enough.
    EXPECT_TRUE(InResizeCorner({53, 53}, {60, 60}));
    EXPECT_FALSE(InResizeCorner({52, 59}, {60, 60}));
    EXPECT_FALSE(InResizeCorner({59, 52}, {60, 60}));
}

TEST(Scheme, MovedButtonsStayOnThePageAndDropsAreAtLeast30)
{
    // The new corner is the pointer minus the point where the button was grabbed: 100 − 10 = 90
    // and 100 − 20 = 80. It is then kept between 0 and page minus button, here 800 − 60 = 740 and
    // 600 − 60 = 540.
    EXPECT_EQ(MoveTo({100, 100}, {10, 20}, {60, 60}, {800, 600}), QPoint(90, 80));
    EXPECT_EQ(MoveTo({5, 5}, {10, 20}, {60, 60}, {800, 600}), QPoint(0, 0));
    EXPECT_EQ(MoveTo({900, 900}, {0, 0}, {60, 60}, {800, 600}), QPoint(740, 540));
    AListStolK t;
    // Dropping raises the width from 25 to 30, leaves 40 alone and writes the result into the
    // record.
    EXPECT_EQ(FinishDrag(t, QRect(10, 20, 25, 40)), QRect(10, 20, 30, 40));
    EXPECT_EQ(t.Left, 10);
    EXPECT_EQ(t.Width, 30);

    Hall hall;
    hall[0].Width = 44;
    hall[3].Height = 100;
    // 22 is half of the 44 pixel side. Half of the 30 set next would be 15, yet 20 is expected, so
    // small buttons do not shrink the font without limit.
    EXPECT_EQ(SchemeFontSize(hall, 4), 22);
    hall[1].Height = 30;
    EXPECT_EQ(SchemeFontSize(hall, 4), 20);
}

TEST(TableProperties, RowsAndApply)
{
    AListStolK t;
    t.NameStol = QStringLiteral("Терраса");
    t.Naim_OB = QStringLiteral("Анна");
    t.Color = 0x00FF00;
    EXPECT_EQ(PropertiesRow(t, 6).number, QStringLiteral("7"));
    // No discount is shown as an empty cell, not as "0".
    EXPECT_EQ(PropertiesRow(t, 6).discount, QString());
    t.Skidka = 5;
    EXPECT_EQ(PropertiesRow(t, 6).discount, QStringLiteral("5"));

    // Two people share a name, so the id alone tells which record was picked.
    const std::vector<AListOB> staff{{4, QStringLiteral("Анна"), 2, 0, {}, {}, false},
                                     {5, QStringLiteral("Анна"), 1, 0, {}, {}, false}};
    // The name loses its outer blanks, the quotes and the exclamation mark, but keeps the blanks
    // between words. The staff name is trimmed before the search.
    ApplyTableProperties(t, {QStringLiteral("  Бар 'у окна'! "), 0xABCDEF, 10, QStringLiteral("  Анна")}, staff, true);
    EXPECT_EQ(t.NameStol, QStringLiteral("Бар у окна"));
    EXPECT_EQ(t.Color, 0xABCDEFu);
    EXPECT_EQ(t.Skidka, 10);
    EXPECT_EQ(t.Naim_OB, QStringLiteral("Анна"));
    EXPECT_EQ(t.ID_OB, 4);  // the first record with that name
    // An empty staff name, passed here with false as the last argument, must clear both the id 4
    // and the name left by the call before.
    ApplyTableProperties(t, {QStringLiteral("Бар"), 0, 0, QString()}, staff, false);
    EXPECT_EQ(t.ID_OB, 0);
    EXPECT_TRUE(t.Naim_OB.isEmpty());
}
