/*
 * Turns the movement axes and the attack button into key movement and attacks for every controller
 * mode except pure point and click. Axis values become a world direction relative to the camera,
 * and a non-zero direction cancels whatever the pointer or a queued skill had under way. The
 * attack button then either locks on to an enemy, leaving approach and attack to the follow logic,
 * or attacks on the spot. The resulting direction and state flags go to the character at the end
 * of each pass.
 */
#include "client/control/camera/camera_controller_interfaces.h"
#include "client/control/default/player_character_controller.h"
#include "client/control/input/input_manager.h"
#include "game/core/gameplay_utils.h"
#include "game/core/movement_state.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/character/character_ladder_component.h"
#include "game/entities/combat/damageable_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

#include "engine/base/rotation.h"
#include "engine/scene/transform.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace Korvane {

namespace player_character_controller_keys {

// Removing the height before normalizing keeps a tilted camera from shortening the movement: (0,
// -0.8, 0.6) becomes (0, 0, 1). A vector pointing straight up or down has no flat part and gives
// zero instead of a division by almost nothing.
glm::vec3 FlatNormalized(glm::vec3 vector)
{
    vector.y = 0.0f;
    const float length = glm::length(vector);
    return length > 0.00001f ? vector / length : glm::vec3(0.0f);
}

}  // namespace player_character_controller_keys

glm::vec3 PlayerCharacterController::GetMoveDirection(float horizontalInput, float verticalInput) const
{
    Engine::Ref<GameInstance> instance = CurrentGameInstance();
    // In 2D the axes map straight to x and y and no camera is needed. In 3D a missing camera gives
    // a zero direction, so the keys do not move the character.
    if (instance && instance->DimensionType() == DimensionType::Dimension2D)
        return glm::vec3(horizontalInput, verticalInput, 0.0f);
    Engine::Ref<Engine::Transform> cameraTransform = _cacheGameplayCameraController
                                                         ? _cacheGameplayCameraController->CameraTransform()
                                                         : Engine::Ref<Engine::Transform>();
    if (!cameraTransform)
        return glm::vec3(0.0f);
    const glm::vec3 forward = player_character_controller_keys::FlatNormalized(cameraTransform->Forward());
    const glm::vec3 right = player_character_controller_keys::FlatNormalized(cameraTransform->Right());
    glm::vec3 direction = forward * verticalInput + right * horizontalInput;
    // Only directions longer than 1 are shortened. Both axes at 1 give about 1.41 and are cut to
    // 1, while a single axis at 0.5 stays at 0.5.
    if (glm::dot(direction, direction) > 1.0f)
        direction = glm::normalize(direction);
    return direction;
}

void PlayerCharacterController::UpdateWASDInput()
{
    if (controllerMode == PlayerCharacterControllerMode::PointClick)
        return;
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    if (!character)
        return;
    const bool raw = CurrentPlatform() == PlatformKind::Standalone;
    const float horizontal = InputManager::GetAxis("Horizontal", raw);
    const float vertical = InputManager::GetAxis("Vertical", raw);
    glm::vec3 moveDirection = GetMoveDirection(horizontal, vertical);
    const float length = glm::length(moveDirection);
    // Any usable input is stretched to length 1, so a half-pushed stick gives the same direction
    // vector as a full push. This also evens out 2D diagonals, which GetMoveDirection returns
    // unshortened.
    moveDirection = length > 0.00001f ? moveDirection / length : glm::vec3(0.0f);
    const bool isMoving = moveDirection != glm::vec3(0.0f);

    if (isMoving) {
        HideNpcDialog();
        _destination.reset();
        ClearQueueUsingSkill();
        _isFollowingTarget = false;
        Engine::Ref<BaseGameEntity> target = TargetGameEntity();
        // A nearby target survives key movement, so the player can step around it. At
        // wasdClearTargetDistance or beyond, both the target and the selection go.
        if (target &&
            glm::distance(target->GetTransform().Position(), EntityTransform()->Position()) >= wasdClearTargetDistance)
            ClearTarget(false);
        // The facing is left alone while an action animation plays, so moving does not turn the
        // character away in mid-attack.
        if (!character->IsPlayingActionAnimation())
            character->SetLookRotation(Engine::Rotation::LookRotation(moveDirection), false);
    }

    // Must follow the movement block, which resets _isFollowingTarget. In the opposite order,
    // moving while attacking would cancel the lock that UpdateWASDAttack has just set.
    if (InputManager::GetButton("Attack"))
        UpdateWASDAttack();

    // Forward covers every key direction, since the character is normally turned to face the way
    // it moves.
    MovementState movementState = isMoving ? MovementState::Forward : MovementState::None;
    const MovementState characterState = character->MovementState();
    // Swimming reads held buttons and so lasts as long as they are down, while jump and dash react
    // only to the press itself.
    if (HasFlag(characterState, MovementState::IsUnderWater)) {
        if (InputManager::GetButton("SwimUp"))
            movementState |= MovementState::Up;
        else if (InputManager::GetButton("SwimDown"))
            movementState |= MovementState::Down;
    } else if (HasFlag(characterState, MovementState::IsGrounded)) {
        if (InputManager::GetButtonDown("Jump"))
            movementState |= MovementState::IsJump;
        else if (InputManager::GetButtonDown("Dash"))
            movementState |= MovementState::IsDash;
    }
    // On a ladder the state is replaced as a whole, so a jump or dash flag set above is dropped.
    // Without movement input the flags above stand.
    if (isMoving && character->LadderComponent && character->LadderComponent->ClimbingLadder)
        movementState =
            GameplayUtils::GetMovementStateByDirection(moveDirection, *character->LadderComponent->ClimbingLadder);
    character->KeyMovement(moveDirection, movementState);
}

void PlayerCharacterController::UpdateWASDAttack()
{
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    if (!character)
        return;
    _destination.reset();
    // Passing false skips the WASD branch of SetTarget, which would leave the target entity
    // untouched. TryGetAttackingEntity below reads that entity, so this has to come first.
    if (Engine::Ref<BaseCharacterEntity> selected = SelectedAttackTarget())
        SetTarget(selected.As<ITargetableEntity>(), TargetActionType::Attack, false);

    const float attackDistance = character->GetAttackDistance(_isLeftHandAttacking);
    if (wasdLockAttackTarget) {
        Engine::Ref<IDamageableEntity> target = TryGetAttackingEntity();
        // A living, visible target is kept, so holding the button does not hop between enemies.
        // Only when it is lost is the nearest one sought, within the larger of the two distances.
        if (!target || IsDeadOrHidden(target))
            target = FindNearestEnemy(std::max(attackDistance, lockAttackTargetDistance)).As<IDamageableEntity>();
        if (target && !IsDeadOrHidden(target)) {
            // Selecting first matters: SetTarget accepts an entity that is already selected, even
            // when immediate targeting is off.
            SetSelectedEntity(target.As<ITargetableEntity>());
            SetTarget(target.As<ITargetableEntity>(), TargetActionType::Attack, false);
            // No attack is requested here. UpdateFollowTarget walks into range and attacks from
            // there.
            _isFollowingTarget = true;
            return;
        }
    } else {
        // Without locking, only enemies within plain attack distance count. If there is none, the
        // selection is cleared and the attack below still goes ahead without a turn.
        Engine::Ref<BaseCharacterEntity> nearest = FindNearestEnemy(attackDistance);
        SetSelectedEntity(nearest.As<ITargetableEntity>());
        if (nearest)
            TurnCharacterToEntity(nearest.As<ITargetableEntity>());
    }
    RequestAttack();
    _isFollowingTarget = false;
}

}  // namespace Korvane
