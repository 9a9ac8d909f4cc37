/*
 * Runs the battle input as a coroutine that can wait over several frames for the character to
 * turn. RunBattleInputs first settles a fire release that is still owed, then performs at most one
 * main action, then handles the single-press buttons and automatic reload. It works on the press
 * flags and the selection that the target update leaves behind. Each step that waits reports false
 * when the character is gone, and the run ends there.
 */
#include "client/control/nearby_entity_detector.h"
#include "client/control/shooter/shooter_player_character_controller.h"
#include "client/control/shooter/shooter_reload_updater.h"
#include "engine/base/time.h"
#include "game/character/player_value_records.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/items/weapon_item.h"
#include "game/entities/activatable_entity.h"
#include "game/entities/movement/entity_movement.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/player_pet_hooks.h"
#include "game/instance/game_instance.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/world/warp_portal_entity.h"

namespace Korvane {

namespace ShooterBattleInput {

constexpr int32_t FireOnRelease = static_cast<int32_t>(FireType::FireOnRelease);
constexpr int32_t Automatic = static_cast<int32_t>(FireType::Automatic);

// Gives an empty hand the fire type of the default weapon, or 0 if there is no game instance or
// default weapon.
int32_t FireTypeOf(const Engine::Ref<IWeaponItem>& weapon)
{
    if (weapon)
        return static_cast<int32_t>(weapon->FireType());
    Engine::Ref<GameInstance> gameInstance = GameInstance::Singleton();
    Engine::Ref<WeaponItem> defaultWeapon = gameInstance ? gameInstance->DefaultWeaponItem() : nullptr;
    return defaultWeapon ? static_cast<int32_t>(defaultWeapon->FireType()) : 0;
}

// Casts the selection to another of its interfaces. Both an empty selection and an entity without
// that interface give an empty reference, so callers need a single test.
template <class T>
Engine::Ref<T> As(const Engine::Ref<ITargetableEntity>& entity)
{
    if (!entity)
        return nullptr;
    T* cast = dynamic_cast<T*>(&*entity);
    return cast ? Engine::Ref<T>(*cast) : nullptr;
}

}  // namespace ShooterBattleInput

Engine::Task<> ShooterPlayerCharacterController::UpdateInputs_BuildMode(bool)
{
    SetTargetLookDirectionWhileMoving();
    _updatingInputs = false;
    co_return;
}

Engine::Task<> ShooterPlayerCharacterController::UpdateInputs_BattleMode(bool isBlockController)
{
    // Stays true through all frames that this run spends waiting, not just the one it started in.
    _updatingInputs = true;
    // The flag is cleared on every way out: the end, an early return, a character that went during a wait, and an
    // error, so that a failed run never blocks the action input of later frames.
    try {
        co_await RunBattleInputs(isBlockController);
    } catch (...) {
        _updatingInputs = false;
        throw;
    }
    _updatingInputs = false;
}

Engine::Task<> ShooterPlayerCharacterController::RunBattleInputs(bool isBlockController)
{
    const int32_t rightHandFireType = ShooterBattleInput::FireTypeOf(_rightHandWeapon);
    const int32_t leftHandFireType = ShooterBattleInput::FireTypeOf(_leftHandWeapon);
    // Comes before the check for a blocked controller, because a block counts as letting go of the
    // key and a held charge has to be ended even then.
    if (_mustReleaseFireKey && !co_await BattleReleaseFire(isBlockController, rightHandFireType, leftHandFireType))
        co_return;
    if (isBlockController) {
        // A screen that blocks the controls ends a pick-up that was pressed before it opened.
        _pickupPressedWhileUpdating = false;
        _pickupSelectedWhilePressed = nullptr;
        co_return;
    }
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    if (!character)
        co_return;
    bool anyKeyPressed = false;
    // Idle means that nothing asks for the character to face its aim. A charge in progress or an
    // animation still playing counts as activity even with no button down.
    const bool idle = !_isCharging && !QueueUsingSkill().skill && !_tempPressAttackRight && !_tempPressAttackLeft &&
                      !_activateInput->IsPress() && !_activateInput->IsRelease() && !_activateInput->IsHold() &&
                      !character->IsPlayingAttackOrUseSkillAnimation();
    if (!idle) {
        anyKeyPressed = true;
        if (!co_await BattleAction(character, rightHandFireType, leftHandFireType))
            co_return;
    }
    // BattleAction may have waited, and the character can have gone since the test above.
    if (!character)
        co_return;
    BattleButtons(*character, rightHandFireType, leftHandFireType, anyKeyPressed);
    BattleAutoReload(*character);
    // BattleButtons can set this flag as well, so a reload or pick-up press also skips the idle
    // turn below.
    if (anyKeyPressed)
        co_return;
    // For durationBeforeStopAimming after the last aiming wait the character keeps facing its aim;
    // after that it turns with its movement again.
    if (Engine::Time::UnscaledSeconds() - _lastAimmingTime < durationBeforeStopAimming)
        co_await Aimming();
    else
        SetTargetLookDirectionWhileMoving();
}

// Waits for the key of the attacking hand to come up and fires a charged weapon at that moment.
// While the key is still held it returns true with the press flags cleared, so a weapon that is
// not automatic shoots once per press.
Engine::Task<bool> ShooterPlayerCharacterController::BattleReleaseFire(bool isBlockController,
                                                                       int32_t rightHandFireType,
                                                                       int32_t leftHandFireType)
{
    _tempPressAttackRight = false;
    _tempPressAttackLeft = false;
    // A release owed only to a hotkey's aim (or a building hotkey) is no shot: fire was never pressed. Only a charge
    // that is being held is let go.
    const bool mayFire = !_releaseOwedToHotkey || _isCharging;
    // The test for a button that is simply not down catches a release that happened during a frame
    // in which this code was not reading input.
    const bool primaryReleased = isBlockController || GetPrimaryAttackButtonUp() || !GetPrimaryAttackButton();
    if (primaryReleased && !_isLeftHandAttacking) {
        _mustReleaseFireKey = false;
        _releaseOwedToHotkey = false;
        if (!co_await Aimming())
            co_return false;
        // Only a fire-on-release weapon shoots here; the others already did so on the press.
        if (mayFire && rightHandFireType == ShooterBattleInput::FireOnRelease)
            Attack(_isLeftHandAttacking);
        _isCharging = false;
    }
    const bool secondaryReleased = isBlockController || GetSecondaryAttackButtonUp() || !GetSecondaryAttackButton();
    if (secondaryReleased && _isLeftHandAttacking) {
        _mustReleaseFireKey = false;
        _releaseOwedToHotkey = false;
        if (!co_await Aimming())
            co_return false;
        if (mayFire && leftHandFireType == ShooterBattleInput::FireOnRelease)
            Attack(_isLeftHandAttacking);
        _isCharging = false;
    }
    co_return true;
}

// Handles one thing per run, in this order: a running animation or charge, a queued skill, an
// attack, a held activation, a released activation. Returns false only when the character went
// away while turning.
Engine::Task<bool> ShooterPlayerCharacterController::BattleAction(Engine::Ref<BasePlayerCharacterEntity> character,
                                                                  int32_t rightHandFireType, int32_t leftHandFireType)
{
    _lastActionTime = Engine::Time::UnscaledSeconds();
    // Acting ends a sprint, and the toggle is cleared too so that it does not bring the sprint
    // back.
    if (_extraMovementState == ExtraMovementState::IsSprinting)
        _extraMovementState = ExtraMovementState::None;
    _toggleSprintOn = false;
    const bool attackPressed = _tempPressAttackRight || _tempPressAttackLeft;
    if (!attackPressed) {
        // The activation target is stored before any wait, so the thing selected at the time of
        // the key is used even if the crosshair moves off it while the character turns.
        if (_activateInput->IsHold()) {
            _holdActivatableEntity = ShooterBattleInput::As<IHoldActivatableEntity>(SelectedEntity());
        } else if (_activateInput->IsRelease()) {
            _activatableEntity = nullptr;
            // Portals are considered only when nothing is selected, so a selected entity near a
            // portal is preferred.
            if (!SelectedEntity()) {
                if (_warpPortalEntityDetector && !_warpPortalEntityDetector->warpPortals().empty())
                    _activatableEntity =
                        Engine::Ref<IActivatableEntity>(_warpPortalEntityDetector->warpPortals().front());
            } else {
                _activatableEntity = ShooterBattleInput::As<IActivatableEntity>(SelectedEntity());
            }
        }
    }
    // While an animation plays or a charge is held, a new press starts nothing; the character just
    // keeps turning to its aim.
    if (character->IsPlayingAttackOrUseSkillAnimation() || _isCharging) {
        co_return co_await Aimming();
    }
    if (QueueUsingSkill().skill) {
        if (!co_await Aimming())
            co_return false;
        UseSkill(_isLeftHandAttacking);
        co_return true;
    }
    if (attackPressed) {
        if (!co_await Aimming())
            co_return false;
        const int32_t fireType = _isLeftHandAttacking ? leftHandFireType : rightHandFireType;
        // A fire-on-release weapon starts charging on the press, and its shot follows in
        // BattleReleaseFire. Any other type shoots right away.
        if (fireType == ShooterBattleInput::FireOnRelease) {
            _isCharging = true;
            WeaponCharge(_isLeftHandAttacking);
        } else {
            _isCharging = false;
            Attack(_isLeftHandAttacking);
        }
        co_return true;
    }
    if (_activateInput->IsHold()) {
        if (CanHoldActivate(_holdActivatableEntity)) {
            if (!co_await Aimming())
                co_return false;
            HoldActivate();
        }
        co_return true;
    }
    // A pet is never activated here: its emote button does that.
    const std::shared_ptr<IPlayerPetHooks>& petHooks = IPlayerPetHooks::Installed();
    const Engine::Ref<BaseGameEntity> activated = _activatableEntity.As<BaseGameEntity>();
    const bool isPet = petHooks && activated && petHooks->IsPet(*activated);
    if (_activateInput->IsRelease() && !isPet && CanActivate(_activatableEntity)) {
        if (!co_await Aimming())
            co_return false;
        Activate();
    }
    co_return true;
}

// Each button is tested on its own, so several can act in the same run. Any of them sets
// anyKeyPressed, which the caller uses to skip the idle turn.
void ShooterPlayerCharacterController::BattleButtons(BasePlayerCharacterEntity& character, int32_t rightHandFireType,
                                                     int32_t leftHandFireType, bool& anyKeyPressed)
{
    if (_tempPressWeaponAbility) {
        anyKeyPressed = true;
        // An ability that is still activating is treated as active, so a second press cancels it
        // instead of starting it again.
        if (_weaponAbilityState == WeaponAbilityState::Activated ||
            _weaponAbilityState == WeaponAbilityState::Activating)
            DeactivateWeaponAbility();
        else
            ActivateWeaponAbility();
    }
    if (_pickupItemInput->IsPress() || _pickupPressedWhileUpdating) {
        anyKeyPressed = true;
        // A press of this frame picks up what the crosshair selects now; one kept from a wait, what it selected then.
        Engine::Ref<IPickupActivatableEntity> pickup =
            _pickupItemInput->IsPress() ? ShooterBattleInput::As<IPickupActivatableEntity>(SelectedEntity())
                                        : _pickupSelectedWhilePressed;
        _pickupPressedWhileUpdating = false;
        _pickupSelectedWhilePressed = nullptr;
        // If the selection is no pick-up, or can no longer be picked up, the item drop detector
        // supplies one instead.
        if (!pickup || !CanPickupActivate(pickup))
            pickup = NearestPickup();
        if (pickup)
            pickup->OnPickupActivate();
    }
    if (_emoteInput->IsPress()) {
        anyKeyPressed = true;
        Engine::Ref<IActivatableEntity> activatable = ShooterBattleInput::As<IActivatableEntity>(SelectedEntity());
        if (activatable && CanActivate(activatable))
            activatable->OnActivate();
    }
    if (_reloadInput->IsPress()) {
        anyKeyPressed = true;
        Reload();
    }
    if (_exitVehicleInput->IsPress()) {
        anyKeyPressed = true;
        character.CallCmdExitVehicle();
    }
    if (_switchEquipWeaponSetInput->IsPress()) {
        anyKeyPressed = true;
        RequestSwitchEquipWeaponSetMessage request;
        // Asks for the set after the current one, 1 when 0 is equipped. Nothing is switched here:
        // the answer goes to the response action, and without handlers no request is sent.
        request.equipWeaponSet = static_cast<uint8_t>(character.EquipWeaponSet() + 1);
        if (const Engine::Ref<IClientInventoryHandlers>& handlers = GameInstance::ClientInventoryHandlers())
            handlers->RequestSwitchEquipWeaponSet(request, ClientInventoryActions::ResponseSwitchEquipWeaponSet);
    }
    // An automatic weapon owes no release, so a held key shoots again in later runs. For the other
    // types the key must come up first, which BattleReleaseFire watches for.
    if ((_tempPressAttackRight && rightHandFireType != ShooterBattleInput::Automatic) ||
        (_tempPressAttackLeft && leftHandFireType != ShooterBattleInput::Automatic)) {
        _mustReleaseFireKey = true;
        _releaseOwedToHotkey = false;  // owed to this press now, so a charged shot goes on release
    }
}

// Returns the first entity in the detector's order that can be picked up, so how near it is
// depends on how the detector sorts its list. Empty entries are skipped.
Engine::Ref<IPickupActivatableEntity> ShooterPlayerCharacterController::NearestPickup() const
{
    if (!_itemDropEntityDetector)
        return nullptr;
    for (const Engine::Ref<IPickupActivatableEntity>& entity : _itemDropEntityDetector->pickupActivatableEntities())
        if (entity && CanPickupActivate(entity))
            return entity;
    return nullptr;
}

// Adds to the base rule: the buttons also appear when pressing the key would pick something up
// through the detector, without a selection.
bool ShooterPlayerCharacterController::ShouldShowPickUpButtons()
{
    return BasePlayerCharacterController::ShouldShowPickUpButtons() || NearestPickup();
}

void ShooterPlayerCharacterController::BattleAutoReload(BasePlayerCharacterEntity& character)
{
    const EquipWeapons equipWeapons = character.EquipWeapons();
    // One empty weapon in either hand is enough to go on to the reload setting.
    if (!equipWeapons.rightHand.IsAmmoEmpty() && !equipWeapons.leftHand.IsAmmoEmpty())
        return;
    switch (emptyAmmoAutoReload) {
        case EmptyAmmoAutoReload::ReloadImmediately:
            Reload();
            break;
        case EmptyAmmoAutoReload::ReloadOnKeysReleased:
            // With this setting the reload waits until both fire buttons are up, so it does not
            // cut into a held trigger. A manual reload press is left out because BattleButtons has
            // already called Reload for it in this run.
            if (!_tempPressAttackRight && !_tempPressAttackLeft && !_reloadInput->IsPress())
                Reload();
            break;
        case EmptyAmmoAutoReload::DoNotReload:
            break;
    }
}

}  // namespace Korvane
