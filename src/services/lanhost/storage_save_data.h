#pragma once

#include "game/character/save_surrogates.h"
#include "game/character/storage_ids.h"

#include "engine/base/binary.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace Korvane {

/// Storage contents as a host keeps them in a file: a flat list of items, each tagged with its storage. The save
/// system owns two (the host's world storages, a character's player storage) and reuses them.
class StorageSaveData {
public:
    std::vector<StorageCharacterItem> storageItems;

    /// The bytes of the file "<id>_storage.sav", as SavePersistentData writes them.
    std::vector<uint8_t> Serialize() const;
    /// Replaces the file whole (written beside it, then renamed); a failed write throws SaveFileError and leaves
    /// the old file. An id holding "/", "\" or NUL is refused with a warning and nothing is written.
    void SavePersistentData(const std::string& id) const;
    /// Empties the list, then fills it from the file when there is one. A damaged file throws Engine::ReadError
    /// and one that cannot be looked for or read SaveFileError (the list is then empty); it is left on the disk as
    /// it is.
    void LoadPersistentData(const std::string& id);
    static std::string FileName(const std::string& id) { return id + "_storage.sav"; }
    /// The surrogates of both storage files.
    static SurrogateSelector Selector();
};

/// Three floats for positions and rotations; converts to and from the engine's vector unchanged.
struct Vec3 {
    float x = 0, y = 0, z = 0;

    Vec3() = default;
    Vec3(float x, float y, float z) : x(x), y(y), z(z) {}
    Vec3(glm::vec3 value) : x(value.x), y(value.y), z(value.z) {}
    operator glm::vec3() const { return {x, y, z}; }
    /// Twelve bytes: x, y, z.
    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
    bool operator==(const Vec3&) const = default;
};

template <>
struct SaveSurrogate<StorageCharacterItem> {
    static constexpr SaveType type = SaveType::StorageCharacterItem;
    static constexpr bool usesSelector = true;
    /// The owner id goes under "storageId"; the equip slot is not kept.
    static void GetObjectData(const StorageCharacterItem& record, SaveEntries& entries, const SurrogateSelector& s);
    static void SetObjectData(StorageCharacterItem& record, const SaveEntries& entries, const SurrogateSelector& s);
};

template <>
struct SaveSurrogate<StorageSaveData> {
    static constexpr SaveType type = SaveType::StorageSaveData;
    static constexpr bool usesSelector = true;
    static void GetObjectData(const StorageSaveData& record, SaveEntries& entries, const SurrogateSelector& s);
    static void SetObjectData(StorageSaveData& record, const SaveEntries& entries, const SurrogateSelector& s);
};

}  // namespace Korvane
