/*
 * Runs the refine, repair, socket and enhancer removal operations on one entry of a character's
 * inventory, worn items or weapon hands. A call that names an inventory type is passed to the list
 * or hand variant, which fetches the entry, pairs it with a callback that knows where to store it,
 * and hands both to one core function per operation. The cores share an order: refuse with a
 * message key, change a copy, then store, charge and log. The helpers in the inner namespace build
 * those callbacks, count units around the target and roll the compensation for a failed refine. No
 * state is kept between calls; everything lives in the character and the game instance.
 */
#include "game/rules/character_item_enhancement.h"

#include "engine/base/random.h"
#include "game/character/character_data_queries.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/character/item_write_back.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/core/weighted_randomizer.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_refine.h"
#include "game/entities/base_game_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/server_log_handlers.h"
#include "game/rules/base_gameplay_rule.h"
#include "game/rules/character_item_stacking.h"
#include "game/rules/gameplay_rule_types.h"
#include "game/world/item_drop_entity.h"

#include <algorithm>
#include <string>

namespace Korvane {

namespace character_item_enhancement_cpp {

using CharacterInventoryExtensions::ItemDestroyAction;
using CharacterInventoryExtensions::ItemWriteBackAction;
using CharacterRelatesDataExtensions::IsEmptySlot;

// Sets the message and yields false in one expression, so a check can refuse with a single return
// statement.
bool Refuse(UITextKeys& gameMessage, UITextKeys key)
{
    gameMessage = key;
    return false;
}

// Dereferences the rule without a check, so the game instance must already have its gameplay rule
// set when an operation runs.
BaseGameplayRule& Rule()
{
    return *GameInstance::Singleton()->GameplayRule();
}

/// Stores into the list entry with the target's id, wherever earlier removals moved it.
ItemWriteBackAction WriteById(IRecordList<CharacterItem>& list, const std::string& id)
{
    // The id is copied into the closure but the list is held by reference, so the action must not
    // outlive the list. The index is looked up when the action runs, not when it is built: a
    // target first read at index 4 is found at 3 if an entry before it has gone by then. When the
    // id is no longer in the list, nothing is stored.
    return [&list, id](const CharacterItem& item) {
        const int index = CharacterRelatesDataExtensions::IndexOf(list, std::string_view(id));
        if (index >= 0)
            ItemWriteBack::AtIndex(list, index, item);
    };
}

// The counterpart of WriteById for a refine that destroys its target. It too searches by id at the
// moment of the call, and does nothing when the entry is already gone.
ItemDestroyAction DestroyById(IRecordList<CharacterItem>& list, const std::string& id)
{
    return [&list, id]() {
        const int index = CharacterRelatesDataExtensions::IndexOf(list, std::string_view(id));
        if (index >= 0)
            CharacterDataExtensions::RemoveOrPlaceEmptySlot(list, index);
    };
}

// Adds up repeated entries of the same item, so requirements of 2 and 3 units give 5. Entries
// without an item are skipped and a negative amount counts as 0, which keeps it from lowering the
// sum. The 64-bit total leaves room for several large 32-bit amounts.
std::int64_t RequiredUnits(const std::vector<ItemAmount>& requireItems, std::int32_t dataId)
{
    std::int64_t units = 0;
    for (const ItemAmount& required : requireItems)
        if (required.item && required.item->DataId() == dataId)
            units += std::max(0, required.amount);
    return units;
}

/// Units of `dataId` held in entries other than the target's.
std::int64_t UnitsBesideTarget(const IRecordList<CharacterItem>& items, std::int32_t dataId,
                               const std::string& targetId)
{
    std::int64_t units = 0;
    for (int i = 0; i < items.Count(); ++i) {
        const CharacterItem entry = items.Get(i);
        // Leaving out the target's own entry matters when the item being refined shares its data
        // id with an enhancer or a required item: its units must not look available.
        if (entry.dataId == dataId && !IsEmptySlot(entry) && entry.id != targetId)
            units += entry.amount;
    }
    return units;
}

/// Takes one unit of `dataId` from the first entry that is not the target.
void TakeOneBesideTarget(IPlayerCharacterData& character, std::int32_t dataId, const std::string& targetId)
{
    const IRecordList<CharacterItem>& items = character.NonEquipItems();
    for (int i = 0; i < items.Count(); ++i) {
        const CharacterItem entry = items.Get(i);
        if (entry.dataId == dataId && !IsEmptySlot(entry) && entry.id != targetId) {
            // The loop ends right after the decrease, because the list may have changed and the
            // index can no longer be relied on.
            CharacterDataExtensions::DecreaseItemsByIndex(character, i, 1, false);
            return;
        }
    }
}

// Sum of the bonuses of the enhancers that will be consumed. `used` holds one element per unit, so
// the same id appears twice when two units are taken. The sums are not capped here.
struct EnhancerTotals {
    float increaseSuccessRate = 0;
    float decreaseRequireSoftCurrencyRate = 0;
    float chanceToNotDecreaseLevels = 0;
    float chanceToNotDestroyItem = 0;
    std::vector<std::int32_t> used;
};

// Decides which of the requested enhancers can be paid for, without touching the character.
// RefineItem needs the totals for its currency check before it takes anything, and then consumes
// precisely the ids in `used`.
EnhancerTotals PlanEnhancers(const IPlayerCharacterData& character, const ItemRefineLevel& level,
                             const std::vector<std::int32_t>& enhancerDataIds, const std::string& targetId)
{
    EnhancerTotals totals;
    tsl::ordered_map<std::int32_t, std::int64_t> planned;
    for (const std::int32_t dataId : enhancerDataIds) {
        // Units still free are those outside the target, minus what the level requires, minus what
        // this loop has already planned. With 5 units held, 3 required and the id requested three
        // times, the passes see 2, 1 and 0, so two are used and the third is skipped. A first
        // lookup in `planned` creates a count of 0.
        const std::int64_t free = UnitsBesideTarget(character.NonEquipItems(), dataId, targetId) -
                                  RequiredUnits(level.RequireItems(), dataId) - planned[dataId];
        if (free < 1)
            continue;
        ++planned[dataId];
        totals.used.push_back(dataId);
        // The first available enhancer with this id supplies the bonuses and the search stops, so
        // a duplicate entry in the level data does not count twice for one unit.
        for (const ItemRefineEnhancer& enhancer : level.AvailableEnhancers()) {
            if (enhancer.item && enhancer.item->DataId() == dataId) {
                totals.increaseSuccessRate += enhancer.increaseSuccessRate;
                totals.decreaseRequireSoftCurrencyRate += enhancer.decreaseRequireSoftCurrencyRate;
                totals.chanceToNotDecreaseLevels += enhancer.chanceToNotDecreaseLevels;
                totals.chanceToNotDestroyItem += enhancer.chanceToNotDestroyItem;
                break;
            }
        }
    }
    return totals;
}

/// Gives one of the level's fail returnings, chosen by weight; null when the level has none.
const ItemRefineFailReturning* GiveFailReturning(IPlayerCharacterData& character, const ItemRefineLevel& level)
{
    if (level.FailReturnings().empty())
        return nullptr;
    // The weights are keyed by position in the list, so the drawn number can be used directly as
    // an index into the same list.
    WeightedRandomizer<int>::Map weights;
    for (int i = 0; i < static_cast<int>(level.FailReturnings().size()); ++i)
        weights[i] = level.FailReturnings()[static_cast<std::size_t>(i)].randomWeight;
    // A reference into the level's own data, not a copy. The pointer returned at the end therefore
    // stays usable for the log after this function returns.
    const ItemRefineFailReturning& returning =
        level.FailReturnings()[static_cast<std::size_t>(WeightedRandomizer<int>::From(weights).TakeOne(0))];
    PlayerCharacterDataExtensions::ChangeCharacterSoftCurrency(character, returning.returnSoftCurrency);
    for (const ItemAmount& returned : returning.returnItems) {
        if (!returned.item || returned.amount < 1)
            continue;
        // A configured level below 1 is raised to 1, so a returned item is never created at level
        // 0.
        const CharacterItem entry = CharacterItem::Create(*returned.item, std::max(1, returned.level), returned.amount);
        if (CharacterDataExtensions::IncreasingItemsWillOverwhelming(character, entry.dataId, entry.amount)) {
            // What does not fit falls beside the refiner, for the refiner alone; a record with no body has nowhere
            // to drop it.
            if (auto* entity = dynamic_cast<BaseGameEntity*>(&character))
                ItemDropEntity::Drop(Engine::RefTo(*entity), RewardGivenType::None, entry, {character.Id()}).Forget();
            // Skips the normal grant below; without it an item that was just dropped would also be
            // put into the inventory.
            continue;
        }
        // Each item is added before the next one is tested, so the room check for a later item
        // takes the earlier ones into account.
        CharacterDataExtensions::IncreaseItems(character, entry);
    }
    // The returned currencies go through the per-currency change of the records, which keeps no currency list.
    return &returning;
}

/// The registered items of the consumed enhancers, in the order they were consumed.
std::vector<BaseItem*> EnhancerItemsOf(const std::vector<std::int32_t>& used)
{
    std::vector<BaseItem*> items;
    const DataRegistry<BaseItem>& registry = GameInstance::Items();
    for (const std::int32_t dataId : used) {
        // Ids that are not registered, or registered without an item, are left out, so the result
        // can be shorter than `used`. Repeated ids give repeated entries.
        const auto found = registry.find(dataId);
        if (found != registry.end() && found->second)
            items.push_back(found->second.Get());
    }
    return items;
}

// Joins the two hands into one path. The actions write through the character when they run and
// need no id search, since a hand is a fixed place that does not shift when inventory entries are
// removed. They hold the character by reference and must not outlive it.
bool RefineHand(IPlayerCharacterData& character, bool isLeftHand, const std::vector<std::int32_t>& enhancerDataIds,
                UITextKeys& gameMessage)
{
    const EquipWeapons set = character.EquipWeapons();
    return CharacterInventoryExtensions::RefineItem(
        character, isLeftHand ? set.leftHand : set.rightHand, enhancerDataIds,
        [&character, isLeftHand](const CharacterItem& item) {
            isLeftHand ? ItemWriteBack::LeftHand(character, item) : ItemWriteBack::RightHand(character, item);
        },
        [&character, isLeftHand]() {
            isLeftHand ? ItemWriteBack::ClearLeftHand(character) : ItemWriteBack::ClearRightHand(character);
        },
        gameMessage);
}

// Store action for operations that change a hand item but never destroy it; RefineHand builds its
// own pair because it also needs a clearing action.
ItemWriteBackAction WriteHand(IPlayerCharacterData& character, bool isLeftHand)
{
    return [&character, isLeftHand](const CharacterItem& item) {
        isLeftHand ? ItemWriteBack::LeftHand(character, item) : ItemWriteBack::RightHand(character, item);
    };
}

// Returns the item by value from a local copy of the weapon set, so the result does not depend on
// the set once the function has returned.
CharacterItem HandOf(const IPlayerCharacterData& character, bool isLeftHand)
{
    const EquipWeapons set = character.EquipWeapons();
    return isLeftHand ? set.leftHand : set.rightHand;
}

}  // namespace character_item_enhancement_cpp

namespace CharacterInventoryExtensions {

// `index` matters only for the two list types and is ignored for the hands. An inventory type
// outside the four cases is refused before anything is read or changed.
bool RefineItem(IPlayerCharacterData& character, InventoryType inventoryType, std::int32_t index,
                const std::vector<std::int32_t>& enhancerDataIds, UITextKeys& gameMessage)
{
    namespace detail = character_item_enhancement_cpp;
    switch (inventoryType) {
        case InventoryType::NonEquipItems:
            return RefineNonEquipItem(character, index, enhancerDataIds, gameMessage);
        case InventoryType::EquipItems:
            return RefineEquipItem(character, index, enhancerDataIds, gameMessage);
        case InventoryType::EquipWeaponRight:
            return RefineRightHandItem(character, enhancerDataIds, gameMessage);
        case InventoryType::EquipWeaponLeft:
            return RefineLeftHandItem(character, enhancerDataIds, gameMessage);
        default:
            return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_INVALID_ITEM_DATA);
    }
}

bool RefineNonEquipItem(IPlayerCharacterData& character, std::int32_t index,
                        const std::vector<std::int32_t>& enhancerDataIds, UITextKeys& gameMessage)
{
    return RefineItemByList(character, character.NonEquipItems(), index, enhancerDataIds, gameMessage);
}

bool RefineEquipItem(IPlayerCharacterData& character, std::int32_t index,
                     const std::vector<std::int32_t>& enhancerDataIds, UITextKeys& gameMessage)
{
    return RefineItemByList(character, character.EquipItems(), index, enhancerDataIds, gameMessage);
}

bool RefineItemByList(IPlayerCharacterData& character, IRecordList<CharacterItem>& list, std::int32_t index,
                      const std::vector<std::int32_t>& enhancerDataIds, UITextKeys& gameMessage)
{
    namespace detail = character_item_enhancement_cpp;
    // Must come before the read below, since the index is taken from the caller as it is. The
    // upper bound is exclusive: with 3 entries, index 3 is refused.
    if (index < 0 || index >= list.Count())
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_INVALID_ITEM_INDEX);
    const CharacterItem target = list.Get(index);
    // Both actions carry the target's id rather than its index, because the core takes enhancers
    // out of the inventory before it stores or destroys the target.
    return RefineItem(character, target, enhancerDataIds, detail::WriteById(list, target.id),
                      detail::DestroyById(list, target.id), gameMessage);
}

