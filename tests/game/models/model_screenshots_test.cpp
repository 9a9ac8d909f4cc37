/*
 * Poses the authored survivor, first-person hands and zombie, draws them offscreen and saves a
 * picture of each pose, while hand distances, barrel directions and animation states are checked
 * by number. The fixture keeps one graphics device for the whole run and gives each test its own
 * renderer, asset catalog and lit stage. A test loads a template, equips a weapon where it needs
 * one, steps until the pose has settled, measures, and then calls Frame and Shot. The last test
 * saves no picture: it plays the same actions with and without a renderer and expects identical
 * timings.
 */
#include "game/character/character_item.h"
#include "game/character/player_value_records.h"
#include "game/core/movement_state.h"
#include "game/data/items/weapon_item.h"
#include "game/entities/combat/character_action_component_manager.h"
#include "game/entities/monster/monster_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/models/equipment/base_equipment_entity.h"
#include "game/models/fps/fps_hand_character_model.h"
#include "game/models/playable/animation_playable_behaviour.h"
#include "game/models/playable/playable_character_model.h"
#include "game/models/tps/tps_character_model.h"

#include "engine/animation/animator.h"
#include "engine/animation/clip_library.h"
#include "engine/animation/hand_reach.h"
#include "engine/assets/asset_catalog.h"
#include "engine/base/describe.h"
#include "engine/render/camera.h"
#include "engine/render/environment_settings.h"
#include "engine/render/graphics_device.h"
#include "engine/render/image.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model_asset.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Korvane::ModelsTests {

/// Hears the timing that an attack or reload component would get from the model.
class DrawnRunDurations : public Engine::Component, public ICharacterActionComponentPreparation {
public:
    std::vector<float> triggerDurations;
    // Stays -1 until a timing arrives, which tells a call that never came from a total of zero.
    float totalDuration = -1;

    // The total kept here is the third argument; the second and fourth are ignored.
    void OnPrepareActionDurations(std::vector<float> triggers, float, float remains, float) override
    {
        triggerDurations = std::move(triggers);
        totalDuration = remains;
    }
};

namespace {

// Without the variable the content folder is looked for under the working directory, so the test
// then has to be started from the source root.
std::filesystem::path ShotsSourceRoot()
{
    const char* source = std::getenv("DRAVEL_SOURCE_DIR");
    return std::filesystem::path(source != nullptr ? source : ".");
}

// Goes up two levels from the running binary: /b/tests/run gives /b. The link under /proc exists
// on Linux, and canonical throws where it cannot be resolved.
std::filesystem::path ShotsBuildFolder()
{
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
}

/// Where the pictures go: DRAVEL_SCREENSHOT_DIR (set by the CI run, which keeps the folder), else
/// <build>/screenshots/models.
std::filesystem::path ShotsFolder()
{
    // An empty value counts as unset; otherwise the pictures would land in a `models` folder under
    // the working directory.
    const char* folder = std::getenv("DRAVEL_SCREENSHOT_DIR");
    std::filesystem::path path = folder != nullptr && *folder != '\0' ? std::filesystem::path(folder) / "models"
                                                                      : ShotsBuildFolder() / "screenshots" / "models";
    std::filesystem::create_directories(path);
    return path;
}

/// The authored survivor, hands and zombie drawn offscreen on a lit ground with a camera framing each, in the poses
/// that players see; each picture is written out to be looked at. Skips where no GL context can be made.
class ModelScreenshots : public Engine::Testing::SceneTest {
protected:
    // Builds from the bottom up: device, renderer, catalog with its loaders, clip roots, and the
    // stage last, since its objects need the rest in place.
    void SetUp() override
    {
        SceneTest::SetUp();
        // Both the device and the reason are static. Once a context could not be made, later tests
        // find the reason and skip without trying again.
        if (!device && skipReason.empty()) {
            Engine::DeviceOptions options;
            options.kind = Engine::DeviceKind::Offscreen;
            options.size = {480, 360};
            options.vsync = false;
            try {
                // Kept for the life of the process: once the GL driver unloads, the leak checker can no longer tell
                // its allocations from ours.
                device = Engine::GraphicsDevice::Create(options).release();
            } catch (const std::exception& error) {
                skipReason = error.what();
            }
        }
        if (!device)
            GTEST_SKIP() << "no GL context can be made here: " << skipReason;
        // The device may come from an earlier test, so its size is set again here instead of
        // relying on the options it was created with.
        device->SetScreenSize({480, 360});
        renderer = std::make_unique<Engine::Renderer>(*device);
        renderer->Settings().SetTargetFrameRate(0);
        Engine::RenderSystem::SetRenderer(renderer.get(), false);

        // The authored templates and data come from the source tree and the art from the build
        // folder, so the art has to be built before these tests run.
        catalog = std::make_unique<Engine::AssetCatalog>(
            std::vector<std::filesystem::path>{ShotsSourceRoot() / "content", ShotsBuildFolder() / "art"});
        Engine::RenderAssets::RegisterLoaders(*catalog);
        Engine::SceneManager::UseAssetCatalog(catalog.get());
        // The clip library keeps its own list of roots, so it is given the same folders as the
        // catalog.
        for (const std::filesystem::path& root : catalog->Roots())
            Engine::ClipLibrary::AddRoot(root);
        // The caches are static, so entries left by an earlier test are dropped before this one
        // plays anything.
        AnimationPlayableBehaviour::ClearCaches();
        Stage();
    }

