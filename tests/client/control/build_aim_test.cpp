/*
 * Drives the pointer build aim and the shooter build aim through simulated input and checks where
 * the building preview lands, how it is turned and whether it may be built. A test moves the
 * pointer over a world point, lets a frame pass so that the input is read, and then runs an aim
 * step, which creates the preview or moves the existing one. The controller holds that preview
 * until the aim is cancelled or the build is confirmed. The tests also cover rounding at half
 * steps, steps of zero, sockets, blocking panels and a missing controller.
 */
#include "control_fixture.h"

#include "client/control/aim/build_aim_common.h"
#include "client/control/aim/default_build_aim_controller.h"
#include "client/control/aim/shooter_build_aim_controller.h"
#include "client/control/camera/default_gameplay_camera_controller.h"
#include "client/control/camera/follow_camera_controls.h"
#include "client/ui/scenes/ui_block_controller.h"

#include "engine/render/camera.h"
#include "game/data/items/player_aim_controls.h"
#include "game/world/activatable_objects.h"
#include "game/world/building_area.h"
#include "game/world/building_entity.h"

#include <cmath>

namespace build_aim_test {

using namespace control_fixture;
using Korvane::BuildingEntity;

bool IsFinite(glm::vec3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// A playing character at the origin on a wide ground, and a controller looking straight down on it from 10 units
/// with the default build aim (pointer aiming, as on a desktop).
class BuildAimTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        Engine::Input::SetScreenSize({1280, 720});
        // Centred at -0.5 and 1 high, the ground has its top at y 0, which is why the tests expect
        // previews on it at height 0.
        Box("Ground", {0, -0.5f, 0}, {100, 1, 100});
        character = SpawnPlayingCharacter({0, 0, 0});

        Engine::SceneObject& cameraTemplate = Engine::CreateTemplate("Top Camera");
        cameraTemplate.AddComponent<Engine::Camera>();
        Korvane::FollowCameraControls& controls = cameraTemplate.AddComponent<Korvane::FollowCameraControls>();
        controls.startXRotation = 90;
        controls.startZoomDistance = 10;
        // With turning and zooming off, the pointer moves of the tests do not change the view that
        // PointAt projects through.
        controls.updateRotation = false;
        controls.updateZoom = false;

        Engine::SceneObject& controllerObject = Engine::CreateObject("Controller");
        controller = Engine::Ref<TestPlayerController>(controllerObject.AddComponent<TestPlayerController>());
        camera = Engine::Ref<Korvane::DefaultGameplayCameraController>(
            controllerObject.AddComponent<Korvane::DefaultGameplayCameraController>());
        camera->SetData(Engine::Ref<Korvane::FollowCameraControls>(controls), true, true, true, true);
        camera->Init();
        camera->SetFollowingEntityTransform(Engine::Ref<Engine::Transform>(character->GetTransform()));
        aim = Engine::Ref<Korvane::DefaultBuildAimController>(
            controllerObject.AddComponent<Korvane::DefaultBuildAimController>());
        aim->Init();
        controller->SetBuildAimController(aim.As<Korvane::IBuildAimController>());

        Engine::SceneObject& buildingTemplate = Engine::CreateTemplate("Crate");
        buildingTemplate.AddComponent<Engine::NetworkIdentity>();
        Engine::BoxCollider& box = buildingTemplate.AddComponent<Engine::BoxCollider>();
        box.SetCenter({0, 0.5f, 0});
        // A plain pointer into the template, not to the preview. Changing it affects the previews
        // made later, so a test that edits it drops the current preview first.
        building = &buildingTemplate.AddComponent<BuildingEntity>();
        building->canBuildOnAnySurface = true;
        // Compared with the type of a building area: the socket test relies on "Floor" being
        // accepted here.
        building->buildingTypes = {"Floor"};
        StepFrame();
    }

    /// Moves the pointer over a world point and runs a frame, so that the input reads it.
    void PointAt(glm::vec3 world)
    {
        const glm::vec3 screen = camera->Camera()->WorldToScreenPoint(world);
        inject.MouseMove({screen.x, screen.y});
        StepFrame();
    }
    // Goes through the shared entry point instead of calling the controller, so it also covers the
    // case where no controller is left. PointAt has to come first when a new pointer position is
    // wanted.
    Korvane::AimPosition Aim() { return Korvane::PlayerAimControls::UpdateBuildAim({0, 0}, *building); }
    Engine::Ref<BuildingEntity> Preview() const { return controller->ConstructingBuildingEntity(); }

    Engine::Ref<Korvane::PlayerCharacterEntity> character;
    Engine::Ref<TestPlayerController> controller;
    Engine::Ref<Korvane::DefaultGameplayCameraController> camera;
    Engine::Ref<Korvane::DefaultBuildAimController> aim;
    BuildingEntity* building = nullptr;
};

