#include "engine/base/color.h"
#include "game/character/character_item.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/data/currency.h"
#include "game/data/items/item_refine.h"
#include "game/data/world/npc_dialog.h"
#include "game/data/world/quest.h"
#include "game/rules/base_gameplay_rule.h"
#include "game/rules/social_system_setting.h"
#include "inventory_fixture.h"

#include <gtest/gtest.h>

#include <climits>

namespace Korvane::Testing {
namespace {

/// Only the price rules of the base class are under test; the rest of the interface answers nothing.
class PricesOnlyRule : public BaseGameplayRule {
public:
    float buyRate = 1;
    float sellRate = 1;

    float GetBuyPriceRate() override { return buyRate; }
    float GetSellPriceRate() override { return sellRate; }

    bool RandomAttackHitOccurs(Engine::Vec3 fromPosition, BaseCharacterEntity* attacker,
                               BaseCharacterEntity& damageReceiver, const DamageMap& damageAmounts,
                               const CharacterItem& weapon, const BaseSkill* skill, std::int32_t skillLevel,
                               std::int32_t randomSeed, bool& isCritical, bool& isBlocked) override
    {
        return {};
    }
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
    void GetPlayerDeadPunishment(DeadPunishmentType type, BasePlayerCharacterEntity& player,
                                 BaseCharacterEntity* attacker, std::int32_t& decreaseExp,
                                 std::int64_t& decreaseSoftCurrency, std::int32_t& decreaseItems,
                                 std::int32_t& attackerPkPoint) override
    {}
    float GetOverweightMoveSpeedRate(BaseGameEntity& gameEntity) override { return {}; }
    float GetSprintMoveSpeedRate(BaseGameEntity& gameEntity) override { return {}; }
    float GetWalkMoveSpeedRate(BaseGameEntity& gameEntity) override { return {}; }
    float GetCrouchMoveSpeedRate(BaseGameEntity& gameEntity) override { return {}; }
    float GetCrawlMoveSpeedRate(BaseGameEntity& gameEntity) override { return {}; }
    float GetSwimMoveSpeedRate(BaseGameEntity& gameEntity) override { return {}; }
    float GetTotalWeight(const ICharacterData& character, const CharacterStats& stats) override { return {}; }
    float GetLimitWeight(const ICharacterData& character, const CharacterStats& stats) override { return {}; }
    std::int32_t GetTotalSlot(const ICharacterData& character, const CharacterStats& stats) override { return {}; }
    std::int32_t GetLimitSlot(const ICharacterData& character, const CharacterStats& stats) override { return {}; }
    bool IsHungry(BaseCharacterEntity& character) override { return {}; }
    bool IsThirsty(BaseCharacterEntity& character) override { return {}; }
    bool RewardExp(BaseCharacterEntity& character, std::int32_t exp, float multiplier, RewardGivenType rewardGivenType,
                   std::int32_t giverLevel, std::int32_t sourceLevel, std::int32_t& rewardedExp) override
    {
        return {};
    }
    void RewardSoftCurrency(BaseCharacterEntity& character, std::int64_t softCurrency, float multiplier,
                            RewardGivenType rewardGivenType, std::int32_t giverLevel, std::int32_t sourceLevel,
                            std::int64_t& rewardedSoftCurrency) override
    {}
    void RewardCurrencies(BaseCharacterEntity& character, const std::vector<CurrencyAmount>& currencies,
                          float multiplier, RewardGivenType rewardGivenType, std::int32_t giverLevel,
                          std::int32_t sourceLevel) override
    {}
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
    float GetRecoveryUpdateDuration() override { return {}; }
    void ApplyFallDamage(BaseCharacterEntity& character, Engine::Vec3 lastGroundedPosition) override {}
    bool CanInteractEntity(BaseCharacterEntity& character, std::uint32_t objectId) override { return {}; }
    Engine::Vec3 GetSummonPosition(BaseCharacterEntity& character) override { return {}; }
    Engine::Quat GetSummonRotation(BaseCharacterEntity& character) override { return {}; }
    float GetBattlePointFromCharacterStats(const CharacterStats& stats) override { return {}; }
    std::string GetTurnPkOnWarningMessage() override { return {}; }
    bool CanTurnPkOn(BasePlayerCharacterEntity& player) override { return {}; }
    bool CanTurnPkOff(BasePlayerCharacterEntity& player) override { return {}; }
    bool GetEntityNameColor(BaseGameEntity& entity, Engine::Color& color) override { return {}; }
    std::int32_t GetDealingTax(const DealingCharacterItems& dealingItems) override { return {}; }
};

class GameplayRulePricesTest : public InventoryTest {
protected:
    void SetUp() override
    {
        InventoryTest::SetUp();
        rule = Make<PricesOnlyRule>("prices_rule");
        instance->gameplayRule = rule;
        gem = Make<Currency>("gem");
    }

