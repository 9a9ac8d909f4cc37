/*
 * Keeps track of the water volume around the entity and turns swimming input into vertical speed.
 * The trigger callbacks set and clear the water collider that the other methods read. WaterCheck
 * tests for the collider before asking for the surface height, which needs one.
 * SwimVerticalVelocity updates the shared move direction and speed and shortens the last upward
 * step, and FixSwimUpPosition then removes the small error left after the move.
 */
#include "game/entities/base_game_entity.h"
#include "game/entities/movement/built_in_entity_movement_3d.h"
#include "game/entities/movement/entity_movement_input.h"

#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <cmath>

namespace Korvane {

void BuiltInEntityMovementFunctions3D::OnTriggerEnter(Engine::Collider& other)
{
    if (other.IsTrigger() && other.Owner().Layer() == WaterLayer)
        _waterCollider = Engine::Ref<Engine::Collider>(other);
}

void BuiltInEntityMovementFunctions3D::OnTriggerExit(Engine::Collider& other)
{
    if (other.IsTrigger() && other.Owner().Layer() == WaterLayer)
        _waterCollider = nullptr;
}

float BuiltInEntityMovementFunctions3D::TargetWaterSurfaceY() const
{
    const Engine::Bounds water = _waterCollider->GetBounds();
    const float height = _host->GetMovementBounds().Size().y;
    // The result is where the entity's position rests, not the water's top: with the top at 10, a
    // body 2 high and a threshold of 0.75, it is 10 - 1.5 = 8.5.
    return water.center.y + water.extents.y - height * underWaterThreshold;
}

bool BuiltInEntityMovementFunctions3D::WaterCheck() const
{
    // The 0.01 margin keeps an entity resting exactly at the target height counted as in water.
    return _waterCollider && Position().y < TargetWaterSurfaceY() + 0.01f;
}

float BuiltInEntityMovementFunctions3D::SwimVerticalVelocity(float maxSpeed, float deltaTime, Engine::Vec3 position)
{
    _currentMoveSpeed = CalculateCurrentMoveSpeed(maxSpeed, deltaTime);
    const bool up = MovementStateExtensions::Has(_tempMovementState, MovementState::Up);
    const bool down = MovementStateExtensions::Has(_tempMovementState, MovementState::Down);
    if (autoSwimToSurface || up)
        _moveDirection.y = 1;
    else if (down)
        _moveDirection.y = -1;
    else if (_moveDirection.y == 0)
        return 0;
    const float nextY = position.y + _moveDirection.y * _currentMoveSpeed * deltaTime;
    if (_moveDirection.y > 0) {
        const float remaining = std::abs(TargetWaterSurfaceY() - position.y);
        // Slows the last step to end on the surface: with 0.1 left, speed 5 and a 0.05 s frame,
        // the step of 0.25 is too long, so the speed becomes 2.
        if (remaining > 0 && _currentMoveSpeed * deltaTime >= remaining)
            _currentMoveSpeed = remaining / deltaTime;
        if (remaining <= 0 || _currentMoveSpeed < 0.01f) {
            _currentMoveSpeed = 0;
            if (autoSwimToSurface || up)
                _moveDirection.y = 0;
        }
    }
    if (!_navPaths)
        EntityMovementInputExtension::SetInputYPosition(*_entity, _currentInput, nextY);
    return _moveDirection.y * _currentMoveSpeed;
}

void BuiltInEntityMovementFunctions3D::FixSwimUpPosition(float)
{
    // The frame's move may have left the water trigger since the step found the entity swimming.
    if (!CanPredictMovement() || _isGrounded || !_isUnderWater || !_waterCollider || !(_previousMovement.y > 0))
        return;
    Engine::Vec3 position = Position();
    const float surface = TargetWaterSurfaceY();
    // Only snaps within 0.05, so an entity still rising from deeper water is left alone.
    if (std::abs(position.y - surface) < 0.05f) {
        position.y = surface;
        SetPosition(position);
    }
}

}  // namespace Korvane
