#pragma once

#include "engine/assets/asset_catalog.h"
#include "engine/device/data_folder.h"
#include "engine/device/preferences.h"
#include "engine/input/input.h"
#include "engine/render/model_asset.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/font.h"
#include "support/scene_test.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace HelpersTest {

/// The real engine over the repository's content and the built art, with the data folder in a fresh temporary
/// folder; LoadHelpers loads the scene that holds every helper component.
class HelpersFixture : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        folder =
            std::filesystem::temp_directory_path() / ("dravel-helpers-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Engine::DataFolder::SetPath(folder);
        // The shared preferences are read from the data folder when first asked for: an earlier test's would
        // still point into that test's folder.
        Engine::Preferences::ResetShared();
        Engine::Input::SetScreenSize({1280, 720});
    }
    void TearDown() override
    {
        SceneTest::TearDown();
        Engine::SceneManager::UseAssetCatalog(nullptr);
        _catalog.reset();
        Engine::DataFolder::SetPath({});
        Engine::Preferences::ResetShared();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    static std::filesystem::path SourceRoot()
    {
        if (const char* dir = std::getenv("DRAVEL_SOURCE_DIR"))
            return dir;
        return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().parent_path().parent_path();
    }

    void UseContent()
    {
        const std::filesystem::path build = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
        _catalog = std::make_unique<Engine::AssetCatalog>(
            std::vector<std::filesystem::path>{SourceRoot() / "content", build / "art"});
        Engine::RenderAssets::RegisterLoaders(*_catalog);
        Engine::Font::RegisterLoaders(*_catalog);
        Engine::SceneManager::UseAssetCatalog(_catalog.get());
    }

    void LoadHelpers()
    {
        UseContent();
        Engine::SceneManager::LoadScene("helpers");
        StepFrames(3);
    }

    std::filesystem::path folder;
    Engine::Testing::UIDriver ui{[this] { StepFrame(); }};

private:
    std::unique_ptr<Engine::AssetCatalog> _catalog;
};

}  // namespace HelpersTest
