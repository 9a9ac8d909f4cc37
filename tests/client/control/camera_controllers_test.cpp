/*
 * Checks the gameplay, shooter and minimap camera controllers, the stored rotation settings and
 * the authored camera templates. A controller is given a camera template, makes its own camera
 * from it in Init, and passes the transform it follows on to that camera when a frame is stepped,
 * so most checks come after a StepFrame. Rotation modes and speed scales are static and kept in
 * the preferences, so they reach the controllers and widgets without being handed over. Warnings
 * are collected during each test, which lets the tests tell a controller that disabled itself from
 * one that works.
 */
#include "control_fixture.h"

#include "client/control/camera/camera_rotation_speed_scale_setting.h"
#include "client/control/camera/default_gameplay_camera_controller.h"
#include "client/control/camera/default_minimap_camera_controller.h"
#include "client/control/camera/follow_camera_controls.h"
#include "client/control/camera/minimap_rotation_setting.h"
#include "client/control/camera/shooter_gameplay_camera_controller.h"

#include "engine/base/log.h"
#include "engine/base/rotation.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "support/game_content.h"

#include <string>
#include <type_traits>
#include <vector>

namespace camera_controllers_test {

using namespace control_fixture;
using Korvane::MinimapRotationSetting;
using Mode = Korvane::MinimapRotationSetting::ECameraRotationMode;

// Provides a camera template built in code and a list of the warnings logged during the test. The
// template limits the yaw, because the minimap pins its yaw through those limits; a test that
// needs free turning switches the limit off before it makes its controller.
class CameraControllersTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        // The listener captures the fixture, so it must be removed before the fixture goes. The
        // text arrives as a view and is copied into a string, since it is read long after the log
        // call.
        warnings = Engine::Log::AddListener([this](Engine::LogLevel level, std::string_view, std::string_view text) {
            if (level == Engine::LogLevel::Warning)
                warned.emplace_back(text);
        });
        Engine::SceneObject& prefab = Engine::CreateTemplate("Camera Template");
        prefab.AddComponent<Engine::Camera>();
        Korvane::FollowCameraControls& controls = prefab.AddComponent<Korvane::FollowCameraControls>();
        controls.limitYRotation = true;
        controls.startZoomDistance = 20;
        cameraTemplate = Engine::Ref<Korvane::FollowCameraControls>(controls);
    }
    void TearDown() override
    {
        // Removed before the base teardown, so warnings logged from there on are no longer
        // collected.
        Engine::Log::RemoveListener(warnings);
        ControlTest::TearDown();
    }

    // Makes a controller on an object of its own and runs Init, which needs the template set
    // beforehand. Without a template SetData is skipped, which is how the missing-template case is
    // produced. The branch is chosen at compile time because the minimap's SetData takes one
    // argument and the gameplay controllers' takes five, so the other call would not compile.
    template <class T>
    T& MakeController(bool withTemplate)
    {
        T& controller = Engine::CreateObject("Controller").AddComponent<T>();
        if (!withTemplate) {
        } else if constexpr (std::is_same_v<T, Korvane::DefaultMinimapCameraController>) {
            controller.SetData(cameraTemplate);
        } else {
            controller.SetData(cameraTemplate, true, true, false, false);
        }
        controller.Init();
        return controller;
    }

    Engine::Ref<Korvane::FollowCameraControls> cameraTemplate;
    Engine::Log::ListenerId warnings = 0;
    std::vector<std::string> warned;
};

