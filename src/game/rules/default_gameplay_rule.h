/*
 * Holds the settings and declares the operations of the default rule for combat, recovery,
 * movement, rewards, death penalties and trade. Callers reach most of it through the
 * BaseGameplayRule overrides, while the extra virtual methods let a derived rule change a single
 * chance or wear amount. The functions in DefaultGameplayRuleMath take plain numbers, and the
 * class methods take the entities, items and stats those numbers come from. Damage travels as a
 * float through the combat methods until GetTotalDamage returns a whole number, the form in which
 * the damage-received handlers take it. The private members hold the sorted copy of the PK tiers.
 */
#pragma once

#include "engine/base/color.h"
#include "game/rules/base_gameplay_rule.h"

#include <cstdint>
#include <vector>

namespace Korvane {

// A forward declaration is enough, as the class is used here only by reference.
class IEquipmentItem;

/// One authored PK tier: from `minPkPoint` up, its name colour and what a death in it may cost.
struct PkData {
    // The lower bound of the tier. No upper bound is stored, so where a tier ends depends on the
    // next one in sorted order.
    std::int32_t minPkPoint = 0;
    Engine::Color nameColor = Engine::Color::White();
    // The losses come in pairs of lower and upper bound; the struct stores them as authored and
    // does not put them in order.
    float expDecreasePercentMin = 0;
    float expDecreasePercentMax = 0;
    std::int32_t softCurrencyDecreaseMin = 0;
    std::int32_t softCurrencyDecreaseMax = 0;
    std::int32_t itemDecreaseMin = 0;
    std::int32_t itemDecreaseMax = 0;
    // A default-made tier has zero for each number and a white name.
    float softCurrencyReductionRate = 0;
    float expReductionRate = 0;
};

/// The arithmetic of the stock rule, apart from the entities it reads, so that each number can be checked alone.
namespace DefaultGameplayRuleMath {
/// In [0.05, 0.95]; a zero accuracy or evasion counts as an even match, a zero level leaves levels out.
float HitChance(float accuracy, float evasion, std::int32_t attackerLevel, std::int32_t receiverLevel);
/// Damage of a fall of `distance` (0 below the minimum, where the caller does nothing). With a maximum not above
/// the minimum any fall that reaches the minimum deals max HP before absorption.
std::int32_t FallDamage(float distance, float minDistance, float maxDistance, std::int32_t maxHp, float absorbs);
/// The exp percentage lost on death after the guild's reduction; never below 0.
float ExpLostPercentage(float expLostPercentageWhenDeath, float guildDecreaseExpLostPercentage);
/// ceiling(amount × multiplier × rate) held within the 32-bit range.
std::int32_t ScaleReward(std::int32_t amount, float multiplier, float rate);
/// amount + ceiling(bonusPercentage × amount × 0.01), held within the 32-bit range.
std::int32_t AddGuildBonus(std::int32_t amount, float bonusPercentage);
/// The stats-rate step of an item at `durability` of `maxDurability` (1 when the item has no durability).
float EquipmentStatsRate(float durability, float maxDurability);
}  // namespace DefaultGameplayRuleMath

/// The stock gameplay rule, made by the game instance when none is authored; the title derives its own. Every
/// field is an authored setting. Stats come from the characters' caches; rolls use the process-wide random source
/// unless a seed is given. The PK tiers are sorted once, on the first read of SortedPkDatas: later edits of
/// `pkDatas` are not seen.
class DefaultGameplayRule : public BaseGameplayRule {
public:
    // Points per level are floats, so a fraction such as 0.5 can be authored, while the level
    // bounds below are whole numbers.
    float increaseStatPointEachLevel = 5;
    float increaseSkillPointEachLevel = 1;
    std::int32_t increaseStatPointsUntilReachedLevel = 0;
    std::int32_t increaseSkillPointsUntilReachedLevel = 0;
    // Held in percent, as ExpLostPercentage takes it: 2 means two hundredths of the exp, whereas
    // the rate fields write the same share as 0.02.
    float expLostPercentageWhenDeath = 2;
    // Recovery and use of stamina have equal defaults, so at these values a second of use takes a
    // second to win back.
    float staminaRecoveryPerSeconds = 5;
    float staminaDecreasePerSeconds = 5;
    // Speed settings are factors where 1 means no change: 0.05 leaves a twentieth of the speed,
    // and 1.5 adds half. Sprinting is the only one of them above 1 by default.
    float moveSpeedRateWhileOverweight = 0.05f;
    float moveSpeedRateWhileSprinting = 1.5f;
    float moveSpeedRateWhileWalking = 0.5f;
    float moveSpeedRateWhileCrouching = 0.35f;
    float moveSpeedRateWhileCrawling = 0.15f;
    float moveSpeedRateWhileSwimming = 0.5f;
    std::int32_t hungryWhenFoodLowerThan = 40;
    std::int32_t thirstyWhenWaterLowerThan = 40;
    // Food and water are amounts per second, not shares. At these values 100 food lasts 25 seconds
    // and 100 water lasts 50.
    float foodDecreasePerSeconds = 4;
    float waterDecreasePerSeconds = 2;
    // From here to the thirst settings the HP and MP values are rates, unlike the plain amounts of
    // stamina, food and water above; an amount such as 5 entered here would be a hundred times the
    // default.
    float hpRecoveryRatePerSeconds = 0.05f;
    float mpRecoveryRatePerSeconds = 0.05f;
    float hpDecreaseRatePerSecondsWhenHungry = 0.05f;
    float mpDecreaseRatePerSecondsWhenHungry = 0.05f;
    float hpDecreaseRatePerSecondsWhenThirsty = 0.05f;
    float mpDecreaseRatePerSecondsWhenThirsty = 0.05f;
    bool disableDurability = false;
    // The twelve wear settings form a table of four outcomes (normal, blocked, critical, miss) by
    // three kinds of gear. GetDecreaseDurabilityAmount hands back one row: for a block that is 0.5
    // weapon, 0.75 shield and 0.15 armor. At 0.5 a hit, 100 durability lasts 200 hits.
    float normalDecreaseWeaponDurability = 0.5f;
    float normalDecreaseShieldDurability = 0.5f;
    float normalDecreaseArmorDurability = 0.1f;
    float blockedDecreaseWeaponDurability = 0.5f;
    float blockedDecreaseShieldDurability = 0.75f;
    float blockedDecreaseArmorDurability = 0.15f;
    float criticalDecreaseWeaponDurability = 0.75f;
    float criticalDecreaseShieldDurability = 0.5f;
    float criticalDecreaseArmorDurability = 0.15f;
    // The miss row is zero, so by default a missed attack wears nothing.
    float missDecreaseWeaponDurability = 0;
    float missDecreaseShieldDurability = 0;
    float missDecreaseArmorDurability = 0;
    // HitChance stops at 0.95, so high accuracy alone cannot rule out a miss; this switch is the
    // setting for critical hits.
    bool alwaysHitWhenCriticalOccurs = true;
    // With these defaults a fall below 5 deals nothing. Keep the maximum above the minimum: at 5
    // and 5, a fall of exactly 5 already deals max HP before absorption.
    float fallDamageMinDistance = 5;
    float fallDamageMaxDistance = 20;
    bool recoverHpWhenLevelUp = false;
    bool recoverMpWhenLevelUp = false;
    bool recoverFoodWhenLevelUp = false;
    bool recoverWaterWhenLevelUp = false;
    bool recoverStaminaWhenLevelUp = false;
    // Scores are weights for one unit of a stat, so their ratios decide the balance: at 10 and 5,
    // one point of accuracy counts as much as two points of HP.
    float hpBattlePointScore = 5;
    float hpRecoveryBattlePointScore = 2;
    float hpLeechRateBattlePointScore = 3;
    float mpBattlePointScore = 5;
    float mpRecoveryBattlePointScore = 2;
    float mpLeechRateBattlePointScore = 3;
    float staminaBattlePointScore = 2;
    float staminaRecoveryBattlePointScore = 2;
    float staminaLeechRateBattlePointScore = 3;
    float foodBattlePointScore = 2;
    float waterBattlePointScore = 2;
    float accuracyBattlePointScore = 10;
    float evasionBattlePointScore = 10;
    float criRateBattlePointScore = 5;
    float criDmgRateBattlePointScore = 5;
    float blockRateBattlePointScore = 5;
    float blockDmgRateBattlePointScore = 5;
    float moveSpeedBattlePointScore = 10;
    float atkSpeedBattlePointScore = 10;
    // Both ends are 0, so the default range holds no value but 0 and no item is lost on death.
    std::int32_t itemDecreaseOnDeadMin = 0;
    std::int32_t itemDecreaseOnDeadMax = 0;
    std::int32_t monsterTitleColorChangeLevel = 5;
    // Opaque red for the high-level case and opaque cyan for the low-level one, given as red,
    // green, blue and alpha from 0 to 1.
    Engine::Color monsterHighLevelTitleColor{1, 0, 0, 1};
    Engine::Color monsterLowLevelTitleColor{0, 1, 1, 1};
    // A share of the price: 0.05 of 200 is 10.
    float taxByItemPriceRate = 0.05f;
    bool calculateTaxByStackedItems = false;
    std::int32_t minLevelToTurnPkOn = 10;
    // Counts in the same points as `minPkPoint`: at 10 a kill, a tier that begins at 30 is reached
    // with the third kill from zero.
    std::int32_t pkPointEachKills = 10;
    // In hours, so a comparison with a clock in seconds needs the conversion: 48 hours are 172,800
    // seconds.
    std::int32_t hoursBeforeTurnPkOff = 48;
    // May be authored in any order, since readers use the sorted copy: 50, 0, 10 is read as 0, 10,
    // 50. Fill it before the first call of SortedPkDatas.
    std::vector<PkData> pkDatas;

