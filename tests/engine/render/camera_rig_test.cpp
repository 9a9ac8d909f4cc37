/*
 * Checks how a CameraBrain drives a real camera from virtual cameras: which one is live, how its
 * pose follows a target with damping and obstacles, how a switch blends, and how a rig loads from
 * a scene file. The CameraRig tests draw nothing; they set fields, step frames and read back the
 * eye's transform and lens, so a change needs a StepFrame before it can be checked. The last test
 * draws through DrawnScene instead and checks pixels.
 */
#include "drawn_scene.h"
#include "engine/base/rotation.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/render/camera.h"
#include "engine/render/camera_brain.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"
#include "engine/render/virtual_camera.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/scene_test.h"
#include "support/scratch_folder.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace RenderTest {
namespace camera_rig_test {

// Moves its object in LateUpdate, as an animated or physics-driven target would, before the brain looks.
class LateMover : public Engine::Component {
public:
    // Added once per LateUpdate without scaling by frame time, so it is a distance per frame and
    // not a speed.
    glm::vec3 step{0.0f};

protected:
    void LateUpdate() override { GetTransform().SetPosition(GetTransform().Position() + step); }
};

// Compares axis by axis, so the tolerance bounds each coordinate and not the length of the
// difference. A failure is reported with the text in what, and the test carries on.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

}  // namespace camera_rig_test

/// The rig without graphics: the real camera's object takes the pose and lens of the live virtual camera.
class CameraRig : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        Engine::SceneObject& eye = Engine::CreateObject("Main Camera");
        eye.SetTag("MainCamera");
        camera = &eye.AddComponent<Engine::Camera>();
        brain = &eye.AddComponent<Engine::CameraBrain>();
        target = &Engine::CreateObject("Target").GetTransform();
    }

    // The component belongs to the new object, so the returned reference holds only until that
    // object is destroyed.
    Engine::VirtualCamera& AddVirtual(const std::string& name, int priority)
    {
        Engine::SceneObject& object = Engine::CreateObject(name);
        auto& rig = object.AddComponent<Engine::VirtualCamera>();
        rig.priority = priority;
        return rig;
    }

    // Shoulder and arm add up to 1 right and 1 up, so an unturned target at the origin puts the
    // eye at (1, 1, -distance). Zero damping lets it get there in a single StepFrame; a test that
    // wants lag sets its own damping afterwards.
    Engine::VirtualCamera& AddFollower(float distance)
    {
        Engine::VirtualCamera& rig = AddVirtual("Follow", 10);
        rig.follow = *target;
        rig.body.shoulderOffset = {1.0f, 0.5f, 0.0f};
        rig.body.verticalArmLength = 0.5f;
        rig.body.cameraDistance = distance;
        rig.body.damping = glm::vec3(0.0f);
        return rig;
    }

    Engine::Transform& Eye() { return camera->GetTransform(); }

    // Plain pointers into objects that SetUp creates in the scene; the fixture does not own what
    // they point to.
    Engine::Camera* camera = nullptr;
    Engine::CameraBrain* brain = nullptr;
    Engine::Transform* target = nullptr;
};

