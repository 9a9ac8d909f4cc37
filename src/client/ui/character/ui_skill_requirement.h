#pragma once

#include "client/ui/character/ui_character_skill.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "engine/base/ref.h"
#include "game/instance/ui_locale_key_setting.h"

#include <vector>

namespace Korvane {

class TextWrapper;
class UIAttributeAmounts;
class UICurrencyAmounts;
class UIItemAmounts;
class UISkillLevels;

/// What reaching the data's target level of a skill requires (the requirement entry of target level - 1), against
/// what the playing character has now: level, skill points, soft currency, and the attribute, skill, currency and
/// item lists. A target level below 1 shows the first entry's needs, as for reaching level 1.
class UISkillRequirement : public UISelectionEntry<UICharacterSkillData> {
public:
    UILocaleKeySetting formatKeyRequireLevel{UIFormatKeys::UI_FORMAT_REQUIRE_LEVEL};
    UILocaleKeySetting formatKeyRequireLevelNotEnough{UIFormatKeys::UI_FORMAT_REQUIRE_LEVEL_NOT_ENOUGH};
    UILocaleKeySetting formatKeyRequireSkillPoint{UIFormatKeys::UI_FORMAT_REQUIRE_SKILL_POINT};
    UILocaleKeySetting formatKeyRequireSkillPointNotEnough{UIFormatKeys::UI_FORMAT_REQUIRE_SKILL_POINT_NOT_ENOUGH};
    UILocaleKeySetting formatKeyRequireSoftCurrency{UIFormatKeys::UI_FORMAT_REQUIRE_SOFT_CURRENCY};
    UILocaleKeySetting formatKeyRequireSoftCurrencyNotEnough{UIFormatKeys::UI_FORMAT_REQUIRE_SOFT_CURRENCY_NOT_ENOUGH};
    Engine::Ref<TextWrapper> uiTextRequireLevel;
    Engine::Ref<TextWrapper> uiTextRequireSkillPoint;
    Engine::Ref<TextWrapper> uiTextRequireSoftCurrency;
    Engine::Ref<UIAttributeAmounts> uiRequireAttributeAmounts;
    Engine::Ref<UISkillLevels> uiRequireSkillLevels;
    Engine::Ref<UICurrencyAmounts> uiRequireCurrencyAmounts;
    Engine::Ref<UIItemAmounts> uiRequireItemAmounts;
    std::vector<Engine::Ref<Engine::SceneObject>> disallowStateObjects;

protected:
    void UpdateData() override;
    void OnDestroy() override;
};

}  // namespace Korvane
