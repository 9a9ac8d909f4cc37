/*
 * Previews and requests the dismantling of the selected bag entries. LateUpdate totals what they
 * return, after Update has put the list into multiple selection. The click gathers the eligible
 * entries again rather than reusing the preview, and the request carries bag indexes without any
 * of the shown totals.
 */
#include "client/ui/items/ui_bulk_dismantle_items.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_currency_amounts.h"
#include "client/ui/character/ui_item_amounts.h"
#include "client/ui/items/ui_amount_lists.h"
#include "client/ui/items/ui_bulk_sell_items.h"
#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_character_item_selection_manager.h"
#include "client/ui/items/ui_character_items.h"
#include "engine/scene/find_objects.h"
#include "game/data/amounts.h"
#include "game/data/game_data_helpers.h"
#include "game/data/items/base_item.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/records/inventory_request_records.h"
#include "game/rules/character_item_enhancement.h"

#include <vector>

DESCRIBE(Korvane::UIBulkDismantleItems, Korvane::UIBase,
         FIELDS(formatKeyReturnSoftCurrency, uiNonEquipItems, uiReturnItems, uiReturnCurrencies,
                uiTextReturnSoftCurrency),
         METHODS(OnClickDismantleItems));

namespace Korvane {

UIBulkDismantleItems::UIBulkDismantleItems() : formatKeyReturnSoftCurrency(UIFormatKeys::UI_FORMAT_SOFT_CURRENCY) {}

void UIBulkDismantleItems::OnEnable()
{
    // A list assigned beforehand is kept; the search through the scene runs just when there is
    // none.
    if (!uiNonEquipItems)
        uiNonEquipItems = Engine::FindObjectOfType<UINonEquipItems>();
}

void UIBulkDismantleItems::OnDisable()
{
    // The mode belongs to the shared bag list and not to this panel, so without this step the bag
    // would stay in multiple selection after the panel closes.
    if (uiNonEquipItems)
        uiNonEquipItems->CacheSelectionManager().selectionMode = UISelectionMode::SelectSingle;
}

void UIBulkDismantleItems::Update()
{
    // Set again each frame, so the panel gets multiple selection back if something else has
    // changed the list's mode while it is open.
    if (uiNonEquipItems)
        uiNonEquipItems->CacheSelectionManager().selectionMode = UISelectionMode::SelectMultiple;
}

void UIBulkDismantleItems::LateUpdate()
{
    if (uiNonEquipItems)
        UpdateReturns();
}

void UIBulkDismantleItems::OnDestroy()
{
    UIBase::OnDestroy();
    uiNonEquipItems = nullptr;
    uiReturnItems = nullptr;
    uiReturnCurrencies = nullptr;
    uiTextReturnSoftCurrency = nullptr;
}

void UIBulkDismantleItems::UpdateReturns()
{
    std::vector<ItemAmount> items;
    std::vector<CurrencyAmount> currencies;
    int64_t softCurrency = 0;
    if (uiNonEquipItems)
        for (const Engine::Ref<UICharacterItem>& entry : BulkItemsSelection::EligibleEntries(*uiNonEquipItems)) {
            const CharacterItem record = entry->CharacterItem();
            // Fresh vectors for each entry make the appends below independent of whether the call
            // clears its outputs or adds to them.
            std::vector<ItemAmount> entryItems;
            std::vector<CurrencyAmount> entryCurrencies;
            CharacterInventoryExtensions::GetDismantleReturnItems(record, record.amount, entryItems, entryCurrencies);
            items.insert(items.end(), entryItems.begin(), entryItems.end());
            currencies.insert(currencies.end(), entryCurrencies.begin(), entryCurrencies.end());
            // The amount is widened before the multiplication, so 3,000 per piece for 1,000,000
            // pieces gives 3,000,000,000 instead of overflowing 32 bits. An entry without a
            // definition adds no soft currency.
            if (const Engine::Ref<BaseItem> definition = record.GetItem())
                softCurrency += definition->DismantleReturnSoftCurrency() * static_cast<int64_t>(record.amount);
        }
    // The vectors may name the same id several times; the lists merge them, so two entries that
    // return 2 and 3 of one item are shown as 5.
    UIAmountLists::Show(uiReturnItems, uiReturnCurrencies, true, items, currencies, false);
    FormattedLabel::Set(uiTextReturnSoftCurrency, formatKeyReturnSoftCurrency, FormattedLabel::N0(softCurrency));
}

void UIBulkDismantleItems::OnClickDismantleItems()
{
    const Engine::Ref<IClientInventoryHandlers>& handlers = GameInstance::ClientInventoryHandlers();
    if (!handlers)
        return;
    RequestDismantleItemsMessage request;
    // With no eligible entry the request is still sent, with an empty index list.
    if (uiNonEquipItems)
        for (const Engine::Ref<UICharacterItem>& entry : BulkItemsSelection::EligibleEntries(*uiNonEquipItems))
            request.selectedIndexes.push_back(entry->IndexOfData());
    handlers->RequestDismantleItems(request, ClientInventoryActions::ResponseDismantleItems);
}

}  // namespace Korvane