    // GoogleTest also calls this after a skipped SetUp, when the renderer and catalog are still
    // null; resetting an empty unique_ptr does nothing.
    void TearDown() override
    {
        // The renderer is taken out of the render system first and freed last. The scene goes in
        // between, while the renderer and catalog that its objects were built with still exist.
        // The catalog is withdrawn from the scene manager before it is freed.
        Engine::RenderSystem::SetRenderer(nullptr);
        SceneTest::TearDown();
        GameInstance::Items().clear();
        Engine::SceneManager::UseAssetCatalog(nullptr);
        catalog.reset();
        Engine::ClipLibrary::Clear();
        renderer.reset();
    }

    /// A camera, a sun at an angle, soft ambient light and a wide ground.
    void Stage()
    {
        Engine::SceneObject& eye = Engine::CreateObject("Eye");
        eye.SetTag("MainCamera");
        camera = &eye.AddComponent<Engine::Camera>();
        camera->clearFlags = Engine::CameraClear::SolidColor;
        camera->backgroundColor = {0.56f, 0.66f, 0.78f, 1};
        camera->fieldOfView = 40;
        camera->nearClipPlane = 0.05f;

        Engine::SceneObject& sun = Engine::CreateObject("Sun");
        auto& light = sun.AddComponent<Engine::Light>();
        light.type = Engine::LightType::Directional;
        light.intensity = 1.2f;
        light.color = {1.0f, 0.96f, 0.88f, 1};
        sun.GetTransform().SetEulerAngles({45, -35, 0});
        auto& environment = sun.AddComponent<Engine::EnvironmentSettings>();
        environment.ambientLight = {0.42f, 0.45f, 0.5f, 1};

        Engine::SceneObject& ground = Engine::CreateObject("Ground");
        auto& surface = ground.AddComponent<Engine::MeshRenderer>();
        surface.mesh = Engine::MeshAsset::Make(Engine::MeshShapes::Plane(40));
        auto grass = std::make_shared<Engine::Material>(Engine::Shaders::Standard);
        grass->SetColor({0.36f, 0.42f, 0.3f, 1});
        grass->SetFloat("_Glossiness", 0.0f);
        surface.materials = {Engine::MaterialAsset::Wrap(grass)};
    }

    // Checks the condition before each step and once more at the end, so one that already holds
    // costs no frame. The default of 200 frames at 1/30 s gives up after about 6.7 s of scene
    // time. The catalog is polled ahead of each frame so that finished loads can take effect in
    // it.
    bool StepUntil(const std::function<bool()>& done, int frames = 200)
    {
        for (int i = 0; i < frames && !done(); ++i) {
            catalog->Poll();
            StepFrame(1.0 / 30.0);
        }
        return done();
    }

    // The position is set first because LookAt works out the direction from where the camera
    // stands.
    void Frame(glm::vec3 position, glm::vec3 target)
    {
        camera->GetTransform().SetPosition(position);
        camera->GetTransform().LookAt(target);
    }

    /// Draws the frame and writes it. The subject must show: a share of the picture differs from
    /// the same view drawn without it.
    Engine::Image Shot(const std::string& name, Engine::SceneObject& subject)
    {
        // Hidden by its renderers alone, so that nothing it plays hears of it.
        const auto renderers = subject.GetComponentsInChildren<Engine::BaseMeshRenderer>();
        for (const auto& drawn : renderers)
            drawn->SetEnabled(false);
        // A step of zero seconds draws without moving time on, so both pictures show the same pose
        // and differ only by the subject. It also lets a caller take a shot in the middle of a
        // timed loop without shifting its frames.
        StepFrame(0.0);
        const Engine::Image empty = renderer->ReadScreen();
        for (const auto& drawn : renderers)
            drawn->SetEnabled(true);
        StepFrame(0.0);
        EXPECT_EQ(renderer->Stats().gpuErrors, 0) << name;
        Engine::Image image = renderer->ReadScreen();
        image.SavePng((ShotsFolder() / (name + ".png")).string());
        int shown = 0;
        int seen = 0;
        // Samples every third pixel both ways: 480 by 360 gives 160 × 120 = 19200 samples, of
        // which more than 19200 / 40 = 480 must differ. Alpha is left out, and a colour distance
        // up to 0.05 counts as unchanged.
        for (int y = 0; y < image.height; y += 3)
            for (int x = 0; x < image.width; x += 3, ++seen)
                if (glm::distance(glm::vec3(image.At(x, y)), glm::vec3(empty.At(x, y))) > 0.05f)
                    ++shown;
        EXPECT_GT(shown, seen / 40) << name << ": the model should fill a good part of the picture";
        return image;
    }

