#pragma once

#include <glm/glm.hpp>
#include <memory>

namespace Engine {

class Material;

enum class FogMode { Linear, Exponential, ExponentialSquared };
enum class AmbientMode { Flat, Skybox };

/// Scene-wide lighting: ambient, fog and sky. The sky material uses the "Skybox" shader: with
/// textures "_Skybox1" and "_Skybox2" (cubemaps) it blends them by "_Transition"; without them it draws
/// a gradient of "_SkyColor", "_HorizonColor" and "_GroundColor". Either way the result is multiplied by
/// "_Tint" and "_Exposure". With no sky material the camera clears to its background colour.
struct Environment {
    AmbientMode ambientMode = AmbientMode::Flat;
    glm::vec4 ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
    float ambientIntensity = 1.0f;

    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;

    std::shared_ptr<Material> skybox;
};

}  // namespace Engine
