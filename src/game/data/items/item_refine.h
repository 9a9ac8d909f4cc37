#pragma once

#include "engine/base/color.h"
#include "game/data/amounts.h"
#include "game/data/base_game_data.h"

#include <cstdint>
#include <vector>

namespace Korvane {

class IPlayerCharacterData;
struct CharacterItem;
enum class UITextKeys : std::uint16_t;

/// An enhancer item that a player may add to one refine step; the effects of several add up.
struct ItemRefineEnhancer {
    Engine::Ref<BaseItem> item;  ///< An entry without an item never matches.
    float increaseSuccessRate = 0;
    float decreaseRequireSoftCurrencyRate = 0;
    float chanceToNotDecreaseLevels = 0;
    float chanceToNotDestroyItem = 0;
};

/// One weighted choice of what a failed refine gives back.
struct ItemRefineFailReturning {
    std::int32_t randomWeight = 0;
    std::vector<ItemAmount> returnItems;
    std::vector<CurrencyAmount> returnCurrencies;
    std::int32_t returnSoftCurrency = 0;
};

/// The data of one refine step: from level L to L + 1 for the entry at index L - 1.
struct ItemRefineLevel {
    Engine::Color titleColor = Engine::Color::Clear();  ///< Used when its alpha is not 0.
    float successRate = 0.01f;
    std::vector<ItemAmount> requireItems;  ///< Consumed on success and failure.
    std::vector<CurrencyAmount> requireCurrencies;
    std::int32_t requireSoftCurrency = 0;  ///< Before enhancer discounts.
    std::int32_t refineFailDecreaseLevels = 0;
    bool refineFailDestroyItem = false;
    std::vector<ItemRefineEnhancer> availableEnhancers;
    std::vector<ItemRefineFailReturning> failReturnings;

    Engine::Color TitleColor() const { return titleColor; }
    float SuccessRate() const { return successRate; }
    const std::vector<ItemAmount>& RequireItems() const { return requireItems; }
    const std::vector<CurrencyAmount>& RequireCurrencies() const { return requireCurrencies; }
    std::int32_t RequireSoftCurrency() const { return requireSoftCurrency; }
    std::int32_t RefineFailDecreaseLevels() const { return refineFailDecreaseLevels; }
    bool RefineFailDestroyItem() const { return refineFailDestroyItem; }
    const std::vector<ItemRefineEnhancer>& AvailableEnhancers() const { return availableEnhancers; }
    const std::vector<ItemRefineFailReturning>& FailReturnings() const { return failReturnings; }

    /// The summed soft-currency discount of the listed enhancers. An id counts at most as many times as the
    /// character holds units of it, because the refine consumes one unit per listing.
    float GetDiscountRate(const IPlayerCharacterData& character,
                          const std::vector<std::int32_t>& materialDataIds) const;
    /// Whether the character can pay for this step (currencies first, then items); changes nothing.
    bool CanRefine(const IPlayerCharacterData& character, const std::vector<std::int32_t>& materialDataIds,
                   UITextKeys& gameMessage) const;
    bool CanRefine(const IPlayerCharacterData& character, const std::vector<std::int32_t>& materialDataIds) const;
};

/// One repair price band: it serves a unit whose durability ratio is below `durabilityRate`.
struct ItemRepairPrice {
    float durabilityRate = 0;
    std::vector<ItemAmount> requireItems;
    std::vector<CurrencyAmount> requireCurrencies;
    std::int32_t requireSoftCurrency = 0;

    ItemRepairPrice() = default;
    ItemRepairPrice(float durabilityRate, std::vector<ItemAmount> requireItems,
                    std::vector<CurrencyAmount> requireCurrencies, std::int32_t requireSoftCurrency)
        : durabilityRate(durabilityRate),
          requireItems(std::move(requireItems)),
          requireCurrencies(std::move(requireCurrencies)),
          requireSoftCurrency(requireSoftCurrency)
    {}

    float DurabilityRate() const { return durabilityRate; }
    const std::vector<ItemAmount>& RequireItems() const { return requireItems; }
    const std::vector<CurrencyAmount>& RequireCurrencies() const { return requireCurrencies; }
    std::int32_t RequireSoftCurrency() const { return requireSoftCurrency; }

    /// By `durabilityRate`, ascending; NaN sorts first.
    int CompareTo(const ItemRepairPrice& other) const;
    bool CanRepair(const IPlayerCharacterData& character, UITextKeys& gameMessage) const;
    bool CanRepair(const IPlayerCharacterData& character) const;
};

/// The refine levels, title colours and repair bands that an equipment item refers to.
class ItemRefine : public BaseGameData {
public:
    Engine::Color titleColor = Engine::Color::Clear();  ///< Alpha 0: no colour.
    std::vector<ItemRefineLevel> levels;
    std::vector<ItemRepairPrice> repairPrices;

    Engine::Color TitleColor() const { return titleColor; }
    const std::vector<ItemRefineLevel>& Levels() const { return levels; }
    const std::vector<ItemRepairPrice>& RepairPrices() const { return repairPrices; }
    /// Sorts the bands in place by rate, then picks the highest band whose rate is above `durabilityRatio`, or the
    /// lowest band when none is; null without bands.
    const ItemRepairPrice* FindRepairPrice(float durabilityRatio);

    /// The colour of the entry at index `level` (not level - 1) when it has an alpha, else `titleColor`.
    Engine::Color GetTitleColor(std::int32_t level) const;
    /// Registers the items and currencies required by every level and every repair band.
    void PrepareRelatesData() override;

protected:
    /// Chances are from 0 to 1, and a failed step loses no negative number of levels.
    void CheckRanges(const Engine::FieldRanges& ranges) const override;
};

}  // namespace Korvane
