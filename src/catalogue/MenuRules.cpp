/*
 * Applies the menu edits to the types and dishes in memory and, where there is a writer, to the
 * database. An edit checks its indexes, lets an editor or a question supply the new values,
 * prepares the changed record apart from the list, and passes a write-then-apply step to Commit().
 * The list takes the change only after the writer has returned, so both follow the same order
 * everywhere. The form checks clean and judge typed values before a record is built from them, and
 * the functions at the end turn records into texts and lists for display.
 */
#include "catalogue/MenuRules.h"
#include "staff/StaffList.h"

#include "billing/DiscountCommands.h"
#include "billing/Money.h"
#include "i18n/TextIds.h"
#include "storage/FirebirdError.h"
#include "storage/SqlText.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tavlo {

using S = SettingId;

namespace {

// Runs the database write and the change in memory; a failed write is told and changes nothing.
template <class F>
bool Commit(MenuContext& ctx, bool autoSave, F&& writeThenApply)
{
    // The callable must call the writer first and touch ctx.refs afterwards: an FbError then
    // leaves before the memory is changed. Other exceptions are not caught here and pass on to the
    // caller.
    try {
        writeThenApply();
    } catch (const FbError& e) {
        ctx.prompter.ShowNotice(Tx(kTextMenuNotWritten).arg(e.message()), true);
        return false;
    }
    if (ctx.settingsDirty)
        *ctx.settingsDirty = true;
    // Adding and changing a type or dish ask for the automatic save. Deleting, moving, sorting,
    // check boxes and discounts pass false and only mark the settings as changed.
    if (autoSave && ctx.settings.flag(S::CheckBox_AutoSohrTipBl) && ctx.saveSettings)
        ctx.saveSettings();
    return true;
}

// In local-file mode a new type or dish has its id at once; the database gives it one otherwise.
void GiveLocalTypeId(MenuContext& ctx, AListTip& type)
{
    if (!ctx.serverMode)
        type.ID = ctx.refs.TakeLocalTypeId();
}

// Must run before the dish is copied into its list, so that the stored dish and newLocalDishIds
// carry the same id.
void GiveLocalDishId(MenuContext& ctx, AListBl& dish)
{
    if (ctx.serverMode)
        return;
    dish.ID = ctx.refs.TakeLocalDishId();
    ctx.refs.newLocalDishIds.push_back(dish.ID);
}

// Takes any int, so a caller may pass -1 or an index that has gone past the end; the functions
// below test with it before they index the list.
bool ValidType(const MenuContext& ctx, int i) { return i >= 0 && i < static_cast<int>(ctx.refs.AListTip.size()); }

bool ValidDish(const MenuContext& ctx, int t, int d)
{
    return ValidType(ctx, t) && d >= 0 && d < static_cast<int>(ctx.refs.AListTip[t].Bludi.size());
}

// Compares with '0' to '9' instead of using QChar::isDigit(), which also accepts the digits of
// other scripts. "12-34 5" becomes "12345".
QString Digits(const QString& s)
{
    QString out;
    for (QChar c : s)
        if (c >= u'0' && c <= u'9')
            out += c;
    return out;
}

QString PortionText(double p) { return QString::number(p, 'g', 15); }

}  // namespace

// While this holds, types cannot be added, changed, deleted or reordered, and dishes cannot be
// dropped on another type. Editing a dish and the in-use check boxes do not ask it.
bool MenuLocked(const Settings& s) { return s.flag(S::CheckBox_IspEdinMenu); }

// Both settings are needed: the stop list must be on and its mode must be 1. Only then do Beskon
// and KolSL count in the form, the in-use box and the count column.
bool StopListByCount(const Settings& s)
{
    return s.flag(S::CheckBox_IspStopList) && s.integer(S::RadioBox_StopList) == 1;
}

// ---- types -----------------------------------------------------------------------------------

