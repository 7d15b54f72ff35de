#include "catalogue/ui/WaiterMenuLists.h"

#include "catalogue/MenuRules.h"

#include <QListWidget>
#include <QSignalBlocker>

namespace tavlo {

void FillWaiterTypeList(QListWidget* list, const std::vector<AListTip>& types)
{
    const int row = list->currentRow();
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(InUseTypeNames(types));
    list->setCurrentRow(std::clamp(row, list->count() ? 0 : -1, list->count() - 1));
}

void FillWaiterDishList(QListWidget* list, const std::vector<AListTip>& types, int typeRow, const Settings& s)
{
    list->clear();
    for (const AListBl* d : InUseDishes(types, typeRow))
        list->addItem(DishListCaption(*d, s));
    if (list->count())
        list->setCurrentRow(0);
}

}  // namespace tavlo
