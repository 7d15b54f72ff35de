#include "billing/BillTotals.h"
#include "model/Settings.h"

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

AListStolB Line(double kol, double cena, bool notSkid = false, std::uint8_t postSkid = 0, std::uint8_t prim = 0)
{
    AListStolB l;
    l.Kol = kol;
    l.Cena = cena;
    l.NotSkid = notSkid;
    l.PostSkid = postSkid;
    l.Prim = prim;
    return l;
}

AListStol Slot(std::vector<AListStolB> lines, std::uint8_t skidka = 0)
{
    AListStol s;
    s.PLStol = std::move(lines);
    s.Skidka = skidka;
    s.Otvets = 2;
    return s;
}

BillRules PercentService(double percent, bool ofGross)
{
    BillRules r;
    r.serviceOn = true;
    r.serviceKind = ServiceKind::Percent;
    r.serviceValue = percent;
    r.percentOfGross = ofGross;
    return r;
}

}  // namespace

TEST(BillTotals, LineNetAmountPicksTheLinesOwnPercent)
{
    const struct {
        AListStolB line;
        int orderPercent;
        double expected;
    } cases[] = {
        {Line(2, 150), 10, 270},              // 300 − 300 / 100 × 10
        {Line(1, 200, true, 0), 10, 200},     // excluded from discounts, no permanent one
        {Line(1, 100, false, 15), 10, 85},    // permanent discount wins over the order's
        {Line(1, 100, false, 15), 0, 85},     // ... also without an order discount
        {Line(1, 100, true, 20), 10, 80},     // excluded line keeps its permanent discount
        {Line(1, 100, false, 0), 0, 100},
        {Line(1, 100, false, 150), 0, 0},     // a stored percent above 100 counts as 100
        {Line(0.3, 16.65), 0, 4.99},          // RoundMoney(4.9949999999999992)
        {Line(1, 100.07), 15, 85.0595},       // 100.07 × 0.85 would give 85.059499999999986
    };
    // Exact to the bit: the arithmetic is fixed in this order.
    for (const auto& c : cases) {
        const double net = LineNetAmount(c.line, c.orderPercent, kRoundCents);
        EXPECT_EQ(net, c.expected) << c.line.Kol << " × " << c.line.Cena << " at " << c.orderPercent << " gives "
                                   << QString::number(net, 'g', 17).toStdString();
    }
}

TEST(BillTotals, FractionalQuantitiesLeaveNoPhantomDiscount)
{
    // Each 0.3 × 16.65 = 4.9949999999999992 rounds to 4.99; gross 9.98 like net. Adding the
    // unrounded products would give RoundMoney(4.99 + 4.995) = 9.99 and a discount of 0.01.
    const AListStol slot = Slot({Line(0.3, 16.65), Line(0.3, 16.65)});
    for (TotalsUse use : {TotalsUse::OrderScreen, TotalsUse::Receipt, TotalsUse::DatabaseSave}) {
        const BillAmounts a = BillTotals(slot, BillRules{}, use);
        EXPECT_EQ(a.gross, 9.98);
        EXPECT_EQ(a.net, 9.98);
        EXPECT_EQ(a.discount, 0.0);
        EXPECT_EQ(a.due, 9.98);
    }
}

TEST(BillTotals, PerLineDiscountsExclusionsAndAdvance)
{
    // Order 10 %: 2 × 150 → 270; 200 NotSkid → 200; 100 PostSkid 15 → 85.
    // gross 600, net 555, discount 45, excluded 200 (the NotSkid line), due 555; advance 100 → 455.
    // The charge is off; its configured amount must not slip in.
    AListStol slot = Slot({Line(2, 150), Line(1, 200, true), Line(1, 100, false, 15)}, 10);
    slot.Avans = 100;
    BillRules off;
    off.serviceValue = 25;
    const BillAmounts a = BillTotals(slot, off, TotalsUse::Receipt);
    EXPECT_EQ(a.gross, 600);
    EXPECT_EQ(a.net, 555);
    EXPECT_EQ(a.discount, 45);
    EXPECT_EQ(a.excluded, 200);
    EXPECT_EQ(a.service, 0);
    EXPECT_EQ(a.due, 555);
    EXPECT_EQ(a.toPay, 455);

    // An advance above the total leaves a negative amount to pay back.
    slot.Avans = 600;
    EXPECT_EQ(BillTotals(slot, off, TotalsUse::Receipt).toPay, -45);
}