TEST_F(CameraControllersTest, MinimapModesPinTheYawAndKeepItWhileNothingIsFollowed)
{
    Korvane::DefaultMinimapCameraController& minimap = MakeController<Korvane::DefaultMinimapCameraController>(true);
    ASSERT_TRUE(minimap.CameraControls());
    Korvane::FollowCameraControls& camera = *minimap.CameraControls();
    Engine::SceneObject& character = Engine::CreateObject("Character");
    Engine::SceneObject& gameplayCamera = Engine::CreateObject("Gameplay Camera");
    // The pitch of 20 is there to show that only the yaw of 200 is taken over.
    gameplayCamera.GetTransform().SetRotation(Engine::Rotation::Euler(20, 200, 0));

    StepFrame();
    EXPECT_FLOAT_EQ(camera.yRotation, 0) << "nothing stored: locked at yaw 0";

    MinimapRotationSetting::SetCameraRotationMode(Mode::LockRotation);
    MinimapRotationSetting::SetLockYRotation(45);
    // The mouse move would turn a camera that is free to turn; the locked yaw must win over it.
    inject.MouseMoveBy({100, 0});
    StepFrame();
    EXPECT_FLOAT_EQ(camera.yRotation, 45) << "locked whatever the input";

    // Following the character before any binding keeps the yaw of the frame before (not a read through none).
    MinimapRotationSetting::SetCameraRotationMode(Mode::FollowCharacterRotation);
    StepFrame();
    EXPECT_FLOAT_EQ(camera.yRotation, 45);
    // From here on the mode set earlier has something to follow, so no second mode change is
    // needed.
    minimap.SetFollowingEntityTransform(Engine::Ref<Engine::Transform>(character.GetTransform()));
    character.GetTransform().SetRotation(Engine::Rotation::Euler(0, 90, 0));
    StepFrame();
    EXPECT_NEAR(camera.yRotation, 90, 1e-3) << "turns with the character in the same frame";
    // The camera's transform is checked besides the yaw value, so the new yaw must be applied in
    // this frame and not in the next one.
    EXPECT_NEAR(camera.CacheCameraTransform()->EulerAngles().y, 90, 1e-3);

    MinimapRotationSetting::SetCameraRotationMode(Mode::FollowGameplayCameraRotation);
    StepFrame();
    EXPECT_NEAR(camera.yRotation, 90, 1e-3) << "no gameplay camera bound yet";
    minimap.SetFollowingGameplayCameraTransform(Engine::Ref<Engine::Transform>(gameplayCamera.GetTransform()));
    StepFrame();
    EXPECT_NEAR(camera.yRotation, 200, 1e-3);
    // The yaw is pinned by making both limits equal, which leaves the camera a single allowed
    // value.
    EXPECT_FLOAT_EQ(camera.minYRotation, camera.maxYRotation);

    Engine::Ref<Korvane::PlayerCharacterEntity> playing = SpawnPlayingCharacter({0, 0, 0});
    // Clears both bindings at once. The mode is still the gameplay camera's, so the next frame
    // meets that mode with nothing bound and has to keep 200.
    minimap.Desetup(*playing);
    EXPECT_FALSE(minimap.FollowingEntityTransform());
    EXPECT_FALSE(minimap.FollowingGameplayCameraTransform());
    StepFrame();
    EXPECT_NEAR(camera.yRotation, 200, 1e-3) << "after Desetup the yaw of the last frame stays";
    MinimapRotationSetting::SetCameraRotationMode(Mode::FollowCharacterRotation);
    StepFrame();
    EXPECT_NEAR(camera.yRotation, 200, 1e-3);
    // A value outside the enum stands for a stored number that matches no mode.
    MinimapRotationSetting::SetCameraRotationMode(static_cast<Mode>(7));
    StepFrame();
    EXPECT_NEAR(camera.yRotation, 200, 1e-3) << "an unknown mode changes nothing";

    // Taken before the destroy, because the camera sits on an object separate from the
    // controller's and has to be seen to end too.
    Engine::Ref<Engine::SceneObject> cameraObject(camera.Owner());
    Engine::Destroy(minimap.Owner());
    StepFrame();
    EXPECT_FALSE(cameraObject) << "the controller's camera ends with it";
    // Other warnings are allowed here; only the one a controller logs when it disables itself
    // would fail the test.
    for (const std::string& text : warned)
        EXPECT_EQ(text.find("disabling"), std::string::npos) << text;
}

