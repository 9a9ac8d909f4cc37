#pragma once

#include "engine/net/network_types.h"

#include <cstdint>
#include <functional>

namespace Engine {
class BinaryReader;
class BinaryWriter;
}  // namespace Engine

namespace Korvane {

/// One object that a damage entity has already hit. Pitfall: identity is the object id alone, so a set of these
/// holds one entry per object whichever of its hit boxes was struck.
struct DamageHitObjectInfo {
    Engine::ObjectId ObjectId = 0;
    int32_t HitBoxIndex = 0;

    void Serialize(Engine::BinaryWriter& writer) const;
    /// Throws ReadError on short data.
    void Deserialize(Engine::BinaryReader& reader);

    bool operator==(const DamageHitObjectInfo& other) const { return ObjectId == other.ObjectId; }
};

}  // namespace Korvane

template <>
struct std::hash<Korvane::DamageHitObjectInfo> {
    std::size_t operator()(const Korvane::DamageHitObjectInfo& info) const noexcept
    {
        return std::hash<Engine::ObjectId>()(info.ObjectId);
    }
};
