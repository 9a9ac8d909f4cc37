/*
 * Checks what purchases, sales, refining, repairs, enhancer removal and guild creation cost or
 * pay, by watching a character's soft currency. The usual pattern is to set the balance just below
 * a price and expect a refusal, set it to the exact price and expect consent, then charge and read
 * the balance again. The steps share one character and one rule, so each balance and rate carries
 * over until a later line changes it.
 */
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
#include "prices_only_rule.h"

#include <gtest/gtest.h>

#include <climits>

namespace Korvane::Testing {
namespace {

class GameplayRulePricesTest : public InventoryTest {
protected:
    void SetUp() override
    {
        InventoryTest::SetUp();
        rule = Make<PricesOnlyRule>("prices_rule");
        // The rule is also installed as the game's active one, so code that looks it up through
        // the instance gets the same rates as the direct calls here.
        instance->gameplayRule = rule;
        gem = Make<Currency>("gem");
    }

    std::int64_t Gold() const { return PlayerCharacterDataExtensions::GetCharacterSoftCurrency(*character); }
    void SetGold(std::int64_t value)
    {
        // The balance is moved by the difference to the wanted value: going from 10 to 9 applies a
        // change of -1.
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
    // Two units at the floor of 4.5 cost 8 of the 10 gold, which leaves 2.
    rule->DecreaseCurrenciesWhenBuyItem(*character, offer, 2);
    EXPECT_EQ(Gold(), 2);

    // 1431655766 x 3 is 2 in 32 bits.
    rule->buyRate = 1;
    SetGold(1000);
    EXPECT_FALSE(rule->CurrenciesEnoughToBuyItem(*character, offer, 1431655766));
    // The charge does not look at the balance itself: it takes the full 4294967298 and leaves the
    // character far below zero. Callers have to ask CurrenciesEnoughToBuyItem first.
    rule->DecreaseCurrenciesWhenBuyItem(*character, offer, 1431655766);
    EXPECT_EQ(Gold(), 1000 - std::int64_t{1431655766} * 3);

    // A listed price in a currency the character does not hold refuses the purchase.
    NpcSellItem gemOffer{scrap, 1, 1, 0, {CurrencyAmount{gem, 2}}};
    // The offer has no soft price, so an empty purse is no obstacle and the 2 × 3 missing gems
    // alone decide.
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
    scrap->sellPrice = 1;
    rule->sellRate = 0.9f;
    rule->IncreaseCurrenciesWhenSellItem(*character, *scrap, 10);
    EXPECT_EQ(Gold(), 89);  // 0.9 x 1 x 10 in single precision is 9; a double product of 0.9f would pay 8

    rule->sellRate = 1;
    scrap->sellPrice = INT32_MAX;
    // The product of the two 32-bit maxima, about 4.6 × 10^18, still fits 64 bits. Adding it to a
    // balance only 10 short of the limit would not, so the balance must stop at the limit.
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
    // The rate is a discount: 100 × (1 - 0.333) is 66.7 and becomes 67. Rates of 1 and above give
    // 0, so a discount cannot turn into a payment to the player.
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
    // The soft price is still 0 here, so the refusal comes from the one gem the character does not
    // hold.
    level.requireCurrencies = {CurrencyAmount{gem, 1}};
    EXPECT_FALSE(rule->CurrenciesEnoughToRefineItem(*character, level, 1.5f));

    // The last argument, 30, is the soft currency price; the empty lists ask for nothing else.
    ItemRepairPrice repair(1, {}, {}, 30);
    SetGold(29);
    EXPECT_FALSE(rule->CurrenciesEnoughToRepairItem(*character, repair));
    SetGold(30);
    EXPECT_TRUE(rule->CurrenciesEnoughToRepairItem(*character, repair));
    rule->DecreaseCurrenciesWhenRepairItem(*character, repair);
    EXPECT_EQ(Gold(), 0);

    // This price is read from the game instance, not passed in or kept on the rule. The balance is
    // 0 after the repair, so the first check refuses.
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
    // UserCurrencies is edited as a local copy, so each change of hardCurrency counts only once it
    // is set back on the character.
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
    // The count is the number of listed types, not the highest one: Type1 and Type3 make 2
    // sockets. The list belongs to the helmet item, so an entry created from it afterwards sees
    // the change.
    helmet->availableSocketEnhancerTypes = {SocketEnhancerType::Type1, SocketEnhancerType::Type3};
    EXPECT_EQ(rule->GetItemMaxSocket(*character, CharacterItem::Create(*helmet)), 2);

    auto quest = Make<Quest>("quest");
    quest->rewardExp = 10;
    quest->rewardSoftCurrency = 20;
    quest->rewardCurrencies = {CurrencyAmount{gem, 3}};
    // The quest's amounts arrive in the reward unscaled.
    const Reward reward = rule->MakeQuestReward(*quest);
    EXPECT_EQ(reward.exp, 10);
    EXPECT_EQ(reward.softCurrency, 20);
    ASSERT_EQ(reward.currencies.size(), 1u);
    EXPECT_EQ(reward.currencies[0].amount, 3);

    scrap->sellPrice = 9;
    EXPECT_EQ(rule->GetItemSellPrice(*scrap), 9);
    // The qualified call bypasses the override in PricesOnlyRule and reads the base rule's own
    // rate, which leaves prices as they are.
    EXPECT_EQ(rule->BaseGameplayRule::GetBuyPriceRate(), 1);
    EXPECT_EQ(rule->BaseGameplayRule::GetSellPriceRate(), 1);
}

}  // namespace
}  // namespace Korvane::Testing
