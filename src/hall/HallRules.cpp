/*
 * Computes what the hall map shows and stores from table records, settings, staff and
 * reservations, and keeps nothing between calls. StateOfOrder judges one order, StateOfTable
 * merges the orders of a table, and FaceOfTable turns that state into a colour. RefreshTableHints
 * writes ID_Bron, PrimT and PrimV into the records; StateOfTable, FaceOfTable and HintOf read
 * them, so a changed reservation shows only after a refresh. On the scheme, MoveTo and ResizeBy
 * compute the geometry of each pointer step without touching the record, and FinishDrag stores the
 * result.
 */
#include "hall/HallRules.h"

#include "i18n/TextIds.h"
#include "model/Settings.h"
#include "storage/SqlText.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace tavlo {

using S = SettingId;

// Example: 12 tables in 302 × 317 give 3 columns and 5 rows, cells 100 × 60, and a font of 37 (60
// / 1.6, cut to an integer). A count of zero or less returns an empty layout, which also keeps the
// divisions below away from zero.
GridLayout LayoutTableGrid(int tableCount, int width, int height)
{
    GridLayout g;
    if (tableCount <= 0)
        return g;
    g.columns = (tableCount + kTablesPerColumn - 1) / kTablesPerColumn;
    const int rows = tableCount < 6 ? tableCount : kTablesPerColumn;
    // The lower bound of 1 keeps cells and font positive when the widget is still tiny.
    g.rowHeight = std::max(1, (height - 17) / rows);
    // The pixels lost in the row division end up above the first row, so the grid stays aligned to
    // the bottom. With height 317 top is -1, and the title height added below puts the first cell
    // at y = 15.
    const int top = height - g.rowHeight * rows - 18;
    g.columnWidth = std::max(1, (width - (g.columns - 1)) / g.columns);
    g.fontSize = std::max(1, static_cast<int>(std::min(g.rowHeight, g.columnWidth) / 1.6));
    g.cells.reserve(static_cast<std::size_t>(tableCount));
    for (int i = 0; i < tableCount; ++i) {
        const int c = i / kTablesPerColumn;
        const int r = i % kTablesPerColumn;
        // The extra c leaves one pixel between columns, which columnWidth has already allowed for:
        // with width 100 the columns start at 0, 101 and 202.
        g.cells.emplace_back(c + g.columnWidth * c, g.rowHeight * r + top + kGridTitleHeight, g.columnWidth,
                             g.rowHeight);
    }
    return g;
}

QString TableLabel(const AListStolK& table, int index, const Settings& s)
{
    if (s.flag(S::Panel_IspDopStol) && !table.NameStol.isEmpty())
        return table.NameStol;
    return QString::number(index + 1);
}

bool TableHasLines(const AListStolK& table)
{
    return std::any_of(table.PLStol.begin(), table.PLStol.end(), [](const AListStol& s) { return !s.empty(); });
}

namespace {

// One order's own state: open, everything sent to the kitchen, or its bill printed.
TableState StateOfOrder(const AListStol& order)
{
    double ordered = 0;
    double sent = 0;
    for (const AListStolB& l : order.PLStol) {
        ordered += l.Kol;
        sent += l.BilPet;
    }
    if (order.BPChek)
        return TableState::BillPrinted;
    // An order whose quantities add up to zero stays Open, since zero sent of zero ordered would
    // otherwise count as all sent.
    return ordered > 0 && sent == ordered ? TableState::AllSent : TableState::Open;
}

}  // namespace

