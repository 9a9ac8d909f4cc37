#pragma once

#include "client/control/base_player_character_controller.h"
#include "client/control/input/input_manager.h"

#include "engine/assets/asset_catalog.h"
#include "engine/base/ref.h"
#include "engine/device/data_folder.h"
#include "engine/device/preferences.h"
#include "engine/input/input.h"
#include "engine/input/input_injector.h"
#include "engine/input/input_settings.h"
#include "engine/net/network_identity.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace control_fixture {

/// The hotkey use is the concrete controllers' affair; these tests drive the aim controllers only.
class TestPlayerController : public Korvane::BasePlayerCharacterController {
public:
    void UseHotkey(Korvane::HotkeyType, const std::string&, const Korvane::AimPosition&) override {}
};

/// The real frame loop on a hand-stepped clock, an 800 x 600 screen, the game's named input with Q and E as the
/// rotate buttons, a game instance, preferences in a scratch file, and optionally a playing character.
class ControlTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        folder = std::filesystem::temp_directory_path() /
                 ("dravel-control-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Engine::DataFolder::SetPath(folder);
        Engine::Preferences::ResetShared();
        Engine::Input::SetScreenSize({800, 600});
        catalog = std::make_unique<Engine::AssetCatalog>(std::vector<std::filesystem::path>{ContentRoot()});
        Engine::Ref<Engine::InputSettings> game = catalog->Load<Engine::InputSettings>("settings/input.json");
        settings = Engine::DataAsset::Create<Engine::InputSettings>("control_test_input");
        settings->axes = game->axes;
        Engine::InputAxis rotateLeft;
        rotateLeft.name = "RotateLeft";
        rotateLeft.positiveButton = "q";
        Engine::InputAxis rotateRight;
        rotateRight.name = "RotateRight";
        rotateRight.positiveButton = "e";
        settings->axes.push_back(rotateLeft);
        settings->axes.push_back(rotateRight);
        Engine::Input::SetSettings(settings);
        Korvane::InputManager::Initialize();

        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
    }

    void TearDown() override
    {
        Korvane::GameInstance::SetPlayingCharacter(nullptr);
        Korvane::GameInstance::SetSingleton(nullptr);
        instance = nullptr;
        settings = nullptr;
        catalog.reset();
        SceneTest::TearDown();
        Engine::Preferences::ResetShared();
        Engine::DataFolder::SetPath({});
        std::filesystem::remove_all(folder);
    }

    /// Ends this run of the game's preferences: what was saved is read again from the file by the next use.
    static void RestartPreferences() { Engine::Preferences::ResetShared(); }

    static std::filesystem::path SourceRoot()
    {
        if (const char* source = std::getenv("DRAVEL_SOURCE_DIR"))
            return std::filesystem::path(source);
        return std::filesystem::current_path();  // ctest runs the tests in the source folder
    }
    static std::filesystem::path ContentRoot() { return SourceRoot() / "content"; }

    /// A player character at `position` facing +z, made the game's playing character.
    Engine::Ref<Korvane::PlayerCharacterEntity> SpawnPlayingCharacter(glm::vec3 position)
    {
        Engine::SceneObject& object = Engine::CreateObject("Playing Character");
        object.GetTransform().SetPosition(position);
        object.AddComponent<Engine::NetworkIdentity>();
        Korvane::PlayerCharacterEntity& entity = object.AddComponent<Korvane::PlayerCharacterEntity>();
        Engine::Ref<Korvane::PlayerCharacterEntity> ref(entity);
        Korvane::GameInstance::SetPlayingCharacterAsEntity(ref.As<Korvane::BasePlayerCharacterEntity>());
        return ref;
    }

    /// A static box collider: `size` across, centred at `centre`.
    static Engine::SceneObject& Box(const char* name, glm::vec3 centre, glm::vec3 size, int layer = 0)
    {
        Engine::SceneObject& object = Engine::CreateObject(name);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(centre);
        object.AddComponent<Engine::BoxCollider>().SetSize(size);
        Engine::Physics::SyncTransforms();
        return object;
    }

    std::filesystem::path folder;
    Engine::InputInjector inject;
    std::unique_ptr<Engine::AssetCatalog> catalog;
    Engine::Ref<Engine::InputSettings> settings;
    Engine::Ref<Korvane::GameInstance> instance;
};

}  // namespace control_fixture
