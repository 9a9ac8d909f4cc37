/*
 * Shows what a skill's next level demands and whether the playing character meets it. UpdateData
 * turns the target level into a requirement index, then handles three single-value labels itself
 * and passes the attribute, skill, currency and item needs to child views switched to their
 * requirement mode. Those views do their own comparison with the character. Every label and view
 * is optional, and without a skill all of them are hidden.
 */
#include "client/ui/character/ui_skill_requirement.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_attribute_amounts.h"
#include "client/ui/character/ui_currency_amounts.h"
#include "client/ui/character/ui_item_amounts.h"
#include "client/ui/character/ui_skill_levels.h"
#include "client/ui/framework/text_wrapper.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/data/skills/base_skill.h"
#include "game/instance/game_instance.h"

#include <algorithm>

namespace Korvane {

namespace ui_skill_requirement_cpp {

// A template because the four child views have different types; a view that was not assigned is
// skipped.
template <class View>
void HideIfSet(const Engine::Ref<View>& view)
{
    if (view)
        view->Hide();
}

}  // namespace ui_skill_requirement_cpp

void UISkillRequirement::UpdateData()
{
    using ui_skill_requirement_cpp::HideIfSet;
    const Engine::Ref<BaseSkill> skill = _data.characterSkill.GetSkill();
    // Requirement entries are indexed from 0: target level 3 reads entry 2, target level 1 reads
    // entry 0, and a target of 0 would give -1 and is raised to 0.
    const std::int32_t level = std::max(_data.targetLevel - 1, 0);
    const std::shared_ptr<IPlayerCharacterData>& player = GameInstance::PlayingCharacter();
    // Must come before the queries below, which all call through the skill reference.
    if (!skill) {
        FormattedLabel::SetActive(uiTextRequireLevel, false);
        FormattedLabel::SetActive(uiTextRequireSkillPoint, false);
        FormattedLabel::SetActive(uiTextRequireSoftCurrency, false);
        HideIfSet(uiRequireAttributeAmounts);
        HideIfSet(uiRequireSkillLevels);
        HideIfSet(uiRequireCurrencyAmounts);
        HideIfSet(uiRequireItemAmounts);
        return;
    }

    const std::int32_t requireLevel = skill->GetRequireCharacterLevel(level);
    if (uiTextRequireLevel) {
        // Without a playing character the level counts as 1, so a required level of 1 is shown as
        // met and 2 as not met.
        const std::int32_t current = player ? player->Level() : 1;
        // A requirement below 1 is no requirement, so the label is hidden instead of showing 0.
        if (requireLevel < 1)
            FormattedLabel::SetActive(uiTextRequireLevel, false);
        else if (current < requireLevel)
            FormattedLabel::Show(uiTextRequireLevel, true, formatKeyRequireLevelNotEnough, FormattedLabel::N0(current),
                                 FormattedLabel::N0(requireLevel));
        else
            FormattedLabel::Show(uiTextRequireLevel, true, formatKeyRequireLevel, FormattedLabel::N0(requireLevel));
    }

    const float requirePoints = skill->GetRequireCharacterSkillPoint(level);
    if (uiTextRequireSkillPoint) {
        const float current = player ? player->SkillPoint() : 0.0f;
        // Points are fractional, so any value above 0 is shown, unlike the level and currency
        // checks that start at 1. Exactly enough points count as met.
        if (requirePoints <= 0)
            FormattedLabel::SetActive(uiTextRequireSkillPoint, false);
        else if (requirePoints <= current)
            FormattedLabel::Show(uiTextRequireSkillPoint, true, formatKeyRequireSkillPoint,
                                 FormattedLabel::N0(static_cast<double>(requirePoints)));
        else
            FormattedLabel::Show(uiTextRequireSkillPoint, true, formatKeyRequireSkillPointNotEnough,
                                 FormattedLabel::N0(static_cast<double>(current)),
                                 FormattedLabel::N0(static_cast<double>(requirePoints)));
    }

    const std::int64_t requireCurrency = skill->GetRequireCharacterSoftCurrency(level);
    if (uiTextRequireSoftCurrency) {
        // Without a playing character the amount held is 0, so any shown currency need uses the
        // not-enough format.
        const std::int64_t current = player ? PlayerCharacterDataExtensions::GetCharacterSoftCurrency(*player) : 0;
        if (requireCurrency < 1)
            FormattedLabel::SetActive(uiTextRequireSoftCurrency, false);
        else
            FormattedLabel::Show(uiTextRequireSoftCurrency, true,
                                 static_cast<double>(current) >= static_cast<double>(requireCurrency)
                                     ? formatKeyRequireSoftCurrency
                                     : formatKeyRequireSoftCurrencyNotEnough,
                                 FormattedLabel::N0(current), FormattedLabel::N0(requireCurrency));
    }

    if (uiRequireAttributeAmounts) {
        // The mode and flags are written before SetData, so they are in place when the new needs
        // arrive. They are set on every update, which overrides whatever was authored on the child
        // view.
        uiRequireAttributeAmounts->displayType = UIAttributeAmounts::DisplayType::Requirement;
        uiRequireAttributeAmounts->includeEquipmentsForCurrentAmounts = false;
        uiRequireAttributeAmounts->includeBuffsForCurrentAmounts = false;
        uiRequireAttributeAmounts->includeSkillsForCurrentAmounts = true;
        uiRequireAttributeAmounts->isBonus = false;
        uiRequireAttributeAmounts->Show();
        uiRequireAttributeAmounts->SetData(skill->GetRequireAttributeAmounts(level));
    }
    // In this mode UISkillLevels compares each required level with its own snapshot of the
    // character's skills, taken here without equipment.
    if (uiRequireSkillLevels) {
        uiRequireSkillLevels->displayType = UISkillLevels::DisplayType::Requirement;
        uiRequireSkillLevels->includeEquipmentsForCurrentLevels = false;
        uiRequireSkillLevels->isBonus = false;
        uiRequireSkillLevels->Show();
        uiRequireSkillLevels->SetData(skill->GetRequireSkillLevels(level));
    }
    if (uiRequireCurrencyAmounts) {
        uiRequireCurrencyAmounts->isBonus = false;
        uiRequireCurrencyAmounts->displayType = UICurrencyAmounts::DisplayType::Requirement;
        uiRequireCurrencyAmounts->Show();
        uiRequireCurrencyAmounts->SetData(skill->GetRequireCurrencyAmounts(level));
    }
    // Like the other child views, this one is shown even if the skill has no needs of its kind;
    // what then appears is left to the view.
    if (uiRequireItemAmounts) {
        uiRequireItemAmounts->isBonus = false;
        uiRequireItemAmounts->displayType = UIItemAmounts::DisplayType::Requirement;
        uiRequireItemAmounts->Show();
        uiRequireItemAmounts->SetData(skill->GetRequireItemAmounts(level));
    }
    // The skill is asked only if there are objects to switch. They are active exactly when
    // leveling up from this entry is disallowed, and null elements are skipped.
    if (!disallowStateObjects.empty()) {
        const bool disallowed = skill->IsDisallowToLevelUp(level);
        for (const Engine::Ref<Engine::SceneObject>& object : disallowStateObjects)
            if (object)
                object->SetActive(disallowed);
    }
}

void UISkillRequirement::OnDestroy()
{
    UISelectionEntry<UICharacterSkillData>::OnDestroy();
    uiTextRequireLevel = nullptr;
    uiTextRequireSkillPoint = nullptr;
    uiTextRequireSoftCurrency = nullptr;
    uiRequireAttributeAmounts = nullptr;
    uiRequireSkillLevels = nullptr;
    uiRequireCurrencyAmounts = nullptr;
    uiRequireItemAmounts = nullptr;
    // Only the references are released; the vector keeps its length, and UpdateData skips null
    // elements.
    for (Engine::Ref<Engine::SceneObject>& object : disallowStateObjects)
        object = nullptr;
}

}  // namespace Korvane

DESCRIBE_UI_SELECTION_ENTRY(Korvane::UISkillRequirement,
                            FIELDS(formatKeyRequireLevel, formatKeyRequireLevelNotEnough, formatKeyRequireSkillPoint,
                                   formatKeyRequireSkillPointNotEnough, formatKeyRequireSoftCurrency,
                                   formatKeyRequireSoftCurrencyNotEnough, uiTextRequireLevel, uiTextRequireSkillPoint,
                                   uiTextRequireSoftCurrency, uiRequireAttributeAmounts, uiRequireSkillLevels,
                                   uiRequireCurrencyAmounts, uiRequireItemAmounts, disallowStateObjects));