    // Registers the rifle under its data id, since the equipped item carries that id rather than
    // the record itself. Calling it again in one test only overwrites the entry. The first item of
    // the pair goes to the right hand and the second stays empty.
    std::vector<EquipWeapons> Rifle()
    {
        const auto rifle = catalog->Load<WeaponItem>("data/weapons/patrol_rifle.json");
        GameInstance::Items().insert_or_assign(rifle->DataId(), rifle);
        return {EquipWeapons{CharacterItem::Create(*rifle), CharacterItem{}}};
    }

    // Shared by the tests of this class and never deleted; the renderer made on top of it is new
    // for each test.
    static inline Engine::GraphicsDevice* device = nullptr;
    static inline std::string skipReason;
    std::unique_ptr<Engine::Renderer> renderer;
    std::unique_ptr<Engine::AssetCatalog> catalog;
    // Belongs to the Eye object that Stage creates, so it is valid only while that test's scene
    // lives.
    Engine::Camera* camera = nullptr;
};

// One survivor goes through the poses in turn, and each starts from where the last one ended. The
// settle lengths therefore matter: a shorter one would measure or draw a blend of two poses.
TEST_F(ModelScreenshots, TheSurvivorHoldsTheRifleWithBothHandsIdleRunningCrouchedAimingFiringAndReloading)
{
    // A character to carry the look position that the aim follows.
    Engine::SceneObject& character = Engine::CreateObject("Survivor");
    // The character stays inactive until the body hangs below it, so that entity and model come to
    // life together.
    character.SetActive(false);
    auto& entity = character.AddComponent<MonsterCharacterEntity>();
    Engine::SceneObject& body = Engine::Instantiate(
        Engine::SceneManager::LoadTemplateFile("templates/characters/survivor/survivor_tps_model.json"),
        character.GetTransform());
    character.SetActive(true);
    StepFrame();  // the model starts in its default state; the rifle comes after
    const Engine::Ref<TpsCharacterModel> model = body.GetComponent<TpsCharacterModel>();
    ASSERT_TRUE(model);
    const glm::vec3 ahead(0, 1.4f, -10);  // the loaded art faces -z
    entity.SetLookPosition(ahead);
    // The equip runs on by itself after Forget, so the wait below looks for its result: an entity
    // in the right hand.
    model->SetEquipItems({}, Rifle(), 0, false).Forget();
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(model->GetRightHandEquipmentEntity()); }));
    const Engine::Ref<BaseEquipmentEntity> rifle = model->GetRightHandEquipmentEntity();
    ASSERT_TRUE(rifle->supportHandTransform) << "the rifle's support grip";
    ASSERT_TRUE(rifle->missileDamageTransform) << "the rifle's muzzle";
    const auto settle = [&](int frames) {
        for (int i = 0; i < frames; ++i)
            StepFrame(1.0 / 30.0);
    };
    // Adds the grounded flag to each movement, so a pose without movement means standing and not
    // falling.
    const auto pose = [&](MovementState movement, ExtraMovementState extra) {
        model->SetMovementState(movement | MovementState::IsGrounded, extra, {0, 1}, false);
    };
    const auto act = [&](AnimActionType type) {
        bool skip = false;
        bool rootMove = false;
        model->PlayActionAnimation(type, 0, 0, skip, rootMove, 1);
    };
    // Reads both points anew at each call, as the solved hand and the rifle move from pose to
    // pose.
    const auto supportHandOnGrip = [&] {
        const Engine::Ref<Engine::HandReach> reach = model->fullBodyBipedIk;
        return glm::distance(reach->leftHand.bone->Position(), rifle->supportHandTransform->Position());
    };

    pose(MovementState::None, ExtraMovementState::None);
    // 40 frames are about 1.3 s, time for the stance and the support hand's weight to blend in
    // before they are measured.
    settle(40);
    EXPECT_GT(model->CurrentSupportHandWeight(), 0.9f);
    EXPECT_LT(supportHandOnGrip(), 0.08f) << "the left hand holds the fore grip";
    Frame({1.9f, 1.5f, -2.9f}, {0, 1.0f, 0});
    Shot("survivor_idle", character);

    pose(MovementState::Forward, ExtraMovementState::None);
    settle(20);
    Shot("survivor_running", character);

    pose(MovementState::None, ExtraMovementState::IsCrouching);
    settle(40);
    // The layer weight shows that the crouched stance has taken over the upper body; the distance
    // below shows that the left hand still reaches the grip there.
    EXPECT_GT(model->animator->GetLayerWeight(model->animator->GetLayerIndex("Crouch Upper Actions")), 0.9f);
    EXPECT_LT(supportHandOnGrip(), 0.08f);
    Frame({1.9f, 1.2f, -2.9f}, {0, 0.7f, 0});
    Shot("survivor_crouched", character);

    pose(MovementState::None, ExtraMovementState::None);
    model->isAimming = true;
    // Seen from 1.4, the height of the level look point, the targets lie 3.4 above and 3.2 below
    // at a distance of 8. That is about 23 degrees up and 22 down, or a barrel y near 0.39 and
    // -0.37, so the limit of 0.25 leaves room for an aim that is not exact.
    for (const auto& [name, height] : {std::pair{"survivor_aim_up", 4.8f}, {"survivor_aim_down", -1.8f}}) {
        entity.SetLookPosition({0, height, -8});
        settle(30);
        const glm::vec3 barrel =
            glm::normalize(rifle->missileDamageTransform->Position() - rifle->GetTransform().Position());
        if (height > 0)
            EXPECT_GT(barrel.y, 0.25f) << "the barrel points up";
        else
            EXPECT_LT(barrel.y, -0.25f) << "the barrel points down";
        Frame({2.6f, 1.4f, -1.2f}, {0, 1.2f, -0.2f});
        Shot(name, character);
    }
    // Goes back to the level, unaimed pose, so that the shot and the reload do not start from the
    // downward aim.
    model->isAimming = false;
    entity.SetLookPosition(ahead);
    settle(20);

    act(AnimActionType::AttackRightHand);
    // Only 0.1 s in, so the attack is still running when its flag is read and the picture is
    // taken.
    settle(3);
    EXPECT_TRUE(model->isAttacking);
    Frame({1.9f, 1.5f, -2.9f}, {0, 1.0f, 0});
    Shot("survivor_firing", character);
    // One second lets the attack finish, so the reload starts from the resting pose.
    settle(30);

    act(AnimActionType::ReloadRightHand);
    settle(13);  // the left hand is at the magazine
    EXPECT_TRUE(model->isReloading);
    const glm::vec3 leftHand = model->fullBodyBipedIk->leftHand.bone->Position();
    // Measured to the rifle itself and not to the support grip, because during the reload the hand
    // has left the grip for the magazine.
    EXPECT_LT(glm::distance(leftHand, rifle->GetTransform().Position()), 0.3f) << "the left hand works on the rifle";
    Frame({2.6f, 1.4f, -1.2f}, {0, 1.2f, -0.2f});
    Shot("survivor_reloading", character);
}

