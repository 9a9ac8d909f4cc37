/*
 * Drives the item panels of a loaded HUD through key presses, clicks and the HUD's own show and
 * hide calls, then checks which panel is open and what it lists. The fixture registers items in
 * the game instance, loads the HUD and makes a standing player the playing character. Open panels
 * refresh on events rather than on plain data writes, so a test that edits the player's list
 * changes the data first and raises the event afterwards. World objects such as bags and drops are
 * noticed by distance, so those tests step a frame after moving or creating one.
 */
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/items/ui_character_item_selection_manager.h"
#include "client/ui/items/ui_character_items.h"
#include "client/ui/items/ui_enhance_socket_item.h"
#include "client/ui/items/ui_items_container.h"
#include "client/ui/items/ui_refine_item.h"
#include "client/ui/items/ui_repair_item.h"
#include "client/ui/items/ui_storage_items.h"
#include "client/ui/scenes/hud_fixture.h"
#include "engine/assets/asset_catalog.h"
#include "engine/physics/collider.h"
#include "game/character/player_character_data.h"
#include "game/character/storage_ids.h"
#include "game/data/items/base_item.h"
#include "game/entities/npc/player_character_npc_action_component.h"
#include "game/world/item_drop_entity.h"
#include "game/world/items_container_entity.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace HudItemPanelsTest {

namespace {

using Korvane::CharacterItem;

/// The HUD with a playing character standing in the world and the content's bandage and rounds registered.
class HudItemPanels : public hud_fixture::HudTest {
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        // Without DRAVEL_SOURCE_DIR the content folder is looked for under the working directory,
        // so the tests must then run from the source root.
        const char* source = std::getenv("DRAVEL_SOURCE_DIR");
        data = std::make_unique<Engine::AssetCatalog>(
            std::vector<std::filesystem::path>{std::filesystem::path(source != nullptr ? source : ".") / "content"});
        for (const char* key : {"data/items/bandage.json", "data/items/rounds_9mm.json"}) {
            Engine::Ref<Korvane::BaseItem> item = data->Load<Korvane::BaseItem>(key);
            // The registry is static, so an item with the same id left by an earlier test is
            // replaced by the one just loaded rather than kept.
            Korvane::GameInstance::Items().insert_or_assign(item->DataId(), item);
            items.push_back(item);
        }
        // This reach decides the distances used below: objects placed 0.5 away are within it, and
        // a bag moved to 30 is far outside.
        instance->pickUpItemDistance = 2.0f;
        LoadHud();
        player = MakePlayer("Survivor", {0, 0, 0});
        StepFrame();
        Korvane::GameInstance::SetPlayingCharacterAsEntity(player.As<Korvane::BasePlayerCharacterEntity>());
    }

    /// A corpse bag at `position` holding `items`.
    Engine::Ref<Korvane::ItemsContainerEntity> Bag(const std::string& name, glm::vec3 position,
                                                   const std::vector<CharacterItem>& contents)
    {
        Engine::SceneObject& object = Engine::CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<Engine::SphereCollider>();
        auto& bag = object.AddComponent<Korvane::ItemsContainerEntity>();
        // The contents go in before the bag's first frame, so a panel opened on the returned bag
        // starts from the full list.
        for (const CharacterItem& item : contents)
            bag.Items().Add(item);
        StepFrame();
        return Engine::Ref<Korvane::ItemsContainerEntity>(bag);
    }

    // Returns the ids of the entries the panel has built, not those in the data behind it.
    // Comparing the two sides of a change therefore shows whether the panel was refreshed, even
    // when the data did change.
    static std::vector<std::string> Listed(Korvane::UICharacterItems& panel)
    {
        std::vector<std::string> ids;
        for (const auto& entry : panel.CacheSelectionManager().GetAllUIs())
            ids.push_back(entry->CharacterItem().id);
        return ids;
    }

    std::unique_ptr<Engine::AssetCatalog> data;
    // Kept in load order: index 0 is the bandage and index 1 the rounds.
    std::vector<Engine::Ref<Korvane::BaseItem>> items;
    Engine::Ref<hud_fixture::HudPlayer> player;
};

