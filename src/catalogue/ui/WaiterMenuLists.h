#pragma once
// Fills the order-taking page's type and dish lists from the catalogue: the names of the types in
// use, and the dishes in use of the n-th of them (with the price when the settings ask for it).

#include "model/Catalogue.h"
#include "model/Settings.h"

#include <vector>

class QListWidget;

namespace tavlo {

void FillWaiterTypeList(QListWidget* list, const std::vector<AListTip>& types);
// The first entry is selected.
void FillWaiterDishList(QListWidget* list, const std::vector<AListTip>& types, int typeRow, const Settings& s);

}  // namespace tavlo
