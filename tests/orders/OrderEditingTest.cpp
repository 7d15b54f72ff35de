// The order rules without a screen: adding and merging, quantities, barcodes, search, the stop
// list, deleting with a reason, note flags, and the order list's rows.

#include "OrderFixture.h"

#include "billing/Money.h"
#include "i18n/TextIds.h"
#include "model/Settings.h"

#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

using S = SettingId;

// Joins the test framework's fixture with OrderWorld, whose hall, settings, log and scripted host
// the tests read and change. The helpers make a new context for each call, so changes to the
// settings or the slot between calls are picked up. Answers to prompts are queued in the host
// before the action that asks for them; a test that queues them later would be answered with
// something else.
class OrderEditing : public testing::Test, public OrderWorld {
protected:
    // Adds without asking for a quantity. The result is the index of the line that took the dish,
    // whether new or merged, and is empty when nothing was added. Index 0 is a success, so compare
    // with a number or test the optional, not the value.
    std::optional<int> Add(std::int32_t id, double q = 1)
    {
        auto c = ctx();
        return ChooseDish(c, dish(id), false, q);
    }
    // Corrects a row as if the text had been typed: a leading sign changes the old quantity, a
    // bare number replaces it.
    EditOutcome Qty(int row, const QString& typed)
    {
        auto c = ctx();
        return CorrectQuantity(c, row, typed);
    }
    // Takes row numbers of the list; numbers that match no line may be among them.
    EditOutcome Delete(std::vector<int> rows)
    {
        auto c = ctx();
        return DeleteLines(c, std::move(rows));
    }
    // Whatever an action pauses in the host it must restart, also when it is refused or cancelled.
    // Only the totals are compared, so this belongs at the end of a test, after all actions.
    void ExpectPausesBalanced() { EXPECT_EQ(host.pauses, host.restarts); }
};

}  // namespace

