/*
 * Launches a pooled missile from a remotely loaded prefab and judges later whether a reported hit
 * could have come from it. The launch stamps time, origin and direction into the hit data;
 * validation then compares the reported points and times with the missile's reach and speed. That
 * check also needs the prefab's cast shape and blast radius, which PrepareRelatesData copies into
 * this object, so it has to finish before they count.
 */
#include "game/entities/combat/missile_damage_info.h"

#include "game/assets/remote_assets_manager.h"
#include "game/character/character_item.h"
#include "game/core/pool_system.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/combat/damage_info_extensions.h"
#include "game/entities/combat/damageable_hit_box.h"
#include "game/entities/combat/hit_register_data.h"
#include "game/entities/combat/hit_validate_data.h"

#include "engine/base/describe.h"
#include "engine/net/network_manager.h"

#include <algorithm>
#include <cmath>

namespace Korvane {

namespace missile_damage_info_cpp {

const bool registered = [] {
    DamageInfo::RegisterKind(DamageType::Missile, &MissileDamageInfo::Make);
    return true;
}();

// Reduces a box to one reach that does not depend on its orientation: (0.3, 0.9, 0.3) gives 0.9.
float LargestExtent(Engine::Vec3 v)
{
    return std::max({v.x, v.y, v.z});
}

}  // namespace missile_damage_info_cpp

// The cast shape and blast radius are not taken from the source; PrepareHitValidationData reads
// them from the prefab.
Engine::Ref<BaseCustomDamageInfo> MissileDamageInfo::Make(const DamageInfo& source)
{
    Engine::Ref<MissileDamageInfo> kind = Engine::DataAsset::Create<MissileDamageInfo>(source.Name() + "_missile");
    kind->hitOnlySelectedTarget = source.hitOnlySelectedTarget;
    kind->missileDistance = source.missileDistance;
    kind->missileSpeed = source.missileSpeed;
    kind->remoteMissileDamageEntity = source.remoteMissileDamageEntity;
    return kind;
}

Engine::Ref<Engine::Transform> MissileDamageInfo::GetDamageTransform(BaseCharacterEntity& attacker, bool isLeftHand)
{
    return DamageInfoExtensions::GetMissileDamageTransform(attacker, isLeftHand);
}

Engine::Task<> MissileDamageInfo::LaunchDamageEntity(Engine::Ref<BaseCharacterEntity> attacker, bool isLeftHand,
                                                     CharacterItem weapon, int32_t simulateSeed, uint8_t triggerIndex,
                                                     uint8_t spreadIndex, Engine::Vec3 fireSpreadRange,
                                                     Engine::Ref<ActionDamageAmounts> damageAmounts,
                                                     Engine::Ref<BaseSkill> skill, int32_t skillLevel,
                                                     AimPosition aimPosition)
{
    Engine::Ref<MissileDamageEntity> prefab =
        co_await RemoteAssetsManager::GetOrLoadAssetAsync<MissileDamageEntity>(remoteMissileDamageEntity);
    // Tested after the wait because the attacker may be gone by the time the prefab has loaded.
    // The pose is also taken after it, so the missile leaves from where the attacker is then.
    if (!prefab || !attacker)
        co_return;
    const EntityInfo instigator = attacker->GetInfo();
    const Engine::Vec3 spread =
        DamageInfoExtensions::GetSpread(simulateSeed, triggerIndex, spreadIndex, fireSpreadRange);
    const DamagePose pose =
        DamageInfoExtensions::GetDamagePositionAndRotation(*this, *attacker, isLeftHand, aimPosition, spread);
    HitRegisterData hitData;
    hitData.SimulateSeed = simulateSeed;
    hitData.TriggerIndex = triggerIndex;
    hitData.SpreadIndex = spreadIndex;
    Engine::Ref<Engine::NetworkManager> manager = attacker->Manager();
    hitData.LaunchTimestamp = manager ? manager->ServerTimestamp() : 0;
    hitData.Origin = pose.position;
    hitData.Direction = DirectionVector3(pose.direction);
    Engine::Ref<IDamageableEntity> lockingTarget;
    // Without this flag the lock stays null and the missile may hit any acceptable entity.
    if (hitOnlySelectedTarget)
        lockingTarget = attacker->GetTargetEntity().As<IDamageableEntity>();
    // The copy is placed before Setup runs, because a missile with no distance and no speed
    // explodes inside Setup, at its current position.
    Engine::Ref<MissileDamageEntity> missile = PoolSystem::GetInstance(*prefab, pose.position, pose.rotation);
    if (!missile)
        co_return;
    DamageMap damages;
    // A trigger index out of range leaves the map empty; the missile still flies.
    if (damageAmounts && triggerIndex < damageAmounts->amounts.size())
        damages = damageAmounts->amounts[triggerIndex];
    missile->Setup(instigator, weapon, simulateSeed, triggerIndex, spreadIndex, std::move(damages), skill, skillLevel,
                   hitData, missileDistance, missileSpeed, lockingTarget);
}

bool MissileDamageInfo::IsHitValid(const HitValidateData& hitValidateData, const HitRegisterData& hitData,
                                   DamageableHitBox& hitBox)
{
    (void)hitValidateData;
    namespace detail = missile_damage_info_cpp;
    // The hit box's own size is allowed as slack, since the reported origin is one point of a
    // larger body.
    const float e = detail::LargestExtent(hitBox.Bounds().extents);
    // Stays 0 for a ray, which has no width to add.
    float c = 0;
    if (_hitDetectionMode == MissileDamageEntity::HitDetectionMode::BoxCast)
        c = detail::LargestExtent(_boxCastSize * 0.5f);
    else if (_hitDetectionMode == MissileDamageEntity::HitDetectionMode::SphereCast)
        c = _sphereCastRadius;
    float d = glm::distance(hitData.Origin, hitData.HitOrigin);
    // A blast can reach past the missile's end point, so the nearer destination counts as the
    // flown distance, provided it lies roughly ahead: for unit vectors, 0.75 means within about 41
    // degrees of the launch direction.
    if (hitData.HitDestination) {
        const float d2 = glm::distance(hitData.Origin, *hitData.HitDestination);
        const Engine::Vec3 toDestination = *hitData.HitDestination - hitData.Origin;
        const float length = glm::length(toDestination);
        if (d2 < d && length > 0 && glm::dot(hitData.Direction.ToVector3(), toDestination / length) > 0.75f)
            d = d2;
    }
    // With a reach of 20, a hit box of 0.9 and a cast radius of 0.5, distances up to 21.4 pass.
    if (d > e + missileDistance + c)
        return false;
    // The victim must also lie within the blast around the end point: a radius of 3 and a hit box
    // of 0.9 allow 3.9.
    if (_explodeDistance > 0 && hitData.HitDestination &&
        glm::distance(hitData.HitOrigin, *hitData.HitDestination) > e + _explodeDistance)
        return false;
    return IsAcceptHitBetweenTime(d, hitData.LaunchTimestamp, hitData.HitTimestamp, AcceptableSpeedRate);
}

bool MissileDamageInfo::IsAcceptHitBetweenTime(double dist, int64_t launchTimestamp, int64_t hitTimestamp,
                                               double acceptableRate) const
{
    // A hit reported before its launch would give a negative speed, which no rate refuses.
    if (hitTimestamp < launchTimestamp)
        return false;
    // The result is a ratio to the missile's own speed, with timestamps in milliseconds. A
    // distance of 30 in 500 ms is 60 per second; at missileSpeed 40 that gives 1.5.
    const double speed = dist * 1000.0 / static_cast<double>(hitTimestamp - launchTimestamp) / missileSpeed;
    // With a positive missileSpeed, equal timestamps give infinity for any real distance, which is
    // refused, but NaN for distance 0; the negated comparison lets that one pass.
    return !(speed > acceptableRate);
}

void MissileDamageInfo::PrepareRelatesData()
{
    Engine::Ref<MissileDamageInfo> self(*this);
    // The object is passed as a parameter, not captured: the lambda is a temporary that dies with
    // this statement, while a coroutine keeps its parameters in its own frame across the wait.
    [](Engine::Ref<MissileDamageInfo> info) -> Engine::Task<> {
        Engine::Ref<MissileDamageEntity> prefab =
            co_await RemoteAssetsManager::GetOrLoadAssetAsync<MissileDamageEntity>(info->remoteMissileDamageEntity);
        if (!info)
            co_return;
        // The values are copied before the asset is released, so validation does not need the
        // prefab to stay loaded.
        info->PrepareHitValidationData(prefab.Get());
        if (info->remoteMissileDamageEntity.RuntimeKeyIsValid())
            RemoteAssetsManager::Release(info->remoteMissileDamageEntity);
    }(self)
                                                   .Forget();
}

void MissileDamageInfo::PrepareHitValidationData(const MissileDamageEntity* damageEntity)
{
    // A failed load leaves the earlier values in place.
    if (damageEntity == nullptr)
        return;
    _hitDetectionMode = damageEntity->hitDetectionMode;
    _sphereCastRadius = damageEntity->sphereCastRadius;
    _boxCastSize = damageEntity->boxCastSize;
    _explodeDistance = damageEntity->explodeDistance;
}

DESCRIBE(Korvane::MissileDamageInfo, Korvane::BaseCustomDamageInfo,
         FIELDS(hitOnlySelectedTarget, missileDistance, missileSpeed, remoteMissileDamageEntity));

}  // namespace Korvane
