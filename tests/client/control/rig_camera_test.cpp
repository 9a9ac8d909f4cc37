/*
 * Checks the rig camera controller by building it by hand and calling its Step directly, with a
 * fixed time of 0.02 seconds. The fixture makes a real camera with its brain, a virtual camera and
 * the controller, and Start then stores a gyroscope mode, initialises the controller and gives it
 * the owned player to follow. What the controller decides is read from its own accessors and from
 * the virtual camera it steers. The gyroscope settings live in shared preferences, so the tests
 * remove what they stored.
 */
#include "client/control/camera/rig_gameplay_camera_controller.h"
#include "client/ui/items/gyroscope_toggles.h"
#include "controller_fixture.h"
#include "engine/device/preferences.h"
#include "engine/render/camera.h"
#include "engine/render/camera_brain.h"
#include "engine/render/virtual_camera.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <gtest/gtest.h>

namespace rig_camera_test {

using Korvane::GyroscopeInvertEnabledToggle;
using Korvane::GyroscopeMode;
using Korvane::GyroscopEnabledToggle;
using Korvane::CameraRig::RigGameplayCameraController;

TEST(RigCameraPitch, ThePitchIsClampedWithinTheNearestTurn)
{
    struct Case {
        float angle, expected;
    };
    // The limits repeat each full turn: -30 to 70, 330 to 430, -390 to -290. The angle is clamped
    // to the nearest of these ranges. 250 is 80 away from 330 but 180 away from 70, so it becomes
    // 330; 400 lies inside 330 to 430 and stays; -200 is 90 away from -290 and 170 from -30, so it
    // becomes -290.
    for (const Case& c : {Case{250, 330}, Case{80, 70}, Case{-40, -30}, Case{400, 400}, Case{30, 30}, Case{-200, -290}})
        EXPECT_FLOAT_EQ(RigGameplayCameraController::ClampPitch(c.angle, -30.0f, 70.0f), c.expected) << c.angle;
}

/// A rig camera beside the default controller (no shooter controller on its object), following an owned player.
class RigCamera : public controller_fixture::ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        player = SpawnOwned();
        ASSERT_TRUE(player);
        Engine::SceneObject& real = Engine::CreateObject("camera");
        real.AddComponent<Engine::Camera>();
        Engine::CameraBrain& brain = real.AddComponent<Engine::CameraBrain>();
        Engine::VirtualCamera& virtualCamera = Engine::CreateObject("rig").AddComponent<Engine::VirtualCamera>();
        // A value that is neither zero nor a single bit, so the test can tell that the filter is
        // given back whole when the wall spring is switched on again.
        virtualCamera.body.cameraCollisionFilter = 5u;
        virtualCamera.body.cameraDistance = 8.0f;
        rig = Engine::Ref<RigGameplayCameraController>(
            Engine::CreateObject("controller").AddComponent<RigGameplayCameraController>());
        rig->brain = Engine::Ref<Engine::CameraBrain>(brain);
        rig->virtualCamera = Engine::Ref<Engine::VirtualCamera>(virtualCamera);
    }
    void TearDown() override
    {
        // The preferences are shared beyond one fixture, so a mode left here would be seen by
        // whichever test runs next.
        Engine::Preferences::Shared().DeleteKey("GYROSCOPE_ENABLE");
        ControllerTest::TearDown();
    }

    // The mode is stored before Init, which loads the stored settings. As used in these tests, 0
    // is off, 1 is for the scope only and 2 is the full mode. It may be called again on the same
    // rig to change the mode.
    void Start(int gyroscopeMode)
    {
        Engine::Preferences::Shared().SetInt("GYROSCOPE_ENABLE", gyroscopeMode);
        rig->Init();
        rig->Setup(*player);
        rig->SetFollowingEntityTransform(Engine::Ref<Engine::Transform>(player->GetTransform()));
    }

    Engine::Ref<controller_fixture::NetPlayer> player;
    Engine::Ref<RigGameplayCameraController> rig;
};

