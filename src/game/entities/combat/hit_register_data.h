#pragma once

#include "engine/base/vector.h"
#include "engine/net/network_types.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Engine {
class BinaryReader;
class BinaryWriter;
}  // namespace Engine

namespace Korvane {

/// A direction as it travels: each component x 100 truncated toward zero into a signed byte (a non-finite or
/// out-of-range component is clamped, NaN becomes 0); read back / 100, not renormalised.
struct DirectionVector3 {
    int8_t x = 0;
    int8_t y = 0;
    int8_t z = 0;

    DirectionVector3() = default;
    explicit DirectionVector3(Engine::Vec3 value);
    Engine::Vec3 ToVector3() const { return {x / 100.0f, y / 100.0f, z / 100.0f}; }
    bool operator==(const DirectionVector3&) const = default;
};

/// One hit that the owning client of an attacker reports to the server. Everything in it is the client's word:
/// the server checks it against its own record of the action before anything is applied.
struct HitRegisterData {
    int32_t SimulateSeed = 0;
    uint8_t TriggerIndex = 0;
    uint8_t SpreadIndex = 0;
    int64_t LaunchTimestamp = 0;  ///< ms.
    Engine::Vec3 Origin{0.0f};
    DirectionVector3 Direction;
    int64_t HitTimestamp = 0;  ///< ms, the client's.
    Engine::ObjectId HitObjectId = 0;
    uint8_t HitBoxIndex = 0;
    Engine::Vec3 HitOrigin{0.0f};
    std::optional<Engine::Vec3> HitDestination;

    /// "trigger_spread".
    std::string GetHitId() const;
    /// "trigger_spread_object".
    std::string GetHitObjectId() const;

    void Serialize(Engine::BinaryWriter& writer) const;
    /// Throws ReadError on short data.
    void Deserialize(Engine::BinaryReader& reader);

    bool operator==(const HitRegisterData&) const = default;
};

/// The text keys of hit validation, numbers in decimal joined by "_".
namespace HitRegistrationUtils {

std::string MakeValidateId(Engine::ObjectId attackerObjectId, int32_t simulateSeed);
std::string MakeHitRegId(uint8_t triggerIndex, uint8_t spreadIndex);
std::string MakeHitObjectId(uint8_t triggerIndex, uint8_t spreadIndex, Engine::ObjectId objectId);

}  // namespace HitRegistrationUtils

}  // namespace Korvane
