#pragma once

#include "engine/assets/data_asset.h"
#include "engine/base/vector.h"
#include "game/data/game_data_helpers.h"
#include "game/entities/entity_forward.h"
#include "game/rules/gameplay_rule_types.h"
#include "game/rules/reward.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
struct Color;
}

namespace Korvane {

class ICharacterData;
class IPlayerCharacterData;
class BaseSkill;
class BaseItem;
class DamageElement;
class MonsterCharacter;
class Quest;
struct CharacterItem;
struct CharacterBuff;
struct CharacterStats;
struct CurrencyAmount;
struct ItemCraft;
struct ItemRefineLevel;
struct ItemRepairPrice;
struct MinMaxFloat;
struct NpcSellItem;
class SocialSystemSetting;

/// The replaceable rule of combat, recovery, rewards, punishments and prices, held by the game instance
/// (`gameplayRule`). The first group is left to a concrete rule; the currency group has the default price rules
/// and may be overridden. Operations that change state run on the server; the weight, slot, stats-rate and battle
/// point operations run wherever a character's cache is computed, clients included. Arguments marked nullable may be
/// null; an entity argument is only borrowed for the call. Callers run the matching check before a charge: charges
/// do not check again.
class BaseGameplayRule : public Engine::DataAsset {
public:
    /// Server-wide multipliers of kill and party-share rewards; the game instance sets both to 1 at start-up.
    float SoftCurrencyRate() const { return _softCurrencyRate; }
    void SetSoftCurrencyRate(float value) { _softCurrencyRate = value; }
    float ExpRate() const { return _expRate; }
    void SetExpRate(float value) { _expRate = value; }

    /// False ends the hit as a miss; on true the outs decide the critical and block steps. `attacker` is nullable.
    virtual bool RandomAttackHitOccurs(Engine::Vec3 fromPosition, BaseCharacterEntity* attacker,
                                       BaseCharacterEntity& damageReceiver, const DamageMap& damageAmounts,
                                       const CharacterItem& weapon, const BaseSkill* skill, std::int32_t skillLevel,
                                       std::int32_t randomSeed, bool& isCritical, bool& isBlocked) = 0;
    /// Damage of one element; callers sum it over the damage amounts.
    virtual float RandomAttackDamage(Engine::Vec3 fromPosition, BaseCharacterEntity* attacker,
                                     BaseCharacterEntity& damageReceiver, const DamageElement* damageElement,
                                     const MinMaxFloat& damageAmount, const CharacterItem& weapon,
                                     const BaseSkill* skill, std::int32_t skillLevel, std::int32_t randomSeed) = 0;
    /// Damage left after resistance and armour; `damageElement` is nullable.
    virtual float GetDamageReducedByResistance(const DamageElementMap& damageReceiverResistances,
                                               const DamageElementMap& damageReceiverArmors, float damageAmount,
                                               const DamageElement* damageElement) = 0;
    virtual float GetCriticalDamage(BaseCharacterEntity& attacker, BaseCharacterEntity& damageReceiver,
                                    float damage) = 0;
    virtual float GetBlockDamage(BaseCharacterEntity& attacker, BaseCharacterEntity& damageReceiver, float damage) = 0;
    /// HP to remove; a character treats a negative answer as 0.
    virtual std::int32_t GetTotalDamage(Engine::Vec3 fromPosition, const EntityInfo& instigator,
                                        DamageableEntity& damageReceiver, float totalDamage,
                                        const CharacterItem& weapon, const BaseSkill* skill,
                                        std::int32_t skillLevel) = 0;

    /// Per-second amounts that the recovery component reads every GetRecoveryUpdateDuration seconds.
    virtual float GetRecoveryHpPerSeconds(BaseCharacterEntity& character) = 0;
    virtual float GetRecoveryMpPerSeconds(BaseCharacterEntity& character) = 0;
    virtual float GetRecoveryStaminaPerSeconds(BaseCharacterEntity& character) = 0;
    virtual float GetDecreasingHpPerSeconds(BaseCharacterEntity& character) = 0;
    virtual float GetDecreasingMpPerSeconds(BaseCharacterEntity& character) = 0;
    virtual float GetDecreasingStaminaPerSeconds(BaseCharacterEntity& character) = 0;
    virtual float GetDecreasingFoodPerSeconds(BaseCharacterEntity& character) = 0;
    virtual float GetDecreasingWaterPerSeconds(BaseCharacterEntity& character) = 0;

