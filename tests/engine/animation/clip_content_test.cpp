/*
 * Tests clips that come from files: glTF models, JSON clip lists, and the controllers and
 * overrides that play them. The ClipContent tests write their JSON and damaged models into a
 * folder of their own, load them through ClipLibrary, ClipImport or an AssetCatalog, then step
 * frames on the base fixture's rig and read back poses, lengths, events and journal entries.
 * Faulty input must end in an error naming the file or field, or in a placeholder clip. The
 * ClipCurves tests need no scene: they compare curve sampling bit for bit with a plainer
 * calculation of the same value.
 */
#include "animation_fixture.h"
#include "engine/animation/clip_import.h"
#include "engine/animation/clip_library.h"
#include "engine/animation/humanoid.h"
#include "engine/animation/skeleton.h"
#include "engine/assets/asset_catalog.h"
#include "engine/render/model.h"
#include "engine/render/render_error.h"
#include "engine/scene/scene_manager.h"
#include "support/logged_errors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

namespace Engine::Testing {
namespace {

using ::testing::HasSubstr;

/// The art scripts write beside the test programs: <build>/art.
std::filesystem::path ArtFolder()
{
    // The link /proc/self/exe leads to the running program, so the working directory has no
    // influence. The first parent_path() drops the program's name and the second its folder:
    // <build>/tests/run gives <build>/art. canonical() throws if the path cannot be resolved.
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "art";
}

class ClipContent : public AnimationTest {
protected:
    void SetUp() override
    {
        AnimationTest::SetUp();
        // The folder carries the test's name, so tests of this fixture running in parallel
        // processes do not delete each other's files.
        root = std::filesystem::temp_directory_path() /
               ("dravel-animation-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was killed never reached TearDown, so its files may still be here and have to
        // go before the folders are made.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "models");
        std::filesystem::create_directories(root / "anim");
        ClipLibrary::AddRoot(root);
        ClipLibrary::AddRoot(ArtFolder());
        catalog.AddRoot(root);
    }
    void TearDown() override
    {
        AnimationTest::TearDown();
        std::filesystem::remove_all(root);
    }
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the next line loads it. Binary mode keeps the bytes as given. The key's folder must
    // exist already; SetUp makes models and anim.
    void Write(const std::string& key, const std::string& text) { std::ofstream(root / key, std::ios::binary) << text; }
    /// The survivor's skeleton under the rig.
    std::vector<Ref<Transform>> BuildSurvivor()
    {
        const ModelDescription model = LoadModel((ArtFolder() / "models/survivor.glb").string());
        return Skeleton::Build(model, rig->GetTransform());
    }

    std::filesystem::path root;
    // Searches only the test's folder at first. It is a member rather than a local so that it
    // outlives the test body, which matters where a test hands its address to SceneManager.
    AssetCatalog catalog;
};

// The same skeleton is asked twice, first through a HumanoidMap built directly and then through
// the installed animator, so both ways to a bone are covered.
TEST_F(ClipContent, TheHumanoidMapFindsTheArtHumanoidsBonesAndNoneForAbsentOnes)
{
    BuildSurvivor();
    const HumanoidMap map = HumanoidMap::Find(rig->GetTransform());
    EXPECT_TRUE(map.IsValid());
    // ASSERT stops at the first bone not found, and the streamed name tells which one it was.
    for (int id = 0; id <= 23; ++id)
        ASSERT_TRUE(map.Bone(id)) << Humanoid::BoneName(id);
    EXPECT_EQ(map.Bone(HumanBone::UpperChest)->Owner().Name(), "UpperChest");
    EXPECT_EQ(map.Bone(21)->Owner().Name(), "LeftEye");
    EXPECT_EQ(map.Bone(22)->Owner().Name(), "RightEye");
    EXPECT_FALSE(map.Bone(HumanBone::LeftThumbProximal));  // mitten hands
    // Ids on either side of the valid range must read as no bone, so callers can pass an id
    // through without checking it first.
    EXPECT_FALSE(map.Bone(-1));
    EXPECT_FALSE(map.Bone(55));
    Install();
    EXPECT_EQ(animator->GetBoneTransform(HumanBone::Head)->Owner().Name(), "Head");
    EXPECT_EQ(animator->GetBoneTransform(HumanBone::LeftLowerLeg)->Owner().Name(), "LeftLowerLeg");
}

// A partial skeleton is still mapped bone by bone. Only IsValid() reports that it is no whole
// humanoid; the bones that do exist can be used all the same.
TEST_F(ClipContent, TheFirstPersonArmsHaveEveryFingerAndTheArmsAboveTheElbowAreAbsent)
{
    const ModelDescription model = LoadModel((ArtFolder() / "models/fp_hands.glb").string());
    Skeleton::Build(model, rig->GetTransform());
    const HumanoidMap map = HumanoidMap::Find(rig->GetTransform());
    // The finger ids of both hands form one unbroken run, so a loop from the first to the last
    // visits every finger bone, and each node must bear the name Humanoid gives that id.
    for (int id = static_cast<int>(HumanBone::LeftThumbProximal); id <= static_cast<int>(HumanBone::RightLittleDistal);
         ++id)
        EXPECT_EQ(map.Bone(id)->Owner().Name(), Humanoid::BoneName(id));
    EXPECT_TRUE(map.Bone(HumanBone::RightLowerArm));
    EXPECT_FALSE(map.Bone(HumanBone::RightUpperArm));
    EXPECT_FALSE(map.IsValid());
}

TEST_F(ClipContent, BoneTransformsHandTheSkinToTheRendererAndAWalkMovesThem)
{
    const ModelDescription model = LoadModel((ArtFolder() / "models/survivor.glb").string());
    const std::vector<Ref<Transform>> nodes = Skeleton::Build(model, rig->GetTransform());
    ASSERT_FALSE(model.skins.empty());
    const ModelSkin& skin = model.skins[0];
    // The bones stand in the order of skin.joints, and SkinMatrices keeps that order. An index
    // into skin.joints found further down is therefore also the index of the bone and of its
    // matrix.
    std::vector<Ref<Transform>> bones = Skeleton::BonesOf(skin, nodes);
    // At the rest pose every joint sits where its inverse bind undoes it.
    for (const glm::mat4& matrix : Skeleton::SkinMatrices(bones, skin.inverseBindMatrices, glm::mat4(1.0f)))
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row)
                ASSERT_NEAR(matrix[column][row], column == row ? 1.0f : 0.0f, 1e-4f);

