/*
 * Provides a gameplay rule that can be instantiated without any game data, so the price code
 * inherited from the base class can be tested alone. The buy and sell rates are public fields that
 * a test sets and the matching getters pass on. The other overrides ignore their arguments and
 * either do nothing or return a value-initialised result, which is zero for numbers and false for
 * flags. They keep no state, so the two rates are all that sets one instance of this class apart
 * from another.
 */
#pragma once

#include "engine/base/color.h"
#include "game/character/character_item.h"
#include "game/rules/base_gameplay_rule.h"

namespace Korvane::Testing {

/// Only the price rules of the base class are under test; the rest of the interface answers nothing.
class PricesOnlyRule : public BaseGameplayRule {
public:
    // Read again on each getter call, so a test may change a rate between two price queries on the
    // same object. Nothing limits the range: zero or a negative rate is passed on as it is.
    float buyRate = 1;
    float sellRate = 1;

    float GetBuyPriceRate() override { return buyRate; }
    float GetSellPriceRate() override { return sellRate; }

    // Reports a miss and leaves isCritical and isBlocked unwritten, so a caller must initialise
    // both before reading them.
    bool RandomAttackHitOccurs(Engine::Vec3 fromPosition, BaseCharacterEntity* attacker,
                               BaseCharacterEntity& damageReceiver, const DamageMap& damageAmounts,
                               const CharacterItem& weapon, const BaseSkill* skill, std::int32_t skillLevel,
                               std::int32_t randomSeed, bool& isCritical, bool& isBlocked) override
    {
        return {};
    }
    // Empty braces value-initialise the return type, so this is 0 damage whatever amount is passed
    // in. The damage steps below likewise drop the incoming damage instead of handing it through.
    float RandomAttackDamage(Engine::Vec3 fromPosition, BaseCharacterEntity* attacker,
                             BaseCharacterEntity& damageReceiver, const DamageElement* damageElement,
                             const MinMaxFloat& damageAmount, const CharacterItem& weapon, const BaseSkill* skill,
                             std::int32_t skillLevel, std::int32_t randomSeed) override
    {
        return {};
    }
    float GetDamageReducedByResistance(const DamageElementMap& damageReceiverResistances,
                                       const DamageElementMap& damageReceiverArmors, float damageAmount,
                                       const DamageElement* damageElement) override
    {
        return {};
    }
    float GetCriticalDamage(BaseCharacterEntity& attacker, BaseCharacterEntity& damageReceiver, float damage) override
    {
        return {};
    }
    float GetBlockDamage(BaseCharacterEntity& attacker, BaseCharacterEntity& damageReceiver, float damage) override
    {
        return {};
    }
    // Returns 0 even for a positive totalDamage, so an attack worked out with this rule takes off
    // nothing.
    std::int32_t GetTotalDamage(Engine::Vec3 fromPosition, const EntityInfo& instigator,
                                DamageableEntity& damageReceiver, float totalDamage, const CharacterItem& weapon,
                                const BaseSkill* skill, std::int32_t skillLevel) override
    {
        return {};
    }
    float GetRecoveryHpPerSeconds(BaseCharacterEntity& character) override { return {}; }
    float GetRecoveryMpPerSeconds(BaseCharacterEntity& character) override { return {}; }
    float GetRecoveryStaminaPerSeconds(BaseCharacterEntity& character) override { return {}; }
    float GetDecreasingHpPerSeconds(BaseCharacterEntity& character) override { return {}; }
    float GetDecreasingMpPerSeconds(BaseCharacterEntity& character) override { return {}; }
    float GetDecreasingStaminaPerSeconds(BaseCharacterEntity& character) override { return {}; }
    float GetDecreasingFoodPerSeconds(BaseCharacterEntity& character) override { return {}; }
    float GetDecreasingWaterPerSeconds(BaseCharacterEntity& character) override { return {}; }
    // Leaves all four outputs as the caller set them. A variable that starts at -1 is still -1
    // afterwards, so the caller needs its own starting values.
    void GetPlayerDeadPunishment(DeadPunishmentType type, BasePlayerCharacterEntity& player,
                                 BaseCharacterEntity* attacker, std::int32_t& decreaseExp,
                                 std::int64_t& decreaseSoftCurrency, std::int32_t& decreaseItems,
                                 std::int32_t& attackerPkPoint) override
    {}
    // The movement rates from here to the swim rate are 0, not a neutral 1. Multiplying a speed of
    // 5 by one of them gives 0, so this rule does not suit tests that move an entity.
    float GetOverweightMoveSpeedRate(BaseGameEntity& gameEntity) override { return {}; }
    float GetSprintMoveSpeedRate(BaseGameEntity& gameEntity) override { return {}; }
    float GetWalkMoveSpeedRate(BaseGameEntity& gameEntity) override { return {}; }
    float GetCrouchMoveSpeedRate(BaseGameEntity& gameEntity) override { return {}; }
    float GetCrawlMoveSpeedRate(BaseGameEntity& gameEntity) override { return {}; }
    float GetSwimMoveSpeedRate(BaseGameEntity& gameEntity) override { return {}; }
    float GetTotalWeight(const ICharacterData& character, const CharacterStats& stats) override { return {}; }
    // The limit is 0 and so is the total weight, and the same goes for the slots below. A strict
    // "total greater than limit" check is false, while "greater or equal" is true.
    float GetLimitWeight(const ICharacterData& character, const CharacterStats& stats) override { return {}; }
    std::int32_t GetTotalSlot(const ICharacterData& character, const CharacterStats& stats) override { return {}; }
    std::int32_t GetLimitSlot(const ICharacterData& character, const CharacterStats& stats) override { return {}; }
    bool IsHungry(BaseCharacterEntity& character) override { return {}; }
    bool IsThirsty(BaseCharacterEntity& character) override { return {}; }
    // Returns false and does not touch rewardedExp, so the variable keeps whatever the caller put
    // in it.
    bool RewardExp(BaseCharacterEntity& character, std::int32_t exp, float multiplier, RewardGivenType rewardGivenType,
                   std::int32_t giverLevel, std::int32_t sourceLevel, std::int32_t& rewardedExp) override
    {
        return {};
    }
    // As with exp, the result parameter is not written. There is no return value either, so a
    // caller cannot tell that nothing was granted.
    void RewardSoftCurrency(BaseCharacterEntity& character, std::int64_t softCurrency, float multiplier,
                            RewardGivenType rewardGivenType, std::int32_t giverLevel, std::int32_t sourceLevel,
                            std::int64_t& rewardedSoftCurrency) override
    {}
    void RewardCurrencies(BaseCharacterEntity& character, const std::vector<CurrencyAmount>& currencies,
                          float multiplier, RewardGivenType rewardGivenType, std::int32_t giverLevel,
                          std::int32_t sourceLevel) override
    {}
    // A rate of 0, not 1: stats multiplied by it vanish, even for an undamaged item.
    float GetEquipmentStatsRate(const CharacterItem& characterItem) override { return {}; }
    void OnCharacterRespawn(ICharacterData& character) override {}
    void OnCharacterReceivedDamage(BaseCharacterEntity* attacker, BaseCharacterEntity& damageReceiver,
                                   CombatAmountType combatAmountType, std::int32_t damage, const CharacterItem& weapon,
                                   const BaseSkill* skill, std::int32_t skillLevel, const CharacterBuff& buff,
                                   bool isDamageOverTime) override
    {}
    void OnHarvestableReceivedDamage(BaseCharacterEntity* attacker, HarvestableEntity& damageReceiver,
                                     CombatAmountType combatAmountType, std::int32_t damage,
                                     const CharacterItem& weapon, const BaseSkill* skill, std::int32_t skillLevel,
                                     const CharacterBuff& buff, bool isDamageOverTime) override
    {}
    // An interval of 0. Code that waits for this duration would be due at once, and code that
    // divides by it needs a guard.
    float GetRecoveryUpdateDuration() override { return {}; }
    void ApplyFallDamage(BaseCharacterEntity& character, Engine::Vec3 lastGroundedPosition) override {}
    bool CanInteractEntity(BaseCharacterEntity& character, std::uint32_t objectId) override { return {}; }
    Engine::Vec3 GetSummonPosition(BaseCharacterEntity& character) override { return {}; }
    // The value is whatever empty braces give for the engine's quaternion type, so do not count on
    // it being a usable rotation.
    Engine::Quat GetSummonRotation(BaseCharacterEntity& character) override { return {}; }
    float GetBattlePointFromCharacterStats(const CharacterStats& stats) override { return {}; }
    std::string GetTurnPkOnWarningMessage() override { return {}; }
    // Switching PK is refused in both directions, and the player is sent no notice.
    bool CanTurnPkOn(BasePlayerCharacterEntity& player) override { return {}; }
    bool CanTurnPkOff(BasePlayerCharacterEntity& player) override { return {}; }
    // Returns false with color unwritten, so the caller should use the colour only after a true
    // result.
    bool GetEntityNameColor(BaseGameEntity& entity, Engine::Color& color) override { return {}; }
    std::int32_t GetDealingTax(const DealingCharacterItems& dealingItems) override { return {}; }
};

}  // namespace Korvane::Testing
