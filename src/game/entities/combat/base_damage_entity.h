#pragma once

#include "game/character/character_item.h"
#include "game/core/pool_descriptor.h"
#include "game/data/damage_element.h"
#include "game/data/game_data_helpers.h"
#include "game/entities/combat/hit_register_data.h"
#include "game/entities/entity_info.h"

#include "engine/base/ref.h"

#include <cstdint>
#include <memory>

namespace Engine {
class NetworkManager;
class Transform;
}  // namespace Engine

namespace Korvane {

class BaseGameEntity;
class BaseSkill;
class FxCollection;
class DamageableHitBox;
class GameInstance;

/// A pooled object that carries one launch's damage to its targets (missiles, projectiles, thrown bodies, areas).
/// It keeps a snapshot of the launcher, so it keeps working after the launcher has left; a launcher that is gone
/// counts as the server's own, so the server still applies its hits and nobody reports them.
class BaseDamageEntity : public PoolDescriptor {
public:
    BaseDamageEntity();
    ~BaseDamageEntity() override;

    Engine::Ref<GameInstance> CurrentGameInstance() const;
    /// The network manager that spawned this object, else the first one running.
    Engine::Ref<Engine::NetworkManager> CurrentGameManager() const;
    bool IsServer() const;
    bool IsClient() const;
    Engine::Ref<Engine::Transform> CacheTransform() const { return _cacheTransform; }
    /// The effects of this object and its children, gathered on first use.
    Korvane::FxCollection& FxCollection();

    const EntityInfo& Instigator() const { return _instigator; }
    const CharacterItem& Weapon() const { return _weapon; }
    int32_t SimulateSeed() const { return _simulateSeed; }
    uint8_t TriggerIndex() const { return _triggerIndex; }
    uint8_t SpreadIndex() const { return _spreadIndex; }
    const DamageMap& DamageAmounts() const { return _damageAmounts; }
    const HitRegisterData& HitData() const { return _hitRegisterData; }

    virtual void Setup(EntityInfo instigator, CharacterItem weapon, int32_t simulateSeed, uint8_t triggerIndex,
                       uint8_t spreadIndex, DamageMap damageAmounts, Engine::Ref<BaseSkill> skill, int32_t skillLevel,
                       HitRegisterData hitRegisterData);
    /// Damages the struck box here (server, launcher not remote-owned) or reports it (the launcher's owning client).
    virtual void ApplyDamageTo(DamageableHitBox* target);
    virtual void PlayFx();
    virtual void StopFx();

    void InitPrefab() override;
    void OnGetInstance() override;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

protected:
    void OnPushBack() override;

    EntityInfo _instigator;
    CharacterItem _weapon;
    int32_t _simulateSeed = 0;
    uint8_t _triggerIndex = 0;
    uint8_t _spreadIndex = 0;
    DamageMap _damageAmounts;
    Engine::Ref<BaseSkill> _skill;
    int32_t _skillLevel = 0;
    HitRegisterData _hitRegisterData;
    Engine::Ref<Engine::Transform> _cacheTransform;
    std::unique_ptr<Korvane::FxCollection> _fxCollection;
    bool _playFxOnEnable = false;
};

namespace BaseDamageEntityUtils {

/// The launcher's live entity, found on the damage entity's own network manager.
Engine::Ref<BaseGameEntity> FindInstigator(const BaseDamageEntity& self);
/// The network clock of the damage entity's manager, ms (0 without one).
int64_t NetworkTime(const BaseDamageEntity& self);

}  // namespace BaseDamageEntityUtils

}  // namespace Korvane
