/*
 * Turns a tween's progress into its eased position, with one closed formula per curve.
 */
#include "engine/tween/ease.h"

#include "engine/base/describe.h"

#include <cmath>

DESCRIBE_ENUM(Engine::Ease, Linear, InSine, OutSine, InOutSine, OutQuad, OutCubic, OutQuart, InBack);

namespace Engine::Eases {

float Evaluate(Ease ease, float t) noexcept
{
    // Answering the ends first keeps them exact, since the sine and cosine formulas could miss 0
    // or 1 by rounding.
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    constexpr float halfPi = 1.5707963267948966f;
    constexpr float pi = 3.141592653589793f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * halfPi);
        case Ease::OutSine:
            return std::sin(t * halfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(pi * t) - 1.0f);
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::OutQuart: {
            const float u = t - 1.0f;
            return 1.0f - u * u * u * u;
        }
        // At t = 0.5 this gives 0.25 * (1.35079 - 1.70158), about -0.088; it turns positive past t
        // = 0.63.
        case Ease::InBack: {
            constexpr float overshoot = 1.70158f;
            return t * t * ((overshoot + 1.0f) * t - overshoot);
        }
    }
    return t;
}

}  // namespace Engine::Eases
