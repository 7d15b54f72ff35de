/*
 * Checks what clearing an order slot or line leaves behind, how note bits become text, and what a
 * reset hall contains. The slot tests start from BusySlot, whose values, such as Klient 4 where a
 * cleared slot has 1, make a field that was not cleared visible. ClearOrderSlot also takes a
 * Settings object, and the staff table fills it first because the flags decide whether the staff
 * fields stay.
 */
#include "model/Hall.h"
#include "model/Settings.h"

#include <gtest/gtest.h>

using namespace tavlo;

namespace {
AListStol BusySlot()
{
    AListStol slot;
    slot.DAT_SOZD = 45000.5;
    slot.DAT_IZM = 45000.6;
    slot.ZapBD = false;
    slot.IDZAK = 17;
    slot.ID_OB = 4;
    slot.Naim_OB = QStringLiteral("Анна");
    slot.Otvets = 2;
    slot.BPChek = slot.BPChekR = true;
    slot.NChek = 12;
    slot.Skidka = 10;
    slot.Obsluz = 50;
    slot.Avans = 100;
    slot.Nalich = 1000;
    slot.Sdacha = 5;
    slot.IzmObsl = true;
    slot.Klient = 4;
    slot.IDKL = 9;
    slot.Kod = QStringLiteral("777");
    slot.ID_Dost = 3;
    slot.PLStol.push_back(AListStolB{});
    return slot;
}
}  // namespace

TEST(Hall, ClearedSlotHasItsClearedValues)
{
    Settings s;
    AListStol slot = BusySlot();
    ClearOrderSlot(slot, true, true, s);
    AListStol expected;  // the cleared state is the record's default
    EXPECT_EQ(slot, expected);
    // These two pin the default itself; the comparison above would hold whatever values a new
    // record had.
    EXPECT_EQ(slot.Klient, 1);
    EXPECT_TRUE(slot.ZapBD);
}

TEST(Hall, ClearWithoutNewListKeepsTheLineList)
{
    Settings s;
    AListStol slot = BusySlot();
    // With the third argument false the line list survives, while DAT_SOZD is still reset.
    ClearOrderSlot(slot, false, false, s);
    EXPECT_EQ(slot.PLStol.size(), 1u);
    EXPECT_EQ(slot.DAT_SOZD, 0);
}

TEST(Hall, ClearedLine)
{
    AListStolB line;
    line.Kol = 3;
    line.Porc = 250;
    line.NotSkid = false;
    line.Naim = QStringLiteral("Борщ");
    line.Prim = 7;
    ClearOrderLine(line);
    // A cleared line is not all zeros: Kol becomes 1, Porc 100 and NotSkid true.
    EXPECT_EQ(line.Kol, 1.0);
    EXPECT_EQ(line.Porc, 100);
    EXPECT_TRUE(line.NotSkid);
    EXPECT_TRUE(line.Naim.isEmpty());
    EXPECT_EQ(line.Prim, 0);
}

// Whether the staff member survives clearing a slot without the clear-staff flag.
TEST(Hall, ClearOrderSlotStaffTruthTable)
{
    struct Case {
        bool danBO, neOchRab, cvOfPar, zapOBStol, dopStol, clearStaff;
        bool kept;
    };
    // The rows follow one rule: staff is kept when clearStaff is false, danBO and neOchRab are
    // both true, and at least one of cvOfPar, zapOBStol and dopStol is true.
    const Case cases[] = {
        {true, true, false, true, false, false, true},    // staff bound to tables
        {true, true, true, false, false, false, true},    // waiters log in
        {true, true, false, false, true, false, true},    // extended table properties
        {true, true, true, true, true, false, true},
        {true, true, false, false, false, false, false},  // none of the three binding features
        {false, true, true, true, true, false, false},    // no staff data in orders
        {true, false, true, true, true, false, false},    // field cleared after payment
        {true, true, true, true, true, true, false},      // explicit request wins
    };
    for (const auto& c : cases) {
        Settings s;
        s.setFlag(SettingId::Panel_IspDanBO, c.danBO);
        s.setFlag(SettingId::CheckBox_NeOchRab, c.neOchRab);
        s.setFlag(SettingId::CheckBox_IspCvOfPar, c.cvOfPar);
        s.setFlag(SettingId::CheckBox_ZapOBStol, c.zapOBStol);
        s.setFlag(SettingId::Panel_IspDopStol, c.dopStol);
        AListStol slot = BusySlot();
        ClearOrderSlot(slot, c.clearStaff, true, s);
        SCOPED_TRACE(testing::Message() << c.danBO << c.neOchRab << c.cvOfPar << c.zapOBStol << c.dopStol << c.clearStaff);
        // Kept means all three staff fields; when not kept, each must be reset, so a half-cleared
        // slot fails either way.
        EXPECT_EQ(slot.ID_OB == 4 && slot.Naim_OB == QStringLiteral("Анна") && slot.Otvets == 2, c.kept);
        if (!c.kept) {
            EXPECT_EQ(slot.ID_OB, 0);
            EXPECT_TRUE(slot.Naim_OB.isEmpty());
            EXPECT_EQ(slot.Otvets, 0);
        }
    }
}

TEST(Hall, NoteTexts)
{
    // The number is a set of bits: 1, 2 and 4 each add their text, so 7 = 4 + 2 + 1 shows all
    // three. The slash appears only between 1 and 2, and the text of 4 keeps its two trailing
    // spaces even alone.
    const std::pair<int, QString> cases[] = {
        {0, QString()},
        {1, QStringLiteral("Попозже")},
        {2, QStringLiteral("На вынос")},
        {3, QStringLiteral("Попозже / На вынос")},
        {4, QStringLiteral("Подано  ")},
        {7, QStringLiteral("Подано  Попозже / На вынос")},
    };
    for (const auto& [prim, text] : cases)
        EXPECT_EQ(PrimText(static_cast<std::uint8_t>(prim)), text) << prim;
}

TEST(Hall, FreshHallHas301TablesOfTenClearedSlots)
{
    Hall hall;
    ResetHall(hall);
    ASSERT_EQ(hall.size(), 301u);
    for (const auto& t : hall) {
        EXPECT_EQ(t.Width, 50);
        EXPECT_EQ(t.Height, 50);
        EXPECT_EQ(t.PozZak, 0);
        for (const auto& slot : t.PLStol) {
            EXPECT_TRUE(slot.empty());
            EXPECT_EQ(slot.Klient, 1);
        }
    }
}
