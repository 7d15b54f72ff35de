/*
 * Rebuilds the waiter page's two lists; the type list keeps its place, while a dish list starts
 * again at the top.
 */
#include "catalogue/ui/WaiterMenuLists.h"

#include "catalogue/MenuRules.h"

#include <QListWidget>
#include <QSignalBlocker>

namespace tavlo {

void FillWaiterTypeList(QListWidget* list, const std::vector<AListTip>& types)
{
    const int row = list->currentRow();
    // The list's signals stay blocked until return, so the caller must refresh the dishes itself.
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(InUseTypeNames(types));
    // With three types left, row 4 becomes 2 and -1 becomes 0; an empty list gives -1.
    list->setCurrentRow(std::clamp(row, list->count() ? 0 : -1, list->count() - 1));
}

void FillWaiterDishList(QListWidget* list, const std::vector<AListTip>& types, int typeRow, const Settings& s)
{
    FillDishListWith(list, InUseDishes(types, typeRow), s);
}

void FillDishListWith(QListWidget* list, const std::vector<const AListBl*>& dishes, const Settings& s)
{
    list->clear();
    for (const AListBl* d : dishes) {
        auto* item = new QListWidgetItem(DishListCaption(*d, s), list);
        item->setData(kDishIdRole, d->ID);
    }
    if (list->count())
        list->setCurrentRow(0);
}

}  // namespace tavlo