    /// `pkDatas` by `minPkPoint`, equal points in authored order.
    const std::vector<PkData>& SortedPkDatas();
    /// No punishment reads a PK tier: always false with `data` all zero.
    bool TryGetPkData(BasePlayerCharacterEntity& player, PkData& data);

    // Combat (default_gameplay_rule_combat.cpp).
    bool RandomAttackHitOccurs(Engine::Vec3 fromPosition, BaseCharacterEntity* attacker,
                               BaseCharacterEntity& damageReceiver, const DamageMap& damageAmounts,
                               const CharacterItem& weapon, const BaseSkill* skill, std::int32_t skillLevel,
                               std::int32_t randomSeed, bool& isCritical, bool& isBlocked) override;
    // `attacker` and `damageElement` are pointers and can be null, while the receiver is a
    // reference and must exist. An override has to handle damage that has no attacking character.
    float RandomAttackDamage(Engine::Vec3 fromPosition, BaseCharacterEntity* attacker,
                             BaseCharacterEntity& damageReceiver, const DamageElement* damageElement,
                             const MinMaxFloat& damageAmount, const CharacterItem& weapon, const BaseSkill* skill,
                             std::int32_t skillLevel, std::int32_t randomSeed) override;
    float GetDamageReducedByResistance(const DamageElementMap& damageReceiverResistances,
                                       const DamageElementMap& damageReceiverArmors, float damageAmount,
                                       const DamageElement* damageElement) override;
    // Takes the attacker by reference, unlike the roll and received-damage methods, so a caller
    // that holds a pointer must test it first. The block method has the same condition.
    float GetCriticalDamage(BaseCharacterEntity& attacker, BaseCharacterEntity& damageReceiver, float damage) override;
    float GetBlockDamage(BaseCharacterEntity& attacker, BaseCharacterEntity& damageReceiver, float damage) override;
    // The step from float to whole damage. Fractions are kept until here, so rounding earlier in a
    // derived rule would add up errors.
    std::int32_t GetTotalDamage(Engine::Vec3 fromPosition, const EntityInfo& instigator,
                                DamageableEntity& damageReceiver, float totalDamage, const CharacterItem& weapon,
                                const BaseSkill* skill, std::int32_t skillLevel) override;
    // The item without durability is the special case: its rate is 1, so it keeps its full stats
    // instead of counting as broken.
    float GetEquipmentStatsRate(const CharacterItem& characterItem) override;
    // `damage` is already final here; changing it affects nothing for the caller, as it is passed
    // by value.
    void OnCharacterReceivedDamage(BaseCharacterEntity* attacker, BaseCharacterEntity& damageReceiver,
                                   CombatAmountType combatAmountType, std::int32_t damage, const CharacterItem& weapon,
                                   const BaseSkill* skill, std::int32_t skillLevel, const CharacterBuff& buff,
                                   bool isDamageOverTime) override;
    void OnHarvestableReceivedDamage(BaseCharacterEntity* attacker, HarvestableEntity& damageReceiver,
                                     CombatAmountType combatAmountType, std::int32_t damage,
                                     const CharacterItem& weapon, const BaseSkill* skill, std::int32_t skillLevel,
                                     const CharacterBuff& buff, bool isDamageOverTime) override;
    // Needs the position kept from before the fall. The landing position would leave no distance
    // to measure.
    void ApplyFallDamage(BaseCharacterEntity& character, Engine::Vec3 lastGroundedPosition) override;

