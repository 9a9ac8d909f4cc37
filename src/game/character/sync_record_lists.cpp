/*
 * Binds the character's synchronised lists and fields to the functions that define their wire
 * forms and change tests. When an element is set or marked dirty, the sender writes a short form
 * of it and the receiver merges that form into the entry it already holds. The field overrides
 * pass the held value and the new one to the matching overload, whose answer decides whether the
 * assignment counts as a change.
 */
#include "game/character/sync_record_lists.h"

#include "game/character/sync_record_values.h"

namespace Korvane {

void SyncListCharacterBuff::SerializeValueForSetOrDirty(std::size_t, Engine::BinaryWriter& writer,
                                                        const CharacterBuff& value) const
{
    SyncRecordValues::SerializeBuffForSetOrDirty(value, writer);
}

void SyncListCharacterBuff::DeserializeValueForSetOrDirty(std::size_t index, Engine::BinaryReader& reader)
{
    // The current entry supplies every member that the message leaves out, so it must already hold
    // the full record. The merged copy is complete before it is assigned over the entry it was
    // built from.
    CharacterBuff& entry = EntryForRead(index);
    entry = SyncRecordValues::DeserializeBuffForSetOrDirty(entry, reader);
}

void SyncListCharacterSkillUsage::SerializeValueForSetOrDirty(std::size_t, Engine::BinaryWriter& writer,
                                                              const CharacterSkillUsage& value) const
{
    SyncRecordValues::SerializeSkillUsageForSetOrDirty(value, writer);
}

void SyncListCharacterSkillUsage::DeserializeValueForSetOrDirty(std::size_t index, Engine::BinaryReader& reader)
{
    CharacterSkillUsage& entry = EntryForRead(index);
    entry = SyncRecordValues::DeserializeSkillUsageForSetOrDirty(entry, reader);
}

void SyncListCharacterSummon::SerializeValueForSetOrDirty(std::size_t, Engine::BinaryWriter& writer,
                                                          const CharacterSummon& value) const
{
    SyncRecordValues::SerializeSummonForSetOrDirty(value, writer);
}

void SyncListCharacterSummon::DeserializeValueForSetOrDirty(std::size_t index, Engine::BinaryReader& reader)
{
    CharacterSummon& entry = EntryForRead(index);
    entry = SyncRecordValues::DeserializeSummonForSetOrDirty(entry, reader);
}

bool SyncFieldCharacterAppearances::IsValueChanged(const CharacterAppearances& newValue) const
{
    // The namespace is spelled out because the bare name would find this member function and hide
    // the overloads.
    return SyncFieldChangeTests::IsValueChanged(Value(), newValue);
}

bool SyncFieldCharacterCurrencies::IsValueChanged(const CharacterCurrencies& newValue) const
{
    return SyncFieldChangeTests::IsValueChanged(Value(), newValue);
}

bool SyncFieldUserCurrencies::IsValueChanged(const UserCurrencies& newValue) const
{
    return SyncFieldChangeTests::IsValueChanged(Value(), newValue);
}

bool SyncFieldEquipWeapons::IsValueChanged(const EquipWeapons& newValue) const
{
    return SyncFieldChangeTests::IsValueChanged(Value(), newValue);
}

}  // namespace Korvane
