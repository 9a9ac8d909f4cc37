#pragma once

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

namespace Engine {
class Transform;
}

namespace Korvane {

/// Kicks the weapon hand back and turns it at each shot, then springs back. A hands model that applies it from its
/// own pass sets `disableUpdating`; otherwise it applies itself every frame. Offsets are local to the hand target.
class Recoil : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> targetTransform;
    bool disableUpdating = false;
    float recoilXMin = 0, recoilXMax = 0, recoilYMin = 0, recoilYMax = 0, recoilZMin = -5, recoilZMax = 0;
    float kickBackZMin = 0.1f, kickBackZMax = 0.2f;
    float aimRecoilXMin = 0, aimRecoilXMax = 0, aimRecoilYMin = 0, aimRecoilYMax = 0, aimRecoilZMin = 0,
          aimRecoilZMax = 0;
    float aimKickBackZMin = 0.1f, aimKickBackZMax = 0.5f;
    float snappiness = 5;
    float returnSpeed = 20;
    bool isAimming = false;

    void Fire();
    void Apply(float deltaTime, float fixedDeltaTime);
    Engine::Vec3 PositionOffsetsResult() const { return _currentPosition; }
    Engine::Vec3 RotationOffsetsResult() const { return _targetEulerAngles; }
    /// Unscaled seconds of the last shot.
    float LastFireTime() const { return _lastFireTime; }

protected:
    void Update() override;

private:
    Engine::Vec3 _currentPosition{0.0f};
    Engine::Vec3 _targetPosition{0.0f};
    Engine::Vec3 _targetEulerAngles{0.0f};
    float _lastFireTime = 0;
};

}  // namespace Korvane
