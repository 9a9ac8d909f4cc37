/*
 * Adds, removes and moves items in a character's item list and predicts whether a change would
 * exceed its limits. The list has two layouts: a simple one, where a used-up entry is removed and
 * later indexes shift, and a slot-limited one, where an empty marker stays in its place and keeps
 * the other indexes stable. Changes that span several entries are planned first and written
 * afterwards. The capacity checks are separate from the methods that add items, which enforce no
 * limit themselves, so callers must check before adding.
 */
#include "game/rules/default_inventory_manager.h"

#include "engine/base/describe.h"
#include "game/character/character_data.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/data/items/base_item.h"
#include "game/instance/game_instance.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/caches/character_data_cache_manager.h"

#include <algorithm>
#include <vector>

namespace Korvane {

namespace default_inventory_manager_cpp {

using CharacterRelatesDataExtensions::IsEmpty;
using CharacterRelatesDataExtensions::IsEmptySlot;

// Without a game instance the answer is false, which selects the simple layout.
bool IsLimitSlotSystem()
{
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance && instance->IsLimitInventorySlot();
}

bool DoNotFillEmptySlots()
{
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance && instance->doNotFillEmptySlots;
}

/// The registered item of `dataId`, or an empty Ref.
Engine::Ref<BaseItem> FindItem(std::int32_t dataId)
{
    const DataRegistry<BaseItem>& items = GameInstance::Items();
    const auto found = items.find(dataId);
    return found == items.end() ? Engine::Ref<BaseItem>() : found->second;
}

/// Stacks are at least 1 high, so every stacking loop makes progress.
std::int64_t MaxStackOf(const BaseItem& item)
{
    return std::max<std::int64_t>(1, item.MaxStack());
}

// Stack sums are made in 64 bits so that they can't overflow; this narrows them to the stored
// width, with negative values becoming 0.
std::int32_t ClampAmount(std::int64_t amount)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(amount, 0, INT32_MAX));
}

}  // namespace default_inventory_manager_cpp

// Brings a list into its layout: the simple form loses all its empty entries, the slot-limited
// form is padded or trimmed toward slotLimit. Indexes held from before the call may no longer fit.
void DefaultInventoryManager::FillEmptySlots(IRecordList<CharacterItem>& itemList, bool isLimitSlot,
                                             std::int32_t slotLimit)
{
    using namespace default_inventory_manager_cpp;
    if (!isLimitSlot || DoNotFillEmptySlots()) {
        // Walks backwards so that a removal shifts just entries already visited.
        for (int i = itemList.Count() - 1; i >= 0; --i) {
            const CharacterItem entry = itemList.Get(i);
            if (IsEmpty(entry) || IsEmptySlot(entry))
                itemList.RemoveAt(i);
        }
        return;
    }
    for (int i = 0; i < itemList.Count(); ++i) {
        if (IsEmpty(itemList.Get(i)))
            itemList.Set(i, CharacterItem::CreateEmptySlot());
    }
    while (itemList.Count() < slotLimit)
        itemList.Add(CharacterItem::CreateEmptySlot());
    // Gives up empty slots from the back until the limit is met. Occupied entries are never
    // dropped, so a list with too many items stays too long. With a limit of 3, [A, empty, B,
    // empty, C] becomes [A, B, C].
    for (int i = itemList.Count() - 1; i >= 0 && itemList.Count() > slotLimit; --i) {
        if (IsEmptySlot(itemList.Get(i)))
            itemList.RemoveAt(i);
    }
}

// Counts one slot for each unequipped item. Filling the last slot is allowed: 18 used plus 2 at a
// limit of 20 gives false, plus 3 gives true.
bool DefaultInventoryManager::UnEquipItemWillOverwhelming(const ICharacterData& character, std::int32_t unEquipCount)
{
    if (!default_inventory_manager_cpp::IsLimitSlotSystem())
        return false;
    const Engine::Ref<CharacterDataCache> cache = CharacterDataCacheManager::GetCaches(character);
    return static_cast<std::int64_t>(cache->TotalItemSlot()) + unEquipCount > cache->LimitItemSlot();
}