TEST_F(OrderEditing, AddingMergesOnlyIntoAPlainLineOfTheSameDish)
{
    const struct {
        const char* name;
        bool noMerging;          // CheckBox_NeSumBlDoZk
        std::uint8_t prim;       // note flags of the line already there
        const char* modifier;    // its modifier
        std::size_t lines;
        double firstQty;
    } cases[] = {
        {"plain line merges", false, 0, "", 1, 2},
        {"merging switched off", true, 0, "", 2, 1},
        {"line with a note flag", false, PrimTakeAway, "", 2, 1},
        {"line with a modifier", false, 0, "без лука", 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetHall(hall);
        // Only the hall is reset between cases, so the flag must be written each time, also when
        // it is false.
        settings.setFlag(S::CheckBox_NeSumBlDoZk, c.noMerging);
        ASSERT_EQ(Add(101), 0);
        // The note and the modifier are put on the line after the first add, because it is the
        // line already in the order that decides whether the second add may merge.
        order().PLStol[0].Prim = c.prim;
        order().PLStol[0].Modif = QString::fromUtf8(c.modifier);
        order().PLStol[0].DAT_OTM = 46000.1;  // marked ready in the kitchen
        const std::optional<int> second = Add(101);
        ASSERT_TRUE(second);
        ASSERT_EQ(order().PLStol.size(), c.lines);
        EXPECT_EQ(order().PLStol[0].Kol, c.firstQty);
        if (c.lines == 1) {
            EXPECT_EQ(order().PLStol[0].DAT_OTM, 1.0);  // the ready mark no longer covers it all
        }
    }
    ExpectPausesBalanced();
}

TEST_F(OrderEditing, AFirstLineOpensTheOrderAndStampsTheSlot)
{
    // The setting holds the last number given out: 41 makes this bill 42, and the setting moves on
    // to 42 with it.
    settings.setInteger(S::SpinEdit_NomCheta, 41);
    // Both marks are set beforehand so that their clearing by the first line can be seen.
    order().ZapBD = true;
    order().BPChek = true;
    ASSERT_EQ(Add(102, 2), 0);
    const AListStol& o = order();
    EXPECT_EQ(o.NChek, 42);
    EXPECT_EQ(settings.integer(S::SpinEdit_NomCheta), 42);
    EXPECT_FALSE(o.ZapBD);
    EXPECT_FALSE(o.BPChek);
    EXPECT_EQ(o.DAT_IZM, kFixtureNow);
    EXPECT_EQ(o.PLStol[0].Kol, 2);
    EXPECT_EQ(o.PLStol[0].Cena, 300);
    EXPECT_TRUE(hallDirty);
    EXPECT_EQ(host.saves, 1);  // the save-if-needed step ran once
    // Stops here if nothing was logged, since front() on an empty list is undefined.
    ASSERT_FALSE(log.entries.empty());
    EXPECT_EQ(log.entries.front().code, kLogCodeOrderOpened);
    // Names table 5 and its slot, with slots counted from one.
    EXPECT_EQ(log.entries.front().extra, QStringLiteral("5.1"));
    // The guest sees the dish and the total.
    ASSERT_EQ(host.display.size(), 2);
    EXPECT_EQ(host.display[0], QStringLiteral("Солянка"));
    // Two portions at 300 make 600. Only the start is compared, so the text may go on after the
    // amount.
    EXPECT_TRUE(host.display[1].startsWith(Tx(kTextTotal) + QStringLiteral(": ") + MoneyText(600, settings)));
    // A second dish keeps the bill number.
    ASSERT_TRUE(Add(101));
    EXPECT_EQ(order().NChek, 42);
}

TEST_F(OrderEditing, RefusalsChangeNothing)
{
    ASSERT_TRUE(Add(101));
    // The whole order is kept for the comparison at the end, so a refused action that changed any
    // compared field is caught, not just one that changed a quantity.
    const AListStol before = order();
    // The successful add above has already used these counters, so they start again from zero.
    host.pauses = host.restarts = host.saves = 0;

    settings.setFlag(S::CheckBox_ParolZakaz, true);
    settings.setText(S::Password_ParolZakaz, QStringLiteral("1234"));
    host.passwordAllowed = false;
    EXPECT_FALSE(Add(101));
    EXPECT_EQ(Qty(0, QStringLiteral("5")), EditOutcome::Refused);
    EXPECT_EQ(Delete({0}), EditOutcome::Refused);
    // With the password allowed again, the next refusals can come only from the delivery id.
    host.passwordAllowed = true;

    order().ID_Dost = 9;  // a delivery order is edited elsewhere
    EXPECT_FALSE(Add(101));
    EXPECT_EQ(Qty(0, QStringLiteral("5")), EditOutcome::Refused);
    // Put back before the final comparison, which would otherwise report the test's own change.
    order().ID_Dost = 0;

    host.values.push_back(std::nullopt);  // the quantity prompt cancelled
    // The last argument of ChooseDish asks for the quantity, which is what takes the empty answer
    // queued above.
    auto c = ctx();
    EXPECT_FALSE(ChooseDish(c, dish(102), true));
    EXPECT_FALSE(Add(101, 0.0004));  // below a thousandth

    EXPECT_EQ(order(), before);
    EXPECT_EQ(host.saves, 0);
    ExpectPausesBalanced();
}

TEST_F(OrderEditing, TypedQuantities)
{
    // With a sign the text is relative: 3 and "-1" give 2, and "-5" stops at 0 instead of going
    // below. A decimal comma works like a point, spaces are ignored, and 1.0005 is rounded to
    // 1.001. An empty result means the text is no quantity, which differs from 0, since 0 removes
    // the line.
    const struct {
        double old;
        const char* typed;
        std::optional<double> result;
    } cases[] = {
        {3, "-1", 2},      {3, "+2", 5},       {3, "0", 0},          {3, "4", 4},
        {3, "-5", 0},      {3, "2,5", 2.5},    {3, "1.0005", 1.001}, {3, " + 1 ", 4},
        {3, "", {}},       {3, "два", {}},     {3, "+", {}},         {3, "--1", {}},
        {1.5, "-0.5", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(ApplyQuantityInput(c.old, QString::fromUtf8(c.typed)), c.result);
    }
}

TEST_F(OrderEditing, QuantityCorrectionChangesRemovesOrLeavesTheLine)
{
    ASSERT_TRUE(Add(101, 3));
    ASSERT_TRUE(Add(102, 1));
    // Marker values: a correction that touched the order would clear ZapBD and replace the stamp
    // of 1.
    order().ZapBD = true;
    order().DAT_IZM = 1;
    // Emptied so that the count below covers the corrections only and not the two adds.
    log.entries.clear();

    // Equal to the old quantity: nothing, not even the stamp.
    EXPECT_EQ(Qty(0, QStringLiteral("3")), EditOutcome::Unchanged);
    EXPECT_TRUE(order().ZapBD);
    EXPECT_EQ(order().DAT_IZM, 1);

    EXPECT_EQ(Qty(0, QStringLiteral("-1")), EditOutcome::Changed);
    EXPECT_EQ(order().PLStol[0].Kol, 2);
    EXPECT_FALSE(order().ZapBD);
    // Exactly one entry also proves that the unchanged correction before it logged nothing.
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].code, kLogCodeQuantityChanged);
    EXPECT_EQ(log.entries[0].extra, QStringLiteral("5.1 - 3 -> 2"));

    // The keypad asks when nothing was typed yet.
    host.values.push_back(QStringLiteral("+3"));
    auto c = ctx();
    // Without a text the host is asked; its "+3" is relative like typed input, so 2 becomes 5.
    EXPECT_EQ(CorrectQuantity(c, 0), EditOutcome::Changed);
    EXPECT_EQ(order().PLStol[0].Kol, 5);
    EXPECT_EQ(host.requests.back().mode, KeypadMode::Quantity);

    EXPECT_EQ(Qty(0, QStringLiteral("0")), EditOutcome::Changed);
    ASSERT_EQ(order().PLStol.size(), 1u);
    EXPECT_EQ(order().PLStol[0].ID, 102);

    // The last line gone: the slot is empty and the table shows its first slot with lines.
    hall[table].PLStol[3].PLStol.push_back(order().PLStol[0]);
    // The remaining line has a quantity of 1, so this brings it to 0 and empties the slot.
    EXPECT_EQ(Qty(0, QStringLiteral("-1")), EditOutcome::Changed);
    EXPECT_TRUE(hall[table].PLStol[0].empty());
    // The current slot and the one remembered by the table must move together, or they would point
    // to different orders.
    EXPECT_EQ(slot, 3);
    EXPECT_EQ(hall[table].PozZak, 3);
    ExpectPausesBalanced();
}