TEST_F(CameraControllersTest, MissingTemplatesWarnOnceDisableAndMakeNoCamera)
{
    Korvane::DefaultGameplayCameraController& gameplay =
        MakeController<Korvane::DefaultGameplayCameraController>(false);
    Korvane::DefaultMinimapCameraController& minimap = MakeController<Korvane::DefaultMinimapCameraController>(false);
    // The order is that of creation, gameplay first and minimap second, and the two text checks
    // below depend on it.
    ASSERT_EQ(warned.size(), 2u);
    EXPECT_NE(warned[0].find("`gameplayCameraPrefab` is empty, `DefaultGameplayCameraController` component is "
                             "disabling."),
              std::string::npos);
    EXPECT_NE(warned[1].find("`minimapCameraPrefab` is empty"), std::string::npos);
    EXPECT_FALSE(gameplay.Enabled());
    EXPECT_FALSE(minimap.Enabled());
    EXPECT_FALSE(gameplay.CameraControls());
    EXPECT_FALSE(gameplay.Camera());
    // Without a camera the setter has nowhere to put the value and the getter answers 0, so
    // callers need not check for a camera first.
    gameplay.SetCurrentZoomDistance(4);
    EXPECT_FLOAT_EQ(gameplay.CurrentZoomDistance(), 0);
    // The controllers are disabled by now, so a further frame must not repeat the warnings.
    StepFrame();
    EXPECT_EQ(warned.size(), 2u);
}

// A scene's own main camera steps aside while the rig plays, so that the scene is drawn once and world-anchored
// widgets project through the camera the player looks through; it comes back when the rig goes.
TEST_F(CameraControllersTest, TheRigTakesOverFromTheScenesMainCameraAndGivesItBack)
{
    Engine::SceneObject& overview = Engine::CreateObject("Scene Camera");
    overview.SetTag("MainCamera");
    Engine::Camera& sceneCamera = overview.AddComponent<Engine::Camera>();
    // The tag is put on the template, so that the camera made from it in Init carries it and
    // competes with the scene's camera for being the main one.
    cameraTemplate->Owner().SetTag("MainCamera");
    StepFrame();
    ASSERT_EQ(Engine::Camera::Main().Get(), &sceneCamera);

    Korvane::DefaultGameplayCameraController& gameplay = MakeController<Korvane::DefaultGameplayCameraController>(true);
    StepFrame();
    ASSERT_TRUE(gameplay.Camera());
    // The scene's camera is only disabled, not destroyed, which is what allows it to come back
    // below.
    EXPECT_FALSE(sceneCamera.Enabled());
    EXPECT_EQ(Engine::Camera::Main().Get(), gameplay.Camera().Get());

    Engine::Destroy(gameplay.Owner());
    StepFrame();
    EXPECT_TRUE(sceneCamera.Enabled());
    EXPECT_EQ(Engine::Camera::Main().Get(), &sceneCamera);
}

