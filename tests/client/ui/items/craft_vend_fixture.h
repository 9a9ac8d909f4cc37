/*
 * Sets up a playable HUD with crafting data for the tests built on it, and gives them helpers to
 * hand out materials, count items, press buttons and save pictures. One offscreen graphics device
 * is made for a whole test suite, while the renderer and camera are made anew for each test.
 * Without a device the tests still run and only the pictures are left out. SetUp registers items
 * before formulas, then loads the HUD, then the dialogs, and TearDown takes its own parts down
 * before the base fixture's.
 */
#pragma once

#include "client/ui/framework/ui_input_dialog.h"
#include "client/ui/framework/ui_message_dialog.h"
#include "client/ui/items/hotkey_hud_fixture.h"
#include "client/ui/scenes/ui_scene_gameplay.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "engine/render/graphics_device.h"
#include "engine/render/render_camera.h"
#include "engine/render/render_system.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "engine/scene/find_objects.h"
#include "engine/ui/button.h"
#include "game/data/items/item_craft.h"
#include "game/instance/game_instance.h"
#include "game/network/client_generic_actions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace craft_vend_fixture {

namespace device_holder {
// The static inside an inline function is one object for all files that include this header, and
// it outlives the single tests that borrow the device.
inline std::unique_ptr<Engine::GraphicsDevice>& Device()
{
    static std::unique_ptr<Engine::GraphicsDevice> device;
    return device;
}
// Tells "not attempted yet" from "attempted and failed", which an empty device pointer alone can't
// do.
inline bool& Tried()
{
    static bool tried = false;
    return tried;
}
}  // namespace device_holder

/// The authored HUD over a host whose local player owns its survivor, with the global dialogs, the content's
/// crafting materials and formulas registered, and the game messages kept. Pictures are drawn when a GL context
/// can be made here.
class CraftVendHud : public hotkey_hud_fixture::HotkeyHudTest {
protected:
    static void SetUpTestSuite()
    {
        if (device_holder::Tried())
            return;
        // Set before the attempt, so a creation that throws also counts as tried.
        device_holder::Tried() = true;
        Engine::DeviceOptions options;
        options.kind = Engine::DeviceKind::Offscreen;
        options.size = {1280, 720};
        options.vsync = false;
        try {
            device_holder::Device() = Engine::GraphicsDevice::Create(options);
        } catch (const std::exception&) {}
    }
    static void TearDownTestSuite()
    {
        // Both are reset together, so the next suite that uses this fixture makes its own attempt.
        device_holder::Device().reset();
        device_holder::Tried() = false;
    }

    void SetUp() override
    {
        HotkeyHudTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, and the code below
        // needs what it prepares.
        if (HasFatalFailure())
            return;
        scrap = Register<Korvane::BaseItem>("data/items/scrap_metal.json");
        tape = Register<Korvane::BaseItem>("data/items/duct_tape.json");
        vest = Register<Korvane::BaseItem>("data/armor/scrap_plate_vest.json");
        machete = Register<Korvane::BaseItem>("data/weapons/machete.json");
        vestFormula = catalog.Load<Korvane::ItemCraftFormula>("data/item_craft_formulas/scrap_plate_vest.json");
        macheteFormula = catalog.Load<Korvane::ItemCraftFormula>("data/item_craft_formulas/machete.json");
        const std::vector<Engine::Ref<Korvane::ItemCraftFormula>> formulas{vestFormula, macheteFormula};
        Korvane::GameInstance::AddItemCraftFormulas(0, formulas);
        // The handles are read back from the registry by data id, because tests compare them by
        // identity with the formulas that the panels list.
        vestFormula = Korvane::GameInstance::ItemCraftFormulas().at(vestFormula->DataId());
        macheteFormula = Korvane::GameInstance::ItemCraftFormulas().at(macheteFormula->DataId());
        if (auto& device = device_holder::Device()) {
            device->SetScreenSize({1280, 720});
            renderer = std::make_unique<Engine::Renderer>(*device);
            renderer->Settings().SetTargetFrameRate(0);
            camera = Engine::RenderSystem::World().CreateCamera();
            camera->clearFlags = Engine::CameraClear::SolidColor;
            camera->backgroundColor = {0.30f, 0.36f, 0.33f, 1};
        }
        LoadHud();
        LoadScreen(R"([{"template": "ui/dialogs/message_dialog.json"}, {"template": "ui/dialogs/input_dialog.json"}])",
                   {1280, 720});
        Engine::SceneObject& global = Engine::CreateObject("Global");
        auto& dialogs = global.AddComponent<Korvane::UISceneGlobal>();
        dialogs.uiMessageDialog = Engine::FindObjectOfType<Korvane::UIMessageDialog>(true);
        dialogs.uiInputDialog = Engine::FindObjectOfType<Korvane::UIInputDialog>(true);
        // The lambda holds a pointer to this fixture and is registered under the HUD, so TearDown
        // has to remove it before either goes away.
        Korvane::ClientGenericActions::onClientReceiveGameMessage().AddListener(
            *hud, [this](Korvane::UITextKeys key) { messages.push_back(key); });
        StepFrame();
    }
    void TearDown() override
    {
        // TearDown also runs after a SetUp that failed, when there may be no HUD yet.
        if (hud)
            Korvane::ClientGenericActions::onClientReceiveGameMessage().RemoveListeners(*hud);
        Korvane::GameInstance::ItemCraftFormulas().clear();
        // Camera and renderer go before the base takes the scene down. The device they were made
        // with stays until the suite ends.
        camera.reset();
        renderer.reset();
        HotkeyHudTest::TearDown();
    }