    controller->AddLayer("Base");
    AddState(controller->layers[0], "Walk", ClipLibrary::Find("models/survivor.glb#walk"));
    Install();
    // A quarter of a second into the walk, the leg has left its rest pose.
    StepFrame(0.25);
    const std::vector<glm::mat4> walking = Skeleton::SkinMatrices(bones, skin.inverseBindMatrices, glm::mat4(1.0f));
    // FindNode gives an index into the model's nodes, while matrices are indexed by joint. The
    // loop turns one into the other by finding the slot of skin.joints that holds the node.
    const int leg = model.FindNode("LeftUpperLeg");
    std::size_t joint = 0;
    while (joint < skin.joints.size() && skin.joints[joint] != leg)
        ++joint;
    // If the leg is no joint of the skin, the loop ends with joint equal to the joint count; this
    // stops the test before that is used as an index.
    ASSERT_LT(joint, walking.size());
    // Column 2 is where the matrix sends the z axis, (0, 0, 1) at rest. The bound of 0.01 is a
    // hundred times the tolerance allowed at the rest pose, so rounding cannot pass for movement.
    EXPECT_GT(glm::length(glm::vec3(walking[joint][2]) - glm::vec3(0, 0, 1)), 0.01f);

    // A bone that is gone reads as the fallback, never as a stale matrix.
    const glm::mat4 fallback = glm::translate(glm::mat4(1.0f), glm::vec3(0, 5, 0));
    // The slot in bones stays, and its Ref no longer leads to a transform. The other joints keep
    // their indices, and the fallback, shifted 5 up, cannot be mistaken for a rest matrix.
    Destroy(bones[joint]->Owner());
    StepFrame(0.1);
    EXPECT_EQ(Skeleton::SkinMatrices(bones, skin.inverseBindMatrices, fallback)[joint], fallback);
}

// Runs one controller and an override of it, both read from JSON, against clips of the survivor
// model. The state lengths show which clip is really playing: idle 6 s, reload 2.4 s, aim 2 s.
TEST_F(ClipContent, AContentControllerPlaysArtClipsWithTheirTimingsAndBehaviours)
{
    std::vector<Ref<Transform>> nodes = BuildSurvivor();
    Write("anim/survivor.json", R"({
        "$type": "Engine.AnimationController",
        "parameters": [{"name": "Reload", "type": "Trigger"}],
        "layers": [{"name": "Base", "states": [
            {"name": "Idle", "clip": "A_IDLE",
             "transitions": [{"destination": "Reload", "duration": 0,
                              "conditions": [{"parameter": "Reload", "mode": "If"}]}]},
            {"name": "Reload", "clip": "A_RELOAD",
             "behaviours": [{"$type": "Engine.Testing.JournalBehaviour", "label": "reload"}]}]}],
        "clips": [{"name": "A_IDLE", "source": "models/survivor.glb#idle", "loop": true},
                  {"name": "A_RELOAD", "source": "models/survivor.glb#reload",
                   "events": [{"time": 0.6, "function": "MagazineOut"}]}]
    })");
    Write("anim/rifle.json", R"({
        "$type": "Engine.OverrideController", "controller": "anim/survivor.json",
        "overrides": [{"name": "A_IDLE", "source": "models/survivor.glb#aim", "loop": true}]
    })");
    Ref<AnimationController> loaded = catalog.Load<AnimationController>("anim/survivor.json");
    Install();
    // Replaces whatever controller Install left in the animator with the one from content.
    animator->SetController(loaded);
    StepFrame(0.1);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).length, 6.0f);
    // An authored length holds past the last key's time.

    std::vector<std::string> events;
    animator->onClipEvent.AddListener(*rig, [&](const ClipEvent& event) { events.push_back(event.function); });
    // The transition has a duration of 0, so a single step is enough to be in Reload with no blend
    // left over.
    animator->SetTrigger("Reload");
    StepFrame(0.1);
    EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Reload");
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).length, 2.4f);
    // With the step before, at most 0.8 s of the reload have played. That passes the event at 0.6
    // s once and stays short of the clip's end. It also shows that event times are seconds: as a
    // fraction of the clip, 0.6 would mean 1.44 s and nothing would have fired.
    StepFrames(7, 0.1);
    EXPECT_THAT(events, ::testing::ElementsAre("MagazineOut"));
    EXPECT_THAT(AnimationJournal().front(), HasSubstr("reload enter"));

    // The override replaces A_IDLE alone. GetClip answers for the other names with the base
    // controller's clip, while HasOverride and Overrides() count only the override's own entries.
    Ref<OverrideController> rifle = catalog.Load<OverrideController>("anim/rifle.json");
    EXPECT_TRUE(rifle->HasOverride("A_IDLE"));
    EXPECT_FALSE(rifle->HasOverride("A_RELOAD"));
    EXPECT_EQ(rifle->GetClip("A_IDLE")->name, "aim");
    EXPECT_EQ(rifle->GetClip("A_RELOAD")->name, "reload");
    ASSERT_EQ(rifle->Overrides().size(), 1u);
    // Changing the controller must leave the running state at once: the journal is read before
    // another frame is stepped.
    animator->SetController(rifle);
    EXPECT_THAT(AnimationJournal().back(), HasSubstr("reload exit"));
    StepFrame(0.1);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).length, 2.0f);  // the aim clip
    // Swapped at run time: the placeholder now plays the idle clip again.
    rifle->SetClip("A_IDLE", ClipLibrary::Find("models/survivor.glb#idle"));
    StepFrame(0.1);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).length, 6.0f);
}

