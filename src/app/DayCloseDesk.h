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
    // The close is made and now runs step `step` (1..total) named `name`; called only once the
    // questions and the dialog are answered, so a progress window never covers them.
    std::function<void(int step, int total, const QString& name)> progress;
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
    NotStored,  // server terminal: the database did not answer or did not take the close; nothing changed
};

// What became of the Z report at the close.
enum class ZReportResult {
    NotUsed,       // no fiscal registrar in the settings
    NotConnected,  // switched on but not open for this run: nothing sent
    Done,
    Failed,        // the registrar said no; "Повторить Z-отчёт" is offered
};

// "not used", "not connected", "done", "failed".
const char* ZReportResultName(ZReportResult r);

struct DayCloseResult {
    DayCloseOutcome outcome = DayCloseOutcome::NotConfirmed;
    AListZDen close;
    QString sheetPath;          // the spreadsheet written, empty when none
    bool historySaved = true;   // false: the history file could not be written, the journal was kept
    bool zReportFailed = false;
    ZReportResult zReport = ZReportResult::NotUsed;
    bool reportPrinted = false;  // the close report went to the report printer
    // Server terminal: the records only the local journal held, taken by this close (once); the
    // summary names them.
    std::vector<AListKas> waiting;
    std::optional<MailResult> mail;  // when the mail was sent and waited for
    bool mailStarted = false;
};

// The lines of the close's summary on the screen: bills, total, cash, card, the spreadsheet,
// the Z report and the mail (the mail's line says it is on its way while it is).
// `mailLine` (when given) gets the index of the mail's line.
QStringList DayCloseSummaryLines(const DayCloseResult& r, const Settings& s, int* mailLine = nullptr);
// The mail's line of the summary.
QString DayCloseMailLine(const std::optional<MailResult>& mail, bool started);
// "счёт №12 — 604.00; внесение — 500.00": the records the database lacked, as the close names them.
QString WaitingRecordsText(const std::vector<AListKas>& waiting, const Settings& s);

// The whole close (button "Закрытие кассового дня").
DayCloseResult CloseDay(Workstation& ws, StartupSteps& steps, DayCloseHooks& hooks);

// The report of the close of that cash day and shift again ("Показать"); the spreadsheet marked as
// a copy. Returns the spreadsheet written (empty when none or not found).
QString ShowEarlierClose(Workstation& ws, std::int32_t cashDay, int shift, DayCloseHooks& hooks);

// "Повторить Z-отчёт": only while the close's Z report failed; the day-close protection, then a
// question, then the Z report again (nothing else is closed). A success ends the offer.
enum class RepeatZOutcome { NotNeeded, Refused, Cancelled, Done, Failed };
RepeatZOutcome RepeatZReport(Workstation& ws);

// The dialog's checks: the name, then the cash day and shift against the closes of this
// workstation (ZAKDEN on a server terminal, the list of closes otherwise).
QString CheckDayCloseChoice(Workstation& ws, const DayCloseChoice& choice);

}  // namespace tavlo
