#pragma once

#include "engine/assets/data_asset.h"
#include "game/data/amounts.h"
#include "game/data/base_game_data.h"
#include "game/data/items/item_drop.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Korvane {

class BaseItem;
struct CashShopItemGeneratingData;

/// An offer of the cash shop: its prices in cash and soft currency and what the buyer receives.
class CashShopItem : public BaseGameData {
public:
    std::string externalIconUrl;
    std::int32_t sellPriceHardCurrency = 0;
    std::int32_t sellPriceSoftCurrency = 0;
    std::int32_t receiveSoftCurrency = 0;
    std::vector<CurrencyAmount> receiveCurrencies;
    std::vector<ItemAmount> receiveItems;

    const std::string& ExternalIconUrl() const { return externalIconUrl; }
    std::int32_t SellPriceHardCurrency() const { return sellPriceHardCurrency; }
    std::int32_t SellPriceSoftCurrency() const { return sellPriceSoftCurrency; }
    std::int32_t ReceiveSoftCurrency() const { return receiveSoftCurrency; }
    const std::vector<CurrencyAmount>& ReceiveCurrencies() const { return receiveCurrencies; }
    const std::vector<ItemAmount>& ReceiveItems() const { return receiveItems; }

    /// Received amounts below 1 become 1, each with a warning.
    bool Validate() override;
    /// Makes this the offer of one stack of `item`: titles and descriptions in every known language from the
    /// generating formats, the item's category, the prices of `generatingData`, and the stack as the one item
    /// received.
    CashShopItem& GenerateByItem(BaseItem& item, const CashShopItemGeneratingData& generatingData);
};

/// An amount of cash sold as a store product; its id (and so its data id) is the product id.
class CashPackage : public BaseGameData {
public:
    std::string externalIconUrl;
    std::int32_t cashAmount = 0;
    std::string productId;

    std::string Id() const override { return productId; }
    const std::string& ExternalIconUrl() const { return externalIconUrl; }
    std::int32_t CashAmount() const { return cashAmount; }
    const std::string& ProductId() const { return productId; }

    // The game has no store integration: each of these warns and answers a fallback text.
    std::string GetTitle() const;
    std::string GetDescription() const;
    std::string GetSellPrice() const;
};

/// The list of cash shop offers and cash packages.
class CashShopDatabase : public Engine::DataAsset {
public:
    std::vector<Engine::Ref<CashShopItem>> cashShopItems;
    std::vector<Engine::Ref<CashPackage>> cashPackages;
};

enum class GachaOpenMode : std::uint8_t { Single = 0, Multiple = 1 };

/// A weighted table of random items with the cash prices of a single and of a multiple draw.
class Gacha : public BaseGameData {
public:
    std::string externalIconUrl;
    std::int64_t singleModeOpenPrice = 10;
    std::int64_t multipleModeOpenPrice = 100;
    std::int32_t multipleModeOpenCount = 11;
    std::vector<ItemRandomByWeight> randomItems;

    const std::string& ExternalIconUrl() const { return externalIconUrl; }
    std::int64_t SingleModeOpenPrice() const { return singleModeOpenPrice; }
    std::int64_t MultipleModeOpenPrice() const { return multipleModeOpenPrice; }
    std::int32_t MultipleModeOpenCount() const { return multipleModeOpenCount; }
    const std::vector<ItemRandomByWeight>& RandomItems() const { return randomItems; }

    /// Entries with an item, a maximum amount and a weight of 1 or more; built once, later edits are not seen.
    const ItemRandomByWeightMap& CacheRandomItems();
    /// `count` weighted draws from the shared generator, each with its level, amount and a random seed; an empty
    /// table gives an empty list.
    std::vector<RewardedItem> GetRandomedItems(std::int32_t count);

private:
    std::optional<ItemRandomByWeightMap> _cacheRandomItems;
};

}  // namespace Korvane
