#pragma once

#include "game/core/incremental_values.h"
#include "game/data/base_game_data.h"
#include "game/data/buff.h"
#include "game/data/skills/skill_enums.h"

#include <cstdint>
#include <optional>

namespace Korvane {

class ICharacterData;

/// A skill a guild learns with its own skill points. Every learned level raises guild-wide values (summed into the
/// guild's cached bonuses, active and passive alike); an active one can also be used by a member, which applies
/// its buff to that member and starts a cool-down record.
class GuildSkill : public BaseGameData {
public:
    std::int32_t maxLevel = 1;
    GuildSkillType skillType = GuildSkillType::Active;
    IncrementalFloat coolDownDuration;
    IncrementalInt increaseMaxMember;
    IncrementalFloat increaseExpGainPercentage;
    IncrementalFloat increaseSoftCurrencyGainPercentage;
    IncrementalFloat increaseShareExpGainPercentage;
    IncrementalFloat increaseShareSoftCurrencyGainPercentage;
    IncrementalFloat decreaseExpLostPercentage;
    Korvane::Buff buff;  ///< Applied as a GuildSkillBuff to the member who uses an active guild skill.

    std::int32_t GetIncreaseMaxMember(std::int32_t level) const { return increaseMaxMember.GetAmount(level); }
    float GetIncreaseExpGainPercentage(std::int32_t level) const { return increaseExpGainPercentage.GetAmount(level); }
    float GetIncreaseSoftCurrencyGainPercentage(std::int32_t level) const
    {
        return increaseSoftCurrencyGainPercentage.GetAmount(level);
    }
    float GetIncreaseShareExpGainPercentage(std::int32_t level) const
    {
        return increaseShareExpGainPercentage.GetAmount(level);
    }
    float GetIncreaseShareSoftCurrencyGainPercentage(std::int32_t level) const
    {
        return increaseShareSoftCurrencyGainPercentage.GetAmount(level);
    }
    float GetDecreaseExpLostPercentage(std::int32_t level) const { return decreaseExpLostPercentage.GetAmount(level); }
    /// Never below 0.
    float GetCoolDownDuration(std::int32_t level) const;
    bool IsActive() const { return skillType == GuildSkillType::Active; }
    bool IsPassive() const { return skillType == GuildSkillType::Passive; }

    /// `level` is the guild's current level of this skill; `guildSkillPoint` is the skill points of the character's
    /// guild as the server's guild handlers find it (none when the character has no guild there).
    bool CanLevelUp(const ICharacterData* character, std::int32_t level,
                    std::optional<std::int32_t> guildSkillPoint) const;
    /// The same with the skill points of the player character's guild, as the server's guild handlers hold it:
    /// false without those handlers or without that guild.
    bool CanLevelUp(const ICharacterData* character, std::int32_t level) const;
    /// Level 1 or more and no running cool-down record of this guild skill.
    bool CanUse(const ICharacterData* character, std::int32_t level) const;

    void PrepareRelatesData() override;
};

}  // namespace Korvane
