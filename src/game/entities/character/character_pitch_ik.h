#pragma once

#include "engine/animation/humanoid.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

#include <cstdint>

namespace Engine {
class Animator;
}

namespace Korvane {

class BaseCharacterEntity;

/// Bends one bone of the humanoid rig by the character's synchronised pitch, after the animation each frame, so that
/// the upper body follows the aim. Presentation only. It finds its character on its object or a parent when created,
/// and switches itself off without one. Pitfall: it replaces the bone's animated local rotation.
class CharacterPitchIK : public Engine::Component {
public:
    enum class Axis : int32_t {
        X = 0,
        Y = 1,
        Z = 2,
    };

    Axis axis = Axis::Z;
    bool enableWhileStanding = true;
    bool enableWhileCrouching = true;
    bool enableWhileCrawling = true;
    bool enableWhileSwiming = true;
    Engine::HumanBone pitchBone = Engine::HumanBone::UpperChest;
    Engine::Vec3 rotateOffset{0.0f};  ///< Euler degrees.
    bool inversePitch = true;
    float lerpDamping = 25;  ///< 0 or less: no smoothing.
    float maxAngle = 0;      ///< 0 or less: no limit.

    Engine::Quat PitchRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Ref<BaseCharacterEntity> CharacterEntity;

    /// The pitch in degrees [0, 360) held within `maxAngle` above and below the horizon.
    static float LimitPitch(float pitch, float maxAngle);
    /// Whether the bone bends now: alive, and the switch of the character's current posture is on.
    bool IsBending() const;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    Engine::Ref<Engine::Animator> _animator;
};

}  // namespace Korvane
