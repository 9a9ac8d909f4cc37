/*
 * Checks which callbacks a component gets, and in what order, as its object is created, activated,
 * disabled, updated and destroyed. Recorder components write entries such as "a.Awake" to a shared
 * journal, and the tests compare the entries taken since the last look. The order of the steps in
 * a test matters, because taking the journal also empties it. Frame lengths matter too: a physics
 * step is 0.02 seconds, so a shorter frame may run no FixedUpdate.
 */
#include "recorder.h"

#include "engine/base/describe.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "support/logged_errors.h"
#include "support/scene_test.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Strings = std::vector<std::string>;

class ComponentCallbacks : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // Cleared after the base set-up, so that entries from an earlier test or from the set-up
        // itself can't lead the first comparison.
        Journal().clear();
    }
    Strings Take() { return std::exchange(Journal(), {}); }
    /// The entries that end with `callback`.
    Strings Take(std::string_view callback)
    {
        Strings kept;
        // The entries that don't match are lost as well, since the inner Take has already emptied
        // the journal. The match is on the ending alone: "Update" also keeps FixedUpdate and
        // LateUpdate, while ".Update" keeps just the plain one.
        for (std::string& entry : Take())
            if (entry.ends_with(callback))
                kept.push_back(std::move(entry));
        return kept;
    }
};

TEST_F(ComponentCallbacks, WakeAndEnableRunInsideAddStartWaitsForTheFirstFrame)
{
    SceneObject& object = CreateObject("a");
    AddRecorder(object, "a");
    EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable"));
    // One whole physics step, so FixedUpdate runs once, and Start comes ahead of it.
    StepFrame(0.02);
    EXPECT_THAT(Take(), ElementsAre("a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"));
    StepFrame(0.01);  // less than a physics step
    EXPECT_THAT(Take(), ElementsAre("a.Update", "a.LateUpdate"));
}

TEST_F(ComponentCallbacks, InactiveObjectWakesAtItsFirstActivationOnly)
{
    SceneObject& parent = CreateObject("parent");
    parent.SetActive(false);
    SceneObject& child = CreateObject("child", parent.GetTransform());
    Recorder& recorder = AddRecorder(child, "c");
    recorder.label = "c";  // fields may be set before wake
    // The child's own flag was never cleared; its inactive parent alone keeps it from waking, even
    // across a frame.
    StepFrame();
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(child.ActiveInHierarchy());

    parent.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("c.Awake", "c.OnEnable"));
    // No frame passes between waking and this switch, so Start is still owed. It comes once, in
    // the next frame, and Awake does not run again.
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("c.OnDisable", "c.OnEnable"));
    StepFrame();
    EXPECT_THAT(Take(), ElementsAre("c.Start", "c.FixedUpdate", "c.Update", "c.LateUpdate"));
}

TEST_F(ComponentCallbacks, DisabledComponentWakesButStartsWhenFirstEnabled)
{
    SceneObject& object = CreateObject("a");
    object.SetActive(false);
    Recorder& recorder = AddRecorder(object, "a");
    // Switched off before the object is first activated, so activation brings Awake without
    // OnEnable, and Start stays owed until the component is enabled.
    recorder.SetEnabled(false);
    object.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("a.Awake"));
    StepFrame();
    EXPECT_TRUE(Take().empty());
    recorder.SetEnabled(true);
    EXPECT_THAT(Take(), ElementsAre("a.OnEnable"));
    EXPECT_TRUE(recorder.IsActiveAndEnabled());
    StepFrame();
    EXPECT_THAT(Take(), ElementsAre("a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"));
}

// What an object does to itself inside its wake, and what it gets afterwards (until the end of the next frame).
struct InsideWake {
    // Becomes the last part of the test's name, so it has to be unique among the cases and made of
    // letters, digits or underscores.
    const char* name;
    std::function<void(Recorder&)> act;
    Strings expected;
};

class ComponentCallbacksInsideWake : public ComponentCallbacks, public ::testing::WithParamInterface<InsideWake> {};