// True means the items would not fit. It plays the stacking through without changing the list. An
// amount below 1 or an unregistered item gives false, so false alone doesn't prove that the item
// exists.
bool DefaultInventoryManager::IncreasingItemsWillOverwhelming(const IRecordList<CharacterItem>& itemList,
                                                              std::int32_t dataId, std::int32_t amount,
                                                              bool isLimitWeight, float weightLimit,
                                                              float totalItemWeight, bool isLimitSlot,
                                                              std::int32_t slotLimit)
{
    using namespace default_inventory_manager_cpp;
    const Engine::Ref<BaseItem> item = FindItem(dataId);
    if (amount < 1 || !item)
        return false;
    // Compares the total as passed in; nothing is added here for the incoming amount. A total
    // equal to the limit passes.
    if (isLimitWeight && totalItemWeight > weightLimit)
        return true;
    if (!isLimitSlot)
        return false;
    const std::int64_t maxStack = MaxStackOf(*item);
    std::int64_t remaining = amount;
    // With stacks of 10, 25 units and a list of [7 of the item, empty], the stack takes 3, the
    // empty slot takes 10 and 12 remain. They need 2 new slots, so 4 slots in total exceed a limit
    // of 3.
    for (int i = 0; i < itemList.Count(); ++i) {
        const CharacterItem entry = itemList.Get(i);
        if (IsEmptySlot(entry)) {
            if (remaining <= maxStack)
                return false;
            remaining -= maxStack;
        } else if (entry.dataId == dataId) {
            if (entry.amount + remaining <= maxStack)
                return false;
            // A stack already above the maximum offers no room; without the floor at 0 it would
            // increase the remainder.
            remaining -= std::max<std::int64_t>(0, maxStack - entry.amount);
        }
    }
    // Each new slot past the end takes one full stack; the last one takes the rest.
    const std::int64_t newSlots = (remaining + maxStack - 1) / maxStack;
    return static_cast<std::int64_t>(itemList.Count()) + newSlots > slotLimit;
}

// Tops up matching stacks first, then uses empty slots, then adds entries. Returns false just for
// an empty item; otherwise everything is placed, even if the list grows beyond a slot limit.
bool DefaultInventoryManager::IncreaseItems(IRecordList<CharacterItem>& itemList, const CharacterItem& increasingItem)
{
    using namespace default_inventory_manager_cpp;
    if (IsEmptySlot(increasingItem))
        return false;
    const std::int64_t maxStack = MaxStackOf(*increasingItem.GetItem());
    std::int64_t remaining = increasingItem.amount;
    std::vector<int> emptySlots;
    tsl::ordered_map<int, CharacterItem> changes;
    for (int i = 0; i < itemList.Count(); ++i) {
        CharacterItem entry = itemList.Get(i);
        if (IsEmptySlot(entry)) {
            // Set aside instead of filled at once, because a matching stack may still follow
            // further down.
            emptySlots.push_back(i);
            continue;
        }
        // Items of different levels never share a stack.
        if (entry.dataId != increasingItem.dataId || entry.level != increasingItem.level)
            continue;
        if (entry.amount + remaining <= maxStack) {
            entry.amount = ClampAmount(entry.amount + remaining);
            changes[i] = entry;
            remaining = 0;
            break;
        }
        // Fills this stack and carries the rest on: 7 of 10 with 25 to place leaves 22. Stacks
        // above the maximum are left alone.
        if (maxStack - entry.amount >= 0) {
            remaining -= maxStack - entry.amount;
            entry.amount = ClampAmount(maxStack);
            changes[i] = entry;
        }
    }
    // Runs when no matching stack was recorded. A stack that was already full counts as recorded
    // too; the remainder then goes through the loop at the end, where AddOrSetItems looks for
    // empty slots itself.
    if (changes.empty()) {
        for (const int index : emptySlots) {
            if (remaining <= 0)
                break;
            CharacterItem newEntry = increasingItem.Clone(true);
            newEntry.amount = ClampAmount(std::min(remaining, maxStack));
            changes[index] = newEntry;
            remaining = std::max<std::int64_t>(0, remaining - maxStack);
        }
    }
    // Must come before the loop below, so that AddOrSetItems sees these slots as taken and doesn't
    // put another stack there.
    for (const auto& [index, entry] : changes)
        itemList.Set(index, entry);
    while (remaining >= 1) {
        CharacterItem newEntry = increasingItem.Clone(true);
        newEntry.amount = ClampAmount(std::min(remaining, maxStack));
        std::int32_t index = -1;
        AddOrSetItems(itemList, newEntry, index, -1);
        remaining -= maxStack;
    }
    return true;
}

