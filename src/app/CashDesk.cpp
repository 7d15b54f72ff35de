/*
 * Handles cash put into and taken out of the till, the cash count, and clearing the cash journal
 * and history. Deposit and Withdraw share Move, which runs the checks and asks for the amount;
 * Record then stores the movement, logs it and sends it to the registrar or prints a slip. Till
 * totals come from the local journal, or in server mode from the database rows plus the journal
 * records the database does not have yet. A movement is stored before any device is used, so a
 * device failure never undoes it.
 */
#include "app/CashDesk.h"

#include "app/BillDesk.h"
#include "app/DeviceDesk.h"
#include "billing/Money.h"
#include "cash/CashMovementSlip.h"
#include "i18n/TextIds.h"
#include "i18n/Texts.h"
#include "platform/Guarded.h"
#include "storage/CashMovementTable.h"
#include "storage/FirebirdError.h"

namespace tavlo {

namespace {

using S = SettingId;

int EstablishmentOf(const Workstation& ws) { return static_cast<int>(ws.settings.integer(S::Value_IDZav)); }

void Beep(const Workstation& ws, const std::function<void()>& beep)
{
    if (beep && ws.settings.flag(S::IspolZvuk))
        beep();
}

// The registrar operation, else the slip; the record stays whatever the registrar says.
bool RegisterOrPrint(Workstation& ws, const AListKas& record, bool deposit)
{
    // Withdrawals are stored as negative sums, while the registrar takes a positive amount: a
    // record of -500 is sent as a withdrawal of 500.
    const double amount = deposit ? record.Sum_Itg : -record.Sum_Itg;
    // A registrar that is switched on but not open counts as none: the slip is printed instead.
    if (RegistrarInUse(ws)) {
        DeviceContext ctx = DeviceContextOf(ws);
        const DeviceOutcome o = deposit ? ws.devices.registrar->CashDeposit(amount, ctx)
                                        : ws.devices.registrar->CashWithdrawal(amount, ctx);
        return o.done();
    }
    // This path returns true whatever the printers did, so deviceFailed in the result speaks for
    // the registrar only.
    PrintCashMovementReceipt(ws, record);
    return true;
}

// Records a movement of `amount` (positive) with its log entry and its registrar operation or slip.
CashMoveResult Record(Workstation& ws, StartupSteps& steps, double amount, bool deposit)
{
    CashMoveResult result;
    result.amount = amount;
    const QString caption = Tx(deposit ? kTextDepositCaption : kTextKeypadWithdrawal);
    // The sign carries the direction in the stored record. The log below keeps the positive amount
    // and shows the direction by its code instead.
    const std::optional<AListKas> record = AddCashMovement(ws, steps, caption, deposit ? amount : -amount);
    // Stops here when nothing was stored, so a movement missing from the books is neither logged
    // nor sent to a device.
    if (!record) {
        ws.prompter().ShowNotice(Tx(kTextCashMoveNotStored), true);
        result.outcome = CashMoveOutcome::NotStored;
        return result;
    }
    ws.log().Write(deposit ? kLogCodeCashDeposit : kLogCodeCashWithdrawal, false, amount, MoneyText(amount, ws.settings),
                   QString());
    result.outcome = CashMoveOutcome::Recorded;
    result.deviceFailed = !RegisterOrPrint(ws, *record, deposit);
    return result;
}

// Checks run in a fixed order: permission, optional question, password, amount, and for
// withdrawals the cash in the till. Declining the question or cancelling the amount returns the
// result with its default outcome and no notice.
CashMoveResult Move(Workstation& ws, CashHost& host, bool deposit)
{
    CashMoveResult result;
    const Settings& s = ws.settings;
    // The cash page greys its buttons without the permission; the till itself refuses too.
    if (!s.flag(S::CheckBox_RazrIzyt_Deneg)) {
        ws.prompter().ShowNotice(Tx(kTextCashMovesNotAllowed), true);
        result.outcome = CashMoveOutcome::NotAllowed;
        return result;
    }
    if (s.flag(S::Pok_Predupr) &&
        !ws.prompter().AskYesNo(Tx(deposit ? kTextDepositQuestion : kTextWithdrawalQuestion) + Tx(kTextQuestionEnd)))
        return result;
    // Cash movements have no guard of their own here; they use the day close password rule, as do
    // ClearCash and ClearHistory.
    if (!ws.CheckOperationPassword(ws.GuardOf(GuardedOperation::DayClose))) {
        result.outcome = CashMoveOutcome::Refused;
        return result;
    }
    const QString title = Tx(deposit ? kTextDepositCaption : kTextKeypadWithdrawal);
    // A host without an askAmount callback is treated like a user who cancelled.
    const std::optional<QString> typed =
        host.askAmount ? host.askAmount(deposit, title, Tx(kTextSum) + QStringLiteral(": "), QStringLiteral("0")) : std::nullopt;
    if (!typed)
        return result;
    // The sign is kept: a negative amount is refused, not taken as its magnitude. Unreadable text
    // counts as nothing and is refused as an amount of 0.
    const double amount = RoundMoney(ParseNumber(*typed).value_or(0), s);
    result.amount = amount;
    // Tested after rounding, so with rounding to cents an entry of 0.004 becomes 0 and is refused.
    bool accepted = amount > 0;
    // Only withdrawals read the till, so a deposit does not depend on that read. The limit is the
    // cash part, not the total: with 1000 in cash and 1500 in total, 1000 may be taken out but
    // 1200 may not.
    if (accepted && !deposit) {
        const std::optional<CashSums> till = TillTotals(ws);
        if (!till) {
            ws.prompter().ShowNotice(Tx(kTextCashMoveNotStored), true);
            result.outcome = CashMoveOutcome::NotStored;
            return result;
        }
        accepted = amount <= till->cash;
    }
    if (!accepted) {
        ws.prompter().ShowNotice(Tx(deposit ? kTextBadDepositAmount : kTextBadWithdrawalAmount), true);
        result.outcome = CashMoveOutcome::BadAmount;
        return result;
    }
    return Record(ws, host.steps, amount, deposit);
}

}  // namespace

// Returns the database rows together with the local records still waiting to get there, kept apart
// so that no sale is counted twice. An empty optional means the till could not be read, which
// callers must not confuse with an empty till.
std::optional<ServerTill> ReadServerTill(Workstation& ws, bool withLines)
{
    if (ws.offline())
        return std::nullopt;
    const int establishment = EstablishmentOf(ws);
    try {
        ServerTill till;
        till.rows = ReadTillRows(ws.db.connection, establishment, ws.db.COMP, withLines);
        // Besides saving a query, this protects the front() call below, which needs at least one
        // record.
        if (ws.cashJournal.empty())
            return till;
        // Finds the oldest local record without relying on the journal's order; its time bounds
        // how far back the stored takings are read.
        DateTime since = ws.cashJournal.front().Dat;
        for (const AListKas& r : ws.cashJournal)
            since = std::min(since, r.Dat);
        const StoredTakings stored = ReadStoredTakings(ws.db.connection, establishment, ws.db.COMP, since);
        for (const AListKas& r : ws.cashJournal) {
            // A record that came with its row id this run is in the database; after a restart it
            // is known by its bill number and time, a movement by its time and amount.
            const bool inDatabase = r.ID > 0 || (IsCashMovement(r) ? stored.movements.count({r.Dat, r.Sum_Itg}) > 0
                                                                   : stored.bills.count({r.NChek, r.Dat}) > 0);
            if (!inDatabase)
                till.waiting.push_back(r);
        }
        return till;
    } catch (const FbError& e) {
        qWarning("the till was not read: %s", e.what());
        return std::nullopt;
    }
}

// Only server mode can fail here, when offline or on a database error. The local branch always
// yields sums, taken from the journal for the period that the recorded day closes define.
std::optional<CashSums> TillTotals(Workstation& ws)
{
    const int rounding = PriceRounding(ws.settings);
    if (ws.serverMode()) {
        const std::optional<ServerTill> till = ReadServerTill(ws, false);
        if (!till)
            return std::nullopt;
        return TillSums(till->rows, till->waiting, rounding);
    }
    return CashTotals(ws.cashJournal, CurrentCashPeriod(ws.cashJournal, ws.history.dayCloses, ws.SharedNow()), rounding);
}

// In server mode the database row is inserted first, and the local journal changes only after that
// worked. An empty result therefore means nothing was recorded locally, and the caller can simply
// report it.
std::optional<AListKas> AddCashMovement(Workstation& ws, StartupSteps& steps, const QString& caption, double signedAmount)
{
    AListKas record = MakeCashMovement(caption, signedAmount, ws.SharedNow());
    const bool server = ws.serverMode();
    if (server) {
        if (ws.offline())
            return std::nullopt;
        try {
            // The row id tells the close that the database has this movement.
            record.ID = InsertCashMovement(ws.db.connection, EstablishmentOf(ws), ws.db.COMP, record.Dat, signedAmount,
                                           caption);
        } catch (const FbError& e) {
            qWarning("InsertCashMovement failed: %s", e.what());
            return std::nullopt;
        }
    }
    ws.cashJournal.push_back(record);
    ws.HallDirty = true;
    Guarded("SaveHallState", [&] { steps.SaveHallState(ws); });
    // Only a workstation without the server keeps this history copy, and only when the setting
    // asks for it.
    if (!server && ws.settings.flag(S::CheckBox_IstorZakz)) {
        AListKas copy = record;
        // The lines are copied out because Porc is zeroed for the history alone; the record
        // already in the cash journal keeps its own values.
        std::vector<AListStolB> lines = record.PLStol.get();
        for (AListStolB& l : lines)
            l.Porc = 0;
        copy.PLStol = SharedLines(std::move(lines));
        ws.history.history.push_back(std::move(copy));
        ws.HistoryDirty = true;
        Guarded("SaveHistory", [&] { steps.SaveHistory(ws); });
    }
    return record;
}

// Movements use the hall's receipt template, never the delivery one.
void PrintCashMovementReceipt(Workstation& ws, const AListKas& record)
{
    const CashMovementSlip slip = BuildCashMovementSlip(record, ws.settings, ws.SharedNow());
    // Printed as a receipt; a printer that did not take it is named to the user there.
    PrintOnGuestPrinters(ws, LayOut(ReceiptTemplate(ws, false), slip.data));
}

CashMoveResult Deposit(Workstation& ws, CashHost& host) { return Move(ws, host, true); }

CashMoveResult Withdraw(Workstation& ws, CashHost& host) { return Move(ws, host, false); }

// Skips the permission, the question, the password and the comparison with the till, so the caller
// answers for them. The amount must be positive: Record negates it for storage, and a negative one
// would be stored as a deposit-like positive sum.
CashMoveResult WithdrawWithoutChecks(Workstation& ws, StartupSteps& steps, double amount)
{
    return Record(ws, steps, RoundMoney(amount, ws.settings), false);
}

QString CashCountText(const CashSums& sums, const Settings& s)
{
    const QString indent(15, QLatin1Char(' '));
    const QString currency = s.text(S::Edit_Dob_DE);
    auto line = [&](int caption, double value) {
        return indent + Tx(caption) + QStringLiteral("  ") + MoneyText(value, s) + QLatin1Char(' ') + currency;
    };
    QString text = line(kTextCashIs, sums.total);
    if (s.flag(S::CheckBox_IspSposOpl))
        text += QStringLiteral("\n\n") + line(kTextCashPart, sums.cash);
    // Prepayments below one cent are left out, so a rounding remainder does not produce a line of
    // its own.
    if (sums.prepayments >= 0.01)
        text += QStringLiteral("\n\n") + line(kTextPrepaymentBonus, sums.prepayments);
    return text;
}

// Totals are read before the registrar is asked, so a failed read causes no X report. A failed X
// report in turn ends the count without showing the sums.
bool CashCount(Workstation& ws, CashHost& host)
{
    const std::optional<CashSums> sums = TillTotals(ws);
    if (!sums) {
        ws.prompter().ShowNotice(Tx(kTextCashNotCounted), true);
        return false;
    }
    if (RegistrarInUse(ws)) {
        DeviceContext ctx = DeviceContextOf(ws);
        if (!ws.devices.registrar->XReport(ctx).done())
            return false;
    }
    const QString text = CashCountText(*sums, ws.settings);
    Beep(ws, host.beep);
    if (host.showMessage)
        host.showMessage(Tx(kTextCashTitle), text);
    else
        ws.prompter().ShowNotice(text, false);
    Beep(ws, host.beep);
    return true;
}

// Empties only the cash journal; the history and its day closes stay. Both the password and the
// confirmation come before anything changes.
bool ClearCash(Workstation& ws, CashHost& host)
{
    if (!ws.CheckOperationPassword(ws.GuardOf(GuardedOperation::DayClose)))
        return false;
    if (!ws.prompter().AskYesNo(Tx(kTextClearCashQuestion)))
        return false;
    ws.cashJournal.clear();
    ws.HallDirty = true;
    Guarded("SaveHallState", [&] { host.steps.SaveHallState(ws); });
    Beep(ws, host.beep);
    ws.log().Write(kLogCodeCashCleared, false, 0, QString(), QString());
    return true;
}

bool ClearHistory(Workstation& ws, CashHost& host)
{
    if (!ws.CheckOperationPassword(ws.GuardOf(GuardedOperation::DayClose)))
        return false;
    if (!ws.prompter().AskYesNo(Tx(kTextClearHistoryQuestion)))
        return false;
    ws.history.history.clear();
    // Outside server mode TillTotals derives the current cash period from these closes, so after
    // this it works from an empty list.
    ws.history.dayCloses.clear();
    ws.HistoryDirty = true;
    Guarded("SaveHistory", [&] { host.steps.SaveHistory(ws); });
    Beep(ws, host.beep);
    ws.log().Write(kLogCodeHistoryCleared, false, 0, QString(), QString());
    return true;
}

}  // namespace tavlo
