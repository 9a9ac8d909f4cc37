/*
 * Loads ammunition into the weapon in one hand, with the server deciding the kind and amount.
 * Reload sends a request or, on the server, runs the checks directly; an accepted reload starts a
 * routine there and is broadcast with its amount, so that clients run the same routine for
 * animation, sound and events. RunTriggers waits through the trigger durations, and at the first
 * one ActionTrigger moves the rounds from the inventory to the weapon, on the server only.
 * Finished, cancelled, failed and cut short by death, the routine leaves through the same closing
 * steps in ReloadRoutine.
 */
#include "game/entities/combat/default_character_reload_component.h"
#include "game/data/audio_clip_with_volume_settings.h"
#include "game/entities/combat/character_action_models.h"
#include "game/models/base_character_model.h"

#include "game/character/character_data_queries.h"
#include "game/character/character_item.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/data/items/base_item.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/item_interfaces.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/server_log_handlers.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/character_item_stacking.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/base/wait.h"

#include <cmath>
#include <limits>

namespace Korvane {

namespace default_character_reload_component_cpp {

constexpr const char* Tag = "DefaultCharacterReloadComponent";

float Now()
{
    return static_cast<float>(Engine::Time::UnscaledSeconds());
}

double WaitSeconds(float seconds)
{
    // Cuts a wait down to whole milliseconds: 0.26667 becomes 266.67, then 266, then 0.266.
    // Anything shorter than a millisecond becomes 0.
    return std::trunc(static_cast<double>(seconds) * 1000.0) / 1000.0;
}

/// Rounded up; a value beyond the integers gives the smallest one.
int32_t CeilToInt(float value)
{
    const double rounded = std::ceil(static_cast<double>(value));
    // Written as a negated range test so that NaN, which fails both comparisons, takes the
    // fallback as well; casting such a value to an integer would be undefined.
    if (!(rounded >= std::numeric_limits<int32_t>::min() && rounded <= std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

/// The player whose reload the server logs; none on a client, for a monster, or with no log installed.
Engine::Ref<BasePlayerCharacterEntity> LoggedPlayer(const Engine::Ref<BaseCharacterEntity>& entity)
{
    // A non-null result also means that a log is installed, which is why callers use
    // ServerLogHandlers() without testing it again.
    if (!entity || !entity->IsServer() || !GameInstance::ServerLogHandlers())
        return {};
    return entity.As<BasePlayerCharacterEntity>();
}

/// Which ammunition the weapon would load from the inventory, and how much of it there is: the kind already loaded
/// when the weapon lists it and the inventory holds it, else the first listed kind found; a typed weapon takes the
/// first kind of its ammunition type.
void FindAmmoToReload(const ICharacterData& character, const CharacterItem& weapon, IWeaponItem& weaponItem,
                      int32_t& ammoDataId, int32_t& amountInInventory)
{
    ammoDataId = 0;
    amountInInventory = 0;
    const ItemIdSet& ammoItemIds = weaponItem.AmmoItemIds();
    if (!ammoItemIds.empty()) {
        // Staying with the loaded kind lets the rounds in the weapon count towards the new load.
        // If the inventory has none left, the search below may pick another kind.
        if (weapon.ammoDataId != 0 && ammoItemIds.Contains(weapon.ammoDataId)) {
            const int32_t count = CharacterDataExtensions::CountNonEquipItems(&character, weapon.ammoDataId);
            if (count > 0) {
                ammoDataId = weapon.ammoDataId;
                amountInInventory = count;
                return;
            }
        }
        const IRecordList<CharacterItem>& items = character.NonEquipItems();
        for (int32_t i = 0; i < items.Count(); ++i) {
            const CharacterItem item = items.Get(i);
            if (CharacterRelatesDataExtensions::IsEmptySlot(item) || !ammoItemIds.Contains(item.dataId))
                continue;
            // The first matching stack fixes the kind, in inventory order and not in the order the
            // weapon lists them. With stacks of 10 of kind 9, 30 of kind 7 and 5 of kind 9, and
            // both kinds listed, the result is kind 9 with 15 rounds.
            if (ammoDataId == 0)
                ammoDataId = item.dataId;
            if (item.dataId == ammoDataId)
                amountInInventory += item.amount;
        }
        if (amountInInventory > 0)
            return;
        // Drops a kind that was found with nothing in its stacks, so the lookup by ammunition type
        // starts from 0 again.
        ammoDataId = 0;
    }
    const Engine::Ref<WeaponType>& weaponType = weaponItem.WeaponType();
    if (weaponType && weaponType->AmmoType())
        amountInInventory = CharacterDataExtensions::CountAmmos(&character, weaponType->AmmoType().Get(), ammoDataId);
}

}  // namespace default_character_reload_component_cpp

DefaultCharacterReloadComponent::DefaultCharacterReloadComponent()
{
    // A request may be lost on the way. The owner has played nothing by then, so a lost one simply
    // means that no reload happens.
    RegisterCall(Engine::CallKind::Command, &DefaultCharacterReloadComponent::CmdReload, 3,
                 Engine::DeliveryMethod::Unreliable);
    RegisterCall(Engine::CallKind::Broadcast, &DefaultCharacterReloadComponent::RpcReload, 3);
}

void DefaultCharacterReloadComponent::EntityStart()
{
    _entity = Entity();
    _manager = GetComponent<CharacterActionComponentManager>();
}

void DefaultCharacterReloadComponent::EntityOnDestroy()
{
    // Cancelling comes before the references are dropped. A routine holds its own reference to the
    // entity, but ActionTrigger reads _entity and does nothing once that is null.
    CancelReload();
    ClearReloadStates();
    _manager = nullptr;
    _entity = nullptr;
}

void DefaultCharacterReloadComponent::OnPrepareActionDurations(std::vector<float> triggerDurations, float totalDuration,
                                                               float remainsDurationWithoutSpeedRate, float endTime)
{
    // Replaces the provisional values set when the routine began. The remaining time that
    // RunTriggers counts down is set here, so this has to run before its trigger loop.
    _triggerDurations = std::move(triggerDurations);
    _totalDuration = totalDuration;
    _remainsDurationWithoutSpeedRate = remainsDurationWithoutSpeedRate;
    _lastReloadEndTime = endTime;
}

void DefaultCharacterReloadComponent::SetReloadActionStates(AnimActionType animActionType, int32_t reloadingAmmoDataId,
                                                            int32_t reloadingAmmoAmount)
{
    ClearReloadStates();
    _animActionType = animActionType;
    _reloadingAmmoDataId = reloadingAmmoDataId;
    _reloadingAmmoAmount = reloadingAmmoAmount;
    _isReloading = true;
}

void DefaultCharacterReloadComponent::ClearReloadStates()
{
    // The animation type and ammunition kind keep their last values; only the amount and the flag
    // tell that no reload is under way.
    _reloadingAmmoAmount = 0;
    _isReloading = false;
}

void DefaultCharacterReloadComponent::CancelReload()
{
    // A cancelled routine still runs its own closing steps, which raise the interrupted and end
    // events and clear the amount.
    _routines.CancelAll();
    _isReloading = false;
}

void DefaultCharacterReloadComponent::Reload(bool isLeftHand)
{
    // Unlike a charge, nothing is played ahead: the owner waits for the broadcast, because the
    // server picks the kind and amount.
    if (IsOwnerClient() && !IsServer())
        Call(&DefaultCharacterReloadComponent::CmdReload, isLeftHand);
    else if (IsOwnerClient() || IsOwnedByServer())
        ProceedCmdReload(isLeftHand);
}

void DefaultCharacterReloadComponent::CmdReload(bool isLeftHand)
{
    ProceedCmdReload(isLeftHand);
}

void DefaultCharacterReloadComponent::ProceedCmdReload(bool isLeftHand)
{
    namespace detail = default_character_reload_component_cpp;
    if (!_entity)
        _entity = Entity();
    if (!_entity || !_manager || !_manager->IsAcceptNewAction())
        return;
    // The end time is set as the routine starts and moved to the present when it is cancelled, so
    // this holds back a second reload only while the first should still be running.
    if (detail::Now() < _lastReloadEndTime)
        return;
    const Korvane::EquipWeapons weapons = _entity->EquipWeapons();
    const CharacterItem& weapon = isLeftHand ? weapons.leftHand : weapons.rightHand;
    if (CharacterRelatesDataExtensions::IsEmptySlot(weapon))
        return;
    Engine::Ref<IWeaponItem> weaponItem = weapon.GetWeaponItem();
    if (!weaponItem || weaponItem->AmmoCapacity() < 1)
        return;
    const Engine::Ref<WeaponType>& weaponType = weaponItem->WeaponType();
    // A weapon needs listed ammunition or an ammunition type; with neither there is nothing to
    // look for in the inventory.
    if (weaponItem->AmmoItemIds().empty() && !(weaponType && weaponType->AmmoType()))
        return;
    if (weapon.IsAmmoFull())
        return;
    int32_t ammoDataId = 0;
    int32_t amountInInventory = 0;
    detail::FindAmmoToReload(*_entity, weapon, *weaponItem, ammoDataId, amountInInventory);
    int32_t capacity = weaponItem->AmmoCapacity();
    // The capacity depends on the kind about to be loaded, so this has to follow the search. An
    // override below 1 leaves the weapon's own capacity in force.
    if (!weaponItem->NoAmmoCapacityOverriding()) {
        auto found = GameInstance::Items().find(ammoDataId);
        if (found != GameInstance::Items().end() && found->second && found->second->OverrideAmmoCapacity() >= 1)
            capacity = found->second->OverrideAmmoCapacity();
    }
    const int32_t extra = _entity->CachedData ? detail::CeilToInt(_entity->CachedData->AmmoCapacity()) : 0;
    // Rounds of no recorded kind (a new weapon loaded by its ammunition type) stay in it as rounds of that type.
    const int32_t counted = weapon.ammoDataId == ammoDataId || weapon.ammoDataId == 0 ? weapon.ammo : 0;
    // With capacity 30, a bonus of 2.1 rounded up to 3 and 12 rounds of the same kind loaded, the
    // room is 21. Rounds of another kind count as 0, since ActionTrigger takes them out first, and
    // the room is 33. The sum is 64-bit because the fallback of CeilToInt could overflow a 32-bit
    // one; it gives a negative room and so no reload.
    int64_t room = static_cast<int64_t>(capacity) + extra - counted;
    if (weaponItem->MaxAmmoEachReload() >= 1 && weaponItem->MaxAmmoEachReload() < room)
        room = weaponItem->MaxAmmoEachReload();
    // With room for 21, an inventory of 15 gives 15; if the weapon takes at most 5 each time, the
    // result is 5. An empty inventory or a full weapon ends below 1, before the gate is told
    // anything.
    const int64_t amount = std::min<int64_t>(amountInInventory, room);
    if (amount < 1)
        return;
    _manager->ActionAccepted();
    StartRoutine(isLeftHand, ammoDataId, static_cast<int32_t>(amount));
    Call(&DefaultCharacterReloadComponent::RpcReload, isLeftHand, ammoDataId, static_cast<int32_t>(amount));
}

void DefaultCharacterReloadComponent::RpcReload(bool isLeftHand, int32_t ammoDataId, int32_t amount)
{
    // Only the server is skipped, as its routine is already running. The owning client starts its
    // own here too.
    if (IsServer())
        return;
    StartRoutine(isLeftHand, ammoDataId, amount);
}

void DefaultCharacterReloadComponent::StartRoutine(bool isLeftHand, int32_t ammoDataId, int32_t amount)
{
    if (!_entity)
        _entity = Entity();
    if (!_entity)
        return;
    _routines.Start([&](ActionRoutines::Handle routine) {
        return ReloadRoutine(isLeftHand, ammoDataId, amount, std::move(routine));
    });
}

Engine::Task<> DefaultCharacterReloadComponent::ReloadRoutine(bool isLeftHand, int32_t reloadingAmmoDataId,
                                                              int32_t reloadingAmmoAmount,
                                                              ActionRoutines::Handle routine)
{
    namespace detail = default_character_reload_component_cpp;
    // Kept for the whole routine, because EntityOnDestroy can null _entity during a wait.
    Engine::Ref<BaseCharacterEntity> entity = _entity;
    _routines.Add(routine);
    AnimActionType animActionType = AnimActionType::None;
    int32_t animActionDataId = 0;
    CharacterItem weapon;
    entity->GetReloadingData(isLeftHand, animActionType, animActionDataId, weapon);
    float animSpeedRate = 1;
    entity->GetAnimationData(animActionType, animActionDataId, 0, animSpeedRate, _triggerDurations, _totalDuration);
    // Must come before RunTriggers, which plays the animation from the stored _animActionType and
    // not from a parameter.
    SetReloadActionStates(animActionType, reloadingAmmoDataId, reloadingAmmoAmount);
    Engine::Ref<IWeaponItem> weaponItem = weapon.GetWeaponItem();
    // A reload duration set on the weapon replaces the animation's total length; the trigger
    // durations are left as they are.
    if (weaponItem && weaponItem->ReloadDuration() > 0)
        _totalDuration = weaponItem->ReloadDuration();
    _moveSpeedRateWhileReloading =
        CharacterDataExtensions::GetMoveSpeedRateWhileReloading(entity.Get(), weaponItem.Get());
    _movementRestriction =
        CharacterDataExtensions::GetMovementRestrictionWhileReloading(entity.Get(), weaponItem.Get());
    try {
        co_await RunTriggers(entity, isLeftHand, reloadingAmmoDataId, reloadingAmmoAmount, weapon, animSpeedRate,
                             animActionDataId);
    } catch (const Engine::Cancelled&) {
        // Frees the next reload at once. If the end was expected at 12.5 and the cancel comes at
        // 11.0, a request at 11.1 passes the time check in ProceedCmdReload.
        _lastReloadEndTime = detail::Now();
        _onReloadInterupted.Invoke();
        if (Engine::Ref<BasePlayerCharacterEntity> player = detail::LoggedPlayer(entity))
            GameInstance::ServerLogHandlers()->LogReloadInterrupt(*player);
    } catch (const std::exception& error) {
        // A failure is logged and goes no further, so the steps below still close the routine and
        // clear the reloading flag.
        Engine::Log::Error(detail::Tag, "Reload failed: {}", error.what());
    }
    // Reached on each way out, so an interrupted reload raises both the interrupted and the end
    // event, in that order.
    _routines.End(routine);
    if (Engine::Ref<BasePlayerCharacterEntity> player = detail::LoggedPlayer(entity))
        GameInstance::ServerLogHandlers()->LogReloadEnd(*player);
    // After a normal finish the state is still set while listeners run; they can read the
    // reloading amount, which is cleared right after.
    _onReloadEnd.Invoke();
    ClearReloadStates();
}

Engine::Task<> DefaultCharacterReloadComponent::RunTriggers(Engine::Ref<BaseCharacterEntity> entity, bool isLeftHand,
                                                            int32_t reloadingAmmoDataId, int32_t reloadingAmmoAmount,
                                                            CharacterItem weapon, float animSpeedRate,
                                                            int32_t animActionDataId)
{
    namespace detail = default_character_reload_component_cpp;
    // Captures the coroutine's own parameter, which stays alive across the waits, so each call
    // sees the health at that moment.
    auto isDead = [&entity] { return !entity || entity->CurrentHp() <= 0; };
    const CharacterActionModels models = CharacterActionModels::Of(*entity);
    for (const auto& model : {models.tpsModel, models.vehicleModel}) {
        if (!model)
            continue;
        bool skipMovementValidation = _skipMovementValidation;
        bool shouldUseRootMotion = _shouldUseRootMotion;
        model->PlayActionAnimation(_animActionType, animActionDataId, 0, skipMovementValidation, shouldUseRootMotion);
        // Copied back after each model, so the vehicle model, when there is one, has the last
        // word. The first-person model below writes to throwaway flags.
        _skipMovementValidation = skipMovementValidation;
        _shouldUseRootMotion = shouldUseRootMotion;
    }
    if (models.fpsModel) {
        bool discardedSkip = false;
        bool discardedRootMotion = false;
        models.fpsModel->PlayActionAnimation(_animActionType, animActionDataId, 0, discardedSkip, discardedRootMotion);
    }
    Engine::Ref<IWeaponItem> weaponItem = weapon.GetWeaponItem();
    if (entity->IsClient()) {
        for (const auto& model : {models.tpsModel, models.fpsModel})
            if (model)
                model->PlayEquippedWeaponReload(isLeftHand);
        if (const AudioClipWithVolumeSettings* clip = weaponItem ? weaponItem->ReloadClip() : nullptr;
            clip && models.tpsModel)
            clip->Play(models.tpsModel->GenericAudioSource());
    }
    // A provisional end time, so the time check already holds while the durations are being
    // prepared; OnPrepareActionDurations replaces it.
    _lastReloadEndTime = CharacterActionComponentManager::PrepareActionDefaultEndTime(_totalDuration, animSpeedRate, 0);
    if (isDead()) {
        ClearReloadStates();
        co_return;
    }
    // Caught in ReloadRoutine, which logs it and ends the reload normally; no ammunition has moved
    // yet.
    if (!_manager)
        throw std::runtime_error("the character has no action gate");
    const float durationBonus = entity->CachedData ? entity->CachedData->ReloadDuration() : 0.0f;
    co_await _manager->PrepareActionDurations(Engine::Ref<ICharacterActionComponentPreparation>(*this),
                                              _triggerDurations, _totalDuration, durationBonus, animSpeedRate);
    if (Engine::Ref<BasePlayerCharacterEntity> player = detail::LoggedPlayer(entity))
        GameInstance::ServerLogHandlers()->LogReloadStart(*player, _triggerDurations);
    _onReloadStart.Invoke();
    // The limit keeps the index within the range of a uint8_t, the type ActionTrigger takes.
    for (std::size_t i = 0; i < _triggerDurations.size() && i <= 255; ++i) {
        if (isDead()) {
            ClearReloadStates();
            co_return;
        }
        // The remainder is counted without the speed rate and only the waits are divided by it.
        // For triggers 0.5 and 0.75, a total of 2.0 and a rate of 2, the waits are 0.25 and 0.375,
        // then 0.375 for the 0.75 left over: 1.0 in all.
        _remainsDurationWithoutSpeedRate -= _triggerDurations[i];
        co_await Engine::Wait::SecondsUnscaledAtPhysicsStep(detail::WaitSeconds(_triggerDurations[i] / animSpeedRate));
        if (isDead()) {
            ClearReloadStates();
            co_return;
        }
        if (entity->IsClient()) {
            // Asks the entity for its models again after the wait, so the ones it has now are
            // played, not those taken at the start.
            for (const auto& model : {entity->CharacterModel(), entity->FpsModel()})
                if (Engine::Ref<BaseCharacterModel> characterModel = model.As<BaseCharacterModel>())
                    characterModel->PlayEquippedWeaponReloaded(isLeftHand);
            if (const AudioClipWithVolumeSettings* clip = weaponItem ? weaponItem->ReloadedClip() : nullptr; clip)
                if (Engine::Ref<BaseCharacterModel> tps = entity->CharacterModel().As<BaseCharacterModel>())
                    clip->Play(tps->GenericAudioSource());
        }
        co_await Engine::Wait::NextFrame();
        if (isDead()) {
            ClearReloadStates();
            co_return;
        }
        // The whole amount goes in at the first trigger; later ones only play their effects.
        // Cancelling before this point leaves weapon and inventory as they were, cancelling after
        // it keeps the loaded rounds.
        if (i == 0) {
            // Raised before ActionTrigger, so listeners still find the old ammunition count.
            _onReloadTrigger.Invoke(0);
            if (entity)
                ActionTrigger(reloadingAmmoDataId, reloadingAmmoAmount, 0, isLeftHand, weapon);
        }
        // Once the total is used up, remaining triggers are skipped, even when the list has more.
        if (_remainsDurationWithoutSpeedRate <= 0)
            break;
    }
    if (isDead()) {
        ClearReloadStates();
        co_return;
    }
    // Waits out the rest of the animation after the last trigger, so the reload ends with it and
    // not with the loading.
    if (_remainsDurationWithoutSpeedRate > 0)
        co_await Engine::Wait::SecondsUnscaledAtPhysicsStep(
            detail::WaitSeconds(_remainsDurationWithoutSpeedRate / animSpeedRate));
    if (isDead())
        ClearReloadStates();
}

void DefaultCharacterReloadComponent::ActionTrigger(int32_t reloadingAmmoDataId, int32_t reloadingAmmoAmount,
                                                    uint8_t triggerIndex, bool isLeftHand, const CharacterItem& weapon)
{
    namespace detail = default_character_reload_component_cpp;
    // On clients the trigger ends here; the inventory and the weapon are changed by the server
    // alone.
    if (!_entity || !_entity->IsServer() || _entity->CurrentHp() <= 0)
        return;
    Korvane::EquipWeapons weapons = _entity->EquipWeapons();
    CharacterItem& inHand = isLeftHand ? weapons.leftHand : weapons.rightHand;
    // The weapon may have been swapped during the waits. Both the id and the data id must match
    // the one the reload began with, or nothing is taken or loaded.
    if (inHand.id != weapon.id || inHand.dataId != weapon.dataId)
        return;
    // The inventory may have shrunk since the amount was worked out. Taking the rounds first means
    // that a failure leaves the weapon with its old load.
    if (!CharacterDataExtensions::DecreaseItems(*_entity, reloadingAmmoDataId, reloadingAmmoAmount)) {
        if (Engine::Ref<BasePlayerCharacterEntity> player = detail::LoggedPlayer(_entity))
            GameInstance::ServerLogHandlers()->LogReloadTriggerFail(*player, triggerIndex,
                                                                    ActionTriggerFailReasons::NotEnoughResources);
        return;
    }
    // Rounds of another kind go back to the bag; rounds of no recorded kind have no item to go back as and stay.
    if (inHand.ammo > 0 && inHand.ammoDataId != 0 && inHand.ammoDataId != reloadingAmmoDataId) {
        CharacterDataExtensions::IncreaseItems(*_entity, CharacterItem::Create(inHand.ammoDataId, 1, inHand.ammo));
        inHand.ammo = 0;
    }
    CharacterDataExtensions::FillEmptySlots(*_entity);
    inHand.ammoDataId = reloadingAmmoDataId;
    // With 12 rounds of the same kind loaded, adding 15 gives 27. With 12 of another kind the
    // count was reset above, so adding 20 gives 20. Four rounds of no recorded kind plus 20 give
    // 24, all now of the new kind, which matches how the room was counted.
    inHand.ammo += reloadingAmmoAmount;
    // The changes above were made to a local copy of both hands; without this call the rounds
    // would be gone from the inventory and missing from the weapon.
    _entity->SetEquipWeapons(weapons);
    if (Engine::Ref<BasePlayerCharacterEntity> player = detail::LoggedPlayer(_entity))
        GameInstance::ServerLogHandlers()->LogReloadTrigger(*player, triggerIndex);
}

DESCRIBE(Korvane::DefaultCharacterReloadComponent, Engine::Component);

}  // namespace Korvane
