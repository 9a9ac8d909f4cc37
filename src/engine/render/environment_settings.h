#pragma once

#include "engine/render/environment.h"
#include "engine/render/render_assets.h"
#include "engine/scene/component.h"

namespace Engine {

/// A scene's ambient light, fog and sky, put on any object of the scene. While active it is what the world uses:
/// the one of the active scene wins, else the one enabled last. When none is active the defaults return.
/// The sky is a "Skybox" material (a gradient of "_SkyColor", "_HorizonColor", "_GroundColor", or two cubemaps).
class EnvironmentSettings final : public Component {
public:
    AmbientMode ambientMode = AmbientMode::Flat;
    glm::vec4 ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
    float ambientIntensity = 1.0f;
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    Ref<MaterialAsset> skybox;

    void ApplyTo(Environment& environment);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
