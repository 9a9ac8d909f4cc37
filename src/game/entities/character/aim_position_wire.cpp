/*
 * Turns an aim position into bytes and back, and builds aim values to send. The type byte goes
 * first and decides which fields follow, so Serialize and Deserialize must agree on the order and
 * on the types that carry each field. CreateDirection passes its direction through the same
 * packing, so the value held locally already has the 0.01 steps that travel.
 */
#include "game/entities/character/aim_position_wire.h"

#include "game/entities/movement/entity_movement.h"

#include "engine/base/binary.h"

namespace Korvane::AimPositionWire {

namespace aim_position_wire {

// The byte is read as signed before scaling: 0x9C is -100 and gives -1.0, where an unsigned
// reading would give 1.56.
float UnpackComponent(uint8_t raw)
{
    return static_cast<float>(static_cast<int8_t>(raw)) / 100.0f;
}

}  // namespace aim_position_wire

void Serialize(Engine::BinaryWriter& writer, const AimPosition& value)
{
    writer.PutByte(static_cast<uint8_t>(value.type));
    if (value.type == AimPositionType::None)
        return;
    writer.PutVec3(value.position);
    if (value.type != AimPositionType::Direction)
        return;
    for (int axis = 0; axis < 3; ++axis)
        writer.PutByte(static_cast<uint8_t>(PackDirectionComponent(value.direction[axis])));
}

void Deserialize(Engine::BinaryReader& reader, AimPosition& value)
{
    // Filled apart and assigned whole at the end, so fields missing from the message do not keep
    // the old contents of value.
    AimPosition read;
    read.type = static_cast<AimPositionType>(reader.GetByte());
    if (read.type != AimPositionType::None)
        read.position = reader.GetVec3();
    if (read.type == AimPositionType::Direction) {
        for (int axis = 0; axis < 3; ++axis)
            read.direction[axis] = aim_position_wire::UnpackComponent(reader.GetByte());
    }
    value = read;
}

AimPosition CreatePosition(glm::vec3 position)
{
    AimPosition aim;
    aim.type = AimPositionType::Position;
    aim.position = position;
    return aim;
}

AimPosition CreateDirection(glm::vec3 position, glm::vec3 direction)
{
    AimPosition aim;
    aim.type = AimPositionType::Direction;
    aim.position = position;
    for (int axis = 0; axis < 3; ++axis)
        aim.direction[axis] = static_cast<float>(PackDirectionComponent(direction[axis])) / 100.0f;
    return aim;
}

}  // namespace Korvane::AimPositionWire
