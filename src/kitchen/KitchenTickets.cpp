/*
 * Splits an order slot's lines into station and group tickets, and turns a planned ticket into the
 * variables and rows of its document. A dispatch takes two steps: PlanDispatch reads the slot and
 * returns tickets tied to mark sets, and after printing ApplyDispatchOutcome raises BilPet in that
 * same slot. Marks name lines by index, so lines must not be added, removed or reordered between
 * the two steps. A station that can print claims its lines first, and the responsibility groups
 * share out the rest. Refusals are planned from quantities already sent and carry no marks, so
 * they leave BilPet alone.
 */
#include "kitchen/KitchenTickets.h"

#include "billing/Money.h"
#include "i18n/TextIds.h"
#include "i18n/Texts.h"
#include "staff/StaffList.h"

#include <QDate>
#include <QLocale>
#include <algorithm>
#include <array>

namespace tavlo {

namespace {

using S = SettingId;

// The settings of one group: flag and printer for its first ticket, flag2 and printer2 for the
// duplicate. The two flags are independent, so a group can print on its duplicate printer alone.
struct GroupSettings {
    S flag;
    S printer;
    S flag2;
    S printer2;
};

// Indexed by TicketGroup, so the rows must stay in the order kitchen, bar, waiter, cashier.
// Swapping two rows would send dishes to another group's printer.
constexpr std::array<GroupSettings, GroupCount> kGroups = {{
    {S::CheckBox_CK, S::Button_PrinterK, S::CheckBox_CK2, S::Button_PrinterK2},
    {S::CheckBox_CB, S::Button_PrinterB, S::CheckBox_CB2, S::Button_PrinterB2},
    {S::CheckBox_CO, S::Button_PrinterOf, S::CheckBox_CO2, S::Button_PrinterOf2},
    {S::CheckBox_CKs, S::Button_PrinterKs, S::CheckBox_CKs2, S::Button_PrinterKs2},
}};

// A role beyond the four is produced in the kitchen, as the kitchen display counts it.
int GroupOf(const AListStolB& line)
{
    return line.Otvets < GroupCount ? static_cast<int>(line.Otvets) : static_cast<int>(GroupKitchen);
}

bool GroupTicketsOn(const Settings& s, int group)
{
    return s.flag(kGroups[group].flag) || s.flag(kGroups[group].flag2);
}

QString PortionText(double porc)
{
    // Up to 15 significant digits without trailing zeros: 1.0 prints as "1" and 0.5 as "0.5",
    // while binary noise such as 0.30000000000000004 prints as "0.3".
    return QString::number(porc, 'g', 15);
}

// The print line of an order line; `quantity` is what the ticket says.
AListZakPr PrintLineOf(const AListStolB& l, double quantity, const Settings& s, bool withPrice)
{
    AListZakPr p;
    // Naim_nBl wins over Naim whenever it is filled.
    p.FIO = l.Naim_nBl.isEmpty() ? l.Naim : l.Naim_nBl;
    p.Kol = quantity;
    p.Porc = PortionText(l.Porc);
    p.EdIzm = l.EdIzm;
    p.Prim = l.Prim;
    p.Modif = l.Modif;
    p.IDModif = l.IDModif;
    if (withPrice) {
        // The unit price travels in Dat, which PrintLinesDataSet puts out as "cena". Refusals skip
        // this block, so neither price nor amount is set for them.
        const int mode = PriceRounding(s);
        p.Dat = MoneyText(l.Cena, mode);
        // The amount of the whole ordered quantity, also when the ticket carries only the rest.
        p.Sum = MoneyText(RoundMoney(l.Cena * l.Kol, mode), mode);
    }
    return p;
}

// The lines a ticket takes, as print lines, and the marks they make.
struct Selection {
    // Runs parallel to marks: Select adds to both together, so each printed line has its mark at
    // the same position.
    PrintLines lines;
    std::vector<LineMark> marks;   // lines that print
    std::vector<LineMark> silent;  // selected, nothing to print
};

// Sorts the lines accepted by `take` into printing and silent ones. With CheckBox_PecPSZ the whole
// ordered quantity is due even if it was sent before; without it only lines with BilPet below Kol
// are.
template <typename Pred>
Selection Select(const AListStol& slot, const Settings& s, Pred take)
{
    Selection out;
    const bool full = s.flag(S::CheckBox_PecPSZ);
    for (int i = 0; i < static_cast<int>(slot.PLStol.size()); ++i) {
        const AListStolB& l = slot.PLStol[i];
        if (!take(l) || !(full || l.BilPet < l.Kol))
            continue;
        const double quantity = full ? l.Kol : RoundQuantity(l.Kol - l.BilPet);
        // The mark holds the total that will have been sent, not the quantity on this ticket. With
        // Kol 3 and BilPet 1 the ticket says 2 and the mark says 3.
        const LineMark mark{i, l.Kol};
        // A remainder under one step would print as nothing, yet still leave BilPet below Kol. Its
        // mark goes to the silent list so that the line can be closed without a ticket.
        if (quantity < kQuantityStep) {
            out.silent.push_back(mark);
            continue;
        }
        AListZakPr p = PrintLineOf(l, quantity, s, true);
        // Only a full reprint needs to tell the cook what was already ordered. The cap keeps
        // SentBefore within the order: with BilPet 5 and Kol 2 it becomes 2.
        if (full && l.BilPet >= kQuantityStep) {
            p.SentBefore = std::min(l.BilPet, l.Kol);
            p.Ordered = l.Kol;
        }
        out.lines.push_back(std::move(p));
        out.marks.push_back(mark);
    }
    return out;
}

QString GroupPrinter(const Settings& s, int group, bool duplicate)
{
    return s.text(duplicate ? kGroups[group].printer2 : kGroups[group].printer).trimmed();
}

// The lines come by value: a caller that needs them again for the duplicate ticket passes a copy,
// others move theirs in. stationId keeps its default 0, which marks this as a group ticket.
PlannedTicket GroupTicket(const Settings& s, int group, bool duplicate, const QString& title, PrintLines lines,
                          int markSet)
{
    PlannedTicket t;
    t.target.group = group;
    t.target.printer = GroupPrinter(s, group, duplicate);
    t.target.title = title;
    t.target.duplicate = duplicate;
    t.lines = std::move(lines);
    t.markSet = markSet;
    return t;
}

PlannedTicket StationTicket(const AListKuh& station, const QString& title, PrintLines lines, int markSet)
{
    PlannedTicket t;
    t.target.group = GroupKitchen;
    t.target.stationId = station.ID;
    t.target.stationName = station.Povar;
    t.target.printer = station.Printr.trimmed();
    t.target.title = StationTicketTitle(title, station.Povar);
    t.target.stationTemplate = station.FilChk;
    t.lines = std::move(lines);
    t.markSet = markSet;
    return t;
}

// The refusal's print line: the sent quantity that no longer stands, without price or amount.
AListZakPr RefusalLine(const AListStolB& l, double quantity, const Settings& s)
{
    return PrintLineOf(l, quantity, s, false);
}

}  // namespace

// The planners all ask here whether a station takes a line, so stations and groups divide the
// order by the same rule. A printer name of spaces alone counts as no printer. The returned
// pointer refers into `stations` and lasts only as long as that vector stays unchanged.
const AListKuh* PrintingStation(const std::vector<AListKuh>& stations, std::int32_t otvKuh, const Settings& s)
{
    if (otvKuh == 0 || !s.flag(S::Panel_SpisKuh))
        return nullptr;
    const auto it = std::find_if(stations.begin(), stations.end(), [&](const AListKuh& k) { return k.ID == otvKuh; });
    if (it == stations.end() || it->Printr.trimmed().isEmpty())
        return nullptr;
    return &*it;
}

QString GroupTicketTitle(int group)
{
    switch (group) {
    case GroupBar: return Tx(kTextTicketBar);
    case GroupWaiter: return Tx(kTextTicketWaiter);
    case GroupCashier: return Tx(kTextTicketCashier);
    default: return Tx(kTextTicketKitchen);
    }
}

QString StationTicketTitle(const QString& prefix, const QString& station)
{
    return prefix + QStringLiteral(" - ") + station;
}

DispatchPlan PlanDispatch(const AListStol& slot, const std::vector<AListKuh>& stations, const Settings& s)
{
    DispatchPlan plan;
    if (slot.PLStol.empty())
        return plan;
    // Returns the index of the stored set, which the tickets keep as markSet.
    auto addSet = [&](std::vector<LineMark> marks) {
        plan.markSets.push_back(std::move(marks));
        return static_cast<int>(plan.markSets.size()) - 1;
    };
    auto keepSilent = [&](std::vector<LineMark>& silent) {
        plan.marksAlways.insert(plan.marksAlways.end(), silent.begin(), silent.end());
    };

    // Station tickets, in the list's order.
    if (s.flag(S::Panel_SpisKuh)) {
        for (const AListKuh& station : stations) {
            if (!PrintingStation(stations, station.ID, s))
                continue;
            // Only the station number counts here, not the role: a bar dish assigned to a printing
            // station goes on that station's ticket and is left out of the bar's below.
            Selection sel = Select(slot, s, [&](const AListStolB& l) { return l.OtvKuh == station.ID; });
            keepSilent(sel.silent);
            if (sel.lines.empty())
                continue;
            const int set = addSet(std::move(sel.marks));
            plan.tickets.push_back(StationTicket(station, Tx(kTextTicketKitchen), std::move(sel.lines), set));
        }
    }

    // Group tickets: the first printers, then the duplicates, each group's pair marking together.
    std::array<Selection, GroupCount> groups;
    // -1 stands for a group that is switched off or has nothing to print; the ticket loop skips
    // it. Index 0 is a valid set, so zero could not serve for this.
    std::array<int, GroupCount> sets{};
    for (int g = 0; g < GroupCount; ++g) {
        sets[g] = -1;
        if (!GroupTicketsOn(s, g))
            continue;
        groups[g] = Select(slot, s, [&](const AListStolB& l) {
            return GroupOf(l) == g && !PrintingStation(stations, l.OtvKuh, s);
        });
        keepSilent(groups[g].silent);
        if (!groups[g].lines.empty())
            sets[g] = addSet(groups[g].marks);
    }
    // The outer loop puts all first printers before any duplicate. Both tickets of a group get the
    // same lines and the same set index, so the lines are copied here rather than moved.
    for (bool duplicate : {false, true}) {
        for (int g = 0; g < GroupCount; ++g) {
            if (sets[g] < 0 || !s.flag(duplicate ? kGroups[g].flag2 : kGroups[g].flag))
                continue;
            plan.tickets.push_back(GroupTicket(s, g, duplicate, GroupTicketTitle(g), groups[g].lines, sets[g]));
        }
    }

    // A station line that neither its station nor its group prints is not passed over in silence.
    if (s.flag(S::Panel_SpisKuh)) {
        const bool full = s.flag(S::CheckBox_PecPSZ);
        for (int i = 0; i < static_cast<int>(slot.PLStol.size()); ++i) {
            const AListStolB& l = slot.PLStol[i];
            // What remains is a line with a station that cannot print and a group with both
            // tickets off. No selection above took it, so it has no mark and stays unsent.
            if (l.OtvKuh == 0 || PrintingStation(stations, l.OtvKuh, s) || GroupTicketsOn(s, GroupOf(l)))
                continue;
            // The same remainder rule as in Select: a line already sent in full needs no warning
            // unless everything is being reprinted.
            if (!full && RoundQuantity(l.Kol - l.BilPet) < kQuantityStep)
                continue;
            const auto st = std::find_if(stations.begin(), stations.end(), [&](const AListKuh& k) { return k.ID == l.OtvKuh; });
            const QString name = st != stations.end() ? st->Povar : Tx(kTextNumberSign) + QString::number(l.OtvKuh);
            auto u = std::find_if(plan.unreached.begin(), plan.unreached.end(),
                                  [&](const UnreachedLines& x) { return x.station == name; });
            if (u == plan.unreached.end()) {
                plan.unreached.push_back({name, {}});
                // push_back may move the vector's storage, so the iterator is taken anew.
                u = plan.unreached.end() - 1;
            }
            u->lines.push_back(i);
        }
    }
    return plan;
}

// Needs the slot the plan was made from, with its lines in the same places. The index check in
// `mark` only prevents access out of range; it cannot notice that lines have shifted.
void ApplyDispatchOutcome(AListStol& slot, const DispatchPlan& plan, const std::vector<bool>& accepted)
{
    auto mark = [&](const LineMark& m) {
        if (m.line < 0 || m.line >= static_cast<int>(slot.PLStol.size()))
            return;
        AListStolB& l = slot.PLStol[m.line];
        // A reprint can carry a mark lower than what was sent: with BilPet 5 and Kol 2 the value
        // stays 5.
        l.BilPet = std::max(l.BilPet, m.sent);
    };
    std::vector<bool> setAccepted(plan.markSets.size(), false);
    // Answers are gathered per set before anything is marked. If a group's first printer fails and
    // its duplicate accepts, the set counts as accepted. A ticket without an entry in `accepted`
    // counts as not taken.
    for (std::size_t i = 0; i < plan.tickets.size() && i < accepted.size(); ++i) {
        const int set = plan.tickets[i].markSet;
        if (accepted[i] && set >= 0 && set < static_cast<int>(setAccepted.size()))
            setAccepted[set] = true;
    }
    for (std::size_t set = 0; set < plan.markSets.size(); ++set)
        if (setAccepted[set])
            for (const LineMark& m : plan.markSets[set])
                mark(m);
    for (const LineMark& m : plan.marksAlways)
        mark(m);
}

// The quantity is the caller's and is not compared with BilPet here.
std::vector<PlannedTicket> PlanLineRefusal(const AListStolB& line, double quantity,
                                           const std::vector<AListKuh>& stations, const Settings& s)
{
    std::vector<PlannedTicket> out;
    if (!s.flag(S::CheckBox_ChekUdlBl) || quantity < kQuantityStep)
        return out;
    const PrintLines lines{RefusalLine(line, quantity, s)};
    const AListKuh* station = PrintingStation(stations, line.OtvKuh, s);
    if (station)
        out.push_back(StationTicket(*station, Tx(kTextDishRefused), lines, -1));
    const int g = GroupOf(line);
    // Only the kitchen group gives way to the station. A bar dish with a printing station gets the
    // station's refusal and also those of the bar printers that are on.
    if (g == GroupKitchen && station)
        return out;
    for (bool duplicate : {false, true})
        if (s.flag(duplicate ? kGroups[g].flag2 : kGroups[g].flag))
            out.push_back(GroupTicket(s, g, duplicate, Tx(kTextDishRefused), lines, -1));
    return out;
}

// Each line is refused for its BilPet, not for what was ordered: with Kol 3 and BilPet 1 the
// ticket says 1. Lines never sent are left out, and a ticket without lines is not planned.
std::vector<PlannedTicket> PlanOrderRefusal(const AListStol& slot, const std::vector<AListKuh>& stations,
                                            const Settings& s)
{
    std::vector<PlannedTicket> out;
    if (!s.flag(S::CheckBox_ChekUdlBl))
        return out;
    auto sentLines = [&](auto take) {
        PrintLines lines;
        for (const AListStolB& l : slot.PLStol)
            if (l.BilPet >= kQuantityStep && take(l))
                lines.push_back(RefusalLine(l, l.BilPet, s));
        return lines;
    };
    // Station tickets: once for the kitchen's first printer, once more for its duplicate.
    for (bool duplicate : {false, true}) {
        if (!s.flag(duplicate ? S::CheckBox_CK2 : S::CheckBox_CK))
            continue;
        // The duplicate pass plans the same ticket again for the station's own printer; the
        // kitchen's duplicate printer is not used for it.
        for (const AListKuh& station : stations) {
            if (!PrintingStation(stations, station.ID, s))
                continue;
            PrintLines lines = sentLines([&](const AListStolB& l) { return l.OtvKuh == station.ID; });
            if (!lines.empty())
                out.push_back(StationTicket(station, Tx(kTextDishRefused), std::move(lines), -1));
        }
    }
    for (bool duplicate : {false, true}) {
        for (int g = 0; g < GroupCount; ++g) {
            if (!s.flag(duplicate ? kGroups[g].flag2 : kGroups[g].flag))
                continue;
            // Unlike in PlanLineRefusal, a line of a printing station is left out of every group
            // here, not just the kitchen's.
            PrintLines lines = sentLines([&](const AListStolB& l) {
                return GroupOf(l) == g && !PrintingStation(stations, l.OtvKuh, s);
            });
            if (!lines.empty())
                out.push_back(GroupTicket(s, g, duplicate, Tx(kTextDishRefused), std::move(lines), -1));
        }
    }
    return out;
}

DataSet PrintLinesDataSet(const PrintLines& lines)
{
    DataSet set;
    // The values in addRow below must keep this order, with the amount before the price.
    set.fields = {QStringLiteral("nam_bludo"), QStringLiteral("porc_bludo"), QStringLiteral("edizm_bludo"),
                  QStringLiteral("kol_bludo"), QStringLiteral("summa"),      QStringLiteral("cena"),
                  QStringLiteral("modif")};
    for (const AListZakPr& p : lines)
        set.addRow({p.FIO, p.Porc, p.EdIzm, QuantityText(p.Kol), p.Sum, p.Dat, TicketModifText(p)});
    return set;
}

QString TicketModifText(const AListZakPr& line)
{
    QString out;
    const QChar cr(13);
    if (line.SentBefore >= kQuantityStep) {
        out += cr;
        // Half a step of tolerance keeps rounding noise from turning a full repeat into a partial
        // one. With 3 sent of 3 the plain repeat text is used; with 1 of 3 the text names both
        // quantities.
        out += line.SentBefore + kQuantityStep / 2 >= line.Ordered
                   ? Tx(kTextTicketRepeat)
                   : Tx(kTextTicketRepeatOf).arg(QuantityText(line.SentBefore), QuantityText(line.Ordered));
    }
    const QString note = PrimText(line.Prim);
    if (!note.isEmpty())
        out += cr + note;
    if (!line.Modif.isEmpty())
        out += cr + line.Modif;
    return out;
}

QString TicketDateText(const QDate& date, const QString& yearWord)
{
    // The locale is fixed, so the month name does not depend on the computer's regional settings.
    const QLocale ru(QLocale::Russian, QLocale::Russia);
    QString text = ru.toString(date, QStringLiteral("dd MMMM yyyy"));
    if (!yearWord.isEmpty() && yearWord.size() <= 8)
        text += QLatin1Char(' ') + yearWord;
    return text;
}

QString LocalPrinterName(const QString& name, const QStringList& ownAddresses)
{
    for (const QString& address : ownAddresses) {
        // Every string contains the empty one, so an empty address would match any printer and
        // must be skipped.
        if (address.isEmpty() || !name.contains(address))
            continue;
        // Keeps what follows the last backslash; a matching name without a backslash is returned
        // whole.
        const qsizetype slash = name.lastIndexOf(QLatin1Char('\\'));
        return slash >= 0 ? name.mid(slash + 1) : name;
    }
    return name;
}

QString TicketTableText(const Settings& s, int table, const AListStolK& record)
{
    return s.flag(S::Panel_IspDopStol) && !record.NameStol.isEmpty() ? record.NameStol : QString::number(table + 1);
}

void SetStaffVariables(DocumentData& d, const Settings& s, const AListStol& slot)
{
    // TicketDocument repeats this condition to hide the "Staff" part, so the two must change
    // together. When staff data is not shown, both variables are still set, as empty text.
    const bool shown = s.flag(S::Panel_IspDanBO) && !slot.Naim_OB.trimmed().isEmpty();
    d.setVariable(QStringLiteral("dolznost"), shown ? StaffRoleName(slot.Otvets) : QString());
    d.setVariable(QStringLiteral("rabotnik"), shown ? slot.Naim_OB.trimmed() : QString());
}

// `place.slot` and `place.tableRecord` must be set, as both are dereferenced without a check.
DocumentData TicketDocument(const PlannedTicket& ticket, const TicketPlace& place, const Settings& s, DateTime now)
{
    DocumentData d;
    const AListStol& slot = *place.slot;
    const AListStolK& table = *place.tableRecord;
    // Time and date are both taken from this one moment, so a ticket made around midnight cannot
    // pair the old day with the new hour.
    const QDateTime moment = FromDayCount(now);
    const bool staffShown = s.flag(S::Panel_IspDanBO) && !slot.Naim_OB.trimmed().isEmpty();
    d.setVariable(QStringLiteral("Name_Zavd"), s.text(S::Edit_Name_Zavd));
    d.setVariable(QStringLiteral("Naznach"), ticket.target.title);
    d.setVariable(QStringLiteral("Vrem_sozd_zakaz"),
                  QLocale(QLocale::Russian, QLocale::Russia).toString(FromDayCount(slot.DAT_SOZD), QLocale::ShortFormat));
    d.setVariable(QStringLiteral("Prim_Stol"), table.Prim);
    d.setVariable(QStringLiteral("Nstol"), TicketTableText(s, place.table, table));
    d.setVariable(QStringLiteral("Nchet"), QString::number(slot.NChek));
    d.setVariable(QStringLiteral("times"), moment.time().toString(QStringLiteral("hh:mm")));
    d.setVariable(QStringLiteral("datas"), TicketDateText(moment.date(), Tx(kTextYearWord)));
    d.setVariable(QStringLiteral("NumKlient"), QString::number(slot.Klient));
    SetStaffVariables(d, s, slot);
    // The built-in ticket's staff line is left out rather than printed as a lone ":".
    d.hide(QStringLiteral("Staff"), !staffShown);

    d.dataSets.insert(QStringLiteral("Chek"), PrintLinesDataSet(ticket.lines));
    return d;
}

}  // namespace tavlo