// Checks that authored fields reach the loaded controller, that the planar tree blends as
// expected, and that a field name the reader does not know is refused instead of ignored.
TEST_F(ClipContent, ContentBlendTreesMasksAndAdditiveLayersReadAsAuthoredAndTyposNameTheField)
{
    Write("anim/move.json", R"({
        "$type": "Engine.AnimationController",
        "parameters": [{"name": "X", "type": "Float", "defaultFloat": 0.5}, {"name": "Y", "type": "Float"}],
        "layers": [
            {"name": "Base", "defaultState": "Move", "states": [
                {"name": "Move", "blendTree": {"kind": "Planar", "parameter": "X", "parameterY": "Y", "children": [
                    {"clip": "right", "position": [1, 0]}, {"clip": "left", "position": [-1, 0]},
                    {"clip": "up", "position": [0, 1]}, {"clip": "down", "position": [0, -1]}]}}]},
            {"name": "Arms", "weight": 0.5, "blending": "Additive", "mask": {"humanBones": [13], "transformPaths": ["Leg"]},
             "states": [{"name": "Still", "clip": "right"}]}]
    })");
    Ref<AnimationController> loaded = catalog.Load<AnimationController>("anim/move.json");
    ASSERT_EQ(loaded->layers.size(), 2u);
    const ControllerLayer& arms = loaded->layers[1];
    EXPECT_EQ(arms.blending, LayerBlending::Additive);
    EXPECT_FLOAT_EQ(arms.weight, 0.5f);
    // A mask passes a target by human bone id or by path. Id 13 is listed, so its path does not
    // matter. With -1, no human bone, the path decides: Leg/Foot lies below Leg, whereas Legs
    // merely begins with the same letters.
    EXPECT_TRUE(arms.mask.Allows(13, "Anything"));
    EXPECT_TRUE(arms.mask.Allows(-1, "Leg/Foot"));
    EXPECT_FALSE(arms.mask.Allows(-1, "Legs"));
    const BlendTree& tree = loaded->layers[0].states[0].blendTree;
    ASSERT_EQ(tree.children.size(), 4u);
    EXPECT_EQ(tree.children[3].position, glm::vec2(0, -1));
    // The JSON names these clips without giving sources, so the test supplies them. Each holds Arm
    // still at the position its child has in the tree, which makes Arm's position the weighted
    // mean of the children's positions.
    for (auto [name, position] : {std::pair{"right", glm::vec2(1, 0)},
                                  {"left", glm::vec2(-1, 0)},
                                  {"up", glm::vec2(0, 1)},
                                  {"down", glm::vec2(0, -1)}})
        loaded->SetClip(name, MoveClip(name, "Arm", {position, 0}, {position, 0}, 1.0f, true));
    Install();
    animator->SetController(loaded);
    EXPECT_FLOAT_EQ(animator->GetFloat("X"), 0.5f);
    StepFrame(0.1);
    // X is 0.5 from its default and Y is 0. Weights of 1/2 for right and 1/6 for each of the other
    // three give this x: 1/2 - 1/6 = 1/3, since up and down add nothing to x.
    EXPECT_NEAR(arm->LocalPosition().x, 1.0f / 3.0f, 1e-5f);

    Write("anim/typo.json", R"({"$type": "Engine.AnimationController", "layers": [{"name": "Base", "wieght": 1}]})");
    // The catch takes any std::exception, because it is the message that matters here: it has to
    // name both the file and the misspelt field.
    try {
        catalog.Load<AnimationController>("anim/typo.json");
        ADD_FAILURE() << "a misspelt field was read";
    } catch (const std::exception& error) {
        EXPECT_THAT(error.what(), HasSubstr("typo.json"));
        EXPECT_THAT(error.what(), HasSubstr("wieght"));
    }
}

