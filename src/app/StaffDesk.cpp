/*
 * Applies the personal log-in rules to a workstation and takes their result over into its shared
 * state. StaffLogIn checks the preconditions and the password wait, lets LogIn choose member,
 * table and slot in ws.frontOffice, then copies the choice to the fields the order commands work
 * on. StaffLogOut undoes this, and EnterFrontOffice chooses between a forced log-out and a hall
 * open to everyone. While LogIn and LogOut run, they reach synchronisation, the kitchen and the
 * operation log through a WorkstationSessionHost built for that one call.
 */
#include "app/StaffDesk.h"

#include "app/KitchenDesk.h"

#include "i18n/TextIds.h"
#include "platform/Guarded.h"
#include "staff/Passwords.h"

#include <algorithm>

namespace tavlo {

namespace {

// Clamped before narrowing to int, so a stored -3 counts as 0 tables and a huge value stops at
// kTableCount, the size of the hall.
int TablesInUse(const Workstation& ws)
{
    return static_cast<int>(std::clamp<std::int64_t>(ws.settings.integer(SettingId::SpinEdit_KolStolik), 0, kTableCount));
}

}  // namespace

void WorkstationSessionHost::RefreshOrders()
{
    if (ws_.serverMode())
        Guarded("SynchronisationPass", [this] { steps_.SynchronisationPass(ws_); });
}

void WorkstationSessionHost::SendSlotToKitchen(int table, int slot)
{
    // At log-out the slot's own staff member and guest count stand.
    const AListStol& order = ws_.hall[table].PLStol[slot];
    Guarded("SendSlotToKitchen", [&] { DispatchSlot(ws_, table, slot, PickersOfSlot(ws_, order)); });
}

void WorkstationSessionHost::WriteLog(int code, std::int32_t memberId, const QString& name)
{
    ws_.log().Write(code, false, memberId, name, QString());
}

StaffLogInOutcome StaffLogIn(Workstation& ws, StartupSteps& steps, const QString& typed)
{
    if (!FrontOfficeNeedsLogIn(ws.settings, ws.refs.AListOB))
        return StaffLogInOutcome::NotNeeded;
    if (ws.staffSession.loggedIn())
        return StaffLogInOutcome::AlreadyIn;
    // An entry that is empty once normalised returns before the throttle is touched, so it costs
    // no attempt.
    const QString entry = NormalizeDigits(typed);
    if (entry.isEmpty())
        return StaffLogInOutcome::Empty;
    const DateTime now = ws.clock().LocalNow();
    // Counts and logs one refusal. The log text names the prompt but leaves out what was typed.
    auto refused = [&] {
        ws.passwordThrottle.Refused(now);
        ws.log().Write(kLogCodePasswordRefused, false, 0, Tx(kTextPasswordRefusedLog) + QStringLiteral(" - log-in"), QString());
    };
    // Tested before LogIn: during the wait even a correct password is turned away, and the try
    // counts as another refusal.
    if (ws.passwordThrottle.Waiting(now)) {
        refused();
        return StaffLogInOutcome::Waiting;
    }
    WorkstationSessionHost host(ws, steps);
    const LogInResult r = LogIn(ws.staffSession, ws.frontOffice, entry, ws.hall, TablesInUse(ws), ws.refs.AListOB,
                                ws.settings, ws.clock(), host);
    switch (r) {
    case LogInResult::LoggedIn:
        ws.passwordThrottle.Accepted();
        ws.CurrentTable = ws.frontOffice.currentTable;
        ws.CurrentSlot = ws.frontOffice.currentSlot;
        ws.currentStaff = ws.staffSession.member();
        ws.HallDirty = true;
        return StaffLogInOutcome::LoggedIn;
    case LogInResult::Empty:
        return StaffLogInOutcome::Empty;
    case LogInResult::NoMember:
        refused();
        return StaffLogInOutcome::NoMember;
    // The throttle is left as it was: this is neither a refused password nor a completed log-in.
    case LogInResult::NoTable:
        return StaffLogInOutcome::NoTable;
    }
    return StaffLogInOutcome::NoMember;
}

bool StaffLogOut(Workstation& ws, StartupSteps& steps, bool forced)
{
    if (!ws.staffSession.loggedIn() && !forced)
        return false;
    WorkstationSessionHost host(ws, steps);
    if (ws.staffSession.loggedIn() || forced) {
        LogOut(ws.staffSession, ws.frontOffice, ws.hall, TablesInUse(ws), ws.settings, host, forced);
        ws.currentStaff = AListOB{};
        ws.HallDirty = true;
    }
    return true;
}

void EnterFrontOffice(Workstation& ws, StartupSteps& steps)
{
    // Forced, because normally nobody is logged in at this point and an unforced log-out would
    // return without setting the logged-out state.
    if (FrontOfficeNeedsLogIn(ws.settings, ws.refs.AListOB))
        StaffLogOut(ws, steps, true);
    else
        ws.frontOffice = OpenState(TablesInUse(ws));
}

const char* LogInError(StaffLogInOutcome outcome)
{
    switch (outcome) {
    case StaffLogInOutcome::LoggedIn:
        return "";
    case StaffLogInOutcome::Empty:
        return "empty password";
    case StaffLogInOutcome::NoMember:
        return "no staff member with this password";
    case StaffLogInOutcome::NoTable:
        return "no free table for this staff member";
    case StaffLogInOutcome::Waiting:
        return "too many wrong passwords, wait";
    case StaffLogInOutcome::NotNeeded:
        return "personal log-in is off";
    case StaffLogInOutcome::AlreadyIn:
        return "already logged in";
    }
    return "refused";
}

}  // namespace tavlo
