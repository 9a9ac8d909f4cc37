/*
 * Hurts what stands in an area in pulses, on the server only. Trigger callbacks from 3D and 2D
 * physics keep one hit box per entity in a map, `Update` pulses over a copy of it, and
 * `ApplyDamageTo` decides for each target whether the hit counts. `Setup` must run for each use to
 * store the damage, set the interval and schedule the end. The network manager hands out and takes
 * back the instances.
 */
#include "game/entities/combat/area_damage_entity.h"

#include "game/core/generic_utils.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/combat/damageable_entity.h"
#include "game/entities/combat/damageable_hit_box.h"
#include "game/entities/combat/missile_damage_entity.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_2d.h"
#include "engine/scene/scene_object.h"

#include <vector>

namespace Korvane {

// Cached after the first successful lookup, so later calls cost no component search.
Engine::Ref<Engine::NetworkIdentity> AreaDamageEntity::Identity()
{
    if (!_identity)
        _identity = GetComponent<Engine::NetworkIdentity>();
    return _identity;
}

void AreaDamageEntity::Setup(EntityInfo instigator, CharacterItem weapon, int32_t simulateSeed, uint8_t triggerIndex,
                             uint8_t spreadIndex, DamageMap damageAmounts, Engine::Ref<BaseSkill> skill,
                             int32_t skillLevel, HitRegisterData hitRegisterData, float areaDuration,
                             float applyDuration)
{
    BaseDamageEntity::Setup(std::move(instigator), std::move(weapon), simulateSeed, triggerIndex, spreadIndex,
                            std::move(damageAmounts), std::move(skill), skillLevel, std::move(hitRegisterData));
    // Starts the countdown to the area's end. The base overload is named in full because the
    // `PushBack()` defined here takes no delay.
    PoolDescriptor::PushBack(areaDuration);
    _applyDuration = applyDuration;
    // The interval counts from the set-up, so the first pulse comes one full `applyDuration`
    // later.
    _lastAppliedTime = MissileDamageEntityUtils::UnscaledNow();
}

void AreaDamageEntity::InitPrefab()
{
    BaseDamageEntity::InitPrefab();
    Engine::Ref<Engine::NetworkIdentity> identity = Identity();
    if (!identity) {
        Engine::Log::Warning("AreaDamageEntity",
                             "`{}` has no network identity; one is added with an asset id made from its name",
                             Owner().Name());
        identity = Engine::Ref<Engine::NetworkIdentity>(Owner().AddComponent<Engine::NetworkIdentity>());
        // The class name in front keeps the hashed text apart from that of a buff area whose
        // object has the same name.
        identity->hashAssetId = GenericUtils::GenerateHashId("AreaDamageEntity_" + Owner().Name());
        _identity = identity;
    }
    // Done for an existing identity as well as an added one, as the network layer pools these
    // instances and needs the size.
    identity->poolSize = PoolSize();
}

void AreaDamageEntity::Awake()
{
    BaseDamageEntity::Awake();
    // A networked instance is handed out by the network manager, not by the game's own pool.
    if (Engine::Ref<Engine::NetworkIdentity> identity = Identity())
        identity->onInstanceTaken.AddListener(*this, [this] { OnGetInstance(); });
}

void AreaDamageEntity::PushBack()
{
    // Clean-up comes first, so the map is empty and `onDestroy` has been raised before the network
    // takes the instance. Without an identity or a manager, only this part happens.
    OnPushBack();
    Engine::Ref<Engine::NetworkIdentity> identity = Identity();
    if (!identity)
        return;
    if (Engine::Ref<Engine::NetworkManager> manager = identity->Manager())
        manager->NetworkDestroy(*identity);
}

void AreaDamageEntity::OnPushBack()
{
    // Emptied because a pooled instance is used again, and its next use must not hit targets of
    // the last one.
    _receivingDamageHitBoxes.clear();
    onDestroy.Invoke();
    BaseDamageEntity::OnPushBack();
}

void AreaDamageEntity::Update()
{
    if (!IsServer())
        return;
    const float now = MissileDamageEntityUtils::UnscaledNow();
    // With an interval of 1 and a last pulse at 20.0, a frame at 20.9 returns and one at 21.2
    // pulses; the next is then due at 22.2. However late the frame, it gives one pulse. An
    // interval of 0 pulses on every update.
    if (now - _lastAppliedTime < _applyDuration)
        return;
    _lastAppliedTime = now;
    // A pulse may end an entity (and its hit boxes) while the map is walked.
    std::vector<Engine::Ref<DamageableHitBox>> inside;
    for (const auto& [id, hitBox] : _receivingDamageHitBoxes)
        inside.push_back(hitBox);
    // The references are tested as they are reached, since a hit earlier in the same pulse may
    // have ended a later target.
    for (const Engine::Ref<DamageableHitBox>& hitBox : inside)
        if (hitBox)
            ApplyDamageTo(hitBox.Get());
}

void AreaDamageEntity::TriggerEnter(Engine::SceneObject& other)
{
    Engine::Ref<DamageableHitBox> hitBox = other.GetComponent<DamageableHitBox>();
    if (!hitBox)
        return;
    // A hit box that leads to no entity is ignored, because the entity supplies the key.
    Engine::Ref<Korvane::DamageableEntity> entity = hitBox->DamageableEntity();
    if (!entity)
        return;
    // Keyed by the entity, not the hit box, so an entity with several boxes takes one hit per
    // pulse. If its head box enters before its body box, the head box is stored and receives the
    // damage.
    const Engine::ObjectId id = entity->GetObjectId();
    if (!_receivingDamageHitBoxes.contains(id))
        _receivingDamageHitBoxes.insert({id, hitBox});
}

void AreaDamageEntity::TriggerExit(Engine::SceneObject& other)
{
    Engine::Ref<IDamageableEntity> damageable = other.GetComponent<IDamageableEntity>();
    if (!damageable)
        return;
    Engine::Ref<BaseGameEntity> entity = damageable->Entity();
    if (entity)
        _receivingDamageHitBoxes.erase(entity->GetObjectId());
}

void AreaDamageEntity::ApplyDamageTo(DamageableHitBox* target)
{
    if (target == nullptr)
        return;
    Engine::Ref<Korvane::DamageableEntity> entity = target->DamageableEntity();
    // Checked on every pulse rather than on entry. An entity that is immune for a while stays in
    // the map and is hit again once the immunity ends, if it is still inside.
    if (!entity || entity->CurrentHp() <= 0 || entity->IsImmune() || entity->IsInSafeArea())
        return;
    if (entity->GetObjectId() == _instigator.ObjectId && !canApplyDamageToUser)
        return;
    // The ally rule covers characters only: an allied entity of another kind is still hit,
    // whatever the flag says.
    if (entity.As<BaseCharacterEntity>() && entity->IsAlly(_instigator) && !canApplyDamageToAllies)
        return;
    // The area's own position is passed as the origin of the hit, not the instigator's. The last
    // argument is drawn anew for each hit instead of reusing the seed given to `Setup`.
    target->ReceiveDamageWithoutConditionCheck(GetTransform().Position(), _instigator, _damageAmounts, _weapon, _skill,
                                               _skillLevel, Engine::Random::Range(0, 255));
}

void AreaDamageEntity::OnTriggerEnter(Engine::Collider& other)
{
    TriggerEnter(other.Owner());
}

void AreaDamageEntity::OnTriggerEnter2D(Engine::Collider2D& other)
{
    TriggerEnter(other.Owner());
}

void AreaDamageEntity::OnTriggerExit(Engine::Collider& other)
{
    TriggerExit(other.Owner());
}

void AreaDamageEntity::OnTriggerExit2D(Engine::Collider2D& other)
{
    TriggerExit(other.Owner());
}

void AreaDamageEntity::OnDestroy()
{
    BaseDamageEntity::OnDestroy();
    // Removed by owner, because the listener added in `Awake` captures `this` and would otherwise
    // be called on a destroyed object.
    if (_identity)
        _identity->onInstanceTaken.RemoveListeners(*this);
    _identity = nullptr;
    _receivingDamageHitBoxes.clear();
    onDestroy.RemoveAllListeners();
}

DESCRIBE(Korvane::AreaDamageEntity, Korvane::BaseDamageEntity,
         FIELDS(canApplyDamageToUser, canApplyDamageToAllies, onDestroy));

}  // namespace Korvane
