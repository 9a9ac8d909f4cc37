#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Engine {
class AnimationCurve;
}

namespace Dravel {

/// The curve of one animated axis of the frame tween.
enum class AnimPattern : std::int32_t {
    SinSlowEnd = 0,
    SinRapidStartSlowEnd = 1,
    EqualSpeed = 2,
    SlowStartRapidEnd = 3,
    RapidStartSlowEnd = 4,
    SlowStartSlowEnd = 5,
    Vibe = 6,
    UseAnimationCurve = 7,
};

/// The title's easing curves, each a function of (current frame, frame count, start value, target value). The
/// accelerated curves are Bernstein polynomials whose inner control values come from two speed levels. As a
/// component it keeps one live instance across scene loads; a later one destroys its own object when it wakes.
class AnimSystem : public Engine::Component {
public:
    /// A speed level at one end of an accelerated curve.
    enum class eAnimSpd : std::int32_t {
        Slow_Lv5 = 0,
        Slow_Lv4 = 1,
        Slow_Lv3 = 2,
        Slow_Lv2 = 3,
        Slow_Lv1 = 4,
        NoAccel = 5,
        Rapid_Lv1 = 6,
        Rapid_Lv2 = 7,
        Rapid_Lv3 = 8,
        Rapid_Lv4 = 9,
        Rapid_Lv5 = 10,
    };

    /// The Bernstein curve of degree `n` (0 to 11) with end control values 0 and 1, inner ones `y1` up to n / 2 and
    /// `y2` after; `t` is clamped to 0..1.
    static float s_accelGet(float y1, float y2, float t, int n);
    /// The accelerated curve from speed level `ePrm1` to `ePrm2` at `fRate`.
    static float s_accelGet(eAnimSpd ePrm1, eAnimSpd ePrm2, float fRate);

    static float SinSlowEnd(float curFrame, float maxFrame, float startValue, float targetValue);
    static float SinRapidStartSlowEnd(float curFrame, float maxFrame, float startValue, float targetValue);
    static float EqualSpeed(float curFrame, float maxFrame, float startValue, float targetValue);
    static float SlowStartRapidEnd(float curFrame, float maxFrame, float startValue, float targetValue);
    static float RapidStartSlowEnd(float curFrame, float maxFrame, float startValue, float targetValue);
    static float SlowStartSlowEnd(float curFrame, float maxFrame, float startValue, float targetValue);
    /// A sine of {3, 7, 10, 14} cycles for levels 0 to 3 whose amplitude `targetValue` drops one step after each whole
    /// cycle, around `startValue`. Levels outside 0..3 are clamped.
    static float Vibe(float curFrame, float maxFrame, float startValue, float targetValue, int vibeLevel);
    /// `curve` at curFrame / maxFrame between the two values; 0 for a frame count of 0.
    static float GetAnimCurve(float curFrame, float maxFrame, float startValue, float targetValue,
                              const Engine::AnimationCurve& curve);
    /// Patterns 0 to 5; any other gives 0.
    static float GetValByType(AnimPattern pat, float curFrame, float maxFrame, float startValue, float targetValue);

    /// The binomial rows C(n, 0..n) for n = 0..11, filled on the first Bernstein evaluation.
    static const std::array<std::vector<int>, 12>& nPasTgl();

    static Engine::Ref<AnimSystem> Instance();

protected:
    void Awake() override;
};

}  // namespace Dravel