TEST_F(BuildAimTest, ThePreviewFollowsThePointerOntoTheGridAndIsValidOnlyWithinBuildDistance)
{
    // The grid size is left at its default, which the results show to be 4: x 2.7 / 4 = 0.675
    // rounds to 1 and gives 4, while z 1.2 / 4 = 0.3 rounds to 0.
    aim->buildGridSnap = true;
    PointAt({2.7f, 0, 1.2f});
    const Korvane::AimPosition aimed = Aim();
    ASSERT_TRUE(Preview()) << "the first aim step makes the preview";
    EXPECT_EQ(aimed.type, Korvane::AimPositionType::Position);
    EXPECT_NEAR(glm::distance(aimed.position, glm::vec3(4, 0, 0)), 0, 1e-3);
    EXPECT_NEAR(glm::distance(Preview()->Position(), glm::vec3(4, 0, 0)), 0, 1e-3);
    EXPECT_TRUE(Preview()->HitSurface);
    EXPECT_NEAR(Preview()->HitSurfaceNormal.y, 1, 1e-4);
    EXPECT_FALSE(Preview()->BuildingArea);
    EXPECT_TRUE(Preview()->CanBuild());
    EXPECT_NE(Preview()->Owner().Name().find("(Constructing)"), std::string::npos);

    PointAt({6.1f, 0, -1.5f});
    Aim();
    // 6.1 / 4 = 1.525 rounds to 2 and gives 8. The preview still moves there although it is out of
    // reach; only CanBuild turns false.
    EXPECT_NEAR(glm::distance(Preview()->Position(), glm::vec3(8, 0, 0)), 0, 1e-3);
    EXPECT_FALSE(Preview()->CanBuild()) << "8 units away with a build distance of 5";

    aim->buildGridSnap = false;
    PointAt({1.5f, 0, 2.5f});
    Aim();
    EXPECT_NEAR(glm::distance(Preview()->Position(), glm::vec3(1.5f, 0, 2.5f)), 0, 1e-2);

    // Halves go to the even multiple: 6 / 4 = 1.5 gives 2 and so 8, 10 / 4 = 2.5 also gives 2 and
    // so 8, and -2 / 4 = -0.5 gives 0. The height of 3 is not snapped.
    const struct {
        glm::vec3 in, out;
    } grid[] = {{{6, 3, 0}, {8, 3, 0}}, {{10, 0, 0}, {8, 0, 0}}, {{-6, 0, 2}, {-8, 0, 0}}, {{1.9f, 0, -2}, {0, 0, 0}}};
    aim->buildGridSnap = true;
    for (const auto& g : grid)
        EXPECT_EQ(aim->GetBuildingPlacePosition(g.in), g.out) << g.in.x << " " << g.in.z;
    // Offsets are added after snapping, and to the height too: (6, 3, 0) snaps to (8, 3, 0) and
    // ends at (8.5, 4, 0.5).
    aim->buildGridOffsets = {0.5f, 1, 0.5f};
    EXPECT_EQ(aim->GetBuildingPlacePosition({6, 3, 0}), glm::vec3(8.5f, 4, 0.5f));
}

TEST_F(BuildAimTest, StepsOfZeroDoNotSnapSoNoPoseBecomesNaN)
{
    aim->buildGridSnap = true;
    // Dividing by a step of 0 gives infinity, and multiplying that by 0 again gives NaN, which
    // would spread into the pose. Snapping therefore has to leave the value alone.
    aim->buildGridSize = 0;
    aim->buildRotationSnap = true;
    aim->buildRotateAngle = 0;
    PointAt({1.3f, 0, 0.7f});
    // The rotate button is pressed as well, so that the zero rotation step is really used; the yaw
    // must stay 0.
    inject.KeyDown(Engine::KeyCode::E);
    StepFrame();
    Aim();
    ASSERT_TRUE(Preview());
    EXPECT_TRUE(IsFinite(Preview()->Position()));
    EXPECT_TRUE(IsFinite(Preview()->GetTransform().EulerAngles()));
    EXPECT_TRUE(std::isfinite(Preview()->BuildYRotation));
    EXPECT_NEAR(glm::distance(Preview()->Position(), glm::vec3(1.3f, 0, 0.7f)), 0, 1e-2) << "no grid: as pointed";
    EXPECT_FLOAT_EQ(Preview()->BuildYRotation, 0);
    EXPECT_TRUE(Preview()->CanBuild());
    inject.KeyUp(Engine::KeyCode::E);

    // Halves go to the even multiple here too: 22.5 / 45 = 0.5 gives 0, 67.5 / 45 = 1.5 gives 90.
    // A step of 0 or NaN returns the value unchanged.
    const struct {
        float value, step, snapped;
    } snaps[] = {{22.5f, 45, 0}, {67.5f, 45, 90}, {-22.5f, 45, 0}, {-67.5f, 45, -90}, {30, 45, 45},
                 {30, 0, 30},    {6, 4, 8},       {10, 4, 8},      {-6, 4, -8},       {7, std::nanf(""), 7}};
    for (const auto& s : snaps)
        EXPECT_FLOAT_EQ(Korvane::BuildAimCommon::SnapToStep(s.value, s.step), s.snapped) << s.value << " " << s.step;
}

