/*
 * Carries the data of one launch from Setup to ApplyDamageTo, where an accepted hit is either
 * applied on the server or sent as a report by the launcher's owner. The choice rests on lookups
 * repeated for each hit: the launcher's live entity, and the network manager, which may itself be
 * found through the launcher. Setup must therefore run before hits arrive. Effects start when the
 * pool hands out the instance, or at OnEnable if it is still inactive then, and stop when it is
 * pushed back.
 */
#include "game/entities/combat/base_damage_entity.h"

#include "game/data/skills/base_skill.h"
#include "game/entities/base_game_entity.h"
#include "game/entities/combat/damageable_entity.h"
#include "game/entities/combat/damageable_hit_box.h"
#include "game/instance/game_instance.h"
#include "game/models/effects/fx_collection.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"

namespace Korvane {

// Both are defined where FxCollection is a complete type, which the unique_ptr member needs for
// deletion.
BaseDamageEntity::BaseDamageEntity() = default;
BaseDamageEntity::~BaseDamageEntity() = default;

Engine::Ref<GameInstance> BaseDamageEntity::CurrentGameInstance() const
{
    return GameInstance::Singleton();
}

Engine::Ref<Engine::NetworkManager> BaseDamageEntity::CurrentGameManager() const
{
    if (Engine::Ref<Engine::NetworkIdentity> identity = GetComponent<Engine::NetworkIdentity>())
        if (Engine::Ref<Engine::NetworkManager> manager = identity->Manager())
            return manager;
    // An object whose own identity gives no manager takes its launcher's. A launcher that is found
    // settles the answer even if its manager is null; the scene search is left for when no
    // launcher is found.
    if (Engine::Ref<BaseGameEntity> instigator = BaseDamageEntityUtils::FindInstigator(*this))
        return instigator->Manager();
    std::vector<Engine::Ref<Engine::NetworkManager>> managers = Engine::FindObjectsOfType<Engine::NetworkManager>();
    return managers.empty() ? Engine::Ref<Engine::NetworkManager>() : managers.front();
}

bool BaseDamageEntity::IsServer() const
{
    Engine::Ref<Engine::NetworkManager> manager = CurrentGameManager();
    return manager && manager->IsServer();
}

bool BaseDamageEntity::IsClient() const
{
    Engine::Ref<Engine::NetworkManager> manager = CurrentGameManager();
    return manager && manager->IsClient();
}

void BaseDamageEntity::Setup(EntityInfo instigator, CharacterItem weapon, int32_t simulateSeed, uint8_t triggerIndex,
                             uint8_t spreadIndex, DamageMap damageAmounts, Engine::Ref<BaseSkill> skill,
                             int32_t skillLevel, HitRegisterData hitRegisterData)
{
    // Every launch value is replaced, so a reused pooled instance keeps nothing of its previous
    // launch.
    _instigator = std::move(instigator);
    _weapon = std::move(weapon);
    _simulateSeed = simulateSeed;
    _triggerIndex = triggerIndex;
    _spreadIndex = spreadIndex;
    _damageAmounts = std::move(damageAmounts);
    _skill = std::move(skill);
    _skillLevel = skillLevel;
    _hitRegisterData = std::move(hitRegisterData);
}

void BaseDamageEntity::ApplyDamageTo(DamageableHitBox* target)
{
    // These checks run before the roles are known, so a box at 0 hp or one that refuses this
    // instigator is neither damaged nor reported.
    if (target == nullptr || target->CurrentHp() <= 0 || !target->CanReceiveDamageFrom(_instigator))
        return;
    bool isOwnerClient = false;
    bool isRemoteOwned = false;
    if (Engine::Ref<BaseGameEntity> launcher = BaseDamageEntityUtils::FindInstigator(*this)) {
        isOwnerClient = launcher->IsOwnerClient();
        // The same rule as in AttackerRoles::Of; the two must agree on who applies a hit. On a
        // dedicated server, a player's launcher gives !false && !(true && false), which is true,
        // so the server leaves the hit to the owner's report. For a host's own player the second
        // part is !(true && true), so the result is false and the hit is applied here.
        isRemoteOwned = !launcher->IsOwnedByServer() && !(launcher->IsServer() && launcher->IsOwnerClient());
    }
    const Engine::Vec3 position = GetTransform().Position();
    if (IsServer() && !isRemoteOwned)
        target->ReceiveDamage(position, _instigator, _damageAmounts, _weapon, _skill, _skillLevel, _simulateSeed);
    if (isRemoteOwned && isOwnerClient) {
        // Looked up again because the first reference ended with its if block.
        Engine::Ref<BaseGameEntity> launcher = BaseDamageEntityUtils::FindInstigator(*this);
        Engine::Ref<DamageableEntity> entity = target->DamageableEntity();
        if (!launcher || !entity)
            return;
        // Only the fields of this hit are overwritten; the rest of the record stays as Setup
        // stored it. The object id names the struck entity, and the index tells which of its boxes
        // was hit.
        _hitRegisterData.HitTimestamp = BaseDamageEntityUtils::NetworkTime(*this);
        _hitRegisterData.HitObjectId = entity->GetObjectId();
        _hitRegisterData.HitBoxIndex = target->Index();
        _hitRegisterData.HitOrigin = position;
        _hitRegisterData.HitDestination = target->GetTransform().Position();
        launcher->CallCmdPerformHitRegValidation(_hitRegisterData);
    }
}

Korvane::FxCollection& BaseDamageEntity::FxCollection()
{
    if (!_fxCollection)
        _fxCollection = std::make_unique<Korvane::FxCollection>(Owner());
    return *_fxCollection;
}

void BaseDamageEntity::PlayFx()
{
    if (!Owner().ActiveInHierarchy()) {
        _playFxOnEnable = true;
        return;
    }
    _playFxOnEnable = false;
    FxCollection().Play();
}

void BaseDamageEntity::StopFx()
{
    FxCollection().Stop();
}

void BaseDamageEntity::InitPrefab()
{
    FxCollection().InitPrefab();
    PoolDescriptor::InitPrefab();
}

void BaseDamageEntity::OnGetInstance()
{
    PlayFx();
    PoolDescriptor::OnGetInstance();
}

void BaseDamageEntity::OnPushBack()
{
    StopFx();
    PoolDescriptor::OnPushBack();
}

void BaseDamageEntity::Awake()
{
    _cacheTransform = Engine::Ref<Engine::Transform>(GetTransform());
}

void BaseDamageEntity::OnEnable()
{
    // Only a play postponed while inactive starts here; a plain re-enable starts nothing.
    if (_playFxOnEnable)
        PlayFx();
}

void BaseDamageEntity::OnDestroy()
{
    _cacheTransform = nullptr;
    _damageAmounts = {};
    _skill = nullptr;
    _fxCollection.reset();
}

namespace BaseDamageEntityUtils {

// Empty when the launcher cannot be resolved, which callers must check. It must not use
// CurrentGameManager, which calls this function and would recurse.
Engine::Ref<BaseGameEntity> FindInstigator(const BaseDamageEntity& self)
{
    Engine::Ref<BaseGameEntity> entity;
    self.Instigator().TryGetEntity(entity);
    return entity;
}

int64_t NetworkTime(const BaseDamageEntity& self)
{
    Engine::Ref<Engine::NetworkManager> manager = self.CurrentGameManager();
    return manager ? manager->ServerTimestamp() : 0;
}

}  // namespace BaseDamageEntityUtils

DESCRIBE(Korvane::BaseDamageEntity, Korvane::PoolDescriptor);

}  // namespace Korvane
