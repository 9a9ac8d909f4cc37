/*
 * Tests loading, cancelling and unloading scenes written as JSON files. The fixture makes a
 * scratch content folder with two scenes and a template, and tests write more files into it before
 * they load them. Synchronous loads finish inside the call and throw ContentError on bad content;
 * asynchronous ones return a SceneOperation that moves on as frames are stepped and reports
 * failure through Error. The later tests cover templates with parameters, references between
 * objects, and assets held by a scene. Journal entries show which recorders have woken.
 */
#include "recorder.h"

#include "engine/assets/asset_catalog.h"
#include "engine/assets/data_asset.h"
#include "engine/base/describe.h"
#include "engine/base/object_io.h"
#include "engine/base/task.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "support/logged_errors.h"
#include "support/scene_test.h"
#include "support/scratch_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace Engine::Testing {

// The asset that a Tank refers to, loaded from its own JSON file by an AssetCatalog.
class Fuel : public DataAsset {
public:
    int amount = 0;
};

class Tank : public Component {
public:
    // Written in a scene file as the asset's path, such as "data/fuel.json", not as a "#id"
    // reference.
    Ref<Fuel> fuel;
};

}  // namespace Engine::Testing

// Makes the class and its listed fields known to the loader. Content names them with dots, as in
// "Engine.Testing.Fuel" with the field "amount".
DESCRIBE(Engine::Testing::Fuel, Engine::DataAsset, FIELDS(amount));
DESCRIBE(Engine::Testing::Tank, Engine::Component, FIELDS(fuel));

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;

// Gives each test a content folder and removes it afterwards. Its helpers are public because
// WriteSignTemplates, a free function, writes through the fixture as well.
class SceneFiles : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        Journal().clear();
        _folder = Engine::Testing::ScratchFolder("dravel-scenes");
        std::filesystem::create_directories(_folder / "scenes");
        std::filesystem::create_directories(_folder / "templates");
        // Scene and template paths are resolved against this folder, which is why "town" later
        // reports its path as "scenes/town.json".
        SceneManager::SetContentDirectory(_folder.string());
        // The lid's value of 1 is a default that an instance can replace; the town scene overrides
        // it with 7.
        Write("templates/crate.json", R"({
            "name": "Crate", "tag": "Loot",
            "components": [{"$type": "Engine.Testing.Recorder", "label": "crate"}],
            "children": [{"name": "lid", "components": [{"$type": "Engine.Testing.Quiet", "value": 1}]}]
        })");
        // Holds the reference forms side by side: "#hall" names an object, "#quiet" a component by
        // its own id, and "#box:Engine.Testing.Quiet" the component of that type on an object. The
        // holder refers to the box before the file declares it, so references can be resolved only
        // once the objects exist.
        Write("scenes/town.json", R"({
            "objects": [
                {"id": "hall", "name": "Hall", "position": [1, 2, 3], "rotation": [0, 90, 0], "layer": 4,
                 "components": [
                    {"$type": "Engine.Testing.Holder", "id": "holder", "count": 2,
                     "target": "#box:Engine.Testing.Quiet", "root": "#hall", "outside": "#box:Engine.Transform",
                     "list": ["#holder", "#quiet"]},
                    {"$type": "Engine.Testing.Recorder", "label": "hall"}],
                 "children": [{"id": "box", "name": "Box",
                               "components": [{"$type": "Engine.Testing.Quiet", "id": "quiet", "value": 9}]}]},
                {"template": "templates/crate.json", "name": "Crate 1", "position": [5, 0, 0],
                 "overrides": [{"object": "lid", "component": "Engine.Testing.Quiet", "fields": {"value": 7}}]},
                {"name": "Off", "active": false, "components": [{"$type": "Engine.Testing.Recorder", "label": "off",
                                                                  "enabled": false}]}
            ]
        })");
        Write("scenes/field.json", R"({"name": "Field", "objects": [{"name": "Tree"}]})");
    }

    void TearDown() override
    {
        // The base class takes down its scene state before the content folder goes. The error_code
        // overload keeps a failed removal from throwing out of TearDown.
        SceneTest::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

public:
    const std::filesystem::path& Folder() const { return _folder; }

    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next load reads it. It creates no folders: the parent folder must exist already.
    void Write(const std::string& path, const std::string& text) { std::ofstream(_folder / path) << text; }

private:
    std::filesystem::path _folder;
};

