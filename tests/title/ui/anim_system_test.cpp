/*
 * Checks the animation curves at points whose values can be worked out by hand, then the rule that
 * one instance of the component survives. The curve functions are static and take a current time,
 * a duration, a start and a target, so those tests need no scene. The last test does, because the
 * surplus instance is removed as frames pass.
 */
#include "title/ui/anim_system.h"
#include "engine/base/curve.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace anim_system_test {

using Dravel::AnimPattern;
using Dravel::AnimSystem;

TEST(AnimSystemTest, TheCurvesMeetTheirHalfwayValues)
{
    struct Row {
        AnimPattern pattern;
        float half;
    };
    // Halfway values from the formulas: a sine at 45 degrees is about 0.7071, the cube of 0.5 is
    // 0.125, and 1 - 0.5^5 is 0.96875.
    const std::vector<Row> rows{{AnimPattern::SinSlowEnd, std::sin(45.0f * 0.017453292f)},
                                {AnimPattern::SinRapidStartSlowEnd, 0.5f},
                                {AnimPattern::EqualSpeed, 0.5f},
                                {AnimPattern::SlowStartRapidEnd, 0.125f},
                                {AnimPattern::RapidStartSlowEnd, 0.96875f},
                                {AnimPattern::SlowStartSlowEnd, 0.5f}};
    for (const Row& row : rows) {
        const int index = static_cast<int>(row.pattern);
        EXPECT_NEAR(AnimSystem::GetValByType(row.pattern, 5, 10, 0, 1), row.half, 1e-5f) << index;
        // Running from 2 to 6 shows that the start is added in, which a range from 0 to 1 would
        // hide.
        EXPECT_NEAR(AnimSystem::GetValByType(row.pattern, 0, 10, 2, 6), 2.0f, 1e-5f) << index << " starts at start";
        EXPECT_NEAR(AnimSystem::GetValByType(row.pattern, 10, 10, 2, 6), 6.0f, 1e-5f) << index << " ends at target";
    }
    // The cubic of SlowStartRapidEnd is r cubed all the way, and RapidStartSlowEnd is 1 - (1 - r)^5.
    for (float r = 0.0f; r <= 1.0f; r += 0.125f) {
        // The step of 0.125 is exact in binary, so the loop really reaches r = 1 and checks nine
        // points.
        EXPECT_NEAR(AnimSystem::SlowStartRapidEnd(r, 1, 0, 1), r * r * r, 1e-5f);
        EXPECT_NEAR(AnimSystem::RapidStartSlowEnd(r, 1, 0, 1), 1.0f - std::pow(1.0f - r, 5.0f), 1e-5f);
    }
    // This call takes neither an amplitude nor an authored curve, so those two patterns give 0, as
    // does a value outside the enum.
    EXPECT_EQ(AnimSystem::GetValByType(AnimPattern::Vibe, 5, 10, 0, 1), 0.0f);
    EXPECT_EQ(AnimSystem::GetValByType(AnimPattern::UseAnimationCurve, 5, 10, 0, 1), 0.0f);
    EXPECT_EQ(AnimSystem::GetValByType(static_cast<AnimPattern>(42), 5, 10, 0, 1), 0.0f);
}

TEST(AnimSystemTest, TheBernsteinCurveClampsItsRatioAndStartsAtZero)
{
    // The ratio 1.5 is clamped to 1, where the curve ends at 1, and -2 is clamped to 0, where it
    // starts.
    EXPECT_NEAR(AnimSystem::s_accelGet(0, 0, 1.5f, 3), 1.0f, 1e-6f);
    EXPECT_NEAR(AnimSystem::s_accelGet(0.3f, 0.6f, -2.0f, 5), 0.0f, 1e-6f);
    for (int n = 1; n <= 11; ++n)
        EXPECT_EQ(AnimSystem::s_accelGet(0.4f, 0.7f, 0, n), 0.0f) << n;
    EXPECT_EQ(AnimSystem::s_accelGet(1, 1, 0.5f, 0), 0.0f) << "degree 0 has the single control value 0";
    EXPECT_EQ(AnimSystem::nPasTgl()[11], (std::vector<int>{1, 11, 55, 165, 330, 462, 462, 330, 165, 55, 11, 1}));
    // Speed levels outside the table: start control 0 and degree 3 from the first, end control 0 from the second.
    const auto outside = static_cast<AnimSystem::eAnimSpd>(11);
    EXPECT_NEAR(AnimSystem::s_accelGet(outside, outside, 0.5f), AnimSystem::s_accelGet(0, 0, 0.5f, 3), 1e-7f);
    EXPECT_NEAR(AnimSystem::s_accelGet(AnimSystem::eAnimSpd::Rapid_Lv1, outside, 0.5f),
                AnimSystem::s_accelGet(1, 0, 0.5f, 3), 1e-7f);
}

TEST(AnimSystemTest, AVibeRunsItsCyclesAndStepsItsAmplitudeDown)
{
    // Level 1: seven cycles over 700 frames; the amplitude 7 loses 1 after each whole cycle.
    for (int cycle = 0; cycle < 7; ++cycle) {
        // A cycle is 100 frames and its sine peaks a quarter of the way in: frame 25 gives 10 + 7,
        // frame 125 gives 10 + 6.
        const float quarter = static_cast<float>(cycle) * 100.0f + 25.0f;
        EXPECT_NEAR(AnimSystem::Vibe(quarter, 700, 10, 7, 1), 10.0f + static_cast<float>(7 - cycle), 1e-3f) << cycle;
        EXPECT_NEAR(AnimSystem::Vibe(static_cast<float>(cycle) * 100.0f, 700, 10, 7, 1), 10.0f, 1e-3f);
    }
    EXPECT_NEAR(AnimSystem::Vibe(625, 700, 0, 7, 1), 1.0f, 1e-3f) << "one seventh in the last cycle";
    // Three cycles in a duration of 1 last a third each, so the first peak is at 1/12.
    EXPECT_NEAR(AnimSystem::Vibe(1.0f / 12.0f, 1, 0, 3, 0), 3.0f, 1e-3f) << "level 0 runs three cycles";
}

TEST(AnimSystemTest, AnAuthoredCurveScalesBetweenTheValues)
{
    const Engine::AnimationCurve curve = Engine::AnimationCurve::Linear(0, 0, 1, 2);
    // Halfway, the curve from 0 to 2 reads 1, so the result is 1 + (3 - 1) * 1 = 3.
    EXPECT_NEAR(AnimSystem::GetAnimCurve(5, 10, 1, 3, curve), 3.0f, 1e-5f);
    // A duration of 0 gives 0, not the start value 1, and avoids a division by zero.
    EXPECT_EQ(AnimSystem::GetAnimCurve(5, 0, 1, 3, curve), 0.0f);
}

using AnimSystemSceneTest = Engine::Testing::SceneTest;

TEST_F(AnimSystemSceneTest, TheFirstInstanceStaysAndALaterOneRemovesItself)
{
    Engine::SceneObject& first = Engine::CreateObject("First");
    auto& kept = first.AddComponent<AnimSystem>();
    // Lets the first instance establish itself before the second exists.
    StepFrame();
    Engine::SceneObject& second = Engine::CreateObject("Second");
    second.AddComponent<AnimSystem>();
    // Tracks the whole scene object, so the check below shows that the object goes and not just
    // its component.
    const Engine::Ref<Engine::SceneObject> later(second);
    StepFrame();
    EXPECT_EQ(AnimSystem::Instance().Get(), &kept);
    EXPECT_FALSE(later);
}

}  // namespace anim_system_test
