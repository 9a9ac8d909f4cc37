#pragma once

#include "client/ui/items/ui_base_owning_character_item.h"
#include "game/instance/ui_locale_key_setting.h"

#include <string>

namespace Korvane {

class IEquipmentItem;
class TextWrapper;
class UICurrencyAmounts;
class UIItemAmounts;

/// The repair panel: the price of restoring the referenced item's durability at its current wear, and the repair
/// request. Show refreshes; Hide drops the reference. After a request the panel follows the item by its id.
class UIRepairItem : public UIBaseOwningCharacterItem {
public:
    UILocaleKeySetting formatKeyRequireSoftCurrency;
    UILocaleKeySetting formatKeyRequireSoftCurrencyNotEnough;
    UILocaleKeySetting formatKeySimpleRequireSoftCurrency;
    UILocaleKeySetting formatKeyDurability;

    Engine::Ref<UIItemAmounts> uiRequireItemAmounts;
    Engine::Ref<UICurrencyAmounts> uiRequireCurrencyAmounts;
    Engine::Ref<TextWrapper> uiTextRequireSoftCurrency;
    Engine::Ref<TextWrapper> uiTextSimpleRequireSoftCurrency;
    Engine::Ref<TextWrapper> uiTextDurability;

    UIRepairItem();

    bool CanRepair() const { return _canRepair; }
    Engine::Ref<IEquipmentItem> EquipmentItem() const;

    void Show() override;
    void Hide() override;
    void OnUpdateCharacterItems() override;
    void OnClickRepair();

protected:
    void OnDestroy() override;

private:
    bool _canRepair = false;
    bool _activated = false;
    std::string _activeItemId;
};

}  // namespace Korvane
