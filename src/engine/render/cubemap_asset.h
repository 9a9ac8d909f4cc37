#pragma once

#include "engine/assets/data_asset.h"

#include <glm/vec4.hpp>
#include <memory>

namespace Engine {

class Cubemap;

/// An authored sky cube ("$type": "Engine.CubemapAsset"): a smooth vertical gradient from `top` through `horizon` to
/// `bottom`, `size` texels a face. A "Skybox" material takes it in its "_Skybox1" or "_Skybox2" slot.
class CubemapAsset final : public DataAsset {
public:
    int size = 32;
    glm::vec4 top{0.33f, 0.52f, 0.82f, 1.0f};
    glm::vec4 horizon{0.78f, 0.8f, 0.78f, 1.0f};
    glm::vec4 bottom{0.42f, 0.4f, 0.34f, 1.0f};

    /// Built on first use from the fields as they are then; never null.
    const std::shared_ptr<Engine::Cubemap>& Cubemap();

protected:
    void OnEnable() override;

private:
    std::shared_ptr<Engine::Cubemap> _cubemap;
};

}  // namespace Engine
