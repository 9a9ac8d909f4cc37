/*
 * Copies, writes and reads a placed building's record through the interface. The record's own two
 * methods just forward to the free functions. Writing and reading mirror each other field by
 * field, so the sequence of calls is the stored format. After its own fields, each operation calls
 * the static hooks registered for the class name below, passing on the same objects.
 */
#include "game/character/building_save_data.h"

#include "game/core/dev_ext_utils.h"

namespace Korvane {

void BuildingSaveData::Serialize(Engine::BinaryWriter& writer) const
{
    BuildingSaveDataExtensions::SerializeBuildingSaveData(*this, writer);
}

void BuildingSaveData::Deserialize(Engine::BinaryReader& reader)
{
    BuildingSaveDataExtensions::DeserializeBuildingSaveData(*this, reader);
}

namespace BuildingSaveDataExtensions {

namespace building_save_data {
// Passed with the method name at each hook call, so a changed spelling here or in a method name
// would leave existing hooks unfound.
constexpr std::string_view ClassType = "Korvane.BuildingSaveDataExtensions";
}  // namespace building_save_data

IBuildingSaveData& CloneTo(const IBuildingSaveData& from, IBuildingSaveData& to)
{
    to.SetId(from.Id());
    to.SetParentId(from.ParentId());
    to.SetEntityId(from.EntityId());
    to.SetCurrentHp(from.CurrentHp());
    to.SetRemainsLifeTime(from.RemainsLifeTime());
    to.SetIsLocked(from.IsLocked());
    to.SetLockPassword(from.LockPassword());
    to.SetPosition(from.Position());
    to.SetRotation(from.Rotation());
    to.SetCreatorId(from.CreatorId());
    to.SetCreatorName(from.CreatorName());
    to.SetExtraData(from.ExtraData());
    to.SetIsSceneObject(from.IsSceneObject());
    // Runs last, so a hook finds `to` already filled and whatever it sets there stays.
    DevExtUtils::InvokeStaticDevExtMethods(building_save_data::ClassType, "CloneTo", from, to);
    return to;
}

// The bytes carry no field names or count. A field added, moved or given another width here needs
// the same change in DeserializeBuildingSaveData.
void SerializeBuildingSaveData(const IBuildingSaveData& record, Engine::BinaryWriter& writer)
{
    writer.PutString(record.Id());
    writer.PutString(record.ParentId());
    writer.PutInt(record.EntityId());
    writer.PutInt(record.CurrentHp());
    writer.PutFloat(record.RemainsLifeTime());
    writer.PutBool(record.IsLocked());
    writer.PutString(record.LockPassword());
    writer.PutVec3(record.Position());
    writer.PutVec3(record.Rotation());
    writer.PutString(record.CreatorId());
    writer.PutString(record.CreatorName());
    writer.PutString(record.ExtraData());
    writer.PutBool(record.IsSceneObject());
    // Whatever a hook writes follows the last field. Its reading counterpart must consume exactly
    // as much, or the next value in the stream is read from the wrong place.
    DevExtUtils::InvokeStaticDevExtMethods(building_save_data::ClassType, "SerializeBuildingSaveData", record, writer);
}

// Overwrites each of the thirteen properties, so a reused record keeps none of its earlier values
// there. One statement per read fixes the order of the reads.
IBuildingSaveData& DeserializeBuildingSaveData(IBuildingSaveData& record, Engine::BinaryReader& reader)
{
    record.SetId(reader.GetString());
    record.SetParentId(reader.GetString());
    record.SetEntityId(reader.GetInt());
    record.SetCurrentHp(reader.GetInt());
    record.SetRemainsLifeTime(reader.GetFloat());
    record.SetIsLocked(reader.GetBool());
    record.SetLockPassword(reader.GetString());
    record.SetPosition(reader.GetVec3());
    record.SetRotation(reader.GetVec3());
    record.SetCreatorId(reader.GetString());
    record.SetCreatorName(reader.GetString());
    record.SetExtraData(reader.GetString());
    record.SetIsSceneObject(reader.GetBool());
    DevExtUtils::InvokeStaticDevExtMethods(building_save_data::ClassType, "DeserializeBuildingSaveData", record,
                                           reader);
    return record;
}

BuildingSaveData DeserializeBuildingSaveData(Engine::BinaryReader& reader)
{
    BuildingSaveData record;
    // Picks the two-argument overload, which also runs the hook, so the hook must not be called
    // again here.
    DeserializeBuildingSaveData(record, reader);
    return record;
}

}  // namespace BuildingSaveDataExtensions

}  // namespace Korvane