TEST_F(HudItemPanels, TheInventoryKeyOpensTheBagAndTheWornItems)
{
    player->NonEquipItems().Add(CharacterItem::Create(*items[0], 1, 4));
    // The argument true includes inactive objects; the closed bag is inactive, so a plain search
    // would not find it.
    const auto inventory = Engine::FindObjectOfType<Korvane::UINonEquipItems>(true);
    ASSERT_TRUE(inventory);
    EXPECT_FALSE(inventory->IsActiveAndEnabled()) << "closed until asked for";
    ui.PressKey(Engine::KeyCode::I);
    ASSERT_TRUE(inventory->IsActiveAndEnabled());
    EXPECT_EQ(Listed(*inventory).size(), 1u);
    EXPECT_TRUE(hud->IsBlockController()) << "the open bag holds the controls";

    // The bag follows the entity's list operations while open; an entity that is not spawned on a network reports
    // none by itself, so the report is raised here.
    player->NonEquipItems().Add(CharacterItem::Create(*items[1], 1, 30));
    // The index names the entry just added: the bandage is 0, so the rounds are 1. The entry has
    // to be in the list before the event, because the panel rebuilds from the data when it hears
    // of the change.
    player->onNonEquipItemsOperation.Invoke(Engine::ListOperation::Add, 1);
    EXPECT_EQ(Listed(*inventory).size(), 2u);
    ui.PressKey(Engine::KeyCode::I);
    EXPECT_FALSE(inventory->IsActiveAndEnabled());
    // The data now holds three entries while the closed panel keeps its two, which shows that
    // closing it stops the refresh.
    player->NonEquipItems().Add(CharacterItem::Create(*items[1], 1, 5));
    player->onNonEquipItemsOperation.Invoke(Engine::ListOperation::Add, 2);
    EXPECT_EQ(Listed(*inventory).size(), 2u) << "a closed bag is not refreshed";
}

TEST_F(HudItemPanels, StorageDialogsOpenAndCloseThePanelOfTheirType)
{
    const Korvane::StorageId storage(Korvane::StorageType::Player, "user-1");
    // The panel lists what is stored here under the storage's id, so the entry has to exist before
    // the dialog is shown.
    Korvane::GameInstance::OpenedStorages().insert(
        {storage.GetId(), {storage, {CharacterItem::Create(*items[0], 1, 2)}}});
    // The protected type is tried first, while no storage panel is open, so a visible dialog could
    // only come from this call.
    hud->ShowStorageDialog(Korvane::StorageType::Protected, "user-1", 0, 10, 10);
    EXPECT_FALSE(hud->IsStorageDialogVisible()) << "a protected storage has no panel here";
    hud->ShowStorageDialog(Korvane::StorageType::Player, "user-1", 0, 10, 10);
    ASSERT_TRUE(hud->IsStorageDialogVisible());
    EXPECT_EQ(Listed(*hud->uiPlayerStorageItems).size(), 1u);
    EXPECT_EQ(hud->OpenedNpcDialogs().size(), 1u) << "it closes with the NPC stack";
    hud->HideStorageDialog(Korvane::StorageType::Player, "user-1");
    EXPECT_FALSE(hud->IsStorageDialogVisible());
    // The opened storages are static and would otherwise still be there for the next test.
    Korvane::GameInstance::OpenedStorages().clear();
}

TEST_F(HudItemPanels, TheContainerPanelFollowsTheContainerItShowsAndPicksNothingFromAGoneOne)
{
    // Both bags stand 0.5 from the player, inside the pick-up distance of 2, so neither closes the
    // panel by being too far away.
    const auto first = Bag("First", {0, 0, 0.5f}, {CharacterItem::Create(*items[0], 1, 3)});
    const auto second = Bag("Second", {0.5f, 0, 0}, {CharacterItem::Create(*items[1], 1, 20)});
    const auto panel = hud->uiItemsContainer;
    ASSERT_TRUE(panel);
    hud->ShowItemsContainerDialog(first);
    ASSERT_TRUE(hud->IsItemsContainerDialogVisible());
    ASSERT_EQ(hud->ItemsContainerEntity(), first);

    // The panel moves to the second bag while shown: the second bag's changes refresh it, the first's do not.
    panel->UpdateData(second);
    ASSERT_EQ(Listed(*panel).size(), 1u);
    // No event is raised by hand here: a container reports its own list operations, unlike the
    // player's lists.
    second->Items().Add(CharacterItem::Create(*items[0], 1, 1));
    EXPECT_EQ(Listed(*panel).size(), 2u) << "the new container's operations are followed";
    const std::vector<std::string> before = Listed(*panel);
    // The first bag really changes, and it gains an item the panel could show, so an unchanged
    // list proves that the old subscription is gone.
    first->Items().Add(CharacterItem::Create(*items[1], 1, 1));
    EXPECT_EQ(Listed(*panel), before) << "the old container no longer refreshes the list";

    // Emptied while an amount would be asked: nothing is taken, and the panel goes once out of reach.
    panel->OnClickPickUpItemsContainerConfirmed(5, 1);
    second->Items().Clear();
    panel->OnClickPickUpItemsContainerConfirmed(0, 1);
    panel->OnClickPickUpSelectedItem();
    second->GetTransform().SetPosition({30, 0, 0});
    StepFrame();
    EXPECT_FALSE(hud->IsItemsContainerDialogVisible()) << "walking away closes it";
    // The panel may still refer to the bag after it is destroyed. The two calls at the end have no
    // expectation of their own; they pass by returning without using the bag.
    Engine::Destroy(second->Owner());
    StepFrame();
    panel->OnClickPickUpAllItems();
    panel->OnClickPickUpSelectedItem();
}

