/*
 * Pins down the whole-record helpers of the model: filling an order line from a dish, making a
 * blank dish and copying a cash record. Where a helper works on an existing record, the full
 * records are compared, so a field changed by mistake fails just like a forgotten one. The last
 * test also looks at storage, because equal line lists and shared line lists are different things
 * here.
 */
#include "model/Cash.h"
#include "model/Catalogue.h"

#include <gtest/gtest.h>

using namespace tavlo;

TEST(Records, LineFromDishCopiesDishPartOnly)
{
    AListBl dish;
    dish.ID = 42;
    dish.Naim_Bl = QStringLiteral("Soup (EN)");
    dish.Naim_nBl = QStringLiteral("Суп");
    dish.Porciy = 250;
    dish.Naim_ED = QStringLiteral("мл");
    dish.Cena = 120.5;
    dish.CenaKalk = 40.25;
    dish.Otvets = 1;
    dish.OtvKuh = 3;
    dish.NotSkid = false;
    dish.PostSkid = 15;

    // These values belong to the order, not the dish, and are filled in so that a helper that
    // resets them is caught.
    AListStolB line;
    line.Kol = 2.5;
    line.DAT_IZM = 45000.25;
    line.DAT_OTM = 45000.5;
    line.Prim = PrimLater;
    line.PrimK = QStringLiteral("без лука");
    line.Modif = QStringLiteral("острый");
    line.IDModif = 7;
    line.BilPet = 1;
    line.GotBl = 1;

    // Starting from the filled line makes the comparison demand that quantity, stamps, notes and
    // modifier survive.
    AListStolB expected = line;
    expected.ID = 42;
    expected.Naim = dish.Naim_Bl;
    expected.Naim_nBl = dish.Naim_nBl;
    expected.Porc = 250;
    expected.EdIzm = dish.Naim_ED;
    expected.Cena = 120.5;
    expected.CenaKalk = 40.25;
    expected.Otvets = 1;
    expected.OtvKuh = 3;
    expected.NotSkid = false;
    expected.PostSkid = 15;

    LineFromDish(line, dish);
    EXPECT_EQ(line, expected);
}

TEST(Records, ClearDishTakesLastUsedValues)
{
    AListBl dish = ClearDish(true, {.Porciy = 0.5, .Naim_ED = QStringLiteral("кг"), .Otvets = 2});
    EXPECT_EQ(dish.ID, 0);
    EXPECT_TRUE(dish.Blud_Izm);
    EXPECT_TRUE(dish.Blud_Isp);
    EXPECT_EQ(dish.Naim_Bl, QStringLiteral("Новое блюдо"));
    EXPECT_EQ(dish.Naim_nBl, QStringLiteral("Новое блюдо"));
    EXPECT_EQ(dish.Porciy, 0.5);
    EXPECT_EQ(dish.Naim_ED, QStringLiteral("кг"));
    EXPECT_EQ(dish.Otvets, 2);
    EXPECT_FALSE(dish.NotSkid || dish.ObzModif || dish.Beskon);
    EXPECT_FALSE(ClearDish(false).Blud_Izm);
}

TEST(Records, CopyCashRecordSharesLines)
{
    AListKas source;
    source.NChek = 5;
    source.Naim_OB = QStringLiteral("Анна");
    AListStolB line;
    line.ID = 1;
    source.PLStol = std::vector<AListStolB>{line, line};

    AListKas copy;
    CopyCashRecord(copy, source);
    EXPECT_EQ(copy, source);
    EXPECT_TRUE(copy.PLStol.sharesWith(source.PLStol));
    // The same address after indexing both records shows that element access does not split the
    // shared list.
    EXPECT_EQ(&copy.PLStol[0], &source.PLStol[0]);

    // Equal lines in separate lists compare equal without being shared.
    AListKas separate = source;
    separate.PLStol = std::vector<AListStolB>{line, line};
    EXPECT_EQ(separate, source);
    EXPECT_FALSE(separate.PLStol.sharesWith(source.PLStol));
    // A record without lines reads as an empty list.
    EXPECT_TRUE(AListKas{}.PLStol.empty());
}
