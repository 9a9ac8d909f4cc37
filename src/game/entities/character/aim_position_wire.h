#pragma once

#include "game/data/items/aim_position.h"

#include "engine/net/net_value.h"

namespace Korvane::AimPositionWire {

/// The type byte; the position as three floats unless None; the direction as three bytes (× 100, truncated toward
/// zero, an infinite component 0) for Direction. A reader fills only the fields present.
void Serialize(Engine::BinaryWriter& writer, const AimPosition& value);
void Deserialize(Engine::BinaryReader& reader, AimPosition& value);
AimPosition CreatePosition(glm::vec3 position);
AimPosition CreateDirection(glm::vec3 position, glm::vec3 direction);

}  // namespace Korvane::AimPositionWire

template <>
struct Engine::NetValue<Korvane::AimPosition> {
    static void Write(BinaryWriter& w, const Korvane::AimPosition& v) { Korvane::AimPositionWire::Serialize(w, v); }
    static void Read(BinaryReader& r, Korvane::AimPosition& v) { Korvane::AimPositionWire::Deserialize(r, v); }
};
