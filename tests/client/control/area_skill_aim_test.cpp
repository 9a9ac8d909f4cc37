/*
 * Aims an area skill with a simulated pointer or stick and checks the aimed ground position and
 * the life of the marker object that shows it. A skill's aim step goes through the playing
 * character's controller to whichever aim controller is set there, which casts onto the ground,
 * limits the distance and starts loading the marker. The load ends in a later frame, so the tests
 * cover finishing an aim before, during and after it. Each aiming has to be finished, or its
 * marker stays in the scene.
 */
#include "control_fixture.h"

#include "client/control/aim/default_area_skill_aim_controller.h"
#include "client/control/aim/shooter_area_skill_aim_controller.h"

#include "engine/assets/data_asset.h"
#include "engine/base/rotation.h"
#include "engine/device/platform.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "game/data/items/player_aim_controls.h"
#include "game/data/skills/simple_area_attack_skill.h"
#include "support/game_content.h"

#include <string>

namespace area_skill_aim_test {

using namespace control_fixture;

/// A playing character at the origin on the ground, a main camera looking straight down from 20 units, and an area
/// skill of reach 5 whose marker is the art's aim marker model (a file load that finishes in a later frame).
class AreaSkillAimTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        content = std::make_unique<Engine::Testing::GameContentCatalog>(SourceRoot());
        Engine::Input::SetScreenSize({1280, 720});
        // The ground box is 1 unit high and centred at -0.5, so its surface is at y = 0 and aimed
        // points are expected there.
        Box("Ground", {0, -0.5f, 0}, {100, 1, 100});
        character = SpawnPlayingCharacter({0, 0, 0});
        Engine::SceneObject& cameraObject = Engine::CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.GetTransform().SetPositionAndRotation({0, 20, 0}, Engine::Rotation::Euler(90, 0, 0));
        mainCamera = Engine::Ref<Engine::Camera>(cameraObject.AddComponent<Engine::Camera>());

        skill = Engine::DataAsset::Create<Korvane::SimpleAreaAttackSkill>("area");
        skill->castDistance.baseAmount = 5;
        // The skill uses its own masks only with the override flags set. The value 1 has just bit
        // 0 set, so both detections look at layer 0 alone.
        skill->overrideTargetDetectionLayerMask = true;
        skill->targetDetectionLayerMask = 1;
        skill->overrideGroundDetectionLayerMask = true;
        skill->groundDetectionLayerMask = 1;
        skill->remoteTargetObjectPrefab = Korvane::AssetReferenceGameObject("models/aim_marker.glb");

        Engine::SceneObject& controllerObject = Engine::CreateObject("Controller");
        controller = Engine::Ref<TestPlayerController>(controllerObject.AddComponent<TestPlayerController>());
        aim = Engine::Ref<Korvane::DefaultAreaSkillAimController>(
            controllerObject.AddComponent<Korvane::DefaultAreaSkillAimController>());
        // The controller knows the aim only through its interface, so a test can swap in another
        // kind. The concrete reference is kept to read the aiming state and the marker.
        controller->SetAreaSkillAimController(aim.As<Korvane::IAreaSkillAimController>());
        StepFrame();
    }
    void TearDown() override
    {
        // The skill is let go before the scene, and the content catalog only after it, so the
        // catalog outlives the scene objects that load through it.
        skill = nullptr;
        ControlTest::TearDown();
        content.reset();
    }

    Korvane::AimPosition Aim(glm::vec2 axes = {0, 0})
    {
        // The level travels as std::any, which gives its value back only under the exact type
        // stored, so the integer type is spelled out.
        const std::any level[] = {std::int32_t{1}};
        return skill->UpdateAimControls(axes, level);
    }
    // Converts a world point to a pixel with the main camera, so the camera must already have its
    // final pose. The stepped frame lets the input system take up the move before the next aim.
    void PointAt(glm::vec3 world)
    {
        const glm::vec3 screen = mainCamera->WorldToScreenPoint(world);
        inject.MouseMove({screen.x, screen.y});
        StepFrame();
    }
    /// Marker copies in the scene, whoever holds them.
    static int MarkersInScene()
    {
        int count = 0;
        // Looks for the name anywhere in the object's name, so copies with an addition to the name
        // are counted too.
        for (const Engine::Ref<Engine::SceneObject>& object : Engine::SceneManager::ActiveScene().RootObjects())
            if (object && object->Name().find("aim_marker") != std::string::npos)
                ++count;
        return count;
    }
    /// Frames until the marker file is read and its loads have finished (bounded).
    void StepUntilLoaded()
    {
        for (int i = 0; i < 300 && !content->catalog.IsLoaded("models/aim_marker.glb"); ++i)
            StepFrame();
        ASSERT_TRUE(content->catalog.IsLoaded("models/aim_marker.glb"));
        // The file being loaded is not yet a marker in the scene; the extra frames let the waiting
        // requests finish and hand over their result.
        StepFrames(3);
    }

    std::unique_ptr<Engine::Testing::GameContentCatalog> content;
    Engine::Ref<Korvane::PlayerCharacterEntity> character;
    Engine::Ref<Engine::Camera> mainCamera;
    Engine::Ref<Korvane::SimpleAreaAttackSkill> skill;
    Engine::Ref<TestPlayerController> controller;
    Engine::Ref<Korvane::DefaultAreaSkillAimController> aim;
};

