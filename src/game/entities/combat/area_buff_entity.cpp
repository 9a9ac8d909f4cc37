/*
 * Remembers which characters stand in an area and buffs them in pulses. Trigger callbacks from 3D
 * and 2D physics feed one shared map, and `Update` pulses over a copy of it. `Setup` has to run
 * for each use, as it sets the interval, starts its clock and schedules the end. Instances come
 * from and return to the network manager, which is why taking and ending one go through the
 * network identity.
 */
#include "game/entities/combat/area_buff_entity.h"

#include "game/core/generic_utils.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/combat/missile_damage_entity.h"
#include "game/models/effects/fx_collection.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_2d.h"
#include "engine/scene/scene_object.h"

#include <vector>

namespace Korvane {

// Looked up on first use and then kept; while none is found, each call looks again.
Engine::Ref<Engine::NetworkIdentity> AreaBuffEntity::Identity()
{
    if (!_identity)
        _identity = GetComponent<Engine::NetworkIdentity>();
    return _identity;
}

void AreaBuffEntity::Setup(EntityInfo buffApplier, Engine::Ref<BaseSkill> skill, int32_t skillLevel,
                           bool applyBuffToEveryone, float areaDuration, float applyDuration)
{
    BaseBuffEntity::Setup(std::move(buffApplier), std::move(skill), skillLevel, applyBuffToEveryone);
    // Schedules the end of the area. The qualifier is needed because this class's own `PushBack()`
    // hides the base overload that takes a delay.
    PoolDescriptor::PushBack(areaDuration);
    _applyDuration = applyDuration;
    _lastAppliedTime = MissileDamageEntityUtils::UnscaledNow();
}

void AreaBuffEntity::InitPrefab()
{
    FxCollection().InitPrefab();
    // The networking layer pools the instances, so the pool's own preparation does not run here.
    Engine::Ref<Engine::NetworkIdentity> identity = Identity();
    if (!identity) {
        Engine::Log::Warning("AreaBuffEntity",
                             "`{}` has no network identity; one is added with an asset id made from its name",
                             Owner().Name());
        identity = Engine::Ref<Engine::NetworkIdentity>(Owner().AddComponent<Engine::NetworkIdentity>());
        identity->hashAssetId = GenericUtils::GenerateHashId("AreaBuffEntity_" + Owner().Name());
        _identity = identity;
    }
    // Passes the pool size on to the layer that does the pooling.
    identity->poolSize = PoolSize();
}

void AreaBuffEntity::Awake()
{
    BaseBuffEntity::Awake();
    Owner().SetLayer(IgnoreRaycastLayer);
    // A networked instance is handed out by the network manager, not by the game's own pool.
    if (Engine::Ref<Engine::NetworkIdentity> identity = Identity())
        identity->onInstanceTaken.AddListener(*this, [this] { OnGetInstance(); });
}

void AreaBuffEntity::PushBack()
{
    // Runs before the network destroy, so listeners of `onDestroy` are told while the area still
    // exists, and also when there is no identity to destroy.
    OnPushBack();
    Engine::Ref<Engine::NetworkIdentity> identity = Identity();
    if (!identity)
        return;
    if (Engine::Ref<Engine::NetworkManager> manager = identity->Manager())
        manager->NetworkDestroy(*identity);
}

void AreaBuffEntity::OnPushBack()
{
    // The instance is reused, and characters left in the map would otherwise be buffed by its next
    // use.
    _receivingBuffCharacters.clear();
    onDestroy.Invoke();
}

void AreaBuffEntity::Update()
{
    const float now = MissileDamageEntityUtils::UnscaledNow();
    // With an interval of 0.5 and a last pulse at 10.0, a frame at 10.4 returns and one at 10.6
    // pulses. The clock then restarts from 10.6, so the next pulse is due at 11.1 and missed time
    // is not caught up.
    if (_applyDuration > now - _lastAppliedTime)
        return;
    _lastAppliedTime = now;
    // A buff may kill, respawn or end a character while the map is walked.
    std::vector<Engine::Ref<BaseCharacterEntity>> inside;
    inside.reserve(_receivingBuffCharacters.size());
    for (const auto& [id, character] : _receivingBuffCharacters)
        inside.push_back(character);
    for (const Engine::Ref<BaseCharacterEntity>& character : inside)
        if (character)
            ApplyBuffTo(character.Get());
}

void AreaBuffEntity::TriggerEnter(Engine::SceneObject& other)
{
    Engine::Ref<BaseCharacterEntity> character = other.GetComponent<BaseCharacterEntity>();
    if (!character)
        return;
    // Keyed by object id, so a second collider of the same character entering does not add it
    // twice.
    const Engine::ObjectId id = character->GetObjectId();
    if (!_receivingBuffCharacters.contains(id))
        _receivingBuffCharacters.insert({id, character});
}

void AreaBuffEntity::TriggerExit(Engine::SceneObject& other)
{
    Engine::Ref<BaseCharacterEntity> character = other.GetComponent<BaseCharacterEntity>();
    if (character)
        _receivingBuffCharacters.erase(character->GetObjectId());
}

void AreaBuffEntity::OnTriggerEnter(Engine::Collider& other)
{
    TriggerEnter(other.Owner());
}

void AreaBuffEntity::OnTriggerEnter2D(Engine::Collider2D& other)
{
    TriggerEnter(other.Owner());
}

void AreaBuffEntity::OnTriggerExit(Engine::Collider& other)
{
    TriggerExit(other.Owner());
}

void AreaBuffEntity::OnTriggerExit2D(Engine::Collider2D& other)
{
    TriggerExit(other.Owner());
}

void AreaBuffEntity::OnDestroy()
{
    BaseBuffEntity::OnDestroy();
    // Uses the field, not `Identity()`, to avoid a fresh lookup during destruction. The listener
    // captures `this`, so it must not outlive the object.
    if (_identity)
        _identity->onInstanceTaken.RemoveListeners(*this);
    _identity = nullptr;
    _receivingBuffCharacters.clear();
    onDestroy.RemoveAllListeners();
}

DESCRIBE(Korvane::AreaBuffEntity, Korvane::BaseBuffEntity, FIELDS(onDestroy));

}  // namespace Korvane
