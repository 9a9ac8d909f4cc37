#pragma once

#include "engine/assets/asset_catalog.h"
#include "engine/input/input.h"
#include "engine/input/input_injector.h"
#include "support/scene_test.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace Engine::Testing {

/// Input on the hand-stepped frame loop, an 800 x 600 screen, and the game's own content for the named buttons.
class InputTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        Input::SetScreenSize({800, 600});
    }
    void TearDown() override
    {
        catalog.reset();
        SceneTest::TearDown();
    }

    static std::filesystem::path ContentRoot()
    {
        if (const char* source = std::getenv("DRAVEL_SOURCE_DIR"))
            return std::filesystem::path(source) / "content";
        // This file is tests/engine/input/input_fixture.h, relative to the source folder when built here.
        std::filesystem::path source = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
        return (source.empty() ? std::filesystem::current_path() : source.parent_path()) / "content";
    }
    AssetCatalog& Catalog()
    {
        if (!catalog)
            catalog = std::make_unique<AssetCatalog>(std::vector<std::filesystem::path>{ContentRoot()});
        return *catalog;
    }
    void UseGameSettings() { Input::SetSettings(Catalog().Load<InputSettings>("settings/input.json")); }

    InputInjector inject;
    std::unique_ptr<AssetCatalog> catalog;
};

}  // namespace Engine::Testing
