/*
 * Changes the order slot open in an OrderEditContext: adds dishes by choice, quick key, barcode or
 * free entry, corrects and deletes lines, and sets notes, modifiers, comments and the guest count.
 * An edit of existing lines typically refuses a locked or delivery slot, checks a password through
 * the host, changes the slot, stamps it and has the host redraw. ChooseDish, AddQuickKey and
 * ProcessBarcode all end in AddDishToOrder, which checks neither lock nor password, so its callers
 * must do that first. Stop-list counts sit in the menu's own dishes; in server mode the shared
 * store decides as long as it answers.
 */
#include "orders/OrderEditing.h"

#include "billing/BillNumber.h"
#include "billing/BillTotals.h"
#include "billing/Money.h"
#include "catalogue/MenuRules.h"
#include "i18n/TextIds.h"
#include "model/Settings.h"
#include "staff/Passwords.h"
#include "storage/SqlText.h"

#include <algorithm>
#include <cmath>

namespace tavlo {

namespace {

using S = SettingId;


// "5.2" for table index 4, slot index 1: how the log names an order.
QString OrderPlace(int table, int slot) { return QString::number(table + 1) + QLatin1Char('.') + QString::number(slot + 1); }

bool PercentService(const Settings& s)
{
    return static_cast<ServiceKind>(s.integer(S::RadioBox_Nadb)) == ServiceKind::Percent;
}

void MarkHall(OrderEditContext& ctx)
{
    // The dirty flags are optional: a null pointer means the caller does not track them.
    if (ctx.hallDirty)
        *ctx.hallDirty = true;
}

void MarkSettings(OrderEditContext& ctx)
{
    if (ctx.settingsDirty)
        *ctx.settingsDirty = true;
}

// The dish leaves the order-taking menu: locally, and in the shared database.
void SwitchOffDish(OrderEditContext& ctx, AListBl& dish)
{
    dish.Blud_Isp = false;
    MarkSettings(ctx);
    if (ctx.serverMode && ctx.stopList) {
        try {
            ctx.stopList->SwitchOffDish(dish.ID);
        } catch (...) {
            // The local menu is off already; the next synchronisation carries the change.
        }
    }
    ctx.host.MenuChanged();
}

// The line the customer display shows after a change.
void ShowLine(OrderEditContext& ctx, const AListStolB& line)
{
    // The total is worked out from the slot as it stands, so this must be called after the change
    // has been made.
    const BillRules rules = BillRules::FromSettings(ctx.settings);
    const double total = BillTotals(ctx.order(), rules, TotalsUse::OrderScreen).due;
    ctx.host.ShowOnCustomerDisplay(line.Naim, Tx(kTextTotal) + QStringLiteral(": ") + MoneyText(total, rules.rounding) +
                                                  QStringLiteral("  ") + QuantityText(line.Kol) + QStringLiteral(" x ") +
                                                  MoneyText(line.Cena, rules.rounding));
}

// The staff member a new order belongs to: the picker's choice, or in waiter log-in mode the
// member whose password was entered.
void TakeStaff(OrderEditContext& ctx, AListStol& slot)
{
    // A choice in the picker goes before the logged-in member. A slot may keep its staff member
    // when it is cleared, so a name or id already there is not replaced.
    const Settings& s = ctx.settings;
    if (!s.flag(S::Panel_IspDanBO))
        return;
    const auto& staff = ctx.refs.AListOB;
    // An index outside the list, such as -1, means nobody was picked, and the log-in rule below
    // applies.
    if (ctx.pickedStaff >= 0 && ctx.pickedStaff < static_cast<int>(staff.size())) {
        const AListOB& member = staff[ctx.pickedStaff];
        slot.Otvets = member.Otvets;
        if (slot.ID_OB == 0 && slot.Naim_OB.isEmpty()) {
            slot.ID_OB = member.ID;
            slot.Naim_OB = member.Naim_OB.trimmed();
        }
        return;
    }
    const AListOB& member = ctx.loggedInStaff;
    if (!s.flag(S::CheckBox_IspCvOfPar) || slot.ID_OB != 0 || !slot.Naim_OB.isEmpty() || member.Naim_OB.trimmed().isEmpty())
        return;
    slot.ID_OB = member.ID;
    slot.Naim_OB = member.Naim_OB.trimmed();
    slot.Otvets = member.Otvets;
}

// "Добавление блюда невозможна …": more was asked than the stop list has left.
void RefuseBeyondCount(OrderEditContext& ctx, AListBl& dish)
{
    // A refusal alone does not take the dish off the menu. With 2 left and 3 asked it stays; only
    // a count below one quantity step switches it off, and only when the setting asks for it.
    ctx.host.ShowNotice(Tx(kTextDishCountIs) + QLatin1Char(' ') + CountText(dish.KolSL) + QLatin1Char('.'), true);
    if (ctx.settings.flag(S::CheckBox_NulOtklBl) && dish.KolSL < kQuantityStep)
        SwitchOffDish(ctx, dish);
}

AListBl* MutableDish(OrderEditContext& ctx, const AListBl& dish)
{
    // The caller may hold a copy (the station, a quick key); the stop list counts the menu's own.
    if (AListBl* own = FindDish(ctx.refs, dish.ID); own && dish.ID > 0)
        return own;
    // Null means the dish is not counted: a free item with an id of 0 or below, or a dish no
    // longer in the menu. AddDishToOrder then goes on with the caller's copy.
    return nullptr;
}

std::vector<int> RealLines(const AListStol& slot, std::vector<int> rows)
{
    // Rows come from the display, where pseudo-lines such as the total lie past the real ones.
    // With three lines, rows 4, 2, 0, 2 become 0, 2. DeleteLines relies on the ascending order and
    // on each row appearing once.
    const int n = static_cast<int>(slot.PLStol.size());
    std::erase_if(rows, [n](int r) { return r < 0 || r >= n; });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// A decrease given back to the stop list (local-file mode; the shared count is the database's).
void ReturnToStopList(OrderEditContext& ctx, const AListStolB& line, double quantity)
{
    // Free items have ids of 0 or below and were never counted, so they give nothing back. The
    // same goes for Beskon dishes, whose count is not kept.
    if (ctx.serverMode || !StopListByCount(ctx.settings) || line.ID <= 0 || quantity < kQuantityStep)
        return;
    AListBl* dish = FindDish(ctx.refs, line.ID);
    if (!dish || dish->Beskon)
        return;
    dish->KolSL = RoundQuantity(dish->KolSL + quantity);
    MarkSettings(ctx);
    ctx.host.MenuChanged();
}

bool IsDeliverySlot(const AListStol& slot) { return slot.ID_Dost > 0; }

// In server mode a modifier the database has not given an id cannot go into an order line.
bool ModifierNotSaved(OrderEditContext& ctx, const AListModif& m)
{
    if (!ctx.serverMode || m.ID != 0)
        return false;
    // When this returns true the waiter has been told already, and the caller must stop before it
    // touches a line.
    ctx.host.ShowNotice(Tx(kTextModifierNotSaved), true);
    ctx.host.SaveSettings();
    return true;
}

// A note, a modifier or a comment changed on some lines: the order's amount is the same, so a
// printed bill stays current.
EditOutcome LinesTouched(OrderEditContext& ctx, AListStol& slot, DateTime now, RefreshPause& pause)
{
    StampOrderChange(slot, ctx.settings, now, false);
    pause.changed();
    MarkHall(ctx);
    ctx.host.RefreshOrderList();
    return EditOutcome::Changed;
}

}  // namespace

PasswordGuard GuardOrOrderRule(const Settings& s, SettingId flag, SettingId password1, SettingId password2)
{
    // The operation's own passwords take the place of the general order rule; they are not asked
    // for on top of it.
    if (s.flag(flag))
        return {true, s.text(password1), s.text(password2), false, flag == S::CheckBox_ParolUstPrim
                                                                        ? GuardedOperation::SetNote
                                                                        : GuardedOperation::OrderEdit};
    return OrderPasswordGuard(s);
}

bool EditingRefused(OrderEditContext& ctx)
{
    return ctx.editingLocked || IsDeliverySlot(ctx.order());
}

void StampOrderChange(AListStol& slot, const Settings& s, DateTime now, bool clearsBill)
{
    // Clearing ZapBD marks the slot as still to be written to the database. When the amount may
    // have changed, the printed bill is no longer current, and a percentage service charge loses
    // its set-by-hand mark because its base has moved. A charge of another kind keeps the mark.
    // BPChekR stays, so later deletions still know that a bill was once printed.
    slot.DAT_IZM = now;
    slot.ZapBD = false;
    if (clearsBill) {
        slot.BPChek = false;
        if (PercentService(s))
            slot.IzmObsl = false;
    }
}

const AListBl* FindDish(const ReferenceData& refs, std::int32_t id)
{
    // The first match in menu order wins, and dishes switched off are found too. The pointer holds
    // only until the type or dish lists change.
    for (const AListTip& type : refs.AListTip)
        for (const AListBl& dish : type.Bludi)
            if (dish.ID == id)
                return &dish;
    return nullptr;
}

AListBl* FindDish(ReferenceData& refs, std::int32_t id)
{
    // The cast removes only the const added in this same line; refs itself came in as non-const.
    return const_cast<AListBl*>(FindDish(static_cast<const ReferenceData&>(refs), id));
}

// ---- adding ---------------------------------------------------------------------------------

std::optional<int> AddDishToOrder(OrderEditContext& ctx, const AListBl& dishIn, bool merge, double quantity,
                                  const AListStolB* quickLine)
{
    // Everything that can refuse the dish comes before the slot is touched: the quantity, the stop
    // list, the modifier question and the shared count. A nullopt therefore leaves the order's
    // lines as they were. With merge false a new line is made with the quick line's modifier, and
    // neither the modifier question nor the stop-list deduction takes place.
    const Settings& s = ctx.settings;
    AListStol& slot = ctx.order();
    AListBl* own = MutableDish(ctx, dishIn);
    const AListBl& dish = own ? *own : dishIn;

    // A negative quantity stands for one portion. The test below is written as a negation so that
    // a q that is not a number is refused as well.
    double q = quantity < 0 ? 1.0 : RoundQuantity(quantity);
    if (!(q >= kQuantityStep))
        return std::nullopt;

    const bool counted = own && StopListByCount(s) && !dish.Beskon;
    // An add of 0.5 is checked against the count but does not lower it; from 0.999 up it does.
    // When the shared store is going to decide, the check on the local count is skipped, because
    // another workstation may have changed the real figure. The 1e-9 lets a request for exactly
    // what is left pass despite rounding noise.
    const bool takesCount = counted && merge && q >= 0.999;
    // More than is left is refused out loud: adding nothing without a word would leave the waiter
    // believing the dish was ordered.
    if (counted && q > dish.KolSL + 1e-9 && !(takesCount && ctx.serverMode && ctx.stopList)) {
        RefuseBeyondCount(ctx, *own);
        return std::nullopt;
    }

    // Where the quantity goes: an equal line (same dish, no note, no modifier), else a new one.
    int target = -1;
    if (merge && !s.flag(S::CheckBox_NeSumBlDoZk)) {
        // The search runs from the end, so the most recently added equal line is the one that
        // grows.
        for (int i = static_cast<int>(slot.PLStol.size()) - 1; i >= 0; --i) {
            const AListStolB& l = slot.PLStol[i];
            if (l.ID == dish.ID && l.Prim == 0 && l.Modif.isEmpty() && l.IDModif == 0) {
                target = i;
                break;
            }
        }
    }

    AListStolB line;
    if (target < 0) {
        ClearOrderLine(line);
        LineFromDish(line, dish);
        if (dish.ObzModif && merge) {
            // The question comes before the shared count is taken, so backing out of the picker
            // costs no portion.
            const std::optional<AListModif> m = ctx.host.PickModifier();
            if (!m)
                return std::nullopt;
            if (ModifierNotSaved(ctx, *m))
                return std::nullopt;
            line.Modif = m->Modif;
            line.IDModif = m->ID;
        } else if (quickLine && !merge) {
            line.Modif = quickLine->Modif;
            line.IDModif = quickLine->IDModif;
        }
    }

    // The shared count is taken in the database, only when enough remains, so two workstations
    // cannot sell the same last portion.
    if (takesCount && ctx.serverMode && ctx.stopList) {
        bool taken = false;
        try {
            const StopListStore::Take t = ctx.stopList->TakeFromStopList(dish.ID, q);
            // The pointer own is set here, since takesCount holds only for a dish found in the
            // menu. The local count follows the store even when the take is refused, so the notice
            // below names the shared figure.
            own->KolSL = RoundQuantity(t.left);
            taken = t.taken;
        } catch (...) {
            // The server does not answer: the local count decides until it is back.
            taken = q <= own->KolSL + 1e-9;
            if (taken)
                own->KolSL = RoundQuantity(own->KolSL - q);
        }
        if (!taken) {
            RefuseBeyondCount(ctx, *own);
            ctx.host.RefreshOrderList();
            return std::nullopt;
        }
    }

    const DateTime now = ctx.clock.SharedNow();
    // Must be read before the line is pushed. Only the first line of an order brings the bill
    // number, the table's discount and the staff member.
    const bool newOrder = slot.PLStol.empty();
    if (newOrder) {
        if (AssignBillNumber(slot, ctx.settings))
            MarkSettings(ctx);
        if (s.flag(S::Panel_IspDopStol) && slot.Skidka == 0)
            slot.Skidka = ctx.hall[ctx.table].Skidka;
        TakeStaff(ctx, slot);
    }

    // A merged add returns the index of the line that grew, a new line its own index at the end.
    int result = target;
    if (target >= 0) {
        AListStolB& l = slot.PLStol[target];
        l.Kol = RoundQuantity(l.Kol + q);
        l.DAT_IZM = now;
        l.DAT_OTM = 1.0;  // the readiness mark no longer covers the whole quantity
    } else {
        line.DAT_IZM = now;
        line.Kol = q;
        // The price comes from the menu dish, also for a repeated quick line, whose own price is
        // not used.
        line.Cena = RoundMoney(dish.Cena, s);
        if (!ctx.serverMode && newOrder)
            ctx.log.Write(kLogCodeOrderOpened, true, ctx.table + 1, QString(), OrderPlace(ctx.table, ctx.slot));
        slot.PLStol.push_back(line);
        result = static_cast<int>(slot.PLStol.size()) - 1;
    }
    StampOrderChange(slot, s, now);
    MarkHall(ctx);
    ctx.host.PaintTable(ctx.table);
    ctx.host.RefreshOrderList();
    ShowLine(ctx, slot.PLStol[result]);

    if (takesCount) {
        // In server mode the count was already brought up to date when the shared portion was
        // taken, so subtracting here would count the sale twice. Locally, 3 left and 2 sold leaves
        // 1.
        if (!ctx.serverMode) {
            own->KolSL = RoundQuantity(own->KolSL - q);
            MarkSettings(ctx);
        }
        // The sale that uses up the last portion still goes through; the waiter only learns that
        // the dish has run out, and the setting decides whether it also leaves the menu.
        if (own->KolSL < kQuantityStep) {
            QString text = Tx(kTextDishRunOut);
            if (s.flag(S::CheckBox_NulOtklBl)) {
                text += QLatin1Char(' ') + Tx(kTextDishLeavesMenu);
                SwitchOffDish(ctx, *own);
            }
            ctx.host.ShowNotice(text, true);
        }
        ctx.host.MenuChanged();
    }
    return result;
}

std::optional<int> ChooseDish(OrderEditContext& ctx, const AListBl& dish, bool askQuantity,
                              std::optional<double> quantity)
{
    if (EditingRefused(ctx))
        return std::nullopt;
    RefreshPause pause(ctx.host, false);
    if (!ctx.host.CheckPassword(OrderPasswordGuard(ctx.settings)))
        return std::nullopt;
    // A quantity passed by the caller is final and the keypad stays closed. Without one, either
    // askQuantity or the setting opens it, and a cancelled or unreadable entry adds nothing.
    double q = quantity.value_or(1.0);
    if (!quantity && (askQuantity || ctx.settings.flag(S::CheckBox_DobBlKol))) {
        const std::optional<QString> typed =
            ctx.host.AskValue({KeypadMode::Quantity, dish.Naim_Bl, Tx(kTextEnterQuantity) + QStringLiteral(": "),
                               QStringLiteral("1")});
        if (!typed)
            return std::nullopt;
        const TypedNumber n = ReadNumber(*typed);
        if (n.reading != TypedNumber::Reading::Ok)
            return std::nullopt;
        q = n.value;
    }
    const std::optional<int> line = AddDishToOrder(ctx, dish, true, q);
    // The beep confirms a line that really was added; a refusal has already been handled inside
    // AddDishToOrder.
    if (line) {
        pause.changed();
        ctx.host.Beep();
    }
    return line;
}

std::optional<int> AddQuickKey(OrderEditContext& ctx, int key)
{
    if (key < 0 || key >= static_cast<int>(ctx.quickDishes.size()))
        return std::nullopt;
    // The key supplies only the dish id. The dish is looked up again, so its present name and
    // price apply, and a key whose dish has left the menu lists does nothing.
    const std::int32_t id = ctx.quickDishes[key].ID;
    if (id == 0)
        return std::nullopt;
    const AListBl* dish = FindDish(ctx.refs, id);
    if (!dish)
        return std::nullopt;
    // Passing 1.0 keeps the keypad closed even when the setting asks for a quantity on every add.
    return ChooseDish(ctx, *dish, false, 1.0);
}

bool BindQuickKey(OrderEditContext& ctx, int key, const AListBl& dish)
{
    if (key < 0 || key >= static_cast<int>(ctx.quickDishes.size()) || IsDeliverySlot(ctx.order()))
        return false;
    AListStolB& line = ctx.quickDishes[key];
    // An id of 0 marks a free key, so the question is asked only when a bound dish would be
    // overwritten.
    if (line.ID != 0 &&
        !ctx.host.AskYesNo(Tx(kTextQuickKeyTaken) + line.Naim + QStringLiteral(". ") + Tx(kTextReplaceQuestion)))
        return false;
    LineFromDish(line, dish);
    MarkSettings(ctx);
    return true;
}

std::optional<int> AddFreeItem(OrderEditContext& ctx)
{
    if (EditingRefused(ctx) || ctx.settings.flag(S::CheckBox_ZaprDobOtdel))
        return std::nullopt;
    RefreshPause pause(ctx.host, false);
    if (!ctx.host.CheckPassword(OrderPasswordGuard(ctx.settings)))
        return std::nullopt;
    // The portion, unit, role and station of the last free item prefill the next one; the name is
    // always the standard new-dish text. Without a stored memory the defaults serve.
    FreeItemMemory last = ctx.freeItem ? *ctx.freeItem : FreeItemMemory{};
    AListBl prefill = ClearDish(true, {last.Porciy, last.Naim_ED, last.Otvets});
    prefill.Naim_Bl = prefill.Naim_nBl = Tx(kTextNewDish);
    prefill.ID_ED = last.ID_ED;
    prefill.OtvKuh = last.OtvKuh;
    const std::optional<AListBl> entered = ctx.host.EditFreeItem(prefill);
    if (!entered)
        return std::nullopt;
    // A price of zero is accepted, only a negative one is refused. This is the last check, and the
    // slot is changed from here on.
    if (entered->Cena < 0) {
        ctx.host.ShowNotice(Tx(kTextPriceWrong), true);
        return std::nullopt;
    }
    AListStol& slot = ctx.order();
    const DateTime now = ctx.clock.SharedNow();
    StampOrderChange(slot, ctx.settings, now);
    if (AssignBillNumber(slot, ctx.settings))
        MarkSettings(ctx);

    AListStolB line;
    ClearOrderLine(line);
    LineFromDish(line, *entered);
    // Set after LineFromDish so that this id stands. Both values are below 1, which keeps
    // ReturnToStopList from looking for the line in the menu.
    line.ID = ctx.serverMode ? 0 : -1;
    line.Kol = 1;
    line.Cena = RoundMoney(entered->Cena, ctx.settings);
    line.DAT_IZM = now;
    slot.PLStol.push_back(line);
    if (ctx.freeItem)
        *ctx.freeItem = {entered->Porciy, entered->Naim_ED, entered->ID_ED, entered->Otvets, entered->OtvKuh};
    ctx.log.Write(kLogCodeFreeItem, true, 0, line.Naim, OrderPlace(ctx.table, ctx.slot));
    pause.changed();
    MarkHall(ctx);
    ctx.host.PaintTable(ctx.table);
    ctx.host.RefreshOrderList();
    return static_cast<int>(slot.PLStol.size()) - 1;
}

// ---- barcodes and search --------------------------------------------------------------------

BarcodeMatch MatchBarcode(const std::vector<AListTip>& types, const QString& digits, const Settings& s)
{
    QString code = digits;
    double quantity = 1;
    // Thirteen digits starting with 2 carry a quantity behind the dish code. With a head of 7 and
    // a power of 3, 2123456001500 splits into code 2123456 and 001500, which gives 1.5. Other
    // codes are compared whole and mean one portion.
    if (digits.size() == 13 && digits.startsWith(QLatin1Char('2'))) {
        // The upper limit of 12 leaves at least one digit for the quantity, and the lower limit of
        // 1 keeps the code from being empty.
        const int head = static_cast<int>(std::clamp<std::int64_t>(s.integer(S::SpinEdit_KolCfVK), 1, 12));
        const int power = static_cast<int>(std::clamp<std::int64_t>(s.integer(S::SpinEdit_CtepVes), 0, 9));
        code = digits.left(head);
        const QString rest = digits.mid(head).left(20);
        quantity = rest.isEmpty() ? 0 : rest.toDouble() / std::pow(10.0, power);
    }
    for (const AListTip& type : types) {
        if (!type.Tip_Isp)
            continue;
        // The first match in menu order wins, and dishes or types out of use are passed over. The
        // empty test matters for dishes without a barcode. The result points into types, so it
        // must be used before the menu changes.
        for (const AListBl& dish : type.Bludi)
            if (dish.Blud_Isp && !dish.Strih.isEmpty() && dish.Strih == code)
                return {&dish, quantity};
    }
    return {};
}

QString BadBarcodeText(const QString& code) { return code + QStringLiteral(" - ") + Tx(kTextBarcodeWrong); }

BarcodeOutcome ProcessBarcode(OrderEditContext& ctx, const QString& text, const std::function<bool(const QString&)>& tryCard)
{
    const QString digits = NormalizeDigits(text);
    // Short input ends here without a notice or a password question.
    if (digits.size() < 5)
        return BarcodeOutcome::Ignored;
    if (EditingRefused(ctx))
        return BarcodeOutcome::Refused;
    RefreshPause pause(ctx.host, false);
    if (!ctx.host.CheckPassword(OrderPasswordGuard(ctx.settings)))
        return BarcodeOutcome::Refused;
    const BarcodeMatch match = MatchBarcode(ctx.refs.AListTip, digits, ctx.settings);
    // Dishes go before discount cards. Once a dish matches, a refused add ends the call and the
    // digits are not tried as a card.
    if (match.dish) {
        if (AddDishToOrder(ctx, *match.dish, true, match.quantity)) {
            pause.changed();
            return BarcodeOutcome::Added;
        }
        return BarcodeOutcome::Refused;
    }
    // The tryCard function may be empty, so it is tested before the call.
    if (ctx.settings.flag(S::CheckBox_IspDK) && tryCard && tryCard(digits))
        return BarcodeOutcome::DiscountCard;
    ctx.host.ShowNotice(BadBarcodeText(digits), true);
    return BarcodeOutcome::NotFound;
}

std::optional<std::vector<const AListBl*>> SearchDishes(const std::vector<AListTip>& types, const QString& text)
{
    // The typed text and the names are compared in upper case, so case does not matter. Returning
    // nullopt means nothing usable was typed, while an empty list means that no dish matched.
    const QString needle = CleanSqlText(text, false).trimmed().toUpper();
    if (needle.isEmpty())
        return std::nullopt;
    std::vector<const AListBl*> found;
    for (const AListTip& type : types) {
        if (!type.Tip_Isp)
            continue;
        for (const AListBl& dish : type.Bludi)
            if (dish.Blud_Isp && (dish.Naim_Bl.toUpper().contains(needle) || dish.Naim_nBl.toUpper().contains(needle) ||
                                  dish.Strih.toUpper().contains(needle)))
                found.push_back(&dish);
    }
    // The stable sort leaves dishes with equal names in menu order.
    std::stable_sort(found.begin(), found.end(),
                     [](const AListBl* a, const AListBl* b) { return a->Naim_Bl.toUpper() < b->Naim_Bl.toUpper(); });
    return found;
}

// ---- changing lines -------------------------------------------------------------------------

std::optional<double> ApplyQuantityInput(double old, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // A leading sign makes the entry relative. From 3, +2 gives 5, -1 gives 2, -5 stops at 0 and a
    // plain 2 gives 2. A number that is still negative once the sign is removed is refused.
    const QChar sign = t.front();
    const QString number = (sign == QLatin1Char('+') || sign == QLatin1Char('-')) ? t.mid(1).trimmed() : t;
    const TypedNumber n = ReadNumber(number);
    if (n.reading != TypedNumber::Reading::Ok || n.value < 0)
        return std::nullopt;
    double value = n.value;
    if (sign == QLatin1Char('+'))
        value = old + n.value;
    else if (sign == QLatin1Char('-'))
        value = old - n.value;
    return RoundQuantity(std::max(0.0, value));
}

bool RecordDeletedDish(OrderEditContext& ctx, const AListStolB& line, double quantity, DateTime when)
{
    const Settings& s = ctx.settings;
    // The order must follow Otvets: kitchen, bar, waiter, cashier. A role that is not tracked, or
    // a value above 3, returns true without a record, so the caller goes on with the deletion.
    static constexpr SettingId kTracked[] = {S::CheckBox_VUchetUdalK, S::CheckBox_VUchetUdalB, S::CheckBox_VUchetUdalO,
                                             S::CheckBox_VUchetUdalKs};
    if (line.Otvets >= std::size(kTracked) || !s.flag(kTracked[line.Otvets]))
        return true;

    AListUdalBl record;
    if (s.flag(S::CheckBox_VUchetUdalPS)) {
        // Returning false means the reason question was cancelled; nothing has been recorded yet,
        // and the caller must leave the line in the order.
        const std::optional<DeletionChoice> choice = ctx.host.AskDeletionReason(ctx.refs.AListPrimUdalBl);
        if (!choice)
            return false;
        record.Prim = CleanSqlText(choice->reason, ctx.serverMode).trimmed();
        record.Spis = choice->writtenOff ? 1 : 0;
        if (!record.Prim.isEmpty()) {
            // A new reason joins the known ones for the next question. Case is ignored, so the
            // same words in other capitals are not listed twice.
            auto& known = ctx.refs.AListPrimUdalBl;
            const bool listed = std::any_of(known.begin(), known.end(), [&](const AListPrimUdalBl& r) {
                return r.Prim.compare(record.Prim, Qt::CaseInsensitive) == 0;
            });
            if (!listed)
                known.push_back({0, record.Prim});
        }
    }
    const AListStol& slot = ctx.order();
    record.ID = line.ID;
    record.DatUdl = when;
    record.Stol = ctx.table + 1;
    record.NChet = slot.NChek;
    record.NaimBl = line.Naim_nBl;
    record.Kol = quantity;
    // The order's staff member is named by default, but in log-in mode the person who is logged in
    // replaces them, since that may be someone else.
    record.Kto = slot.Naim_OB;
    if (s.flag(S::Panel_IspDanBO) && s.flag(S::CheckBox_IspCvOfPar) && !ctx.loggedInStaff.Naim_OB.trimmed().isEmpty())
        record.Kto = ctx.loggedInStaff.Naim_OB.trimmed();
    ctx.deleted.push_back(record);
    ctx.host.DeletionRecorded(record);

    QString text;
    // Only server mode fills the text, as name, quantity, then person and reason when known.
    // Locally the log entry carries just the dish id and the place.
    if (ctx.serverMode) {
        text = record.NaimBl + QStringLiteral(" - ") + QuantityText(quantity);
        if (!record.Kto.isEmpty())
            text += QStringLiteral(" - ") + record.Kto;
        if (!record.Prim.isEmpty())
            text += QStringLiteral(" - ") + record.Prim;
    }
    ctx.log.Write(kLogCodeLineDeleted, true, line.ID, text, OrderPlace(ctx.table, ctx.slot));
    return true;
}

void SlotEmptied(OrderEditContext& ctx)
{
    AListStolK& table = ctx.hall[ctx.table];
    // The view moves to the first slot that still has lines, or to slot 0 when all are empty.
    // Since ctx.slot changes too, ctx.order() may name another slot afterwards; callers that still
    // need the old one must hold their own reference.
    int first = 0;
    for (int i = 0; i < kSlotCount; ++i) {
        if (!table.PLStol[i].empty()) {
            first = i;
            break;
        }
    }
    table.PozZak = static_cast<std::uint8_t>(first);
    ctx.slot = first;
}

EditOutcome CorrectQuantity(OrderEditContext& ctx, int row, const std::optional<QString>& typed)
{
    if (EditingRefused(ctx))
        return EditOutcome::Refused;
    AListStol& slot = ctx.order();
    const Settings& s = ctx.settings;
    const int lines = static_cast<int>(slot.PLStol.size());
    if (row < 0)
        return EditOutcome::Refused;
    if (row >= lines) {
        if (lines == 0)
            return EditOutcome::Refused;
        // A pseudo-row: the service row opens the service-charge entry, any other the discount.
        const int serviceRow = lines + (slot.Skidka != 0 ? 3 : 1);
        OrderCommandContext cmd{slot, s, ctx.clock, ctx.log, ctx.host};
        // The service row lies three rows past the last line index plus one when a discount is
        // shown, otherwise one: with 4 lines that is row 7 or row 5. Unless both service settings
        // are on, even that row opens the discount.
        const bool service = s.flag(S::CheckBox_NadbObsluz) && s.flag(S::CheckBox_IzmNadbObsluz) && row == serviceRow;
        const CommandOutcome out = service ? ObsluzhM(cmd) : SkidkM(cmd);
        if (out == CommandOutcome::Applied)
            MarkHall(ctx);
        return out == CommandOutcome::Applied ? EditOutcome::Changed
               : out == CommandOutcome::Cancelled ? EditOutcome::Cancelled
                                                  : EditOutcome::Refused;
    }

    RefreshPause pause(ctx.host, false);
    if (!ctx.host.CheckPassword(OrderPasswordGuard(s)))
        return EditOutcome::Refused;
    const AListStolB before = slot.PLStol[row];
    const double old = RoundQuantity(before.Kol);
    std::optional<QString> text = typed;
    if (!text) {
        text = ctx.host.AskValue({KeypadMode::Quantity, Tx(kTextCount) + QLatin1Char(' ') + before.Naim,
                                  Tx(kTextEnterQuantity) + QStringLiteral(": "), QuantityText(before.Kol)});
        if (!text)
            return EditOutcome::Cancelled;
    }
    const std::optional<double> entered = ApplyQuantityInput(old, *text);
    if (!entered)
        return EditOutcome::Refused;
    const double now = *entered;
    // Differences under half a quantity step count as no change, so the stamp and a printed bill
    // stay as they are.
    if (std::fabs(now - old) < kQuantityStep / 2)
        return EditOutcome::Unchanged;

    const bool decrease = now < old;
    if (decrease && s.flag(S::CheckBox_ParolUdalBl)) {
        // A line that no kitchen ticket has carried, on an order without a current bill, needs
        // only the general order password. Otherwise reducing it counts as a deletion and takes
        // the deletion passwords.
        const bool untouched = before.BilPet < kQuantityStep && !slot.BPChek;
        const PasswordGuard guard = untouched ? OrderPasswordGuard(s)
                                              : PasswordGuard{true, s.text(S::Password_ParolUdalBl), s.text(S::Password_ParolUdalBl2), false,
                                                                              GuardedOperation::DeleteLines};
        if (!ctx.host.CheckPassword(guard))
            return EditOutcome::Refused;
    }
    const DateTime stamp = ctx.clock.SharedNow();
    // With CheckBox_VnUdBlChek on, a decrease is recorded only if a bill was printed or the
    // tickets carried more than the new quantity. Going from 3 to 2 is recorded when 3 were
    // printed, but not when 1 was. This runs before any change, so that a cancelled reason leaves
    // the order alone.
    if (decrease && s.flag(S::CheckBox_VUchetUdal) &&
        (!s.flag(S::CheckBox_VnUdBlChek) || slot.BPChekR || before.BilPet > now)) {
        if (!RecordDeletedDish(ctx, before, RoundQuantity(old - now), stamp))
            return EditOutcome::Cancelled;
    }
    StampOrderChange(slot, s, stamp);
    pause.changed();
    MarkHall(ctx);
    AListStolB& line = slot.PLStol[row];
    // The kitchen is told only of what it had been sent beyond the new quantity. With 5 ordered, 3
    // printed and 2 now wanted, the ticket cancels 1 and the printed quantity drops to 2.
    if (decrease && s.flag(S::CheckBox_ChekUdlBl) && line.BilPet - now > 0) {
        ctx.host.CancellationTicket(ctx.table, ctx.slot, line, RoundQuantity(line.BilPet - now));
        line.BilPet = now;
    }
    if (decrease)
        ReturnToStopList(ctx, line, old - now);

    if (now > 0) {
        // A decrease keeps the kitchen's ready mark, while an increase withdraws it because the
        // added portions are not ready.
        line.Kol = now;
        line.DAT_IZM = slot.DAT_IZM;
        if (!decrease)
            line.DAT_OTM = 1.0;
        ctx.log.Write(kLogCodeQuantityChanged, true, line.ID, line.Naim,
                      OrderPlace(ctx.table, ctx.slot) + QStringLiteral(" - ") + QuantityText(old) + QStringLiteral(" -> ") +
                          QuantityText(now));
    } else {
        // The reference named line must not be used after this erase.
        slot.PLStol.erase(slot.PLStol.begin() + row);
        if (slot.PLStol.empty())
            SlotEmptied(ctx);
    }
    ctx.host.PaintTable(ctx.table);
    ctx.host.RefreshOrderList();
    // An erased line has no row left to show, and SlotEmptied may have moved ctx.order() to
    // another slot.
    if (now > kQuantityStep)
        ShowLine(ctx, ctx.order().PLStol[row]);
    return EditOutcome::Changed;
}

EditOutcome DeleteLines(OrderEditContext& ctx, std::vector<int> rows)
{
    if (EditingRefused(ctx))
        return EditOutcome::Refused;
    AListStol& slot = ctx.order();
    const Settings& s = ctx.settings;
    rows = RealLines(slot, std::move(rows));
    if (rows.empty())
        return EditOutcome::Unchanged;

    RefreshPause pause(ctx.host, false);
    // One printed line among those chosen, or a current bill, is enough to ask the deletion
    // passwords for the whole selection. The question comes once, before the first line goes.
    const bool printed = slot.BPChek || std::any_of(rows.begin(), rows.end(), [&](int r) {
                             return slot.PLStol[r].BilPet >= kQuantityStep;
                         });
    const PasswordGuard guard = printed && s.flag(S::CheckBox_ParolUdalBl)
                                    ? PasswordGuard{true, s.text(S::Password_ParolUdalBl), s.text(S::Password_ParolUdalBl2), false,
                                                                              GuardedOperation::DeleteLines}
                                    : OrderPasswordGuard(s);
    if (!ctx.host.CheckPassword(guard))
        return EditOutcome::Refused;

    const int table = ctx.table;
    const int slotIndex = ctx.slot;
    bool any = false;
    // Going from the highest row down keeps the remaining indexes valid: with rows 1 and 3,
    // erasing 3 first leaves row 1 where it was.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const AListStolB line = slot.PLStol[*it];
        if (s.flag(S::Pok_Predupr) &&
            !ctx.host.AskYesNo(Tx(kTextAskDeleteFromOrder) + line.Naim + QStringLiteral(" ?")))
            continue;
        if (PercentService(s))
            slot.IzmObsl = false;
        const DateTime now = ctx.clock.SharedNow();
        // Untracked deletions leave only a log entry. The others go through RecordDeletedDish,
        // where a cancelled reason skips just this line and the loop goes on with the next.
        const bool untracked = !s.flag(S::CheckBox_VUchetUdal) ||
                               (s.flag(S::CheckBox_VnUdBlChek) && !slot.BPChekR && line.BilPet < kQuantityStep);
        if (untracked) {
            ctx.log.Write(kLogCodeLineDeleted, true, line.ID, line.Naim, OrderPlace(table, slotIndex));
        } else if (!RecordDeletedDish(ctx, line, line.Kol, now)) {
            continue;
        }
        ReturnToStopList(ctx, line, line.Kol);
        // The ticket cancels the quantity that was printed, which may be less than the quantity
        // ordered.
        if (s.flag(S::CheckBox_ChekUdlBl) && line.BilPet > 0)
            ctx.host.CancellationTicket(table, slotIndex, line, line.BilPet);
        slot.PLStol.erase(slot.PLStol.begin() + *it);
        StampOrderChange(slot, s, now);
        slot.BPChekR = false;
        any = true;
    }
    // If every line was declined, the order is neither marked nor redrawn.
    if (!any)
        return EditOutcome::Unchanged;
    pause.changed();
    MarkHall(ctx);
    if (slot.PLStol.empty())
        SlotEmptied(ctx);
    ctx.host.PaintTable(table);
    ctx.host.RefreshOrderList();
    return EditOutcome::Changed;
}

EditOutcome SetNoteFlag(OrderEditContext& ctx, NoteAction action, const std::vector<int>& rows, bool allLines)
{
    if (EditingRefused(ctx))
        return EditOutcome::Refused;
    AListStol& slot = ctx.order();
    std::vector<int> lines;
    if (allLines) {
        for (int i = 0; i < static_cast<int>(slot.PLStol.size()); ++i)
            lines.push_back(i);
    } else {
        lines = RealLines(slot, rows);
    }
    // The allLines switch widens the selection to the whole order, but an empty selection still
    // changes nothing.
    if (rows.empty() || lines.empty())
        return EditOutcome::Unchanged;
    RefreshPause pause(ctx.host, false);
    const PasswordGuard guard =
        GuardOrOrderRule(ctx.settings, S::CheckBox_ParolUstPrim, S::Password_ParolUstPrim, S::Password_ParolUstPrim2);
    if (!ctx.host.CheckPassword(guard))
        return EditOutcome::Refused;
    const DateTime now = ctx.clock.SharedNow();
    for (int i : lines) {
        AListStolB& l = slot.PLStol[i];
        // Clearing removes the modifier together with the note flags; the free-text comment in
        // PrimK stays.
        if (action == NoteAction::Clear) {
            l.Prim = 0;
            l.Modif.clear();
            l.IDModif = 0;
        } else {
            // The action's value is used directly as a bit, so NoteAction must keep the values of
            // PrimFlag. Flags add up: later (1) followed by served (4) gives 5.
            l.Prim |= static_cast<std::uint8_t>(action);
        }
        l.DAT_IZM = now;
    }
    return LinesTouched(ctx, slot, now, pause);
}

EditOutcome AssignModifier(OrderEditContext& ctx, const std::vector<int>& rows, const std::optional<AListModif>& chosen)
{
    if (EditingRefused(ctx))
        return EditOutcome::Refused;
    AListStol& slot = ctx.order();
    const std::vector<int> lines = RealLines(slot, rows);
    if (lines.empty())
        return EditOutcome::Unchanged;
    RefreshPause pause(ctx.host, false);
    if (!ctx.host.CheckPassword(OrderPasswordGuard(ctx.settings)))
        return EditOutcome::Refused;
    // A modifier passed in skips the picker. Otherwise it is asked for once and the answer goes to
    // every selected line, replacing the modifier each one had.
    const std::optional<AListModif> m = chosen ? chosen : ctx.host.PickModifier();
    if (!m)
        return EditOutcome::Cancelled;
    if (ModifierNotSaved(ctx, *m))
        return EditOutcome::Refused;
    const DateTime now = ctx.clock.SharedNow();
    for (int i : lines) {
        AListStolB& l = slot.PLStol[i];
        l.DAT_IZM = now;
        l.Modif = m->Modif;
        l.IDModif = m->ID;
    }
    return LinesTouched(ctx, slot, now, pause);
}

EditOutcome SetLineComment(OrderEditContext& ctx, int row, const QString& text)
{
    if (EditingRefused(ctx))
        return EditOutcome::Refused;
    AListStol& slot = ctx.order();
    if (row < 0 || row >= static_cast<int>(slot.PLStol.size()))
        return EditOutcome::Refused;
    RefreshPause pause(ctx.host, false);
    if (!ctx.host.CheckPassword(OrderPasswordGuard(ctx.settings)))
        return EditOutcome::Refused;
    // The comment reaches the kitchen ticket and the database as text: cleaned as every typed text.
    const QString cleaned = CleanSqlText(text, ctx.serverMode).trimmed();
    AListStolB& l = slot.PLStol[row];
    // The comparison is made on the cleaned text, so an entry that differs only by spaces at its
    // ends does not touch the line's time.
    if (l.PrimK == cleaned)
        return EditOutcome::Unchanged;
    const DateTime now = ctx.clock.SharedNow();
    l.PrimK = cleaned;
    l.DAT_IZM = now;
    return LinesTouched(ctx, slot, now, pause);
}

EditOutcome SetGuestCount(OrderEditContext& ctx, int guests)
{
    if (EditingRefused(ctx) || guests < 1)
        return EditOutcome::Refused;
    AListStol& slot = ctx.order();
    // The count is stored in one byte, so 300 guests become 255 instead of wrapping round to 44.
    const auto count = static_cast<std::uint8_t>(std::min(guests, 255));
    if (slot.Klient == count)
        return EditOutcome::Unchanged;
    RefreshPause pause(ctx.host, false);
    slot.Klient = count;
    MarkHall(ctx);
    // An empty slot just keeps the number for the order to come. Only an order with lines is
    // stamped as changed and due to be written.
    if (!slot.empty()) {
        StampOrderChange(slot, ctx.settings, ctx.clock.SharedNow());
        pause.changed();
    }
    ctx.host.RefreshOrderList();
    return EditOutcome::Changed;
}

}  // namespace tavlo
