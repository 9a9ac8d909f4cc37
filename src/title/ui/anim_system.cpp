/*
 * Computes the value of an animation at a given time from a start, a target and a duration, and
 * keeps one AnimSystem component across scene loads. The easing curves turn time into a ratio,
 * then scale the start-to-target distance by a sine or by a Bernstein polynomial whose binomial
 * weights come from a table filled on first use. GetValByType picks among the curves that need
 * only those four numbers; Vibe and GetAnimCurve also take a level or a curve, so they are called
 * directly. No curve reads the kept instance.
 */
#include "title/ui/anim_system.h"

#include "engine/base/curve.h"
#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"

#include <algorithm>
#include <cmath>

DESCRIBE_ENUM(Dravel::AnimPattern, SinSlowEnd, SinRapidStartSlowEnd, EqualSpeed, SlowStartRapidEnd, RapidStartSlowEnd,
              SlowStartSlowEnd, Vibe, UseAnimationCurve);
DESCRIBE_ENUM(Dravel::AnimSystem::eAnimSpd, Slow_Lv5, Slow_Lv4, Slow_Lv3, Slow_Lv2, Slow_Lv1, NoAccel, Rapid_Lv1,
              Rapid_Lv2, Rapid_Lv3, Rapid_Lv4, Rapid_Lv5);
DESCRIBE(Dravel::AnimSystem, Engine::Component);

