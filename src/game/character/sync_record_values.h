#pragma once

#include "game/character/character_buff.h"
#include "game/character/character_summon.h"
#include "game/character/player_value_records.h"

#include "engine/base/binary.h"

namespace Korvane {

/// The value forms that the character's synchronised lists send for a set or dirty operation. Buffs, skill usages
/// and summons send only what the server's per-tick count-down changes; the reader takes the receiving list's
/// current entry and replaces just those fields, so any other change must be sent as a removal and an addition.
/// Every other list sends the whole record. The synchronised lists of sync_record_lists.h use these.
namespace SyncRecordValues {

void SerializeBuffForSetOrDirty(const CharacterBuff& value, Engine::BinaryWriter& writer);
CharacterBuff DeserializeBuffForSetOrDirty(const CharacterBuff& current, Engine::BinaryReader& reader);
void SerializeSkillUsageForSetOrDirty(const CharacterSkillUsage& value, Engine::BinaryWriter& writer);
CharacterSkillUsage DeserializeSkillUsageForSetOrDirty(const CharacterSkillUsage& current,
                                                       Engine::BinaryReader& reader);
/// `summonRemainsDuration` as a float, then `objectId` packed.
void SerializeSummonForSetOrDirty(const CharacterSummon& value, Engine::BinaryWriter& writer);
CharacterSummon DeserializeSummonForSetOrDirty(const CharacterSummon& current, Engine::BinaryReader& reader);

}  // namespace SyncRecordValues

/// The change tests of the character's synchronised fields: whether assigning `newValue` over `current` is sent.
namespace SyncFieldChangeTests {

/// Any of the six parts differs.
bool IsValueChanged(const CharacterAppearances& current, const CharacterAppearances& newValue);
/// Only the soft currency counts.
bool IsValueChanged(const CharacterCurrencies& current, const CharacterCurrencies& newValue);
/// Any of the eight amounts differs.
bool IsValueChanged(const UserCurrencies& current, const UserCurrencies& newValue);
/// Always: every assignment of a weapon set is sent, even of an equal one.
bool IsValueChanged(const EquipWeapons& current, const EquipWeapons& newValue);

}  // namespace SyncFieldChangeTests

}  // namespace Korvane
