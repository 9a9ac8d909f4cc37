/*
 * Previews what dismantling a chosen amount of a bag item returns and sends the request for it.
 * Setting the data resets the amount to the full stack, the amount dialog can change it, and
 * OnUpdateCharacterItems recalculates items, currencies and soft currency from it. A click on
 * dismantle records the item's id, and later refreshes compare against that id to notice when the
 * panel's index has come to hold something else. The amount shown in the text and the amount sent
 * are the same field, _dismantleAmount.
 */
#include "client/ui/items/ui_dismantle_item.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_currency_amounts.h"
#include "client/ui/character/ui_item_amounts.h"
#include "client/ui/items/ui_amount_lists.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "game/data/amounts.h"
#include "game/data/game_data_helpers.h"
#include "game/data/items/base_item.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/records/inventory_request_records.h"
#include "game/rules/character_item_enhancement.h"

#include <functional>
#include <vector>

DESCRIBE(Korvane::UIDismantleItem, Korvane::UIBaseOwningCharacterItem,
         FIELDS(formatKeyReturnSoftCurrency, formatKeyDismantleAmount, uiReturnItems, uiReturnCurrencies,
                uiTextReturnSoftCurrency, uiTextDismantleAmount),
         METHODS(OnClickDismantle, OnClickSetDismantleAmount));

namespace Korvane {

UIDismantleItem::UIDismantleItem()
    : formatKeyReturnSoftCurrency(UIFormatKeys::UI_FORMAT_SOFT_CURRENCY),
      formatKeyDismantleAmount(UIFormatKeys::UI_FORMAT_SIMPLE)
{}

void UIDismantleItem::OnDestroy()
{
    UIBaseOwningCharacterItem::OnDestroy();
    uiReturnItems = nullptr;
    uiReturnCurrencies = nullptr;
    uiTextReturnSoftCurrency = nullptr;
    uiTextDismantleAmount = nullptr;
}

void UIDismantleItem::SetDismantleAmount(int32_t value)
{
    _dismantleAmount = value;
    FormattedLabel::Set(uiTextDismantleAmount, formatKeyDismantleAmount, FormattedLabel::N0(value));
}

void UIDismantleItem::UpdateData()
{
    UIBaseOwningCharacterItem::UpdateData();
    // Runs after the base update and discards an amount entered earlier, so an amount chosen for
    // one stack is not carried over to the next.
    SetDismantleAmount(CharacterItem().amount);
}

void UIDismantleItem::Show()
{
    UIBaseOwningCharacterItem::Show();
    // Forgets a request made during an earlier showing; otherwise the refresh below would compare
    // the new item with the old _activeItemId and clear the panel.
    _activated = false;
    OnUpdateCharacterItems();
}

void UIDismantleItem::Hide()
{
    UIBaseOwningCharacterItem::Hide();
    ClearData();
}

void UIDismantleItem::OnUpdateCharacterItems()
{
    if (!IsVisible())
        return;
    const Korvane::CharacterItem item = CharacterItem();
    // Before a request, a different item at the index is simply displayed. After one, it means the
    // dismantled stack is gone: if the request was for id "a" and the index now holds "b", the
    // data is cleared instead of offering "b" for dismantling.
    if (_activated && (IsEmpty(item) || item.id != _activeItemId)) {
        ClearData();
        return;
    }
    UpdateItemView();
    std::vector<ItemAmount> items;
    std::vector<CurrencyAmount> currencies;
    const bool empty = IsEmpty(item);
    // For an empty item both vectors stay empty, and the lists below are told so through !empty.
    if (!empty)
        CharacterInventoryExtensions::GetDismantleReturnItems(item, DismantleAmount(), items, currencies);
    UIAmountLists::Show(uiReturnItems, uiReturnCurrencies, !empty, items, currencies, false);
    const Engine::Ref<BaseItem> definition = item.GetItem();
    // Widening the amount makes an integer product 64-bit: 50,000 per unit times 100,000 units is
    // 5,000,000,000, which does not fit in 32 bits. An empty item or one without a definition
    // gives 0.
    const int64_t soft =
        empty || !definition ? 0 : definition->DismantleReturnSoftCurrency() * static_cast<int64_t>(DismantleAmount());
    FormattedLabel::Set(uiTextReturnSoftCurrency, formatKeyReturnSoftCurrency, FormattedLabel::N0(soft));
}

void UIDismantleItem::OnClickDismantle()
{
    const Korvane::CharacterItem item = CharacterItem();
    const Engine::Ref<IClientInventoryHandlers>& handlers = GameInstance::ClientInventoryHandlers();
    // Items outside the non-equipped inventory are refused because the request below carries an
    // index but no inventory type.
    if (InventoryType() != Korvane::InventoryType::NonEquipItems || IsEmpty(item) || !handlers)
        return;
    // Set before sending, so that a refresh caused by the result already compares ids.
    _activated = true;
    _activeItemId = item.id;
    RequestDismantleItemMessage request;
    request.index = IndexOfData();
    request.amount = DismantleAmount();
    handlers->RequestDismantleItem(request, ClientInventoryActions::ResponseDismantleItem);
}

void UIDismantleItem::OnClickSetDismantleAmount()
{
    const Korvane::CharacterItem item = CharacterItem();
    // There is nothing to choose below two units: a stack of 1 sets 1, an empty item sets its own
    // amount, and no dialog opens.
    if (item.amount < 2) {
        SetDismantleAmount(item.amount);
        return;
    }
    const Engine::Ref<UISceneGlobal>& dialogs = UISceneGlobal::Singleton();
    if (!dialogs)
        return;
    const Engine::Ref<UIDismantleItem> self = Engine::RefTo(*this);
    // The dialog answers after this method has returned, so the callback holds its own copy of the
    // id and compares it with the item then shown. The index alone would not reveal that another
    // item had moved into the slot.
    const std::string itemId = item.id;
    dialogs->ShowInputDialog(LanguageManager::GetText(KeyName(UITextKeys::UI_DISMANTLE_ITEM)),
                             LanguageManager::GetText(KeyName(UITextKeys::UI_DISMANTLE_ITEM_DESCRIPTION)),
                             std::function<void(int32_t)>([self, itemId](int32_t entered) {
                                 if (self && self->CharacterItem().id == itemId)
                                     self->OnDismantleItemAmountConfirmed(entered);
                             }),
                             1, item.amount, item.amount, std::string());
}

void UIDismantleItem::OnDismantleItemAmountConfirmed(int32_t amount)
{
    SetDismantleAmount(amount);
}

}  // namespace Korvane
