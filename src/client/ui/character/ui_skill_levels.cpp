/*
 * Builds the texts for a list of skill levels, either plain or compared with what the playing
 * character has. PrepareCurrentAmounts takes a snapshot of the character's skills, and EntryText
 * looks each listed skill up in it. The snapshot must therefore be taken before requirement texts
 * are built.
 */
#include "client/ui/character/ui_skill_levels.h"

#include "client/ui/character/ui_amount_list_impl.h"
#include "game/data/skills/base_skill.h"
#include "game/rules/character_all_stats.h"

DESCRIBE_RECORD(Korvane::UISkillTextPair, FIELDS(skill, uiText, imageIcon, root));
DESCRIBE_ENUM(Korvane::UISkillLevels::DisplayType, Simple, Requirement);
DESCRIBE_UI_SELECTION_ENTRY(Korvane::UISkillLevels,
                            FIELDS(formatKeyLevel, formatKeyLevelNotEnough, formatKeySimpleLevel, uiTextAllLevels,
                                   textLevels, displayType, numberFormatSimple, includeEquipmentsForCurrentLevels,
                                   isBonus, inactiveIfLevelZero, useSimpleFormatIfLevelEnough));

namespace Korvane {

template class UIAmountList<BaseSkill, std::int32_t, UISkillTextPair>;

std::string UISkillLevels::ZeroText(const Key& key) const
{
    return AmountTexts::RequirementZero(key->Title(), displayType == DisplayType::Requirement, isBonus,
                                        formatKeySimpleLevel, formatKeyLevel, useSimpleFormatIfLevelEnough,
                                        numberFormatSimple);
}

void UISkillLevels::PrepareCurrentAmounts()
{
    // Cleared before the character check, so without a playing character every requirement is
    // compared with 0 instead of with an earlier character's levels.
    _currentLevels.clear();
    const auto& character = GameInstance::PlayingCharacter();
    if (!character)
        return;
    AllStatsCallbacks callbacks;
    // The callback takes the map by value and moves it into the member, replacing the snapshot as
    // a whole.
    callbacks.onGetSkills = [this](SkillLevelMap skills) { _currentLevels = std::move(skills); };
    CharacterDataExtensions::GetAllStats(*character, includeEquipmentsForCurrentLevels, false, false, callbacks);
}

std::string UISkillLevels::EntryText(const Key& key, const std::int32_t& level) const
{
    if (displayType == DisplayType::Requirement) {
        const auto found = _currentLevels.find(key);
        // A skill the character lacks counts as level 0: if level 3 is required and the skill is
        // not in the map, the text compares 0 with 3.
        const std::int32_t current = found != _currentLevels.end() ? found->second : 0;
        return AmountTexts::Requirement(key->Title(), current, level, formatKeySimpleLevel, formatKeyLevel,
                                        formatKeyLevelNotEnough, useSimpleFormatIfLevelEnough, numberFormatSimple);
    }
    return AmountTexts::Prefix(isBonus) + Engine::Strings::Format(formatKeySimpleLevel.ToFormat(), key->Title(),
                                                                  AmountTexts::Number(level, numberFormatSimple));
}

bool UISkillLevels::IsAppended(const std::int32_t& level) const
{
    return level != 0;
}

std::optional<bool> UISkillLevels::IsRootShown(const std::int32_t& level) const
{
    // Always gives a definite answer: level 0 hides the root only if inactiveIfLevelZero is set,
    // and any other level shows it.
    return level != 0 || !inactiveIfLevelZero;
}

bool UISkillLevels::IsCombinedTextShown(bool hasText) const
{
    return hasText;
}

void UISkillLevels::OnDestroy()
{
    UIAmountList::OnDestroy();
    uiTextAllLevels = nullptr;
    textLevels.clear();
    _currentLevels.clear();
}

}  // namespace Korvane
