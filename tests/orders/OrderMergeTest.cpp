// Merging a local change into the database's newer version of an order: what was added or removed
// here since the common version is applied, the rest of the newer version stays, marks only move
// forward, and local names and comments follow their lines.

#include "orders/OrderSync.h"

#include <gtest/gtest.h>
#include <map>

using namespace tavlo;

namespace {

// Price is constant and the name follows from the dish number, so two lines of one dish differ
// only in quantity, flag and modifier.
AListStolB L(int dish, double qty, std::uint8_t prim = 0, int modifier = 0)
{
    AListStolB l;
    l.ID = dish;
    l.Kol = qty;
    l.Cena = 100;
    l.Prim = prim;
    l.IDModif = modifier;
    l.Naim = QStringLiteral("d%1").arg(dish);
    return l;
}

AListStol O(std::vector<AListStolB> lines)
{
    AListStol o;
    o.DAT_SOZD = 46000;
    o.PLStol = std::move(lines);
    return o;
}

using Quantities = std::vector<std::pair<int, double>>;  // in line order

// Reduces an order to what the cases compare. Flags and modifiers are left out, so lines that
// differ only in those show up as equal pairs. Quantities are whole numbers here, which makes
// exact comparison of doubles sound.
Quantities Q(const AListStol& o)
{
    Quantities q;
    for (const auto& l : o.PLStol)
        q.emplace_back(l.ID, l.Kol);
    return q;
}

// The three orders are the common version, the one changed here and the newer one from the
// database.
struct Case {
    const char* what;
    AListStol base, local, remote;
    Quantities expected;
};

// The merge adds local minus base to the newer quantity. Raised on both sides: 2 + (3 - 1) = 4.
// Lowered from 3 to 1 here with 1 left there: 1 - 2 is below zero, so the line goes instead of
// turning negative. Lines new here come after those of the newer version, hence 1, 3, 2 in the
// first case. A changed flag counts as one line removed and another added. With an empty base the
// whole local quantity counts as added, giving 1 + 1 = 2.
TEST(OrderMerge, LocalChangesSinceTheCommonVersionApplyToTheNewerOne)
{
    const Case cases[] = {
        {"added here and there", O({L(1, 1)}), O({L(1, 1), L(2, 1)}), O({L(1, 1), L(3, 1)}), {{1, 1}, {3, 1}, {2, 1}}},
        {"raised here, raised there", O({L(1, 1)}), O({L(1, 3)}), O({L(1, 2)}), {{1, 4}}},
        {"deleted here, kept there", O({L(1, 1), L(2, 1)}), O({L(2, 1)}), O({L(1, 1), L(2, 1), L(3, 1)}),
         {{2, 1}, {3, 1}}},
        {"deleted here, already deleted there", O({L(1, 1), L(2, 1)}), O({L(2, 1)}), O({L(2, 1)}), {{2, 1}}},
        {"lowered here below what is left there", O({L(1, 3)}), O({L(1, 1)}), O({L(1, 1)}), {}},
        {"unchanged here: the newer version as it is", O({L(1, 1)}), O({L(1, 1)}), O({L(1, 2), L(4, 1)}),
         {{1, 2}, {4, 1}}},
        {"a note flag changed here is another line", O({L(1, 1)}), O({L(1, 1, PrimLater)}), O({L(1, 1)}), {{1, 1}}},
        {"same dish with another modifier stays apart", O({}), O({L(1, 1, 0, 7)}), O({L(1, 1)}), {{1, 1}, {1, 1}}},
        {"no common version: both sides' lines kept", O({}), O({L(1, 1)}), O({L(1, 1)}), {{1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Q(MergeOrder(c.base, c.local, c.remote)), c.expected);
    }
}

// Each header field is decided by itself: a value that differs from base here is kept, otherwise
// the newer version's value is taken. No field is changed on both sides in this test.
TEST(OrderMerge, HeaderChangedHereWinsOtherwiseTheNewerOne)
{
    AListStol base = O({L(1, 1)});
    AListStol local = base;
    AListStol remote = base;
    local.Skidka = 10;       // changed here
    remote.Avans = 50;       // changed there
    remote.Klient = 4;       // changed there
    local.Naim_OB = QStringLiteral("Анна");
    local.ID_OB = 3;
    const AListStol m = MergeOrder(base, local, remote);
    EXPECT_EQ(m.Skidka, 10);
    EXPECT_EQ(m.Avans, 50);
    EXPECT_EQ(m.Klient, 4);
    EXPECT_EQ(m.ID_OB, 3);
    EXPECT_EQ(m.Naim_OB, QStringLiteral("Анна"));
}

TEST(OrderMerge, MarksMoveForwardAndLocalTextsFollowTheirLines)
{
    AListStolB mine = L(1, 2);
    mine.PrimK = QStringLiteral("без лука");
    mine.Naim = QStringLiteral("Soup");  // the receipt language's name
    AListStolB stored = L(1, 2);
    stored.Naim = QStringLiteral("Суп");
    stored.GotBl = 1;
    stored.DAT_OTM = 46000.5;
    AListStolB free = L(0, 1);  // a free item has no name in the database
    free.Naim.clear();
    // Base and local are the same, so no quantity changes and only marks and texts are merged. The
    // lines pair up although their names differ, "Soup" here and "Суп" there.
    const AListStol m = MergeOrder(O({mine}), O({mine}), O({stored, free}));
    ASSERT_EQ(m.PLStol.size(), 2u);
    EXPECT_EQ(m.PLStol[0].PrimK, QStringLiteral("без лука"));
    EXPECT_EQ(m.PLStol[0].Naim, QStringLiteral("Soup"));
    // The local line has no such mark, yet the stored 1 survives: an older local state does not
    // take it back.
    EXPECT_DOUBLE_EQ(m.PLStol[0].GotBl, 1);
    EXPECT_FALSE(m.PLStol[1].Naim.isEmpty());
}

// Only increases are returned. Dish 1 went from 1 to 3 and gives 2, dish 3 is new and gives its
// full 1, and the deleted dish 2 gives no line at all.
TEST(OrderMerge, WhatWasAddedHereIsWhatIsKeptAside)
{
    const AListStol base = O({L(1, 1), L(2, 1)});
    const AListStol local = O({L(1, 3), L(3, 1)});  // raised 1, deleted 2, added 3
    const auto added = LinesAddedSince(base, local);
    Quantities q;
    for (const auto& l : added)
        q.emplace_back(l.ID, l.Kol);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(q, (Quantities{{1, 2}, {3, 1}}));
}

}  // namespace
