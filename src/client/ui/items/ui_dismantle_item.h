#pragma once

#include "client/ui/items/ui_base_owning_character_item.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>
#include <string>

namespace Korvane {

class TextWrapper;
class UICurrencyAmounts;
class UIItemAmounts;

/// The dismantle panel: what dismantling an amount of the referenced bag item gives back, and the request. The
/// amount starts at the whole stack whenever the data is set. After a request the panel follows the item by its id.
class UIDismantleItem : public UIBaseOwningCharacterItem {
public:
    UILocaleKeySetting formatKeyReturnSoftCurrency;
    UILocaleKeySetting formatKeyDismantleAmount;
    Engine::Ref<UIItemAmounts> uiReturnItems;
    Engine::Ref<UICurrencyAmounts> uiReturnCurrencies;
    Engine::Ref<TextWrapper> uiTextReturnSoftCurrency;
    Engine::Ref<TextWrapper> uiTextDismantleAmount;

    UIDismantleItem();

    int32_t DismantleAmount() const { return _dismantleAmount; }
    /// Stores the amount and writes the amount text; the returns follow at the next refresh.
    void SetDismantleAmount(int32_t value);

    void Show() override;
    void Hide() override;
    void OnUpdateCharacterItems() override;
    void OnClickDismantle();
    /// A single unit is taken at once; a stack asks through the amount dialog (1 to the stack, starting full). The
    /// answer counts only while the panel still shows the item it was asked for.
    void OnClickSetDismantleAmount();
    void OnDismantleItemAmountConfirmed(int32_t amount);

protected:
    void UpdateData() override;
    void OnDestroy() override;

private:
    int32_t _dismantleAmount = 0;
    bool _activated = false;
    std::string _activeItemId;
};

}  // namespace Korvane
