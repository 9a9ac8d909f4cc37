#pragma once

#include "game/character/character_summon.h"
#include "game/data/world/monster_character.h"
#include "game/entities/character/base_character_entity.h"

#include "tsl/ordered_map.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace Korvane {

class BaseMonsterActivityComponent;
class BasePlayerCharacterEntity;
class Faction;
struct Reward;
class MonsterCharacter;
class MonsterSpawnArea;
struct MonsterSpawnPrefabData;

struct ReceivedDamageRecord {
    float lastReceivedDamageTime = 0;  ///< Unscaled seconds.
    int32_t totalReceivedDamage = 0;
};

/// A monster in the world: its data, faction, summoner and spawn area, its server-side damage records and rewards.
/// It sends its state only while someone observes it.
class BaseMonsterCharacterEntity : public BaseCharacterEntity {
public:
    static constexpr float TELEPORT_TO_SUMMONER_DELAY = 5.0f;

    BaseMonsterCharacterEntity();
    ~BaseMonsterCharacterEntity() override;

    // Authored.
    Engine::Ref<MonsterCharacter> characterDatabase;
    bool isOverrideCharacteristic = false;
    MonsterCharacteristic overrideCharacteristic = MonsterCharacteristic::Normal;
    Engine::Ref<Korvane::Faction> faction;
    float destroyDelay = 2;
    float destroyRespawnDelay = 5;
    bool canTeleportToSummoner = true;

    /// Server: attackers in the order of their first hit.
    tsl::ordered_map<Engine::Ref<BaseCharacterEntity>, ReceivedDamageRecord> receivedDamageRecords;

    MonsterCharacteristic Characteristic() const;
    bool IsMonsterCharacter() const override { return true; }
    int32_t DataId() const override;
    void SetDataId(int32_t value) override {}
    int32_t FactionId() const override;
    void SetFactionId(int32_t value) override {}
    std::string EntityTitle() const override;
    bool IsSummoned() const { return SummonType() != Korvane::SummonType::None; }
    bool IsSummonedAndSummonerExisted() const;
    Engine::Ref<BaseCharacterEntity> Summoner() const;
    void SetSummoner(Engine::Ref<BaseCharacterEntity> value);
    Korvane::SummonType SummonType() const { return summonType.Value(); }
    void SetSummonType(Korvane::SummonType value) { summonType = value; }
    Engine::Ref<MonsterSpawnArea> SpawnArea() const { return _spawnArea; }
    const MonsterSpawnPrefabData* SpawnRemotePrefab() const;
    int32_t SpawnLevel() const { return _spawnLevel; }
    Engine::Vec3 SpawnPosition() const { return _spawnPosition; }

    // --- Core (base_monster_character_entity.cpp) ---
    void Summon(const Engine::Ref<BaseCharacterEntity>& summoner, Korvane::SummonType type, int32_t level);
    void UnSummon();
    virtual void SetSpawnArea(Engine::Ref<MonsterSpawnArea> spawnArea, const MonsterSpawnPrefabData& spawnPrefab,
                              int32_t spawnLevel, Engine::Vec3 spawnPosition);
    void SetAttackTarget(const Engine::Ref<DamageableEntity>& target);
    virtual void InitStats();
    EntityInfo GetInfo() const override;
    float GetMoveSpeed(Korvane::MovementState movementState,
                       Korvane::ExtraMovementState extraMovementState) const override;
    void PrepareRelatesData() override;
    void SendServerState(int64_t writeTimestamp) override;
    /// "Boss" with the data's string id for a monster whose data category is "boss"; else "Zombie" and empty.
    void GetQuestConditionType(std::string& conditionType, std::string& targetDataId) const;

