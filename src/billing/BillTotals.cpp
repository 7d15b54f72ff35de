/*
 * Turns an order's lines into the amounts of its bill. BillRules carries the settings and
 * OrderFigures the order-level fields, so the main BillTotals reads neither a slot nor the
 * settings. It first sums the lines, then derives the service base from those sums, then the
 * charge, and last the amounts due and to pay. OrderScreenTotals is the one function here that
 * writes to the slot.
 */
#include "billing/BillTotals.h"

#include "model/Settings.h"

#include <algorithm>

namespace tavlo {

BillRules BillRules::FromSettings(const Settings& s)
{
    BillRules r;
    r.rounding = PriceRounding(s);
    r.serviceOn = s.flag(SettingId::CheckBox_NadbObsluz);
    r.serviceValue = s.number(SettingId::SpinEdit_NadbObsluz);
    // A stored value other than 1 or 2 falls back to a fixed charge.
    switch (s.integer(SettingId::RadioBox_Nadb)) {
    case 1: r.serviceKind = ServiceKind::Percent; break;
    case 2: r.serviceKind = ServiceKind::PerGuest; break;
    default: r.serviceKind = ServiceKind::Fixed; break;
    }
    r.percentOfGross = s.integer(SettingId::Radio_MetdRashObs) == 1;
    r.takeAwayOutsideService = s.flag(SettingId::CheckBox_NadbObslu_NV);
    r.waitersOnly = s.flag(SettingId::Panel_IspDanBO) && s.flag(SettingId::CheckBox_IspObsluzOf);
    r.guestCount = s.flag(SettingId::CheckBox_Klient);
    return r;
}

OrderFigures OrderFigures::Of(const AListStol& slot)
{
    OrderFigures f;
    f.Skidka = slot.Skidka;
    f.Obsluz = slot.Obsluz;
    f.IzmObsl = slot.IzmObsl;
    f.Avans = slot.Avans;
    f.Klient = slot.Klient;
    f.Otvets = slot.Otvets;
    return f;
}

double LineNetAmount(const AListStolB& line, int orderPercent, int rounding)
{
    const double b = RoundMoney(line.Kol * line.Cena, rounding);
    // The line's own percent replaces the order's and is not added to it: own 5 with order 10
    // gives 5. A NotSkid line without its own percent gets 0.
    int percent = (line.PostSkid > 0 || line.NotSkid) ? line.PostSkid : orderPercent;
    // A stored percent above 100 would turn the line into a refund.
    percent = std::clamp(percent, 0, 100);
    if (percent == 0)
        return b;
    return b - b / 100 * percent;
}

bool LineOutsideService(const AListStolB& line, const BillRules& rules)
{
    return line.NotSkid || (rules.takeAwayOutsideService && (line.Prim & PrimTakeAway) != 0);
}

namespace {

constexpr std::uint8_t kWaiterRole = 2;

double ComputedService(const BillAmounts& a, const OrderFigures& order, const BillRules& rules)
{
    ServiceKind kind = rules.serviceKind;
    // Without guest counting there is no count to multiply by, so the configured value is read as
    // a percent instead.
    if (kind == ServiceKind::PerGuest && !rules.guestCount)
        kind = ServiceKind::Percent;
    switch (kind) {
    case ServiceKind::Fixed: return rules.serviceValue;
    // A value of 10 on a base of 250 gives 10 * 2.5 = 25.
    case ServiceKind::Percent: return rules.serviceValue * (a.serviceBase / 100);
    case ServiceKind::PerGuest: return rules.serviceValue * order.Klient;
    }
    return 0;
}

}  // namespace

BillAmounts BillTotals(std::span<const AListStolB> lines, const OrderFigures& order, const BillRules& rules,
                       TotalsUse use)
{
    const int r = rules.rounding;
    BillAmounts a;
    // An order waiting for its guest count is saved without sums.
    if (use == TotalsUse::DatabaseSave && rules.guestCount && order.Klient == 0)
        return a;

    for (const AListStolB& line : lines) {
        // Each line adds its own rounded amount, so gross and net agree when nothing is discounted.
        const double amount = RoundMoney(line.Kol * line.Cena, r);
        // The running sum is rounded again after each addition so that binary error does not build
        // up over many lines.
        a.gross = RoundMoney(a.gross + amount, r);
        const double net = LineNetAmount(line, order.Skidka, r);
        a.net = RoundMoney(a.net + net, r);
        if (LineOutsideService(line, rules)) {
            a.excluded = RoundMoney(a.excluded + amount, r);
            a.excludedNet = RoundMoney(a.excludedNet + net, r);
        }
    }
    a.discount = RoundMoney(a.gross - a.net, r);
    // The excluded lines leave the base at the stage the base is taken at, so a heavily discounted
    // order never gets a negative base.
    a.serviceBase = std::max(0.0, rules.percentOfGross ? a.gross - a.excluded : a.net - a.excludedNet);

    double service = 0;
    // The stored charge is taken as it is, whatever the current rules say, so a later change of
    // settings does not alter a closed bill.
    if (use == TotalsUse::DayClose) {
        service = order.Obsluz;
    } else if (rules.serviceOn) {
        // A charge set by hand takes precedence over the configured one. The waiter rule below
        // still sets either to 0.
        service = order.IzmObsl ? order.Obsluz : ComputedService(a, order, rules);
        service = RoundMoney(std::max(0.0, service), r);
        if (rules.waitersOnly && order.Otvets != kWaiterRole)
            service = 0;
    } else if (use == TotalsUse::DatabaseSave) {
        // A charge set by hand before the service charge was switched off is still owed.
        service = RoundMoney(std::max(0.0, order.Obsluz), r);
    }
    a.service = service;
    a.due = RoundMoney(a.net + a.service, r);
    // With net 90, service 9 and Avans 50, due is 99 and 49 remains to pay. The result is negative
    // when Avans exceeds the total.
    a.toPay = RoundMoney(a.due - order.Avans, r);
    return a;
}

BillAmounts BillTotals(const AListStol& slot, const BillRules& rules, TotalsUse use)
{
    return BillTotals(slot.PLStol, OrderFigures::Of(slot), rules, use);
}

BillAmounts OrderScreenTotals(AListStol& slot, const BillRules& rules)
{
    const BillAmounts a = BillTotals(slot, rules, TotalsUse::OrderScreen);
    // IzmObsl stays as it was, so a computed charge is computed afresh next time and does not
    // become a hand-set one.
    slot.Obsluz = a.service;
    return a;
}

std::int64_t ServicePercent(const BillAmounts& a)
{
    if (a.serviceBase < 0.01)
        return 0;
    // A charge of 25 on a base of 200 is 12.5 and prints as 13.
    return TruncHalfUp(a.service / a.serviceBase * 100);
}

}  // namespace tavlo