    // Recovery, movement, weight and placement (default_gameplay_rule_recovery.cpp).
    float GetRecoveryHpPerSeconds(BaseCharacterEntity& character) override;
    float GetRecoveryMpPerSeconds(BaseCharacterEntity& character) override;
    float GetRecoveryStaminaPerSeconds(BaseCharacterEntity& character) override;
    float GetDecreasingHpPerSeconds(BaseCharacterEntity& character) override;
    float GetDecreasingMpPerSeconds(BaseCharacterEntity& character) override;
    float GetDecreasingStaminaPerSeconds(BaseCharacterEntity& character) override;
    float GetDecreasingFoodPerSeconds(BaseCharacterEntity& character) override;
    float GetDecreasingWaterPerSeconds(BaseCharacterEntity& character) override;
    // The move speed queries take a BaseGameEntity where the recovery queries take a character, so
    // an override must allow for an entity that is not a character.
    float GetOverweightMoveSpeedRate(BaseGameEntity& gameEntity) override;
    float GetSprintMoveSpeedRate(BaseGameEntity& gameEntity) override;
    float GetWalkMoveSpeedRate(BaseGameEntity& gameEntity) override;
    float GetCrouchMoveSpeedRate(BaseGameEntity& gameEntity) override;
    float GetCrawlMoveSpeedRate(BaseGameEntity& gameEntity) override;
    float GetSwimMoveSpeedRate(BaseGameEntity& gameEntity) override;
    // Stats are passed in beside the character data, so the caller decides which stats the weight
    // and slot queries work with; both arguments are const.
    float GetTotalWeight(const ICharacterData& character, const CharacterStats& stats) override;
    float GetLimitWeight(const ICharacterData& character, const CharacterStats& stats) override;
    std::int32_t GetTotalSlot(const ICharacterData& character, const CharacterStats& stats) override;
    std::int32_t GetLimitSlot(const ICharacterData& character, const CharacterStats& stats) override;
    bool IsHungry(BaseCharacterEntity& character) override;
    bool IsThirsty(BaseCharacterEntity& character) override;
    void OnCharacterRespawn(ICharacterData& character) override;
    float GetRecoveryUpdateDuration() override;
    bool CanInteractEntity(BaseCharacterEntity& character, std::uint32_t objectId) override;
    Engine::Vec3 GetSummonPosition(BaseCharacterEntity& character) override;
    Engine::Quat GetSummonRotation(BaseCharacterEntity& character) override;