TEST_F(SceneFiles, LoadsObjectsComponentsReferencesAndTemplateInstances)
{
    std::vector<std::string> loaded;
    Object listener;
    // The handler is tied to the listener object, and LoadScene raises the event before it
    // returns, so the list is filled by the next check.
    SceneManager::SceneLoaded().AddListener(listener, [&](Scene& scene, LoadSceneMode mode) {
        loaded.push_back(scene.Name() + (mode == LoadSceneMode::Single ? " single" : " additive"));
    });
    Scene& town = SceneManager::LoadScene("town");
    EXPECT_THAT(loaded, ElementsAre("town single"));
    EXPECT_EQ(&SceneManager::ActiveScene(), &town);
    EXPECT_EQ(town.Path(), "scenes/town.json");
    ASSERT_EQ(town.RootCount(), 3u);

    Ref<SceneObject> hall = FindObject("Hall");
    ASSERT_TRUE(hall);
    EXPECT_EQ(hall->Layer(), 4);
    EXPECT_NEAR(hall->GetTransform().Position().z, 3.0f, 1e-5f);
    // A turn of 90 degrees about y takes the +z axis to +x, hence a forward x of 1, within
    // rounding.
    EXPECT_NEAR(hall->GetTransform().Forward().x, 1.0f, 1e-5f);
    Ref<Holder> holder = hall->GetComponent<Holder>();
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->count, 2);
    EXPECT_EQ(holder->target->value, 9);
    EXPECT_EQ(holder->root.Get(), hall.Get());
    EXPECT_EQ(holder->outside->Owner().Name(), "Box");
    ASSERT_EQ(holder->list.size(), 2u);
    EXPECT_EQ(holder->list[0].Get(), holder.Get());

    Ref<SceneObject> crate = FindObject("Crate 1");
    ASSERT_TRUE(crate);
    // The tag comes from the template, while the name "Crate 1" is the instance's own.
    EXPECT_TRUE(crate->CompareTag("Loot"));
    EXPECT_EQ(crate->GetTransform().Find("lid")->Owner().GetComponent<Quiet>()->value, 7);
    // Every object wakes once the scene is in place; the inactive one and the disabled component do not.
    EXPECT_THAT(Journal(), ElementsAre("hall.Awake", "hall.OnEnable", "crate.Awake", "crate.OnEnable"));
}

TEST_F(SceneFiles, SingleLoadReplacesScenesButKeepsObjectsKeptAcrossLoads)
{
    SceneManager::LoadScene("field");
    SceneObject& player = CreateObject("player");
    CreateObject("hand", player.GetTransform());
    // Called on the child, yet the whole hierarchy stays: "player/hand" is still found after the
    // single load, which needs the root as well.
    SceneManager::KeepAcrossLoads(*FindObject("player/hand"));
    Ref<SceneObject> tree = FindObject("Tree");

    std::vector<std::string> changes;
    // Tied to the player because it outlives the single load below; a listener in the replaced
    // scene would be gone. Either Ref may be empty, hence the "-" fallback.
    SceneManager::ActiveSceneChanged().AddListener(player, [&](Ref<Scene> before, Ref<Scene> now) {
        changes.push_back((before ? before->Name() : "-") + ">" + (now ? now->Name() : "-"));
    });
    SceneManager::LoadScene("town", LoadSceneMode::Additive);
    // An additive load leaves the active scene as it was and so adds no entry to changes.
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Field");
    EXPECT_TRUE(tree);
    EXPECT_EQ(SceneManager::SceneCount(), 2u);

    SceneManager::LoadScene("field");
    EXPECT_FALSE(tree);
    EXPECT_FALSE(FindObject("Hall"));
    EXPECT_TRUE(FindObject("player/hand"));
    EXPECT_TRUE(FindObject("Tree"));
    // The player outlived its scene, but whatever holds it does not count as a loaded scene.
    EXPECT_EQ(SceneManager::SceneCount(), 1u);
    EXPECT_THAT(changes, ElementsAre("Field>Field"));  // the old scene is still there when the new one takes over
}

