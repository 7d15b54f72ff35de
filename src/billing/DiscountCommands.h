#pragma once
// The order's discount ("Скидка") and service charge ("Обслуживание") set by hand, and the
// permanent discount of all dishes of a type. The order screen calls these and lends them what
// only it has (password prompt, keypad or input box, customer display, refresh timer) through
// OrderCommandHost.

#include "platform/Clock.h"
#include "model/Catalogue.h"
#include "model/Hall.h"
#include "staff/StaffSession.h"
#include "storage/OperationLog.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavlo {

class Settings;

inline constexpr int kLogCodeDiscountSet = 40;       // "Установлена скидка"
inline constexpr int kLogCodeServiceChargeSet = 54;  // "Изменение стоимости за обслуживание"

// A password protection: the flag and its two passwords (digits). The host's password gate
// decides, with the staff session.
struct PasswordGuard {
    bool on = false;
    QString password1;
    QString password2;
    // The order protection, which a member logged in with personal log-in is not asked for: only
    // the host knows the session, so it decides that.
    bool orderProtection = false;
    GuardedOperation operation = GuardedOperation::OrderEdit;  // named in the log of a refusal
};

// The order protection (CheckBox_ParolZakaz).
PasswordGuard OrderPasswordGuard(const Settings& s);
// The discount-and-service protection when it is on, else the order protection.
PasswordGuard DiscountPasswordGuard(const Settings& s);

enum class KeypadMode : std::uint8_t { Discount, ServiceCharge, Quantity };

// What is asked: the touch keypad opens in `mode` with `initial`; an input box shows `caption`,
// `prompt` and `initial`.
struct ValueRequest {
    KeypadMode mode = KeypadMode::Discount;
    QString caption;
    QString prompt;
    QString initial;
};

class OrderCommandHost {
public:
    virtual ~OrderCommandHost() = default;
    virtual bool CheckPassword(const PasswordGuard& guard) = 0;
    // The typed text; nullopt when cancelled.
    virtual std::optional<QString> AskValue(const ValueRequest& request) = 0;
    virtual void ShowOnCustomerDisplay(const QString& line1, const QString& line2) = 0;
    // A message box for the user, as Prompter::ShowNotice shows it.
    virtual void ShowNotice(const QString& text, bool warning) = 0;
    // The periodic database refresh stops while a command runs ...
    virtual void StopRefresh() = 0;
    // ... and restarts after it, with one synchronisation first when asked.
    virtual void RestartRefresh(bool synchroniseFirst) = 0;
    // Recompute and redraw the order list.
    virtual void RefreshOrderList() = 0;
    virtual void Beep() = 0;
};

// The refresh timer stays stopped for the whole command, whichever way it ends; it restarts with
// the save-if-needed step when the command changed something (or was built to synchronise).
class RefreshPause {
public:
    RefreshPause(OrderCommandHost& host, bool synchronise) : host_(host), synchronise_(synchronise)
    {
        host_.StopRefresh();
    }
    ~RefreshPause() { host_.RestartRefresh(synchronise_); }
    RefreshPause(const RefreshPause&) = delete;
    RefreshPause& operator=(const RefreshPause&) = delete;
    void changed() { synchronise_ = true; }

private:
    OrderCommandHost& host_;
    bool synchronise_;
};

struct OrderCommandContext {
    AListStol& slot;
    const Settings& settings;
    Clock& clock;
    OperationLogSink& log;
    OrderCommandHost& host;
};

enum class CommandOutcome : std::uint8_t {
    Applied,
    NotAvailable,     // delivery order, or the command is switched off
    PasswordRefused,
    Cancelled,
    Rejected,         // unreadable value, or an amount the order cannot take (one beyond the
                      // money limit is also told to the user)
};

// "Скидка": a percent 0..100, or an amount above 100 turned into the percent it makes of the gross.
CommandOutcome SkidkM(OrderCommandContext& ctx);
// "Обслуживание": an amount, or a percent of the service-charge base when the text ends with "%".
CommandOutcome ObsluzhM(OrderCommandContext& ctx);
// Whether the service-charge command is offered for the slot.
bool ServiceCommandAvailable(const AListStol& slot, const Settings& s);

// "Постоянная скидка" of a dish type: asks the percent; nullopt when nothing is to change (not the
// back office, a single shared menu, cancelled, unreadable, beyond the money limit, 0 or less).
// At most 100.
std::optional<std::uint8_t> AskPermanentDiscount(const Settings& s, bool backOffice, OrderCommandHost& host);

// Every dish of the type gets the permanent discount and is marked changed (Blud_Izm).
bool IzmSkidka_Tip(std::vector<AListBl>& dishes, const Settings& s, bool backOffice, OrderCommandHost& host);

}  // namespace tavlo