// Measures where the pistol is held, then how a shot moves it, then how the free hand travels in a
// reload. Each part compares against the pose at rest, so the model is given time to settle
// between them.
TEST_F(ModelScreenshots, TheSurvivorHoldsThePistolOutInFrontWithBothHandsIdleAimingFiringAndReloading)
{
    Engine::SceneObject& character = Engine::CreateObject("Survivor");
    character.SetActive(false);
    auto& entity = character.AddComponent<MonsterCharacterEntity>();
    Engine::SceneObject& body = Engine::Instantiate(
        Engine::SceneManager::LoadTemplateFile("templates/characters/survivor/survivor_tps_model.json"),
        character.GetTransform());
    character.SetActive(true);
    StepFrame();
    const Engine::Ref<TpsCharacterModel> model = body.GetComponent<TpsCharacterModel>();
    ASSERT_TRUE(model);
    entity.SetLookPosition({0, 1.4f, -10});  // the loaded art faces -z
    const auto pistol = catalog->Load<WeaponItem>("data/weapons/service_pistol.json");
    GameInstance::Items().insert_or_assign(pistol->DataId(), pistol);
    model->SetEquipItems({}, {EquipWeapons{CharacterItem::Create(*pistol), CharacterItem{}}}, 0, false).Forget();
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(model->GetRightHandEquipmentEntity()); }));
    const Engine::Ref<BaseEquipmentEntity> gun = model->GetRightHandEquipmentEntity();
    ASSERT_TRUE(gun->supportHandTransform) << "the pistol's support grip";
    const auto supportHandOnGrip = [&] {
        const Engine::Ref<Engine::HandReach> reach = model->fullBodyBipedIk;
        return glm::distance(reach->leftHand.bone->Position(), gun->supportHandTransform->Position());
    };
    model->SetMovementState(MovementState::IsGrounded, ExtraMovementState::None, {0, 1}, false);
    // Both stances run the same checks; the aimed one follows directly from the idle one, on the
    // same model.
    for (const auto& [name, aiming] : {std::pair{"survivor_pistol_idle", false}, {"survivor_pistol_aim", true}}) {
        model->isAimming = aiming;
        for (int i = 0; i < 40; ++i)
            StepFrame(1.0 / 30.0);
        // Out of the body: the gun is in front of the chest, its muzzle further ahead, the other hand on its grip.
        const glm::vec3 grip = gun->GetTransform().Position();
        // Ahead is -z here, so further out means a smaller z: the grip has to lie beyond -0.2 and
        // the muzzle at a smaller z still.
        EXPECT_LT(grip.z, -0.2f) << name << ": the pistol is not held out in front";
        ASSERT_TRUE(gun->missileDamageTransform);
        EXPECT_LT(gun->missileDamageTransform->Position().z, grip.z) << name << ": the muzzle points ahead";
        EXPECT_GT(model->CurrentSupportHandWeight(), 0.9f) << name;
        EXPECT_LT(supportHandOnGrip(), 0.06f) << name << ": the left hand holds the pistol too";
        Frame({2.4f, 1.5f, -1.6f}, {0, 1.2f, -0.3f});
        Shot(name, character);
    }

    // A shot kicks the pistol back toward the body and up at the muzzle; both hands stay on it.
    model->isAimming = false;
    // Lets the aimed pose blend out before the resting grip and barrel are recorded; otherwise
    // that blend would be counted as recoil.
    for (int i = 0; i < 20; ++i)
        StepFrame(1.0 / 30.0);
    const glm::vec3 restingGrip = gun->GetTransform().Position();
    const glm::vec3 restingBarrel = gun->missileDamageTransform->Position() - restingGrip;
    bool skip = false;
    bool rootMove = false;
    model->PlayActionAnimation(AnimActionType::AttackRightHand, 0, 0, skip, rootMove, 1);
    // The attack clip and the recoil are separate calls, and the kick measured below belongs to
    // the recoil.
    model->PlayRecoiling();
    // The kick, drawn at random within its range, peaks within a few frames and springs back: the peaks are read.
    float kick = 0;
    float flip = 0;
    // The pistol points along -z, so a kick toward the body raises z: a grip going from -0.40 to
    // -0.38 is a kick of 0.02. The flip is the gain in the barrel's y, and 0.025 is about 1.4
    // degrees for a level barrel. Both peaks start at 0, so movement the other way does not count.
    for (int i = 0; i < 6; ++i) {
        StepFrame(1.0 / 30.0);
        const glm::vec3 grip = gun->GetTransform().Position();
        kick = std::max(kick, grip.z - restingGrip.z);
        flip = std::max(
            flip, glm::normalize(gun->missileDamageTransform->Position() - grip).y - glm::normalize(restingBarrel).y);
        EXPECT_LT(supportHandOnGrip(), 0.06f) << "the left hand follows the recoil";
        // The second frame is close to the peak, so the picture shows the kick and not the spring
        // back.
        if (i == 1)
            Shot("survivor_pistol_firing", character);
    }
    EXPECT_GT(kick, 0.01f) << "the recoil pushes the pistol back";
    EXPECT_GT(flip, 0.025f) << "the muzzle flips up";

    // The pistol's own reload: the other hand goes to the magazine under the grip (the rifle's reload would take it
    // to a magazine well a hand's width ahead), fetches one from the belt, and holds the pistol again at the end.
    for (int i = 0; i < 20; ++i)
        StepFrame(1.0 / 30.0);
    // The grip point is found by its name in the scene, which works because only one survivor
    // stands in it.
    const Engine::Ref<Engine::SceneObject> leftGripObject = Engine::FindObject("LeftHandGrip");
    ASSERT_TRUE(leftGripObject);
    const Engine::Ref<Engine::Transform> leftGrip(leftGripObject->GetTransform());
    model->PlayActionAnimation(AnimActionType::ReloadRightHand, 0, 0, skip, rootMove, 1);
    float nearest = 1;
    float farthest = 0;
    for (int i = 0; i < 40; ++i) {
        StepFrame(1.0 / 30.0);
        const float fromGrip = glm::distance(leftGrip->Position(), gun->GetTransform().Position());
        // Only the first 20 frames count toward the nearest distance, so the hand coming back to
        // the pistol later cannot pass for the hand taking the magazine out.
        if (i < 20)
            nearest = std::min(nearest, fromGrip);
        farthest = std::max(farthest, fromGrip);
        if (i == 12)
            Shot("survivor_pistol_reloading", character);
    }
    EXPECT_LT(nearest, 0.08f) << "the other hand takes the magazine out of the pistol's grip";
    EXPECT_GT(farthest, 0.3f) << "the other hand fetches a magazine from the belt";
    // Two more seconds bring the total to 100 frames, by which time the reload state must have
    // cleared itself and the hand must be back.
    for (int i = 0; i < 60; ++i)
        StepFrame(1.0 / 30.0);
    EXPECT_EQ(model->animator->GetInteger("ReloadState"), 0);
    EXPECT_LT(supportHandOnGrip(), 0.06f) << "after the reload both hands hold the pistol again";
}

