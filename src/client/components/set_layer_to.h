#pragma once

#include "engine/scene/component.h"
#include "game/core/inspector_fields.h"

namespace Korvane {

/// Late in every frame keeps its object (and, when recursive, its descendants; inactive ones too when
/// `includeInactiveLayers`) on `layer`.
class SetLayerTo : public Engine::Component {
public:
    LayerField layer;
    bool setChildrenLayersRecursively = true;
    bool includeInactiveLayers = false;

protected:
    void LateUpdate() override;
};

}  // namespace Korvane