    std::int64_t Gold() const { return PlayerCharacterDataExtensions::GetCharacterSoftCurrency(*character); }
    void SetGold(std::int64_t value)
    {
        PlayerCharacterDataExtensions::ChangeCharacterSoftCurrency(*character, value - Gold());
    }

    Engine::Ref<PricesOnlyRule> rule;
    Engine::Ref<Currency> gem;
};

TEST_F(GameplayRulePricesTest, BuyingChecksTheCeilingChargesTheFloorAndNeverWrapsTheProduct)
{
    rule->buyRate = 1.5f;
    NpcSellItem offer{scrap, 1, 1, 3, {}};
    // 1.5 x 3: the check demands 5 a unit, the charge takes 4.
    SetGold(10);
    EXPECT_TRUE(rule->CurrenciesEnoughToBuyItem(*character, offer, 2));
    SetGold(9);
    EXPECT_FALSE(rule->CurrenciesEnoughToBuyItem(*character, offer, 2));
    SetGold(10);
    rule->DecreaseCurrenciesWhenBuyItem(*character, offer, 2);
    EXPECT_EQ(Gold(), 2);

    // 1431655766 x 3 is 2 in 32 bits.
    rule->buyRate = 1;
    SetGold(1000);
    EXPECT_FALSE(rule->CurrenciesEnoughToBuyItem(*character, offer, 1431655766));
    rule->DecreaseCurrenciesWhenBuyItem(*character, offer, 1431655766);
    EXPECT_EQ(Gold(), 1000 - std::int64_t{1431655766} * 3);

    // A listed price in a currency the character does not hold refuses the purchase.
    NpcSellItem gemOffer{scrap, 1, 1, 0, {CurrencyAmount{gem, 2}}};
    SetGold(0);
    EXPECT_FALSE(rule->CurrenciesEnoughToBuyItem(*character, gemOffer, 3));
}

TEST_F(GameplayRulePricesTest, SellingPaysTheFloorOfRateTimesPriceAndSaturates)
{
    scrap->sellPrice = 7;
    SetGold(0);
    rule->IncreaseCurrenciesWhenSellItem(*character, *scrap, 10);
    EXPECT_EQ(Gold(), 70);
    rule->sellRate = 0.5f;
    rule->IncreaseCurrenciesWhenSellItem(*character, *scrap, 3);
    EXPECT_EQ(Gold(), 80);  // floor(0.5 x 7 x 3) = 10

    rule->sellRate = 1;
    scrap->sellPrice = INT32_MAX;
    SetGold(INT64_MAX - 10);
    rule->IncreaseCurrenciesWhenSellItem(*character, *scrap, INT32_MAX);
    EXPECT_EQ(Gold(), INT64_MAX);
}

TEST_F(GameplayRulePricesTest, RefineRepairRemovalAndGuildPricesCheckSoftCurrencyThenTheListedOnes)
{
    ItemRefineLevel level;
    level.requireSoftCurrency = 100;
    struct Row {
        float rate;
        std::int32_t price;
    };
    for (const Row row : {Row{0, 100}, Row{0.25f, 75}, Row{0.333f, 67}, Row{1, 0}, Row{1.5f, 0}})
        EXPECT_EQ(rule->GetRefineItemRequireSoftCurrency(*character, level, row.rate), row.price) << row.rate;

    SetGold(74);
    EXPECT_FALSE(rule->CurrenciesEnoughToRefineItem(*character, level, 0.25f));
    SetGold(75);
    EXPECT_TRUE(rule->CurrenciesEnoughToRefineItem(*character, level, 0.25f));
    rule->DecreaseCurrenciesWhenRefineItem(*character, level, 0.25f);
    EXPECT_EQ(Gold(), 0);
    // A discount of 1 or more costs no soft currency, but the listed currencies still count.
    EXPECT_TRUE(rule->CurrenciesEnoughToRefineItem(*character, level, 1.5f));
    level.requireCurrencies = {CurrencyAmount{gem, 1}};
    EXPECT_FALSE(rule->CurrenciesEnoughToRefineItem(*character, level, 1.5f));

    ItemRepairPrice repair(1, {}, {}, 30);
    SetGold(29);
    EXPECT_FALSE(rule->CurrenciesEnoughToRepairItem(*character, repair));
    SetGold(30);
    EXPECT_TRUE(rule->CurrenciesEnoughToRepairItem(*character, repair));
    rule->DecreaseCurrenciesWhenRepairItem(*character, repair);
    EXPECT_EQ(Gold(), 0);

    instance->enhancerRemoval.requireSoftCurrency = 12;
    EXPECT_FALSE(rule->CurrenciesEnoughToRemoveEnhancer(*character));
    SetGold(12);
    EXPECT_TRUE(rule->CurrenciesEnoughToRemoveEnhancer(*character));
    rule->DecreaseCurrenciesWhenRemoveEnhancer(*character);
    EXPECT_EQ(Gold(), 0);

    auto setting = Make<SocialSystemSetting>("social");
    setting->createGuildRequiredSoftCurrency = 1000;
    SetGold(1000);
    EXPECT_TRUE(rule->CurrenciesEnoughToCreateGuild(*character, *setting));  // no hard currency asked: any balance
    setting->createGuildRequiredHardCurrency = 5;
    UserCurrencies account = character->UserCurrencies();
    account.hardCurrency = 4;
    character->SetUserCurrencies(account);
    EXPECT_FALSE(rule->CurrenciesEnoughToCreateGuild(*character, *setting));
    account.hardCurrency = 5;
    character->SetUserCurrencies(account);
    EXPECT_TRUE(rule->CurrenciesEnoughToCreateGuild(*character, *setting));
    rule->DecreaseCurrenciesWhenCreateGuild(*character, *setting);
    EXPECT_EQ(Gold(), 0);
}

TEST_F(GameplayRulePricesTest, SocketsRewardsAndRates)
{
    EXPECT_EQ(rule->GetItemMaxSocket(*character, CharacterItem::Create(*scrap, 1, 1)), 0);
    EXPECT_EQ(rule->GetItemMaxSocket(*character, CharacterItem::Create(*helmet)), 0);
    helmet->availableSocketEnhancerTypes = {SocketEnhancerType::Type1, SocketEnhancerType::Type3};
    EXPECT_EQ(rule->GetItemMaxSocket(*character, CharacterItem::Create(*helmet)), 2);

    auto quest = Make<Quest>("quest");
    quest->rewardExp = 10;
    quest->rewardSoftCurrency = 20;
    quest->rewardCurrencies = {CurrencyAmount{gem, 3}};
    const Reward reward = rule->MakeQuestReward(*quest);
    EXPECT_EQ(reward.exp, 10);
    EXPECT_EQ(reward.softCurrency, 20);
    ASSERT_EQ(reward.currencies.size(), 1u);
    EXPECT_EQ(reward.currencies[0].amount, 3);

    scrap->sellPrice = 9;
    EXPECT_EQ(rule->GetItemSellPrice(*scrap), 9);
    EXPECT_EQ(rule->BaseGameplayRule::GetBuyPriceRate(), 1);
    EXPECT_EQ(rule->BaseGameplayRule::GetSellPriceRate(), 1);
}

}  // namespace
}  // namespace Korvane::Testing
