/*
 * Moves an entity along a ladder and asks to enter or leave one. UpdateLadderEntry starts the
 * request when the entity walks towards a triggered entrance; UpdateClimbMovement then moves the
 * body according to the ladder component's EnterExitState. Both set ConfirmAwaiting before they
 * send a command, and that shared state keeps the next steps from sending it again.
 */
#include "game/entities/base_game_entity.h"
#include "game/entities/character/character_ladder_component.h"
#include "game/entities/movement/built_in_entity_movement_3d.h"
#include "game/entities/movement/entity_movement_input.h"
#include "game/world/ladder.h"
#include "game/world/ladder_entrance.h"

#include "engine/base/time.h"
#include "engine/base/vector_maths.h"
#include "engine/scene/transform.h"

#include <cmath>

namespace Korvane {

namespace built_in_entity_movement_3d_ladder {

// The limit itself is excluded: an angle of exactly 15 does not enter.
constexpr float EnterAngleLimit = 15.0f;
// Compared with the size of the overshoot, so it serves both ends of the ladder.
constexpr float ExitBeyondThreshold = 0.05f;

// Drops the height and scales to length one: (3, 7, 4) becomes (0.6, 0, 0.8). An almost vertical
// vector gives exact zero, since dividing by its tiny length would give a meaningless direction or
// NaN.
Engine::Vec3 HorizontalDirectionOrZero(Engine::Vec3 value)
{
    value.y = 0;
    const float length = glm::length(value);
    return length > 0.00001f ? value / length : Engine::Vec3(0.0f);
}

bool IsZero(Engine::Vec3 value)
{
    return value.x == 0.0f && value.y == 0.0f && value.z == 0.0f;
}

}  // namespace built_in_entity_movement_3d_ladder

// Looked up on first use and then kept. While none is found, each call searches again, so a
// component added later is still picked up.
Engine::Ref<CharacterLadderComponent> BuiltInEntityMovementFunctions3D::LadderComponent()
{
    if (!_ladderComponent && _entity)
        _ladderComponent = _entity->GetComponent<CharacterLadderComponent>();
    return _ladderComponent;
}

bool BuiltInEntityMovementFunctions3D::IsClimbingLadder()
{
    Engine::Ref<CharacterLadderComponent> ladder = LadderComponent();
    return ladder && ladder->ClimbingLadder;
}

void BuiltInEntityMovementFunctions3D::UpdateClimbMovement(float deltaTime)
{
    // Speeds are divided by the step's time below; a step without time moves nothing.
    if (!(deltaTime > 0))
        return;
    Engine::Ref<CharacterLadderComponent> component = LadderComponent();
    if (!component || !component->ClimbingLadder)
        return;
    const Engine::Vec3 p = Position();
    // Validation comes before the speed is read, because the speed depends on the validated extra
    // state.
    _tempExtraMovementState =
        EntityMovementFunctions::ValidateExtraMovementState(*_movement, _tempMovementState, _tempExtraMovementState);
    _currentMoveSpeed =
        CalculateCurrentMoveSpeed(_entity->GetMoveSpeed(_tempMovementState, _tempExtraMovementState), deltaTime);

    Engine::Vec3 velocity{0.0f};
    switch (component->EnterExitState) {
        case EnterExitState::Enter:
        case EnterExitState::Exit: {
            Engine::Vec3 target = component->EnterOrExitToPosition;
            // Without a positive duration the target stays the end point, which also avoids a
            // division by zero. With a duration of 0.5 and 0.2 elapsed, t is 0.4 and the target
            // lies 40% along the way; the clamp keeps a late step from overshooting.
            if (component->EnterOrExitDuration > 0) {
                const float elapsed = static_cast<float>(Engine::Time::UnscaledSeconds()) - component->EnterOrExitTime;
                const float t = glm::clamp(elapsed / component->EnterOrExitDuration, 0.0f, 1.0f);
                target = component->EnterOrExitFromPosition +
                         (component->EnterOrExitToPosition - component->EnterOrExitFromPosition) * t;
            }
            velocity = (target - p) / deltaTime;
            break;
        }
        // Velocity stays zero, yet the code after the switch still runs: the input is recorded at
        // the present place and the host gets an empty move.
        case EnterExitState::ConfirmAwaiting:
            break;
        default: {
            if (MovementStateExtensions::Has(_tempMovementState, MovementState::Up))
                _moveDirection.y = 1;
            else if (MovementStateExtensions::Has(_tempMovementState, MovementState::Down))
                _moveDirection.y = -1;
            // Without a climbing direction the step ends here, so no input is recorded and the
            // host is not moved.
            if (std::abs(_moveDirection.y) < 0.00001f)
                return;
            const Ladder& ladder = *component->ClimbingLadder;
            float beyond = 0;
            const float halfDepth = _host->GetMovementBounds().extents.z;
            const Engine::Vec3 closest = ladder.ClosestPointOnLadderSegment(p, halfDepth, beyond);
            // The first part closes the gap to the ladder line within this one step, the second
            // climbs. With a step of 0.02, a gap of 0.1 gives a speed of 5 and so a motion of 0.1,
            // and a climb speed of 2 adds 0.04 along the ladder.
            velocity = (closest - p) / deltaTime + ladder.Up() * _moveDirection.y * _currentMoveSpeed;
            // Leaving needs both an overshoot and movement in the same direction, so a body past
            // the top that climbs down stays on the ladder.
            if (std::abs(beyond) > built_in_entity_movement_3d_ladder::ExitBeyondThreshold) {
                if (_moveDirection.y > 0 && beyond > 0) {
                    component->EnterExitState = EnterExitState::ConfirmAwaiting;
                    component->CallCmdExitLadder(LadderEntranceType::Top);
                } else if (_moveDirection.y < 0 && beyond < 0) {
                    component->EnterExitState = EnterExitState::ConfirmAwaiting;
                    component->CallCmdExitLadder(LadderEntranceType::Bottom);
                }
            }
            break;
        }
    }
    const Engine::Vec3 motion = velocity * deltaTime;
    EntityMovementInputExtension::SetInputMovementState(*_entity, _currentInput, _tempMovementState);
    // This is the place aimed for, recorded before the host moves, not the place measured
    // afterwards.
    EntityMovementInputExtension::SetInputPosition(*_entity, _currentInput, p + motion);
    EntityMovementInputExtension::SetInputIsKeyMovement(*_entity, _currentInput, true);
    _previousMovement = motion;
    _host->Move(motion);
}

void BuiltInEntityMovementFunctions3D::UpdateLadderEntry(Engine::Vec3 horizontalDirection)
{
    using namespace built_in_entity_movement_3d_ladder;
    if (IsZero(horizontalDirection))
        return;
    Engine::Ref<CharacterLadderComponent> component = LadderComponent();
    if (!component || component->ClimbingLadder || component->EnterExitState != EnterExitState::None)
        return;
    Engine::Ref<LadderEntrance> entrance = component->TriggeredLadderEntry();
    if (!entrance)
        return;
    // A middle entrance leads to no end of the ladder: walking never enters through it.
    Engine::Ref<Engine::Transform> tip = entrance->TipTransform();
    if (!tip)
        return;
    const Engine::Vec3 toTip = HorizontalDirectionOrZero(tip->Position() - Position());
    // A body level with the tip in the horizontal plane has no direction towards it; it counts as
    // facing it, so walking any way enters.
    const float angle = IsZero(toTip) ? 0.0f : Engine::Maths::Angle(horizontalDirection, toTip);
    if (angle >= EnterAngleLimit)
        return;
    component->EnterExitState = EnterExitState::ConfirmAwaiting;
    component->CallCmdEnterLadder();
}

}  // namespace Korvane