TEST_F(OrderEditing, ActionsThatMakeAPrintedBillOutdated)
{
    enum class Act { Add, QtyUp, QtyDown, Delete, Note, Modifier, Comment, FreeItem, Discount };
    // clearsBill tells whether the action must reset BPChek. Actions that change what the guest
    // owes do so; notes, modifiers and comments leave it alone. ZapBD must be cleared by all of
    // them.
    const struct {
        Act act;
        bool clearsBill;
    } cases[] = {
        {Act::Add, true},       {Act::QtyUp, true},     {Act::QtyDown, true},
        {Act::Delete, true},    {Act::Note, false},     {Act::Modifier, false},
        {Act::Comment, false},  {Act::FreeItem, true},  {Act::Discount, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.act));
        ResetHall(hall);
        slot = 0;
        ASSERT_TRUE(Add(101, 2));
        ASSERT_TRUE(Add(102, 1));
        // Set after the two adds, which would clear both marks themselves.
        order().BPChek = true;
        order().ZapBD = true;
        auto x = ctx();
        // Adding a dish or a free item returns a line index instead of an outcome. Those two
        // branches assert success on their own and leave this value as it is.
        EditOutcome out = EditOutcome::Changed;
        switch (c.act) {
        case Act::Add:
            ASSERT_TRUE(Add(201));
            break;
        case Act::QtyUp:
            out = Qty(0, QStringLiteral("+1"));
            break;
        case Act::QtyDown:
            out = Qty(0, QStringLiteral("-1"));
            break;
        case Act::Delete:
            out = Delete({1});
            break;
        case Act::Note:
            out = SetNoteFlag(x, NoteAction::Later, {0}, false);
            break;
        case Act::Modifier:
            out = AssignModifier(x, {0}, refs.AListModif[0]);
            break;
        case Act::Comment:
            out = SetLineComment(x, 0, QStringLiteral("без соли"));
            break;
        case Act::FreeItem: {
            AListBl item = Dish(0, "Пирог", 150);
            host.freeItems.push_back(item);
            ASSERT_TRUE(AddFreeItem(x));
            break;
        }
        case Act::Discount:
            // The two dishes fill rows 0 and 1, so row 2 is the first one past the lines. The
            // queued 10 is read as a percent there, not as a quantity.
            host.values.push_back(QStringLiteral("10"));
            // A pseudo-row of the list (here the separator) opens the discount entry.
            out = CorrectQuantity(x, 2);
            break;
        }
        EXPECT_EQ(out, EditOutcome::Changed);
        EXPECT_FALSE(order().ZapBD);
        EXPECT_EQ(order().BPChek, !c.clearsBill);
    }
}

