/*
 * Turns the local player's buttons into character actions, one pass for each call of UpdateInput.
 * The pass first decides whether the UI owns the input; if it does, the character gets an empty
 * movement and the pass ends. Otherwise single-button actions run first, followed by the queued
 * skill, the pointer and finally the movement keys, so the later handlers can override what the
 * earlier ones set up. The sprint and walk toggles outlive the pass and are handed to the
 * character at its end.
 */
#include "client/control/camera/camera_controller_interfaces.h"
#include "client/control/default/player_character_controller.h"
#include "client/control/input/input_manager.h"
#include "client/control/nearby_entity_detector.h"
#include "client/ui/framework/ui_focus.h"
#include "client/ui/scenes/base_ui_scene_gameplay.h"
#include "game/character/character_item.h"
#include "game/character/player_value_records.h"
#include "game/core/movement_state.h"
#include "game/entities/activatable_entity.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/game_entity_extensions.h"
#include "game/entities/movement/entity_movement.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"

#include "engine/ui/event_system.h"

#include <algorithm>

namespace Korvane {

// Mobile is tested before console, so a setup that reports both counts as mobile. The result
// selects the UI blocking flag in UpdateInput and decides in UpdateWASDInput whether the axes are
// read raw.
PlayerCharacterController::PlatformKind PlayerCharacterController::CurrentPlatform()
{
    if (GameInstance::UseMobileInput() || GameInstance::IsMobileTestInEditor())
        return PlatformKind::Mobile;
    if (GameInstance::UseConsoleInput() || GameInstance::IsConsoleTestInEditor())
        return PlatformKind::Console;
    return PlatformKind::Standalone;
}

void PlayerCharacterController::UpdateInput()
{
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    if (!character)
        return;
    // The standalone flag is the starting value, and the switch replaces it on the other two
    // platforms.
    bool uiNotBlock = uiNotBlockForStandalone;
    switch (CurrentPlatform()) {
        case PlatformKind::Mobile:
            uiNotBlock = uiNotBlockForMobile;
            break;
        case PlatformKind::Console:
            uiNotBlock = uiNotBlockForConsole;
            break;
        case PlatformKind::Standalone:
            break;
    }
    const Engine::Ref<BaseUISceneGameplay>& screen = UISceneGameplay();
    const bool isUiBlocking = screen && screen->IsBlockController();
    const bool isFocusInputField = GenericUtils::IsFocusInputField();
    // The platform flag lifts only the block set by the gameplay screen. With uiNotBlock true and
    // a blocking screen, input still passes, but a focused text field blocks it whatever the flag
    // says.
    const bool isBlocked = isFocusInputField || (isUiBlocking && !uiNotBlock);
    // Without a gameplay screen the event system tells whether the pointer is over a widget.
    const bool isPointerOverUI = screen ? screen->IsPointerOverUIObject() : Engine::EventSystem::IsPointerOverUI();

    // The camera switches are written before the early return below, so a blocked pass also turns
    // rotation and zoom off. If this came after the return, the camera would keep the values of
    // the last unblocked pass.
    if (_cacheGameplayCameraController) {
        _cacheGameplayCameraController->SetUpdateRotationX(false);
        _cacheGameplayCameraController->SetUpdateRotationY(false);
        _cacheGameplayCameraController->SetUpdateRotation(!isBlocked && !_isBlockedLastFrame && !isPointerOverUI &&
                                                          InputManager::GetButton("CameraRotate"));
        _cacheGameplayCameraController->SetUpdateZoom(!isBlocked && !_isBlockedLastFrame && !isPointerOverUI);
    }

    // One further pass is dropped after a screen stops blocking, so the press that closed it does
    // not act in the world straight away.
    if (isBlocked || _isBlockedLastFrame || character->IsDead()) {
        // Only the screen's block is carried over. On the first pass after it ends this becomes
        // false, so exactly one extra pass is lost; text focus or death alone adds no such delay.
        _isBlockedLastFrame = isUiBlocking && !uiNotBlock;
        character->KeyMovement(glm::vec3(0.0f), MovementState::None);
        return;
    }
    _isBlockedLastFrame = false;

    // While a building is being placed these button actions are skipped. UpdatePointClickInput
    // makes the same check itself, whereas the queued skill and the movement keys keep running.
    if (!ConstructingBuildingEntity()) {
        UpdateActivationInputs();
        if (_reloadInput->IsPress())
            Reload();
        UpdateFindEnemy();
        if (_exitVehicleInput->IsPress())
            character->CallCmdExitVehicle();
        if (_switchEquipWeaponSetInput->IsPress() && GameInstance::ClientInventoryHandlers()) {
            RequestSwitchEquipWeaponSetMessage request;
            // Asks for the set after the current one, for example 1 when set 0 is in use. No wrap
            // back to the first set is made on this side.
            request.equipWeaponSet = static_cast<uint8_t>(character->EquipWeaponSet() + 1);
            GameInstance::ClientInventoryHandlers()->RequestSwitchEquipWeaponSet(
                request, ClientInventoryActions::ResponseSwitchEquipWeaponSet);
        }
        UpdateMovementToggles(*character);
        UpdateAutoReload(*character);
    }

    // Takes the larger of the two distances: an attack distance of 3 with a lock distance of 10
    // gives 10, and an attack distance of 12 gives 12.
    if (_enemyEntityDetector)
        _enemyEntityDetector->detectingRadius = std::max(character->GetAttackDistance(false), lockAttackTargetDistance);

    // The movement keys come last because moving by key drops the destination, the queued skill
    // and the following state that the two handlers before it may have set.
    UpdateQueuedSkill();
    UpdatePointClickInput();
    UpdateWASDInput();

    // The character is looked up again because the handlers above may have changed which one is
    // played, or whether there is one.
    if (Engine::Ref<BasePlayerCharacterEntity> still = PlayingCharacterEntity())
        still->SetExtraMovementState(_isSprinting ? ExtraMovementState::IsSprinting
                                     : _isWalking ? ExtraMovementState::IsWalking
                                                  : ExtraMovementState::None);
}

void PlayerCharacterController::UpdateActivationInputs()
{
    // Hold wins over release within one pass. The first entity in the detector's list that accepts
    // takes the action, and the rest are not asked.
    if (_activateInput->IsHold()) {
        for (const Engine::Ref<IHoldActivatableEntity>& entity : _activatableEntityDetector->holdActivatableEntities())
            if (entity && entity->CanHoldActivate()) {
                entity->OnHoldActivate();
                break;
            }
    } else if (_activateInput->IsRelease()) {
        for (const Engine::Ref<IActivatableEntity>& entity : _activatableEntityDetector->activatableEntities())
            if (entity && entity->CanActivate()) {
                entity->OnActivate();
                break;
            }
    }
    // Tested apart from the activate button, so a pickup and an activation can happen in the same
    // pass.
    if (_pickupItemInput->IsPress()) {
        for (const Engine::Ref<IPickupActivatableEntity>& entity : _itemDropEntityDetector->pickupActivatableEntities())
            if (entity && entity->CanPickupActivate()) {
                entity->OnPickupActivate();
                break;
            }
    }
}

void PlayerCharacterController::UpdateFindEnemy()
{
    if (!_findEnemyInput->IsPress())
        return;
    const std::vector<Engine::Ref<BaseCharacterEntity>>& characters = _enemyEntityDetector->characters();
    // The index is advanced and wrapped before the empty check. With three characters and index 2
    // it becomes 3, is out of range and returns to 0; with none it rests at 0.
    ++_findingEnemyIndex;
    if (_findingEnemyIndex < 0 || _findingEnemyIndex >= static_cast<int32_t>(characters.size()))
        _findingEnemyIndex = 0;
    if (characters.empty())
        return;
    // The old selection is dropped before the candidate is checked, so a dead or hidden candidate
    // leaves nothing selected and the next press moves on to its successor.
    SetTarget({}, TargetActionType::Attack, true);
    Engine::Ref<BaseCharacterEntity> enemy = characters[static_cast<std::size_t>(_findingEnemyIndex)];
    if (IsDeadOrHidden(enemy.As<IDamageableEntity>()))
        return;
    SetTarget(enemy.As<ITargetableEntity>(), TargetActionType::Attack, true);
    if (SelectedGameEntity())
        TurnCharacterToEntity(SelectedEntity());
}

void PlayerCharacterController::UpdateMovementToggles(BasePlayerCharacterEntity& character)
{
    // Under water both toggles are cleared. In the air neither branch applies, so a sprint started
    // on the ground survives a jump.
    const MovementState state = character.MovementState();
    if (HasFlag(state, MovementState::IsUnderWater)) {
        _isSprinting = false;
        _isWalking = false;
    } else if (HasFlag(state, MovementState::IsGrounded)) {
        // Setting one toggle clears the other, so sprinting and walking do not overlap. If both
        // buttons go down together, sprint wins.
        if (InputManager::GetButtonDown("Sprint")) {
            _isSprinting = !_isSprinting;
            _isWalking = false;
        } else if (InputManager::GetButtonDown("Walk")) {
            _isWalking = !_isWalking;
            _isSprinting = false;
        }
    }
}

void PlayerCharacterController::UpdateAutoReload(BasePlayerCharacterEntity& character)
{
    const EquipWeapons weapons = character.EquipWeapons();
    if (weapons.rightHand.IsAmmoEmpty() || weapons.leftHand.IsAmmoEmpty())
        Reload();
}

void PlayerCharacterController::Reload()
{
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    if (!character)
        return;
    const EquipWeapons weapons = character->EquipWeapons();
    // One hand is reloaded per call, and the left one gets its turn only once the right is full.
    // UpdateAutoReload relies on this choice and does not say which hand was empty.
    if (!weapons.rightHand.IsAmmoFull())
        character->Reload(false);
    else if (!weapons.leftHand.IsAmmoFull())
        character->Reload(true);
}

}  // namespace Korvane
