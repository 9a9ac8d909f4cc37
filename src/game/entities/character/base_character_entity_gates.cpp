/*
 * Answers, from the character's present state, how fast it moves and which movements it may make,
 * and keeps that state in step when it teleports or changes vehicle. The answers combine the four
 * actions (attack, skill use, reload, charge), the flags in CachedData and, for speed, the rates
 * of the game instance's rule. Without CachedData the permission checks find no prohibition there,
 * while speed and jump height come out as 0.
 */
#include "game/character/character_data_queries.h"
#include "game/character/record_ids.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/items/weapon_settings.h"
#include "game/entities/activatable_entity.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/character/base_character_entity_search_inl.h"
#include "game/entities/combat/character_action_components.h"
#include "game/entities/player/vehicle_entity_interface.h"
#include "game/instance/game_instance.h"
#include "game/rules/base_gameplay_rule.h"
#include "game/rules/caches/character_data_cache.h"

#include "engine/base/time.h"

namespace Korvane {

namespace base_character_entity_gates {

// MovementState carries several flags at once, so it is tested flag by flag; ExtraMovementState
// holds one value and is compared directly.
bool Has(Korvane::MovementState state, Korvane::MovementState flag)
{
    return MovementStateExtensions::Has(state, flag);
}

}  // namespace base_character_entity_gates

// An action under way that does not ask for root motion does not settle the answer; the next
// action is still looked at. A missing component counts as an action not under way.
bool BaseCharacterEntity::ShouldUseAnimatedMotion() const
{
    // Asked of every moving character each frame: each action's component is looked up once.
    const ICharacterAttackComponent* attack = AttackComponent.Get();
    if (attack != nullptr && attack->IsAttacking() && attack->IsUseRootMotionWhileAttacking())
        return true;
    const ICharacterUseSkillComponent* skill = UseSkillComponent.Get();
    if (skill != nullptr && skill->IsUsingSkill() && skill->IsUseRootMotionWhileUsingSkill())
        return true;
    const ICharacterReloadComponent* reload = ReloadComponent.Get();
    if (reload != nullptr && reload->IsReloading() && reload->IsUseRootMotionWhileReloading())
        return true;
    const ICharacterChargeComponent* charge = ChargeComponent.Get();
    return charge != nullptr && charge->IsCharging() && charge->IsUseRootMotionWhileCharging();
}

// Each permission counts only together with its own action: a skill that allows skipping has no
// effect while the character is merely attacking.
bool BaseCharacterEntity::SkipMovementValidation() const
{
    return (IsAttacking() && IsSkipMovementValidationWhileAttacking()) ||
           (IsUsingSkill() && IsSkipMovementValidationWhileUsingSkill()) ||
           (IsReloading() && IsSkipMovementValidationWhileReloading()) ||
           (IsCharging() && IsSkipMovementValidationWhileCharging());
}

// Returns null for an empty hand, an unknown data id or an item that is not a weapon.
const IWeaponItem* BaseCharacterEntity::RightHandWeaponForSpeed() const
{
    // What CharacterItem::GetWeaponItem finds, without working out the weapon view of the same item every frame.
    const CharacterItem& hand = EquipWeaponsInUse().rightHand;
    if (RecordIds::IsBlank(hand.id))
        return nullptr;
    const auto& items = GameInstance::Items();
    auto it = items.find(hand.dataId);
    if (it == items.end() || !it->second)
        return nullptr;
    // _speedWeaponItem and _speedWeaponView have to change together, since the view is only right
    // for that item. A failed cast is kept as null too, so a non-weapon in the hand is not cast
    // again each frame. An empty hand leaves the pair alone, and the same item later reuses it.
    if (!(it->second == _speedWeaponItem)) {
        _speedWeaponItem = it->second;
        _speedWeaponView = dynamic_cast<IWeaponItem*>(it->second.Get());
    }
    return _speedWeaponView;
}

float BaseCharacterEntity::GetMoveSpeed(Korvane::MovementState movementState,
                                        Korvane::ExtraMovementState extraMovementState) const
{
    if (!CachedData)
        return 0;
    float speed = CachedData->MoveSpeed();
    const float now = static_cast<float>(Engine::Time::UnscaledSeconds());
    const Engine::Ref<GameInstance>& instance = CurrentGameInstance();
    const float delay = instance ? instance->returnMoveSpeedDelayAfterAction : 0;
    // Asked of every moving character each frame: each action's component is looked up once (none: not under way,
    // ended at time zero, a rate of zero).
    const ICharacterAttackComponent* attack = AttackComponent.Get();
    const ICharacterUseSkillComponent* skill = UseSkillComponent.Get();
    const ICharacterReloadComponent* reload = ReloadComponent.Get();
    const ICharacterChargeComponent* charge = ChargeComponent.Get();
    // An action's rate lingers for `delay` seconds after its end. With a delay of 0.3 and an
    // attack that ended at 10.0, the rate still applies at 10.2 and no longer at 10.4. Being first
    // in the chain, an attack in that window also hides the rate of a skill already in use.
    if ((attack != nullptr && attack->IsAttacking()) || now - (attack ? attack->LastAttackEndTime() : 0.0f) < delay) {
        speed *= attack ? attack->MoveSpeedRateWhileAttacking() : 0.0f;
    } else if ((skill != nullptr && skill->IsUsingSkill()) ||
               now - (skill ? skill->LastUseSkillEndTime() : 0.0f) < delay) {
        speed *= skill ? skill->MoveSpeedRateWhileUsingSkill() : 0.0f;
    } else if (reload != nullptr && reload->IsReloading()) {
        // Reload and charge have no lingering window: their rates end with the action.
        speed *= reload->MoveSpeedRateWhileReloading();
    } else if (charge != nullptr && charge->IsCharging()) {
        speed *= charge->MoveSpeedRateWhileCharging();
    } else if (!IsMonsterCharacter() && !IsWeaponsSheathed()) {
        // A monster's weapon never changes its speed, so neither its sheathing nor its weapon is read for the rate.
        if (const IWeaponItem* weapon = RightHandWeaponForSpeed())
            speed *= weapon->MoveSpeedRateWhileEquipped();
    }

    // The rule of the same game instance as CurrentGameplayRule gives.
    static const Engine::Ref<BaseGameplayRule> noRule;
    // The static empty Ref gives the reference something lasting to bind to when there is no
    // instance. With no rule, neither movement state nor weight changes the speed.
    const Engine::Ref<BaseGameplayRule>& rule = instance ? instance->GameplayRule() : noRule;
    if (!rule)
        return speed;
    // The rule's rate methods take a non-const character, and this method is const.
    auto& self = const_cast<BaseCharacterEntity&>(*this);
    // Under water the swim rate replaces the extra state's rate, so a sprinting swimmer gets no
    // sprint rate.
    if (base_character_entity_gates::Has(movementState, MovementState::IsUnderWater)) {
        speed *= rule->GetSwimMoveSpeedRate(self);
    } else {
        switch (extraMovementState) {
            case ExtraMovementState::IsSprinting:
                speed *= rule->GetSprintMoveSpeedRate(self);
                break;
            case ExtraMovementState::IsWalking:
                speed *= rule->GetWalkMoveSpeedRate(self);
                break;
            case ExtraMovementState::IsCrouching:
                speed *= rule->GetCrouchMoveSpeedRate(self);
                break;
            case ExtraMovementState::IsCrawling:
                speed *= rule->GetCrawlMoveSpeedRate(self);
                break;
            default:
                break;
        }
    }
    if (CachedData->IsOverweight())
        speed *= rule->GetOverweightMoveSpeedRate(self);
    return speed;
}

float BaseCharacterEntity::GetJumpHeight(Korvane::MovementState, Korvane::ExtraMovementState) const
{
    return CachedData ? CachedData->JumpHeight() : 0;
}

// The cached rate is an offset from normal gravity: 0.2 gives 1.2, and no data gives 1.
float BaseCharacterEntity::GetGravityRate(Korvane::MovementState, Korvane::ExtraMovementState) const
{
    return (CachedData ? CachedData->GravityRate() : 0) + 1;
}

bool BaseCharacterEntity::CanMove_Implementation() const
{
    return CurrentHp() > 0 && !(CachedData && CachedData->DisallowMove());
}

// Of the four ground gates (sprint, walk, crouch, crawl) only this one also needs stamina. Being
// grounded does not rule out being under water, so both flags are tested.
bool BaseCharacterEntity::CanSprint_Implementation() const
{
    using base_character_entity_gates::Has;
    const Korvane::MovementState state = MovementState();
    return Has(state, MovementState::IsGrounded) && !Has(state, MovementState::IsUnderWater) &&
           !(CachedData && CachedData->DisallowSprint()) && CurrentStamina() > 0;
}

bool BaseCharacterEntity::CanWalk_Implementation() const
{
    using base_character_entity_gates::Has;
    const Korvane::MovementState state = MovementState();
    return Has(state, MovementState::IsGrounded) && !Has(state, MovementState::IsUnderWater) &&
           !(CachedData && CachedData->DisallowWalk());
}

bool BaseCharacterEntity::CanCrouch_Implementation() const
{
    using base_character_entity_gates::Has;
    const Korvane::MovementState state = MovementState();
    return Has(state, MovementState::IsGrounded) && !Has(state, MovementState::IsUnderWater) &&
           !(CachedData && CachedData->DisallowCrouch());
}

bool BaseCharacterEntity::CanCrawl_Implementation() const
{
    using base_character_entity_gates::Has;
    const Korvane::MovementState state = MovementState();
    return Has(state, MovementState::IsGrounded) && !Has(state, MovementState::IsUnderWater) &&
           !(CachedData && CachedData->DisallowCrawl());
}

// An action blocks the jump only if it is under way and its own restriction says so. Ground
// contact and health are not tested here, so a true answer does not cover them.
bool BaseCharacterEntity::CanJump_Implementation() const
{
    if (CachedData && CachedData->DisallowJump())
        return false;
    if ((IsAttacking() && MovementRestrictionWhileAttacking().jumpRestricted) ||
        (IsUsingSkill() && MovementRestrictionWhileUsingSkill().jumpRestricted) ||
        (IsReloading() && MovementRestrictionWhileReloading().jumpRestricted) ||
        (IsCharging() && MovementRestrictionWhileCharging().jumpRestricted))
        return false;
    return ExtraMovementState() != ExtraMovementState::IsCrawling;
}

bool BaseCharacterEntity::CanDash_Implementation() const
{
    if (CachedData && CachedData->DisallowDash())
        return false;
    if ((IsAttacking() && MovementRestrictionWhileAttacking().dashRestricted) ||
        (IsUsingSkill() && MovementRestrictionWhileUsingSkill().dashRestricted) ||
        (IsReloading() && MovementRestrictionWhileReloading().dashRestricted) ||
        (IsCharging() && MovementRestrictionWhileCharging().dashRestricted))
        return false;
    return ExtraMovementState() != ExtraMovementState::IsCrawling;
}

// Unlike jump and dash, turning needs health and takes no notice of CachedData or of crawling.
bool BaseCharacterEntity::CanTurn_Implementation() const
{
    if (CurrentHp() <= 0)
        return false;
    return !((IsAttacking() && MovementRestrictionWhileAttacking().turnRestricted) ||
             (IsUsingSkill() && MovementRestrictionWhileUsingSkill().turnRestricted) ||
             (IsReloading() && MovementRestrictionWhileReloading().turnRestricted) ||
             (IsCharging() && MovementRestrictionWhileCharging().turnRestricted));
}

void BaseCharacterEntity::OnTeleport(Engine::Vec3 position, Engine::Quat rotation)
{
    BaseGameEntity::OnTeleport(position, rotation);
    SetTargetEntity({});
    // Both fields restart at the destination; otherwise _lastGroundedPosition would still hold a
    // point from before the teleport.
    _lastGrounded = true;
    _lastGroundedPosition = position;
}

// The Ref is moved into the base call, so `vehicle` must not be read after it.
void BaseCharacterEntity::SetPassengingVehicle(uint8_t seatIndex, Engine::Ref<IVehicleEntity> vehicle)
{
    BaseGameEntity::SetPassengingVehicle(seatIndex, std::move(vehicle));
    _isRecaching = true;
}

bool BaseCharacterEntity::CanEnterVehicle(const Engine::Ref<IVehicleEntity>& vehicle, uint8_t seatIndex,
                                          UITextKeys& gameMessage)
{
    if (!BaseGameEntity::CanEnterVehicle(vehicle, seatIndex, gameMessage))
        return false;
    Engine::Ref<BaseGameEntity> vehicleEntity = vehicle.As<BaseGameEntity>();
    Engine::Ref<IBaseActivatableEntity> activatable = vehicle.As<IBaseActivatableEntity>();
    // A vehicle that is not activatable has a reach of 0; the distance check adds its own buffer
    // to either value.
    const float reach = activatable ? activatable->GetActivatableDistance() : 0;
    // A vehicle that is not a BaseGameEntity is refused with the same too-far message.
    if (!vehicleEntity || !IsGameEntityInDistance(vehicleEntity, reach, true)) {
        gameMessage = UITextKeys::UI_ERROR_CHARACTER_IS_TOO_FAR;
        return false;
    }
    return true;
}

}  // namespace Korvane
