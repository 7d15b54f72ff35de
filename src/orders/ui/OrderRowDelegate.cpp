/*
 * Fills an unselected row with its model background before the base class draws the text; a
 * selected row keeps the style's highlight.
 */
#include "orders/ui/OrderRowDelegate.h"

#include <QPainter>

namespace tavlo {

void OrderRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant background = index.data(Qt::BackgroundRole);
    if (background.canConvert<QBrush>() && !(option.state & QStyle::State_Selected))
        painter->fillRect(option.rect, background.value<QBrush>());
    QStyledItemDelegate::paint(painter, option, index);
}

}  // namespace tavlo
