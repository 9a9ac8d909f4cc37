/*
 * Encodes and decodes movement input and transform sync payloads. The bytes carry no field names
 * or lengths, so each reader must take the fields in exactly the order its writer put them, and a
 * change to one side needs the same change to the other. Input messages start with a byte of state
 * bits that says which later parts are present; sync messages have a fixed head, to which the
 * server appends the force list. What the client sync writers produce is read by the ServerRead
 * functions, and what the server writes by the ClientRead functions.
 */
#include "game/entities/movement/entity_movement_messages.h"

#include "game/entities/base_game_entity.h"

#include "engine/base/binary.h"
#include "engine/base/numbers.h"
#include "engine/scene/transform.h"

#include <cmath>
#include <limits>

namespace Korvane::EntityMovementFunctions {

namespace entity_movement_messages {

// 25 bytes for one force. ReadForces divides by this to bound the count, so it must follow what
// EntityMovementForceApplier::Serialize writes.
constexpr std::size_t ForceRecordBytes = 1 + 12 + 4 + 4 + 4;

// A movement without an entity counts as not the owner, so the writers that ask here then write
// nothing.
bool IsOwnerClient(IEntityMovement& movement)
{
    Engine::Ref<BaseGameEntity> entity = movement.Entity();
    return entity && entity->IsOwnerClient();
}

bool IsServer(IEntityMovement& movement)
{
    Engine::Ref<BaseGameEntity> entity = movement.Entity();
    return entity && entity->IsServer();
}

// Each component travels as one byte. A component of -1 goes out as 255, and the signed cast in
// GetDirection turns it back into -1; values from -128 to 127 survive the trip.
void PutDirection(Engine::BinaryWriter& writer, DirectionVector2 direction)
{
    writer.PutByte(static_cast<uint8_t>(direction.x));
    writer.PutByte(static_cast<uint8_t>(direction.y));
}

DirectionVector2 GetDirection(Engine::BinaryReader& reader)
{
    DirectionVector2 direction;
    direction.x = static_cast<int8_t>(reader.GetByte());
    direction.y = static_cast<int8_t>(reader.GetByte());
    return direction;
}

Engine::Vec2 GetVec2(Engine::BinaryReader& reader)
{
    const float x = reader.GetFloat();
    const float y = reader.GetFloat();
    return {x, y};
}

// Without an entity the result is the origin, which a caller cannot tell from a real position
// there.
Engine::Vec3 TransformPosition(IEntityMovement& movement)
{
    Engine::Ref<BaseGameEntity> entity = movement.Entity();
    return entity ? entity->EntityTransform().Position() : Engine::Vec3(0.0f);
}

/// `entity` is the movement's, which the caller has fetched already.
void WriteSyncHead3D(IEntityMovement& movement, BaseGameEntity& entity, Engine::BinaryWriter& writer)
{
    writer.PutPackedUInt(static_cast<uint32_t>(movement.MovementState()));
    writer.PutByte(static_cast<uint8_t>(movement.ExtraMovementState()));
    const Engine::Transform& transform = entity.EntityTransform();
    writer.PutVec3(transform.Position());
    // The yaw is sent in thousandths of a degree: 90.5 becomes 90500.
    writer.PutPackedInt(GetCompressedAngle(transform.EulerYaw()));
}

// Differs from the 3D head after the two state fields: only x and y of the position are sent, and
// the facing goes as a direction in place of a yaw.
void WriteSyncHead2D(IEntityMovement& movement, Engine::BinaryWriter& writer)
{
    writer.PutPackedUInt(static_cast<uint32_t>(movement.MovementState()));
    writer.PutByte(static_cast<uint8_t>(movement.ExtraMovementState()));
    const Engine::Vec3 position = TransformPosition(movement);
    writer.PutFloat(position.x);
    writer.PutFloat(position.y);
    PutDirection(writer, movement.Direction2D());
}

void ReadInputHead(Engine::BinaryReader& reader, EntityMovementInputState& inputState, EntityMovementInput& input)
{
    // Clears whatever the caller's record held, so parts that the message leaves out read as
    // defaults and not as values from an earlier message.
    input = EntityMovementInput{};
    inputState = static_cast<EntityMovementInputState>(reader.GetByte());
    input.MovementState = static_cast<MovementState>(reader.GetPackedUInt());
    // A stopped input has no extra-state byte. Reader and writer both decide this from the bits in
    // the first byte, not from the record's own IsStopped, so they stay in step.
    if (!EntityMovementInputStateExtensions::Has(inputState, EntityMovementInputState::IsStopped))
        input.ExtraMovementState = static_cast<ExtraMovementState>(reader.GetByte());
}

void WriteInputHead(Engine::BinaryWriter& writer, EntityMovementInputState inputState, const EntityMovementInput& input)
{
    writer.PutByte(static_cast<uint8_t>(inputState));
    writer.PutPackedUInt(static_cast<uint32_t>(input.MovementState));
    if (!EntityMovementInputStateExtensions::Has(inputState, EntityMovementInputState::IsStopped))
        writer.PutByte(static_cast<uint8_t>(input.ExtraMovementState));
}

}  // namespace entity_movement_messages

int32_t GetCompressedAngle(float degrees)
{
    const float scaled = degrees * 1000.0f;
    // NaN must be caught first: it fails both range comparisons below and would reach the
    // rounding.
    if (std::isnan(scaled))
        return 0;
    // 2147483520 is the largest float below 2^31. From there on the result is pinned to the
    // integer maximum, since the next float up no longer fits in 32 bits; the limit corresponds to
    // about 2147483 degrees.
    if (scaled >= 2147483520.0f)
        return std::numeric_limits<int32_t>::max();
    if (scaled <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return Engine::Numbers::RoundToInt(scaled);
}

// Undoes GetCompressedAngle to within float precision: 90500 gives about 90.5. Integers above 2^24
// are not all exact as floats, so beyond roughly 16777 degrees the last thousandths can be lost.
float GetDecompressedAngle(int32_t compressed)
{
    return static_cast<float>(compressed) * 0.001f;
}

bool IsFinite(Engine::Vec3 value)
{
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
}

bool IsFinite(Engine::Vec2 value)
{
    return std::isfinite(value.x) && std::isfinite(value.y);
}

void ClientWriteMovementInput3D(IEntityMovement& movement, Engine::BinaryWriter& writer,
                                EntityMovementInputState inputState, const EntityMovementInput& input)
{
    if (!entity_movement_messages::IsOwnerClient(movement))
        return;
    entity_movement_messages::WriteInputHead(writer, inputState, input);
    // The bits in inputState, not a comparison of values, decide what is written. The caller
    // should pass the state that DifferInputEnoughToSend produced for this same input.
    if (EntityMovementInputStateExtensions::Has(inputState, EntityMovementInputState::PositionChanged))
        writer.PutVec3(input.Position);
    if (EntityMovementInputStateExtensions::Has(inputState, EntityMovementInputState::RotationChanged))
        writer.PutPackedInt(GetCompressedAngle(input.YAngle));
}

void ClientWriteMovementInput2D(IEntityMovement& movement, Engine::BinaryWriter& writer,
                                EntityMovementInputState inputState, const EntityMovementInput& input)
{
    if (!entity_movement_messages::IsOwnerClient(movement))
        return;
    entity_movement_messages::WriteInputHead(writer, inputState, input);
    if (EntityMovementInputStateExtensions::Has(inputState, EntityMovementInputState::PositionChanged)) {
        writer.PutFloat(input.Position.x);
        writer.PutFloat(input.Position.y);
    }
    // The direction follows each 2D input, with no bit to announce it. A RotationChanged bit adds
    // no bytes in 2D.
    entity_movement_messages::PutDirection(writer, input.Direction2D);
}

// Position and YAngle hold sent values only if their bits are set in inputState, so test the bits
// before using either.
void ReadMovementInputMessage3D(Engine::BinaryReader& reader, EntityMovementInputState& inputState,
                                EntityMovementInput& input)
{
    entity_movement_messages::ReadInputHead(reader, inputState, input);
    if (EntityMovementInputStateExtensions::Has(inputState, EntityMovementInputState::PositionChanged))
        input.Position = reader.GetVec3();
    if (EntityMovementInputStateExtensions::Has(inputState, EntityMovementInputState::RotationChanged))
        input.YAngle = GetDecompressedAngle(reader.GetPackedInt());
}

void ReadMovementInputMessage2D(Engine::BinaryReader& reader, EntityMovementInputState& inputState,
                                EntityMovementInput& input)
{
    entity_movement_messages::ReadInputHead(reader, inputState, input);
    if (EntityMovementInputStateExtensions::Has(inputState, EntityMovementInputState::PositionChanged)) {
        const Engine::Vec2 position = entity_movement_messages::GetVec2(reader);
        // Depth is not on the wire in 2D, so z is zero here whatever the sender's z was.
        input.Position = Engine::Vec3(position.x, position.y, 0.0f);
    }
    input.Direction2D = entity_movement_messages::GetDirection(reader);
}

void ClientWriteSyncTransform3D(IEntityMovement& movement, Engine::BinaryWriter& writer)
{
    const Engine::Ref<BaseGameEntity> entity = movement.Entity();
    if (entity && entity->IsOwnerClient())
        entity_movement_messages::WriteSyncHead3D(movement, *entity, writer);
}

void ClientWriteSyncTransform2D(IEntityMovement& movement, Engine::BinaryWriter& writer)
{
    if (entity_movement_messages::IsOwnerClient(movement))
        entity_movement_messages::WriteSyncHead2D(movement, writer);
}

void ServerWriteSyncTransform3D(IEntityMovement& movement, const EntityMovementForceList& forces,
                                Engine::BinaryWriter& writer)
{
    const Engine::Ref<BaseGameEntity> entity = movement.Entity();
    if (!entity || !entity->IsServer())
        return;
    entity_movement_messages::WriteSyncHead3D(movement, *entity, writer);
    // The list is written even when empty, because ClientReadSyncTransformMessage3D expects a
    // count after the head.
    WriteForces(writer, forces);
}

void ServerWriteSyncTransform2D(IEntityMovement& movement, const EntityMovementForceList& forces,
                                Engine::BinaryWriter& writer)
{
    if (!entity_movement_messages::IsServer(movement))
        return;
    entity_movement_messages::WriteSyncHead2D(movement, writer);
    WriteForces(writer, forces);
}

void ServerReadSyncTransformMessage3D(Engine::BinaryReader& reader, MovementState& movementState,
                                      Korvane::ExtraMovementState& extraMovementState, Engine::Vec3& position,
                                      float& yAngle)
{
    movementState = static_cast<MovementState>(reader.GetPackedUInt());
    extraMovementState = static_cast<ExtraMovementState>(reader.GetByte());
    position = reader.GetVec3();
    yAngle = GetDecompressedAngle(reader.GetPackedInt());
}

void ServerReadSyncTransformMessage2D(Engine::BinaryReader& reader, MovementState& movementState,
                                      Korvane::ExtraMovementState& extraMovementState, Engine::Vec2& position,
                                      DirectionVector2& direction2D)
{
    movementState = static_cast<MovementState>(reader.GetPackedUInt());
    extraMovementState = static_cast<ExtraMovementState>(reader.GetByte());
    position = entity_movement_messages::GetVec2(reader);
    direction2D = entity_movement_messages::GetDirection(reader);
}

// The head is the same in both directions, so the server's reader takes it. If the force list then
// throws, the head's outputs have already changed while `forces` still holds its old contents.
void ClientReadSyncTransformMessage3D(Engine::BinaryReader& reader, MovementState& movementState,
                                      Korvane::ExtraMovementState& extraMovementState, Engine::Vec3& position,
                                      float& yAngle, EntityMovementForceList& forces)
{
    ServerReadSyncTransformMessage3D(reader, movementState, extraMovementState, position, yAngle);
    forces = ReadForces(reader);
}

void ClientReadSyncTransformMessage2D(Engine::BinaryReader& reader, MovementState& movementState,
                                      Korvane::ExtraMovementState& extraMovementState, Engine::Vec2& position,
                                      DirectionVector2& direction2D, EntityMovementForceList& forces)
{
    ServerReadSyncTransformMessage2D(reader, movementState, extraMovementState, position, direction2D);
    forces = ReadForces(reader);
}

// The count goes first as a full integer; an empty list is just a count of zero.
void WriteForces(Engine::BinaryWriter& writer, const EntityMovementForceList& forces)
{
    writer.PutInt(static_cast<int32_t>(forces.size()));
    for (const EntityMovementForceApplier& force : forces)
        force.Serialize(writer);
}

EntityMovementForceList ReadForces(Engine::BinaryReader& reader)
{
    EntityMovementForceList forces;
    const int32_t count = reader.GetInt();
    if (count <= 0)
        return forces;
    // Dividing the remaining bytes avoids an overflow that multiplying a huge count could cause.
    // With 60 bytes left, 60 / 25 is 2, so a count of 2 passes and 3 throws.
    if (static_cast<std::size_t>(count) > reader.Remaining() / entity_movement_messages::ForceRecordBytes)
        throw Engine::ReadError("force list longer than its message");
    forces.resize(static_cast<std::size_t>(count));
    // Short data inside a record throws out of this loop, and the partly filled list is discarded
    // with it.
    for (EntityMovementForceApplier& force : forces)
        force.Deserialize(reader);
    return forces;
}

}  // namespace Korvane::EntityMovementFunctions
