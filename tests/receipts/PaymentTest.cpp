/*
 * Checks the money side of taking a payment, from what is typed in the dialog to the record that
 * is stored. SettleTender turns the typed cash and card into a final split, while CoupleFromCash
 * and CoupleFromCard work out the field that was not typed. StartPayment computes the amounts of
 * an order from its lines and the settings, and PaymentRecord then copies that draft into the
 * stored record, so the draft has to come first. ReceiptQuestionNeeded reads a draft and the
 * settings and is tried on hand-filled drafts.
 */
#include "receipts/Payment.h"

#include "model/Settings.h"

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

using S = SettingId;

// The dialog's fields as the payment takes them: unreadable fields count as empty, the cash field
// wins, a card never pays more than the amount and change comes only from cash.
TEST(PaymentTender, FieldsSettleIntoCashCardAndChange)
{
    using O = std::optional<double>;
    // A std::nullopt in cash or card stands for an unreadable field, and in expected it means that
    // no tender can be made. The Tender values are listed as cash, card, change.
    struct Case {
        const char* name;
        double amount;
        O cash, card;
        std::optional<Tender> expected;
    };
    // With 1000 due, 700 cash and 600 card the cash is taken in full and the card is cut to the
    // remaining 300, so no change arises. Negative cash still settles, with the card paying
    // everything, whereas two unreadable fields give no tender. In the last row 100.004 becomes
    // 100.00 before 99.99 is taken off, leaving 0.01.
    const std::vector<Case> cases = {
        {"cash above the amount", 950, 1000, std::nullopt, Tender{1000, 0, 50}},
        {"exact cash", 1000, 1000, std::nullopt, Tender{1000, 0, 0}},
        {"cash and card", 1000, 400, 600, Tender{400, 600, 0}},
        {"card field alone", 1000, std::nullopt, 600, Tender{400, 600, 0}},
        {"card above the amount pays only the amount", 1000, std::nullopt, 1500, Tender{0, 1000, 0}},
        {"card and cash beyond: change from cash only", 1000, 700, 600, Tender{700, 300, 0}},
        {"cash too small: the card pays the rest", 1000, 300, std::nullopt, Tender{300, 700, 0}},
        {"negative cash counts as none", 1000, -5, std::nullopt, Tender{0, 1000, 0}},
        {"both unreadable", 1000, std::nullopt, std::nullopt, std::nullopt},
        {"cents rounded", 99.99, 100.004, std::nullopt, Tender{100, 0, 0.01}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Tender> t = SettleTender(c.amount, c.cash, c.card, kRoundCents);
        // Stops the test on a mismatch, so the expected tender is not read below when it holds no
        // value.
        ASSERT_EQ(t.has_value(), c.expected.has_value());
        if (t) {
            EXPECT_DOUBLE_EQ(t->cash, c.expected->cash);
            EXPECT_DOUBLE_EQ(t->card, c.expected->card);
            EXPECT_DOUBLE_EQ(t->change, c.expected->change);
        }
    }
}

TEST(PaymentTender, TypingOneFieldFillsTheOthers)
{
    // 950 due, 1000 typed as cash: the card field empties and 50 change shows.
    TenderFields f = CoupleFromCash(950, 1000, kRoundCents);
    EXPECT_FALSE(f.other);
    EXPECT_EQ(f.change, 50);
    // 950 − 300 leaves 650 for the card, and the change field is then empty, not zero.
    f = CoupleFromCash(950, 300, kRoundCents);
    EXPECT_EQ(f.other, 650);
    EXPECT_FALSE(f.change);
    // A card never gives change.
    f = CoupleFromCard(950, 1000, kRoundCents);
    EXPECT_FALSE(f.other);
    EXPECT_FALSE(f.change);
    f = CoupleFromCard(950, 200, kRoundCents);
    EXPECT_EQ(f.other, 750);
    // An unreadable cash field leaves the card field empty instead of filling in the whole 950.
    EXPECT_FALSE(CoupleFromCash(950, std::nullopt, kRoundCents).other);
}

// Two lines worth 2 × 400 = 800 and 1 × 200 = 200, of which the second takes no part in the order
// discount.
AListStol Order()
{
    AListStol o;
    o.DAT_SOZD = 46000;
    o.NChek = 5;
    AListStolB a;
    a.Naim = QStringLiteral("A");
    a.Kol = 2;
    a.Cena = 400;
    a.NotSkid = false;
    AListStolB b = a;
    b.Naim = QStringLiteral("B");
    b.Kol = 1;
    b.Cena = 200;
    b.NotSkid = true;  // outside the order discount
    o.PLStol = {a, b};
    return o;
}

// Gross 1000 with 10 % off the discountable 800, 10 % service of the discounted lines, and an
// advance of 100: the amounts the payment records.
TEST(PaymentDraft, AmountsOfDiscountServiceAndAdvance)
{
    // 10 % of 800 is 80, and the service is 10 % of the remaining 720, so 72. Due is 1000 − 80 +
    // 72 = 992, and the advance of 100 leaves 892 to pay.
    Settings s;
    s.setFlag(S::CheckBox_NadbObsluz, true);
    s.setInteger(S::RadioBox_Nadb, 1);
    s.setNumber(S::SpinEdit_NadbObsluz, 10);
    s.setInteger(S::Radio_MetdRashObs, 0);  // of the discounted lines
    AListStol o = Order();
    o.Skidka = 10;
    o.Avans = 100;
    const PaymentDraft d = StartPayment(o, s, 46000.5);
    EXPECT_DOUBLE_EQ(d.amounts.gross, 1000);
    EXPECT_DOUBLE_EQ(d.amounts.discount, 80);
    EXPECT_DOUBLE_EQ(d.amounts.service, 72);
    EXPECT_DOUBLE_EQ(d.amounts.due, 992);
    EXPECT_DOUBLE_EQ(d.amountToPay, 892);
    // A new draft proposes the whole amount to pay as cash, which is why the change starts at
    // zero.
    EXPECT_DOUBLE_EQ(d.cash, 892);
    EXPECT_DOUBLE_EQ(d.change, 0);
    EXPECT_DOUBLE_EQ(d.quantitySum, 3);

    const AListKas k = PaymentRecord(d, 4, PaymentStaff{true, QStringLiteral(" Анна "), 2, 9}, false, o.PLStol);
    EXPECT_EQ(k.Naim_OB, QStringLiteral("Анна"));
    EXPECT_EQ(k.Otvets, 2);
    EXPECT_EQ(k.ID_OB, 0);
    EXPECT_EQ(k.NStol, 4);
    EXPECT_EQ(k.Skidka, 10);
    EXPECT_DOUBLE_EQ(k.Obsluz, 72);
    EXPECT_DOUBLE_EQ(k.Avans, 100);
    EXPECT_DOUBLE_EQ(k.SumSkid, 80);
    // The recorded total is the sum due before the advance, which is kept apart in Avans; 892
    // appears in neither field.
    EXPECT_DOUBLE_EQ(k.Sum_Itg, 992);
    EXPECT_DOUBLE_EQ(k.Dat, 46000.5);
    EXPECT_EQ(PaymentRecord(d, 4, PaymentStaff{}, false, {}).Otvets, 1);
}

TEST(PaymentDraft, ReceiptQuestionOnlyWhenNoBillWasPrintedOrChangeIsDue)
{
    struct Case {
        bool printed;
        double change;
        bool always, cob, cob2;
        bool asked;
    };
    // The question needs one of the two last flags, and the always flag suppresses it. A bill
    // already printed also suppresses it, unless change is due: printed with 50 change asks,
    // printed with none does not.
    const std::vector<Case> cases = {
        {false, 0, false, true, false, true},   {true, 0, false, true, false, false},
        {true, 50, false, true, false, true},   {false, 0, true, true, false, false},
        {false, 0, false, false, false, false}, {false, 0, false, false, true, true},
    };
    for (const Case& c : cases) {
        Settings s;
        s.setFlag(S::CheckBox_ChekOplatZal, c.always);
        s.setFlag(S::CheckBox_COb, c.cob);
        s.setFlag(S::CheckBox_COb2, c.cob2);
        PaymentDraft d;
        d.slot.BPChek = c.printed;
        d.change = c.change;
        EXPECT_EQ(ReceiptQuestionNeeded(d, s), c.asked) << c.printed << c.change << c.always << c.cob << c.cob2;
    }
}

}  // namespace