TEST_F(CameraControllersTest, GameplayControllersForwardToTheirCameraAndTheShooterSetsUpAimAssist)
{
    // With the limit on, the start yaw of 120 taken from the character later on could be clamped.
    cameraTemplate->limitYRotation = false;
    Korvane::ShooterGameplayCameraController& shooter =
        Engine::CreateObject("Shooter").AddComponent<Korvane::ShooterGameplayCameraController>();
    shooter.SetData(cameraTemplate, true, true, false, false);
    shooter.Init();
    ASSERT_TRUE(shooter.CameraControls());
    Korvane::FollowCameraControls& camera = *shooter.CameraControls();
    // Aim assist looks at the player and monster layers together, here as the union of the two
    // layer bits.
    EXPECT_EQ(camera.aimAssistLayerMask, instance->playerLayer.Mask() | instance->monsterLayer.Mask());
    EXPECT_TRUE(camera.AimAssistAvoidanceListener());
    shooter.SetAimAssistBuilding(true);
    EXPECT_EQ(camera.aimAssistLayerMask, instance->playerLayer.Mask() | instance->monsterLayer.Mask())
        << "the mask is computed in Init only";

    // Each setter gets a value of its own, so a value forwarded to the wrong field would show up
    // in the checks below.
    shooter.SetCameraFov(40);
    shooter.SetCurrentZoomDistance(3);
    shooter.SetEnableWallHitSpring(true);
    shooter.SetTargetOffset({0.5f, 1.5f, 0});
    shooter.SetEnableAimAssist(true);
    shooter.SetAimAssistRadius(0.75f);
    shooter.SetCameraRotationSpeedScale(0.5f);
    // The value is dropped without a gyroscope control, and the getter falls back to 1, not to the
    // 3 set here.
    shooter.SetCameraRotationGyroscopeSpeedScale(3);
    EXPECT_FLOAT_EQ(shooter.Camera()->fieldOfView, 40);
    EXPECT_FLOAT_EQ(camera.zoomDistance, 3);
    EXPECT_TRUE(camera.enableWallHitSpring);
    EXPECT_EQ(camera.targetOffset, glm::vec3(0.5f, 1.5f, 0));
    EXPECT_TRUE(camera.enableAimAssist);
    EXPECT_FLOAT_EQ(camera.aimAssistRadius, 0.75f);
    EXPECT_FLOAT_EQ(camera.rotationSpeedScale, 0.5f);
    EXPECT_FLOAT_EQ(shooter.CameraRotationGyroscopeSpeedScale(), 1) << "no gyroscope control";
    EXPECT_FALSE(shooter.EnableGyroscopeFull());

    Engine::Ref<Korvane::PlayerCharacterEntity> character = SpawnPlayingCharacter({0, 0, 0});
    character->GetTransform().SetRotation(Engine::Rotation::Euler(0, 120, 0));
    // Must come before the first frame: it writes the start yaw, which the camera takes as its yaw
    // when it starts, as the check after the StepFrame shows.
    shooter.Setup(*character);
    EXPECT_NEAR(camera.startYRotation, 120, 1e-3) << "a camera that has not started begins behind the character";
    shooter.SetFollowingEntityTransform(Engine::Ref<Engine::Transform>(character->GetTransform()));
    StepFrame();
    EXPECT_EQ(camera.target, Engine::Ref<Engine::Transform>(character->GetTransform()));
    EXPECT_NEAR(camera.yRotation, 120, 1e-3);

    // A result of true means that the hit is rejected as an aim assist target. The hits are filled
    // in by hand with just a collider, which is enough for the controller to find the entity
    // behind it.
    Engine::RaycastHit ownHit;
    ownHit.collider = Engine::Ref<Engine::Collider>(character->Owner().AddComponent<Engine::SphereCollider>());
    EXPECT_TRUE(shooter.AvoidAimAssist(ownHit)) << "never the controlled character";
    Engine::SceneObject& otherObject = Engine::CreateObject("Other Player");
    otherObject.AddComponent<Engine::NetworkIdentity>();
    Korvane::PlayerCharacterEntity& other = otherObject.AddComponent<Korvane::PlayerCharacterEntity>();
    Engine::RaycastHit otherHit;
    otherHit.collider = Engine::Ref<Engine::Collider>(otherObject.AddComponent<Engine::SphereCollider>());
    // The other player is on an accepted layer type of target but has no health left, so being
    // dead is what this case puts to the test.
    other.SetCurrentHp(0);
    EXPECT_TRUE(shooter.AvoidAimAssist(otherHit)) << "never the dead";
    Engine::SceneObject& wall = Box("Wall", {0, 0, 5}, {1, 1, 1});
    Engine::RaycastHit wallHit;
    wallHit.collider = wall.GetComponent<Engine::Collider>();
    EXPECT_TRUE(shooter.AvoidAimAssist(wallHit)) << "no game entity";
    EXPECT_TRUE(shooter.AvoidAimAssist(Engine::RaycastHit{})) << "no collider";

    shooter.Desetup(*character);
    EXPECT_FALSE(shooter.PlayerCharacterEntity());
    EXPECT_FALSE(shooter.FollowingEntityTransform());
    // The controller lets go of the transform at once, but the camera's own target is cleared only
    // when a frame passes.
    StepFrame();
    EXPECT_FALSE(camera.target);
}

