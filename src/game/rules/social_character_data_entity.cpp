/*
 * Turns a live player entity into a summary and hands it to the group methods that take summaries,
 * so that entity and message callers share the same membership rules.
 */
#include "game/rules/social_character_data.h"

#include "game/entities/player/base_player_character_entity.h"
#include "game/rules/social_group_data.h"

namespace Korvane {

SocialCharacterData SocialCharacterData::Create(const BasePlayerCharacterEntity& playerCharacter)
{
    // The cast selects the overload for saved data; without it this function would call itself
    // without end.
    SocialCharacterData data = Create(static_cast<const IPlayerCharacterData&>(playerCharacter));
    data.userId = playerCharacter.UserId();
    data.maxHp = playerCharacter.MaxHp();
    data.maxMp = playerCharacter.MaxMp();
    return data;
}

SocialCharacterData SocialGroupData::CreateMemberData(const BasePlayerCharacterEntity& playerCharacter)
{
    return SocialCharacterData::Create(playerCharacter);
}

void SocialGroupData::AddMember(const BasePlayerCharacterEntity& playerCharacter)
{
    // This overload is virtual, so a guild runs its own version, which also assigns a role.
    AddMember(CreateMemberData(playerCharacter));
}

void SocialGroupData::UpdateMember(const BasePlayerCharacterEntity& playerCharacter)
{
    UpdateMember(CreateMemberData(playerCharacter));
}

}  // namespace Korvane
