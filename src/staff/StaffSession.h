#pragma once
// Who is logged in at the front office, the log-in and log-out rules of the access button, the
// table of guarded operations and the one password prompt every guarded operation goes through.
//
// The session replaces "the digits typed at the last prompt": the password a member logged in with
// is kept here and read only by the log-in itself and by the payment rule; a password typed into
// any other prompt unlocks that one operation and is forgotten.

#include "model/Hall.h"
#include "model/Settings.h"
#include "model/Staff.h"
#include "platform/Clock.h"
#include "platform/Prompts.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tavlo {

inline constexpr int kStaffRoleKitchen = 0;
inline constexpr int kStaffRoleBarman = 1;
inline constexpr int kStaffRoleWaiter = 2;
inline constexpr int kStaffRoleCashier = 3;

// Operation-log actions of the access button.
inline constexpr int kLogCodeStaffLogIn = 93;   // "Вход в режим"
inline constexpr int kLogCodeStaffLogOut = 94;  // "Выход из режима"
// A refused password (its own code: the log reports show no text for it, the entry's text names
// the operation; the typed digits are never written).
inline constexpr int kLogCodePasswordRefused = 106;

// Which password opened the session: a member's own, a payment password (cashier), or an order
// password.
enum class LoginKind : std::uint8_t { None, Personal, Payment, Order };

// Orders carry the member serving them and members log in with their own password.
bool PersonalLogInInForce(const Settings& s);
// The front office starts logged out and needs the access button (personal log-in with a staff list).
bool FrontOfficeNeedsLogIn(const Settings& s, const std::vector<AListOB>& staff);
// Tables are assigned to members (Panel_IspDopStol with CheckBox_ZapOBStol).
bool TableAssignmentOn(const Settings& s);

class StaffSession {
public:
    bool loggedIn() const { return kind_ != LoginKind::None; }
    // id, name and role; id 0 and no name after a log-in with a bare payment password.
    const AListOB& member() const { return member_; }
    DateTime since() const { return since_; }
    LoginKind kind() const { return kind_; }

    // The payment rule: a member logged in with a payment password (a cashier) pays without a
    // second prompt.
    bool LoggedInWithPaymentPassword(const Settings& s) const;

    // Used by the log-in rules only.
    void Open(const AListOB& member, LoginKind kind, const QString& entry, DateTime now);
    void Close();

private:
    AListOB member_;
    DateTime since_ = 0;
    LoginKind kind_ = LoginKind::None;
    QString entry_;  // the log-in digits; never logged, never shown
};

// ---- the guarded operations ------------------------------------------------------------------

enum class GuardedOperation : std::uint8_t {
    EnterAdmin, EnterCash, EnterSettings,
    OrderEdit,        // adding dishes, modifiers, receipts, barcodes; quantity correction
    QuantityLower,    // the second prompt of a lowered quantity
    DeleteLines, MoveDishes, DiscountService, SetNote, PrintBill, PayOrder, IgnoreFiscal,
    DayClose, Returns, Reserve,
};

// What the prompt accepts: nothing asked when `on` is false or no password is set.
struct PasswordCheck {
    bool on = false;
    QString password1;
    QString password2;
    QString alsoAccepted;  // the settings mode's service code
    GuardedOperation operation = GuardedOperation::OrderEdit;
};

// What some operations' choice of protection depends on.
struct GuardFacts {
    bool sentOrPrinted = false;      // the lines were sent to the kitchen or the bill printed
    bool billPrintedBefore = false;  // PrintBill: this order's bill was printed already
};

// The order protection is not asked of a member logged in with personal log-in in force. An empty
// staff list means nobody can log in, so the protection then stays on.
bool OrderProtectionExempt(const Settings& s, const StaffSession& session);

// The protection the operation goes through. `serviceCode`: accepted by the settings mode too.
PasswordCheck GuardOf(GuardedOperation op, const Settings& s, const StaffSession& session, const GuardFacts& facts = {},
                      const QString& serviceCode = QString());

// Short name of the operation for the log entry of a refused password.
QString OperationName(GuardedOperation op);

// ---- repeated wrong passwords -----------------------------------------------------------------

// After kFreeRefusals wrong entries in a row every further prompt waits: 2, 4, 8 … seconds, at
// most kMaxWaitSeconds. During the wait no password is asked or counted: the user is told how long
// is left. A right password ends the count.
class PasswordThrottle {
public:
    static constexpr int kFreeRefusals = 3;
    static constexpr int kMaxWaitSeconds = 60;
    static int WaitSeconds(int refusalsInARow);

    bool Waiting(DateTime now) const { return refusals_ >= kFreeRefusals && now < until_; }
    // Whole seconds left of the wait (at least 1 while waiting), 0 when none.
    int SecondsLeft(DateTime now) const;
    // "Повторите через N с" while waiting, else empty.
    QString WaitText(DateTime now) const;
    void Refused(DateTime now);
    void Accepted() { refusals_ = 0; until_ = 0; }
    int refusals() const { return refusals_; }

private:
    int refusals_ = 0;
    DateTime until_ = 0;
};