bool RefineRightHandItem(IPlayerCharacterData& character, const std::vector<std::int32_t>& enhancerDataIds,
                         UITextKeys& gameMessage)
{
    return character_item_enhancement_cpp::RefineHand(character, false, enhancerDataIds, gameMessage);
}

bool RefineLeftHandItem(IPlayerCharacterData& character, const std::vector<std::int32_t>& enhancerDataIds,
                        UITextKeys& gameMessage)
{
    return character_item_enhancement_cpp::RefineHand(character, true, enhancerDataIds, gameMessage);
}

// Core of refining. Refusals return false with nothing consumed; once the first enhancer is taken,
// the call runs to the end and returns true, even when the roll fails. Callers must therefore read
// `gameMessage`, not the return value, to learn whether the item gained a level.
bool RefineItem(IPlayerCharacterData& character, const CharacterItem& refiningItem,
                const std::vector<std::int32_t>& enhancerDataIds, const ItemWriteBackAction& onRefine,
                const ItemDestroyAction& onDestroy, UITextKeys& gameMessage)
{
    namespace detail = character_item_enhancement_cpp;
    CharacterItem item = refiningItem.Clone();
    // Has to precede the item lookups, which rely on an entry that really holds an item.
    if (detail::IsEmptySlot(item))
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_ITEM_NOT_FOUND);
    if (!item.GetEquipmentItem())
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_ITEM_NOT_EQUIPMENT);
    const Engine::Ref<BaseItem> data = item.GetItem();
    // CanRefine sets its own message when it refuses. Its approval is also what the level lookup
    // below depends on, as neither the refine data nor the index is checked again.
    if (!data->CanRefine(character, item.level, enhancerDataIds, gameMessage))
        return false;
    // Levels count from 1 and the list from 0, so an item at level 3 uses entry 2. The reference
    // keeps pointing at the starting level after `item.level` changes, so the price, failure rules
    // and log all refer to the level the attempt began from.
    const ItemRefineLevel& level = data->ItemRefine()->Levels()[static_cast<std::size_t>(item.level - 1)];
    const detail::EnhancerTotals totals = detail::PlanEnhancers(character, level, enhancerDataIds, item.id);
    // The charge counts only the enhancers really consumed; the price at that discount must be there too.
    if (!detail::Rule().CurrenciesEnoughToRefineItem(character, level, totals.decreaseRequireSoftCurrencyRate))
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_NOT_ENOUGH_CURRENCY_AMOUNTS);

    // Taken before the roll, so enhancers are spent on success and failure alike. The plan has
    // already set aside the units needed for the level's requirements, so these removals do not
    // eat into them.
    for (const std::int32_t dataId : totals.used)
        detail::TakeOneBesideTarget(character, dataId, item.id);
    // The bonus is added to the base rate, and a roll equal to the sum still succeeds. With a rate
    // of 0.4 and a bonus of 0.2, a roll of 0.5 succeeds and one of 0.7 fails.
    const bool isSuccess = Engine::Random::Value() <= level.SuccessRate() + totals.increaseSuccessRate;
    bool isDestroy = false;
    const ItemRefineFailReturning* returning = nullptr;
    if (isSuccess) {
        gameMessage = UITextKeys::UI_REFINE_SUCCESS;
        ++item.level;
        onRefine(item);
    } else {
        gameMessage = UITextKeys::UI_REFINE_FAIL;
        // A second, separate roll decides the penalty, so how narrowly the refine failed has no
        // influence on it.
        const float roll = Engine::Random::Value();
        if (level.RefineFailDestroyItem()) {
            // The comparison is strict: with a protection chance of 0.3, a roll of 0.3 keeps the
            // item and 0.31 destroys it. An item saved here also keeps its level, because the
            // level loss belongs to the other branch.
            if (roll > totals.chanceToNotDestroyItem) {
                isDestroy = true;
                onDestroy();
            }
        } else if (roll > totals.chanceToNotDecreaseLevels) {
            // The level never falls below 1: level 5 with a loss of 2 becomes 3, while level 2
            // with a loss of 3 also stops at 1. When the protection holds, nothing is stored, as
            // the entry is unchanged.
            item.level = std::max(1, item.level - level.RefineFailDecreaseLevels());
            onRefine(item);
        }
        // Runs after a possible destruction, so the room check sees the inventory without the
        // destroyed item. The level's required items are still held at this point.
        returning = detail::GiveFailReturning(character, level);
    }
    // Charged for both outcomes, after the result has been stored or the item destroyed.
    CharacterDataExtensions::DecreaseItems(character, std::span<const ItemAmount>(level.RequireItems()));
    CharacterDataExtensions::FillEmptySlots(character);
    // Uses the same discount as the check before the roll, so the price taken is the price that
    // was found affordable.
    detail::Rule().DecreaseCurrenciesWhenRefineItem(character, level, totals.decreaseRequireSoftCurrencyRate);
    // Logging is optional and is skipped without a handler. The logged item shows the level after
    // the attempt; a destroyed one shows the level it had, since that branch leaves the copy
    // alone. An empty returning is passed when none was given.
    if (const Engine::Ref<IServerLogHandlers>& log = GameInstance::ServerLogHandlers())
        log->LogRefine(character, item, detail::EnhancerItemsOf(totals.used), totals.increaseSuccessRate,
                       totals.decreaseRequireSoftCurrencyRate, totals.chanceToNotDecreaseLevels,
                       totals.chanceToNotDestroyItem, isSuccess, isDestroy, level, returning != nullptr,
                       returning ? *returning : ItemRefineFailReturning{});
    return true;
}