TEST_F(OrderEditing, NotesModifiersAndComments)
{
    ASSERT_TRUE(Add(101));
    ASSERT_TRUE(Add(102));
    auto c = ctx();
    EXPECT_EQ(SetNoteFlag(c, NoteAction::TakeAway, {1}, false), EditOutcome::Changed);
    EXPECT_EQ(SetNoteFlag(c, NoteAction::Later, {1}, true), EditOutcome::Changed);  // Ctrl: every line
    // Row 0 was not selected and still got the flag. Row 1 shows that flags add up: the second one
    // does not replace the first.
    EXPECT_EQ(order().PLStol[0].Prim, PrimLater);
    EXPECT_EQ(order().PLStol[1].Prim, PrimLater | PrimTakeAway);
    EXPECT_EQ(SetNoteFlag(c, NoteAction::Later, {}, true), EditOutcome::Unchanged);  // nothing selected

    EXPECT_EQ(AssignModifier(c, {1}, refs.AListModif[0]), EditOutcome::Changed);
    EXPECT_EQ(order().PLStol[1].Modif, QStringLiteral("без лука"));
    // The picker closed without a choice.
    EXPECT_EQ(AssignModifier(c, {0}), EditOutcome::Cancelled);
    // In server mode a modifier the database has not seen cannot be given.
    c.serverMode = true;
    // The id of 0 marks the modifier as one not saved yet.
    EXPECT_EQ(AssignModifier(c, {0}, AListModif{0, QStringLiteral("новый")}), EditOutcome::Refused);
    EXPECT_EQ(host.notices.back(), Tx(kTextModifierNotSaved));
    c.serverMode = false;

    // "Отмена" clears the flags and the modifier.
    EXPECT_EQ(SetNoteFlag(c, NoteAction::Clear, {1}, false), EditOutcome::Changed);
    // Both flags go in one step, not just the one set last.
    EXPECT_EQ(order().PLStol[1].Prim, 0);
    EXPECT_TRUE(order().PLStol[1].Modif.isEmpty());

    EXPECT_EQ(SetLineComment(c, 0, QStringLiteral("  без соли ")), EditOutcome::Changed);
    // The comment is trimmed before it is stored and compared, so giving the same text without
    // spaces next counts as no change.
    EXPECT_EQ(order().PLStol[0].PrimK, QStringLiteral("без соли"));
    EXPECT_EQ(SetLineComment(c, 0, QStringLiteral("без соли")), EditOutcome::Unchanged);
    // The order has two lines, so row 5 matches none and is refused.
    EXPECT_EQ(SetLineComment(c, 5, QStringLiteral("x")), EditOutcome::Refused);
    ExpectPausesBalanced();
}

TEST_F(OrderEditing, ObligatoryModifierOpensThePicker)
{
    refs.AListTip[0].Bludi[1].ObzModif = true;  // Солянка
    // An empty answer closes the picker without a choice. A dish that demands a modifier must then
    // not be added at all, so the order stays empty.
    host.modifiers.push_back(std::nullopt);
    EXPECT_FALSE(Add(102));
    EXPECT_TRUE(order().empty());
    host.modifiers.push_back(refs.AListModif[0]);
    ASSERT_EQ(Add(102), 0);
    EXPECT_EQ(order().PLStol[0].IDModif, 7);
    // A second one is a new line with its own choice, never merged into the first.
    host.modifiers.push_back(AListModif{8, QStringLiteral("острый")});
    // Index 1 is the new line; a merge would have returned 0.
    ASSERT_EQ(Add(102), 1);
}

TEST_F(OrderEditing, QuickKeys)
{
    auto c = ctx();
    EXPECT_FALSE(AddQuickKey(c, 0));  // unbound
    ASSERT_TRUE(BindQuickKey(c, 0, dish(201)));
    // A free key is bound without asking; the question comes only when the key already has a dish.
    EXPECT_TRUE(host.questions.isEmpty());
    host.yesNo.push_back(false);
    EXPECT_FALSE(BindQuickKey(c, 0, dish(202)));  // taken: the waiter keeps it
    EXPECT_EQ(quick[0].ID, 201);
    // The question names the dish on the key now, not the one that would replace it.
    EXPECT_TRUE(host.questions.back().contains(QStringLiteral("Морс")));
    ASSERT_EQ(AddQuickKey(c, 0), 0);
    ASSERT_EQ(AddQuickKey(c, 0), 0);
    EXPECT_EQ(order().PLStol[0].Kol, 2);
    // A key number without a dish gives an empty result, like the unbound key at the start.
    EXPECT_FALSE(AddQuickKey(c, 12));
}