TableState StateOfTable(const AListStolK& table, int slot)
{
    const AListStol& shown = table.PLStol[static_cast<std::size_t>(std::clamp(slot, 0, kSlotCount - 1))];
    // A table is as far as its least advanced order: a green tick only when every order went to
    // the kitchen, the bill mark only when every bill is printed.
    TableState state = TableState::Free;
    // The shown slot counts as a delivery even while it has no lines; the loop skips empty orders
    // and would miss it.
    bool delivery = shown.ID_Dost > 0;
    for (const AListStol& order : table.PLStol) {
        if (order.empty())
            continue;
        const TableState own = StateOfOrder(order);
        // Relies on the enum order Open < AllSent < BillPrinted. Free is lower still and here
        // means "no order seen yet", so it is replaced rather than compared; otherwise the minimum
        // would stay Free. One printed bill and one open order give Open.
        state = state == TableState::Free ? own : std::min(state, own);
        delivery = delivery || order.ID_Dost > 0;
    }
    if (delivery)
        state = TableState::Delivery;
    // Tested last so that a reservation wins over a delivery.
    if (table.ID_Bron > 0)
        state = TableState::Reserved;
    return state;
}

TableFace FaceOfTable(const AListStolK& table, int slot, const Settings& s, const std::vector<AListOB>& staff)
{
    TableFace face;
    face.state = StateOfTable(table, slot);
    // The staff colour is the shown order's member, or the first order's when the shown slot is empty.
    slot = std::clamp(slot, 0, kSlotCount - 1);
    // The condition looks at the current slot again on each pass, so the loop ends as soon as slot
    // moves to an order with lines. If all slots are empty, slot keeps its value.
    for (int j = 0; table.PLStol[static_cast<std::size_t>(slot)].empty() && j < kSlotCount; ++j)
        if (!table.PLStol[static_cast<std::size_t>(j)].empty())
            slot = j;
    const AListStol& order = table.PLStol[static_cast<std::size_t>(slot)];
    const bool staffColours = s.flag(S::CheckBox_IspCvOf) && s.flag(S::Panel_IspDanBO);
    if (TableHasLines(table)) {
        if (staffColours) {
            const QString who = order.Naim_OB.trimmed();
            // The order holds the member's name, so the match is by trimmed name and the first hit
            // wins. Without a match the colour stays unset.
            for (const AListOB& ob : staff)
                if (ob.Naim_OB.trimmed() == who) {
                    face.colour = ob.Color;
                    break;
                }
            face.underline = face.state == TableState::BillPrinted;
        } else {
            switch (face.state) {
            case TableState::AllSent:
                face.colour = static_cast<std::uint32_t>(s.integer(S::ColorButton_PslPetServis));
                break;
            case TableState::BillPrinted:
                face.colour = static_cast<std::uint32_t>(s.integer(S::ColorButton_PslPet));
                break;
            // Delivery and Reserved also land here, but their colours replace this one below.
            default:
                face.colour = static_cast<std::uint32_t>(s.integer(S::ColorButton_Neopl));
                break;
            }
        }
    }
    if (face.state == TableState::Delivery)
        face.colour = static_cast<std::uint32_t>(s.integer(S::ColorButton_Dostavka));
    if (table.ID_Bron > 0)
        face.colour = static_cast<std::uint32_t>(s.integer(S::ColorButton_CvBron));
    return face;
}

QString SlotCaption(const QString& label, int slot)
{
    return QLatin1Char(' ') + label + QLatin1Char('.') + QString::number(slot + 1) + QLatin1Char(' ');
}

SlotTabs SlotTabsOf(const AListStolK& table, const QString& label)
{
    SlotTabs out;
    // A stored position past the last slot falls back to the last one, so it can index PLStol.
    out.current = std::min<int>(table.PozZak, kSlotCount - 1);
    for (int j = 0; j < kSlotCount; ++j) {
        const AListStol& slot = table.PLStol[static_cast<std::size_t>(j)];
        // The current slot keeps its tab while empty, so a newly added bill is visible: lines in
        // slot 0 and current slot 3 give two tabs.
        if (slot.empty() && j != out.current)
            continue;
        out.tabs.push_back(SlotTab{j, SlotCaption(label, j), slot.BPChek});
    }
    if (out.tabs.size() == 1)
        out.current = out.tabs.front().slot;
    out.stripVisible = out.tabs.size() >= 2;
    return out;
}

