/*
 * Resolves a melee attack in a single call: it gathers the colliders in a sphere, filters them
 * down to eligible entities and strikes those that remain. LaunchDamageEntity hands over to Swing,
 * which takes the pose and prepared hit data from the shared launch helper and leaves early on a
 * peer that has no part in the hits. The attacker's roles then decide what a strike does here:
 * apply damage, send a hit report, play an effect, or several of these. IsHitValid is the other
 * end of that report and limits a single-target swing to one hit per hit id.
 */
#include "game/entities/combat/melee_damage_info.h"
#include "game/models/effects/impact_effects.h"

#include "game/character/character_item.h"
#include "game/core/physic_functions.h"
#include "game/entities/activatable_entity.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/character/base_character_entity_search_inl.h"
#include "game/entities/combat/attacker_roles.h"
#include "game/entities/combat/damage_info_extensions.h"
#include "game/entities/combat/damageable_hit_box.h"
#include "game/entities/combat/hit_register_data.h"
#include "game/entities/combat/hit_validate_data.h"

#include "engine/base/describe.h"
#include "engine/base/rotation.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <glm/geometric.hpp>

#include <unordered_set>

namespace Korvane {

namespace melee_damage_info_cpp {

// Registration happens as a side effect of static initialisation; the bool exists just so that the
// lambda has something to initialise.
const bool registered = [] {
    DamageInfo::RegisterKind(DamageType::Melee, &MeleeDamageInfo::Make);
    return true;
}();

}  // namespace melee_damage_info_cpp

// Copies the swing settings out of the general asset. originOffsets is not among them, so a
// converted asset keeps the default of 1.
Engine::Ref<BaseCustomDamageInfo> MeleeDamageInfo::Make(const DamageInfo& source)
{
    Engine::Ref<MeleeDamageInfo> kind = Engine::DataAsset::Create<MeleeDamageInfo>(source.Name() + "_melee");
    kind->hitOnlySelectedTarget = source.hitOnlySelectedTarget;
    kind->hitDistance = source.hitDistance;
    kind->hitFov = source.hitFov;
    kind->impactEffects = source.impactEffects;
    return kind;
}

// Both hands share one transform, so the hand makes no difference to where a swing starts.
Engine::Ref<Engine::Transform> MeleeDamageInfo::GetDamageTransform(BaseCharacterEntity& attacker, bool isLeftHand)
{
    (void)isLeftHand;
    return attacker.meleeDamageTransform;
}

Engine::Task<> MeleeDamageInfo::LaunchDamageEntity(Engine::Ref<BaseCharacterEntity> attacker, bool isLeftHand,
                                                   CharacterItem weapon, int32_t simulateSeed, uint8_t triggerIndex,
                                                   uint8_t spreadIndex, Engine::Vec3 fireSpreadRange,
                                                   Engine::Ref<ActionDamageAmounts> damageAmounts,
                                                   Engine::Ref<BaseSkill> skill, int32_t skillLevel,
                                                   AimPosition aimPosition)
{
    // Without damage amounts the swing is skipped altogether, hit reports and effects included.
    // The strike count that Swing returns is dropped here.
    if (attacker && damageAmounts)
        Swing(*attacker, isLeftHand, weapon, simulateSeed, triggerIndex, spreadIndex, fireSpreadRange, *damageAmounts,
              skill, skillLevel, aimPosition);
    co_return;
}

int32_t MeleeDamageInfo::Swing(BaseCharacterEntity& attacker, bool isLeftHand, const CharacterItem& weapon,
                               int32_t simulateSeed, uint8_t triggerIndex, uint8_t spreadIndex,
                               Engine::Vec3 fireSpreadRange, const ActionDamageAmounts& damageAmounts,
                               const Engine::Ref<BaseSkill>& skill, int32_t skillLevel, const AimPosition& aimPosition)
{
    const AttackerRoles roles = AttackerRoles::Of(attacker);
    const EntityInfo instigator = attacker.GetInfo();
    const DamageLaunch launch = DamageInfoExtensions::GetDamageLaunch(
        *this, attacker, isLeftHand, simulateSeed, triggerIndex, spreadIndex, fireSpreadRange, aimPosition);
    const DamagePose& pose = launch.pose;
    // A zero return covers both a peer that does not search for hits and an attacker without
    // physics functions; the dereference below relies on this test.
    if (!roles.SearchesHits() || !attacker.AttackPhysicFunctions)
        return 0;
    // The centre is pulled back and the radius grows by the same amount, so the forward reach
    // stays hitDistance. With hitDistance 2 and originOffsets 1, a sphere of radius 3 sits 1
    // behind the damage position and ends 2 in front of it.
    const Engine::Vec3 centre = pose.position - pose.direction * originOffsets;
    IPhysicFunctions& physics = *attacker.AttackPhysicFunctions;
    const int count =
        physics.OverlapObjects(centre, hitDistance + originOffsets, AttackerRolesUtils::DamageEntityHitLayerMask(),
                               true, TriggerInteraction::Collide);
    if (count <= 0)
        return 0;
    // A trigger index beyond the list gives a null map: strikes are still counted, reported and
    // shown, but deal no damage.
    const DamageMap* damages =
        triggerIndex < damageAmounts.amounts.size() ? &damageAmounts.amounts[triggerIndex] : nullptr;
    Engine::Ref<DamageableEntity> selectedTarget;
    if (hitOnlySelectedTarget)
        attacker.TryGetTargetEntity(selectedTarget);

    int32_t struck = 0;
    // Used by both modes, from inside the loop and after it. It captures locals by reference, so
    // it must not outlive this call.
    auto strike = [&](DamageableHitBox& hitBox, DamageableEntity& entity) {
        ++struck;
        if (roles.AppliesDamage() && damages != nullptr)
            hitBox.ReceiveDamage(attacker.GetTransform().Position(), instigator, *damages, weapon, skill, skillLevel,
                                 simulateSeed);
        if (roles.ReportsHits()) {
            // Works on a copy, so one victim's object id, box index and origin never reach the
            // launch data or the next victim's report.
            HitRegisterData hitData = launch.hitData;
            hitData.HitTimestamp = DamageInfoExtensions::GetNetworkTime(attacker);
            hitData.HitObjectId = entity.GetObjectId();
            hitData.HitBoxIndex = hitBox.Index();
            hitData.HitOrigin = hitBox.GetTransform().Position();
            attacker.CallCmdPerformHitRegValidation(hitData);
        }
        if (roles.isClient && impactEffects)
            PlayMeleeImpactEffect(attacker, AttackerRolesUtils::ImpactTag(hitBox.Owner()), hitBox, centre);
    };

    const Engine::ObjectId attackerId = attacker.GetObjectId();
    // An entity may own several hit boxes inside the sphere; remembering its id keeps a swing from
    // striking it once per box.
    std::unordered_set<Engine::ObjectId> considered;
    Engine::Ref<DamageableHitBox> chosen;
    for (int i = 0; i < count; ++i) {
        Engine::Ref<Engine::SceneObject> object = physics.GetOverlapObject(i);
        if (!object || object->GetComponent<IUnHittable>())
            continue;
        Engine::Ref<DamageableHitBox> hitBox = object->GetComponent<DamageableHitBox>();
        if (!hitBox)
            continue;
        Engine::Ref<DamageableEntity> entity = hitBox->DamageableEntity();
        if (!entity || !AttackerRolesUtils::IsOnSamePeer(attacker, *entity))
            continue;
        const Engine::ObjectId objectId = entity->GetObjectId();
        // The id is entered before the health and angle tests, so the first box found for an
        // entity settles the matter and its later boxes are skipped, even if that first one was
        // refused.
        if (objectId == attackerId || !considered.insert(objectId).second)
            continue;
        if (hitBox->CurrentHp() <= 0 || !hitBox->CanReceiveDamageFrom(instigator))
            continue;
        const Engine::Vec3 entityPosition = entity->GetTransform().Position();
        // The sphere also reaches behind the attacker, up to 4 units back in the example above.
        // This half-space test from the damage position comes on top of the authored angle, which
        // is measured from the sphere centre further back; an entity between those two points
        // could pass the second test alone.
        if (!attacker.IsPositionInFov(pose.position, 180, entityPosition))
            continue;
        if (!attacker.IsPositionInFov(centre, hitFov, entityPosition))
            continue;
        // Each acceptable box replaces the previous choice until the selected target turns up and
        // ends the loop. If A, B and C are found and B is selected, B is struck; if none of them
        // is selected, C, the last one, is struck.
        if (hitOnlySelectedTarget) {
            chosen = hitBox;
            if (selectedTarget && selectedTarget->GetObjectId() == objectId)
                break;
            continue;
        }
        strike(*hitBox, *entity);
    }
    // The single strike waits until the loop is over, because a better candidate could still
    // appear before then.
    if (hitOnlySelectedTarget && chosen)
        if (Engine::Ref<DamageableEntity> entity = chosen->DamageableEntity())
            strike(*chosen, *entity);
    return struck;
}

Engine::Quat MeleeDamageInfo::ImpactRotation(Engine::Vec3 damagePosition, Engine::Vec3 effectPosition)
{
    // Height is dropped so the effect stays level. From (0, 5, 0) to (3, 9, 4) the difference
    // becomes (3, 0, 4), its length 5 and the direction (0.6, 0, 0.8). Points on one vertical line
    // give a zero vector instead of a division by zero.
    Engine::Vec3 direction(effectPosition.x - damagePosition.x, 0.0f, effectPosition.z - damagePosition.z);
    const float length = glm::length(direction);
    direction = length > 0.00001f ? direction / length : Engine::Vec3(0.0f);
    return Engine::Rotation::LookRotation(Engine::Vec3(0.0f, 1.0f, 0.0f), direction);
}

void MeleeDamageInfo::PlayMeleeImpactEffect(BaseCharacterEntity& attacker, const std::string& tag,
                                            DamageableHitBox& hitBox, Engine::Vec3 damagePosition)
{
    (void)attacker;
    // Swing has tested this already, but the method is public and can be called without that test.
    if (!impactEffects)
        return;
    const Engine::Vec3 position = hitBox.Bounds().center;
    impactEffects->PlayEffect(tag, position, ImpactRotation(damagePosition, position));
}

bool MeleeDamageInfo::IsHitValid(const HitValidateData& hitValidateData, const HitRegisterData& hitData,
                                 DamageableHitBox& hitBox)
{
    (void)hitBox;
    // A swing that may strike many victims has no limit here, since one hit id can rightly cover
    // several entities.
    if (!hitOnlySelectedTarget)
        return true;
    // No entry means no hit has been counted for this id yet. A count of 0 also passes and a count
    // of 1 refuses. The map is only read here, so the limit depends on the count being raised
    // elsewhere after an accepted hit.
    auto found = hitValidateData.HitsCount.find(hitData.GetHitId());
    return found == hitValidateData.HitsCount.end() || found->second < 1;
}

DESCRIBE(Korvane::MeleeDamageInfo, Korvane::BaseCustomDamageInfo,
         FIELDS(hitOnlySelectedTarget, hitDistance, originOffsets, hitFov));

}  // namespace Korvane
