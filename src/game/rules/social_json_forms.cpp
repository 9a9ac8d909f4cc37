// The JSON forms of the social records, as the database service reads and writes them: members under their own
// names. A guild's derived values are not listed, so reading skips them.
#include "game/rules/guild_data.h"
#include "game/rules/party_data.h"
#include "game/rules/social_character_data.h"
#include "game/rules/social_group_data.h"

#include "engine/base/describe.h"

DESCRIBE_RECORD(Korvane::SocialCharacterData,
                FIELDS(id, userId, characterName, dataId, level, factionId, partyId, guildId, guildRole, currentHp,
                       maxHp, currentMp, maxMp, iconDataId, frameDataId, titleDataId, isUserHandle));
DESCRIBE_RECORD(Korvane::SocialGroupData, FIELDS(id, leaderId, members));
DESCRIBE(Korvane::PartyData, Korvane::SocialGroupData, FIELDS(shareExp, shareItem));
DESCRIBE(Korvane::GuildData, Korvane::SocialGroupData,
         FIELDS(guildName, level, exp, skillPoint, guildMessage, guildMessage2, softCurrency, score, options,
                autoAcceptRequests, rank, roles, memberRoles, skillLevels));
