/*
 * Shows or hides an item list and a currency list, each judged on its own, so a cost made of
 * currencies alone fills the currency list and leaves the item list hidden.
 */
#include "client/ui/items/ui_amount_lists.h"

#include "client/ui/character/ui_currency_amounts.h"
#include "client/ui/character/ui_item_amounts.h"
#include "game/data/amounts.h"
#include "game/data/game_data_helpers.h"

namespace Korvane::UIAmountLists {

void Show(const Engine::Ref<UIItemAmounts>& itemList, const Engine::Ref<UICurrencyAmounts>& currencyList, bool shown,
          std::span<const ItemAmount> items, std::span<const CurrencyAmount> currencies, bool asRequirement)
{
    if (itemList) {
        if (shown && !items.empty()) {
            // Set ahead of Show and SetData, so that neither works with the mode left over from an
            // earlier call.
            itemList->displayType =
                asRequirement ? UIItemAmounts::DisplayType::Requirement : UIItemAmounts::DisplayType::Simple;
            itemList->Show();
            // The map lives until the end of this block, so a result that refers to it is still
            // valid while SetData runs.
            ItemAmountMap combined;
            itemList->SetData(GameDataHelpers::CombineItems(items, combined));
        } else {
            itemList->Hide();
        }
    }
    if (currencyList) {
        if (shown && !currencies.empty()) {
            currencyList->displayType =
                asRequirement ? UICurrencyAmounts::DisplayType::Requirement : UICurrencyAmounts::DisplayType::Simple;
            currencyList->Show();
            CurrencyMap combined;
            currencyList->SetData(GameDataHelpers::CombineCurrencies(currencies, combined, 1.0f));
        } else {
            currencyList->Hide();
        }
    }
}

}  // namespace Korvane::UIAmountLists
