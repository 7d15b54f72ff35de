/*
 * Turns one order slot into the rows, texts and colours that the screen list draws. BuildOrderList
 * copies the slot's lines first, then appends pseudo-rows for the discount, service charge and
 * total, each preceded by a separator. The amounts come from a single totals calculation, so these
 * rows and the view's total agree. OrderRowTexts and OrderRowColour then work on one finished row
 * at a time and branch on its kind, without going back to the hall.
 */
#include "orders/OrderList.h"

#include "billing/Money.h"
#include "catalogue/MenuRules.h"
#include "hall/HallRules.h"
#include "i18n/TextIds.h"
#include "model/Settings.h"

namespace tavlo {

namespace {

using S = SettingId;

constexpr std::int32_t kPseudoLineId = -100;

// A pseudo-row borrows the order line's fields: Porc carries a percentage and Cena the amount to
// show. Separator and total rows get an empty name.
OrderDisplayRow PseudoRow(OrderRowKind kind, double porc, double cena)
{
    OrderDisplayRow row;
    row.kind = kind;
    ClearOrderLine(row.line);
    row.line.ID = kPseudoLineId;
    row.line.Kol = 0;
    row.line.Porc = porc;
    row.line.Cena = cena;
    row.line.Naim.clear();
    row.line.Naim_nBl = kind == OrderRowKind::Discount       ? kDiscountLineName
                        : kind == OrderRowKind::ServiceCharge ? kServiceLineName
                                                              : QString();
    return row;
}

}  // namespace

QString OrderCaption(const AListStolK& table, int tableIndex, int slot, const Settings& s)
{
    const QString label = TableLabel(table, tableIndex, s);
    QString caption = s.text(S::Edit_NadZ).trimmed() + QLatin1Char(' ') + label;
    if (SlotTabsOf(table, label).stripVisible)
        caption += QLatin1Char('.') + QString::number(slot + 1);
    return caption;
}

OrderListView BuildOrderList(Hall& hall, int table, int slot, const Settings& s)
{
    OrderListView view;
    // An index outside the hall or the slots yields a default view, without even a caption.
    if (table < 0 || table >= static_cast<int>(hall.size()) || slot < 0 || slot >= kSlotCount)
        return view;
    AListStolK& t = hall[table];
    AListStol& order = t.PLStol[slot];
    view.caption = OrderCaption(t, table, slot, s);
    view.totalInLabel = s.flag(S::CheckBox_PokOtdeItogo);
    // An empty slot still has its caption and label flag, but no rows and a zero total.
    if (order.empty())
        return view;

    const BillRules rules = BillRules::FromSettings(s);
    view.amounts = OrderScreenTotals(order, rules);
    view.total = view.amounts.due;
    view.lineCount = static_cast<int>(order.PLStol.size());
    // At most three pseudo-rows follow, each with its separator, hence six extra places.
    view.rows.reserve(order.PLStol.size() + 6);
    // Lines go in before any pseudo-row and in slot order, because LineOfRow treats a row index
    // below lineCount as the line index.
    for (const AListStolB& line : order.PLStol) {
        OrderDisplayRow row;
        CopyOrderLine(row.line, line);
        view.rows.push_back(std::move(row));
    }
    const auto separator = [&view] { view.rows.push_back(PseudoRow(OrderRowKind::Separator, 0, 0)); };
    if (order.Skidka != 0) {
        separator();
        view.rows.push_back(PseudoRow(OrderRowKind::Discount, order.Skidka, view.amounts.discount));
    }
    // With the charge switched on the row appears even at a zero amount; with it off, only if the
    // slot holds at least 0.01.
    if (rules.serviceOn || order.Obsluz >= 0.01) {
        separator();
        view.rows.push_back(PseudoRow(OrderRowKind::ServiceCharge, 10, view.amounts.service));
    }
    if (!view.totalInLabel) {
        separator();
        view.rows.push_back(PseudoRow(OrderRowKind::Total, 0, view.total));
    }
    return view;
}

QStringList OrderRowTexts(const OrderDisplayRow& row, int index, const Settings& s)
{
    // Columns that a case leaves unset stay empty, so a separator is eight blank texts.
    // Pseudo-rows put their label in column 3 and their amount in column 4.
    QStringList c(8);
    const AListStolB& l = row.line;
    switch (row.kind) {
    case OrderRowKind::Line: {
        c[0] = QString::number(index + 1);
        c[1] = l.Naim.isEmpty() ? l.Naim_nBl : l.Naim;  // a line without a translated name shows its own
        c[2] = QuantityText(l.Kol);
        // Portion size times quantity: a portion of 0.5 ordered 3 times shows 1.5.
        c[3] = QuantityText(RoundQuantity(l.Porc * l.Kol));
        if (s.flag(S::CheckBox_PorcEdIzm) && !l.EdIzm.isEmpty())
            c[3] += QLatin1Char(' ') + l.EdIzm;
        c[4] = MoneyText(l.Cena, s);
        c[5] = MoneyText(RoundMoney(l.Cena * l.Kol, s), s);
        c[6] = RoleName(l.Otvets);
        // The note joins up to three parts with " - ", added only when something already precedes
        // it.
        QString note = PrimText(l.Prim);
        if (!l.Modif.isEmpty())
            note += (note.isEmpty() ? QString() : QStringLiteral(" - ")) + l.Modif;
        if (!l.PrimK.isEmpty())
            note += (note.isEmpty() ? QString() : QStringLiteral(" - ")) + l.PrimK;
        c[7] = note;
        break;
    }
    case OrderRowKind::Discount:
        c[3] = Tx(kTextDiscount) + QStringLiteral("  ") + QString::number(static_cast<int>(l.Porc)) + QLatin1Char('%');
        c[4] = MoneyText(l.Cena, s);
        break;
    case OrderRowKind::ServiceCharge:
        c[3] = Tx(kTextServiceCharge);
        c[4] = MoneyText(l.Cena, s);
        break;
    case OrderRowKind::Total:
        c[3] = Tx(kTextTotal);
        c[4] = MoneyText(l.Cena, s);
        break;
    case OrderRowKind::Separator:
        break;
    }
    return c;
}

std::optional<std::uint32_t> OrderRowColour(const OrderDisplayRow& row, const Settings& s)
{
    if (row.kind != OrderRowKind::Line)
        return std::nullopt;
    const AListStolB& l = row.line;
    std::optional<std::uint32_t> colour;
    if (s.flag(S::CheckBox_IfBO)) {
        // Indexed by the line's Otvets value, so the order of entries matters; values of 4 and
        // above get no role colour.
        static constexpr S kRoleColours[] = {S::ColorButton_K2, S::ColorButton_B2, S::ColorButton_O2, S::ColorButton_Ks2};
        if (l.Otvets < std::size(kRoleColours)) {
            const std::int64_t c = s.integer(kRoleColours[l.Otvets]);
            // A colour setting of zero or below leaves the row with the list's own background.
            if (c > 0)
                colour = static_cast<std::uint32_t>(c);
        }
    }
    if (s.flag(S::CheckBox_IPrim)) {
        // In this order, so that the last that applies wins.
        if (l.Prim & PrimLater)
            colour = static_cast<std::uint32_t>(s.integer(S::ColorButton_IPrimIP));
        if (l.Prim & PrimTakeAway)
            colour = static_cast<std::uint32_t>(s.integer(S::ColorButton_IPrimIV));
        // Ready means a mark time is set and the ready quantity equals the ordered one within
        // 0.0005: 2 of 2 counts, 1 of 2 does not.
        if (IsTimeSet(l.DAT_OTM) && std::abs(l.Kol - l.GotBl) < 0.0005)
            colour = static_cast<std::uint32_t>(s.integer(S::ColorButton_IPrimGotov));
        if (l.Prim & PrimServed)
            colour = static_cast<std::uint32_t>(s.integer(S::ColorButton_IPrimPodano));
    }
    return colour;
}

QString OrderTotalText(double total, const Settings& s)
{
    return Tx(kTextTotal) + QStringLiteral(": ") + MoneyText(total, s);
}

bool IsTotalRow(const OrderDisplayRow& row) { return row.kind == OrderRowKind::Total; }

}  // namespace tavlo
