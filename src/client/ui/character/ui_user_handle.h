#pragma once

#include "client/ui/character/ui_gage_value.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "engine/base/ref.h"
#include "game/character/unlockable_content.h"
#include "game/instance/ui_locale_key_setting.h"

namespace Korvane {

class TextWrapper;
class UIPlayerFrame;
class UIPlayerIcon;
class UIPlayerTitle;

/// Shows one user handle: its id, name, user level and the experience gauge against the game's user handle
/// experience table (an empty gauge without a table). Refreshes on every data change only.
class UIUserHandle : public UISelectionEntry<UserHandleData> {
public:
    UILocaleKeySetting formatKeyId;
    UILocaleKeySetting formatKeyName;
    UILocaleKeySetting formatKeyLevel;
    Engine::Ref<TextWrapper> uiTextId;
    Engine::Ref<TextWrapper> uiTextName;
    Engine::Ref<TextWrapper> uiTextLevel;
    UIGageValue uiGageExp;
    Engine::Ref<UIPlayerIcon> uiPlayerIcon;
    Engine::Ref<UIPlayerFrame> uiPlayerFrame;
    Engine::Ref<UIPlayerTitle> uiPlayerTitle;

    UIUserHandle();

protected:
    void UpdateData() override;
    void OnDestroy() override;
};

/// Keeps a user handle view on the current user's handle: at creation and on every change of it; at destruction
/// the view is left on an empty handle.
class UIUpdateCurrentUserHandle : public Engine::Component {
public:
    Engine::Ref<UIUserHandle> uiUserHandle;

    void GameInstance_onSetPlayingUserHandle(const UserHandleData& data);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Korvane
