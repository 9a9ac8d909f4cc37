#pragma once

#include "client/ui/framework/dialog_fixture.h"
#include "client/ui/scenes/ui_scene_gameplay.h"
#include "engine/assets/data_asset.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/client_generic_actions.h"

#include <gtest/gtest.h>

namespace hud_fixture {

/// A player character with the stat maximums that its class data would give it.
class HudPlayer : public Korvane::PlayerCharacterEntity {
public:
    int32_t MaxHp() const override { return 250; }
    int32_t MaxStamina() const override { return 100; }
    int32_t MaxFood() const override { return 100; }
    int32_t MaxWater() const override { return 100; }
};

/// The gameplay HUD as content authors it on a 1280 x 720 screen, with a game instance and player characters that
/// stand in the world.
class HudTest : public ScreenTest::DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
    }
    void TearDown() override
    {
        Korvane::GameInstance::SetPlayingCharacter(nullptr);
        Korvane::ClientGenericActions::Clean();
        DialogFixture::TearDown();
        Korvane::GameInstance::SetSingleton({});
    }

    void LoadHud()
    {
        LoadScreen(R"([{"template": "ui/hud/gameplay_hud.json"}])", {1280, 720});
        hud = Engine::FindObjectOfType<Korvane::UISceneGameplay>(true);
        ASSERT_TRUE(hud);
    }

    Engine::Ref<HudPlayer> MakePlayer(const std::string& name, glm::vec3 position)
    {
        Engine::SceneObject& object = Engine::CreateObject(name);
        object.GetTransform().SetPosition(position);
        return Engine::Ref<HudPlayer>(object.AddComponent<HudPlayer>());
    }

    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<Korvane::UISceneGameplay> hud;
};

}  // namespace hud_fixture