TEST_F(OrderEditing, Barcodes)
{
    // In the weight code the last digits, 012345, are thousandths and give 12.345; the digits
    // before them select the dish. The dish and the quantity are compared only for codes that add
    // something, so the zeros in the other cases are fillers.
    const struct {
        const char* scanned;
        BarcodeOutcome outcome;
        std::int32_t dish;
        double qty;
    } cases[] = {
        {"2123456012345", BarcodeOutcome::Added, 201, 12.345},  // weight code
        {"46-01234", BarcodeOutcome::Added, 101, 1},             // digits kept
        {"46000001", BarcodeOutcome::Added, 202, 1},
        {"1234", BarcodeOutcome::Ignored, 0, 0},                 // fewer than 5 digits
        {"99999999", BarcodeOutcome::NotFound, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scanned);
        ResetHall(hall);
        // Notices pile up from case to case, and the code that is not found is checked against the
        // full list.
        host.notices.clear();
        auto x = ctx();
        EXPECT_EQ(ProcessBarcode(x, QString::fromLatin1(c.scanned)), c.outcome);
        if (c.outcome == BarcodeOutcome::Added) {
            ASSERT_EQ(order().PLStol.size(), 1u);
            EXPECT_EQ(order().PLStol[0].ID, c.dish);
            EXPECT_DOUBLE_EQ(order().PLStol[0].Kol, c.qty);
        } else {
            EXPECT_TRUE(order().empty());
        }
        if (c.outcome == BarcodeOutcome::NotFound) {
            EXPECT_EQ(host.notices, QStringList{BadBarcodeText(QStringLiteral("99999999"))});
        }
    }
    // A dish out of the menu is not found by its code; a discount card is tried before the notice.
    refs.AListTip[1].Bludi[1].Blud_Isp = false;
    settings.setFlag(S::CheckBox_IspDK, true);
    auto x = ctx();
    QString tried;
    // By returning true the callback claims the code, so the outcome is a discount card and not an
    // unknown code.
    EXPECT_EQ(ProcessBarcode(x, QStringLiteral("46000001"),
                             [&tried](const QString& code) {
                                 tried = code;
                                 return true;
                             }),
              BarcodeOutcome::DiscountCard);
    EXPECT_EQ(tried, QStringLiteral("46000001"));
}

TEST_F(OrderEditing, SearchFindsByNameSecondNameOrBarcode)
{
    refs.AListTip[0].Bludi[1].Naim_nBl = QStringLiteral("Solyanka");
    // Turns the hits into names in the order they were returned. An empty optional, meaning that
    // no search was made, looks the same here as a search without hits, so the blank text is
    // checked directly at the end.
    const auto names = [this](const char* text) {
        QStringList out;
        if (const auto found = SearchDishes(refs.AListTip, QString::fromUtf8(text)))
            for (const AListBl* d : *found)
                out << d->Naim_Bl;
        return out;
    };
    // Case is ignored, and the match starts at the second letter of AAAB. A search that skipped
    // ahead after a partial match would miss it.
    EXPECT_EQ(names("aab"), QStringList{QStringLiteral("Уха AAAB")});
    EXPECT_EQ(names("SOLY"), QStringList{QStringLiteral("Солянка")});
    EXPECT_EQ(names("460"), (QStringList{QStringLiteral("Борщ"), QStringLiteral("Чай")}));
    // Hits are ordered by name, not by menu position: Солянка stands next to Борщ in its group but
    // comes after Морс here.
    EXPECT_EQ(names("о"), (QStringList{QStringLiteral("Борщ"), QStringLiteral("Морс"), QStringLiteral("Солянка")}));
    EXPECT_FALSE(SearchDishes(refs.AListTip, QStringLiteral("   ")));
}