// Chooses the place as the refine dispatcher does; the index again has no meaning for the hands.
bool RepairItem(IPlayerCharacterData& character, InventoryType inventoryType, std::int32_t index,
                UITextKeys& gameMessage)
{
    switch (inventoryType) {
        case InventoryType::NonEquipItems:
            return RepairNonEquipItem(character, index, gameMessage);
        case InventoryType::EquipItems:
            return RepairEquipItem(character, index, gameMessage);
        case InventoryType::EquipWeaponRight:
            return RepairRightHandItem(character, gameMessage);
        case InventoryType::EquipWeaponLeft:
            return RepairLeftHandItem(character, gameMessage);
        default:
            return character_item_enhancement_cpp::Refuse(gameMessage, UITextKeys::UI_ERROR_INVALID_ITEM_DATA);
    }
}

bool RepairNonEquipItem(IPlayerCharacterData& character, std::int32_t index, UITextKeys& gameMessage)
{
    return RepairItemByList(character, character.NonEquipItems(), index, gameMessage);
}

bool RepairEquipItem(IPlayerCharacterData& character, std::int32_t index, UITextKeys& gameMessage)
{
    return RepairItemByList(character, character.EquipItems(), index, gameMessage);
}

bool RepairItemByList(IPlayerCharacterData& character, IRecordList<CharacterItem>& list, std::int32_t index,
                      UITextKeys& gameMessage)
{
    namespace detail = character_item_enhancement_cpp;
    if (index < 0 || index >= list.Count())
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_INVALID_ITEM_INDEX);
    const CharacterItem target = list.Get(index);
    // Only a store action is passed, because a repair has no outcome that removes the item.
    return RepairItem(character, target, detail::WriteById(list, target.id), gameMessage);
}