TEST_F(CameraRig, FollowsTheTargetBehindItsShoulder)
{
    Engine::VirtualCamera& rig = AddFollower(4.0f);
    rig.lens.fieldOfView = 40.0f;
    rig.lens.nearClipPlane = 0.1f;
    rig.lens.farClipPlane = 300.0f;
    struct Case {
        glm::vec3 euler;
        // Scales the sideways shoulder offset by 2 * side - 1: 1 gives the right shoulder at x =
        // 1, 0 the left at x = -1, and 0.5 the middle.
        float side;
        glm::vec3 expected;
    };
    // Shoulder (±1, 0.5, 0) in the heading, the arm 0.5 up, then 4 back along the full rotation.
    const Case cases[] = {
        {{0, 0, 0}, 1.0f, {1.0f, 1.0f, -4.0f}},
        {{0, 0, 0}, 0.0f, {-1.0f, 1.0f, -4.0f}},
        {{0, 0, 0}, 0.5f, {0.0f, 1.0f, -4.0f}},
        {{0, 90, 0}, 1.0f, {-4.0f, 1.0f, -1.0f}},
        {{30, 0, 0}, 1.0f, {1.0f, 0.5f + 0.5f * 0.8660254f + 2.0f, 0.25f - 4.0f * 0.8660254f}},
    };
    // The pitched case tells the steps apart: the shoulder ignores pitch, but the arm and the
    // distance tilt with it, so y = 0.5 + 0.433 + 2 = 2.933 and z = 0.25 - 3.464 = -3.214. At a
    // yaw of 90 degrees right becomes -z and back becomes -x, hence (-4, 1, -1).
    for (const Case& c : cases) {
        rig.body.cameraSide = c.side;
        target->SetPositionAndRotation({0, 0, 0}, Engine::Rotation::Euler(c.euler));
        StepFrame();
        const std::string what =
            "turn " + std::to_string(c.euler.x) + "/" + std::to_string(c.euler.y) + " side " + std::to_string(c.side);
        camera_rig_test::ExpectNear(Eye().Position(), c.expected, 1e-3f, what);
        camera_rig_test::ExpectNear(Eye().Forward(), target->Forward(), 1e-4f, what + ": looks where the target looks");
    }
    EXPECT_EQ(brain->ActiveVirtualCamera().Get(), &rig);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.1f);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 300.0f);

    // A target moved in a late update is followed in the same frame, not one behind.
    target->SetPositionAndRotation({0, 0, 0}, glm::quat(1, 0, 0, 0));
    rig.body.cameraSide = 1.0f;
    target->Owner().AddComponent<camera_rig_test::LateMover>().step = {0.0f, 0.0f, 2.0f};
    StepFrame();
    // The expected place is taken from the target after the frame: the target is at z = 2, so the
    // eye is at z = -2. A brain that looked before the late updates would leave it at -4.
    camera_rig_test::ExpectNear(Eye().Position(), target->Position() + glm::vec3(1.0f, 1.0f, -4.0f), 1e-3f,
                                "same frame");
}

TEST_F(CameraRig, DampingLagsBehindAndThenCatchesUp)
{
    Engine::VirtualCamera& rig = AddFollower(4.0f);
    rig.body.damping = {0.5f, 0.5f, 0.5f};
    // This frame gives the rig a position to lag from. Without it the frame after the move would
    // be the first one, and would snap straight to x = 11.
    StepFrame();
    camera_rig_test::ExpectNear(Eye().Position(), {1.0f, 1.0f, -4.0f}, 1e-3f, "the first frame snaps");
    // A second brain (a minimap's) sees the same cameras; they still move once a frame.
    Engine::CreateObject("Map Eye").AddComponent<Engine::CameraBrain>();
    // With one update per frame the eye reaches x = 5.99 or so in the next step. If each brain
    // advanced the rig, 0.05 s would count twice and x would be about 8.49.
    target->SetPosition({10.0f, 0.0f, 0.0f});
    StepFrame(0.05);
    // Half a second closes all but a thousandth of the lag: after 0.05 s, 1 - 1000^-0.1 of it.
    EXPECT_NEAR(Eye().Position().x, 1.0f + 10.0f * (1.0f - std::pow(1000.0f, -0.1f)), 1e-3f) << "lags behind";
    // 100 frames of 0.02 s make 2 s, four half seconds, so the lag shrinks a thousandfold four
    // times over.
    StepFrames(100, 0.02);
    camera_rig_test::ExpectNear(Eye().Position(), {11.0f, 1.0f, -4.0f}, 1e-2f, "caught up");
}