std::optional<int> FreeBillSlot(const AListStolK& table)
{
    for (int j = 0; j < kSlotCount; ++j)
        if (table.PLStol[static_cast<std::size_t>(j)].empty())
            return j;
    return std::nullopt;
}

QString TooManyBillsMessage()
{
    return Tx(kTextTooManyBills) + QLatin1Char('.');
}

bool ReservationMarks(const AListBron& reservation, DateTime now, int minutes)
{
    // DateTime counts days, so minutes become a fraction of a day: 30 minutes are about 0.0208.
    // Both ends of the window are included.
    const DateTime margin = minutes / (24.0 * 60.0);
    return now >= reservation.DatVrem - margin && now <= reservation.DatVrem + margin;
}

// Leaves Prim, the table's own note, untouched; the reservation's note goes into PrimV.
void ApplyReservation(AListStolK& table, const AListBron& reservation)
{
    table.ID_Bron = reservation.ID;
    table.PrimT = QLocale(QLocale::Russian).toString(FromDayCount(reservation.DatVrem), QStringLiteral("dd.MM.yyyy HH:mm"));
    table.PrimV = Tx(kTextDuration) + QStringLiteral(": ") + QString::number(reservation.Prodolz) + QLatin1Char(' ')
        + Tx(kTextHours) + QLatin1Char('\r') + Tx(kTextGuestCount) + QStringLiteral(": ")
        + QString::number(reservation.KGost) + QLatin1Char('\r') + reservation.Prim;
}

void RefreshTableHints(Hall& hall, int tableCount, const std::vector<AListBron>& reservations, DateTime now,
                       const Settings& s)
{
    const int used = std::clamp(tableCount, 0, kTableCount);
    for (int i = 0; i < used; ++i) {
        AListStolK& t = hall[static_cast<std::size_t>(i)];
        if (t.ID_Bron > 0) {
            // The title and the second part came from the reservation; the note itself stays.
            t.ID_Bron = 0;
            t.PrimT.clear();
            t.PrimV.clear();
        }
    }
    const bool timed = s.flag(S::CheckBox_IspBronStol);
    const int minutes = static_cast<int>(s.integer(S::SpinEdit_PredBron));
    for (const AListBron& b : reservations) {
        // Stol is an index from 0, and reservations for tables outside the used range are skipped.
        // If several pass for one table, the last in the list overwrites the others.
        if (b.Stol < 0 || b.Stol >= used || (timed && !ReservationMarks(b, now, minutes)))
            continue;
        ApplyReservation(hall[static_cast<std::size_t>(b.Stol)], b);
    }
    // Has to follow the clearing above, which also empties the title of a table that still has its
    // own note.
    for (int i = 0; i < used; ++i) {
        AListStolK& t = hall[static_cast<std::size_t>(i)];
        if (t.PrimT.isEmpty() && !t.Prim.isEmpty())
            t.PrimT = Tx(kTextNote);
    }
}

TableHint HintOf(const AListStolK& table)
{
    TableHint h;
    h.title = table.PrimT;
    h.text = table.Prim;
    if (!table.PrimV.isEmpty()) {
        if (!h.text.isEmpty())
            h.text += QStringLiteral("\r\r");
        h.text += table.PrimV;
    }
    return h;
}

namespace {
QString BreaksToHtml(QString escaped)
{
    // The pair goes first; replaced singly, its two characters would make two breaks.
    escaped.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    escaped.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
    escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return escaped;
}
}  // namespace

QString HintRichText(const TableHint& hint)
{
    // Escaping has to come before the breaks are inserted, or the br tags themselves would be
    // escaped and shown as text.
    return QStringLiteral("<b>") + BreaksToHtml(hint.title.toHtmlEscaped()) + QStringLiteral("</b><br><br>")
        + BreaksToHtml(hint.text.toHtmlEscaped());
}

