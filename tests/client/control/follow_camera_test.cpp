/*
 * Drives follow cameras through simulated frames and checks the pose they end in: turning,
 * zooming, limits, inertia, stored angles, walls, smoothing, aim assist and recoil, plus the
 * pillarbox of a responsive camera. The fixture owns one target, and each test builds its follow
 * cameras through MakeCamera, injects mouse input or moves scene objects, steps frames and then
 * reads the camera's fields and transform. Input has to be injected before the StepFrame that
 * should see it. A default frame lasts 0.02 s, and the expected rates rest on that.
 */
#include "control_fixture.h"

#include "client/control/camera/follow_camera_controls.h"
#include "client/control/camera/responsive_camera.h"

#include "engine/base/rotation.h"
#include "engine/render/camera.h"

namespace follow_camera_test {

using namespace control_fixture;
using Korvane::FollowCameraControls;

class FollowCameraTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        target = &Engine::CreateObject("Target");
    }

    /// A camera following `target`; `configure` sets its fields before it wakes.
    template <class Configure>
    FollowCameraControls& MakeCamera(Configure configure)
    {
        Engine::SceneObject& object = Engine::CreateObject("Gameplay Camera");
        // The object stays inactive while it is put together, so adding the components does not
        // wake them yet. Were it active, the start angles and distances written by `configure`
        // would come after waking.
        object.SetActive(false);
        object.AddComponent<Engine::Camera>();
        FollowCameraControls& camera = object.AddComponent<FollowCameraControls>();
        camera.target = Engine::Ref<Engine::Transform>(target->GetTransform());
        configure(camera);
        object.SetActive(true);
        return camera;
    }
    FollowCameraControls& MakeCamera()
    {
        return MakeCamera([](FollowCameraControls&) {});
    }

    // Reads the transform the camera controls drive, so the result is the final position after
    // wall spring, offset and smoothing, not the pose the fields ask for.
    static glm::vec3 CameraPosition(const FollowCameraControls& camera)
    {
        return camera.CacheCameraTransform()->Position();
    }

    // Not owned and not cleared on destruction: a test that destroys the target must not use this
    // pointer after the next frame.
    Engine::SceneObject* target = nullptr;
};

TEST_F(FollowCameraTest, MouseTurnsAndWheelZoomsOncePerFrameOfInputAndTheCameraSitsAtThatPose)
{
    FollowCameraControls& camera = MakeCamera([](FollowCameraControls& c) {
        c.startXRotation = 20;
        c.startYRotation = 10;
        c.startZoomDistance = 6;
        c.zoomSpeed = 1;
    });
    // The first frame carries no input, so it shows the start values arriving in the live fields
    // unchanged.
    StepFrame();
    EXPECT_FLOAT_EQ(camera.xRotation, 20);
    EXPECT_FLOAT_EQ(camera.yRotation, 10);
    EXPECT_FLOAT_EQ(camera.zoomDistance, 6);

    // 10 pixels right is 1 on "Mouse X", times the rotation speed of 5; 4 pixels up lowers the pitch by 2.
    inject.MouseMoveBy({10, 4});
    // Each wheel unit counts 0.1 times the zoom speed: 2 units at speed 1 add 0.2, which takes the
    // distance from 6 to 6.2.
    inject.Scroll({0, 2});
    StepFrame();
    EXPECT_NEAR(camera.yRotation, 15, 1e-4);
    EXPECT_NEAR(camera.xRotation, 18, 1e-4);
    EXPECT_NEAR(camera.zoomDistance, 6.2f, 1e-4);
    StepFrame();
    EXPECT_NEAR(camera.yRotation, 15, 1e-4) << "without smoothing the turn stops with the input";

    // The pose is worked out independently of the camera: from the target at the origin, go back
    // 6.2 units along the direction that pitch 18 and yaw 15 look in.
    const glm::quat rotation = Engine::Rotation::Euler(18, 15, 0);
    const glm::vec3 expected = glm::vec3(0) - rotation * glm::vec3(0, 0, 1) * 6.2f;
    EXPECT_NEAR(glm::distance(CameraPosition(camera), expected), 0, 1e-3);
    // Two unit vectors with a dot product of 1 point the same way, so this checks the view
    // direction; a roll about it would not show.
    EXPECT_NEAR(glm::dot(camera.CacheCameraTransform()->Forward(), rotation * glm::vec3(0, 0, 1)), 1, 1e-4);

    camera.updateRotation = false;
    inject.MouseMoveBy({10, 0});
    StepFrame();
    EXPECT_NEAR(camera.yRotation, 15, 1e-4) << "rotation input switched off";
}

