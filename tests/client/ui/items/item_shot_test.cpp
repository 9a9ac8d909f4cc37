#include "client/ui/framework/text_wrapper.h"
#include "client/ui/items/ui_bulk_sell_items.h"
#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_dismantle_item.h"
#include "client/ui/items/ui_refine_item.h"
#include "client/ui/items/ui_repair_item.h"
#include "engine/assets/asset_catalog.h"
#include "engine/input/input.h"
#include "engine/render/graphics_device.h"
#include "engine/render/model_asset.h"
#include "engine/render/render_camera.h"
#include "engine/render/render_system.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/font.h"
#include "engine/ui/image_graphic.h"
#include "game/character/player_character_data.h"
#include "game/data/items/base_item.h"
#include "game/instance/game_instance.h"
#include "game/rules/default_gameplay_rule.h"
#include "support/scene_test.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace ItemShotTest {

namespace item_shot_test {

std::unique_ptr<Engine::GraphicsDevice> device;
std::string skipReason;

}  // namespace item_shot_test

namespace {

using Korvane::CharacterItem;
using Korvane::InventoryType;
using Korvane::UICharacterItemData;

std::filesystem::path SourceRoot()
{
    if (const char* dir = std::getenv("DRAVEL_SOURCE_DIR"))
        return dir;
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().parent_path().parent_path();
}

/// Where the pictures are kept: DRAVEL_SCREENSHOT_DIR (set by the CI run), else <build>/screenshots/items.
std::filesystem::path ShotsFolder()
{
    const char* folder = std::getenv("DRAVEL_SCREENSHOT_DIR");
    const std::filesystem::path build = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
    std::filesystem::path path = folder != nullptr && *folder != '\0' ? std::filesystem::path(folder) / "items"
                                                                      : build / "screenshots" / "items";
    std::filesystem::create_directories(path);
    return path;
}

/// A row of item slots and an item's detail panel as content authors them, drawn through the real renderer for a
/// person to look at, with the playing character's own bag behind them.
class ItemShots : public Engine::Testing::SceneTest {
protected:
    static void SetUpTestSuite()
    {
        if (item_shot_test::device || !item_shot_test::skipReason.empty())
            return;
        Engine::DeviceOptions options;
        options.kind = Engine::DeviceKind::Offscreen;
        options.size = {1280, 720};
        options.vsync = false;
        try {
            item_shot_test::device = Engine::GraphicsDevice::Create(options);
        } catch (const std::exception& error) {
            item_shot_test::skipReason = error.what();
        }
    }
    static void TearDownTestSuite() { item_shot_test::device.reset(); }

    void SetUp() override
    {
        SceneTest::SetUp();
        if (!item_shot_test::device)
            GTEST_SKIP() << "no GL context can be made here: " << item_shot_test::skipReason;
        item_shot_test::device->SetScreenSize({1280, 720});
        renderer = std::make_unique<Engine::Renderer>(*item_shot_test::device);
        renderer->Settings().SetTargetFrameRate(0);
        camera = Engine::RenderSystem::World().CreateCamera();
        camera->clearFlags = Engine::CameraClear::SolidColor;
        camera->backgroundColor = {0.30f, 0.36f, 0.33f, 1};
        Engine::Input::SetScreenSize({1280, 720});

        folder = std::filesystem::temp_directory_path() /
                 ("dravel-items-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::create_directories(folder / "scenes");
        const std::filesystem::path build = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
        catalog = std::make_unique<Engine::AssetCatalog>(
            std::vector<std::filesystem::path>{folder, SourceRoot() / "content", build / "art"});
        Engine::RenderAssets::RegisterLoaders(*catalog);
        Engine::Font::RegisterLoaders(*catalog);
        Engine::SceneManager::UseAssetCatalog(catalog.get());

        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        instance->gameplayRule = Engine::DataAsset::Create<Korvane::DefaultGameplayRule>("rule");
        for (const char* key : {"data/weapons/patrol_rifle.json", "data/weapons/service_pistol.json",
                                "data/items/rounds_9mm.json", "data/items/bandage.json"}) {
            Engine::Ref<Korvane::BaseItem> item = catalog->Load<Korvane::BaseItem>(key);
            Korvane::GameInstance::Items().insert_or_assign(item->DataId(), item);
        }
        player = std::make_shared<Korvane::PlayerCharacterData>();
        player->SetId("player-1");
        Korvane::GameInstance::SetPlayingCharacter(player);
    }
    void TearDown() override
    {
        Korvane::GameInstance::SetPlayingCharacter(nullptr);
        camera.reset();
        renderer.reset();
        SceneTest::TearDown();
        Engine::SceneManager::UseAssetCatalog(nullptr);
        catalog.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void LoadScreen(const std::string& children)
    {
        std::ofstream(folder / "scenes" / "items.json") << R"({"objects": [
            {"name": "Screen", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Canvas"},
              {"$type": "Engine.CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
               "screenMatchMode": "MatchWidthOrHeight", "matchWidthOrHeight": 1}],
             "children": )" << children << "}]}";
        Engine::SceneManager::LoadScene("items", Engine::LoadSceneMode::Additive);
        StepFrame();
    }

    Engine::Ref<Korvane::UICharacterItem> View(const std::string& name)
    {
        for (const Engine::Ref<Korvane::UICharacterItem>& view :
             Engine::FindObjectsOfType<Korvane::UICharacterItem>(true))
            if (view->Owner().Name() == name)
                return view;
        ADD_FAILURE() << "no view " << name;
        return nullptr;
    }

    Engine::Image Shot(const std::string& name)
    {
        StepFrames(3);
        Engine::Image image = Engine::Testing::UIDriver::Screenshot(*renderer, Engine::RenderSystem::World(), name);
        EXPECT_EQ(renderer->Stats().gpuErrors, 0) << name;
        image.SavePng((ShotsFolder() / (name + ".png")).string());
        return image;
    }

    std::filesystem::path folder;
    std::unique_ptr<Engine::AssetCatalog> catalog;
    std::unique_ptr<Engine::Renderer> renderer;
    std::shared_ptr<Engine::RenderCamera> camera;
    Engine::Ref<Korvane::GameInstance> instance;
    std::shared_ptr<Korvane::PlayerCharacterData> player;
};

