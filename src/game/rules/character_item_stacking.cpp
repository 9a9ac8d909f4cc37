/*
 * Adds, takes and lays out items by way of the game instance's inventory manager. Control runs
 * down in layers: the character forms pick NonEquipItems and read the settings and, for checks and
 * slot filling, the character's cache; the list forms pass the call to the manager; templates give
 * the element types a shared batch loop. No state is kept here between calls, so each call works
 * with the manager and settings of that moment. The adds are given no limits, so a caller that
 * must respect them runs the matching check first.
 */
#include "game/rules/character_item_stacking.h"

#include "engine/base/numbers.h"
#include "game/character/character_data.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/data/damage_element.h"
#include "game/data/items/ammo_type.h"
#include "game/data/items/base_item.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/item_drop.h"
#include "game/instance/game_instance.h"
#include "game/rules/base_inventory_manager.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/caches/character_data_cache_manager.h"

#include <cmath>
#include <type_traits>

namespace Korvane {

namespace character_item_stacking_cpp {

using CharacterRelatesDataExtensions::IsEmptySlot;

// Needs a live game instance with an inventory manager. Both are dereferenced with no fallback, so
// the functions here that reach the manager can run only once the two are set up.
BaseInventoryManager& Manager()
{
    return *GameInstance::Singleton()->InventoryManager();
}

bool IsLimitSlot()
{
    return GameInstance::Singleton()->IsLimitInventorySlot();
}

bool IsLimitWeight()
{
    return GameInstance::Singleton()->IsLimitInventoryWeight();
}

// An element without an item or with an amount below 1 is passed over by both the batch check and
// the batch add. The item test also protects the dereferences in DataIdOf, SimulatedEntry and
// AddedEntry, so those must run after it.
bool CarriesItem(const ItemAmount& element)
{
    return element.item && element.amount >= 1;
}

bool CarriesItem(const RewardedItem& element)
{
    return element.item && element.amount >= 1;
}

// An entry is identified by its dataId and not by an item pointer, so the empty-slot test decides
// here.
bool CarriesItem(const CharacterItem& element)
{
    return !IsEmptySlot(element);
}

/// The entry that the batch check places for an element: always a fresh one.
CharacterItem SimulatedEntry(const ItemAmount& element)
{
    return CharacterItem::Create(*element.item, 1, element.amount);
}

// The seed goes along because AddedEntry uses this same result for the real add.
CharacterItem SimulatedEntry(const RewardedItem& element)
{
    return CharacterItem::Create(*element.item, element.level, element.amount, element.randomSeed);
}

// Rebuilt from id, level and amount alone, so anything else the source entry holds plays no part
// in the check.
CharacterItem SimulatedEntry(const CharacterItem& element)
{
    return CharacterItem::Create(element.dataId, element.level, element.amount);
}

/// The entry that the batch add gives the manager.
CharacterItem AddedEntry(const ItemAmount& element)
{
    return CharacterItem::Create(*element.item, 1, element.amount);
}

CharacterItem AddedEntry(const RewardedItem& element)
{
    return SimulatedEntry(element);
}

// Handed on whole, in contrast to the simulated entry, so the manager receives the rest of the
// entry's state too.
CharacterItem AddedEntry(const CharacterItem& element)
{
    return element;
}

std::int32_t DataIdOf(const ItemAmount& element)
{
    return element.item->DataId();
}

std::int32_t DataIdOf(const RewardedItem& element)
{
    return element.item->DataId();
}

std::int32_t DataIdOf(const CharacterItem& element)
{
    return element.dataId;
}

// Checks the elements one after another against a scratch copy. Each one that fits is placed there
// before the next is checked, so later elements meet the slots that earlier ones took: with slots
// limited, one slot free and two elements that need one each, the first passes and the second
// makes the answer true. An empty batch, or one of blank elements only, answers false.
template <class T>
bool BatchWillOverwhelm(const IRecordList<CharacterItem>& itemList, std::span<const T> items, bool isLimitWeight,
                        float weightLimit, float totalItemWeight, bool isLimitSlot, std::int32_t slotLimit)
{
    // The simulation writes to this separate list, so the caller's list stays as it was whatever
    // the answer.
    RecordList<CharacterItem> copy(itemList.ToVector());
    BaseInventoryManager& manager = Manager();
    for (const T& element : items) {
        if (!CarriesItem(element))
            continue;
        // Has to come before the add below; once placed, the element would be counted as part of
        // the list it is being checked against.
        if (manager.IncreasingItemsWillOverwhelming(copy, DataIdOf(element), element.amount, isLimitWeight, weightLimit,
                                                    totalItemWeight, isLimitSlot, slotLimit))
            return true;
        // Needed for the reference parameter only; the loop uses the changed copy, not the
        // position.
        std::int32_t index = -1;
        manager.AddOrSetItems(copy, SimulatedEntry(element), index, -1);
    }
    return false;
}

// Adds to the real list with no rollback: if the second of three elements fails, the first stays
// and the third is still tried.
template <class T>
void BatchIncrease(IRecordList<CharacterItem>& itemList, std::span<const T> items,
                   const CharacterDataExtensions::ItemCallback& onIncrease,
                   const CharacterDataExtensions::ItemCallback& onFail)
{
    for (const T& element : items) {
        if (!CarriesItem(element))
            continue;
        // The callback receives this entry as it was built, not the record in the list, so it does
        // not tell where the manager put it.
        const CharacterItem entry = AddedEntry(element);
        const bool increased = Manager().IncreaseItems(itemList, entry);
        // Either callback may be left empty, and calling an empty std::function throws
        // std::bad_function_call, hence the test.
        const CharacterDataExtensions::ItemCallback& callback = increased ? onIncrease : onFail;
        if (callback)
            callback(entry);
    }
}

/// In single precision like the authored multiplier: 10 x 0.1 takes 1, where a double product would take 2.
std::int32_t MultipliedAmount(std::int32_t amount, float multiplier)
{
    // Rounds up, so a fraction costs a whole unit: 3 x 0.5 = 1.5 takes 2.
    const float product = std::ceil(static_cast<float>(amount) * multiplier);
    // Converting a float outside the int32 range is undefined behavior, so the bounds are tested
    // before the cast. The comparison is negated so that NaN, which fails every ordering test,
    // lands here too; 0 times an infinite multiplier gives NaN and takes 0. The bound is 2^31
    // because a float cannot hold INT32_MAX exactly. For example, 2000000000 x 2 exceeds it and
    // becomes INT32_MAX.
    if (!(product < 2147483648.0f))
        return std::isnan(product) ? 0 : INT32_MAX;
    return product <= -2147483648.0f ? INT32_MIN : static_cast<std::int32_t>(product);
}

// Runs a separate take for each element and drops its answer, so a shortage in one neither stops
// nor undoes the others. A caller that needs all or nothing across the whole batch must check the
// amounts beforehand.
template <class T>
void MultipliedDecrease(IRecordList<CharacterItem>& itemList, std::span<const T> amounts, bool isLimitInventorySlot,
                        float multiplier)
{
    for (const T& element : amounts) {
        std::int32_t dataId = 0;
        // For a CharacterItem the compiler discards the other branches, so they need not fit that
        // type. The types with an item pointer get their id through it, and a null item skips the
        // element.
        if constexpr (std::is_same_v<T, CharacterItem>)
            dataId = element.dataId;
        else if (element.item)
            dataId = element.item->DataId();
        else
            continue;
        CharacterDataExtensions::DecreaseItems(itemList, dataId, MultipliedAmount(element.amount, multiplier),
                                               isLimitInventorySlot);
    }
}

Engine::Ref<CharacterDataCache> CacheOf(const ICharacterData& data)
{
    return CharacterDataCacheManager::GetCaches(data);
}

}  // namespace character_item_stacking_cpp

namespace CharacterDataExtensions {

// The limits come from the caller, so the list need not belong to a character.
void FillEmptySlots(IRecordList<CharacterItem>& itemList, bool isLimitSlot, std::int32_t slotLimit)
{
    character_item_stacking_cpp::Manager().FillEmptySlots(itemList, isLimitSlot, slotLimit);
}

bool UnEquipItemWillOverwhelming(const ICharacterData& data, std::int32_t unEquipCount)
{
    return character_item_stacking_cpp::Manager().UnEquipItemWillOverwhelming(data, unEquipCount);
}

// Weight and slot figures are used as given, so they must describe this same list; nothing here
// recomputes them.
bool IncreasingItemsWillOverwhelming(const IRecordList<CharacterItem>& itemList, std::int32_t dataId,
                                     std::int32_t amount, bool isLimitWeight, float weightLimit, float totalItemWeight,
                                     bool isLimitSlot, std::int32_t slotLimit)
{
    return character_item_stacking_cpp::Manager().IncreasingItemsWillOverwhelming(
        itemList, dataId, amount, isLimitWeight, weightLimit, totalItemWeight, isLimitSlot, slotLimit);
}

bool IncreaseItems(IRecordList<CharacterItem>& itemList, const CharacterItem& increasingItem)
{
    return character_item_stacking_cpp::Manager().IncreaseItems(itemList, increasingItem);
}

bool DecreaseItems(IRecordList<CharacterItem>& itemList, std::int32_t dataId, std::int32_t amount,
                   bool isLimitInventorySlot, IndexAmounts& decreaseItems)
{
    return character_item_stacking_cpp::Manager().DecreaseItems(itemList, dataId, amount, isLimitInventorySlot,
                                                                decreaseItems);
}

// For callers that do not need the record of what was taken: it goes into a local map that is
// dropped on return.
bool DecreaseItems(IRecordList<CharacterItem>& itemList, std::int32_t dataId, std::int32_t amount,
                   bool isLimitInventorySlot)
{
    IndexAmounts decreaseItems;
    return DecreaseItems(itemList, dataId, amount, isLimitInventorySlot, decreaseItems);
}

bool DecreaseItemsByIndex(IRecordList<CharacterItem>& itemList, std::int32_t index, std::int32_t amount,
                          bool isLimitInventorySlot, bool adjustMaxAmount)
{
    return character_item_stacking_cpp::Manager().DecreaseItemsByIndex(itemList, index, amount, isLimitInventorySlot,
                                                                       adjustMaxAmount);
}

void RemoveOrPlaceEmptySlot(IRecordList<CharacterItem>& nonEquipItems, std::int32_t index)
{
    character_item_stacking_cpp::Manager().RemoveOrPlaceEmptySlot(nonEquipItems, index);
}

void MoveItemToEmptySlot(IRecordList<CharacterItem>& itemList, std::int32_t movingIndex)
{
    character_item_stacking_cpp::Manager().MoveItemToEmptySlot(itemList, movingIndex);
}

void AddOrSetItems(IRecordList<CharacterItem>& itemList, const CharacterItem& characterItem, std::int32_t& index,
                   std::int32_t expectedIndex)
{
    character_item_stacking_cpp::Manager().AddOrSetItems(itemList, characterItem, index, expectedIndex);
}

// For callers that have no use for the position: it passes the default expectedIndex and discards
// the index.
void AddOrSetItems(IRecordList<CharacterItem>& itemList, const CharacterItem& characterItem)
{
    std::int32_t index = -1;
    AddOrSetItems(itemList, characterItem, index, -1);
}

// The three batch checks differ only in their element type, by which the template picks
// CarriesItem, DataIdOf and SimulatedEntry. A new element type needs an overload of each, and one
// of AddedEntry to be added as well.
bool IncreasingItemsWillOverwhelming(const IRecordList<CharacterItem>& itemList, std::span<const ItemAmount> items,
                                     bool isLimitWeight, float weightLimit, float totalItemWeight, bool isLimitSlot,
                                     std::int32_t slotLimit)
{
    return character_item_stacking_cpp::BatchWillOverwhelm(itemList, items, isLimitWeight, weightLimit, totalItemWeight,
                                                           isLimitSlot, slotLimit);
}

bool IncreasingItemsWillOverwhelming(const IRecordList<CharacterItem>& itemList, std::span<const RewardedItem> items,
                                     bool isLimitWeight, float weightLimit, float totalItemWeight, bool isLimitSlot,
                                     std::int32_t slotLimit)
{
    return character_item_stacking_cpp::BatchWillOverwhelm(itemList, items, isLimitWeight, weightLimit, totalItemWeight,
                                                           isLimitSlot, slotLimit);
}

bool IncreasingItemsWillOverwhelming(const IRecordList<CharacterItem>& itemList, std::span<const CharacterItem> items,
                                     bool isLimitWeight, float weightLimit, float totalItemWeight, bool isLimitSlot,
                                     std::int32_t slotLimit)
{
    return character_item_stacking_cpp::BatchWillOverwhelm(itemList, items, isLimitWeight, weightLimit, totalItemWeight,
                                                           isLimitSlot, slotLimit);
}

// Callbacks run inside the loop, right after their element was tried and before the next one. A
// callback that edits the same list therefore changes what the following adds find.
void IncreaseItems(IRecordList<CharacterItem>& itemList, std::span<const ItemAmount> items,
                   const ItemCallback& onIncrease, const ItemCallback& onFail)
{
    character_item_stacking_cpp::BatchIncrease(itemList, items, onIncrease, onFail);
}

void IncreaseItems(IRecordList<CharacterItem>& itemList, std::span<const RewardedItem> items,
                   const ItemCallback& onIncrease, const ItemCallback& onFail)
{
    character_item_stacking_cpp::BatchIncrease(itemList, items, onIncrease, onFail);
}

void IncreaseItems(IRecordList<CharacterItem>& itemList, std::span<const CharacterItem> items,
                   const ItemCallback& onIncrease, const ItemCallback& onFail)
{
    character_item_stacking_cpp::BatchIncrease(itemList, items, onIncrease, onFail);
}

void DecreaseItems(IRecordList<CharacterItem>& itemList, const ItemAmountMap& amounts, bool isLimitInventorySlot,
                   float multiplier)
{
    for (const auto& [item, amount] : amounts) {
        if (item)
            DecreaseItems(itemList, item->DataId(), character_item_stacking_cpp::MultipliedAmount(amount, multiplier),
                          isLimitInventorySlot);
    }
}

void DecreaseItems(IRecordList<CharacterItem>& itemList, std::span<const ItemAmount> amounts, bool isLimitInventorySlot,
                   float multiplier)
{
    character_item_stacking_cpp::MultipliedDecrease(itemList, amounts, isLimitInventorySlot, multiplier);
}

void DecreaseItems(IRecordList<CharacterItem>& itemList, std::span<const CharacterItem> amounts,
                   bool isLimitInventorySlot, float multiplier)
{
    character_item_stacking_cpp::MultipliedDecrease(itemList, amounts, isLimitInventorySlot, multiplier);
}

// The order of the map matters, as nothing is sorted here. If the take at index 1 removes that
// entry, what stood at index 3 is at 2 when its turn comes; listing higher indexes first, as
// SellItems does, avoids this.
void DecreaseItemsByIndexes(IRecordList<CharacterItem>& itemList, const IndexAmounts& indexAndAmounts,
                            bool isLimitInventorySlot)
{
    for (const auto& [index, amount] : indexAndAmounts)
        DecreaseItemsByIndex(itemList, index, amount, isLimitInventorySlot, true);
}

// The id becomes an index only at the moment of the take, so the position is current even if the
// list changed since the caller picked the entry.
bool DecreaseItemsById(IRecordList<CharacterItem>& itemList, const std::string& id, std::int32_t amount,
                       bool isLimitInventorySlot, bool adjustMaxAmount)
{
    const int index = CharacterRelatesDataExtensions::IndexOf(itemList, std::string_view(id));
    return DecreaseItemsByIndex(itemList, index, amount, isLimitInventorySlot, adjustMaxAmount);
}

// Each id is looked up in its own turn, so a removal by an earlier take cannot misdirect a later
// one, as it can with indexes. The answers of the single takes are not passed on.
void DecreaseItemsByIds(IRecordList<CharacterItem>& itemList, const IdAmounts& idAndAmounts, bool isLimitInventorySlot)
{
    for (const auto& [id, amount] : idAndAmounts)
        DecreaseItemsById(itemList, id, amount, isLimitInventorySlot, true);
}

void FillEmptySlots(ICharacterData& data, bool recacheStats)
{
    // The mark has to precede the cache read below, so that the slot limit is fetched after the
    // request to remake the cache and not before it.
    if (recacheStats)
        CharacterDataCacheManager::MarkToMakeCaches(data);
    FillEmptySlots(data.NonEquipItems(), character_item_stacking_cpp::IsLimitSlot(),
                   character_item_stacking_cpp::CacheOf(data)->LimitItemSlot());
}

// No CarriesItem filter applies to this single-kind form; the id and amount reach the manager as
// given.
bool IncreasingItemsWillOverwhelming(const ICharacterData& data, std::int32_t dataId, std::int32_t amount)
{
    // Held in one reference, so that both limits and the current total weight come from the same
    // cache object.
    const Engine::Ref<CharacterDataCache> cache = character_item_stacking_cpp::CacheOf(data);
    return IncreasingItemsWillOverwhelming(
        data.NonEquipItems(), dataId, amount, character_item_stacking_cpp::IsLimitWeight(), cache->LimitItemWeight(),
        cache->TotalItemWeight(), character_item_stacking_cpp::IsLimitSlot(), cache->LimitItemSlot());
}

bool IncreasingItemsWillOverwhelming(const ICharacterData& data, std::span<const ItemAmount> items)
{
    const Engine::Ref<CharacterDataCache> cache = character_item_stacking_cpp::CacheOf(data);
    return IncreasingItemsWillOverwhelming(data.NonEquipItems(), items, character_item_stacking_cpp::IsLimitWeight(),
                                           cache->LimitItemWeight(), cache->TotalItemWeight(),
                                           character_item_stacking_cpp::IsLimitSlot(), cache->LimitItemSlot());
}

bool IncreasingItemsWillOverwhelming(const ICharacterData& data, std::span<const RewardedItem> items)
{
    const Engine::Ref<CharacterDataCache> cache = character_item_stacking_cpp::CacheOf(data);
    return IncreasingItemsWillOverwhelming(data.NonEquipItems(), items, character_item_stacking_cpp::IsLimitWeight(),
                                           cache->LimitItemWeight(), cache->TotalItemWeight(),
                                           character_item_stacking_cpp::IsLimitSlot(), cache->LimitItemSlot());
}

// The entries are judged as additions to NonEquipItems. If they are already in that list, they
// count a second time.
bool IncreasingItemsWillOverwhelming(const ICharacterData& data, std::span<const CharacterItem> items)
{
    const Engine::Ref<CharacterDataCache> cache = character_item_stacking_cpp::CacheOf(data);
    return IncreasingItemsWillOverwhelming(data.NonEquipItems(), items, character_item_stacking_cpp::IsLimitWeight(),
                                           cache->LimitItemWeight(), cache->TotalItemWeight(),
                                           character_item_stacking_cpp::IsLimitSlot(), cache->LimitItemSlot());
}

// Unlike the batch forms, this one does not skip blank entries and also returns the outcome. The
// callback runs after the list was changed and before the caller sees the result.
bool IncreaseItems(ICharacterData& data, const CharacterItem& increasingItem, const ItemCallback& onIncrease,
                   const ItemCallback& onFail)
{
    const bool increased = IncreaseItems(data.NonEquipItems(), increasingItem);
    const ItemCallback& callback = increased ? onIncrease : onFail;
    if (callback)
        callback(increasingItem);
    return increased;
}

// With no return value, failures show only through onFail; a caller that leaves it out cannot tell
// that an element was not added.
void IncreaseItems(ICharacterData& data, std::span<const ItemAmount> items, const ItemCallback& onIncrease,
                   const ItemCallback& onFail)
{
    IncreaseItems(data.NonEquipItems(), items, onIncrease, onFail);
}

void IncreaseItems(ICharacterData& data, std::span<const RewardedItem> items, const ItemCallback& onIncrease,
                   const ItemCallback& onFail)
{
    IncreaseItems(data.NonEquipItems(), items, onIncrease, onFail);
}

void IncreaseItems(ICharacterData& data, std::span<const CharacterItem> items, const ItemCallback& onIncrease,
                   const ItemCallback& onFail)
{
    IncreaseItems(data.NonEquipItems(), items, onIncrease, onFail);
}

// A take needs the slot setting but no weight or slot limit, so the character forms of the takes
// do not fetch the cache.
bool DecreaseItems(ICharacterData& data, std::int32_t dataId, std::int32_t amount, IndexAmounts& decreaseItems)
{
    return DecreaseItems(data.NonEquipItems(), dataId, amount, character_item_stacking_cpp::IsLimitSlot(),
                         decreaseItems);
}

bool DecreaseItems(ICharacterData& data, std::int32_t dataId, std::int32_t amount)
{
    return DecreaseItems(data.NonEquipItems(), dataId, amount, character_item_stacking_cpp::IsLimitSlot());
}

// The multiplier scales each amount before rounding: amounts 3 and 5 at 0.5 take 2 and 3.
void DecreaseItems(ICharacterData& character, const ItemAmountMap& amounts, float multiplier)
{
    DecreaseItems(character.NonEquipItems(), amounts, character_item_stacking_cpp::IsLimitSlot(), multiplier);
}

void DecreaseItems(ICharacterData& character, std::span<const ItemAmount> amounts, float multiplier)
{
    DecreaseItems(character.NonEquipItems(), amounts, character_item_stacking_cpp::IsLimitSlot(), multiplier);
}

void DecreaseItems(ICharacterData& character, std::span<const CharacterItem> amounts, float multiplier)
{
    DecreaseItems(character.NonEquipItems(), amounts, character_item_stacking_cpp::IsLimitSlot(), multiplier);
}

bool DecreaseItemsByIndex(ICharacterData& data, std::int32_t index, std::int32_t amount, bool adjustMaxAmount)
{
    return DecreaseItemsByIndex(data.NonEquipItems(), index, amount, character_item_stacking_cpp::IsLimitSlot(),
                                adjustMaxAmount);
}

// The indexes count in NonEquipItems and follow the order rule of the list form.
void DecreaseItemsByIndexes(ICharacterData& data, const IndexAmounts& indexAndAmounts)
{
    DecreaseItemsByIndexes(data.NonEquipItems(), indexAndAmounts, character_item_stacking_cpp::IsLimitSlot());
}

bool DecreaseItemsById(ICharacterData& data, const std::string& id, std::int32_t amount, bool adjustMaxAmount)
{
    return DecreaseItemsById(data.NonEquipItems(), id, amount, character_item_stacking_cpp::IsLimitSlot(),
                             adjustMaxAmount);
}

// Suits selections made earlier, since an id still finds its entry after other entries have moved.
void DecreaseItemsByIds(ICharacterData& data, const IdAmounts& idAndAmounts)
{
    DecreaseItemsByIds(data.NonEquipItems(), idAndAmounts, character_item_stacking_cpp::IsLimitSlot());
}

// A position handed back through index counts in NonEquipItems and holds only until the list next
// changes.
void AddOrSetNonEquipItems(ICharacterData& data, const CharacterItem& characterItem, std::int32_t& index,
                           std::int32_t expectedIndex)
{
    AddOrSetItems(data.NonEquipItems(), characterItem, index, expectedIndex);
}

// Goes straight to the list form without a weight or slot check of its own, so the room must be
// checked before the call.
void AddOrSetNonEquipItems(ICharacterData& data, const CharacterItem& characterItem)
{
    std::int32_t index = -1;
    AddOrSetItems(data.NonEquipItems(), characterItem, index, -1);
}

}  // namespace CharacterDataExtensions

}  // namespace Korvane