// All or nothing: if the list holds too few, it stays untouched and decreaseItems is empty. An
// amount of 0 succeeds with an empty result.
bool DefaultInventoryManager::DecreaseItems(IRecordList<CharacterItem>& itemList, std::int32_t dataId,
                                            std::int32_t amount, bool isLimitInventorySlot,
                                            tsl::ordered_map<std::int32_t, std::int32_t>& decreaseItems)
{
    decreaseItems = {};
    if (amount < 0)
        return false;
    tsl::ordered_map<std::int32_t, std::int32_t> plan;
    std::int32_t remaining = amount;
    // Takes from the front. Stacks of 3, 5 and 4 with 6 wanted give 3 from index 0 and 3 from
    // index 1.
    for (int i = 0; i < itemList.Count() && remaining > 0; ++i) {
        const CharacterItem entry = itemList.Get(i);
        if (entry.dataId != dataId || default_inventory_manager_cpp::IsEmptySlot(entry))
            continue;
        const std::int32_t take = std::min(remaining, entry.amount);
        plan[i] = take;
        remaining -= take;
    }
    if (remaining > 0)
        return false;
    // From the back, so that a removal in a simple list never shifts an entry still to be taken from.
    for (auto it = plan.rbegin(); it != plan.rend(); ++it)
        DecreaseItemsByIndex(itemList, it->first, it->second, isLimitInventorySlot, true);
    // The keys are indexes from before the removals, so in a simple list they may now point at
    // other entries.
    decreaseItems = std::move(plan);
    return true;
}

// With adjustMaxAmount a request larger than the stack takes all of it; without it the request is
// refused. Asking 5 of a stack of 3 thus empties it or returns false.
bool DefaultInventoryManager::DecreaseItemsByIndex(IRecordList<CharacterItem>& itemList, std::int32_t index,
                                                   std::int32_t amount, bool isLimitInventorySlot, bool adjustMaxAmount)
{
    if (amount < 0 || index < 0 || index >= itemList.Count())
        return false;
    CharacterItem entry = itemList.Get(index);
    if (default_inventory_manager_cpp::IsEmptySlot(entry) || (entry.amount < amount && !adjustMaxAmount))
        return false;
    // Placed after the checks, so 0 succeeds just for a valid, occupied index, and nothing is
    // written.
    if (amount == 0)
        return true;
    if (amount >= entry.amount) {
        if (isLimitInventorySlot)
            itemList.Set(index, CharacterItem::Empty);
        else
            itemList.RemoveAt(index);
        return true;
    }
    entry.amount -= amount;
    itemList.Set(index, entry);
    return true;
}

// Picks the layout from the game-wide setting, where DecreaseItemsByIndex is told by its caller.
// An index out of range is ignored.
void DefaultInventoryManager::RemoveOrPlaceEmptySlot(IRecordList<CharacterItem>& itemList, std::int32_t index)
{
    if (index < 0 || index >= itemList.Count())
        return;
    if (default_inventory_manager_cpp::IsLimitSlotSystem())
        itemList.Set(index, CharacterItem::Empty);
    else
        itemList.RemoveAt(index);
}

void DefaultInventoryManager::MoveItemToEmptySlot(IRecordList<CharacterItem>& itemList, std::int32_t movingIndex)
{
    const int emptyIndex = CharacterRelatesDataExtensions::IndexOfEmptyItemSlot(itemList);
    // Without an empty slot the item stays where it is. Equal indexes must stop here too, as the
    // second write below would clear what the first one stored.
    if (emptyIndex < 0 || movingIndex < 0 || movingIndex >= itemList.Count() || emptyIndex == movingIndex)
        return;
    itemList.Set(emptyIndex, itemList.Get(movingIndex));
    itemList.Set(movingIndex, CharacterItem::Empty);
}

// Never overwrites an occupied entry: expectedIndex is a wish, honoured if it is in range and
// empty. Otherwise another empty slot is used, or the item is appended. On return, index tells
// where the item went.
void DefaultInventoryManager::AddOrSetItems(IRecordList<CharacterItem>& itemList, const CharacterItem& characterItem,
                                            std::int32_t& index, std::int32_t expectedIndex)
{
    index = expectedIndex;
    if (index < 0 || index >= itemList.Count() || !default_inventory_manager_cpp::IsEmptySlot(itemList.Get(index)))
        index = CharacterRelatesDataExtensions::IndexOfEmptyItemSlot(itemList);
    if (index < 0) {
        itemList.Add(characterItem);
        index = itemList.Count() - 1;
    } else {
        itemList.Set(index, characterItem);
    }
}

DESCRIBE(BaseInventoryManager, Engine::DataAsset);
DESCRIBE(DefaultInventoryManager, BaseInventoryManager);

}  // namespace Korvane
