#include "player_net_fixture.h"

#include "game/data/items/usable_items.h"

#include <gtest/gtest.h>

namespace stale_slot_drop_test {

using namespace player_net_fixture;

// Thirty drops of slot 0 in one frame once dropped the scrap there and then the bolts that moved up into the slot.
TEST_F(PlayerNetTest, ABurstOfDropsOnOneSlotSendsOneUntilTheBagHasChanged)
{
    instance->playerDropItemMode = Korvane::PlayerDropItemMode::DestroyItem;
    auto scrap = Item<Korvane::JunkItem>("scrap_metal");
    auto bolts = Item<Korvane::JunkItem>("bolts");
    Give(*a, *scrap, 10);
    Give(*a, *bolts, 19);
    ASSERT_TRUE(FramesUntil([&] { return aOwn->NonEquipItems().Count() == 2; }));

    int sent = 0;
    for (int i = 0; i < 30; ++i)
        sent += aOwn->CallCmdDropItem(0, 10) ? 1 : 0;
    EXPECT_EQ(sent, 1);
    ASSERT_TRUE(FramesUntil([&] { return Count(*aOwn, *scrap) == 0; }));
    Frames(10);
    EXPECT_EQ(Count(*a, *scrap), 0);
    EXPECT_EQ(Count(*a, *bolts), 19) << "the bolts that moved into the slot stay";

    // Once the bag has changed, the slot takes a drop again.
    EXPECT_TRUE(aOwn->CallCmdDropItem(0, 4));
    EXPECT_TRUE(FramesUntil([&] { return Count(*a, *bolts) == 15; }));
}

}  // namespace stale_slot_drop_test
