/*
 * Prints a guest's bill from an order slot and offers the template and printer steps for other
 * receipts too. PrintBill first passes the password, staff and guest checks, then stamps the slot,
 * saves it in server mode, assigns the bill number, builds and lays out the receipt and hands it
 * to the guest printers. The slot in ws.hall is edited in place along the way, so an early return
 * keeps what was already written to it. Only a bill that at least one printer took is logged and
 * flagged as printed.
 */
#include "app/BillDesk.h"

#include "app/DeviceDesk.h"
#include "app/SyncDesk.h"
#include "billing/BillNumber.h"
#include "documents/DocumentPrint.h"
#include "documents/TemplateStore.h"
#include "i18n/TextIds.h"
#include "i18n/Texts.h"
#include "receipts/Receipt.h"

#include <QFileInfo>

namespace tavlo {

namespace {
using S = SettingId;
}  // namespace

// Clearing the setting first matters: the text is read again below, so a file that is gone reaches
// ChooseTemplate as an empty name, with the built-in receipt as the fallback. SettingsDirty marks
// the dropped name as a change to the settings.
Template ReceiptTemplate(Workstation& ws, bool delivery)
{
    const S setting = delivery ? S::EditF_Dost : S::EditF_Kl;
    const QString file = ws.settings.text(setting);
    const QString path = TemplateFilePath(ws.programFolder(), file);
    if (!file.isEmpty() && (path.isEmpty() || !QFileInfo::exists(path))) {
        ws.settings.setText(setting, QString());
        ws.SettingsDirty = true;
    }
    const char* builtIn = delivery ? builtin::kDeliveryReceipt : builtin::kReceipt;
    // While simulators stand in for the devices no paper passes for a fiscal receipt.
    return WithNotice(ChooseTemplate(ws.programFolder(), ws.settings.text(setting), QString::fromLatin1(builtIn)).tpl,
                      TrainingMark(ws));
}

// Tries both printers independently, so one failure does not stop the other. The result counts
// printers, not copies: two printers with three copies each give printed = 2. With bills disabled
// it returns 0 printed and no failures, without a notice.
GuestPrintResult PrintOnGuestPrinters(Workstation& ws, const LaidOutDocument& doc)
{
    const Settings& s = ws.settings;
    GuestPrintResult r;
    if (!BillsEnabled(s))
        return r;
    const int copies = static_cast<int>(s.integer(S::SpinEdit_KolCopChek));
    for (const auto& [flag, printer] : {std::pair{S::CheckBox_COb, S::Button_PrinterOb}, std::pair{S::CheckBox_COb2, S::Button_PrinterOb2}}) {
        if (!s.flag(flag))
            continue;
        // A blank or whitespace-only printer name means the system's default queue; if there is
        // none either, the attempt becomes a failure with its own reason instead of a print call.
        const QString queue = s.text(printer).trimmed().isEmpty() ? DefaultPrinterQueue() : s.text(printer).trimmed();
        const PrintOutcome o = queue.isEmpty() ? PrintOutcome{false, QString(), Tx(kTextNoPrinterChosen)}
                                               : PrintDocument(doc, queue, copies);
        if (o.ok)
            ++r.printed;
        else
            r.failures << Tx(kTextTicketPrinterFailed).arg(o.printer.isEmpty() ? Tx(kTextNoPrinterChosen) : o.printer, o.reason);
    }
    // One notice covers all failures, and it appears even when the other printer succeeded.
    if (!r.failures.isEmpty())
        ws.prompter().ShowNotice(Tx(kTextBillNotPrinted).arg(r.failures.join(QLatin1Char('\n'))), true);
    // Slow receipt printers get their pause before the next job.
    const int pause = static_cast<int>(s.integer(S::SpinEdit_PausMChek));
    // Values up to 50 are ignored, and the pause comes once after both printers, only if something
    // was printed.
    if (r.printed > 0 && pause > 50)
        PausePrinting(ws, pause);
    return r;
}

BillPrintResult PrintBill(Workstation& ws, int table, int slotIndex, OrderPickers pickers, std::function<void()> beep)
{
    BillPrintResult result;
    AListStol& slot = ws.hall[table].PLStol[slotIndex];
    Settings& s = ws.settings;
    GuardFacts facts;
    // Lets the password rule tell a reprint from a first print; BPChekR is set at the end of a
    // successful print.
    facts.billPrintedBefore = slot.BPChekR;
    if (!ws.CheckOperationPassword(ws.GuardOf(GuardedOperation::PrintBill, facts))) {
        result.outcome = BillPrintOutcome::Refused;
        return result;
    }
    // The password comes before this test, so an empty order may still ask for it before ending as
    // Nothing.
    if (slot.empty())
        return result;
    if (beep && s.flag(S::IspolZvuk))
        beep();

    // The staff member and the guest count first: a refused print consumes no bill number.
    if (s.flag(S::Panel_IspDanBO)) {
        const auto& staff = ws.refs.AListOB;
        const bool picked = pickers.staff >= 0 && pickers.staff < static_cast<int>(staff.size());
        // Without a valid pick, a name already in the slot is enough and stays as it is; only when
        // both are missing is the print refused.
        if (!picked && slot.Naim_OB.trimmed().isEmpty()) {
            ws.prompter().ShowNotice(Tx(kTextNameStaff), false);
            result.outcome = BillPrintOutcome::Refused;
            return result;
        }
        if (picked) {
            slot.Naim_OB = staff[pickers.staff].Naim_OB.trimmed();
            slot.ID_OB = staff[pickers.staff].ID;
            slot.Otvets = staff[pickers.staff].Otvets;
        }
    } else {
        slot.Naim_OB.clear();
        slot.ID_OB = 0;
        slot.Otvets = 0;
    }
    if (s.flag(S::CheckBox_Klient)) {
        if (pickers.guests < 0) {
            ws.prompter().ShowNotice(Tx(kTextNameGuests), false);
            result.outcome = BillPrintOutcome::Refused;
            return result;
        }
        // The picker is zero-based, so index 0 means 1 guest. The clamp to 255 keeps the count
        // within its 8-bit field, where 256 would wrap to 0.
        slot.Klient = static_cast<std::uint8_t>(std::clamp(pickers.guests + 1, 1, 255));
    } else {
        slot.Klient = 1;
    }
    // Must come before SaveSlot, so that the save sees the slot with its new time, staff member
    // and guest count.
    slot.DAT_IZM = ws.SharedNow();
    slot.ZapBD = false;
    ws.HallDirty = true;

    // On a server terminal the order is in the database before its bill is.
    if (ws.serverMode() && SaveSlot(ws, table, slotIndex) != OrderSaveResult::Saved) {
        result.outcome = BillPrintOutcome::Refused;
        return result;
    }
    // The number is assigned before the printer check, so an order gets one even when bills are
    // disabled and the outcome is Nothing. It also stays in the slot when no printer takes the
    // bill.
    if (AssignBillNumber(slot, s))
        ws.SettingsDirty = true;
    if (!BillsEnabled(s))
        return result;

    ReceiptInput in;
    in.slot = &slot;
    in.table = &ws.hall[table];
    in.tableIndex = table;
    in.title = Tx(kTextDeferredBill);
    in.cards = &ws.refs.AListKlSkid;
    in.serverMode = ws.serverMode();
    const Receipt receipt = BuildReceipt(in, s);
    // Set before printing, so the caller has the amount even with NotPrinted.
    result.toPay = receipt.toPay;
    const LaidOutDocument doc = LayOut(ReceiptTemplate(ws, slot.ID_Dost != 0), receipt.data);
    const GuestPrintResult printed = PrintOnGuestPrinters(ws, doc);
    // A bill no printer took is not a printed bill: payment will ask for one again, and the log
    // does not say it was printed.
    if (printed.printed == 0) {
        result.outcome = BillPrintOutcome::NotPrinted;
        return result;
    }
    ws.log().Write(kLogCodeBillPrinted, true, receipt.toPay, Tx(kTextNumberSign) + QString::number(slot.NChek),
                   MoneyText(receipt.toPay, s));
    slot.BPChek = true;
    slot.BPChekR = true;
    if (ws.serverMode())
        RecordSlotBillPrint(ws, table, slotIndex);
    result.outcome = BillPrintOutcome::Printed;
    return result;
}

}  // namespace tavlo