TEST_F(OrderEditing, StopListByCount)
{
    settings.setFlag(S::CheckBox_IspStopList, true);
    // Mode 1 counts portions of the dish itself; the other mode, 2, works by quantities of
    // products.
    settings.setInteger(S::RadioBox_StopList, 1);
    refs.AListTip[0].Bludi[0].KolSL = 2;  // Борщ: two portions left

    // More than is left: told, and nothing added.
    EXPECT_FALSE(Add(101, 3));
    EXPECT_TRUE(order().empty());
    ASSERT_EQ(host.notices.size(), 1);
    EXPECT_EQ(host.notices[0], Tx(kTextDishCountIs) + QStringLiteral(" 2."));

    ASSERT_TRUE(Add(101, 2));
    EXPECT_EQ(dish(101).KolSL, 0);
    EXPECT_EQ(host.notices.back(), Tx(kTextDishRunOut));
    // The count is kept locally here, so taking from it leaves something to save.
    EXPECT_TRUE(settingsDirty);
    // Running out alone does not take the dish off the menu; that needs the option switched on
    // further down.
    EXPECT_TRUE(dish(101).Blud_Isp);

    // Taking one back returns it to the count.
    EXPECT_EQ(Qty(0, QStringLiteral("-1")), EditOutcome::Changed);
    // The correction from 2 to 1 gives one portion back, so the count goes from 0 to 1.
    EXPECT_EQ(dish(101).KolSL, 1);

    // Running out with CheckBox_NulOtklBl takes the dish off the menu.
    settings.setFlag(S::CheckBox_NulOtklBl, true);
    // Takes the portion that was just returned and brings the count to 0 again, this time with the
    // option on.
    ASSERT_TRUE(Add(101, 1));
    EXPECT_FALSE(dish(101).Blud_Isp);
    EXPECT_EQ(host.notices.back(), Tx(kTextDishRunOut) + QLatin1Char(' ') + Tx(kTextDishLeavesMenu));

    // An unlimited dish is never counted.
    refs.AListTip[0].Bludi[1].Beskon = true;
    // The count of this dish is 0 from the start, yet 50 are accepted: with Beskon set, 0 does not
    // mean sold out.
    ASSERT_TRUE(Add(102, 50));
    EXPECT_EQ(dish(102).KolSL, 0);
}

// In server mode the database decides: a take that finds too little is refused with the count the
// database has, and the local count follows it.
TEST_F(OrderEditing, SharedStopListDecidesInServerMode)
{
    // Plays the database with one portion left. A take either succeeds in full or changes nothing,
    // and both answers carry the count that is left.
    struct Store final : StopListStore {
        double count = 1;
        int offs = 0;
        Take TakeFromStopList(std::int32_t, double q) override
        {
            if (q > count)
                return {false, count};
            count -= q;
            return {true, count};
        }
        void SwitchOffDish(std::int32_t) override { ++offs; }
    } store;
    settings.setFlag(S::CheckBox_IspStopList, true);
    settings.setInteger(S::RadioBox_StopList, 1);
    refs.AListTip[0].Bludi[0].KolSL = 5;  // stale: another workstation sold four
    auto c = ctx();
    c.serverMode = true;
    c.stopList = &store;
    // The local count of 5 would allow 2, but the store has only 1. The refusal also corrects the
    // local count from 5 to 1.
    EXPECT_FALSE(ChooseDish(c, dish(101), false, 2.0));
    EXPECT_EQ(dish(101).KolSL, 1);
    EXPECT_TRUE(order().empty());
    EXPECT_FALSE(settingsDirty);  // the shared count lives in the database
    // Taking exactly what is left is allowed and brings both counts to 0.
    ASSERT_TRUE(ChooseDish(c, dish(101), false, 1.0));
    EXPECT_EQ(store.count, 0);
    EXPECT_EQ(dish(101).KolSL, 0);
}

