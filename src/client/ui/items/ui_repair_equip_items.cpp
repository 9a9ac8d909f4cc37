/*
 * Prices the repair of equipped gear and sends the repair-all request. LateUpdate hands the
 * playing character entity to UpdateTotals, which sums the prices into a fresh local Totals and
 * writes the result straight to the widgets. The click handler shares no data with that path: it
 * reads neither the totals nor the character, so the figures on screen are for display and play no
 * part in the request.
 */
#include "client/ui/items/ui_repair_equip_items.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_currency_amounts.h"
#include "client/ui/character/ui_item_amounts.h"
#include "client/ui/items/ui_base_owning_character_item.h"
#include "engine/net/net_messages.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/data/amounts.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_refine.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"

#include <vector>

DESCRIBE(Korvane::UIRepairEquipItems, Korvane::UIBase,
         FIELDS(formatKeyRequireSoftCurrency, formatKeyRequireSoftCurrencyNotEnough, formatKeySimpleRequireSoftCurrency,
                uiTextRequireSoftCurrency, uiRequireItemAmounts, uiRequireCurrencyAmounts,
                uiTextSimpleRequireSoftCurrency),
         METHODS(OnClickRepairEquipItems));

namespace Korvane {

namespace ui_repair_equip_items_cpp {

// Running sum for one pass over the equipment. It has to start empty for each pass, since Add can
// only increase it.
struct Totals {
    std::vector<ItemAmount> items;
    std::vector<CurrencyAmount> currencies;
    int32_t softCurrency = 0;

    // Adds the price for one item at its current durability. A null item, or one that yields no
    // repair price, leaves the sums as they were.
    void Add(const Engine::Ref<BaseItem>& item, float durability)
    {
        if (!item)
            return;
        float maxDurability = 0.0f;
        const ItemRepairPrice* price = nullptr;
        if (!item->TryGetRepairPrice(durability, maxDurability, price) || !price)
            return;
        // Soft currency is summed into one number, while materials and currencies are appended
        // entry by entry. Two items costing 120 and 80 give 200, but if both need the same
        // material the list holds two entries for it.
        softCurrency += price->requireSoftCurrency;
        items.insert(items.end(), price->requireItems.begin(), price->requireItems.end());
        currencies.insert(currencies.end(), price->requireCurrencies.begin(), price->requireCurrencies.end());
    }
};

}  // namespace ui_repair_equip_items_cpp

UIRepairEquipItems::UIRepairEquipItems()
    : formatKeyRequireSoftCurrency(UIFormatKeys::UI_FORMAT_REQUIRE_SOFT_CURRENCY),
      formatKeyRequireSoftCurrencyNotEnough(UIFormatKeys::UI_FORMAT_REQUIRE_SOFT_CURRENCY_NOT_ENOUGH),
      formatKeySimpleRequireSoftCurrency(UIFormatKeys::UI_FORMAT_SIMPLE)
{}

void UIRepairEquipItems::OnDestroy()
{
    UIBase::OnDestroy();
    uiTextRequireSoftCurrency = nullptr;
    uiRequireItemAmounts = nullptr;
    uiRequireCurrencyAmounts = nullptr;
    uiTextSimpleRequireSoftCurrency = nullptr;
}

void UIRepairEquipItems::LateUpdate()
{
    // Without a playing entity the widgets are not touched and keep their last contents.
    if (const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity())
        UpdateTotals(*entity);
}

void UIRepairEquipItems::UpdateTotals(const IPlayerCharacterData& character)
{
    ui_repair_equip_items_cpp::Totals totals;
    const EquipWeapons hands = character.EquipWeapons();
    if (!CharacterRelatesDataExtensions::IsEmptyRightHandSlot(hands)) {
        totals.Add(CharacterRelatesDataExtensions::GetRightHandItem(hands), hands.rightHand.durability);
        if (!CharacterRelatesDataExtensions::IsEmptyLeftHandSlot(hands))
            totals.Add(CharacterRelatesDataExtensions::GetLeftHandItem(hands), hands.leftHand.durability);
    }
    for (const CharacterItem& worn : character.EquipItems().ToVector())
        if (!CharacterRelatesDataExtensions::IsEmptySlot(worn))
            totals.Add(worn.GetItem(), worn.durability);
    // The flag is true even when nothing needs repair, in which case both lists are simply empty.
    UIBaseOwningCharacterItem::ShowRequirements(uiRequireItemAmounts, uiRequireCurrencyAmounts, true, totals.items,
                                                totals.currencies);
    const int64_t softCurrency = PlayerCharacterDataExtensions::GetCharacterSoftCurrency(character);
    FormattedLabel::Set(
        uiTextRequireSoftCurrency,
        softCurrency < totals.softCurrency ? formatKeyRequireSoftCurrencyNotEnough : formatKeyRequireSoftCurrency,
        FormattedLabel::N0(softCurrency), FormattedLabel::N0(totals.softCurrency));
    FormattedLabel::Set(uiTextSimpleRequireSoftCurrency, formatKeySimpleRequireSoftCurrency,
                        FormattedLabel::N0(totals.softCurrency));
}

void UIRepairEquipItems::OnClickRepairEquipItems()
{
    // The message is empty, so no item list or price travels with it. Without handlers the click
    // does nothing.
    if (const Engine::Ref<IClientInventoryHandlers>& handlers = GameInstance::ClientInventoryHandlers())
        handlers->RequestRepairEquipItems(Engine::EmptyMessage{}, ClientInventoryActions::ResponseRepairEquipItems);
}

}  // namespace Korvane
