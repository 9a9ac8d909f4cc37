#pragma once

#include "client/ui/framework/ui_selection_entry.h"
#include "engine/base/ref.h"
#include "game/data/world/npc_dialog.h"
#include "game/data/world/npc_dialog_panel.h"
#include "game/instance/ui_locale_key_setting.h"

namespace Engine {
class ImageGraphic;
}

namespace Korvane {

class TextWrapper;
class UICurrencyAmounts;
class UIItemAmounts;
class UINpcDialog;

/// One choice button of the NPC dialog panel; a click sends its menu index for the playing character.
class UINpcDialogMenu : public UISelectionEntry<NpcDialogMenuAction> {
public:
    Engine::Ref<TextWrapper> uiTextTitle;
    Engine::Ref<UINpcDialog> uiNpcDialog;  ///< The panel that made the entry.
    Engine::Ref<Engine::ImageGraphic> imageIcon;

    /// Sends nothing while the character is dead (the action component refuses).
    void OnClickMenu();

protected:
    void UpdateData() override;
    void OnDestroy() override;
};

/// The price of a respawn-point save or a warp: the soft currency against what the playing character holds (0
/// without one), and the required currencies and items.
class UINpcDialogConfirmRequirement : public UISelectionEntry<NpcDialogConfirmRequirement> {
public:
    UILocaleKeySetting formatKeyRequireSoftCurrency{UIFormatKeys::UI_FORMAT_REQUIRE_SOFT_CURRENCY};
    UILocaleKeySetting formatKeyRequireSoftCurrencyNotEnough{UIFormatKeys::UI_FORMAT_REQUIRE_SOFT_CURRENCY_NOT_ENOUGH};
    Engine::Ref<TextWrapper> uiTextRequireSoftCurrency;
    Engine::Ref<UICurrencyAmounts> uiRequireCurrencyAmounts;
    Engine::Ref<UIItemAmounts> uiRequireItemAmounts;

protected:
    void UpdateData() override;
    void OnDestroy() override;
};

}  // namespace Korvane
