#pragma once

#include "engine/assets/asset_catalog.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/render/model_asset.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/font.h"
#include "game/character/player_character_data.h"
#include "game/instance/game_instance.h"
#include "game/rules/default_gameplay_rule.h"
#include "support/scene_test.h"
#include "support/scratch_folder.h"
#include "support/screen_shot_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace authored_screen_shots {

/// The source tree: DRAVEL_SOURCE_DIR, else four folders above the test program.
inline std::filesystem::path SourceRoot()
{
    if (const char* dir = std::getenv("DRAVEL_SOURCE_DIR"))
        return dir;
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().parent_path().parent_path();
}

/// Screens a test writes as children of a 1280x720 canvas, loaded with the game's own content and art through a
/// catalog over a temporary folder, beside a fresh game instance (default rule) and a playing character
/// "player-1", drawn by the real renderer. Pictures are kept under ScreenShotsFolder(topic). A text that names an
/// inline sprite no set holds (a currency sign that would show as nothing) fails the test. Pitfall: a subclass's
/// SetUp returns when IsSkipped() after calling this one.
class AuthoredScreenShots : public Engine::Testing::ScreenShotFixture<Engine::Testing::SceneTest> {
protected:
    AuthoredScreenShots(std::string screenName, std::string topic)
        : _screenName(std::move(screenName)), _topic(std::move(topic))
    {}

    void SetUp() override
    {
        ScreenShotFixture::SetUp();
        if (IsSkipped())
            return;
        camera->backgroundColor = {0.30f, 0.36f, 0.33f, 1};
        Engine::Input::SetScreenSize({1280, 720});
        _missingSprites = Engine::Log::AddListener([this](Engine::LogLevel, std::string_view, std::string_view text) {
            if (text.find("No inline sprite") != std::string_view::npos)
                _missingSpriteLines.emplace_back(text);
        });

        folder = Engine::Testing::ScratchFolder("dravel-" + _screenName);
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
        player = std::make_shared<Korvane::PlayerCharacterData>();
        player->SetId("player-1");
        Korvane::GameInstance::SetPlayingCharacter(player);
    }
    void TearDown() override
    {
        if (_missingSprites) {
            Engine::Log::RemoveListener(_missingSprites);
            for (const std::string& line : _missingSpriteLines)
                ADD_FAILURE() << line;
        }
        Korvane::GameInstance::SetPlayingCharacter(nullptr);
        ScreenShotFixture::TearDown();
        Engine::SceneManager::UseAssetCatalog(nullptr);
        catalog.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void LoadScreen(const std::string& children)
    {
        std::ofstream(folder / "scenes" / (_screenName + ".json")) << R"({"objects": [
            {"name": "Screen", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Canvas"},
              {"$type": "Engine.CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
               "screenMatchMode": "MatchWidthOrHeight", "matchWidthOrHeight": 1}],
             "children": )" << children << "}]}";
        Engine::SceneManager::LoadScene(_screenName, Engine::LoadSceneMode::Additive);
        StepFrame();
    }

    /// Draws the screen and keeps the picture `name` for a person to look at.
    Engine::Image Shot(const std::string& name)
    {
        Engine::Image image = ScreenShotFixture::Shot(name);
        image.SavePng((Engine::Testing::ScreenShotsFolder(_topic) / (name + ".png")).string());
        return image;
    }

    std::filesystem::path folder;
    std::unique_ptr<Engine::AssetCatalog> catalog;
    Engine::Ref<Korvane::GameInstance> instance;
    std::shared_ptr<Korvane::PlayerCharacterData> player;

private:
    std::string _screenName;
    std::string _topic;
    Engine::Log::ListenerId _missingSprites = 0;
    std::vector<std::string> _missingSpriteLines;
};

}  // namespace authored_screen_shots
