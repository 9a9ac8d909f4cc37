/*
 * Holds the cost of removing a socket enhancer and offers the check for whether a character can
 * meet it. A default-made record asks for no items or currencies and does not return the enhancer.
 */
#pragma once

#include "game/data/amounts.h"

#include <cstdint>
#include <vector>

namespace Korvane {

class IPlayerCharacterData;
// The fixed underlying type lets the enum be used here without its enumerators; it must match the
// type in the full definition.
enum class UITextKeys : std::uint16_t;

/// The price of taking a socket enhancer out of equipment, and whether the enhancer comes back.
struct EnhancerRemoval {
    bool returnEnhancerItem = false;
    std::vector<ItemAmount> requireItems;
    std::vector<CurrencyAmount> requireCurrencies;
    std::int32_t requireSoftCurrency = 0;

    EnhancerRemoval() = default;
    // The lists are taken by value and moved into place, so a caller passing temporaries pays for
    // no copy. Inside the parentheses the names mean the parameters, not the fields they shadow.
    EnhancerRemoval(bool returnEnhancerItem, std::vector<ItemAmount> requireItems,
                    std::vector<CurrencyAmount> requireCurrencies, std::int32_t requireSoftCurrency)
        : returnEnhancerItem(returnEnhancerItem),
          requireItems(std::move(requireItems)),
          requireCurrencies(std::move(requireCurrencies)),
          requireSoftCurrency(requireSoftCurrency)
    {}

    bool ReturnEnhancerItem() const { return returnEnhancerItem; }
    const std::vector<ItemAmount>& RequireItems() const { return requireItems; }
    const std::vector<CurrencyAmount>& RequireCurrencies() const { return requireCurrencies; }
    std::int32_t RequireSoftCurrency() const { return requireSoftCurrency; }

    /// The currencies first, then the items.
    bool CanRemove(const IPlayerCharacterData& character, UITextKeys& gameMessage) const;
    // Same check for callers that do not need the reason for a refusal.
    bool CanRemove(const IPlayerCharacterData& character) const;
};

}  // namespace Korvane
