#include "game/rules/social_character_data.h"

#include "game/entities/player/base_player_character_entity.h"

namespace Korvane {

SocialCharacterData SocialCharacterData::Create(const BasePlayerCharacterEntity& playerCharacter)
{
    SocialCharacterData data = Create(static_cast<const IPlayerCharacterData&>(playerCharacter));
    data.userId = playerCharacter.UserId();
    data.maxHp = playerCharacter.MaxHp();
    data.maxMp = playerCharacter.MaxMp();
    return data;
}

}  // namespace Korvane
