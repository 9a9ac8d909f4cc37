#pragma once

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

#include <cstdint>

namespace Engine {
class Transform;
}

namespace Korvane {

/// Tilts a model's root bone to the ground under the object, blending toward it after the animation each frame;
/// off the ground the bone returns smoothly upright. Presentation only; does nothing without a root bone.
class CharacterAlignOnGround : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> rootBoneTransform;
    Engine::Vec3 rootBoneRotation{0.0f};  ///< Euler degrees, added after the tilt and the yaw.
    float alignOnGroundDistance = 1;
    uint32_t alignOnGroundLayerMask = 0xFFFFFFFFu;
    float alignSpeed = 20;

    Engine::Quat AligningQuaternion() const { return _aligningQuaternion; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    Engine::Quat _aligningQuaternion{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Ref<Engine::Transform> _cacheTransform;
};

}  // namespace Korvane