TEST_F(BuildAimTest, RotateButtonsTurnByStepsOrBySpeedAndTheYawIsKeptForTheSamePreview)
{
    aim->buildRotationSnap = true;
    PointAt({1, 0, 1});
    inject.KeyDown(Engine::KeyCode::E);
    StepFrame();
    Aim();
    EXPECT_FLOAT_EQ(Preview()->BuildYRotation, 45);
    EXPECT_NEAR(Preview()->GetTransform().EulerAngles().y, 45, 1e-3);
    // E is still held in this second frame, but a snapped turn counts the press and not the
    // holding, so the yaw stays at 45.
    StepFrame();
    Aim();
    EXPECT_FLOAT_EQ(Preview()->BuildYRotation, 45) << "one step per press";
    inject.KeyUp(Engine::KeyCode::E);
    // Q turns the other way by the same step: 45 - 45 = 0.
    inject.KeyDown(Engine::KeyCode::Q);
    StepFrame();
    Aim();
    inject.KeyUp(Engine::KeyCode::Q);
    EXPECT_FLOAT_EQ(Preview()->BuildYRotation, 0);

    aim->buildRotationSnap = false;
    inject.KeyDown(Engine::KeyCode::Q);
    // The turn is applied in the aim step, so each frame needs its own Aim: 5 frames of 0.02 s at
    // 200 degrees a second take the yaw from 0 to -20, not to 340.
    for (int i = 0; i < 5; ++i) {
        StepFrame(0.02);
        Aim();
    }
    EXPECT_NEAR(Preview()->BuildYRotation, -20, 1e-3) << "200 degrees a second for 0.1 s, never wrapped";
}

TEST_F(BuildAimTest, SocketsOfAcceptedTypesWinAndUnhittableObjectsArePassedOver)
{
    // Centred at 0.25 and 0.5 high, the socket has its top at 0.5, so the preview's height tells
    // whether it stands on the socket or on the ground.
    Engine::SceneObject& socket = Box("Floor Socket", {0, 0.25f, 3}, {2, 0.5f, 2});
    socket.AddComponent<Korvane::BuildingArea>().buildingType = "Floor";
    Engine::SceneObject& ghost = Box("Ghost", {-3, 0.5f, 0}, {1, 1, 1});
    ghost.AddComponent<Korvane::UnHittable>();

    PointAt({0.2f, 0.5f, 3.1f});
    Aim();
    ASSERT_TRUE(Preview());
    EXPECT_EQ(Preview()->BuildingArea, socket.GetComponent<Korvane::BuildingArea>());
    EXPECT_TRUE(Preview()->HitSurface);
    EXPECT_NEAR(Preview()->Position().y, 0.5f, 1e-3) << "on the socket's top";
    EXPECT_TRUE(Preview()->CanBuild());

    building->buildingTypes = {"Wall"};
    // The current preview was made while "Floor" was still accepted. Cancelling drops it, so that
    // the next Aim makes one from the changed template.
    aim->FinishAimControls(true);
    EXPECT_FALSE(Preview()) << "a cancelled aim drops the preview";
    StepFrame();
    Aim();
    EXPECT_FALSE(Preview()->BuildingArea) << "a socket of another type is a plain surface";
    EXPECT_TRUE(Preview()->HitSurface);

    // The box reaches up to y 1, so a preview resting on it would stand at 1 and not at 0.
    PointAt({-3, 0, 0});  // the pointer ray passes through the unhittable box first
    Aim();
    EXPECT_NEAR(Preview()->Position().y, 0, 1e-3) << "through the unhittable box onto the ground";
    EXPECT_NEAR(Preview()->Position().x, -3, 1e-2);
}

TEST_F(BuildAimTest, AnOpenBlockingPanelFreezesThePreview)
{
    PointAt({1, 0, 1});
    Aim();
    ASSERT_TRUE(Preview());
    const glm::vec3 placed = Preview()->Position();
    Engine::SceneObject& panel = Engine::CreateObject("Panel");
    panel.AddComponent<Korvane::UIBlockController>();
    // The pointer moves while the panel is open. After the panel closes, the test aims again
    // without another move, so the last position must have been kept by the input.
    PointAt({-2, 0, 2});
    Aim();
    EXPECT_EQ(Preview()->Position(), placed) << "the preview keeps its place and its placement";
    EXPECT_TRUE(Preview()->HitSurface);
    panel.SetActive(false);
    Aim();
    EXPECT_NEAR(glm::distance(Preview()->Position(), glm::vec3(-2, 0, 2)), 0, 1e-2);
}

