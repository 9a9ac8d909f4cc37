#pragma once

#include "game/entities/movement/entity_movement.h"
#include "game/entities/movement/entity_movement_force_applier.h"

#include "engine/base/vector.h"

#include <cstdint>

namespace Engine {
class BinaryReader;
class BinaryWriter;
}  // namespace Engine

namespace Korvane {

/// Writers and readers of the movement payloads inside the entity state message. Writers check the side: a client
/// writer writes nothing unless the entity is the owner client, a server writer nothing unless it is on the server.
/// Readers take a peer's bytes and throw Engine::ReadError on short data; they check no value, so callers test the
/// numbers they get (finite positions and angles) before they use them.
namespace EntityMovementFunctions {

/// Degrees × 1000 to the nearest integer (half to even); a value beyond the 32-bit range saturates, NaN gives 0.
int32_t GetCompressedAngle(float degrees);
float GetDecompressedAngle(int32_t compressed);

void ClientWriteMovementInput3D(IEntityMovement& movement, Engine::BinaryWriter& writer,
                                EntityMovementInputState inputState, const EntityMovementInput& input);
void ClientWriteMovementInput2D(IEntityMovement& movement, Engine::BinaryWriter& writer,
                                EntityMovementInputState inputState, const EntityMovementInput& input);
/// The record's IsKeyMovement and IsStopped stay false: those bits are in `inputState` only.
void ReadMovementInputMessage3D(Engine::BinaryReader& reader, EntityMovementInputState& inputState,
                                EntityMovementInput& input);
void ReadMovementInputMessage2D(Engine::BinaryReader& reader, EntityMovementInputState& inputState,
                                EntityMovementInput& input);

void ClientWriteSyncTransform3D(IEntityMovement& movement, Engine::BinaryWriter& writer);
void ClientWriteSyncTransform2D(IEntityMovement& movement, Engine::BinaryWriter& writer);
void ServerWriteSyncTransform3D(IEntityMovement& movement, const EntityMovementForceList& forces,
                                Engine::BinaryWriter& writer);
void ServerWriteSyncTransform2D(IEntityMovement& movement, const EntityMovementForceList& forces,
                                Engine::BinaryWriter& writer);
void ServerReadSyncTransformMessage3D(Engine::BinaryReader& reader, MovementState& movementState,
                                      Korvane::ExtraMovementState& extraMovementState, Engine::Vec3& position,
                                      float& yAngle);
void ServerReadSyncTransformMessage2D(Engine::BinaryReader& reader, MovementState& movementState,
                                      Korvane::ExtraMovementState& extraMovementState, Engine::Vec2& position,
                                      DirectionVector2& direction2D);
/// The forces are read into a fresh list.
void ClientReadSyncTransformMessage3D(Engine::BinaryReader& reader, MovementState& movementState,
                                      Korvane::ExtraMovementState& extraMovementState, Engine::Vec3& position,
                                      float& yAngle, EntityMovementForceList& forces);
void ClientReadSyncTransformMessage2D(Engine::BinaryReader& reader, MovementState& movementState,
                                      Korvane::ExtraMovementState& extraMovementState, Engine::Vec2& position,
                                      DirectionVector2& direction2D, EntityMovementForceList& forces);

void WriteForces(Engine::BinaryWriter& writer, const EntityMovementForceList& forces);
/// A count of 0 or less is no forces; a count beyond what the remaining bytes can hold throws before allocating.
EntityMovementForceList ReadForces(Engine::BinaryReader& reader);

/// Whether every component is a finite number: a peer's position or angle is used only then.
bool IsFinite(Engine::Vec3 value);
bool IsFinite(Engine::Vec2 value);

}  // namespace EntityMovementFunctions

}  // namespace Korvane
