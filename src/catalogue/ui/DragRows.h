#pragma once
// The menu's lists hand every drop to their owner, which applies the list rule and refills the
// view; the view itself never reorders its rows.

#include <QAbstractItemView>

namespace tavlo {

inline void LetRowsBeDragged(QAbstractItemView* view)
{
    view->setDragEnabled(true);
    view->setAcceptDrops(true);
    view->setDropIndicatorShown(true);
    view->setDragDropMode(QAbstractItemView::DragDrop);
    view->setDefaultDropAction(Qt::MoveAction);
}

}  // namespace tavlo
