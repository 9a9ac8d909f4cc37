/*
 * Holds the default money rules: whether a character can pay for an operation, the taking of that
 * payment, the income from a sale, and the rewards of monsters and quests. The operations come in
 * pairs, where the Enough method only reads and the Decrease method takes without checking, so a
 * caller must run the check first, with the same arguments. Refining, repairing, crafting and
 * enhancer removal share two helpers that treat soft currency first and listed currencies second.
 * Buying and selling apply a rate that joins the rule's base rate with the character's cached one,
 * and guild creation also involves hard currency.
 */
#include "game/rules/base_gameplay_rule.h"

#include "engine/base/describe.h"
#include "game/character/character_item.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/player_character_operations.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_craft.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/items/item_refine.h"
#include "game/data/world/monster_character.h"
#include "game/data/world/npc_dialog.h"
#include "game/data/world/quest.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/server_handlers.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/caches/character_data_cache_manager.h"
#include "game/rules/social_system_setting.h"

#include <cmath>

namespace Korvane {

namespace base_gameplay_rule_cpp {

// Converts to 32 bits without the undefined behaviour of casting an out-of-range double. Both
// limits are exact as doubles, so 3e9 gives 2147483647 and -3e9 gives -2147483648. Anything
// between is cut towards zero, 2.9 to 2 and -2.9 to -2, so the callers round with ceil or floor
// before they call.
std::int32_t SaturatingInt32(double value)
{
    // NaN compares false with everything, so without this test it would slip past both limits and
    // reach the cast.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT32_MAX))
        return INT32_MAX;
    if (value <= static_cast<double>(INT32_MIN))
        return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

/// Every listed currency held at least ceiling(amount x multiplier) times.
bool HasEnoughListed(const IPlayerCharacterData& character, const CurrencyMap& required, float multiplier)
{
    // The helper reports a message and the current amounts through these two; they are dropped
    // because the callers here need only yes or no.
    UITextKeys gameMessage{};
    CurrencyMap current;
    return PlayerCharacterDataExtensions::HasEnoughCurrencyAmounts(character, required, gameMessage, current,
                                                                   multiplier);
}

/// Soft currency at least `soft`, then the listed currencies once.
bool EnoughSoftAndListed(const IPlayerCharacterData& character, std::int64_t soft,
                         const std::vector<CurrencyAmount>& listed)
{
    if (PlayerCharacterDataExtensions::GetCharacterSoftCurrency(character) < soft)
        return false;
    // With nothing listed the soft currency alone decides, and no map has to be built.
    if (listed.empty())
        return true;
    CurrencyMap required;
    GameDataHelpers::CombineCurrencies(std::span<const CurrencyAmount>(listed), required, 1);
    return base_gameplay_rule_cpp::HasEnoughListed(character, required, 1);
}

// Takes the payment without testing the balance, so EnoughSoftAndListed must have passed for the
// same arguments. The 64-bit parameter matters for the negation: a 32-bit price is widened first,
// so even the lowest 32-bit value can be negated without overflow.
void TakeSoftAndListed(IPlayerCharacterData& character, std::int64_t soft, const std::vector<CurrencyAmount>& listed)
{
    PlayerCharacterDataExtensions::ChangeCharacterSoftCurrency(character, -soft);
    if (!listed.empty())
        PlayerCharacterDataExtensions::DecreaseCurrencies(character, std::span<const CurrencyAmount>(listed), 1);
}

}  // namespace base_gameplay_rule_cpp

bool BaseGameplayRule::CurrenciesEnoughToBuyItem(const IPlayerCharacterData& character, const NpcSellItem& sellItem,
                                                 std::int32_t amount)
{
    namespace detail = base_gameplay_rule_cpp;
    // The two rates are added, not multiplied: a base of 1 and a cached 0.1 give 1.1. The price is
    // then rounded up per unit and only afterwards multiplied. A sellPrice of 15 becomes 16.5,
    // then 17, so three units require a balance of 51.
    const float rate = GetBuyPriceRate() + CharacterDataCacheManager::GetCaches(character)->BuyItemPriceRate();
    const std::int32_t unitPrice = detail::SaturatingInt32(std::ceil(rate * static_cast<float>(sellItem.sellPrice)));
    // In 64 bits: a 32-bit product of a huge amount wraps and lets the check pass.
    if (PlayerCharacterDataExtensions::GetCharacterSoftCurrency(character) <
        static_cast<std::int64_t>(amount) * unitPrice)
        return false;
    if (sellItem.sellPrices.empty())
        return true;
    // The rate goes into the map and the amount is passed as the multiplier, so each listed
    // currency is tested for rate times amount.
    CurrencyMap required;
    GameDataHelpers::CombineCurrencies(std::span<const CurrencyAmount>(sellItem.sellPrices), required, rate);
    return base_gameplay_rule_cpp::HasEnoughListed(character, required, static_cast<float>(amount));
}

void BaseGameplayRule::DecreaseCurrenciesWhenBuyItem(IPlayerCharacterData& character, const NpcSellItem& sellItem,
                                                     std::int32_t amount)
{
    namespace detail = base_gameplay_rule_cpp;
    const float rate = GetBuyPriceRate() + CharacterDataCacheManager::GetCaches(character)->BuyItemPriceRate();
    const std::int32_t unitPrice = detail::SaturatingInt32(std::floor(rate * static_cast<float>(sellItem.sellPrice)));
    // The cast comes before the multiplication so that the product is formed in 64 bits. Two
    // 32-bit factors give at most 2^62 in size, so neither the product nor its negation can
    // overflow.
    PlayerCharacterDataExtensions::ChangeCharacterSoftCurrency(character,
                                                               -(static_cast<std::int64_t>(amount) * unitPrice));
    if (!sellItem.sellPrices.empty())
        PlayerCharacterDataExtensions::DecreaseCurrencies(
            character, std::span<const CurrencyAmount>(sellItem.sellPrices), static_cast<float>(amount));
}

void BaseGameplayRule::IncreaseCurrenciesWhenSellItem(IPlayerCharacterData& character, const BaseItem& item,
                                                      std::int32_t amount)
{
    // The rate comes from this object, but the price is asked of the rule installed on the game
    // instance, which may be a different one; with none installed this object's own price is used.
    // Rounding happens once, on the total: rate 1.1, price 15 and amount 3 make 49.5, which pays
    // 49.
    const float rate = GetSellPriceRate() + CharacterDataCacheManager::GetCaches(character)->SellItemPriceRate();
    const Engine::Ref<BaseGameplayRule> active = GameInstance::Singleton()->GameplayRule();
    const std::int32_t price = active ? active->GetItemSellPrice(item) : GetItemSellPrice(item);
    // Single precision throughout: 0.9 x 1 x 10 must pay 9, which a double product of the float rate would not.
    const double payment = std::floor(rate * static_cast<float>(price) * static_cast<float>(amount));
    // Saturating: a huge sale pays the most a balance can hold, never a wrapped or negative sum.
    std::int64_t paid = 0;
    // The largest 64-bit value is about 9.223e18, so stopping at 9.2e18 leaves the cast below well
    // inside its range. NaN meets none of the three conditions and leaves the payment at 0.
    if (payment >= 9.2e18)
        paid = INT64_MAX;
    else if (payment <= -9.2e18)
        paid = INT64_MIN;
    else if (!std::isnan(payment))
        paid = static_cast<std::int64_t>(payment);
    PlayerCharacterDataExtensions::ChangeCharacterSoftCurrency(character, paid);
}

std::int32_t BaseGameplayRule::GetRefineItemRequireSoftCurrency(const IPlayerCharacterData& /*character*/,
                                                                const ItemRefineLevel& refineLevel, float decreaseRate)
{
    namespace detail = base_gameplay_rule_cpp;
    const float required = static_cast<float>(refineLevel.requireSoftCurrency);
    return std::max(0, detail::SaturatingInt32(std::ceil(required - required * decreaseRate)));
}

// The rate reduces only the soft currency; the listed currencies are required in full. Check and
// payment both obtain the cost from GetRefineItemRequireSoftCurrency, so they agree as long as the
// same decreaseRate is passed to each.
bool BaseGameplayRule::CurrenciesEnoughToRefineItem(const IPlayerCharacterData& character,
                                                    const ItemRefineLevel& refineLevel, float decreaseRate)
{
    return base_gameplay_rule_cpp::EnoughSoftAndListed(
        character, GetRefineItemRequireSoftCurrency(character, refineLevel, decreaseRate),
        refineLevel.requireCurrencies);
}

void BaseGameplayRule::DecreaseCurrenciesWhenRefineItem(IPlayerCharacterData& character,
                                                        const ItemRefineLevel& refineLevel, float decreaseRate)
{
    base_gameplay_rule_cpp::TakeSoftAndListed(character,
                                              GetRefineItemRequireSoftCurrency(character, refineLevel, decreaseRate),
                                              refineLevel.requireCurrencies);
}

// No rate applies to repairs. repairPrice must already be the price for the damage at hand,
// because this method does not see the item.
bool BaseGameplayRule::CurrenciesEnoughToRepairItem(const IPlayerCharacterData& character,
                                                    const ItemRepairPrice& repairPrice)
{
    return base_gameplay_rule_cpp::EnoughSoftAndListed(character, repairPrice.requireSoftCurrency,
                                                       repairPrice.requireCurrencies);
}

void BaseGameplayRule::DecreaseCurrenciesWhenRepairItem(IPlayerCharacterData& character,
                                                        const ItemRepairPrice& repairPrice)
{
    base_gameplay_rule_cpp::TakeSoftAndListed(character, repairPrice.requireSoftCurrency,
                                              repairPrice.requireCurrencies);
}

bool BaseGameplayRule::CurrenciesEnoughToCraftItem(const IPlayerCharacterData& character, const ItemCraft& itemCraft)
{
    return base_gameplay_rule_cpp::EnoughSoftAndListed(character, itemCraft.RequireSoftCurrency(),
                                                       itemCraft.RequireCurrencies());
}

void BaseGameplayRule::DecreaseCurrenciesWhenCraftItem(IPlayerCharacterData& character, const ItemCraft& itemCraft)
{
    base_gameplay_rule_cpp::TakeSoftAndListed(character, itemCraft.RequireSoftCurrency(),
                                              itemCraft.RequireCurrencies());
}

bool BaseGameplayRule::CurrenciesEnoughToRemoveEnhancer(const IPlayerCharacterData& character)
{
    // The price is one global setting, the same for every character and item, which is why no item
    // is passed. The game instance must exist before this is called.
    const EnhancerRemoval& removal = GameInstance::Singleton()->enhancerRemoval;
    return base_gameplay_rule_cpp::EnoughSoftAndListed(character, removal.requireSoftCurrency,
                                                       removal.requireCurrencies);
}

void BaseGameplayRule::DecreaseCurrenciesWhenRemoveEnhancer(IPlayerCharacterData& character)
{
    const EnhancerRemoval& removal = GameInstance::Singleton()->enhancerRemoval;
    base_gameplay_rule_cpp::TakeSoftAndListed(character, removal.requireSoftCurrency, removal.requireCurrencies);
}

bool BaseGameplayRule::CurrenciesEnoughToCreateGuild(const IPlayerCharacterData& character,
                                                     const SocialSystemSetting& setting)
{
    // Three kinds of money are tested in turn, and the first shortfall ends the check. Hard
    // currency is read from the user's currencies, apart from the character's soft currency.
    if (PlayerCharacterDataExtensions::GetCharacterSoftCurrency(character) < setting.createGuildRequiredSoftCurrency)
        return false;
    if (character.UserCurrencies().hardCurrency < setting.createGuildRequiredHardCurrency)
        return false;
    if (setting.createGuildRequireCurrencies.empty())
        return true;
    CurrencyMap required;
    GameDataHelpers::CombineCurrencies(std::span<const CurrencyAmount>(setting.createGuildRequireCurrencies), required,
                                       1);
    return base_gameplay_rule_cpp::HasEnoughListed(character, required, 1);
}

void BaseGameplayRule::DecreaseCurrenciesWhenCreateGuild(IPlayerCharacterData& character,
                                                         const SocialSystemSetting& setting)
{
    PlayerCharacterDataExtensions::ChangeCharacterSoftCurrency(character, -setting.createGuildRequiredSoftCurrency);
    // Hard currency is held per user, so it is changed by user id through the handlers and not on
    // the character. Without installed handlers this step is skipped, while the soft and listed
    // currencies are still taken.
    if (const Engine::Ref<IServerUserHandlers>& users = GameInstance::ServerUserHandlers())
        users->ChangeUserHardCurrency(character.UserId(), -setting.createGuildRequiredHardCurrency);
    if (!setting.createGuildRequireCurrencies.empty())
        PlayerCharacterDataExtensions::DecreaseCurrencies(
            character, std::span<const CurrencyAmount>(setting.createGuildRequireCurrencies), 1);
}

// The monster draws the amounts on each call, so two calls can give different rewards; make one
// per kill and reuse it. The level affects experience and soft currency, but it is not passed to
// the draw of the listed currencies.
Reward BaseGameplayRule::MakeMonsterReward(MonsterCharacter& monster, std::int32_t level)
{
    Reward reward;
    reward.exp = monster.RandomExp(level);
    reward.softCurrency = monster.RandomSoftCurrencyWithNotDropChance(level);
    reward.currencies = monster.RandomCurrencies();
    return reward;
}

Reward BaseGameplayRule::MakeQuestReward(const Quest& quest)
{
    // Filled by position: experience, soft currency, currencies. The order must follow the
    // declaration of Reward, since swapping two numbers here could still compile.
    return Reward{quest.rewardExp, quest.rewardSoftCurrency, quest.rewardCurrencies};
}

std::int32_t BaseGameplayRule::GetItemMaxSocket(const IPlayerCharacterData& /*character*/,
                                                const CharacterItem& characterItem)
{
    // Empty when the item is not equipment, which then has no sockets. For equipment the number of
    // listed socket types is the number of sockets, so three entries mean three sockets.
    const Engine::Ref<IEquipmentItem> equipment = characterItem.GetEquipmentItem();
    if (!equipment)
        return 0;
    return static_cast<std::int32_t>(equipment->AvailableSocketEnhancerTypes().size());
}

// The neutral base: the character's cached sell rate is added to it, so a cached 0 pays the plain
// price and 0.1 pays a tenth more.
float BaseGameplayRule::GetSellPriceRate()
{
    return 1;
}

// Works the same way for purchases, where a negative cached rate is a discount: -0.2 gives 0.8 of
// the listed price.
float BaseGameplayRule::GetBuyPriceRate()
{
    return 1;
}

std::int32_t BaseGameplayRule::GetItemSellPrice(const BaseItem& item)
{
    return item.SellPrice();
}

DESCRIBE(BaseGameplayRule, Engine::DataAsset);

}  // namespace Korvane
