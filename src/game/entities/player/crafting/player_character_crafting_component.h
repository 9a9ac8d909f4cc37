#pragma once

#include "game/entities/game_entity_component.h"
#include "game/entities/player/crafting/crafting_queue_item.h"

namespace Korvane {

class BasePlayerCharacterEntity;

/// A player's personal crafting queue. It crafts anywhere (no distance of its own; an order made at a private
/// workbench keeps that workbench's distance) while the player lives, and only the owning client sees the list.
/// The server advances it every entity update.
class PlayerCharacterCraftingComponent : public BaseNetworkedGameEntityComponent<BasePlayerCharacterEntity>,
                                         public virtual ICraftingQueueSource {
public:
    PlayerCharacterCraftingComponent();

    int32_t maxQueueSize = 5;

    SyncListCraftingQueueItem& QueueItems() override { return queueItems; }
    int32_t MaxQueueSize() const override { return maxQueueSize; }
    float CraftingDistance() const override { return 0; }
    bool PublicQueue() const override { return false; }
    bool CanCraft() const override;
    float TimeCounter() const override { return _timeCounter; }
    void SetTimeCounter(float value) override { _timeCounter = value; }
    int32_t SourceId() const override { return 0; }
    uint32_t ObjectId() const override;
    Engine::Transform& SourceTransform() const override;

    void EntityUpdate() override;
    void Clean() override;

private:
    SyncListCraftingQueueItem queueItems{*this};
    float _timeCounter = 0;
};

}  // namespace Korvane