TEST_F(ModelScreenshots, TheFirstPersonViewShowsBothHandsOnTheRifleOrThePistolAndNoneOfTheBody)
{
    // The player's own body stands where the camera is, turned as the character template turns it; seen from
    // inside it shows nothing, nor does the rifle it holds.
    Engine::SceneObject& body = Engine::Instantiate(
        Engine::SceneManager::LoadTemplateFile("templates/characters/survivor/survivor_tps_model.json"));
    body.GetTransform().SetEulerAngles({0, 180, 0});
    StepFrame();
    const Engine::Ref<TpsCharacterModel> own = body.GetComponent<TpsCharacterModel>();
    ASSERT_TRUE(own);
    own->SetEquipItems({}, Rifle(), 0, false).Forget();
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(own->GetRightHandEquipmentEntity()); }));
    own->SetVisibleState(GameEntityModel::EVisibleState::Fps);
    // Counts a renderer only if its object is active in the hierarchy and the renderer itself is
    // enabled, since hiding can be done either way.
    const auto drawn = [](Engine::SceneObject& object) {
        int count = 0;
        for (const auto& renderer : object.GetComponentsInChildren<Engine::BaseMeshRenderer>())
            count += renderer->Owner().ActiveInHierarchy() && renderer->Enabled() ? 1 : 0;
        return count;
    };
    EXPECT_EQ(drawn(body), 0) << "the body and its rifle hide in first person";
    // Showing the body again proves that the count of 0 came from the first-person state and not
    // from a model with nothing to draw. It is then hidden once more, as it stands where the
    // camera goes.
    own->SetVisibleState(GameEntityModel::EVisibleState::Visible);
    EXPECT_GT(drawn(body), 1);
    own->SetVisibleState(GameEntityModel::EVisibleState::Fps);

    // Eye height, looking along +z, which is where the body faces after its half turn.
    Frame({0, 1.6f, 0}, {0, 1.6f, 5});
    camera->fieldOfView = 65;
    // The hands hang below the camera, so they keep their place in the view wherever Frame puts
    // it.
    Engine::SceneObject& hands =
        Engine::Instantiate(Engine::SceneManager::LoadTemplateFile("templates/characters/survivor/fp_hands_model.json"),
                            camera->GetTransform());
    // The art faces -z once loaded; the character's model manager turns the hands the same way.
    hands.GetTransform().SetLocalEulerAngles({0, 180, 0});
    const Engine::Ref<FpsHandCharacterModel> model = hands.GetComponent<FpsHandCharacterModel>();
    ASSERT_TRUE(model);
    model->SetEquipItemsImmediately({}, Rifle(), 0, false);
    // The weapon may still take frames to arrive after the immediate equip, so its entity is
    // waited for here too.
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(model->GetRightHandEquipmentEntity()); }));
    for (int i = 0; i < 30; ++i)
        StepFrame(1.0 / 30.0);
    Shot("first_person", hands);

    // The hands are solved: the other hand sits on the forend where the clip holds it.
    ASSERT_TRUE(model->fullBodyBipedIk && model->fullBodyBipedIk->rightHand.bone &&
                model->fullBodyBipedIk->leftHand.bone)
        << "the hands' rig";
    const Engine::Ref<BaseEquipmentEntity> rifle = model->GetRightHandEquipmentEntity();
    ASSERT_TRUE(rifle->supportHandTransform);
    // The limit below is far tighter than the 0.08 allowed on the full body: the hand has to sit
    // on the grip to within 0.01.
    EXPECT_GT(model->CurrentSupportHandWeight(), 0.9f);
    EXPECT_LT(glm::distance(model->fullBodyBipedIk->leftHand.bone->Position(), rifle->supportHandTransform->Position()),
              0.01f);

    // A shot kicks the rifle back toward the camera and springs back. The arms are forearms under one root: the other
    // hand's solve, which comes after the weapon hand's, must neither turn that root nor take the kick back out, and
    // the other hand follows the rifle.
    const Engine::Ref<Engine::SceneObject> root = Engine::FindObject("FirstPersonRoot");
    ASSERT_TRUE(root);
    const glm::quat rootRotation = root->GetTransform().Rotation();
    // Taken in the space of the hands, so the camera's place does not matter. There the barrel
    // points along -z and a kick back shows as a growing z.
    const glm::vec3 rest = hands.GetTransform().InverseTransformPoint(rifle->GetTransform().Position());
    model->PlayRecoiling();
    float kick = 0;
    for (int i = 0; i < 4; ++i) {
        StepFrame(1.0 / 30.0);
        kick = std::max(kick, hands.GetTransform().InverseTransformPoint(rifle->GetTransform().Position()).z - rest.z);
        // The absolute value is needed because a quaternion and its negative are the same
        // rotation. 0.99999 allows a turn of about half a degree.
        EXPECT_GT(std::abs(glm::dot(root->GetTransform().Rotation(), rootRotation)), 0.99999f) << "frame " << i;
        EXPECT_LT(
            glm::distance(model->fullBodyBipedIk->leftHand.bone->Position(), rifle->supportHandTransform->Position()),
            0.01f)
            << "frame " << i;
        if (i == 1)
            Shot("first_person_firing", hands);
    }
    EXPECT_GT(kick, 0.01f) << "the recoil moves the rifle back in the hands";
    for (int i = 0; i < 30; ++i)
        StepFrame(1.0 / 30.0);
    // After a second the rifle has to be within 0.003 of its resting depth, well under the 0.01
    // that the kick had to exceed.
    EXPECT_LT(hands.GetTransform().InverseTransformPoint(rifle->GetTransform().Position()).z - rest.z, 0.003f)
        << "and it springs back";

    // The pistol is held in both hands with its own clips: the other hand cups its grip, and stays there as a shot
    // kicks it back.
    const auto pistol = catalog->Load<WeaponItem>("data/weapons/service_pistol.json");
    GameInstance::Items().insert_or_assign(pistol->DataId(), pistol);
    model->SetEquipItemsImmediately({}, {EquipWeapons{CharacterItem::Create(*pistol), CharacterItem{}}}, 0, false);
    // The rifle is still in the hand when the swap starts, so waiting for just any entity would
    // end at once. Comparing the data id waits for the pistol itself.
    ASSERT_TRUE(StepUntil([&] {
        const Engine::Ref<BaseEquipmentEntity> held = model->GetRightHandEquipmentEntity();
        return held && held->Item().dataId == pistol->DataId();
    }));
    for (int i = 0; i < 30; ++i)
        StepFrame(1.0 / 30.0);
    // Fetched again after the swap, because `rifle` refers to the entity that has been replaced.
    const Engine::Ref<BaseEquipmentEntity> gun = model->GetRightHandEquipmentEntity();
    ASSERT_TRUE(gun->supportHandTransform) << "the pistol's support grip";
    const auto cupping = [&] {
        return glm::distance(model->fullBodyBipedIk->leftHand.bone->Position(), gun->supportHandTransform->Position());
    };
    EXPECT_GT(model->CurrentSupportHandWeight(), 0.9f);
    EXPECT_LT(cupping(), 0.01f) << "the other hand cups the pistol's grip";
    Shot("first_person_pistol", hands);
    // The pistol sits elsewhere in the hands than the rifle, so its kick needs a resting point of
    // its own.
    const glm::vec3 pistolRest = hands.GetTransform().InverseTransformPoint(gun->GetTransform().Position());
    model->PlayRecoiling();
    float pistolKick = 0;
    // The grip distance is checked on each frame and not only at the peak, so a hand that lags
    // behind the kick fails as well.
    for (int i = 0; i < 4; ++i) {
        StepFrame(1.0 / 30.0);
        pistolKick = std::max(
            pistolKick, hands.GetTransform().InverseTransformPoint(gun->GetTransform().Position()).z - pistolRest.z);
        EXPECT_LT(cupping(), 0.01f) << "frame " << i;
    }
    EXPECT_GT(pistolKick, 0.01f) << "the recoil moves the pistol back in the hands";
}

