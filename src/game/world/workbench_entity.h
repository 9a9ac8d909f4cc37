#pragma once

#include "game/data/items/item_craft.h"
#include "game/world/building_entity.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Korvane {

/// A building that crafts an item at once for the player who asks; a failed craft sends its reason to that player.
class WorkbenchEntity : public BuildingEntity {
public:
    std::vector<ItemCraft> itemCrafts;

    const std::vector<ItemCraft>& ItemCrafts() const { return itemCrafts; }
    /// Server; a data id it does not craft does nothing and sends nothing.
    void CraftItem(BasePlayerCharacterEntity& player, int32_t dataId);

    bool CanActivate() const override { return CurrentHp() >= 1; }
    void OnActivate() override;
    void PrepareRelatesData() override;

protected:
    void Clean() override;

private:
    const tsl::ordered_map<int32_t, ItemCraft>& CacheItemCrafts();

    std::optional<tsl::ordered_map<int32_t, ItemCraft>> _cacheItemCrafts;
};

}  // namespace Korvane
