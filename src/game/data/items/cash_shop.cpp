/*
 * Repairs, generates and draws the contents of cash shop offers and gachas. An offer can be filled
 * from an existing item in one call, which writes its texts, prices and single received stack,
 * while validation raises received amounts that are too low. Cash packages have no store behind
 * them, so their text getters log a warning and answer a fallback. A gacha filters its authored
 * entries into a weight map on first use; each draw picks from that map and then rolls level,
 * amount and seed for the entry it hit.
 */
#include "game/data/items/cash_shop.h"

#include "engine/base/describe.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "game/core/weighted_randomizer.h"
#include "game/data/currency.h"
#include "game/data/items/base_item.h"
#include "game/instance/language.h"
#include "game/instance/language_manager.h"

#include <limits>

namespace Korvane {

namespace CashShopDetail {

// Works for any entry type with a numeric amount, so currencies and items share it. It edits the
// entries in place and only ever sets the flag to true, which lets one flag collect the outcome of
// several calls. Amounts 0, 5 and -3 become 1, 5 and 1, with warnings for indexes 0 and 2.
template <class T>
void RepairAmounts(std::vector<T>& entries, std::string_view what, bool& changed)
{
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].amount < 1) {
            // Logged before the assignment so the message still shows the rejected amount.
            Engine::Log::Warning("CashShopItem",
                                 "[CashShopItem] {} [{}], amount is {} will be changed to 1 (Minimum Value)", what, i,
                                 entries[i].amount);
            entries[i].amount = 1;
            changed = true;
        }
    }
}

}  // namespace CashShopDetail

bool CashShopItem::Validate()
{
    bool changed = false;
    CashShopDetail::RepairAmounts(receiveCurrencies, "Receive Currencies", changed);
    CashShopDetail::RepairAmounts(receiveItems, "Receive Items", changed);
    return changed || ValidateHashAssetID();
}

CashShopItem& CashShopItem::GenerateByItem(BaseItem& item, const CashShopItemGeneratingData& generatingData)
{
    static constexpr std::string_view titleKey = "UI_FORMAT_GENERATE_CAST_SHOP_ITEM_TITLE";
    static constexpr std::string_view descriptionKey = "UI_FORMAT_GENERATE_CAST_SHOP_ITEM_DESCRIPTION";
    const std::int32_t amount = generatingData.amount;
    // Argument order is a contract with the translated formats: item title, amount, and for
    // descriptions the item's own description last.
    defaultTitle = Engine::Strings::Format(LanguageManager::GetText(titleKey), item.defaultTitle, amount);
    defaultDescription = Engine::Strings::Format(LanguageManager::GetText(descriptionKey), item.defaultTitle, amount,
                                                 item.defaultDescription);
    std::vector<LanguageData> titles;
    std::vector<LanguageData> descriptions;
    // Walks the languages the manager knows rather than those the item is translated into, and
    // hands over the item's default text for a language the item lacks.
    for (const auto& [languageKey, table] : LanguageManager::Languages()) {
        const std::string itemTitle =
            Language::GetTextByLanguageKey(item.languageSpecificTitles, languageKey, item.defaultTitle);
        const std::string itemDescription =
            Language::GetTextByLanguageKey(item.languageSpecificDescriptions, languageKey, item.defaultDescription);
        titles.push_back(LanguageData{
            languageKey,
            Engine::Strings::Format(LanguageManager::GetTextByLanguage(languageKey, titleKey), itemTitle, amount)});
        descriptions.push_back(LanguageData{
            languageKey, Engine::Strings::Format(LanguageManager::GetTextByLanguage(languageKey, descriptionKey),
                                                 itemTitle, amount, itemDescription)});
    }
    languageSpecificTitles = std::move(titles);
    languageSpecificDescriptions = std::move(descriptions);
    category = item.category;
    remoteIcon = item.remoteIcon;
    sellPriceHardCurrency = generatingData.sellPriceHardCurrency;
    sellPriceSoftCurrency = generatingData.sellPriceSoftCurrency;
    // Assigning replaces the whole list, so generating twice on the same object still leaves one
    // stack.
    receiveItems = {ItemAmount{Engine::RefTo(item), 0, amount}};
    return *this;
}

std::string CashPackage::GetTitle() const
{
    Engine::Log::Warning(ToString(), "Cannot get IAP product title, store purchasing is not enabled.");
    return LanguageManager::GetUnknowTitle();
}

std::string CashPackage::GetDescription() const
{
    Engine::Log::Warning(ToString(), "Cannot get IAP product description, store purchasing is not enabled.");
    return std::string();
}

std::string CashPackage::GetSellPrice() const
{
    Engine::Log::Warning(ToString(), "Cannot get IAP product price, store purchasing is not enabled.");
    return LanguageManager::GetUnknowDescription();
}

const ItemRandomByWeightMap& Gacha::CacheRandomItems()
{
    // Tests whether the map was built, not whether it has entries: a table whose entries are all
    // filtered out is stored as an empty map and not scanned again.
    if (!_cacheRandomItems) {
        _cacheRandomItems.emplace();
        for (const ItemRandomByWeight& entry : randomItems) {
            // A weight of 0 could never be drawn and a maximum amount of 0 would give nothing, so
            // both are dropped here. Entries that compare equal share one slot, and the last
            // weight replaces the earlier one instead of adding to it.
            if (entry.item && entry.maxAmount >= 1 && entry.randomWeight >= 1)
                _cacheRandomItems->insert_or_assign(entry, entry.randomWeight);
        }
    }
    return *_cacheRandomItems;
}

// A count of zero or less skips the loop and gives an empty list.
std::vector<RewardedItem> Gacha::GetRandomedItems(std::int32_t count)
{
    std::vector<RewardedItem> result;
    for (std::int32_t i = 0; i < count; ++i) {
        // The randomizer is made anew from the full map in each round, so draws are independent
        // and the same entry can come up several times in one call.
        const ItemRandomByWeight entry =
            WeightedRandomizer<ItemRandomByWeight, ItemRandomByWeightHash>::From(CacheRandomItems()).TakeOne(0);
        // Guards against a draw that yields no item; that round adds nothing, so the result can be
        // shorter than the count.
        if (!entry.item)
            continue;
        RewardedItem reward;
        reward.item = entry.item;
        reward.level = entry.GetRandomedLevel();
        reward.amount = entry.GetRandomedAmount();
        reward.randomSeed =
            Engine::Random::Range(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
        result.push_back(reward);
    }
    return result;
}

DESCRIBE(CashShopItem, BaseGameData,
         FIELDS(externalIconUrl, sellPriceHardCurrency, sellPriceSoftCurrency, receiveSoftCurrency, receiveCurrencies,
                receiveItems));
DESCRIBE(CashPackage, BaseGameData, FIELDS(externalIconUrl, cashAmount, productId));
DESCRIBE(CashShopDatabase, Engine::DataAsset, FIELDS(cashShopItems, cashPackages));
DESCRIBE_ENUM(GachaOpenMode, Single, Multiple);
DESCRIBE(Gacha, BaseGameData,
         FIELDS(externalIconUrl, singleModeOpenPrice, multipleModeOpenPrice, multipleModeOpenCount, randomItems));

}  // namespace Korvane