bool RepairRightHandItem(IPlayerCharacterData& character, UITextKeys& gameMessage)
{
    namespace detail = character_item_enhancement_cpp;
    // An empty hand needs no test here: the core recognizes the empty entry and refuses it with
    // UI_ERROR_ITEM_NOT_FOUND.
    return RepairItem(character, detail::HandOf(character, false), detail::WriteHand(character, false), gameMessage);
}

bool RepairLeftHandItem(IPlayerCharacterData& character, UITextKeys& gameMessage)
{
    namespace detail = character_item_enhancement_cpp;
    return RepairItem(character, detail::HandOf(character, true), detail::WriteHand(character, true), gameMessage);
}

// Core of repairing. CanRepair does the checking and also supplies the durability to restore and
// the price to charge, so a success there must have filled both outputs.
bool RepairItem(IPlayerCharacterData& character, const CharacterItem& repairingItem,
                const ItemWriteBackAction& onRepaired, UITextKeys& gameMessage)
{
    namespace detail = character_item_enhancement_cpp;
    CharacterItem item = repairingItem.Clone();
    if (detail::IsEmptySlot(item))
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_ITEM_NOT_FOUND);
    float maxDurability = 0;
    const ItemRepairPrice* price = nullptr;
    if (!item.GetItem()->CanRepair(character, item.durability, maxDurability, price, gameMessage))
        return false;
    gameMessage = UITextKeys::UI_REPAIR_SUCCESS;
    item.durability = maxDurability;
    // Stored before the price is taken. The list variant's action looks the entry up by id, so it
    // writes to the right place whichever of the two steps comes first.
    onRepaired(item);
    CharacterDataExtensions::DecreaseItems(character, std::span<const ItemAmount>(price->RequireItems()));
    CharacterDataExtensions::FillEmptySlots(character);
    detail::Rule().DecreaseCurrenciesWhenRepairItem(character, *price);
    if (const Engine::Ref<IServerLogHandlers>& log = GameInstance::ServerLogHandlers())
        log->LogRepair(character, item, *price);
    return true;
}