TEST_F(FollowCameraTest, LimitsClampPitchYawAndZoomAndInertiaDecaysByTheDeacceleration)
{
    FollowCameraControls& camera = MakeCamera([](FollowCameraControls& c) {
        c.limitXRotation = true;
        c.minXRotation = -30;
        c.maxXRotation = 60;
        c.limitZoomDistance = true;
        c.minZoomDistance = 2;
        c.maxZoomDistance = 8;
        c.startZoomDistance = 5;
        c.zoomSpeed = 10;
        // Only the yaw gets inertia; pitch and zoom are meant to stop with their input.
        c.smoothRotateY = true;
    });
    StepFrame();
    inject.MouseMoveBy({0, -200});  // pitch would rise by 100
    inject.Scroll({0, 10});         // distance would rise by 10
    StepFrame();
    // Both inputs overshoot: pitch goes from 0 towards 100 and stops at 60, distance from 5
    // towards 15 and stops at 8.
    EXPECT_FLOAT_EQ(camera.xRotation, 60);
    EXPECT_FLOAT_EQ(camera.zoomDistance, 8);
    EXPECT_FLOAT_EQ(camera.ZoomVelocity(), 0);

    // One frame of 2 on "Mouse X" gives a velocity of 10; at 0.02 s and 10 per second it keeps 80 % each frame.
    inject.MouseMoveBy({20, 0});
    StepFrame();
    // The yaw moves by the whole velocity before the decay is applied: it reaches 10, the velocity
    // drops by 10 * 10 * 0.02 = 2 to 8, and the next frame, without input, adds those 8 for 18.
    EXPECT_NEAR(camera.yRotation, 10, 1e-4);
    EXPECT_NEAR(camera.YRotationVelocity(), 8, 1e-4);
    StepFrame();
    EXPECT_NEAR(camera.yRotation, 18, 1e-4);

    // An angle more than a full turn out is first brought back by 360 and then clamped, so -400
    // gives -40 instead of stopping at -360, and 370 gives 10. The angles 75 and -45 are cut to
    // the nearer limit, and 20 passes through.
    const struct {
        float angle, min, max, expected;
    } clamps[] = {
        {-400, -360, 360, -40}, {75, -30, 60, 60}, {370, -360, 360, 10}, {-45, -30, 60, -30}, {20, 0, 90, 20}};
    for (const auto& c : clamps)
        EXPECT_FLOAT_EQ(FollowCameraControls::ClampAngleBetweenMinAndMax(c.angle, c.min, c.max), c.expected) << c.angle;
}

TEST_F(FollowCameraTest, SavedAnglesAndZoomComeBackInTheNextRun)
{
    // Shared by the first and second camera, so both use the same preference keys and the same
    // start values.
    auto configure = [](FollowCameraControls& c) {
        c.isSaveCamera = true;
        c.savePrefsPrefix = "TEST";
        c.startXRotation = 10;
        c.startZoomDistance = 5;
    };
    FollowCameraControls& first = MakeCamera(configure);
    StepFrame();
    inject.MouseMoveBy({30, 0});
    StepFrame();
    StepFrame();  // a frame stores what the frame before left
    EXPECT_NEAR(first.yRotation, 15, 1e-4);
    // The first camera has to be gone before the stored values are checked, or it would go on
    // storing its own each frame. The step after this line completes the destruction.
    Engine::Destroy(first.Owner());
    StepFrame();
    RestartPreferences();
    // Keys are the prefix followed by the value's name, as in TEST_YRotation.
    EXPECT_NEAR(Engine::Preferences::Shared().GetFloat("TEST_YRotation"), 15, 1e-4);
    EXPECT_NEAR(Engine::Preferences::Shared().GetFloat("TEST_XRotation"), 10, 1e-4);

    FollowCameraControls& second = MakeCamera(configure);
    StepFrame();
    // The yaw is the telling value here: 15 differs from the start yaw of 0, while pitch and
    // distance were left at their start values of 10 and 5.
    EXPECT_NEAR(second.yRotation, 15, 1e-4);
    EXPECT_NEAR(second.xRotation, 10, 1e-4);
    EXPECT_NEAR(second.zoomDistance, 5, 1e-4);

    // Same prefix but isSaveCamera left off, so the stored yaw of 15 is there to be read and must
    // still be ignored.
    FollowCameraControls& unsaved = MakeCamera([](FollowCameraControls& c) { c.savePrefsPrefix = "TEST"; });
    StepFrame();
    EXPECT_FLOAT_EQ(unsaved.yRotation, 0) << "only a saving camera reads the stored values";
}