FormCheck CheckTypeForm(TypeForm& form, const std::vector<AListTip>& types, int editing, bool serverMode)
{
    // The cleaned name is written back into the form, so the comparisons below and the caller's
    // record use the same text.
    form.name = CleanSqlText(form.name, serverMode);
    if (form.name.compare(Tx(kTextNewType).trimmed(), Qt::CaseInsensitive) == 0)
        return {false, kTextChangeTypeName, 0};
    // The type being edited is skipped, or keeping its own name would be refused as a duplicate.
    // An `editing` that is no index of the list, as for a new type, skips none.
    for (int i = 0; i < static_cast<int>(types.size()); ++i)
        if (i != editing && types[i].Naim_Tip.compare(form.name, Qt::CaseInsensitive) == 0)
            return {false, kTextTypeNameExists, 0};
    form.sign = std::clamp(form.sign, 0, 42);
    return {};
}

std::optional<int> AddType(MenuContext& ctx, const TypeEditor& editor)
{
    if (MenuLocked(ctx.settings))
        return std::nullopt;
    const QString fresh = Tx(kTextNewType).trimmed();
    const std::optional<TypeForm> form = editor({fresh, 0}, fresh);
    if (!form)
        return std::nullopt;
    AListTip type;
    type.Tip_Izm = true;
    type.Tip_Isp = true;
    type.Naim_Tip = form->name;
    type.N_Yarl = static_cast<std::uint8_t>(std::clamp(form->sign, 0, 42));
    auto& types = ctx.refs.AListTip;
    // saveType() stores the new id into `type`, so the copy into the list has to come after it.
    // The position passed is the size before the insertion: with five types the new one gets index
    // 5.
    const bool ok = Commit(ctx, true, [&] {
        if (ctx.writer)
            ctx.writer->saveType(type, static_cast<int>(types.size()));
        else
            GiveLocalTypeId(ctx, type);
        types.push_back(type);
    });
    if (!ok)
        return std::nullopt;
    return static_cast<int>(types.size()) - 1;
}

std::optional<int> ChangeType(MenuContext& ctx, int index, const TypeEditor& editor)
{
    if (MenuLocked(ctx.settings))
        return std::nullopt;
    // With no valid type at the index the call turns into an addition, and the result is then the
    // index of the new type.
    if (!ValidType(ctx, index))
        return AddType(ctx, editor);
    const AListTip& current = ctx.refs.AListTip[index];
    const std::optional<TypeForm> form = editor({current.Naim_Tip, current.N_Yarl}, current.Naim_Tip);
    if (!form)
        return std::nullopt;
    // The edit goes into a copy, which keeps the dishes and the id. The type in the list stays as
    // it was when the write fails.
    AListTip changed = current;
    changed.Naim_Tip = form->name;
    changed.N_Yarl = static_cast<std::uint8_t>(std::clamp(form->sign, 0, 42));
    changed.Tip_Izm = true;
    const bool ok = Commit(ctx, true, [&] {
        if (ctx.writer)
            ctx.writer->saveType(changed, index);
        ctx.refs.AListTip[index] = std::move(changed);
    });
    return ok ? std::optional<int>(index) : std::nullopt;
}

std::optional<int> DeleteType(MenuContext& ctx, int index)
{
    if (MenuLocked(ctx.settings) || !ValidType(ctx, index))
        return std::nullopt;
    auto& types = ctx.refs.AListTip;
    if (ctx.settings.flag(S::Pok_Predupr)
        && !ctx.prompter.AskYesNo(Tx(kTextAskDeleteType) + u' ' + types[index].Naim_Tip + QStringLiteral(" ?")))
        return std::nullopt;
    const bool ok = Commit(ctx, false, [&] {
        if (ctx.writer)
            ctx.writer->deleteType(types[index]);
        types.erase(types.begin() + index);
    });
    if (!ok)
        return std::nullopt;
    // The selection stays at the same index, which now holds the next type. Deleting index 4 of
    // five types gives 3, and deleting the only type gives -1, which is a value and differs from
    // nullopt for a refusal.
    return std::min(index, static_cast<int>(types.size()) - 1);
}

bool SetPermanentDiscount(MenuContext& ctx, int index, OrderCommandHost& host)
{
    if (!ValidType(ctx, index))
        return false;
    const std::optional<std::uint8_t> percent = AskPermanentDiscount(ctx.settings, true, host);
    if (!percent)
        return false;
    AListTip changed = ctx.refs.AListTip[index];
    // The percentage goes to each dish of the type, whether in use or not, and replaces the dish's
    // earlier one.
    for (auto& dish : changed.Bludi) {
        dish.PostSkid = *percent;
        dish.Blud_Izm = true;
    }
    return Commit(ctx, false, [&] {
        if (ctx.writer)
            for (int i = 0; i < static_cast<int>(changed.Bludi.size()); ++i)
                ctx.writer->saveDish(changed.Bludi[i], changed.ID, i);
        ctx.refs.AListTip[index] = std::move(changed);
    });
}

