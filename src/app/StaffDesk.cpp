/*
 * Runs personal log-in and log-out on the workstation and the choice of a staff member for an
 * order. A typed password first passes the throttle; the log-in rules then work on the session and
 * front office state, and the outcome is copied to the workstation's current table, slot and
 * staff. During log-in and log-out a host object carries synchronisation, kitchen dispatch and
 * logging back to the workstation. Choosing staff per order has an effect only while personal
 * log-in is not in force.
 */
#include "app/StaffDesk.h"

#include "app/KitchenDesk.h"

#include "i18n/TextIds.h"
#include "platform/Guarded.h"
#include "staff/Passwords.h"

#include <algorithm>

namespace tavlo {

namespace {

// Clamped as a 64-bit value before narrowing, so a huge setting cannot wrap: -1 gives 0, and
// anything above kTableCount gives kTableCount.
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
    Guarded("SendSlotToKitchen", [&] { DispatchSlot(ws_, table, slot, PickersOfSlot(ws_, table, slot)); });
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
    const QString entry = NormalizeDigits(typed);
    // An empty entry ends here, before the throttle, and so never counts as a wrong password.
    if (entry.isEmpty())
        return StaffLogInOutcome::Empty;
    // One clock reading serves both the wait check and a refusal recorded further down.
    const DateTime now = ws.clock().LocalNow();
    // The log entry says that a password was refused but does not contain what was typed.
    auto refused = [&] {
        ws.passwordThrottle.Refused(now);
        ws.log().Write(kLogCodePasswordRefused, false, 0, Tx(kTextPasswordRefusedLog) + QStringLiteral(" - log-in"), QString());
    };
    // A password typed during the wait is neither compared nor counted; the wait is told.
    if (ws.passwordThrottle.Waiting(now)) {
        ws.prompter().ShowNotice(ws.passwordThrottle.WaitText(now), true);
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
    // Having no table is not a wrong password: the throttle is neither raised nor reset.
    case LogInResult::NoTable:
        return StaffLogInOutcome::NoTable;
    }
    // A result that matches no case is reported as no member, without counting against the
    // throttle.
    return StaffLogInOutcome::NoMember;
}

// False means there was nothing to do: nobody was logged in and the call was not forced. A forced
// call runs the log-out rules even with nobody logged in.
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
    // Where log-in is needed, entering always starts logged out, ending any session still open;
    // otherwise the front office state is replaced by a fresh open one.
    if (FrontOfficeNeedsLogIn(ws.settings, ws.refs.AListOB))
        StaffLogOut(ws, steps, true);
    else
        ws.frontOffice = OpenState(TablesInUse(ws));
}

void ChooseOrderStaff(Workstation& ws, int table, int slot, int memberIndex)
{
    const Settings& s = ws.settings;
    const auto& staff = ws.refs.AListOB;
    // Every index is checked before the hall or staff list is touched; a call that does not
    // qualify is dropped without a notice.
    if (!s.flag(SettingId::Panel_IspDanBO) || PersonalLogInInForce(s) || memberIndex < 0
        || memberIndex >= static_cast<int>(staff.size()) || table < 0 || table >= TablesInUse(ws) || slot < 0
        || slot >= kSlotCount)
        return;
    const AListOB& member = staff[static_cast<std::size_t>(memberIndex)];
    AListStol& order = ws.hall[static_cast<std::size_t>(table)].PLStol[static_cast<std::size_t>(slot)];
    const SlotStaffChange change = AssignSlotStaff(order, member, ws.SharedNow());
    // The entry names the new member, then the previous one with the place counted from 1: table
    // index 2, slot index 0 is logged as (3.1).
    if (change.logCode != 0)
        ws.log().Write(change.logCode, false, member.ID, member.Naim_OB.trimmed(),
                       change.previous + QStringLiteral(" (") + QString::number(table + 1) + QLatin1Char('.')
                           + QString::number(slot + 1) + QLatin1Char(')'));
    ws.HallDirty = true;
    // The editing lock follows the newly assigned member at once.
    FollowShownStaff(ws, &member);
}

void FollowShownStaff(Workstation& ws, const AListOB* member)
{
    if (PersonalLogInInForce(ws.settings))
        return;
    // A null member, or staff data switched off, releases the lock. Under personal log-in the
    // return above leaves the lock as it stands.
    const bool lock = member && ws.settings.flag(SettingId::Panel_IspDanBO) && CashierMayNotEdit(ws.settings, *member);
    ws.frontOffice.cashierLock = lock;
    ws.frontOffice.menusEnabled = !lock;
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
