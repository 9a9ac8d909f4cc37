/*
 * Declares a skill level view on top of the shared amount list, with one mode for plain levels and
 * one for requirements. Its public settings steer the text and visibility overrides, and a private
 * snapshot of the character's skills serves the requirement mode.
 */
#pragma once

#include "client/ui/character/ui_amount_list.h"
#include "client/ui/character/ui_amount_text_pairs.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

/// Skill levels (Simple) or required levels against the playing character's skills (Requirement). Levels of 0 are
/// never listed. No generated list.
class UISkillLevels : public UIAmountList<BaseSkill, std::int32_t, UISkillTextPair> {
public:
    enum class DisplayType : std::uint8_t { Simple = 0, Requirement = 1 };

    UILocaleKeySetting formatKeyLevel{UIFormatKeys::UI_FORMAT_CURRENT_SKILL};
    UILocaleKeySetting formatKeyLevelNotEnough{UIFormatKeys::UI_FORMAT_CURRENT_SKILL_NOT_ENOUGH};
    UILocaleKeySetting formatKeySimpleLevel{UIFormatKeys::UI_FORMAT_SKILL_LEVEL};
    Engine::Ref<TextWrapper> uiTextAllLevels;
    std::vector<UISkillTextPair> textLevels;
    // Read each time a text is built, so it should be set before the data, as UISkillRequirement
    // does.
    DisplayType displayType = DisplayType::Simple;
    std::string numberFormatSimple = "N0";
    // Matters when the snapshot is taken; changing it later does not alter levels already stored.
    bool includeEquipmentsForCurrentLevels = false;
    bool isBonus = false;
    // Used for skills without an entry through ZeroHidesRoot and for entries of level 0 through
    // IsRootShown, so both cases behave alike.
    bool inactiveIfLevelZero = false;
    bool useSimpleFormatIfLevelEnough = true;

protected:
    std::span<const UISkillTextPair> TextPairs() const override { return textLevels; }
    const Engine::Ref<TextWrapper>& CombinedText() const override { return uiTextAllLevels; }
    std::string ZeroText(const Key& key) const override;
    bool ZeroHidesRoot() const override { return inactiveIfLevelZero; }
    void PrepareCurrentAmounts() override;
    std::string EntryText(const Key& key, const std::int32_t& level) const override;
    bool IsAppended(const std::int32_t& level) const override;
    std::optional<bool> IsRootShown(const std::int32_t& level) const override;
    bool IsCombinedTextShown(bool hasText) const override;
    void OnDestroy() override;

private:
    // The playing character's levels as of the last PrepareCurrentAmounts call, empty if there was
    // no character. It does not follow later changes by itself.
    SkillLevelMap _currentLevels;
};

}  // namespace Korvane
