/*
 * Defines the short wire forms of buffs, skill usages and summons, and the tests that tell whether
 * a field assignment is a change. Each reader copies the receiver's current record and overwrites
 * just the members its writer sent, so a writer and its reader must change together.
 */
#include "game/character/sync_record_values.h"

namespace Korvane {

namespace SyncRecordValues {

void SerializeBuffForSetOrDirty(const CharacterBuff& value, Engine::BinaryWriter& writer)
{
    writer.PutFloat(value.buffRemainsDuration);
}

CharacterBuff DeserializeBuffForSetOrDirty(const CharacterBuff& current, Engine::BinaryReader& reader)
{
    // With 8.0 seconds left in the current entry and 7.5 read, the result is the same buff with
    // 7.5 left.
    CharacterBuff result = current;
    result.buffRemainsDuration = reader.GetFloat();
    return result;
}

void SerializeSkillUsageForSetOrDirty(const CharacterSkillUsage& value, Engine::BinaryWriter& writer)
{
    writer.PutFloat(value.coolDownRemainsDuration);
}

CharacterSkillUsage DeserializeSkillUsageForSetOrDirty(const CharacterSkillUsage& current, Engine::BinaryReader& reader)
{
    CharacterSkillUsage result = current;
    result.coolDownRemainsDuration = reader.GetFloat();
    return result;
}

void SerializeSummonForSetOrDirty(const CharacterSummon& value, Engine::BinaryWriter& writer)
{
    writer.PutFloat(value.summonRemainsDuration);
    writer.PutPackedUInt(value.objectId);
}

CharacterSummon DeserializeSummonForSetOrDirty(const CharacterSummon& current, Engine::BinaryReader& reader)
{
    CharacterSummon result = current;
    // These reads must keep the writer's order, as no member tag is written before either value.
    result.summonRemainsDuration = reader.GetFloat();
    result.objectId = reader.GetPackedUInt();
    return result;
}

}  // namespace SyncRecordValues

namespace SyncFieldChangeTests {

bool IsValueChanged(const CharacterAppearances& current, const CharacterAppearances& newValue)
{
    return !(current == newValue);
}

bool IsValueChanged(const CharacterCurrencies& current, const CharacterCurrencies& newValue)
{
    // A new value that differs elsewhere but has an equal soft currency gives false.
    return current.softCurrency != newValue.softCurrency;
}

bool IsValueChanged(const UserCurrencies& current, const UserCurrencies& newValue)
{
    return !(current == newValue);
}

bool IsValueChanged(const EquipWeapons&, const EquipWeapons&)
{
    return true;
}

}  // namespace SyncFieldChangeTests

}  // namespace Korvane