    // Rewards and punishments (default_gameplay_rule_rewards.cpp).
    bool RewardExp(BaseCharacterEntity& character, std::int32_t exp, float multiplier, RewardGivenType rewardGivenType,
                   std::int32_t giverLevel, std::int32_t sourceLevel, std::int32_t& rewardedExp) override;
    // The amount comes back through `rewardedSoftCurrency`, as multiplier and rates can make it
    // differ from `softCurrency`. Amounts here are 64-bit, unlike exp.
    void RewardSoftCurrency(BaseCharacterEntity& character, std::int64_t softCurrency, float multiplier,
                            RewardGivenType rewardGivenType, std::int32_t giverLevel, std::int32_t sourceLevel,
                            std::int64_t& rewardedSoftCurrency) override;
    // Returns nothing and has no output argument, so a caller cannot learn from this call what was
    // given.
    void RewardCurrencies(BaseCharacterEntity& character, const std::vector<CurrencyAmount>& currencies,
                          float multiplier, RewardGivenType rewardGivenType, std::int32_t giverLevel,
                          std::int32_t sourceLevel) override;
    // Results come back through the four reference arguments, and `attacker` may be null for a
    // death without a killer.
    void GetPlayerDeadPunishment(DeadPunishmentType type, BasePlayerCharacterEntity& player,
                                 BaseCharacterEntity* attacker, std::int32_t& decreaseExp,
                                 std::int64_t& decreaseSoftCurrency, std::int32_t& decreaseItems,
                                 std::int32_t& attackerPkPoint) override;
    std::string GetTurnPkOnWarningMessage() override;
    bool CanTurnPkOn(BasePlayerCharacterEntity& player) override;
    bool CanTurnPkOff(BasePlayerCharacterEntity& player) override;

