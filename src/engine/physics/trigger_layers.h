#pragma once

#include <cstdint>

namespace Engine {

/// Taken on by a component whose 3D trigger callbacks act only on colliders of some physics layers (whichever of
/// the two is the trigger). The physics then tracks no trigger pair for that component's sake with a collider on
/// another layer, so that such pairs cost nothing. A component without it cares for every layer.
class TriggerLayerFilter {
public:
    virtual ~TriggerLayerFilter() = default;
    /// The layers as bits (LayerMask::Of). Must not change while the component is attached.
    virtual std::uint32_t TriggerLayers() const = 0;
};

}  // namespace Engine
