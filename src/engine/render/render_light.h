#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

/// A light of the render world. Directional and spot lights shine along +z of their rotation. The sun
/// (the brightest directional light, or the one the world names) and the two shadowed spot lights
/// nearest the main camera cast shadows; point lights never do. Each object takes its four nearest
/// point or spot lights.
struct RenderLight {
    bool enabled = true;
    LightType type = LightType::Directional;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec4 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;
    /// Full cone angles in degrees; light fades from the inner to the outer one.
    float spotAngle = 30.0f;
    float innerSpotAngle = 21.0f;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;
    float shadowBias = 0.05f;
    std::uint32_t cullingMask = 0xFFFFFFFFu;

    glm::vec3 Direction() const { return rotation * glm::vec3(0, 0, 1); }
};

}  // namespace Engine
