#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

namespace Engine {
class SceneObject;
}  // namespace Engine

namespace Korvane {

/// Keeps its object (and its descendants) on the layer of `source`, after each frame's updates. Pooled effects and
/// equipment carry one so that they draw and collide like the entity that shows them.
class SetLayerFollowGameObject : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> source;
    bool setChildrenLayersRecursively = true;
    bool includeInactiveLayers = false;

    /// Copies the layer now.
    void Follow();

protected:
    void LateUpdate() override;
};

}  // namespace Korvane
