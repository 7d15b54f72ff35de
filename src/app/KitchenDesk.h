#pragma once
// The kitchen dispatch bound to the workstation: its stations, settings, folders, clock, log and
// prompts, printing on the print system with the configured pause between tickets.

#include "app/Workstation.h"
#include "kitchen/KitchenDispatch.h"

#include <functional>

namespace tavlo {

// What the order header's pickers show: the staff member (index into refs.AListOB) and the guest
// count (index: guests − 1); -1 when nothing is chosen.
struct OrderPickers {
    int staff = -1;
    int guests = -1;
};

// The pause for slow printers after a receipt or before a ticket: the workstation's printPause,
// else a real one during which the window keeps painting and the user's input waits.
void PausePrinting(Workstation& ws, int ms);

// The context of a dispatch or a refusal (valid while `ws` lives; build one per operation).
KitchenContext KitchenContextOf(Workstation& ws, OrderPickers pickers = {});

// "Печать Заказа" of a slot: the tickets due are printed and the slot is marked for saving.
DispatchResult DispatchSlot(Workstation& ws, int table, int slot, OrderPickers pickers = {},
                            std::function<void()> beep = {});

// The waiter's choice in the staff picker for one order (under personal log-in the picker's
// choice is only taken by the order's dispatch, bill and payment).
struct PickerChoice {
    int table = -1;
    int slot = -1;
    int staff = -1;  // index into refs.AListOB
};

// What the order header's pickers show for slot `slot` of `table`, and so what its dispatch, bill
// and payment take: the waiter's choice for this very order; else the table's bound member (table
// assignment); else the order's own member (by id, else by name); else, under personal log-in, the
// member logged in. The guest count is the order's own (none when outside the picker's range).
OrderPickers PickersOfSlot(const Workstation& ws, int table, int slot, const PickerChoice& choice = {});

// The kitchen display's roles (kitchen, bar, waiter, cashier) from the settings.
void DecodeKitchenRoles(Workstation& ws);

}  // namespace tavlo