TEST_F(FollowCameraTest, TheWallSpringKeepsTheCameraInFrontOfAWallBehindTheCharacter)
{
    target->GetTransform().SetPosition({0, 1, 0});
    FollowCameraControls& camera = MakeCamera([](FollowCameraControls& c) {
        c.startZoomDistance = 10;
        c.enableWallHitSpring = true;
    });
    // The wall's face is 2 units behind the look-at point: the 0.5 sphere touches it after 1.5.
    Engine::SceneObject& wall = Box("Wall", {0, 1, -2.5f}, {40, 10, 1});
    StepFrame();
    // The camera stands another 0.5 in front of the point where the sphere touches, at -1 instead
    // of -1.5, which leaves it a full unit from the wall's face.
    EXPECT_NEAR(CameraPosition(camera).z, -1.0f, 1e-3);
    EXPECT_NEAR(CameraPosition(camera).y, 1.0f, 1e-3);

    // Turning round the character the camera never goes through: a half turn finds open space behind.
    for (int i = 0; i < 36; ++i) {
        // 10 pixels turn the camera by 5 degrees, so 36 frames make the half turn of 180. Stepping
        // in small turns checks the poses along the wall as well as the two ends.
        inject.MouseMoveBy({10, 0});
        StepFrame();
        EXPECT_GT(CameraPosition(camera).z, -2.0f + 1e-3f) << "inside or beyond the wall at yaw " << camera.yRotation;
    }
    EXPECT_NEAR(camera.yRotation, 180, 1e-3);
    EXPECT_NEAR(CameraPosition(camera).z, 10, 1e-3);

    Engine::Destroy(wall);
    StepFrame();
    // The yaw goes back to 0 so that the camera again looks along +z and its full distance of 10
    // lies behind the target, through the place where the wall stood.
    camera.yRotation = 0;
    camera.updateRotation = false;
    StepFrame();
    EXPECT_NEAR(CameraPosition(camera).z, -10, 1e-3) << "without the wall the full distance";
    camera.enableWallHitSpring = false;
    // Same place as the first wall, spanning z from -3 to -2. With the spring off the camera
    // passes it and stands at -10.
    Box("Wall Again", {0, 1, -2.5f}, {40, 10, 1});
    StepFrame();
    EXPECT_NEAR(CameraPosition(camera).z, -10, 1e-3) << "the spring is off";
}

TEST_F(FollowCameraTest, ACharacterWithItsBackToAWallKeepsTheCameraOnItsSide)
{
    // The look-at point is closer to the wall than the sphere's radius, as when a character stands against a house
    // and the player turns the camera round to face it: the sphere starts inside the wall.
    struct Case {
        const char* what;
        float faceDistance;
    } cases[] = {
        {"a face 0.3 behind the look-at point", 0.3f}, {"a face 0.05 behind it", 0.05f}, {"a face right at it", 0.0f}};
    for (const Case& c : cases) {
        target->GetTransform().SetPosition({0, 1, 0});
        // Inside the lambda `c` is the camera and hides the Case of the loop, so the case's
        // distance can't be used there.
        FollowCameraControls& camera = MakeCamera([](FollowCameraControls& c) {
            c.startZoomDistance = 3;
            c.enableWallHitSpring = true;
        });
        // The box is 1 deep, so its centre lies half a unit behind the wanted face: for 0.3 the
        // centre is at -0.8 and the wall spans -1.3 to -0.3.
        Engine::SceneObject& wall = Box("Wall", {0, 1, -c.faceDistance - 0.5f}, {40, 10, 1});
        StepFrame();
        EXPECT_GE(CameraPosition(camera).z, -c.faceDistance - 1e-3f) << c.what << ": the camera went into the wall";
        // Wall and camera both go before the next case, and the step completes it; a leftover wall
        // would otherwise block the following camera too.
        Engine::Destroy(wall);
        Engine::Destroy(camera.Owner());
        StepFrame();
    }
}

