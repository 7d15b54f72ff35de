/*
 * Binds the kitchen dispatch to one workstation. KitchenContextOf gathers the hall, settings,
 * stations and services into a context that partly points into the workstation, and DispatchSlot
 * sends one slot through it. PickersOfSlot derives the staff and guest indexes from the slot
 * itself.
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

// The pause between tickets: the program keeps painting, the user's input waits.
void PrintPause(int ms)
{
    // Timers and other non-input events still run inside this nested loop, so workstation state
    // can change during a pause.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

KitchenContext KitchenContextOf(Workstation& ws, KitchenPickers pickers)
{
    KitchenContext ctx(ws.hall, ws.settings, ws.refs.AListKuh, ws.clock(), ws.log(), ws.prompter());
    ctx.staff = &ws.refs.AListOB;
    ctx.programFolder = ws.programFolder();
    ctx.photoFolder = ws.photoFolder();
    ctx.settingsDirty = &ws.SettingsDirty;
    ctx.pickedStaff = pickers.staff;
    ctx.pickedGuests = pickers.guests;
    ctx.wait = PrintPause;
    ctx.ownAddresses = OwnAddresses();
    return ctx;
}

DispatchResult DispatchSlot(Workstation& ws, int table, int slot, KitchenPickers pickers, std::function<void()> beep)
{
    KitchenContext ctx = KitchenContextOf(ws, pickers);
    ctx.beep = std::move(beep);
    const DispatchResult r = SendOrderToKitchen(ctx, table, slot);
    // The hall is marked for saving only when the dispatch reports a change.
    if (r.changed)
        ws.HallDirty = true;
    return r;
}

KitchenPickers PickersOfSlot(const Workstation& ws, const AListStol& slot)
{
    KitchenPickers p;
    const auto& staff = ws.refs.AListOB;
    // An ID of 0 means no staff member and matches nobody; if an ID occurs twice, the later entry
    // wins.
    for (int i = 0; i < static_cast<int>(staff.size()); ++i)
        if (slot.ID_OB != 0 && staff[i].ID == slot.ID_OB)
            p.staff = i;
    // Three guests give index 2; zero or less gives -1.
    p.guests = slot.Klient > 0 ? slot.Klient - 1 : -1;
    return p;
}

void DecodeKitchenRoles(Workstation& ws)
{
    using S = SettingId;
    ws.kitchenRoles = {ws.settings.flag(S::CheckBox_Kuhn), ws.settings.flag(S::CheckBox_Barmen),
                       ws.settings.flag(S::CheckBox_Oficent), ws.settings.flag(S::CheckBox_Kas)};
}

}  // namespace tavlo