// Asking ClipImport directly for a bad file throws. The same bad file reached through a controller
// must not stop the controller: the error is logged and the state plays a placeholder.
TEST_F(ClipContent, ADamagedClipFileGivesAnErrorNamingTheFileAndNoCrash)
{
    Write("models/broken.glb", "glTF\x02\x00\x00\x00 this is not a model");
    try {
        ClipImport::FromFile((root / "models/broken.glb").string());
        ADD_FAILURE() << "a damaged file was read";
    } catch (const AssetLoadError& error) {
        EXPECT_THAT(error.what(), HasSubstr("broken.glb"));
    }
    // A file that does not exist gives the same error type as a damaged one, so a caller needs one
    // catch for both.
    EXPECT_THROW(ClipImport::FromFile((root / "models/missing.glb").string()), AssetLoadError);

    Write("anim/broken.json", R"({"$type": "Engine.AnimationController",
        "layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "idle"}]}],
        "clips": [{"name": "idle", "source": "models/broken.glb#idle"}]})");
    // Announced before the load, so that the error is already expected whenever it is logged from
    // here on.
    ExpectLoggedError("broken.glb");
    Ref<AnimationController> loaded = catalog.Load<AnimationController>("anim/broken.json");
    Install();
    animator->SetController(loaded);
    StepFrame(0.1);
    EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Idle");
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).length, 1.0f);  // the placeholder
    // A key that climbs out of the roots with .. is refused as a bad argument, not reported as a
    // file that failed to load.
    EXPECT_THROW(ClipLibrary::Find("../outside.glb#idle"), std::invalid_argument);
}

