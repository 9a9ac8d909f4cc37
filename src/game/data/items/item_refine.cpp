/*
 * Tests whether a character can pay for a refine step or a repair; the checks here take nothing
 * from the character. A refine check sums the enhancer discounts, hands that rate to the gameplay
 * rule for the currency test, then counts the required items among the non-equipped entries. A
 * repair check takes the same path without a discount. The currency tests depend on the rule held
 * by GameInstance, so no check passes until one is set.
 */
#include "game/data/items/item_refine.h"

#include "engine/base/describe.h"
#include "engine/base/object_io.h"
#include "game/character/character_item.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/character/player_character_data.h"
#include "game/data/currency.h"
#include "game/data/items/base_item.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/rules/base_gameplay_rule.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

namespace Korvane {

namespace ItemRefineDetail {

/// The first non-equipped entry with the data id, or -1.
int IndexOfNonEquipItem(const IPlayerCharacterData& character, std::int32_t dataId)
{
    const IRecordList<CharacterItem>& items = character.NonEquipItems();
    for (int i = 0; i < items.Count(); ++i) {
        if (items.Get(i).dataId == dataId)
            return i;
    }
    return -1;
}

/// The summed amount of every non-equipped entry with the data id.
std::int64_t CountNonEquipItems(const IPlayerCharacterData& character, std::int32_t dataId)
{
    const IRecordList<CharacterItem>& items = character.NonEquipItems();
    // The 64-bit total leaves room for many stacks whose sum would pass a 32-bit range.
    std::int64_t count = 0;
    for (int i = 0; i < items.Count(); ++i) {
        const CharacterItem item = items.Get(i);
        if (item.dataId == dataId)
            count += item.amount;
    }
    return count;
}

/// Every required item held in its amount; a required entry without an item is skipped.
bool HasRequiredItems(const IPlayerCharacterData& character, const std::vector<ItemAmount>& requireItems)
{
    for (const ItemAmount& entry : requireItems) {
        if (!entry.item)
            continue;
        // Stacks are added up before the comparison, so stacks of 3 and 4 meet a required 7.
        if (CountNonEquipItems(character, entry.item->DataId()) < entry.amount)
            return false;
    }
    return true;
}

// Without a gameplay rule the answer is false, which CanRefine then reports as a currency
// shortage.
bool CurrenciesEnoughToRefine(const IPlayerCharacterData& character, const ItemRefineLevel& level, float discountRate)
{
    const Engine::Ref<BaseGameplayRule> rule = GameInstance::Singleton()->GameplayRule();
    return rule && rule->CurrenciesEnoughToRefineItem(character, level, discountRate);
}

bool CurrenciesEnoughToRepair(const IPlayerCharacterData& character, const ItemRepairPrice& price)
{
    const Engine::Ref<BaseGameplayRule> rule = GameInstance::Singleton()->GameplayRule();
    return rule && rule->CurrenciesEnoughToRepairItem(character, price);
}

}  // namespace ItemRefineDetail

float ItemRefineLevel::GetDiscountRate(const IPlayerCharacterData& character,
                                       const std::vector<std::int32_t>& materialDataIds) const
{
    float discountRate = 0;
    // How often each id has been counted: a client may list one id more often than the character holds it, but
    // the refine consumes one unit per listing, so each listing beyond the units held must give nothing.
    tsl::ordered_map<std::int32_t, std::int64_t> counted;
    for (const std::int32_t dataId : materialDataIds) {
        const int index = ItemRefineDetail::IndexOfNonEquipItem(character, dataId);
        // The index test has to come first, so that Get is not called with -1.
        if (index < 0 || CharacterRelatesDataExtensions::IsEmptySlot(character.NonEquipItems().Get(index)))
            continue;
        std::int64_t& used = counted[dataId];
        // With two units of id 7 held and 7 listed three times at a rate of 0.1, `used` is 2 by
        // the third listing, which is skipped, and the sum stays 0.2.
        if (used >= ItemRefineDetail::CountNonEquipItems(character, dataId))
            continue;
        for (const ItemRefineEnhancer& enhancer : availableEnhancers) {
            if (enhancer.item && enhancer.item->DataId() == dataId) {
                discountRate += enhancer.decreaseRequireSoftCurrencyRate;
                // Only a match uses up a unit, and the break keeps a second enhancer entry for the
                // same item from adding its rate too.
                ++used;
                break;
            }
        }
    }
    return discountRate;
}

// The discount is worked out first because the currency test takes it as input. When both costs
// fall short, the message names currencies, since that test returns first.
bool ItemRefineLevel::CanRefine(const IPlayerCharacterData& character, const std::vector<std::int32_t>& materialDataIds,
                                UITextKeys& gameMessage) const
{
    gameMessage = UITextKeys::NONE;
    const float discountRate = GetDiscountRate(character, materialDataIds);
    if (!ItemRefineDetail::CurrenciesEnoughToRefine(character, *this, discountRate)) {
        gameMessage = UITextKeys::UI_ERROR_NOT_ENOUGH_CURRENCY_AMOUNTS;
        return false;
    }
    if (!ItemRefineDetail::HasRequiredItems(character, requireItems)) {
        gameMessage = UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS;
        return false;
    }
    return true;
}

bool ItemRefineLevel::CanRefine(const IPlayerCharacterData& character,
                                const std::vector<std::int32_t>& materialDataIds) const
{
    // Needs no initial value: the called overload writes NONE before any test.
    UITextKeys gameMessage;
    return CanRefine(character, materialDataIds, gameMessage);
}

int ItemRepairPrice::CompareTo(const ItemRepairPrice& other) const
{
    const float a = durabilityRate;
    const float b = other.durabilityRate;
    const bool aNan = std::isnan(a);
    const bool bNan = std::isnan(b);
    if (aNan || bNan)
        return aNan == bNan ? 0 : (aNan ? -1 : 1);
    return a < b ? -1 : (a > b ? 1 : 0);
}

bool ItemRepairPrice::CanRepair(const IPlayerCharacterData& character, UITextKeys& gameMessage) const
{
    gameMessage = UITextKeys::NONE;
    if (!ItemRefineDetail::CurrenciesEnoughToRepair(character, *this)) {
        gameMessage = UITextKeys::UI_ERROR_NOT_ENOUGH_CURRENCY_AMOUNTS;
        return false;
    }
    if (!ItemRefineDetail::HasRequiredItems(character, requireItems)) {
        gameMessage = UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS;
        return false;
    }
    return true;
}

bool ItemRepairPrice::CanRepair(const IPlayerCharacterData& character) const
{
    UITextKeys gameMessage;
    return CanRepair(character, gameMessage);
}

// The result points into `repairPrices`, so changing that vector can invalidate it. The sort moves
// bands, so an index noted before the call may name another band afterwards.
const ItemRepairPrice* ItemRefine::FindRepairPrice(float durabilityRatio)
{
    std::stable_sort(repairPrices.begin(), repairPrices.end(),
                     [](const ItemRepairPrice& a, const ItemRepairPrice& b) { return a.CompareTo(b) < 0; });
    const ItemRepairPrice* found = nullptr;
    // `i-- > 0` compares before it decrements, so index 0 is visited and the wrapped counter is
    // never used. With rates 0.3, 0.6 and 0.9, a ratio of 0.7 stops at 0.9, while 0.95 runs
    // through to 0.3.
    for (std::size_t i = repairPrices.size(); i-- > 0;) {
        found = &repairPrices[i];
        if (repairPrices[i].durabilityRate > durabilityRatio)
            break;
    }
    return found;
}

Engine::Color ItemRefine::GetTitleColor(std::int32_t level) const
{
    // The bounds tests must precede the indexing. With three levels, level 2 reads the last entry,
    // while level 3 or a negative level falls back to the general colour.
    if (level >= 0 && static_cast<std::size_t>(level) < levels.size() &&
        levels[static_cast<std::size_t>(level)].titleColor.a != 0)
        return levels[static_cast<std::size_t>(level)].titleColor;
    return titleColor;
}

void ItemRefine::PrepareRelatesData()
{
    BaseGameData::PrepareRelatesData();
    for (const ItemRefineLevel& level : levels) {
        GameInstance::AddItems(level.requireItems);
        GameInstance::AddCurrencies(level.requireCurrencies);
    }
    for (const ItemRepairPrice& price : repairPrices) {
        GameInstance::AddItems(price.requireItems);
        GameInstance::AddCurrencies(price.requireCurrencies);
    }
}

DESCRIBE_RECORD(Engine::Color, FIELDS(r, g, b, a));
DESCRIBE_RECORD(ItemRefineEnhancer, FIELDS(item, increaseSuccessRate, decreaseRequireSoftCurrencyRate,
                                           chanceToNotDecreaseLevels, chanceToNotDestroyItem));
DESCRIBE_RECORD(ItemRefineFailReturning, FIELDS(randomWeight, returnItems, returnCurrencies, returnSoftCurrency));
DESCRIBE_RECORD(ItemRefineLevel,
                FIELDS(titleColor, successRate, requireItems, requireCurrencies, requireSoftCurrency,
                       refineFailDecreaseLevels, refineFailDestroyItem, availableEnhancers, failReturnings));
DESCRIBE_RECORD(ItemRepairPrice, FIELDS(durabilityRate, requireItems, requireCurrencies, requireSoftCurrency));
DESCRIBE(ItemRefine, BaseGameData, FIELDS(titleColor, levels, repairPrices));

void ItemRefine::CheckRanges(const Engine::FieldRanges& ranges) const
{
    BaseGameData::CheckRanges(ranges);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Gives each check a full name such as levels[0].successRate, which points to one entry.
        const std::string at = fmt::format("levels[{}].", i);
        ranges.Between(at + "successRate", levels[i].successRate, 0, 1);
        ranges.AtLeast(at + "refineFailDecreaseLevels", levels[i].refineFailDecreaseLevels, 0);
    }
}

}  // namespace Korvane
