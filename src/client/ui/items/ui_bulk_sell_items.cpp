/*
 * Totals and requests the sale of the selected bag entries, and supplies the selection filter that
 * bulk dismantling shares. Update first checks that the shop is still open and sets the selection
 * mode; LateUpdate then prices the selection, which also deselects restricted items, and writes
 * the label. The click sends bag indexes alone, so the shown total is a preview and not part of
 * the request.
 */
#include "client/ui/items/ui_bulk_sell_items.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_character_item_selection_manager.h"
#include "client/ui/items/ui_character_items.h"
#include "engine/scene/find_objects.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/character/player_character_data.h"
#include "game/data/items/base_item.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_generic_actions.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/network_ui_interfaces.h"
#include "game/network/records/inventory_request_records.h"
#include "game/rules/base_gameplay_rule.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/caches/character_data_cache_manager.h"

#include <cmath>

DESCRIBE(Korvane::UIBulkSellItems, Korvane::UIBase,
         FIELDS(formatKeyReturnSoftCurrency, uiNonEquipItems, uiTextReturnSoftCurrency), METHODS(OnClickSellItems));

namespace Korvane {

// Collects the entries into a vector of their own, so a caller may deselect entries while looping
// over the result, as UpdateTotal does, without disturbing the loop.
std::vector<Engine::Ref<UICharacterItem>> BulkItemsSelection::EligibleEntries(UINonEquipItems& list)
{
    std::vector<Engine::Ref<UICharacterItem>> result;
    UICharacterItemSelectionManager& manager = list.CacheSelectionManager();
    for (int i = 0; i < manager.Count(); ++i) {
        const Engine::Ref<UICharacterItem> entry = manager.Get(i);
        // The record is tested as well as the selection, because a view can stay selected after
        // its bag slot has become empty.
        if (!entry || !entry->IsSelected() || entry->InventoryType() != InventoryType::NonEquipItems ||
            CharacterRelatesDataExtensions::IsEmptySlot(entry->CharacterItem()))
            continue;
        result.push_back(entry);
    }
    return result;
}

UIBulkSellItems::UIBulkSellItems() : formatKeyReturnSoftCurrency(UIFormatKeys::UI_FORMAT_SOFT_CURRENCY) {}

float UIBulkSellItems::GetSellPriceRate() const
{
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (!instance || !instance->GameplayRule())
        return 0.0f;
    // The bonus is added to the rule's rate and does not multiply it: a rate of 0.5 with a bonus
    // of 0.1 gives 0.6, not 0.55.
    float rate = instance->GameplayRule()->GetSellPriceRate();
    if (const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter())
        rate += CharacterDataCacheManager::GetCaches(*playing)->SellItemPriceRate();
    return rate;
}

int64_t UIBulkSellItems::UpdateTotal()
{
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    // Checked before the loop because the rule is used there for each price; without a list or a
    // rule the total is 0.
    if (!uiNonEquipItems || !instance || !instance->GameplayRule())
        return 0;
    const float rate = GetSellPriceRate();
    int64_t total = 0;
    for (const Engine::Ref<UICharacterItem>& entry : BulkItemsSelection::EligibleEntries(*uiNonEquipItems)) {
        const Engine::Ref<BaseItem> item = entry->Item();
        if (!item)
            continue;
        // Deselecting is what keeps the message from coming back every frame: at the next
        // LateUpdate the entry is no longer selected and the filter skips it.
        if (item->RestrictSelling()) {
            entry->DeselectByManager();
            ClientGenericActions::ClientReceiveGameMessage(UITextKeys::UI_ERROR_ITEM_SELLING_RESTRICTED);
            continue;
        }
        const float price = static_cast<float>(instance->GameplayRule()->GetItemSellPrice(*item));
        // Rounded down per entry and not over the sum: at a rate of 0.25, a price of 10 and an
        // amount of 3, the value 7.5 becomes 7, and two such entries total 14, not 15.
        const float value = std::floor(rate * price * static_cast<float>(entry->CharacterItem().amount));
        // Converting an infinity or a NaN to an integer is undefined in C++, so such a value adds
        // nothing.
        if (std::isfinite(value))
            total += static_cast<int64_t>(value);
    }
    return total;
}

std::string UIBulkSellItems::TotalText(int64_t total)
{
    // Single precision rounds totals near the 32-bit limit up past it; such a total is shown whole instead.
    const float asFloat = static_cast<float>(total);
    // The upper bound is 2 to the power 31, which a float holds exactly, and it must stay
    // exclusive because the cast would overflow there. A total of 2,147,483,600 rounds up to that
    // bound and takes the 64-bit path, while 16,777,217 passes and is shown as 16,777,216.
    if (asFloat >= -2147483648.0f && asFloat < 2147483648.0f)
        return FormattedLabel::N0(static_cast<int32_t>(asFloat));
    return FormattedLabel::N0(total);
}

void UIBulkSellItems::OnEnable()
{
    if (!uiNonEquipItems)
        uiNonEquipItems = Engine::FindObjectOfType<UINonEquipItems>();
}

void UIBulkSellItems::OnDisable()
{
    if (uiNonEquipItems)
        uiNonEquipItems->CacheSelectionManager().selectionMode = UISelectionMode::SelectSingle;
}

void UIBulkSellItems::Update()
{
    // Selling needs the shop: once its dialog has closed the panel closes with it, so it never stays open over the
    // bag. Before any item screens are installed nothing is known of the shop and the panel is left as it is.
    if (const Engine::Ref<IItemUIVisibilityManager>& screens = GameInstance::ItemUIVisibilityManager();
        screens && !screens->IsShopDialogVisible()) {
        // Returning right after hiding keeps this call from putting the bag list back into
        // multiple selection while the panel closes.
        Hide();
        return;
    }
    if (uiNonEquipItems)
        uiNonEquipItems->CacheSelectionManager().selectionMode = UISelectionMode::SelectMultiple;
}

void UIBulkSellItems::LateUpdate()
{
    if (!uiNonEquipItems)
        return;
    // Runs even when no label is set, since UpdateTotal also deselects the restricted items.
    const int64_t total = UpdateTotal();
    FormattedLabel::Set(uiTextReturnSoftCurrency, formatKeyReturnSoftCurrency, TotalText(total));
}

void UIBulkSellItems::OnDestroy()
{
    UIBase::OnDestroy();
    uiNonEquipItems = nullptr;
    uiTextReturnSoftCurrency = nullptr;
}

void UIBulkSellItems::OnClickSellItems()
{
    const Engine::Ref<IClientInventoryHandlers>& handlers = GameInstance::ClientInventoryHandlers();
    if (!handlers)
        return;
    RequestSellItemsMessage request;
    if (uiNonEquipItems)
        for (const Engine::Ref<UICharacterItem>& entry : BulkItemsSelection::EligibleEntries(*uiNonEquipItems))
            request.selectedIndexes.push_back(entry->IndexOfData());
    handlers->RequestSellItems(request, ClientInventoryActions::ResponseSellItems);
}

}  // namespace Korvane
