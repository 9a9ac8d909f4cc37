/*
 * Sets up one process that acts as both server and client, with ground, monsters, item drops and a
 * player, so that tests can drive a real controller with injected input. SetUp fills the global
 * game tables and registers templates before the host starts, then spawns the player. A test next
 * calls one of the MakeController methods, which binds a new controller to that player and steps a
 * few frames. From there the input helpers feed the controller, and its decisions show up in the
 * records kept by WalkingMovement and CountingPlayer. TearDown undoes the global state, which
 * would otherwise reach the next test.
 */
#pragma once

#include "client/control/camera/camera_controller_interfaces.h"
#include "client/control/camera/follow_camera_controls.h"
#include "client/control/default/player_character_controller.h"
#include "game/core/movement_state.h"
#include "game/data/items/usable_items.h"
#include "game/data/world/map_info.h"
#include "game/data/world/monster_character.h"
#include "game/entities/entity_test_support.h"
#include "game/entities/monster/monster_character_entity.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"
#include "game/rules/default_gameplay_rule.h"
#include "game/rules/default_inventory_manager.h"
#include "game/world/item_drop_entity.h"

#include "engine/assets/asset_catalog.h"
#include "engine/assets/data_asset.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/input/input_injector.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"

#include <glm/geometric.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace default_controller_fixture {

inline constexpr int PlayerLayer = 17;
inline constexpr int MonsterLayer = 18;
// Each asset id ties a template registered in SetUp to the later Spawn call that names it, so the
// ids must differ from one another.
inline constexpr int32_t PlayerAsset = 1601;
inline constexpr int32_t MonsterAsset = 1602;
inline constexpr int32_t DropAsset = 1603;

/// The character's movement: it records what the controller asks and walks to a point-click goal at 5 units per
/// second, so that arriving and pursuing happen as they would in play.
class WalkingMovement : public entity_test_support::RecordingMovement {
public:
    std::vector<glm::vec3> pointClicks;
    // Grows in the same call as the inherited keyMoves, so equal indexes describe the same request
    // until a test clears one of the two lists.
    std::vector<Korvane::MovementState> keyStates;
    std::vector<Korvane::ExtraMovementState> extraStates;
    // Empty while the character stands still. A newer point click replaces it, so there is no
    // queue of goals.
    std::optional<glm::vec3> goal;

    void PointClickMovement(glm::vec3 position) override
    {
        pointClicks.push_back(position);
        goal = position;
    }
    void KeyMovement(glm::vec3 moveDirection, Korvane::MovementState state) override
    {
        keyMoves.push_back(moveDirection);
        keyStates.push_back(state);
        // A zero direction is recorded but keeps the goal, so a key request without a direction
        // does not cut a point-click walk short.
        if (moveDirection != glm::vec3(0.0f))
            goal.reset();
    }
    void StopMove() override
    {
        ++stopMoves;
        goal.reset();
    }
    void SetExtraMovementState(Korvane::ExtraMovementState state) override { extraStates.push_back(state); }
    // The character always counts as grounded, whatever its height, so no test has to wait for it
    // to land.
    Korvane::MovementState MovementState() const override { return Korvane::MovementState::IsGrounded; }

protected:
    void Update() override
    {
        if (!goal)
            return;
        const glm::vec3 position = GetTransform().Position();
        const glm::vec3 toGoal = *goal - position;
        // With the 1/30 second frames of this fixture a step is 5 / 30, about 0.17 units.
        const float step = 5.0f * Engine::Time::DeltaTime();
        // Landing exactly on the goal avoids overshooting and swinging back and forth around it.
        // The branch also takes a goal equal to the position, whose zero length could not be
        // normalized below.
        if (glm::length(toGoal) <= step) {
            GetTransform().SetPosition(*goal);
            goal.reset();
        } else {
            GetTransform().SetPosition(position + glm::normalize(toGoal) * step);
        }
    }
};

/// A player whose attacks are counted where the character checks whether it may attack (and refused, so no
/// weapon is needed).
class CountingPlayer : public Korvane::PlayerCharacterEntity {
public:
    // Mutable because the const CanAttack does the counting. It counts questions, not hits, so
    // tests compare it with zero, a minimum or an earlier reading.
    mutable int attackRequests = 0;

    int32_t MaxHp() const override { return 100; }
    // The same reach for either value of the flag. The distances expected in the pursuit tests are
    // worked out from this 1.5.
    float GetAttackDistance(bool) const override { return 1.5f; }
    bool CanAttack() const override
    {
        ++attackRequests;
        return false;
    }
};

class TestMonster : public Korvane::MonsterCharacterEntity {
public:
    int32_t MaxHp() const override { return 100; }
};

