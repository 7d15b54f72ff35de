#pragma once
// The menu's editing rules: dish types and dishes, their editors' checks, the order-taking and
// administrator lists, moves and sorting. No widgets: the panels and dialogs call these.
//
// Every command edits a copy first and hands it to the database writer (server mode); only when
// the writer succeeded does the copy replace what is in memory, so a failed write changes nothing.

#include "catalogue/CatalogueWriter.h"
#include "model/ReferenceData.h"
#include "model/Settings.h"
#include "platform/Prompts.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace tavlo {

class OrderCommandHost;

// What the menu commands work on and with.
struct MenuContext {
    ReferenceData& refs;
    const Settings& settings;
    Prompter& prompter;
    CatalogueWriter* writer = nullptr;  // null in local-file mode
    bool serverMode = false;
    bool* settingsDirty = nullptr;
    std::function<void()> saveSettings;  // the settings save, used with CheckBox_AutoSohrTipBl
};

// A single shared menu is edited centrally: types cannot change here.
bool MenuLocked(const Settings& s);
// Stop list kept by dish counts.
bool StopListByCount(const Settings& s);

// ---- type editor -----------------------------------------------------------------------------

struct TypeForm {
    QString name;
    int sign = 0;  // 0..42
};
enum class TypeField { Name };
struct FormCheck {
    bool ok = true;
    int message = -1;  // text number shown, -1 none
    int field = 0;     // the field that gets the cursor
};
// Checks of the type editor's "Применить"; `editing` is the index of the edited type, -1 for a new one.
FormCheck CheckTypeForm(TypeForm& form, const std::vector<AListTip>& types, int editing, bool serverMode);

// The editor the commands open: returns the accepted form, nullopt when cancelled.
using TypeEditor = std::function<std::optional<TypeForm>(const TypeForm& initial, const QString& caption)>;

// "Добавить тип блюда": index of the new type, nullopt when nothing changed.
std::optional<int> AddType(MenuContext& ctx, const TypeEditor& editor);
// "Корректировать тип блюда" (Add without a selected type).
std::optional<int> ChangeType(MenuContext& ctx, int index, const TypeEditor& editor);
// "Удалить тип блюда": the index to select afterwards (-1 none); nullopt when nothing changed.
std::optional<int> DeleteType(MenuContext& ctx, int index);
// "Постоянная скидка" of a type.
bool SetPermanentDiscount(MenuContext& ctx, int index, OrderCommandHost& host);

// ---- dish editor -----------------------------------------------------------------------------

enum class DishField { Name = 0, Barcode, Portion, Price };

// The dish editor's controls as typed.
struct DishForm {
    QString name;
    QString portion;
    int role = 0;        // 0 kitchen, 1 bartender, 2 waiter, 3 cashier
    QString station;     // station name (Panel_SpisKuh)
    QString unit;
    QString price;
    bool unlimited = false;
    int count = 0;       // stop-list count
    bool notSkid = false;
    int postSkid = 0;
    bool obzModif = false;
    QString barcode;
};

DishForm FormFromDish(const AListBl& dish, const Settings& s);
// The checks of "Применить" in their order; on success `dish` takes the form. `dish.ID` tells the
// edited dish apart from the others (a new dish: ID below 1 and `editing` false).
FormCheck CheckDishForm(DishForm& form, AListBl& dish, MenuContext& ctx, const AListBl* editing);

using DishEditor = std::function<std::optional<AListBl>(const AListBl& initial)>;

// "Добавить блюдо" to type `typeIndex`: the new dish's index, nullopt when nothing changed.
std::optional<int> AddDish(MenuContext& ctx, int typeIndex, const DishEditor& editor);
std::optional<int> ChangeDish(MenuContext& ctx, int typeIndex, int dishIndex, const DishEditor& editor,
                              int receiptLanguageId = 0);
bool DeleteDish(MenuContext& ctx, int typeIndex, int dishIndex);

// The unit id of a name: 0 for an empty name; an unknown name becomes a new unit.
std::int32_t UnitIdByName(std::vector<AListEdIzm>& units, const QString& name, bool serverMode,
                          CatalogueWriter* writer);

// ---- check boxes, moves, sorting -------------------------------------------------------------

bool SetTypeInUse(MenuContext& ctx, int typeIndex, bool on);
// The state the dish ends with (the stop list may switch it off again).
bool SetDishInUse(MenuContext& ctx, int typeIndex, int dishIndex, bool on);

// Dish dragged inside its list: the index it ends at.
std::optional<int> MoveDishInType(MenuContext& ctx, int typeIndex, int from, int to);
// Dish dropped on another type (moved to its end) or, with `copy`, duplicated there.
bool DropDishOnType(MenuContext& ctx, int fromType, int dishIndex, int toType, bool copy);
// Type dragged in the type list: never to the first position. The index it ends at.
std::optional<int> MoveType(MenuContext& ctx, int from, int to);

struct SortState {
    int column = -1;
    bool reversed = false;
};
// Column click on the dish list: 1 name, 2 portion, 3 stop-list count, 4 price. The index of the
// dish selected before, after the sort (-1 none); nullopt for a column that does not sort.
std::optional<int> SortDishes(MenuContext& ctx, int typeIndex, int column, SortState& state, int selected);

// ---- lists -----------------------------------------------------------------------------------

// The order-taking page: the in-use types' names, and the in-use dishes of the n-th of them.
QStringList InUseTypeNames(const std::vector<AListTip>& types);
std::vector<const AListBl*> InUseDishes(const std::vector<AListTip>& types, int n);
// The dish list's caption: the name, with " - " and the price with CheckBox_DobCenaLB.
QString DishListCaption(const AListBl& dish, const Settings& s);

QString RoleName(int role);
inline constexpr int kRoleCount = 4;
// The administrator dish list's columns: "№", name, portion, count, price, role, station.
QStringList DishColumns(const AListBl& dish, const Settings& s, const std::vector<AListKuh>& stations);
// Stop-list count as shown: whole number, else 3 decimals.
QString CountText(double count);

}  // namespace tavlo