Engine::Ref<Korvane::BaseItem> ItemOf(const std::string& title)
{
    for (const auto& [dataId, item] : Korvane::GameInstance::Items())
        if (item->defaultTitle == title)
            return item;
    return nullptr;
}

TEST_F(ItemShots, SlotsAndTheDetailOfARifle)
{
    LoadScreen(R"([
        {"name": "Bag", "components": [
          {"$type": "Engine.RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
           "anchoredPosition": [40, -40], "sizeDelta": [420, 96]},
          {"$type": "Engine.HorizontalLayoutGroup", "spacing": 8, "childControlWidth": false, "childControlHeight": false,
           "childForceExpandWidth": false, "childForceExpandHeight": false}],
         "children": [
          {"template": "ui/items/item_slot.json", "name": "SlotRifle"},
          {"template": "ui/items/item_slot.json", "name": "SlotBandage"},
          {"template": "ui/items/item_slot.json", "name": "SlotRounds"},
          {"template": "ui/items/item_slot.json", "name": "SlotEmpty"}]},
        {"template": "ui/items/item_detail.json", "name": "Detail", "overrides": [
          {"object": "", "component": "Engine.RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1],
           "pivot": [1, 1], "anchoredPosition": [-40, -40]}}]}
    ])");
    const auto slotRifle = View("SlotRifle");
    const auto slotBandage = View("SlotBandage");
    const auto slotRounds = View("SlotRounds");
    const auto slotEmpty = View("SlotEmpty");
    const auto detail = View("Detail");
    ASSERT_TRUE(slotRifle && slotBandage && slotRounds && slotEmpty && detail);

    CharacterItem rifle = CharacterItem::Create(*ItemOf("Patrol Rifle"), 3, 1);
    rifle.durability = 164;
    rifle.ammo = 18;
    player->NonEquipItems().Add(rifle);
    player->NonEquipItems().Add(CharacterItem::Create(*ItemOf("Bandage"), 1, 12));
    player->NonEquipItems().Add(CharacterItem::Create(*ItemOf("9mm Rounds"), 1, 47));
    slotRifle->Setup(UICharacterItemData(player->NonEquipItems().Get(0), InventoryType::NonEquipItems), player, 0);
    slotBandage->Setup(UICharacterItemData(player->NonEquipItems().Get(1), InventoryType::NonEquipItems), player, 1);
    slotRounds->Setup(UICharacterItemData(player->NonEquipItems().Get(2), InventoryType::NonEquipItems), player, 2);
    slotEmpty->Setup(UICharacterItemData(CharacterItem::CreateEmptySlot(), InventoryType::NonEquipItems), player, 3);
    detail->Setup(UICharacterItemData(player->NonEquipItems().Get(0), InventoryType::NonEquipItems), player, 0);

    const Engine::Image picture = Shot("item_slots_and_rifle_detail");
    EXPECT_EQ(slotBandage->uiTextStack->Text(), "12/20");
    EXPECT_EQ(detail->uiTextDurability->Text(), "Durability: 164/200");
    ASSERT_TRUE(slotRifle->imageIcon->Sprite()) << "the rifle's icon is loaded and shown";
    EXPECT_TRUE(slotRifle->imageIcon->Owner().ActiveSelf());
    EXPECT_FALSE(slotEmpty->imageIcon->Owner().ActiveSelf()) << "an empty slot shows no picture";

    detail->Setup(UICharacterItemData(player->NonEquipItems().Get(1), InventoryType::NonEquipItems), player, 1);
    Shot("item_detail_bandage");
}