TEST_F(ModelScreenshots, AZombieWalkingAttackingAndDead)
{
    Engine::SceneObject& zombie =
        Engine::Instantiate(Engine::SceneManager::LoadTemplateFile("templates/characters/zombie/zombie_model.json"));
    zombie.GetTransform().SetEulerAngles({0, 20, 0});
    StepFrame();
    const Engine::Ref<PlayableCharacterModel> model = zombie.GetComponent<PlayableCharacterModel>();
    ASSERT_TRUE(model);
    // Checked up front because the state checks below read through this pointer.
    ASSERT_NE(model->Behaviour(), nullptr);
    // Without an entity nothing else evaluates the graph: each frame does it by hand, before the frame is drawn.
    const auto settle = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            model->UpdateAnimation(1.0f / 30.0f);
            StepFrame(1.0 / 30.0);
        }
    };
    Frame({-1.2f, 1.4f, -3.2f}, {0, 0.9f, 0});

    model->SetMovementState(MovementState::IsGrounded | MovementState::Forward, ExtraMovementState::None, {0, 1},
                            false);
    // 0.4 s is enough for the walk to become the playing state, which the next check reads by its
    // id.
    settle(12);
    EXPECT_EQ(model->Behaviour()->BaseStateData().playingStateId, "Forward");
    Shot("zombie_walking", zombie);

    // The movement is dropped before the attack, so the zombie swings while standing and not out
    // of the walk.
    model->SetMovementState(MovementState::IsGrounded, ExtraMovementState::None, {0, 0}, false);
    bool skip = false;
    bool rootMove = false;
    model->PlayActionAnimation(AnimActionType::AttackRightHand, 0, 0, skip, rootMove);
    // Nearly half a second into the attack; apart from the picture's own checks, nothing is
    // measured here.
    settle(14);
    Shot("zombie_attacking", zombie);

    model->SetIsDead(true);
    // Two seconds let the fall play out, so the picture shows the body on the ground.
    settle(60);
    EXPECT_EQ(model->Behaviour()->BaseStateData().playingStateId, "__Dead");
    Frame({2.9f, 2.3f, -0.7f}, {0.0f, 0.1f, -0.6f});  // from the side: it falls toward where it faced
    Shot("zombie_dead", zombie);
}

