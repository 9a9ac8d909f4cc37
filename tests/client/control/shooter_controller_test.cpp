/*
 * Plays the shooter controller as a user would: a host is started inside the process, a character
 * owned by the local client is spawned and bound to the controller, and injected keys, mouse
 * buttons and gamepad input drive it frame by frame. Results are read from the character, such as
 * its ammunition, position and health, and from the controller's state. Small subclasses count
 * attacks, camera kicks, pick-ups and inventory requests where the outcome alone would not tell
 * enough. Derived fixtures set flags in their constructors to add movement or a recording camera,
 * and SetUp reads them. A rifle with three rounds and a bag of twenty is the common equipment, so
 * many expected numbers follow from 3 and 20.
 */
#include "client/control/camera/follow_camera_controls.h"
#include "client/control/camera/shooter_gameplay_camera_controller.h"
#include "client/control/shooter/shooter_crosshair_updater.h"
#include "client/control/shooter/shooter_player_character_controller.h"
#include "client/control/shooter/shooter_recoil_updater.h"
#include "client/control/shooter/shooter_reload_updater.h"
#include "engine/assets/asset_catalog.h"
#include "engine/assets/data_asset.h"
#include "engine/base/describe.h"
#include "engine/base/rotation.h"
#include "engine/input/input.h"
#include "engine/input/input_injector.h"
#include "engine/input/input_settings.h"
#include "engine/net/local_transport.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "game/character/character_item.h"
#include "game/character/player_value_records.h"
#include "game/character/small_records.h"
#include "game/data/damage_element.h"
#include "game/data/items/ammo_type.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/usable_items.h"
#include "game/data/items/weapon_item.h"
#include "game/data/items/zoom_weapon_ability.h"
#include "game/data/world/npc_dialog.h"
#include "game/entities/combat/damage_info.h"
#include "game/entities/combat/damageable_hit_box.h"
#include "game/entities/movement/character_controller_entity_movement.h"
#include "game/entities/npc/npc_entity.h"
#include "game/entities/npc/player_character_npc_action_component.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/models/character_model_manager.h"
#include "game/models/fps/fps_hand_character_model.h"
#include "game/network/client_handlers.h"
#include "game/network/records/inventory_request_records.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/default_gameplay_rule.h"
#include "game/rules/default_inventory_manager.h"
#include "game/world/activatable_objects.h"
#include "support/scene_test.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace shooter_controller_test {

// Hands out a local transport whatever the flag asks for, so host and client meet within the test
// process.
class HostManager : public Engine::NetworkManager {
protected:
    std::shared_ptr<Engine::Transport> MakeTransport(bool) override
    {
        return std::make_shared<Engine::LocalTransport>();
    }
};

// The tests that spawn a target or an NPC register it under this id plus 1 or plus 2. Ids
// registered with the same host must differ, because InstantiateSpawnable picks the template by
// id.
constexpr int32_t PlayerAsset = 9101;

/// A bare player with room for health and stamina, which it has no database to give.
class TestPlayer : public Korvane::PlayerCharacterEntity {
public:
    int32_t MaxHp() const override { return 100; }
    int32_t MaxStamina() const override { return 100; }
};

