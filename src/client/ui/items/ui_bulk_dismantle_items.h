#pragma once

#include "client/ui/framework/ui_base.h"
#include "engine/base/ref.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>

namespace Korvane {

class TextWrapper;
class UICurrencyAmounts;
class UIItemAmounts;
class UINonEquipItems;

/// Dismantles many bag entries at once: while enabled it turns the bag list to multiple selection, totals every
/// frame what the whole stacks of the selected entries give back, and sends one request with every selected index.
/// Disabling returns the list to single selection.
class UIBulkDismantleItems : public UIBase {
public:
    UILocaleKeySetting formatKeyReturnSoftCurrency;
    /// The first bag list of the loaded scene when not set at enabling.
    Engine::Ref<UINonEquipItems> uiNonEquipItems;
    Engine::Ref<UIItemAmounts> uiReturnItems;
    Engine::Ref<UICurrencyAmounts> uiReturnCurrencies;
    Engine::Ref<TextWrapper> uiTextReturnSoftCurrency;

    UIBulkDismantleItems();

    /// Recomputes the returned items, currencies and soft currency of the selection and shows them.
    void UpdateReturns();
    void OnClickDismantleItems();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
};

}  // namespace Korvane