// The first run has no renderer and the second has one; all else is equal, down to the fixed step
// of 1/30 s. Any difference would mean that drawing influences when hits and reloads take effect.
TEST_F(ModelScreenshots, AttackAndReloadTimingsAreTheSameWithAndWithoutDrawing)
{
    struct Timing {
        std::vector<float> attackTriggers;
        float attackTotal = -1;
        int attackFrames = 0;
        std::vector<float> reloadTriggers;
        float reloadTotal = -1;
        int reloadFrames = 0;
    };
    // Builds a fresh survivor, plays an attack and then a reload, and returns what the listener
    // heard together with the frames each took. Only the renderer depends on the argument.
    const auto run = [&](bool drawn) {
        Engine::RenderSystem::SetRenderer(drawn ? renderer.get() : nullptr, false);
        Engine::SceneObject& body = Engine::Instantiate(
            Engine::SceneManager::LoadTemplateFile("templates/characters/survivor/survivor_tps_model.json"));
        auto& actions = body.AddComponent<CharacterActionComponentManager>();
        auto& durations = body.AddComponent<DrawnRunDurations>();
        StepFrame(1.0 / 30.0);
        const Engine::Ref<TpsCharacterModel> model = body.GetComponent<TpsCharacterModel>();
        model->SetEquipItems({}, Rifle(), 0, false).Forget();
        EXPECT_TRUE(StepUntil([&] { return static_cast<bool>(model->GetRightHandEquipmentEntity()); }));
        for (int i = 0; i < 20; ++i)
            StepFrame(1.0 / 30.0);
        Timing timing;
        // The listener has to be prepared before the action plays, because the model reports its
        // durations as part of playing it.
        const auto act = [&](AnimActionType type, const char* parameter, std::vector<float>& triggers, float& total,
                             int& frames) {
            actions.PrepareActionDurations(durations, {}, 0, 0, 1).Forget();
            bool skip = false;
            bool rootMove = false;
            model->PlayActionAnimation(type, 0, 0, skip, rootMove, 1);
            // Counts frames until the animator's own state parameter returns to 0, with at least
            // one step. The cap of 300 frames, or 10 s, keeps an action that never ends from
            // hanging the test.
            do {
                StepFrame(1.0 / 30.0);
                ++frames;
            } while (model->animator->GetInteger(parameter) != 0 && frames < 300);
            // Copied out after each action, since one listener serves both and the reload would
            // overwrite the attack's values.
            triggers = durations.triggerDurations;
            total = durations.totalDuration;
        };
        act(AnimActionType::AttackRightHand, "AttackState", timing.attackTriggers, timing.attackTotal,
            timing.attackFrames);
        act(AnimActionType::ReloadRightHand, "ReloadState", timing.reloadTriggers, timing.reloadTotal,
            timing.reloadFrames);
        // Removed at once so that the second run does not share the scene with the first survivor.
        Engine::DestroyImmediate(body);
        return timing;
    };
    const Timing headless = run(false);
    const Timing drawn = run(true);
    // The expected counts are checked first, one trigger for the attack and two for the reload.
    // Two runs that both heard nothing would otherwise pass as equal.
    ASSERT_EQ(headless.attackTriggers.size(), 1u);
    ASSERT_EQ(headless.reloadTriggers.size(), 2u);
    EXPECT_GT(headless.reloadTotal, headless.attackTotal);
    // Floats are compared exactly on purpose: both runs take the same steps, so even a small
    // deviation counts.
    EXPECT_EQ(drawn.attackTriggers, headless.attackTriggers);
    EXPECT_EQ(drawn.attackTotal, headless.attackTotal);
    EXPECT_EQ(drawn.attackFrames, headless.attackFrames);
    EXPECT_EQ(drawn.reloadTriggers, headless.reloadTriggers);
    EXPECT_EQ(drawn.reloadTotal, headless.reloadTotal);
    EXPECT_EQ(drawn.reloadFrames, headless.reloadFrames);
    // Checking one run is enough, as the frame counts have just been compared. Reaching 300 would
    // mean the loop stopped at its cap.
    EXPECT_LT(headless.reloadFrames, 300) << "the reload ends";
}

}  // namespace
}  // namespace Korvane::ModelsTests

// The field list is empty because both values are filled in at run time by the callback.
DESCRIBE(Korvane::ModelsTests::DrawnRunDurations, Engine::Component, FIELDS());
