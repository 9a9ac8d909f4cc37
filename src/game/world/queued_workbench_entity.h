#pragma once

#include "game/entities/player/crafting/crafting_queue_item.h"
#include "game/world/building_entity.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace Korvane {

class ItemCraftFormula;

/// A building that takes crafting orders into a queue. A public one keeps one queue for every player and advances it
/// on the server; a private one puts each player's orders into that player's personal queue, with this workbench as
/// the place (and distance) of the crafting. Its formulas are listed under its SourceId, the hash of its template.
class QueuedWorkbenchEntity : public BuildingEntity, public virtual ICraftingQueueSource {
public:
    QueuedWorkbenchEntity();

    std::vector<Engine::Ref<ItemCraftFormula>> itemCraftFormulas;
    int32_t maxQueueSize = 5;
    float craftingDistance = 5;
    bool publicQueue = true;

    const std::vector<Engine::Ref<ItemCraftFormula>>& ItemCraftFormulas() const { return itemCraftFormulas; }
    /// Formula data id → formula, for each formula whose craft makes an item.
    const tsl::ordered_map<int32_t, Engine::Ref<ItemCraftFormula>>& CacheItemCraftFormulas();

    SyncListCraftingQueueItem& QueueItems() override { return queueItems; }
    int32_t MaxQueueSize() const override { return maxQueueSize; }
    float CraftingDistance() const override { return craftingDistance; }
    bool PublicQueue() const override { return publicQueue; }
    bool CanCraft() const override { return CurrentHp() > 0; }
    float TimeCounter() const override { return _timeCounter; }
    void SetTimeCounter(float value) override { _timeCounter = value; }
    int32_t SourceId() const override { return HashAssetId(); }
    uint32_t ObjectId() const override { return GetObjectId(); }
    Engine::Transform& SourceTransform() const override { return GetTransform(); }

    bool CanActivate() const override { return CurrentHp() >= 1; }
    void OnActivate() override;
    void PrepareRelatesData() override;

protected:
    void EntityUpdate() override;
    void Clean() override;

private:
    SyncListCraftingQueueItem queueItems{*this};
    std::optional<tsl::ordered_map<int32_t, Engine::Ref<ItemCraftFormula>>> _cacheItemCraftFormulas;
    float _timeCounter = 0;
};

}  // namespace Korvane
