#pragma once

#include "game/entities/combat/base_damage_entity.h"

#include "engine/base/authored_event.h"
#include "engine/net/network_types.h"

#include "tsl/ordered_map.h"

namespace Engine {
class Collider;
class Collider2D;
class NetworkIdentity;
class SceneObject;
}  // namespace Engine

namespace Korvane {

/// A damaging area that the server spawns as a pooled network object at the aim point of an area skill. Each
/// entity inside counts once (the first of its hit boxes to enter stands for it; the first to leave removes it)
/// and is damaged every apply duration until the area's duration is over. Only the server applies damage.
class AreaDamageEntity : public BaseDamageEntity {
public:
    bool canApplyDamageToUser = false;
    bool canApplyDamageToAllies = false;
    Engine::AuthoredEvent<> onDestroy;

    Engine::Ref<Engine::NetworkIdentity> Identity();
    std::size_t ReceivingCount() const { return _receivingDamageHitBoxes.size(); }

    using BaseDamageEntity::Setup;
    virtual void Setup(EntityInfo instigator, CharacterItem weapon, int32_t simulateSeed, uint8_t triggerIndex,
                       uint8_t spreadIndex, DamageMap damageAmounts, Engine::Ref<BaseSkill> skill, int32_t skillLevel,
                       HitRegisterData hitRegisterData, float areaDuration, float applyDuration);
    virtual void TriggerEnter(Engine::SceneObject& other);
    virtual void TriggerExit(Engine::SceneObject& other);
    void ApplyDamageTo(DamageableHitBox* target) override;

    void InitPrefab() override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void OnTriggerExit2D(Engine::Collider2D& other) override;

protected:
    /// Ends the area: OnPushBack, then destroys it over the network.
    void PushBack() override;
    void OnPushBack() override;

private:
    Engine::Ref<Engine::NetworkIdentity> _identity;
    float _applyDuration = 0;
    float _lastAppliedTime = 0;
    tsl::ordered_map<Engine::ObjectId, Engine::Ref<DamageableHitBox>> _receivingDamageHitBoxes;
};

}  // namespace Korvane