TEST_F(SceneFiles, OverlappingAsyncLoadsActivateInOrder)
{
    Ref<SceneOperation> first = SceneManager::LoadSceneAsync("town", LoadSceneMode::Additive);
    Ref<SceneOperation> second =
        SceneManager::LoadSceneAsync(SceneReference{"scenes/field.json"}, LoadSceneMode::Additive);
    // Holds back the first load alone. The second has no hold of its own, yet it must wait because
    // loads activate in the order they were requested.
    first->SetAllowSceneActivation(false);
    std::vector<std::string> order;
    first->completed.AddListener(*first, [&](SceneOperation&) { order.push_back("town"); });
    second->completed.AddListener(*second, [&](SceneOperation&) { order.push_back("field"); });

    float last = 0;
    // Checks on each frame that progress does not fall back. It then rests at 0.9, since the
    // remainder belongs to activation.
    for (int i = 0; i < 5; ++i) {
        StepFrame();
        EXPECT_GE(first->Progress(), last);
        last = first->Progress();
    }
    EXPECT_FLOAT_EQ(first->Progress(), 0.9f);
    EXPECT_FALSE(first->IsDone());
    EXPECT_FALSE(second->IsDone());    // ready, but after the first
    EXPECT_FALSE(FindObject("Hall"));  // built, not yet woken
    // The hall and the crate carry recorders that would have written here if any part of the built
    // scene had woken.
    EXPECT_TRUE(Journal().empty());

    first->SetAllowSceneActivation(true);
    // Once the hold is lifted, one frame is enough for both loads to activate, town first.
    StepFrame();
    EXPECT_THAT(order, ElementsAre("town", "field"));
    EXPECT_TRUE(first->IsDone());
    EXPECT_FLOAT_EQ(second->Progress(), 1.0f);
    EXPECT_EQ(second->GetScene()->Name(), "Field");
    EXPECT_TRUE(FindObject("Hall"));
    EXPECT_TRUE(FindObject("Tree"));
}

TEST_F(SceneFiles, ACancelledLoadNeverWakesAndDoesNotHoldUpTheLoadsAfterIt)
{
    Scene& before = SceneManager::ActiveScene();
    const std::size_t scenes = SceneManager::SceneCount();
    // Cancels before any frame has run, after one, and after five, the number at which the held
    // load in the test above stands at 0.9.
    for (int framesBeforeCancel : {0, 1, 5}) {
        Ref<SceneOperation> dropped = SceneManager::LoadSceneAsync("town");
        dropped->SetAllowSceneActivation(false);  // stays built but asleep until cancelled
        int completions = 0;
        // Cancelling counts as completion and raises the event once; the refused second cancel
        // adds no further call.
        dropped->completed.AddListener(*dropped, [&](SceneOperation&) { ++completions; });
        // Queued behind the held load. It can open only if cancelling takes the first one out of
        // the queue.
        Ref<SceneOperation> next = SceneManager::LoadSceneAsync("field", LoadSceneMode::Additive);
        StepFrames(framesBeforeCancel);
        EXPECT_TRUE(SceneManager::CancelLoad(*dropped)) << framesBeforeCancel;
        EXPECT_FALSE(SceneManager::CancelLoad(*dropped)) << "a second cancel changes nothing";
        EXPECT_TRUE(dropped->IsDone());
        EXPECT_EQ(dropped->Error(), "cancelled");
        EXPECT_FALSE(dropped->GetScene());
        EXPECT_EQ(completions, 1);
        StepFrames(3);
        EXPECT_TRUE(next->IsDone()) << framesBeforeCancel;
        EXPECT_TRUE(FindObject("Tree"));
        EXPECT_FALSE(FindObject("Hall"));
        // The dropped load used the default single mode, so had it activated it would have
        // replaced this scene.
        EXPECT_EQ(&SceneManager::ActiveScene(), &before) << "the single load that was dropped replaced nothing";
        EXPECT_FALSE(SceneManager::CancelLoad(*next)) << "a load that has opened stays";
        // Takes the field scene away again, so that the next round starts from the same scenes and
        // cannot find this round's Tree.
        SceneManager::UnloadSceneAsync(*next->GetScene());
        StepFrame();
        EXPECT_EQ(SceneManager::SceneCount(), scenes);
    }
    // The journal is not cleared between rounds, so this covers all three cancel points at once.
    for (const std::string& line : Journal())
        EXPECT_FALSE(line.starts_with("hall.")) << line;
}

