/*
 * Places zombies with nameplates in front of a camera, draws them with the real renderer and takes
 * named screenshots at 1280x720. The fixture loads the gameplay HUD together with an inactive
 * holder of nameplate templates; Zombie() builds an entity and Plate() copies the matching
 * template under it. Both tests set the playing character first, then add zombies, step frames and
 * only then capture. The automatic checks cover GPU errors and, in one test, the minimap marker
 * count, so the look of the plates is judged from the pictures.
 */
#include "client/ui/character/ui_character_entity.h"
#include "client/ui/scenes/ui_minimap_renderer.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/render_world.h"
#include "engine/ui/canvas.h"
#include "game/data/world/map_info.h"
#include "game/entities/monster/monster_character_entity.h"
#include "game/network/base_game_network_manager.h"
#include "hud_fixture.h"
#include "services/lanhost/lan_rpg_network_manager.h"
#include "support/screen_shot_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace nameplate_shot_test {

// Fixes the full value at 120, so the hit points handed to Zombie() have a known share: 70 is
// about 58 percent and 25 about 21 percent.
class ShotZombie : public Korvane::MonsterCharacterEntity {
public:
    int32_t MaxHp() const override { return 120; }
};

/// Nameplates over a pack of zombies and the minimap in the HUD, drawn by the real renderer for a person to look at.
class NameplateShotTest : public Engine::Testing::ScreenShotFixture<hud_fixture::HudTest> {
protected:
    void SetUp() override
    {
        ScreenShotFixture::SetUp();
        // A skip in the base SetUp ends only that function, so this body has to return by itself
        // before it builds on a fixture that was not set up.
        if (IsSkipped())
            return;
        // The minimap test reaches this component through BaseGameNetworkManager::Singleton() and
        // raises its kill and hit notices.
        Engine::CreateObject("Network").AddComponent<Korvane::LanRpgNetworkManager>();
        // The Plates object is inactive on purpose: its templates stay out of the picture, and
        // Plate() knows a template by its not being active in the hierarchy.
        LoadScreen(R"([{"template": "ui/hud/gameplay_hud.json"},
            {"name": "Plates", "active": false, "components": [{"$type": "Engine.RectTransform"}], "children": [
              {"template": "ui/nameplates/monster_nameplate.json"},
              {"template": "ui/nameplates/player_nameplate.json"}]}])",
                   {1280, 720});
        Engine::SceneObject& eye = Engine::CreateObject("Eye");
        eye.SetTag("MainCamera");
        // The eye stands at z -8 and looks towards growing z, so zombies at z 5 to 13 are ahead of
        // it and one at z -12 is behind.
        eye.GetTransform().SetPosition({0, 4, -8});
        eye.GetTransform().SetEulerAngles({15, 0, 0});
        Engine::Camera& lens = eye.AddComponent<Engine::Camera>();
        lens.clearFlags = Engine::CameraClear::SolidColor;
        lens.backgroundColor = {0.36f, 0.42f, 0.38f, 1.0f};
    }
    void TearDown() override
    {
        // The map is held statically and would outlive the test, so it is emptied here for the
        // next one.
        Korvane::BaseGameNetworkManager::SetCurrentMapInfo({});
        ScreenShotFixture::TearDown();
    }

    // Copies the template whose object has the given name, makes the copy a child of the entity so
    // that it moves along, and binds it to the entity as a BaseCharacterEntity.
    template <class Entity>
    void Plate(const Engine::Ref<Entity>& entity, const std::string& templateName)
    {
        // The argument takes in inactive objects; without it the templates would not be found.
        for (const auto& view : Engine::FindObjectsOfType<Korvane::UICharacterEntity>(true)) {
            // A plate already active over another zombie is passed over, so a copy is never made
            // from a bound plate.
            if (view->Owner().Name() != templateName || view->Owner().ActiveInHierarchy())
                continue;
            Engine::SceneObject& copy = Engine::Instantiate(view->Owner(), entity->GetTransform());
            copy.SetActive(true);
            copy.GetComponent<Korvane::UICharacterEntity>()->SetData(Engine::Ref<Korvane::BaseCharacterEntity>(entity));
            return;
        }
        // This failure is not fatal: the test is marked failed but runs on and still takes its
        // picture, without that plate.
        ADD_FAILURE() << "no template " << templateName;
    }

    Engine::Ref<ShotZombie> Zombie(const std::string& name, glm::vec3 position, int32_t hp, int32_t level)
    {
        Engine::SceneObject& object = Engine::CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.SetLayer(instance->monsterLayer.LayerIndex());
        object.AddComponent<Engine::SphereCollider>();
        Engine::Ref<ShotZombie> zombie(object.AddComponent<ShotZombie>());
        zombie->SetTitle(name);
        zombie->SetLevel(level);
        zombie->SetCurrentHp(hp);
        Plate(zombie, "monsterNameplate");
        return zombie;
    }
};

