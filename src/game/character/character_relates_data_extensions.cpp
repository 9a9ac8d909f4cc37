/*
 * Looks up, compares, updates and copies the records a character carries, such as items, buffs,
 * quests and keyed values. Templates in the inner namespace carry the shared loops: a first-match
 * scan, a copy by index, and a keyed read and write built on that scan. The IndexOf, GetValue,
 * SetValue and Clone overloads supply the record type and the match or copy rule. The hand getters
 * go through IsEmptySlot before they ask for item data. No state is kept between calls, and only
 * SetValue writes to a list.
 */
#include "game/character/character_relates_data_extensions.h"

#include "game/character/record_ids.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_interfaces.h"

namespace Korvane {

namespace character_relates_data_extensions {

// Scans from position 0 and stops at the first hit, so with duplicates the lowest position wins:
// for data ids 4, 9, 9 a search for 9 gives 1. An empty list gives -1. The cost grows with the
// list, as there is no index behind it.
template <class T, class Match>
int FirstIndex(const IRecordList<T>& list, const Match& match)
{
    for (int i = 0; i < list.Count(); ++i)
        if (match(list.Get(i)))
            return i;
    return -1;
}

// Takes a pointer, unlike the lookups, so that a null list can be passed. Nothing is filtered:
// empty slots are copied too, so position i of the result corresponds to position i of the source.
template <class T, class Copy>
std::vector<T> CopyByIndex(const IRecordList<T>* src, const Copy& copy)
{
    std::vector<T> result;
    if (src == nullptr)
        return result;
    for (int i = 0; i < src->Count(); ++i)
        result.push_back(copy(src->Get(i)));
    return result;
}

// A stored value equal to the default cannot be told from an absent key; use IndexOf where that
// matters. Value is deduced from `defaultValue`, so the calling overload's parameter sets the
// returned type.
template <class Record, class Value>
Value KeyedValue(const IRecordList<Record>& list, int32_t hashedKey, Value defaultValue)
{
    int index = FirstIndex(list, [&](const Record& record) { return record.hashedKey == hashedKey; });
    return index < 0 ? defaultValue : list.Get(index).value;
}

// With keys 7, 9, 7, setting 7 rewrites position 0 and leaves position 2, which KeyedValue never
// reaches because both use the same first-match scan. Setting 8 there appends a fourth record. The
// list is written even when the stored value is already equal.
template <class Record, class Value>
void SetKeyedValue(IRecordList<Record>& list, int32_t hashedKey, Value value)
{
    int index = FirstIndex(list, [&](const Record& record) { return record.hashedKey == hashedKey; });
    if (index < 0)
        list.Add(Record::Create(hashedKey, value));
    else
        list.Set(index, Record::Create(hashedKey, value));
}

}  // namespace character_relates_data_extensions

namespace CharacterRelatesDataExtensions {

namespace detail = character_relates_data_extensions;

bool IsEmpty(const CharacterAttribute& data)
{
    return data == CharacterAttribute::Empty;
}
bool IsEmpty(const CharacterBuff& data)
{
    return data == CharacterBuff::Empty;
}
bool IsEmpty(const CharacterHotkey& data)
{
    return data == CharacterHotkey::Empty;
}
// Stricter than IsEmptySlot: an item that keeps its id but has amount 0 is not Empty, yet it is an
// empty slot. Use IsEmptySlot to ask whether a slot can be filled.
bool IsEmpty(const CharacterItem& data)
{
    return data == CharacterItem::Empty;
}
// CharacterQuest's defaulted equality includes the kill map and the task list, so a record with
// data id 0 and one counted kill is not empty.
bool IsEmpty(const CharacterQuest& data)
{
    return data == CharacterQuest::Empty;
}
bool IsEmpty(const CharacterSkill& data)
{
    return data == CharacterSkill::Empty;
}
bool IsEmpty(const CharacterSkillUsage& data)
{
    return data == CharacterSkillUsage::Empty;
}
bool IsEmpty(const CharacterSummon& data)
{
    return data == CharacterSummon::Empty;
}

// The field tests run before GetItem, so the item is resolved only for a record that passes them.
// With data id 5 and amount 0 the answer is true without that lookup.
bool IsEmptySlot(const CharacterItem& data)
{
    return IsEmpty(data) || data.dataId == 0 || data.amount < 1 || !data.GetItem();
}

bool NotEmptySlot(const CharacterItem& data)
{
    return !IsEmptySlot(data);
}
// A hand follows the same rule as a slot in a list, so a weapon left at amount 0 counts as an
// empty hand.
bool IsEmptyRightHandSlot(const EquipWeapons& equipWeapons)
{
    return IsEmptySlot(equipWeapons.rightHand);
}
bool IsEmptyLeftHandSlot(const EquipWeapons& equipWeapons)
{
    return IsEmptySlot(equipWeapons.leftHand);
}
bool NotEmptyRightHandSlot(const EquipWeapons& equipWeapons)
{
    return !IsEmptyRightHandSlot(equipWeapons);
}
bool NotEmptyLeftHandSlot(const EquipWeapons& equipWeapons)
{
    return !IsEmptyLeftHandSlot(equipWeapons);
}

// The slot test comes first, so a hand at amount 0 gives an empty Ref even when its data id still
// resolves. Test the Ref before using it.
Engine::Ref<BaseItem> GetRightHandItem(const EquipWeapons& equipWeapons)
{
    return IsEmptyRightHandSlot(equipWeapons) ? Engine::Ref<BaseItem>{} : equipWeapons.rightHand.GetItem();
}

Engine::Ref<BaseItem> GetLeftHandItem(const EquipWeapons& equipWeapons)
{
    return IsEmptyLeftHandSlot(equipWeapons) ? Engine::Ref<BaseItem>{} : equipWeapons.leftHand.GetItem();
}

Engine::Ref<IEquipmentItem> GetRightHandEquipmentItem(const EquipWeapons& equipWeapons)
{
    return IsEmptyRightHandSlot(equipWeapons) ? Engine::Ref<IEquipmentItem>{}
                                              : equipWeapons.rightHand.GetEquipmentItem();
}

Engine::Ref<IEquipmentItem> GetLeftHandEquipmentItem(const EquipWeapons& equipWeapons)
{
    return IsEmptyLeftHandSlot(equipWeapons) ? Engine::Ref<IEquipmentItem>{} : equipWeapons.leftHand.GetEquipmentItem();
}

Engine::Ref<IWeaponItem> GetRightHandWeaponItem(const EquipWeapons& equipWeapons)
{
    return IsEmptyRightHandSlot(equipWeapons) ? Engine::Ref<IWeaponItem>{} : equipWeapons.rightHand.GetWeaponItem();
}

Engine::Ref<IWeaponItem> GetLeftHandWeaponItem(const EquipWeapons& equipWeapons)
{
    return IsEmptyLeftHandSlot(equipWeapons) ? Engine::Ref<IWeaponItem>{} : equipWeapons.leftHand.GetWeaponItem();
}

Engine::Ref<IShieldItem> GetLeftHandShieldItem(const EquipWeapons& equipWeapons)
{
    return IsEmptyLeftHandSlot(equipWeapons) ? Engine::Ref<IShieldItem>{} : equipWeapons.leftHand.GetShieldItem();
}

// Amount and sockets are not compared, so a stack going from 5 to 3 is no difference. Level 1
// against level 2 with equal ids differs only with `checkLevel`.
bool IsDiffer(const CharacterItem& data, const CharacterItem& anotherData, bool checkLevel)
{
    return (checkLevel && data.level != anotherData.level) || data.id != anotherData.id ||
           data.dataId != anotherData.dataId;
}

bool IsDiffer(const EquipWeapons& data, const EquipWeapons& anotherData, bool& rightIsDiffer, bool& leftIsDiffer,
              bool checkLevel)
{
    // Both flags are stored before they are combined. Calling IsDiffer inside the || would skip
    // the left hand whenever the right one differs and leave `leftIsDiffer` unset.
    rightIsDiffer = IsDiffer(data.rightHand, anotherData.rightHand, checkLevel);
    leftIsDiffer = IsDiffer(data.leftHand, anotherData.leftHand, checkLevel);
    return rightIsDiffer || leftIsDiffer;
}

// Complements IsDiffer, which ignores sockets; detecting any change of an item's make-up takes
// both calls.
bool IsDifferSockets(const CharacterItem& data, const CharacterItem& anotherData)
{
    return data.sockets != anotherData.sockets;
}

int IndexOf(const IRecordList<CharacterAttribute>& list, int32_t dataId)
{
    return detail::FirstIndex(list, [&](const CharacterAttribute& entry) { return entry.dataId == dataId; });
}

int IndexOf(const IRecordList<CharacterSkill>& list, int32_t dataId)
{
    return detail::FirstIndex(list, [&](const CharacterSkill& entry) { return entry.dataId == dataId; });
}

int IndexOf(const IRecordList<CharacterCurrency>& list, int32_t dataId)
{
    return detail::FirstIndex(list, [&](const CharacterCurrency& entry) { return entry.dataId == dataId; });
}

// The type is part of the key: a Skill entry and a UsableItem entry that share data id 5 are
// separate records.
int IndexOf(const IRecordList<CharacterSkillUsage>& list, SkillUsageType type, int32_t dataId)
{
    return detail::FirstIndex(
        list, [&](const CharacterSkillUsage& entry) { return entry.type == type && entry.dataId == dataId; });
}

// Gives only the first buff of that type and data id; IndexesOf gives all of them.
int IndexOf(const IRecordList<CharacterBuff>& list, BuffType type, int32_t dataId)
{
    return detail::FirstIndex(list,
                              [&](const CharacterBuff& entry) { return entry.type == type && entry.dataId == dataId; });
}

// An item spread over several slots is found at its first slot only, and data id 0 matches slots
// whose data id is 0.
int IndexOf(const IRecordList<CharacterItem>& list, int32_t dataId)
{
    return detail::FirstIndex(list, [&](const CharacterItem& entry) { return entry.dataId == dataId; });
}

int IndexOf(const IRecordList<CharacterItem>& list, std::string_view id)
{
    // Without this guard a blank search would match the first entry whose own id is blank.
    if (id.empty())
        return -1;
    return detail::FirstIndex(list, [&](const CharacterItem& entry) { return entry.id == id; });
}

int IndexOf(const IRecordList<CharacterHotkey>& list, std::string_view hotkeyId)
{
    // Same guard as for item ids: a blank search must not land on a hotkey record with a blank id.
    if (hotkeyId.empty())
        return -1;
    return detail::FirstIndex(list, [&](const CharacterHotkey& entry) { return entry.hotkeyId == hotkeyId; });
}

// Matches on the data id alone, so a completed quest is found as well, whichever task set it drew.
int IndexOf(const IRecordList<CharacterQuest>& list, int32_t dataId)
{
    return detail::FirstIndex(list, [&](const CharacterQuest& entry) { return entry.dataId == dataId; });
}

int IndexOf(const IRecordList<CharacterSummon>& list, uint32_t objectId)
{
    return detail::FirstIndex(list, [&](const CharacterSummon& entry) { return entry.objectId == objectId; });
}

// Ignores the data id, so with several summons of one type it gives the earliest; the overload
// below narrows the match.
int IndexOf(const IRecordList<CharacterSummon>& list, SummonType type)
{
    return detail::FirstIndex(list, [&](const CharacterSummon& entry) { return entry.type == type; });
}

int IndexOf(const IRecordList<CharacterSummon>& list, SummonType type, int32_t dataId)
{
    return detail::FirstIndex(
        list, [&](const CharacterSummon& entry) { return entry.type == type && entry.dataId == dataId; });
}

int IndexOf(const IRecordList<CharacterDataBoolean>& list, int32_t hashedKey)
{
    return detail::FirstIndex(list, [&](const CharacterDataBoolean& entry) { return entry.hashedKey == hashedKey; });
}

int IndexOf(const IRecordList<CharacterDataInt32>& list, int32_t hashedKey)
{
    return detail::FirstIndex(list, [&](const CharacterDataInt32& entry) { return entry.hashedKey == hashedKey; });
}

int IndexOf(const IRecordList<CharacterDataFloat32>& list, int32_t hashedKey)
{
    return detail::FirstIndex(list, [&](const CharacterDataFloat32& entry) { return entry.hashedKey == hashedKey; });
}

// Unlike IndexOf it does not stop at the first hit: matches at 1 and 4 give {1, 4}, ascending, and
// no match gives an empty vector. The positions describe the list as it was during the call, so
// inserting or removing entries can make them stale.
std::vector<int> IndexesOf(const IRecordList<CharacterBuff>& list, BuffType type, int32_t dataId)
{
    std::vector<int> indexes;
    for (int i = 0; i < list.Count(); ++i) {
        CharacterBuff entry = list.Get(i);
        if (entry.type == type && entry.dataId == dataId)
            indexes.push_back(i);
    }
    return indexes;
}

// Uses IsEmptySlot rather than IsEmpty, so a slot whose item cannot be resolved is offered as free
// even with an amount of 3. -1 means that every slot is taken or that the list has no slots.
int IndexOfEmptyItemSlot(const IRecordList<CharacterItem>& list)
{
    return detail::FirstIndex(list, [](const CharacterItem& entry) { return IsEmptySlot(entry); });
}

bool GetValue(const IRecordList<CharacterDataBoolean>& list, int32_t hashedKey, bool defaultValue)
{
    return detail::KeyedValue(list, hashedKey, defaultValue);
}

int32_t GetValue(const IRecordList<CharacterDataInt32>& list, int32_t hashedKey, int32_t defaultValue)
{
    return detail::KeyedValue(list, hashedKey, defaultValue);
}

float GetValue(const IRecordList<CharacterDataFloat32>& list, int32_t hashedKey, float defaultValue)
{
    return detail::KeyedValue(list, hashedKey, defaultValue);
}

// Each value type has its own list, so key 7 set here is not seen by the integer or float
// overloads.
void SetValue(IRecordList<CharacterDataBoolean>& list, int32_t hashedKey, bool value)
{
    detail::SetKeyedValue(list, hashedKey, value);
}

void SetValue(IRecordList<CharacterDataInt32>& list, int32_t hashedKey, int32_t value)
{
    detail::SetKeyedValue(list, hashedKey, value);
}

void SetValue(IRecordList<CharacterDataFloat32>& list, int32_t hashedKey, float value)
{
    detail::SetKeyedValue(list, hashedKey, value);
}

std::vector<CharacterAttribute> Clone(const IRecordList<CharacterAttribute>* src)
{
    return detail::CopyByIndex(src, [](const CharacterAttribute& entry) { return entry.Clone(); });
}

std::vector<CharacterCurrency> Clone(const IRecordList<CharacterCurrency>* src)
{
    return detail::CopyByIndex(src, [](const CharacterCurrency& entry) { return entry.Clone(); });
}

std::vector<CharacterDataBoolean> Clone(const IRecordList<CharacterDataBoolean>* src)
{
    return detail::CopyByIndex(src, [](const CharacterDataBoolean& entry) { return entry.Clone(); });
}

std::vector<CharacterDataFloat32> Clone(const IRecordList<CharacterDataFloat32>* src)
{
    return detail::CopyByIndex(src, [](const CharacterDataFloat32& entry) { return entry.Clone(); });
}

std::vector<CharacterDataInt32> Clone(const IRecordList<CharacterDataInt32>* src)
{
    return detail::CopyByIndex(src, [](const CharacterDataInt32& entry) { return entry.Clone(); });
}

std::vector<CharacterHotkey> Clone(const IRecordList<CharacterHotkey>* src)
{
    return detail::CopyByIndex(src, [](const CharacterHotkey& entry) { return entry.Clone(); });
}

// CharacterQuest::Clone returns the record by value, so the copy has its own kill map and task
// list, and later progress in one does not show in the other.
std::vector<CharacterQuest> Clone(const IRecordList<CharacterQuest>* src)
{
    return detail::CopyByIndex(src, [](const CharacterQuest& entry) { return entry.Clone(); });
}

std::vector<CharacterSkill> Clone(const IRecordList<CharacterSkill>* src)
{
    return detail::CopyByIndex(src, [](const CharacterSkill& entry) { return entry.Clone(); });
}

std::vector<CharacterSkillUsage> Clone(const IRecordList<CharacterSkillUsage>* src)
{
    return detail::CopyByIndex(src, [](const CharacterSkillUsage& entry) { return entry.Clone(); });
}

// The flag has no default in these overloads, so each caller must choose whether to ask the
// entries for new ids.
std::vector<CharacterBuff> Clone(const IRecordList<CharacterBuff>* src, bool generateNewId)
{
    return detail::CopyByIndex(src, [&](const CharacterBuff& entry) { return entry.Clone(generateNewId); });
}

std::vector<CharacterItem> Clone(const IRecordList<CharacterItem>* src, bool generateNewId)
{
    return detail::CopyByIndex(src, [&](const CharacterItem& entry) { return entry.Clone(generateNewId); });
}

std::vector<CharacterSummon> Clone(const IRecordList<CharacterSummon>* src, bool generateNewId)
{
    return detail::CopyByIndex(src, [&](const CharacterSummon& entry) { return entry.Clone(generateNewId); });
}

// The flag goes to the EquipWeapons record as a whole, which handles its own hands.
std::vector<EquipWeapons> Clone(const IRecordList<EquipWeapons>* src, bool generateNewId)
{
    return detail::CopyByIndex(src, [&](const EquipWeapons& entry) { return entry.Clone(generateNewId); });
}

}  // namespace CharacterRelatesDataExtensions

}  // namespace Korvane