// Covers the JSON clip format on plain objects: poses at a chosen time, lengths given and derived,
// and the message for each kind of fault. Scale and Position take three numbers a key, Rotation
// four.
TEST_F(ClipContent, AClipFileInContentAnimatesPlainObjectsAndScrubsAsAuthored)
{
    // A screen's door: two leaves that fold to a sliver, scrubbed by hand and then played on.
    Write("anim/door_clips.json", R"({"clips": [
        {"name": "open", "curves": [
            {"path": "Arm", "target": "Scale", "times": [0, 1], "values": [1, 1, 1, 0.2, 1, 1]},
            {"path": "Leg", "target": "Position", "times": [0, 0.5, 1], "values": [0, 0, 0, 2, 0, 0, 4, 0, 0]}]},
        {"name": "turn", "length": 3, "curves": [
            {"path": "Arm", "target": "Rotation", "times": [0, 3], "values": [0, 0, 0, 1, 0, 0, 1, 0]}]}]})");
    Write("anim/door.json", R"({"$type": "Engine.AnimationController",
        "layers": [{"name": "Door", "states": [{"name": "Open", "clip": "open"}, {"name": "Turn", "clip": "turn"}]}],
        "clips": [{"name": "open", "source": "anim/door_clips.json#open"},
                  {"name": "turn", "source": "anim/door_clips.json#turn"}]})");
    Install();
    animator->SetController(catalog.Load<AnimationController>("anim/door.json"));
    // The last argument is a fraction of the clip. With the speed then set to 0, the step applies
    // the pose at 0.5 without moving time on, which is how a clip is scrubbed by hand.
    animator->Play("Open", 0, 0.5f);
    animator->SetSpeed(0.0f);
    StepFrame(0.1);
    // Without a length the clip lasts to its last key; halfway is halfway along both curves.
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).length, 1.0f);
    // Halfway from 1 to 0.2 is 0.6. The leg's curve has a key at exactly this time, with x = 2.
    EXPECT_NEAR(arm->LocalScale().x, 0.6f, 1e-4f);
    EXPECT_NEAR(leg->LocalPosition().x, 2.0f, 1e-4f);
    animator->SetSpeed(1.0f);
    // Eight steps from 0.5 s would reach 1.3 s, past the end at 1 s. The clip does not loop, so
    // the last key's 0.2 is held.
    StepFrames(8, 0.1);
    EXPECT_NEAR(arm->LocalScale().x, 0.2f, 1e-4f);
    animator->Play("Turn", 0, 0.0f);
    StepFrame(0.1);
    // An authored length holds past the last key's time.
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).length, 3.0f);

    // Read strictly: each fault names where it is, and a file that cannot be read names the file.
    const struct {
        // Each document has one fault, so the message can only be about that. In the fourth, two
        // Scale keys need 2 * 3 = 6 numbers and 3 are given; the fifth has all six, leaving the
        // falling times as its fault.
        const char* text;
        // Part of the expected message: the place in the document, the reason, or both.
        const char* named;
    } faults[] = {
        {R"({"clips": [{"name": "a", "speed": 2}]})", "clips[0]: unknown member 'speed'"},
        {R"({"clips": [{"curves": []}]})", "clips[0]: no name"},
        {R"({"clips": [{"name": "a", "curves": [{"path": "Arm", "target": "Colour", "times": [0], "values": [1]}]}]})",
         "clips[0].curves[0].target"},
        {R"({"clips": [{"name": "a", "curves": [{"path": "Arm", "target": "Scale", "times": [0, 1], "values": [1, 1, 1]}]}]})",
         "clips[0].curves[0].values: 3 numbers for 2 keys of 3"},
        {R"({"clips": [{"name": "a", "curves": [{"path": "Arm", "target": "Scale", "times": [1, 0], "values": [1, 1, 1, 1, 1, 1]}]}]})",
         "clips[0].curves[0].times: the keys do not rise"},
        {R"({"clip": []})", "unknown member 'clip'"},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.text);
        try {
            // FromJson knows no file name and throws std::invalid_argument with just the place in
            // the text.
            ClipImport::FromJson(fault.text);
            ADD_FAILURE() << "a faulty clip file was read";
        } catch (const std::invalid_argument& error) {
            EXPECT_THAT(error.what(), HasSubstr(fault.named));
        }
    }
    // The first fault again, now from disk: FromFile gives an AssetLoadError whose message has the
    // file's name as well as the reader's own words.
    Write("anim/faulty.json", faults[0].text);
    try {
        ClipImport::FromFile((root / "anim/faulty.json").string());
        ADD_FAILURE() << "a faulty clip file was read";
    } catch (const AssetLoadError& error) {
        EXPECT_THAT(error.what(), HasSubstr("faulty.json"));
        EXPECT_THAT(error.what(), HasSubstr("unknown member 'speed'"));
    }
    EXPECT_THROW(ClipImport::FromFile((root / "anim/missing.json").string()), AssetLoadError);
}

