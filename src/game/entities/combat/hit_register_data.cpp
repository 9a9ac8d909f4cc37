/*
 * Turns a hit report into bytes and back, and builds the text keys that tell hits apart. The byte
 * stream carries no field names or tags, so Serialize and Deserialize must handle the same fields
 * in the same order with matching packings. Directions shrink to three signed bytes on
 * construction, while positions travel as floats.
 */
#include "game/entities/combat/hit_register_data.h"

#include "engine/base/binary.h"

#include <fmt/core.h>

#include <cmath>

namespace Korvane {

namespace hit_register_data_cpp {

int8_t PackComponent(float value)
{
    // NaN fails both range tests below and would reach the cast, which is undefined for it.
    // Infinities are caught by those tests.
    if (std::isnan(value))
        return 0;
    // 0.707 becomes 70.7 and then 70, which reads back as 0.70; 1.5 becomes 150 and ends at 127.
    const float scaled = std::trunc(value * 100.0f);
    if (scaled >= 127.0f)
        return 127;
    if (scaled <= -128.0f)
        return -128;
    return static_cast<int8_t>(scaled);
}

void PutVector(Engine::BinaryWriter& writer, Engine::Vec3 value)
{
    writer.PutFloat(value.x);
    writer.PutFloat(value.y);
    writer.PutFloat(value.z);
}

Engine::Vec3 GetVector(Engine::BinaryReader& reader)
{
    Engine::Vec3 value;
    value.x = reader.GetFloat();
    value.y = reader.GetFloat();
    value.z = reader.GetFloat();
    return value;
}

}  // namespace hit_register_data_cpp

DirectionVector3::DirectionVector3(Engine::Vec3 value)
    : x(hit_register_data_cpp::PackComponent(value.x)),
      y(hit_register_data_cpp::PackComponent(value.y)),
      z(hit_register_data_cpp::PackComponent(value.z))
{}

std::string HitRegisterData::GetHitId() const
{
    return HitRegistrationUtils::MakeHitRegId(TriggerIndex, SpreadIndex);
}

std::string HitRegisterData::GetHitObjectId() const
{
    return HitRegistrationUtils::MakeHitObjectId(TriggerIndex, SpreadIndex, HitObjectId);
}

void HitRegisterData::Serialize(Engine::BinaryWriter& writer) const
{
    namespace detail = hit_register_data_cpp;
    writer.PutPackedInt(SimulateSeed);
    writer.PutByte(TriggerIndex);
    writer.PutByte(SpreadIndex);
    writer.PutPackedLong(LaunchTimestamp);
    detail::PutVector(writer, Origin);
    // The cast wraps negatives: -70 goes out as byte 186, and Deserialize casts it back to -70.
    writer.PutByte(static_cast<uint8_t>(Direction.x));
    writer.PutByte(static_cast<uint8_t>(Direction.y));
    writer.PutByte(static_cast<uint8_t>(Direction.z));
    writer.PutPackedLong(HitTimestamp);
    writer.PutPackedUInt(HitObjectId);
    writer.PutByte(HitBoxIndex);
    detail::PutVector(writer, HitOrigin);
    writer.PutBool(HitDestination.has_value());
    if (HitDestination)
        detail::PutVector(writer, *HitDestination);
}

void HitRegisterData::Deserialize(Engine::BinaryReader& reader)
{
    namespace detail = hit_register_data_cpp;
    SimulateSeed = reader.GetPackedInt();
    TriggerIndex = reader.GetByte();
    SpreadIndex = reader.GetByte();
    LaunchTimestamp = reader.GetPackedLong();
    Origin = detail::GetVector(reader);
    Direction.x = static_cast<int8_t>(reader.GetByte());
    Direction.y = static_cast<int8_t>(reader.GetByte());
    Direction.z = static_cast<int8_t>(reader.GetByte());
    HitTimestamp = reader.GetPackedLong();
    HitObjectId = reader.GetPackedUInt();
    HitBoxIndex = reader.GetByte();
    HitOrigin = detail::GetVector(reader);
    // The flag tells whether three more floats follow. Without them the destination is cleared, so
    // that an object read into a second time does not keep its old one.
    if (reader.GetBool())
        HitDestination = detail::GetVector(reader);
    else
        HitDestination.reset();
}

namespace HitRegistrationUtils {

std::string MakeValidateId(Engine::ObjectId attackerObjectId, int32_t simulateSeed)
{
    return fmt::format("{}_{}", attackerObjectId, simulateSeed);
}

std::string MakeHitRegId(uint8_t triggerIndex, uint8_t spreadIndex)
{
    // fmt prints uint8_t as a number, not a character, so trigger 1 and spread 12 give "1_12"; the
    // separator keeps that apart from trigger 11 and spread 2.
    return fmt::format("{}_{}", triggerIndex, spreadIndex);
}

std::string MakeHitObjectId(uint8_t triggerIndex, uint8_t spreadIndex, Engine::ObjectId objectId)
{
    return fmt::format("{}_{}_{}", triggerIndex, spreadIndex, objectId);
}

}  // namespace HitRegistrationUtils

}  // namespace Korvane