namespace Dravel {
namespace anim_system {

constexpr float DegToRad = 0.017453292f;

// One speed setting of the polynomial. startControl counts when the level is given for the start
// of the motion, endControl when it is given for the end.
struct SpeedLevel {
    int degree;
    float startControl;
    float endControl;
};

// Indexed by eAnimSpd. 0.333333 is that decimal, not the float nearest a third.
constexpr std::array<SpeedLevel, 11> Levels{{{11, 0.0f, 1.0f},
                                             {9, 0.0f, 1.0f},
                                             {7, 0.0f, 1.0f},
                                             {5, 0.0f, 1.0f},
                                             {3, 0.0f, 1.0f},
                                             {3, 0.333333f, 0.6666667f},
                                             {3, 1.0f, 0.0f},
                                             {5, 1.0f, 0.0f},
                                             {7, 1.0f, 0.0f},
                                             {9, 1.0f, 0.0f},
                                             {11, 1.0f, 0.0f}}};

// Full waves in one run of Vibe, indexed by the clamped level.
constexpr std::array<int, 4> VibeCycles{3, 7, 10, 14};

struct State {
    std::array<std::vector<int>, 12> rows;
    bool s_init = false;
    Engine::Ref<AnimSystem> instance;
};

// A function-local static is built on first use, so callers don't depend on the initialisation
// order of other globals.
State& Get()
{
    static State state;
    return state;
}

void Reset()
{
    // Only the instance is dropped. The rows are constants, so they stay filled along with their
    // flag.
    Get().instance = {};
}

const Engine::ProcessReset::Registration registration{"anim system", &Reset};

void FillRows(State& state)
{
    state.rows[0] = {1};
    state.rows[1] = {1, 1};
    // Each inner entry is the sum of the two above it, which is why the first two rows are seeded
    // by hand: row 3 is 1 3 3 1, so row 4 becomes 1 4 6 4 1.
    for (std::size_t n = 2; n < state.rows.size(); ++n) {
        std::vector<int>& row = state.rows[n];
        const std::vector<int>& above = state.rows[n - 1];
        row.assign(n + 1, 1);
        for (std::size_t i = 1; i < n; ++i)
            row[i] = above[i - 1] + above[i];
    }
    state.s_init = true;
}

bool InLevels(AnimSystem::eAnimSpd level)
{
    const auto index = static_cast<std::int32_t>(level);
    return index >= 0 && index < static_cast<std::int32_t>(Levels.size());
}

float Ratio(float curFrame, float maxFrame)
{
    return curFrame / maxFrame;
}

}  // namespace anim_system

const std::array<std::vector<int>, 12>& AnimSystem::nPasTgl()
{
    anim_system::State& state = anim_system::Get();
    if (!state.s_init)
        anim_system::FillRows(state);
    return state.rows;
}

// Bernstein polynomial of degree n with control values 0, then y1 for the first half of the inner
// points, y2 for the rest, and 1 last. With n = 3 the controls are 0, y1, y2, 1. Clamping n keeps
// the row lookup inside the table, and clamping t holds the curve at its ends.
float AnimSystem::s_accelGet(float y1, float y2, float t, int n)
{
    const std::array<std::vector<int>, 12>& rows = nPasTgl();
    n = std::clamp(n, 0, 11);
    t = std::clamp(t, 0.0f, 1.0f);
    const std::vector<int>& row = rows[static_cast<std::size_t>(n)];
    float sum = 0.0f;
    for (int i = 0; i <= n; ++i) {
        float control = 0.0f;
        // The last point is tested first so that y2 can't replace the closing 1. Degree 0 has only
        // the opening point, so its result is 0.
        if (i == n && n > 0)
            control = 1.0f;
        else if (i > 0)
            control = i <= n / 2 ? y1 : y2;
        sum += static_cast<float>(row[static_cast<std::size_t>(i)]) * std::pow(1.0f - t, static_cast<float>(n - i)) *
               std::pow(t, static_cast<float>(i)) * control;
    }
    return sum;
}

// The end level's degree replaces the start level's when both are valid. A level outside the table
// leaves its control at 0 and the degree as it was, 3 at first.
float AnimSystem::s_accelGet(eAnimSpd ePrm1, eAnimSpd ePrm2, float fRate)
{
    float y1 = 0.0f;
    float y2 = 0.0f;
    int degree = 3;
    if (anim_system::InLevels(ePrm1)) {
        const anim_system::SpeedLevel& level = anim_system::Levels[static_cast<std::size_t>(ePrm1)];
        y1 = level.startControl;
        degree = level.degree;
    }
    if (anim_system::InLevels(ePrm2)) {
        const anim_system::SpeedLevel& level = anim_system::Levels[static_cast<std::size_t>(ePrm2)];
        y2 = level.endControl;
        degree = level.degree;
    }
    return s_accelGet(y1, y2, fRate, degree);
}

// A quarter sine wave. The ratio isn't clamped here, so curFrame must stay within 0..maxFrame: at
// twice maxFrame the value is back at the start.
float AnimSystem::SinSlowEnd(float curFrame, float maxFrame, float startValue, float targetValue)
{
    const float r = anim_system::Ratio(curFrame, maxFrame);
    return startValue + (targetValue - startValue) * std::sin(90.0f * r * anim_system::DegToRad);
}

// Half a cosine wave, slow at both ends: a ratio of 0.25 covers about 0.146 of the distance and
// 0.5 covers half.
float AnimSystem::SinRapidStartSlowEnd(float curFrame, float maxFrame, float startValue, float targetValue)
{
    const float r = anim_system::Ratio(curFrame, maxFrame);
    return startValue +
           (targetValue - startValue) * (1.0f - std::sin((180.0f * r + 90.0f) * anim_system::DegToRad)) / 2.0f;
}

// The controls at about one and two thirds make the cubic practically a straight line.
float AnimSystem::EqualSpeed(float curFrame, float maxFrame, float startValue, float targetValue)
{
    const float r = anim_system::Ratio(curFrame, maxFrame);
    return startValue + (targetValue - startValue) * s_accelGet(eAnimSpd::NoAccel, eAnimSpd::NoAccel, r);
}

// Start control 0, end control 0 and degree 3 from the end level reduce this to the ratio cubed,
// so half the time covers 0.125 of the distance.
float AnimSystem::SlowStartRapidEnd(float curFrame, float maxFrame, float startValue, float targetValue)
{
    const float r = anim_system::Ratio(curFrame, maxFrame);
    return startValue + (targetValue - startValue) * s_accelGet(eAnimSpd::Slow_Lv5, eAnimSpd::Rapid_Lv1, r);
}

// All controls after the first are 1 and the degree is 5, giving 1 - (1 - r)^5: half the time
// covers about 0.969 of the distance.
float AnimSystem::RapidStartSlowEnd(float curFrame, float maxFrame, float startValue, float targetValue)
{
    const float r = anim_system::Ratio(curFrame, maxFrame);
    return startValue + (targetValue - startValue) * s_accelGet(eAnimSpd::Rapid_Lv4, eAnimSpd::Slow_Lv2, r);
}

// Degree 11 with controls 0 up to the fifth inner point and 1 after it gives a steep, symmetric S
// that passes the middle at half time.
float AnimSystem::SlowStartSlowEnd(float curFrame, float maxFrame, float startValue, float targetValue)
{
    const float r = anim_system::Ratio(curFrame, maxFrame);
    return startValue + (targetValue - startValue) * s_accelGet(eAnimSpd::Slow_Lv5, eAnimSpd::Slow_Lv5, r);
}

// A sine around startValue that shrinks after each full wave; targetValue is the first wave's
// amplitude, not an end point. Level 0 over 60 frames makes 3 waves, so frame 25 is at 450
// degrees: one wave is done, the amplitude is 2/3 of targetValue and the sine is at its peak.
float AnimSystem::Vibe(float curFrame, float maxFrame, float startValue, float targetValue, int vibeLevel)
{
    const int cycles = anim_system::VibeCycles[static_cast<std::size_t>(std::clamp(vibeLevel, 0, 3))];
    const float angle = static_cast<float>(cycles) * 360.0f / maxFrame * curFrame;
    // A zero maxFrame makes the angle infinite or NaN, and the value then rests at startValue.
    if (!std::isfinite(angle))
        return startValue;
    // The clamp keeps the float within int range, since converting a larger one is undefined.
    const int done = static_cast<int>(std::clamp(angle, -2.0e9f, 2.0e9f)) / 360;
    const float amplitude = static_cast<float>(cycles - done) * targetValue / static_cast<float>(cycles);
    return std::sin(std::fmod(angle, 360.0f) * anim_system::DegToRad) * amplitude + startValue;
}

float AnimSystem::GetAnimCurve(float curFrame, float maxFrame, float startValue, float targetValue,
                               const Engine::AnimationCurve& curve)
{
    // A zero duration gives 0, not startValue.
    if (maxFrame == 0.0f)
        return 0.0f;
    return startValue + (targetValue - startValue) * curve.Evaluate(curFrame / maxFrame);
}

float AnimSystem::GetValByType(AnimPattern pat, float curFrame, float maxFrame, float startValue, float targetValue)
{
    switch (pat) {
        case AnimPattern::SinSlowEnd:
            return SinSlowEnd(curFrame, maxFrame, startValue, targetValue);
        case AnimPattern::SinRapidStartSlowEnd:
            return SinRapidStartSlowEnd(curFrame, maxFrame, startValue, targetValue);
        case AnimPattern::EqualSpeed:
            return EqualSpeed(curFrame, maxFrame, startValue, targetValue);
        case AnimPattern::SlowStartRapidEnd:
            return SlowStartRapidEnd(curFrame, maxFrame, startValue, targetValue);
        case AnimPattern::RapidStartSlowEnd:
            return RapidStartSlowEnd(curFrame, maxFrame, startValue, targetValue);
        case AnimPattern::SlowStartSlowEnd:
            return SlowStartSlowEnd(curFrame, maxFrame, startValue, targetValue);
        // Vibe and UseAnimationCurve end up here and give 0, because their level or curve can't be
        // passed in.
        default:
            return 0.0f;
    }
}

Engine::Ref<AnimSystem> AnimSystem::Instance()
{
    return anim_system::Get().instance;
}

void AnimSystem::Awake()
{
    anim_system::State& state = anim_system::Get();
    // The first component to wake keeps the place. A later one destroys its whole owner object and
    // returns before it can replace the reference.
    if (state.instance && state.instance.Get() != this) {
        Engine::Destroy(Owner());
        return;
    }
    state.instance = Engine::Ref<AnimSystem>(*this);
    Engine::SceneManager::KeepAcrossLoads(Owner());
}

}  // namespace Dravel
