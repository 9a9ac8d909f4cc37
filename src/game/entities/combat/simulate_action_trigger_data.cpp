/*
 * Writes and reads one trigger as seed, index, target id and aim; with no field tags between them,
 * both functions must keep the same order.
 */
#include "game/entities/combat/simulate_action_trigger_data.h"

#include "game/entities/character/aim_position_wire.h"

#include "engine/base/binary.h"

namespace Korvane {

void SimulateActionTriggerData::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutPackedInt(simulateSeed);
    writer.PutByte(triggerIndex);
    writer.PutPackedUInt(targetObjectId);
    AimPositionWire::Serialize(writer, aimPosition);
}

void SimulateActionTriggerData::Deserialize(Engine::BinaryReader& reader)
{
    simulateSeed = reader.GetPackedInt();
    triggerIndex = reader.GetByte();
    targetObjectId = reader.GetPackedUInt();
    // Reset first, so no part of an aim from an earlier read remains.
    aimPosition = AimPosition{};
    AimPositionWire::Deserialize(reader, aimPosition);
}

}  // namespace Korvane
