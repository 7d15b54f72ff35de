#pragma once
// The day close of the workstation ("Закрытие кассового дня"): the checks, the summary, the saves,
// the report (spreadsheet or template), the Z report and the mail of the spreadsheet; showing an
// earlier close again; the Z report printed again after it failed. No widgets: questions go to
// the workstation's prompter, the close dialog and the outputs to the hooks.

#include "cash/DayClose.h"
#include "cash/DayCloseSheet.h"
#include "devices/FiscalRegistrar.h"
#include "mail/MailSender.h"
#include "reports/ReportOutput.h"

#include <functional>
#include <optional>

class QObject;

namespace tavlo {

class Workstation;
class StartupSteps;

inline constexpr int kLogCloseMailSent = 45;     // "Отправлено сообщение о закрытии дня"
inline constexpr int kLogCloseMailNotSent = 46;  // "Не отправлено сообщение о закрытии дня"
inline constexpr int kLogDayClose = 47;          // "Закрытие дня"

// What the close dialog gives back.
struct DayCloseChoice {
    QString name;
    std::int32_t cashDay = 0;
    int shift = 1;
};
// The dialog's check of a choice before it closes: the message to show (the dialog then stays
// open), or empty to accept.
using DayCloseCheck = std::function<QString(const DayCloseChoice&)>;
// Shows the close dialog for `cashDay`; nullopt when cancelled.
using DayCloseDialogFn = std::function<std::optional<DayCloseChoice>(std::int32_t cashDay, const DayCloseCheck& check)>;

struct DayCloseHooks {
    DayCloseDialogFn dialog;
    // The withdrawal of the deposit reminder, without its question, password and amount checks.
    // Unset: the cash desk's (record, log 67, the registrar or the slip).
    std::function<void(double amount)> withdraw;
    // The template report's renderer (null: the template report is not drawn).
    ReportRenderer* renderer = nullptr;
    // Opens the written spreadsheet with the system's application (unset: nothing shown).
    std::function<void(const QString& path)> showSheet;
    // The status-bar text while the saves run.
    std::function<void(const QString& text)> status;
    // Steps of a long close done so far (0..total).
    std::function<void(int done, int total)> progress;
    // Where the spreadsheet goes (tests: a temporary folder).
    SheetPlace sheetPlace;
    // Non-null: the mail goes out on a worker thread and reports on this object's thread; null:
    // the close waits for it (the station).
    QObject* mailContext = nullptr;
    std::function<void(const MailResult&)> mailDone;
    // The mail server's certificate file (a test server's own); empty: the system's store.
    QString mailCaFile;
};

enum class DayCloseOutcome {
    Closed,
    PasswordRefused,
    OpenOrders,
    NotConfirmed,
    EmptyTill,
    DialogCancelled,
    NoName,
};

struct DayCloseResult {
    DayCloseOutcome outcome = DayCloseOutcome::NotConfirmed;
    AListZDen close;
    QString sheetPath;          // the spreadsheet written, empty when none
    bool historySaved = true;   // false: the history file could not be written, the journal was kept
    bool zReportFailed = false;
    std::optional<MailResult> mail;  // when the mail was sent and waited for
    bool mailStarted = false;
};

// The whole close (button "Закрытие кассового дня").
DayCloseResult CloseDay(Workstation& ws, StartupSteps& steps, DayCloseHooks& hooks);

// The report of the close of that cash day and shift again ("Показать"); the spreadsheet marked as
// a copy. Returns the spreadsheet written (empty when none or not found).
QString ShowEarlierClose(Workstation& ws, std::int32_t cashDay, int shift, DayCloseHooks& hooks);

// Prints the Z report again, without closing anything (after it failed at the close).
DeviceOutcome RepeatZReport(Workstation& ws);

// The dialog's checks: the name, then the cash day and shift against the closes of this
// workstation (ZAKDEN on a server terminal, the list of closes otherwise).
QString CheckDayCloseChoice(Workstation& ws, const DayCloseChoice& choice);

}  // namespace tavlo
