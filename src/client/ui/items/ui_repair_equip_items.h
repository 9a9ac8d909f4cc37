#pragma once

#include "client/ui/framework/ui_base.h"
#include "engine/base/ref.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>

namespace Korvane {

class IPlayerCharacterData;
class TextWrapper;
class UICurrencyAmounts;
class UIItemAmounts;

/// The repair-all panel: every frame while enabled it totals the repair price of both weapon hands and every worn
/// item of the playing character entity, and its button asks the server to repair them all. It keeps nothing
/// between frames; the server refuses what the character cannot pay.
class UIRepairEquipItems : public UIBase {
public:
    UILocaleKeySetting formatKeyRequireSoftCurrency;
    UILocaleKeySetting formatKeyRequireSoftCurrencyNotEnough;
    UILocaleKeySetting formatKeySimpleRequireSoftCurrency;

    Engine::Ref<TextWrapper> uiTextRequireSoftCurrency;
    Engine::Ref<UIItemAmounts> uiRequireItemAmounts;
    Engine::Ref<UICurrencyAmounts> uiRequireCurrencyAmounts;
    Engine::Ref<TextWrapper> uiTextSimpleRequireSoftCurrency;

    UIRepairEquipItems();

    /// Rebuilds the totals and texts for what the character wears; the late frame step runs it with the playing
    /// character entity.
    void UpdateTotals(const IPlayerCharacterData& character);
    void OnClickRepairEquipItems();

protected:
    void LateUpdate() override;
    void OnDestroy() override;
};

}  // namespace Korvane
