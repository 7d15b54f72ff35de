#pragma once
// The workstation's side of order synchronisation: the context the passes run in, reconnecting
// after the server was lost, and the passes each work mode runs.

#include "orders/OrderSync.h"

#include <QString>
#include <functional>

namespace tavlo {

class Workstation;

// What the window (or the station) wants to hear from a pass. Every member may be left empty.
struct SyncHooks {
    std::function<void(int table)> paintTable;
    std::function<void(int table, int slot)> orderReplaced;
    // Conflicts and orders kept aside; unset: the prompter's notice.
    std::function<void(const QString&)> tell;
    std::function<void(int table, const AListStolB& line, double quantity, DateTime at)> kitchenReady;
    std::function<void(bool offline)> offlineChanged;
    std::function<void()> referenceReloaded;
    // Unset: the calling thread waits.
    std::function<void(int ms)> holdCommit;
};

class WorkstationSyncHost final : public OrderSyncHost {
public:
    explicit WorkstationSyncHost(Workstation& ws) : ws_(ws) {}
    void PaintTable(int table) override;
    void OrderReplaced(int table, int slot) override;
    void Tell(const QString& text) override;
    void KitchenReady(int table, const AListStolB& line, double quantity, DateTime at) override;
    void MenuChanged(DateTime since) override;
    void CardsChanged(DateTime since) override;
    void ReferenceChanged(DateTime since) override;
    bool Reconnect() override;
    void HoldCommit(int ms) override;
    void OfflineChanged(bool offline) override;

private:
    Workstation& ws_;
};

// The pass of the current work mode (server mode only): the waiter's saves and take-overs, the
// change stamps in the back-office modes. forceSave: unsaved slots are saved even when the
// settings leave saving to the operator ("Отправить Заказ").
PassResult RunSyncPass(Workstation& ws, bool forceSave = false);

// After an edit or a table choice: a pass when the settings save automatically.
void SaveIfNeeded(Workstation& ws);

// The slots whose changes are not in the database yet, as "table.slot" labels.
QStringList UnsavedOrderPlaces(const Workstation& ws);

// The same operations for a slot of the workstation's hall (see orders/OrderSync.h).
OrderSaveResult SaveSlot(Workstation& ws, int table, int slot);
CloseResult CloseSlotOrder(Workstation& ws, int table, int slot, CloseKind kind,
                           const ClosePayment* payment = nullptr);
bool RecordSlotBillPrint(Workstation& ws, int table, int slot);

}  // namespace tavlo
