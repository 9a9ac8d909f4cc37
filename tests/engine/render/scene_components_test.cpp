/*
 * Runs the scene components without a renderer and checks the state they would hand to one. Scene
 * objects and transforms are changed, StepFrame carries the changes into each component's render
 * instance, and the test reads that instance or asks the component a question. In server mode the
 * frame skips this copy and a query such as WorldBounds makes it instead, so the order of reads
 * matters there. The last test loads a model file from disk and checks a copy made from its
 * template.
 */
#include "engine/device/platform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model_asset.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/render_world.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/transform.h"
#include "support/scene_test.h"

#include <filesystem>

namespace RenderTest {

/// The components with no renderer at all, as on a server: they keep their state and answer queries.
class SceneComponents : public Engine::Testing::SceneTest {};

TEST_F(SceneComponents, FollowTheirTransformsAndOnlyShowWhileActive)
{
    Engine::SceneObject& box = Engine::CreateObject("Box");
    auto& renderer = box.AddComponent<Engine::MeshRenderer>();
    renderer.mesh = Engine::MeshAsset::Make(Engine::MeshShapes::Cube(1));
    box.GetTransform().SetPosition({5, 0, 0});
    StepFrame();
    // Column 3 of the matrix holds the translation.
    EXPECT_NEAR(renderer.Instance().localToWorld[3].x, 5.0f, 1e-5f);
    EXPECT_TRUE(renderer.Instance().enabled);
    EXPECT_NEAR(renderer.WorldBounds().center.x, 5.0f, 1e-5f);

    box.GetTransform().SetPosition({-2, 0, 0});
    StepFrame();
    EXPECT_NEAR(renderer.Instance().localToWorld[3].x, -2.0f, 1e-5f) << "a moved transform is copied again";

    box.SetActive(false);
    // No frame is stepped between SetActive and these checks: switching the object on or off must
    // reach the instance at once, along with fields changed meanwhile.
    EXPECT_FALSE(renderer.Instance().enabled);
    renderer.shadowCastingMode = Engine::ShadowCasting::Off;
    box.SetActive(true);
    EXPECT_EQ(renderer.Instance().shadowCasting, Engine::ShadowCasting::Off) << "fields set while inactive are kept";
}

TEST_F(SceneComponents, OnAServerTheFrameCopiesNothingAndAQueryStillAnswers)
{
    // Sets the platform for this test only. The destructor puts Desktop back on every way out of
    // the test, so later tests don't run as a server.
    struct ServerKind {
        ServerKind() { Engine::Platform::SetKind(Engine::PlatformKind::Server); }
        ~ServerKind() { Engine::Platform::SetKind(Engine::PlatformKind::Desktop); }
    } server;
    Engine::SceneObject& box = Engine::CreateObject("Box");
    auto& renderer = box.AddComponent<Engine::MeshRenderer>();
    renderer.mesh = Engine::MeshAsset::Make(Engine::MeshShapes::Cube(1));
    box.GetTransform().SetPosition({5, 0, 0});
    StepFrame();
    box.GetTransform().SetPosition({-2, 0, 0});
    renderer.shadowCastingMode = Engine::ShadowCasting::Off;
    StepFrame();
    // These two reads must come before WorldBounds: the query itself copies the component, after
    // which the instance would hold the new position and shadow mode.
    EXPECT_NE(renderer.Instance().localToWorld[3].x, -2.0f) << "the frame copied the move";
    EXPECT_NE(renderer.Instance().shadowCasting, Engine::ShadowCasting::Off) << "the frame copied a field";
    EXPECT_NEAR(renderer.WorldBounds().center.x, -2.0f, 1e-5f) << "a query copies its own component";
    // The same field that was stale above is now current, because the query copied the whole
    // component and not just its position.
    EXPECT_EQ(renderer.Instance().shadowCasting, Engine::ShadowCasting::Off);

    Engine::SceneObject& fire = Engine::CreateObject("Fire");
    auto& particles = fire.AddComponent<Engine::ParticleSystem>();
    // Ten steps of 0.05 add up to 0.5 of simulated time, enough for the first particles to appear.
    StepFrames(10, 0.05);
    EXPECT_GT(particles.ParticleCount(), 0) << "particles still step";
}

TEST_F(SceneComponents, MainCameraAnswersWithoutGraphics)
{
    // With no camera in the scene the result is an empty reference, which tests as false.
    EXPECT_FALSE(Engine::Camera::Main());
    Engine::SceneObject& eye = Engine::CreateObject("Eye");
    eye.SetTag("MainCamera");
    auto& camera = eye.AddComponent<Engine::Camera>();
    eye.GetTransform().SetPosition({0, 2, -10});
    // Main finds the tagged camera without a frame being stepped. ASSERT stops the test here if it
    // is empty, before Get is compared.
    ASSERT_TRUE(Engine::Camera::Main());
    EXPECT_EQ(Engine::Camera::Main().Get(), &camera);
    EXPECT_GT(camera.PixelWidth(), 0);
    // The camera sits at (0, 2, -10) with no rotation and looks along +Z, so (0, 2, 0) is straight
    // ahead: the middle of the screen, with the distance 10 in z.
    const glm::vec3 screen = camera.WorldToScreenPoint({0, 2, 0});
    EXPECT_NEAR(screen.x, camera.PixelWidth() * 0.5f, 0.5f);
    EXPECT_NEAR(screen.y, camera.PixelHeight() * 0.5f, 0.5f) << "y up, centred";
    EXPECT_NEAR(screen.z, 10.0f, 1e-3f);
    // Viewport coordinates run from 0 to 1, so (0.5, 0.5) is the centre and its ray points
    // straight along +Z.
    const Engine::Ray ray = camera.ViewportPointToRay({0.5f, 0.5f});
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-4f);
    eye.SetActive(false);
    EXPECT_FALSE(Engine::Camera::Main());
}

