#pragma once

#include "game/character/character_buff.h"
#include "game/character/character_item.h"
#include "game/character/character_quest.h"
#include "game/character/character_summon.h"
#include "game/character/player_value_records.h"
#include "game/character/record_list.h"
#include "game/character/small_records.h"

#include <string_view>
#include <vector>

namespace Korvane {

/// Helpers over character records and record lists: emptiness, comparisons, lookups, keyed values and list copies.
namespace CharacterRelatesDataExtensions {

/// Field by field equal to the type's Empty. An entry made by CreateEmptySlot is not Empty (it has an id).
bool IsEmpty(const CharacterAttribute& data);
bool IsEmpty(const CharacterBuff& data);
bool IsEmpty(const CharacterHotkey& data);
bool IsEmpty(const CharacterItem& data);
bool IsEmpty(const CharacterQuest& data);
bool IsEmpty(const CharacterSkill& data);
bool IsEmpty(const CharacterSkillUsage& data);
bool IsEmpty(const CharacterSummon& data);

/// Empty, no data id, an amount below 1, or an item that cannot be resolved (an unknown data id or a blank `id`).
bool IsEmptySlot(const CharacterItem& data);
bool NotEmptySlot(const CharacterItem& data);
bool IsEmptyRightHandSlot(const EquipWeapons& equipWeapons);
bool IsEmptyLeftHandSlot(const EquipWeapons& equipWeapons);
bool NotEmptyRightHandSlot(const EquipWeapons& equipWeapons);
bool NotEmptyLeftHandSlot(const EquipWeapons& equipWeapons);
/// The hand's item data in the view named; nothing when the hand is an empty slot.
Engine::Ref<BaseItem> GetRightHandItem(const EquipWeapons& equipWeapons);
Engine::Ref<BaseItem> GetLeftHandItem(const EquipWeapons& equipWeapons);
Engine::Ref<IEquipmentItem> GetRightHandEquipmentItem(const EquipWeapons& equipWeapons);
Engine::Ref<IEquipmentItem> GetLeftHandEquipmentItem(const EquipWeapons& equipWeapons);
Engine::Ref<IWeaponItem> GetRightHandWeaponItem(const EquipWeapons& equipWeapons);
Engine::Ref<IWeaponItem> GetLeftHandWeaponItem(const EquipWeapons& equipWeapons);
Engine::Ref<IShieldItem> GetLeftHandShieldItem(const EquipWeapons& equipWeapons);

/// The ids or data ids differ, or (with `checkLevel`) the levels.
bool IsDiffer(const CharacterItem& data, const CharacterItem& anotherData, bool checkLevel = false);
bool IsDiffer(const EquipWeapons& data, const EquipWeapons& anotherData, bool& rightIsDiffer, bool& leftIsDiffer,
              bool checkLevel = false);
/// The socket counts differ or any socket differs at the same position.
bool IsDifferSockets(const CharacterItem& data, const CharacterItem& anotherData);

/// The first matching position, or -1.
int IndexOf(const IRecordList<CharacterAttribute>& list, int32_t dataId);
int IndexOf(const IRecordList<CharacterSkill>& list, int32_t dataId);
int IndexOf(const IRecordList<CharacterCurrency>& list, int32_t dataId);
int IndexOf(const IRecordList<CharacterSkillUsage>& list, SkillUsageType type, int32_t dataId);
int IndexOf(const IRecordList<CharacterBuff>& list, BuffType type, int32_t dataId);
/// Empty slots included.
int IndexOf(const IRecordList<CharacterItem>& list, int32_t dataId);
/// Ordinal; an empty `id` never matches.
int IndexOf(const IRecordList<CharacterItem>& list, std::string_view id);
int IndexOf(const IRecordList<CharacterHotkey>& list, std::string_view hotkeyId);
int IndexOf(const IRecordList<CharacterQuest>& list, int32_t dataId);
int IndexOf(const IRecordList<CharacterSummon>& list, uint32_t objectId);
int IndexOf(const IRecordList<CharacterSummon>& list, SummonType type);
int IndexOf(const IRecordList<CharacterSummon>& list, SummonType type, int32_t dataId);
int IndexOf(const IRecordList<CharacterDataBoolean>& list, int32_t hashedKey);
int IndexOf(const IRecordList<CharacterDataInt32>& list, int32_t hashedKey);
int IndexOf(const IRecordList<CharacterDataFloat32>& list, int32_t hashedKey);
std::vector<int> IndexesOf(const IRecordList<CharacterBuff>& list, BuffType type, int32_t dataId);
int IndexOfEmptyItemSlot(const IRecordList<CharacterItem>& list);

/// The value of the first record with that key, or `defaultValue`.
bool GetValue(const IRecordList<CharacterDataBoolean>& list, int32_t hashedKey, bool defaultValue = false);
int32_t GetValue(const IRecordList<CharacterDataInt32>& list, int32_t hashedKey, int32_t defaultValue = 0);
float GetValue(const IRecordList<CharacterDataFloat32>& list, int32_t hashedKey, float defaultValue = 0);
/// Replaces the first record with that key (a Set at its position), or appends one.
void SetValue(IRecordList<CharacterDataBoolean>& list, int32_t hashedKey, bool value);
void SetValue(IRecordList<CharacterDataInt32>& list, int32_t hashedKey, int32_t value);
void SetValue(IRecordList<CharacterDataFloat32>& list, int32_t hashedKey, float value);

/// A new list of each entry's own copy, read by index, in order; a missing source gives an empty list.
std::vector<CharacterAttribute> Clone(const IRecordList<CharacterAttribute>* src);
std::vector<CharacterCurrency> Clone(const IRecordList<CharacterCurrency>* src);
std::vector<CharacterDataBoolean> Clone(const IRecordList<CharacterDataBoolean>* src);
std::vector<CharacterDataFloat32> Clone(const IRecordList<CharacterDataFloat32>* src);
std::vector<CharacterDataInt32> Clone(const IRecordList<CharacterDataInt32>* src);
std::vector<CharacterHotkey> Clone(const IRecordList<CharacterHotkey>* src);
std::vector<CharacterQuest> Clone(const IRecordList<CharacterQuest>* src);
std::vector<CharacterSkill> Clone(const IRecordList<CharacterSkill>* src);
std::vector<CharacterSkillUsage> Clone(const IRecordList<CharacterSkillUsage>* src);
/// These pass `generateNewId` to each entry's copy.
std::vector<CharacterBuff> Clone(const IRecordList<CharacterBuff>* src, bool generateNewId);
std::vector<CharacterItem> Clone(const IRecordList<CharacterItem>* src, bool generateNewId);
std::vector<CharacterSummon> Clone(const IRecordList<CharacterSummon>* src, bool generateNewId);
std::vector<EquipWeapons> Clone(const IRecordList<EquipWeapons>* src, bool generateNewId);

}  // namespace CharacterRelatesDataExtensions

}  // namespace Korvane