TEST_F(SceneFiles, ASingleLoadStillRunningReplacesASceneLoadedNowUnlessItIsCancelledFirst)
{
    Write("scenes/map.json", R"({"name": "Map", "objects": [{"name": "Ground"}]})");
    Write("scenes/shore.json", R"({"name": "Shore", "objects": [{"name": "Rock"}]})");
    // Unchecked, a page asked for before the map wakes after it and replaces it.
    SceneManager::LoadSceneAsync("town");
    StepFrame();
    // Opens the map at once, although the town load was asked for earlier and is still pending.
    // When that one activates as a single load it replaces the map, so Hall is found and Ground is
    // not.
    SceneManager::LoadScene("map");
    StepFrames(10);
    EXPECT_TRUE(FindObject("Hall"));
    EXPECT_FALSE(FindObject("Ground"));

    // Cancelled first, the single load goes and the additive one goes on beside the map.
    Ref<SceneOperation> page = SceneManager::LoadSceneAsync("field");
    Ref<SceneOperation> beside = SceneManager::LoadSceneAsync("shore", LoadSceneMode::Additive);
    StepFrame();
    // Returns how many loads it cancelled. Of the two pending, page is single and goes, while
    // beside is additive and stays.
    EXPECT_EQ(SceneManager::CancelPendingLoads(LoadSceneMode::Single), 1u);
    EXPECT_EQ(page->Error(), "cancelled");
    SceneManager::LoadScene("map");
    StepFrames(10);
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Map");
    EXPECT_TRUE(FindObject("Ground"));
    EXPECT_FALSE(FindObject("Tree"));
    EXPECT_FALSE(FindObject("Hall"));
    // The additive load was still pending when the map replaced the open scenes, and it finishes
    // beside the map instead of being lost with them.
    EXPECT_TRUE(beside->IsDone());
    EXPECT_EQ(beside->Error(), "");
    EXPECT_TRUE(FindObject("Rock"));
    EXPECT_EQ(SceneManager::CancelPendingLoads(LoadSceneMode::Single), 0u) << "nothing is left to cancel";
}

// The operation is taken by value, so the coroutine frame holds its own Ref across the wait. The
// vector is only pointed to and must outlive the task.
Task<> AwaitLoad(Ref<SceneOperation> operation, std::vector<std::string>* seen)
{
    co_await *operation;
    seen->push_back(operation->GetScene()->Name());
}

TEST_F(SceneFiles, ARoutineCanAwaitALoad)
{
    std::vector<std::string> seen;
    // The task object is kept in a local, so the coroutine is still there while frames are stepped
    // and can be asked afterwards whether it finished.
    Task<> waiting = AwaitLoad(SceneManager::LoadSceneAsync("field", LoadSceneMode::Additive), &seen);
    StepFrames(3);
    EXPECT_THAT(seen, ElementsAre("Field"));
    EXPECT_TRUE(waiting.IsDone());
}

TEST_F(SceneFiles, BadContentFailsWithTheFileAndFieldAndLeavesTheScenes)
{
    // The field is spelled "valu", which Quiet does not have. The error must name it along with
    // the file.
    Write("scenes/bad.json", R"({"objects": [{"name": "A", "components": [{"$type": "Engine.Testing.Quiet",
                                  "valu": 3}]}]})");
    Scene& before = SceneManager::ActiveScene();
    try {
        SceneManager::LoadScene("bad");
        // Reached only if the load did not throw; without it a load that wrongly succeeds would
        // pass unnoticed here.
        ADD_FAILURE() << "loaded bad content";
    } catch (const ContentError& error) {
        EXPECT_EQ(error.File(), "scenes/bad.json");
        EXPECT_THAT(error.what(), ::testing::HasSubstr("valu"));
    }
    EXPECT_EQ(SceneManager::SceneCount(), 1u);
    // A failed load leaves the earlier scene both loaded and active, even in single mode.
    EXPECT_EQ(&SceneManager::ActiveScene(), &before);

    ExpectLoggedError("scenes/missing.json");
    // An asynchronous load does not throw for a missing file. It logs the error, finishes and
    // keeps the message, with no scene attached.
    Ref<SceneOperation> missing = SceneManager::LoadSceneAsync("missing");
    StepFrame();
    EXPECT_TRUE(missing->IsDone());
    EXPECT_FALSE(missing->Error().empty());
    EXPECT_FALSE(missing->GetScene());

    // A path that climbs out of the content folder is refused as bad content.
    EXPECT_THROW(SceneManager::LoadScene("../outside.json"), ContentError);
    Write("scenes/loop.json", R"({"objects": [{"template": "templates/loop.json"}]})");
    // The template contains itself, so building it would never end unless the loader notices the
    // cycle.
    Write("templates/loop.json", R"({"children": [{"template": "templates/loop.json"}]})");
    EXPECT_THROW(SceneManager::LoadScene("loop"), ContentError);
    EXPECT_EQ(SceneManager::SceneCount(), 1u);
}

