#pragma once

#include "game/data/items/aim_position.h"

#include "engine/net/network_types.h"

#include <cstdint>

namespace Engine {
class BinaryReader;
class BinaryWriter;
}  // namespace Engine

namespace Korvane {

/// One trigger of a timed action (a shot, a swing, a skill pulse), as the side that ran it tells the others, so
/// that they replay it with the same seed. The seed with the character identifies the action.
struct SimulateActionTriggerData {
    int32_t simulateSeed = 0;
    uint8_t triggerIndex = 0;
    Engine::ObjectId targetObjectId = 0;  ///< 0: none (attacks always send 0).
    AimPosition aimPosition;

    void Serialize(Engine::BinaryWriter& writer) const;
    /// Throws ReadError on short data.
    void Deserialize(Engine::BinaryReader& reader);
};

}  // namespace Korvane