TEST_F(SceneComponents, ParticlesPlayOnWakeAndStepInTheFrame)
{
    Engine::SceneObject& fire = Engine::CreateObject("Fire");
    auto& particles = fire.AddComponent<Engine::ParticleSystem>();
    EXPECT_TRUE(particles.IsPlaying()) << "play on awake";
    StepFrames(10, 0.05);
    EXPECT_GT(particles.ParticleCount(), 0);
    // Particles exist at this point, so IsAlive can only turn false at once if Stop(true) removes
    // them as well as ending emission.
    particles.Stop(true);
    EXPECT_FALSE(particles.IsAlive());
}

TEST_F(SceneComponents, AModelInstantiatesWithItsBonesWired)
{
    // The link /proc/self/exe leads to the running test program on Linux, so the art is found from
    // any working directory. Two parent steps leave the program's own directory: /x/bin/test gives
    // /x/art.
    const auto art = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "art";
    std::unique_ptr<Engine::ModelAsset> model =
        Engine::ModelAsset::Load((art / "models" / "survivor.glb").string(), "survivor");
    const Engine::SceneObject& source = model->TemplateObject();
    EXPECT_TRUE(source.IsTemplate());
    Engine::SceneObject& copy = Engine::Instantiate(source);
    const auto skinned = copy.GetComponentsInChildren<Engine::SkinnedMeshRenderer>();
    // Both ASSERTs guard what follows, since front() on an empty vector is undefined.
    ASSERT_FALSE(skinned.empty());
    const Engine::SkinnedMeshRenderer& body = *skinned.front();
    ASSERT_FALSE(body.bones.empty());
    for (const Engine::Ref<Engine::Transform>& bone : body.bones) {
        ASSERT_TRUE(bone);
        EXPECT_TRUE(bone->IsChildOf(copy.GetTransform())) << "bones point into the copy, not the template";
    }
    EXPECT_TRUE(copy.GetTransform().Find("Survivor/Hips")) << "objects are named by node paths";
    EXPECT_GE(body.GetBlendShapeIndex("Blink"), 0);
    // -1 is the answer for an unknown name, so 0 stays a valid index.
    EXPECT_EQ(body.GetBlendShapeIndex("Nothing"), -1);

    // A missing bone is no fault: that joint stays with the mesh.
    Engine::SkinnedMeshRenderer& live = *skinned.front();
    live.bones[0] = {};
    StepFrame();
    // The list keeps one entry per joint, the emptied one included, so the remaining bones still
    // line up with their joints by index.
    EXPECT_EQ(live.bones.size(), model->Description().skins[0].joints.size());

    // body and live refer into the copy and must not be used after this.
    Engine::DestroyImmediate(copy);
    EXPECT_THROW(Engine::ModelAsset::Load((art / "models" / "missing.glb").string(), "missing"), std::exception);
}

}  // namespace RenderTest