// Repairs piece by piece, each at its own price, and passes over any that refuse. Earlier repairs
// stay in force when a later one is refused, so the result can be partial and still be true.
bool RepairEquipItems(IPlayerCharacterData& character, UITextKeys& gameMessage)
{
    bool repaired = false;
    UITextKeys key = UITextKeys::NONE;
    RepairRightHandItem(character, key);
    // Success is read from the key rather than the return value. A success key left over from an
    // earlier piece cannot falsify the result, because `repaired` is already true by then.
    repaired |= key == UITextKeys::UI_REPAIR_SUCCESS;
    RepairLeftHandItem(character, key);
    repaired |= key == UITextKeys::UI_REPAIR_SUCCESS;
    for (int i = 0; i < character.EquipItems().Count(); ++i) {
        RepairEquipItem(character, i, key);
        repaired |= key == UITextKeys::UI_REPAIR_SUCCESS;
    }
    // The separate refusal reasons are dropped: the caller sees one success key if anything was
    // repaired, otherwise one general refusal.
    gameMessage = repaired ? UITextKeys::UI_REPAIR_SUCCESS : UITextKeys::UI_ERROR_CANNOT_REPAIR;
    return repaired;
}

// `socketIndex` is passed on unchanged, negative values included, since only the core gives it a
// meaning.
bool EnhanceSocketItem(IPlayerCharacterData& character, InventoryType inventoryType, std::int32_t index,
                       std::int32_t enhancerId, std::int32_t socketIndex, UITextKeys& gameMessage)
{
    switch (inventoryType) {
        case InventoryType::NonEquipItems:
            return EnhanceSocketNonEquipItem(character, index, enhancerId, socketIndex, gameMessage);
        case InventoryType::EquipItems:
            return EnhanceSocketEquipItem(character, index, enhancerId, socketIndex, gameMessage);
        case InventoryType::EquipWeaponRight:
            return EnhanceSocketRightHandItem(character, enhancerId, socketIndex, gameMessage);
        case InventoryType::EquipWeaponLeft:
            return EnhanceSocketLeftHandItem(character, enhancerId, socketIndex, gameMessage);
        default:
            return character_item_enhancement_cpp::Refuse(gameMessage, UITextKeys::UI_ERROR_INVALID_ITEM_DATA);
    }
}