TEST_F(OrderEditing, DeletingRecordsTheReasonForTrackedRoles)
{
    settings.setFlag(S::CheckBox_VUchetUdal, true);
    settings.setFlag(S::CheckBox_VUchetUdalK, true);
    settings.setFlag(S::CheckBox_VUchetUdalPS, true);
    settings.setFlag(S::CheckBox_VUchetUdalB, false);
    ASSERT_TRUE(Add(101, 2));
    ASSERT_TRUE(Add(102, 1));
    order().PLStol[1].Otvets = 1;  // bar: not tracked
    order().Naim_OB = QStringLiteral("Анна");
    order().NChek = 17;
    // One known reason, so that a new text can be told from one already in the list.
    refs.AListPrimUdalBl = {{3, QStringLiteral("Долго")}};

    // The reason dialog cancelled: the line stays.
    host.reasons.push_back(std::nullopt);
    EXPECT_EQ(Delete({0}), EditOutcome::Unchanged);
    EXPECT_EQ(order().PLStol.size(), 2u);

    host.reasons.push_back(DeletionChoice{QStringLiteral("Гость ушёл"), true});
    // One queued answer is enough for two lines, because the bar line goes without a reason or a
    // record.
    EXPECT_EQ(Delete({0, 1, 7}), EditOutcome::Changed);  // row 7 is not a line
    EXPECT_TRUE(order().empty());
    ASSERT_EQ(deleted.size(), 1u);  // the bar line was not recorded
    // Refers into the list of records. Don't use it after the decrease further down, which adds a
    // record and may move the others.
    const AListUdalBl& r = deleted[0];
    EXPECT_EQ(r.ID, 101);
    EXPECT_EQ(r.Kol, 2);
    EXPECT_EQ(r.Stol, 5);
    EXPECT_EQ(r.NChet, 17);
    EXPECT_EQ(r.Kto, QStringLiteral("Анна"));
    EXPECT_EQ(r.Prim, QStringLiteral("Гость ушёл"));
    // Carries the second part of the choice, which was true.
    EXPECT_EQ(r.Spis, 1);
    EXPECT_EQ(host.recorded.size(), 1u);
    ASSERT_EQ(refs.AListPrimUdalBl.size(), 2u);  // the new reason joins the list
    // The new reason gets id 0, unlike the known one with id 3.
    EXPECT_EQ(refs.AListPrimUdalBl[1].ID, 0);

    // A decrease is recorded for what was taken away.
    ASSERT_TRUE(Add(101, 3));
    host.reasons.push_back(DeletionChoice{QStringLiteral("долго"), false});
    EXPECT_EQ(Qty(0, QStringLiteral("-2")), EditOutcome::Changed);
    // From 3 portions 2 were taken, so the record says 2 and not the 1 that stays in the order.
    EXPECT_EQ(deleted.back().Kol, 2);
    EXPECT_EQ(refs.AListPrimUdalBl.size(), 2u);  // "долго" is "Долго"
    ExpectPausesBalanced();
}

TEST_F(OrderEditing, DeletingAskedWithPasswordAndQuestionWhenSet)
{
    ASSERT_TRUE(Add(101));
    ASSERT_TRUE(Add(102));
    order().PLStol[0].BilPet = 1;  // sent to the kitchen
    settings.setFlag(S::CheckBox_ParolUdalBl, true);
    settings.setText(S::Password_ParolUdalBl, QStringLiteral("777"));
    settings.setFlag(S::Pok_Predupr, true);
    // The order of the answers matters: the no belongs to row 1 and the yes to row 0, so the rows
    // are asked from the bottom up. Removing from the end also leaves the numbers of the earlier
    // rows valid.
    host.yesNo = {false, true};  // keep Солянка, delete Борщ
    EXPECT_EQ(Delete({0, 1}), EditOutcome::Changed);
    ASSERT_EQ(host.guards.size() >= 1, true);
    EXPECT_EQ(host.guards.back().password1, QStringLiteral("777"));
    ASSERT_EQ(order().PLStol.size(), 1u);
    EXPECT_EQ(order().PLStol[0].ID, 102);
    // Each selected line is asked about separately, also the one that was kept.
    EXPECT_EQ(host.questions.size(), 2);
}

TEST_F(OrderEditing, FreeItem)
{
    freeItem.Naim_ED = QStringLiteral("шт");
    // The negative price must be turned down after the entry, with a notice and without a line.
    AListBl entered = Dish(0, "Торт гостя", -5);
    host.freeItems.push_back(entered);
    auto c = ctx();
    EXPECT_FALSE(AddFreeItem(c));
    EXPECT_EQ(host.notices.back(), Tx(kTextPriceWrong));
    EXPECT_EQ(host.events.filter(QStringLiteral("editor:")).front(), QStringLiteral("editor:") + Tx(kTextNewDish));

    entered.Cena = 120;
    entered.Naim_ED = QStringLiteral("кг");
    host.freeItems.push_back(entered);
    ASSERT_EQ(AddFreeItem(c), 0);
    EXPECT_EQ(order().PLStol[0].ID, -1);  // file mode
    EXPECT_EQ(order().PLStol[0].Cena, 120);
    // The unit just entered replaces "шт" in the template, ready for the next free item.
    EXPECT_EQ(freeItem.Naim_ED, QStringLiteral("кг"));
    EXPECT_EQ(log.entries.back().code, kLogCodeFreeItem);

    settings.setFlag(S::CheckBox_ZaprDobOtdel, true);
    EXPECT_FALSE(AddFreeItem(c));
}