/// A sign: its parameters set the holder's count on the root and the board's value below it; the big sign made from
/// it inherits them, uses one at its own root and adds one for the post.
void WriteSignTemplates(SceneFiles& files)
{
    // A parameter maps a short name to "object:Type.field". With no object part, as for count, the
    // field is on the template's root; "Board:" leads to the child of that name.
    files.Write("templates/sign.json", R"({
        "name": "Sign", "parameters": {"count": "Engine.Testing.Holder.count", "board": "Board:Engine.Testing.Quiet.value"},
        "components": [{"$type": "Engine.Testing.Holder"}],
        "children": [{"name": "Board", "components": [{"$type": "Engine.Testing.Quiet", "value": 1}]},
                     {"name": "Post", "children": [{"name": "Foot", "components": [{"$type": "Engine.Testing.Quiet"}]}]}]
    })");
    // The value 5 is given to a parameter that the sign declares, not this file. The new parameter
    // foot reaches its field by the path "Post/Foot".
    files.Write("templates/big_sign.json", R"({
        "template": "templates/sign.json", "name": "BigSign", "count": 5,
        "parameters": {"foot": "Post/Foot:Engine.Testing.Quiet.value"}
    })");
}

TEST_F(SceneFiles, ParametersAndCompactSettingsSetFieldsBelowAnInstance)
{
    WriteSignTemplates(*this);
    // The small sign writes its count twice: 2 through the parameter and then 3 through set, so
    // the later 3 stays. Its target points to the board of the other instance in the same file.
    Write("scenes/signs.json", R"({"objects": [
        {"template": "templates/big_sign.json", "id": "big", "name": "Big", "board": 8, "foot": 9},
        {"template": "templates/sign.json", "id": "small", "name": "Small", "count": 2,
         "set": {"Engine.Testing.Holder": {"target": "#big/Board:Engine.Testing.Quiet", "count": 3},
                 "Post/Foot:Engine.Testing.Quiet": {"value": 4}}}
    ]})");
    SceneManager::LoadScene("signs");

    Ref<SceneObject> big = FindObject("Big");
    Ref<SceneObject> small = FindObject("Small");
    ASSERT_TRUE(big && small);
    EXPECT_EQ(big->GetComponent<Holder>()->count, 5) << "the big sign's own value for the inherited parameter";
    // The instance's 8 replaces the template's 1. The small sign gives no board value, so its
    // board stays at 1 below.
    EXPECT_EQ(big->GetTransform().Find("Board")->Owner().GetComponent<Quiet>()->value, 8);
    EXPECT_EQ(big->GetTransform().Find("Post/Foot")->Owner().GetComponent<Quiet>()->value, 9);
    Ref<Holder> holder = small->GetComponent<Holder>();
    EXPECT_EQ(holder->count, 3) << "members are read in the order they are written";
    ASSERT_TRUE(holder->target);
    EXPECT_EQ(holder->target->value, 8);
    EXPECT_EQ(small->GetTransform().Find("Board")->Owner().GetComponent<Quiet>()->value, 1);
    EXPECT_EQ(small->GetTransform().Find("Post/Foot")->Owner().GetComponent<Quiet>()->value, 4);
}

