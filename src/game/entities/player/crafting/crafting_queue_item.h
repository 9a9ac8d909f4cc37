#pragma once

#include "engine/base/ref.h"
#include "engine/net/sync_list.h"

#include <cstdint>

namespace Engine {
class BinaryReader;
class BinaryWriter;
class Transform;
}  // namespace Engine

namespace Korvane {

/// One crafting order: `amount` units of a formula still to make, this one included. `sourceObjectId` (where the
/// crafting happens) stays on the server: the wire form leaves it out, so clients read 0.
struct CraftingQueueItem {
    uint32_t crafterId = 0;
    int32_t dataId = 0;
    int32_t amount = 0;
    float craftRemainsDuration = 0;
    uint32_t sourceObjectId = 0;

    bool operator==(const CraftingQueueItem&) const = default;
    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
};

/// Written by the server only.
using SyncListCraftingQueueItem = Engine::SyncList<CraftingQueueItem>;

/// Anything that holds a crafting queue: a player's own (personal) queue, or a queued workbench. A private source
/// sends its orders to the crafter's personal queue (see CraftingQueueSourceExtensions).
class ICraftingQueueSource {
public:
    virtual ~ICraftingQueueSource() = default;

    virtual SyncListCraftingQueueItem& QueueItems() = 0;
    virtual int32_t MaxQueueSize() const = 0;
    /// 0 or less: no limit.
    virtual float CraftingDistance() const = 0;
    virtual bool PublicQueue() const = 0;
    virtual bool CanCraft() const = 0;
    /// Unscaled seconds gathered toward the next one-second step.
    virtual float TimeCounter() const = 0;
    virtual void SetTimeCounter(float value) = 0;
    /// The source id under which formulas are listed; 0 for a personal queue.
    virtual int32_t SourceId() const = 0;
    virtual uint32_t ObjectId() const = 0;
    virtual Engine::Transform& SourceTransform() const = 0;
};

}  // namespace Korvane
