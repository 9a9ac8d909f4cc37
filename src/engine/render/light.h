#pragma once

#include "engine/render/render_component.h"
#include "engine/render/render_light.h"

#include <memory>

namespace Engine {

/// A light at its object: directional and spot lights shine along the object's forward (+z). The brightest
/// directional light is the sun, which casts the shadow map; spot lights may cast shadows too, point lights never.
class Light final : public RenderComponent {
public:
    LightType type = LightType::Directional;
    glm::vec4 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;
    /// Full cone angles in degrees.
    float spotAngle = 30.0f;
    float innerSpotAngle = 21.0f;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;
    float shadowBias = 0.05f;
    std::uint32_t cullingMask = 0xFFFFFFFFu;

    Light();

    const RenderLight& Item() const { return *_light; }

protected:
    void SyncItem(bool moved) override;
    void SetItemEnabled(bool enabled) override { _light->enabled = enabled; }

private:
    std::shared_ptr<RenderLight> _light;
};

}  // namespace Engine
