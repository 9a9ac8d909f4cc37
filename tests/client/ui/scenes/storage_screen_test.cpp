/*
 * Checks how the HUD opens and closes the player storage panel together with the inventory, and
 * when an open storage holds the character's controls. Each test starts from a loaded HUD with
 * neither panel in use, asks for a storage through ShowStorageDialog, and then compares panel
 * visibility with what the HUD reports.
 */
#include "client/ui/items/ui_storage_items.h"
#include "engine/input/key_code.h"
#include "game/character/storage_ids.h"
#include "hud_fixture.h"

#include <gtest/gtest.h>

namespace storage_screen_test {

class StorageScreenTest : public hud_fixture::HudTest {
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        LoadHud();
    }
};

TEST_F(StorageScreenTest, AnOpenedStorageBringsTheBagBesideItAndTheInventoryKeyKeepsItOpen)
{
    ASSERT_TRUE(hud->uiInventory);
    ASSERT_TRUE(hud->uiPlayerStorageItems);
    ASSERT_FALSE(hud->uiInventory->IsVisible());
    // The final argument, 20, is the slot limit read back below; the owner id "user" is read back
    // after the bag has been toggled.
    hud->ShowStorageDialog(Korvane::StorageType::Player, "user", 0, 100, 20);
    StepFrame();
    EXPECT_TRUE(hud->uiPlayerStorageItems->IsVisible());
    EXPECT_TRUE(hud->uiInventory->IsVisible()) << "the bag opens with the storage, to drag items between them";
    EXPECT_EQ(hud->uiPlayerStorageItems->StorageType(), Korvane::StorageType::Player);
    EXPECT_EQ(hud->uiPlayerStorageItems->SlotLimit(), 20);

    // The inventory key closes the bag and opens it again; the storage stays open through both.
    ui.PressKey(Engine::KeyCode::I);
    EXPECT_FALSE(hud->uiInventory->IsVisible());
    EXPECT_TRUE(hud->uiPlayerStorageItems->IsVisible());
    ui.PressKey(Engine::KeyCode::I);
    EXPECT_TRUE(hud->uiInventory->IsVisible());
    EXPECT_TRUE(hud->uiPlayerStorageItems->IsVisible());
    EXPECT_EQ(hud->uiPlayerStorageItems->StorageOwnerId(), "user") << "the storage it shows is still the same";

    hud->HideNpcDialog();
    EXPECT_FALSE(hud->uiPlayerStorageItems->IsVisible()) << "leaving the dialog closes the storage";
}

TEST_F(StorageScreenTest, WhileAStorageIsOpenThePlayerControlsThePointerNotTheCharacter)
{
    EXPECT_FALSE(hud->IsBlockController());
    hud->ShowStorageDialog(Korvane::StorageType::Player, "user", 0, 0, 0);
    // The bag came up with the storage, so it is closed first. Otherwise the block checked next
    // could be the bag's doing.
    ui.PressKey(Engine::KeyCode::I);
    ASSERT_FALSE(hud->uiInventory->IsVisible());
    EXPECT_TRUE(hud->IsBlockController()) << "the storage alone still frees the pointer for dragging";
    hud->uiPlayerStorageItems->Hide();
    EXPECT_FALSE(hud->IsBlockController());
}

// Both requests have to leave no trace: no visible panel, no bag, and no entry among the opened
// dialogs.
TEST_F(StorageScreenTest, AStorageThatCannotBeShownOpensNoBagEither)
{
    // No spawned building has object id 77, and protected storages have no panel.
    hud->ShowStorageDialog(Korvane::StorageType::Building, "box", 77, 0, 0);
    hud->ShowStorageDialog(Korvane::StorageType::Protected, "user", 0, 0, 0);
    EXPECT_FALSE(hud->IsStorageDialogVisible());
    EXPECT_FALSE(hud->uiInventory->IsVisible());
    EXPECT_TRUE(hud->OpenedNpcDialogs().empty());
}

}  // namespace storage_screen_test