    /// Draws the screen for a person to look at: <build>/screenshots/items/<name>.png (or DRAVEL_SCREENSHOT_DIR).
    void Shot(const std::string& name)
    {
        // Two frames of zero length let pending layout and text changes settle without moving
        // timers on. They run even when no picture can be drawn.
        StepFrame(0.0);
        StepFrame(0.0);
        if (!renderer)
            return;
        Engine::Image image = Engine::Testing::UIDriver::Screenshot(*renderer, Engine::RenderSystem::World(), name);
        EXPECT_EQ(renderer->Stats().gpuErrors, 0) << name;
        // An empty variable counts as unset. The default is two levels above the running program:
        // /b/tests/run gives /b/screenshots/items.
        const char* folder = std::getenv("DRAVEL_SCREENSHOT_DIR");
        const std::filesystem::path build = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
        const std::filesystem::path path = folder != nullptr && *folder != '\0'
                                               ? std::filesystem::path(folder) / "items"
                                               : build / "screenshots" / "items";
        std::filesystem::create_directories(path);
        image.SavePng((path / (name + ".png")).string());
    }

    /// The materials of the vest as the formula lists them, and the soft currency it costs.
    void GiveVestMaterials(int sets = 1)
    {
        // One set is 8 scrap, 3 tape and 60 soft currency, so two sets give 16, 6 and 120.
        player->SetNonEquipItems(
            {Korvane::CharacterItem::Create(*scrap, 1, 8 * sets), Korvane::CharacterItem::Create(*tape, 1, 3 * sets)});
        Korvane::CharacterCurrencies money;
        money.softCurrency = 60 * sets;
        player->SetCharacterCurrencies(money);
        player->ForceMakeCaches();
    }

    // Adds up all stacks with the item's data id: stacks of 5 and 3 count as 8, and an item not in
    // the bag counts as 0.
    int32_t Count(const Engine::Ref<Korvane::BaseItem>& item) const
    {
        int32_t total = 0;
        const auto& bag = player->NonEquipItems();
        for (int i = 0; i < bag.Count(); ++i)
            if (bag[i].dataId == item->DataId())
                total += bag[i].amount;
        return total;
    }

    /// Presses the widget's button as a click does (its authored calls run), then lets a frame pass.
    void Click(const Engine::SceneObject& widget)
    {
        // The button is pressed directly, with no pointer involved, so the active check stands in
        // for what a player could reach. A failed assertion leaves this helper but not the calling
        // test.
        const Engine::Ref<Engine::Button> button = widget.GetComponent<Engine::Button>();
        ASSERT_TRUE(button) << widget.Name();
        ASSERT_TRUE(widget.ActiveInHierarchy()) << widget.Name();
        button->Press();
        StepFrame(1.0 / 30);
    }
    void Click(const std::string& path)
    {
        const Engine::Ref<Engine::SceneObject> widget = Engine::Testing::UIDriver::FindByPath(path);
        // Checked before the dereference below, and the path is printed because a renamed widget
        // shows up here first.
        ASSERT_TRUE(widget) << path;
        Click(*widget);
    }
    Engine::Ref<Korvane::BaseItem> scrap, tape, vest, machete;
    Engine::Ref<Korvane::ItemCraftFormula> vestFormula, macheteFormula;
    std::vector<Korvane::UITextKeys> messages;
    // Null when no graphics device could be made, and the camera with it.
    std::unique_ptr<Engine::Renderer> renderer;
    std::shared_ptr<Engine::RenderCamera> camera;
};

}  // namespace craft_vend_fixture
