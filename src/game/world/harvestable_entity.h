#pragma once

#include "game/assets/typed_asset_references.h"
#include "game/entities/combat/damageable_entity.h"

#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"

#include <cstdint>
#include <string>

namespace Korvane {

class Harvestable;
class HarvestableSpawnArea;

enum class HarvestableCollectType : int32_t { CollectToInventory = 0, DropToGround = 1 };

/// A resource node (tree, rock) that players hit to gather items. A hit's damage and yield come from the harvest
/// settings of the weapon or skill and from the node's Harvestable data, not from the attack's damage. At 0 HP the
/// node is removed after destroyDelay and comes back after a further destroyRespawnDelay: through its spawn area, or,
/// placed in the scene, by itself at its first position with full HP.
class HarvestableEntity : public DamageableEntity {
public:
    static constexpr std::string_view LogTag = "HarvestableEntity";

    HarvestableEntity();
    ~HarvestableEntity() override;

    // Authored on the template.
    int32_t maxHp = 100;
    Engine::Ref<Korvane::Harvestable> harvestable;
    HarvestableCollectType collectType = HarvestableCollectType::CollectToInventory;
    /// What a spawn area keeps clear around a new node.
    float colliderDetectionRadius = 2;
    float destroyDelay = 2;
    float destroyRespawnDelay = 5;
    Engine::Event<> onHarvestableDestroy;

    int32_t MaxHp() const override { return maxHp; }
    float ColliderDetectionRadius() const { return colliderDetectionRadius; }
    float DestroyDelay() const { return destroyDelay; }
    void SetDestroyDelay(float value) { destroyDelay = value; }
    float DestroyRespawnDelay() const { return destroyRespawnDelay; }
    void SetDestroyRespawnDelay(float value) { destroyRespawnDelay = value; }
    const Engine::Ref<HarvestableSpawnArea>& SpawnArea() const { return _spawnArea; }
    const AssetReferenceHarvestableEntity& SpawnRemotePrefab() const { return _spawnRemotePrefab; }
    int32_t SpawnLevel() const { return _spawnLevel; }
    Engine::Vec3 SpawnPosition() const { return _spawnPosition; }
    bool IsDestroyed() const { return _isDestroyed; }

    virtual void InitStats();
    virtual void SetSpawnArea(Engine::Ref<HarvestableSpawnArea> spawnArea,
                              const AssetReferenceHarvestableEntity& spawnRemotePrefab, int32_t spawnLevel,
                              Engine::Vec3 spawnPosition);
    void CallRpcOnHarvestableDestroy();
    /// Server, once: removal and the way back.
    virtual void DestroyAndRespawn();

    /// Any instigator may hit it.
    bool CanReceiveDamageFrom(const EntityInfo& instigator) const override { return true; }
    void ApplyReceiveDamage(HitBoxPosition position, Engine::Vec3 fromPosition, const EntityInfo& instigator,
                            DamageMap& damageAmounts, const CharacterItem& weapon, Engine::Ref<BaseSkill> skill,
                            int32_t skillLevel, int32_t randomSeed, CombatAmountType& combatAmountType,
                            int32_t& totalDamage) override;
    void ReceivedDamage(HitBoxPosition position, Engine::Vec3 fromPosition, const EntityInfo& instigator,
                        const DamageMap& damageAmounts, CombatAmountType combatAmountType, int32_t totalDamage,
                        const CharacterItem& weapon, Engine::Ref<BaseSkill> skill, int32_t skillLevel,
                        const CharacterBuff& buff, bool isDamageOverTime) override;

    std::string EntityTitle() const override;
    void OnSetup() override;
    void PrepareRelatesData() override;

protected:
    void EntityAwake() override;
    void Clean() override;
    virtual void RpcOnHarvestableDestroy();

private:
    Engine::Task<> RespawnRoutine(float delay);

    Engine::Ref<HarvestableSpawnArea> _spawnArea;
    AssetReferenceHarvestableEntity _spawnRemotePrefab;
    int32_t _spawnLevel = 0;
    Engine::Vec3 _spawnPosition{0.0f};
    bool _isDestroyed = false;
};

}  // namespace Korvane