TEST_F(SceneFiles, NestedInstancesTakeParametersAndReferencesOfEveryForm)
{
    WriteSignTemplates(*this);
    // A yard nests a sign whose parameters point into the yard; the scene sets the nested sign's fields in turn.
    Write("templates/yard.json", R"({"name": "Yard", "id": "yard",
        "components": [{"$type": "Engine.Testing.Holder", "target": "#stone:Engine.Testing.Quiet"}],
        "children": [
          {"template": "templates/sign.json", "name": "Inner", "board": 6,
           "set": {"Engine.Testing.Holder": {"target": "#mark", "root": "#yard", "outside": "#stone:Engine.Transform"}}},
          {"id": "stone", "name": "Stone", "components": [{"$type": "Engine.Testing.Quiet", "id": "mark", "value": 7}]}
        ]})");
    // Here set reaches into Inner, an instance nested in the yard template, by its path. It adds
    // count and list, while target, root and outside keep what the template's own set gave them.
    // "#first/Inner/Board" walks down by child names from the object with that id.
    Write("scenes/yards.json", R"({"objects": [
        {"template": "templates/yard.json", "id": "first", "name": "First",
         "set": {"Inner:Engine.Testing.Holder": {"count": 11, "list": ["#first/Inner/Board:Engine.Testing.Quiet"]},
                 "Inner/Post/Foot:Engine.Testing.Quiet": {"value": 12}}},
        {"template": "templates/big_sign.json", "name": "Second", "foot": 13,
         "set": {"Engine.Testing.Holder": {"target": "#first/Stone:Engine.Testing.Quiet", "root": "#first"}}}
    ]})");
    SceneManager::LoadScene("yards");

    Ref<SceneObject> first = FindObject("First");
    Ref<SceneObject> second = FindObject("Second");
    ASSERT_TRUE(first && second);
    Ref<Quiet> stone = first->GetTransform().Find("Stone")->Owner().GetComponent<Quiet>();
    // Inner's references were written in the template with the ids stone, mark and yard. In the
    // copy they must lead to the copied objects, which is what the comparisons with stone and
    // first check.
    Ref<Holder> inner = first->GetTransform().Find("Inner")->Owner().GetComponent<Holder>();
    Ref<Quiet> board = first->GetTransform().Find("Inner/Board")->Owner().GetComponent<Quiet>();
    EXPECT_EQ(first->GetComponent<Holder>()->target, stone) << "#id:Type inside the template points into the copy";
    EXPECT_EQ(inner->target, stone) << "#id of a component";
    EXPECT_EQ(inner->root, first) << "#id of the template's root is the copy's root";
    EXPECT_EQ(inner->outside, Ref<Transform>(stone->Owner().GetTransform()));
    EXPECT_EQ(inner->count, 11) << "set reaches a nested instance's components by path";
    ASSERT_EQ(inner->list.size(), 1u);
    EXPECT_EQ(inner->list[0], Ref<Component>(*board)) << "#id/Child:Type in the scene";
    EXPECT_EQ(board->value, 6) << "the nested instance's parameter, set in the template";
    EXPECT_EQ(first->GetTransform().Find("Inner/Post/Foot")->Owner().GetComponent<Quiet>()->value, 12);
    // The parameter foot is declared by the big sign, but its path runs through objects that come
    // from the sign template beneath it.
    EXPECT_EQ(second->GetTransform().Find("Post/Foot")->Owner().GetComponent<Quiet>()->value, 13);
    EXPECT_EQ(second->GetComponent<Holder>()->target, stone) << "a reference into another instance of the file";
    EXPECT_EQ(second->GetComponent<Holder>()->root, first);
}

