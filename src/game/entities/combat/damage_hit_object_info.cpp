/*
 * Stores a hit record as two packed numbers, object id first; reading must keep the same order and
 * signedness as writing.
 */
#include "game/entities/combat/damage_hit_object_info.h"

#include "engine/base/binary.h"

namespace Korvane {

void DamageHitObjectInfo::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutPackedUInt(ObjectId);
    writer.PutPackedInt(HitBoxIndex);
}

void DamageHitObjectInfo::Deserialize(Engine::BinaryReader& reader)
{
    ObjectId = reader.GetPackedUInt();
    HitBoxIndex = reader.GetPackedInt();
}

}  // namespace Korvane