TEST_F(BuildAimTest, AFinishWithoutCancelKeepsThePreviewUntilTheControllerConfirmsIt)
{
    PointAt({1, 0, 1});
    Aim();
    Korvane::PlayerAimControls::FinishBuildAim(false);
    ASSERT_TRUE(Preview());
    // Keeps hold of the object itself, because the controller's reference is emptied by the
    // confirm. That happens at once, while the object is checked for being gone only after the
    // next frame.
    const Engine::Ref<Engine::SceneObject> previewObject(Preview()->Owner());
    controller->ConfirmBuild();
    EXPECT_FALSE(Preview());
    StepFrame();
    EXPECT_FALSE(previewObject);

    Engine::Destroy(controller->Owner());
    StepFrame();
    const Korvane::AimPosition none = Aim();
    EXPECT_EQ(none.type, Korvane::AimPositionType::None) << "no controller, no aim";
}

TEST_F(BuildAimTest, TheShooterAimsAlongTheCentreRayWithinReachAndIgnoresWhatIsBehind)
{
    Engine::SceneObject& object = Engine::CreateObject("Shooter Controller");
    TestPlayerController& shooterController = object.AddComponent<TestPlayerController>();
    Korvane::ShooterBuildAimController& shooter = object.AddComponent<Korvane::ShooterBuildAimController>();
    shooter.Init();
    // Init finds the controller on the same object, so the controller component has to be added
    // before it is called.
    EXPECT_EQ(shooter.Controller(), Engine::Ref<Korvane::BasePlayerCharacterController>(shooterController));

    // From behind and above the character, looking ahead and down; the ray reaches far beyond the build distance.
    const glm::vec3 origin(0, 2, -3);
    // The ray falls 0.05 for each unit ahead, so from a height of 2 it would meet the ground only
    // 40 units on, at z 37.
    const glm::vec3 forward = glm::normalize(glm::vec3(0, -0.05f, 1));
    shooter.UpdateCameraLookData(Engine::Ray{origin, forward}, 3, forward, {1, 0, 0});
    // Called directly, because the fixture's own controller is in the scene as well and the static
    // entry point does not name which one is meant.
    shooter.UpdateAimControls({0, 0}, *building);
    ASSERT_TRUE(shooterController.ConstructingBuildingEntity());
    // This reference is good only until the cancel at the end, which drops the preview.
    BuildingEntity& preview = *shooterController.ConstructingBuildingEntity();
    const glm::vec3 aimed = shooter.AimTargetPosition();
    // The character stands at the origin, so the length of the aim point is its distance from the
    // character: 5 - 0.1 = 4.9.
    EXPECT_LE(glm::length(aimed), 4.9f + 1e-3f) << "pulled back onto the build distance less 0.1";
    EXPECT_GT(aimed.z, 4.0f) << "straight ahead, dropped onto the ground below the pulled-back point";
    EXPECT_TRUE(preview.HitSurface) << "the ray down from the aim point found the ground";
    EXPECT_NEAR(preview.Position().y, 0, 1e-3);
    EXPECT_TRUE(IsFinite(preview.GetTransform().EulerAngles()));

    // Looking along +z, a point exactly to the side still counts as in front, one at 135 degrees
    // does not, and the character's own position, which has no direction, does.
    const struct {
        glm::vec3 position;
        bool inFront;
    } fronts[] = {{{0, 0, 5}, true}, {{5, 0, 0}, true}, {{0, 0, -5}, false}, {{4, 0, -4}, false}, {{0, 0, 0}, true}};
    for (const auto& f : fronts)
        EXPECT_EQ(shooter.IsInFront(f.position), f.inFront) << f.position.x << " " << f.position.z;

    // An aim point that is the ray's own origin (the camera right at the reach, looking away from the character):
    // the placement of the frame before is not kept, so the ground is looked for below the point.
    const glm::vec3 up(0, 1, 0);
    // The origin is 4.9 above the character, exactly at the reach, so the upward ray has no length
    // left and the aim point falls on its origin.
    shooter.UpdateCameraLookData(Engine::Ray{{0, 4.9f, 0}, up}, 4.9f, up, {1, 0, 0});
    shooter.UpdateAimControls({0, 0}, *building);
    EXPECT_TRUE(preview.HitSurface);
    EXPECT_NEAR(preview.Position().y, 0, 1e-3) << "on the ground, not where the camera is";

    shooter.FinishAimControls(true);
    EXPECT_FALSE(shooterController.ConstructingBuildingEntity());
}

}  // namespace build_aim_test
