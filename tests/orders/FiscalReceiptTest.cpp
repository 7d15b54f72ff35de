/*
 * Checks how an order slot and its payment become the sale handed to a fiscal registrar. The usual
 * path builds a slot, runs BillTotals with rules read from Settings, and passes both with the
 * payment facts to BuildFiscalSale; one test sends the result on to a simulated device. The split
 * of payments is also tested alone on plain amounts. Behind most checks stands one rule: the
 * payments must match the registered lines less their discounts, plus the service.
 */
#include "orders/FiscalReceipt.h"

#include "devices/DeviceSimulators.h"
#include "i18n/TextIds.h"
#include "i18n/Texts.h"
#include "model/Settings.h"
#include "platform/Prompts.h"

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

using S = SettingId;

// notSkid keeps the line out of the order's discount, but a percent in postSkid still applies to
// it. The role goes to Otvets, which decides whether the cashier filter keeps the line.
AListStolB Line(const char* name, double price, double qty, bool notSkid, int postSkid, int role = 1)
{
    AListStolB b;
    b.Naim = QString::fromUtf8(name);
    b.Cena = price;
    b.Kol = qty;
    b.NotSkid = notSkid;
    b.PostSkid = static_cast<std::uint8_t>(postSkid);
    b.Otvets = static_cast<std::uint8_t>(role);
    return b;
}

// The bill number 17 and the guest count 3 set here come back in the expected texts of the header
// test.
AListStol Slot(std::vector<AListStolB> lines, int discount = 0)
{
    AListStol slot;
    slot.DAT_SOZD = 46000;
    slot.NChek = 17;
    slot.Klient = 3;
    slot.Skidka = static_cast<std::uint8_t>(discount);
    slot.PLStol = std::move(lines);
    return slot;
}

// Only the cash is stated. The card part is derived later from what the cash leaves open: 1000 to
// pay with 400 in cash means 600 by card.
FiscalPaymentFacts Paid(double toPay, double cash)
{
    FiscalPaymentFacts p;
    p.tableName = QStringLiteral("5");
    p.amountToPay = toPay;
    p.cash = cash;
    p.paidAt = ToDayCount(QDate(2026, 3, 8), QTime(19, 45));
    return p;
}

// What a registrar adds up: each line less its discount, and the service.
double Registered(const FiscalSale& sale)
{
    double sum = sale.service;
    // The discount amount covers the whole line, not one unit: 2 at 200 less 40 registers 360.
    for (const FiscalLine& l : sale.lines)
        sum += l.price * l.quantity - l.discountAmount;
    return sum;
}

// Each line goes with its own effective discount: none for a line outside the discounts, the
// line's own one, else the order's. The registered sum is then the bill's due.
TEST(FiscalReceipt, EachLineCarriesItsOwnDiscountAndTheSumIsTheBills)
{
    Settings s;
    s.setFlag(S::CheckBox_NadbObsluz, true);
    s.setNumber(S::SpinEdit_NadbObsluz, 10);
    s.setInteger(S::RadioBox_Nadb, static_cast<int>(ServiceKind::Percent));
    const AListStol slot = Slot({Line("Стейк", 200, 2, false, 0), Line("Вода", 150, 1, true, 0),
                                 Line("Десерт", 100, 1, false, 25), Line("Хлеб", 40, 1, true, 5)},
                                10);
    const BillAmounts totals = BillTotals(slot, BillRules::FromSettings(s), TotalsUse::Payment);
    const auto sale = BuildFiscalSale(slot, totals, s, Paid(totals.toPay, totals.toPay));
    ASSERT_TRUE(sale);
    // The steak's 400 takes the order's 10%, so 40. The water is outside the discounts and has
    // none of its own. The dessert's own 25% replaces the order's 10%. The bread is outside too,
    // but its own 5% still takes 2 off 40. That leaves 360 + 150 + 75 + 38 = 623 before the
    // service.
    struct Expect {
        double percent, amount;
    } expect[] = {{10, 40}, {0, 0}, {25, 25}, {5, 2}};
    ASSERT_EQ(sale->lines.size(), std::size(expect));
    for (std::size_t i = 0; i < sale->lines.size(); ++i) {
        EXPECT_EQ(sale->lines[i].discountPercent, expect[i].percent) << i;
        EXPECT_DOUBLE_EQ(sale->lines[i].discountAmount, expect[i].amount) << i;
    }
    // Without a real service amount the checks below would pass even if the service were lost.
    EXPECT_GE(totals.service, 0.01);
    EXPECT_DOUBLE_EQ(sale->service, totals.service);
    EXPECT_DOUBLE_EQ(Registered(*sale), totals.due);
    // The cash passed in equals the amount to pay, so there is no change and the sum must match
    // exactly.
    EXPECT_DOUBLE_EQ(sale->cash + sale->card + sale->prepayment, totals.due);
    EXPECT_EQ(sale->serviceCaptionOne, Tx(kTextServiceCharge) + QStringLiteral(" 10%"));

    // The registrar receives the percents line by line.
    ScriptedPrompter prompter;
    DeviceContext ctx{prompter, [](int, const QString&) {}, [](int) {}};
    // The registrar owns the device; the raw pointer is kept just to read the journal and is valid
    // only while the registrar lives.
    auto* device = new SimulatedRegistrarZero;
    FiscalRegistrar registrar(std::unique_ptr<RegistrarZero>(device), {});
    ASSERT_TRUE(registrar.Sale(*sale, ctx).done());
    // The four lines give four values and another 0 follows them, so the last line's 5% does not
    // stay in force for what comes next.
    EXPECT_EQ(device->journal().lines().filter(QStringLiteral("DiscountValue")),
              (QStringList{QStringLiteral("DiscountValue := 10"), QStringLiteral("DiscountValue := 0"),
                           QStringLiteral("DiscountValue := 25"), QStringLiteral("DiscountValue := 5"),
                           QStringLiteral("DiscountValue := 0")}));
}

