/*
 * Gates and starts a character's attacks, skills, charges and reloads, and supplies the animation
 * data for them. A request passes an ownership check, then a Validate method that tests the
 * character's state, a shared action delay, ammunition or skill rules and posture, and at last
 * reaches the component that carries it out. The components hold the running state, which the
 * query methods read back and CanDoActions uses to block overlapping actions. The data methods
 * turn a weapon or skill into an action type and a data id, which the animation lookups then use
 * to get timings from the character model.
 */
#include "game/entities/character/base_character_entity.h"

#include "game/character/character_data_queries.h"
#include "game/character/character_use_checks.h"
#include "game/data/audio_clip_with_volume_settings.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/items/weapon_settings.h"
#include "game/data/skills/base_skill.h"
#include "game/entities/combat/character_action_components.h"
#include "game/entities/player/vehicle_entity_interface.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/models/base_character_model.h"
#include "game/models/game_entity_model.h"
#include "game/network/client_generic_actions.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/character_item_stacking.h"

#include "engine/base/time.h"

#include <algorithm>

namespace Korvane {

namespace base_character_entity_actions {

/// True when the restriction lets the action start in the entity's current movement state.
bool PassesRestriction(const ActionRestriction& restriction, Korvane::MovementState state,
                       Korvane::ExtraMovementState extra)
{
    // Airborne is inferred from the missing IsGrounded flag, so any state without that flag counts
    // as airborne here, whatever other flags it carries.
    if (!MovementStateExtensions::Has(state, MovementState::IsGrounded) && restriction.restrictedWhileAirborne)
        return false;
    if (extra == ExtraMovementState::IsCrouching && restriction.restrictedWhileCrouching)
        return false;
    if (extra == ExtraMovementState::IsCrawling && restriction.restrictedWhileCrawling)
        return false;
    // The moving limits are separate from the posture limits above. With only
    // restrictedWhileCrouchMoving set, a character crouching still passes, while the same
    // character crouching with a direction flag fails. Standing movement is not restricted by this
    // test.
    if (MovementStateExtensions::HasDirectionMovement(state) &&
        ((extra == ExtraMovementState::IsCrouching && restriction.restrictedWhileCrouchMoving) ||
         (extra == ExtraMovementState::IsCrawling && restriction.restrictedWhileCrawlMoving)))
        return false;
    return true;
}

// Goes through the owner check so that a validation run elsewhere, such as on a server that
// doesn't own the character, stays silent.
void ShowToOwner(const BaseCharacterEntity& character, UITextKeys gameMessage)
{
    if (character.IsOwnerClient())
        ClientGenericActions::ClientReceiveGameMessage(gameMessage);
}

/// The owner hears the weapon's empty magazine on the third-person model and is told there is no ammunition.
void ReportNoAmmo(const BaseCharacterEntity& character, const CharacterItem& weapon)
{
    if (!character.IsOwnerClient())
        return;
    // Sent before the sound lookups, so the owner still gets the message when the weapon item, the
    // model or its audio source is missing.
    ClientGenericActions::ClientReceiveGameMessage(UITextKeys::UI_ERROR_NO_AMMO);
    Engine::Ref<IWeaponItem> weaponItem = weapon.GetWeaponItem();
    Engine::Ref<GameEntityModel> model = character.CharacterModel();
    if (!weaponItem || !model || !model->GenericAudioSource())
        return;
    if (const AudioClipWithVolumeSettings* clip = weaponItem->EmptyClip())
        clip->Play(model->GenericAudioSource());
}

// Unscaled time keeps the action delay the same length when the game's time scale is changed or
// set to zero.
float Now()
{
    return static_cast<float>(Engine::Time::UnscaledSeconds());
}

}  // namespace base_character_entity_actions

// The action state reads the components; a character without one is never in that action.
bool BaseCharacterEntity::IsAttacking() const
{
    return AttackComponent && AttackComponent->IsAttacking();
}
// Without a component the end time reads 0, the same value as an action that ended at time zero.
float BaseCharacterEntity::LastAttackEndTime() const
{
    return AttackComponent ? AttackComponent->LastAttackEndTime() : 0.0f;
}
bool BaseCharacterEntity::IsUsingSkill() const
{
    return UseSkillComponent && UseSkillComponent->IsUsingSkill();
}
float BaseCharacterEntity::LastUseSkillEndTime() const
{
    return UseSkillComponent ? UseSkillComponent->LastUseSkillEndTime() : 0.0f;
}
Engine::Ref<BaseSkill> BaseCharacterEntity::UsingSkill() const
{
    return UseSkillComponent ? UseSkillComponent->UsingSkill() : Engine::Ref<BaseSkill>();
}
int32_t BaseCharacterEntity::UsingSkillLevel() const
{
    return UseSkillComponent ? UseSkillComponent->UsingSkillLevel() : 0;
}
bool BaseCharacterEntity::IsCastingSkillCanBeInterrupted() const
{
    return UseSkillComponent && UseSkillComponent->IsCastingSkillCanBeInterrupted();
}
bool BaseCharacterEntity::IsCastingSkillInterrupted() const
{
    return UseSkillComponent && UseSkillComponent->IsCastingSkillInterrupted();
}
float BaseCharacterEntity::CastingSkillDuration() const
{
    return UseSkillComponent ? UseSkillComponent->CastingSkillDuration() : 0.0f;
}
float BaseCharacterEntity::CastingSkillCountDown() const
{
    return UseSkillComponent ? UseSkillComponent->CastingSkillCountDown() : 0.0f;
}
int32_t BaseCharacterEntity::ReloadingAmmoAmount() const
{
    return ReloadComponent ? ReloadComponent->ReloadingAmmoAmount() : 0;
}
bool BaseCharacterEntity::IsReloading() const
{
    return ReloadComponent && ReloadComponent->IsReloading();
}
float BaseCharacterEntity::LastReloadEndTime() const
{
    return ReloadComponent ? ReloadComponent->LastReloadEndTime() : 0.0f;
}
bool BaseCharacterEntity::IsCharging() const
{
    return ChargeComponent && ChargeComponent->IsCharging();
}
bool BaseCharacterEntity::WillDoActionWhenStopCharging() const
{
    return ChargeComponent && ChargeComponent->WillDoActionWhenStopCharging();
}

// This and the following movement queries forward to the component that runs the action. What this
// class calls animated motion is the component's root motion flag.
bool BaseCharacterEntity::IsUseAnimatedMotionWhileAttacking() const
{
    return AttackComponent && AttackComponent->IsUseRootMotionWhileAttacking();
}
bool BaseCharacterEntity::IsSkipMovementValidationWhileAttacking() const
{
    return AttackComponent && AttackComponent->IsSkipMovementValidationWhileAttacking();
}
// The fallback rate is 0, not 1, so the value has meaning only while IsAttacking is true. The same
// holds for the skill, reload and charge rates below, each paired with its own state query.
float BaseCharacterEntity::MoveSpeedRateWhileAttacking() const
{
    return AttackComponent ? AttackComponent->MoveSpeedRateWhileAttacking() : 0.0f;
}
MovementRestriction BaseCharacterEntity::MovementRestrictionWhileAttacking() const
{
    return AttackComponent ? AttackComponent->MovementRestrictionWhileAttacking() : MovementRestriction::None;
}
bool BaseCharacterEntity::IsUseAnimatedMotionWhileUsingSkill() const
{
    return UseSkillComponent && UseSkillComponent->IsUseRootMotionWhileUsingSkill();
}
bool BaseCharacterEntity::IsSkipMovementValidationWhileUsingSkill() const
{
    return UseSkillComponent && UseSkillComponent->IsSkipMovementValidationWhileUsingSkill();
}
float BaseCharacterEntity::MoveSpeedRateWhileUsingSkill() const
{
    return UseSkillComponent ? UseSkillComponent->MoveSpeedRateWhileUsingSkill() : 0.0f;
}
MovementRestriction BaseCharacterEntity::MovementRestrictionWhileUsingSkill() const
{
    return UseSkillComponent ? UseSkillComponent->MovementRestrictionWhileUsingSkill() : MovementRestriction::None;
}
bool BaseCharacterEntity::IsUseAnimatedMotionWhileReloading() const
{
    return ReloadComponent && ReloadComponent->IsUseRootMotionWhileReloading();
}
bool BaseCharacterEntity::IsSkipMovementValidationWhileReloading() const
{
    return ReloadComponent && ReloadComponent->IsSkipMovementValidationWhileReloading();
}
float BaseCharacterEntity::MoveSpeedRateWhileReloading() const
{
    return ReloadComponent ? ReloadComponent->MoveSpeedRateWhileReloading() : 0.0f;
}
MovementRestriction BaseCharacterEntity::MovementRestrictionWhileReloading() const
{
    return ReloadComponent ? ReloadComponent->MovementRestrictionWhileReloading() : MovementRestriction::None;
}
bool BaseCharacterEntity::IsUseAnimatedMotionWhileCharging() const
{
    return ChargeComponent && ChargeComponent->IsUseRootMotionWhileCharging();
}
bool BaseCharacterEntity::IsSkipMovementValidationWhileCharging() const
{
    return ChargeComponent && ChargeComponent->IsSkipMovementValidationWhileCharging();
}
float BaseCharacterEntity::MoveSpeedRateWhileCharging() const
{
    return ChargeComponent ? ChargeComponent->MoveSpeedRateWhileCharging() : 0.0f;
}
MovementRestriction BaseCharacterEntity::MovementRestrictionWhileCharging() const
{
    return ChargeComponent ? ChargeComponent->MovementRestrictionWhileCharging() : MovementRestriction::None;
}

// Charging is left out on purpose of this list's effect: a charging character still passes, which
// lets Attack release the charge and lets a skill replace it. Health must be at least 1, so a
// character at 0 can start nothing that depends on this check.
bool BaseCharacterEntity::CanDoActions() const
{
    return CurrentHp() >= 1 && !IsAttacking() && !IsUsingSkill() && !IsReloading() && !IsPlayingActionAnimation();
}

// This and the item permissions that follow place no condition on the character at this level, not
// even on health or a running action.
bool BaseCharacterEntity::CanEquipItem() const
{
    return true;
}
bool BaseCharacterEntity::CanUnEquipItem() const
{
    return true;
}
bool BaseCharacterEntity::CanPickup() const
{
    return true;
}
bool BaseCharacterEntity::CanDropItem() const
{
    return true;
}
bool BaseCharacterEntity::CanRepairItem() const
{
    return true;
}
bool BaseCharacterEntity::CanRefineItem() const
{
    return true;
}
bool BaseCharacterEntity::CanEnhanceSocketItem() const
{
    return true;
}
bool BaseCharacterEntity::CanRemoveEnhancerFromItem() const
{
    return true;
}
bool BaseCharacterEntity::CanDismentleItem() const
{
    return true;
}
bool BaseCharacterEntity::CanSellItem() const
{
    return true;
}
bool BaseCharacterEntity::CanMoveItem() const
{
    return true;
}
bool BaseCharacterEntity::CanChangeAmmoItem() const
{
    return true;
}
bool BaseCharacterEntity::CanRemoveAmmoFromItem() const
{
    return true;
}

// Three layers must agree: the weapon is drawn and no action is running, the cached data doesn't
// forbid attacking, and the vehicle seat allows it. Missing cached data forbids nothing. The seat
// is asked for only when there is a vehicle, and a null seat means no seat limit.
bool BaseCharacterEntity::CanAttack() const
{
    if (IsWeaponsSheathed() || !CanDoActions() || (CachedData && CachedData->DisallowAttack()))
        return false;
    const VehicleSeat* seat = PassengingVehicleEntity() ? PassengingVehicleSeat() : nullptr;
    return seat == nullptr || seat->canAttack;
}

bool BaseCharacterEntity::CanUseSkill() const
{
    if (IsWeaponsSheathed() || !CanDoActions() || (CachedData && CachedData->DisallowUseSkill()))
        return false;
    const VehicleSeat* seat = PassengingVehicleEntity() ? PassengingVehicleSeat() : nullptr;
    return seat == nullptr || seat->canUseSkill;
}

// A skill item is both a skill and an item, so a ban on either one blocks it.
bool BaseCharacterEntity::CanUseSkillItem() const
{
    return CanUseSkill() && !(CachedData && CachedData->DisallowUseItem());
}

// Does not go through CanDoActions, so plain items stay usable during an attack, a skill or a
// reload, and with weapons sheathed.
bool BaseCharacterEntity::CanUseItem() const
{
    return CurrentHp() >= 1 && !(CachedData && CachedData->DisallowUseItem());
}

// One timestamp serves attacks, charge starts, skills and skill items, so any of them delays the
// next one. Reloading neither reads nor sets it. The comparison includes the boundary: exactly
// ACTION_DELAY seconds after the last action is late enough.
bool BaseCharacterEntity::CanDoNextAction() const
{
    return base_character_entity_actions::Now() - _lastActionTime >= ACTION_DELAY;
}

// Checks and claims the time slot in one call. A refusal leaves the old timestamp alone, so
// repeated early attempts don't push the next permitted moment further away. Callers put it after
// their state checks, since a success uses up the slot.
bool BaseCharacterEntity::UpdateLastActionTime()
{
    if (!CanDoNextAction())
        return false;
    _lastActionTime = base_character_entity_actions::Now();
    return true;
}

// Shared by Attack and StartCharge. It has side effects despite its name: it claims the action
// slot and may notify the owner. The slot is claimed before ammunition is checked, so an attempt
// with an empty weapon also counts, and the message and sound repeat no faster than the action
// delay permits.
bool BaseCharacterEntity::ValidateAttack(bool& isLeftHand, CharacterItem& weapon)
{
    // Cleared first so that an early refusal hands back an empty item and not whatever the caller
    // had stored.
    weapon = CharacterItem{};
    if (!CanAttack() || !UpdateLastActionTime())
        return false;
    // isLeftHand comes in by reference and is passed to this lookup, so callers should read the
    // hand again after validation.
    weapon = CharacterDataExtensions::GetAvailableWeapon(*this, isLeftHand);
    // One round is enough to begin; the amount an attack really uses is not decided here.
    if (!CharacterDataExtensions::ValidateAmmo(*this, weapon, 1)) {
        base_character_entity_actions::ReportNoAmmo(*this, weapon);
        return false;
    }
    // An item that yields no weapon item has no restriction to test, so the attack is accepted
    // whatever the movement state.
    if (Engine::Ref<IWeaponItem> weaponItem = weapon.GetWeaponItem())
        return base_character_entity_actions::PassesRestriction(weaponItem->AttackRestriction(), MovementState(),
                                                                ExtraMovementState());
    return true;
}

bool BaseCharacterEntity::ValidateUseSkill(int32_t dataId, bool isLeftHand, Engine::ObjectId targetObjectId)
{
    if (!CanUseSkill())
        return false;
    // Monsters may cast inside the delay, other characters may not. A monster's early cast leaves
    // the timestamp as it was: with a last action at 10.0, a cast before the delay has passed goes
    // ahead and the stored time stays 10.0. Any cast outside the delay stores the current time.
    if (!CanDoNextAction()) {
        if (!IsMonsterCharacter())
            return false;
    } else {
        _lastActionTime = base_character_entity_actions::Now();
    }
    Engine::Ref<BaseSkill> skill;
    int32_t skillLevel = 0;
    UITextKeys gameMessage = UITextKeys::NONE;
    if (!CharacterDataExtensions::ValidateSkillToUse(*this, dataId, isLeftHand, targetObjectId, skill, skillLevel,
                                                     gameMessage)) {
        base_character_entity_actions::ShowToOwner(*this, gameMessage);
        return false;
    }
    // Posture comes last because the restriction belongs to the skill, which is known only once
    // the lookup above has succeeded and filled it in. A posture refusal shows no message.
    return base_character_entity_actions::PassesRestriction(skill->useSkillRestriction, MovementState(),
                                                            ExtraMovementState());
}

// Follows ValidateUseSkill, but the skill and its level come from the item at itemIndex, and
// monsters get no exemption from the action delay.
bool BaseCharacterEntity::ValidateUseSkillItem(int32_t itemIndex, bool isLeftHand, Engine::ObjectId targetObjectId)
{
    if (!CanUseSkillItem() || !UpdateLastActionTime())
        return false;
    Engine::Ref<ISkillItem> skillItem;
    Engine::Ref<BaseSkill> skill;
    int32_t skillLevel = 0;
    UITextKeys gameMessage = UITextKeys::NONE;
    if (!CharacterDataExtensions::ValidateSkillItemToUse(*this, itemIndex, isLeftHand, targetObjectId, skillItem, skill,
                                                         skillLevel, gameMessage)) {
        base_character_entity_actions::ShowToOwner(*this, gameMessage);
        return false;
    }
    return base_character_entity_actions::PassesRestriction(skill->useSkillRestriction, MovementState(),
                                                            ExtraMovementState());
}

// Tests the general action state only, so the action delay, sheathed weapons and seat rules that
// limit attacks play no part. The hand is taken exactly as given, without the available-weapon
// lookup used for attacks.
bool BaseCharacterEntity::ValidateReload(bool isLeftHand)
{
    if (!CanDoActions())
        return false;
    // Kept in a local because the weapon reference below points into it and is used until the
    // method returns.
    const Korvane::EquipWeapons weapons = EquipWeapons();
    const CharacterItem& weapon = isLeftHand ? weapons.leftHand : weapons.rightHand;
    Engine::Ref<IWeaponItem> weaponItem = weapon.GetWeaponItem();
    if (!weaponItem || weapon.IsAmmoFull())
        return false;
    int32_t reloadingAmmoDataId = 0;
    int32_t amountInInventory = 0;
    // Only the yes or no matters here; the ammo id and amount are required outputs that go unused.
    if (!weapon.HasAmmoToReload(*this, reloadingAmmoDataId, amountInInventory))
        return false;
    return base_character_entity_actions::PassesRestriction(weaponItem->ReloadRestriction(), MovementState(),
                                                            ExtraMovementState());
}

namespace base_character_entity_actions {

// Decides which machine may begin an action: the owning client, or the server for characters it
// owns itself. On a server, a character owned by a client is refused here, so the public start
// methods return false for it.
bool MayStartActions(const BaseCharacterEntity& character)
{
    return character.IsOwnerClient() || (character.IsServer() && character.IsOwnedByServer());
}

}  // namespace base_character_entity_actions

// Returns true once the request has been handed to the attack component, which says nothing about
// how the attack turns out. Validation comes before any change to the charge, so a refused attack
// leaves a charge running.
bool BaseCharacterEntity::Attack(bool& isLeftHand)
{
    if (!base_character_entity_actions::MayStartActions(*this))
        return false;
    CharacterItem weapon;
    if (!ValidateAttack(isLeftHand, weapon))
        return false;
    Engine::Ref<IWeaponItem> weaponItem = weapon.GetWeaponItem();
    // Weapons that fire on release attack by ending a charge. With no charge component the flag
    // below is false, so such a weapon can't fire through this method.
    if (weaponItem && weaponItem->FireType() == FireType::FireOnRelease) {
        // Releasing fires only a complete charge.
        const bool willDoAction = WillDoActionWhenStopCharging();
        // The flag is read above this call because it reflects the component's live charge state,
        // which stopping can change.
        StopCharge();
        if (!willDoAction)
            return false;
    } else {
        // Other weapons have no use for a charge, so any that is still running is dropped before
        // the attack begins.
        StopCharge();
    }
    if (!AttackComponent)
        return false;
    AttackComponent->Attack(isLeftHand);
    return true;
}

// Runs the full attack validation, so a charge needs ammunition and claims the action slot. The
// release through Attack is validated again: a release that comes before the delay has passed
// since the start is refused, and the charge goes on.
bool BaseCharacterEntity::StartCharge(bool& isLeftHand)
{
    if (!base_character_entity_actions::MayStartActions(*this))
        return false;
    CharacterItem weapon;
    if (!ValidateAttack(isLeftHand, weapon))
        return false;
    Engine::Ref<IWeaponItem> weaponItem = weapon.GetWeaponItem();
    if (!weaponItem || weaponItem->FireType() != FireType::FireOnRelease || !ChargeComponent)
        return false;
    ChargeComponent->StartCharge(isLeftHand);
    return true;
}

// False means either that this machine may not act or that nothing was charging. Attack and the
// skill methods ignore the result and call it unconditionally. IsCharging is true only when a
// charge component exists, which is why the call below needs no null test of its own.
bool BaseCharacterEntity::StopCharge()
{
    if (!base_character_entity_actions::MayStartActions(*this) || !IsCharging())
        return false;
    ChargeComponent->StopCharge();
    return true;
}

bool BaseCharacterEntity::UseSkill(int32_t dataId, bool isLeftHand, Engine::ObjectId targetObjectId,
                                   const Korvane::AimPosition& aimPosition)
{
    if (!base_character_entity_actions::MayStartActions(*this) || !ValidateUseSkill(dataId, isLeftHand, targetObjectId))
        return false;
    // Placed after validation so that a refused skill doesn't cost the player the charge in
    // progress.
    StopCharge();
    if (!UseSkillComponent)
        return false;
    UseSkillComponent->UseSkill(dataId, isLeftHand, targetObjectId, aimPosition);
    return true;
}

// Same sequence as UseSkill, with the item index in place of the skill id; the component receives
// the index and not the skill that validation found.
bool BaseCharacterEntity::UseSkillItem(int32_t itemIndex, bool isLeftHand, Engine::ObjectId targetObjectId,
                                       const Korvane::AimPosition& aimPosition)
{
    if (!base_character_entity_actions::MayStartActions(*this) ||
        !ValidateUseSkillItem(itemIndex, isLeftHand, targetObjectId))
        return false;
    StopCharge();
    if (!UseSkillComponent)
        return false;
    UseSkillComponent->UseSkillItem(itemIndex, isLeftHand, targetObjectId, aimPosition);
    return true;
}

bool BaseCharacterEntity::Reload(bool isLeftHand)
{
    if (!base_character_entity_actions::MayStartActions(*this) || !ValidateReload(isLeftHand))
        return false;
    if (!ReloadComponent)
        return false;
    ReloadComponent->Reload(isLeftHand);
    return true;
}

// Has no ownership check, unlike the methods that start actions, so it acts on whichever machine
// calls it.
void BaseCharacterEntity::InterruptCastingSkill()
{
    if (UseSkillComponent)
        UseSkillComponent->InterruptCastingSkill();
}

// Each component is tested by itself because a character may have any subset of them. Like the
// interrupt, this works without an ownership check.
void BaseCharacterEntity::ClearActionStates()
{
    if (AttackComponent)
        AttackComponent->ClearAttackStates();
    if (UseSkillComponent)
        UseSkillComponent->ClearUseSkillStates();
    if (ReloadComponent)
        ReloadComponent->ClearReloadStates();
    if (ChargeComponent)
        ChargeComponent->ClearChargeStates();
}

// Fills every output from the available weapon. The data id is that of the weapon type, not of the
// item, so weapons of one type share their attack animations; it stays 0 when there is no weapon
// item or type.
void BaseCharacterEntity::GetAttackingData(bool& isLeftHand, AnimActionType& animActionType, int32_t& animationDataId,
                                           CharacterItem& weapon, Engine::Ref<DamageInfo>& damageInfo)
{
    CharacterDataExtensions::GetAvailableWeapon(*this, isLeftHand, weapon, damageInfo);
    animationDataId = 0;
    if (Engine::Ref<IWeaponItem> weaponItem = weapon.GetWeaponItem())
        if (const Engine::Ref<WeaponType>& type = weaponItem->WeaponType())
            animationDataId = type->DataId();
    // Worked out after the weapon lookup, which receives isLeftHand by reference, so the action
    // type matches the hand left by that lookup.
    animActionType = isLeftHand ? AnimActionType::AttackLeftHand : AnimActionType::AttackRightHand;
}

// The reload counterpart of GetAttackingData: same weapon type id, but reload action types and no
// damage info.
void BaseCharacterEntity::GetReloadingData(bool& isLeftHand, AnimActionType& animActionType, int32_t& animationDataId,
                                           CharacterItem& weapon)
{
    weapon = CharacterDataExtensions::GetAvailableWeapon(*this, isLeftHand);
    animationDataId = 0;
    if (Engine::Ref<IWeaponItem> weaponItem = weapon.GetWeaponItem())
        if (const Engine::Ref<WeaponType>& type = weaponItem->WeaponType())
            animationDataId = type->DataId();
    animActionType = isLeftHand ? AnimActionType::ReloadLeftHand : AnimActionType::ReloadRightHand;
}

// The weapon and damage info are filled in first, so they are set even when the skill or model is
// missing; in that case the action type stays None and the id 0, meaning no animation to look up.
void BaseCharacterEntity::GetUsingSkillData(const Engine::Ref<BaseSkill>& skill, bool& isLeftHand,
                                            AnimActionType& animActionType, int32_t& animationDataId,
                                            CharacterItem& weapon, Engine::Ref<DamageInfo>& damageInfo)
{
    animActionType = AnimActionType::None;
    animationDataId = 0;
    CharacterDataExtensions::GetAvailableWeapon(*this, isLeftHand, weapon, damageInfo);
    if (!skill)
        return;
    Engine::Ref<BaseCharacterModel> model = CharacterModel().As<BaseCharacterModel>();
    if (!model)
        return;
    // The model picks which animation a skill plays, and that fixes what the id refers to: a skill
    // id with the skill action types, a weapon type id with the attack ones. The two outputs must
    // be kept together, since the animation lookups interpret the id by the action type.
    switch (model->UseSkillActivateAnimationType(*skill)) {
        case SkillActivateAnimationType::UseActivateAnimation:
            animationDataId = skill->DataId();
            animActionType = isLeftHand ? AnimActionType::SkillLeftHand : AnimActionType::SkillRightHand;
            break;
        case SkillActivateAnimationType::UseAttackAnimation:
            // A skill that isn't an attack can't borrow the weapon's swing, so it keeps None and
            // 0.
            if (!skill->IsAttack())
                break;
            if (Engine::Ref<IWeaponItem> weaponItem = weapon.GetWeaponItem())
                if (const Engine::Ref<WeaponType>& type = weaponItem->WeaponType())
                    animationDataId = type->DataId();
            animActionType = isLeftHand ? AnimActionType::AttackLeftHand : AnimActionType::AttackRightHand;
            // The skill's damage info replaces the weapon's only when the skill provides one;
            // otherwise the weapon's, set at the top, remains.
            if (Engine::Ref<DamageInfo> skillDamageInfo; skill->TryGetDamageInfo(*this, isLeftHand, skillDamageInfo))
                damageInfo = skillDamageInfo;
            break;
    }
}

// Used when an animation has yet to be chosen; the model picks an attack variant from the seed and
// reports its index. Skill animations have no variants here, so their index stays 0. Reload types
// fall to the default case and keep the starting values; GetAnimationData handles those.
void BaseCharacterEntity::GetRandomAnimationData(AnimActionType animActionType, int32_t skillOrWeaponTypeDataId,
                                                 int32_t randomSeed, int32_t& animationIndex, float& animSpeedRate,
                                                 std::vector<float>& triggerDurations, float& totalDuration)
{
    animationIndex = 0;
    animSpeedRate = 1;
    // Replaces whatever the caller's list held with a single trigger at time 0, so without a model
    // or a matching case the outputs describe one immediate trigger and no duration.
    triggerDurations.assign(1, 0.0f);
    totalDuration = 0;
    Engine::Ref<BaseCharacterModel> model = CharacterModel().As<BaseCharacterModel>();
    if (!model)
        return;
    switch (animActionType) {
        case AnimActionType::SkillRightHand:
        case AnimActionType::SkillLeftHand:
            model->GetSkillActivateAnimation(skillOrWeaponTypeDataId, animSpeedRate, triggerDurations, totalDuration);
            break;
        case AnimActionType::AttackRightHand:
            model->GetRandomRightHandAttackAnimation(skillOrWeaponTypeDataId, randomSeed, animationIndex, animSpeedRate,
                                                     triggerDurations, totalDuration);
            break;
        case AnimActionType::AttackLeftHand:
            model->GetRandomLeftHandAttackAnimation(skillOrWeaponTypeDataId, randomSeed, animationIndex, animSpeedRate,
                                                    triggerDurations, totalDuration);
            break;
        default:
            break;
    }
}

// Looks up an animation whose index is already known, for example one returned by
// GetRandomAnimationData, so no seed is needed. The index matters for attacks only; skill and
// reload lookups don't take it. The defaults are the same as in the random version.
void BaseCharacterEntity::GetAnimationData(AnimActionType animActionType, int32_t skillOrWeaponTypeDataId,
                                           int32_t animationIndex, float& animSpeedRate,
                                           std::vector<float>& triggerDurations, float& totalDuration)
{
    animSpeedRate = 1;
    triggerDurations.assign(1, 0.0f);
    totalDuration = 0;
    Engine::Ref<BaseCharacterModel> model = CharacterModel().As<BaseCharacterModel>();
    if (!model)
        return;
    switch (animActionType) {
        case AnimActionType::AttackRightHand:
            model->GetRightHandAttackAnimation(skillOrWeaponTypeDataId, animationIndex, animSpeedRate, triggerDurations,
                                               totalDuration);
            break;
        case AnimActionType::AttackLeftHand:
            model->GetLeftHandAttackAnimation(skillOrWeaponTypeDataId, animationIndex, animSpeedRate, triggerDurations,
                                              totalDuration);
            break;
        case AnimActionType::SkillRightHand:
        case AnimActionType::SkillLeftHand:
            model->GetSkillActivateAnimation(skillOrWeaponTypeDataId, animSpeedRate, triggerDurations, totalDuration);
            break;
        case AnimActionType::ReloadRightHand:
            model->GetRightHandReloadAnimation(skillOrWeaponTypeDataId, animSpeedRate, triggerDurations, totalDuration);
            break;
        case AnimActionType::ReloadLeftHand:
            model->GetLeftHandReloadAnimation(skillOrWeaponTypeDataId, animSpeedRate, triggerDurations, totalDuration);
            break;
        default:
            break;
    }
}

// The floor keeps the speed above zero: a cached 0.05 gives 0.1, 1.2 stays 1.2, and missing cached
// data also gives 0.1.
float BaseCharacterEntity::GetAttackSpeed() const
{
    return std::max(CachedData ? CachedData->AtkSpeed() : 0.0f, 0.1f);
}

// Attack speed affects attack action types only; skills with their own animation and reloads play
// at 1. A skill that borrows the attack animation carries an attack type and is therefore scaled
// too.
float BaseCharacterEntity::GetAnimSpeedRate(AnimActionType animActionType) const
{
    if (animActionType != AnimActionType::AttackRightHand && animActionType != AnimActionType::AttackLeftHand)
        return 1;
    float rate = GetAttackSpeed();
    if (!CachedData)
        return rate;
    // The hand comes from the action type, so with two different weapons each swing gets the bonus
    // of the weapon that makes it.
    const CharacterItem& item =
        animActionType == AnimActionType::AttackLeftHand ? CachedData->LeftHandItem() : CachedData->RightHandItem();
    Engine::Ref<IWeaponItem> weaponItem = item.GetWeaponItem();
    if (!weaponItem || !weaponItem->WeaponType())
        return rate;
    // The bonus for the weapon's declared type is added, not multiplied: an attack speed of 1.2
    // and a Type2 bonus of 0.3 give 1.5. Other types keep the plain attack speed.
    switch (weaponItem->WeaponType()->WeaponDeclaringType()) {
        case WeaponDeclaringType::Type1:
            rate += CachedData->AtkSpeedType1();
            break;
        case WeaponDeclaringType::Type2:
            rate += CachedData->AtkSpeedType2();
            break;
        case WeaponDeclaringType::Type3:
            rate += CachedData->AtkSpeedType3();
            break;
        case WeaponDeclaringType::Type4:
            rate += CachedData->AtkSpeedType4();
            break;
        default:
            break;
    }
    return rate;
}

// These three derive from the component states and don't ask the model, so an animation counts as
// playing for as long as its component reports the action.
bool BaseCharacterEntity::IsPlayingAttackOrUseSkillAnimation() const
{
    return IsAttacking() || IsUsingSkill();
}
bool BaseCharacterEntity::IsPlayingReloadAnimation() const
{
    return IsReloading();
}
bool BaseCharacterEntity::IsPlayingActionAnimation() const
{
    return IsPlayingAttackOrUseSkillAnimation() || IsPlayingReloadAnimation();
}

}  // namespace Korvane
