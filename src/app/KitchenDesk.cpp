/*
 * Connects the kitchen dispatch to a workstation. Sending an order builds a fresh context from the
 * workstation's hall, settings, staff list and devices, runs the dispatch through it, and marks
 * the hall for saving when a change is reported. The staff and guest indexes in that context come
 * from the caller, who can first derive them from the slot with PickersOfSlot. The pause between
 * tickets comes back to PausePrinting through a callback that holds the workstation by reference.
 */
#include "app/KitchenDesk.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QTimer>

namespace tavlo {

namespace {

QStringList OwnAddresses()
{
    QStringList out;
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (!a.isLoopback())
            out << a.toString();
    return out;
}

}  // namespace

void PausePrinting(Workstation& ws, int ms)
{
    if (ws.printPause) {
        ws.printPause(ms);
        return;
    }
    // Timers and other events are still handled in this loop, so workstation state may change
    // during the pause; user input is held back until a later event pass.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

KitchenContext KitchenContextOf(Workstation& ws, OrderPickers pickers)
{
    KitchenContext ctx(ws.hall, ws.settings, ws.refs.AListKuh, ws.clock(), ws.log(), ws.prompter());
    ctx.staff = &ws.refs.AListOB;
    ctx.programFolder = ws.programFolder();
    ctx.photoFolder = ws.photoFolder();
    ctx.settingsDirty = &ws.SettingsDirty;
    ctx.pickedStaff = pickers.staff;
    ctx.pickedGuests = pickers.guests;
    ctx.wait = [&ws](int ms) { PausePrinting(ws, ms); };
    ctx.ownAddresses = OwnAddresses();
    return ctx;
}

DispatchResult DispatchSlot(Workstation& ws, int table, int slot, OrderPickers pickers, std::function<void()> beep)
{
    KitchenContext ctx = KitchenContextOf(ws, pickers);
    ctx.beep = std::move(beep);
    const DispatchResult r = SendOrderToKitchen(ctx, table, slot);
    if (r.changed)
        ws.HallDirty = true;
    return r;
}

namespace {

// An id match anywhere in the list beats a name match, and id 0 counts as no id. Names are
// compared trimmed but case-sensitively, a blank name matches nobody, and the first of several
// equal names wins.
int StaffIndex(const std::vector<AListOB>& staff, std::int32_t id, const QString& name)
{
    const QString trimmed = name.trimmed();
    for (int i = 0; i < static_cast<int>(staff.size()); ++i)
        if (id != 0 && staff[static_cast<std::size_t>(i)].ID == id)
            return i;
    if (trimmed.isEmpty())
        return -1;
    for (int i = 0; i < static_cast<int>(staff.size()); ++i)
        if (staff[static_cast<std::size_t>(i)].Naim_OB.trimmed() == trimmed)
            return i;
    return -1;
}

}  // namespace

OrderPickers PickersOfSlot(const Workstation& ws, int table, int slotIndex, const PickerChoice& choice)
{
    using S = SettingId;
    OrderPickers p;
    if (table < 0 || table >= kTableCount || slotIndex < 0 || slotIndex >= kSlotCount)
        return p;
    const Settings& s = ws.settings;
    const AListStolK& t = ws.hall[static_cast<std::size_t>(table)];
    const AListStol& slot = t.PLStol[static_cast<std::size_t>(slotIndex)];
    const auto& staff = ws.refs.AListOB;
    if (s.flag(S::Panel_IspDanBO)) {
        const bool assigned = s.flag(S::Panel_IspDopStol) && s.flag(S::CheckBox_ZapOBStol);
        // A choice made for another order, or an index beyond the present staff list, falls
        // through to the next source.
        if (choice.table == table && choice.slot == slotIndex && choice.staff >= 0
            && choice.staff < static_cast<int>(staff.size()))
            p.staff = choice.staff;
        else if (const int bound = assigned ? StaffIndex(staff, t.ID_OB, t.Naim_OB) : -1; bound >= 0)
            p.staff = bound;
        else if (const int own = StaffIndex(staff, slot.ID_OB, slot.Naim_OB); own >= 0)
            p.staff = own;
        else if (PersonalLogInInForce(s) && ws.staffSession.loggedIn())
            p.staff = StaffIndex(staff, ws.staffSession.member().ID, ws.staffSession.member().Naim_OB);
    }
    const int guests = static_cast<int>(s.integer(S::SpinEdit_Klient));
    // Turns a count into a picker index: with a maximum of 10, 4 guests give index 3, while 0 or
    // 11 give -1.
    p.guests = slot.Klient >= 1 && slot.Klient <= guests ? slot.Klient - 1 : -1;
    return p;
}

void DecodeKitchenRoles(Workstation& ws)
{
    using S = SettingId;
    ws.kitchenRoles = {ws.settings.flag(S::CheckBox_Kuhn), ws.settings.flag(S::CheckBox_Barmen),
                       ws.settings.flag(S::CheckBox_Oficent), ws.settings.flag(S::CheckBox_Kas)};
}

}  // namespace tavlo
