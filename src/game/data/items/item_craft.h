#pragma once

#include "engine/base/ref.h"
#include "game/data/amounts.h"
#include "game/data/base_game_data.h"

#include <cstdint>
#include <set>
#include <vector>

namespace Korvane {

class BaseItem;
class IPlayerCharacterData;
enum class UITextKeys : std::uint16_t;

/// A recipe: required items and currencies turned into an amount of one item. Embedded in crafting formulas, NPC
/// craft dialogs and crafting skills. CraftItem does not check: callers run CanCraft first, right before it.
struct ItemCraft {
    Engine::Ref<BaseItem> craftingItem;
    std::int32_t amount = 1;  ///< Read through Amount: anything below 2 makes one.
    std::int32_t requireSoftCurrency = 0;
    std::vector<ItemAmount> requireItems;
    std::vector<CurrencyAmount> requireCurrencies;

    const Engine::Ref<BaseItem>& CraftingItem() const { return craftingItem; }
    std::int32_t Amount() const { return amount < 2 ? 1 : amount; }
    std::int32_t RequireSoftCurrency() const { return requireSoftCurrency; }
    const std::vector<ItemAmount>& RequireItems() const { return requireItems; }
    const std::vector<CurrencyAmount>& RequireCurrencies() const { return requireCurrencies; }

    /// Stops at the first failure: no crafted item, currencies short, the inventory could not take the result
    /// (judged before the required items are taken), or a required item short. Entries without an item are
    /// skipped.
    bool CanCraft(const IPlayerCharacterData& character, UITextKeys& gameMessage) const;
    bool CanCraft(const IPlayerCharacterData& character) const;
    /// Adds the crafted items, then takes the required items and currencies; nothing is taken when the inventory
    /// cannot take the result.
    void CraftItem(IPlayerCharacterData& character) const;
};

/// A recipe offered by crafting sources (queued workbenches) and, when `canBeCraftedWithoutSource`, where no
/// source is involved. `SourceIds` is filled by the registry at load (0 stands for no source).
class ItemCraftFormula : public BaseGameData {
public:
    Korvane::ItemCraft itemCraft;
    float craftDuration = 0;  ///< Seconds a crafting queue spends on one craft.
    bool canBeCraftedWithoutSource = false;

    const Korvane::ItemCraft& ItemCraft() const { return itemCraft; }
    float CraftDuration() const { return craftDuration; }
    bool CanBeCraftedWithoutSource() const { return canBeCraftedWithoutSource; }
    const std::set<std::int32_t>& SourceIds() const { return _sourceIds; }
    std::set<std::int32_t>& SourceIds() { return _sourceIds; }
    void SetSourceIds(std::set<std::int32_t> value) { _sourceIds = std::move(value); }

    /// Registers the crafted item, the required items and the required currencies.
    void PrepareRelatesData() override;

private:
    std::set<std::int32_t> _sourceIds;
};

}  // namespace Korvane