TEST_F(NameplateShotTest, NameplatesOverZombiesAndTheMinimap)
{
    Engine::Ref<hud_fixture::HudPlayer> player = MakePlayer("Survivor", {0, 0, 0});
    player->SetCurrentHp(200);
    Korvane::GameInstance::SetPlayingCharacterAsEntity(player);
    auto map = Engine::MakeShared<Korvane::MapInfo>();
    // Half of 120 is 60, and both key locations set below lie within 60 units of the origin on
    // either axis.
    map->SetMinimapBoundsWidth(120);
    map->SetMinimapBoundsLength(120);
    Korvane::BaseGameNetworkManager::SetCurrentMapInfo(map);
    Zombie("Zombie", {-4, 1.8f, 8}, 120, 5);
    Zombie("Rotten zombie", {0.5f, 1.8f, 12}, 70, 9);
    Zombie("Zombie brute", {5, 1.8f, 9}, 25, 14);
    Engine::Ref<Korvane::UIMinimapRenderer> minimap = Engine::FindObjectOfType<Korvane::UIMinimapRenderer>(true);
    ASSERT_TRUE(minimap);
    minimap->SetKeyLocationMarker("SAFE_camp", Korvane::KeyLocation::SafeZone, {-30, 0, -20});
    minimap->SetKeyLocationMarker("SHOP_trader", Korvane::KeyLocation::Shop, {25, 0, 30});
    // Thirty steps of 0.1 give three seconds of game time before the notices are raised.
    StepFrames(30, 0.1);
    const Engine::Ref<Korvane::BaseGameNetworkManager> network = Korvane::BaseGameNetworkManager::Singleton();
    ASSERT_TRUE(network);
    // The notices come after the long wait, and only 0.3 seconds pass before the capture, so they
    // are still fresh in the picture.
    network->onKillNotify.Invoke(1, "Mara", "a", 2, "Teodor", "b", 0, 0, 0, Korvane::HitBoxPosition::Head);
    network->onKillNotify.Invoke(3, "Teodor", "b", 4, "Ilse", "c", 0, 0, 0, Korvane::HitBoxPosition::Body);
    network->onHitFromSomeoneNotify.Invoke({8, 0, 0}, 9, false);
    network->onHitToSomeoneNotify.Invoke();
    StepFrames(3, 0.1);
    const Engine::Image shot =
        Engine::Testing::UIDriver::Screenshot(*renderer, Engine::RenderSystem::World(), "nameplates_minimap_1280x720");
    EXPECT_EQ(renderer->Stats().gpuErrors, 0);
    // The two key locations do not count here. The farthest zombie stands about 12 units from the
    // player.
    EXPECT_EQ(minimap->Markers().size(), 3u) << "the three zombies within the enemy radius";
}

TEST_F(NameplateShotTest, ACrowdOfZombiesNearerPlatesOnTopFartherOnesFadedNoneFromBehind)
{
    Engine::Ref<hud_fixture::HudPlayer> player = MakePlayer("Survivor", {0, 0, 0});
    player->SetCurrentHp(200);
    Korvane::GameInstance::SetPlayingCharacterAsEntity(player);
    // A pack coming down the street, the nearer ones in front of the farther; one stands behind the camera.
    const glm::vec3 pack[] = {{-1.0f, 1.8f, 5}, {-0.4f, 1.8f, 7}, {0.3f, 1.8f, 9}, {1.2f, 1.8f, 11},
                              {2.0f, 1.8f, 13}, {-3.5f, 1.8f, 6}, {4.5f, 1.8f, 7}, {0.0f, 1.8f, -12}};
    int count = 0;
    for (const glm::vec3& at : pack) {
        // Counting starts at 1, so the first zombie gets 67 hit points and level 4 and the eighth
        // gets 116 and level 11, all below the maximum of 120.
        ++count;
        Zombie("Zombie " + std::to_string(count), at, 60 + count * 7, 3 + count);
    }
    StepFrames(30, 0.1);
    Engine::Testing::UIDriver::Screenshot(*renderer, Engine::RenderSystem::World(), "nameplates_crowd_1280x720");
    EXPECT_EQ(renderer->Stats().gpuErrors, 0);
}

}  // namespace nameplate_shot_test