    // Economy and display (default_gameplay_rule_economy.cpp).
    float GetBattlePointFromCharacterStats(const CharacterStats& stats) override;
    // The result is a bool apart from the colour because any colour, black or transparent
    // included, could be a real one.
    bool GetEntityNameColor(BaseGameEntity& entity, Engine::Color& color) override;
    std::int32_t GetDealingTax(const DealingCharacterItems& dealingItems) override;

    // Virtual, so a derived rule can replace one chance and keep the others. A replacement that
    // does not call HitChance is not held to its 0.05 to 0.95 range.
    virtual float GetHitChance(BaseCharacterEntity& attacker, BaseCharacterEntity& damageReceiver);
    virtual float GetCriticalChance(BaseCharacterEntity& attacker, BaseCharacterEntity& damageReceiver);
    virtual float GetBlockChance(BaseCharacterEntity& attacker, BaseCharacterEntity& damageReceiver);
    // Returns three amounts at once through references; an override should set each of them for
    // every outcome, misses included.
    virtual void GetDecreaseDurabilityAmount(CombatAmountType combatAmountType, float& decreaseWeaponDurability,
                                             float& decreaseShieldDurability, float& decreaseArmorDurability);

    void ApplyStatusEffectsWhenAttacking(const CharacterItem& characterItem, const IEquipmentItem& equipmentItem,
                                         const EntityInfo& attackerInfo, BaseCharacterEntity& attacker,
                                         BaseCharacterEntity& damageReceiver);
    // Same name as the overload above, but for a single socketed item known by its data id; the
    // weapon is passed along with it.
    void ApplyStatusEffectsWhenAttacking(const CharacterItem& weapon, std::int32_t socketItemDataId,
                                         const EntityInfo& attackerInfo, BaseCharacterEntity& attacker,
                                         BaseCharacterEntity& damageReceiver);
    // The info argument describes the receiver here, not the attacker as in the attacking
    // overloads. Attacker and receiver have the same type, so the compiler will not notice swapped
    // arguments.
    void ApplyStatusEffectsWhenAttacked(const CharacterItem& characterItem, const IEquipmentItem& equipmentItem,
                                        const EntityInfo& damageReceiverInfo, BaseCharacterEntity& attacker,
                                        BaseCharacterEntity& damageReceiver);
    void ApplyStatusEffectsWhenAttacked(std::int32_t socketItemDataId, const EntityInfo& damageReceiverInfo,
                                        BaseCharacterEntity& attacker, BaseCharacterEntity& damageReceiver);
    // The wear helpers are not virtual; a derived rule changes wear through the settings or
    // GetDecreaseDurabilityAmount.
    void DecreaseEquipWeaponsDurability(BaseCharacterEntity& entity, float decreaseDurability);
    void DecreaseEquipShieldsDurability(BaseCharacterEntity& entity, float decreaseDurability);
    void DecreaseEquipItemsDurability(BaseCharacterEntity& entity, float decreaseDurability);
    // The item passed in is const, so the worn item is the returned copy and the wear is lost if
    // the caller does not store it. `destroy` reports separately from the item.
    CharacterItem DecreaseDurability(BaseCharacterEntity& entity, const CharacterItem& characterItem,
                                     float decreaseDurability, bool& destroy);

private:
    std::vector<PkData> _sortedPkDatas;
    // A flag of its own is needed because an empty `_sortedPkDatas` cannot tell "not sorted yet"
    // from "no tiers authored".
    bool _pkDatasSorted = false;
};

/// Adds nothing: behaves exactly as the stock rule.
class SimpleGameplayRule : public DefaultGameplayRule {};

}  // namespace Korvane
