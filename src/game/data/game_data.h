#pragma once

#include "engine/base/ref.h"
#include "engine/base/task.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Engine {
class TextureAsset;
}  // namespace Engine

namespace Korvane {

/// What the registry holds: an authored data object known by its string id and the 32-bit data id made from it.
/// `DataId` must be stable once read, because records, saves and messages carry it.
class IGameData {
public:
    virtual ~IGameData() = default;
    virtual std::string Id() const = 0;
    virtual std::int32_t DataId() const = 0;
    /// Repairs authored values in place; true when it changed something. The registry calls it once per object.
    virtual bool Validate() = 0;
    /// Registers everything this object refers to; may recurse into the registry.
    virtual void PrepareRelatesData() = 0;
};

/// What the patch data manager keys patchable objects by (with the class name).
class IPatchableData {
public:
    virtual ~IPatchableData() = default;
    virtual std::string Id() const = 0;
};

/// How a piece of unlockable content becomes available to a player.
struct UnlockRequirement {
    bool isLocked = false;  ///< False: available from the start.
    std::int32_t progression = 0;
    std::int64_t softCurrency = 0;
    std::int64_t hardCurrency = 0;
    std::int32_t userHandleLevel = 0;
};

/// Data that a player unlocks (classes, appearances, icons, frames, titles). `BaseGameData` supplies the first three.
class IUnlockableGameData {
public:
    virtual ~IUnlockableGameData() = default;
    virtual std::int32_t HashedDataId() const = 0;
    virtual std::string UnHashedDataId() const = 0;
    virtual std::string Title() const = 0;
    virtual const Korvane::UnlockRequirement& UnlockRequirement() const = 0;
    /// The picture of the unlock lists, through the remote asset cache; null when there is none.
    virtual Engine::Task<Engine::Ref<Engine::TextureAsset>> GetUnlockableContentIcon() const = 0;
};

/// Hash and equality for maps keyed by data objects: two objects of one class with one `Id` are the same key, and a
/// destroyed object hashes as 0. T must be complete where the map is used.
struct GameDataKeyHash {
    template <class T>
    std::size_t operator()(const Engine::Ref<T>& key) const
    {
        const T* data = key.Get();
        return data != nullptr ? static_cast<std::size_t>(static_cast<std::uint32_t>(data->GetHashCode())) : 0;
    }
};

struct GameDataKeyEqual {
    template <class T, class U>
    bool operator()(const Engine::Ref<T>& a, const Engine::Ref<U>& b) const
    {
        const T* left = a.Get();
        const U* right = b.Get();
        if (left == nullptr || right == nullptr)
            return left == nullptr && right == nullptr && a == b;
        return left->GetHashCode() == right->GetHashCode();
    }
};

}  // namespace Korvane