TEST_P(ComponentCallbacksInsideWake, GetsDestroyButNoStart)
{
    SceneObject& object = CreateObject("a");
    object.SetActive(false);
    Recorder& recorder = AddRecorder(object, "a");
    recorder.onAwake = GetParam().act;
    // Turns false once the object is destroyed. Some of the actions destroy it during activation,
    // after which the plain reference must not be used.
    Ref<SceneObject> alive(object);
    object.SetActive(true);
    StepFrame();
    // Actions that merely disable or deactivate leave the object alive. Destroying it here lets
    // each case end with OnDestroy.
    if (alive)
        DestroyImmediate(*alive);
    EXPECT_THAT(Take(), ElementsAreArray(GetParam().expected));
    EXPECT_FALSE(alive);
}

// Four of the actions take effect inside Awake, so OnEnable never comes and there is no OnDisable
// to match it. Destroy waits for the end of the frame, so that object is still enabled and later
// disabled. None of the cases sees Start, although a frame is stepped.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComponentCallbacksInsideWake,
    ::testing::Values(
        InsideWake{"Deactivates", [](Recorder& r) { r.Owner().SetActive(false); }, {"a.Awake", "a.OnDestroy"}},
        InsideWake{"DestroysAtOnce", [](Recorder& r) { DestroyImmediate(r.Owner()); }, {"a.Awake", "a.OnDestroy"}},
        InsideWake{"DestroysAtEndOfFrame",
                   [](Recorder& r) { Destroy(r.Owner()); },
                   {"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}},
        InsideWake{"DestroysItsComponent", [](Recorder& r) { DestroyImmediate(r); }, {"a.Awake", "a.OnDestroy"}},
        InsideWake{"DisablesItself", [](Recorder& r) { r.SetEnabled(false); }, {"a.Awake", "a.OnDestroy"}}),
    [](const ::testing::TestParamInfo<InsideWake>& info) { return std::string(info.param.name); });

TEST_F(ComponentCallbacks, ErrorInACallbackIsLoggedAndEndsOnlyThatCall)
{
    ExpectLoggedError("boom in awake");
    ExpectLoggedError("boom in update");
    SceneObject& object = CreateObject("thrower");
    object.SetActive(false);
    Recorder& first = AddRecorder(object, "a");
    AddRecorder(object, "b");
    first.onAwake = [](Recorder&) { throw std::runtime_error("boom in awake"); };
    first.onUpdate = [](Recorder&) { throw std::runtime_error("boom in update"); };
    // The recorder that throws in Awake is still enabled, started and updated, and the one after
    // it gets its full set of calls.
    object.SetActive(true);
    // Half a physics step, which keeps FixedUpdate out of the expected list.
    StepFrame(0.01);
    EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start", "a.Update",
                                    "b.Update", "a.LateUpdate", "b.LateUpdate"));
}

// Each order makes a type of its own, and all of them still count as a Recorder.
template <int Order>
class Ordered : public Recorder {
protected:
    std::int32_t ExecutionOrder() const override { return Order; }
};

TEST_F(ComponentCallbacks, UpdatesRunByExecutionOrderThenOrderOfEnabling)
{
    SceneObject& object = CreateObject("a");
    AddRecorder(object, "zero1");
    // The two extremes catch a sort that compares by subtracting, since INT_MAX minus INT_MIN does
    // not fit in an int.
    object.AddComponent<Ordered<INT_MAX>>().label = "max";
    object.AddComponent<Ordered<INT_MIN>>().label = "min";
    AddRecorder(object, "zero2");
    object.AddComponent<Ordered<-5>>().label = "minus5";
    StepFrame(0.02);
    EXPECT_THAT(
        Take("Update"),
        ElementsAre("min.FixedUpdate", "minus5.FixedUpdate", "zero1.FixedUpdate", "zero2.FixedUpdate",
                    "max.FixedUpdate", "min.Update", "minus5.Update", "zero1.Update", "zero2.Update", "max.Update",
                    "min.LateUpdate", "minus5.LateUpdate", "zero1.LateUpdate", "zero2.LateUpdate", "max.LateUpdate"));
    // Enabling again puts it last among its order.
    Recorder& first = *object.GetComponent<Recorder>();
    // This is zero1, the first one added. Switching it off and on moves it behind zero2, but not
    // past max, because the execution order is compared first.
    first.SetEnabled(false);
    first.SetEnabled(true);
    Take();
    StepFrame(0.01);
    EXPECT_THAT(Take(".Update"),
                ElementsAre("min.Update", "minus5.Update", "zero2.Update", "zero1.Update", "max.Update"));
}

