#pragma once
// What goes on the kitchen's paper: which lines of an order go on which ticket (a kitchen
// station's, or a responsibility group's on its first or duplicate printer), with which quantities,
// and which sent quantities rise once a ticket was accepted by its printer; the refusal tickets for
// removed dishes; the ticket's document (variables and the "Chek" data set).
//
// Planning is pure: nothing is printed and the order is not touched. The caller prints the planned
// tickets and hands the outcomes back to ApplyDispatchOutcome, so a line counts as sent only when a
// printer took its ticket.

#include "documents/DocumentData.h"
#include "model/Hall.h"
#include "model/Kitchen.h"
#include "model/PrintLine.h"
#include "model/Settings.h"
#include "platform/Clock.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace tavlo {

// Responsibility groups: who produces a dish.
enum TicketGroup : int { GroupKitchen = 0, GroupBar = 1, GroupWaiter = 2, GroupCashier = 3, GroupCount = 4 };

struct TicketTarget {
    int group = GroupKitchen;    // a station ticket: 0
    std::int32_t stationId = 0;  // 0: a group ticket
    QString stationName;
    QString printer;             // as set; empty means the default printer
    QString title;               // "Naznach"
    QString stationTemplate;     // the station's own template (a bare name in the photo folder)
    bool duplicate = false;      // the group's duplicate printer
};

// BilPet := sent, once the ticket set of the mark was accepted.
struct LineMark {
    int line = 0;
    double sent = 0;
};

struct PlannedTicket {
    TicketTarget target;
    PrintLines lines;
    int markSet = -1;  // index into DispatchPlan::markSets; -1: marks nothing (refusals)
};

struct UnreachedLines {
    QString station;         // the station's name, or its number when it is not in the list
    std::vector<int> lines;  // indices into the slot's lines
};

struct DispatchPlan {
    std::vector<PlannedTicket> tickets;  // in printing order
    // The lines one ticket set raises: a station's ticket alone, or a group's ticket on its first
    // and its duplicate printer together (either printer taking it is enough: the ticket exists).
    std::vector<std::vector<LineMark>> markSets;
    // Lines whose remainder is below the quantity step: nothing to print, marked sent anyway.
    std::vector<LineMark> marksAlways;
    // Lines of a station without a printer that no group ticket takes either.
    std::vector<UnreachedLines> unreached;

    bool empty() const { return tickets.empty() && marksAlways.empty(); }
};

// The station that prints the line's tickets: stations in use, the line's station in the list,
// with a printer. Null otherwise (the line then goes with its responsibility group).
const AListKuh* PrintingStation(const std::vector<AListKuh>& stations, std::int32_t otvKuh, const Settings& s);

// The unsent part of the order (or all of it with CheckBox_PecPSZ) as tickets, in the order they
// are printed: station tickets in list order, then the group tickets on the first printers
// (kitchen, bar, waiter, cashier), then on the duplicate printers.
DispatchPlan PlanDispatch(const AListStol& slot, const std::vector<AListKuh>& stations, const Settings& s);

// Raises the sent quantities of every mark set with at least one accepted ticket (`accepted` has one
// entry per planned ticket), and of marksAlways. Marks never lower a sent quantity.
void ApplyDispatchOutcome(AListStol& slot, const DispatchPlan& plan, const std::vector<bool>& accepted);

// "Отказ от блюда" for `quantity` of one line (deleted, or its quantity lowered below what was sent):
// the line's station ticket when it has a printing station, then the line's group on its first and
// duplicate printers (the kitchen's skipped when a station took it). Nothing without
// CheckBox_ChekUdlBl or for a quantity below the step.
std::vector<PlannedTicket> PlanLineRefusal(const AListStolB& line, double quantity,
                                           const std::vector<AListKuh>& stations, const Settings& s);

// Refusals of a whole deleted order: every sent line, per station (once for CheckBox_CK and once
// more for CheckBox_CK2) and per group on the first and duplicate printers.
std::vector<PlannedTicket> PlanOrderRefusal(const AListStol& slot, const std::vector<AListKuh>& stations,
                                            const Settings& s);

// The ticket titles: "Чек для кухни" … and for a station "Чек для кухни - Горячий цех".
QString GroupTicketTitle(int group);
QString StationTicketTitle(const QString& prefix, const QString& station);

// What a ticket prints of a table: the order's slot with its table.
struct TicketPlace {
    int table = 0;  // index
    const AListStolK* tableRecord = nullptr;
    const AListStol* slot = nullptr;
};

// The ticket's document: the variables of every ticket and the "Chek" data set over the lines.
// `now` is the shared clock's time (the server's on a server terminal).
DocumentData TicketDocument(const PlannedTicket& ticket, const TicketPlace& place, const Settings& s, DateTime now);

// The "Chek" data set of tickets and receipts over print lines.
DataSet PrintLinesDataSet(const PrintLines& lines);

// The "modif" field: the repeat mark, the note text, the modifier, each after a line break.
QString TicketModifText(const AListZakPr& line);
// "15 декабря 2026 года": two-digit day, the month in the genitive, the year, and the word for
// "year" when it is at most 8 characters long.
QString TicketDateText(const QDate& date, const QString& yearWord);

// "Nstol": the table's number (index + 1), or its own name with Panel_IspDopStol when it has one.
QString TicketTableText(const Settings& s, int table, const AListStolK& record);
// "dolznost" and "rabotnik": the slot's role and staff name with staff data on and a name set.
void SetStaffVariables(DocumentData& d, const Settings& s, const AListStol& slot);

// A printer named by a network path of this computer ("\\192.168.1.5\Kitchen") is its share name.
QString LocalPrinterName(const QString& name, const QStringList& ownAddresses);

}  // namespace tavlo
