#include "engine/animation/aim_chain.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_library.h"
#include "engine/animation/hand_reach.h"
#include "engine/assets/asset_catalog.h"
#include "engine/render/model_asset.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Engine::Testing {
namespace {

std::filesystem::path ArtFolder()
{
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "art";
}

/// The survivor placed from a scene file, with its animator and its IK wired to bones inside the model instance.
class AuthoredRig : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        _root = std::filesystem::temp_directory_path() /
                ("dravel-rig-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(_root / "scenes");
        std::filesystem::create_directories(_root / "anim");
        std::ofstream(_root / "anim/survivor.json") << R"({
            "$type": "Engine.AnimationController",
            "layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "IDLE"}]}],
            "clips": [{"name": "IDLE", "source": "models/survivor.glb#idle", "loop": true}]
        })";
        ClipLibrary::AddRoot(ArtFolder());
        _catalog = std::make_unique<AssetCatalog>(std::vector<std::filesystem::path>{_root, ArtFolder()});
        RenderAssets::RegisterLoaders(*_catalog);
        SceneManager::UseAssetCatalog(_catalog.get());
    }
    void TearDown() override
    {
        SceneManager::UseAssetCatalog(nullptr);
        SceneTest::TearDown();
        _catalog.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }
    void Write(const std::string& key, const std::string& text) { std::ofstream(_root / key) << text; }

private:
    std::filesystem::path _root;
    std::unique_ptr<AssetCatalog> _catalog;
};

constexpr const char* chest = "#survivor/Survivor/Hips/Spine/Chest/UpperChest";

TEST_F(AuthoredRig, TheAnimatorPlaysItsControllerAndTheIkReachesItsTargets)
{
    Write("scenes/yard.json", std::string(R"({"objects": [
        {"id": "lamp", "name": "Lamp", "position": [3, 1.6, 3]},
        {"id": "cup", "name": "Cup"},
        {"template": "models/survivor.glb", "id": "survivor", "name": "Survivor", "components": [
            {"$type": "Engine.Animator", "controller": "anim/survivor.json"},
            {"$type": "Engine.HeadLook", "head": ")") +
                                  chest + R"(/Neck/Head:Engine.Transform",
             "spine": [")" + chest +
                                  R"(:Engine.Transform"], "target": "#lamp:Engine.Transform", "spineWeight": 0.2},
            {"$type": "Engine.HandReach", "rightHand": {
                "bone": ")" + chest +
                                  R"(/RightShoulder/RightUpperArm/RightLowerArm/RightHand:Engine.Transform",
                "target": "#cup:Engine.Transform", "positionWeight": 1}}]}
    ]})");
    SceneManager::LoadScene("yard");
    SceneObject& survivor = *FindObject("Survivor");
    // Within the arm's reach, in front of the shoulder and below it (the model faces -z).
    const Ref<Transform> upperArm =
        survivor.GetTransform().Find("Survivor/Hips/Spine/Chest/UpperChest/RightShoulder/RightUpperArm");
    ASSERT_TRUE(upperArm);
    FindObject("Cup")->GetTransform().SetPosition(upperArm->Position() + Vec3(0.05f, -0.25f, -0.3f));
    StepFrames(10, 0.05);

    Ref<Animator> animator = survivor.GetComponent<Animator>();
    ASSERT_TRUE(animator->controller);
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Idle"));
    EXPECT_GT(animator->GetCurrentStateInfo(0).normalizedTime, 0.05f) << "the idle clip is playing";

    Ref<HeadLook> look = survivor.GetComponent<HeadLook>();
    ASSERT_TRUE(look->head);
    EXPECT_EQ(look->head->Owner().Name(), "Head");
    ASSERT_EQ(look->spine.size(), 1u);
    EXPECT_EQ(look->spine[0]->Owner().Name(), "UpperChest");
    const Vec3 facing = look->head->Rotation() * Vec3(0, 0, 1);
    const Vec3 toLamp = glm::normalize(FindObject("Lamp")->GetTransform().Position() - look->head->Position());
    EXPECT_GT(glm::dot(facing, toLamp), 0.95f) << "the head turned to the lamp";

    Ref<HandReach> reach = survivor.GetComponent<HandReach>();
    ASSERT_TRUE(reach->rightHand.bone);
    EXPECT_EQ(reach->rightHand.bone->Owner().Name(), "RightHand");
    EXPECT_LT(glm::distance(reach->rightHand.bone->Position(), FindObject("Cup")->GetTransform().Position()), 0.02f)
        << "the right hand is on the cup";
}

TEST_F(AuthoredRig, AReferenceBelowAnInstanceThatFindsNothingNamesTheField)
{
    Write("scenes/typo.json", std::string(R"({"objects": [
        {"template": "models/survivor.glb", "id": "survivor", "name": "Survivor", "components": [
            {"$type": "Engine.HeadLook", "head": ")") +
                                  chest + R"(/Nek/Head:Engine.Transform"}]}
    ]})");
    try {
        SceneManager::LoadScene("typo");
        ADD_FAILURE() << "no error";
    } catch (const ContentError& error) {
        EXPECT_EQ(error.FieldPath(), "objects[0].components[0].head");
    }
}

}  // namespace
}  // namespace Engine::Testing
