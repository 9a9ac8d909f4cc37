/*
 * Applies the effects of using a skill, guild skill or item: it sets the usage record's remaining
 * cooldown and, for a skill, charges health, mana and stamina. Use picks the source by the
 * record's type, and TotalCost turns each flat and relative cost into one amount.
 */
#include "game/character/character_buff.h"

#include "game/data/items/item_interfaces.h"
#include "game/data/skills/base_skill.h"
#include "game/data/skills/guild_skill.h"
#include "game/entities/character/base_character_entity.h"

#include <algorithm>
#include <cmath>

namespace Korvane {

namespace character_skill_usage_use {

/// Flat cost plus the rate of the maximum, truncated; negative costs count as 0.
int32_t TotalCost(int32_t flat, float rate, int32_t maximum)
{
    // Only the sum is clamped, so a negative flat part lowers the rate part: -10 with rate 0.25 of
    // 330 gives -10 + 82 = 72. The cap precedes the cast because converting a double beyond
    // int32_t is undefined.
    const double total = static_cast<double>(flat) + std::trunc(static_cast<double>(maximum) * rate);
    return total > 0 ? static_cast<int32_t>(std::min(total, 2147483647.0)) : 0;
}

}  // namespace character_skill_usage_use

void CharacterSkillUsage::Use(BaseCharacterEntity& character, int32_t level)
{
    using character_skill_usage_use::TotalCost;
    switch (type) {
        case SkillUsageType::Skill: {
            Engine::Ref<BaseSkill> skill = GetSkill();
            // An unresolved skill leaves cooldown and pools untouched.
            if (!skill)
                return;
            coolDownRemainsDuration = skill->GetCoolDownDuration(level);
            const int32_t hp = TotalCost(skill->GetConsumeHp(level), skill->GetConsumeHpRate(level), character.MaxHp());
            const int32_t mp = TotalCost(skill->GetConsumeMp(level), skill->GetConsumeMpRate(level), character.MaxMp());
            const int32_t stamina =
                TotalCost(skill->GetConsumeStamina(level), skill->GetConsumeStaminaRate(level), character.MaxStamina());
            // All costs were computed before this first write, so no charge can alter another's
            // maximum. Nothing here tests whether the pools cover the costs.
            character.SetCurrentHp(character.CurrentHp() - hp);
            character.SetCurrentMp(character.CurrentMp() - mp);
            character.SetCurrentStamina(character.CurrentStamina() - stamina);
            character.ValidateRecovery(character.GetInfo());
            break;
        }
        case SkillUsageType::GuildSkill:
            if (Engine::Ref<GuildSkill> guildSkill = GetGuildSkill())
                coolDownRemainsDuration = guildSkill->GetCoolDownDuration(level);
            break;
        case SkillUsageType::UsableItem:
            if (Engine::Ref<IUsableItem> item = GetUsableItem())
                coolDownRemainsDuration = item->UseItemCooldown();
            break;
    }
}

}  // namespace Korvane
