#pragma once

#include "client/ui/character/ui_gage_value.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "game/character/unlockable_content.h"
#include "game/data/game_data.h"
#include "game/instance/ui_locale_key_setting.h"

#include <string>
#include <vector>

namespace Engine {
class ImageGraphic;
}

namespace Korvane {

class TextWrapper;

/// What a user has of one unlockable content (its progression and whether it is unlocked) and what unlocking it
/// requires.
struct UIUnlockableContentData {
    UnlockableContent unlockableContent;
    UnlockRequirement unlockRequirement;

    std::string GetId() const { return unlockableContent.GetId(); }
};

class UIUnlockableContentDataEvent : public Engine::AuthoredEvent<UIUnlockableContentData> {};
class UnlockableContentEvent : public Engine::AuthoredEvent<UnlockableContent> {};

/// One unlockable content with its requirement: title, icon, progression gauge, prices, progression number, and
/// object groups that switch on by unlock state. A locked content with a progression target above 0 needs that
/// progression; any other content can be unlocked at once. Unlocking itself is not offered here: OnClickUnlock does
/// nothing, and the two "not unlockable with / without progress" groups always stay off.
class UIUnlockableContent : public UISelectionEntry<UIUnlockableContentData> {
public:
    UILocaleKeySetting formatKeyTitle{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeySoftCurrency{UIFormatKeys::UI_FORMAT_SOFT_CURRENCY};
    UILocaleKeySetting formatKeyHardCurrency{UIFormatKeys::UI_FORMAT_HARD_CURRENCY};
    UILocaleKeySetting formatKeyStackAmount{UIFormatKeys::UI_FORMAT_SIMPLE};
    Engine::Ref<TextWrapper> uiTextTitle;
    Engine::Ref<TextWrapper> uiTextStack;
    Engine::Ref<TextWrapper> uiTextSoftCurrency;
    Engine::Ref<TextWrapper> uiTextHardCurrency;
    Engine::Ref<Engine::ImageGraphic> imageIcon;
    UIGageValue uiGageProgression;
    std::vector<Engine::Ref<Engine::SceneObject>> unlockableObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> unlockableWithRequireProgressObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> unlockableWithoutRequireProgressObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> notUnlockableObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> notUnlockableWithRequireProgressObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> notUnlockableWithoutRequireProgressObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> lockedObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> unlockedObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> notUnlockedObjects;

    void OnClickUnlock() {}

protected:
    void UpdateData() override;
    void OnDestroy() override;
};

}  // namespace Korvane
