#pragma once
// The order rules bound to the workstation: the context of the current slot, and the parts of the
// order host that do not depend on a screen (history and deletion records, the settings save,
// the refresh pause with the save-if-needed step, the customer display, the shared stop list).
// The order screen and the headless station derive from WorkstationOrderHost and add the prompts.

#include "app/Startup.h"
#include "app/Workstation.h"
#include "orders/OrderEditing.h"
#include "orders/OrderList.h"

#include <functional>
#include <memory>

namespace tavlo {

class WorkstationOrderHost : public OrderEditHost {
public:
    WorkstationOrderHost(Workstation& ws, StartupSteps& steps);
    ~WorkstationOrderHost() override;

    // The context of the current slot. `pickedStaff`: the staff picker's choice (-1 none).
    OrderEditContext context(int pickedStaff = -1);

    // The window's synchronisation timer (TimerAnalizDB): paused while an operation runs,
    // resumed after the save-if-needed step. Empty in the station (its timers never fire).
    void setRefreshTimer(std::function<void()> pause, std::function<void()> resume);

    // OrderEditHost parts that need no screen.
    void DeletionRecorded(const AListUdalBl& record) override;
    void SaveSettings() override;
    void StopRefresh() override;
    void RestartRefresh(bool synchroniseFirst) override;
    void ShowOnCustomerDisplay(const QString& line1, const QString& line2) override;
    void CancellationTicket(int table, int slot, const AListStolB& line, double quantity) override;

    // The order list of the current slot, as the screen shows it.
    OrderListView CurrentOrderList();

protected:
    Workstation& ws_;
    StartupSteps& steps_;

private:
    std::function<void()> pauseRefresh_;
    std::function<void()> resumeRefresh_;
    int pauseDepth_ = 0;
    bool pendingSave_ = false;
    std::unique_ptr<StopListStore> stopList_;
};

}  // namespace tavlo