TEST_F(RigCamera, TheRigFollowsATargetAndZoomsSmoothlyIntoItsRange)
{
    Start(0);
    EXPECT_TRUE(rig->Camera());
    EXPECT_TRUE(rig->EnableWallHitSpring());
    // Switching the spring off writes 0 into the collision filter, so the earlier value has to be
    // remembered by the controller to be restored.
    rig->SetEnableWallHitSpring(false);
    EXPECT_EQ(rig->virtualCamera->body.cameraCollisionFilter, 0u);
    rig->SetEnableWallHitSpring(true);
    EXPECT_EQ(rig->virtualCamera->body.cameraCollisionFilter, 5u) << "the filter captured at set-up";

    // 250 is outside the limits and must read 330 after one step, the same case as in the pitch
    // test above.
    rig->SetPitch(250.0f);
    rig->Step(0.02f);
    ASSERT_TRUE(rig->CameraTarget());
    EXPECT_EQ(rig->virtualCamera->follow, Engine::Ref<Engine::Transform>(rig->CameraTarget()->GetTransform()));
    EXPECT_FLOAT_EQ(rig->Pitch(), 330.0f);
    EXPECT_FLOAT_EQ(rig->Zoom(), rig->zoomMin) << "the zoom starts at 0 and is clamped";
    // Zoom jumps to its limit in the first step, but the distance in use only moves towards it.
    // Fifty steps of 0.02 make one second, after which it must be within 0.05.
    for (int i = 0; i < 50; ++i)
        rig->Step(0.02f);
    EXPECT_NEAR(rig->CurrentZoomDistance(), rig->zoomMin, 0.05f);
}

TEST_F(RigCamera, ScopeOnlyGyroscopeBesideTheDefaultControllerCountsAsNotZoomed)
{
    Start(1);
    EXPECT_TRUE(rig->EnableGyroscopeScopeOnly());
    // There is no shooter controller on the object, so there is nobody to ask about a scope. That
    // must count as not zoomed, and not fail on the empty reference.
    EXPECT_FALSE(rig->Controller());
    rig->Step(0.02f);
    EXPECT_FALSE(rig->GyroscopeWanted());

    Start(2);
    rig->Step(0.02f);
    EXPECT_TRUE(rig->GyroscopeWanted()) << "the full mode needs no zoom";
}

TEST_F(RigCamera, AModeOrInversionPickedInTheSettingsTakesEffectAtOnce)
{
    // Stored before Start, because Init is the moment at which the saved inversion is read.
    Engine::Preferences::Shared().SetInt(GyroscopeInvertEnabledToggle::SAVE_KEY, 1);
    Start(0);
    EXPECT_TRUE(rig->GyroscopeInvertAxis()) << "Init loads the stored inversion";
    rig->Step(0.02f);
    EXPECT_FALSE(rig->GyroscopeWanted());

    // The setters are static and the rig is not told directly; the next Step has to work with the
    // new mode.
    GyroscopEnabledToggle::SetGyroscopeValue(GyroscopeMode::Full);
    GyroscopeInvertEnabledToggle::SetGyroscopeInvertValue(false);
    rig->Step(0.02f);
    EXPECT_TRUE(rig->GyroscopeWanted()) << "no new Init is needed";
    EXPECT_FALSE(rig->GyroscopeInvertAxis());
    // TearDown removes the mode's key, so the inversion's key is removed here.
    Engine::Preferences::Shared().DeleteKey(GyroscopeInvertEnabledToggle::SAVE_KEY);
}

TEST_F(RigCamera, WithNothingToFollowTheStepDoesNothing)
{
    Start(0);
    // An empty reference takes the place of the player's transform. Step must return without
    // making a camera target.
    rig->SetFollowingEntityTransform({});
    rig->Step(0.02f);
    EXPECT_FALSE(rig->CameraTarget());
}

}  // namespace rig_camera_test
