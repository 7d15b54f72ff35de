#pragma once
// The order list on screen (ListView3): the current slot's lines followed by the pseudo-rows
// (separator, discount, service charge, total), their column texts and row colours. Rebuilt from
// the slot after every change; the service charge it computes is kept in the slot so that the
// bill and the save see the same amount.

#include "billing/BillTotals.h"
#include "model/Hall.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavlo {

class Settings;

struct OrderListView {
    std::vector<OrderDisplayRow> rows;  // the slot's lines first (row i = line i), then pseudo-rows
    int lineCount = 0;
    BillAmounts amounts;
    double total = 0;         // amount due: after discounts, with the service charge
    QString caption;          // Label_Stol
    bool totalInLabel = false;  // CheckBox_PokOtdeItogo: the total goes to ButtonLabel34
};

// Rebuilds the list of the slot (`table`, `slot` are indexes). Writes the computed service charge
// into the slot (0 while the charge is off).
OrderListView BuildOrderList(Hall& hall, int table, int slot, const Settings& s);

// Label_Stol: the order heading + " " + table name or number, + "." + slot when the table shows
// more than one slot tab.
QString OrderCaption(const AListStolK& table, int tableIndex, int slot, const Settings& s);

// The eight columns of a row: caption, name, quantity, portion, price, amount, role, note.
QStringList OrderRowTexts(const OrderDisplayRow& row, int index, const Settings& s);

// Background of a row (0x00BBGGRR), nullopt for the list's own.
std::optional<std::uint32_t> OrderRowColour(const OrderDisplayRow& row, const Settings& s);

// "Итого: " and the amount, as the separate total label shows it.
QString OrderTotalText(double total, const Settings& s);

// Whether the row is drawn with the total font (CheckBox_VidItogSum).
bool IsTotalRow(const OrderDisplayRow& row);

// The row a display index refers to: a real line's index, or nullopt for a pseudo-row.
inline std::optional<int> LineOfRow(const OrderListView& view, int row)
{
    if (row >= 0 && row < view.lineCount)
        return row;
    return std::nullopt;
}

}  // namespace tavlo
