#pragma once

#include "engine/scene/component.h"
#include "game/core/inspector_fields.h"

#include <vector>

namespace Korvane {

/// When it wakes tells the 3D and the 2D physics, for each option, whether contacts between two layers are ignored.
/// The setting is process-wide and outlives the component.
class CollisionIgnore : public Engine::Component {
public:
    struct CollisionIgnoreOption {
        LayerField layer1;
        LayerField layer2;
        bool ignore = false;
    };
    std::vector<CollisionIgnoreOption> ignoreOptions;

protected:
    void Awake() override;
};

}  // namespace Korvane
