/*
 * Starts and stops a weapon charge and tells whether it lasted long enough to act on. A remote
 * owner plays its side at once and sends a command, while a host or server-owned character goes
 * straight to the Proceed methods. A start must pass the action gate there, a stop need not; both
 * are then played on the server and broadcast to observers. Completion is worked out from the
 * start time and duration stored when the charge began, so it has to be asked before the stop
 * clears the charging flag.
 */
#include "game/entities/combat/default_character_charge_component.h"

#include "game/character/character_data_queries.h"
#include "game/character/character_item.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/item_interfaces.h"
#include "game/entities/combat/character_action_models.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/models/base_character_model.h"
#include "game/network/server_log_handlers.h"

#include "engine/base/describe.h"
#include "engine/base/time.h"

namespace Korvane {

namespace default_character_charge_component_cpp {

float Now()
{
    return static_cast<float>(Engine::Time::UnscaledSeconds());
}

}  // namespace default_character_charge_component_cpp

DefaultCharacterChargeComponent::DefaultCharacterChargeComponent()
{
    RegisterCall(Engine::CallKind::Command, &DefaultCharacterChargeComponent::CmdStartCharge, 3);
    RegisterCall(Engine::CallKind::Broadcast, &DefaultCharacterChargeComponent::RpcStartCharge, 3);
    RegisterCall(Engine::CallKind::Command, &DefaultCharacterChargeComponent::CmdStopCharge, 3);
    RegisterCall(Engine::CallKind::Broadcast, &DefaultCharacterChargeComponent::RpcStopCharge, 3);
}

void DefaultCharacterChargeComponent::EntityStart()
{
    _entity = Entity();
    _manager = GetComponent<CharacterActionComponentManager>();
    _playerCharacterEntity = GetComponent<BasePlayerCharacterEntity>();
    _entityIsPlayer = static_cast<bool>(_playerCharacterEntity);
}

void DefaultCharacterChargeComponent::EntityOnDestroy()
{
    // Only the flag is lowered: no end event is raised, nothing is logged and the models are not
    // told to stop.
    ClearChargeStates();
    _manager = nullptr;
    _entityIsPlayer = false;
    _playerCharacterEntity = nullptr;
    _entity = nullptr;
}

bool DefaultCharacterChargeComponent::WillDoActionWhenStopCharging() const
{
    // Once the flag is down the answer is false however long the charge was held, so a caller must
    // ask before StopCharge.
    if (!_isCharging || !_entity || _entity->CurrentHp() <= 0)
        return false;
    // With a duration of 1.5 begun at 10.0, a release at 11.25 has held 1.25 and gives false,
    // while one at 11.5 gives true. A duration of 0 is complete at once.
    return default_character_charge_component_cpp::Now() - _chargeStartTime >= _chargeDuration;
}

void DefaultCharacterChargeComponent::ClearChargeStates()
{
    _isCharging = false;
}

void DefaultCharacterChargeComponent::StartCharge(bool isLeftHand)
{
    if (IsOwnerClient() && !IsServer()) {
        PlayChargeAnimation(isLeftHand);
        Call(&DefaultCharacterChargeComponent::CmdStartCharge, isLeftHand);
    } else if (IsOwnerClient() || IsOwnedByServer()) {
        ProceedCmdStartCharge(isLeftHand);
    }
}

void DefaultCharacterChargeComponent::CmdStartCharge(bool isLeftHand)
{
    ProceedCmdStartCharge(isLeftHand);
}

void DefaultCharacterChargeComponent::ProceedCmdStartCharge(bool isLeftHand)
{
    // Nothing is played or relayed when the gate refuses, so observers see accepted charges only.
    if (!_manager || !_manager->IsAcceptNewAction())
        return;
    _manager->ActionAccepted();
    PlayChargeAnimation(isLeftHand);
    Call(&DefaultCharacterChargeComponent::RpcStartCharge, isLeftHand);
}

void DefaultCharacterChargeComponent::RpcStartCharge(bool isLeftHand)
{
    // The server has played the charge before sending this and the owner at its own request;
    // playing it again would restart the charge time and raise the start event twice.
    if (IsServer() || IsOwnerClient())
        return;
    PlayChargeAnimation(isLeftHand);
}

void DefaultCharacterChargeComponent::StopCharge()
{
    if (IsOwnerClient() && !IsServer()) {
        StopChargeAnimation();
        Call(&DefaultCharacterChargeComponent::CmdStopCharge);
    } else if (IsOwnerClient() || IsOwnedByServer()) {
        ProceedCmdStopCharge();
    }
}

void DefaultCharacterChargeComponent::CmdStopCharge()
{
    ProceedCmdStopCharge();
}

void DefaultCharacterChargeComponent::ProceedCmdStopCharge()
{
    // No gate and no check for a running charge: a stop without one still raises the end event,
    // with the log told that no action follows.
    StopChargeAnimation();
    Call(&DefaultCharacterChargeComponent::RpcStopCharge);
}

void DefaultCharacterChargeComponent::RpcStopCharge()
{
    if (IsServer() || IsOwnerClient())
        return;
    StopChargeAnimation();
}

void DefaultCharacterChargeComponent::PlayChargeAnimation(bool isLeftHand)
{
    if (!_entity)
        _entity = Entity();
    if (!_entity)
        return;
    const CharacterItem weapon = CharacterDataExtensions::GetAvailableWeapon(*_entity, isLeftHand);
    Engine::Ref<IWeaponItem> weaponItem = weapon.GetWeaponItem();
    // Stays 0 when the hand has no weapon item or the item has no weapon type, and the clip is
    // then requested with 0.
    int32_t animationDataId = 0;
    if (weaponItem)
        if (const Engine::Ref<WeaponType>& type = weaponItem->WeaponType())
            animationDataId = type->DataId();
    const CharacterActionModels models = CharacterActionModels::Of(*_entity);
    for (const auto& model : {models.tpsModel, models.vehicleModel}) {
        if (!model)
            continue;
        // The model writes the two movement flags straight into this component. The vehicle model
        // comes second, so what it writes replaces the values from the first.
        model->PlayWeaponChargeClip(animationDataId, isLeftHand, skipMovementValidation, shouldUseRootMotion);
        model->PlayEquippedWeaponCharge(isLeftHand);
    }
    if (models.fpsModel) {
        // The first-person model gets throwaway flags, so its clip cannot change the movement
        // flags set by the models above.
        bool discardedSkip = false;
        bool discardedRootMotion = false;
        models.fpsModel->PlayWeaponChargeClip(animationDataId, isLeftHand, discardedSkip, discardedRootMotion);
        models.fpsModel->PlayEquippedWeaponCharge(isLeftHand);
    }
    _moveSpeedRateWhileCharging =
        CharacterDataExtensions::GetMoveSpeedRateWhileCharging(_entity.Get(), weaponItem.Get());
    _movementRestriction =
        CharacterDataExtensions::GetMovementRestrictionWhileCharging(_entity.Get(), weaponItem.Get());
    _isCharging = true;
    _chargeStartTime = default_character_charge_component_cpp::Now();
    // Without a weapon item the charge counts as complete from the start.
    _chargeDuration = weaponItem ? weaponItem->ChargeDuration() : 0.0f;
    if (IsServer() && _entityIsPlayer && _playerCharacterEntity)
        if (const Engine::Ref<IServerLogHandlers>& log = GameInstance::ServerLogHandlers())
            log->LogChargeStart(*_playerCharacterEntity);
    _onChargeStart.Invoke();
}

void DefaultCharacterChargeComponent::StopChargeAnimation()
{
    // Must be read before the flag is lowered below, or the log would be told that no charge ever
    // completed.
    const bool willDoAction = WillDoActionWhenStopCharging();
    if (_entity) {
        const CharacterActionModels models = CharacterActionModels::Of(*_entity);
        for (const auto& model : {models.tpsModel, models.vehicleModel, models.fpsModel})
            if (model)
                model->StopWeaponChargeAnimation();
    }
    _isCharging = false;
    if (IsServer() && _entityIsPlayer && _playerCharacterEntity)
        if (const Engine::Ref<IServerLogHandlers>& log = GameInstance::ServerLogHandlers())
            log->LogChargeEnd(*_playerCharacterEntity, willDoAction);
    _onChargeEnd.Invoke();
}

DESCRIBE(Korvane::DefaultCharacterChargeComponent, Engine::Component);

}  // namespace Korvane