TEST_F(HudItemPanels, TheGroundListOffersNothingToADeadCharacterUntilItIsUpAgain)
{
    // The character needs hit points before the first check, since the list is hidden for a dead
    // one and the drop would not show.
    player->SetCurrentHp(100);
    Engine::SceneObject& dropObject = Engine::CreateObject("Drop");
    dropObject.GetTransform().SetPosition({0.5f, 0, 0});
    dropObject.AddComponent<Engine::SphereCollider>();
    dropObject.AddComponent<Korvane::ItemDropEntity>();
    StepFrame();
    const auto ground = Engine::FindObjectOfType<Korvane::UIPickupItemManager>(true);
    ASSERT_TRUE(ground && ground->uiList);
    ASSERT_TRUE(ground->uiList->IsVisible()) << "the drop nearby is listed";

    player->SetCurrentHp(0);
    // The list is checked again as frames run, so each change of hit points needs a step before it
    // can be seen.
    StepFrame();
    EXPECT_FALSE(ground->uiList->IsVisible()) << "no Take for the dead";
    player->SetCurrentHp(100);
    StepFrame();
    EXPECT_TRUE(ground->uiList->IsVisible()) << "up again, the drop is offered again";
}

TEST_F(HudItemPanels, TheRefineDialogOpensOnTheEntryItIsGivenAndRefreshesOnRecache)
{
    const Engine::Ref<Korvane::BaseItem> rifle = data->Load<Korvane::BaseItem>("data/weapons/patrol_rifle.json");
    Korvane::GameInstance::Items().insert_or_assign(rifle->DataId(), rifle);
    // The bandage takes index 0, which puts the level 1 rifle at 1 and the level 2 rifle at 2. The
    // rates differ by level (90% at 1, 70% at 2, 45% at 3), so the text tells which entry the
    // panel is reading.
    player->NonEquipItems().Add(CharacterItem::Create(*items[0], 1, 4));
    player->NonEquipItems().Add(CharacterItem::Create(*rifle, 1, 1));
    player->NonEquipItems().Add(CharacterItem::Create(*rifle, 2, 1));
    ASSERT_TRUE(hud->uiRefineItem);
    EXPECT_FALSE(hud->IsRefineItemDialogVisible());

    hud->ShowRefineItemDialog(Korvane::InventoryType::NonEquipItems, 1);
    ASSERT_TRUE(hud->IsRefineItemDialogVisible());
    EXPECT_EQ(hud->uiRefineItem->IndexOfData(), 1);
    EXPECT_EQ(hud->uiRefineItem->uiTextSuccessRate->Text(), "Success Rate: 90.00%");
    hud->ShowRefineItemDialog(Korvane::InventoryType::NonEquipItems, 2);
    EXPECT_EQ(hud->uiRefineItem->uiTextSuccessRate->Text(), "Success Rate: 70.00%") << "reopened on another entry";

    // The server raised the rifle a level: the recache refreshes the open panel.
    CharacterItem raised = player->NonEquipItems().Get(2);
    raised.level = 3;
    player->NonEquipItems().Set(2, raised);
    player->onRecached.Invoke();
    EXPECT_EQ(hud->uiRefineItem->uiTextSuccessRate->Text(), "Success Rate: 45.00%");
    EXPECT_EQ(hud->uiRefineItem->uiTextRefiningLevel->Text(), "Refining Level: +3");

    hud->uiRefineItem->Hide();
    EXPECT_FALSE(hud->IsRefineItemDialogVisible());
    // Hiding also drops the entry: -1 stands for no item, so a later recache has no old index to
    // read.
    EXPECT_EQ(hud->uiRefineItem->IndexOfData(), -1);
}

