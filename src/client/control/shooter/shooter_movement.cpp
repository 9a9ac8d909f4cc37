/*
 * Turns the move axes, the camera's direction and the stance, jump and dash buttons into the
 * movement request held in the controller's fields. UpdateMovementInputs writes _moveDirection,
 * which UpdateMovementFlags then turns into direction flags, so it has to run first for the flags
 * to match the current input. UpdateExtraMovementInputs adds swim, jump and dash flags and picks
 * the stance through the toggle fields that DetectExtraActive maintains. The flags gather in
 * _movementState, mostly by OR.
 */
#include "client/control/camera/camera_controller_interfaces.h"
#include "client/control/input/input_manager.h"
#include "client/control/shooter/shooter_player_character_controller.h"
#include "engine/base/time.h"
#include "engine/scene/transform.h"
#include "game/core/gameplay_utils.h"
#include "game/entities/character/character_ladder_component.h"
#include "game/entities/movement/entity_movement.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/player_character_sound_controller.h"
#include "game/instance/game_instance.h"

#include <glm/geometric.hpp>

namespace Korvane {

// Without a character it returns early and leaves the direction and axis values of the previous
// call in place.
void ShooterPlayerCharacterController::UpdateMovementInputs()
{
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    if (!character)
        return;
    const float pitch = _cameraEulerAngles.x;
    if (CacheGameplayCameraController) {
        if (Engine::Ref<Engine::Transform> cameraTransform = CacheGameplayCameraController->CameraTransform())
            character->SetLookPosition(cameraTransform->Position() +
                                       cameraTransform->Forward() * findTargetRaycastDistance);
    }
    character->SetPitch(pitch);
    const bool raw = !GameInstance::UseMobileInput() && !GameInstance::UseConsoleInput();
    _moveDirection = glm::vec3(0.0f);
    _inputV = InputManager::GetAxis("Vertical", raw);
    _inputH = InputManager::GetAxis("Horizontal", raw);
    _moveDirection += _cameraForward * _inputV + _cameraRight * _inputH;
    // The camera pitch replaces the vertical part. Angles above 180 are first wrapped to negative:
    // 330 becomes -30 and gives y = 0.33 (up), while 45 gives -0.5 (down). With no input the
    // vector must stay zero, or a tilted camera alone would count as movement.
    if (_moveDirection != glm::vec3(0.0f))
        _moveDirection.y = (pitch > 180 ? pitch - 360 : pitch) / -90.0f;
    if (viewMode == ShooterControllerViewMode::Fps || mode == ControllerMode::Combat)
        _moveLookDirection = _cameraForward;
    else
        _moveLookDirection = {_moveDirection.x, 0.0f, _moveDirection.z};
    // Normalising makes diagonals no longer than straight moves and also drops partial axis
    // strength. The length test avoids dividing by zero, and the exact zero it yields is what
    // UpdateMovementFlags tests for.
    const float length = glm::length(_moveDirection);
    _moveDirection = length > 1e-5f ? _moveDirection / length : glm::vec3(0.0f);
}

// Reads one stance key into `state`, the caller's toggle field, and returns the result. Toggle
// flips it on a press, Hold copies the button, and None leaves it alone. While blocked the stored
// value is returned unread, so an open panel doesn't end a stance.
bool ShooterPlayerCharacterController::DetectExtraActive(const char* key, ExtraMoveActiveMode activeMode,
                                                         bool isBlockController, bool& state)
{
    if (isBlockController)
        return state;
    switch (activeMode) {
        case ExtraMoveActiveMode::Toggle:
            if (InputManager::GetButtonDown(key))
                state = !state;
            break;
        case ExtraMoveActiveMode::Hold:
            state = InputManager::GetButton(key);
            break;
        case ExtraMoveActiveMode::None:
            break;
    }
    return state;
}

void ShooterPlayerCharacterController::UpdateExtraMovementInputs(BasePlayerCharacterEntity& character, bool blockMove)
{
    const MovementState state = character.MovementState();
    if (HasFlag(state, MovementState::IsUnderWater)) {
        if (!blockMove) {
            if (InputManager::GetButton("SwimUp"))
                _movementState |= MovementState::Up;
            else if (InputManager::GetButton("SwimDown"))
                _movementState |= MovementState::Down;
        }
        _extraMovementState = ExtraMovementState::None;
        ClearExtraMoveToggles();
        return;
    }
    // In the air crouch and crawl are dropped, but the sprint and walk toggles survive and apply
    // again on landing.
    if (!HasFlag(state, MovementState::IsGrounded)) {
        _toggleCrouchOn = false;
        _toggleCrawlOn = false;
        return;
    }
    // The delay is tested first, so a Sprint press made within it is never read and doesn't flip
    // the toggle.
    if (Engine::Time::UnscaledSeconds() - _lastActionTime > sprintDelayAfterActions &&
        DetectExtraActive("Sprint", sprintActiveMode, blockMove, _toggleSprintOn)) {
        _extraMovementState = ExtraMovementState::IsSprinting;
        _toggleWalkOn = _toggleCrouchOn = _toggleCrawlOn = false;
    }
    // The checks run in rising priority: each active stance overwrites the one before and clears
    // the other toggles. Walk and Crawl both held therefore end as IsCrawling.
    if (DetectExtraActive("Walk", walkActiveMode, blockMove, _toggleWalkOn)) {
        _extraMovementState = ExtraMovementState::IsWalking;
        _toggleSprintOn = _toggleCrouchOn = _toggleCrawlOn = false;
    }
    if (DetectExtraActive("Crouch", crouchActiveMode, blockMove, _toggleCrouchOn)) {
        _extraMovementState = ExtraMovementState::IsCrouching;
        _toggleSprintOn = _toggleWalkOn = _toggleCrawlOn = false;
    }
    if (DetectExtraActive("Crawl", crawlActiveMode, blockMove, _toggleCrawlOn)) {
        _extraMovementState = ExtraMovementState::IsCrawling;
        _toggleSprintOn = _toggleWalkOn = _toggleCrouchOn = false;
    }
    // With the matching option set, a jump press while crouching or crawling only clears that
    // toggle and requests no jump. The stance chosen above still stands for this call; the cleared
    // toggle counts from the next one.
    if (!blockMove && InputManager::GetButtonDown("Jump")) {
        const ExtraMovementState current = character.ExtraMovementState();
        if (unToggleCrouchWhenJump && current == ExtraMovementState::IsCrouching)
            _toggleCrouchOn = false;
        else if (unToggleCrawlWhenJump && current == ExtraMovementState::IsCrawling)
            _toggleCrawlOn = false;
        else
            _movementState |= MovementState::IsJump;
        if (character.SoundController)
            character.SoundController->PlayRandomSound(PlayerCharacterSoundData::BehaviourType::Jump, false);
    }
    if (!blockMove && InputManager::GetButtonDown("Dash"))
        _movementState |= MovementState::IsDash;
}

void ShooterPlayerCharacterController::UpdateMovementFlags(BasePlayerCharacterEntity& character)
{
    if (glm::length(_moveDirection) <= 0)
        return;
    // In combat or while aiming, the flags tell forward, back and sideways apart relative to the
    // movement transform. Otherwise any direction counts as plain Forward.
    if (mode == ControllerMode::Combat || _isAimming) {
        Engine::Ref<Engine::Transform> movementTransform = MovementTransform();
        if (movementTransform)
            _movementState |= GameplayUtils::GetMovementStateByDirection(_moveDirection, movementTransform->Forward());
    } else {
        _movementState |= MovementState::Forward;
    }
    // On a ladder the direction is measured against the ladder. This assigns instead of adding, so
    // flags gathered earlier, such as IsJump, are discarded.
    if (character.LadderComponent && character.LadderComponent->ClimbingLadder)
        _movementState =
            GameplayUtils::GetMovementStateByDirection(_moveDirection, *character.LadderComponent->ClimbingLadder);
}

}  // namespace Korvane
