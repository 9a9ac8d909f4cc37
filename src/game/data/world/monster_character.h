#pragma once

#include "game/core/incremental_values.h"
#include "game/data/base_character.h"
#include "game/data/buff.h"
#include "game/data/items/item_drop.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Korvane {

class BaseSkill;
class DamageInfo;

enum class MonsterCharacteristic : std::uint8_t { Normal = 0, Aggressive = 1, Assist = 2, NoHarm = 3 };

/// A skill that a monster may pick: tried with `useRate`, and only at or below `useWhenHpRate` of its HP when
/// that is above 0.
struct MonsterSkill {
    Engine::Ref<BaseSkill> skill;
    std::int32_t level = 0;
    float useRate = 0;
    float useWhenHpRate = 0;
};

/// A monster kind: a character class with a default level, behaviour values, the skills it may use, its attack and
/// what it rewards on death. Validation repairs per-level increases that would push a value below its minimum at
/// level 1 (counting down from the default level).
class MonsterCharacter : public BaseCharacter {
public:
    std::int32_t defaultLevel = 1;
    MonsterCharacteristic characteristic = MonsterCharacteristic::Normal;
    std::uint16_t allyId = 0;
    float wanderMoveSpeed = 1;
    float visualRange = 5;
    float summonedVisualRange = 10;
    std::vector<MonsterSkill> skills;
    Korvane::Buff summonerBuff;
    bool isHeadshotInstantDeathProtected = false;
    /// How its attack hits (melee, missile, raycast, throwable or custom); a fresh description with no fields set
    /// unless authored.
    Engine::Ref<Korvane::DamageInfo> damageInfo;
    DamageIncremental damageAmount;
    float moveSpeedRateWhileAttacking = 0;
    IncrementalMinMaxInt randomExp;
    IncrementalMinMaxInt randomSoftCurrency;
    IncrementalFloat chanceToNotDropSoftCurrency;
    IncrementalFloat chanceToNotDropItem;
    std::vector<CurrencyRandomAmount> randomCurrencies;
    Korvane::ItemDropManager itemDropManager;
    std::int32_t dropTestRound = 100;
    bool btnProceedDropTest = false;  ///< Authoring button for the drop test.

    MonsterCharacter();
    ~MonsterCharacter() override;

    std::int32_t DefaultLevel() const { return defaultLevel; }
    MonsterCharacteristic Characteristic() const { return characteristic; }
    std::uint16_t AllyId() const { return allyId; }
    float WanderMoveSpeed() const { return wanderMoveSpeed; }
    float VisualRange() const { return visualRange; }
    float SummonedVisualRange() const { return summonedVisualRange; }
    const Korvane::Buff& SummonerBuff() const { return summonerBuff; }
    bool IsHeadshotInstantDeathProtected() const { return isHeadshotInstantDeathProtected; }
    const Engine::Ref<Korvane::DamageInfo>& DamageInfo() const { return damageInfo; }
    const DamageIncremental& DamageAmount() const { return damageAmount; }
    float MoveSpeedRateWhileAttacking() const { return moveSpeedRateWhileAttacking; }
    Korvane::ItemDropManager& ItemDropManager() { return itemDropManager; }

    /// Skill to level from `skills`, entries of one skill added up; built once.
    const SkillLevelMap& CacheSkillLevels() override;
    /// Entries with a currency and a maximum above 0, in authored order; built once.
    const std::vector<CurrencyRandomAmount>& CacheRandomCurrencies();

    virtual std::int32_t RandomExp(std::int32_t level) const;
    virtual std::int32_t RandomSoftCurrency(std::int32_t level) const;
    virtual float ChanceToNotDropSoftCurrency(std::int32_t level) const;
    /// 0 when a uniform value in [0, 1] is not above the no-drop chance.
    virtual std::int32_t RandomSoftCurrencyWithNotDropChance(std::int32_t level) const;
    virtual void RandomItems(const OnDropItemDelegate& onRandomItem, float rate);
    virtual float ChanceToNotDropItem(std::int32_t level) const;
    virtual void RandomItemsWithNotDropChance(std::int32_t level, const OnDropItemDelegate& onRandomItem, float rate);
    virtual std::vector<CurrencyAmount> RandomCurrencies();
    /// Picks a skill for a monster that may use skills now (`canUseSkill`) at `hpRate` of its HP, skipping those
    /// of `excludeSkills`; a successful pick reshuffles the order in which skills are tried next time.
    virtual bool RandomSkill(bool canUseSkill, float hpRate, Engine::Ref<BaseSkill>& skill, std::int32_t& level,
                             const std::vector<Engine::Ref<BaseSkill>>& excludeSkills = {});

    bool Validate() override;
    void PrepareRelatesData() override;
    /// Logs the item, experience and soft-currency draws of `dropTestRound` rounds.
    void ProceedDropTest();

private:
    bool ValidateIncreases();

    std::optional<std::vector<CurrencyRandomAmount>> _cacheRandomCurrencies;
    std::optional<SkillLevelMap> _cacheSkillLevels;
    std::vector<MonsterSkill> _randomSkillList;
};

}  // namespace Korvane