TEST_F(CameraRig, TheHighestPriorityIsLiveAndASwitchBlends)
{
    Engine::VirtualCamera& a = AddVirtual("A", 10);
    // With no body behaviour the rig's own transform is the pose, so A stands at the origin and B
    // at x = 10.
    a.bodyKind = Engine::CameraBody::None;
    a.lens.fieldOfView = 50.0f;
    Engine::VirtualCamera& b = AddVirtual("B", 5);
    b.bodyKind = Engine::CameraBody::None;
    b.lens.fieldOfView = 70.0f;
    b.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    brain->defaultBlend = 0.5f;
    StepFrame();
    EXPECT_EQ(brain->ActiveVirtualCamera().Get(), &a);
    camera_rig_test::ExpectNear(Eye().Position(), {0, 0, 0}, 1e-5f, "the first live camera is cut to");
    EXPECT_FALSE(brain->IsBlending());

    b.priority = 20;
    // 13 frames of 0.02 s are 0.26 s of the 0.5 s blend. A straight blend would give x near 5.2
    // and a field of view near 60.4; the wide bounds below leave room for an easing curve.
    StepFrames(13, 0.02);
    // The incoming camera counts as the active one while the blend is still running.
    EXPECT_EQ(brain->ActiveVirtualCamera().Get(), &b);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_GT(Eye().Position().x, 2.0f) << "half way through the blend";
    EXPECT_LT(Eye().Position().x, 8.0f);
    EXPECT_GT(camera->fieldOfView, 52.0f) << "the lens blends too";
    EXPECT_LT(camera->fieldOfView, 68.0f);
    // Brings the total to 28 frames, 0.56 s, just past the end of the blend.
    StepFrames(15, 0.02);
    EXPECT_FALSE(brain->IsBlending());
    camera_rig_test::ExpectNear(Eye().Position(), {10, 0, 0}, 1e-4f, "blended over");
    EXPECT_FLOAT_EQ(camera->fieldOfView, 70.0f);

    // Disabling the live one hands back to the other; with no blend time it cuts.
    brain->defaultBlend = 0.0f;
    // B still has priority 20 here, so it loses its place by being disabled and not by being
    // outranked.
    b.SetEnabled(false);
    StepFrame();
    EXPECT_EQ(brain->ActiveVirtualCamera().Get(), &a);
    camera_rig_test::ExpectNear(Eye().Position(), {0, 0, 0}, 1e-5f, "cut back");
    // On equal priority the one enabled last wins.
    b.priority = 10;
    b.SetEnabled(true);
    StepFrame();
    EXPECT_EQ(brain->ActiveVirtualCamera().Get(), &b);
    // The reference b refers to a component of this object and must not be used after this; the
    // check below needs only a.
    Engine::Destroy(b.Owner());
    StepFrames(2, 0.02);
    EXPECT_EQ(brain->ActiveVirtualCamera().Get(), &a) << "a destroyed camera leaves";
}

TEST_F(CameraRig, ObstaclesOnTheFilterPullTheCameraIn)
{
    // A wall across the arm, 3 behind the target, on layer 3.
    Engine::SceneObject& wall = Engine::CreateObject("Wall");
    wall.SetLayer(3);
    wall.GetTransform().SetPosition({1.0f, 1.0f, -3.0f});
    // A thickness of 0.2 puts the face towards the target at z = -2.9, and a camera sphere of
    // radius 0.25 touching it has its centre at -2.65.
    wall.AddComponent<Engine::BoxCollider>().SetSize({6.0f, 6.0f, 0.2f});
    Engine::VirtualCamera& rig = AddFollower(6.0f);
    rig.body.cameraRadius = 0.25f;
    // The target's own body (a pack on its back, in the arm's path, on the same layer) is not in the way.
    target->Owner().SetLayer(3);
    Engine::SceneObject& pack = Engine::CreateObject("Pack");
    pack.GetTransform().SetParent(target, false);
    // Spans z from -1.25 to -0.75, between the target and the wall. Taken for an obstacle it would
    // stop the camera near -0.5 instead of -2.65.
    pack.GetTransform().SetLocalPosition({1.0f, 1.0f, -1.0f});
    pack.SetLayer(3);
    pack.AddComponent<Engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    struct Case {
        std::uint32_t filter;
        float expectedZ;
    };
    const Case cases[] = {
        {Engine::LayerMask::Of(3), -3.0f + 0.1f + 0.25f},
        {Engine::LayerMask::Of(3) | Engine::LayerMask::Of(0), -3.0f + 0.1f + 0.25f},
        {Engine::LayerMask::Of(4), -6.0f},
        {0u, -6.0f},
    };
    // The wall stands through all the cases and only the filter changes: a mask without layer 3,
    // zero included, leaves the camera at its full distance of 6.
    for (const Case& c : cases) {
        rig.body.cameraCollisionFilter = c.filter;
        StepFrame();
        EXPECT_NEAR(Eye().Position().z, c.expectedZ, 2e-2f) << "filter " << c.filter;
        EXPECT_NEAR(Eye().Position().x, 1.0f, 1e-3f) << "pulled in along the arm";
    }
    // Once the wall is gone the camera goes back out.
    rig.body.cameraCollisionFilter = Engine::LayerMask::Of(3);
    // The filter is back on layer 3 before the wall goes. With the last case's 0 the camera would
    // sit at -6 whether or not the wall was there.
    Engine::Destroy(wall);
    StepFrames(2, 0.02);
    EXPECT_NEAR(Eye().Position().z, -6.0f, 1e-3f);
}

