#pragma once

#include "engine/base/binary.h"

#include <cstdint>
#include <string>

namespace Korvane {

class IPlayerCharacterData;
class PlayerCharacterData;

/// The optional groups of the character wire format. Writer and reader of one message must pass the same groups:
/// the format has no header, so a difference misreads everything after it. The flags that select nothing
/// (respawning map, currencies, custom data) are accepted so that callers can say what they mean.
struct CharacterWireGroups {
    bool withTransforms = true;
    bool withRespawningMap = true;
    bool withEquipWeapons = true;
    bool withAttributes = true;
    bool withSkills = true;
    bool withSkillUsages = true;
    bool withBuffs = true;
    bool withEquipItems = true;
    bool withNonEquipItems = true;
    bool withSummons = true;
    bool withHotkeys = true;
    bool withQuests = true;
    bool withCurrencies = true;
    bool withServerCustomData = true;
    bool withPrivateCustomData = true;
    bool withPublicCustomData = true;

    /// Every group.
    static CharacterWireGroups All() { return {}; }
    /// An entry of the lobby's character lists: attributes, skills, equipped items, weapon sets and public values only.
    static CharacterWireGroups LobbyList();
};

/// The groups a whole-character copy takes. Both currency records and the guild skills are always copied.
struct CharacterCopyGroups {
    bool withEquipWeapons = true;
    bool withAttributes = true;
    bool withSkills = true;
    bool withSkillUsages = true;
    bool withBuffs = true;
    bool withEquipItems = true;
    bool withNonEquipItems = true;
    bool withSummons = true;
    bool withHotkeys = true;
    bool withQuests = true;
    bool withCurrencies = true;
    bool withServerCustomData = true;
    bool withPrivateCustomData = true;
    bool withPublicCustomData = true;
    bool withCurrentLocationData = true;
    /// Copied weapon sets, buffs, items and summons get new unique ids.
    bool generateNewIdForRelatesData = false;

    /// The groups of a character preview: weapon sets, attributes, skills and equipped items.
    static CharacterCopyGroups Preview();
    /// The groups another player's character data is answered with: weapon sets and equipped items.
    static CharacterCopyGroups Equipment();
};

namespace PlayerCharacterDataExtensions {

/// The helper set whose static extension hooks ("SerializeCharacterData", "DeserializeCharacterData", "CloneTo") the
/// operations below run after their own work, by full name: "Korvane.PlayerCharacterDataExtensions" unless set.
const std::string& ClassType();
void SetClassType(std::string owner);

/// Appends the whole character. Every list of the record must exist (the record's lists always do).
void SerializeCharacterData(const IPlayerCharacterData& characterData, Engine::BinaryWriter& writer,
                            const CharacterWireGroups& groups = {});
/// Reads into `characterData` and returns it. Every always-present field is replaced; a group that is off keeps the
/// target's content. Short data or a count beyond the bytes left throws Engine::ReadError, leaving the fields read
/// before it stored.
IPlayerCharacterData& DeserializeCharacterData(IPlayerCharacterData& characterData, Engine::BinaryReader& reader,
                                               const CharacterWireGroups& groups = {});

/// Copies `from` into `to` group by group, deep: no list entry, socket list or benefits record is shared. Copying a
/// record into itself replaces each list by a copy of its own content.
IPlayerCharacterData& CloneTo(const IPlayerCharacterData& from, IPlayerCharacterData& to,
                              const CharacterCopyGroups& groups = {});

/// Adds a signed amount to the character's soft currency (the user's, when the game keeps soft currency per user),
/// saturating at the ends of the 64-bit range.
void ChangeCharacterSoftCurrency(IPlayerCharacterData& character, std::int64_t amount);
/// The soft currency that ChangeCharacterSoftCurrency changes.
std::int64_t GetCharacterSoftCurrency(const IPlayerCharacterData& character);

}  // namespace PlayerCharacterDataExtensions

}  // namespace Korvane
