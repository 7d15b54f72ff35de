#pragma once
// The access button's log-in and log-out on the workstation: the same steps for the window and the
// station. The rules themselves are in staff/StaffSession.h.

#include "app/Startup.h"
#include "app/Workstation.h"
#include "staff/StaffSession.h"

namespace tavlo {

// What the staff rules ask of the workstation.
class WorkstationSessionHost final : public SessionHost {
public:
    WorkstationSessionHost(Workstation& ws, StartupSteps& steps) : ws_(ws), steps_(steps) {}
    // One synchronisation pass with the shared database; nothing in local-file mode.
    void RefreshOrders() override;
    // Sending the member's open orders to the kitchen at log-out is the kitchen dispatch's work;
    // it is not built, so this step does nothing yet.
    void SendSlotToKitchen(int table, int slot) override;
    void WriteLog(int code, std::int32_t memberId, const QString& name) override;

private:
    Workstation& ws_;
    StartupSteps& steps_;
};

enum class StaffLogInOutcome : std::uint8_t { LoggedIn, Empty, NoMember, NoTable, Waiting, NotNeeded, AlreadyIn };

// Log-in with the digits typed at the identification prompt. An unknown password counts as a
// refused attempt (logged without the digits, and slowed down as every prompt is).
StaffLogInOutcome StaffLogIn(Workstation& ws, StartupSteps& steps, const QString& typed);
// false when nobody was logged in.
bool StaffLogOut(Workstation& ws, StartupSteps& steps, bool forced);
// Entering the front office: with personal log-in and a staff list it starts logged out (the
// system's own log-out, no log entry); otherwise every table is open.
void EnterFrontOffice(Workstation& ws, StartupSteps& steps);

// The staff picker without personal log-in: the order `slot` of `table` takes the member at
// `memberIndex` of the staff list (logs 50 and 51 name the change), and the cashier's lock follows
// him. Nothing without staff attribution, under personal log-in, or for an index out of range.
void ChooseOrderStaff(Workstation& ws, int table, int slot, int memberIndex);
// The cashier's lock for the member the picker shows (nullptr: none), personal log-in off.
void FollowShownStaff(Workstation& ws, const AListOB* member);

// Short English reason of a refused log-in (the station's answer).
const char* LogInError(StaffLogInOutcome outcome);

}  // namespace tavlo
