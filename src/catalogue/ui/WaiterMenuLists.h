#pragma once
// Fills the order-taking page's type and dish lists from the catalogue: the names of the types in
// use, and the dishes in use of the n-th of them (with the price when the settings ask for it).

#include "model/Catalogue.h"
#include "model/Settings.h"

#include <vector>

#include <Qt>

class QListWidget;

namespace tavlo {

// Each dish row carries its dish id under this role.
inline constexpr int kDishIdRole = Qt::UserRole;

void FillWaiterTypeList(QListWidget* list, const std::vector<AListTip>& types);
// The first entry is selected.
void FillWaiterDishList(QListWidget* list, const std::vector<AListTip>& types, int typeRow, const Settings& s);
// The list shows exactly these dishes (a search result).
void FillDishListWith(QListWidget* list, const std::vector<const AListBl*>& dishes, const Settings& s);

}  // namespace tavlo
