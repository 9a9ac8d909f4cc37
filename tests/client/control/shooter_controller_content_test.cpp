/*
 * Loads the shooter controller template from the content folder and checks the values and
 * references that other code depends on. The folder comes from an environment variable; without it
 * the tests are skipped, not failed. The first two tests look at the template itself, as loaded by
 * path and through an asset reference, and the last one makes a live copy and counts the cameras
 * that result. The catalog is owned by the fixture and lent to the scene manager from SetUp to
 * TearDown.
 */
#include "client/control/camera/camera_controller_interfaces.h"
#include "client/control/camera/follow_camera_controls.h"
#include "client/control/shooter/shooter_player_character_controller.h"
#include "engine/assets/asset_catalog.h"
#include "engine/render/camera.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "game/assets/remote_assets_manager.h"
#include "game/assets/typed_asset_references.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>

namespace shooter_controller_content_test {

using Controller = Korvane::ShooterPlayerCharacterController;

class ShooterControllerContentTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        const char* source = std::getenv("DRAVEL_SOURCE_DIR");
        // The skip leaves SetUp before a catalog exists and keeps the test body from running.
        // TearDown still runs, and only clears the scene manager's pointer.
        if (source == nullptr)
            GTEST_SKIP() << "needs DRAVEL_SOURCE_DIR, which ctest sets";
        catalog = std::make_unique<Engine::AssetCatalog>(
            std::vector<std::filesystem::path>{std::filesystem::path(source) / "content"});
        // The scene manager gets a plain pointer while the fixture keeps the ownership, so the
        // catalog must live until the pointer is taken back.
        Engine::SceneManager::UseAssetCatalog(catalog.get());
    }

    void TearDown() override
    {
        // Taken back first: the catalog is destroyed with the fixture right after TearDown, and
        // the pointer would then lead nowhere.
        Engine::SceneManager::UseAssetCatalog(nullptr);
        SceneTest::TearDown();
    }

    std::unique_ptr<Engine::AssetCatalog> catalog;
};

TEST_F(ShooterControllerContentTest, TheAuthoredControllerSprintsCrouchesSwitchesViewAndAssistsAimShortOfWalls)
{
    const Engine::SceneObject& prefab =
        Engine::SceneManager::LoadTemplateFile("templates/control/shooter_controller.json");
    Engine::Ref<Controller> controller = prefab.GetComponent<Controller>();
    ASSERT_TRUE(controller);
    EXPECT_TRUE(controller->canSwitchViewMode);
    // The exact mode is left open to whoever edits the template. The check is that sprint, and
    // likewise crouch and crawl below, can be used at all.
    EXPECT_NE(controller->sprintActiveMode, Controller::ExtraMoveActiveMode::None);
    EXPECT_NE(controller->crouchActiveMode, Controller::ExtraMoveActiveMode::None);
    EXPECT_NE(controller->crawlActiveMode, Controller::ExtraMoveActiveMode::None);
    EXPECT_TRUE(controller->enableAimAssist);
    ASSERT_TRUE(controller->gameplayCameraPrefab);
    ASSERT_TRUE(controller->minimapCameraPrefab);
    EXPECT_TRUE(controller->gameplayCameraPrefab->enableAimAssist);
    EXPECT_NE(controller->gameplayCameraPrefab->aimAssistObstacleLayerMask, 0u)
        << "walls stop the aim assist: it does not reach through them";
    // Masks out the bit of layer 0 and compares it with 1, so other layers may be added to the
    // mask freely while layer 0 must stay in it.
    EXPECT_EQ(controller->gameplayCameraPrefab->aimAssistObstacleLayerMask & (1u << 0), 1u << 0);
}

TEST_F(ShooterControllerContentTest, TheGameInstancesKindOfControllerReferenceFindsTheAuthoredController)
{
    const Engine::SceneObject& prefab =
        Engine::SceneManager::LoadTemplateFile("templates/control/shooter_controller.json");
    const auto loaded = Korvane::RemoteAssetsManager::GetOrLoadAsset<Controller>(
        Korvane::AssetReferenceBasePlayerCharacterController("templates/control/shooter_controller.json"));
    EXPECT_TRUE(loaded);
    // Compares addresses, not contents: loading through the reference must lead to the very
    // component of the template loaded by path, not to a second copy.
    EXPECT_EQ(loaded.Get(), prefab.GetComponent<Controller>().Get());
}

TEST_F(ShooterControllerContentTest, AMadeControllerHasOneLiveGameplayCameraAndOneMinimapCamera)
{
    const Engine::SceneObject& prefab =
        Engine::SceneManager::LoadTemplateFile("templates/control/shooter_controller.json");
    // Works on a copy, since the template is a source and its controller is not the one that
    // plays. The frame below gives the copy time to make its cameras.
    Engine::Ref<Controller> controller = Engine::Instantiate(prefab).GetComponent<Controller>();
    ASSERT_TRUE(controller);
    StepFrame();
    ASSERT_TRUE(controller->CacheGameplayCameraController);
    Engine::Ref<Engine::Camera> camera = controller->CacheGameplayCameraController->Camera();
    ASSERT_TRUE(camera);
    EXPECT_TRUE(camera->IsActiveAndEnabled());
    // One rig for gameplay and one for the minimap. A third would mean that a rig authored inside
    // the template had come alive as well.
    EXPECT_EQ(Engine::FindObjectsOfType<Korvane::FollowCameraControls>().size(), 2u)
        << "the rigs authored in the template are only the sources of the two cameras";
}

}  // namespace shooter_controller_content_test
