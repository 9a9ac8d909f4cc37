/*
 * Tests when objects, components, routines and delayed calls end. Each test steps frames by a
 * chosen time and then reads the Journal, the counters in Walker or a Ref, which reads as empty
 * once its target is destroyed. Destroy takes effect at the end of the frame or after a delay,
 * while DestroyImmediate acts at once but leaves the memory in place until the frame moves on.
 * Several tests touch an object in that gap on purpose.
 */
#include "recorder.h"

#include "engine/base/event.h"
#include "engine/base/task.h"
#include "engine/scene/live_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/transform.h"
#include "support/logged_errors.h"
#include "support/scene_test.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;

/// Walks a step every 0.1 s of scaled time; the tests step frames of 0.15 s, so one step a frame.
class Walker : public Component {
public:
    int steps = 0;
    int afterWait = 0;
    int ticks = 0;
    std::vector<int> scratch = std::vector<int>(64, 1);

    Task<> Walk(int count)
    {
        for (int i = 0; i < count; ++i) {
            co_await Wait::Seconds(0.1);
            ++steps;
        }
    }
    Task<> WaitThenTouch()
    {
        co_await Wait::NextFrame();
        // Reads the component's own heap memory, so a resume after the Walker was freed would
        // touch freed storage. While it lives the value is 1, from the initial fill.
        afterWait = scratch[63];  // reached only when not stopped
    }
    void Tick() { ++ticks; }
    void Listen() { scratch.assign(64, 2); }
};

class Lifetime : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        Journal().clear();
    }
};

TEST_F(Lifetime, DestroyWaitsForTheEndOfTheFrameOrTheDelay)
{
    SceneObject& object = CreateObject("a");
    Recorder& recorder = AddRecorder(object, "a");
    // Destroy called inside Update is deferred, so LateUpdate of the same frame still runs before
    // OnDisable and OnDestroy.
    recorder.onUpdate = [](Recorder& self) { Destroy(self.Owner()); };
    Ref<SceneObject> alive(object);
    StepFrame(0.01);
    EXPECT_FALSE(alive);
    EXPECT_THAT(Journal(), ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.OnDisable",
                                       "a.OnDestroy"));

    Ref<SceneObject> later(CreateObject("later"));
    Destroy(*later, 1.0f);
    // Four frames of 0.2 s make 0.8 s, short of the 1 s delay; the two below bring it to 1.2 s.
    StepFrames(4, 0.2);
    EXPECT_TRUE(later);
    StepFrames(2, 0.2);
    EXPECT_FALSE(later);
}

TEST_F(Lifetime, TheLiveCountsFollowMemoryNotScenes)
{
    const std::int64_t objects = LiveObjects::SceneObjects();
    const std::int64_t components = LiveObjects::Components();
    SceneObject& parent = CreateObject("parent");
    CreateObject("child", parent.GetTransform());
    AddRecorder(parent, "parent");
    // Two objects, their transforms and the recorder.
    EXPECT_EQ(LiveObjects::SceneObjects(), objects + 2);
    // A Transform counts as a component, so two objects and one recorder make 2 + 1 = 3.
    EXPECT_EQ(LiveObjects::Components(), components + 3);

    // A destroyed object is counted until its memory goes at the end of the frame's phase; the child goes with it.
    Ref<SceneObject> copy(Instantiate(parent));
    EXPECT_EQ(LiveObjects::SceneObjects(), objects + 4);
    // Destroying the roots is enough: the children of the original and of the copy go too, which
    // takes four objects off the count.
    Destroy(parent);
    Destroy(*copy);
    StepFrame();
    EXPECT_EQ(LiveObjects::SceneObjects(), objects);
    EXPECT_EQ(LiveObjects::Components(), components);
}

TEST_F(Lifetime, DestroyImmediateInsideOwnCallbackEndsTheRestOfItsFrame)
{
    SceneObject& object = CreateObject("a");
    Recorder& first = AddRecorder(object, "a");
    AddRecorder(CreateObject("b"), "b");
    first.onUpdate = [](Recorder& self) {
        // Unlike Destroy, this runs OnDisable and OnDestroy inside the call, and the object gets
        // no LateUpdate. The other object's callbacks go on undisturbed.
        DestroyImmediate(self.Owner());
        self.label = "still valid memory";  // freed only after the phase
    };
    // Drops the Awake and OnEnable entries made inside AddComponent, so the expected list begins
    // with Start.
    Journal().clear();
    StepFrame(0.01);
    EXPECT_THAT(Journal(), ElementsAre("a.Start", "b.Start", "a.Update", "a.OnDisable", "a.OnDestroy", "b.Update",
                                       "b.LateUpdate"));
}

TEST_F(Lifetime, OneComponentCanBeDestroyedAndTheTransformCannot)
{
    SceneObject& object = CreateObject("a");
    Recorder& recorder = AddRecorder(object, "a");
    recorder.onUpdate = [](Recorder& self) { Destroy(self); };
    StepFrame(0.01);
    EXPECT_TRUE(object.IsAlive());
    // The one component left is the Transform.
    EXPECT_EQ(object.ComponentCount(), 1u);
    ExpectLoggedError("a Transform cannot be destroyed alone");
    DestroyImmediate(object.GetTransform());
    EXPECT_TRUE(object.GetTransform().IsAlive());
}