TEST_F(SceneFiles, BrokenCompactMembersNameTheFileAndTheField)
{
    WriteSignTemplates(*this);
    // One broken file and the error it must give. failingFile and fieldPath have to match exactly,
    // while reason need only appear somewhere in the message.
    struct Case {
        const char* file;
        const char* text;
        const char* failingFile;
        const char* fieldPath;
        const char* reason;
    };
    // For most rows the scene itself is at fault. In the last four the template's parameter
    // declaration is wrong, so the error names the template although the scene was the file
    // loaded. A parameter named unlike its field shows both in the path: board gives
    // "objects[0].board.value", while count stays "objects[0].count".
    const Case cases[] = {
        {"scenes/typo.json", R"({"objects": [{"template": "templates/sign.json", "bord": 3}]})", "scenes/typo.json",
         "objects[0].bord", "neither a member nor a parameter"},
        {"scenes/inherited.json", R"({"objects": [{"template": "templates/sign.json", "foot": 3}]})",
         "scenes/inherited.json", "objects[0].foot", "neither a member nor a parameter"},
        {"scenes/plain.json", R"({"objects": [{"name": "A", "count": 3}]})", "scenes/plain.json", "objects[0].count",
         "unknown member"},
        {"scenes/declared.json", R"({"objects": [{"name": "A", "parameters": {}}]})", "scenes/declared.json",
         "objects[0].parameters", "unknown member"},
        {"scenes/child.json",
         R"({"objects": [{"template": "templates/sign.json", "set": {"Nope:Engine.Testing.Quiet": {"value": 1}}}]})",
         "scenes/child.json", "objects[0].set.Nope:Engine.Testing.Quiet", "no object 'Nope' below the instance"},
        {"scenes/lacks.json",
         R"({"objects": [{"template": "templates/sign.json", "set": {"Board:Engine.Testing.Holder": {"count": 1}}}]})",
         "scenes/lacks.json", "objects[0].set.Board:Engine.Testing.Holder", "Board has no Engine.Testing.Holder"},
        {"scenes/class.json",
         R"({"objects": [{"template": "templates/sign.json", "set": {"Engine.Testing.Nothing": {"count": 1}}}]})",
         "scenes/class.json", "objects[0].set.Engine.Testing.Nothing", "not a described class"},
        {"scenes/field.json",
         R"({"objects": [{"template": "templates/sign.json", "set": {"Board:Engine.Testing.Quiet": {"valu": 1}}}]})",
         "scenes/field.json", "objects[0].set.Board:Engine.Testing.Quiet.valu", ""},
        {"scenes/kind.json",
         R"({"objects": [{"template": "templates/sign.json", "set": {"Board:Engine.Testing.Quiet": {"value": "x"}}}]})",
         "scenes/kind.json", "objects[0].set.Board:Engine.Testing.Quiet.value", ""},
        {"scenes/same.json", R"({"objects": [{"template": "templates/sign.json", "count": "many"}]})",
         "scenes/same.json", "objects[0].count", ""},
        {"scenes/renamed.json", R"({"objects": [{"template": "templates/sign.json", "board": [1]}]})",
         "scenes/renamed.json", "objects[0].board.value", ""},
        {"scenes/undeclared.json", R"({"objects": [{"template": "templates/bad_child.json"}]})",
         "templates/bad_child.json", "parameters.x", "no object 'Nope' below the instance"},
        {"scenes/unfielded.json", R"({"objects": [{"template": "templates/bad_field.json"}]})",
         "templates/bad_field.json", "parameters.x", "Engine.Testing.Quiet has no field 'valu'"},
        {"scenes/unformed.json", R"({"objects": [{"template": "templates/bad_form.json"}]})", "templates/bad_form.json",
         "parameters.x", "expected \"object:Full.TypeName.field\""},
        {"scenes/member.json", R"({"objects": [{"template": "templates/bad_name.json"}]})", "templates/bad_name.json",
         "parameters.name", "cannot take the name"},
    };
    // These templates are the failing files of the last four cases. They are written up front
    // because the loop writes just the scene files.
    Write("templates/bad_child.json", R"({"parameters": {"x": "Nope:Engine.Testing.Quiet.value"}})");
    Write("templates/bad_field.json",
          R"({"components": [{"$type": "Engine.Testing.Quiet"}], "parameters": {"x": "Engine.Testing.Quiet.valu"}})");
    Write("templates/bad_form.json", R"({"components": [{"$type": "Engine.Testing.Quiet"}], "parameters": {"x": 3}})");
    Write("templates/bad_name.json", R"({"components": [{"$type": "Engine.Testing.Quiet"}],
                                          "parameters": {"name": "Engine.Testing.Quiet.value"}})");
    for (const Case& broken : cases) {
        // Adds the file name to any failure reported inside this round, which tells the cases
        // apart.
        SCOPED_TRACE(broken.file);
        Write(broken.file, broken.text);
        try {
            // Loads by full path, where other tests give the bare name; LoadScene takes both
            // forms.
            SceneManager::LoadScene(broken.file);
            ADD_FAILURE() << "loaded broken content";
        } catch (const ContentError& error) {
            EXPECT_EQ(error.File(), broken.failingFile);
            EXPECT_EQ(error.FieldPath(), broken.fieldPath);
            EXPECT_THAT(error.Reason(), ::testing::HasSubstr(broken.reason));
        }
    }
}

TEST_F(SceneFiles, AdditiveScenesAreNamedByTheFileAndLeftToTheCaller)
{
    Write("scenes/yard.json", R"({"additiveScenes": ["field", "scenes/town.json"], "objects": [{"name": "Wall"}]})");
    Scene& yard = SceneManager::LoadScene("yard");
    // The names come back just as they were written, one bare and one a full path, without being
    // brought to a common form.
    EXPECT_THAT(yard.AdditiveScenes(), ElementsAre("field", "scenes/town.json"));
    EXPECT_FALSE(SceneManager::FindScene("Field")) << "loading a scene leaves the scenes it names to its caller";
    // This single load replaces the yard, so the checks on the reference taken above come before
    // it.
    EXPECT_TRUE(SceneManager::LoadScene("field").AdditiveScenes().empty());

    // Among the refused forms are a plain string where a list is expected and a number among the
    // names. Each message must mention the member at fault.
    for (const char* bad :
         {R"({"additiveScenes": "field"})", R"({"additiveScenes": ["field", 3]})", R"({"additiveScenes": [""]})"}) {
        Write("scenes/bad.json", bad);
        try {
            SceneManager::LoadScene("bad");
            ADD_FAILURE() << "loaded " << bad;
        } catch (const ContentError& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr("additiveScenes")) << bad;
        }
    }
}

