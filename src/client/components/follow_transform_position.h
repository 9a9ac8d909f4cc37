#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

namespace Engine {
class Transform;
}

namespace Korvane {

/// Every frame moves its object along one world axis towards `targetTransform`'s coordinate plus an offset,
/// keeping the other two: at once when `damping` is 0 or less, else by lerp with frame time × damping.
class FollowTransformXPosition : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> targetTransform;
    float xOffsets = 0.0f;
    float damping = 10.0f;

protected:
    void Update() override;
};

class FollowTransformYPosition : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> targetTransform;
    float yOffsets = 0.0f;
    float damping = 10.0f;

protected:
    void Update() override;
};

class FollowTransformZPosition : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> targetTransform;
    float zOffsets = 0.0f;
    float damping = 10.0f;

protected:
    void Update() override;
};

}  // namespace Korvane