TEST_F(CameraControllersTest, SpeedScalesAndMinimapChoicesAreCachedAndStoredAcrossRuns)
{
    using Korvane::CameraRotationSpeedScaleSetting;
    // Nothing is stored under this key yet, so the default comes back.
    EXPECT_FLOAT_EQ(CameraRotationSpeedScaleSetting::GetCameraRotationSpeedScaleByKey("3RD_PERSON_CAMERA_SCALE", 1), 1);
    EXPECT_FLOAT_EQ(CameraRotationSpeedScaleSetting::GetCameraRotationSpeedScaleByKey("", 0.3f), 0.3f);

    Engine::SceneObject& widgetObject = Engine::CreateObject("Speed Scale");
    // The object stays inactive until the slider and the button are assigned, since the widget
    // sets them up when it becomes active. Activated earlier, it would find neither.
    widgetObject.SetActive(false);
    Engine::Slider& slider = widgetObject.AddComponent<Engine::Slider>();
    Engine::Button& plus = Engine::CreateObject("Plus").AddComponent<Engine::Button>();
    CameraRotationSpeedScaleSetting& widget = widgetObject.AddComponent<CameraRotationSpeedScaleSetting>();
    widget.slider = Engine::Ref<Engine::Slider>(slider);
    widget.buttonIncrease = Engine::Ref<Engine::Button>(plus);
    widgetObject.SetActive(true);
    EXPECT_FLOAT_EQ(slider.MaxValue(), 4);
    EXPECT_FLOAT_EQ(slider.Value(), 1);

    slider.SetValue(0.5f);
    // Asking with a default of 2 makes sure that the 0.5 comes from the slider change and not from
    // the argument.
    EXPECT_FLOAT_EQ(CameraRotationSpeedScaleSetting::GetCameraRotationSpeedScaleByKey("3RD_PERSON_CAMERA_SCALE", 2),
                    0.5f)
        << "the cached value, whatever the default";
    // Close enough to the top that one press of the button would pass 4, so the result has to be
    // held at the maximum.
    slider.SetValue(3.995f);
    plus.Press();
    EXPECT_FLOAT_EQ(slider.Value(), 4) << "the slider's maximum";

    Engine::SceneObject& lockObject = Engine::CreateObject("Lock 90");
    // Inactive while it is put together, for the same reason as the slider widget above.
    lockObject.SetActive(false);
    Engine::Toggle& toggle = lockObject.AddComponent<Engine::Toggle>();
    MinimapRotationSetting& lock = lockObject.AddComponent<MinimapRotationSetting>();
    lock.cameraRotationMode = Mode::LockRotation;
    lock.lockYRotation = 90;
    lock.toggle = Engine::Ref<Engine::Toggle>(toggle);
    lockObject.SetActive(true);
    StepFrame();
    EXPECT_FALSE(toggle.IsOn()) << "the stored choice is yaw 0";
    // Both stored values now differ from the toggle's choice, the mode here and the yaw of 0 from
    // before, so switching on has to write both.
    MinimapRotationSetting::SetCameraRotationMode(Mode::FollowCharacterRotation);
    toggle.SetIsOn(true);
    EXPECT_EQ(MinimapRotationSetting::CameraRotationMode(), Mode::LockRotation);
    EXPECT_EQ(MinimapRotationSetting::LockYRotation(), 90);
    // Moves the stored yaw away from 90 once more; otherwise the check after switching off would
    // pass even if nothing were written.
    MinimapRotationSetting::SetLockYRotation(10);
    toggle.SetIsOn(false);
    EXPECT_EQ(MinimapRotationSetting::LockYRotation(), 90) << "switching off still stores its choice";

    // A new run reads what was stored.
    Engine::Destroy(widgetObject);
    StepFrame();
    RestartPreferences();
    Engine::Preferences::Shared();
    // 4 is the value the slider was held at after the button press, not the 3.995 set before it.
    EXPECT_FLOAT_EQ(Engine::Preferences::Shared().GetFloat("3RD_PERSON_CAMERA_SCALE"), 4);
    EXPECT_EQ(Engine::Preferences::Shared().GetInt(MinimapRotationSetting::SETTING_LOCK_Y_ROTATION), 90);
    EXPECT_EQ(Engine::Preferences::Shared().GetInt(MinimapRotationSetting::SETTING_CAMERA_ROTATION_MODE), 0);
}

