#include "app/PayDesk.h"

#include "app/BillDesk.h"
#include "app/DeviceDesk.h"
#include "app/SyncDesk.h"
#include "devices/CardPayment.h"
#include "devices/CustomerDisplayDevice.h"
#include "documents/Layout.h"
#include "i18n/TextIds.h"
#include "i18n/Texts.h"
#include "kitchen/KitchenDispatch.h"
#include "kitchen/KitchenTickets.h"
#include "orders/FiscalReceipt.h"
#include "platform/Guarded.h"
#include "receipts/Receipt.h"

namespace tavlo {

namespace {

using S = SettingId;

void ShowOnDisplay(Workstation& ws, const QString& line1, const QString& line2)
{
    if (ws.settings.flag(S::Check_IspDispPok) && ws.customerDisplay)
        ws.customerDisplay->Show(line1, line2);
}

bool CardOnTerminal(const Workstation& ws, double card)
{
    return card >= 0.01 && TerminalInUse(ws);
}

// The card authorisation on the terminal in use; true when the terminal took it.
bool AuthorizeCardPart(Workstation& ws, double card, CardOperation op)
{
    const Settings& s = ws.settings;
    DeviceContext ctx = DeviceContextOf(ws);
    const DeviceOutcome o = AuthorizeCard(*ws.devices.terminal, card, op, s.text(S::Edit_KodVal), ctx);
    // Any outcome other than Refused or Unreachable counts as taken, and the payment goes on.
    return o.kind != DeviceOutcome::Kind::Refused && o.kind != DeviceOutcome::Kind::Unreachable;
}

void PrintPaymentReceipt(Workstation& ws, const PaymentDraft& d, int table)
{
    ReceiptInput in;
    in.slot = &d.slot;
    in.table = &ws.hall[table];
    in.tableIndex = table;
    in.title = Tx(kTextBillNumber);
    in.cards = &ws.refs.AListKlSkid;
    in.serverMode = ws.serverMode();
    const Receipt receipt = BuildReceipt(in, ws.settings);
    if (PrintOnGuestPrinters(ws, LayOut(ReceiptTemplate(ws, d.slot.ID_Dost != 0), receipt.data)).printed > 0)
        ws.log().Write(kLogCodeBillPrinted, true, receipt.toPay, Tx(kTextNumberSign) + QString::number(d.slot.NChek),
                       MoneyText(receipt.toPay, ws.settings));
}

void RegisterFiscalSale(Workstation& ws, const PaymentDraft& d, int table)
{
    const Settings& s = ws.settings;
    if (!RegistrarInUse(ws) || !d.fiscal)
        return;
    FiscalPaymentFacts facts;
    facts.tableName = TicketTableText(s, table, ws.hall[table]);
    facts.amountToPay = d.amountToPay;
    facts.cash = d.cash;
    facts.contact = d.contact;
    facts.paidAt = d.paidAt;
    const std::optional<FiscalSale> sale = BuildFiscalSale(d.slot, d.amounts, s, facts);
    if (!sale)
        return;
    DeviceContext ctx = DeviceContextOf(ws);
    // A registrar error is reported by the device layer (log 71); the payment stands.
    ws.devices.registrar->Sale(*sale, ctx);
}

// What the order row keeps of the payment: the money taken, who took it, and the amounts as this
// payment reckoned them.
PaidAmounts PaidAmountsOf(const Workstation& ws, const PaymentDraft& d)
{
    PaidAmounts p;
    p.cash = d.cash;
    p.change = d.change;
    p.payer = ws.db.COMP;
    p.gross = d.amounts.gross;
    p.discountPercent = d.slot.Skidka;
    p.discount = d.amounts.discount;
    p.service = d.amounts.service;
    p.total = d.amounts.due;
    p.advance = d.slot.Avans;
    return p;
}

// The slot that becomes current after the table's paid slot was emptied: the first with lines.
int FirstSlotWithLines(const AListStolK& t)
{
    for (int i = 0; i < kSlotCount; ++i)
        if (!t.PLStol[static_cast<std::size_t>(i)].empty())
            return i;
    // With all slots empty the first one, index 0, becomes current.
    return 0;
}

}  // namespace

PayResult PayOrder(Workstation& ws, int table, int slotIndex, OrderPickers pickers, StartupSteps& steps,
                   const PayHooks& hooks)
{
    PayResult result;
    Settings& s = ws.settings;
    const int rounding = PriceRounding(s);

    // 1. The payment protection.
    if (!ws.CheckOperationPassword(ws.GuardOf(GuardedOperation::PayOrder))) {
        result.outcome = PayOutcome::Refused;
        return result;
    }
    // 2. What other workstations did to the order comes in first.
    if (ws.serverMode())
        RunSyncPass(ws);
    AListStol& slot = ws.hall[table].PLStol[slotIndex];

    // 3. The staff member the journal names.
    PaymentStaff staff;
    if (s.flag(S::Panel_IspDanBO)) {
        const auto& list = ws.refs.AListOB;
        if (pickers.staff < 0 || pickers.staff >= static_cast<int>(list.size())) {
            ws.prompter().ShowNotice(Tx(kTextNameStaff), false);
            result.outcome = PayOutcome::Refused;
            return result;
        }
        const AListOB& member = list[static_cast<std::size_t>(pickers.staff)];
        staff = PaymentStaff{true, member.Naim_OB, member.Otvets, member.ID};
    }
    // 4. Nothing to pay.
    if (slot.empty()) {
        if (ws.serverMode())
            RunSyncPass(ws);
        return result;
    }

    // 5.–9. The amounts, on a copy of the slot.
    PaymentDraft draft = StartPayment(slot, s, ws.SharedNow());
    if (hooks.discountCard) {
        hooks.discountCard(draft);
        RecomputePayment(draft, s);
    }
    ShowOnDisplay(ws, CaptionAmountLine(Tx(kTextDishCount) + QLatin1Char(':'), static_cast<double>(draft.slot.PLStol.size()), kRoundUnits),
                  CaptionAmountLine(Tx(kTextTotal) + QLatin1Char(':'), draft.amounts.due, rounding));
    result.due = draft.amounts.due;
    result.toPay = draft.amountToPay;

    std::optional<PaymentChoice> previous;
    const bool withDialog = s.flag(S::CheckBox_IspSposOpl) && draft.amountToPay > 0 && hooks.choose;
    bool printReceipt = false;
    for (;;) {
        // 10. The payment dialog.
        if (withDialog) {
            const std::optional<PaymentChoice> choice = hooks.choose(draft, previous);
            if (!choice) {
                result.outcome = PayOutcome::Cancelled;
                return result;
            }
            previous = choice;
            draft.cash = choice->tender.cash;
            draft.change = choice->tender.change;
            draft.fiscal = choice->fiscal || !RegistrarInUse(ws);
            draft.contact = CleanContact(choice->contact);
        }
        const double card = draft.cardPart(rounding);

        // 11.–12.
        ShowOnDisplay(ws, draft.cash >= 0.01 ? Tx(kTextCash) : Tx(kTextCashless),
                      CaptionAmountLine(Tx(kTextChangeGiven), draft.change, rounding));
        draft.slot.Nalich = draft.cash;
        draft.slot.Sdacha = draft.change;
        draft.slot.DAT_IZM = draft.paidAt;

        // 13. The receipt question; Cancel leaves everything as it was. Copies 0 print nothing.
        printReceipt = s.flag(S::CheckBox_ChekOplatZal) && BillsEnabled(s);
        if (ReceiptQuestionNeeded(draft, s)) {
            // With the bill printed the question only comes for the change: it says so.
            const Answer a = ws.prompter().AskYesNoCancel(
                Tx(draft.slot.BPChek ? kTextPrintReceiptWithChange : kTextPrintReceiptBeforePayment));
            if (a == Answer::Cancel) {
                result.outcome = PayOutcome::Cancelled;
                return result;
            }
            printReceipt = printReceipt || a == Answer::Yes;
        }
        // Without a registrar the receipt has its own password, asked before anything is taken.
        if (printReceipt && !RegistrarInUse(ws)) {
            GuardFacts facts;
            facts.billPrintedBefore = draft.slot.BPChekR;
            if (!ws.CheckOperationPassword(ws.GuardOf(GuardedOperation::PrintBill, facts))) {
                result.outcome = PayOutcome::Refused;
                return result;
            }
        }

        // The point of no return: the order is closed where it is shared, and the card charged
        // inside that same transaction.
        bool authorized = false;
        bool cardRefused = false;
        auto charge = [&] {
            if (!CardOnTerminal(ws, card))
                return true;
            authorized = AuthorizeCardPart(ws, card, CardOperation::Sale);
            cardRefused = !authorized;
            return authorized;
        };
        CloseResult closed = CloseResult::NotInDatabase;
        if (ws.serverMode()) {
            ClosePayment payment;
            payment.amounts = PaidAmountsOf(ws, draft);
            // The row and the journal record carry the same time: the till tells them apart from
            // a payment the database never took, also after a restart.
            payment.paidAt = draft.paidAt;
            payment.beforeCommit = charge;
            closed = CloseSlotOrder(ws, table, slotIndex, CloseKind::Paid, &payment);
        }
        if (closed == CloseResult::NotInDatabase && !charge())
            closed = CloseResult::Cancelled;
        if (closed == CloseResult::Cancelled && cardRefused && withDialog)
            continue;  // back to the dialog; nothing was taken
        if (closed == CloseResult::Closed || closed == CloseResult::NotInDatabase)
            break;
        // Not closed: nothing is recorded, and a card charged meanwhile is given back.
        if (authorized) {
            if (AuthorizeCardPart(ws, card, CardOperation::Refund))
                ws.prompter().ShowNotice(Tx(kTextCardPaymentReversed), true);
            else
                ws.prompter().ShowNotice(Tx(kTextCardReversalFailed).arg(MoneyText(card, s)), true);
        }
        if (closed == CloseResult::ClosedElsewhere) {
            ws.prompter().ShowNotice(Tx(kTextPaidElsewhere), true);
            result.outcome = PayOutcome::PaidElsewhere;
            RunSyncPass(ws);
        } else if (closed == CloseResult::Cancelled) {
            result.outcome = PayOutcome::Cancelled;
        } else if (slot.PLStol != draft.slot.PLStol) {
            // Another workstation changed the order meanwhile; its version is now on screen.
            ws.prompter().ShowNotice(Tx(kTextOrderChangedElsewhere), true);
            result.outcome = PayOutcome::NotClosed;
        } else {
            ws.prompter().ShowNotice(Tx(kTextPaymentNotClosed), true);
            result.outcome = PayOutcome::NotClosed;
        }
        return result;
    }

    // Committed: the slot takes the payment's values over.
    draft.slot.IDZAK = slot.IDZAK;
    slot.Avans = draft.slot.Avans;
    slot.Skidka = draft.slot.Skidka;
    slot.Nalich = draft.cash;
    slot.Sdacha = draft.change;
    slot.DAT_IZM = draft.paidAt;
    if (draft.card) {
        for (AListKlSkid& c : ws.refs.AListKlSkid)
            if (c.ID == draft.card->ID)
                c = *draft.card;
    }
    ws.SettingsDirty = true;

    // 14. The fiscal receipt and the guest's receipt.
    RegisterFiscalSale(ws, draft, table);
    if (printReceipt)
        PrintPaymentReceipt(ws, draft, table);

    // 15.
    slot.BPChek = true;
    draft.slot.BPChek = true;
    if (s.flag(S::CheckBox_ChekOplatKuh)) {
        KitchenContext kc = KitchenContextOf(ws, pickers);
        Guarded("SendOrderToKitchen", [&] { SendOrderToKitchen(kc, table, slotIndex); });
    }

    // 16. The journal record takes the slot's lines; the history keeps a copy.
    AListKas record = PaymentRecord(draft, table, staff, ws.serverMode(), std::move(slot.PLStol));
    slot.PLStol = {};
    ws.cashJournal.push_back(record);
    if (!ws.serverMode() && s.flag(S::CheckBox_IstorZakz)) {
        ws.history.history.push_back(HistoryCopy(record));
        ws.HistoryDirty = true;
        Guarded("SaveHistory", [&] { steps.SaveHistory(ws); });
    }

    // 17.
    ws.log().Write(kLogCodePaid, true, draft.amounts.due, Tx(kTextNumberSign) + QString::number(record.NChek),
                   ws.serverMode() ? QString() : MoneyText(draft.amounts.due, s));

    // 18.–20. The slot is free again.
    ClearOrderSlot(slot, false, true, s);
    if (s.flag(S::CheckBox_PoslNadpB) && !s.text(S::Edit_PoslNadp).isEmpty()) {
        const QStringList parts = s.text(S::Edit_PoslNadp).split(QLatin1Char('\r'));
        ShowOnDisplay(ws, parts.value(0).remove(QLatin1Char('\n')), parts.value(1).remove(QLatin1Char('\n')));
    }
    ws.HallDirty = true;
    Guarded("SaveHallState", [&] { steps.SaveHallState(ws); });
    AListStolK& t = ws.hall[table];
    t.PozZak = static_cast<std::uint8_t>(FirstSlotWithLines(t));
    if (ws.CurrentTable == table && ws.CurrentSlot == slotIndex)
        ws.CurrentSlot = t.PozZak;

    // The change stays in sight once the payment dialog has closed.
    if (draft.change >= 0.01)
        ws.prompter().ShowNotice(Tx(kTextChangeToGive).arg(MoneyText(draft.change, s) + CurrencySuffix(s)), false);

    // 21. The receipt by mail.
    if (hooks.receiptMail)
        hooks.receiptMail(draft, record);

    // 22.
    Guarded("SaveSettings", [&] { steps.SaveSettings(ws); });
    if (ws.serverMode())
        RunSyncPass(ws);

    result.outcome = PayOutcome::Paid;
    result.cash = draft.cash;
    result.card = draft.cardPart(rounding);
    result.change = draft.change;
    result.bill = record.NChek;
    return result;
}

}  // namespace tavlo