TEST_F(CameraRig, IsAuthoredInAScene)
{
    const std::filesystem::path folder = Engine::Testing::ScratchFolder("dravel-rig");
    std::filesystem::create_directories(folder / "scenes");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before LoadScene reads it.
    std::ofstream(folder / "scenes" / "rig.json") << R"({"objects": [
        {"id": "player", "name": "Player", "position": [0, 0, 5]},
        {"name": "Eye", "tag": "MainCamera", "components": [
            {"$type": "Engine.Camera"}, {"$type": "Engine.CameraBrain", "defaultBlend": 0.25}]},
        {"name": "Rig", "components": [{"$type": "Engine.VirtualCamera", "priority": 3,
            "follow": "#player:Engine.Transform", "bodyKind": "ThirdPersonFollow",
            "lens": {"fieldOfView": 45, "nearClipPlane": 0.2, "farClipPlane": 500, "orthographicSize": 4},
            "body": {"shoulderOffset": [0, 0, 0], "verticalArmLength": 1, "cameraSide": 1, "cameraDistance": 3,
                     "damping": [0, 0, 0], "cameraCollisionFilter": 8, "cameraRadius": 0.1}}]}]})";
    // The content directory is the folder above scenes, and the name "rig" stands for
    // scenes/rig.json inside it.
    Engine::SceneManager::SetContentDirectory(folder.string());
    Engine::SceneManager::LoadScene("rig");
    StepFrame();
    const Engine::Ref<Engine::SceneObject> eye = Engine::FindObject("Eye");
    ASSERT_TRUE(eye);
    // From the player at z = 5 the arm goes 1 up and the distance 3 back, with no shoulder offset:
    // (0, 1, 2).
    camera_rig_test::ExpectNear(eye->GetTransform().Position(), {0, 1, 2}, 1e-4f, "authored rig");
    EXPECT_FLOAT_EQ(eye->GetComponent<Engine::Camera>()->fieldOfView, 45.0f);
    const Engine::Ref<Engine::VirtualCamera> rig = Engine::FindObject("Rig")->GetComponent<Engine::VirtualCamera>();
    // A mask and not a layer number: 8 is 1 << 3, which selects layer 3.
    EXPECT_EQ(rig->body.cameraCollisionFilter, 8u);
    EXPECT_EQ(rig->priority, 3);
    std::error_code ignored;
    // This overload reports through the error code instead of throwing, so a folder that can't be
    // removed does not fail the test.
    std::filesystem::remove_all(folder, ignored);
}

// Empty on purpose: it gives the drawing test a suite name of its own on top of DrawnScene, apart
// from the CameraRig set-up.
class CameraRigDrawing : public DrawnScene {};

TEST_F(CameraRigDrawing, TheViewLooksOverTheShoulderAtTheTarget)
{
    auto& brain = camera->Owner().AddComponent<Engine::CameraBrain>();
    Engine::SceneObject& player = Engine::CreateObject("Player");
    auto& body = player.AddComponent<Engine::MeshRenderer>();
    body.mesh = Engine::MeshAsset::Make(Engine::MeshShapes::Cube(1));
    auto red = std::make_shared<Engine::Material>(Engine::Shaders::Unlit);
    red->SetColor({1, 0, 0, 1});
    body.materials = {Engine::MaterialAsset::Wrap(red)};
    // The rig turns with the player, so the cube should appear in the same place as with no turn.
    // An offset applied along world axes would move it.
    player.GetTransform().SetEulerAngles({0, 30, 0});

    auto& rig = Engine::CreateObject("Rig").AddComponent<Engine::VirtualCamera>();
    rig.follow = player.GetTransform();
    rig.body.shoulderOffset = {1, 0, 0};
    rig.body.verticalArmLength = 0;
    rig.body.cameraDistance = 5;
    // The pixel sum below uses half of this angle, so the two must change together. It gives 120 /
    // (5 * 0.577) = 41.6, rounded to 42, and so column 160 - 42 = 118.
    rig.lens.fieldOfView = 60;
    const Engine::Image drawn = Frame("camera_rig_shoulder");
    EXPECT_EQ(brain.ActiveVirtualCamera().Get(), &rig);
    // The target sits one unit left of the view's axis, 5 ahead: 120 / (5 tan 30) pixels to a unit.
    const int left = 160 - static_cast<int>(std::lround(120.0f / (5.0f * std::tan(glm::radians(30.0f)))));
    EXPECT_TRUE(Shows(drawn, left, 120, {1, 0, 0, 1}, 0));
    EXPECT_TRUE(Shows(drawn, 160 + 40, 120, {0, 0, 0, 1}, 0)) << "the right of the view is clear";
}

}  // namespace RenderTest
