/*
 * Connects a Workstation to the order synchronisation code. Each entry point builds a short-lived
 * host and a context from the workstation's own members, calls the shared operation and marks the
 * hall state as changed, so that the local file follows the database. While an operation runs, it
 * calls back into the host, which forwards to the optional hooks in syncHooks or falls back to a
 * default. RunSyncPass chooses its work by mode and does nothing outside server mode; the
 * single-slot functions at the end make no such check themselves.
 */
#include "app/SyncDesk.h"

#include "app/Workstation.h"
#include "hall/HallRules.h"
#include "i18n/TextIds.h"

#include <QThread>

namespace tavlo {

using S = SettingId;

namespace {

SyncContext ContextOf(Workstation& ws, OrderSyncHost& host)
{
    // Callers declare the host before the context, so the host is still alive whenever the context
    // is.
    return SyncContext{ws.hall,  ws.settings, ws.SettingsDirty, ws.refs,
                       ws.db.connection, ws.clock(), ws.sync, host,
                       static_cast<int>(ws.settings.integer(S::Value_IDZav)), ws.db.COMP};
}

}  // namespace

void WorkstationSyncHost::PaintTable(int table)
{
    // Set whether or not a hook is installed: the hall file must follow the change even when
    // nobody repaints.
    ws_.HallDirty = true;
    if (ws_.syncHooks.paintTable)
        ws_.syncHooks.paintTable(table);
}

void WorkstationSyncHost::OrderReplaced(int table, int slot)
{
    if (ws_.syncHooks.orderReplaced)
        ws_.syncHooks.orderReplaced(table, slot);
}

void WorkstationSyncHost::Tell(const QString& text)
{
    // Conflict texts must not get lost, so without a hook they go to the prompter.
    if (ws_.syncHooks.tell)
        ws_.syncHooks.tell(text);
    else
        ws_.prompter().ShowNotice(text, false);
}

void WorkstationSyncHost::KitchenReady(int table, const AListStolB& line, double quantity, DateTime at)
{
    if (!ws_.settings.flag(S::CheckBox_GotBludSoob))
        return;
    if (ws_.syncHooks.kitchenReady)
        ws_.syncHooks.kitchenReady(table, line, quantity, at);
}

void WorkstationSyncHost::MenuChanged(DateTime)
{
    // The time argument is ignored by ReferenceChanged, so 0 does no harm: a menu change reloads
    // all reference data.
    ReferenceChanged(0);
}

void WorkstationSyncHost::CardsChanged(DateTime)
{
    // No list of discount cards is kept on the workstation yet: nothing to reload.
}

void WorkstationSyncHost::ReferenceChanged(DateTime)
{
    // Calling an empty std::function would throw, hence the test first.
    if (!ws_.db.loadReferenceData)
        return;
    ws_.db.loadReferenceData();
    // The settings file also holds these lists, so it must be written again after a reload.
    ws_.SettingsDirty = true;
    if (ws_.syncHooks.referenceReloaded)
        ws_.syncHooks.referenceReloaded();
}

bool WorkstationSyncHost::Reconnect()
{
    // A failed connection arrives as an FbError and becomes false here; exceptions of other types
    // pass through.
    try {
        ConnectDatabase(ws_.db.connection, ws_.settings, ws_.programFolder());
        return ws_.db.connection.isOpen();
    } catch (const FbError& e) {
        qWarning("database still unreachable: %s", qPrintable(e.message()));
        return false;
    }
}

void WorkstationSyncHost::HoldCommit(int ms)
{
    if (ws_.syncHooks.holdCommit)
        ws_.syncHooks.holdCommit(ms);
    else
        QThread::msleep(static_cast<unsigned long>(ms));
}

void WorkstationSyncHost::OfflineChanged(bool offline)
{
    if (ws_.syncHooks.offlineChanged)
        ws_.syncHooks.offlineChanged(offline);
}

namespace {
// A save gives slots their row ids and clears their unsaved marks: the hall-state file must follow.
template <typename R>
R MarkingHall(Workstation& ws, R result)
{
    // The argument is evaluated before this body runs, so the save is over by now. If it throws,
    // HallDirty keeps its earlier value.
    ws.HallDirty = true;
    return result;
}
}  // namespace

PassResult RunSyncPass(Workstation& ws, bool forceSave)
{
    if (!ws.serverMode())
        return {};
    // Marked before the work starts, so that slots saved before an early return or an exception
    // still reach the hall file.
    ws.HallDirty = true;
    WorkstationSyncHost host(ws);
    SyncContext ctx = ContextOf(ws, host);
    switch (ws.WorkMode) {
    case WorkModeId::Waiter:
        if (forceSave) {
            // Saved here whatever CheckBox_AvtoDobav says; the pass then takes over the rest.
            for (int t = 0; t < ctx.tableCount(); ++t) {
                for (int s = 0; s < kSlotCount; ++s) {
                    const AListStol& order = ws.hall[static_cast<std::size_t>(t)].PLStol[static_cast<std::size_t>(s)];
                    // Only filled slots without the ZapBD mark are saved. Offline ends the whole
                    // pass, while other results let the loop go on to the next slot.
                    if (!order.ZapBD && !order.empty() && SaveOrder(ctx, t, s) == OrderSaveResult::Offline)
                        return {};
                }
            }
        }
        return SyncWithDatabase(ctx);
    case WorkModeId::SettingsMode:
    case WorkModeId::Admin:
        // Unreadable stamps are logged and the mode carries on; the result is empty either way.
        try {
            CheckChangeStamps(ctx, ws.WorkMode == WorkModeId::Admin, ws.WorkMode == WorkModeId::SettingsMode, true);
        } catch (const FbError& e) {
            qWarning("change stamps not read: %s", qPrintable(e.message()));
        }
        return {};
    default:
        return {};
    }
}

void SaveIfNeeded(Workstation& ws)
{
    if (ws.serverMode() && ws.settings.flag(S::CheckBox_AvtoDobav))
        RunSyncPass(ws);
}

QStringList UnsavedOrderPlaces(const Workstation& ws)
{
    QStringList places;
    // The setting is limited to 0..kTableCount, so a wrong table count cannot index past the hall.
    const int tables = static_cast<int>(std::clamp<std::int64_t>(ws.settings.integer(S::SpinEdit_KolStolik), 0, kTableCount));
    for (int t = 0; t < tables; ++t) {
        const AListStolK& table = ws.hall[static_cast<std::size_t>(t)];
        for (int s = 0; s < kSlotCount; ++s) {
            const AListStol& order = table.PLStol[static_cast<std::size_t>(s)];
            // Slots are shown from 1: label "5" with slot index 0 gives "5.1".
            if (!order.ZapBD && !order.empty())
                places << TableLabel(table, t, ws.settings) + QLatin1Char('.') + QString::number(s + 1);
        }
    }
    return places;
}

OrderSaveResult SaveSlot(Workstation& ws, int table, int slot)
{
    WorkstationSyncHost host(ws);
    SyncContext ctx = ContextOf(ws, host);
    return MarkingHall(ws, SaveOrder(ctx, table, slot));
}

CloseResult CloseSlotOrder(Workstation& ws, int table, int slot, CloseKind kind, const ClosePayment* payment)
{
    WorkstationSyncHost host(ws);
    SyncContext ctx = ContextOf(ws, host);
    return MarkingHall(ws, CloseOrder(ctx, table, slot, kind, payment));
}

bool RecordSlotBillPrint(Workstation& ws, int table, int slot)
{
    WorkstationSyncHost host(ws);
    SyncContext ctx = ContextOf(ws, host);
    return MarkingHall(ws, RecordBillPrint(ctx, table, slot));
}

}  // namespace tavlo