// ---- dishes ----------------------------------------------------------------------------------

std::int32_t UnitIdByName(std::vector<AListEdIzm>& units, const QString& name, bool serverMode,
                          CatalogueWriter* writer)
{
    // The name is cleaned before the search, because the list holds cleaned names and the
    // comparison is exact, upper and lower case included. An empty unit gets id 0 and no entry.
    const QString clean = CleanSqlText(name, serverMode);
    if (clean.isEmpty())
        return 0;
    for (const auto& u : units)
        if (u.Naim_ED == clean)
            return u.ID_ED;
    std::int32_t id = 0;
    if (serverMode && writer) {
        id = writer->unitId(clean);
    } else {
        // A local id lies 3 above the highest known one: ids 1, 2 and 7 give 10, and an empty list
        // gives 3.
        for (const auto& u : units)
            id = std::max(id, u.ID_ED);
        id += 3;
    }
    // The list is extended only after unitId() has returned; if it throws, no entry without a
    // database id remains.
    units.push_back({id, clean});
    return id;
}

DishForm FormFromDish(const AListBl& dish, const Settings& s)
{
    DishForm f;
    f.name = dish.Naim_Bl;
    f.portion = PortionText(dish.Porciy);
    f.role = std::clamp<int>(dish.Otvets, 0, kRoleCount - 1);
    f.unit = dish.Naim_ED.trimmed();
    f.price = MoneyText(dish.Cena, s);
    f.unlimited = dish.Beskon;
    // The form holds whole counts only: 2.75 shows as 2, a negative count as 0. An unlimited dish
    // shows 0 whatever KolSL holds.
    f.count = dish.Beskon ? 0 : static_cast<int>(std::clamp(std::trunc(dish.KolSL), 0.0, 999999.0));
    f.notSkid = dish.NotSkid;
    f.postSkid = dish.PostSkid;
    f.obzModif = dish.ObzModif;
    f.barcode = dish.Strih;
    return f;
}

