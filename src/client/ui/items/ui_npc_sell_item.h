#pragma once

#include "client/ui/framework/ui_selection_entry.h"
#include "client/ui/framework/ui_selection_manager.h"
#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "game/data/world/npc_dialog.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>
#include <string>

namespace Korvane {

class TextWrapper;
class UICharacterItem;
class UICurrencyAmounts;
class UIInputDialog;

/// One row of an NPC's shop: the item, its unit price at the buyer's rate, and the buy flow (an amount, then the
/// buy command with the row's index). The server prices and delivers; the view changes nothing itself.
class UINpcSellItem : public UISelectionEntry<NpcSellItem> {
public:
    UILocaleKeySetting formatKeySellPrice{UIFormatKeys::UI_FORMAT_SELL_PRICE};
    Engine::Ref<UICharacterItem> uiCharacterItem;
    Engine::Ref<TextWrapper> uiTextSellPrice;
    Engine::Ref<UICurrencyAmounts> uiSellPrices;
    Engine::Ref<TextWrapper> uiTextSellPriceRate;
    Engine::Ref<TextWrapper> uiTextCalculatedSellPrice;
    /// The entry's own amount dialog; none uses the global one.
    Engine::Ref<UIInputDialog> uiBuyAmountInputDialog;
    bool inactiveSellPriceIfZero = false;

    std::int32_t IndexOfData() const { return _indexOfData; }
    void SetIndexOfData(std::int32_t value) { _indexOfData = value; }
    void Setup(const NpcSellItem& data, std::int32_t indexOfData);
    /// The rule's buy rate plus the playing character's cached buy rate (the rule's alone without one).
    float GetSellPriceRate() const;
    /// The total for `amount`, in 64 bits: a typed amount has no maximum.
    std::int64_t GetBuyPrice(std::int32_t amount) const;
    void OnClickBuy();
    void OnBuyAmountConfirmed(std::int32_t amount);
    void OnBuyAmountChanged(std::string amountText);

protected:
    void Awake() override;
    void UpdateData() override;
    void OnDestroy() override;

private:
    std::int32_t _indexOfData = 0;
};

class NpcSellItemEvent : public Engine::AuthoredEvent<NpcSellItem> {};
class UINpcSellItemEvent : public Engine::AuthoredEvent<Engine::Ref<UINpcSellItem>> {};

class UINpcSellItemSelectionManager
    : public UISelectionManager<NpcSellItem, UINpcSellItem, NpcSellItemEvent, UINpcSellItemEvent> {};

}  // namespace Korvane