// Handed to the request list below, which expands it once per request into an override. The
// override notes the request's name and returns true. The response handler is left unnamed and is
// not called, so code that waits for an answer gets none.
#define SHOOTER_TEST_RECORD_REQUEST(id, Name, Operation, RequestRecord, ResponseRecord, Act)                          \
    bool Request##Name(const Korvane::RequestRecord& data, Engine::ResponseHandler<Korvane::ResponseRecord>) override \
    {                                                                                                                 \
        Note(#Name, data);                                                                                            \
        return true;                                                                                                  \
    }

/// Writes down the inventory requests this client sends; the weapon-set switch keeps its record.
class RecordingInventoryHandlers : public Engine::Component, public Korvane::IClientInventoryHandlers {
public:
    std::vector<std::string> requests;
    // Filled by one kind of request only, so its entries line up with the "SwitchEquipWeaponSet"
    // names and not with the whole request list.
    std::vector<uint8_t> switchedSets;
    DRAVEL_INVENTORY_REQUESTS(SHOOTER_TEST_RECORD_REQUEST)

private:
    // Takes the records whose contents do not matter to the tests. For the weapon-set record the
    // plain overload below fits equally well, and C++ then prefers the one that is not a template.
    template <class Record>
    void Note(const char* name, const Record&)
    {
        requests.emplace_back(name);
    }
    void Note(const char* name, const Korvane::RequestSwitchEquipWeaponSetMessage& data)
    {
        requests.emplace_back(name);
        switchedSets.push_back(data.equipWeaponSet);
    }
};

/// Counts the attacks the controller asks of the character, whether or not the character lets one go.
class CountingController : public Korvane::ShooterPlayerCharacterController {
public:
    int attacks = 0;
    // Counts before handing on, so an attack that the character refuses is counted too. Tests
    // compare this with the ammunition to tell a request from a shot.
    void Attack(bool& isLeftHand) override
    {
        ++attacks;
        ShooterPlayerCharacterController::Attack(isLeftHand);
    }
};

/// The shooter camera, with every recoil kick it is given written down.
class RecordingShooterCamera : public Korvane::ShooterGameplayCameraController {
public:
    std::vector<glm::vec3> kicks;
    // The kick is noted and still applied, so the camera behaves as it does without the recording.
    void Recoil(float pitch, float yaw, float roll) override
    {
        kicks.emplace_back(pitch, yaw, roll);
        ShooterGameplayCameraController::Recoil(pitch, yaw, roll);
    }
};

Engine::InputAxis Button(const std::string& name, const std::string& key)
{
    Engine::InputAxis axis;
    axis.name = name;
    axis.positiveButton = key;
    return axis;
}

/// A host with the local player's own character and the shooter controller bound to it; keys are injected.
class ShooterControllerTest : public Engine::Testing::SceneTest {
protected:
    // Builds things in the order in which they depend on each other: input settings, game
    // instance, items, player template, host, player, camera rig and finally the controller bound
    // to that player. A failed assertion on the way keeps the test body from running, so the tests
    // may use player and controller without checking.
    void SetUp() override
    {
        SceneTest::SetUp();
        Engine::Ref<Engine::InputSettings> settings = Engine::DataAsset::Create<Engine::InputSettings>("input");
        for (const auto& [name, key] : std::vector<std::pair<std::string, std::string>>{{"SwitchViewMode", "v"},
                                                                                        {"Fire1", "mouse 0"},
                                                                                        {"Reload", "r"},
                                                                                        {"Crouch", "c"},
                                                                                        {"Sprint", "left shift"},
                                                                                        {"Jump", "space"},
                                                                                        {"Fire2", "mouse 1"},
                                                                                        {"SwitchEquipWeaponSet", "x"},
                                                                                        {"Activate", "e"},
                                                                                        {"Emote", "t"},
                                                                                        {"PickUpItem", "f"}})
            settings->axes.push_back(Button(name, key));
        // Adds a second entry under a name that already has a key. Keyboard and gamepad then both
        // work the same named input, and the controller does not need to know which one was used.
        settings->axes.push_back(Button("SwitchViewMode", "gamepad north"));
        settings->axes.push_back(Button("Fire1", "gamepad right shoulder"));
        // The stick shares the name Vertical with the W and S keys added below. Its sign is
        // inverted, so the -1 that the gamepad test injects counts as +1, and small deflections
        // fall into the dead zone of 0.2.
        Engine::InputAxis stick;
        stick.name = "Vertical";
        stick.kind = Engine::InputAxisKind::Gamepad;
        stick.axis = static_cast<int>(Engine::GamepadAxis::LeftY);
        stick.sensitivity = 1;
        stick.dead = 0.2f;
        stick.invert = true;
        settings->axes.push_back(stick);
        Engine::InputAxis vertical = Button("Vertical", "w");
        vertical.negativeButton = "s";
        settings->axes.push_back(vertical);
        Engine::InputAxis horizontal = Button("Horizontal", "d");
        horizontal.negativeButton = "a";
        settings->axes.push_back(horizontal);
        Engine::Input::SetSettings(settings);

        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        instance->inventoryManager = Engine::DataAsset::Create<Korvane::DefaultInventoryManager>("inventory_manager");
        instance->gameplayRule = Engine::DataAsset::Create<Korvane::DefaultGameplayRule>("rule");
        instance->noInventoryWeightLimit = true;
        // Comes after the game instance is set, and before the player exists, so the items are
        // registered by the time a character carries them.
        MakeRifle();

        Engine::SceneObject& playerTemplate = Engine::CreateTemplate("player");
        playerTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = PlayerAsset;
        playerTemplate.AddComponent<TestPlayer>();
        // The bare character is enough for aiming, firing and menus. Body and floor are added only
        // for the movement tests, which set the flag in their constructor because SetUp reads it
        // here.
        if (withMovement) {
            Engine::CharacterController& body = playerTemplate.AddComponent<Engine::CharacterController>();
            // With its centre at 0.9 and a height of 1.8 the body reaches from 0 to 1.8, so the
            // feet are at the origin. The floor is 1 thick with its centre at -0.5, which puts its
            // top at 0, right under them.
            body.SetCenter({0, 0.9f, 0});
            body.SetRadius(0.35f);
            body.SetHeight(1.8f);
            playerTemplate.AddComponent<Korvane::CharacterControllerEntityMovement>();
            Engine::SceneObject& floor = Engine::CreateObject("floor");
            floor.GetTransform().SetPosition({0, -0.5f, 0});
            floor.AddComponent<Engine::BoxCollider>().SetSize({100, 1, 100});
        }
        host = &Engine::CreateObject("host").AddComponent<HostManager>();
        // The template has to be registered before the spawn below, which names it by its id
        // alone.
        host->RegisterSpawnable(playerTemplate);
        ASSERT_TRUE(host->StartHost(true));
        StepFrame();
        Engine::Ref<Engine::NetworkIdentity> identity =
            host->InstantiateSpawnable(PlayerAsset, {0, 0, 0}, Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        ASSERT_TRUE(identity);
        // The local client's connection is passed as the owner. Without it the character would not
        // belong to this client, and the owner check two lines down would fail.
        ASSERT_TRUE(host->Spawn(*identity, 0, host->LocalClientConnectionId()));
        player = identity->GetComponent<Korvane::PlayerCharacterEntity>();
        ASSERT_TRUE(player && player->IsOwnerClient());
        player->SetCurrentHp(100);

        cameraTemplate = &Engine::CreateTemplate("camera rig");
        cameraTemplate->AddComponent<Engine::Camera>();
        Korvane::FollowCameraControls& rig = cameraTemplate->AddComponent<Korvane::FollowCameraControls>();

        Engine::SceneObject& controllerObject = Engine::CreateObject("controller");
        // The object stays inactive while its components and settings are put in place, and is
        // switched on once they are complete. The controller thus starts with its camera prefab
        // and both fields of view already set.
        controllerObject.SetActive(false);
        // The recording camera is added ahead of the controller, on the same object, and is given
        // the rig the controller would otherwise use through its prefab.
        if (withRecordingCamera)
            controllerObject.AddComponent<RecordingShooterCamera>().SetData(rig, true, true, true, true);
        controller = controllerObject.AddComponent<CountingController>();
        controller->gameplayCameraPrefab = rig;
        controller->canSwitchViewMode = true;
        controller->tpsFov = 60;
        controller->fpsFov = 40;
        controllerObject.SetActive(true);
        // Binding comes after activation, and the two frames let the controller set itself up for
        // the character before a test presses a key.
        controller->SetPlayingCharacterEntity(Engine::Ref<Korvane::BasePlayerCharacterEntity>(*player));
        StepFrames(2);
    }

    void TearDown() override
    {
        // These are static and outlive the fixture. Handlers, character and items are cleared
        // before the scene goes, so the next test does not meet references from this one.
        Korvane::GameInstance::SetClientInventoryHandlers(nullptr);
        Korvane::GameInstance::SetPlayingCharacter(nullptr);
        Korvane::GameInstance::Items().clear();
        SceneTest::TearDown();
    }

    /// An automatic rifle of three rounds whose magazines take the same rounds.
    void MakeRifle()
    {
        auto element = Engine::DataAsset::Create<Korvane::DamageElement>("ballistic");
        auto rounds = Engine::DataAsset::Create<Korvane::AmmoType>("rounds");
        auto rifleType = Engine::DataAsset::Create<Korvane::WeaponType>("rifle type");
        // The weapon type and the magazine item point to the same ammunition asset. That shared
        // asset is what lets the magazines feed the rifle.
        rifleType->ammoType = rounds;
        rifleType->damageInfo->damageType = Korvane::DamageType::Raycast;
        rifleType->damageInfo->missileDistance = 30;
        rifle = Engine::DataAsset::Create<Korvane::WeaponItem>("rifle");
        rifle->weaponType = rifleType;
        rifle->damageAmount.damageElement = element;
        rifle->damageAmount.amount.baseAmount = {10, 10};
        // Three rounds keep the tests short: the third shot empties the magazine and brings on a
        // reload.
        rifle->ammoCapacity = 3;
        rifle->rateOfFire = 600;
        rifle->reloadDuration = 0.5f;
        rifle->fireType = Korvane::FireType::Automatic;
        rifle->maxStack = 1;
        magazine = Engine::DataAsset::Create<Korvane::AmmoItem>("magazine");
        magazine->ammoType = rounds;
        magazine->maxStack = 50;
        // Registered by data id, because a character's items refer to their definitions by id and
        // not by pointer, as the ammoDataId in HoldRifle does.
        for (const Engine::Ref<Korvane::BaseItem>& item :
             {Engine::Ref<Korvane::BaseItem>(rifle), Engine::Ref<Korvane::BaseItem>(magazine)})
            Korvane::GameInstance::Items().insert_or_assign(item->DataId(), item);
    }

    // Gives the character a full rifle in the right hand and 20 rounds in the first bag slot, then
    // rebuilds its caches so that the next frames work with the new equipment. The tests set fire
    // type, abilities and similar traits on the rifle before they call this.
    void HoldRifle()
    {
        Korvane::CharacterItem weapon = Korvane::CharacterItem::Create(*rifle);
        weapon.ammoDataId = magazine->DataId();
        weapon.ammo = 3;
        Korvane::EquipWeapons hands;
        hands.rightHand = weapon;
        player->SetEquipWeapons(hands);
        player->SetNonEquipItems({Korvane::CharacterItem::Create(*magazine, 1, 20)});
        player->ForceMakeCaches();
        StepFrame(3.5);  // past the start immunity
    }

    int32_t Ammo() const { return player->EquipWeapons().rightHand.ammo; }
    // Reads the first bag slot, which must hold the magazines. A test that fills the bag itself
    // has to keep them in front.
    int32_t Rounds() const { return player->NonEquipItems().Get(0).amount; }

    Engine::Ref<Korvane::WeaponItem> rifle;
    Engine::Ref<Korvane::AmmoItem> magazine;

    // Both flags are read once, in SetUp. They are set in the constructor of a derived fixture; a
    // change made in a test body would come too late.
    bool withMovement = false;
    bool withRecordingCamera = false;
    Engine::Ref<Korvane::GameInstance> instance;
    HostManager* host = nullptr;
    Engine::SceneObject* cameraTemplate = nullptr;
    Engine::Ref<Korvane::PlayerCharacterEntity> player;
    Engine::Ref<CountingController> controller;
    Engine::InputInjector input;
};

TEST_F(ShooterControllerTest, TheViewSwitchKeyGoesToFirstPersonAndBackWithThatViewsCameraSettings)
{
    EXPECT_EQ(controller->ViewMode(), Korvane::ShooterControllerViewMode::Tps);
    EXPECT_FLOAT_EQ(controller->CurrentCameraFov(), 60);
    // A tap is a press and a release injected together, before the frame that reads them. One
    // frame is enough for the controller to act on it.
    input.Tap(Engine::KeyCode::V);
    StepFrame();
    EXPECT_EQ(controller->ViewMode(), Korvane::ShooterControllerViewMode::Fps);
    EXPECT_FLOAT_EQ(controller->CurrentCameraFov(), 40);
    EXPECT_EQ(controller->Mode(), Korvane::ShooterPlayerCharacterController::ControllerMode::Combat)
        << "first person always faces the camera";
    input.Tap(Engine::KeyCode::V);
    StepFrame();
    EXPECT_EQ(controller->ViewMode(), Korvane::ShooterControllerViewMode::Tps);
    EXPECT_FLOAT_EQ(controller->CurrentCameraFov(), 60);

    // The key switches between first and third person. Shoulder view is set directly here, and the
    // same key must leave it as it is.
    controller->SetViewMode(Korvane::ShooterControllerViewMode::Shoulder);
    StepFrame();
    input.Tap(Engine::KeyCode::V);
    StepFrame();
    EXPECT_EQ(controller->ViewMode(), Korvane::ShooterControllerViewMode::Shoulder) << "the key leaves shoulder view";
}

TEST_F(ShooterControllerTest, DeathForcesThirdPersonAndClosesTheScopeAndLifeGivesTheViewBack)
{
    // The ability is put on the rifle before the character takes it up, since the controller picks
    // the ability when the weapon is equipped.
    auto scope = Engine::DataAsset::Create<Korvane::ZoomWeaponAbility>("scope");
    rifle->weaponAbilities = {Engine::Ref<Korvane::BaseWeaponAbility>(scope)};
    HoldRifle();
    input.Tap(Engine::KeyCode::V);
    StepFrame();
    ASSERT_EQ(controller->ViewMode(), Korvane::ShooterControllerViewMode::Fps);
    // The secondary button opens the scope. Whether it is still opening or already open does not
    // matter, so the check below asks only that it is not closed.
    input.MouseDown(1);
    StepFrame();
    input.MouseUp(1);
    ASSERT_NE(controller->WeaponAbilityState(), Korvane::WeaponAbilityState::Deactivated);

    player->SetCurrentHp(0);
    StepFrame();
    EXPECT_EQ(controller->ViewMode(), Korvane::ShooterControllerViewMode::Tps) << "the dead are seen from behind";
    EXPECT_FLOAT_EQ(controller->CurrentCameraFov(), 60) << "with the third person's camera";
    EXPECT_EQ(controller->WeaponAbilityState(), Korvane::WeaponAbilityState::Deactivated) << "the scope closed";
    // This press must be ignored completely. If it were remembered, it would also change which
    // view comes back once the character lives again.
    input.Tap(Engine::KeyCode::V);
    StepFrame();
    EXPECT_EQ(controller->ViewMode(), Korvane::ShooterControllerViewMode::Tps) << "no first person while dead";

    player->SetCurrentHp(100);
    StepFrame();
    EXPECT_EQ(controller->ViewMode(), Korvane::ShooterControllerViewMode::Fps) << "the view from before comes back";
    EXPECT_FLOAT_EQ(controller->CurrentCameraFov(), 40);
}

TEST_F(ShooterControllerTest, TheCursorIsCapturedWhilePlayingAndFreedWhenTheControllerGoes)
{
    EXPECT_EQ(Engine::Input::CursorLockState(), Engine::CursorLockMode::Locked);
    EXPECT_FALSE(Engine::Input::CursorVisible());
    Engine::Destroy(controller->Owner());
    StepFrame();
    EXPECT_EQ(Engine::Input::CursorLockState(), Engine::CursorLockMode::None);
    EXPECT_TRUE(Engine::Input::CursorVisible());
}

TEST_F(ShooterControllerTest, AReloadCycleWithoutACharacterEndsAndTouchesNothing)
{
    // Puts the updater into the middle of a reload by hand and then removes the character. The
    // next update has to end the cycle by itself, because nobody is left to finish it.
    controller->ReloadUpdater->SetIsReloading(true);
    Engine::Destroy(player->Owner());
    StepFrame();
    EXPECT_FALSE(controller->ReloadUpdater->IsReloading());
    StepFrames(2);
}

TEST_F(ShooterControllerTest, ACharacterThatGoesWhileTheFireRoutineTurnsItEndsTheWaitAndFreesTheInput)
{
    // A slow turn keeps the routine waiting for the character to face the aim for several frames.
    controller->turnSpeedWhileDoingAction = 0.01f;
    // The character faces backwards when it is bound again, so a shot first needs a half turn, and
    // at the speed above that takes more frames than the test steps.
    player->Owner().GetTransform().SetRotation(Engine::Rotation::Euler(0, 180, 0));
    controller->SetPlayingCharacterEntity(Engine::Ref<Korvane::BasePlayerCharacterEntity>(*player));
    StepFrame();
    input.MouseDown(0);
    StepFrame();
    StepFrame();
    ASSERT_TRUE(controller->IsUpdatingInputs()) << "the routine waits for the turn";
    // The routine is now waiting for a character that no longer exists. It has to notice this and
    // leave, or the input would stay blocked for whoever is bound next.
    Engine::Destroy(player->Owner());
    StepFrames(2);
    EXPECT_FALSE(controller->IsUpdatingInputs());
    input.MouseUp(0);
    StepFrame();
}

TEST_F(ShooterControllerTest, HoldingFireEmptiesTheAutomaticRifleAndTheEmptyMagazineReloadsAtOnce)
{
    HoldRifle();
    ASSERT_EQ(Ammo(), 3);
    input.MouseDown(0);
    // The lowest count is tracked as the frames go by, because an empty magazine starts to reload
    // by itself and a single look afterwards could miss the zero.
    int32_t lowest = Ammo();
    // The count of 60 frames of 1/30 second limits the wait to two seconds. If the rifle stops
    // firing, the check after the loop fails and the test does not hang.
    for (int i = 0; i < 60 && lowest > 0; ++i) {
        StepFrame(1.0 / 30);
        lowest = std::min(lowest, Ammo());
    }
    EXPECT_EQ(lowest, 0) << "an automatic weapon keeps firing while the button is held";
    input.MouseUp(0);
    for (int i = 0; i < 60 && Ammo() < 3; ++i)
        StepFrame(1.0 / 30);
    EXPECT_EQ(Ammo(), 3) << "an empty magazine reloads by itself";
    // Three rounds out of twenty went into the magazine, which leaves 17.
    EXPECT_EQ(Rounds(), 17) << "the rounds that went in came out of the bag";
    EXPECT_FALSE(controller->ReloadUpdater->IsReloading()) << "a full magazine ends the cycle";
}

TEST_F(ShooterControllerTest, EveryClickOfASingleFireWeaponShootsAlsoWhenItIsUpAgainByTheNextFrame)
{
    rifle->fireType = Korvane::FireType::SingleFire;
    HoldRifle();
    // A quick click on a slow frame: the button goes down and up before the frame reads it. Each such click is one
    // shot, as is a click held over a few frames.
    // The third shot empties the magazine, which then reloads by itself.
    for (const int heldFrames : {0, 0, 3}) {
        // Both counts are taken anew for each click, so one click is judged by its own change and
        // not by the total.
        const int before = controller->attacks;
        const int32_t ammo = Ammo();
        input.MouseDown(0);
        // With 0 frames nothing runs between press and release, so the next frame finds the button
        // already up and must still count the click.
        StepFrames(heldFrames, 1.0 / 30);
        input.MouseUp(0);
        StepFrames(15, 1.0 / 30);
        EXPECT_EQ(controller->attacks, before + 1) << "held for " << heldFrames << " frames";
        // The third click starts with one round left and empties the magazine. The reload may have
        // filled it again by now, so the ammunition is compared for the first two clicks only.
        if (ammo > 1)
            EXPECT_EQ(Ammo(), ammo - 1) << "held for " << heldFrames << " frames";
    }
    EXPECT_EQ(Rounds(), 17) << "the three rounds fired were reloaded from the bag";
}

TEST_F(ShooterControllerTest, TheReloadKeyRefillsAPartlyEmptyMagazineOnce)
{
    HoldRifle();
    input.MouseDown(0);
    // The button is let go as soon as one round is gone. The rifle is automatic and may fire once
    // more before it stops, so the test accepts one or two rounds left.
    for (int i = 0; i < 60 && Ammo() > 2; ++i)
        StepFrame(1.0 / 30);
    input.MouseUp(0);
    StepFrames(10, 1.0 / 30);
    const int32_t left = Ammo();
    ASSERT_GT(left, 0);
    ASSERT_LT(left, 3);
    input.Tap(Engine::KeyCode::R);
    for (int i = 0; i < 60 && Ammo() < 3; ++i)
        StepFrame(1.0 / 30);
    EXPECT_EQ(Ammo(), 3);
    // The bag loses exactly what was missing: with 2 left it goes from 20 to 19, with 1 left to
    // 18. A second reload would not change this, since the magazine is full.
    EXPECT_EQ(Rounds(), 20 - (3 - left));
}

TEST_F(ShooterControllerTest, AReloadPressedWhileTheShotStillPlaysReloadsOnceTheShotIsOver)
{
    rifle->fireType = Korvane::FireType::SingleFire;
    rifle->rateOfFire = 60;  // a shot that plays for a while
    HoldRifle();
    input.MouseDown(0);
    StepFrame(1.0 / 30);
    input.MouseUp(0);
    StepFrames(3, 1.0 / 30);
    ASSERT_EQ(Ammo(), 2);
    ASSERT_TRUE(player->IsPlayingActionAnimation()) << "the press below must come while the shot plays";
    // The press comes about 0.13 seconds after the shot, while its animation still plays. The
    // controller has to remember it and start the reload when the shot is over.
    input.Tap(Engine::KeyCode::R);
    for (int i = 0; i < 90 && Ammo() < 3; ++i)
        StepFrame(1.0 / 30);
    EXPECT_EQ(Ammo(), 3) << "the reload pressed during the shot was lost";
    EXPECT_EQ(Rounds(), 19);
    // One more second without input. A remembered press that was not cleared would start another
    // cycle in this time.
    StepFrames(30, 1.0 / 30);
    EXPECT_FALSE(controller->ReloadUpdater->IsReloading());
}

TEST_F(ShooterControllerTest, ARebindingBeforeTheFirstPersonSetUpEndsTheOlderSetupWithOneModelLeft)
{
    const Engine::Testing::ScopedScratchFolder scratch("shooter_controller_test_content");
    const std::filesystem::path& root = scratch.Path();
    std::ofstream(root / "fps_arms.json")
        << R"({"name": "FpsArms", "components": [{"$type": "Korvane.FpsHandCharacterModel"}]})";
    // This catalog is local to the test and lives in the scratch folder. It is taken out of the
    // scene manager on the last line, before both go away.
    Engine::AssetCatalog catalog({root});
    Engine::SceneManager::UseAssetCatalog(&catalog);
    Engine::Ref<Engine::NetworkIdentity> secondIdentity =
        host->InstantiateSpawnable(PlayerAsset, {2, 0, 0}, Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(secondIdentity && host->Spawn(*secondIdentity, 0, host->LocalClientConnectionId()));
    Engine::Ref<Korvane::PlayerCharacterEntity> second = secondIdentity->GetComponent<Korvane::PlayerCharacterEntity>();
    second->SetCurrentHp(100);
    // Both characters get the same first-person model, so either binding could leave one behind
    // and the number of models found tells whether the older one cleaned up.
    for (Korvane::PlayerCharacterEntity* character : {player.Get(), second.Get()}) {
        Korvane::CharacterModelManager& models = character->Owner().AddComponent<Korvane::CharacterModelManager>();
        models.SetRemoteFpsModelPrefab(Korvane::AssetReferenceBaseCharacterModel("fps_arms.json"));
        character->ModelManager = models;
    }
    // First person is chosen before the bindings, so that each of them sets out to make a hand
    // model.
    controller->SetViewMode(Korvane::ShooterControllerViewMode::Fps);

    // The first binding's routine waits a frame after making its model; the second binding overtakes it.
    controller->SetPlayingCharacterEntity(Engine::Ref<Korvane::BasePlayerCharacterEntity>(*player));
    // There is no frame between the two bindings, so the first routine is still waiting when the
    // second one starts. It must give up on waking, otherwise it would switch the wrong character
    // to first person.
    controller->SetPlayingCharacterEntity(Engine::Ref<Korvane::BasePlayerCharacterEntity>(*second));
    StepFrames(5);
    ASSERT_TRUE(controller->CacheFpsModel);
    EXPECT_EQ(Engine::FindObjectsOfType<Korvane::FpsHandCharacterModel>(true).size(), 1u);
    EXPECT_FALSE(player->ModelManager->IsFps()) << "the overtaken routine goes no further with its character";
    EXPECT_TRUE(second->ModelManager->IsFps());
    Engine::SceneManager::UseAssetCatalog(nullptr);
}

TEST_F(ShooterControllerTest, AFireReleaseOwedOnlyToABuildingHotkeyFiresNoChargedShot)
{
    rifle->fireType = Korvane::FireType::FireOnRelease;
    auto wall = Engine::DataAsset::Create<Korvane::BuildingItem>("wall");
    wall->maxStack = 10;
    Korvane::GameInstance::Items().insert_or_assign(wall->DataId(), Engine::Ref<Korvane::BaseItem>(wall));
    HoldRifle();
    // The wall is put behind the magazines because Rounds looks at the first slot.
    player->SetNonEquipItems({Korvane::CharacterItem::Create(*magazine, 1, 20), Korvane::CharacterItem::Create(*wall)});
    controller->showConfirmConstructionUI = true;  // no confirmation, so no pause of the fire input either

    // Using a building item from a hotkey makes the controller wait for the fire key to come up.
    // With a weapon that shoots on release, settling that wait could be mistaken for a real
    // release and fire a shot.
    controller->UseHotkey(Korvane::HotkeyType::Item, wall->Id(), {});
    ASSERT_TRUE(controller->MustReleaseFireKey());
    StepFrames(10, 1.0 / 30);
    EXPECT_FALSE(controller->MustReleaseFireKey()) << "the fire button is up, so the release is settled";
    EXPECT_EQ(controller->attacks, 0) << "fire was never pressed: nothing is released";
}

TEST_F(ShooterControllerTest, AReleaseFiredWeaponChargesWhileHeldAndShootsOnceOnRelease)
{
    rifle->fireType = Korvane::FireType::FireOnRelease;
    HoldRifle();
    // The same weapon kind with a real press: holding charges without an attack, and letting go
    // must give exactly one.
    input.MouseDown(0);
    StepFrames(5);
    EXPECT_TRUE(controller->IsCharging());
    EXPECT_EQ(controller->attacks, 0) << "holding charges";
    input.MouseUp(0);
    StepFrames(5);
    EXPECT_FALSE(controller->IsCharging());
    EXPECT_EQ(controller->attacks, 1) << "the release lets the one shot go";
}

TEST_F(ShooterControllerTest, AScopePressIsNotReplayedOnceTheSecondaryButtonServesALeftHandWeapon)
{
    auto scope = Engine::DataAsset::Create<Korvane::ZoomWeaponAbility>("scope");
    rifle->weaponAbilities = {Engine::Ref<Korvane::BaseWeaponAbility>(scope)};
    HoldRifle();
    ASSERT_TRUE(controller->WeaponAbility());
    input.MouseDown(1);
    StepFrame();
    ASSERT_EQ(controller->WeaponAbilityState(), Korvane::WeaponAbilityState::Activating);
    // The press is over before the weapons change. From here on no button is down, so whatever
    // happens to the scope comes from a press kept from before.
    input.MouseUp(1);
    Korvane::EquipWeapons hands = player->EquipWeapons();
    // A weapon in the left hand takes over the secondary button. A scope press still waiting to be
    // handled must be dropped then, or it would be read as a second press that closes the scope.
    hands.leftHand = Korvane::CharacterItem::Create(*rifle);
    player->SetEquipWeapons(hands);
    player->ForceMakeCaches();
    // Looks at three frames one by one, since a replayed press could show as a passing state that
    // a single check at the end would miss.
    for (int frame = 0; frame < 3; ++frame) {
        StepFrame();
        EXPECT_NE(controller->WeaponAbilityState(), Korvane::WeaponAbilityState::Deactivating)
            << "frame " << frame << ": no button asked for the scope";
    }
}

}  // namespace shooter_controller_test

namespace shooter_controller_test {

TEST_F(ShooterControllerTest, TheScreenCentreSelectsTheCharacterAheadUnlessAWallHidesIt)
{
    HoldRifle();  // its reach is thirty metres
    Engine::SceneObject& targetTemplate = Engine::CreateTemplate("target");
    targetTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = PlayerAsset + 1;
    targetTemplate.AddComponent<TestPlayer>();
    Engine::SceneObject& body = Engine::CreateObject("Body", targetTemplate.GetTransform());
    // The collider carries the player layer and a hit box, which is how the aiming ray finds the
    // character it belongs to.
    body.SetLayer(instance->playerLayer.LayerIndex());
    body.GetTransform().SetLocalPosition({0, 1, 0});
    body.AddComponent<Engine::BoxCollider>().SetSize({3, 3, 1});  // wide enough for the shoulder offset
    body.AddComponent<Korvane::CharacterHitBox>();
    host->RegisterSpawnable(targetTemplate);
    Engine::Ref<Engine::NetworkIdentity> targetIdentity =
        host->InstantiateSpawnable(PlayerAsset + 1, {0, 0, 6}, Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(targetIdentity && host->Spawn(*targetIdentity));
    Engine::Ref<Korvane::PlayerCharacterEntity> target = targetIdentity->GetComponent<Korvane::PlayerCharacterEntity>();
    target->SetCurrentHp(100);
    // Layer 0 counts as an obstacle from now on, which gives the wall below the power to block the
    // aim.
    instance->attackObstacleLayers = {Korvane::LayerField(0)};
    StepFrames(5);
    EXPECT_EQ(controller->SelectedGameEntity().Get(), static_cast<Korvane::BaseGameEntity*>(target.Get()));
    // The target stands at z 6 and its box is 1 deep, so the ray meets its front face at 6 - 0.5 =
    // 5.5.
    EXPECT_NEAR(controller->AimTargetPosition().z, 5.5f, 0.05f) << "the aim is the point where the ray meets the box";

    Engine::SceneObject& wall = Engine::CreateObject("Wall");
    // The wall stands at z 3, halfway between the shooter at 0 and the target at 6, and is wide
    // enough to cover the line of sight.
    wall.GetTransform().SetPosition({0, 1, 3});
    wall.AddComponent<Engine::BoxCollider>().SetSize({4, 4, 0.2f});
    StepFrames(5);
    EXPECT_FALSE(controller->SelectedEntity()) << "a wall hides what is behind it";
    EXPECT_GT(controller->AimTargetPosition().z, 5.5f) << "the aim stays at the far end of the reach";
}

TEST_F(ShooterControllerTest, ATargetUpCloseIsShotAlongTheCameraLineAndOneFurtherOffAtThePointTheCameraSees)
{
    HoldRifle();
    Engine::SceneObject& targetTemplate = Engine::CreateTemplate("target");
    targetTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = PlayerAsset + 1;
    targetTemplate.AddComponent<TestPlayer>();
    Engine::SceneObject& body = Engine::CreateObject("Body", targetTemplate.GetTransform());
    body.SetLayer(instance->playerLayer.LayerIndex());
    body.GetTransform().SetLocalPosition({0, 1, 0});
    body.AddComponent<Engine::BoxCollider>().SetSize({3, 3, 1});
    body.AddComponent<Korvane::CharacterHitBox>();
    host->RegisterSpawnable(targetTemplate);
    Engine::Ref<Engine::NetworkIdentity> targetIdentity =
        host->InstantiateSpawnable(PlayerAsset + 1, {0, 0, 6}, Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(targetIdentity && host->Spawn(*targetIdentity));
    Engine::Ref<Korvane::PlayerCharacterEntity> target = targetIdentity->GetComponent<Korvane::PlayerCharacterEntity>();
    target->SetCurrentHp(100);
    // Six metres off, the shot leaves for the point the camera's ray meets; with the target pressed against the
    // character, that point lies behind the shooter, and the shot would go backwards.
    for (const float targetZ : {6.0f, 0.3f}) {
        // At z 6 the front face of the box is at 5.5, well ahead. At z 0.3 it is at 0.3 - 0.5 =
        // -0.2, which is behind the shooter at 0, so a line from the weapon to that point would
        // lead backwards.
        target->EntityTransform().SetPosition({0, 0, targetZ});
        StepFrames(5);
        SCOPED_TRACE(testing::Message() << "target at z " << targetZ);
        ASSERT_EQ(controller->SelectedGameEntity().Get(), static_cast<Korvane::BaseGameEntity*>(target.Get()));
        const Korvane::AimPosition aim = player->AimPosition();
        ASSERT_EQ(aim.type, Korvane::AimPositionType::Direction);
        // The direction from the start of the shot to the point the camera sees. For unit vectors,
        // a dot product above 0.98 means that the shot stays within about 11.5 degrees of it.
        const glm::vec3 towardsSeen = glm::normalize(controller->AimTargetPosition() - aim.position);
        EXPECT_GT(aim.direction.z, 0.9f) << "the shot goes ahead, never back";
        if (targetZ > 1)
            EXPECT_GT(glm::dot(aim.direction, towardsSeen), 0.98f) << "aimed at the point the camera sees";
        else
            EXPECT_LT(controller->AimTargetPosition().z - aim.position.z, 0.5f) << "the seen point is not ahead";
    }
}

TEST_F(ShooterControllerTest, ATapOfActivateOrEmoteActsOnWhatTheScreenCentreFindsAndAHoldDoesNot)
{
    StepFrame(3.5);  // a freshly spawned character may not act yet, and the input routine waits for it
    Engine::SceneObject& object = Engine::CreateObject("Lever");
    object.GetTransform().SetPosition({0, 1, 1.5f});
    object.AddComponent<Engine::BoxCollider>().SetSize({3, 3, 0.2f});
    Korvane::GenericActivatableEntity& lever = object.AddComponent<Korvane::GenericActivatableEntity>();
    lever.activatableDistance = 3;
    int activations = 0;
    // The count is the measure of the whole test: it goes up once per activation, whichever button
    // caused it.
    lever.onActivate.AddListener(lever, [&activations] { ++activations; });
    StepFrames(2);
    ASSERT_TRUE(controller->SelectedEntity()) << "the lever within its reach is what the screen centre finds";

    input.KeyDown(Engine::KeyCode::E);
    StepFrame();
    input.KeyUp(Engine::KeyCode::E);
    StepFrames(3);
    EXPECT_EQ(activations, 1) << "a short press activates on its release";

    input.KeyDown(Engine::KeyCode::E);
    // Twelve frames of 0.1 seconds hold the key for 1.2 seconds. That is past the hold time, so
    // the release no longer counts as a tap.
    for (int i = 0; i < 12; ++i)
        StepFrame(0.1);
    input.KeyUp(Engine::KeyCode::E);
    StepFrames(3);
    EXPECT_EQ(activations, 1) << "a press held past the hold time is no tap, and a lever has no hold action";

    input.KeyDown(Engine::KeyCode::T);
    StepFrame();
    input.KeyUp(Engine::KeyCode::T);
    StepFrames(3);
    EXPECT_EQ(activations, 2) << "the emote button activates the selection at once";

    // The reach is cut to 0.5 while the lever stays at z 1.5. The ray still meets it, but it is
    // too far away to be selected, and the key finds nothing to activate.
    lever.activatableDistance = 0.5f;
    StepFrames(2);
    EXPECT_FALSE(controller->SelectedEntity()) << "out of its reach the lever is not selected";
    input.KeyDown(Engine::KeyCode::E);
    StepFrame();
    input.KeyUp(Engine::KeyCode::E);
    StepFrames(3);
    EXPECT_EQ(activations, 2);
}

/// A pile on the ground that counts the pick-ups asked of it.
class CountingPickup : public Korvane::ActivatableSceneObject, public virtual Korvane::IPickupActivatableEntity {
public:
    int pickups = 0;
    // Empty on purpose of counting: only the pick-up path changes the number, so a plain
    // activation cannot be taken for one.
    void OnActivate() override {}
    bool CanPickupActivate() const override { return true; }
    void OnPickupActivate() override { ++pickups; }
    bool ProceedPickingUpAtServer(Korvane::BaseCharacterEntity&, Korvane::UITextKeys&) override { return true; }
};

// Makes a pile with a box 3 wide and high, so that the screen centre meets it despite the camera's
// offset, and a reach of 4, which covers both places where the tests put it.
CountingPickup& MakePile(glm::vec3 position)
{
    Engine::SceneObject& object = Engine::CreateObject("Pile");
    object.GetTransform().SetPosition(position);
    object.AddComponent<Engine::BoxCollider>().SetSize({3, 3, 0.2f});
    CountingPickup& pile = object.AddComponent<CountingPickup>();
    pile.activatableDistance = 4;
    return pile;
}

TEST_F(ShooterControllerTest, APickUpTappedWhileTheCharacterTurnsToTheAimAfterAShotIsNotLost)
{
    HoldRifle();
    CountingPickup& pile = MakePile({0, 1, 1.5f});
    StepFrames(2);
    ASSERT_TRUE(controller->SelectedEntity()) << "the pile within reach is what the screen centre finds";

    // The camera looks away from where the character faces; after the shot, the character takes frames to turn.
    controller->turnSpeedWhileDoingAction = 3;
    // The character is turned by 180 degrees and bound again. At a turn speed of 3 the turn back
    // to the aim lasts several frames, long enough for a tap to begin and end within it.
    player->Owner().GetTransform().SetRotation(Engine::Rotation::Euler(0, 180, 0));
    controller->SetPlayingCharacterEntity(Engine::Ref<Korvane::BasePlayerCharacterEntity>(*player));
    StepFrame(1.0 / 30);
    input.MouseDown(0);
    StepFrame(1.0 / 30);
    input.MouseUp(0);
    StepFrames(2, 1.0 / 30);
    ASSERT_TRUE(controller->IsUpdatingInputs()) << "the input routine waits for the turn";
    // The key goes down and up while the routine is busy. The assertions before and after show
    // that it was waiting both times, so the tap must have been remembered to have an effect.
    input.KeyDown(Engine::KeyCode::F);
    StepFrame(1.0 / 30);
    input.KeyUp(Engine::KeyCode::F);
    StepFrame(1.0 / 30);
    ASSERT_TRUE(controller->IsUpdatingInputs()) << "the tap fell within the turn";
    // Waits for the end of the turn, at most 90 frames or three seconds, and three more frames let
    // the remembered tap be carried out.
    for (int i = 0; i < 90 && controller->IsUpdatingInputs(); ++i)
        StepFrame(1.0 / 30);
    StepFrames(3, 1.0 / 30);
    EXPECT_EQ(pile.pickups, 1) << "the tap made during the turn picks the pile up once the turn is done";

    // The same tap with nothing to wait for. The total of 2 also shows that the remembered tap was
    // used up and not repeated.
    input.KeyDown(Engine::KeyCode::F);
    StepFrame(1.0 / 30);
    input.KeyUp(Engine::KeyCode::F);
    StepFrames(3, 1.0 / 30);
    EXPECT_EQ(pile.pickups, 2) << "a tap with the character at rest picks up at once, and only once";
}

TEST_F(ShooterControllerTest, ACorpseBeforeItsDropLeavesTheSelectionToTheDropButALivingOneKeepsIt)
{
    HoldRifle();
    Engine::SceneObject& targetTemplate = Engine::CreateTemplate("target");
    targetTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = PlayerAsset + 1;
    targetTemplate.AddComponent<TestPlayer>();
    Engine::SceneObject& body = Engine::CreateObject("Body", targetTemplate.GetTransform());
    body.SetLayer(instance->playerLayer.LayerIndex());
    body.GetTransform().SetLocalPosition({0, 1, 0});
    body.AddComponent<Engine::BoxCollider>().SetSize({3, 3, 0.4f});
    body.AddComponent<Korvane::CharacterHitBox>();
    host->RegisterSpawnable(targetTemplate);
    Engine::Ref<Engine::NetworkIdentity> targetIdentity =
        host->InstantiateSpawnable(PlayerAsset + 1, {0, 0, 1.5f}, Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(targetIdentity && host->Spawn(*targetIdentity));
    Engine::Ref<Korvane::PlayerCharacterEntity> target = targetIdentity->GetComponent<Korvane::PlayerCharacterEntity>();
    // The pile lies at z 2.5, one unit behind the target at 1.5, on the same line from the screen
    // centre. Both are in reach, so the choice depends on whether the target lives.
    CountingPickup& pile = MakePile({0, 1, 2.5f});
    const auto selected = [&] { return controller->SelectedEntity().Get(); };
    const auto tapPickUp = [&] {
        input.KeyDown(Engine::KeyCode::F);
        StepFrame();
        input.KeyUp(Engine::KeyCode::F);
        StepFrames(3);
    };

    target->SetCurrentHp(100);
    StepFrames(3);
    ASSERT_TRUE(selected());
    // The cast brings the pile to the type the selection is held in. The class has several bases,
    // so addresses are compared only after they refer to the same one.
    EXPECT_NE(selected(), static_cast<Korvane::ITargetableEntity*>(&pile)) << "a living one hides the drop";
    tapPickUp();
    EXPECT_EQ(pile.pickups, 0);

    // Nothing moves here; health alone changes, and the selection has to pass from the body in
    // front to the pile behind it.
    target->SetCurrentHp(0);
    StepFrames(3);
    EXPECT_EQ(selected(), static_cast<Korvane::ITargetableEntity*>(&pile)) << "the corpse does not hide its drop";
    tapPickUp();
    EXPECT_EQ(pile.pickups, 1);

    // With the pile gone the corpse must be chosen again. Being passed over holds only while there
    // is something better on the line.
    Engine::Destroy(pile.Owner());
    StepFrames(3);
    ASSERT_TRUE(selected()) << "with nothing behind it, the corpse is still what the screen centre finds";
    EXPECT_EQ(controller->SelectedGameEntity().Get(), static_cast<Korvane::BaseGameEntity*>(target.Get()));
}

TEST_F(ShooterControllerTest, TheWeaponSetKeyAsksForTheNextSetWrappingAfterTheLast)
{
    RecordingInventoryHandlers& handlers = Engine::CreateObject("inventory").AddComponent<RecordingInventoryHandlers>();
    Korvane::GameInstance::SetClientInventoryHandlers(Engine::Ref<Korvane::IClientInventoryHandlers>(handlers));
    StepFrame(3.5);  // a freshly spawned character may not act yet, and the input routine waits for it
    // Set 0 must ask for 1. At 255 the next number does not fit into eight bits and wraps, so the
    // request has to name 0.
    for (uint8_t current : {uint8_t{0}, uint8_t{255}}) {
        // The current set is written directly, because the recording handler notes the request
        // without carrying it out.
        player->SetEquipWeaponSet(current);
        input.KeyDown(Engine::KeyCode::X);
        StepFrame();
        input.KeyUp(Engine::KeyCode::X);
        StepFrames(3);
    }
    EXPECT_EQ(handlers.requests, (std::vector<std::string>{"SwitchEquipWeaponSet", "SwitchEquipWeaponSet"}));
    EXPECT_EQ(handlers.switchedSets, (std::vector<uint8_t>{1, 0})) << "the set after 255 is 0";
}

TEST_F(ShooterControllerTest, AShotOpensTheCrosshairWhichThenShrinksToItsLeastSpread)
{
    rifle->crosshairSetting.minSpread = 10;
    rifle->crosshairSetting.maxSpread = 40;
    rifle->crosshairSetting.shrinkPerFrame = 2;
    // With this amount on top, a shot on the move would go beyond 40. The upper limit checked
    // below therefore shows that a shot standing still adds nothing.
    rifle->crosshairSetting.addSpreadWhileAttackAndMoving = 10;
    Engine::SceneObject& crosshair = Engine::CreateObject("Crosshair");
    controller->crosshairRect = Engine::Ref<Engine::RectTransform>(crosshair.AddComponent<Engine::RectTransform>());
    HoldRifle();
    input.MouseDown(0);
    for (int i = 0; i < 60 && Ammo() == 3; ++i)
        StepFrame(0.02);
    input.MouseUp(0);
    ASSERT_LT(Ammo(), 3);
    Korvane::ShooterCrosshairUpdater& updater = *controller->CrosshairUpdater;
    // The shot opened it to the greatest spread; the frame's shrinking that followed took at most 2 units off.
    EXPECT_GE(updater.CurrentCrosshairSize.x, 38.0f);
    EXPECT_LE(updater.CurrentCrosshairSize.x, 40.0f) << "no extra spread for a shot standing still";
    StepFrames(3);  // the rifle's automatic fire is over
    // From 40 down to 10 at 2 units a frame takes 15 frames, so 20 frames reach the least spread
    // and then show that the size stays there.
    for (int frame = 0; frame < 20; ++frame) {
        const float before = updater.CurrentCrosshairSize.x;
        StepFrame(0.02);
        EXPECT_FLOAT_EQ(updater.CurrentCrosshairSize.x, std::max(10.0f, before - 2.0f))
            << "50 x 2 x 0.02 = 2 units a frame, never below the least spread";
    }
    EXPECT_EQ(updater.CurrentCrosshairSize, glm::vec2(10.0f));
    EXPECT_EQ(controller->crosshairRect->SizeDelta(), glm::vec2(10.0f)) << "the rectangle takes the size";
    EXPECT_TRUE(crosshair.ActiveSelf());

    rifle->crosshairSetting.hidden = true;
    // The crosshair setting is changed while the weapon is held, so the caches are rebuilt before
    // the next frame is judged.
    player->ForceMakeCaches();
    StepFrame(0.02);
    EXPECT_FALSE(crosshair.ActiveSelf()) << "a weapon whose crosshair is hidden shows none";
}

// Puts the recording camera on the controller's object through the flag, so that the kicks can be
// read back for each shot.
class ShooterRecoilTest : public ShooterControllerTest {
protected:
    ShooterRecoilTest() { withRecordingCamera = true; }

    const std::vector<glm::vec3>& Kicks() const
    {
        return controller->Owner().GetComponent<RecordingShooterCamera>()->kicks;
    }

    // Holds the button until one round is gone and releases it at once, so the automatic rifle
    // fires a single time. The 30 frames after it let the shot and its recoil finish before the
    // kicks are counted. If no shot comes within 60 frames, the caller's check on the kicks fails.
    void ShootOnce()
    {
        const int32_t before = Ammo();
        input.MouseDown(0);
        for (int i = 0; i < 60 && Ammo() == before; ++i)
            StepFrame(0.02);
        input.MouseUp(0);
        StepFrames(30);
    }
};

TEST_F(ShooterRecoilTest, EveryShotKicksTheCameraUpAndRandomlySidewaysByTheWeaponsRecoil)
{
    EXPECT_FLOAT_EQ(controller->RecoilUpdater->recoilRateWhileMoving, 1.5f) << "the controller's rates are copied";
    EXPECT_FLOAT_EQ(controller->RecoilUpdater->recoilRateWhileCrouching, 1.0f);
    rifle->recoil = 2;
    HoldRifle();
    ShootOnce();
    ASSERT_EQ(Kicks().size(), 1u) << "one kick a shot";
    // The upward part is fixed at the recoil of 2 with a minus sign, while the two others are
    // random. For these only the bounds can be checked: at most 2 to either side.
    EXPECT_FLOAT_EQ(Kicks()[0].x, -2.0f) << "standing still: the whole recoil, always upward";
    EXPECT_LE(std::abs(Kicks()[0].y), 2.0f);
    EXPECT_LE(std::abs(Kicks()[0].z), 2.0f);

    // Changed on the item without rebuilding the caches; the next shot must already go by it. The
    // count stays at the one kick from before.
    rifle->recoil = 0;
    ShootOnce();
    EXPECT_EQ(Kicks().size(), 1u) << "a weapon without recoil moves nothing";
}

TEST_F(ShooterControllerTest, AnEquipmentHotkeyAsksToEquipItFromTheBag)
{
    RecordingInventoryHandlers& handlers = Engine::CreateObject("inventory").AddComponent<RecordingInventoryHandlers>();
    Korvane::GameInstance::SetClientInventoryHandlers(Engine::Ref<Korvane::IClientInventoryHandlers>(handlers));
    // The character carries the rifle in the bag and has nothing in hand, so using its hotkey can
    // only mean that it is to be equipped.
    player->SetNonEquipItems(
        {Korvane::CharacterItem::Create(*magazine, 1, 20), Korvane::CharacterItem::Create(*rifle)});
    controller->UseHotkey(Korvane::HotkeyType::Item, rifle->Id(), {});
    EXPECT_EQ(handlers.requests, std::vector<std::string>{"EquipWeapon"}) << "a weapon in the bag goes into a hand";
    // An id that matches nothing in the bag must be dropped before a request is made, which is why
    // the count stays at 1.
    controller->UseHotkey(Korvane::HotkeyType::Item, "nothing_carried", {});
    EXPECT_EQ(handlers.requests.size(), 1u) << "nothing is asked for what the character does not carry";
}

/// The same host, with a character that stands on a floor and moves by its character controller.
class ShooterMovementTest : public ShooterControllerTest {
protected:
    ShooterMovementTest() { withMovement = true; }

    /// The entity frame that the game network manager runs after the scene's.
    void StepFrame(double seconds = 0.02) override
    {
        // The scene's frame comes first, so the input it reads reaches the character before the
        // character's own update moves it.
        ShooterControllerTest::StepFrame(seconds);
        // SetUp already steps a frame through this override before the player is spawned, so the
        // reference can still be empty.
        if (player) {
            player->DoUpdate();
            player->DoLateUpdate();
        }
    }

    Korvane::MovementState Movement() const { return player->MovementState(); }
};

TEST_F(ShooterMovementTest, KeysWalkSprintCrouchAndJumpTheCharacter)
{
    controller->sprintActiveMode = Korvane::ShooterPlayerCharacterController::ExtraMoveActiveMode::Hold;
    controller->crouchActiveMode = Korvane::ShooterPlayerCharacterController::ExtraMoveActiveMode::Toggle;
    // Without this a sprint would have to wait after an action, and the frames counted below would
    // no longer fit.
    controller->sprintDelayAfterActions = 0;
    rifle->increaseStats.baseStats.moveSpeed = 4;  // the bare character has no stats of its own to move by
    HoldRifle();
    player->SetCurrentStamina(100);
    // Thirty frames let the character settle on the floor. The walk, the sprint and the jump are
    // all judged from a grounded start.
    StepFrames(30);
    ASSERT_TRUE(Korvane::HasFlag(Movement(), Korvane::MovementState::IsGrounded));
    const glm::vec3 start = player->EntityTransform().Position();
    input.KeyDown(Engine::KeyCode::W);
    StepFrames(20);
    EXPECT_TRUE(Korvane::HasFlag(Movement(), Korvane::MovementState::Forward));
    EXPECT_GT(glm::distance(player->EntityTransform().Position(), start), 0.1f) << "it walks";
    // The walking speed is measured over the second 20 frames, after the start of the movement is
    // over. The sprint is measured over 20 frames as well, so the two distances can be compared
    // directly.
    const glm::vec3 walking = player->EntityTransform().Position();
    StepFrames(20);
    const float walked = glm::distance(player->EntityTransform().Position(), walking);
    input.KeyDown(Engine::KeyCode::LeftShift);
    StepFrames(3);
    EXPECT_EQ(player->ExtraMovementState(), Korvane::ExtraMovementState::IsSprinting);
    const glm::vec3 sprinting = player->EntityTransform().Position();
    StepFrames(20);
    const float sprinted = glm::distance(player->EntityTransform().Position(), sprinting);
    EXPECT_GT(sprinted, walked * 1.3f) << "a sprint is faster than a walk: " << walked << " then " << sprinted;
    input.KeyUp(Engine::KeyCode::LeftShift);
    input.KeyUp(Engine::KeyCode::W);
    StepFrames(3);
    EXPECT_EQ(player->ExtraMovementState(), Korvane::ExtraMovementState::None) << "sprint lasts while held";

    // Crouching is set to toggle: one tap starts it, it lasts without a key held, and the next tap
    // ends it. Sprint above is set to hold and ends with the key.
    input.Tap(Engine::KeyCode::C);
    StepFrames(3);
    EXPECT_EQ(player->ExtraMovementState(), Korvane::ExtraMovementState::IsCrouching);
    input.Tap(Engine::KeyCode::C);
    StepFrames(3);
    EXPECT_EQ(player->ExtraMovementState(), Korvane::ExtraMovementState::None) << "a second press stands up";

    const float ground = player->EntityTransform().Position().y;
    input.Tap(Engine::KeyCode::Space);
    // The highest point is tracked because the character may have landed again by the end of the
    // loop.
    float highest = ground;
    for (int i = 0; i < 30; ++i) {
        StepFrame();
        highest = std::max(highest, player->EntityTransform().Position().y);
    }
    EXPECT_GT(highest, ground + 0.1f) << "it jumps";
}

TEST_F(ShooterMovementTest, TheGamepadMovesSwitchesTheViewAndFires)
{
    rifle->increaseStats.baseStats.moveSpeed = 4;
    HoldRifle();
    const int32_t pad = input.ConnectGamepad();
    StepFrames(30);
    const glm::vec3 start = player->EntityTransform().Position();
    // Pushed forward, the stick reads -1, and the inverted axis from SetUp turns this into forward
    // movement.
    input.GamepadAxisTo(pad, Engine::GamepadAxis::LeftY, -1.0f);
    StepFrames(20);
    EXPECT_GT(glm::distance(player->EntityTransform().Position(), start), 0.1f) << "the stick walks";
    // The stick is brought back to rest so that the character stands while the buttons are tried.
    input.GamepadAxisTo(pad, Engine::GamepadAxis::LeftY, 0.0f);

    input.GamepadButtonDown(pad, Engine::GamepadButton::North);
    StepFrame();
    input.GamepadButtonUp(pad, Engine::GamepadButton::North);
    StepFrame();
    EXPECT_EQ(controller->ViewMode(), Korvane::ShooterControllerViewMode::Fps);

    input.GamepadButtonDown(pad, Engine::GamepadButton::RightShoulder);
    // Holds the shoulder button until the first round is gone, for at most 60 frames, as the mouse
    // tests do.
    for (int i = 0; i < 60 && Ammo() == 3; ++i)
        StepFrame(1.0 / 30);
    input.GamepadButtonUp(pad, Engine::GamepadButton::RightShoulder);
    EXPECT_LT(Ammo(), 3) << "the shoulder button fires";
}

TEST_F(ShooterControllerTest, WeaponAbilitiesAreChosenByIndexCloseOnReloadAndGoWithTheBinding)
{
    auto scope = Engine::DataAsset::Create<Korvane::ZoomWeaponAbility>("scope");
    scope->shouldDeactivateOnReload = true;
    auto sight = Engine::DataAsset::Create<Korvane::ZoomWeaponAbility>("sight");
    rifle->weaponAbilities = {Engine::Ref<Korvane::BaseWeaponAbility>(scope),
                              Engine::Ref<Korvane::BaseWeaponAbility>(sight)};
    HoldRifle();
    EXPECT_EQ(controller->WeaponAbility().Get(), scope.Get()) << "a new weapon starts with its first ability";
    controller->ChangeWeaponAbility(1);
    EXPECT_EQ(controller->WeaponAbility().Get(), sight.Get());
    EXPECT_EQ(controller->WeaponAbilityIndex, 1);
    // The list has two entries, 0 and 1, so 5 is out of range. It falls back to index 0, and the
    // stored index must follow, so that it names the ability really in use.
    controller->ChangeWeaponAbility(5);
    EXPECT_EQ(controller->WeaponAbility().Get(), scope.Get()) << "an index past the list takes the first";
    EXPECT_EQ(controller->WeaponAbilityIndex, 0);

    input.MouseDown(1);
    StepFrame();
    input.MouseUp(1);
    ASSERT_EQ(controller->WeaponAbilityState(), Korvane::WeaponAbilityState::Activating);
    Korvane::EquipWeapons hands = player->EquipWeapons();
    // The magazine is set to one round by hand, since a full one would give the reload key nothing
    // to do. The scope is still opening at this moment, and the reload has to close it even so.
    hands.rightHand.ammo = 1;
    player->SetEquipWeapons(hands);
    input.KeyDown(Engine::KeyCode::R);
    StepFrame();
    input.KeyUp(Engine::KeyCode::R);
    StepFrame();
    EXPECT_EQ(controller->WeaponAbilityState(), Korvane::WeaponAbilityState::Deactivated)
        << "a scope that closes on reload closes as the reload starts";

    // Unbinds directly, without destroying anything, so the ability, its index and its state must
    // all be reset by this call alone.
    controller->Desetup(Engine::Ref<Korvane::BasePlayerCharacterEntity>(*player));
    EXPECT_FALSE(controller->WeaponAbility()) << "unbinding the character drops its ability";
    EXPECT_EQ(controller->WeaponAbilityIndex, 0);
    EXPECT_EQ(controller->WeaponAbilityState(), Korvane::WeaponAbilityState::Deactivated);
}

TEST_F(ShooterMovementTest, ASurvivorPressedAgainstAnNpcTalksToHerWithAPressOrAOneFrameTapInBothViews)
{
    HoldRifle();
    Engine::Ref<Korvane::NpcDialog> greeting = Engine::DataAsset::Create<Korvane::NpcDialog>("greeting");
    // The dialog goes into a static list of the game instance, which the last line of the test
    // empties again.
    Korvane::GameInstance::AddNpcDialogs(std::vector<Engine::Ref<Korvane::BaseNpcDialog>>{greeting});
    Engine::SceneObject& npcTemplate = Engine::CreateTemplate("npc");
    npcTemplate.SetLayer(instance->npcLayer.LayerIndex());
    npcTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = PlayerAsset + 2;
    Engine::CapsuleCollider& capsule = npcTemplate.AddComponent<Engine::CapsuleCollider>();
    capsule.SetCenter({0, 0.9f, 0});
    capsule.SetRadius(0.35f);
    capsule.SetHeight(1.8f);
    npcTemplate.AddComponent<Korvane::NpcEntity>().activatableDistance = 2.5f;
    host->RegisterSpawnable(npcTemplate);
    // Her body touches the survivor's, 0.72 m between the two centres as a walk that ran on into her leaves them, a
    // little to the right, where the screen centre of the shoulder view meets her.
    Engine::Ref<Engine::NetworkIdentity> npcIdentity =
        host->InstantiateSpawnable(PlayerAsset + 2, {0.5f, 0, 0.52f}, Engine::Quat(0.0f, 0.0f, 1.0f, 0.0f));
    ASSERT_TRUE(npcIdentity && host->Spawn(*npcIdentity));
    Engine::Ref<Korvane::NpcEntity> npc = npcIdentity->GetComponent<Korvane::NpcEntity>();
    npc->SetStartDialog(greeting);
    std::vector<std::string> shown;
    // Notes the name of each dialog shown. An event without a dialog is noted as "none", so it
    // would show up as an extra entry in the comparison and not pass unseen.
    player->NpcAction->onShowNpcDialog.AddListener(*player, [&shown](const Engine::Ref<Korvane::BaseNpcDialog>& d) {
        shown.push_back(d ? d->Name() : std::string("none"));
    });
    StepFrames(5);

    // Runs four cases: third and then first person, and in each a press over three frames and a
    // tap within one. The third person must come first, because the view key is pressed only once.
    for (const bool firstPerson : {false, true}) {
        if (firstPerson) {
            input.Tap(Engine::KeyCode::V);
            // The new place is about 0.72 from the survivor, the square root of 0.15² + 0.7². The
            // two radii of 0.35 add up to 0.7, so the bodies still touch, and the limit of 0.8
            // checked below holds.
            npc->EntityTransform().SetPosition({0.15f, 0, 0.7f});  // still touching, before the eyes
            StepFrames(10);
            ASSERT_EQ(controller->ViewMode(), Korvane::ShooterControllerViewMode::Fps);
        }
        for (const bool oneFrame : {false, true}) {
            SCOPED_TRACE(testing::Message() << (firstPerson ? "first person" : "third person")
                                            << (oneFrame ? ", a tap within one frame" : ", a press over frames"));
            ASSERT_LT(glm::distance(player->EntityTransform().Position(), npc->EntityTransform().Position()), 0.8f);
            ASSERT_EQ(controller->SelectedEntity().Get(), static_cast<Korvane::ITargetableEntity*>(npc.Get()))
                << "she is what the screen centre names";
            ASSERT_TRUE(controller->ShouldShowActivateButtons());
            // Cleared for each case, so that one entry means that this press opened the dialog
            // exactly once.
            shown.clear();
            if (oneFrame) {
                input.Tap(Engine::KeyCode::E);  // down and up again before the frame reads them, on a slow frame
            } else {
                input.KeyDown(Engine::KeyCode::E);
                StepFrames(3);
                input.KeyUp(Engine::KeyCode::E);
            }
            StepFrames(5);
            EXPECT_EQ(shown, std::vector<std::string>{"greeting"}) << "E opens her dialog once";
            // The dialog is closed between the cases. The next press must open it anew, and an
            // open one would spoil that.
            player->NpcAction->CallCmdHideNpcDialog();
            StepFrames(2);
        }
    }
    Korvane::GameInstance::NpcDialogs().clear();
}

}  // namespace shooter_controller_test

// Stands outside the namespace, so the class names are written in full. Each line ties a test
// class to its base, which is the type the tests look for: the spawned TestPlayer, for instance,
// is fetched as a PlayerCharacterEntity.
DESCRIBE(shooter_controller_test::TestPlayer, Korvane::PlayerCharacterEntity);
DESCRIBE(shooter_controller_test::CountingController, Korvane::ShooterPlayerCharacterController);
DESCRIBE(shooter_controller_test::RecordingShooterCamera, Korvane::ShooterGameplayCameraController);
