#pragma once

#include "game/character/character_item.h"

#include "engine/base/binary.h"
#include "engine/base/ref.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Korvane {

enum class StorageType : uint8_t { None = 0, Player = 1, Guild = 2, Building = 3, Protected = 4 };

/// Names one storage. The owner is the character id (Player, Protected), the guild id in decimal (Guild) or the
/// storage building's id (Building). Equal when the text forms are equal.
struct StorageId {
    StorageType storageType = StorageType::None;
    std::string storageOwnerId;

    static const StorageId Empty;

    StorageId() = default;
    StorageId(StorageType storageType, std::string storageOwnerId);

    /// "1_abc" for the player storage of character abc.
    std::string GetId() const;
    std::string ToString() const { return GetId(); }
    bool operator==(const StorageId& other) const { return GetId() == other.GetId(); }
};

/// Names one slot of one storage; Empty has slot -1.
struct StorageItemId {
    StorageType storageType = StorageType::None;
    std::string storageOwnerId;
    int32_t indexOfData = -1;

    static const StorageItemId Empty;

    StorageItemId() = default;
    StorageItemId(StorageType storageType, std::string storageOwnerId, int32_t indexOfData);

    /// "2_15_3" for slot 3 of the storage of guild 15.
    std::string GetId() const;
    std::string ToString() const { return GetId(); }
    bool operator==(const StorageItemId& other) const { return GetId() == other.GetId(); }
};

class IActivatableEntity;

/// One storage a connection has open. Equal by the storage's id only, so a storage opened twice counts once.
class UserUsingStorageData {
public:
    StorageId Id;
    bool RequireEntity = false;
    /// The storage entity it was opened through, when there was one; not owned.
    Engine::Ref<IActivatableEntity> Entity;

    std::string GetId() const { return Id.GetId(); }
    std::string ToString() const { return GetId(); }
    bool operator==(const UserUsingStorageData& other) const { return GetId() == other.GetId(); }
};

/// One item of one storage, as it travels.
struct StorageCharacterItem {
    StorageType storageType = StorageType::None;
    std::string storageOwnerId;
    CharacterItem characterItem;

    static const StorageCharacterItem Empty;

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
    bool operator==(const StorageCharacterItem&) const = default;
};

}  // namespace Korvane

template <>
struct std::hash<Korvane::StorageId> {
    std::size_t operator()(const Korvane::StorageId& id) const noexcept { return std::hash<std::string>{}(id.GetId()); }
};
template <>
struct std::hash<Korvane::StorageItemId> {
    std::size_t operator()(const Korvane::StorageItemId& id) const noexcept
    {
        return std::hash<std::string>{}(id.GetId());
    }
};
template <>
struct std::hash<Korvane::UserUsingStorageData> {
    std::size_t operator()(const Korvane::UserUsingStorageData& data) const noexcept
    {
        return std::hash<std::string>{}(data.GetId());
    }
};
