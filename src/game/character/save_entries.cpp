/*
 * Keeps the named values of a save object in order and reads them back as typed values. The entry
 * list holds the order and the index maps each name to its position, so the two must change
 * together. The Get methods go through Require and throw Engine::ReadError for a missing or
 * unsuitable entry, while the TryGet methods go through Find and return nothing in both cases.
 * Both families share the same conversion helpers: integers convert to another width when the
 * value fits, and to float, but a float is never read as an integer.
 */
#include "game/character/save_entries.h"

#include "engine/base/binary.h"

#include <fmt/core.h>

#include <limits>

namespace Korvane {

namespace save_entries {

// Any integer kind as a 64-bit value; floats and the other kinds give nothing.
std::optional<int64_t> AsInteger(const SaveValue& value)
{
    // Widening to 64 bits loses nothing, so the range check can sit in one place, Narrow.
    if (const auto* v = std::get_if<int32_t>(&value))
        return *v;
    if (const auto* v = std::get_if<int64_t>(&value))
        return *v;
    if (const auto* v = std::get_if<uint8_t>(&value))
        return *v;
    return std::nullopt;
}

// Judges the stored value, not the stored width: an int64 holding 200 reads as uint8_t, while 300
// or -1 gives nothing.
template <class T>
std::optional<T> Narrow(const SaveValue& value)
{
    std::optional<int64_t> integer = AsInteger(value);
    if (!integer || *integer < std::numeric_limits<T>::min() || *integer > std::numeric_limits<T>::max())
        return std::nullopt;
    return static_cast<T>(*integer);
}

// Integers are accepted too, but a float has 24 bits of precision, so 16777217 comes back as
// 16777216.
std::optional<float> AsFloat(const SaveValue& value)
{
    if (const auto* v = std::get_if<float>(&value))
        return *v;
    if (std::optional<int64_t> integer = AsInteger(value))
        return static_cast<float>(*integer);
    return std::nullopt;
}

// Being noreturn, it can end a getter that has no value to return.
[[noreturn]] void Unreadable(std::string_view name, std::string_view kind)
{
    throw Engine::ReadError(fmt::format("save entry \"{}\" cannot be read as {}", name, kind));
}

}  // namespace save_entries

// The names are literals, so the returned view stays valid for the whole run. The switch has no
// default, which lets a compiler warn when a new SaveType lacks a name; a value outside the enum
// gives an empty name.
std::string_view SaveTypeFullName(SaveType type)
{
    switch (type) {
        case SaveType::PlayerCharacterData:
            return "Korvane.PlayerCharacterData";
        case SaveType::CharacterAttribute:
            return "Korvane.CharacterAttribute";
        case SaveType::CharacterBuff:
            return "Korvane.CharacterBuff";
        case SaveType::CharacterHotkey:
            return "Korvane.CharacterHotkey";
        case SaveType::CharacterItem:
            return "Korvane.CharacterItem";
        case SaveType::CharacterQuest:
            return "Korvane.CharacterQuest";
        case SaveType::CharacterCurrency:
            return "Korvane.CharacterCurrency";
        case SaveType::CharacterSkill:
            return "Korvane.CharacterSkill";
        case SaveType::CharacterSkillUsage:
            return "Korvane.CharacterSkillUsage";
        case SaveType::CharacterSummon:
            return "Korvane.CharacterSummon";
        case SaveType::EquipWeapons:
            return "Korvane.EquipWeapons";
        case SaveType::CharacterAppearances:
            return "Korvane.CharacterAppearances";
        case SaveType::StorageCharacterItem:
            return "Korvane.StorageCharacterItem";
        case SaveType::StorageSaveData:
            return "Korvane.StorageSaveData";
        case SaveType::BuildingSaveData:
            return "Korvane.BuildingSaveData";
        case SaveType::WorldSaveData:
            return "Korvane.WorldSaveData";
        case SaveType::SummonBuffsSaveData:
            return "Korvane.SummonBuffsSaveData";
        case SaveType::Color:
            return "Engine.Color";
        case SaveType::Quaternion:
            return "Engine.Quaternion";
        case SaveType::Vector2Int:
            return "Engine.Vector2Int";
        case SaveType::Vector2:
            return "Engine.Vector2";
        case SaveType::Vector3Int:
            return "Engine.Vector3Int";
        case SaveType::Vector3:
            return "Engine.Vector3";
        case SaveType::Vector4:
            return "Engine.Vector4";
    }
    return "";
}

void SaveEntries::Add(std::string name, SaveValue value)
{
    // Checked before anything changes, so a refused duplicate leaves list and index as they were.
    if (_index.contains(name))
        throw Engine::ReadError(fmt::format("save entry \"{}\" appears twice", name));
    // The size before the append is the new entry's position. The index must copy the name first,
    // because the next line moves it away.
    _index.emplace(name, _entries.size());
    _entries.emplace_back(std::move(name), std::move(value));
}

// Returns false and changes nothing when the name is absent.
bool SaveEntries::Remove(std::string_view name)
{
    auto found = _index.find(std::string(name));
    if (found == _index.end())
        return false;
    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(found->second));
    // Erasing shifts every later entry down, so the old positions are wrong: after removing "a"
    // from a, b, c, entry b sits at 0 instead of 1. The whole index is rebuilt, which makes each
    // removal cost time in proportion to the list.
    _index.clear();
    for (std::size_t i = 0; i < _entries.size(); ++i)
        _index.emplace(_entries[i].first, i);
    return true;
}

