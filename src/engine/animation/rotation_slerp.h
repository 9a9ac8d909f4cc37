#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <bit>
#include <cmath>
#include <cstdint>

namespace Engine {

/// glm::slerp to the bit, without the sines that repeat: at a weight of 1 (a layer that replaces, a settled hand)
/// the sine of the full angle is the divisor too, and the sine of no angle is that zero itself; likewise at 0.
inline glm::quat RotationSlerp(const glm::quat& from, const glm::quat& to, float weight)
{
    glm::quat z = to;
    float cosTheta = glm::dot(from, to);
    if (cosTheta < 0.0f) {
        z = -to;
        cosTheta = -cosTheta;
    }
    if (cosTheta > 1.0f - glm::epsilon<float>())
        return glm::quat(glm::mix(from.w, z.w, weight), glm::mix(from.x, z.x, weight), glm::mix(from.y, z.y, weight),
                         glm::mix(from.z, z.z, weight));
    const float angle = std::acos(cosTheta);
    const float sinAngle = std::sin(angle);
    // The sine of a zero is that zero, of either sign; equal arguments (to the bit) have equal sines.
    const auto sine = [&](float argument) {
        if (argument == 0.0f)
            return argument;
        return std::bit_cast<std::uint32_t>(argument) == std::bit_cast<std::uint32_t>(angle) ? sinAngle
                                                                                             : std::sin(argument);
    };
    return (sine((1.0f - weight) * angle) * from + sine(weight * angle) * z) / sinAngle;
}

}  // namespace Engine
