#include "model/Hall.h"
#include "storage/Settings.h"

#include <gtest/gtest.h>

using namespace tavlo;

TEST(Hall, ClearedSlotAndLine)
{
    Settings s;
    AListStol slot;
    slot.Klient = 5;
    slot.ZapBD = false;
    slot.PLStol.push_back(AListStolB{});
    ClearOrderSlot(slot, true, true, s);
    EXPECT_EQ(slot.Klient, 1);
    EXPECT_TRUE(slot.ZapBD);
    EXPECT_TRUE(slot.PLStol.empty());
}