TEST(BillTotals, RoundingModeAppliesAfterEveryAddition)
{
    // Mode 3: each 10.4 line counts 10, so gross 20 (not RoundMoney(20.8) = 21);
    // 10 % off each 10 → 9, net 18, discount 2.
    BillRules r;
    r.rounding = kRoundUnits;
    const BillAmounts a = BillTotals(Slot({Line(1, 10.4), Line(1, 10.4)}, 10), r, TotalsUse::OrderScreen);
    EXPECT_EQ(a.gross, 20);
    EXPECT_EQ(a.net, 18);
    EXPECT_EQ(a.discount, 2);
}

TEST(BillTotals, PercentServiceOnBothBases)
{
    // 1000 normal + 200 NotSkid, order 10 %: gross 1200, net 900 + 200 = 1100, excluded 200.
    const AListStol slot = Slot({Line(1, 1000), Line(1, 200, true)}, 10);
    const struct {
        bool ofGross;
        double base;
        double service;
    } cases[] = {
        {true, 1000, 100},  // "от суммы блюд": 1200 − 200 = 1000, 10 % → 100, due 1100 + 100
        {false, 900, 90},   // "от суммы блюд и скидки": 1100 − 200 = 900, 10 % → 90
    };
    for (const auto& c : cases) {
        const BillAmounts a = BillTotals(slot, PercentService(10, c.ofGross), TotalsUse::OrderScreen);
        EXPECT_EQ(a.serviceBase, c.base);
        EXPECT_EQ(a.service, c.service);
        EXPECT_EQ(a.due, 1100 + c.service);
        EXPECT_EQ(ServicePercent(a), 10);
    }
}

TEST(BillTotals, ServiceNeverNegativeUnderHeavyDiscount)
{
    // Order 100 %: 1000 → 0; 200 NotSkid with PostSkid 50 → 100. gross 1200, net 100,
    // excluded 200 (net 100). Base after discounts: 100 − 100 = 0, so no charge
    // (subtracting the excluded gross would give 10 % of −100 = −10).
    const AListStol slot = Slot({Line(1, 1000), Line(1, 200, true, 50)}, 100);
    const BillAmounts a = BillTotals(slot, PercentService(10, false), TotalsUse::OrderScreen);
    EXPECT_EQ(a.net, 100);
    EXPECT_EQ(a.excluded, 200);
    EXPECT_EQ(a.excludedNet, 100);
    EXPECT_EQ(a.serviceBase, 0);
    EXPECT_EQ(a.service, 0);
    EXPECT_EQ(a.due, 100);
    EXPECT_EQ(ServicePercent(a), 0);

    // Order 10 %: 1000 → 900; the excluded line 200 with PostSkid 50 → 100; net 1000.
    // The base is what stays inside it after discounts: 1000 − 100 = 900, 10 % → 90.
    const AListStol mild = Slot({Line(1, 1000), Line(1, 200, true, 50)}, 10);
    const BillAmounts m = BillTotals(mild, PercentService(10, false), TotalsUse::OrderScreen);
    EXPECT_EQ(m.serviceBase, 900);
    EXPECT_EQ(m.service, 90);
    EXPECT_EQ(m.due, 1090);
}

TEST(BillTotals, TakeAwayLinesLeaveTheBaseOnlyWhenSetSo)
{
    // 1000 + 500 take-away, 10 % of gross: with the setting base 1000 → 100; without 1500 → 150.
    const AListStol slot = Slot({Line(1, 1000), Line(1, 500, false, 0, PrimTakeAway | PrimLater)});
    for (bool outside : {true, false}) {
        BillRules r = PercentService(10, true);
        r.takeAwayOutsideService = outside;
        const BillAmounts a = BillTotals(slot, r, TotalsUse::OrderScreen);
        EXPECT_EQ(a.excluded, outside ? 500 : 0);
        EXPECT_EQ(a.service, outside ? 100 : 150);
        EXPECT_EQ(a.due, outside ? 1600 : 1650);
    }
}

