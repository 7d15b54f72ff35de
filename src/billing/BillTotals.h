#pragma once
// The amounts of a bill, computed from its lines whenever they are needed. One computation serves
// the order screen, the receipt, the payment, the database save and the day close; the callers
// name which of them they are, because a few rules differ between them.

#include "billing/Money.h"
#include "model/Hall.h"

#include <cstdint>
#include <span>

namespace tavlo {

class Settings;

// Unit of the configured service-charge value (RadioBox_Nadb).
enum class ServiceKind : std::uint8_t { Fixed = 0, Percent = 1, PerGuest = 2 };

// The settings the bill arithmetic depends on.
struct BillRules {
    int rounding = kRoundCents;           // GroupBox_Okrug
    bool serviceOn = false;               // CheckBox_NadbObsluz
    double serviceValue = 0;              // SpinEdit_NadbObsluz
    ServiceKind serviceKind = ServiceKind::Fixed;  // RadioBox_Nadb
    bool percentOfGross = false;          // Radio_MetdRashObs1 "от суммы блюд"; else after discounts
    bool takeAwayOutsideService = false;  // CheckBox_NadbObslu_NV
    bool waitersOnly = false;             // Panel_IspDanBO with CheckBox_IspObsluzOf
    bool guestCount = false;              // CheckBox_Klient

    static BillRules FromSettings(const Settings& s);
};

// Who asks for the amounts.
enum class TotalsUse : std::uint8_t {
    OrderScreen,   // shown in the order list; the service charge is written back into the slot
    Receipt,       // printed bill, to pay included
    Payment,       // paid amounts for the cash journal
    DatabaseSave,  // STOL.SUMMA, SUM_SKID, OBSLUZ, SUM_ITOGO
    DayClose,      // a paid journal record: its service charge is the one paid, never recomputed
};

// The order-level inputs: a slot's fields, or the same fields of a paid journal record.
struct OrderFigures {
    std::uint8_t Skidka = 0;
    double Obsluz = 0;
    bool IzmObsl = false;
    double Avans = 0;
    std::uint8_t Klient = 1;
    std::uint8_t Otvets = 0;

    static OrderFigures Of(const AListStol& slot);
};

struct BillAmounts {
    double gross = 0;        // Σ RoundMoney(Kol × Cena)
    double net = 0;          // Σ amounts after the lines' discounts
    double excluded = 0;     // gross amounts of the lines outside the service-charge base
    double excludedNet = 0;  // the same lines after their discounts
    double discount = 0;     // gross − net
    double serviceBase = 0;  // what a percentage service charge is taken of (never below 0)
    double service = 0;
    double due = 0;          // net + service: the order's total
    double toPay = 0;        // due − Avans
};

// Amount of a line after its discount (not rounded): the line's own PostSkid when it has one or
// is excluded from discounts (NotSkid), else the order's percent.
double LineNetAmount(const AListStolB& line, int orderPercent, int rounding);

// Whether a line lies outside the service-charge base.
bool LineOutsideService(const AListStolB& line, const BillRules& rules);

BillAmounts BillTotals(std::span<const AListStolB> lines, const OrderFigures& order, const BillRules& rules,
                       TotalsUse use);
BillAmounts BillTotals(const AListStol& slot, const BillRules& rules, TotalsUse use);

// The order screen's computation: the service charge it shows is kept in the slot (0 while the
// charge is off), so that the receipt and the save see the same amount.
BillAmounts OrderScreenTotals(AListStol& slot, const BillRules& rules);

// The service charge as a whole percent of its base, as the receipt prints it; 0 for no base.
std::int64_t ServicePercent(const BillAmounts& a);

}  // namespace tavlo
