/*
 * Routes each question about an authored damage description to the kind object that answers it.
 * Kind sources put factories into a shared table; GetDamageInfo picks the authored custom object
 * or builds a built-in one from that table and keeps it, and the other queries go through it with
 * a neutral answer when there is none. A launch first adds the attacker's damage-type increase to
 * the shared amounts, then awaits the kind, then raises the attacker's launch event, so the event
 * sees the raised amounts.
 */
#include "game/entities/combat/damage_info.h"

#include "game/character/character_item.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/item_interfaces.h"
#include "game/entities/character/base_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/models/effects/impact_effects.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/caches/character_data_cache_manager.h"

#include "engine/base/describe.h"

#include <array>

namespace Korvane {

namespace damage_info_cpp {

enum KindSlot : std::size_t { MeleeSlot, MissileSlot, RaycastSlot, ThrowableSlot, SlotCount };

// The table is a function-local static, so it is built on the first call and a registration made
// during static initialisation in another source finds it ready, whatever the initialisation
// order.
std::array<DamageInfo::KindFactory, SlotCount>& Factories()
{
    static std::array<DamageInfo::KindFactory, SlotCount> factories{};
    return factories;
}

// Custom falls into the default too and shares the melee slot; GetDamageInfo returns before it
// looks up a slot for Custom.
KindSlot SlotOf(DamageType type)
{
    switch (type) {
        case DamageType::Missile:
            return MissileSlot;
        case DamageType::Raycast:
            return RaycastSlot;
        case DamageType::Throwable:
            return ThrowableSlot;
        default:
            return MeleeSlot;
    }
}

float IncreaseOfDeclaringType(const CharacterDataCache& cache, WeaponDeclaringType type)
{
    switch (type) {
        case WeaponDeclaringType::Type1:
            return cache.IncreaseDamageType1();
        case WeaponDeclaringType::Type2:
            return cache.IncreaseDamageType2();
        case WeaponDeclaringType::Type3:
            return cache.IncreaseDamageType3();
        case WeaponDeclaringType::Type4:
            return cache.IncreaseDamageType4();
        default:
            return 0;
    }
}

}  // namespace damage_info_cpp

void DamageInfo::RegisterKind(DamageType type, KindFactory factory)
{
    damage_info_cpp::Factories()[damage_info_cpp::SlotOf(type)] = factory;
}

bool DamageInfo::TryGetDamageInfo(Engine::Ref<BaseCustomDamageInfo>& damageInfo)
{
    damageInfo = GetDamageInfo();
    return static_cast<bool>(damageInfo);
}

// The built-in object is cached, so changing damageType between built-in types after the first
// call still returns the old kind. While no factory is registered the result is empty and nothing
// is cached, so a later call tries again.
Engine::Ref<BaseCustomDamageInfo> DamageInfo::GetDamageInfo()
{
    if (damageType == DamageType::Custom)
        return customDamageInfo;
    if (!_builtInDamageInfo) {
        DamageInfo::KindFactory factory = damage_info_cpp::Factories()[damage_info_cpp::SlotOf(damageType)];
        if (factory != nullptr)
            _builtInDamageInfo = factory(*this);
    }
    return _builtInDamageInfo;
}

void DamageInfo::AddDamageTypeIncrease(BaseCharacterEntity& attacker, const CharacterItem& weapon,
                                       ActionDamageAmounts& damageAmounts)
{
    if (damageAmounts.damageTypeIncreaseAdded)
        return;
    // Set before the checks below, so an action whose weapon or cache yields no increase is
    // settled as well and later launches skip the look-up.
    damageAmounts.damageTypeIncreaseAdded = true;
    Engine::Ref<IWeaponItem> weaponItem = weapon.GetWeaponItem();
    if (!weaponItem)
        return;
    Engine::Ref<WeaponType> weaponType = weaponItem->WeaponType();
    if (!weaponType)
        return;
    Engine::Ref<CharacterDataCache> cache = CharacterDataCacheManager::GetCaches(attacker);
    if (!cache)
        return;
    const float increase = damage_info_cpp::IncreaseOfDeclaringType(*cache, weaponType->WeaponDeclaringType());
    if (increase <= 0)
        return;
    // Minimum and maximum are equal, so the bonus has no spread: an increase of 5 adds 5 to 5 of
    // the default element to each trigger's map.
    const GameDataPair<DamageElement, MinMaxFloat> entry{GameInstance::DefaultDamageElement(),
                                                         MinMaxFloat{increase, increase}};
    for (DamageMap& map : damageAmounts.amounts)
        GameDataHelpers::CombineDamages(map, entry, 1);
}

Engine::Task<> DamageInfo::LaunchDamageEntity(Engine::Ref<BaseCharacterEntity> attacker, bool isLeftHand,
                                              CharacterItem weapon, int32_t simulateSeed, uint8_t triggerIndex,
                                              uint8_t spreadIndex, Engine::Vec3 fireSpreadRange,
                                              Engine::Ref<ActionDamageAmounts> damageAmounts,
                                              Engine::Ref<BaseSkill> skill, int32_t skillLevel, AimPosition aimPosition)
{
    // Only the server tests health here; a client launches whatever its copy of the health says.
    if (!attacker || (attacker->IsServer() && attacker->CurrentHp() < 1))
        co_return;
    // The replacement record has no maps, so the increase has nothing to add to and the launch
    // event receives an empty list.
    if (!damageAmounts)
        damageAmounts = Engine::MakeShared<ActionDamageAmounts>();
    AddDamageTypeIncrease(*attacker, weapon, *damageAmounts);
    Engine::Ref<BaseCustomDamageInfo> kind;
    if (TryGetDamageInfo(kind))
        co_await kind->LaunchDamageEntity(attacker, isLeftHand, weapon, simulateSeed, triggerIndex, spreadIndex,
                                          fireSpreadRange, damageAmounts, skill, skillLevel, aimPosition);
    // Tested again because the attacker can be destroyed while the kind's launch is awaited.
    if (!attacker)
        co_return;
    attacker->OnLaunchDamageEntity(isLeftHand, weapon, simulateSeed, triggerIndex, spreadIndex, damageAmounts->amounts,
                                   skill, skillLevel, aimPosition);
}

Engine::Ref<Engine::Transform> DamageInfo::GetDamageTransform(BaseCharacterEntity& attacker, bool isLeftHand)
{
    Engine::Ref<BaseCustomDamageInfo> kind;
    return TryGetDamageInfo(kind) ? kind->GetDamageTransform(attacker, isLeftHand) : Engine::Ref<Engine::Transform>();
}

// With a kind distance of 10, a startAttackDistance of 4 gives 4, while 0 or 12 gives 10. Without
// a kind the result is 0, since no positive value is below it.
float DamageInfo::GetDistance()
{
    Engine::Ref<BaseCustomDamageInfo> kind;
    const float distance = TryGetDamageInfo(kind) ? kind->GetDistance() : 0.0f;
    if (startAttackDistance > 0 && startAttackDistance < distance)
        return startAttackDistance;
    return distance;
}

float DamageInfo::GetFov()
{
    Engine::Ref<BaseCustomDamageInfo> kind;
    return TryGetDamageInfo(kind) ? kind->GetFov() : 0.0f;
}

// Without a kind every reported hit is refused.
bool DamageInfo::IsHitValid(const HitValidateData& hitValidateData, const HitRegisterData& hitData,
                            DamageableHitBox& hitBox)
{
    Engine::Ref<BaseCustomDamageInfo> kind;
    return TryGetDamageInfo(kind) && kind->IsHitValid(hitValidateData, hitData, hitBox);
}

bool DamageInfo::IsHeadshotInstantDeath()
{
    Engine::Ref<BaseCustomDamageInfo> kind;
    return TryGetDamageInfo(kind) && kind->IsHeadshotInstantDeath();
}

void DamageInfo::PrepareRelatesData()
{
    Engine::Ref<BaseCustomDamageInfo> kind;
    if (TryGetDamageInfo(kind))
        kind->PrepareRelatesData();
}

DESCRIBE_ENUM(DamageType, Melee, Missile, Raycast, Throwable, Custom);
DESCRIBE(BaseCustomDamageInfo, Engine::DataAsset);
DESCRIBE(DamageInfo, Engine::DataAsset,
         FIELDS(damageType, hitOnlySelectedTarget, startAttackDistance, hitDistance, hitFov, missileDistance,
                missileSpeed, remoteMissileDamageEntity, remoteProjectEffect, pierceThroughEntities, impactEffects,
                throwForce, throwableLifeTime, remoteThrowableDamageEntity, customDamageInfo));

}  // namespace Korvane
