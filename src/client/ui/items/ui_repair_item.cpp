/*
 * Shows what repairing one referenced item costs and sends the request for it. Show and item
 * updates both end in OnUpdateCharacterItems, which looks the item up again, asks its data for a
 * price and fills every widget from that answer. OnClickRepair records the item's id before
 * sending, and later refreshes compare against that id, so the panel empties itself once the
 * reference leads to a different item. Show forgets the recorded id's claim, which lets the same
 * panel be opened for another item.
 */
#include "client/ui/items/ui_repair_item.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_currency_amounts.h"
#include "client/ui/character/ui_item_amounts.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_refine.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/records/inventory_request_records.h"

DESCRIBE(Korvane::UIRepairItem, Korvane::UIBaseOwningCharacterItem,
         FIELDS(formatKeyRequireSoftCurrency, formatKeyRequireSoftCurrencyNotEnough, formatKeySimpleRequireSoftCurrency,
                formatKeyDurability, uiRequireItemAmounts, uiRequireCurrencyAmounts, uiTextRequireSoftCurrency,
                uiTextSimpleRequireSoftCurrency, uiTextDurability),
         METHODS(OnClickRepair));

namespace Korvane {

UIRepairItem::UIRepairItem()
    : formatKeyRequireSoftCurrency(UIFormatKeys::UI_FORMAT_REQUIRE_SOFT_CURRENCY),
      formatKeyRequireSoftCurrencyNotEnough(UIFormatKeys::UI_FORMAT_REQUIRE_SOFT_CURRENCY_NOT_ENOUGH),
      formatKeySimpleRequireSoftCurrency(UIFormatKeys::UI_FORMAT_SIMPLE),
      formatKeyDurability(UIFormatKeys::UI_FORMAT_ITEM_DURABILITY)
{}

void UIRepairItem::OnDestroy()
{
    UIBaseOwningCharacterItem::OnDestroy();
    uiRequireItemAmounts = nullptr;
    uiRequireCurrencyAmounts = nullptr;
    uiTextRequireSoftCurrency = nullptr;
    uiTextSimpleRequireSoftCurrency = nullptr;
    uiTextDurability = nullptr;
}

Engine::Ref<IEquipmentItem> UIRepairItem::EquipmentItem() const
{
    // Goes through the current reference on each call, so the result changes with the item.
    return CharacterItem().GetEquipmentItem();
}

void UIRepairItem::Show()
{
    UIBaseOwningCharacterItem::Show();
    // Must come before the refresh: a mark left from an earlier request would make the refresh
    // compare the new item with the old id and clear the panel at once.
    _activated = false;
    OnUpdateCharacterItems();
}

void UIRepairItem::Hide()
{
    UIBaseOwningCharacterItem::Hide();
    ClearData();
}

void UIRepairItem::OnUpdateCharacterItems()
{
    // A hidden panel skips the work, and Show refreshes after the base class has shown it.
    if (!IsVisible())
        return;
    // The type carries its namespace because inside this class the plain name CharacterItem means
    // the method.
    const Korvane::CharacterItem item = CharacterItem();
    // The reference can come to hold another item after a request. If the id sent was "a" and the
    // refresh now finds "b", or an empty record, the panel clears rather than price the wrong
    // item.
    if (_activated && (IsEmpty(item) || item.id != _activeItemId)) {
        ClearData();
        return;
    }
    // Reset first, because CanRepair below is reached only for a filled equipment item with a
    // playing character and item data; on the other paths the answer has to be false.
    _canRepair = false;
    float maxDurability = 0.0f;
    const ItemRepairPrice* price = nullptr;
    const std::shared_ptr<IPlayerCharacterData>& character = GameInstance::PlayingCharacter();
    if (!IsEmpty(item) && EquipmentItem() && character)
        if (const Engine::Ref<BaseItem> baseItem = item.GetItem()) {
            UITextKeys gameMessage = UITextKeys::NONE;
            _canRepair = baseItem->CanRepair(*character, item.durability, maxDurability, price, gameMessage);
        }
    UpdateItemView();
    // The display depends on the price pointer, not on _canRepair, so a price that comes with a
    // refusal is still shown. With no price, empty spans stand in for the lists.
    ShowRequirements(
        uiRequireItemAmounts, uiRequireCurrencyAmounts, price != nullptr,
        price ? std::span<const ItemAmount>(price->requireItems) : std::span<const ItemAmount>(),
        price ? std::span<const CurrencyAmount>(price->requireCurrencies) : std::span<const CurrencyAmount>());
    // Zeros replace the texts so that figures from a previous item do not linger. This check also
    // guards the dereferences of price and character below.
    if (!price || maxDurability <= 0.0f || !character) {
        FormattedLabel::Set(uiTextRequireSoftCurrency, formatKeyRequireSoftCurrency, std::string("0"),
                            std::string("0"));
        FormattedLabel::Set(uiTextSimpleRequireSoftCurrency, formatKeySimpleRequireSoftCurrency, std::string("0"));
        FormattedLabel::Set(uiTextDurability, formatKeyDurability, std::string("0"), std::string("0"));
        return;
    }
    const int64_t softCurrency = PlayerCharacterDataExtensions::GetCharacterSoftCurrency(*character);
    FormattedLabel::Set(uiTextRequireSoftCurrency,
                        softCurrency < price->requireSoftCurrency ? formatKeyRequireSoftCurrencyNotEnough
                                                                  : formatKeyRequireSoftCurrency,
                        FormattedLabel::N0(softCurrency), FormattedLabel::N0(price->requireSoftCurrency));
    FormattedLabel::Set(uiTextSimpleRequireSoftCurrency, formatKeySimpleRequireSoftCurrency,
                        FormattedLabel::N0(price->requireSoftCurrency));
    FormattedLabel::Set(uiTextDurability, formatKeyDurability, FormattedLabel::N0(static_cast<double>(item.durability)),
                        FormattedLabel::N0(static_cast<double>(maxDurability)));
}

void UIRepairItem::OnClickRepair()
{
    const Korvane::CharacterItem item = CharacterItem();
    const Engine::Ref<IClientInventoryHandlers>& handlers = GameInstance::ClientInventoryHandlers();
    if (IsEmpty(item) || !handlers)
        return;
    // Marked before the request goes out, so any refresh that follows already checks the id.
    _activated = true;
    _activeItemId = item.id;
    RequestRepairItemMessage request;
    request.inventoryType = InventoryType();
    // The item is addressed by inventory type and index; the id stays on this side and is not part
    // of the request.
    request.index = IndexOfData();
    handlers->RequestRepairItem(request, ClientInventoryActions::ResponseRepairItem);
}

}  // namespace Korvane