TEST(BillTotals, ServiceKindsAndHandSetCharge)
{
    // Gross 1000, 3 guests.
    AListStol slot = Slot({Line(4, 250)});
    slot.Klient = 3;
    const struct {
        ServiceKind kind;
        double value;
        bool guestCount;
        double service;
    } cases[] = {
        {ServiceKind::Fixed, 50, false, 50},
        {ServiceKind::PerGuest, 30, true, 90},     // 30 × 3
        {ServiceKind::PerGuest, 30, false, 300},   // without guest counts: 30 % of 1000
        {ServiceKind::Percent, 12.345, false, 123.45},
    };
    for (const auto& c : cases) {
        BillRules r;
        r.serviceOn = true;
        r.serviceKind = c.kind;
        r.serviceValue = c.value;
        r.guestCount = c.guestCount;
        EXPECT_EQ(BillTotals(slot, r, TotalsUse::OrderScreen).service, c.service) << int(c.kind) << " " << c.guestCount;
    }

    // A hand-set charge is used as it stands, whatever the kind.
    BillRules r = PercentService(10, true);
    slot.Obsluz = 77;
    slot.IzmObsl = true;
    BillAmounts a = BillTotals(slot, r, TotalsUse::OrderScreen);
    EXPECT_EQ(a.service, 77);
    EXPECT_EQ(ServicePercent(a), 8);  // 7.7 → 8

    // Waiters only: an order of a bartender pays none.
    r.waitersOnly = true;
    slot.Otvets = 1;
    EXPECT_EQ(BillTotals(slot, r, TotalsUse::OrderScreen).service, 0);
    slot.Otvets = 2;
    EXPECT_EQ(BillTotals(slot, r, TotalsUse::OrderScreen).service, 77);
}

TEST(BillTotals, VariantsDifferOnlyWhereTheirRulesDo)
{
    AListStol slot = Slot({Line(1, 1000)});
    slot.Obsluz = 40;  // set by hand before the charge was switched off
    BillRules off;     // charge off, though a fixed amount is configured
    off.serviceValue = 25;
    EXPECT_EQ(BillTotals(slot, off, TotalsUse::OrderScreen).service, 0);
    EXPECT_EQ(BillTotals(slot, off, TotalsUse::Receipt).due, 1000);
    EXPECT_EQ(BillTotals(slot, off, TotalsUse::DatabaseSave).service, 40);
    EXPECT_EQ(BillTotals(slot, off, TotalsUse::DatabaseSave).due, 1040);

    // A paid record keeps the charge it was paid with, whatever the rules say now.
    slot.Obsluz = 55;
    EXPECT_EQ(BillTotals(slot, PercentService(10, true), TotalsUse::DayClose).service, 55);
    EXPECT_EQ(BillTotals(slot, PercentService(10, true), TotalsUse::Payment).service, 100);

    // Saving an order that waits for its guest count writes no sums.
    BillRules guests;
    guests.guestCount = true;
    slot.Klient = 0;
    const BillAmounts a = BillTotals(slot, guests, TotalsUse::DatabaseSave);
    EXPECT_EQ(a.gross, 0);
    EXPECT_EQ(a.due, 0);
    EXPECT_EQ(BillTotals(slot, guests, TotalsUse::OrderScreen).gross, 1000);
}

TEST(BillTotals, OrderScreenKeepsTheServiceChargeInTheSlot)
{
    AListStol slot = Slot({Line(1, 1000)});
    slot.Obsluz = 40;
    EXPECT_EQ(OrderScreenTotals(slot, PercentService(10, true)).due, 1100);
    EXPECT_EQ(slot.Obsluz, 100);
    EXPECT_FALSE(slot.IzmObsl);
    EXPECT_EQ(OrderScreenTotals(slot, BillRules{}).due, 1000);
    EXPECT_EQ(slot.Obsluz, 0);
}

TEST(BillTotals, RulesComeFromTheSettings)
{
    Settings s;
    s.setInteger(SettingId::GroupBox_Okrug, 3);
    s.setFlag(SettingId::CheckBox_NadbObsluz, true);
    s.setNumber(SettingId::SpinEdit_NadbObsluz, 10);
    s.setInteger(SettingId::RadioBox_Nadb, 1);
    s.setInteger(SettingId::Radio_MetdRashObs, 1);
    s.setFlag(SettingId::CheckBox_NadbObslu_NV, true);
    s.setFlag(SettingId::Panel_IspDanBO, true);
    const BillRules r = BillRules::FromSettings(s);
    EXPECT_EQ(r.rounding, 3);
    EXPECT_TRUE(r.serviceOn);
    EXPECT_EQ(r.serviceValue, 10);
    EXPECT_EQ(r.serviceKind, ServiceKind::Percent);
    EXPECT_TRUE(r.percentOfGross);
    EXPECT_TRUE(r.takeAwayOutsideService);
    EXPECT_FALSE(r.waitersOnly);  // needs CheckBox_IspObsluzOf too
    s.setFlag(SettingId::CheckBox_IspObsluzOf, true);
    s.setInteger(SettingId::Radio_MetdRashObs, 0);
    EXPECT_TRUE(BillRules::FromSettings(s).waitersOnly);
    EXPECT_FALSE(BillRules::FromSettings(s).percentOfGross);
}