// The same key exists twice, damaged in a folder ClipLibrary searches itself and whole in the
// catalog's first root. Getting a clip at all proves that the catalog in use was asked first.
TEST_F(ClipContent, AModelFileTheCatalogFindsFirstGivesTheClipsAsADownloadedModelDoes)
{
    // The local copy is damaged; the catalog in use has a downloaded one ahead of the local content.
    Write("models/fetched.glb", "glTF\x02\x00\x00\x00 this is not a model");
    const std::filesystem::path downloads = root / "downloads";
    std::filesystem::create_directories(downloads / "models");
    std::filesystem::copy_file(ArtFolder() / "models/survivor.glb", downloads / "models/fetched.glb");
    // Position 0 puts the downloads ahead of the test's folder, which is a root of this catalog
    // too and holds the damaged copy.
    catalog.InsertRoot(0, downloads);
    SceneManager::UseAssetCatalog(&catalog);
    // SceneManager keeps the address of the fixture's catalog, so it must be reset however the
    // test ends. A failed ASSERT_TRUE returns early, and the destructor covers that path too.
    struct Unuse {
        ~Unuse() { SceneManager::UseAssetCatalog(nullptr); }
    } unuse;
    const Ref<AnimationClip> walk = ClipLibrary::Find("models/fetched.glb#walk");
    ASSERT_TRUE(walk);
    EXPECT_GT(walk->length, 0.0f);
}

// The importer drops a shape whose weight stays at the node's initial weight throughout. If none
// is left, there is no curve; if all are left, the curve's shapes list is empty, which stands for
// all of them.
TEST_F(ClipContent, AWeightsChannelKeysOnlyTheBlendShapesItMovesFromTheirInitialWeights)
{
    // A face with three shapes starting at 0.5, 0 and 0; each clip keys all three, as glTF does.
    ModelDescription model;
    model.nodes.resize(1);
    model.nodes[0].name = "Face";
    model.nodes[0].weights = {0.5f, 0.0f, 0.0f};
    struct Case {
        const char* clip;
        Interpolation interpolation;
        std::vector<float> values;  ///< Two keys.
        std::vector<int> shapes;    ///< Keyed by the imported curve; none means no curve.
        // The numbers left in the curve once the dropped shapes are taken out, still key by key.
        // Empty when no curve is expected.
        std::vector<float> kept;
    };
    // In "rise" the first shape is 0.5 at both keys, its initial weight, and is dropped. The
    // second moves from 0 to 1. The third never moves but stands at 0.2 where its initial weight
    // is 0, so it must stay. That leaves shapes 1 and 2 with 0, 0.2 at the first key and 1, 0.2 at
    // the second.
    const std::vector<Case> cases = {
        {"rise", Interpolation::Linear, {0.5f, 0.0f, 0.2f, 0.5f, 1.0f, 0.2f}, {1, 2}, {0.0f, 0.2f, 1.0f, 0.2f}},
        // In-tangents, values, out-tangents: the first shape holds its value but leaves it with a slope.
        {"sway",
         Interpolation::CubicSpline,
         {0, 0, 0, 0.5f, 0, 0, 1, 0, 0, /**/ 0, 0, 0, 0.5f, 0, 0, 0, 0, 0},
         {0},
         {0, 0.5f, 1, 0, 0.5f, 0}},
        {"hold", Interpolation::Linear, {0.5f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f}, {}, {}},
        {"all", Interpolation::Step, {0.0f, 1.0f, 1.0f, 0.5f, 0.0f, 0.0f}, {}, {0.0f, 1.0f, 1.0f, 0.5f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        AnimationClipData& clip = model.clips.emplace_back();
        clip.name = c.clip;
        clip.duration = 1.0f;
        // Two keys, at 0 and 1 s, with three weights each. A cubic sampler has three such groups
        // per key, so "sway" lists 2 * 3 * 3 = 18 numbers.
        clip.samplers.push_back({{0.0f, 1.0f}, c.values, 3, c.interpolation});
        clip.channels.push_back({0, AnimationPath::Weights, 0});
    }
    const std::vector<Ref<AnimationClip>> clips = ClipImport::FromModel(model);
    ASSERT_EQ(clips.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].clip);
        const ClipCurve* curve = clips[i]->FindCurve("Face", CurveTarget::BlendShapes);
        if (cases[i].kept.empty()) {
            EXPECT_EQ(curve, nullptr);
            continue;
        }
        ASSERT_NE(curve, nullptr);
        EXPECT_EQ(curve->shapes, cases[i].shapes);
        EXPECT_EQ(curve->values, cases[i].kept);
        // The component count is the number of kept shapes, except that an empty list means all
        // three.
        EXPECT_EQ(curve->components, static_cast<int>(cases[i].shapes.empty() ? 3 : cases[i].shapes.size()));
    }

    // The survivor's idle blinks and keeps its mouth at rest: it keys Blink alone. The walk keys no shape.
    const ModelDescription survivor = LoadModel((ArtFolder() / "models/survivor.glb").string());
    const std::vector<Ref<AnimationClip>> art = ClipImport::FromModel(survivor);
    // Gives an empty Ref for an unknown name, so both names are asserted before either result is
    // used.
    const auto find = [&](std::string_view name) {
        for (const Ref<AnimationClip>& clip : art)
            if (clip->name == name)
                return clip;
        return Ref<AnimationClip>();
    };
    ASSERT_TRUE(find("idle") && find("walk"));
    const ClipCurve* idle = find("idle")->FindCurve("Survivor/SurvivorBody", CurveTarget::BlendShapes);
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->shapes, std::vector<int>{0}) << "Blink is the body's first shape";
    EXPECT_EQ(find("walk")->FindCurve("Survivor/SurvivorBody", CurveTarget::BlendShapes), nullptr);
}

