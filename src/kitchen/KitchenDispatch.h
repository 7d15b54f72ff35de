#pragma once
// "Печать Заказа": the unsent part of the current order goes to the kitchen stations and the
// responsibility groups as printed tickets, and the refusal tickets of removed dishes. The order
// screen, the log-out of a waiter, payment and the headless station all come through here.
//
// A line counts as sent only when a printer took its ticket: a stopped, missing or refusing
// printer leaves the line unsent and the waiter is told which printer failed, so the next dispatch
// prints it again and nothing is forgotten or cooked twice.

#include "documents/Layout.h"
#include "documents/Printers.h"
#include "kitchen/KitchenTickets.h"
#include "model/Hall.h"
#include "model/Kitchen.h"
#include "model/Settings.h"
#include "model/Staff.h"
#include "platform/Clock.h"
#include "platform/Prompts.h"
#include "storage/OperationLog.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tavlo {

inline constexpr int kLogCodeKitchenTicket = 35;  // tickets of an order printed: "№" + bill number

struct KitchenContext {
    KitchenContext(Hall& h, Settings& st, const std::vector<AListKuh>& k, Clock& c, OperationLogSink& lg, Prompter& p)
        : hall(h), settings(st), stations(k), clock(c), log(lg), prompter(p)
    {
    }

    Hall& hall;
    Settings& settings;
    const std::vector<AListKuh>& stations;
    Clock& clock;
    OperationLogSink& log;
    Prompter& prompter;
    const std::vector<AListOB>* staff = nullptr;
    QString programFolder;  // group ticket template (EditF_Ost)
    QString photoFolder;    // station templates
    bool* settingsDirty = nullptr;
    // The order header's pickers: the staff member (index into *staff) and the guest count
    // (index: guests − 1); -1 when nothing is chosen.
    int pickedStaff = -1;
    int pickedGuests = -1;
    std::function<void()> beep;
    // The pause before a ticket for slow receipt printers (SpinEdit_PausMChek above 50 ms).
    std::function<void(int ms)> wait;
    // Prints a ticket; the print system by default.
    std::function<PrintOutcome(const LaidOutDocument&, const QString& queue, int copies)> print;
    // This computer's addresses, for printers named by a network path of this computer.
    QStringList ownAddresses;
};

struct DispatchResult {
    bool refused = false;  // the staff member or the guest count was missing
    int printed = 0;       // tickets the printers took
    int failed = 0;        // tickets no printer took
    bool changed = false;  // the slot changed (staff, guests, stamps, sent quantities)
};

// The dispatch of slot `slot` of table `table`: staff and guest checks, the tickets due, sent
// quantities raised for what was printed, log entry 35, the waiter told of every failure.
DispatchResult SendOrderToKitchen(KitchenContext& ctx, int table, int slot);

// Prints planned tickets of the slot in order, with the pause and copies of the settings; one
// outcome per ticket. Template: the station's own, else EditF_Ost (cleared when its file is gone),
// else the built-in ticket.
std::vector<PrintOutcome> PrintTickets(KitchenContext& ctx, int table, int slot, const std::vector<PlannedTicket>& tickets);

// Refusal tickets for `quantity` of a line removed from slot `slot` of `table`.
void PrintLineRefusal(KitchenContext& ctx, int table, int slot, const AListStolB& line, double quantity);
// Refusal tickets for every sent line of a whole order that is being deleted.
void PrintOrderRefusal(KitchenContext& ctx, int table, int slot);

// The dispatch button's rule: a group ticket is on (its printer, or the default queue), tickets
// are not left to payment, copies > 0.
bool KitchenButtonVisible(const Settings& s);

}  // namespace tavlo
