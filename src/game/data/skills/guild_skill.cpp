/*
 * Answers when a guild skill may be levelled or used, and prepares its buff along with the base
 * data. Levelling spends the guild's points, so the check looks up the player's guild on the
 * server and passes its points to the overload that applies the rule; use depends on the
 * character's own usage records.
 */
#include "game/data/skills/guild_skill.h"

#include "engine/base/describe.h"
#include "game/character/character_data.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/character/player_character_data.h"
#include "game/instance/game_instance.h"
#include "game/network/server_handlers.h"
#include "game/rules/guild_data.h"

#include <memory>

namespace Korvane {

// The comparison also turns a NaN duration into 0, since NaN > 0 is false.
float GuildSkill::GetCoolDownDuration(std::int32_t level) const
{
    const float duration = coolDownDuration.GetAmount(level);
    return duration > 0 ? duration : 0;
}

// An absent point count refuses just as 0 does. With maxLevel 5, level 4 may rise and level 5 may
// not; a maxLevel of 0 blocks levelling from level 0.
bool GuildSkill::CanLevelUp(const ICharacterData* character, std::int32_t level,
                            std::optional<std::int32_t> guildSkillPoint) const
{
    if (character == nullptr)
        return false;
    return guildSkillPoint.has_value() && *guildSkillPoint >= 1 && level < maxLevel;
}

bool GuildSkill::CanLevelUp(const ICharacterData* character, std::int32_t level) const
{
    if (character == nullptr)
        return false;
    std::optional<std::int32_t> guildSkillPoint;
    const auto* player = dynamic_cast<const IPlayerCharacterData*>(character);
    std::shared_ptr<GuildData> guild;
    // The order matters: player and guilds must be known non-null before they are dereferenced. If
    // a step fails, the points stay unset and the level-up is refused.
    if (const Engine::Ref<IServerGuildHandlers>& guilds = GameInstance::ServerGuildHandlers();
        player != nullptr && guilds && guilds->TryGetGuild(player->GuildId(), guild) && guild)
        guildSkillPoint = guild->skillPoint;
    return CanLevelUp(character, level, guildSkillPoint);
}

bool GuildSkill::CanUse(const ICharacterData* character, std::int32_t level) const
{
    if (character == nullptr || level < 1)
        return false;
    const IRecordList<CharacterSkillUsage>& usages = character->SkillUsages();
    const int index = CharacterRelatesDataExtensions::IndexOf(usages, SkillUsageType::GuildSkill, DataId());
    // A leftover record whose time has run out doesn't block the skill.
    return index < 0 || usages.Get(index).coolDownRemainsDuration <= 0;
}

void GuildSkill::PrepareRelatesData()
{
    BaseGameData::PrepareRelatesData();
    buff.PrepareRelatesData();
}

DESCRIBE_ENUM(GuildSkillType, Active, Passive);
DESCRIBE(GuildSkill, BaseGameData,
         FIELDS(maxLevel, skillType, coolDownDuration, increaseMaxMember, increaseExpGainPercentage,
                increaseSoftCurrencyGainPercentage, increaseShareExpGainPercentage,
                increaseShareSoftCurrencyGainPercentage, decreaseExpLostPercentage, buff));

}  // namespace Korvane
