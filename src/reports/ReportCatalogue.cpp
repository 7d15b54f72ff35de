/*
 * Keeps the report links in one fixed table and serves it whole or filtered by bar. Link texts,
 * headings and bar titles are text ids, which the caller has to turn into words. Table order is
 * display order, so moving a row moves its link.
 */
#include "reports/ReportCatalogue.h"

#include "i18n/TextIds.h"

namespace tavlo {

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. Look rows up by id, not by layout name: frxReport_Obs serves three reports.
const std::vector<ReportLink>& ReportCatalogue() {
    using B = ReportLinkBar;
    using R = ReportId;
    // The rows of every report come later; until a report's rows exist its link stays disabled.
    static const std::vector<ReportLink> links = {
        {B::OrderHistory, R::AllOrders, kTextAllOrders, 0, "frxReport_VseZakz", false},
        {B::OrderHistory, R::OrdersGrouped, kTextOrdersBy, 0, "frxReport_Obs", false},
        {B::OrderHistory, R::HourlyOrders, kTextHourlyOrders, 0, "frxReport_Obs", false},
        {B::OrderHistory, R::OrdersByStaff, kTextOrdersByStaff, 0, "frxReport_Rabotn", false},
        {B::OrderHistory, R::OrdersByCard, kTextDiscountCardsReport, 0, "frxReport_Obs", false},
        {B::OrderHistory, R::Deliveries, kTextDelivery, 0, "frxReport_Dost", false},
        {B::OrderHistory, R::TimeSheet, kTextTimeSheet, 0, "frxReport_Tabel", false},
        {B::OrderHistory, R::OperationLog, kTextEventLog, 0, "frxReportLog", false},
        {B::Dishes, R::OrdersByDish, kTextOrdersByDish, 0, "frxReport_ZakPoBl", false},
        {B::Dishes, R::OrdersByResponsible, kTextOrdersByResponsible, 0, "frxReport_BlpoOtv", false},
        {B::Dishes, R::DeletedDishes, kTextDeletedDishesReport, 0, "frxReport_UdalBl", false},
        {B::Dishes, R::StopList, kTextStopListReport, 0, "frxReport_OtchSL", false},
        {B::Dishes, R::Returns, kTextReturnsReport, 0, "frxReport_VozvTov", false},
        {B::CashClose, R::CashCloseShort, kTextCashCloseShort, 0, "frxReport_KratKas", false},
        {B::CashClose, R::CashCloseMedium, kTextCashCloseMedium, 0, "frxReport_SrednKas", false},
        {B::CashClose, R::CashCloseFull, kTextCashCloseFull, 0, "frxReport_PolnVivod", false},
        {B::CashClose, R::SimpleMenu, kTextSimpleMenu, kTextMenuGroup, "", false},
    };
    return links;
}

// Returns copies in table order; a bar without rows gives an empty vector.
std::vector<ReportLink> ReportLinksOf(ReportLinkBar bar) {
    std::vector<ReportLink> out;
    for (const ReportLink& l : ReportCatalogue())
        if (l.bar == bar) out.push_back(l);
    return out;
}

int ReportBarTitle(ReportLinkBar bar) {
    // Having no default lets compilers that check switches over enums warn when a new bar lacks a
    // title.
    switch (bar) {
    case ReportLinkBar::OrderHistory: return kTextOrderHistoryBar;
    case ReportLinkBar::Dishes: return kTextDishesBar;
    case ReportLinkBar::CashClose: return kTextCashCloseBar;
    }
    // Reached only by a value outside the enumerators.
    return 0;
}

}  // namespace tavlo