// Points into the entry list, so do not keep the result across Add or Remove.
const SaveValue* SaveEntries::Find(std::string_view name) const
{
    auto found = _index.find(std::string(name));
    return found == _index.end() ? nullptr : &_entries[found->second].second;
}

// Gives a missing entry its own message, distinct from the one Unreadable raises for an entry of
// the wrong kind.
const SaveValue& SaveEntries::Require(std::string_view name) const
{
    const SaveValue* value = Find(name);
    if (value == nullptr)
        throw Engine::ReadError(fmt::format("save entry \"{}\" is missing", name));
    return *value;
}

// A number outside the int32 range fails with the same error as a wrong kind; it is never cut down
// to fit.
int32_t SaveEntries::GetInt32(std::string_view name) const
{
    if (std::optional<int32_t> value = save_entries::Narrow<int32_t>(Require(name)))
        return *value;
    save_entries::Unreadable(name, "int32");
}

int64_t SaveEntries::GetInt64(std::string_view name) const
{
    if (std::optional<int64_t> value = save_entries::AsInteger(Require(name)))
        return *value;
    save_entries::Unreadable(name, "int64");
}

uint8_t SaveEntries::GetByte(std::string_view name) const
{
    if (std::optional<uint8_t> value = save_entries::Narrow<uint8_t>(Require(name)))
        return *value;
    save_entries::Unreadable(name, "byte");
}

// Only a stored bool will do; an integer 0 or 1 is refused.
bool SaveEntries::GetBool(std::string_view name) const
{
    if (const auto* value = std::get_if<bool>(&Require(name)))
        return *value;
    save_entries::Unreadable(name, "bool");
}

float SaveEntries::GetFloat(std::string_view name) const
{
    if (std::optional<float> value = save_entries::AsFloat(Require(name)))
        return *value;
    save_entries::Unreadable(name, "float32");
}

// A stored null becomes an empty string here; use GetNullableString where the difference matters.
// A missing entry still throws.
std::string SaveEntries::GetString(std::string_view name) const
{
    return GetNullableString(name).value_or(std::string());
}

// Strings are stored as optionals, so an empty result means the entry exists and is null, not that
// it is missing.
std::optional<std::string> SaveEntries::GetNullableString(std::string_view name) const
{
    if (const auto* value = std::get_if<std::optional<std::string>>(&Require(name)))
        return *value;
    save_entries::Unreadable(name, "string");
}

// The pointer may be null, since a null object entry passes the kind test; check it before use.
// The result shares ownership and can outlive these entries.
std::shared_ptr<const SaveObject> SaveEntries::GetObject(std::string_view name) const
{
    if (const auto* value = std::get_if<std::shared_ptr<const SaveObject>>(&Require(name)))
        return *value;
    save_entries::Unreadable(name, "object");
}

std::optional<SaveIntList> SaveEntries::GetIntList(std::string_view name) const
{
    const SaveValue& value = Require(name);
    if (const auto* list = std::get_if<SaveIntList>(&value))
        return *list;
    // A null list is held as a null object pointer, so that form gives nothing, while a real
    // object under this name is an error.
    if (const auto* object = std::get_if<std::shared_ptr<const SaveObject>>(&value); object && *object == nullptr)
        return std::nullopt;
    save_entries::Unreadable(name, "list of int32");
}

// Accepts no null form, unlike GetIntList: a null object here throws.
SaveIntMap SaveEntries::GetIntMap(std::string_view name) const
{
    if (const auto* map = std::get_if<SaveIntMap>(&Require(name)))
        return *map;
    save_entries::Unreadable(name, "map of int32");
}

// Null means either missing or some other kind, and no error tells them apart. The list stays
// owned by these entries, so the pointer must not outlive them or a change to them.
const SaveObjectList* SaveEntries::GetObjectList(std::string_view name) const
{
    const SaveValue* value = Find(name);
    return value == nullptr ? nullptr : std::get_if<SaveObjectList>(value);
}

// Missing, wrong kind and out of range all look the same to the caller; use GetInt32 when bad data
// must be noticed.
std::optional<int32_t> SaveEntries::TryGetInt32(std::string_view name) const
{
    const SaveValue* value = Find(name);
    return value == nullptr ? std::nullopt : save_entries::Narrow<int32_t>(*value);
}

std::optional<int64_t> SaveEntries::TryGetInt64(std::string_view name) const
{
    const SaveValue* value = Find(name);
    return value == nullptr ? std::nullopt : save_entries::AsInteger(*value);
}

std::optional<uint8_t> SaveEntries::TryGetByte(std::string_view name) const
{
    const SaveValue* value = Find(name);
    return value == nullptr ? std::nullopt : save_entries::Narrow<uint8_t>(*value);
}

std::optional<bool> SaveEntries::TryGetBool(std::string_view name) const
{
    const SaveValue* value = Find(name);
    if (value == nullptr)
        return std::nullopt;
    if (const auto* flag = std::get_if<bool>(value))
        return *flag;
    return std::nullopt;
}

// Takes integer entries as well, by the same conversion as GetFloat: a stored 3 gives 3.0.
std::optional<float> SaveEntries::TryGetFloat(std::string_view name) const
{
    const SaveValue* value = Find(name);
    return value == nullptr ? std::nullopt : save_entries::AsFloat(*value);
}

}  // namespace Korvane