    // --- Damage and rewards (base_monster_character_entity_rewards.cpp) ---
    void ReceivingDamage(HitBoxPosition position, Engine::Vec3 fromPosition, const EntityInfo& instigator,
                         const DamageMap& damageAmounts, const CharacterItem& weapon, Engine::Ref<BaseSkill> skill,
                         int32_t skillLevel) override;
    void ApplyReceiveDamage(HitBoxPosition position, Engine::Vec3 fromPosition, const EntityInfo& instigator,
                            DamageMap& damageAmounts, const CharacterItem& weapon, Engine::Ref<BaseSkill> skill,
                            int32_t skillLevel, int32_t randomSeed, CombatAmountType& combatAmountType,
                            int32_t& totalDamage) override;
    /// Damage over time is capped by the HP just before its tick.
    void ReceivedDamage(HitBoxPosition position, Engine::Vec3 fromPosition, const EntityInfo& instigator,
                        const DamageMap& damageAmounts, CombatAmountType combatAmountType, int32_t totalDamage,
                        const CharacterItem& weapon, Engine::Ref<BaseSkill> skill, int32_t skillLevel,
                        const CharacterBuff& buff, bool isDamageOverTime) override;
    void OnBuffHpDecrease(const EntityInfo& causer, int32_t amount) override;
    void Killed(const EntityInfo& lastAttacker) override;
    virtual Engine::Ref<BasePlayerCharacterEntity> FindLastAttackerPlayer(EntityInfo& lastAttacker);
    virtual void GivingRewardToKillers(const Engine::Ref<BasePlayerCharacterEntity>& lastPlayer, const Reward& reward,
                                       float& itemDropRate);
    virtual void GivingRewardToGuild(const Engine::Ref<BasePlayerCharacterEntity>& playerCharacterEntity,
                                     const Reward& reward, float rewardRate, float& shareGuildExpRate);
    /// The outputs say which parts of the reward a sharing party took over, even when nobody was in range.
    virtual void GivingRewardToParty(const Engine::Ref<BasePlayerCharacterEntity>& playerCharacterEntity,
                                     bool isLastAttacker, const Reward& reward, float rewardRate,
                                     float shareGuildExpRate, bool makeMostDamage, bool& givenRewardExp,
                                     bool& givenRewardSoftCurrency, bool& givenRewardCurrencies);
    bool ShouldShareExp(const BaseGameEntity& attacker, const BaseGameEntity& member) const;
    bool ShouldShareItem(const BaseGameEntity& attacker, const BaseGameEntity& member) const;
    void RecordRecivingDamage(const EntityInfo& instigator, int32_t damage);
    void OnRandomDropItem(const Engine::Ref<BaseItem>& item, int32_t level, int32_t amount);
    /// The items of the last kill's drop roll, emptied at the next kill.
    const std::vector<CharacterItem>& DroppingItems() const { return _droppingItems; }
    virtual void DestroyAndRespawn();
    /// A received-damage listener joined through the wake hook: reports a player's kill to the user web services.
    void OnReceivedDamage_KillMonster(HitBoxPosition position, Engine::Vec3 fromPosition,
                                      Engine::Ref<IGameEntity> attacker, CombatAmountType combatAmountType,
                                      int32_t totalDamage, const CharacterItem& weapon, Engine::Ref<BaseSkill> skill,
                                      int32_t skillLevel, const CharacterBuff& buff, bool isDamageOverTime);

    void OnSetup() override;
    void PrefetchBehaviour(int stage) const noexcept override;

protected:
    void EntityAwake() override;
    void EntityUpdate() override;
    void SetupNetElements() override;
    void Clean() override;

    Engine::SyncField<Engine::ObjectId> summonerObjectId{*this};
    Engine::SyncField<Korvane::SummonType> summonType{*this};

private:
    Engine::Task<> RespawnRoutine(float delay);
    Engine::Task<> ReportKill(Engine::Ref<BasePlayerCharacterEntity> player, bool isHeadshot);
    void DeliverDroppingItems();
    void DropGroundRewards(const Reward& reward);

    std::unordered_set<std::string> _looters;
    std::vector<CharacterItem> _droppingItems;
    bool _isDestroyed = false;
    float _lastTeleportToSummonerTime = 0;
    int32_t _beforeDamageReceivedHp = 0;
    mutable Engine::Ref<BaseCharacterEntity> _summoner;
    Engine::Ref<MonsterSpawnArea> _spawnArea;
    int32_t _spawnPrefabIndex = -1;
    int32_t _spawnLevel = 0;
    Engine::Vec3 _spawnPosition{0.0f};
    mutable std::string _entityTitleText;
    /// The behaviour on the object, found at the wake, only for the walk's fetches ahead of the update.
    Engine::Ref<BaseMonsterActivityComponent> _activity;
};

}  // namespace Korvane
