/*
 * Settles a firearm shot at once with a single ray; the projectile seen flying is a tracer that
 * only shows the outcome. LaunchDamageEntity loads that tracer on clients, calls CastShot and
 * passes the resulting Shot to a pooled copy. CastShot walks the ray's hits, damages or reports
 * targets as the attacker's roles allow, and stops when its pierce allowance is spent. IsHitValid
 * judges a report by its hit count and a fresh cast against obstacles, both measured against the
 * same allowance.
 */
#include "game/entities/combat/raycast_damage_info.h"
#include "game/assets/remote_assets_manager.h"
#include "game/core/pool_system.h"
#include "game/models/effects/projectile_effect.h"

#include "game/character/character_item.h"
#include "game/core/physic_functions.h"
#include "game/entities/activatable_entity.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/combat/attacker_roles.h"
#include "game/entities/combat/damage_info_extensions.h"
#include "game/entities/combat/damageable_hit_box.h"
#include "game/entities/combat/hit_register_data.h"
#include "game/entities/combat/hit_validate_data.h"
#include "game/instance/game_instance.h"

#include "engine/base/describe.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_2d.h"
#include "engine/scene/scene_object.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace Korvane {

namespace raycast_damage_info_cpp {

bool IsDimension2D()
{
    // Without a game instance the answer is false, so hit checks use 3D physics.
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance && instance->DimensionType() == DimensionType::Dimension2D;
}

// The constant exists for its initializer, which ties Make to the Raycast type during static
// initialization; its value carries no information.
const bool registered = [] {
    DamageInfo::RegisterKind(DamageType::Raycast, &RaycastDamageInfo::Make);
    return true;
}();

}  // namespace raycast_damage_info_cpp

Engine::Ref<BaseCustomDamageInfo> RaycastDamageInfo::Make(const DamageInfo& source)
{
    Engine::Ref<RaycastDamageInfo> kind = Engine::DataAsset::Create<RaycastDamageInfo>(source.Name() + "_raycast");
    kind->missileDistance = source.missileDistance;
    kind->missileSpeed = source.missileSpeed;
    kind->pierceThroughEntities = source.pierceThroughEntities;
    kind->impactEffects = source.impactEffects;
    kind->remoteProjectEffect = source.remoteProjectEffect;
    return kind;
}

Engine::Ref<Engine::Transform> RaycastDamageInfo::GetDamageTransform(BaseCharacterEntity& attacker, bool isLeftHand)
{
    return DamageInfoExtensions::GetMissileDamageTransform(attacker, isLeftHand);
}

Engine::Task<> RaycastDamageInfo::LaunchDamageEntity(Engine::Ref<BaseCharacterEntity> attacker, bool isLeftHand,
                                                     CharacterItem weapon, int32_t simulateSeed, uint8_t triggerIndex,
                                                     uint8_t spreadIndex, Engine::Vec3 fireSpreadRange,
                                                     Engine::Ref<ActionDamageAmounts> damageAmounts,
                                                     Engine::Ref<BaseSkill> skill, int32_t skillLevel,
                                                     AimPosition aimPosition)
{
    if (!attacker || !damageAmounts)
        co_return;
    const bool showsTracer = AttackerRoles::Of(*attacker).isClient;
    Engine::Ref<ProjectileEffect> tracer;
    // Loading precedes the cast so that ray and tracer share one pose, read after the wait. Peers
    // without a tracer skip the wait.
    if (showsTracer)
        tracer = co_await RemoteAssetsManager::GetOrLoadAssetAsync<ProjectileEffect>(remoteProjectEffect);
    // The attacker can vanish while the load is awaited, so it is tested again before being
    // dereferenced.
    if (!attacker)
        co_return;
    const Shot shot = CastShot(*attacker, isLeftHand, weapon, simulateSeed, triggerIndex, spreadIndex, fireSpreadRange,
                               *damageAmounts, skill, skillLevel, aimPosition);
    if (!showsTracer || !tracer)
        co_return;
    if (Engine::Ref<ProjectileEffect> copy = PoolSystem::GetInstance(*tracer, shot.origin, shot.rotation))
        copy->Setup(shot.tracerDistance, missileSpeed, impactEffects, shot.origin, shot.impacts);
}

