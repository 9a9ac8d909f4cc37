/*
 * Packs a player character into bytes and unpacks it in one fixed order, with no names or tags
 * between the values. Plain fields come first, then the lists that the CharacterWireGroups flags
 * select, each led by its count, and the extension hooks run last. The flags themselves are not
 * sent, so both sides must pass the same ones; a single difference shifts every later read. A new
 * field has to be added at the same place in both methods. Reading fills the target as it goes, so
 * a read that throws leaves it partly overwritten.
 */
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/core/dev_ext_utils.h"

#include <fmt/format.h>

namespace Korvane {

namespace character_wire_format {

template <class T>
void WriteGroup(const IRecordList<T>& list, Engine::BinaryWriter& writer)
{
    // The count goes out even for an empty list, since ReadGroup expects one for each group whose
    // flag is on.
    writer.PutPackedInt(list.Count());
    for (int i = 0; i < list.Count(); ++i)
        list.Get(i).Serialize(writer);
}

/// A count from the peer: below 1 is an empty group; more entries than the bytes left can hold is a ReadError, so a
/// forged count never drives the work or the memory.
int ReadGroupCount(Engine::BinaryReader& reader, std::size_t minEntryBytes)
{
    int32_t count = reader.GetPackedInt();
    // Has to come before the cast below: as an unsigned size, -1 would be a huge number and would
    // throw instead of giving an empty group.
    if (count < 1)
        return 0;
    // Divides the bytes left instead of multiplying the count, so nothing can overflow. With 20
    // bytes left and 9 per entry, 20 / 9 is 2: a count of 2 passes and 3 throws. minEntryBytes
    // must not be 0.
    if (static_cast<std::size_t>(count) > reader.Remaining() / minEntryBytes)
        throw Engine::ReadError(
            fmt::format("a group of {} entries does not fit in the {} bytes left", count, reader.Remaining()));
    return count;
}

// Replaces the list instead of adding to it. The clearing comes before the count is read, so the
// list ends up empty both for a count of 0 and for a count that is refused.
template <class T>
void ReadGroup(IRecordList<T>& list, Engine::BinaryReader& reader, std::size_t minEntryBytes)
{
    list.Clear();
    int count = ReadGroupCount(reader, minEntryBytes);
    for (int i = 0; i < count; ++i) {
        // A new entry each round keeps values from leaking between entries: a summon of type None
        // stops reading after its type and would otherwise keep the fields of the one before.
        T entry{};
        entry.Deserialize(reader);
        list.Add(entry);
    }
}

// The fewest bytes each entry takes on the wire (a string takes at least its two length bytes).
constexpr std::size_t kAttributeBytes = 2;
// These sizes are lower bounds, not averages. One set too high would refuse valid data, while one
// set too low only loosens the count check, so recheck them when an entry's Serialize changes.
constexpr std::size_t kBuffBytes = 9;
constexpr std::size_t kSkillBytes = 2;
constexpr std::size_t kSkillUsageBytes = 6;
// The two length bytes of an empty id and the type byte: all that a summon of type None writes.
constexpr std::size_t kSummonBytes = 3;
constexpr std::size_t kItemBytes = 3;
constexpr std::size_t kHotkeyBytes = 5;
constexpr std::size_t kQuestBytes = 8;
// Two items of at least 3 bytes each, so 6.
constexpr std::size_t kWeaponSetBytes = 2 * kItemBytes;
constexpr std::size_t kPublicIntBytes = 2;
constexpr std::size_t kPublicFloatBytes = 5;

}  // namespace character_wire_format

namespace character_wire_format {

// The one copy of the name under which both directions look up their hooks. Being a local static
// it is built on first use, so it is ready even for a call made during the start-up of other
// statics.
std::string& HookOwner()
{
    static std::string owner = "Korvane.PlayerCharacterDataExtensions";
    return owner;
}

}  // namespace character_wire_format

// Refers to the shared string itself, so a reference kept across SetClassType shows the new name.
const std::string& PlayerCharacterDataExtensions::ClassType()
{
    return character_wire_format::HookOwner();
}

// Switches the hooks of the writer and the reader together, as both pass ClassType() when they
// invoke them.
void PlayerCharacterDataExtensions::SetClassType(std::string owner)
{
    character_wire_format::HookOwner() = std::move(owner);
}

// Starts from the default flags and only turns groups off. Those not named here, such as
// attributes, skills, equipped items, weapon sets and public custom data, keep their defaults.
// Data written with this set has to be read with it as well.
CharacterWireGroups CharacterWireGroups::LobbyList()
{
    CharacterWireGroups groups;
    groups.withTransforms = false;
    groups.withRespawningMap = false;
    groups.withSkillUsages = false;
    groups.withBuffs = false;
    groups.withNonEquipItems = false;
    groups.withSummons = false;
    groups.withHotkeys = false;
    groups.withQuests = false;
    groups.withServerCustomData = false;
    groups.withPrivateCustomData = false;
    return groups;
}

void PlayerCharacterDataExtensions::SerializeCharacterData(const IPlayerCharacterData& characterData,
                                                           Engine::BinaryWriter& writer,
                                                           const CharacterWireGroups& groups)
{
    using character_wire_format::WriteGroup;
    writer.PutString(characterData.Id());
    writer.PutPackedInt(characterData.DataId());
    writer.PutPackedInt(characterData.EntityId());
    writer.PutString(characterData.UserId());
    writer.PutPackedInt(characterData.FactionId());
    writer.PutString(characterData.CharacterName());
    writer.PutPackedInt(characterData.Level());
    writer.PutPackedInt(characterData.Exp());
    writer.PutPackedInt(characterData.CurrentHp());
    writer.PutPackedInt(characterData.CurrentMp());
    writer.PutPackedInt(characterData.CurrentStamina());
    writer.PutPackedInt(characterData.CurrentFood());
    writer.PutPackedInt(characterData.CurrentWater());
    writer.PutFloat(characterData.StatPoint());
    writer.PutFloat(characterData.SkillPoint());
    characterData.CharacterCurrencies().Serialize(writer);
    characterData.UserCurrencies().Serialize(writer);
    writer.PutPackedInt(characterData.PartyId());
    writer.PutPackedInt(characterData.GuildId());
    writer.PutByte(characterData.GuildRole());
    writer.PutString(characterData.CurrentChannel());
    writer.PutString(characterData.CurrentMapName());
    // Sits in the middle of fields that are always sent, so a reader with the other setting would
    // take these bytes for the safe area string.
    if (groups.withTransforms) {
        writer.PutVec3(characterData.CurrentPosition());
        writer.PutVec3(characterData.CurrentRotation());
    }
    writer.PutString(characterData.CurrentSafeArea());
    writer.PutPackedInt(characterData.MountDataId());
    writer.PutPackedInt(characterData.PetDataId());
    writer.PutPackedInt(characterData.IconDataId());
    writer.PutPackedInt(characterData.FrameDataId());
    writer.PutPackedInt(characterData.TitleDataId());
    writer.PutPackedLong(characterData.LastDeadTime());
    writer.PutPackedLong(characterData.UnmuteTime());
    writer.PutPackedLong(characterData.LastUpdate());
    writer.PutPackedInt(characterData.Reputation());
    characterData.Appearances().Serialize(writer);
    if (groups.withAttributes)
        WriteGroup(characterData.Attributes(), writer);
    if (groups.withBuffs)
        WriteGroup(characterData.Buffs(), writer);
    if (groups.withSkills)
        WriteGroup(characterData.Skills(), writer);
    if (groups.withSkillUsages)
        WriteGroup(characterData.SkillUsages(), writer);
    if (groups.withSummons)
        WriteGroup(characterData.Summons(), writer);
    if (groups.withEquipItems)
        WriteGroup(characterData.EquipItems(), writer);
    if (groups.withNonEquipItems)
        WriteGroup(characterData.NonEquipItems(), writer);
    if (groups.withHotkeys)
        WriteGroup(characterData.Hotkeys(), writer);
    if (groups.withQuests)
        WriteGroup(characterData.Quests(), writer);
    // Sent whatever the flags say, so it stays outside the block for the weapon sets that follow.
    writer.PutByte(characterData.EquipWeaponSet());
    if (groups.withEquipWeapons)
        WriteGroup(characterData.SelectableWeaponSets(), writer);
    // The body-part and blend-shape choices: without them a character entering a game would show, and be saved
    // with, none of what its player chose.
    if (groups.withPublicCustomData) {
        WriteGroup(characterData.PublicInts(), writer);
        WriteGroup(characterData.PublicFloats(), writer);
    }
    // Runs after all the built-in fields, so hook data cannot move them. The reading hooks must
    // take exactly what the writing hooks put in; where more data follows in the same stream, a
    // leftover byte would be taken as its start.
    DevExtUtils::InvokeStaticDevExtMethods(ClassType(), "SerializeCharacterData", characterData, writer);
}

// Returns the same object it was given. Each value goes through its setter as soon as it is read.
IPlayerCharacterData& PlayerCharacterDataExtensions::DeserializeCharacterData(IPlayerCharacterData& characterData,
                                                                              Engine::BinaryReader& reader,
                                                                              const CharacterWireGroups& groups)
{
    namespace wire = character_wire_format;
    characterData.SetId(reader.GetString());
    characterData.SetDataId(reader.GetPackedInt());
    characterData.SetEntityId(reader.GetPackedInt());
    characterData.SetUserId(reader.GetString());
    characterData.SetFactionId(reader.GetPackedInt());
    characterData.SetCharacterName(reader.GetString());
    characterData.SetLevel(reader.GetPackedInt());
    characterData.SetExp(reader.GetPackedInt());
    characterData.SetCurrentHp(reader.GetPackedInt());
    characterData.SetCurrentMp(reader.GetPackedInt());
    characterData.SetCurrentStamina(reader.GetPackedInt());
    characterData.SetCurrentFood(reader.GetPackedInt());
    characterData.SetCurrentWater(reader.GetPackedInt());
    characterData.SetStatPoint(reader.GetFloat());
    characterData.SetSkillPoint(reader.GetFloat());
    // Read into a local first, so if this read throws, the character still has its earlier
    // currencies.
    CharacterCurrencies characterCurrencies;
    characterCurrencies.Deserialize(reader);
    characterData.SetCharacterCurrencies(characterCurrencies);
    UserCurrencies userCurrencies;
    userCurrencies.Deserialize(reader);
    characterData.SetUserCurrencies(userCurrencies);
    characterData.SetPartyId(reader.GetPackedInt());
    characterData.SetGuildId(reader.GetPackedInt());
    characterData.SetGuildRole(reader.GetByte());
    characterData.SetCurrentChannel(reader.GetString());
    characterData.SetCurrentMapName(reader.GetString());
    // Without transforms the character keeps the position and rotation it already had.
    if (groups.withTransforms) {
        characterData.SetCurrentPosition(reader.GetVec3());
        characterData.SetCurrentRotation(reader.GetVec3());
    }
    characterData.SetCurrentSafeArea(reader.GetString());
    characterData.SetMountDataId(reader.GetPackedInt());
    characterData.SetPetDataId(reader.GetPackedInt());
    characterData.SetIconDataId(reader.GetPackedInt());
    characterData.SetFrameDataId(reader.GetPackedInt());
    characterData.SetTitleDataId(reader.GetPackedInt());
    characterData.SetLastDeadTime(reader.GetPackedLong());
    characterData.SetUnmuteTime(reader.GetPackedLong());
    characterData.SetLastUpdate(reader.GetPackedLong());
    characterData.SetReputation(reader.GetPackedInt());
    CharacterAppearances appearances;
    appearances.Deserialize(reader);
    characterData.SetAppearances(appearances);
    // The lists are filled in place. A group whose flag is off is not even cleared, so a reused
    // character keeps its old entries there; pass a new one where that is not wanted.
    if (groups.withAttributes)
        wire::ReadGroup(characterData.Attributes(), reader, wire::kAttributeBytes);
    if (groups.withBuffs)
        wire::ReadGroup(characterData.Buffs(), reader, wire::kBuffBytes);
    if (groups.withSkills)
        wire::ReadGroup(characterData.Skills(), reader, wire::kSkillBytes);
    if (groups.withSkillUsages)
        wire::ReadGroup(characterData.SkillUsages(), reader, wire::kSkillUsageBytes);
    if (groups.withSummons)
        wire::ReadGroup(characterData.Summons(), reader, wire::kSummonBytes);
    if (groups.withEquipItems)
        wire::ReadGroup(characterData.EquipItems(), reader, wire::kItemBytes);
    if (groups.withNonEquipItems)
        wire::ReadGroup(characterData.NonEquipItems(), reader, wire::kItemBytes);
    if (groups.withHotkeys)
        wire::ReadGroup(characterData.Hotkeys(), reader, wire::kHotkeyBytes);
    if (groups.withQuests)
        wire::ReadGroup(characterData.Quests(), reader, wire::kQuestBytes);
    characterData.SetEquipWeaponSet(reader.GetByte());
    if (groups.withEquipWeapons)
        wire::ReadGroup(characterData.SelectableWeaponSets(), reader, wire::kWeaponSetBytes);
    // One flag covers both lists, integers before floats, as in the writer.
    if (groups.withPublicCustomData) {
        wire::ReadGroup(characterData.PublicInts(), reader, wire::kPublicIntBytes);
        wire::ReadGroup(characterData.PublicFloats(), reader, wire::kPublicFloatBytes);
    }
    DevExtUtils::InvokeStaticDevExtMethods(ClassType(), "DeserializeCharacterData", characterData, reader);
    return characterData;
}

}  // namespace Korvane
