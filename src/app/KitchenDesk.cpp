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

OrderPickers PickersOfSlot(const Workstation& ws, const AListStol& slot)
{
    OrderPickers p;
    const auto& staff = ws.refs.AListOB;
    for (int i = 0; i < static_cast<int>(staff.size()); ++i)
        if (slot.ID_OB != 0 && staff[i].ID == slot.ID_OB)
            p.staff = i;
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
