/*
 * Renders a town scene offscreen twice, before and after a building preview is aimed at a world
 * point, and checks both the preview's pose and the pixels it changed. The target is projected
 * through the gameplay camera to a screen position, the pointer is moved there, and a frame has to
 * pass before the aim step uses it. The crate model is attached to the preview only after the aim,
 * in time for the second picture. The fixture owns the device, renderer and content and must
 * release them in order.
 */
#include "control_fixture.h"

#include "client/control/aim/default_build_aim_controller.h"
#include "client/control/camera/default_gameplay_camera_controller.h"
#include "client/control/camera/follow_camera_controls.h"

#include "engine/base/rotation.h"
#include "engine/render/camera.h"
#include "engine/render/graphics_device.h"
#include "engine/render/image.h"
#include "engine/render/light.h"
#include "engine/render/model_asset.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "game/data/items/player_aim_controls.h"
#include "game/world/building_entity.h"
#include "support/game_content.h"

#include <cmath>
#include <filesystem>
#include <memory>

namespace build_aim_shot_test {

using namespace control_fixture;

/// The town ground and the game's gameplay camera template, drawn offscreen; the build aim places a crate building
/// under the pointer. Writes <temp>/dravel-control/build_aim_*.png for looking at.
class BuildAimShotTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        Engine::DeviceOptions options;
        options.kind = Engine::DeviceKind::Offscreen;
        options.size = {640, 360};
        options.vsync = false;
        try {
            device = Engine::GraphicsDevice::Create(options);
        } catch (const std::exception& error) {
            // The skip returns from SetUp, so the test body does not run, but TearDown still does.
            // The three members are null by then, and resetting an empty unique_ptr does nothing.
            GTEST_SKIP() << "no GL context can be made here: " << error.what();
        }
        renderer = std::make_unique<Engine::Renderer>(*device);
        renderer->Settings().SetTargetFrameRate(0);
        // Only a raw pointer is handed over and the fixture stays the owner, so TearDown has to
        // withdraw it before the renderer is destroyed.
        Engine::RenderSystem::SetRenderer(renderer.get(), false);
        content = std::make_unique<Engine::Testing::GameContentCatalog>(SourceRoot());
        Engine::Input::SetScreenSize({640, 360});
    }
    void TearDown() override
    {
        // The renderer is withdrawn first, the base fixture is torn down while renderer and device
        // still exist, and the renderer goes before the device it was built on.
        Engine::RenderSystem::SetRenderer(nullptr);
        ControlTest::TearDown();
        renderer.reset();
        content.reset();
        device.reset();
    }

    // Steps a frame so that the latest scene changes are drawn, then reads the screen back. The
    // test compares the returned image; the PNG is not read again.
    Engine::Image Shot(const std::string& name)
    {
        StepFrame();
        Engine::Image image = renderer->ReadScreen();
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "dravel-control";
        std::filesystem::create_directories(folder);
        image.SavePng((folder / (name + ".png")).string());
        return image;
    }

    std::unique_ptr<Engine::GraphicsDevice> device;
    std::unique_ptr<Engine::Renderer> renderer;
    std::unique_ptr<Engine::Testing::GameContentCatalog> content;
};