TEST_F(FollowCameraTest, AShoulderOffsetTowardAWallBesideTheTargetKeepsTheCameraOnTheTargetsSide)
{
    // The camera looks along +z over the target's right shoulder (+x); a wall stands to the right at these distances
    // from the target, nearer than the offset, as when a character walks along a house wall.
    for (const float faceDistance : {0.3f, 0.6f}) {
        target->GetTransform().SetPosition({0, 1, 0});
        FollowCameraControls& camera = MakeCamera([](FollowCameraControls& c) {
            c.startZoomDistance = 3;
            c.enableWallHitSpring = true;
            // Without the wall the look-at point would be at x = 0.75, past a face at 0.3 or 0.6
            // and inside the box, which is 1 thick.
            c.targetOffset = {0.75f, 0.5f, 0};
        });
        Engine::SceneObject& wall = Box("Side Wall", {faceDistance + 0.5f, 1, 0}, {1, 10, 40});
        StepFrame();
        StepFrame();
        EXPECT_LT(camera.TargetPosition().x, faceDistance) << "the look-at point stays on the near side";
        EXPECT_LT(CameraPosition(camera).x, faceDistance) << "the camera stays on the near side";
        // Guards against the cheap way out of pulling the camera right up to the target: of the 3
        // units asked for, more than 2 must remain behind it.
        EXPECT_LT(CameraPosition(camera).z, -2.0f)
            << "and still stands well behind the target, wall at " << faceDistance;
        Engine::Destroy(wall);
        Engine::Destroy(camera.Owner());
        StepFrame();
    }
}

TEST_F(FollowCameraTest, FollowingSmoothingAspectZoomOffsetAndLostTarget)
{
    FollowCameraControls& camera = MakeCamera([](FollowCameraControls& c) {
        c.smoothFollow = true;
        c.startZoomDistance = 4;
        c.targetOffset = {0, 2, 0};
    });
    StepFrame();
    // Following closes 10 times the frame time of the gap: 1/60 s covers a sixth of the 6 units,
    // which is 1, and 0.1 s covers all of it. The height is 2 throughout because it comes from the
    // offset alone.
    target->GetTransform().SetPosition({6, 0, 0});
    StepFrame(1.0f / 60.0f);
    EXPECT_NEAR(camera.TargetPosition().x, 1.0f, 1e-3) << "a sixth of the way at 60 frames per second";
    EXPECT_NEAR(camera.TargetPosition().y, 2.0f, 1e-3);
    StepFrame(0.1f);
    EXPECT_NEAR(camera.TargetPosition().x, 6.0f, 1e-3) << "a frame of 0.1 s or more snaps";

    // From here on `target` must not be used; the camera has to live on the last point it
    // followed.
    Engine::Destroy(*target);
    StepFrame();
    EXPECT_NEAR(camera.TargetPosition().x, 6.0f, 1e-3) << "the last followed point stays";
    EXPECT_NEAR(glm::distance(CameraPosition(camera), camera.TargetPosition()), 4.0f, 1e-3);

    Engine::Camera& view = *camera.CacheCamera();
    camera.zoomByAspectRatio = true;
    // The aspect ratio replaces the zoom distance outright, so the start value of 4 appears in
    // none of the expected numbers. 4:3 and 20:9 share 5.5, while 5:4 gets 7.
    const struct {
        float aspect, expected;
    } aspects[] = {{16.0f / 9.0f, 0.0001f}, {4.0f / 3.0f, 5.5f}, {2400.0f / 1080.0f, 5.5f}, {1.25f, 7.0f}};
    for (const auto& a : aspects) {
        view.aspect = a.aspect;
        StepFrame();
        EXPECT_FLOAT_EQ(camera.zoomDistance, a.expected) << a.aspect;
    }
}

