/*
 * Closes a cash day from the first question to the mailed report, and can show an earlier close
 * again or repeat a failed Z report. CloseDay first puts the questions that can still stop it,
 * then sums the till's records into one close row, stores it and trims the cash journal; after
 * that row is recorded nothing is rolled back, and later failures only show in the result. The
 * report, the Z report and the mail then work from the stored row and a copy of its records.
 * ws.zReportPending carries a failed Z report over to RepeatZReport, and the text functions turn
 * the finished result into summary lines.
 */
#include "app/DayCloseDesk.h"

#include "app/CashDesk.h"

#include "app/DeviceDesk.h"
#include "app/Startup.h"
#include "app/Workstation.h"
#include "billing/Money.h"
#include "cash/CashJournal.h"
#include "cash/DayCloseReport.h"
#include "cash/DayCloseRows.h"
#include "connection/ServerLink.h"
#include "i18n/TextIds.h"
#include "mail/EstablishmentMail.h"
#include "platform/Version.h"
#include "reports/ReportHeader.h"
#include "reports/ReportSource.h"
#include "storage/FirebirdError.h"
#include "storage/HistoryFile.h"

#include <QFileInfo>
#include <cmath>

namespace tavlo {

using S = SettingId;

namespace {

// The total handed to hooks.progress. CloseDay reports steps 1 to 5 by literal number, so a step
// added there must change this too.
constexpr int kCloseSteps = 5;

// A time of day as a fraction of a day, from 0 up to but not including 1. 0.375 (9:00) is returned
// as it is; 1.0, a negative number or a non-finite one gives 10/24, which is 10:00. The isfinite
// test is needed because NaN would pass both comparisons.
DateTime OpeningTime(const Settings& s)
{
    double open = s.number(S::TimeEdit_NachRab);
    if (!std::isfinite(open) || open < 0 || open >= 1)
        open = 10.0 / 24.0;
    return open;
}

// A slot counts as open as soon as its line list is not empty. The search sees only the hall held
// in this workstation's memory, and CloseDay uses it on a local terminal only.
bool AnyOpenOrder(const Workstation& ws)
{
    for (int t = 0; t < kTableCount; ++t)
        for (int s = 0; s < kSlotCount; ++s)
            if (!ws.hall[static_cast<std::size_t>(t)].PLStol[static_cast<std::size_t>(s)].PLStol.empty())
                return true;
    return false;
}

// Writes the history file when this workstation keeps one; false only when writing failed.
bool SaveHistoryFile(Workstation& ws)
{
    HistoryOptions o;
    o.serverMode = ws.serverMode();
    o.historyOn = ws.settings.flag(S::CheckBox_IstorZakz);
    o.historyDays = static_cast<int>(ws.settings.integer(S::SpinEdit_IstorZakz));
    o.timeSheetDays = static_cast<int>(ws.settings.integer(S::Spin_TabelVremI));
    const SaveResult r = SaveHistory(ws.history, o, FileContext{ws.programFolder(), ws.clock()});
    // The dirty flag falls only after a real write. A result that is neither Saved nor Failed
    // leaves it set but still returns true, so CloseDay goes on to trim the journal.
    if (r == SaveResult::Saved)
        ws.HistoryDirty = false;
    return r != SaveResult::Failed;
}

// The template report of a close (built-in layout unless EditF_ZK names one).
ReportOutput CloseReport(Workstation& ws, const AListZDen& z, const std::vector<AListKas>& records,
                         const std::vector<AListUdalBl>& deleted, bool staffOn)
{
    const Settings& s = ws.settings;
    const int rounding = PriceRounding(s);
    DayCloseReportInput in;
    in.close = z;
    ReportHeaderInputs h;
    h.establishment = DetailsFromSettings(s);
    h.now = ws.SharedNow();
    h.reportName = Tx(kTextBalanceReport);
    h.period.start = z.VremNach;
    h.period.end = z.VremZkr;
    h.currencyOn = s.flag(S::CheckBox_Dob_DE);
    h.currencyUnit = s.text(S::Edit_Dob_DE);
    h.reportFont = ws.reportFont;
    in.header = CommonReportHeader(h);
    in.dishes = DishSales(records, rounding);
    // Stays an empty function when Panel_SpisKuh is off; ResponsibilitySales is then called
    // without a way to look up names.
    std::function<QString(std::int32_t)> stations;
    if (s.flag(S::Panel_SpisKuh))
        stations = [&ws](std::int32_t id) {
            for (const AListKuh& k : ws.refs.AListKuh)
                if (k.ID == id)
                    return k.Povar;
            // An id that is no longer in the reference list gives an empty name instead of
            // stopping the report.
            return QString();
        };
    in.responsibilities = ResponsibilitySales(in.dishes, rounding, stations);
    if (staffOn)
        in.staff = StaffSales(records, rounding);
    in.deleted = deleted;
    in.rounding = rounding;
    in.currencySuffix = CurrencySuffix(s);
    ReportOutput out = DayCloseReport(in);
    out.notice = TrainingMark(ws);
    return out;
}

// The report of a close: the spreadsheet (returned, empty for none) or the template report on the
// screen; with a report printer set the template report is printed there (`printed`).
QString ProduceReport(Workstation& ws, const AListZDen& z, const std::vector<AListKas>& records, bool copy,
                      DayCloseHooks& hooks, bool* printed = nullptr)
{
    const Settings& s = ws.settings;
    const int rounding = PriceRounding(s);
    const bool staffOn = s.flag(S::Panel_IspDanBO) && !ws.refs.AListOB.empty();
    // Deleted lines are picked from the local history by the period of the close, so on a server
    // terminal the report gets an empty list.
    const std::vector<AListUdalBl> deleted =
        ws.serverMode() ? std::vector<AListUdalBl>{} : DeletedInPeriod(ws.history.deleted, z.VremNach, z.VremZkr);
    const bool templateReport = s.integer(S::RadioBox_ZK) == 1;
    const QString reportPrinter = s.text(S::Value_OtchPrinter).trimmed();
    // The setting and the printer are separate choices. Template on, no printer: shown on the
    // screen. Template on, printer set: printed. Template off, printer set: the template report is
    // printed and the spreadsheet below is written as well. Template off, no printer: the
    // spreadsheet alone. Without a renderer no template report is delivered.
    if (hooks.renderer && (templateReport || !reportPrinter.isEmpty())) {
        const ReportDelivery d = DeliverReport(CloseReport(ws, z, records, deleted, staffOn),
                                               reportPrinter.isEmpty() ? ReportTarget::Screen : ReportTarget::Printer,
                                               reportPrinter, *hooks.renderer);
        if (printed)
            *printed = d.printed;
    }
    // The empty path matters to the callers: the summary leaves out its file line and MailSheet
    // returns at once, so a template report is not mailed.
    if (templateReport)
        return {};
    DayCloseSheetInput in;
    in.close = z;
    in.establishment = s.text(S::Edit_Name_Zavd);
    in.splitPayments = s.flag(S::CheckBox_IspSposOpl);
    if (staffOn)
        in.staff = StaffSales(records, rounding);
    in.deleted = deleted;
    in.rounding = rounding;
    in.currencySuffix = CurrencySuffix(s);
    in.copy = copy;
    in.notice = TrainingMark(ws);
    const SheetResult r = WriteDayCloseSheet(in, hooks.sheetPlace);
    // A failed write is told to the user but does not stop the close. The empty path then has the
    // same effect as having no sheet.
    if (!r.ok) {
        ws.prompter().ShowNotice(Tx(kTextSaveFailed), true);
        return {};
    }
    if (hooks.showSheet)
        hooks.showSheet(r.path);
    return r.path;
}

// Mails the spreadsheet of a close. The outcome comes back in one of two ways: result.mail when
// the send was waited for, or result.mailStarted when it runs on and hooks.mailDone reports later.
// If neither is set, DayCloseMailLine gives the "off" text.
void MailSheet(Workstation& ws, const AListZDen& z, const QString& path, DayCloseHooks& hooks, DayCloseResult& result)
{
    const Settings& s = ws.settings;
    const QString to = s.text(S::Edit_OtchMail).trimmed();
    if (path.isEmpty() || !s.flag(S::CheckBox_OtprOtchMail) || to.size() < 6 || !QFileInfo::exists(path))
        return;
    const auto attachment = MailAttachment::FromFile(path);
    if (!attachment)
        return;
    const QString dayShift = CashDayShiftText(z.KasDen, z.Smena);
    EstablishmentMailRequest req;
    req.subject = Tx(kTextDayClose) + QLatin1Char(' ') + dayShift;
    req.body = req.subject + QStringLiteral("\n\n") + Tx(kTextClosedBy) + QLatin1Char(' ') + z.Zakril +
               QStringLiteral("\n\n") + MoneyText(z.Summa, s) + CurrencySuffix(s);
    req.recipient = to;
    req.attachments = {*attachment};
    req.senderName = QString::fromLatin1(kProgramTitle);
    req.automaticNotice = false;
    MailServer server = MailServerFromSettings(s);
    // A certificate file given by the caller replaces the one taken from the settings.
    if (!hooks.mailCaFile.isEmpty())
        server.caFile = hooks.mailCaFile;
    // The asynchronous callback can run after this function has returned, so it keeps a plain
    // pointer and its own copy of dayShift. The workstation must outlive the send.
    Workstation* w = &ws;
    auto logOutcome = [w, dayShift](const MailResult& r) {
        // A skipped mail leaves no entry in the operation log; any other unsent outcome is logged
        // as not sent.
        if (r.sent())
            w->log().Write(kLogCloseMailSent, false, 0, dayShift, QString());
        else if (r.outcome != MailOutcome::Skipped)
            w->log().Write(kLogCloseMailNotSent, false, 0, dayShift, QString());
    };
    if (hooks.mailContext) {
        result.mailStarted = true;
        // Copied out of hooks, which belongs to the caller and may be gone when the callback runs.
        auto done = hooks.mailDone;
        SendEstablishmentMailAsync(server, s, req, ws.prompter(), hooks.mailContext,
                                   [logOutcome, done](const MailResult& r) {
                                       logOutcome(r);
                                       if (done)
                                           done(r);
                                   });
        return;
    }
    // Without a mailContext the send is waited for here, so the result is complete when CloseDay
    // returns.
    const MailResult r = SendEstablishmentMail(server, s, req, &ws.prompter());
    logOutcome(r);
    result.mail = r;
    if (hooks.mailDone)
        hooks.mailDone(r);
}

}  // namespace

// Returns the message to show, or an empty string when the choice can be accepted. The date and
// shift are checked before the name, so only the first problem is reported. CloseDay hands this to
// the dialog as its check.
QString CheckDayCloseChoice(Workstation& ws, const DayCloseChoice& choice)
{
    std::vector<ClosedShift> closed;
    if (ws.serverMode()) {
        try {
            // Read from the database, since the closes of a server terminal are kept there under
            // its COMP number and the local list may not hold them all.
            closed = LoadClosedShifts(ws.db.connection, ws.db.COMP);
        } catch (const FbError&) {
            // The server did not answer: the closes of this run still stand in the way of a repeat.
            closed = ClosedShiftsOf(ws.history.dayCloses);
        }
    } else {
        closed = ClosedShiftsOf(ws.history.dayCloses);
    }
    const QString message = CloseDateMessage(CheckCloseDate(closed, choice.cashDay, choice.shift));
    if (!message.isEmpty())
        return message;
    if (choice.name.trimmed().isEmpty())
        return Tx(kTextNoCloserName);
    return {};
}

// Runs in two halves. Up to the dialog each refusal returns with its own outcome and no close
// recorded. After it the order is fixed: read the till, record the row, save the history, trim the
// journal, save hall and settings, then report, Z report and mail.
DayCloseResult CloseDay(Workstation& ws, StartupSteps& steps, DayCloseHooks& hooks)
{
    DayCloseResult result;
    Settings& s = ws.settings;
    const bool server = ws.serverMode();
    const int rounding = PriceRounding(s);
    auto progress = [&](int step, int name) {
        if (hooks.progress)
            hooks.progress(step, kCloseSteps, Tx(name));
    };
    // The common ending when the database fails a server terminal: at the first till read, at the
    // second one, or when the close row is inserted.
    auto notStored = [&] {
        ws.prompter().ShowNotice(Tx(kTextCloseNoServer), true);
        result.outcome = DayCloseOutcome::NotStored;
        return result;
    };

    if (!ws.CheckOperationPassword(ws.GuardOf(GuardedOperation::DayClose))) {
        result.outcome = DayCloseOutcome::PasswordRefused;
        return result;
    }
    // Skipped on a server terminal, because AnyOpenOrder looks only at this workstation's own
    // hall.
    if (s.flag(S::CheckBox_ZaprZDpOZ) && !server && AnyOpenOrder(ws)) {
        ws.prompter().ShowNotice(Tx(kTextDayCloseOpenOrders), true);
        result.outcome = DayCloseOutcome::OpenOrders;
        return result;
    }
    if (!ws.prompter().AskYesNo(Tx(kTextDayCloseConfirm))) {
        result.outcome = DayCloseOutcome::NotConfirmed;
        return result;
    }
    // A server terminal's till is what the database holds of it since its last close, with what
    // only the local journal holds; a local terminal's is its journal.
    DateTime now = ws.SharedNow();
    // Holds a value only on a server terminal, so the tests on it below also tell the two modes
    // apart.
    std::optional<ServerTill> till;
    if (server) {
        // No order lines yet: the questions need only the last close and whether there are
        // records. The second read asks for the lines, which the report works from.
        till = ReadServerTill(ws, false);
        if (!till)
            return notStored();
    }
    // A server terminal starts its period at the last close the database knows. If it knows none,
    // or on a local terminal, the start is worked out from the closes in the history and the
    // opening time.
    const DateTime periodStart = till && till->rows.lastClose > 0
                                     ? till->rows.lastClose
                                     : ReportPeriodStart(ws.history.dayCloses, now, OpeningTime(s));
    const bool empty = till ? till->records().empty() : ws.cashJournal.empty();
    if (empty && s.flag(S::CheckBox_ZaprZakPustKas)) {
        ws.prompter().ShowNotice(Tx(kTextCloseCashEmpty), true);
        result.outcome = DayCloseOutcome::EmptyTill;
        return result;
    }
    if (!server && s.flag(S::Check_NapomPerdZD)) {
        const CashPeriod journal = CurrentCashPeriod(ws.cashJournal, ws.history.dayCloses, now);
        const double deposited = DepositedAmount(ws.cashJournal, journal, now, rounding);
        // Anything under 0.01 raises no question, so a remainder left by floating-point sums is
        // not offered for withdrawal.
        if (deposited >= 0.01 &&
            ws.prompter().AskYesNo(Tx(kTextDepositedAmount) + QStringLiteral("  ") + MoneyText(deposited, rounding) +
                                   CurrencySuffix(s) + QStringLiteral(".  ") + Tx(kTextWithdrawBeforeClose) +
                                   QStringLiteral(" ?"))) {
            const double amount = RoundMoney(deposited, rounding);
            // The movement is made before the date dialog and is not taken back if that dialog is
            // cancelled.
            if (hooks.withdraw)
                hooks.withdraw(amount);
            else
                WithdrawWithoutChecks(ws, steps, amount);
        }
    }

    const std::int32_t today = static_cast<std::int32_t>(WholeDay(now));
    std::optional<DayCloseChoice> choice;
    // Without a dialog hook the choice stays empty and the close ends as DialogCancelled.
    if (hooks.dialog)
        choice = hooks.dialog(today, [&ws](const DayCloseChoice& c) { return CheckDayCloseChoice(ws, c); });
    if (!choice) {
        result.outcome = DayCloseOutcome::DialogCancelled;
        return result;
    }
    choice->name = choice->name.trimmed();
    // Checked again because a dialog may return a choice without having called the check it was
    // given.
    if (choice->name.isEmpty()) {
        ws.prompter().ShowNotice(Tx(kTextNoCloserName), true);
        result.outcome = DayCloseOutcome::NoName;
        return result;
    }

    // The questions are answered: from here on the close runs by itself.
    progress(1, kTextCloseStepSummary);
    // The clock is read again so that takings and a withdrawal made while the questions stood open
    // fall inside the close. If the first reading was 22:00 and a bill was paid at 22:03, a close
    // at 22:05 takes it. periodStart keeps its earlier value.
    now = ws.SharedNow();
    std::vector<AListKas> closedRecords;
    CashPeriod journalPeriod;  // local terminal: the journal's records the close takes
    if (server) {
        // Read again: the dialog may have stood open while money was taken.
        till = ReadServerTill(ws, true);
        if (!till)
            return notStored();
        // A record dated after `now` is left for the next close, so the sums agree with the end
        // time written in the row.
        for (const AListKas& r : till->records())
            if (r.Dat <= now)
                closedRecords.push_back(r);
        // Kept apart so that the summary can name the records that were found only in the local
        // journal.
        for (const AListKas& r : till->waiting)
            if (r.Dat <= now)
                result.waiting.push_back(r);
    } else {
        // The same period is used again to trim the journal, so the records removed are the ones
        // summed here.
        journalPeriod = CurrentCashPeriod(ws.cashJournal, ws.history.dayCloses, now);
        for (const AListKas& r : ws.cashJournal)
            if (journalPeriod.contains(r.Dat, now))
                closedRecords.push_back(r);
    }
    AListZDen z = SummariseRecords(closedRecords, rounding);
    z.ID = 0;
    z.Zakril = choice->name;
    z.KasDen = choice->cashDay;
    z.Smena = static_cast<std::uint8_t>(choice->shift);
    z.VremNach = periodStart;
    z.VremZkr = now;
    // The insert comes before any change to the history, the journal or the files, so a failure
    // here can still return with nothing to undo.
    if (server) {
        // The row is the close on a server terminal: without it nothing is closed.
        try {
            InsertDayCloseRow(ws.db.connection, ws.db.COMP, static_cast<int>(s.integer(S::Value_IDZav)), z);
        } catch (const FbError& e) {
            qWarning("the day close was not recorded: %s", e.what());
            // Nothing was taken, so the result must not list these records as taken.
            result.waiting.clear();
            return notStored();
        }
    }
    ws.history.dayCloses.push_back(z);
    ws.HistoryDirty = true;

    progress(2, kTextCloseStepSave);
    if (hooks.status)
        hooks.status(Tx(kTextCashCloseBar));
    // Saved before the journal is touched: on a local terminal the outcome decides whether the
    // journal may be trimmed.
    result.historySaved = SaveHistoryFile(ws);
    if (server) {
        // What the close took is in the database now, or was taken from the journal by it.
        ws.cashJournal = JournalAfterClose(ws.cashJournal, CashPeriod{}, now);
    } else if (result.historySaved) {
        ws.cashJournal = JournalAfterClose(ws.cashJournal, journalPeriod, now);
    } else {
        // The journal is the only other copy of these takings: it stays until a close is recorded.
        ws.prompter().ShowNotice(Tx(kTextCloseHistoryNotSaved), true);
    }
    // The counter is reset before the hall file is written: that file keeps it too, and the
    // larger of the two wins at the next start.
    if (s.flag(S::Check_NNomChetaZK)) {
        s.setInteger(S::SpinEdit_NomCheta, 0);
        ws.SettingsDirty = true;
    }
    // Set by hand because the journal and perhaps the bill counter were just changed in memory.
    ws.HallDirty = true;
    steps.SaveHallState(ws);
    steps.SaveSettings(ws);
    ws.log().Write(kLogDayClose, false, z.ID, CashDayShiftText(z.KasDen, z.Smena), QString());

    progress(3, kTextCloseStepReport);
    // Works from closedRecords, a copy made earlier, because the journal has already been trimmed.
    result.sheetPath = ProduceReport(ws, z, closedRecords, false, hooks, &result.reportPrinted);

    progress(4, kTextCloseStepZReport);
    if (s.flag(S::Check_IspFisReg)) {
        // Stands when no registrar object exists, and is overwritten below when there is one.
        result.zReport = ZReportResult::NotConnected;
        if (ws.devices.registrar) {
            DeviceContext ctx = DeviceContextOf(ws);
            const DeviceOutcome o = ws.devices.registrar->ZReport(ctx);
            // The registrar reported its error itself; the close stands and waits for a repeat.
            result.zReportFailed = o.kind != DeviceOutcome::Kind::Done && o.kind != DeviceOutcome::Kind::Skipped;
            result.zReport = result.zReportFailed ? ZReportResult::Failed : ZReportResult::Done;
        }
    }
    // Assigned on each close, not only on failure, so an offer left by an earlier close ends when
    // this one's Z report does not fail.
    ws.zReportPending = result.zReportFailed;

    progress(5, kTextCloseStepMail);
    // Only a failed Z report holds the mail back; a registrar that is not connected does not.
    // RepeatZReport does not send it later.
    if (!result.zReportFailed)
        MailSheet(ws, z, result.sheetPath, hooks, result);
    result.close = z;
    result.outcome = DayCloseOutcome::Closed;
    return result;
}

// Failed leaves the switch and shares the last return, so a value outside the enum also reads
// "failed".
const char* ZReportResultName(ZReportResult r)
{
    switch (r) {
    case ZReportResult::NotUsed:
        return "not used";
    case ZReportResult::NotConnected:
        return "not connected";
    case ZReportResult::Done:
        return "done";
    case ZReportResult::Failed:
        break;
    }
    return "failed";
}

// A movement is named by its caption, a bill by its number, each followed by its amount, and the
// entries are joined with "; ". An empty list gives an empty string.
QString WaitingRecordsText(const std::vector<AListKas>& waiting, const Settings& s)
{
    QStringList parts;
    for (const AListKas& r : waiting) {
        const QString what = IsCashMovement(r) ? r.Naim_OB : Tx(kTextBillNumber) + QString::number(r.NChek);
        parts << what + QStringLiteral(" — ") + MoneyText(r.Sum_Itg, s);
    }
    return parts.join(QStringLiteral("; "));
}

// A known result wins over `started`, so the same call serves first for the "sending" text and
// later for the final one.
QString DayCloseMailLine(const std::optional<MailResult>& mail, bool started)
{
    if (mail)
        return Tx(mail->sent() ? kTextCloseMailSent : kTextCloseMailFailed);
    return Tx(started ? kTextCloseMailSending : kTextCloseMailOff);
}

// `mailLine` may be null. Otherwise it receives the index of the mail line, so the caller can
// replace that line when an asynchronous send finishes.
QStringList DayCloseSummaryLines(const DayCloseResult& r, const Settings& s, int* mailLine)
{
    const AListZDen& z = r.close;
    const QString suffix = CurrencySuffix(s);
    QStringList lines;
    // "Кассовый день" of the report captions.
    lines << Tx(kTextReportCaptions).split(QLatin1Char('|')).value(17) + QStringLiteral(": ") +
                 CashDayShiftText(z.KasDen, z.Smena);
    lines << Tx(kTextCloseSummaryBills).arg(z.Chekov);
    lines << Tx(kTextCloseSummaryTotal).arg(MoneyText(z.Summa, s) + suffix);
    lines << Tx(kTextCloseSummaryCash).arg(MoneyText(z.Nalich, s) + suffix);
    // The card part is what remains of SummaZkr after cash: 1000 with 600 in cash gives 400.
    // Rounding removes the residue of the subtraction.
    lines << Tx(kTextCloseSummaryCard).arg(MoneyText(RoundMoney(z.SummaZkr - z.Nalich, s), s) + suffix);
    if (!r.sheetPath.isEmpty())
        lines << Tx(kTextCloseSummaryFile).arg(QFileInfo(r.sheetPath).fileName());
    if (r.reportPrinted)
        lines << Tx(kTextCloseSummaryPrinted).arg(s.text(S::Value_OtchPrinter));
    switch (r.zReport) {
    case ZReportResult::NotUsed:
        lines << Tx(kTextZReportNotUsed);
        break;
    case ZReportResult::NotConnected:
        lines << Tx(kTextZReportNotConnected);
        break;
    case ZReportResult::Done:
        lines << Tx(kTextZReportDone);
        break;
    case ZReportResult::Failed:
        lines << Tx(kTextZReportFailedLine);
        break;
    }
    // The size before the append is the index of the next line: 6 with neither a file nor a
    // printed report, 8 with both.
    if (mailLine)
        *mailLine = static_cast<int>(lines.size());
    lines << DayCloseMailLine(r.mail, r.mailStarted);
    // Comes after the mail line so that it cannot shift the index just returned.
    if (!r.waiting.empty())
        lines << Tx(kTextCloseTookWaiting).arg(WaitingRecordsText(r.waiting, s));
    return lines;
}

// Works from the local list of closes, so a server terminal gets the "no such day" notice. Returns
// the path of the new sheet, or an empty string.
QString ShowEarlierClose(Workstation& ws, std::int32_t cashDay, int shift, DayCloseHooks& hooks)
{
    const AListZDen* z = ws.serverMode() ? nullptr : FindClose(ws.history.dayCloses, cashDay, shift);
    if (!z) {
        ws.prompter().ShowNotice(Tx(kTextNoSuchClosedDay), true);
        return {};
    }
    // A copy, so the hooks run below do not depend on the pointer FindClose returned.
    const AListZDen close = *z;
    ReportPeriod period;
    period.start = close.VremNach;
    period.end = close.VremZkr;
    // Bills are looked for in the history as well as the journal, because the close itself trimmed
    // the journal.
    const std::vector<AListKas> records = SelectPaidBills(ws.cashJournal, ws.history.history, period);
    return ProduceReport(ws, close, records, true, hooks);
}

// Repeats only the registrar's part of the last close, behind the same password as the close; the
// close row and the journal are not touched.
RepeatZOutcome RepeatZReport(Workstation& ws)
{
    // A Z report closes the registrar's shift for good: offered only after the close's failed.
    if (!ws.zReportPending || !ws.devices.registrar)
        return RepeatZOutcome::NotNeeded;
    if (!ws.CheckOperationPassword(ws.GuardOf(GuardedOperation::DayClose)))
        return RepeatZOutcome::Refused;
    if (!ws.prompter().AskYesNo(Tx(kTextRepeatZQuestion)))
        return RepeatZOutcome::Cancelled;
    DeviceContext ctx = DeviceContextOf(ws);
    if (!ws.devices.registrar->ZReport(ctx).done())
        return RepeatZOutcome::Failed;  // the registrar told its error; the offer stays
    // Cleared only after success, so another call returns NotNeeded and sends no second Z report.
    ws.zReportPending = false;
    ws.prompter().ShowNotice(Tx(kTextZReportDoneNotice), false);
    return RepeatZOutcome::Done;
}

}  // namespace tavlo