TEST_F(OrderEditing, OrderListRowsTotalsAndColours)
{
    ASSERT_TRUE(Add(101, 2));  // 500
    ASSERT_TRUE(Add(102, 1));  // 300
    order().Skidka = 10;
    OrderListView v = BuildOrderList(hall, table, slot, settings);
    ASSERT_EQ(v.lineCount, 2);
    std::vector<OrderRowKind> kinds;
    for (const auto& r : v.rows)
        kinds.push_back(r.kind);
    // The discount has its own row between two separators, and the total comes last. The checks
    // below rely on these positions: 2 is a separator, 3 the discount, 5 the total.
    EXPECT_EQ(kinds, (std::vector<OrderRowKind>{OrderRowKind::Line, OrderRowKind::Line, OrderRowKind::Separator,
                                                OrderRowKind::Discount, OrderRowKind::Separator, OrderRowKind::Total}));
    // 500 + 300 = 800, less 10%, which is 80, leaves 720.
    EXPECT_DOUBLE_EQ(v.total, 720);
    const QStringList discount = OrderRowTexts(v.rows[3], 3, settings);
    EXPECT_EQ(discount[3], Tx(kTextDiscount) + QStringLiteral("  10%"));
    EXPECT_EQ(discount[4], MoneyText(80, settings));
    // The first column counts rows from one, so row 0 shows 1. The quantity is in column 2 and the
    // sum of the line, 2 portions for 500, in column 5.
    const QStringList first = OrderRowTexts(v.rows[0], 0, settings);
    EXPECT_EQ(first[0], QStringLiteral("1"));
    EXPECT_EQ(first[2], QStringLiteral("2"));
    EXPECT_EQ(first[5], MoneyText(500, settings));
    EXPECT_EQ(OrderRowTexts(v.rows[5], 5, settings)[3], Tx(kTextTotal));

    // The total moves to the label; a service charge adds its row.
    settings.setFlag(S::CheckBox_PokOtdeItogo, true);
    settings.setFlag(S::CheckBox_NadbObsluz, true);
    settings.setInteger(S::RadioBox_Nadb, 0);
    settings.setInteger(S::SpinEdit_NadbObsluz, 50);
    v = BuildOrderList(hall, table, slot, settings);
    // Still six rows: the total has left the list and the service charge has come in, now at index
    // 5.
    ASSERT_EQ(v.rows.size(), 6u);
    EXPECT_EQ(v.rows[5].kind, OrderRowKind::ServiceCharge);
    EXPECT_TRUE(v.totalInLabel);
    // The service is a fixed 50 here and is added after the discount: 720 + 50 = 770.
    EXPECT_DOUBLE_EQ(v.total, 770);
    // Building the list is not read-only: it also stores the service charge in the order.
    EXPECT_EQ(order().Obsluz, 50);

    // Take-away colour, then the ready colour once the kitchen marked all of it.
    settings.setFlag(S::CheckBox_IPrim, true);
    // Works on a copy of the row, so the order itself keeps its notes and marks.
    OrderDisplayRow row = v.rows[0];
    row.line.Prim = PrimLater | PrimTakeAway;
    // With both notes set, the take-away colour wins over the one for serving later.
    EXPECT_EQ(OrderRowColour(row, settings), static_cast<std::uint32_t>(settings.integer(S::ColorButton_IPrimIV)));
    row.line.DAT_OTM = 46000.2;
    // All 2 portions are counted as ready, which together with the stamp lets the ready colour
    // override the notes.
    row.line.GotBl = row.line.Kol;
    EXPECT_EQ(OrderRowColour(row, settings), static_cast<std::uint32_t>(settings.integer(S::ColorButton_IPrimGotov)));
    EXPECT_FALSE(OrderRowColour(v.rows[2], settings));  // a separator keeps the list's colour

    // An empty slot: no rows, total 0.
    slot = 1;
    EXPECT_TRUE(BuildOrderList(hall, table, slot, settings).rows.empty());
}