TEST_F(CameraControllersTest, TheAuthoredCameraAndMarkerTemplatesLoad)
{
    Engine::Testing::GameContentCatalog content(SourceRoot());
    for (const char* path : {"templates/control/gameplay_camera.json", "templates/control/shooter_gameplay_camera.json",
                             "templates/control/minimap_camera.json"}) {
        const Engine::SceneObject& loaded = Engine::SceneManager::LoadTemplateFile(path);
        const Engine::Ref<Korvane::FollowCameraControls> controls =
            loaded.GetComponent<Korvane::FollowCameraControls>();
        ASSERT_TRUE(controls) << path;
        EXPECT_TRUE(loaded.GetComponent<Engine::Camera>()) << path;
        // No common bit is allowed: if monsters were obstacles as well as targets, a monster could
        // block the aim assist meant for it.
        EXPECT_EQ(controls->aimAssistObstacleLayerMask & instance->monsterLayer.Mask(), 0u)
            << path << ": a target layer never counts as an obstacle";
    }
    const Engine::SceneObject& minimap =
        Engine::SceneManager::LoadTemplateFile("templates/control/minimap_camera.json");
    EXPECT_TRUE(minimap.GetComponent<Engine::Camera>()->orthographic);
    EXPECT_TRUE(minimap.GetComponent<Korvane::FollowCameraControls>()->limitYRotation);
    const Engine::SceneObject& shooter =
        Engine::SceneManager::LoadTemplateFile("templates/control/shooter_gameplay_camera.json");
    EXPECT_TRUE(shooter.GetComponent<Korvane::FollowCameraControls>()->enableAimAssist);
    // The marker has no camera to look at, so loading without an exception is all that is asked of
    // it.
    EXPECT_NO_THROW(Engine::SceneManager::LoadTemplateFile("templates/control/area_skill_aim_marker.json"));
}

/// The shooter's camera leaves the first-person hands' layer to a camera of its own that draws after it over a
/// cleared depth, so that a wall right in front never cuts the hands or the weapon they hold.
TEST_F(CameraControllersTest, TheHeldViewAloneDrawsTheFirstPersonHandsLayerAfterTheWorld)
{
    Engine::Testing::GameContentCatalog content(SourceRoot());
    const Engine::SceneObject& hands =
        Engine::SceneManager::LoadTemplateFile("templates/characters/survivor/fp_hands_model.json");
    // Turns the layer's index into its bit, as a culling mask holds one bit for each layer. Index
    // 5, for example, would give 32.
    const std::uint32_t handsMask = 1u << hands.Layer();
    ASSERT_NE(hands.Layer(), 0) << "the hands need a layer of their own";
    const Engine::SceneObject& rig =
        Engine::SceneManager::LoadTemplateFile("templates/control/shooter_gameplay_camera.json");
    const Engine::Ref<Engine::Camera> world = rig.GetComponent<Engine::Camera>();
    ASSERT_TRUE(world);
    // The exact complement: each layer is drawn by one of the two cameras and none by both, so a
    // new layer is seen by the world camera without any change here.
    EXPECT_EQ(world->cullingMask, ~handsMask) << "the world camera draws everything else";
    // The second camera is a child of the rig, so it moves and turns with the world camera and
    // needs no code to follow it.
    const Engine::Ref<Engine::Transform> heldObject = rig.GetTransform().Find("HeldView");
    ASSERT_TRUE(heldObject);
    const Engine::Ref<Engine::Camera> held = heldObject->Owner().GetComponent<Engine::Camera>();
    ASSERT_TRUE(held);
    EXPECT_EQ(held->cullingMask, handsMask);
    // Clearing only the depth keeps the world's picture on the screen, while nothing in it can
    // hide the hands drawn next.
    EXPECT_EQ(held->clearFlags, Engine::CameraClear::DepthOnly);
    // Cameras are drawn in rising order of this value. With the order reversed, the world would be
    // drawn over the hands.
    EXPECT_GT(held->depth, world->depth) << "drawn after the world";
    EXPECT_EQ(heldObject->LocalPosition(), glm::vec3(0.0f)) << "seen from the same eye";
}

}  // namespace camera_controllers_test