TEST_F(BuildAimShotTest, ThePreviewStandsOnTheGroundUnderThePointer)
{
    Engine::Instantiate(Engine::SceneManager::LoadTemplateFile("templates/town/ground_town.json"));
    Engine::SceneObject& sun = Engine::CreateObject("Sun");
    sun.GetTransform().SetRotation(Engine::Rotation::Euler(50, -30, 0));
    sun.AddComponent<Engine::Light>().intensity = 1.2f;
    // No frame has run since the ground was instantiated, so its colliders are brought up to date
    // by hand before the ray is cast.
    Engine::Physics::SyncTransforms();
    Engine::RaycastHit ground;
    // From 50 units up with a length of 100 the ray covers heights 50 to -50, so the character
    // stands on the ground wherever it lies in that span.
    ASSERT_TRUE(Engine::Physics::Raycast({0, 50, 0}, {0, -1, 0}, ground, 100));
    Engine::Ref<Korvane::PlayerCharacterEntity> character = SpawnPlayingCharacter(ground.point);

    const Engine::SceneObject& cameraTemplate =
        Engine::SceneManager::LoadTemplateFile("templates/control/gameplay_camera.json");
    Engine::SceneObject& controllerObject = Engine::CreateObject("Controller");
    TestPlayerController& controller = controllerObject.AddComponent<TestPlayerController>();
    Korvane::DefaultGameplayCameraController& camera =
        controllerObject.AddComponent<Korvane::DefaultGameplayCameraController>();
    camera.SetData(cameraTemplate.GetComponent<Korvane::FollowCameraControls>(), true, true, false, false);
    camera.Init();
    ASSERT_TRUE(camera.Camera());
    camera.SetUpdateRotation(false);  // the pointer aims here; the top-down controller turns only on its button
    camera.SetFollowingEntityTransform(Engine::Ref<Engine::Transform>(character->GetTransform()));
    Korvane::DefaultBuildAimController& aim = controllerObject.AddComponent<Korvane::DefaultBuildAimController>();
    // On a grid of 1 the target x 2, z 3 is already a grid point, so snapping must leave both as
    // they are.
    aim.buildGridSnap = true;
    aim.buildGridSize = 1;
    aim.Init();
    controller.SetBuildAimController(Engine::Ref<Korvane::IBuildAimController>(aim));

    Engine::SceneObject& buildingTemplate = Engine::CreateTemplate("Crate Building");
    buildingTemplate.AddComponent<Engine::NetworkIdentity>();
    buildingTemplate.AddComponent<Engine::BoxCollider>().SetCenter({0, 0.5f, 0});
    Korvane::BuildingEntity& building = buildingTemplate.AddComponent<Korvane::BuildingEntity>();
    building.canBuildOnAnySurface = true;
    const Engine::Ref<Engine::ModelAsset> crate = content->catalog.Load<Engine::ModelAsset>("models/crate.glb");

    StepFrames(3);
    // Taken before the first aim step, so there is no preview in this picture yet.
    const Engine::Image before = Shot("build_aim_ground");
    glm::vec3 target(2, 0, 3);
    // The target's height of 0 is only a placeholder: the ray replaces it with the ground's real
    // height at x 2, z 3, so that the projected pixel lies on the surface.
    ASSERT_TRUE(Engine::Physics::Raycast(target + glm::vec3(0, 50, 0), {0, -1, 0}, ground, 100));
    target = ground.point;
    const glm::vec3 screen = camera.Camera()->WorldToScreenPoint(target);
    inject.MouseMove({screen.x, screen.y});
    StepFrame();
    Korvane::PlayerAimControls::UpdateBuildAim({0, 0}, building);
    ASSERT_TRUE(controller.ConstructingBuildingEntity());
    Korvane::BuildingEntity& preview = *controller.ConstructingBuildingEntity();
    // The building template has a collider but no model, so without this child the second picture
    // would show no crate.
    Engine::Instantiate(crate->TemplateObject(), preview.GetTransform());
    EXPECT_TRUE(preview.HitSurface);
    EXPECT_NEAR(preview.Position().x, 2, 1e-3);
    EXPECT_NEAR(preview.Position().z, 3, 1e-3);
    EXPECT_NEAR(preview.Position().y, target.y, 0.05f);
    EXPECT_TRUE(preview.CanBuild());
    const Engine::Image after = Shot("build_aim_preview");

    // The preview is drawn where the pointer is: the pixels just above the pointer changed, far corners did not.
    const glm::vec3 top = camera.Camera()->WorldToScreenPoint(preview.Position() + glm::vec3(0, 0.4f, 0));
    const int x = static_cast<int>(std::lround(top.x));
    const int y = static_cast<int>(std::lround(top.y));
    // The two limits are colour distances: the crate must change its pixel by more than 0.05,
    // while the corner may differ by up to 0.02 without failing.
    EXPECT_GT(glm::distance(glm::vec3(after.At(x, y)), glm::vec3(before.At(x, y))), 0.05f);
    EXPECT_LT(glm::distance(glm::vec3(after.At(4, 4)), glm::vec3(before.At(4, 4))), 0.02f);
}

}  // namespace build_aim_shot_test
