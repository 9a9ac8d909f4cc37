/*
 * Runs tests on the game's real input settings and templates while preferences and generated
 * scenes stay in a scratch folder. SetUp points the engine's shared services at that folder and at
 * a catalog over three content roots; TearDown undoes this in an order that keeps the catalog
 * alive while the scene needs it. Input goes through the UI driver's injector, which steps the
 * same frame loop, and MakeKeyBindings and LoadScreen add the bindings and a canvas when a test
 * wants them.
 */
#pragma once

#include "client/control/input/input_manager.h"
#include "client/control/input/input_setting_manager.h"
#include "engine/assets/asset_catalog.h"
#include "engine/device/data_folder.h"
#include "engine/device/platform.h"
#include "engine/device/preferences.h"
#include "engine/input/input.h"
#include "engine/render/model_asset.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/font.h"
#include "support/scene_test.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace ControlInputTest {

/// The game's own input content on the hand-stepped frame loop: the engine's named buttons and axes, and the key
/// bindings made from their template, with preferences in a fresh data folder; input comes from injected devices.
class ControlInputFixture : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite and test name together keep tests of the same name in different suites out of each
        // other's folder.
        _folder = std::filesystem::temp_directory_path() /
                  (std::string("dravel-control-input-") + test->test_suite_name() + "-" + test->name());
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder / "data");
        std::filesystem::create_directories(_folder / "content" / "scenes");
        Engine::DataFolder::SetPath(_folder / "data");
        Engine::Preferences::ResetShared();
        Engine::Input::SetScreenSize({1280, 720});
        _catalog = std::make_unique<Engine::AssetCatalog>(
            std::vector<std::filesystem::path>{_folder / "content", SourceRoot() / "content", BuildRoot() / "art"});
        Engine::RenderAssets::RegisterLoaders(*_catalog);
        Engine::Font::RegisterLoaders(*_catalog);
        Engine::SceneManager::UseAssetCatalog(_catalog.get());
        Engine::Input::SetSettings(_catalog->Load<Engine::InputSettings>("settings/input.json"));
    }

    void TearDown() override
    {
        // The scene goes first, while the catalog its assets came from still exists. The scene
        // manager was given the catalog as a raw pointer, so that pointer is cleared before the
        // catalog is freed.
        SceneTest::TearDown();
        Engine::Platform::SetKind(Engine::PlatformKind::Desktop);
        Engine::Preferences::ResetShared();
        Engine::DataFolder::SetPath({});
        Engine::SceneManager::UseAssetCatalog(nullptr);
        _catalog.reset();
        std::error_code ignored;
        // The overload with an error code reports a failed removal without throwing, so a leftover
        // file does not fail the test.
        std::filesystem::remove_all(_folder, ignored);
    }

    static std::filesystem::path SourceRoot()
    {
        if (const char* dir = std::getenv("DRAVEL_SOURCE_DIR"))
            return dir;
        // For a program at /r/a/b/c/test this climbs to /r, and BuildRoot stops at /r/a/b. Moving
        // the test programs to another depth breaks both, and canonical throws where
        // /proc/self/exe does not exist.
        return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().parent_path().parent_path();
    }
    static std::filesystem::path BuildRoot()
    {
        return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
    }

    /// The key bindings as the program makes them at start.
    Engine::Ref<Korvane::InputSettingManager> MakeKeyBindings()
    {
        Engine::SceneObject& object =
            Engine::Instantiate(Engine::SceneManager::LoadTemplateFile("templates/control/input_settings.json"));
        StepFrame();
        return object.GetComponent<Korvane::InputSettingManager>();
    }

    /// A scene of one root canvas scaled from 1280 x 720, "Screen", holding `children` (JSON as content writes it).
    void LoadScreen(const std::string& children)
    {
        // Names run screen0, screen1 and so on, so a second call in one test writes its own file.
        const std::string scene = "screen" + std::to_string(_screens++);
        // The temporary stream is destroyed at the end of this statement, which closes the file
        // before LoadScene reads it. The children text is pasted in unescaped, so it must be one
        // complete JSON value.
        std::ofstream(_folder / "content" / "scenes" / (scene + ".json")) << R"({"objects": [
            {"name": "EventSystem", "components": [{"$type": "Engine.EventSystem"}, {"$type": "Engine.StandardInputModule"}]},
            {"name": "Screen", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Canvas"},
              {"$type": "Engine.CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
               "screenMatchMode": "MatchWidthOrHeight", "matchWidthOrHeight": 1}],
             "children": )" << children << "}]}";
        Engine::SceneManager::LoadScene(scene, Engine::LoadSceneMode::Additive);
        StepFrame();
    }

    Engine::Testing::UIDriver ui{[this] { StepFrame(); }};
    // Refers to the driver's own injector and must stay declared after ui, because members are
    // initialised in declaration order.
    Engine::InputInjector& inject = ui.Injector();

private:
    std::filesystem::path _folder;
    std::unique_ptr<Engine::AssetCatalog> _catalog;
    int _screens = 0;
};

}  // namespace ControlInputTest