    /// What dying costs; the caller applies the exp, currency and item outs, never the attacker's PK point.
    /// `attacker` is nullable. The exp lost is never negative, whatever the guild's reductions add up to.
    virtual void GetPlayerDeadPunishment(DeadPunishmentType type, BasePlayerCharacterEntity& player,
                                         BaseCharacterEntity* attacker, std::int32_t& decreaseExp,
                                         std::int64_t& decreaseSoftCurrency, std::int32_t& decreaseItems,
                                         std::int32_t& attackerPkPoint) = 0;

    virtual float GetOverweightMoveSpeedRate(BaseGameEntity& gameEntity) = 0;
    virtual float GetSprintMoveSpeedRate(BaseGameEntity& gameEntity) = 0;
    virtual float GetWalkMoveSpeedRate(BaseGameEntity& gameEntity) = 0;
    virtual float GetCrouchMoveSpeedRate(BaseGameEntity& gameEntity) = 0;
    virtual float GetCrawlMoveSpeedRate(BaseGameEntity& gameEntity) = 0;
    virtual float GetSwimMoveSpeedRate(BaseGameEntity& gameEntity) = 0;

    /// Read while the character's cache is computed: they must not ask for that cache again.
    virtual float GetTotalWeight(const ICharacterData& character, const CharacterStats& stats) = 0;
    virtual float GetLimitWeight(const ICharacterData& character, const CharacterStats& stats) = 0;
    virtual std::int32_t GetTotalSlot(const ICharacterData& character, const CharacterStats& stats) = 0;
    virtual std::int32_t GetLimitSlot(const ICharacterData& character, const CharacterStats& stats) = 0;

    virtual bool IsHungry(BaseCharacterEntity& character) = 0;
    virtual bool IsThirsty(BaseCharacterEntity& character) = 0;

    /// True when at least one level was gained. Sums and conversions saturate, never wrap.
    virtual bool RewardExp(BaseCharacterEntity& character, std::int32_t exp, float multiplier,
                           RewardGivenType rewardGivenType, std::int32_t giverLevel, std::int32_t sourceLevel,
                           std::int32_t& rewardedExp) = 0;
    virtual void RewardSoftCurrency(BaseCharacterEntity& character, std::int64_t softCurrency, float multiplier,
                                    RewardGivenType rewardGivenType, std::int32_t giverLevel, std::int32_t sourceLevel,
                                    std::int64_t& rewardedSoftCurrency) = 0;
    virtual void RewardCurrencies(BaseCharacterEntity& character, const std::vector<CurrencyAmount>& currencies,
                                  float multiplier, RewardGivenType rewardGivenType, std::int32_t giverLevel,
                                  std::int32_t sourceLevel) = 0;

    /// How much of an equipped item's bonuses count, in [0, 1].
    virtual float GetEquipmentStatsRate(const CharacterItem& characterItem) = 0;
    virtual void OnCharacterRespawn(ICharacterData& character) = 0;
    /// After HP was reduced. `attacker` is nullable.
    virtual void OnCharacterReceivedDamage(BaseCharacterEntity* attacker, BaseCharacterEntity& damageReceiver,
                                           CombatAmountType combatAmountType, std::int32_t damage,
                                           const CharacterItem& weapon, const BaseSkill* skill, std::int32_t skillLevel,
                                           const CharacterBuff& buff, bool isDamageOverTime) = 0;
    virtual void OnHarvestableReceivedDamage(BaseCharacterEntity* attacker, HarvestableEntity& damageReceiver,
                                             CombatAmountType combatAmountType, std::int32_t damage,
                                             const CharacterItem& weapon, const BaseSkill* skill,
                                             std::int32_t skillLevel, const CharacterBuff& buff,
                                             bool isDamageOverTime) = 0;
    virtual float GetRecoveryUpdateDuration() = 0;
    /// At the first grounded frame after a fall; with a maximum distance not above the minimum, a fall that
    /// reaches the minimum deals max HP before absorption.
    virtual void ApplyFallDamage(BaseCharacterEntity& character, Engine::Vec3 lastGroundedPosition) = 0;
    virtual bool CanInteractEntity(BaseCharacterEntity& character, std::uint32_t objectId) = 0;
    virtual Engine::Vec3 GetSummonPosition(BaseCharacterEntity& character) = 0;
    virtual Engine::Quat GetSummonRotation(BaseCharacterEntity& character) = 0;
    /// The cache adds it to the attribute, skill and weapon points and rounds the sum up.
    virtual float GetBattlePointFromCharacterStats(const CharacterStats& stats) = 0;
    virtual std::string GetTurnPkOnWarningMessage() = 0;
    virtual bool CanTurnPkOn(BasePlayerCharacterEntity& player) = 0;
    virtual bool CanTurnPkOff(BasePlayerCharacterEntity& player) = 0;
    /// True when `color` is to be used for the entity's name.
    virtual bool GetEntityNameColor(BaseGameEntity& entity, Engine::Color& color) = 0;
    /// An unregistered item adds nothing; a `maxStack` of 0 counts as 1.
    virtual std::int32_t GetDealingTax(const DealingCharacterItems& dealingItems) = 0;

