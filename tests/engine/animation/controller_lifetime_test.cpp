/*
 * Checks that an animator keeps playing after the catalog that loaded its controller is destroyed,
 * and still exits its states when disabled or destroyed. The fixture writes a base controller and
 * an override into its own folder. The test frees the catalog midway, and the journal shows when
 * the state was left.
 */
#include "animation_fixture.h"
#include "engine/animation/clip_library.h"
#include "engine/assets/asset_catalog.h"
#include "engine/scene/object_lifetime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace Engine::Testing {
namespace {

using ::testing::HasSubstr;

/// An animator playing a catalog's controller (through an override, so two assets are in play) whose catalog is
/// freed while the animator still lives, as when a program or test unloads its content before its scene.
class ControllerLifetime : public AnimationTest {
protected:
    void SetUp() override
    {
        AnimationTest::SetUp();
        root = std::filesystem::temp_directory_path() /
               ("dravel-controller-lifetime-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "anim");
        // The clips differ in length, 1 s and 0.5 s, so a state's length tells which one it plays.
        ClipLibrary::Add("swing", MoveClip("swing", "Arm", {0, 0, 0}, {0, 1, 0}, 1.0f, true));
        ClipLibrary::Add("kick", MoveClip("kick", "Leg", {0, 0, 0}, {1, 0, 0}, 0.5f, true));
        std::ofstream(root / "anim/base.json") << R"({
            "$type": "Engine.AnimationController",
            "layers": [{"name": "Base", "states": [
                {"name": "Swing", "clip": "A_SWING",
                 "behaviours": [{"$type": "Engine.Testing.JournalBehaviour", "label": "swing"}]}]},
                {"name": "Legs", "weight": 1, "states": [{"name": "Kick", "clip": "A_KICK"}]}],
            "clips": [{"name": "A_SWING", "source": "swing", "loop": true},
                      {"name": "A_KICK", "source": "kick", "loop": true}]
        })";
        std::ofstream(root / "anim/override.json") << R"({
            "$type": "Engine.OverrideController", "controller": "anim/base.json",
            "overrides": [{"name": "A_KICK", "source": "swing", "loop": true}]
        })";
        catalog = std::make_unique<AssetCatalog>(std::vector<std::filesystem::path>{root});
    }
    void TearDown() override
    {
        // The scene side is torn down first, then the catalog, the named clips and finally the
        // files.
        AnimationTest::TearDown();
        catalog.reset();
        ClipLibrary::Clear();
        std::filesystem::remove_all(root);
    }

    std::filesystem::path root;
    // Held by pointer so a test can destroy it while the scene lives, and make a new one.
    std::unique_ptr<AssetCatalog> catalog;
};

TEST_F(ControllerLifetime, AnAnimatorOutlivingItsControllersCatalogKeepsPlayingAndExitsItsStatesOnDisableAndDestroy)
{
    for (const bool disableFirst : {true, false}) {
        SCOPED_TRACE(disableFirst ? "disabled, then destroyed" : "destroyed");
        // Without this, an exit left by the first pass could satisfy the second pass's check.
        AnimationJournal().clear();
        // The first pass destroyed its catalog, so each pass starts with a new one.
        catalog = std::make_unique<AssetCatalog>(std::vector<std::filesystem::path>{root});
        SceneObject& body = CreateObject("Body");
        // The clips move children by name, so Arm and Leg must sit under the animator's object.
        CreateObject("Arm", body.GetTransform());
        CreateObject("Leg", body.GetTransform());
        Animator& played = body.AddComponent<Animator>();
        played.SetController(catalog->Load<OverrideController>("anim/override.json"));
        StepFrames(3, 0.1);
        ASSERT_EQ(played.GetCurrentStateInfo(0).name, "Swing");

        catalog.reset();
        EXPECT_FALSE(played.Controller()) << "the unloaded controller reads as none";
        StepFrames(3, 0.1);
        EXPECT_EQ(played.GetCurrentStateInfo(0).name, "Swing") << "what was installed still plays";
        EXPECT_FLOAT_EQ(played.GetCurrentStateInfo(1).length, 1.0f) << "the override's clip, read before the unload";
        if (disableFirst) {
            // Disabling exits the state immediately; no frame is stepped before the journal is
            // read.
            body.SetActive(false);
            EXPECT_THAT(AnimationJournal().back(), HasSubstr("swing exit"));
        }
        Destroy(body);
        // The exit is looked for after a frame has passed since Destroy.
        StepFrame(0.1);
        EXPECT_THAT(AnimationJournal().back(), HasSubstr("swing exit"));
    }
}

}  // namespace
}  // namespace Engine::Testing
