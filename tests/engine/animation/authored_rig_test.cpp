/*
 * Loads scenes written as JSON into a temporary folder, places a skinned model from the art folder
 * in them and checks the animated result. The first tests cover references from components to
 * bones inside the model: the head look and hand reach that use them, and the error when a path
 * finds nothing. The others cover blend shapes, where the weight set by hand is kept apart from
 * the weight shown, which clips take over by their share of the blend. AuthoredRig owns the folder
 * and the asset catalog, and SurvivorShapes adds a loaded scene on top.
 */
#include "engine/animation/aim_chain.h"
#include "engine/animation/animation_controller.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_library.h"
#include "engine/animation/hand_reach.h"
#include "engine/assets/asset_catalog.h"
#include "engine/render/model_asset.h"
#include "engine/render/skinned_mesh_renderer.h"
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
    // From a binary at build/bin/tests this gives build/art. canonical throws when the path cannot
    // be resolved, and /proc ties the lookup to Linux.
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "art";
}

/// The survivor placed from a scene file, with its animator and its IK wired to bones inside the model instance.
class AuthoredRig : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // The test's name is part of the path, so tests of different names that run at the same
        // time do not write into one folder.
        _root = std::filesystem::temp_directory_path() /
                ("dravel-rig-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(_root / "scenes");
        std::filesystem::create_directories(_root / "anim");
        // The temporary stream closes at the end of the statement, so the text is written out
        // before anything loads it.
        std::ofstream(_root / "anim/survivor.json") << R"({
            "$type": "Engine.AnimationController",
            "layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "IDLE"}]}],
            "clips": [{"name": "IDLE", "source": "models/survivor.glb#idle", "loop": true}]
        })";
        ClipLibrary::AddRoot(ArtFolder());
        _catalog = std::make_unique<AssetCatalog>(std::vector<std::filesystem::path>{_root, ArtFolder()});
        RenderAssets::RegisterLoaders(*_catalog);
        // SceneManager gets a plain pointer while the fixture keeps ownership, so TearDown has to
        // withdraw it before it releases the catalog.
        SceneManager::UseAssetCatalog(_catalog.get());
    }
    void TearDown() override
    {
        SceneManager::UseAssetCatalog(nullptr);
        SceneTest::TearDown();
        _catalog.reset();
        // Given an error code, remove_all reports a failure there instead of throwing, so a folder
        // that cannot be removed does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }
    // The key's folder must be one that SetUp made, "scenes" or "anim", as ofstream creates no
    // directories.
    void Write(const std::string& key, const std::string& text) { std::ofstream(_root / key) << text; }

private:
    std::filesystem::path _root;
    std::unique_ptr<AssetCatalog> _catalog;
};

// The first part is the id given in the scene, the rest a path down the model instance. The tests
// append the remaining bones, if any, and ":Engine.Transform" for the component.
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
    // The shoulder is measured before any frame has run. The offset's length is the root of 0.0025
    // + 0.0625 + 0.09, so the cup is about 0.39 units from it.
    FindObject("Cup")->GetTransform().SetPosition(upperArm->Position() + Vec3(0.05f, -0.25f, -0.3f));
    StepFrames(10, 0.05);

    Ref<Animator> animator = survivor.GetComponent<Animator>();
    ASSERT_TRUE(animator->controller);
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Idle"));
    // Ten frames of 0.05 s are 0.5 s, so the limit holds for an idle shorter than 10 s.
    EXPECT_GT(animator->GetCurrentStateInfo(0).normalizedTime, 0.05f) << "the idle clip is playing";

    Ref<HeadLook> look = survivor.GetComponent<HeadLook>();
    ASSERT_TRUE(look->head);
    EXPECT_EQ(look->head->Owner().Name(), "Head");
    ASSERT_EQ(look->spine.size(), 1u);
    EXPECT_EQ(look->spine[0]->Owner().Name(), "UpperChest");
    const Vec3 facing = look->head->Rotation() * Vec3(0, 0, 1);
    const Vec3 toLamp = glm::normalize(FindObject("Lamp")->GetTransform().Position() - look->head->Position());
    // A dot product of 0.95 allows about 18 degrees between the two directions.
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
    // The path says "Nek" where the bone is "Neck". Catching the error by hand gives access to its
    // field path, and a load that succeeds runs into ADD_FAILURE.
    try {
        SceneManager::LoadScene("typo");
        ADD_FAILURE() << "no error";
    } catch (const ContentError& error) {
        EXPECT_EQ(error.FieldPath(), "objects[0].components[0].head");
    }
}

/// The survivor alone with its animator; the body mesh has the blend shapes Blink and Snarl.
class SurvivorShapes : public AuthoredRig {
protected:
    void SetUp() override
    {
        // The base set-up makes the folder that Write needs, so it comes first. When an ASSERT
        // below fails, GoogleTest skips the test body.
        AuthoredRig::SetUp();
        Write("scenes/stand.json", R"({"objects": [
            {"template": "models/survivor.glb", "name": "Survivor", "components": [
                {"$type": "Engine.Animator", "controller": "anim/survivor.json"}]}]})");
        SceneManager::LoadScene("stand");
        SceneObject& survivor = *FindObject("Survivor");
        animator = survivor.GetComponent<Animator>();
        body = survivor.GetComponentInChildren<SkinnedMeshRenderer>();
        ASSERT_TRUE(animator);
        ASSERT_TRUE(body);
        blink = body->GetBlendShapeIndex("Blink");
        snarl = body->GetBlendShapeIndex("Snarl");
        ASSERT_GE(blink, 0);
        ASSERT_GE(snarl, 0);
    }
    Ref<Animator> animator;
    Ref<SkinnedMeshRenderer> body;
    int blink = -1;
    int snarl = -1;
};

