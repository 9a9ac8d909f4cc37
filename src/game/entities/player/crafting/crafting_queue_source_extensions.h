#pragma once

#include "engine/base/ref.h"
#include "engine/base/vector.h"

#include <cstdint>

namespace Korvane {

class BasePlayerCharacterEntity;
class ICraftingQueueSource;
enum class UITextKeys : std::uint16_t;

/// The queue operations shared by every crafting source; all of them run on the server. A source that is not the
/// crafter's own queue and is not public hands each operation to the crafter's personal queue instead (an append
/// keeps the source as the place where the crafting happens). Only the queue's first order progresses.
namespace CraftingQueueSourceExtensions {

/// Within the source's crafting distance, or any distance when that is 0 or less.
bool IsInCraftDistance(const ICraftingQueueSource& source, Engine::Vec3 crafterPosition);
/// Appends with the source as its own crafting place.
bool AppendCraftingQueueItem(ICraftingQueueSource& source, BasePlayerCharacterEntity& crafter, int32_t dataId,
                             int32_t amount, UITextKeys& key);
/// `craftingHandler` holds the queue, `craftingSourceEntity` is where the crafting happens. A formula that is not
/// offered at that place (by its source id) fails as an unknown one does, with NONE.
bool AppendCraftingQueueItem(ICraftingQueueSource& craftingHandler, ICraftingQueueSource& craftingSourceEntity,
                             BasePlayerCharacterEntity& crafter, int32_t dataId, int32_t amount, UITextKeys& key);
/// Only the crafter's own order; an amount below 1 removes it.
void ChangeCraftingQueueItem(ICraftingQueueSource& source, BasePlayerCharacterEntity& crafter, int32_t index,
                             int32_t amount);
void CancelCraftingQueueItem(ICraftingQueueSource& source, BasePlayerCharacterEntity& crafter, int32_t index);
/// One frame of the queue: crafts a unit once the first order's time is up, writing the order back once a second.
void UpdateQueue(ICraftingQueueSource& source);

}  // namespace CraftingQueueSourceExtensions

}  // namespace Korvane