// The one prompt of the guarded operations: the beep, the prompter's dialog (keypad, card or
// password box), the digit filter, the slow-down, and the log entry of a refusal.
class PasswordGate {
public:
    using RefusalLog = std::function<void(GuardedOperation op)>;
    PasswordGate(Prompter& prompter, const Clock& clock, PasswordThrottle& throttle, RefusalLog log)
        : prompter_(prompter), clock_(clock), throttle_(throttle), log_(std::move(log))
    {
    }

    // true when the operation may go on. A wrong entry ends it without a word.
    bool Check(const PasswordCheck& check);
    // The log-in prompt: the digits entered (empty when cancelled or empty).
    QString AskIdentification();

private:
    // Tells the wait that is still running; true when there is one.
    bool toldToWait();

    Prompter& prompter_;
    const Clock& clock_;
    PasswordThrottle& throttle_;
    RefusalLog log_;
};

// ---- log-in and log-out -----------------------------------------------------------------------

// What the front office shows besides the session.
struct FrontOfficeState {
    std::vector<bool> tableEnabled;  // per table in use
    int currentTable = 0;
    int currentSlot = 0;
    bool pickerEnabled = false;  // the staff picker may be changed
    bool editingLocked = true;   // nothing in an order may change
    bool menusEnabled = true;    // menu lists and the order list's context menu
    bool orderListEnabled = false;
    // Personal log-in off: the member the staff picker shows for the order is a cashier barred
    // from editing (CheckBox_ZaprKasZakz); the menus and editing are locked while he is shown.
    bool cashierLock = false;
};

// The front office with nobody logged in, or without personal log-in (every table, free picker).
FrontOfficeState LoggedOutState(int tableCount);
FrontOfficeState OpenState(int tableCount);

// The workstation's part of the log-in and log-out.
class SessionHost {
public:
    virtual ~SessionHost() = default;
    // Orders refreshed from the shared database (nothing in local-file mode).
    virtual void RefreshOrders() = 0;
    // Log-out step "send the member's open orders to the kitchen". Kitchen tickets are printed by
    // the kitchen dispatch; this host step is where it is called, and it does nothing until then.
    virtual void SendSlotToKitchen(int table, int slot) = 0;
    virtual void WriteLog(int code, std::int32_t memberId, const QString& name) = 0;
};

enum class LogInResult : std::uint8_t { LoggedIn, Empty, NoMember, NoTable };

// The access button while logged out. `entry`: the digits of the identification prompt.
LogInResult LogIn(StaffSession& session, FrontOfficeState& office, const QString& entry, Hall& hall, int tableCount,
                  const std::vector<AListOB>& staff, const Settings& s, const Clock& clock, SessionHost& host);

// The access button (or the timer) while logged in. `forced`: the system logs out on entering the
// front office (no log entry then).
void LogOut(StaffSession& session, FrontOfficeState& office, Hall& hall, int tableCount, const Settings& s,
            SessionHost& host, bool forced);

// ---- the staff picker without personal log-in -------------------------------------------------

inline constexpr int kLogCodeStaffAssigned = 50;  // a member given to an order that had none
inline constexpr int kLogCodeStaffChanged = 51;   // an order's member replaced by another

// What choosing a member in the staff picker did to the slot.
struct SlotStaffChange {
    int logCode = 0;   // kLogCodeStaffAssigned, kLogCodeStaffChanged, or 0 when he served it already
    QString previous;  // the name the slot had
};
// The slot takes the member (id, trimmed name, role); when the member is another one the slot's
// change time becomes `now` and it is marked unsaved.
SlotStaffChange AssignSlotStaff(AListStol& slot, const AListOB& member, DateTime now);
// A cashier working on an order may pay it but not edit it (CheckBox_ZaprKasZakz).
bool CashierMayNotEdit(const Settings& s, const AListOB& member);

// ---- welcome page and automatic log-out -------------------------------------------------------

enum class WelcomeChoice : std::uint8_t { Stay, Admin, Cash, Settings, Waiter };
// With all three mode protections on, one entry decides (administrator, cash, settings or the
// service code, the later match winning); an empty entry stays on the page; no match or any of the
// three off opens the front office.
bool WelcomeAsksPassword(const Settings& s);
WelcomeChoice WelcomeDecision(const Settings& s, const std::optional<QString>& entry, const QString& serviceCode);

// The automatic log-out is due: on with personal log-in, a member logged in, the interval of
// inactivity passed, and no dialog open (a waiter in the middle of a prompt is not logged out).
bool AutoLogOutDue(const Settings& s, const StaffSession& session, DateTime lastActivity, DateTime now,
                   bool modalDialogOpen);

}  // namespace tavlo
