/*
 * Checks the order of the parts of a frame, the marks reported after them, and how a run ends when
 * quitting is first refused. Phase handlers, a Stepper component, timers and routines all write to
 * one shared journal, so its order is the order in which they ran. Physics time carries over from
 * frame to frame in steps of 0.02 seconds, so the number of steps in a frame depends on the frames
 * before it.
 */
#include "recorder.h"

#include "engine/base/task.h"
#include "engine/base/time.h"
#include "engine/scene/application.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/object_lifetime.h"
#include "support/scene_test.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;

class Stepper : public Component {
public:
    std::vector<float> fixedDeltas;
    std::vector<float> updateDeltas;

    Task<> MarkAfterFrame()
    {
        // Started between frames, this resumes in the next frame, after the Update calls and ahead
        // of the timers.
        co_await Wait::NextFrame();
        Journal().push_back("routine");
    }
    void Mark() { Journal().push_back("timer"); }

protected:
    // The same call gives the fixed step here and the length of the frame inside Update.
    void FixedUpdate() override { fixedDeltas.push_back(Time::DeltaTime()); }
    void Update() override
    {
        updateDeltas.push_back(Time::DeltaTime());
        Journal().push_back("Update");
    }
    void LateUpdate() override { Journal().push_back("LateUpdate"); }
};

class FrameLoopTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        Journal().clear();
    }
};

TEST_F(FrameLoopTest, PhasesRunInFrameOrderAndPhysicsStepsUseTheFixedDelta)
{
    // Stands as the owner of all the handlers, so that one call can remove them together at the
    // end.
    Object owner;
    const std::pair<Phase, const char*> phases[] = {
        {Phase::FrameStart, "frame start"}, {Phase::Physics, "physics"}, {Phase::Input, "input"},
        {Phase::Animation, "animation"},    {Phase::Draw, "draw"},       {Phase::FrameEnd, "frame end"}};
    for (const auto& [phase, name] : phases)
        FrameLoop::AddPhaseHandler(phase, owner, [name = std::string(name)] { Journal().push_back(name); });
    SceneObject& object = CreateObject("o");
    Stepper& stepper = object.AddComponent<Stepper>();
    // Gets the component started and leaves 0.01 seconds towards the next physics step.
    StepFrame(0.01);
    Journal().clear();
    stepper.StartRoutine(stepper.MarkAfterFrame());
    stepper.Invoke(&Stepper::Mark, 0.0f);
    // Gives the frame something to destroy; it has no recorder, so the expected entries stay the
    // same.
    Destroy(CreateObject("doomed"));

    StepFrame(0.045);  // 0.055 in all: two physics steps are due (0.02 and 0.04), the third lies ahead
    EXPECT_THAT(Journal(), ElementsAre("frame start", "physics", "physics", "input", "Update", "routine", "timer",
                                       "animation", "LateUpdate", "draw", "frame end"));
    EXPECT_THAT(stepper.fixedDeltas, ElementsAre(0.02f, 0.02f));
    // One entry for each of the two frames. The fixed deltas also cover both frames, and having
    // just two of them shows that the first frame ran no physics step.
    ASSERT_EQ(stepper.updateDeltas.size(), 2u);
    EXPECT_FLOAT_EQ(stepper.updateDeltas[1], 0.045f);
    EXPECT_FALSE(FrameLoop::InFrame());

    FrameLoop::RemovePhaseHandlers(owner);
    Journal().clear();
    // At 0.065 seconds in all the step at 0.06 is due, but the Stepper's FixedUpdate writes no
    // entry, so it doesn't show in the list.
    StepFrame(0.01);
    EXPECT_THAT(Journal(), ElementsAre("Update", "LateUpdate"));
}

void MarkPart(FrameLoop::FramePart part, int steps)
{
    // Indexed by the value of the part, so the names must stay in the order of FramePart.
    static constexpr const char* names[] = {"start", "step", "update", "timers", "animation", "late", "destroy", "end"};
    Journal().push_back(std::string("part ") + names[static_cast<int>(part)] + " of " + std::to_string(steps));
}

TEST_F(FrameLoopTest, APartMarkFollowsEachPartOfAFrameAndEachFixedStep)
{
    Object owner;
    const std::pair<Phase, const char*> phases[] = {{Phase::FrameStart, "frame start"},
                                                    {Phase::Physics, "physics"},
                                                    {Phase::Animation, "animation"},
                                                    {Phase::Draw, "draw"},
                                                    {Phase::FrameEnd, "frame end"}};
    for (const auto& [phase, name] : phases)
        FrameLoop::AddPhaseHandler(phase, owner, [name = std::string(name)] { Journal().push_back(name); });
    SceneObject& object = CreateObject("o");
    Stepper& stepper = object.AddComponent<Stepper>();
    StepFrame(0.01);
    stepper.Invoke(&Stepper::Mark, 0.0f);
    Journal().clear();
    FrameLoop::SetPartMarks(&MarkPart);
    StepFrame(0.045);
    // Takes the marks away again, and the frame below shows that none are written any more.
    FrameLoop::SetPartMarks(nullptr);
    // The step count is already known at the first mark, before a step has run. Drawing belongs to
    // the late part, and the frame end handlers run before the last mark.
    EXPECT_THAT(Journal(), ElementsAre("frame start", "part start of 2", "physics", "part step of 2", "physics",
                                       "part step of 2", "Update", "part update of 2", "timer", "part timers of 2",
                                       "animation", "part animation of 2", "LateUpdate", "draw", "part late of 2",
                                       "part destroy of 2", "frame end", "part end of 2"));
    Journal().clear();
    // Reaches 0.065 seconds, past the step due at 0.06, hence the single physics entry.
    StepFrame(0.01);
    EXPECT_THAT(Journal(),
                ElementsAre("frame start", "physics", "Update", "animation", "LateUpdate", "draw", "frame end"));
    FrameLoop::RemovePhaseHandlers(owner);
}

TEST_F(FrameLoopTest, QuitCanBeVetoedThenEveryComponentHearsItAndTheScenesGo)
{
    Object listener;
    bool veto = true;
    int started = 0;
    Application::Started().AddListener(listener, [&] { ++started; });
    // Asked at each attempt to quit, and leaving the flag false refuses that attempt.
    Application::WantsToQuit().AddListener(listener, [&](bool& allow) { allow = !veto; });
    Application::Quitting().AddListener(listener, [] { Journal().push_back("quitting"); });
    Recorder& recorder = AddRecorder(CreateObject("o"), "o");
    int frames = 0;
    recorder.onUpdate = [&](Recorder&) {
        ++frames;
        // In the first frame the request is refused and the veto lifted; in the second it is
        // granted. That makes two frames, and Run returns the 3 given here.
        if (!Application::Quit(3))
            veto = false;
    };
    Journal().clear();
    EXPECT_EQ(FrameLoop::Run(), 3);
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(started, 1);
    // Both frames write entries of their own first, so the check is on the last four alone.
    std::vector<std::string> tail(Journal().end() - 4, Journal().end());
    EXPECT_THAT(tail, ElementsAre("o.OnApplicationQuit", "quitting", "o.OnDisable", "o.OnDestroy"));
    EXPECT_TRUE(Application::IsQuitting());
}

}  // namespace
}  // namespace Engine::Testing