TEST_F(FollowCameraTest, AimAssistTurnsTowardATargetButNotPastAnObstacleOrNearTheCharacter)
{
    constexpr int monsterLayer = 18;
    FollowCameraControls& camera = MakeCamera([](FollowCameraControls& c) {
        c.startZoomDistance = 4;
        c.aimAssistRadius = 1;
        c.aimAssistDistance = 20;
        // Monsters only, as the shooter's camera controller sets it: the walls are obstacles, not targets.
        c.aimAssistLayerMask = 1u << monsterLayer;
        // Bit 0 stands for layer 0, the layer the wall below is put on.
        c.aimAssistObstacleLayerMask = 1u;
    });
    StepFrame();  // the camera is now at (0, 0, -4) looking along +z
    // The box starts at x = 0.5, so a sweep of radius 1 along the z axis meets it although a thin
    // ray straight ahead would miss.
    Engine::SceneObject& monster = Box("Monster", {1, 0, 6}, {1, 1, 1}, monsterLayer);
    camera.enableAimAssist = true;
    StepFrame();
    EXPECT_GT(camera.yRotation, 0.0f) << "turned toward the monster to the right";
    // One frame may turn by 10 * 0.02 = 0.2 degrees at the most.
    EXPECT_LE(camera.yRotation, 10.0f * 0.02f + 1e-4f) << "by at most the assist speed";
    EXPECT_EQ(camera.AimAssistCastHit().collider->Owner().Name(), "Monster");

    camera.yRotation = 0;
    camera.updateRotation = false;
    // Stands between the camera at z = -4 and the monster at z = 6, across the whole width of the
    // sweep.
    Engine::SceneObject& wall = Box("Wall", {0, 0, 2}, {4, 4, 0.2f}, 0);
    StepFrame();
    StepFrame();
    EXPECT_FLOAT_EQ(camera.yRotation, 0.0f) << "an obstacle nearer than the monster ends assist";

    Engine::Destroy(wall);
    monster.GetTransform().SetPosition({0.5f, 0, 1.5f});
    // Makes the moved box known to physics before the next frame casts against it; otherwise the
    // cast could still meet it at its former place.
    Engine::Physics::SyncTransforms();
    StepFrame();
    EXPECT_FLOAT_EQ(camera.yRotation, 0.0f) << "a hit within 3 units of the character is ignored";
}

TEST_F(FollowCameraTest, RecoilTiltsThePitchThenReturnsAndResponsiveCameraPillarboxes)
{
    FollowCameraControls& camera = MakeCamera([](FollowCameraControls& c) { c.startZoomDistance = 4; });
    StepFrame();
    camera.Recoil(2, 0, 0);
    float highest = 0;
    for (int i = 0; i < 30; ++i) {
        StepFrame();
        // Angles are taken as reported, without folding, so a pitch dipping just below zero during
        // these 30 frames would read near 360 and break the upper bound of 2.
        highest = std::max(highest, camera.CacheCameraTransform()->EulerAngles().x);
    }
    EXPECT_GT(highest, 0.3f);
    EXPECT_LE(highest, 2.0f);
    // 400 frames are 8 s, ample time for the tilt to die away.
    StepFrames(400);
    const float pitch = camera.CacheCameraTransform()->EulerAngles().x;
    // A tiny negative pitch is reported just under 360, so it is folded first: 359.995 becomes
    // -0.005 and lies within the tolerance.
    EXPECT_NEAR(pitch > 180 ? pitch - 360 : pitch, 0, 0.01f);

    Engine::SceneObject& object = Engine::CreateObject("Letterboxed");
    Engine::Camera& view = object.AddComponent<Engine::Camera>();
    object.AddComponent<Korvane::ResponsiveCamera>().targetWidth = 4;
    object.GetComponent<Korvane::ResponsiveCamera>()->targetHeight = 3;
    StepFrame();
    const glm::ivec2 screen = view.View().TargetSize();
    // The numbers below hold for a 16:9 screen only: 4/3 divided by 16/9 is 0.75 of the width, and
    // the remaining 0.25 is split into 0.125 on either side. On another screen shape the test
    // stops here.
    ASSERT_NEAR(static_cast<float>(screen.x) / static_cast<float>(screen.y), 16.0f / 9.0f, 1e-3);
    EXPECT_NEAR(view.rect.width, 0.75f, 1e-4);
    EXPECT_NEAR(view.rect.x, 0.125f, 1e-4);
    EXPECT_FLOAT_EQ(view.rect.height, 1.0f);
}

}  // namespace follow_camera_test