TEST_F(SceneFiles, AssetReferencesAreHeldByTheSceneUntilItUnloads)
{
    // SetUp makes only the folders for scenes and templates, and Write cannot create this one.
    std::filesystem::create_directories(Folder() / "data");
    Write("data/fuel.json", R"({"$type": "Engine.Testing.Fuel", "amount": 5})");
    Write("scenes/depot.json", R"({"objects": [{"name": "Tank", "components": [
        {"$type": "Engine.Testing.Tank", "fuel": "data/fuel.json"}]}]})");
    Write("scenes/typo.json", R"({"objects": [{"components": [
        {"$type": "Engine.Testing.Tank", "fuel": "data/fuul.json"}]}]})");
    // Asset paths are looked up below the folders given here, so "data/fuel.json" is the file
    // written above. The scene manager is handed a pointer to the catalog and does not get a copy.
    AssetCatalog catalog({Folder()});
    SceneManager::UseAssetCatalog(&catalog);

    SceneManager::LoadScene("depot");
    EXPECT_EQ(FindObjectOfType<Tank>()->fuel->amount, 5);
    EXPECT_EQ(catalog.LoadCount("data/fuel.json"), 1);
    // The asset path is misspelled, so this load fails. It is additive and leaves the depot open,
    // with its hold on the fuel.
    EXPECT_THROW(SceneManager::LoadScene("typo", LoadSceneMode::Additive), ContentError);
    // A key that can be no content path names no asset either: the error names the scene file and the field, where
    // the catalog's own refusal named neither.
    for (const char* objects : {R"({"components": [{"$type": "Engine.Testing.Tank", "fuel": "../data/fuel.json"}]})",
                                R"({"components": [{"$type": "Engine.Testing.Tank", "fuel": "data: fuel.json"}]})",
                                R"({"template": "data:crate.glb"})"}) {
        Write("scenes/refused.json", std::string(R"({"objects": [)") + objects + "]}");
        try {
            SceneManager::LoadScene("refused", LoadSceneMode::Additive);
            ADD_FAILURE() << objects << " loaded";
        } catch (const ContentError& error) {
            // The scene that holds the bad reference is reported, along with a path that starts at
            // its first object.
            EXPECT_EQ(error.File(), "scenes/refused.json") << objects;
            EXPECT_THAT(error.FieldPath(), ::testing::StartsWith("objects[0]")) << objects;
        }
    }

    SceneManager::LoadScene("field");
    // The single load replaced the depot, whose hold was the one counted above. With a count of 0
    // the asset is no longer loaded.
    EXPECT_EQ(catalog.LoadCount("data/fuel.json"), 0);
    EXPECT_FALSE(catalog.IsLoaded("data/fuel.json"));
}

TEST_F(SceneFiles, UnloadingTheLastSceneIsRefused)
{
    Scene& only = SceneManager::ActiveScene();
    ExpectLoggedError("the last loaded scene cannot be unloaded");
    // A refusal still gives back an operation, already finished and carrying the error, so callers
    // need no separate check for a missing one.
    Ref<SceneOperation> refused = SceneManager::UnloadSceneAsync(only);
    EXPECT_TRUE(refused->IsDone());
    EXPECT_FALSE(refused->Error().empty());

    // With a second scene open, unloading this one leaves another behind and is allowed. It
    // finishes within one frame.
    Scene& town = SceneManager::LoadScene("town", LoadSceneMode::Additive);
    Ref<SceneOperation> unload = SceneManager::UnloadSceneAsync(town);
    StepFrame();
    EXPECT_TRUE(unload->IsDone());
    EXPECT_FALSE(unload->GetScene());
    EXPECT_FALSE(FindObject("Hall"));
}

TEST_F(SceneFiles, TheExampleSceneLoads)
{
    const char* source = std::getenv("DRAVEL_SOURCE_DIR");
    if (source == nullptr)
        GTEST_SKIP() << "needs DRAVEL_SOURCE_DIR, which ctest sets";
    // Points the loader at the real content in place of the scratch folder. TearDown still removes
    // only the scratch folder, because _folder does not change.
    SceneManager::SetContentDirectory(std::string(source) + "/content");
    Scene& example = SceneManager::LoadScene("example");
    EXPECT_GT(example.RootCount(), 0u);
}

}  // namespace
}  // namespace Engine::Testing