// Only the top left corner is checked: on a screen 1024 wide, Left 1023 stays and 1024 becomes 0.
QRect PlaceOnScheme(AListStolK& table, QSize screen)
{
    if (table.Left < 0 || table.Left > screen.width() - 1)
        table.Left = 0;
    if (table.Top < 0 || table.Top > screen.height() - 1)
        table.Top = 0;
    table.Width = std::max(table.Width, kSchemeMinSize);
    table.Height = std::max(table.Height, kSchemeMinSize);
    return QRect(table.Left, table.Top, table.Width, table.Height);
}

bool InResizeCorner(QPoint local, QSize size)
{
    return local.x() >= size.width() - kResizeCorner && local.y() >= size.height() - kResizeCorner;
}

// At most one limit is corrected per step. 40 × 35 moved by (-20, -10) gives 20 × 25 and returns
// 20 × 30 with ended set; FinishDrag applies the minimum to both sides.
ResizeStep ResizeBy(QSize size, QPoint delta)
{
    ResizeStep r{QSize(size.width() + delta.x(), size.height() + delta.y()), false};
    if (r.size.height() < kSchemeMinSize) {
        r.size.setHeight(kSchemeMinSize);
        r.ended = true;
    } else if (r.size.width() < kSchemeMinSize) {
        r.size.setWidth(kSchemeMinSize);
        r.ended = true;
    } else if (r.size.height() > kSchemeMaxSize) {
        r.size.setHeight(kSchemeMaxSize);
        r.ended = true;
    } else if (r.size.width() > kSchemeMaxSize) {
        r.size.setWidth(kSchemeMaxSize);
        r.ended = true;
    }
    return r;
}

QPoint MoveTo(QPoint pointer, QPoint grabOffset, QSize button, QSize page)
{
    const QPoint p = pointer - grabOffset;
    // The inner max covers a button larger than the page: std::clamp needs an upper bound not
    // below the lower one, and the button then sits at 0.
    return QPoint(std::clamp(p.x(), 0, std::max(0, page.width() - button.width())),
                  std::clamp(p.y(), 0, std::max(0, page.height() - button.height())));
}

QRect FinishDrag(AListStolK& table, QRect geometry)
{
    table.Left = geometry.x();
    table.Top = geometry.y();
    table.Width = std::max(geometry.width(), kSchemeMinSize);
    table.Height = std::max(geometry.height(), kSchemeMinSize);
    return QRect(table.Left, table.Top, table.Width, table.Height);
}

// Starting from the maximum size caps the result at 250, which is also the answer for no tables. A
// smallest side of 90 gives 45; one of 30 gives 15, raised to 20.
int SchemeFontSize(const Hall& hall, int tableCount)
{
    int smallest = kSchemeMaxSize;
    for (int i = 0; i < std::clamp(tableCount, 0, kTableCount); ++i) {
        const AListStolK& t = hall[static_cast<std::size_t>(i)];
        smallest = std::min({smallest, std::max(t.Width, kSchemeMinSize), std::max(t.Height, kSchemeMinSize)});
    }
    return std::max(smallest / 2, 20);
}

TablePropertiesRow PropertiesRow(const AListStolK& table, int index)
{
    return TablePropertiesRow{QString::number(index + 1), table.NameStol, table.Naim_OB,
                              table.Skidka ? QString::number(table.Skidka) : QString(), table.Color};
}

void ApplyTableProperties(AListStolK& table, const TableProperties& p, const std::vector<AListOB>& staff,
                          bool serverMode)
{
    table.NameStol = CleanSqlText(p.name.trimmed(), serverMode);
    table.Color = p.colour;
    // Clamped before narrowing to 8 bits, where 300 would wrap to 44.
    table.Skidka = static_cast<std::uint8_t>(std::clamp(p.discount, 0, 100));
    table.ID_OB = 0;
    table.Naim_OB.clear();
    const QString who = p.staff.trimmed();
    if (who.isEmpty())
        return;
    // The name is kept even if no staff record matches; ID_OB then stays 0.
    table.Naim_OB = who;
    for (const AListOB& ob : staff)
        if (ob.Naim_OB.trimmed() == who) {
            table.ID_OB = ob.ID;
            break;
        }
}

}  // namespace tavlo
