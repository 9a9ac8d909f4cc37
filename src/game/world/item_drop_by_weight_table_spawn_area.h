#pragma once

#include "game/character/character_item.h"
#include "game/world/game_spawn_area.h"

#include "engine/base/ref.h"
#include "engine/base/task.h"

#include <vector>

namespace Korvane {

class ItemRandomByWeightTable;

/// Places random items drawn from a weighted table as item drops that stay until picked up. When one of its drops is
/// removed, for whatever reason, a new random item appears respawnPickedupDelay seconds (game time) later.
class ItemDropByWeightTableSpawnArea : public GameSpawnArea {
public:
    Engine::Ref<ItemRandomByWeightTable> weightTable;
    float respawnPickedupDelay = 10;
    /// Authored, but drops are made to stay until picked up; kept for the content that sets it.
    float droppedItemDestroyDelay = 300;
    /// The item drawn last by SpawnAll, kept from the next draw when the table offers a choice.
    int32_t excludeItemDataId = 0;

    void SpawnAll() override;
    virtual void Spawn(CharacterItem item, float delay);
    virtual void AddPending(const CharacterItem& item);
    const std::vector<CharacterItem>& Pending() const { return _pending; }

protected:
    void LateUpdate() override;
    void NewEntity_onNetworkDestroy(uint8_t reasons);

private:
    Engine::Task<> SpawnRoutine(CharacterItem item, float delay);
    /// One draw from the table; empty when it gives nothing.
    CharacterItem DrawItem(bool exclude);

    float _respawnPendingEntitiesTimer = 0;
    std::vector<CharacterItem> _pending;
};

}  // namespace Korvane
