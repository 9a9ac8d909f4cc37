#pragma once

#include "game/core/movement_state.h"
#include "game/entities/movement/entity_movement.h"

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

namespace Engine {
class Transform;
}

namespace Korvane {

/// Sways the weapon hand against the look input and bobs it with movement. The models feed it the aiming flag, the
/// movement state and the look input and add its offsets to the hand target; with a `targetTransform` it moves that
/// transform itself. Pitfall: outside aiming it advances in its own frame update and in the model's pass alike.
class SwayNBob : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> targetTransform;
    bool disableUpdating = false;
    float step = 0.01f;
    float maxStep = 0.06f;
    float rotationStep = 4;
    float maxRotationStep = 5;
    float smooth = 10;
    float smoothRot = 12;
    float speedCurve = 0;
    Engine::Vec3 travelLimit{0.025f};
    Engine::Vec3 bobLimit{0.01f};
    Engine::Vec3 bobRateWhileAimming{0.1f};
    float bobExaggerationWhileIdling = 2;
    float bobExaggerationWhileRunning = 8;
    float bobExaggerationWhileSprinting = 16;
    float bobExaggerationRateWhileAimming = 0.1f;
    Engine::Vec3 multiplier{1.0f};
    bool isAimming = false;
    Korvane::MovementState movementState = Korvane::MovementState::IsGrounded;
    Korvane::ExtraMovementState extraMovementState = Korvane::ExtraMovementState::None;
    Engine::Vec2 lookInput{0.0f};

    void Apply(float deltaTime);
    void Reset();
    void Sway();
    void SwayRotation();
    void BobOffset(float deltaTime);
    void BobRotation();
    void CompositePositionRotation(float deltaTime);

    Engine::Vec3 PositionOffsetsResult() const { return _positionOffsetsResult; }
    /// Degrees, each in 0..360.
    Engine::Vec3 RotationOffsetsResult() const;
    float CurveSin() const;
    float CurveCos() const;

protected:
    void Start() override;
    void Update() override;

private:
    void ReadMoveInput();

    Engine::Vec3 _swayPos{0.0f};
    Engine::Vec3 _swayEulerRot{0.0f};
    Engine::Vec3 _bobPos{0.0f};
    Engine::Vec3 _bobEulerRot{0.0f};
    Engine::Vec2 _moveInput{0.0f};
    Engine::Quat _targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Vec3 _positionOffsetsResult{0.0f};
    bool _onHandsModel = false;
};

}  // namespace Korvane