bool EnhanceSocketNonEquipItem(IPlayerCharacterData& character, std::int32_t index, std::int32_t enhancerId,
                               std::int32_t socketIndex, UITextKeys& gameMessage)
{
    return EnhanceSocketItemByList(character, character.NonEquipItems(), index, enhancerId, socketIndex, gameMessage);
}

bool EnhanceSocketEquipItem(IPlayerCharacterData& character, std::int32_t index, std::int32_t enhancerId,
                            std::int32_t socketIndex, UITextKeys& gameMessage)
{
    return EnhanceSocketItemByList(character, character.EquipItems(), index, enhancerId, socketIndex, gameMessage);
}

bool EnhanceSocketItemByList(IPlayerCharacterData& character, IRecordList<CharacterItem>& list, std::int32_t index,
                             std::int32_t enhancerId, std::int32_t socketIndex, UITextKeys& gameMessage)
{
    namespace detail = character_item_enhancement_cpp;
    if (index < 0 || index >= list.Count())
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_INVALID_ITEM_INDEX);
    const CharacterItem target = list.Get(index);
    // The core consumes the enhancer before it stores the item. That may remove an inventory entry
    // ahead of the target, which is why the store must search by id.
    return EnhanceSocketItem(character, target, enhancerId, socketIndex, detail::WriteById(list, target.id),
                             gameMessage);
}

bool EnhanceSocketRightHandItem(IPlayerCharacterData& character, std::int32_t enhancerId, std::int32_t socketIndex,
                                UITextKeys& gameMessage)
{
    namespace detail = character_item_enhancement_cpp;
    return EnhanceSocketItem(character, detail::HandOf(character, false), enhancerId, socketIndex,
                             detail::WriteHand(character, false), gameMessage);
}

bool EnhanceSocketLeftHandItem(IPlayerCharacterData& character, std::int32_t enhancerId, std::int32_t socketIndex,
                               UITextKeys& gameMessage)
{
    namespace detail = character_item_enhancement_cpp;
    return EnhanceSocketItem(character, detail::HandOf(character, true), enhancerId, socketIndex,
                             detail::WriteHand(character, true), gameMessage);
}