RaycastDamageInfo::Shot RaycastDamageInfo::CastShot(
    BaseCharacterEntity& attacker, bool isLeftHand, const CharacterItem& weapon, int32_t simulateSeed,
    uint8_t triggerIndex, uint8_t spreadIndex, Engine::Vec3 fireSpreadRange, const ActionDamageAmounts& damageAmounts,
    const Engine::Ref<BaseSkill>& skill, int32_t skillLevel, const AimPosition& aimPosition)
{
    Shot shot;
    // The full length is the default, so a peer that does not search for hits still gets a tracer
    // over the whole distance.
    shot.tracerDistance = missileDistance;
    const AttackerRoles roles = AttackerRoles::Of(attacker);
    const EntityInfo instigator = attacker.GetInfo();
    const DamageLaunch launch = DamageInfoExtensions::GetDamageLaunch(
        *this, attacker, isLeftHand, simulateSeed, triggerIndex, spreadIndex, fireSpreadRange, aimPosition);
    const DamagePose& pose = launch.pose;
    shot.origin = pose.position;
    shot.rotation = pose.rotation;
    HitRegisterData hitData = launch.hitData;

    if (!roles.SearchesHits() || !attacker.AttackPhysicFunctions)
        return shot;
    const bool collectsImpacts = roles.isClient && static_cast<bool>(impactEffects);
    IPhysicFunctions& physics = *attacker.AttackPhysicFunctions;
    // A ray that starts inside a collider does not meet it, and the muzzle is inside a target pressed against the
    // shooter: the search starts back at the shooter's body, where only hit boxes count until the muzzle is passed.
    const float backOff = std::max(0.0f, glm::dot(pose.position - attacker.GetTransform().Position(), pose.direction));
    // The ray grows by as much as it starts back: with missileDistance 50 and backOff 0.8 it runs
    // 50.8 and still ends 50 past the muzzle.
    const int hitCount =
        physics.Raycast(pose.position - pose.direction * backOff, pose.direction, missileDistance + backOff,
                        AttackerRolesUtils::DamageEntityHitLayerMask(), TriggerInteraction::Collide);
    if (hitCount <= 0)
        return shot;

    const Engine::ObjectId attackerId = attacker.GetObjectId();
    // A trigger index without an entry gives null: the shot then applies no damage but still
    // reports, collects impacts and uses up pierce.
    const DamageMap* damages =
        triggerIndex < damageAmounts.amounts.size() ? &damageAmounts.amounts[triggerIndex] : nullptr;
    std::unordered_set<Engine::ObjectId> hitObjects;
    int32_t pierceRemaining = pierceThroughEntities;
    bool stopped = false;
    float stopDistance = std::numeric_limits<float>::lowest();
    // Hits are taken in index order, so they must come from near to far. With
    // pierceThroughEntities 1, the first counted hit lowers the allowance to 0 and the second
    // stops the shot.
    for (int i = 0; i < hitCount; ++i) {
        Engine::Ref<Engine::SceneObject> object = physics.GetRaycastObject(i);
        if (!object || object->GetComponent<IUnHittable>())
            continue;
        const Engine::Vec3 point = physics.GetRaycastPoint(i);
        Engine::Ref<DamageableHitBox> hitBox = object->GetComponent<DamageableHitBox>();
        Engine::Ref<DamageableEntity> hitEntity = hitBox ? hitBox->DamageableEntity() : nullptr;
        if (physics.GetRaycastDistance(i) < backOff && !(hitBox && hitEntity))
            continue;
        // Targets refused here or by the checks below are passed by, with no damage, impact or
        // pierce used.
        if (hitBox && hitEntity && !AttackerRolesUtils::IsOnSamePeer(attacker, *hitEntity))
            continue;
        if (hitBox && hitEntity) {
            const Engine::ObjectId objectId = hitEntity->GetObjectId();
            if (objectId == attackerId || !hitObjects.insert(objectId).second)
                continue;
            if (hitBox->CurrentHp() <= 0 || !hitBox->CanReceiveDamageFrom(instigator))
                continue;
            if (roles.AppliesDamage() && damages != nullptr) {
                hitBox->ReceiveDamage(attacker.GetTransform().Position(), instigator, *damages, weapon, skill,
                                      skillLevel, simulateSeed);
                ++shot.damagedOrReported;
            }
            if (roles.ReportsHits()) {
                hitData.HitTimestamp = DamageInfoExtensions::GetNetworkTime(attacker);
                hitData.HitObjectId = objectId;
                hitData.HitBoxIndex = hitBox->Index();
                hitData.HitOrigin = point;
                hitData.HitDestination.reset();
                attacker.CallCmdPerformHitRegValidation(hitData);
                ++shot.damagedOrReported;
            }
        } else if (AttackerRolesUtils::IsDamageableLayer(object->Layer())) {
            // On a damageable layer but without a usable hit box, an object neither blocks nor
            // uses up pierce. Objects on other layers count as obstacles.
            continue;
        }
        // Recorded before the pierce test, so the surface that stops the shot gets its effect too.
        if (collectsImpacts)
            shot.impacts.push_back({AttackerRolesUtils::ImpactTag(*object), point, physics.GetRaycastNormal(i)});
        if (pierceRemaining > 0) {
            --pierceRemaining;
            continue;
        }
        // Converts to a distance from the muzzle: 12.8 along the ray with backOff 0.8 gives 12. A
        // target met before the muzzle would come out negative and is held at 0.
        stopDistance = std::max(stopDistance, std::max(0.0f, physics.GetRaycastDistance(i) - backOff));
        stopped = true;
        break;
    }
    // A shot that pierced everything it met flies its full length.
    shot.tracerDistance = stopped ? stopDistance : missileDistance;
    return shot;
}