/// A host (server and client in one) on a flat ground whose top is at y 0, with the game's input settings, an
/// 800 x 600 screen, and a playing character at the origin that a default controller made from a template drives.
/// The gameplay camera looks down on the character at 60 degrees.
class DefaultControllerTest : public entity_test_support::EntityNetTest {
protected:
    void SetUp() override
    {
        // The base goes first because it provides the server that is used further down.
        EntityNetTest::SetUp();
        Engine::Input::SetScreenSize({800, 600});
        catalog = std::make_unique<Engine::AssetCatalog>(std::vector<std::filesystem::path>{ContentRoot()});
        // The scene manager gets a bare pointer while the fixture keeps ownership, so TearDown has
        // to detach it before the catalog is freed.
        Engine::SceneManager::UseAssetCatalog(catalog.get());
        Engine::Input::SetSettings(catalog->Load<Engine::InputSettings>("settings/input.json"));

        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        instance->gameplayRule = Engine::DataAsset::Create<Korvane::DefaultGameplayRule>("rule");
        instance->inventoryManager = Engine::DataAsset::Create<Korvane::DefaultInventoryManager>("inventory");
        // Without the limit, a pickup cannot be refused because of weight.
        instance->noInventoryWeightLimit = true;
        instance->pickUpItemDistance = 1.5f;
        map = Engine::DataAsset::Create<Korvane::MapInfo>("field");
        Korvane::BaseGameNetworkManager::SetCurrentMapInfo(map);
        monsterData = Engine::DataAsset::Create<Korvane::MonsterCharacter>("biter");
        monsterData->stats.baseStats.hp = 100;
        // The monster data goes into both the general and the monster table under the same id.
        // TearDown clears both.
        Korvane::GameInstance::Characters().insert_or_assign(monsterData->DataId(), monsterData);
        Korvane::GameInstance::MonsterCharacters().insert_or_assign(monsterData->DataId(), monsterData);
        scrap = Engine::DataAsset::Create<Korvane::JunkItem>("scrap");
        // A stack of 10 leaves room for the 3 pieces dropped in the pickup test.
        scrap->maxStack = 10;
        Korvane::GameInstance::Items().insert_or_assign(scrap->DataId(), scrap);

        Engine::SceneObject& ground = Engine::CreateObject("Ground");
        // The box is 1 high and centred at -0.5, so its top is at -0.5 + 0.5 = 0. It reaches 50
        // units from the origin along x and z.
        ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        ground.AddComponent<Engine::BoxCollider>().SetSize({100.0f, 1.0f, 100.0f});

        Engine::SceneObject& playerTemplate = Engine::CreateTemplate("player");
        playerTemplate.SetLayer(PlayerLayer);
        playerTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = PlayerAsset;
        playerTemplate.AddComponent<Engine::SphereCollider>().SetRadius(0.5f);
        playerTemplate.AddComponent<CountingPlayer>();
        playerTemplate.AddComponent<WalkingMovement>();
        Engine::SceneObject& monsterTemplate = Engine::CreateTemplate("monster");
        monsterTemplate.SetLayer(MonsterLayer);
        monsterTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = MonsterAsset;
        monsterTemplate.AddComponent<Engine::SphereCollider>().SetRadius(0.5f);
        monsterTemplate.AddComponent<TestMonster>().characterDatabase = monsterData;
        // Kept as a member because the pickup test passes this template's component to
        // ItemDropEntity::Drop.
        dropTemplate = &Engine::CreateTemplate("drop");
        dropTemplate->AddComponent<Engine::NetworkIdentity>().hashAssetId = DropAsset;
        dropTemplate->AddComponent<Engine::SphereCollider>().SetIsTrigger(true);
        dropTemplate->AddComponent<Korvane::ItemDropEntity>();
        // Registration comes after the asset ids are set and before the host starts, so the spawns
        // below can find their templates.
        for (Engine::SceneObject* spawnable : {&playerTemplate, &monsterTemplate, dropTemplate})
            server->RegisterSpawnable(*spawnable);

        // The server is stopped and started again as a host, which gives it a local client in the
        // same process.
        server->StopServer();
        ASSERT_TRUE(server->StartHost(true));
        // The player is spawned for the local client's connection, so that client has to be ready
        // first.
        ASSERT_TRUE(StepUntil([&] { return ReadyCount() == 1; }));
        // A height of 0.5 equals the collider's radius, so the sphere just touches the ground.
        player = Spawn<CountingPlayer>(PlayerAsset, {0, 0.5f, 0}, server->LocalClientConnectionId());
        ASSERT_TRUE(player && player->IsOwnerClient());
        player->SetCurrentHp(100);
        player->SetId("hero");
        movement = player->GetComponent<WalkingMovement>();

        Engine::SceneObject& cameraTemplate = Engine::CreateTemplate("gameplay camera");
        cameraTemplate.AddComponent<Engine::Camera>();
        Korvane::FollowCameraControls& follow = cameraTemplate.AddComponent<Korvane::FollowCameraControls>();
        follow.startXRotation = 60.0f;
        follow.startZoomDistance = 15.0f;
        Engine::SceneObject& controllerTemplate = Engine::CreateTemplate("controller");
        controllerTemplate.AddComponent<Korvane::PlayerCharacterController>().gameplayCameraPrefab =
            Engine::Ref<Korvane::FollowCameraControls>(follow);
        // Kept so that MakeController can set the mode on the template before each instantiation.
        controllerTemplateRef = Engine::Ref<Engine::SceneObject>(controllerTemplate);
    }