TEST_F(AreaSkillAimTest, ThePointerAimsWithinReachOnTheGroundAndTheMarkerFollowsUntilTheAimEnds)
{
    // The point is 20 units away and the reach is 5, so the direction is kept and the distance
    // cut, giving (5, 0, 0). The later point (1, 0, 2) is about 2.2 units away and stays where it
    // is.
    PointAt({20, 0, 0});
    const Korvane::AimPosition aimed = Aim();
    EXPECT_EQ(aimed.type, Korvane::AimPositionType::Position);
    EXPECT_NEAR(glm::distance(aimed.position, glm::vec3(5, 0, 0)), 0, 1e-2) << "pulled back onto the reach";
    EXPECT_TRUE(aim->IsAiming());
    EXPECT_FALSE(aim->TargetObject()) << "the marker shows once it has loaded";

    StepUntilLoaded();
    ASSERT_TRUE(aim->TargetObject());
    EXPECT_TRUE(aim->TargetObject()->ActiveSelf());
    PointAt({1, 0, 2});
    const Korvane::AimPosition near = Aim();
    EXPECT_NEAR(glm::distance(near.position, glm::vec3(1, 0, 2)), 0, 0.05f);
    EXPECT_NEAR(glm::distance(aim->TargetObject()->GetTransform().Position(), near.position), 0, 1e-4);
    EXPECT_EQ(MarkersInScene(), 1);

    StepFrame();
    EXPECT_TRUE(aim->IsAiming()) << "an aim step in the frame before";
    StepFrame();
    EXPECT_FALSE(aim->IsAiming()) << "two frames after the last aim step";

    skill->FinishAimControls(true);
    // The reference is cleared within the finish call, while the object itself is gone from the
    // scene only after the next frame.
    EXPECT_FALSE(aim->TargetObject());
    StepFrame();
    EXPECT_EQ(MarkersInScene(), 0);

    const Korvane::AimPosition gamepadless = Korvane::PlayerAimControls::UpdateAreaSkillAim({0, 0}, *skill, 1);
    EXPECT_EQ(gamepadless.type, Korvane::AimPositionType::Position) << "the seam reaches the same controller";
    const Korvane::AimPosition noLevel = skill->UpdateAimControls({0, 0}, {});
    EXPECT_EQ(noLevel.type, Korvane::AimPositionType::None) << "no skill level given";
    // The call through PlayerAimControls started a new aiming, which is closed here so that it
    // leaves no marker.
    skill->FinishAimControls(false);
}