// Checks in a fixed order and stops at the first fault, naming the field to return to. The dish is
// filled only after the last step that can fail, so a refused form leaves it as it was, though the
// form itself may already hold the cleaned name and barcode. `editing` is compared by address and
// must point at the dish inside the list, not at a copy, or the dish would clash with itself.
FormCheck CheckDishForm(DishForm& form, AListBl& dish, MenuContext& ctx, const AListBl* editing)
{
    const Settings& s = ctx.settings;
    // 1. and 2. the name
    form.name = CleanSqlText(form.name, ctx.serverMode);
    if (form.name.compare(Tx(kTextNewDish).trimmed(), Qt::CaseInsensitive) == 0)
        return {false, kTextChangeDishName, static_cast<int>(DishField::Name)};
    for (const auto& type : ctx.refs.AListTip)
        for (const auto& other : type.Bludi)
            if (&other != editing && other.Naim_Bl.compare(form.name, Qt::CaseInsensitive) == 0)
                return {false, kTextDishNameExists, static_cast<int>(DishField::Name)};
    // 3. the barcode: a short one is a typing slip and is dropped quietly
    QString barcode = dish.Strih;
    // With barcodes switched off the form's field is ignored and the dish keeps the one it has.
    if (s.flag(S::CheckBox_IspStrih)) {
        barcode = Digits(form.barcode);
        // Counted after the other characters are removed: "12-34" leaves four digits and is
        // emptied. An empty barcode skips the search for duplicates, so many dishes may go without
        // one.
        if (barcode.size() < 5)
            barcode.clear();
        form.barcode = barcode;
        if (!barcode.isEmpty())
            for (const auto& type : ctx.refs.AListTip)
                for (const auto& other : type.Bludi)
                    if (&other != editing && other.Strih == barcode) {
                        ctx.prompter.ShowNotice(Tx(kTextBarcodeTaken) + u' ' + other.Naim_Bl + QStringLiteral(" (")
                                                    + type.Naim_Tip + u')',
                                                true);
                        // The text id is -1 because the notice, which names the other dish and its
                        // type, has already been shown here.
                        return {false, -1, static_cast<int>(DishField::Barcode)};
                    }
    }
    // 4. portion
    const std::optional<double> portion = ParseNumber(form.portion.trimmed());
    if (!portion)
        return {false, kTextPortionWrong, static_cast<int>(DishField::Portion)};
    // 5. and 6. price
    double price = 0;
    if (!form.price.trimmed().isEmpty()) {
        const std::optional<double> typed = ParseNumber(form.price.trimmed());
        if (!typed)
            return {false, kTextPriceWrong, static_cast<int>(DishField::Price)};
        // Rounded before the test for zero, so the question below also comes for an amount that
        // rounds to nothing, as it does for an empty field.
        price = RoundMoney(*typed, s);
    }
    if (price == 0 && s.flag(S::Pok_Predupr) && ctx.prompter.AskYesNo(Tx(kTextPriceZero)))
        return {false, -1, static_cast<int>(DishField::Price)};
    // 7. the record takes the form
    std::int32_t unitId = 0;
    const QString unit = CleanSqlText(form.unit, ctx.serverMode);
    // This may insert a unit into the database and runs outside Commit(), so it needs its own
    // handler. It comes before the first assignment to the dish, and a unit added here stays even
    // if the dish is never saved.
    try {
        unitId = UnitIdByName(ctx.refs.AListEdIzm, unit, ctx.serverMode, ctx.writer);
    } catch (const FbError& e) {
        ctx.prompter.ShowNotice(Tx(kTextMenuNotWritten).arg(e.message()), true);
        return {false, -1, static_cast<int>(DishField::Name)};
    }
    dish.Naim_Bl = form.name;
    dish.Strih = barcode;
    dish.Porciy = RoundThousandths(*portion);
    dish.Cena = price;
    dish.Otvets = static_cast<std::uint8_t>(std::clamp(form.role, 0, kRoleCount - 1));
    dish.Naim_ED = unit;
    dish.ID_ED = unitId;
    // Without the count mode the dish is stored as limited with count 0, whatever the form holds.
    if (StopListByCount(s)) {
        dish.Beskon = form.unlimited;
        dish.KolSL = form.unlimited ? 0 : std::clamp(form.count, 0, 999999);
    } else {
        dish.Beskon = false;
        dish.KolSL = 0;
    }
    dish.OtvKuh = 0;
    // The form carries the station's name and the dish its id. The first station with that name
    // wins; 0 stays when none matches or the setting is off.
    if (s.flag(S::Panel_SpisKuh))
        for (const auto& k : ctx.refs.AListKuh)
            if (k.Povar == form.station) {
                dish.OtvKuh = k.ID;
                break;
            }
    dish.NotSkid = form.notSkid;
    dish.PostSkid = static_cast<std::uint8_t>(std::clamp(form.postSkid, 0, 100));
    dish.ObzModif = form.obzModif;
    return {};
}

std::optional<int> AddDish(MenuContext& ctx, int typeIndex, const DishEditor& editor)
{
    if (!ValidType(ctx, typeIndex))
        return std::nullopt;
    // lastDish carries portion, unit and role of the dish added before, for ClearDish() to use in
    // the new record.
    const std::optional<AListBl> edited = editor(ClearDish(true, ctx.refs.lastDish));
    if (!edited)
        return std::nullopt;
    AListBl dish = *edited;
    dish.Naim_nBl = dish.Naim_Bl;
    dish.Blud_Izm = true;
    auto& type = ctx.refs.AListTip[typeIndex];
    const bool ok = Commit(ctx, true, [&] {
        if (ctx.writer)
            ctx.writer->saveDish(dish, type.ID, static_cast<int>(type.Bludi.size()));
        else
            GiveLocalDishId(ctx, dish);
        type.Bludi.push_back(dish);
        // Set inside the step, so a dish whose write failed does not become the pattern for the
        // next one.
        ctx.refs.lastDish = {dish.Porciy, dish.Naim_ED, dish.Otvets};
    });
    if (!ok)
        return std::nullopt;
    return static_cast<int>(type.Bludi.size()) - 1;
}

