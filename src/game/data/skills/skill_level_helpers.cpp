#include "game/data/game_data_helpers.h"
#include "game/data/skills/base_skill.h"

// The skill-keyed members of GameDataHelpers: they hash skills, so they live with the skill classes.

namespace Korvane::GameDataHelpers {

SkillLevelMap& CombineSkills(SkillLevelMap& result, const GameDataPair<BaseSkill, std::int32_t>& entry)
{
    if (!entry.first)
        return result;
    if (auto found = result.find(entry.first); found != result.end())
        found.value() = found->second + entry.second;
    else
        result.insert({entry.first, entry.second});
    return result;
}

SkillLevelMap& CombineSkills(SkillLevelMap& result, const SkillLevelMap* combine)
{
    if (combine == nullptr)
        return result;
    for (const auto& [skill, level] : *combine)
        CombineSkills(result, GameDataPair<BaseSkill, std::int32_t>(skill, level));
    return result;
}

SkillLevelMap& CombineSkills(std::span<const SkillLevel> sources, SkillLevelMap& result, float rate)
{
    for (const SkillLevel& source : sources)
        CombineSkills(result, ToKeyValuePair(source, rate));
    return result;
}

SkillLevelMap& CombineSkills(std::span<const SkillIncremental> sources, SkillLevelMap& result, std::int32_t level,
                             float rate)
{
    for (const SkillIncremental& source : sources)
        CombineSkills(result, ToKeyValuePair(source, level, rate));
    return result;
}

// TODO(game/data): CombineSkills over MonsterSkill and PetSkill records, with the monster and pet data.

}  // namespace Korvane::GameDataHelpers
