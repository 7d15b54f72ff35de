#pragma once
// The rules of the hall map that need no widget: where each button of the table grid goes, which
// state and colour a table shows, the slot tabs of a table and the "ten slots full" rule, the
// hints built from notes and reservations, the limits of the free scheme, and the table
// properties list.

#include "model/Customers.h"
#include "model/Hall.h"
#include "model/Staff.h"

#include <QRect>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavlo {

class Settings;

// ---- table grid ----------------------------------------------------------------------------

// The grid box keeps its title strip at the top; the arithmetic below leaves room for it.
inline constexpr int kGridTitleHeight = 16;
inline constexpr int kTablesPerColumn = 5;

struct GridLayout {
    int columns = 0;
    int rowHeight = 0;
    int columnWidth = 0;
    int fontSize = 0;              // pixel size of the captions
    std::vector<QRect> cells;      // one per table, by table index
};

// Tables go column by column, five to a column; fewer than six tables share the whole height.
GridLayout LayoutTableGrid(int tableCount, int width, int height);

// Caption of a table: its own name when names are in use and it has one, else its number.
QString TableLabel(const AListStolK& table, int index, const Settings& s);

// ---- state and colour ----------------------------------------------------------------------

// What a table button tells, in rising precedence of the later rules.
enum class TableState : std::uint8_t { Free, Open, AllSent, BillPrinted, Delivery, Reserved };

bool TableHasLines(const AListStolK& table);
// State of the table over all its orders: the least advanced of them (open, all sent, bill
// printed); a delivery among them, or on the shown `slot`, and a reservation take precedence.
TableState StateOfTable(const AListStolK& table, int slot);

struct TableFace {
    TableState state = TableState::Free;
    std::optional<std::uint32_t> colour;  // Windows colour (0x00BBGGRR); none: the style's own
    bool underline = false;               // staff colours: the bill is printed
};

// The state colour from the settings, or with staff colours in use the colour of the slot's staff
// member; delivery and reservation colours override both.
TableFace FaceOfTable(const AListStolK& table, int slot, const Settings& s, const std::vector<AListOB>& staff);

// ---- slot tabs -----------------------------------------------------------------------------

struct SlotTab {
    int slot = 0;
    QString caption;
    bool printed = false;
};

// " " + label + "." + (slot + 1) + " ".
QString SlotCaption(const QString& label, int slot);

struct SlotTabs {
    std::vector<SlotTab> tabs;  // by slot
    int current = 0;            // the slot to show (becomes PozZak)
    bool stripVisible = false;  // only with two or more tabs
};

// A tab for each slot with lines and for the slot shown; a lone tab makes its slot the one shown.
SlotTabs SlotTabsOf(const AListStolK& table, const QString& label);

// "Добавить чек": the first slot without lines, or nullopt when all ten have lines.
std::optional<int> FreeBillSlot(const AListStolK& table);
// The refusal when all ten slots hold an order.
QString TooManyBillsMessage();

// ---- hints ---------------------------------------------------------------------------------

// Whether a reservation marks its table at `now`: from `minutes` before its time to `minutes` after.
bool ReservationMarks(const AListBron& reservation, DateTime now, int minutes);
// Marks the table reserved: ID_Bron, PrimT = start time, PrimV = duration, guests and note.
void ApplyReservation(AListStolK& table, const AListBron& reservation);

// Clears the reservation marks of the used tables, applies the reservations that mark a table at
// `now` (all of them when reservations are off in the settings) and gives a note without a title
// the title "Примечание".
void RefreshTableHints(Hall& hall, int tableCount, const std::vector<AListBron>& reservations, DateTime now,
                       const Settings& s);

struct TableHint {
    QString title;
    QString text;
    bool empty() const { return text.isEmpty(); }
};
TableHint HintOf(const AListStolK& table);
// The hint as rich text for the alert window and tooltips: the user's texts are escaped first,
// then line breaks become "<br>".
QString HintRichText(const TableHint& hint);

// ---- free scheme ---------------------------------------------------------------------------

inline constexpr int kSchemeMinSize = 30;
inline constexpr int kSchemeMaxSize = 500;
inline constexpr int kResizeCorner = 7;

// Where a table sits on the scheme: a left or top outside the screen becomes 0 and a width or
// height below 30 becomes 30, in the record too.
QRect PlaceOnScheme(AListStolK& table, QSize screen);

// The pointer is in the resize corner: within the last 7 pixels of both width and height.
bool InResizeCorner(QPoint local, QSize size);

struct ResizeStep {
    QSize size;
    bool ended = false;  // a limit was hit: the drag stops here
};
// One pointer move while resizing, the limits checked in order: height, width below 30, then
// height, width above 500.
ResizeStep ResizeBy(QSize size, QPoint delta);

// A moved button stays inside the scheme page, so it can always be grabbed again.
QPoint MoveTo(QPoint pointer, QPoint grabOffset, QSize button, QSize page);

// Mouse up: at least 30 × 30, stored into the record.
QRect FinishDrag(AListStolK& table, QRect geometry);

// Scheme caption font: half the smallest side of all scheme buttons, at least 20.
int SchemeFontSize(const Hall& hall, int tableCount);

// ---- table properties ----------------------------------------------------------------------

struct TablePropertiesRow {
    QString number, name, staff, discount;
    std::uint32_t colour = 0;  // 0: no background of its own
};
TablePropertiesRow PropertiesRow(const AListStolK& table, int index);

struct TableProperties {
    QString name;
    std::uint32_t colour = 0;
    int discount = 0;
    QString staff;  // caption chosen; empty: nobody
};
// "Применить": the name trimmed and cleaned for the database, the staff member by name (the id
// of the first record with that name; no choice clears both).
void ApplyTableProperties(AListStolK& table, const TableProperties& p, const std::vector<AListOB>& staff,
                          bool serverMode);

}  // namespace tavlo
