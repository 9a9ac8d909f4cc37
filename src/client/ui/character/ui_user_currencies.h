#pragma once

#include "client/ui/framework/ui_base.h"
#include "engine/base/ref.h"
#include "game/instance/ui_locale_key_setting.h"

namespace Korvane {

class TextWrapper;

/// The playing user's built-in balances, redrawn every frame: soft currency (the user's, and the total that also
/// counts the character's own unless the game stores soft currency on the user only), hard and friend currency,
/// guild currency and the four shards. Without a playing character every text shows 0.
class UIUserCurrencies : public UIBase {
public:
    UILocaleKeySetting formatKeyUserSoftCurrency{UIFormatKeys::UI_FORMAT_SOFT_CURRENCY};
    UILocaleKeySetting formatKeyTotalSoftCurrency{UIFormatKeys::UI_FORMAT_SOFT_CURRENCY};
    UILocaleKeySetting formatKeyUserHardCurrency{UIFormatKeys::UI_FORMAT_HARD_CURRENCY};
    UILocaleKeySetting formatKeyUserFriendCurrency{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyUserGuildCurrency{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyUserEquipmentShard{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyUserCharacterShard{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyUserPetShard{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyUserSkinShard{UIFormatKeys::UI_FORMAT_SIMPLE};
    Engine::Ref<TextWrapper> uiTextUserSoftCurrency;
    Engine::Ref<TextWrapper> uiTextTotalSoftCurrency;
    Engine::Ref<TextWrapper> uiTextUserHardCurrency;
    Engine::Ref<TextWrapper> uiTextUserFriendCurrency;
    Engine::Ref<TextWrapper> uiTextUserGuildCurrency;
    Engine::Ref<TextWrapper> uiTextUserEquipmentShard;
    Engine::Ref<TextWrapper> uiTextUserCharacterShard;
    Engine::Ref<TextWrapper> uiTextUserPetShard;
    Engine::Ref<TextWrapper> uiTextUserSkinShard;

    /// The redraw step of every frame.
    void Refresh();

protected:
    void Update() override { Refresh(); }
    void OnDestroy() override;
};

}  // namespace Korvane
