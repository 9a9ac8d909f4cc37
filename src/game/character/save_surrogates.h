#pragma once

#include "game/character/save_entries.h"
#include "game/character/save_file_format.h"

#include "engine/base/binary.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
struct Color;
}

namespace Korvane {

class PlayerCharacterData;
class BuildingSaveData;
class SummonBuffsSaveData;
class WorldSaveData;
struct CharacterAttribute;
struct CharacterBuff;
struct CharacterHotkey;
struct CharacterItem;
struct CharacterQuest;
struct CharacterCurrency;
struct CharacterSkill;
struct CharacterSkillUsage;
struct CharacterSummon;
struct EquipWeapons;
struct CharacterAppearances;

/// The surrogates a save file is written and read with. Each file builds its own: a record type whose surrogate is
/// not registered can be neither written (std::logic_error: a caller's mistake) nor read (Engine::ReadError).
class SurrogateSelector {
public:
    void Add(SaveType type);
    bool Has(SaveType type) const;
    const std::vector<SaveType>& Registered() const { return _types; }

private:
    std::vector<SaveType> _types;
};

namespace SurrogateSelectorExtension {
/// Colour, quaternion, 2D integer vector, 2D vector, 3D integer vector, 3D vector, 4D vector.
void AddAllEngineValueSurrogates(SurrogateSelector& selector);
}  // namespace SurrogateSelectorExtension

/// How one type becomes entries and back. `usesSelector` false marks the records stored member by member, which
/// need no registration. SetObjectData fills a default record; a required entry that is missing or unreadable
/// throws Engine::ReadError.
template <class T>
struct SaveSurrogate;

#define KORVANE_SAVE_SURROGATE(Record, Kind, UsesSelector)                                                 \
    template <>                                                                                            \
    struct SaveSurrogate<Record> {                                                                         \
        static constexpr SaveType type = SaveType::Kind;                                                   \
        static constexpr bool usesSelector = UsesSelector;                                                 \
        static void GetObjectData(const Record& record, SaveEntries& entries, const SurrogateSelector& s); \
        static void SetObjectData(Record& record, const SaveEntries& entries, const SurrogateSelector& s); \
    }

KORVANE_SAVE_SURROGATE(PlayerCharacterData, PlayerCharacterData, true);
KORVANE_SAVE_SURROGATE(CharacterAttribute, CharacterAttribute, true);
KORVANE_SAVE_SURROGATE(CharacterBuff, CharacterBuff, true);
KORVANE_SAVE_SURROGATE(CharacterHotkey, CharacterHotkey, true);
KORVANE_SAVE_SURROGATE(CharacterItem, CharacterItem, true);
KORVANE_SAVE_SURROGATE(CharacterQuest, CharacterQuest, true);
KORVANE_SAVE_SURROGATE(CharacterCurrency, CharacterCurrency, true);
KORVANE_SAVE_SURROGATE(CharacterSkill, CharacterSkill, true);
KORVANE_SAVE_SURROGATE(CharacterSkillUsage, CharacterSkillUsage, true);
KORVANE_SAVE_SURROGATE(CharacterSummon, CharacterSummon, true);
KORVANE_SAVE_SURROGATE(EquipWeapons, EquipWeapons, false);
KORVANE_SAVE_SURROGATE(CharacterAppearances, CharacterAppearances, false);
KORVANE_SAVE_SURROGATE(BuildingSaveData, BuildingSaveData, true);
KORVANE_SAVE_SURROGATE(SummonBuffsSaveData, SummonBuffsSaveData, true);
KORVANE_SAVE_SURROGATE(WorldSaveData, WorldSaveData, true);
KORVANE_SAVE_SURROGATE(Engine::Color, Color, true);
KORVANE_SAVE_SURROGATE(glm::quat, Quaternion, true);
KORVANE_SAVE_SURROGATE(glm::ivec2, Vector2Int, true);
KORVANE_SAVE_SURROGATE(glm::vec2, Vector2, true);
KORVANE_SAVE_SURROGATE(glm::ivec3, Vector3Int, true);
KORVANE_SAVE_SURROGATE(glm::vec3, Vector3, true);
KORVANE_SAVE_SURROGATE(glm::vec4, Vector4, true);

#undef KORVANE_SAVE_SURROGATE

/// One record as a stored object, through its surrogate.
template <class T>
std::shared_ptr<const SaveObject> WriteSaveObject(const T& record, const SurrogateSelector& selector)
{
    if (SaveSurrogate<T>::usesSelector && !selector.Has(SaveSurrogate<T>::type))
        throw std::logic_error("no save surrogate registered for " +
                               std::string(SaveTypeFullName(SaveSurrogate<T>::type)));
    auto object = std::make_shared<SaveObject>(SaveSurrogate<T>::type);
    SaveSurrogate<T>::GetObjectData(record, object->Entries(), selector);
    return object;
}

/// Fills `record` from a stored object, which must be of T's type; a null object is unreadable.
template <class T>
void ReadSaveObject(const SaveObject* object, T& record, const SurrogateSelector& selector)
{
    if (object == nullptr)
        throw Engine::ReadError("save object is null where " + std::string(SaveTypeFullName(SaveSurrogate<T>::type)) +
                                " is wanted");
    if (object->Type() != SaveSurrogate<T>::type)
        throw Engine::ReadError("save object is a " + std::string(SaveTypeFullName(object->Type())) + " where " +
                                std::string(SaveTypeFullName(SaveSurrogate<T>::type)) + " is wanted");
    if (SaveSurrogate<T>::usesSelector && !selector.Has(SaveSurrogate<T>::type))
        throw Engine::ReadError("save file holds a " + std::string(SaveTypeFullName(object->Type())) +
                                ", which this file may not hold");
    SaveSurrogate<T>::SetObjectData(record, object->Entries(), selector);
}

/// The object entry `name` read as T; throws when it is missing, null or of another type.
template <class T>
T GetObjectValue(const SaveEntries& entries, std::string_view name, const SurrogateSelector& selector)
{
    T record{};
    ReadSaveObject(entries.GetObject(name).get(), record, selector);
    return record;
}

/// Record lists as counted entries: "<name>_Count", then "<name>_[0]", "<name>_[1]" ...
namespace SerializationInfoExtension {

std::string ElementName(std::string_view name, std::size_t index);

template <class T>
void AddListValue(SaveEntries& entries, std::string_view name, const std::vector<T>& list,
                  const SurrogateSelector& selector)
{
    entries.AddInt32(std::string(name) + "_Count", static_cast<int32_t>(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i)
        entries.AddObject(ElementName(name, i), WriteSaveObject(list[i], selector));
}

/// Never absent. With a count entry every element must be readable; without one, a whole-list entry under the
/// name itself is read when it is there; otherwise the list is empty. A negative count is unreadable.
template <class T>
std::vector<T> GetListValue(const SaveEntries& entries, std::string_view name, const SurrogateSelector& selector)
{
    std::vector<T> list;
    std::string countName = std::string(name) + "_Count";
    if (entries.Has(countName)) {
        int32_t count = entries.GetInt32(countName);
        if (count < 0 || count > entries.Count())
            throw Engine::ReadError("save list \"" + std::string(name) + "\" has a bad count");
        for (int32_t i = 0; i < count; ++i)
            list.push_back(GetObjectValue<T>(entries, ElementName(name, static_cast<std::size_t>(i)), selector));
        return list;
    }
    if (const SaveObjectList* whole = entries.GetObjectList(name)) {
        try {
            for (const auto& element : *whole) {
                T record{};
                ReadSaveObject(element.get(), record, selector);
                list.push_back(std::move(record));
            }
        } catch (const Engine::ReadError&) {
            list.clear();
        }
    }
    return list;
}

}  // namespace SerializationInfoExtension

/// A whole save file of one record.
template <class T>
std::vector<uint8_t> SerializeSaveFile(const T& record, const SurrogateSelector& selector)
{
    return SaveFileFormat::Encode(*WriteSaveObject(record, selector));
}

/// Fills `record` from a whole save file; throws Engine::ReadError for a damaged or unfitting file, in which case
/// `record` may be partly filled: read into a fresh record.
template <class T>
void DeserializeSaveFile(std::span<const uint8_t> bytes, T& record, const SurrogateSelector& selector,
                         const PlayerCharacterDataTypeBinder& binder = {})
{
    SaveObject root = SaveFileFormat::Decode(bytes, binder);
    ReadSaveObject(&root, record, selector);
}

namespace PlayerCharacterDataExtensions {
/// Registers the character-record surrogates (player character, attribute, buff, hotkey, item, quest, currency,
/// skill, skill usage, summon), then runs the static extension hooks "AddAllCharacterRelatesDataSurrogate" with
/// the selector.
void AddAllCharacterRelatesDataSurrogate(SurrogateSelector& selector);
}  // namespace PlayerCharacterDataExtensions

}  // namespace Korvane
