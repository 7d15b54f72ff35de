#pragma once
// The till of the workstation: cash deposits and withdrawals with their slip or registrar
// operation, the cash count, and emptying the cash journal or the order history. No widgets: the
// cash page and the station supply the amount prompt, the beep and the message box.

#include "app/Startup.h"
#include "app/Workstation.h"
#include "cash/CashJournal.h"

#include <functional>
#include <optional>

namespace tavlo {

// Operation-log kinds of the till.
inline constexpr int kLogCodeCashDeposit = 92;
inline constexpr int kLogCodeCashWithdrawal = 67;
inline constexpr int kLogCodeCashCleared = 48;
inline constexpr int kLogCodeHistoryCleared = 49;

struct CashHost {
    StartupSteps& steps;
    // The amount typed for a deposit (`deposit`) or a withdrawal: the keypad in touch mode, else an
    // input box titled `title`; nullopt when cancelled. Empty: cancelled.
    std::function<std::optional<QString>(bool deposit, const QString& title, const QString& prompt, const QString& initial)>
        askAmount;
    std::function<void()> beep;
    // The cash count's message box; empty: a notice through the prompter.
    std::function<void(const QString& title, const QString& text)> showMessage;
};

enum class CashMoveOutcome : std::uint8_t {
    Recorded,    // in the journal (and the database on a server terminal); slip or registrar done
    Cancelled,   // "no" to the question, or the amount prompt cancelled
    Refused,     // the day-close protection said no
    NotAllowed,  // deposits and withdrawals are not allowed (CheckBox_RazrIzyt_Deneg off)
    BadAmount,   // nothing recorded: the amount was refused and the user told
    NotStored,   // server terminal: the database did not take it; nothing recorded
};

struct CashMoveResult {
    CashMoveOutcome outcome = CashMoveOutcome::Cancelled;
    double amount = 0;          // the amount moved (positive)
    bool deviceFailed = false;  // the registrar refused; the record stays in the journal
};

// The till of a server terminal: what the database holds of it since its last day close (the
// orders this workstation took the money of and its movements, the same on every workstation with
// its COMP number), and what only the local journal holds (`waiting`: a payment whose order row
// was never closed, a movement never stored). nullopt: the database did not answer.
struct ServerTill {
    TillRows rows;
    std::vector<AListKas> waiting;
    std::vector<AListKas> records() const { return TillRecords(rows, waiting); }
};
std::optional<ServerTill> ReadServerTill(Workstation& ws, bool withLines);

// The till's sums: on a server terminal from ReadServerTill, else from the local journal.
// nullopt: the database did not answer.
std::optional<CashSums> TillTotals(Workstation& ws);

// Appends a movement record (caption, signed amount) and saves the hall file; on a server
// terminal it is stored in the database first (a failure: nullopt, nothing recorded). A local
// terminal with the order history on keeps a copy there and saves the history file.
std::optional<AListKas> AddCashMovement(Workstation& ws, StartupSteps& steps, const QString& caption,
                                        double signedAmount);

// The slip of a movement on the guest receipt printers; failures are told to the user.
void PrintCashMovementReceipt(Workstation& ws, const AListKas& record);

CashMoveResult Deposit(Workstation& ws, CashHost& host);
CashMoveResult Withdraw(Workstation& ws, CashHost& host);
// The withdrawal the day close offers: no question, password or amount check.
CashMoveResult WithdrawWithoutChecks(Workstation& ws, StartupSteps& steps, double amount);

// The cash count message (the X report first with a registrar; its failure: no message).
// False when nothing was shown.
bool CashCount(Workstation& ws, CashHost& host);
// The text of the cash count message.
QString CashCountText(const CashSums& sums, const Settings& s);

// "Очистить кассу" / "Очистить историю заказов": true when emptied.
bool ClearCash(Workstation& ws, CashHost& host);
bool ClearHistory(Workstation& ws, CashHost& host);

}  // namespace tavlo