// A rotation curve may hold a table of angles worked out beforehand to speed up sampling. It must
// never change a result, not even in the last bit, and must not be used for keys it was not made
// from.
TEST(ClipCurves, RotationKeysSampleToTheBitAsWithoutTheirAngleTableAndNewKeysAreNotReadThroughAnOldOne)
{
    const glm::vec3 axis = glm::normalize(glm::vec3(0.3f, 1.0f, 0.2f));
    // The keys cover the cases a slerp treats differently: an ordinary turn, a quaternion of
    // opposite sign, two that nearly coincide, and a wide turn.
    const std::vector<glm::quat> keys = {
        glm::quat(1, 0, 0, 0), glm::angleAxis(1.2f, axis),
        -glm::angleAxis(-0.7f, glm::vec3(1, 0, 0)),     // the other hemisphere: negated onto the first
        -glm::angleAxis(-0.7001f, glm::vec3(1, 0, 0)),  // so close to the last that they blend linearly
        glm::angleAxis(3.0f, glm::vec3(0, 0, 1))};
    // A curve stores x, y, z, w, whereas glm's constructor takes w first, so the parts are written
    // out by name.
    const auto valuesOf = [](const std::vector<glm::quat>& quats) {
        std::vector<float> values;
        for (const glm::quat& q : quats)
            values.insert(values.end(), {q.x, q.y, q.z, q.w});
        return values;
    };
    Ref<AnimationClip> clip = AnimationClip::Create("turns", 4.0f, false);
    ClipCurve& prepared = clip->AddCurve("Arm", CurveTarget::Rotation, {0, 1, 2, 3, 4}, valuesOf(keys));
    // The same keys set by hand, without a table: glm's slerp as it is.
    ClipCurve plain;
    plain.target = CurveTarget::Rotation;
    plain.components = 4;
    plain.times = prepared.times;
    plain.values = prepared.values;
    const auto expectSame = [&](const ClipCurve& curve) {
        // Steps of 1/16 are exact in binary, so t lands precisely on the keys at 0 to 4 as well as
        // between them, before the first and after the last.
        for (float t = -0.5f; t < 4.5f; t += 0.0625f) {
            float expected[4];
            float sampled[4];
            plain.Evaluate(t, expected);
            curve.Evaluate(t, sampled);
            for (int i = 0; i < 4; ++i)
                ASSERT_EQ(std::bit_cast<std::uint32_t>(sampled[i]), std::bit_cast<std::uint32_t>(expected[i]))
                    << "at " << t << ", component " << i;
        }
    };
    expectSame(prepared);
    // A copy must sample the same as the curve it was taken from.
    const ClipCurve copied = prepared;
    expectSame(copied);

    std::vector<glm::quat> others = keys;
    std::reverse(others.begin(), others.end());
    // The keys change under a curve that was already prepared, and PrepareSegments has not been
    // called yet. Sampling must follow the new values here, and again after the table is rebuilt.
    // plain gets the same values, and expectSame reads it by reference.
    prepared.values = valuesOf(others);
    plain.values = prepared.values;
    expectSame(prepared);
    prepared.PrepareSegments();
    expectSame(prepared);
}

