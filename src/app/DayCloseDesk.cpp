/*
 * Closes the cash day of a workstation and reproduces the report of a close made earlier. CloseDay
 * goes through its checks and questions first, then sums up the cash journal, records the close in
 * the history, trims the journal, saves the hall and the settings, and finally produces the
 * report, the Z report and the mail. The summary and a copy of the closed journal records are
 * passed along that chain, so each output describes the same close. ShowEarlierClose enters at the
 * report step with a stored close and bills selected for its period. In server mode the closed
 * shifts are read from the database and the new close is inserted there as well.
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

// CloseDay reports steps 1 to 5 as literal numbers and the last one through this constant, so
// adding a step means changing both.
constexpr int kCloseSteps = 6;

// The time is a fraction of a day: 0.25 is 06:00, and the fallback 10/24 is 10:00. The accepted
// range is 0 up to but not including 1.
DateTime OpeningTime(const Settings& s)
{
    double open = s.number(S::TimeEdit_NachRab);
    // The finiteness test is needed because NaN compares false in both range tests and would
    // otherwise be returned.
    if (!std::isfinite(open) || open < 0 || open >= 1)
        open = 10.0 / 24.0;
    return open;
}

bool AnyOpenOrder(const Workstation& ws)
{
    // The scan covers every table and slot of the hall in memory and ends at the first slot
    // holding a line.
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
    // Only a real write clears the dirty flag. A result that is neither Saved nor Failed still
    // returns true but leaves the flag as it was.
    if (r == SaveResult::Saved)
        ws.HistoryDirty = false;
    return r != SaveResult::Failed;
}

// Spreadsheet or template report of a close; returns the spreadsheet path (empty for none).
QString ProduceReport(Workstation& ws, const AListZDen& z, const std::vector<AListKas>& records, bool copy,
                      DayCloseHooks& hooks)
{
    const Settings& s = ws.settings;
    const int rounding = PriceRounding(s);
    const bool staffOn = s.flag(S::Panel_IspDanBO) && !ws.refs.AListOB.empty();
    // Deletions come from the local history, limited to the period of this close; in server mode
    // the list stays empty.
    const std::vector<AListUdalBl> deleted =
        ws.serverMode() ? std::vector<AListUdalBl>{} : DeletedInPeriod(ws.history.deleted, z.VremNach, z.VremZkr);
    // The value 1 selects the template report; any other value gives the spreadsheet.
    const bool templateReport = s.integer(S::RadioBox_ZK) == 1;
    if (!templateReport) {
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
        const SheetResult r = WriteDayCloseSheet(in, hooks.sheetPlace);
        // A failed write returns an empty path, which MailSheet takes as nothing to send, so the
        // close goes on without a mail.
        if (!r.ok) {
            ws.prompter().ShowNotice(Tx(kTextSaveFailed), true);
            return {};
        }
        if (hooks.showSheet)
            hooks.showSheet(r.path);
        return r.path;
    }
    if (!hooks.renderer)
        return {};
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
    // The lookup stays an empty function unless the setting turns it on. Once set, an id that
    // matches no entry gives an empty name.
    std::function<QString(std::int32_t)> stations;
    if (s.flag(S::Panel_SpisKuh))
        stations = [&ws](std::int32_t id) {
            for (const AListKuh& k : ws.refs.AListKuh)
                if (k.ID == id)
                    return k.Povar;
            return QString();
        };
    // This works from the dish totals, so in.dishes has to be filled before it.
    in.responsibilities = ResponsibilitySales(in.dishes, rounding, stations);
    if (staffOn)
        in.staff = StaffSales(records, rounding);
    in.deleted = deleted;
    in.rounding = rounding;
    in.currencySuffix = CurrencySuffix(s);
    // The template report goes to the screen and yields no file; the empty path returned below
    // means that no mail follows it.
    DeliverReport(DayCloseReport(in), ReportTarget::Screen, QString(), *hooks.renderer);
    return {};
}

void MailSheet(Workstation& ws, const AListZDen& z, const QString& path, DayCloseHooks& hooks, DayCloseResult& result)
{
    const Settings& s = ws.settings;
    const QString to = s.text(S::Edit_OtchMail).trimmed();
    // The address is measured after trimming, and fewer than six characters count as no address:
    // five are skipped, six go through. The file must also still exist at this point.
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
    if (!hooks.mailCaFile.isEmpty())
        server.caFile = hooks.mailCaFile;
    // The outcome may arrive after this function has returned, so the lambda holds a pointer to
    // the workstation and its own copy of the day text, not references to locals. The workstation
    // has to outlive a mail still under way.
    Workstation* w = &ws;
    auto logOutcome = [w, dayShift](const MailResult& r) {
        // A skipped mail writes no log entry; the other outcomes write either the sent or the
        // not-sent one.
        if (r.sent())
            w->log().Write(kLogCloseMailSent, false, 0, dayShift, QString());
        else if (r.outcome != MailOutcome::Skipped)
            w->log().Write(kLogCloseMailNotSent, false, 0, dayShift, QString());
    };
    if (hooks.mailContext) {
        result.mailStarted = true;
        // The callback is copied because the caller's hooks may be gone by the time the worker
        // reports.
        auto done = hooks.mailDone;
        SendEstablishmentMailAsync(server, s, req, ws.prompter(), hooks.mailContext,
                                   [logOutcome, done](const MailResult& r) {
                                       logOutcome(r);
                                       if (done)
                                           done(r);
                                   });
        return;
    }
    // Without a context object the call waits, so result.mail is filled only on this path; the
    // other path sets just mailStarted.
    const MailResult r = SendEstablishmentMail(server, s, req, &ws.prompter());
    logOutcome(r);
    result.mail = r;
    if (hooks.mailDone)
        hooks.mailDone(r);
}

}  // namespace

QString CheckDayCloseChoice(Workstation& ws, const DayCloseChoice& choice)
{
    std::vector<ClosedShift> closed;
    if (ws.serverMode()) {
        try {
            closed = LoadClosedShifts(ws.db.connection, ws.db.COMP);
        } catch (const FbError&) {
            // The server did not answer: the closes of this run still stand in the way of a repeat.
            closed = ClosedShiftsOf(ws.history.dayCloses);
        }
    } else {
        closed = ClosedShiftsOf(ws.history.dayCloses);
    }
    // The cash day and shift are tested before the name, so when both are wrong the user sees the
    // date message first.
    const QString message = CloseDateMessage(CheckCloseDate(closed, choice.cashDay, choice.shift));
    if (!message.isEmpty())
        return message;
    if (choice.name.trimmed().isEmpty())
        return Tx(kTextNoCloserName);
    return {};
}

DayCloseResult CloseDay(Workstation& ws, StartupSteps& steps, DayCloseHooks& hooks)
{
    DayCloseResult result;
    Settings& s = ws.settings;
    const bool server = ws.serverMode();
    const int rounding = PriceRounding(s);
    auto progress = [&](int done) {
        if (hooks.progress)
            hooks.progress(done, kCloseSteps);
    };

    if (!ws.CheckOperationPassword(ws.GuardOf(GuardedOperation::DayClose))) {
        result.outcome = DayCloseOutcome::PasswordRefused;
        return result;
    }
    // The open-order check looks at the hall in memory and applies only outside server mode.
    if (s.flag(S::CheckBox_ZaprZDpOZ) && !server && AnyOpenOrder(ws)) {
        ws.prompter().ShowNotice(Tx(kTextDayCloseOpenOrders), true);
        result.outcome = DayCloseOutcome::OpenOrders;
        return result;
    }
    if (!ws.prompter().AskYesNo(Tx(kTextDayCloseConfirm))) {
        result.outcome = DayCloseOutcome::NotConfirmed;
        return result;
    }
    DateTime now = ws.SharedNow();
    // This must be worked out before the new close joins dayCloses, because the start of the
    // period is derived from that list.
    const DateTime periodStart = ReportPeriodStart(ws.history.dayCloses, now, OpeningTime(s));
    if (ws.cashJournal.empty() && s.flag(S::CheckBox_ZaprZakPustKas)) {
        ws.prompter().ShowNotice(Tx(kTextCloseCashEmpty), true);
        result.outcome = DayCloseOutcome::EmptyTill;
        return result;
    }
    if (!server && s.flag(S::Check_NapomPerdZD)) {
        const CashPeriod journal = CloseJournalPeriod(ws.cashJournal, ws.history.dayCloses, now, server);
        const double deposited = DepositedAmount(ws.cashJournal, journal, now, rounding);
        // Amounts under 0.01 count as nothing deposited: 0.004 raises no question, 0.01 does.
        if (deposited >= 0.01 &&
            ws.prompter().AskYesNo(Tx(kTextDepositedAmount) + QStringLiteral("  ") + MoneyText(deposited, rounding) +
                                   CurrencySuffix(s) + QStringLiteral(".  ") + Tx(kTextWithdrawBeforeClose) +
                                   QStringLiteral(" ?"))) {
            // The withdrawal is made before the dialog opens, so cancelling the dialog afterwards
            // does not take it back.
            const double amount = RoundMoney(deposited, rounding);
            if (hooks.withdraw)
                hooks.withdraw(amount);
            else
                WithdrawWithoutChecks(ws, steps, amount);
        }
    }

    const std::int32_t today = static_cast<std::int32_t>(WholeDay(now));
    std::optional<DayCloseChoice> choice;
    // With no dialog hook set, the choice stays empty and the close ends as DialogCancelled. The
    // check is passed in so that the dialog can test a choice while it is still open.
    if (hooks.dialog)
        choice = hooks.dialog(today, [&ws](const DayCloseChoice& c) { return CheckDayCloseChoice(ws, c); });
    if (!choice) {
        result.outcome = DayCloseOutcome::DialogCancelled;
        return result;
    }
    // The name is tested again here because nothing forces the dialog to run the check it was
    // given.
    choice->name = choice->name.trimmed();
    if (choice->name.isEmpty()) {
        ws.prompter().ShowNotice(Tx(kTextNoCloserName), true);
        result.outcome = DayCloseOutcome::NoName;
        return result;
    }

    // From here on the close is made; nothing after it is undone.
    progress(1);
    // The dialog may have been open for a while, so the time is read again. The journal period,
    // the summary and the closing time all use this one instant, and a withdrawal made above is
    // already in the journal they read.
    now = ws.SharedNow();
    const CashPeriod journalPeriod = CloseJournalPeriod(ws.cashJournal, ws.history.dayCloses, now, server);
    AListZDen z = BuildDaySummary(ws.cashJournal, journalPeriod, now, rounding);
    z.ID = 0;
    z.Zakril = choice->name;
    z.KasDen = choice->cashDay;
    z.Smena = static_cast<std::uint8_t>(choice->shift);
    z.VremNach = periodStart;
    z.VremZkr = now;
    // The records are copied now because the journal is trimmed before the report is produced.
    std::vector<AListKas> closedRecords;
    for (const AListKas& r : ws.cashJournal)
        if (journalPeriod.contains(r.Dat, now))
            closedRecords.push_back(r);
    // The close must be in the history before SaveHistoryFile runs, since that writes this same
    // history.
    ws.history.dayCloses.push_back(z);
    ws.HistoryDirty = true;
    if (server) {
        try {
            InsertDayCloseRow(ws.db.connection, ws.db.COMP, static_cast<int>(s.integer(S::Value_IDZav)), z);
        } catch (const FbError&) {
            // A failed insert only shows a notice; the close stays in the local history and the
            // remaining steps still run.
            ws.prompter().ShowNotice(Tx(kTextSaveFailed), true);
        }
    }
    progress(2);

    if (hooks.status)
        hooks.status(Tx(kTextCashCloseBar));
    result.historySaved = SaveHistoryFile(ws);
    if (result.historySaved) {
        // The same period and instant that chose the summary's records decide what leaves the
        // journal, so both sides agree on what was closed.
        ws.cashJournal = JournalAfterClose(ws.cashJournal, journalPeriod, now);
    } else {
        // The journal is the only other copy of these takings: it stays until a close is recorded.
        ws.prompter().ShowNotice(Tx(kTextCloseHistoryNotSaved), true);
    }
    ws.HallDirty = true;
    steps.SaveHallState(ws);
    // The bill counter goes back to 0 before the settings are saved, so the saved settings already
    // hold the reset.
    if (s.flag(S::Check_NNomChetaZK))
        s.setInteger(S::SpinEdit_NomCheta, 0);
    steps.SaveSettings(ws);
    ws.log().Write(kLogDayClose, false, z.ID, CashDayShiftText(z.KasDen, z.Smena), QString());
    progress(3);

    result.sheetPath = ProduceReport(ws, z, closedRecords, false, hooks);
    progress(4);

    if (s.flag(S::Check_IspFisReg) && ws.devices.registrar) {
        DeviceContext ctx = DeviceContextOf(ws);
        const DeviceOutcome o = ws.devices.registrar->ZReport(ctx);
        // The registrar reported its error itself; the close stands and waits for a repeat.
        if (o.kind != DeviceOutcome::Kind::Done && o.kind != DeviceOutcome::Kind::Skipped)
            result.zReportFailed = true;
    }
    progress(5);
    // A failed Z report holds the mail back, but the spreadsheet path is still returned in the
    // result. A skipped Z report does not hold it back.
    if (!result.zReportFailed)
        MailSheet(ws, z, result.sheetPath, hooks, result);
    progress(kCloseSteps);
    result.close = z;
    result.outcome = DayCloseOutcome::Closed;
    return result;
}

QString ShowEarlierClose(Workstation& ws, std::int32_t cashDay, int shift, DayCloseHooks& hooks)
{
    // In server mode no stored close is looked up, so the call ends with the notice that there is
    // no such closed day.
    const AListZDen* z = ws.serverMode() ? nullptr : FindClose(ws.history.dayCloses, cashDay, shift);
    if (!z) {
        ws.prompter().ShowNotice(Tx(kTextNoSuchClosedDay), true);
        return {};
    }
    const AListZDen close = *z;
    ReportPeriod period;
    period.start = close.VremNach;
    period.end = close.VremZkr;
    // Bills are searched in both the journal and the history, because a saved close replaces the
    // journal with what is left after it.
    const std::vector<AListKas> records = SelectPaidBills(ws.cashJournal, ws.history.history, period);
    return ProduceReport(ws, close, records, true, hooks);
}

DeviceOutcome RepeatZReport(Workstation& ws)
{
    // Having no registrar is reported as Skipped, an outcome CloseDay does not count as a failure
    // either.
    if (!ws.devices.registrar) {
        DeviceOutcome o;
        o.kind = DeviceOutcome::Kind::Skipped;
        return o;
    }
    DeviceContext ctx = DeviceContextOf(ws);
    return ws.devices.registrar->ZReport(ctx);
}

}  // namespace tavlo
