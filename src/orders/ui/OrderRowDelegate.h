#pragma once
// Paints each order row's own background (note flags, kitchen readiness, roles) under the text,
// also when the list draws grid lines through a style sheet, which would otherwise hide it.

#include <QStyledItemDelegate>

namespace tavlo {

class OrderRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace tavlo
