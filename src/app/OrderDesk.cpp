/*
 * Gives the order editing rules their access to the workstation. Each context points at live
 * state, such as the hall and the dirty flags, and passes this host along for callbacks that
 * record deletions, save, and print cancellation tickets. Refresh pauses may nest: a depth counter
 * and a remembered save request make the outermost restart do the saving and then resume the
 * timer.
 */
#include "app/OrderDesk.h"

#include "app/KitchenDesk.h"

#include "platform/Guarded.h"
#include "storage/DeletedDishes.h"
#include "storage/StopListTable.h"

namespace tavlo {

namespace {

// The dish counts of the shared database.
class DatabaseStopList final : public StopListStore {
public:
    explicit DatabaseStopList(Workstation& ws) : ws_(ws) {}
    Take TakeFromStopList(std::int32_t dishId, double quantity) override
    {
        const StopListTakeResult r = TakeStopListCount(ws_.db.connection, ws_.clock(), establishment(), dishId, quantity);
        return {r.taken, r.left};
    }
    void SwitchOffDish(std::int32_t dishId) override
    {
        SwitchOffDishRow(ws_.db.connection, ws_.clock(), establishment(), dishId);
    }

private:
    // Read from the settings at each call, so a changed establishment applies without rebuilding
    // the stop list.
    int establishment() const { return static_cast<int>(ws_.settings.integer(SettingId::Value_IDZav)); }
    Workstation& ws_;
};

}  // namespace

// The stop list is created in every mode; it touches the database connection only when one of its
// methods is called.
WorkstationOrderHost::WorkstationOrderHost(Workstation& ws, StartupSteps& steps)
    : ws_(ws), steps_(steps), stopList_(std::make_unique<DatabaseStopList>(ws))
{
}

WorkstationOrderHost::~WorkstationOrderHost() = default;

OrderEditContext WorkstationOrderHost::context(int pickedStaff)
{
    const bool server = ws_.serverMode();
    OrderEditContext ctx(ws_.hall, ws_.CurrentTable, ws_.CurrentSlot, ws_.settings, ws_.refs, ws_.quickDishes,
                         ws_.history.deleted, ws_.clock(), ws_.log(), *this);
    ctx.serverMode = server;
    // Decided when the context is built: without server mode or an open connection the rules get a
    // null stop list.
    ctx.stopList = server && ws_.db.connection.isOpen() ? stopList_.get() : nullptr;
    ctx.settingsDirty = &ws_.SettingsDirty;
    ctx.hallDirty = &ws_.HallDirty;
    ctx.freeItem = &ws_.freeItem;
    ctx.pickedStaff = pickedStaff;
    if (ws_.staffSession.loggedIn())
        ctx.loggedInStaff = ws_.staffSession.member();
    // Personal log-in: nothing changes while logged out, nor for a cashier barred from editing.
    ctx.editingLocked = (FrontOfficeNeedsLogIn(ws_.settings, ws_.refs.AListOB) && ws_.frontOffice.editingLocked)
        || ws_.frontOffice.cashierLock;
    return ctx;
}

void WorkstationOrderHost::setRefreshTimer(std::function<void()> pause, std::function<void()> resume)
{
    pauseRefresh_ = std::move(pause);
    resumeRefresh_ = std::move(resume);
}

void WorkstationOrderHost::DeletionRecorded(const AListUdalBl& record)
{
    // Set before the save, so the new record is already marked as unsaved when the save step runs.
    ws_.HistoryDirty = true;
    Guarded("SaveHistory", [this] { steps_.SaveHistory(ws_); });
    if (ws_.serverMode() && ws_.db.connection.isOpen())
        Guarded("InsertDeletedDish", [this, &record] { InsertDeletedDish(ws_.db.connection, record); });
}

void WorkstationOrderHost::SaveSettings()
{
    Guarded("SaveSettings", [this] { steps_.SaveSettings(ws_); });
}

void WorkstationOrderHost::StopRefresh()
{
    // The depth is counted even when no pause callback is set, which keeps stops and restarts
    // paired.
    if (pauseDepth_++ == 0 && pauseRefresh_)
        pauseRefresh_();
}

void WorkstationOrderHost::RestartRefresh(bool synchroniseFirst)
{
    // A save requested at an inner level is kept for the outermost one. After two stops, a restart
    // with true lowers the depth from 2 to 1 and returns; the next, even with false, reaches 0 and
    // saves once.
    pendingSave_ = pendingSave_ || synchroniseFirst;
    if (pauseDepth_ > 0 && --pauseDepth_ > 0)
        return;
    if (pendingSave_) {
        // Cleared before the save, so a restart reached from within it does not start the same
        // save again.
        pendingSave_ = false;
        Guarded("SaveOrdersIfNeeded", [this] { steps_.SaveOrdersIfNeeded(ws_); });
    }
    if (resumeRefresh_)
        resumeRefresh_();
}

void WorkstationOrderHost::ShowOnCustomerDisplay(const QString& line1, const QString& line2)
{
    if (ws_.customerDisplay)
        ws_.customerDisplay->Show(line1, line2);
}

void WorkstationOrderHost::CancellationTicket(int table, int slot, const AListStolB& line, double quantity)
{
    KitchenContext ctx = KitchenContextOf(ws_);
    Guarded("PrintLineRefusal", [&] { PrintLineRefusal(ctx, table, slot, line, quantity); });
}

OrderListView WorkstationOrderHost::CurrentOrderList()
{
    return BuildOrderList(ws_.hall, ws_.CurrentTable, ws_.CurrentSlot, ws_.settings);
}

}  // namespace tavlo