    void TearDown() override
    {
        // The controller goes first, while the game instance and tables it works with are still in
        // place. The check skips it if no controller was made or the test has already destroyed
        // it.
        if (controller)
            Engine::Destroy(controller->Owner());
        controller = {};
        player = {};
        Korvane::GameInstance::SetPlayingCharacter(nullptr);
        Korvane::BaseGameNetworkManager::SetCurrentMapInfo({});
        Korvane::GameInstance::Characters().clear();
        Korvane::GameInstance::MonsterCharacters().clear();
        Korvane::GameInstance::Items().clear();
        Korvane::GameInstance::SetSingleton({});
        Engine::Input::SetSettings({});
        Engine::SceneManager::UseAssetCatalog(nullptr);
        catalog.reset();
        EntityNetTest::TearDown();
    }

    static std::filesystem::path ContentRoot()
    {
        // The variable names the source root. When it is unset, the working directory takes its
        // place, so a run from /work reads /work/content.
        const char* source = std::getenv("DRAVEL_SOURCE_DIR");
        return (source ? std::filesystem::path(source) : std::filesystem::current_path()) / "content";
    }

    /// Makes the controller in the given mode, binds it and lets the camera settle over the character.
    void MakeController(Korvane::PlayerCharacterControllerMode mode)
    {
        // The mode is written to the template, not to the finished controller, so the copy has it
        // from its first frame.
        controllerTemplateRef->GetComponent<Korvane::PlayerCharacterController>()->controllerMode = mode;
        MakeControllerFrom(*controllerTemplateRef);
    }

    // Takes the template as it is, mode included, which lets a test use an authored controller
    // unchanged.
    void MakeControllerFrom(const Engine::SceneObject& controllerTemplate)
    {
        Engine::SceneObject& made = Engine::Instantiate(controllerTemplate);
        controller = made.GetComponent<Korvane::PlayerCharacterController>();
        ASSERT_TRUE(controller);
        controller->SetPlayingCharacterEntity(player.As<Korvane::BasePlayerCharacterEntity>());
        Frames(3);
        // ScreenPointOf reads this camera, so a missing one is reported here and not at the first
        // click.
        ASSERT_TRUE(controller->CacheGameplayCameraController()->Camera());
    }

    /// The game's key bindings (Attack on the left mouse button, FindEnemy on the middle one, ...).
    void UseAuthoredKeyBindings()
    {
        Engine::Instantiate(Engine::SceneManager::LoadTemplateFile("templates/control/input_settings.json"));
    }

    Engine::Ref<TestMonster> SpawnMonster(glm::vec3 position)
    {
        Engine::Ref<TestMonster> monster = Spawn<TestMonster>(MonsterAsset, position);
        EXPECT_TRUE(monster);
        // Full health, equal to MaxHp. A test kills the monster by setting this to 0.
        monster->SetCurrentHp(100);
        return monster;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            StepFrame(1.0 / 30);
    }

    // Steps before it asks, so at least one frame passes even if the condition already holds. The
    // default 150 frames are 5 seconds, in which the character can walk 25 units. Running out of
    // frames returns false.
    bool FramesUntil(const std::function<bool()>& done, int frames = 150)
    {
        for (int i = 0; i < frames; ++i) {
            StepFrame(1.0 / 30);
            if (done())
                return true;
        }
        return false;
    }

    // Needs a bound controller, since the point depends on where its camera is now. The depth part
    // of the projection is dropped.
    glm::vec2 ScreenPointOf(glm::vec3 world) const
    {
        return glm::vec2(controller->CacheGameplayCameraController()->Camera()->WorldToScreenPoint(world));
    }

    /// A quick left click on the screen point of `world`: the pointer moves there, goes down and comes up a frame
    /// later.
    void ClickAt(glm::vec3 world)
    {
        // The point is worked out once, before any frame runs. If the camera or the target moves
        // during the three frames of the click, the pointer does not follow.
        const glm::vec2 point = ScreenPointOf(world);
        inject.MouseMove(point);
        Frames(1);
        inject.MouseDown(0);
        Frames(1);
        inject.MouseUp(0);
        Frames(1);
    }

    Engine::InputInjector inject;
    std::unique_ptr<Engine::AssetCatalog> catalog;
    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<Korvane::MapInfo> map;
    Engine::Ref<Korvane::MonsterCharacter> monsterData;
    Engine::Ref<Korvane::JunkItem> scrap;
    Engine::SceneObject* dropTemplate = nullptr;
    Engine::Ref<Engine::SceneObject> controllerTemplateRef;
    Engine::Ref<CountingPlayer> player;
    Engine::Ref<WalkingMovement> movement;
    // Empty until a test calls one of the MakeController methods.
    Engine::Ref<Korvane::PlayerCharacterController> controller;
};

}  // namespace default_controller_fixture
