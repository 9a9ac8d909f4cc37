#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

namespace Engine {
class Transform;
}

namespace Korvane {

/// Late in every frame puts the playing character entity where `targetTransform` is, position then rotation.
class PlayingCharacterEntityFollowTargetMover : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> targetTransform;

protected:
    void LateUpdate() override;
};

}  // namespace Korvane
