/*
 * Fills character summaries from a saved record or an account handle and moves them through the
 * binary reader and writer. Two wire forms share one core: the full form writes the short one and
 * appends the HP and MP values. Fields are recognised by position only, so a field added, removed
 * or moved on the writing side needs the same change on the reading side.
 */
#include "game/rules/social_character_data.h"

#include "game/character/player_character_data.h"
#include "game/character/unlockable_content.h"

namespace Korvane {

// The overload for a live entity starts from this result and adds the user id and the maxima, so a
// field copied here reaches both kinds of summary.
SocialCharacterData SocialCharacterData::Create(const IPlayerCharacterData& playerCharacter)
{
    SocialCharacterData data;
    data.id = playerCharacter.Id();
    data.characterName = playerCharacter.CharacterName();
    data.dataId = playerCharacter.DataId();
    data.level = playerCharacter.Level();
    data.factionId = playerCharacter.FactionId();
    data.partyId = playerCharacter.PartyId();
    data.guildId = playerCharacter.GuildId();
    data.guildRole = playerCharacter.GuildRole();
    data.currentHp = playerCharacter.CurrentHp();
    data.currentMp = playerCharacter.CurrentMp();
    data.iconDataId = playerCharacter.IconDataId();
    data.frameDataId = playerCharacter.FrameDataId();
    data.titleDataId = playerCharacter.TitleDataId();
    return data;
}

// Character data id, faction, party, guild, HP and MP keep their zero defaults; `isUserHandle`
// tells such an entry from a real character.
SocialCharacterData SocialCharacterData::Create(const UserHandleData& userHandle)
{
    SocialCharacterData data;
    data.id = userHandle.id;
    data.userId = userHandle.id;
    data.characterName = userHandle.handleName;
    data.level = userHandle.level;
    data.iconDataId = userHandle.iconDataId;
    data.frameDataId = userHandle.frameDataId;
    data.titleDataId = userHandle.titleDataId;
    data.isUserHandle = true;
    return data;
}

void SocialCharacterData::SerializeWithoutHpMp(Engine::BinaryWriter& writer) const
{
    writer.PutString(id);
    writer.PutString(userId);
    writer.PutString(characterName);
    writer.PutPackedInt(dataId);
    writer.PutPackedInt(level);
    writer.PutPackedInt(factionId);
    writer.PutPackedInt(partyId);
    writer.PutPackedInt(guildId);
    // The role is a plain byte between packed integers; reading it in another form could shift
    // every field after it.
    writer.PutByte(guildRole);
    writer.PutPackedInt(iconDataId);
    writer.PutPackedInt(frameDataId);
    writer.PutPackedInt(titleDataId);
    writer.PutBool(isUserHandle);
}

// Leaves the four HP and MP fields as they were, so a reused object keeps its earlier values
// there.
void SocialCharacterData::DeserializeWithoutHpMp(Engine::BinaryReader& reader)
{
    id = reader.GetString();
    userId = reader.GetString();
    characterName = reader.GetString();
    dataId = reader.GetPackedInt();
    level = reader.GetPackedInt();
    factionId = reader.GetPackedInt();
    partyId = reader.GetPackedInt();
    guildId = reader.GetPackedInt();
    guildRole = reader.GetByte();
    iconDataId = reader.GetPackedInt();
    frameDataId = reader.GetPackedInt();
    titleDataId = reader.GetPackedInt();
    isUserHandle = reader.GetBool();
}

void SocialCharacterData::Serialize(Engine::BinaryWriter& writer) const
{
    SerializeWithoutHpMp(writer);
    // Each current value is followed by its maximum: HP 80 of 100 and MP 30 of 50 go out as 80,
    // 100, 30, 50.
    writer.PutPackedInt(currentHp);
    writer.PutPackedInt(maxHp);
    writer.PutPackedInt(currentMp);
    writer.PutPackedInt(maxMp);
}

void SocialCharacterData::Deserialize(Engine::BinaryReader& reader)
{
    DeserializeWithoutHpMp(reader);
    currentHp = reader.GetPackedInt();
    maxHp = reader.GetPackedInt();
    currentMp = reader.GetPackedInt();
    maxMp = reader.GetPackedInt();
}

}  // namespace Korvane