TEST_F(ComponentCallbacks, ComponentAddedDuringUpdateStartsNextFrame)
{
    SceneObject& object = CreateObject("a");
    Recorder& spawner = AddRecorder(object, "s");
    spawner.onUpdate = [](Recorder& self) {
        self.onUpdate = nullptr;
        AddRecorder(self.Owner(), "n");
    };
    StepFrame(0.01);
    // The new component wakes in the middle of the spawner's Update, yet the LateUpdate of that
    // same frame passes it over because it has not started.
    EXPECT_THAT(Take(),
                ElementsAre("s.Awake", "s.OnEnable", "s.Start", "s.Update", "n.Awake", "n.OnEnable", "s.LateUpdate"));
    // With the 0.01 before it this makes 0.03 seconds, so one physics step is due, and the
    // newcomer starts ahead of it.
    StepFrame(0.02);
    EXPECT_THAT(Take(), ElementsAre("n.Start", "s.FixedUpdate", "n.FixedUpdate", "s.Update", "n.Update", "s.LateUpdate",
                                    "n.LateUpdate"));
}

class NeedsQuiet : public Component {
protected:
    void AddRequiredComponents() override { RequireComponent<Quiet>(); }
    // Noted during wake, so a sibling added any later would leave the flag false.
    void Awake() override { sawQuiet = static_cast<bool>(GetComponent<Quiet>()); }

public:
    bool sawQuiet = false;
};

TEST_F(ComponentCallbacks, RequiredSiblingsAreAddedBeforeWakeAndNotTwice)
{
    SceneObject& object = CreateObject("a");
    NeedsQuiet& needs = object.AddComponent<NeedsQuiet>();
    EXPECT_TRUE(needs.sawQuiet);
    // The second one needs the same sibling, finds it present and adds none, so the count stays at
    // one.
    object.AddComponent<NeedsQuiet>();
    EXPECT_EQ(object.GetComponents<Quiet>().size(), 1u);
    EXPECT_EQ(object.IndexOf(*object.GetComponent<Quiet>()), 2);  // added right after the first NeedsQuiet
}

TEST_F(ComponentCallbacks, UnloadingDisablesThenDestroysEveryComponent)
{
    Scene& other = SceneManager::CreateScene("other");
    SceneManager::SetActiveScene(other);
    SceneObject& parent = CreateObject("p");
    AddRecorder(parent, "p");
    AddRecorder(CreateObject("c", parent.GetTransform()), "c");
    Take();
    Scene& keep = SceneManager::CreateScene("keep");
    // Makes another scene the active one before the first is unloaded.
    SceneManager::SetActiveScene(keep);
    SceneManager::UnloadSceneAsync(other);
    StepFrame();
    Strings seen = Take();
    // The stepped frame may also write entries for starting and updating, which have no part in
    // this check.
    std::erase_if(
        seen, [](const std::string& entry) { return !entry.ends_with("OnDisable") && !entry.ends_with("OnDestroy"); });
    // The whole scene is disabled before anything in it is destroyed: the child's OnDisable comes
    // ahead of the parent's OnDestroy. Within each pass the parent goes first.
    EXPECT_THAT(seen, ElementsAre("p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"));
}

}  // namespace
}  // namespace Engine::Testing