bool RaycastDamageInfo::IsHitValid(const HitValidateData& hitValidateData, const HitRegisterData& hitData,
                                   DamageableHitBox& hitBox)
{
    (void)hitBox;
    // An id without an entry passes. With pierceThroughEntities 1, a count of 1 passes and 2 is
    // refused.
    auto found = hitValidateData.HitsCount.find(hitData.GetHitId());
    if (found != hitValidateData.HitsCount.end() && found->second > pierceThroughEntities)
        return false;
    const uint32_t mask = AttackerRolesUtils::AttackObstacleLayerMask();
    // The extra slot lets the cast show that the limit is exceeded: with 0 allowed, one obstacle
    // fills the single slot and the hit is refused.
    const std::size_t capacity = static_cast<std::size_t>(pierceThroughEntities) + 1;
    if (raycast_damage_info_cpp::IsDimension2D()) {
        const Engine::Vec2 origin(hitData.Origin);
        Engine::Vec2 direction(hitData.Direction.ToVector3());
        const float length = glm::length(direction);
        direction = length > 0.00001f ? direction / length : Engine::Vec2(0.0f);
        std::vector<Engine::RaycastHit2D> hits(capacity);
        const int count = Engine::Physics2D::RaycastNonAlloc(
            origin, direction, hits, glm::distance(origin, Engine::Vec2(hitData.HitOrigin)), mask);
        return count <= pierceThroughEntities;
    }
    Engine::Vec3 direction = hitData.Direction.ToVector3();
    const float length = glm::length(direction);
    direction = length > 0.00001f ? direction / length : Engine::Vec3(0.0f);
    std::vector<Engine::RaycastHit> hits(capacity);
    // The cast ends at the reported hit point, so obstacles behind it do not count. Triggers are
    // ignored here, whereas CastShot collides with them.
    const int count = Engine::Physics::RaycastNonAlloc(hitData.Origin, direction, hits,
                                                       glm::distance(hitData.Origin, hitData.HitOrigin), mask,
                                                       TriggerInteraction::Ignore);
    return count <= pierceThroughEntities;
}

DESCRIBE(Korvane::RaycastDamageInfo, Korvane::BaseCustomDamageInfo,
         FIELDS(missileDistance, missileSpeed, pierceThroughEntities));

}  // namespace Korvane