std::optional<int> ChangeDish(MenuContext& ctx, int typeIndex, int dishIndex, const DishEditor& editor,
                              int receiptLanguageId)
{
    if (!ValidDish(ctx, typeIndex, dishIndex))
        return AddDish(ctx, typeIndex, editor);
    auto& type = ctx.refs.AListTip[typeIndex];
    const std::optional<AListBl> edited = editor(type.Bludi[dishIndex]);
    if (!edited)
        return std::nullopt;
    AListBl dish = *edited;
    dish.Blud_Izm = true;
    // Changed as a copy and put in place together with the dish, so a failed write leaves the old
    // translation too.
    std::vector<AListMYBl> translations = ctx.refs.AListMYBl;
    // In local mode the typed name becomes the translation found by language and by Naim_nBl,
    // which therefore must keep its value here. In server mode with a receipt language neither
    // branch runs: Naim_Bl takes the new name and Naim_nBl stays.
    if (receiptLanguageId > 0 && !ctx.serverMode) {
        auto it = std::find_if(translations.begin(), translations.end(), [&](const AListMYBl& t) {
            return t.ID == receiptLanguageId && t.Name_Bl == dish.Naim_nBl;
        });
        if (it == translations.end())
            translations.push_back({receiptLanguageId, dish.Naim_nBl, dish.Naim_Bl});
        else
            it->Name_MY = dish.Naim_Bl;
    } else if (receiptLanguageId <= 0) {
        // Without a receipt language the shown name is the dish's own name: a rename renames both,
        // or bills would go on printing the old name.
        dish.Naim_nBl = dish.Naim_Bl;
    }
    const bool ok = Commit(ctx, true, [&] {
        if (ctx.writer)
            ctx.writer->saveDish(dish, type.ID, dishIndex);
        type.Bludi[dishIndex] = std::move(dish);
        ctx.refs.AListMYBl = std::move(translations);
    });
    return ok ? std::optional<int>(dishIndex) : std::nullopt;
}

bool DeleteDish(MenuContext& ctx, int typeIndex, int dishIndex)
{
    if (!ValidDish(ctx, typeIndex, dishIndex))
        return false;
    auto& dishes = ctx.refs.AListTip[typeIndex].Bludi;
    if (ctx.settings.flag(S::Pok_Predupr)
        && !ctx.prompter.AskYesNo(Tx(kTextAskDeleteDish) + u' ' + dishes[dishIndex].Naim_Bl + QStringLiteral(" ?")))
        return false;
    return Commit(ctx, false, [&] {
        if (ctx.writer)
            ctx.writer->deleteDish(dishes[dishIndex]);
        dishes.erase(dishes.begin() + dishIndex);
    });
}

// ---- check boxes, moves, sorting -------------------------------------------------------------

bool SetTypeInUse(MenuContext& ctx, int typeIndex, bool on)
{
    if (!ValidType(ctx, typeIndex))
        return false;
    AListTip changed = ctx.refs.AListTip[typeIndex];
    changed.Tip_Isp = on;
    changed.Tip_Izm = true;
    Commit(ctx, false, [&] {
        if (ctx.writer)
            ctx.writer->saveType(changed, typeIndex);
        ctx.refs.AListTip[typeIndex] = std::move(changed);
    });
    // Read back from the list, not from `on`: after a failed write this is the old state, which
    // the check box has to show again.
    return ctx.refs.AListTip[typeIndex].Tip_Isp;
}

bool SetDishInUse(MenuContext& ctx, int typeIndex, int dishIndex, bool on)
{
    if (!ValidDish(ctx, typeIndex, dishIndex))
        return false;
    // Counts below a thousandth are taken as nothing left, so a remainder of 0.0004 does not let
    // the dish be switched on. Switching off is always possible, and an unlimited dish skips the
    // test.
    auto& type = ctx.refs.AListTip[typeIndex];
    AListBl dish = type.Bludi[dishIndex];
    // A dish with nothing left on the stop list cannot be offered.
    if (on && StopListByCount(ctx.settings) && !dish.Beskon && dish.KolSL < 0.001)
        on = false;
    dish.Blud_Isp = on;
    dish.Blud_Izm = true;
    Commit(ctx, false, [&] {
        if (ctx.writer)
            ctx.writer->saveDish(dish, type.ID, dishIndex);
        type.Bludi[dishIndex] = std::move(dish);
    });
    return type.Bludi[dishIndex].Blud_Isp;
}