// Core of filling a socket. It settles on a socket, checks that the enhancer fits it and is held,
// and only then consumes one unit and stores the item.
bool EnhanceSocketItem(IPlayerCharacterData& character, const CharacterItem& enhancingItem, std::int32_t enhancerId,
                       std::int32_t socketIndex, const ItemWriteBackAction& onEnhanceSocket, UITextKeys& gameMessage)
{
    namespace detail = character_item_enhancement_cpp;
    CharacterItem item = enhancingItem.Clone();
    if (detail::IsEmptySlot(item))
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_ITEM_NOT_FOUND);
    const Engine::Ref<IEquipmentItem> equipment = item.GetEquipmentItem();
    if (!equipment)
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_ITEM_NOT_EQUIPMENT);
    const std::int32_t socketCount = detail::Rule().GetItemMaxSocket(character, item);
    if (socketCount < 1)
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_NO_EMPTY_SOCKET);
    // Pads the stored list with 0, the mark of an empty socket, up to the number the rule grants:
    // {7} with three sockets becomes {7, 0, 0}. Only the copy grows, so a later refusal leaves the
    // stored item as it was. A longer list is not cut.
    while (static_cast<std::int32_t>(item.sockets.size()) < socketCount)
        item.sockets.push_back(0);
    std::int32_t socket = socketIndex;
    if (socket >= 0) {
        // The range test comes first and guards the element access. An index past the end and an
        // occupied socket give the same message, so an enhancer in place is never overwritten.
        if (socket >= static_cast<std::int32_t>(item.sockets.size()) ||
            item.sockets[static_cast<std::size_t>(socket)] != 0)
            return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_SOCKET_NOT_EMPTY);
    } else {
        // With {7, 0, 0} a negative index selects socket 1, the first that holds 0.
        const auto empty = std::find(item.sockets.begin(), item.sockets.end(), 0);
        if (empty == item.sockets.end())
            return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_NO_EMPTY_SOCKET);
        socket = static_cast<std::int32_t>(empty - item.sockets.begin());
    }
    // A stored socket list may be longer than the sockets the item offers; such a socket takes nothing.
    const std::vector<SocketEnhancerType>& types = equipment->AvailableSocketEnhancerTypes();
    const DataRegistry<BaseItem>& registry = GameInstance::Items();
    const auto found = registry.find(enhancerId);
    // An unregistered id, an entry without an item and an item of another kind all end up as null
    // here, so the one test below covers them. Past that test `found` is known to be valid, which
    // the log call relies on.
    const ISocketEnhancerItem* enhancer =
        found == registry.end() ? nullptr : dynamic_cast<const ISocketEnhancerItem*>(found->second.Get());
    // The order of the conditions matters: the size test protects the index into `types`, and the
    // null test protects the call on `enhancer`.
    if (socket >= static_cast<std::int32_t>(types.size()) || enhancer == nullptr ||
        enhancer->SocketEnhancerType() != types[static_cast<std::size_t>(socket)])
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_CANNOT_ENHANCE_SOCKET);
    // The last check before changes begin; the single unit it confirms is the one removed next.
    if (!CharacterDataExtensions::HasOneInNonEquipItems(&character, enhancerId))
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_NOT_ENOUGH_SOCKET_ENCHANER);
    CharacterDataExtensions::DecreaseItems(character, enhancerId, 1);
    CharacterDataExtensions::FillEmptySlots(character);
    item.sockets[static_cast<std::size_t>(socket)] = enhancerId;
    onEnhanceSocket(item);
    if (const Engine::Ref<IServerLogHandlers>& log = GameInstance::ServerLogHandlers())
        log->LogEnhanceSocketItem(character, item, found->second.Get());
    // Success is reported by the return value alone. Resetting the key keeps an older message from
    // being shown for this call.
    gameMessage = UITextKeys::NONE;
    return true;
}

bool RemoveEnhancerFromItem(IPlayerCharacterData& character, InventoryType inventoryType, std::int32_t index,
                            std::int32_t socketIndex, UITextKeys& gameMessage)
{
    // Only this entry point consults the setting. The variants below take the choice as a
    // parameter, so code that calls them directly decides for itself.
    const bool returnEnhancer = GameInstance::Singleton()->enhancerRemoval.ReturnEnhancerItem();
    switch (inventoryType) {
        case InventoryType::NonEquipItems:
            return RemoveEnhancerFromNonEquipItem(character, index, socketIndex, returnEnhancer, gameMessage);
        case InventoryType::EquipItems:
            return RemoveEnhancerFromEquipItem(character, index, socketIndex, returnEnhancer, gameMessage);
        case InventoryType::EquipWeaponRight:
            return RemoveEnhancerFromRightHandItem(character, socketIndex, returnEnhancer, gameMessage);
        case InventoryType::EquipWeaponLeft:
            return RemoveEnhancerFromLeftHandItem(character, socketIndex, returnEnhancer, gameMessage);
        default:
            return character_item_enhancement_cpp::Refuse(gameMessage, UITextKeys::UI_ERROR_INVALID_ITEM_DATA);
    }
}

bool RemoveEnhancerFromNonEquipItem(IPlayerCharacterData& character, std::int32_t index, std::int32_t socketIndex,
                                    bool returnEnhancer, UITextKeys& gameMessage)
{
    return RemoveEnhancerFromItemByList(character, character.NonEquipItems(), index, socketIndex, returnEnhancer,
                                        gameMessage);
}

bool RemoveEnhancerFromEquipItem(IPlayerCharacterData& character, std::int32_t index, std::int32_t socketIndex,
                                 bool returnEnhancer, UITextKeys& gameMessage)
{
    return RemoveEnhancerFromItemByList(character, character.EquipItems(), index, socketIndex, returnEnhancer,
                                        gameMessage);
}