TEST_F(Lifetime, RoutineOfADestroyedObjectNeverResumes)
{
    SceneObject& object = CreateObject("a");
    Walker& walker = object.AddComponent<Walker>();
    walker.StartRoutine(walker.WaitThenTouch());
    RoutineHandle walk = walker.StartRoutine(walker.Walk(3));
    EXPECT_TRUE(walker.IsRoutineRunning(walk));
    StepFrame(0.15);
    EXPECT_EQ(walker.afterWait, 1);
    EXPECT_EQ(walker.steps, 1);
    Ref<Walker> alive(walker);
    // Walk has taken one of its three steps and waits for the second. The frames after this would
    // resume it if destruction did not stop it.
    DestroyImmediate(object);  // while Walk waits
    StepFrames(3, 0.15);
    EXPECT_FALSE(alive);
}

TEST_F(Lifetime, RoutinesStopByHandleAllAtOnceOrWhenTheObjectIsDeactivated)
{
    SceneObject& object = CreateObject("a");
    Walker& walker = object.AddComponent<Walker>();
    RoutineHandle one = walker.StartRoutine(walker.Walk(10));
    // Stopped before a frame has run, so the routine never gets to its first step.
    walker.StopRoutine(one);
    EXPECT_FALSE(walker.IsRoutineRunning(one));
    StepFrame(0.15);
    EXPECT_EQ(walker.steps, 0);

    // StartRoutine also takes a callable that returns the task. With the plain task below, two
    // walks run side by side and one frame adds two steps.
    walker.StartRoutine([&walker] { return walker.Walk(10); });
    walker.StartRoutine(walker.Walk(10));
    StepFrame(0.15);
    EXPECT_EQ(walker.steps, 2);
    walker.StopAllRoutines();
    StepFrame(0.15);
    EXPECT_EQ(walker.steps, 2);

    walker.StartRoutine(walker.Walk(10));
    walker.SetEnabled(false);  // disabling the component alone keeps it running
    StepFrame(0.15);
    EXPECT_EQ(walker.steps, 3);
    // Deactivating the object stops the routine, in contrast to disabling the component above.
    object.SetActive(false);
    StepFrames(2, 0.15);
    EXPECT_EQ(walker.steps, 3);

    ExpectLoggedError("a routine cannot start on a component that is not active");
    // A refused start gives back an empty handle, and the task that was passed in does not run.
    EXPECT_TRUE(walker.StartRoutine(walker.Walk(1)).IsEmpty());
    StepFrame(0.15);
    EXPECT_EQ(walker.steps, 3);
}

TEST_F(Lifetime, ObjectDestroyedWhileItsEventIsRaised)
{
    Event<> raised;
    Walker& first = CreateObject("first").AddComponent<Walker>();
    Walker& second = CreateObject("second").AddComponent<Walker>();
    raised.AddListener(first, [&first, &second] {
        // Destroys the listener that is next in line while the event is still going through its
        // listeners, and then the one now running. Both entries are gone once Invoke returns.
        DestroyImmediate(second.Owner());
        DestroyImmediate(first.Owner());
        first.scratch.assign(64, 3);  // its memory stays until the frame moves on
    });
    raised.AddListener(second, &Walker::Listen);
    raised.Invoke();
    EXPECT_EQ(raised.ListenerCount(), 0u);
    StepFrame();
}

TEST_F(Lifetime, DelayedAndRepeatingCallsSurviveDisablingAndEndWithTheComponent)
{
    SceneObject& object = CreateObject("a");
    Walker& walker = object.AddComponent<Walker>();
    // First due at 0.5 s and then each second, so at 0.5 and 1.5. With the single call at 0.25
    // that makes three ticks by 1.6 s.
    walker.InvokeRepeating(&Walker::Tick, 0.5f, 1.0f);
    walker.Invoke(&Walker::Tick, 0.25f);
    EXPECT_TRUE(walker.IsInvoking(&Walker::Tick));
    object.SetActive(false);
    StepFrame(0.3);  // 0.3: the single call
    EXPECT_EQ(walker.ticks, 1);
    StepFrame(0.3);  // 0.6: the first repetition
    EXPECT_EQ(walker.ticks, 2);
    StepFrames(5, 0.2);  // 1.6
    EXPECT_EQ(walker.ticks, 3);
    walker.CancelInvoke(&Walker::Tick);
    EXPECT_FALSE(walker.IsInvoking());
    StepFrames(5, 0.2);
    EXPECT_EQ(walker.ticks, 3);

    // A zero interval means one call a frame instead of an endless loop within one: three frames
    // take ticks from 3 to 6.
    walker.InvokeRepeating(&Walker::Tick, 0.0f, 0.0f);  // every frame
    StepFrames(3, 0.01);
    EXPECT_EQ(walker.ticks, 6);
    Ref<Walker> alive(walker);
    DestroyImmediate(walker);
    StepFrames(3, 0.01);
    EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace Engine::Testing
