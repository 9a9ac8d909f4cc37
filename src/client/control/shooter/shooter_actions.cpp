/*
 * Carries out the actions that the battle input decides on and reads the fire buttons for it.
 * Attack and WeaponCharge pass through a shared frame counter that confirming a build sets, while
 * the activation calls check their stored target again before using it. FindTarget is a separate
 * proximity query around the character.
 */
#include "client/control/input/input_manager.h"
#include "client/control/shooter/shooter_player_character_controller.h"
#include "client/control/shooter/shooter_reload_updater.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/core/physic_utils.h"
#include "game/entities/activatable_entity.h"
#include "game/entities/player/base_player_character_entity.h"

namespace Korvane {

// The pause keeps the click that confirms a building from also firing the weapon: while
// PauseFireInputFrames is above zero, Attack and WeaponCharge return without doing anything.
void ShooterPlayerCharacterController::ConfirmBuild()
{
    BasePlayerCharacterController::ConfirmBuild();
    PauseFireInputFrames = PAUSE_FIRE_INPUT_FRAMES_AFTER_CONFIRM_BUILD;
}

// The hand is passed on by reference, and the battle input hands in _isLeftHandAttacking itself,
// so a change made to it further down would show in the controller's own state.
void ShooterPlayerCharacterController::Attack(bool& isLeftHand)
{
    if (PauseFireInputFrames > 0)
        return;
    if (Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity())
        character->Attack(isLeftHand);
}

void ShooterPlayerCharacterController::WeaponCharge(bool& isLeftHand)
{
    if (PauseFireInputFrames > 0)
        return;
    if (Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity())
        character->StartCharge(isLeftHand);
}

// The target was stored before the turn towards the aim, which can take several frames, so whether
// it can be activated is tested again here.
void ShooterPlayerCharacterController::Activate()
{
    if (CanActivate(_activatableEntity))
        _activatableEntity->OnActivate();
}

void ShooterPlayerCharacterController::HoldActivate()
{
    if (CanHoldActivate(_holdActivatableEntity))
        _holdActivatableEntity->OnHoldActivate();
}

void ShooterPlayerCharacterController::Reload()
{
    if (ReloadUpdater)
        ReloadUpdater->Reload();
}

// Either of two bindings counts as primary fire. The Up and Down variants must name the same two,
// or a press on one would never be matched by its release.
bool ShooterPlayerCharacterController::GetPrimaryAttackButton()
{
    return InputManager::GetButton("Fire1") || InputManager::GetButton("Attack");
}

bool ShooterPlayerCharacterController::GetSecondaryAttackButton()
{
    return InputManager::GetButton("Fire2");
}

bool ShooterPlayerCharacterController::GetPrimaryAttackButtonUp()
{
    return InputManager::GetButtonUp("Fire1") || InputManager::GetButtonUp("Attack");
}

bool ShooterPlayerCharacterController::GetSecondaryAttackButtonUp()
{
    return InputManager::GetButtonUp("Fire2");
}

bool ShooterPlayerCharacterController::GetPrimaryAttackButtonDown()
{
    return InputManager::GetButtonDown("Fire1") || InputManager::GetButtonDown("Attack");
}

bool ShooterPlayerCharacterController::GetSecondaryAttackButtonDown()
{
    return InputManager::GetButtonDown("Fire2");
}

bool ShooterPlayerCharacterController::IsUsingHotkey() const
{
    if (InputManager::IsUseMobileInput())
        return false;
    // TODO(client/ui/items): true while the hotkey bar holds a hotkey being aimed (UICharacterHotkeys.UsingHotkey).
    return false;
}

// Compares by object identity: true only if a collider owned directly by the target lies within
// actDistance of the character. A collider on a child object of the target does not count.
bool ShooterPlayerCharacterController::FindTarget(const Engine::SceneObject& target, float actDistance,
                                                  uint32_t layerMask)
{
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    if (!character)
        return false;
    const int count = PhysicUtils::SortedOverlapSphereNonAlloc(character->EntityTransform().Position(), actDistance,
                                                               _overlapColliders, layerMask);
    // Only the first count entries belong to this query; later slots of the shared buffer may be
    // left from an earlier one.
    for (int i = 0; i < count; ++i) {
        const Engine::Ref<Engine::Collider>& collider = _overlapColliders[static_cast<size_t>(i)];
        if (collider && &collider->Owner() == &target)
            return true;
    }
    return false;
}

}  // namespace Korvane