std::optional<int> MoveDishInType(MenuContext& ctx, int typeIndex, int from, int to)
{
    if (!ValidDish(ctx, typeIndex, from))
        return std::nullopt;
    AListTip changed = ctx.refs.AListTip[typeIndex];
    // ValidDish() has shown that the type has at least one dish, so the upper bound is not below
    // 0.
    to = std::clamp(to, 0, static_cast<int>(changed.Bludi.size()) - 1);
    if (to == from)
        return std::nullopt;
    AListBl dish = std::move(changed.Bludi[from]);
    changed.Bludi.erase(changed.Bludi.begin() + from);
    // `to` is the index after the move, since the dish is taken out first. Moving A from 0 to 2 in
    // A B C D leaves B C D and then gives B C A D.
    changed.Bludi.insert(changed.Bludi.begin() + to, std::move(dish));
    changed.IzmPozBl = true;
    const bool ok = Commit(ctx, false, [&] {
        if (ctx.writer)
            ctx.writer->saveDishOrder(changed);
        ctx.refs.AListTip[typeIndex] = std::move(changed);
    });
    return ok ? std::optional<int>(to) : std::nullopt;
}

bool DropDishOnType(MenuContext& ctx, int fromType, int dishIndex, int toType, bool copy)
{
    // The first type takes no drops.
    if (!ValidDish(ctx, fromType, dishIndex) || !ValidType(ctx, toType) || toType == 0)
        return false;
    // Dropping a dish on its own type means something only as a copy, which is allowed even while
    // the menu is locked.
    if (toType == fromType && !copy)
        return false;
    if (toType != fromType && MenuLocked(ctx.settings))
        return false;
    auto& types = ctx.refs.AListTip;
    AListTip target = types[toType];
    AListBl dish = types[fromType].Bludi[dishIndex];
    dish.Blud_Izm = true;
    if (copy) {
        // An id below 1 makes saveDish() insert a new row; with the old id it would update the
        // dish that was copied.
        dish.ID = 0;
        return Commit(ctx, false, [&] {
            if (ctx.writer)
                ctx.writer->saveDish(dish, target.ID, static_cast<int>(target.Bludi.size()));
            else
                GiveLocalDishId(ctx, dish);
            types[toType].Bludi.push_back(std::move(dish));
        });
    }
    // A moved dish leaves its old type.
    AListTip source = types[fromType];
    source.Bludi.erase(source.Bludi.begin() + dishIndex);
    source.IzmPozBl = true;
    target.Bludi.push_back(std::move(dish));
    target.IzmPozBl = true;
    return Commit(ctx, false, [&] {
        if (ctx.writer) {
            // saveDishOrder() stores the type along with the order, so writing the target gives
            // the moved dish its new type. The source is written to close the gap in its
            // positions.
            ctx.writer->saveDishOrder(target);
            ctx.writer->saveDishOrder(source);
        }
        types[toType] = std::move(target);
        types[fromType] = std::move(source);
    });
}

std::optional<int> MoveType(MenuContext& ctx, int from, int to)
{
    auto& types = ctx.refs.AListTip;
    const int n = static_cast<int>(types.size());
    if (MenuLocked(ctx.settings) || !ValidType(ctx, from) || n < 2)
        return std::nullopt;
    // Index 0 is never a target, so a smaller value becomes 1. The test for two types above keeps
    // the bounds in order, as std::clamp requires low <= high.
    to = std::clamp(to, 1, n - 1);
    if (to == from)
        return std::nullopt;
    std::vector<AListTip> changed = types;
    AListTip moved = std::move(changed[from]);
    changed.erase(changed.begin() + from);
    changed.insert(changed.begin() + to, std::move(moved));
    const bool ok = Commit(ctx, false, [&] {
        if (ctx.writer)
            ctx.writer->saveTypeOrder(changed);
        types = std::move(changed);
    });
    return ok ? std::optional<int>(to) : std::nullopt;
}

