#pragma once

#include "engine/base/ref.h"
#include "game/character/record_list.h"
#include "game/data/game_data_helpers.h"
#include "game/entities/entity_forward.h"
#include "game/rules/inventory_type.h"

#include <tsl/ordered_map.h>
#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

class CharacterDataCache;
class ICharacterData;
class IPlayerCharacterData;
class IWeaponItem;
class AmmoType;
class BaseCharacter;
class ExpTable;
enum class BuffType : std::uint8_t;
enum class SkillUsageType : std::uint8_t;
enum class SummonType : std::uint8_t;
enum class UITextKeys : std::uint16_t;
struct CharacterAttribute;
struct CharacterCurrency;
struct CharacterItem;
struct CharacterSkill;
struct CurrencyAmount;
struct ItemAmount;
struct MovementRestriction;
struct RewardedItem;

/// The rule set over a character record. These members answer questions without changing the record, except
/// FillWeaponSetsIfNeeded. Absent inputs give the neutral answer (null, 0, -1, false, empty). The usable-hand
/// queries read the character's cache, so they must not be asked while that cache is being computed.
namespace CharacterDataExtensions {

/// The name under which this helper set offers its static extension hooks: "Korvane.CharacterDataExtensions"
/// unless set.
const std::string& ClassType();
void SetClassType(std::string owner);

/// Makes sure weapon set `equipWeaponSet` exists, appending empty sets; a client-side game entity changes nothing.
void FillWeaponSetsIfNeeded(ICharacterData& data, std::uint8_t equipWeaponSet);

/// The character definition under the record's data id; null for data id 0, null with a warning when unregistered.
Engine::Ref<BaseCharacter> GetDatabase(const ICharacterData* data);
std::int32_t GetNextLevelExp(const ICharacterData* data);
void GetProperCurrentByNextLevelExp(const ICharacterData* data, std::int32_t& properCurrentExp,
                                    std::int32_t& properNextLevelExp);
void GetProperCurrentByNextLevelExp(const ICharacterData* data, std::int32_t currentLevel, std::int32_t currentExp,
                                    std::int32_t& properCurrentExp, std::int32_t& properNextLevelExp);
void GetProperCurrentByNextLevelExp(const ExpTable* expTable, std::int32_t currentLevel, std::int32_t currentExp,
                                    std::int32_t& properCurrentExp, std::int32_t& properNextLevelExp);

/// Weight of the entries that are not empty slots.
float GetTotalItemWeight(const IRecordList<CharacterItem>& itemList);
/// Entries that are not empty slots and whose item uses a slot.
std::int32_t GetTotalItemSlot(const IRecordList<CharacterItem>& itemList);

/// The hand an attack uses: asking for the right falls back to the left, and neither answers the right hand;
/// `isLeftHand` tells which hand the answer belongs to.
void GetAvailableWeapon(const ICharacterData& data, bool& isLeftHand, CharacterItem& characterItem,
                        Engine::Ref<DamageInfo>& damageInfo);
CharacterItem GetAvailableWeapon(const ICharacterData& data, bool& isLeftHand);
Engine::Ref<DamageInfo> GetAvailableWeaponDamageInfo(const ICharacterData& data, bool& isLeftHand);
/// The same read from the record's cache as it stands (one that GetCaches of the record has brought up to date).
Engine::Ref<DamageInfo> GetAvailableWeaponDamageInfo(const CharacterDataCache& cache, bool& isLeftHand);
float GetAttackDistance(const ICharacterData* data, bool isLeftHand);
float GetAttackFov(const ICharacterData* data, bool isLeftHand);

/// A monster's rates are 1 (its definition's rate while attacking) whatever weapon is passed; no weapon gives 1.
float GetMoveSpeedRateWhileEquipped(const ICharacterData* data, const IWeaponItem* weaponItem);
float GetMoveSpeedRateWhileReloading(const ICharacterData* data, const IWeaponItem* weaponItem);
float GetMoveSpeedRateWhileCharging(const ICharacterData* data, const IWeaponItem* weaponItem);
float GetMoveSpeedRateWhileAttacking(const ICharacterData* data, const IWeaponItem* weaponItem);
MovementRestriction GetMovementRestrictionWhileReloading(const ICharacterData* data, const IWeaponItem* weaponItem);
MovementRestriction GetMovementRestrictionWhileCharging(const ICharacterData* data, const IWeaponItem* weaponItem);
MovementRestriction GetMovementRestrictionWhileAttacking(const ICharacterData* data, const IWeaponItem* weaponItem);

/// Weapon sets first, then the inventory, then the equipped items; an empty id finds nothing. A weapon-hand find
/// reports the set index and item index -1.
bool FindItemById(const ICharacterData& data, const std::string& id, InventoryType& inventoryType,
                  std::int32_t& itemIndex, std::uint8_t& equipWeaponSet, CharacterItem& characterItem);
bool FindItemById(const ICharacterData& data, const std::string& id);
bool IsEquipped(const ICharacterData& data, const std::string& id, InventoryType& inventoryType,
                std::int32_t& itemIndex, std::uint8_t& equipWeaponSet, CharacterItem& characterItem);
std::int32_t IndexOfEquipItemByEquipPosition(const ICharacterData& data, const std::string& equipPosition,
                                             std::uint8_t equipSlotIndex);
std::int32_t IndexOfAmmoItem(const ICharacterData& data, const AmmoType& ammoType);

std::int32_t IndexOfAttribute(const ICharacterData& data, std::int32_t dataId);
std::int32_t IndexOfBuff(const ICharacterData& data, BuffType type, std::int32_t dataId);
std::vector<std::int32_t> IndexesOfBuff(const ICharacterData& data, BuffType type, std::int32_t dataId);
std::int32_t IndexOfEquipItem(const ICharacterData& data, std::int32_t dataId);
/// Entries with an empty id never match.
std::int32_t IndexOfEquipItem(const ICharacterData& data, const std::string& id);
std::int32_t IndexOfNonEquipItem(const ICharacterData& data, std::int32_t dataId);
std::int32_t IndexOfNonEquipItem(const ICharacterData& data, const std::string& id);
std::int32_t IndexOfSkill(const ICharacterData& data, std::int32_t dataId);
std::int32_t IndexOfSkillUsage(const ICharacterData& data, SkillUsageType type, std::int32_t dataId);
std::int32_t IndexOfSummon(const ICharacterData& data, std::uint32_t objectId);
std::int32_t IndexOfSummon(const ICharacterData& data, SummonType type);
std::int32_t IndexOfSummon(const ICharacterData& data, SummonType type, std::int32_t dataId);
std::int32_t IndexOfGuildSkill(const IPlayerCharacterData& playerData, std::int32_t dataId);

bool HasOneInNonEquipItems(const ICharacterData* data, std::int32_t dataId);
std::int32_t CountNonEquipItems(const ICharacterData* data, std::int32_t dataId);
/// The first kind of ammunition of that type found (`dataId`), summed over all its entries.
std::int32_t CountAmmos(const ICharacterData* data, const AmmoType* ammoType, std::int32_t& dataId);
std::int32_t CountAllAmmos(const ICharacterData* data, const AmmoType* ammoType);
/// Ammunition usable by the weapon: of its ammo type or listed in its ammo item ids, each entry counted once.
std::int32_t CountAllAmmos(const ICharacterData* data, IWeaponItem* weaponItem);
ItemAmountMap GetNonEquipItems(const ICharacterData* data);
/// Needs ceil(required x multiplier) of each; an item not held at all fails even when that is 0.
bool HasEnoughNonEquipItemAmounts(const ICharacterData* data, const ItemAmountMap& requiredItemAmounts,
                                  UITextKeys& gameMessage, ItemAmountMap& currentItemAmounts, float multiplier = 1);

std::vector<RewardedItem> ToRewardedItems(const std::vector<CharacterItem>& characterItems);
std::vector<ItemAmount> ToItemAmounts(const std::vector<CharacterItem>& characterItems);
std::vector<CurrencyAmount> ToCurrencyAmounts(const std::vector<CharacterCurrency>& characterCurrencies);
/// Later entries of a data id overwrite earlier ones.
tsl::ordered_map<std::int32_t, std::int32_t> ToAttributeAmountDictionary(const std::vector<CharacterAttribute>& list);
std::vector<CharacterAttribute> ToCharacterAttributes(const tsl::ordered_map<std::int32_t, std::int32_t>& dict);
tsl::ordered_map<std::int32_t, std::int32_t> ToSkillLevelDictionary(const std::vector<CharacterSkill>& list);
std::vector<CharacterSkill> ToCharacterSkills(const tsl::ordered_map<std::int32_t, std::int32_t>& dict);

}  // namespace CharacterDataExtensions

}  // namespace Korvane