TEST_F(ItemShots, TheRefinePanelOnARifle)
{
    LoadScreen(R"([{"template": "ui/items/refine_item.json", "name": "Refine"}])");
    const Engine::Ref<Korvane::UIRefineItem> refine = Engine::FindObjectOfType<Korvane::UIRefineItem>(true);
    ASSERT_TRUE(refine);
    EXPECT_FALSE(refine->IsVisible()) << "the panel waits to be opened";

    player->NonEquipItems().Add(CharacterItem::Create(*ItemOf("Patrol Rifle"), 2, 1));
    Korvane::CharacterCurrencies currencies;
    currencies.softCurrency = 320;
    player->SetCharacterCurrencies(currencies);
    refine->SetData(Korvane::UIOwningCharacterItemData(InventoryType::NonEquipItems, 0));
    refine->Show();

    Shot("refine_panel_rifle");
    EXPECT_EQ(refine->uiTextRefiningLevel->Text(), "Refining Level: +2");
    EXPECT_EQ(refine->uiTextSuccessRate->Text(), "Success Rate: 70.00%");
    EXPECT_EQ(refine->uiTextRequireSoftCurrency->Text(), "Dollars: <color=red>320/400</color>");
    EXPECT_TRUE(refine->uiRefiningItem->IsVisible());
}

TEST_F(ItemShots, TheRepairPanelOnAWornRifle)
{
    LoadScreen(R"([{"template": "ui/items/repair_item.json", "name": "Repair"}])");
    const Engine::Ref<Korvane::UIRepairItem> repair = Engine::FindObjectOfType<Korvane::UIRepairItem>(true);
    ASSERT_TRUE(repair);
    CharacterItem rifle = CharacterItem::Create(*ItemOf("Patrol Rifle"), 1, 1);
    rifle.durability = 40;
    player->NonEquipItems().Add(rifle);
    Korvane::CharacterCurrencies currencies;
    currencies.softCurrency = 1500;
    player->SetCharacterCurrencies(currencies);
    repair->SetData(Korvane::UIOwningCharacterItemData(InventoryType::NonEquipItems, 0));
    repair->Show();
    Shot("repair_panel_rifle");
    EXPECT_EQ(repair->uiTextDurability->Text(), "Durability: 40/200");
    EXPECT_EQ(repair->uiTextRequireSoftCurrency->Text(), "Dollars: 1,500/30");
}

TEST_F(ItemShots, TheDismantlePanelOnAStackOfRounds)
{
    LoadScreen(R"([{"template": "ui/items/dismantle_item.json", "name": "Dismantle"}])");
    const Engine::Ref<Korvane::UIDismantleItem> dismantle = Engine::FindObjectOfType<Korvane::UIDismantleItem>(true);
    ASSERT_TRUE(dismantle);
    player->NonEquipItems().Add(CharacterItem::Create(*ItemOf("9mm Rounds"), 1, 40));
    dismantle->SetData(Korvane::UIOwningCharacterItemData(InventoryType::NonEquipItems, 0));
    dismantle->Show();
    Shot("dismantle_panel_rounds");
    EXPECT_EQ(dismantle->uiTextDismantleAmount->Text(), "Amount: 40");
    EXPECT_TRUE(dismantle->uiCharacterItem->IsVisible());
}

TEST_F(ItemShots, TheBulkSellPanel)
{
    LoadScreen(R"([{"template": "ui/items/bulk_sell.json", "name": "BulkSell"}])");
    const Engine::Ref<Korvane::UIBulkSellItems> bulkSell = Engine::FindObjectOfType<Korvane::UIBulkSellItems>(true);
    ASSERT_TRUE(bulkSell);
    bulkSell->Show();
    Shot("bulk_sell_panel");
    ASSERT_TRUE(bulkSell->uiTextReturnSoftCurrency);
    EXPECT_TRUE(bulkSell->IsVisible());
}

}  // namespace

}  // namespace ItemShotTest