std::optional<int> SortDishes(MenuContext& ctx, int typeIndex, int column, SortState& state, int selected)
{
    if (!ValidType(ctx, typeIndex) || column < 1 || column > 4)
        return std::nullopt;
    // Another column starts ascending; the same column again turns the direction, so three calls
    // in a row give ascending, descending, ascending.
    state.reversed = state.column == column ? !state.reversed : false;
    state.column = column;
    AListTip changed = ctx.refs.AListTip[typeIndex];
    // Indexes are sorted instead of dishes, so that the old place of each dish stays known and the
    // selection can follow it. An order of 2, 0, 1 with dish 0 selected gives the new selection 1.
    std::vector<int> order(changed.Bludi.size());
    std::iota(order.begin(), order.end(), 0);
    const auto& d = changed.Bludi;
    auto less = [&](int a, int b) {
        switch (column) {
        case 1:
            return d[a].Naim_Bl.compare(d[b].Naim_Bl, Qt::CaseInsensitive) < 0;
        case 2:
            return d[a].Porciy < d[b].Porciy;
        case 3:
            return d[a].KolSL < d[b].KolSL;
        default:
            return d[a].Cena < d[b].Cena;
        }
    };
    // Swapping the arguments keeps equal dishes in their present order, which reversing an
    // ascending result would not.
    if (state.reversed)
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return less(b, a); });
    else
        std::stable_sort(order.begin(), order.end(), less);
    std::vector<AListBl> sorted;
    sorted.reserve(order.size());
    int newSelected = -1;
    for (int i = 0; i < static_cast<int>(order.size()); ++i) {
        sorted.push_back(d[order[i]]);
        if (order[i] == selected)
            newSelected = i;
    }
    changed.Bludi = std::move(sorted);
    changed.IzmPozBl = true;
    const bool ok = Commit(ctx, false, [&] {
        if (ctx.writer)
            ctx.writer->saveDishOrder(changed);
        ctx.refs.AListTip[typeIndex] = std::move(changed);
    });
    if (!ok)
        return selected;
    return newSelected;
}

// ---- lists -----------------------------------------------------------------------------------

QStringList InUseTypeNames(const std::vector<AListTip>& types)
{
    QStringList names;
    for (const auto& t : types)
        if (t.Tip_Isp)
            names << t.Naim_Tip;
    return names;
}

// `n` counts only the types in use, as the positions in InUseTypeNames() do. With the first and
// third of three types in use, n = 1 means the third; an n beyond them gives an empty list. The
// pointers lead into `types` and hold only until that list or its dishes change.
std::vector<const AListBl*> InUseDishes(const std::vector<AListTip>& types, int n)
{
    std::vector<const AListBl*> dishes;
    int seen = -1;
    for (const auto& t : types) {
        // The order matters: `seen` must not advance for a type that is out of use.
        if (!t.Tip_Isp || ++seen != n)
            continue;
        for (const auto& d : t.Bludi)
            if (d.Blud_Isp)
                dishes.push_back(&d);
        break;
    }
    return dishes;
}

QString DishListCaption(const AListBl& dish, const Settings& s)
{
    if (!s.flag(S::CheckBox_DobCenaLB))
        return dish.Naim_Bl;
    return dish.Naim_Bl + QStringLiteral(" - ") + MoneyText(dish.Cena, s);
}

QString RoleName(int role)
{
    return StaffRoleName(role);
}

QString CountText(double count)
{
    // Whole counts print without decimals, others with three: 3 gives "3" and 2.5 gives "2.500".
    if (count == std::trunc(count))
        return QString::number(static_cast<qint64>(count));
    return QString::number(count, 'f', 3);
}

QStringList DishColumns(const AListBl& dish, const Settings& s, const std::vector<AListKuh>& stations)
{
    QString portion = PortionText(dish.Porciy);
    if (s.flag(S::CheckBox_PorcEdIzm))
        portion += u' ' + dish.Naim_ED;
    const QString count = StopListByCount(s) && !dish.Beskon ? CountText(dish.KolSL) : QString();
    QString station;
    if (s.flag(S::Panel_SpisKuh))
        for (const auto& k : stations)
            if (k.ID == dish.OtvKuh && dish.OtvKuh != 0)
                station = k.Povar;
    // Name, portion, count and price stand at 1 to 4, the column numbers SortDishes() takes;
    // moving one here means changing its switch too.
    return {QString(), dish.Naim_Bl, portion, count, MoneyText(dish.Cena, s), RoleName(dish.Otvets), station};
}

}  // namespace tavlo
