#pragma once

#include "client/ui/framework/ui_selection_entry.h"
#include "engine/base/ref.h"
#include "game/instance/ui_locale_key_setting.h"

namespace Korvane {

class IItemWithRequirement;
class TextWrapper;
class UIAttributeAmounts;

/// What equipping or using an item needs: a level, a class, a faction and attribute amounts, each in the met or
/// unmet format for the playing character. A widget whose requirement is absent is hidden. The attribute list gets
/// its own copy of the item's amounts.
class UIItemRequirement : public UISelectionEntry<Engine::Ref<IItemWithRequirement>> {
public:
    UILocaleKeySetting formatKeyRequireLevel;
    UILocaleKeySetting formatKeyRequireLevelNotEnough;
    UILocaleKeySetting formatKeyRequireClasses;
    UILocaleKeySetting formatKeyInvalidRequireClasses;
    UILocaleKeySetting formatKeyRequireFactions;
    UILocaleKeySetting formatKeyInvalidRequireFactions;
    Engine::Ref<TextWrapper> uiTextRequireLevel;
    Engine::Ref<TextWrapper> uiTextRequireClasses;
    Engine::Ref<TextWrapper> uiTextRequireFactions;
    Engine::Ref<UIAttributeAmounts> uiRequireAttributeAmounts;

    UIItemRequirement();

protected:
    void UpdateData() override;
    void OnDestroy() override;

private:
    void UpdateLevel();
    void UpdateClasses();
    void UpdateFactions();
    void UpdateAttributes();
};

}  // namespace Korvane
