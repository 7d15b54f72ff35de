#pragma once
// The kitchen dispatch bound to the workstation: its stations, settings, folders, clock, log and
// prompts, printing on the print system with the configured pause between tickets.

#include "app/Workstation.h"
#include "kitchen/KitchenDispatch.h"

#include <functional>

namespace tavlo {

// What the order header's pickers show: the staff member (index into refs.AListOB) and the guest
// count (index: guests − 1); -1 when nothing is chosen.
struct KitchenPickers {
    int staff = -1;
    int guests = -1;
};

// The context of a dispatch or a refusal (valid while `ws` lives; build one per operation).
KitchenContext KitchenContextOf(Workstation& ws, KitchenPickers pickers = {});

// "Печать Заказа" of a slot: the tickets due are printed and the slot is marked for saving.
DispatchResult DispatchSlot(Workstation& ws, int table, int slot, KitchenPickers pickers = {},
                            std::function<void()> beep = {});

// The pickers of a workstation without a screen: the slot's own staff member and guest count.
KitchenPickers PickersOfSlot(const Workstation& ws, const AListStol& slot);

// The kitchen display's roles (kitchen, bar, waiter, cashier) from the settings.
void DecodeKitchenRoles(Workstation& ws);

}  // namespace tavlo