TEST_F(AreaSkillAimTest, ALoadThatEndsAfterItsAimingMakesNothing)
{
    PointAt({2, 0, 0});
    Aim();
    // The aim ends while the file is still loading. When the load completes it has to notice this,
    // or it would place a marker that nobody removes.
    skill->FinishAimControls(false);
    StepUntilLoaded();
    EXPECT_FALSE(aim->TargetObject());
    EXPECT_EQ(MarkersInScene(), 0) << "no marker left in the world";
}

TEST_F(AreaSkillAimTest, OverlappingLoadsLeaveOneMarkerWhichTheFinishRemoves)
{
    PointAt({2, 0, 0});
    Aim();
    // This cancels the first aiming but not its load, so two requests end at about the same time.
    // Only the second may make a marker.
    skill->FinishAimControls(true);
    StepFrame();
    Aim();  // a new aiming while the first load is still under way
    StepUntilLoaded();
    ASSERT_TRUE(aim->TargetObject());
    EXPECT_EQ(MarkersInScene(), 1);
    skill->FinishAimControls(false);
    StepFrame();
    EXPECT_EQ(MarkersInScene(), 0);

    Aim();  // the marker is cached now and shows at once
    ASSERT_TRUE(aim->TargetObject());
    // The marker is a root object, as the count above shows, so it does not vanish with the
    // controller's hierarchy; the aim controller has to remove it when it is destroyed.
    Engine::Destroy(controller->Owner());
    StepFrame();
    EXPECT_EQ(MarkersInScene(), 0) << "the marker goes with the controller";
}

TEST_F(AreaSkillAimTest, OnAPhoneTheStickAimsRelativeToTheCameraAtUpToTheReach)
{
    Engine::Platform::SetKind(Engine::PlatformKind::Phone);
    // The camera looks down and ahead along +z: stick right is +x, stick up is +z.
    mainCamera->GetTransform().SetRotation(Engine::Rotation::Euler(60, 0, 0));
    // The stick scales the reach of 5: (0.5, 0) gives 2.5 units. A stick longer than 1 is
    // shortened first, so (3, 4) with length 5 becomes (0.6, 0.8) and lands at (3, 0, 4). The
    // camera's downward tilt is taken out of the direction, otherwise stick up would fall short of
    // 5.
    const struct {
        glm::vec2 axes;
        glm::vec3 expected;
    } sticks[] = {{{0, 0}, {0, 0, 0}}, {{0.5f, 0}, {2.5f, 0, 0}}, {{0, 1}, {0, 0, 5}}, {{3, 4}, {3, 0, 4}}};
    for (const auto& s : sticks) {
        const Korvane::AimPosition aimed = Aim(s.axes);
        EXPECT_NEAR(glm::distance(aimed.position, s.expected), 0, 1e-3) << s.axes.x << " " << s.axes.y;
    }
    skill->FinishAimControls(true);
    // The platform kind is static and would otherwise stay a phone for the tests that follow.
    Engine::Platform::SetKind(Engine::PlatformKind::Desktop);
}

TEST_F(AreaSkillAimTest, TheShooterAimsAtTheScreenCentreWhateverTheMouseDoes)
{
    Korvane::ShooterAreaSkillAimController& shooter =
        controller->Owner().AddComponent<Korvane::ShooterAreaSkillAimController>();
    controller->SetAreaSkillAimController(Engine::Ref<Korvane::IAreaSkillAimController>(shooter));
    // The camera is moved to z -2 so that the ground below the screen centre differs from the
    // character's position at the origin. The mouse is then put elsewhere, at (4, 0, 4), to show
    // that it has no influence.
    mainCamera->GetTransform().SetPositionAndRotation({0, 20, -2}, Engine::Rotation::Euler(90, 0, 0));
    PointAt({4, 0, 4});
    const Korvane::AimPosition aimed = Aim();
    EXPECT_NEAR(glm::distance(aimed.position, glm::vec3(0, 0, -2)), 0, 1e-2) << "below the screen centre";
    skill->FinishAimControls(true);
    EXPECT_FALSE(Korvane::ShooterAreaSkillAimController::IsMobile());
}

}  // namespace area_skill_aim_test