bool RemoveEnhancerFromItemByList(IPlayerCharacterData& character, IRecordList<CharacterItem>& list, std::int32_t index,
                                  std::int32_t socketIndex, bool returnEnhancer, UITextKeys& gameMessage)
{
    namespace detail = character_item_enhancement_cpp;
    if (index < 0 || index >= list.Count())
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_INVALID_ITEM_INDEX);
    const CharacterItem target = list.Get(index);
    // The store runs before the returned enhancer is added and the price is taken, but the id
    // search keeps it correct even if that order changes.
    return RemoveEnhancerFromItem(character, target, socketIndex, returnEnhancer, detail::WriteById(list, target.id),
                                  gameMessage);
}

bool RemoveEnhancerFromRightHandItem(IPlayerCharacterData& character, std::int32_t socketIndex, bool returnEnhancer,
                                     UITextKeys& gameMessage)
{
    namespace detail = character_item_enhancement_cpp;
    return RemoveEnhancerFromItem(character, detail::HandOf(character, false), socketIndex, returnEnhancer,
                                  detail::WriteHand(character, false), gameMessage);
}

bool RemoveEnhancerFromLeftHandItem(IPlayerCharacterData& character, std::int32_t socketIndex, bool returnEnhancer,
                                    UITextKeys& gameMessage)
{
    namespace detail = character_item_enhancement_cpp;
    return RemoveEnhancerFromItem(character, detail::HandOf(character, true), socketIndex, returnEnhancer,
                                  detail::WriteHand(character, true), gameMessage);
}

// Core of emptying a socket. All refusals, including the one for lack of room, come before the
// socket is cleared, so a refused call costs nothing and leaves the enhancer in place.
bool RemoveEnhancerFromItem(IPlayerCharacterData& character, const CharacterItem& enhancedItem,
                            std::int32_t socketIndex, bool returnEnhancer, const ItemWriteBackAction& onRemoveEnhancer,
                            UITextKeys& gameMessage)
{
    namespace detail = character_item_enhancement_cpp;
    CharacterItem item = enhancedItem.Clone();
    if (detail::IsEmptySlot(item))
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_ITEM_NOT_FOUND);
    // The list is not padded here as it is when filling a socket. For {7}, index 2 is therefore an
    // invalid index, while for {7, 0}, index 1 passes and is refused below as holding no enhancer.
    if (item.sockets.empty() || socketIndex < 0 || socketIndex >= static_cast<std::int32_t>(item.sockets.size()))
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_INVALID_ENHANCER_ITEM_INDEX);
    const std::int32_t enhancerId = item.sockets[static_cast<std::size_t>(socketIndex)];
    if (enhancerId == 0)
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_NO_ENHANCER);
    const EnhancerRemoval& removal = GameInstance::Singleton()->enhancerRemoval;
    // CanRemove writes its own message on refusal, so the key must not be replaced here.
    if (!removal.CanRemove(character, gameMessage))
        return false;
    const DataRegistry<BaseItem>& registry = GameInstance::Items();
    const auto found = registry.find(enhancerId);
    // Required even when the enhancer is not given back, because the log call also needs the
    // registered item.
    if (found == registry.end() || !found->second)
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_INVALID_ITEM_DATA);
    // Tested only when the enhancer comes back; otherwise a full inventory does not stand in the
    // way. The items of the price are still held and count as occupying room.
    if (returnEnhancer && CharacterDataExtensions::IncreasingItemsWillOverwhelming(character, enhancerId, 1))
        return detail::Refuse(gameMessage, UITextKeys::UI_ERROR_WILL_OVERWHELMING);
    // The socket is set to 0 rather than erased, so the sockets after it keep their positions,
    // which must match the item's list of socket types.
    item.sockets[static_cast<std::size_t>(socketIndex)] = 0;
    onRemoveEnhancer(item);
    // The socket stores only an id, so the returned enhancer is created anew as one unit at level
    // 1.
    if (returnEnhancer)
        CharacterDataExtensions::IncreaseItems(character, CharacterItem::Create(*found->second, 1, 1));
    CharacterDataExtensions::DecreaseItems(character, std::span<const ItemAmount>(removal.RequireItems()));
    CharacterDataExtensions::FillEmptySlots(character);
    // Unlike the refine and repair charges, this one is given no price: the rule works out the
    // amount from the character alone.
    detail::Rule().DecreaseCurrenciesWhenRemoveEnhancer(character);
    if (const Engine::Ref<IServerLogHandlers>& log = GameInstance::ServerLogHandlers())
        log->LogRemoveEnhancerFromItem(character, item, found->second.Get());
    gameMessage = UITextKeys::NONE;
    return true;
}

}  // namespace CharacterInventoryExtensions

}  // namespace Korvane
