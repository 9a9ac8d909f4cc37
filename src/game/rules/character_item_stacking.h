#pragma once

#include "game/character/character_item.h"
#include "game/character/record_list.h"
#include "game/data/game_data_helpers.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace Korvane {

class AmmoType;
class ICharacterData;
struct EquipWeapons;
struct ItemAmount;
struct RewardedItem;

/// The one door through which items are added to, taken from and laid out in an item list. The list forms hand the
/// call to the game instance's inventory manager, fetched afresh at each call; the character forms work on the
/// character's NonEquipItems with the limits of the game settings and of the character's cache. Takes answer false
/// with nothing changed when the amount is not there; checks answer true when the items would not fit.
namespace CharacterDataExtensions {

using ItemCallback = std::function<void(const CharacterItem&)>;
/// Index or id of an entry, and the amount to take from it; walked in insertion order.
using IndexAmounts = tsl::ordered_map<std::int32_t, std::int32_t>;
using IdAmounts = tsl::ordered_map<std::string, std::int32_t>;
/// Each taken entry as it was before the take, with the amount taken, in the order taken.
using TakenItems = std::vector<std::pair<CharacterItem, std::int32_t>>;

void FillEmptySlots(IRecordList<CharacterItem>& itemList, bool isLimitSlot, std::int32_t slotLimit);
bool UnEquipItemWillOverwhelming(const ICharacterData& data, std::int32_t unEquipCount = 1);
bool IncreasingItemsWillOverwhelming(const IRecordList<CharacterItem>& itemList, std::int32_t dataId,
                                     std::int32_t amount, bool isLimitWeight, float weightLimit, float totalItemWeight,
                                     bool isLimitSlot, std::int32_t slotLimit);
bool IncreaseItems(IRecordList<CharacterItem>& itemList, const CharacterItem& increasingItem);
bool DecreaseItems(IRecordList<CharacterItem>& itemList, std::int32_t dataId, std::int32_t amount,
                   bool isLimitInventorySlot, IndexAmounts& decreaseItems);
bool DecreaseItems(IRecordList<CharacterItem>& itemList, std::int32_t dataId, std::int32_t amount,
                   bool isLimitInventorySlot);
bool DecreaseItemsByIndex(IRecordList<CharacterItem>& itemList, std::int32_t index, std::int32_t amount,
                          bool isLimitInventorySlot, bool adjustMaxAmount);
void RemoveOrPlaceEmptySlot(IRecordList<CharacterItem>& nonEquipItems, std::int32_t index);
void MoveItemToEmptySlot(IRecordList<CharacterItem>& itemList, std::int32_t movingIndex);
void AddOrSetItems(IRecordList<CharacterItem>& itemList, const CharacterItem& characterItem, std::int32_t& index,
                   std::int32_t expectedIndex = -1);
void AddOrSetItems(IRecordList<CharacterItem>& itemList, const CharacterItem& characterItem);

/// Simulates the adds on a copy, each element in a slot of its own (also where the real add would merge it).
bool IncreasingItemsWillOverwhelming(const IRecordList<CharacterItem>& itemList, std::span<const ItemAmount> items,
                                     bool isLimitWeight, float weightLimit, float totalItemWeight, bool isLimitSlot,
                                     std::int32_t slotLimit);
bool IncreasingItemsWillOverwhelming(const IRecordList<CharacterItem>& itemList, std::span<const RewardedItem> items,
                                     bool isLimitWeight, float weightLimit, float totalItemWeight, bool isLimitSlot,
                                     std::int32_t slotLimit);
bool IncreasingItemsWillOverwhelming(const IRecordList<CharacterItem>& itemList, std::span<const CharacterItem> items,
                                     bool isLimitWeight, float weightLimit, float totalItemWeight, bool isLimitSlot,
                                     std::int32_t slotLimit);
/// Adds every element that carries an item; an ItemAmount becomes a level-1 entry, a RewardedItem keeps its level
/// and seed, a CharacterItem goes in unchanged. One failure does not stop the others.
void IncreaseItems(IRecordList<CharacterItem>& itemList, std::span<const ItemAmount> items,
                   const ItemCallback& onIncrease = {}, const ItemCallback& onFail = {});
void IncreaseItems(IRecordList<CharacterItem>& itemList, std::span<const RewardedItem> items,
                   const ItemCallback& onIncrease = {}, const ItemCallback& onFail = {});
void IncreaseItems(IRecordList<CharacterItem>& itemList, std::span<const CharacterItem> items,
                   const ItemCallback& onIncrease = {}, const ItemCallback& onFail = {});
/// Takes ceil(amount x multiplier) of each element, each all or nothing on its own.
void DecreaseItems(IRecordList<CharacterItem>& itemList, const ItemAmountMap& amounts, bool isLimitInventorySlot,
                   float multiplier = 1);
void DecreaseItems(IRecordList<CharacterItem>& itemList, std::span<const ItemAmount> amounts, bool isLimitInventorySlot,
                   float multiplier = 1);
void DecreaseItems(IRecordList<CharacterItem>& itemList, std::span<const CharacterItem> amounts,
                   bool isLimitInventorySlot, float multiplier = 1);
/// Each index is applied to the list as it is at that moment: a removal moves later entries up.
void DecreaseItemsByIndexes(IRecordList<CharacterItem>& itemList, const IndexAmounts& indexAndAmounts,
                            bool isLimitInventorySlot);
bool DecreaseItemsById(IRecordList<CharacterItem>& itemList, const std::string& id, std::int32_t amount,
                       bool isLimitInventorySlot, bool adjustMaxAmount);
void DecreaseItemsByIds(IRecordList<CharacterItem>& itemList, const IdAmounts& idAndAmounts, bool isLimitInventorySlot);

void FillEmptySlots(ICharacterData& data, bool recacheStats = false);
bool IncreasingItemsWillOverwhelming(const ICharacterData& data, std::int32_t dataId, std::int32_t amount);
bool IncreasingItemsWillOverwhelming(const ICharacterData& data, std::span<const ItemAmount> items);
bool IncreasingItemsWillOverwhelming(const ICharacterData& data, std::span<const RewardedItem> items);
bool IncreasingItemsWillOverwhelming(const ICharacterData& data, std::span<const CharacterItem> items);
bool IncreaseItems(ICharacterData& data, const CharacterItem& increasingItem, const ItemCallback& onIncrease = {},
                   const ItemCallback& onFail = {});
void IncreaseItems(ICharacterData& data, std::span<const ItemAmount> items, const ItemCallback& onIncrease = {},
                   const ItemCallback& onFail = {});
void IncreaseItems(ICharacterData& data, std::span<const RewardedItem> items, const ItemCallback& onIncrease = {},
                   const ItemCallback& onFail = {});
void IncreaseItems(ICharacterData& data, std::span<const CharacterItem> items, const ItemCallback& onIncrease = {},
                   const ItemCallback& onFail = {});
bool DecreaseItems(ICharacterData& data, std::int32_t dataId, std::int32_t amount, IndexAmounts& decreaseItems);
bool DecreaseItems(ICharacterData& data, std::int32_t dataId, std::int32_t amount);
void DecreaseItems(ICharacterData& character, const ItemAmountMap& amounts, float multiplier = 1);
void DecreaseItems(ICharacterData& character, std::span<const ItemAmount> amounts, float multiplier = 1);
void DecreaseItems(ICharacterData& character, std::span<const CharacterItem> amounts, float multiplier = 1);
bool DecreaseItemsByIndex(ICharacterData& data, std::int32_t index, std::int32_t amount, bool adjustMaxAmount);
void DecreaseItemsByIndexes(ICharacterData& data, const IndexAmounts& indexAndAmounts);
bool DecreaseItemsById(ICharacterData& data, const std::string& id, std::int32_t amount, bool adjustMaxAmount);
void DecreaseItemsByIds(ICharacterData& data, const IdAmounts& idAndAmounts);
void AddOrSetNonEquipItems(ICharacterData& data, const CharacterItem& characterItem, std::int32_t& index,
                           std::int32_t expectedIndex = -1);
void AddOrSetNonEquipItems(ICharacterData& data, const CharacterItem& characterItem);

/// Takes `amount` units of ammunition of that type across kinds, from index 0 on. The bonus is the average of the
/// bonuses of the kinds used, whatever the units of each. False with both outputs empty when short.
bool DecreaseAmmos(IRecordList<CharacterItem>& nonEquipItems, const AmmoType* ammoType, std::int32_t amount,
                   DamageMap& increaseDamageAmounts, TakenItems& decreaseItems);
bool DecreaseAmmos(IRecordList<CharacterItem>& nonEquipItems, const AmmoType* ammoType, std::int32_t amount,
                   DamageMap& increaseDamageAmounts);
/// Dead characters (CurrentHp 0 or below) consume nothing.
bool DecreaseAmmos(ICharacterData& data, const AmmoType* ammoType, std::int32_t amount,
                   DamageMap& increaseDamageAmounts, TakenItems& decreaseItems);
bool DecreaseAmmos(ICharacterData& data, const AmmoType* ammoType, std::int32_t amount,
                   DamageMap& increaseDamageAmounts);
/// Consumes what `weapon` needs: from its magazine (written into `equipWeapons`), else from the inventory by type or
/// by the weapon's listed ammo ids. A weapon that needs nothing answers `validIfNoRequireAmmoType`.
bool DecreaseAmmos(EquipWeapons& equipWeapons, IRecordList<CharacterItem>& nonEquipItems, bool isLimitSlot,
                   std::int32_t slotLimit, const CharacterItem& weapon, bool isLeftHand, std::int32_t amount,
                   DamageMap& increaseDamages, bool validIfNoRequireAmmoType = true);
/// With `applyChanges` false only tells whether the consumption would succeed and what bonus it would give.
bool DecreaseAmmos(ICharacterData& data, const CharacterItem& weapon, bool isLeftHand, std::int32_t amount,
                   DamageMap& increaseDamages, bool validIfNoRequireAmmoType = true, bool applyChanges = true);
/// Whether the weapon could consume `amount` now; changes nothing. Typed ammunition counts one kind only.
bool ValidateAmmo(const ICharacterData& data, const CharacterItem& weapon, std::int32_t amount,
                  bool validIfNoRequireAmmoType = true);

}  // namespace CharacterDataExtensions

}  // namespace Korvane