TEST_F(SurvivorShapes, TheIdleBlinksAndLeavesTheShapesItDoesNotMoveAtTheirSetWeights)
{
    // The idle keys Blink (two blinks, at about 1.42 s and 4.37 s) and holds Snarl at its initial 0 throughout.
    body->SetBlendShapeWeight(snarl, 0.7f);
    body->SetBlendShapeWeight(blink, 0.3f);
    double clock = 0;
    float peak = 0;
    // Two seconds take in the first blink and end well before the second, so the last frame shows
    // the idle's own 0 in place of the set 0.3.
    for (; clock < 2.0; clock += 0.02) {
        StepFrame(0.02);
        peak = std::max(peak, body->ShownBlendShapeWeight(blink));
        ASSERT_FLOAT_EQ(body->ShownBlendShapeWeight(snarl), 0.7f) << "at " << clock << " s";
    }
    EXPECT_GT(peak, 0.8f) << "the idle's blink shows";
    EXPECT_NEAR(body->ShownBlendShapeWeight(blink), 0.0f, 1e-4f) << "between blinks the idle holds the eyes open";
    EXPECT_FLOAT_EQ(body->GetBlendShapeWeight(blink), 0.3f) << "animation leaves the set weight as it was";
    EXPECT_FLOAT_EQ(body->GetBlendShapeWeight(snarl), 0.7f);
}

TEST_F(SurvivorShapes, AClipsShapeCurveBlendsAgainstTheSetWeightAndHandsItBackWhenItFadesOut)
{
    Ref<AnimationClip> wink = AnimationClip::Create("wink", 1.0f, true);
    // The single key holds the value 1 for the whole clip, and `shapes` names the blend shape of
    // the mesh that the value drives.
    wink->AddCurve("Survivor/SurvivorBody", CurveTarget::BlendShapes, {0.0f}, {1.0f}).shapes = {blink};
    Ref<AnimationClip> squint = AnimationClip::Create("squint", 1.0f, true);
    squint->AddCurve("Survivor/SurvivorBody", CurveTarget::BlendShapes, {0.0f, 1.0f}, {0.0f, 0.4f}).shapes = {blink};
    Ref<AnimationController> shapes = DataAsset::Create<AnimationController>("shapes");
    for (const char* layerName : {"Base", "Face"}) {
        ControllerLayer& layer = shapes->AddLayer(layerName);
        // "Still" has no clip and is added first. The layer starts in it, as the check before the
        // first fade shows.
        layer.states.emplace_back().name = "Still";
        if (std::string_view(layerName) == "Base") {
            layer.states.emplace_back().name = "Wink";
            layer.states.back().clip = "wink";
        } else {
            layer.blending = LayerBlending::Additive;
            layer.weight = 0.5f;
            layer.states.emplace_back().name = "Squint";
            layer.states.back().clip = "squint";
        }
    }
    shapes->SetClip("wink", wink);
    shapes->SetClip("squint", squint);
    animator->SetController(shapes);
    body->SetBlendShapeWeight(blink, 0.2f);
    body->SetBlendShapeWeight(snarl, 0.6f);
    StepFrame(0.05);
    EXPECT_FLOAT_EQ(body->ShownBlendShapeWeight(blink), 0.2f) << "no clip keys it yet";

    // Halfway through a one-second fade, half the weight is the clip's and half the set weight's.
    animator->CrossFadeInFixedTime("Wink", 1.0f, 0);
    // After 0.5 s of the 1 s fade the sum is 0.1 + 0.5 = 0.6. The twelve frames that follow bring
    // it to 1.1 s, past the end of the fade.
    StepFrames(10, 0.05);
    EXPECT_NEAR(body->ShownBlendShapeWeight(blink), 0.5f * 0.2f + 0.5f * 1.0f, 1e-3f);
    StepFrames(12, 0.05);
    EXPECT_NEAR(body->ShownBlendShapeWeight(blink), 1.0f, 1e-5f);
    // The set weight may change under a clip that keys the shape: the clip still wins at full weight.
    body->SetBlendShapeWeight(blink, 0.4f);
    StepFrame(0.05);
    EXPECT_NEAR(body->ShownBlendShapeWeight(blink), 1.0f, 1e-5f);

    // An additive layer adds half its rise from its first frame (0.4 over the second) on top.
    animator->Play("Squint", 1, 0.0f);
    // After 0.5 s the squint has risen by 0.2, half of which is 0.1, and the shown 1.1 is not cut
    // off at 1.
    StepFrames(10, 0.05);
    EXPECT_NEAR(body->ShownBlendShapeWeight(blink), 1.0f + 0.5f * 0.2f, 1e-3f);
    animator->Play("Still", 1, 0.0f);

    // Fading out again the clip's part shrinks, and once it is gone the set weight shows as it was set.
    animator->CrossFadeInFixedTime("Still", 1.0f, 0);
    // At 0.75 s the clip has a quarter left: 0.25 + 0.3 = 0.55. The other part comes from the 0.4
    // set while the clip was playing, not from the 0.2 set before the fade.
    StepFrames(15, 0.05);
    EXPECT_NEAR(body->ShownBlendShapeWeight(blink), 0.25f * 1.0f + 0.75f * 0.4f, 1e-3f);
    StepFrames(10, 0.05);
    EXPECT_FLOAT_EQ(body->ShownBlendShapeWeight(blink), 0.4f);
    EXPECT_FLOAT_EQ(body->ShownBlendShapeWeight(snarl), 0.6f) << "no clip keyed it at all";
}

}  // namespace
}  // namespace Engine::Testing
