/*
 * Answers questions about a character record: its definition and experience, item weight and
 * slots, where an entry sits, how much ammunition or material is held, and how lists convert to
 * other forms. Most queries walk one of the record's lists, and those that need a definition
 * resolve data ids through the GameInstance registries. The record is not changed; results come
 * back by value or through output parameters, which are reset before the search so that a failed
 * query leaves no stale values. Amount totals are summed in 64 bits and narrowed at the end.
 */
#include "game/character/character_data_queries.h"

#include "engine/base/log.h"
#include "engine/base/numbers.h"
#include "game/character/character_data.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/character/item_extensions.h"
#include "game/character/player_character_data.h"
#include "game/data/amounts.h"
#include "game/data/base_character.h"
#include "game/data/items/ammo_type.h"
#include "game/data/items/base_item.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/item_drop.h"
#include "game/data/items/item_interfaces.h"
#include "game/instance/exp_table.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Korvane::CharacterDataExtensions {

namespace character_data_queries {

constexpr std::string_view LogTag = "CharacterDataExtensions";

// Sums of amounts are kept in 64 bits and saturate, so that a huge stack cannot turn a count negative.
std::int32_t Saturate(std::int64_t total)
{
    // The clamp has to happen before the cast, while the value is still 64 bits wide. Two stacks
    // of 2,000,000,000 sum to 4,000,000,000, which comes back as 2,147,483,647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(total, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

bool IsAmmoOfType(const CharacterItem& entry, const AmmoType& ammoType)
{
    // Types are compared by address, so the caller must pass the very AmmoType object the item
    // refers to; a separate object with equal contents does not match. An entry that is not
    // ammunition gives a null reference and counts as no match.
    Engine::Ref<IAmmoItem> ammoItem = entry.GetAmmoItem();
    return ammoItem && ammoItem->AmmoType().Get() == &ammoType;
}

std::string& ClassTypeValue()
{
    // Created on first use, so it is ready even when called during static initialisation.
    // SetClassType assigns to this same string, so a reference obtained earlier from ClassType
    // shows the new name.
    static std::string value = "Korvane.CharacterDataExtensions";
    return value;
}

}  // namespace character_data_queries

const std::string& ClassType()
{
    return character_data_queries::ClassTypeValue();
}

void SetClassType(std::string owner)
{
    character_data_queries::ClassTypeValue() = std::move(owner);
}

Engine::Ref<BaseCharacter> GetDatabase(const ICharacterData* data)
{
    // Data id 0 means no definition was chosen and returns quietly; only a non-zero id that leads
    // to no definition is logged below.
    if (data == nullptr || data->DataId() == 0)
        return {};
    const auto& characters = GameInstance::Characters();
    auto found = characters.find(data->DataId());
    if (found == characters.end() || !found->second) {
        Engine::Log::Warning(character_data_queries::LogTag, "[GetDatabase] Cannot find character database with id: {}",
                             data->DataId());
        return {};
    }
    return found->second;
}

std::int32_t GetNextLevelExp(const ICharacterData* data)
{
    // A null record also yields a null database, which is why data can be dereferenced further
    // down without its own check.
    Engine::Ref<BaseCharacter> database = GetDatabase(data);
    if (!database)
        return 0;
    Engine::Ref<Korvane::ExpTable> table = database->ExpTable();
    return table ? table->GetNextLevelExp(data->Level()) : 0;
}

// The three overloads form a chain: this one takes level and experience from the record, the next
// finds the experience table through the record's definition, and the last asks the table. Each
// zeroes the outputs first, so a break at any step leaves both at 0.
void GetProperCurrentByNextLevelExp(const ICharacterData* data, std::int32_t& properCurrentExp,
                                    std::int32_t& properNextLevelExp)
{
    properCurrentExp = 0;
    properNextLevelExp = 0;
    // Needed here although GetDatabase accepts null, because the call below reads the level and
    // experience from data before GetDatabase is reached.
    if (data == nullptr)
        return;
    GetProperCurrentByNextLevelExp(data, data->Level(), data->Exp(), properCurrentExp, properNextLevelExp);
}

// The record only selects the experience table; level and experience come from the arguments, so
// values other than the character's current ones can be asked about. Both are passed by value, so
// a caller may reuse its experience variable as an output without the zeroing below destroying the
// input.
void GetProperCurrentByNextLevelExp(const ICharacterData* data, std::int32_t currentLevel, std::int32_t currentExp,
                                    std::int32_t& properCurrentExp, std::int32_t& properNextLevelExp)
{
    properCurrentExp = 0;
    properNextLevelExp = 0;
    Engine::Ref<BaseCharacter> database = GetDatabase(data);
    if (!database)
        return;
    Engine::Ref<Korvane::ExpTable> table = database->ExpTable();
    GetProperCurrentByNextLevelExp(table.Get(), currentLevel, currentExp, properCurrentExp, properNextLevelExp);
}

void GetProperCurrentByNextLevelExp(const ExpTable* expTable, std::int32_t currentLevel, std::int32_t currentExp,
                                    std::int32_t& properCurrentExp, std::int32_t& properNextLevelExp)
{
    properCurrentExp = 0;
    properNextLevelExp = 0;
    if (expTable == nullptr)
        return;
    expTable->GetProperCurrentByNextLevelExp(currentLevel, currentExp, properCurrentExp, properNextLevelExp);
}

float GetTotalItemWeight(const IRecordList<CharacterItem>& itemList)
{
    float total = 0;
    for (int i = 0; i < itemList.Count(); ++i) {
        CharacterItem entry = itemList.Get(i);
        // The dereference below relies on IsEmptySlot turning away entries that have no item. For
        // the rest, the whole stack is weighed: 20 pieces of weight 0.5 add 10.
        if (CharacterRelatesDataExtensions::IsEmptySlot(entry))
            continue;
        total += entry.GetItem()->Weight() * static_cast<float>(entry.amount);
    }
    return total;
}

std::int32_t GetTotalItemSlot(const IRecordList<CharacterItem>& itemList)
{
    std::int32_t total = 0;
    for (int i = 0; i < itemList.Count(); ++i) {
        CharacterItem entry = itemList.Get(i);
        // The order of the two tests matters, since GetItem is dereferenced only for entries that
        // passed the first. A stack takes one slot whatever its amount, so 99 pieces in one entry
        // add 1.
        if (CharacterRelatesDataExtensions::IsEmptySlot(entry) || entry.GetItem()->NoSlotUsage())
            continue;
        ++total;
    }
    return total;
}

bool FindItemById(const ICharacterData& data, const std::string& id, InventoryType& inventoryType,
                  std::int32_t& itemIndex, std::uint8_t& equipWeaponSet, CharacterItem& characterItem)
{
    // These defaults double as the answer for nothing found. They are written before id is read,
    // so id must not be a reference to the id inside the characterItem passed as output.
    inventoryType = InventoryType::NonEquipItems;
    itemIndex = -1;
    equipWeaponSet = 0;
    characterItem = CharacterItem::Empty;
    // Without this check an empty id would match the first weapon hand whose own id is empty.
    if (id.empty())
        return false;
    const IRecordList<EquipWeapons>& weaponSets = data.SelectableWeaponSets();
    for (int i = 0; i < weaponSets.Count(); ++i) {
        // A local copy, so moving a hand out of it below leaves the record's weapon set intact.
        // Within a set the right hand is tested before the left.
        EquipWeapons set = weaponSets.Get(i);
        if (set.rightHand.id == id) {
            inventoryType = InventoryType::EquipWeaponRight;
            equipWeaponSet = static_cast<std::uint8_t>(i);
            characterItem = std::move(set.rightHand);
            return true;
        }
        if (set.leftHand.id == id) {
            inventoryType = InventoryType::EquipWeaponLeft;
            equipWeaponSet = static_cast<std::uint8_t>(i);
            characterItem = std::move(set.leftHand);
            return true;
        }
    }
    // A hit here needs no change of inventoryType, which still holds NonEquipItems from the
    // defaults. If both list searches fail, itemIndex keeps the negative result of the last one.
    itemIndex = CharacterRelatesDataExtensions::IndexOf(data.NonEquipItems(), id);
    if (itemIndex >= 0) {
        characterItem = data.NonEquipItems().Get(itemIndex);
        return true;
    }
    itemIndex = CharacterRelatesDataExtensions::IndexOf(data.EquipItems(), id);
    if (itemIndex >= 0) {
        inventoryType = InventoryType::EquipItems;
        characterItem = data.EquipItems().Get(itemIndex);
        return true;
    }
    return false;
}

bool FindItemById(const ICharacterData& data, const std::string& id)
{
    // Left uninitialised on purpose to be plain outputs: the full overload assigns all four before
    // it does anything else.
    InventoryType inventoryType;
    std::int32_t itemIndex;
    std::uint8_t equipWeaponSet;
    CharacterItem characterItem;
    return FindItemById(data, id, inventoryType, itemIndex, equipWeaponSet, characterItem);
}

// Builds on FindItemById and then judges by where the item was found. A weapon in any set counts
// as equipped, not just one in the set in use. An item lying in the inventory returns false but
// still fills the outputs: found at inventory index 4, it gives itemIndex 4 and NonEquipItems, so
// callers must go by the return value.
bool IsEquipped(const ICharacterData& data, const std::string& id, InventoryType& inventoryType,
                std::int32_t& itemIndex, std::uint8_t& equipWeaponSet, CharacterItem& characterItem)
{
    if (!FindItemById(data, id, inventoryType, itemIndex, equipWeaponSet, characterItem))
        return false;
    return inventoryType == InventoryType::EquipItems || inventoryType == InventoryType::EquipWeaponRight ||
           inventoryType == InventoryType::EquipWeaponLeft;
}

std::int32_t IndexOfEquipItemByEquipPosition(const ICharacterData& data, const std::string& equipPosition,
                                             std::uint8_t equipSlotIndex)
{
    if (equipPosition.empty())
        return -1;
    const IRecordList<CharacterItem>& equipItems = data.EquipItems();
    for (int i = 0; i < equipItems.Count(); ++i) {
        CharacterItem entry = equipItems.Get(i);
        // The slot index tells apart entries that share an equip position, such as two rings worn
        // in slots 0 and 1. It is compared first because it is cheaper than resolving the armor
        // item.
        if (entry.equipSlotIndex != equipSlotIndex)
            continue;
        Engine::Ref<IArmorItem> armorItem = entry.GetArmorItem();
        if (armorItem && ItemExtensions::GetEquipPosition(armorItem.Get()) == equipPosition)
            return i;
    }
    return -1;
}

// Returns the first matching entry without looking at its amount, so an entry with amount 0 can be
// the answer.
std::int32_t IndexOfAmmoItem(const ICharacterData& data, const AmmoType& ammoType)
{
    const IRecordList<CharacterItem>& items = data.NonEquipItems();
    for (int i = 0; i < items.Count(); ++i) {
        if (character_data_queries::IsAmmoOfType(items.Get(i), ammoType))
            return i;
    }
    return -1;
}

// This and the following lookups choose the list and leave the search to
// CharacterRelatesDataExtensions. The result is a position in that list, so it must not be kept
// across a change that inserts, removes or reorders entries.
std::int32_t IndexOfAttribute(const ICharacterData& data, std::int32_t dataId)
{
    return CharacterRelatesDataExtensions::IndexOf(data.Attributes(), dataId);
}

// Type and data id form the key together, because the same data id may occur under different buff
// types.
std::int32_t IndexOfBuff(const ICharacterData& data, BuffType type, std::int32_t dataId)
{
    return CharacterRelatesDataExtensions::IndexOf(data.Buffs(), type, dataId);
}

std::vector<std::int32_t> IndexesOfBuff(const ICharacterData& data, BuffType type, std::int32_t dataId)
{
    return CharacterRelatesDataExtensions::IndexesOf(data.Buffs(), type, dataId);
}

std::int32_t IndexOfEquipItem(const ICharacterData& data, std::int32_t dataId)
{
    return CharacterRelatesDataExtensions::IndexOf(data.EquipItems(), dataId);
}

std::int32_t IndexOfEquipItem(const ICharacterData& data, const std::string& id)
{
    return CharacterRelatesDataExtensions::IndexOf(data.EquipItems(), std::string_view(id));
}

std::int32_t IndexOfNonEquipItem(const ICharacterData& data, std::int32_t dataId)
{
    return CharacterRelatesDataExtensions::IndexOf(data.NonEquipItems(), dataId);
}

std::int32_t IndexOfNonEquipItem(const ICharacterData& data, const std::string& id)
{
    return CharacterRelatesDataExtensions::IndexOf(data.NonEquipItems(), std::string_view(id));
}

std::int32_t IndexOfSkill(const ICharacterData& data, std::int32_t dataId)
{
    return CharacterRelatesDataExtensions::IndexOf(data.Skills(), dataId);
}

std::int32_t IndexOfSkillUsage(const ICharacterData& data, SkillUsageType type, std::int32_t dataId)
{
    return CharacterRelatesDataExtensions::IndexOf(data.SkillUsages(), type, dataId);
}

// A plain integer argument picks this overload and is taken as an object id, since a scoped enum
// such as SummonType does not convert from an integer.
std::int32_t IndexOfSummon(const ICharacterData& data, std::uint32_t objectId)
{
    return CharacterRelatesDataExtensions::IndexOf(data.Summons(), objectId);
}

std::int32_t IndexOfSummon(const ICharacterData& data, SummonType type)
{
    return CharacterRelatesDataExtensions::IndexOf(data.Summons(), type);
}

std::int32_t IndexOfSummon(const ICharacterData& data, SummonType type, std::int32_t dataId)
{
    return CharacterRelatesDataExtensions::IndexOf(data.Summons(), type, dataId);
}

// Takes the player interface because guild skills are read from there, not from the general
// character record.
std::int32_t IndexOfGuildSkill(const IPlayerCharacterData& playerData, std::int32_t dataId)
{
    return CharacterRelatesDataExtensions::IndexOf(playerData.GuildSkills(), dataId);
}

bool HasOneInNonEquipItems(const ICharacterData* data, std::int32_t dataId)
{
    if (data == nullptr)
        return false;
    const IRecordList<CharacterItem>& items = data->NonEquipItems();
    for (int i = 0; i < items.Count(); ++i) {
        CharacterItem entry = items.Get(i);
        // Entries with no amount left are passed over, so a leftover entry of 0 does not count as
        // having the item. The search ends at the first real hit, with no need to total the
        // stacks.
        if (entry.dataId == dataId && entry.amount > 0)
            return true;
    }
    return false;
}

std::int32_t CountNonEquipItems(const ICharacterData* data, std::int32_t dataId)
{
    if (data == nullptr)
        return 0;
    // Wide enough that adding up 32-bit amounts does not overflow on the way; the limit is applied
    // once, to the finished sum.
    std::int64_t total = 0;
    const IRecordList<CharacterItem>& items = data->NonEquipItems();
    for (int i = 0; i < items.Count(); ++i) {
        CharacterItem entry = items.Get(i);
        if (entry.dataId == dataId)
            total += entry.amount;
    }
    return character_data_queries::Saturate(total);
}

std::int32_t CountAmmos(const ICharacterData* data, const AmmoType* ammoType, std::int32_t& dataId)
{
    // Zero also serves as the mark for no kind chosen yet, and it is what the caller sees when
    // nothing matches.
    dataId = 0;
    if (data == nullptr || ammoType == nullptr)
        return 0;
    std::int64_t total = 0;
    const IRecordList<CharacterItem>& items = data->NonEquipItems();
    for (int i = 0; i < items.Count(); ++i) {
        CharacterItem entry = items.Get(i);
        // The first matching entry fixes the kind, and later entries must share its data id. With
        // entries of id 7 x 30, id 9 x 50 and id 7 x 20, all of the wanted type, the result is 50
        // with dataId 7; the 50 pieces of id 9 are ignored.
        if ((dataId == 0 || dataId == entry.dataId) && character_data_queries::IsAmmoOfType(entry, *ammoType)) {
            dataId = entry.dataId;
            total += entry.amount;
        }
    }
    return character_data_queries::Saturate(total);
}

// Unlike CountAmmos this mixes kinds: the entries 30, 50 and 20 from that example give 100.
std::int32_t CountAllAmmos(const ICharacterData* data, const AmmoType* ammoType)
{
    if (data == nullptr || ammoType == nullptr)
        return 0;
    std::int64_t total = 0;
    const IRecordList<CharacterItem>& items = data->NonEquipItems();
    for (int i = 0; i < items.Count(); ++i) {
        CharacterItem entry = items.Get(i);
        if (character_data_queries::IsAmmoOfType(entry, *ammoType))
            total += entry.amount;
    }
    return character_data_queries::Saturate(total);
}

std::int32_t CountAllAmmos(const ICharacterData* data, IWeaponItem* weaponItem)
{
    if (data == nullptr || weaponItem == nullptr)
        return 0;
    const Engine::Ref<WeaponType>& weaponType = weaponItem->WeaponType();
    // A weapon without a weapon type, or whose type names no ammo type, leaves this null. Then
    // only the weapon's id list can make an entry count.
    const AmmoType* ammoType = weaponType ? weaponType->AmmoType().Get() : nullptr;
    const ItemIdSet& ammoItemIds = weaponItem->AmmoItemIds();
    std::int64_t total = 0;
    const IRecordList<CharacterItem>& items = data->NonEquipItems();
    for (int i = 0; i < items.Count(); ++i) {
        CharacterItem entry = items.Get(i);
        // An entry of the weapon's ammo type that is also listed in its ammo item ids counts once.
        bool ofType = ammoType != nullptr && character_data_queries::IsAmmoOfType(entry, *ammoType);
        // A listed id counts only if it is also registered as an item, so a list entry that points
        // to no known item adds nothing.
        bool listed = ammoItemIds.Contains(entry.dataId) && GameInstance::Items().contains(entry.dataId);
        if (ofType || listed)
            total += entry.amount;
    }
    return character_data_queries::Saturate(total);
}

// Merges the inventory into one total per item definition. Entries whose data id has no registered
// item are left out, while an entry with amount 0 still creates a key, which
// HasEnoughNonEquipItemAmounts relies on to tell an item held at 0 from one not held.
ItemAmountMap GetNonEquipItems(const ICharacterData* data)
{
    ItemAmountMap result;
    if (data == nullptr)
        return result;
    const auto& registry = GameInstance::Items();
    const IRecordList<CharacterItem>& items = data->NonEquipItems();
    for (int i = 0; i < items.Count(); ++i) {
        CharacterItem entry = items.Get(i);
        auto found = registry.find(entry.dataId);
        if (found == registry.end() || !found->second)
            continue;
        auto held = result.find(found->second);
        if (held == result.end())
            result.insert({found->second, entry.amount});
        else
            held.value() = character_data_queries::Saturate(std::int64_t{held->second} + entry.amount);
    }
    return result;
}

bool HasEnoughNonEquipItemAmounts(const ICharacterData* data, const ItemAmountMap& requiredItemAmounts,
                                  UITextKeys& gameMessage, ItemAmountMap& currentItemAmounts, float multiplier)
{
    gameMessage = UITextKeys::NONE;
    // Filled before any requirement is checked, so the caller gets the full holdings on failure
    // too. The output must be a different map from requiredItemAmounts, which would otherwise be
    // overwritten here. A null record gives an empty map, so any requirement fails, while an empty
    // requirement list succeeds.
    currentItemAmounts = GetNonEquipItems(data);
    for (const auto& [item, amount] : requiredItemAmounts) {
        auto held = currentItemAmounts.find(item);
        // Rounds up so that a fraction still costs a whole piece: 3 required at multiplier 1.5 is
        // 4.5, so 5 are needed and holding 4 fails.
        std::int32_t needed = Engine::Numbers::CeilToInt(static_cast<float>(amount) * multiplier);
        if (held == currentItemAmounts.end() || held->second < needed) {
            // The check stops at the first item that falls short; the message says that something
            // is missing, not which item.
            gameMessage = UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS;
            return false;
        }
    }
    return true;
}

// Gives one reward per entry in the same order, without merging equal items. Data id, level,
// amount and random seed are handed over; the entry's own id is not.
std::vector<RewardedItem> ToRewardedItems(const std::vector<CharacterItem>& characterItems)
{
    std::vector<RewardedItem> result;
    result.reserve(characterItems.size());
    for (const CharacterItem& entry : characterItems) {
        RewardedItem rewarded;
        rewarded.SetItemByDataId(entry.dataId);
        rewarded.level = entry.level;
        rewarded.amount = entry.amount;
        rewarded.randomSeed = entry.randomSeed;
        result.push_back(std::move(rewarded));
    }
    return result;
}

std::vector<ItemAmount> ToItemAmounts(const std::vector<CharacterItem>& characterItems)
{
    std::vector<ItemAmount> result;
    result.reserve(characterItems.size());
    const auto& registry = GameInstance::Items();
    for (const CharacterItem& entry : characterItems) {
        ItemAmount itemAmount;
        // An unregistered data id still produces an element, with its item left unset, so that
        // result and input stay aligned by position. Callers must check the item before using it.
        if (auto found = registry.find(entry.dataId); found != registry.end())
            itemAmount.item = found->second;
        itemAmount.level = entry.level;
        itemAmount.amount = entry.amount;
        result.push_back(std::move(itemAmount));
    }
    return result;
}

std::vector<CurrencyAmount> ToCurrencyAmounts(const std::vector<CharacterCurrency>& characterCurrencies)
{
    std::vector<CurrencyAmount> result;
    result.reserve(characterCurrencies.size());
    // Entries are neither merged nor filtered, so a currency listed twice appears twice in the
    // result.
    for (const CharacterCurrency& entry : characterCurrencies)
        result.push_back(CurrencyAmount{entry.GetCurrency(), entry.amount});
    return result;
}

tsl::ordered_map<std::int32_t, std::int32_t> ToAttributeAmountDictionary(const std::vector<CharacterAttribute>& list)
{
    tsl::ordered_map<std::int32_t, std::int32_t> result;
    // Assignment, not addition: entries of id 3 with amounts 5 and 2 end as 2, not 7. The key
    // keeps the position of its first appearance, as the ordered map preserves insertion order.
    for (const CharacterAttribute& entry : list)
        result[entry.dataId] = entry.amount;
    return result;
}

// Reverses ToAttributeAmountDictionary in map order. A list with repeated data ids does not
// survive the round trip, since the map holds one amount per id.
std::vector<CharacterAttribute> ToCharacterAttributes(const tsl::ordered_map<std::int32_t, std::int32_t>& dict)
{
    std::vector<CharacterAttribute> result;
    result.reserve(dict.size());
    for (const auto& [dataId, amount] : dict)
        result.push_back(CharacterAttribute::Create(dataId, amount));
    return result;
}

tsl::ordered_map<std::int32_t, std::int32_t> ToSkillLevelDictionary(const std::vector<CharacterSkill>& list)
{
    tsl::ordered_map<std::int32_t, std::int32_t> result;
    // Levels follow the same rule as attribute amounts, so a skill listed at level 4 and later at
    // level 1 ends at 1, not at the higher level.
    for (const CharacterSkill& entry : list)
        result[entry.dataId] = entry.level;
    return result;
}

std::vector<CharacterSkill> ToCharacterSkills(const tsl::ordered_map<std::int32_t, std::int32_t>& dict)
{
    std::vector<CharacterSkill> result;
    result.reserve(dict.size());
    // Only data id and level are available from the map, so whatever else a skill entry holds is
    // up to Create.
    for (const auto& [dataId, level] : dict)
        result.push_back(CharacterSkill::Create(dataId, level));
    return result;
}

}  // namespace Korvane::CharacterDataExtensions
