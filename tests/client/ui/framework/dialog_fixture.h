/*
 * Writes a small scene file into a scratch folder, loads it through an asset catalog and steps a
 * frame, so tests get dialogs built from the real content templates. LoadDialogs goes through
 * LoadScreen and then looks up the two dialogs. The catalog is made on the first load and kept
 * until TearDown, while each load writes a scene of its own name.
 */
#pragma once

#include "canvas_fixture.h"
#include "client/ui/framework/ui_input_dialog.h"
#include "client/ui/framework/ui_message_dialog.h"
#include "engine/assets/asset_catalog.h"
#include "engine/render/model_asset.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/font.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace ScreenTest {

/// The two dialogs as content authors them on the theme, on a scaled canvas of a screen of the given size.
class DialogFixture : public CanvasFixture {
protected:
    void LoadDialogs(glm::ivec2 screen = {1280, 720})
    {
        LoadScreen(R"([{"template": "ui/dialogs/message_dialog.json"}, {"template": "ui/dialogs/input_dialog.json"}])",
                   screen);
        message = Engine::FindObjectOfType<Korvane::UIMessageDialog>(true);
        input = Engine::FindObjectOfType<Korvane::UIInputDialog>(true);
        // A failed assert leaves only this function, but when it is called from SetUp gtest then
        // skips the test body, so a null dialog is not used there.
        ASSERT_TRUE(message);
        ASSERT_TRUE(input);
    }

    /// A scene of one scaled root canvas, "Screen", holding `children` (JSON objects, as content writes them).
    void LoadScreen(const std::string& children, glm::ivec2 screen)
    {
        Engine::Input::SetScreenSize(screen);
        _folder = Engine::Testing::ScratchFolder("dravel-dialogs");
        std::filesystem::create_directories(_folder / "scenes");
        // Numbered names, "screen0" then "screen1", let one test load several screens without
        // overwriting a scene file.
        const std::string scene = "screen" + std::to_string(_screens++);
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before LoadScene reads it.
        std::ofstream(_folder / "scenes" / (scene + ".json")) << R"({"objects": [
            {"name": "Screen", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Canvas"},
              {"$type": "Engine.CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
               "screenMatchMode": "MatchWidthOrHeight", "matchWidthOrHeight": 1}],
             "children": )" << children << "}]}";
        if (!_catalog)
            MakeCatalog();
        Engine::SceneManager::LoadScene(scene, Engine::LoadSceneMode::Additive);
        StepFrame();
    }

    void MakeCatalog()
    {
        std::filesystem::path source;
        // Without the variable the source root is taken from the executable's place: /r/a/b/c/test
        // gives /r as source and /r/a/b as build folder.
        if (const char* dir = std::getenv("DRAVEL_SOURCE_DIR"))
            source = dir;
        else
            source =
                std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().parent_path().parent_path();
        const std::filesystem::path build = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
        _catalog = std::make_unique<Engine::AssetCatalog>(
            std::vector<std::filesystem::path>{_folder, source / "content", build / "art"});
        Engine::RenderAssets::RegisterLoaders(*_catalog);
        Engine::Font::RegisterLoaders(*_catalog);
        Engine::SceneManager::UseAssetCatalog(_catalog.get());
    }

    void TearDown() override
    {
        CanvasFixture::TearDown();
        // The scene manager was given a raw pointer, so it must let go of the catalog before the
        // catalog is destroyed.
        Engine::SceneManager::UseAssetCatalog(nullptr);
        _catalog.reset();
        std::error_code ignored;
        // With an error code remove_all doesn't throw, and an empty path, left when no screen was
        // loaded, removes nothing.
        std::filesystem::remove_all(_folder, ignored);
    }

    Engine::Ref<Korvane::UIMessageDialog> message;
    Engine::Ref<Korvane::UIInputDialog> input;

private:
    std::filesystem::path _folder;
    int _screens = 0;
    std::unique_ptr<Engine::AssetCatalog> _catalog;
};

}  // namespace ScreenTest