// Payments add up to what is registered: a prepayment taken earlier is registered as such, the
// card part never exceeds what is left, and change comes from cash alone.
TEST(FiscalReceipt, PaymentsNeverExceedWhatIsRegistered)
{
    // registered is the sum on the receipt, toPay what is still open after the advance, and cash
    // what the guest handed over. The expected values are prepayment, card and cash, in that
    // order.
    struct Case {
        const char* name;
        double registered, advance, toPay, cash;
        FiscalPayments expect;
    } cases[] = {
        {"cash with change", 1000, 0, 1000, 1200, {0, 0, 1200}},
        {"cash and card", 1000, 0, 1000, 400, {0, 600, 400}},
        {"all by card", 1000, 0, 1000, 0, {0, 1000, 0}},
        {"advance, rest in cash", 1000, 300, 700, 700, {300, 0, 700}},
        {"advance, rest by card", 1000, 300, 700, 0, {300, 700, 0}},
        {"advance covers all", 900, 900, 0, 0, {900, 0, 0}},
        // Only part of the order is registered (cashier lines): the card part is capped and the
        // cash keeps only the change it really gave.
        {"part registered, card", 300, 0, 1000, 400, {0, 300, 0}},
        {"part registered, cash", 300, 0, 1000, 1200, {0, 0, 500}},
        {"advance above registered", 300, 500, 500, 500, {300, 0, 0}},
    };
    for (const Case& c : cases) {
        // For 300 registered out of 1000 with 1200 in cash, the change is 200, so the cash becomes
        // 300 + 200 = 500. With 400 in cash the card part of 600 is capped at 300 and no cash is
        // left to register.
        const FiscalPayments p = SplitFiscalPayments(c.registered, c.advance, c.toPay, c.cash, kRoundCents);
        EXPECT_DOUBLE_EQ(p.prepayment, c.expect.prepayment) << c.name;
        EXPECT_DOUBLE_EQ(p.card, c.expect.card) << c.name;
        EXPECT_DOUBLE_EQ(p.cash, c.expect.cash) << c.name;
        // Cash is left out of this limit because it may exceed the registered sum by the change,
        // as 1200 does against 1000.
        EXPECT_LE(p.prepayment + p.card, c.registered) << c.name;
    }
}

TEST(FiscalReceipt, AnAdvanceIsRegisteredAsAPrepayment)
{
    Settings s;
    AListStol slot = Slot({Line("Стейк", 1000, 1, false, 0)});
    slot.Avans = 300;
    const BillAmounts totals = BillTotals(slot, BillRules::FromSettings(s), TotalsUse::Payment);
    // The advance of 300 leaves 700 of the 1000 to pay, all of it in cash.
    const auto sale = BuildFiscalSale(slot, totals, s, Paid(700, 700));
    ASSERT_TRUE(sale);
    EXPECT_DOUBLE_EQ(sale->prepayment, 300);
    EXPECT_DOUBLE_EQ(sale->cash, 700);
    EXPECT_DOUBLE_EQ(sale->prepayment + sale->cash + sale->card, Registered(*sale));
}

