#pragma once
// The reports page's link bars: which reports exist, under which bar, with which layout, and
// whether the report is built in this program yet. A link to a report that is not built is shown
// disabled.

#include <vector>

namespace tavlo {

enum class ReportLinkBar { OrderHistory, Dishes, CashClose };

enum class ReportId {
    AllOrders,
    OrdersGrouped,
    HourlyOrders,
    OrdersByStaff,
    OrdersByCard,
    Deliveries,
    TimeSheet,
    OperationLog,
    OrdersByDish,
    OrdersByResponsible,
    DeletedDishes,
    StopList,
    Returns,
    CashCloseShort,
    CashCloseMedium,
    CashCloseFull,
    SimpleMenu,
};

struct ReportLink {
    ReportLinkBar bar;
    ReportId id;
    int text;                  // the link's text
    int group;                 // a heading within the bar (0: none)
    const char* templateName;  // the layout; empty for the spreadsheet export
    bool built;                // the report can be made by this program
};

// In the order of the bars and of the links within each bar.
const std::vector<ReportLink>& ReportCatalogue();
std::vector<ReportLink> ReportLinksOf(ReportLinkBar bar);
int ReportBarTitle(ReportLinkBar bar);

}  // namespace tavlo
