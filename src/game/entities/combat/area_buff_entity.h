#pragma once

#include "game/entities/combat/base_buff_entity.h"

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

/// A buffing area that the server spawns as a pooled network object at the aim point of an area buff skill. Every
/// character whose own object enters counts once, and every apply duration of unscaled time each one still there
/// gets the skill's buff, until the area's duration (game time) is over. The first pulse comes one apply duration
/// after the set-up, not at once.
class AreaBuffEntity : public BaseBuffEntity {
public:
    /// The layer that ray casts skip; the area keeps out of them.
    static constexpr int IgnoreRaycastLayer = 2;

    Engine::AuthoredEvent<> onDestroy;

    Engine::Ref<Engine::NetworkIdentity> Identity();
    std::size_t ReceivingCount() const { return _receivingBuffCharacters.size(); }

    using BaseBuffEntity::Setup;
    virtual void Setup(EntityInfo buffApplier, Engine::Ref<BaseSkill> skill, int32_t skillLevel,
                       bool applyBuffToEveryone, float areaDuration, float applyDuration);
    virtual void TriggerEnter(Engine::SceneObject& other);
    virtual void TriggerExit(Engine::SceneObject& other);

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
    /// Forgets who is inside and raises onDestroy; the effects keep playing until the instance is pooled.
    void OnPushBack() override;

private:
    Engine::Ref<Engine::NetworkIdentity> _identity;
    float _applyDuration = 0;
    float _lastAppliedTime = 0;
    tsl::ordered_map<Engine::ObjectId, Engine::Ref<BaseCharacterEntity>> _receivingBuffCharacters;
};

}  // namespace Korvane
