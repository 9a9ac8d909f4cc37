/*
 * Checks that recorded frame times include the freeing of destroyed objects but not the wait for
 * the next frame. A component with a deliberately slow destructor makes the freeing measurable,
 * and the tests compare the recorded lines, in milliseconds, with bounds taken from a steady
 * clock.
 */
#include "app/frame_times.h"

#include "engine/base/time.h"
#include "engine/scene/application.h"
#include "engine/scene/object_lifetime.h"
#include "support/scene_test.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <vector>

namespace frame_times_test {

using Clock = std::chrono::steady_clock;

constexpr double freeMilliseconds = 40.0;

// Keeps the thread busy until the deadline, so at least the given time has passed on return.
void Spin(double milliseconds)
{
    const Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                       std::chrono::duration<double, std::milli>(milliseconds));
    while (Clock::now() < until) {}
}

double MillisecondsSince(Clock::time_point began)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - began).count();
}

// Its memory goes once the frame that destroys it has run every frame-end handler.
class SlowToFree : public Engine::Component {
public:
    ~SlowToFree() override { Spin(freeMilliseconds); }
};

// Destroys a slow object in its second frame and quits in its third.
class ThreeFrames : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> doomed;
    int frames = 0;

protected:
    void Update() override
    {
        ++frames;
        if (frames == 2)
            Engine::Destroy(*doomed);
        if (frames == 3)
            Engine::Application::Quit(0);
    }
};

class FrameTimesTest : public Engine::Testing::SceneTest {
protected:
    void TearDown() override
    {
        // Recording is stopped even when a failed assertion left the test before Recorded was
        // called.
        Dravel::StopRecordingFrameTimes();
        SceneTest::TearDown();
    }

    std::vector<double> Recorded()
    {
        // Recording ends before the file is read, so no later frame can add to it.
        Dravel::StopRecordingFrameTimes();
        std::vector<double> lines;
        std::ifstream in(file);
        for (double value = 0.0; in >> value;)
            lines.push_back(value);
        return lines;
    }

    // Must stay declared before the path below, which is initialised from it.
    Engine::Testing::ScopedScratchFolder folder{"dravel_frame_times_test"};
    std::filesystem::path file = folder.Path() / "frame_times.txt";
};

TEST_F(FrameTimesTest, AFrameHoldsTheFreeingOfWhatItDestroyed)
{
    Dravel::RecordFrameTimes(file);
    Engine::SceneObject& object = Engine::CreateObject("slow");
    object.AddComponent<SlowToFree>();
    StepFrame();
    Engine::Destroy(object);
    // The clock runs around the whole step, which makes it an upper bound for the time recorded
    // inside.
    const Clock::time_point began = Clock::now();
    StepFrame();
    const double stepped = MillisecondsSince(began);

    const std::vector<double> lines = Recorded();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_GE(lines[1], freeMilliseconds) << "the object's memory is freed after the frame-end handlers";
    EXPECT_LE(lines[1], stepped);
}

TEST_F(FrameTimesTest, TheLoopRecordsEveryFrameWithoutTheWaitForTheNext)
{
    Engine::Time::SetTargetFrameRate(5);  // 200 ms a frame, on a clock that stands still
    Dravel::RecordFrameTimes(file);
    ThreeFrames& frames = Engine::CreateObject("frames").AddComponent<ThreeFrames>();
    Engine::SceneObject& doomed = Engine::CreateObject("slow");
    doomed.AddComponent<SlowToFree>();
    frames.doomed = doomed;
    const Clock::time_point began = Clock::now();
    EXPECT_EQ(Engine::FrameLoop::Run(), 0);
    const double ran = MillisecondsSince(began);

    const std::vector<double> lines = Recorded();
    ASSERT_EQ(lines.size(), 3u);
    // Three frames have two waits between them, 2 x 200 = 400 ms. The limits of 100 ms and 140 ms
    // below are shorter than one wait, so a line that included it would fail.
    EXPECT_GE(ran, 400.0) << "two waits of a frame's time";
    EXPECT_LT(lines[0], 100.0);
    EXPECT_GE(lines[1], freeMilliseconds);
    EXPECT_LT(lines[1], freeMilliseconds + 100.0);
    EXPECT_LT(lines[2], 100.0);
}

}  // namespace frame_times_test
