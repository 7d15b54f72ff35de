#pragma once
// Open orders shared between workstations through the database. Each workstation keeps the whole
// hall; a changed slot is saved as one transaction, and a pass takes over what the others changed.
// There is no lock. A save updates the row only when it still carries the stamp this workstation
// last read or wrote; otherwise the newer order is loaded and the local change merged into it, so
// no change is lost silently. Marks of the kitchen only ever move forward.

#include "model/Hall.h"
#include "model/ReferenceData.h"
#include "platform/Clock.h"
#include "platform/Prompts.h"
#include "storage/FirebirdConnection.h"
#include "storage/OperationLog.h"
#include "storage/OrderTables.h"

#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace tavlo {

class Settings;

// The version of a slot's order last read from or written to the database: the common ancestor
// when a local change meets a change made elsewhere.
struct SlotBase {
    int id = 0;
    DateTime stamp = 0;
    AListStol order;
};

struct OrderSyncState {
    std::map<std::pair<int, int>, SlotBase> bases;  // (table, slot)
    DateTime seenRefStamp = 0;   // IZMEN.DAT acted upon
    DateTime seenCardStamp = 0;  // IZMEN.DATDK
    DateTime seenMenuStamp = 0;  // IZMEN.DATTU
    bool offline = false;        // the last database call failed for want of the server
    int holdCommitMs = 0;        // the next save keeps its transaction open this long first
    int conflicts = 0;           // versions merged or kept aside since the start
};

// What the pass tells the workstation around it.
class OrderSyncHost {
public:
    virtual ~OrderSyncHost() = default;
    virtual void PaintTable(int /*table*/) {}
    // The slot now holds another version of its order (or none).
    virtual void OrderReplaced(int /*table*/, int /*slot*/) {}
    // A conflict was resolved or an order kept aside: the waiter must know.
    virtual void Tell(const QString& /*text*/) {}
    // The kitchen marked `quantity` of the line ready at `at`.
    virtual void KitchenReady(int /*table*/, const AListStolB& /*line*/, double /*quantity*/, DateTime /*at*/) {}
    // IZMEN moved past what was acted upon; `since` is the stamp acted upon before.
    virtual void MenuChanged(DateTime /*since*/) {}
    virtual void CardsChanged(DateTime /*since*/) {}
    virtual void ReferenceChanged(DateTime /*since*/) {}
    // Opens the connection again after it was lost; true when it is open.
    virtual bool Reconnect() { return false; }
    // Keeps the save's transaction open before its commit (the station's hold-commit).
    virtual void HoldCommit(int /*ms*/) {}
    virtual void OfflineChanged(bool /*offline*/) {}
};

struct SyncContext {
    Hall& hall;
    Settings& settings;
    bool& settingsDirty;
    const ReferenceData& refs;
    FbConnection& db;
    Clock& clock;
    OrderSyncState& state;
    OrderSyncHost& host;
    int establishment = 1;
    int comp = 0;

    int tableCount() const;
};

enum class OrderSaveResult {
    Saved,    // the database holds this slot's order
    Skipped,  // nothing to save (empty slot, or no staff member where one is required)
    Merged,   // another version was found and merged in; the slot stays unsaved
    Failed,   // the statement was refused; the slot stays unsaved and is tried again
    Offline,  // the server did not answer
};

// Writes one slot (server mode). A new order gets its bill number and row; an existing one is
// updated only over the version this workstation last saw.
OrderSaveResult SaveOrder(SyncContext& ctx, int table, int slot);

// Before a bill is printed: the staff member and the guest count must be known, then the slot is
// saved. false when it was not saved (the user was told why where there is something to tell).
bool SaveCurrentOrderToDb(SyncContext& ctx, int table, int slot, Prompter& prompter);

struct PassResult {
    bool completed = false;  // false: the server did not answer
    int saved = 0;
    int loaded = 0;    // slots that took a version from the database
    int dropped = 0;   // slots emptied because their order was closed elsewhere
    int conflicts = 0;
};

// One pass of the waiter's workstation: saves the unsaved slots (and closes the rows of slots
// emptied here), takes over orders changed, closed or moved elsewhere, then the change stamps.
PassResult SyncWithDatabase(SyncContext& ctx);

// Only the change stamps (the modes without orders).
void CheckChangeStamps(SyncContext& ctx, bool menu, bool cards, bool reference);

enum class CloseResult {
    Closed,         // the row is closed and its lines are archived
    NotInDatabase,  // the slot's order was never saved: nothing to close
    ClosedElsewhere,// another workstation paid or deleted it first
    Failed,         // refused or offline: nothing changed
    Cancelled,      // the payment's last step said no before the commit: nothing changed
};

// What a payment adds to the close: the paid amounts for the row, and a last step run inside the
// transaction, while the row is closed but not yet committed (card authorisation): another
// workstation cannot close the same order meanwhile, and false rolls everything back.
struct ClosePayment {
    PaidAmounts amounts;
    std::function<bool()> beforeCommit;
    // DAT_OPL: the payment's own time, as its journal record has it (0: the time of the close).
    DateTime paidAt = 0;
};

// Closes the slot's order in the database (payment, deletion, a slot emptied by moving its lines
// away): the slot is saved first when it has unsaved lines, then the row gets DAT_OPL or UDAL_DT
// in one transaction with its lines moved to STOLBARH. The local slot is left to the caller.
CloseResult CloseOrder(SyncContext& ctx, int table, int slot, CloseKind kind, const ClosePayment* payment = nullptr);

// The bill print: saves the slot and stamps DAT_CHEK. false when that did not reach the database.
bool RecordBillPrint(SyncContext& ctx, int table, int slot);

// Merges a local version into the database's: header fields changed here since `base` are kept,
// line quantities added or removed here since `base` are applied to `remote`'s lines, and the
// kitchen marks only move forward. Local names and comments follow their lines.
AListStol MergeOrder(const AListStol& base, const AListStol& local, const AListStol& remote);

// The lines added here since `base`: what is kept aside when the order was closed elsewhere.
std::vector<AListStolB> LinesAddedSince(const AListStol& base, const AListStol& local);

// A stored order as a slot (the database's view; local names follow in MergeOrder).
AListStol SlotFromStored(const StoredOrder& o);

}  // namespace tavlo
