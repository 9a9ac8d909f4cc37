/*
 * Identifies the source of a buff and decides whether one buff removes another. A source's id
 * joins its type and data id, and the hash of that id drives equality and the map key of removals.
 * The chance functions are free functions that take the caps as arguments, so that other capped
 * chances can use the same rules; BuffRemoval's methods only add their own caps.
 */
#include "game/data/buff_removal.h"

#include "engine/base/describe.h"
#include "engine/base/format.h"
#include "engine/base/number_format.h"
#include "engine/base/random.h"
#include "game/core/generic_utils.h"
#include "game/data/base_game_data.h"
#include "game/data/items/base_item.h"
#include "game/data/skills/base_skill.h"
#include "game/data/skills/guild_skill.h"
#include "game/data/status_effect.h"
#include "game/instance/language_manager.h"

#include <algorithm>

namespace Korvane {

std::string BuffSourceData::Title() const
{
    return data ? data->Title() : LanguageManager::GetUnknowTitle();
}

std::string BuffSourceData::Description() const
{
    return data ? data->Description() : LanguageManager::GetUnknowDescription();
}

// Checks that the data object's real class fits the type, as the two are set independently. A
// failed cast gives an empty Ref and so an invalid source.
bool BuffSourceData::IsValid() const
{
    if (!data)
        return false;
    switch (type) {
        case BuffType::SkillBuff:
        case BuffType::SkillDebuff: {
            const Engine::Ref<BaseSkill> skill = data.As<BaseSkill>();
            if (!skill)
                return false;
            // Having the right class is not enough: a skill without the buff or debuff asked for
            // yields null here.
            return (type == BuffType::SkillBuff ? skill->TryGetBuff() : skill->TryGetDebuff()) != nullptr;
        }
        case BuffType::PotionBuff: {
            const Engine::Ref<BaseItem> item = data.As<BaseItem>();
            return item && item->ItemType() == ItemType::Potion;
        }
        case BuffType::GuildSkillBuff: {
            const Engine::Ref<GuildSkill> guildSkill = data.As<GuildSkill>();
            return guildSkill && guildSkill->IsActive();
        }
        case BuffType::StatusEffect:
            return static_cast<bool>(data.As<StatusEffect>());
    }
    // Reached only when the type holds a value outside the enum.
    return false;
}

std::string BuffSourceData::GetId() const
{
    if (!data)
        return {};
    // The type is part of the id so that a skill's buff and debuff stay apart: data id 42 gives
    // "0_42" and "1_42". Renumbering BuffType would change these ids.
    return std::to_string(static_cast<int>(type)) + "_" + std::to_string(data->DataId());
}

std::int32_t BuffSourceData::GetHashCode() const
{
    // Equality compares hashes, so all sources without data are equal to each other, whatever
    // their type.
    if (!data)
        return 0;
    return GenericUtils::GenerateHashId(GetId());
}

namespace CappedChance {

float ByLevel(float total, float maxChance, const std::vector<float>& maxEachLevels, std::int32_t level)
{
    float chance = total;
    // The total is capped before the division, which matters: total 1.8 with cap 1.5 at level 2
    // gives 0.75, not 0.9.
    if (maxChance > 0 && maxChance < total)
        chance = maxChance;
    chance = chance / static_cast<float>(level);
    chance = std::min(chance, 1.0f);
    // The level check keeps level - 1 from wrapping to a huge index. With caps {0.9, 0.5}, the
    // 0.75 from level 2 drops to 0.5.
    if (!maxEachLevels.empty() && level >= 1) {
        const std::size_t index = std::min(static_cast<std::size_t>(level - 1), maxEachLevels.size() - 1);
        chance = std::min(chance, maxEachLevels[index]);
    }
    return chance;
}

bool RandomOccurs(float total, float maxChance, const std::vector<float>& maxEachLevels, std::int32_t level)
{
    const float chance = ByLevel(total, maxChance, maxEachLevels, level);
    // The draw can be exactly 0, so without the first test a chance of 0 could succeed. That test
    // also skips the draw, leaving the global random sequence untouched.
    return chance > 0 && Engine::Random::Value() <= chance;
}

std::string EntriesText(float total, float maxChance, const std::vector<float>& maxEachLevels, std::string_view format,
                        std::string_view separator)
{
    const float capped = std::min(maxChance, total);
    std::string text;
    // With a total of 1.5, a maxChance of 2 and no level caps, level 1 shows 100 percent and level
    // 2 shows 75; the loop stops at level 3 because 1.5 is not above 2.
    for (std::int32_t level = 1; capped > static_cast<float>(level - 1); ++level) {
        const float chance = ByLevel(capped, maxChance, maxEachLevels, level);
        if (level > 1)
            text += separator;
        text += Engine::Strings::Format(format, Engine::Strings::FormatNumber(static_cast<double>(level), "N0"),
                                        Engine::Strings::FormatNumber(chance * 100.0f, "N2"));
    }
    return text;
}

}  // namespace CappedChance

// Uses the caller's total; the removalChance field is not read here.
float BuffRemoval::GetChanceByLevel(float totalChance, std::int32_t level) const
{
    return CappedChance::ByLevel(totalChance, maxChance, maxChanceEachLevels, level);
}

bool BuffRemoval::RandomRemoveOccurs(float totalChance, std::int32_t level) const
{
    return CappedChance::RandomOccurs(totalChance, maxChance, maxChanceEachLevels, level);
}

std::string BuffRemoval::GetChanceEntriesText(float totalChance, std::string_view format,
                                              std::string_view separator) const
{
    return CappedChance::EntriesText(totalChance, maxChance, maxChanceEachLevels, format, separator);
}

DESCRIBE_RECORD(BuffSourceData, FIELDS(type, data));
DESCRIBE_RECORD(BuffRemoval, FIELDS(source, removalChance, maxChance, maxChanceEachLevels));
DESCRIBE_ENUM(BuffType, SkillBuff, SkillDebuff, PotionBuff, GuildSkillBuff, StatusEffect);
DESCRIBE_ENUM(AilmentPresets, None, Stun, Mute, Freeze);

}  // namespace Korvane
