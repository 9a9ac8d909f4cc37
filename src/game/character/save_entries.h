#pragma once

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace Korvane {

class SaveObject;

/// The record and value types a save file may hold. Nothing else can be named by a file: a stored type name that
/// is not one of these fails the read, so a file never chooses what is built.
enum class SaveType : uint8_t {
    PlayerCharacterData,
    CharacterAttribute,
    CharacterBuff,
    CharacterHotkey,
    CharacterItem,
    CharacterQuest,
    CharacterCurrency,
    CharacterSkill,
    CharacterSkillUsage,
    CharacterSummon,
    EquipWeapons,
    CharacterAppearances,
    StorageCharacterItem,
    StorageSaveData,
    BuildingSaveData,
    WorldSaveData,
    SummonBuffsSaveData,
    Color,
    Quaternion,
    Vector2Int,
    Vector2,
    Vector3Int,
    Vector3,
    Vector4,
};

/// The name the current version writes for a type: its namespace and its class name.
std::string_view SaveTypeFullName(SaveType type);

using SaveIntList = std::vector<int32_t>;
using SaveIntMap = tsl::ordered_map<int32_t, int32_t>;
using SaveObjectList = std::vector<std::shared_ptr<const SaveObject>>;

/// One stored value. A string or an object may be null (an empty optional, a null pointer).
using SaveValue = std::variant<int32_t, int64_t, uint8_t, bool, float, std::optional<std::string>,
                               std::shared_ptr<const SaveObject>, SaveIntList, SaveIntMap, SaveObjectList>;

/// The entries of one stored object, in the order added, looked up by exact name. Every getter throws
/// Engine::ReadError when the entry is missing or cannot be read as the kind asked for; integers convert among
/// themselves when the value fits, and an integer reads as a float. The TryGet forms give nothing instead.
class SaveEntries {
public:
    void AddInt32(std::string name, int32_t value) { Add(std::move(name), value); }
    void AddInt64(std::string name, int64_t value) { Add(std::move(name), value); }
    void AddByte(std::string name, uint8_t value) { Add(std::move(name), value); }
    void AddBool(std::string name, bool value) { Add(std::move(name), value); }
    void AddFloat(std::string name, float value) { Add(std::move(name), value); }
    void AddString(std::string name, std::optional<std::string> value) { Add(std::move(name), std::move(value)); }
    void AddObject(std::string name, std::shared_ptr<const SaveObject> value)
    {
        Add(std::move(name), std::move(value));
    }
    void AddIntList(std::string name, SaveIntList value) { Add(std::move(name), std::move(value)); }
    void AddIntMap(std::string name, SaveIntMap value) { Add(std::move(name), std::move(value)); }
    void AddObjectList(std::string name, SaveObjectList value) { Add(std::move(name), std::move(value)); }
    /// A name that is already present throws Engine::ReadError: the reader of a file relies on unique names.
    void Add(std::string name, SaveValue value);

    /// Drops an entry (for tests and for writers that replace one); false when there was none.
    bool Remove(std::string_view name);

    const SaveValue* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    int Count() const { return static_cast<int>(_entries.size()); }
    const std::vector<std::pair<std::string, SaveValue>>& All() const { return _entries; }

    int32_t GetInt32(std::string_view name) const;
    int64_t GetInt64(std::string_view name) const;
    uint8_t GetByte(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    /// A stored null text is empty.
    std::string GetString(std::string_view name) const;
    std::optional<std::string> GetNullableString(std::string_view name) const;
    /// May be null.
    std::shared_ptr<const SaveObject> GetObject(std::string_view name) const;
    /// A stored null object reads as nothing.
    std::optional<SaveIntList> GetIntList(std::string_view name) const;
    SaveIntMap GetIntMap(std::string_view name) const;
    const SaveObjectList* GetObjectList(std::string_view name) const;

    std::optional<int32_t> TryGetInt32(std::string_view name) const;
    std::optional<int64_t> TryGetInt64(std::string_view name) const;
    std::optional<uint8_t> TryGetByte(std::string_view name) const;
    std::optional<bool> TryGetBool(std::string_view name) const;
    std::optional<float> TryGetFloat(std::string_view name) const;

private:
    const SaveValue& Require(std::string_view name) const;

    std::vector<std::pair<std::string, SaveValue>> _entries;
    std::unordered_map<std::string, std::size_t> _index;
};

/// One stored object: its type and its entries.
class SaveObject {
public:
    explicit SaveObject(SaveType type) : _type(type) {}

    SaveType Type() const { return _type; }
    SaveEntries& Entries() { return _entries; }
    const SaveEntries& Entries() const { return _entries; }

private:
    SaveType _type;
    SaveEntries _entries;
};

}  // namespace Korvane