// With the cashier filter only the cashier's lines are registered, without the service; an order
// without them gives no receipt at all.
TEST(FiscalReceipt, CashierFilter)
{
    Settings s;
    s.setFlag(S::CheckBox_PechFisRegKasir, true);
    s.setFlag(S::CheckBox_NadbObsluz, true);
    s.setNumber(S::SpinEdit_NadbObsluz, 50);
    // Roles 0 and 1 both fall outside the filter, so no line is left although the bill has a
    // total.
    const AListStol kitchenOnly = Slot({Line("Стейк", 1000, 1, false, 0, 0), Line("Пиво", 300, 1, false, 0, 1)});
    BillAmounts totals = BillTotals(kitchenOnly, BillRules::FromSettings(s), TotalsUse::Payment);
    EXPECT_FALSE(BuildFiscalSale(kitchenOnly, totals, s, Paid(totals.toPay, totals.toPay)));

    const AListStol mixed = Slot({Line("Стейк", 1000, 1, false, 0, 0), Line("Сигареты", 300, 1, false, 0, 3)});
    // The totals still cover the whole order and its service, so the payments must be cut down to
    // the one registered line of 300.
    totals = BillTotals(mixed, BillRules::FromSettings(s), TotalsUse::Payment);
    const auto sale = BuildFiscalSale(mixed, totals, s, Paid(totals.toPay, totals.toPay));
    ASSERT_TRUE(sale);
    ASSERT_EQ(sale->lines.size(), 1u);
    EXPECT_EQ(sale->lines[0].name, QStringLiteral("Сигареты"));
    EXPECT_EQ(sale->service, 0);
    EXPECT_DOUBLE_EQ(sale->cash + sale->card, 300) << "the payments match the registered line";

    s.setFlag(S::CheckBox_PechFisRegKasir, false);
    // The totals of the mixed order are reused: both orders hold lines of 1000 and 300 without
    // discounts.
    const auto all = BuildFiscalSale(kitchenOnly, totals, s, Paid(totals.toPay, totals.toPay));
    ASSERT_TRUE(all);
    EXPECT_EQ(all->lines.size(), 2u);
    EXPECT_DOUBLE_EQ(all->service, totals.service);
}

TEST(FiscalReceipt, HeaderTexts)
{
    Settings s;
    s.setText(S::Edit_Name_Zavd, QStringLiteral("Кафе"));
    s.setText(S::Edit_INN_Zavd, QStringLiteral("7700000000"));
    s.setText(S::Edit_Adr_Zavd, QStringLiteral("ул. Мира, 1"));
    s.setFlag(S::CheckBox_Klient, true);
    s.setFlag(S::Panel_IspDanBO, true);
    s.setFlag(S::CheckBox_PoslNadpB, true);
    AListStol slot = Slot({Line("Чай", 50, 1, false, 0)});
    slot.Otvets = 2;
    // The name is printed after the waiter caption, and ID_OB comes out as the department of the
    // sale.
    slot.Naim_OB = QStringLiteral("Анна");
    slot.ID_OB = 12;
    FiscalPaymentFacts pay = Paid(50, 50);
    pay.contact = QStringLiteral("+79001234567");
    const auto sale = BuildFiscalSale(slot, BillTotals(slot, BillRules::FromSettings(s), TotalsUse::Payment), s, pay);
    ASSERT_TRUE(sale);
    QStringList texts;
    for (const FiscalPrintLine& h : sale->header)
        texts << h.text;
    // The order of the header lines is part of the check, including the empty line at the end.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Кафе"), Tx(kTextTaxNumber) + QStringLiteral(" 7700000000"),
                                  QStringLiteral("ул. Мира, 1"), Tx(kTextBillNumber) + QStringLiteral(" 17"),
                                  Tx(kTextTableNumber) + QStringLiteral(" 5"), Tx(kTextGuestsCount) + QStringLiteral(" 3"),
                                  QStringLiteral("08.03.2026 19:45"), Tx(kTextWaiter) + QStringLiteral(": Анна"), QString()}));
    // Index 4 is the table number, which must stand out; the name at index 0 stays plain.
    EXPECT_TRUE(sale->header[4].bold && sale->header[4].centred);
    EXPECT_FALSE(sale->header[0].bold || sale->header[0].centred);
    EXPECT_EQ(sale->department, 12);
    EXPECT_EQ(sale->contact, pay.contact);
    EXPECT_EQ(sale->closingLine, s.text(S::Edit_PoslNadp));
}

}  // namespace
