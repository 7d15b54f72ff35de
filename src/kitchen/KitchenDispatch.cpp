/*
 * Turns the tickets planned for an order into print jobs and records on the order what the
 * printers took. A dispatch settles staff and guests, stamps the slot, plans, prints, applies the
 * outcomes and gathers the failures into one notice. Refusal tickets share the same printing loop
 * but leave the sent quantities alone. Table and slot indices must be valid on entry. Plans name
 * lines by index, so the order's lines must stay in place from planning until the outcomes are
 * applied and the notice is built.
 */
#include "kitchen/KitchenDispatch.h"

#include "documents/DocumentPrint.h"
#include "documents/TemplateStore.h"
#include "i18n/TextIds.h"
#include "i18n/Texts.h"

#include <QFileInfo>
#include <algorithm>

namespace tavlo {

namespace {

using S = SettingId;

// Indices outside the slot's lines are skipped, so the result may hold fewer names than indices,
// or be empty.
QString LineNames(const AListStol& slot, const std::vector<int>& lines)
{
    QStringList names;
    for (int i : lines)
        if (i >= 0 && i < static_cast<int>(slot.PLStol.size()))
            names << slot.PLStol[i].Naim;
    return names.join(QStringLiteral(", "));
}

// The template a ticket prints with: the station's own file in the photo folder, else the group
// ticket file of EditF_Ost in the program folder (the setting is dropped when the file is gone),
// else the built-in ticket.
Template TicketTemplate(KitchenContext& ctx, const TicketTarget& target)
{
    // A station ticket never falls back to the group file: without a template of its own it goes
    // straight to the built-in one.
    if (target.stationId != 0) {
        if (!target.stationTemplate.isEmpty())
            return ChooseTemplate(ctx.photoFolder, target.stationTemplate, QString::fromLatin1(builtin::kKitchenTicket)).tpl;
        return ChooseTemplate(QString(), QString(), QString::fromLatin1(builtin::kKitchenTicket)).tpl;
    }
    const QString file = ctx.settings.text(S::EditF_Ost);
    const QString path = TemplateFilePath(ctx.programFolder, file);
    // An empty setting is not a lost file, so it neither clears anything nor marks the settings
    // dirty.
    if (!file.isEmpty() && (path.isEmpty() || !QFileInfo::exists(path))) {
        // The file is gone: the setting is dropped and the built-in ticket prints.
        ctx.settings.setText(S::EditF_Ost, QString());
        if (ctx.settingsDirty)
            *ctx.settingsDirty = true;
    }
    // The setting is read again here instead of reusing `file`, because it may just have been
    // cleared above.
    const TemplateChoice choice =
        ChooseTemplate(ctx.programFolder, ctx.settings.text(S::EditF_Ost), QString::fromLatin1(builtin::kKitchenTicket));
    return choice.tpl;
}

// The result can still be empty when there is no default queue either; PrintTickets turns that
// into a failed outcome.
QString QueueOf(const KitchenContext& ctx, const QString& printer)
{
    const QString named = LocalPrinterName(printer.trimmed(), ctx.ownAddresses);
    return named.isEmpty() ? DefaultPrinterQueue() : named;
}

}  // namespace

bool KitchenButtonVisible(const Settings& s)
{
    // A group without a printer of its own prints on the default queue, as printing does
    // everywhere else; where no queue takes a ticket the waiter is told and the lines stay unsent.
    const S groups[] = {S::CheckBox_CK,  S::CheckBox_CB,  S::CheckBox_CO,  S::CheckBox_CKs,
                        S::CheckBox_CK2, S::CheckBox_CB2, S::CheckBox_CO2, S::CheckBox_CKs2};
    const bool any = std::any_of(std::begin(groups), std::end(groups), [&](S flag) { return s.flag(flag); });
    // Zero copies hides the button, although PrintTickets itself raises zero to one copy.
    return any && !s.flag(S::CheckBox_ChekOplatKuh) && s.integer(S::SpinEdit_KolCopChek) > 0;
}

std::vector<PrintOutcome> PrintTickets(KitchenContext& ctx, int table, int slot, const std::vector<PlannedTicket>& tickets)
{
    std::vector<PrintOutcome> outcomes;
    const AListStolK& tableRecord = ctx.hall[table];
    // The place points into the hall, so the table and slot must stay put while the callbacks
    // below run.
    const TicketPlace place{table, &tableRecord, &tableRecord.PLStol[slot]};
    const int copies = static_cast<int>(std::max<std::int64_t>(1, ctx.settings.integer(S::SpinEdit_KolCopChek)));
    const int pause = static_cast<int>(ctx.settings.integer(S::SpinEdit_PausMChek));
    for (const PlannedTicket& t : tickets) {
        const QString queue = QueueOf(ctx, t.target.printer);
        if (queue.isEmpty()) {
            // A ticket without a queue still gets its outcome, since outcomes are matched to
            // tickets by position.
            outcomes.push_back({false, t.target.printer, Tx(kTextNoPrinterChosen)});
            continue;
        }
        const Template tpl = TicketTemplate(ctx, t.target);
        const LaidOutDocument doc = LayOut(tpl, TicketDocument(t, place, ctx.settings, ctx.clock.SharedNow()));
        // The threshold is exclusive: 50 does not wait, 51 does. The wait comes before the first
        // ticket too.
        if (pause > 50 && ctx.wait)
            ctx.wait(pause);
        outcomes.push_back(ctx.print ? ctx.print(doc, queue, copies) : PrintDocument(doc, queue, copies));
    }
    return outcomes;
}

DispatchResult SendOrderToKitchen(KitchenContext& ctx, int table, int slotIndex)
{
    DispatchResult result;
    AListStol& slot = ctx.hall[table].PLStol[slotIndex];
    const Settings& s = ctx.settings;
    // An order without lines leaves before the beep and any change to the slot.
    if (slot.PLStol.empty())
        return result;
    if (s.flag(S::IspolZvuk) && ctx.beep)
        ctx.beep();

    // The staff member and the guest count the tickets name (kept from the log-in when waiters
    // log in and their orders are sent at log-out).
    const bool keepLogIn = s.flag(S::CheckBox_VihPechChek) && s.flag(S::CheckBox_IspCvOfPar);
    if (!s.flag(S::Panel_IspDanBO)) {
        slot.Naim_OB.clear();
        slot.ID_OB = 0;
        slot.Otvets = 0;
    } else if (!keepLogIn) {
        const bool picked = ctx.staff && ctx.pickedStaff >= 0 && ctx.pickedStaff < static_cast<int>(ctx.staff->size());
        // With nobody picked, a staff name already stored in the slot is enough and stays as it
        // is.
        if (!picked && slot.Naim_OB.trimmed().isEmpty()) {
            ctx.prompter.ShowNotice(Tx(kTextNameStaff), false);
            result.refused = true;
            return result;
        }
        if (picked) {
            const AListOB& member = (*ctx.staff)[ctx.pickedStaff];
            slot.Naim_OB = member.Naim_OB.trimmed();
            slot.ID_OB = member.ID;
            slot.Otvets = member.Otvets;
        }
        result.changed = true;
    }
    if (s.flag(S::CheckBox_Klient) && !keepLogIn) {
        // Unlike staff, a guest count stored earlier does not stand in for a missing pick. The
        // staff fields may already be written by now, so a refused result can also carry changed =
        // true.
        if (ctx.pickedGuests < 0) {
            ctx.prompter.ShowNotice(Tx(kTextNameGuests), false);
            result.refused = true;
            return result;
        }
        // The pick is an index: 0 stores 1 guest, 3 stores 4. The clamp keeps the byte from
        // wrapping, so index 300 stores 255, not 45.
        slot.Klient = static_cast<std::uint8_t>(std::clamp(ctx.pickedGuests + 1, 0, 255));
    }
    slot.DAT_IZM = ctx.clock.SharedNow();
    slot.ZapBD = false;
    result.changed = true;

    const DispatchPlan plan = PlanDispatch(slot, ctx.stations, s);
    // Staff and guests are set before this call because the ticket document is built from the
    // slot.
    const std::vector<PrintOutcome> outcomes = PrintTickets(ctx, table, slotIndex, plan.tickets);
    std::vector<bool> accepted;
    QStringList failures;
    for (const PrintOutcome& o : outcomes) {
        accepted.push_back(o.ok);
        if (o.ok) {
            ++result.printed;
        } else {
            ++result.failed;
            // Both values go into one arg call, so a percent sign in a printer name is not taken
            // for the second placeholder.
            const QString line = Tx(kTextTicketPrinterFailed).arg(o.printer.isEmpty() ? Tx(kTextNoPrinterChosen) : o.printer, o.reason);
            if (!failures.contains(line))
                failures << line;
        }
    }
    const AListStol before = slot;
    // Runs even when no ticket was planned, so that remainders below the quantity step are still
    // marked.
    ApplyDispatchOutcome(slot, plan, accepted);

    // What is still unsent after a failure, by name, so the waiter knows what the kitchen lacks.
    if (!failures.isEmpty()) {
        std::vector<int> unsent;
        for (std::size_t set = 0; set < plan.markSets.size(); ++set)
            for (const LineMark& m : plan.markSets[set])
                if (slot.PLStol[m.line].BilPet < m.sent && std::find(unsent.begin(), unsent.end(), m.line) == unsent.end())
                    unsent.push_back(m.line);
        if (!unsent.empty())
            failures << Tx(kTextTicketLinesUnsent).arg(LineNames(slot, unsent));
    }
    // These lines have no ticket and so no outcome; they are reported even when every planned
    // ticket printed.
    for (const UnreachedLines& u : plan.unreached)
        failures << Tx(kTextStationWithoutPrinter).arg(u.station, LineNames(slot, u.lines));

    ctx.log.Write(kLogCodeKitchenTicket, true, 0, Tx(kTextNumberSign) + QString::number(slot.NChek), QString());
    if (!failures.isEmpty())
        ctx.prompter.ShowNotice(failures.join(QLatin1Char('\n')), true);
    result.changed = result.changed || !(before == slot);
    return result;
}

namespace {

// Failures are only reported: nothing is kept for a later attempt. Several tickets failing on one
// printer for the same reason give a single line.
void PrintRefusals(KitchenContext& ctx, int table, int slot, const std::vector<PlannedTicket>& tickets)
{
    QStringList failures;
    for (const PrintOutcome& o : PrintTickets(ctx, table, slot, tickets))
        if (!o.ok)
            failures << Tx(kTextTicketPrinterFailed).arg(o.printer.isEmpty() ? Tx(kTextNoPrinterChosen) : o.printer, o.reason);
    failures.removeDuplicates();
    if (!failures.isEmpty())
        ctx.prompter.ShowNotice(Tx(kTextRefusalNotPrinted).arg(failures.join(QLatin1Char('\n'))), true);
}

}  // namespace

// The line comes by reference, so it need not be in the slot any more, but the slot itself must
// exist for the ticket's table and order data.
void PrintLineRefusal(KitchenContext& ctx, int table, int slot, const AListStolB& line, double quantity)
{
    PrintRefusals(ctx, table, slot, PlanLineRefusal(line, quantity, ctx.stations, ctx.settings));
}

// Call this while the slot still holds its lines, as the refusals are planned from them.
void PrintOrderRefusal(KitchenContext& ctx, int table, int slot)
{
    PrintRefusals(ctx, table, slot, PlanOrderRefusal(ctx.hall[table].PLStol[slot], ctx.stations, ctx.settings));
}

}  // namespace tavlo