    /// Unit price rounded up; the product with `amount` is taken in 64 bits.
    virtual bool CurrenciesEnoughToBuyItem(const IPlayerCharacterData& character, const NpcSellItem& sellItem,
                                           std::int32_t amount);
    /// Unit price rounded down (the check rounds up, by design); 64-bit product.
    virtual void DecreaseCurrenciesWhenBuyItem(IPlayerCharacterData& character, const NpcSellItem& sellItem,
                                               std::int32_t amount);
    /// The payment saturates instead of wrapping.
    virtual void IncreaseCurrenciesWhenSellItem(IPlayerCharacterData& character, const BaseItem& item,
                                                std::int32_t amount);
    virtual bool CurrenciesEnoughToRefineItem(const IPlayerCharacterData& character, const ItemRefineLevel& refineLevel,
                                              float decreaseRate);
    virtual void DecreaseCurrenciesWhenRefineItem(IPlayerCharacterData& character, const ItemRefineLevel& refineLevel,
                                                  float decreaseRate);
    /// Never negative, also for a decrease rate of 1 or more.
    virtual std::int32_t GetRefineItemRequireSoftCurrency(const IPlayerCharacterData& character,
                                                          const ItemRefineLevel& refineLevel, float decreaseRate);
    virtual bool CurrenciesEnoughToRepairItem(const IPlayerCharacterData& character,
                                              const ItemRepairPrice& repairPrice);
    virtual void DecreaseCurrenciesWhenRepairItem(IPlayerCharacterData& character, const ItemRepairPrice& repairPrice);
    virtual bool CurrenciesEnoughToCraftItem(const IPlayerCharacterData& character, const ItemCraft& itemCraft);
    virtual void DecreaseCurrenciesWhenCraftItem(IPlayerCharacterData& character, const ItemCraft& itemCraft);
    virtual bool CurrenciesEnoughToRemoveEnhancer(const IPlayerCharacterData& character);
    virtual void DecreaseCurrenciesWhenRemoveEnhancer(IPlayerCharacterData& character);
    virtual bool CurrenciesEnoughToCreateGuild(const IPlayerCharacterData& character,
                                               const SocialSystemSetting& setting);
    virtual void DecreaseCurrenciesWhenCreateGuild(IPlayerCharacterData& character, const SocialSystemSetting& setting);
    /// The monster data caches its random currency table on first use, hence the mutable reference.
    virtual Reward MakeMonsterReward(MonsterCharacter& monster, std::int32_t level);
    virtual Reward MakeQuestReward(const Quest& quest);
    /// 0 for an entry that is not equipment or lists no socket enhancer types.
    virtual std::int32_t GetItemMaxSocket(const IPlayerCharacterData& character, const CharacterItem& characterItem);
    virtual float GetSellPriceRate();
    virtual float GetBuyPriceRate();
    virtual std::int32_t GetItemSellPrice(const BaseItem& item);

private:
    float _softCurrencyRate = 1;
    float _expRate = 1;
};

}  // namespace Korvane