// Compares Evaluate with a plain binary search over all keys, so any shortcut in finding the
// segment must pick the same one and blend with the same rounding.
TEST(ClipCurves, KeysAreFoundAsByAFullSearchHoweverTheyAreSpaced)
{
    // Key times of every kind the search meets: evenly spaced, bunched, repeated, one key, two keys.
    const std::vector<std::vector<float>> layouts = {
        {0.0f, 1.0f / 30, 2.0f / 30, 3.0f / 30, 4.0f / 30, 5.0f / 30, 6.0f / 30, 7.0f / 30},
        {0.0f, 0.01f, 0.02f, 0.03f, 1.5f, 1.51f, 3.9f, 4.0f},
        {0.2f, 0.5f, 0.5f, 0.5f, 0.9f, 2.0f},
        {1.0f},
        {0.5f, 2.5f},
    };
    for (const std::vector<float>& times : layouts) {
        ClipCurve curve;
        curve.target = CurveTarget::Position;
        curve.components = 3;
        curve.times = times;
        // The first component is the key's own index, so a wrong segment shows directly in the
        // result; the last is constant and must stay exactly 0.5.
        for (std::size_t k = 0; k < times.size(); ++k)
            curve.values.insert(curve.values.end(), {static_cast<float>(k), std::sin(static_cast<float>(k)), 0.5f});
        const auto expected = [&](float time) {
            // The segment as a search over all keys finds it, held at the ends.
            std::array<float, 3> out{};
            // These values stand for any time at or before the first key. NaN ends here too, as
            // both comparisons below are false for it, so it reads the first key.
            std::size_t index = 0;
            float fraction = 0.0f;
            if (time >= times.back()) {
                index = times.size() - 1;
            } else if (time > times.front()) {
                // The last key not later than time. For the keys 0.2, 0.5, 0.5, 0.5, 0.9, 2.0 and
                // time 0.5, upper_bound stops at index 4, giving 3, the last of the repeated keys.
                // Here time lies strictly between the first and last keys, so index + 1 exists.
                index =
                    static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
                const float span = times[index + 1] - times[index];
                fraction = span > 0.0f ? (time - times[index]) / span : 0.0f;
            }
            for (std::size_t i = 0; i < 3; ++i) {
                const float a = curve.values[3 * index + i];
                // With a fraction of 0 the next key is not read at all; at the last key there is
                // none.
                out[i] = fraction <= 0.0f ? a : a + (curve.values[3 * (index + 1) + i] - a) * fraction;
            }
            return out;
        };
        std::vector<float> probes = {std::numeric_limits<float>::quiet_NaN(), -1.0f, 5.0f};
        // Each key is probed exactly and one float step to either side, where an error in choosing
        // the segment would first show.
        for (const float key : times)
            probes.insert(probes.end(), {key, std::nextafter(key, -10.0f), std::nextafter(key, 10.0f)});
        // A step that does not follow the key spacing, over a range that starts before and ends
        // after every layout.
        for (float t = -0.1f; t < 4.2f; t += 0.0137f)
            probes.push_back(t);
        for (const float t : probes) {
            std::array<float, 3> sampled{};
            curve.Evaluate(t, sampled.data());
            const std::array<float, 3> wanted = expected(t);
            // Bits are compared rather than values, so 0 and -0 count as different and nothing is
            // forgiven as rounding.
            for (std::size_t i = 0; i < 3; ++i)
                ASSERT_EQ(std::bit_cast<std::uint32_t>(sampled[i]), std::bit_cast<std::uint32_t>(wanted[i]))
                    << "at " << t << " over " << times.size() << " keys, component " << i;
        }
    }
}

}  // namespace
}  // namespace Engine::Testing