TEST_F(HudItemPanels, AnNpcOpensTheRepairPanelWithNoItemChosenOnTheNpcStack)
{
    // The component has to exist before OnControllerSetup, because that call is where the HUD
    // starts listening to its events. A player that already has one keeps it.
    if (!player->NpcAction)
        player->NpcAction = Engine::Ref<Korvane::PlayerCharacterNpcActionComponent>(
            player->Owner().AddComponent<Korvane::PlayerCharacterNpcActionComponent>());
    hud->OnControllerSetup(player.As<Korvane::BasePlayerCharacterEntity>());
    player->NpcAction->onShowNpcRepairItem.Invoke();
    ASSERT_TRUE(hud->IsRepairItemDialogVisible());
    // The NPC's event carries no item, so the panel opens with index -1, and it joins the NPC
    // stack so that HideNpcDialog closes it too.
    EXPECT_EQ(hud->uiRepairItem->IndexOfData(), -1);
    EXPECT_EQ(hud->OpenedNpcDialogs().size(), 1u);
    hud->HideNpcDialog();
    EXPECT_FALSE(hud->IsRepairItemDialogVisible());
    hud->OnControllerDesetup(player.As<Korvane::BasePlayerCharacterEntity>());
    // The same event that opened the panel before is raised again, so a panel that stays closed
    // shows that OnControllerDesetup removed the listener.
    player->NpcAction->onShowNpcRepairItem.Invoke();
    EXPECT_FALSE(hud->IsRepairItemDialogVisible()) << "no longer listening";
}

TEST_F(HudItemPanels, SocketsOnAnItemWithoutSocketsOpenThePanelThatSaysSo)
{
    const Engine::Ref<Korvane::BaseItem> helmet = data->Load<Korvane::BaseItem>("data/armor/riot_helmet.json");
    Korvane::GameInstance::Items().insert_or_assign(helmet->DataId(), helmet);
    player->NonEquipItems().Add(CharacterItem::Create(*helmet, 1, 1));
    // From here the test goes the way a player does: open the bag, click the entry, then click
    // Sockets in its detail. The panel must therefore receive its item from the clicks and not
    // from a direct call.
    ui.PressKey(Engine::KeyCode::I);
    // The bag of the inventory screen (storages and containers have bags of their own).
    const Engine::Ref<Engine::SceneObject> bag =
        Engine::Testing::UIDriver::Find("Screen/GameplayHUD/InventoryScreen/Inventory");
    ASSERT_TRUE(bag);
    const auto inventory = bag->GetComponent<Korvane::UINonEquipItems>();
    ASSERT_TRUE(inventory);
    const auto entries = inventory->CacheSelectionManager().GetAllUIs();
    // The helmet is the only thing carried, so entries[0] below can only be the helmet.
    ASSERT_EQ(entries.size(), 1u);
    ui.Click(Engine::Testing::UIDriver::CenterOf(entries[0]->Owner()));
    StepFrames(20);  // The detail fades and slides in first.
    const Engine::Ref<Engine::SceneObject> sockets = Engine::Testing::UIDriver::Find("Sockets");
    ASSERT_TRUE(sockets);
    ui.Click(Engine::Testing::UIDriver::CenterOf(*sockets));

    ASSERT_TRUE(hud->IsEnhanceSocketItemDialogVisible());
    const Engine::Ref<Korvane::UIEnhanceSocketItem>& panel = hud->uiEnhanceSocketItem;
    EXPECT_EQ(panel->CharacterItem().dataId, helmet->DataId()) << "the panel shows the helmet, not an empty panel";
    EXPECT_TRUE(panel->uiAppliedSocketEnhancerItems->CacheSelectionManager().GetAllUIs().empty());
    // The label is found by its text, and a find alone does not show that it can be seen, hence
    // the separate check that it is active.
    const Engine::Ref<Engine::SceneObject> none = Engine::Testing::UIDriver::Find("This item has no sockets");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->ActiveInHierarchy());
    panel->OnClickRemoveEnhancer();  // no socket to take anything out of: nothing is sent, nothing fails
}

}  // namespace

}  // namespace HudItemPanelsTest
