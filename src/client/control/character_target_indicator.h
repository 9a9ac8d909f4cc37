#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace Engine {
class Collider;
class Collider2D;
class SceneObject;
}  // namespace Engine

namespace Korvane {

class BaseGameEntity;

/// Shows a marker on the playing character's current target: at its position, or on top of the colliders it had when
/// it became the target. Hidden with no target (also with no playing character) or a dead one. The marker is made
/// from `indicatorPrefab` before the first frame and is not destroyed with the component.
class CharacterTargetIndicator : public Engine::Component {
public:
    enum class FollowTargetMode : int32_t { FollowPosition = 0, FollowTopBound = 1 };

    Engine::Ref<Engine::SceneObject> indicatorPrefab;
    FollowTargetMode followTargetMode = FollowTargetMode::FollowPosition;
    glm::vec3 offsets{0.0f};
    bool followTargetRotation = false;

    const Engine::Ref<Engine::SceneObject>& IndicatorObject() const { return _indicatorObject; }
    const Engine::Ref<BaseGameEntity>& CurrentTarget() const { return _currentTarget; }

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void SetIndicatorActive(bool active);

    Engine::Ref<Engine::SceneObject> _indicatorObject;
    Engine::Ref<BaseGameEntity> _currentTarget;
    std::vector<Engine::Ref<Engine::Collider2D>> _colliders2D;
    std::vector<Engine::Ref<Engine::Collider>> _colliders;
};

}  // namespace Korvane
