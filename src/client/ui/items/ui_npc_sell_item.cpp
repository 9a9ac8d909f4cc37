/*
 * Shows one shop row and carries a purchase from click to command. Setup stores the row's index
 * and data, UpdateData draws the item and prices, and OnClickBuy asks for an amount whose
 * confirmation sends the index and that amount through the NPC action component. The price label
 * and the running total both come from GetBuyPrice, so they agree on rate and rounding. Awake and
 * OnDestroy form a pair around the listener on the row's own amount dialog.
 */
#include "client/ui/items/ui_npc_sell_item.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_currency_amounts.h"
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_input_dialog.h"
#include "client/ui/items/ui_character_item.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "engine/base/log.h"
#include "game/character/character_item.h"
#include "game/character/player_character_data.h"
#include "game/data/game_data_helpers.h"
#include "game/data/items/base_item.h"
#include "game/entities/npc/player_character_npc_action_component.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"
#include "game/rules/base_gameplay_rule.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/caches/character_data_cache_manager.h"
#include "game/rules/inventory_type.h"

#include <charconv>
#include <cmath>
#include <limits>

DESCRIBE_UI_SELECTION_ENTRY(Korvane::UINpcSellItem,
                            FIELDS(formatKeySellPrice, uiCharacterItem, uiTextSellPrice, uiSellPrices,
                                   uiTextSellPriceRate, uiTextCalculatedSellPrice, uiBuyAmountInputDialog,
                                   inactiveSellPriceIfZero),
                            METHODS(OnClickBuy, OnBuyAmountChanged));
DESCRIBE_UI_SELECTION_MANAGER(Korvane::UINpcSellItemSelectionManager);

namespace Korvane {

namespace ui_npc_sell_item_cpp {
constexpr std::string_view LogTag = "UINpcSellItem";

// Clamps before converting, since casting a double outside the 32-bit range is undefined
// behaviour: 3,000,000,000 becomes 2,147,483,647. Values in range lose their fraction.
std::int32_t Saturate(double value)
{
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}
}  // namespace ui_npc_sell_item_cpp

void UINpcSellItem::Setup(const NpcSellItem& data, std::int32_t indexOfData)
{
    // The index goes in before SetData, so anything the new data refreshes already finds the
    // matching index.
    _indexOfData = indexOfData;
    SetData(data);
}

float UINpcSellItem::GetSellPriceRate() const
{
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    float rate = instance && instance->GameplayRule() ? instance->GameplayRule()->GetBuyPriceRate() : 1.0f;
    // The rates add up rather than multiply: a rule rate of 1.0 with a cached -0.25 gives 0.75.
    // Without a game instance or rule the base is 1.0.
    if (const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter())
        rate += CharacterDataCacheManager::GetCaches(*playing)->BuyItemPriceRate();
    return rate;
}

std::int64_t UINpcSellItem::GetBuyPrice(std::int32_t amount) const
{
    // The unit price is rounded up before it is multiplied, so ten pieces priced 5 at rate 0.5
    // cost 10 x 3 = 30, not 25.
    const double unit = std::ceil(static_cast<double>(Data().sellPrice) * GetSellPriceRate());
    // Both factors fit 32 bits, so the total fits 64: 99,999,999 of a 50-dollar good reads 4,999,999,950.
    return static_cast<std::int64_t>(amount) * ui_npc_sell_item_cpp::Saturate(unit);
}

void UINpcSellItem::Awake()
{
    SelectionEntryBase::Awake();
    if (uiBuyAmountInputDialog && uiBuyAmountInputDialog->uiInputField)
        if (Engine::AuthoredEvent<std::string>* changed = uiBuyAmountInputDialog->uiInputField->OnValueChanged())
            changed->AddListener(*this, &UINpcSellItem::OnBuyAmountChanged);
}

void UINpcSellItem::UpdateData()
{
    const NpcSellItem& data = Data();
    if (uiCharacterItem) {
        if (!data.item) {
            uiCharacterItem->Hide();
        } else {
            // An amount of zero or less stands for a full stack: 0 with a maximum stack of 20
            // shows 20, while 5 shows 5.
            const std::int32_t amount = data.amount > 0 ? data.amount : data.item->MaxStack();
            uiCharacterItem->Setup(UICharacterItemData(CharacterItem::Create(*data.item, data.level, amount),
                                                       InventoryType::NonEquipItems),
                                   CharacterDataHandle(GameInstance::PlayingCharacter()), -1);
            uiCharacterItem->Show();
        }
    }
    const std::int64_t unitPrice = GetBuyPrice(1);
    FormattedLabel::Show(uiTextSellPrice, !(unitPrice == 0 && inactiveSellPriceIfZero), formatKeySellPrice,
                         FormattedLabel::N0(unitPrice));
    const float rate = GetSellPriceRate();
    if (uiSellPrices) {
        CurrencyMap prices;
        // These prices use the same rate but bypass GetBuyPrice, so its rounding up and clamping
        // do not apply to them.
        GameDataHelpers::CombineCurrencies(std::span<const CurrencyAmount>(data.sellPrices), prices, rate);
        uiSellPrices->displayType = UICurrencyAmounts::DisplayType::Simple;
        uiSellPrices->isBonus = false;
        uiSellPrices->SetData(prices);
    }
    if (uiTextSellPriceRate)
        uiTextSellPriceRate->SetText("(" + FormattedLabel::N2(static_cast<double>(rate) * 100.0) + "%)");
}

void UINpcSellItem::OnClickBuy()
{
    if (!Data().item) {
        Engine::Log::Warning(ui_npc_sell_item_cpp::LogTag, "Cannot buy item, the item data is empty");
        return;
    }
    // The callback holds a reference that it tests before use, because the dialog may be confirmed
    // after this row is gone.
    const Engine::Ref<UINpcSellItem> self = Engine::RefTo(*this);
    std::function<void(std::int32_t)> confirm = [self](std::int32_t amount) {
        if (self)
            self->OnBuyAmountConfirmed(amount);
    };
    const std::string title = LanguageManager::GetText(KeyName(UITextKeys::UI_BUY_ITEM));
    const std::string description = LanguageManager::GetText(KeyName(UITextKeys::UI_BUY_ITEM_DESCRIPTION));
    if (uiBuyAmountInputDialog) {
        uiBuyAmountInputDialog->Show(title, description, std::move(confirm), 1, std::nullopt, 1, std::string());
        // The return is needed because confirm has been moved from; going on would open the global
        // dialog as well, with a callback in an unspecified state.
        return;
    }
    if (const Engine::Ref<UISceneGlobal>& dialogs = UISceneGlobal::Singleton())
        dialogs->ShowInputDialog(title, description, std::move(confirm), 1, std::nullopt, 1, std::string());
}

void UINpcSellItem::OnBuyAmountConfirmed(std::int32_t amount)
{
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    // Checked again here, as the amount arrives from a dialog and the character may have gone
    // since it opened.
    if (amount < 1 || !playing || !playing->NpcAction)
        return;
    playing->NpcAction->CallCmdBuyNpcItem(_indexOfData, amount);
}

void UINpcSellItem::OnBuyAmountChanged(std::string amountText)
{
    if (!uiTextCalculatedSellPrice)
        return;
    std::int32_t amount = 0;
    const char* end = amountText.data() + amountText.size();
    const auto [ptr, error] = std::from_chars(amountText.data(), end, amount);
    // The whole text has to be a number that fits 32 bits: "12" passes, while an empty text, "12a"
    // and "3000000000" show 0.
    const bool parsed = !amountText.empty() && error == std::errc() && ptr == end;
    uiTextCalculatedSellPrice->SetText(parsed ? FormattedLabel::N0(GetBuyPrice(amount)) : std::string("0"));
}

void UINpcSellItem::OnDestroy()
{
    // Unsubscribing comes first because it reaches the event through the dialog reference that is
    // cleared below.
    if (uiBuyAmountInputDialog && uiBuyAmountInputDialog->uiInputField)
        if (Engine::AuthoredEvent<std::string>* changed = uiBuyAmountInputDialog->uiInputField->OnValueChanged())
            changed->RemoveListener(*this, &UINpcSellItem::OnBuyAmountChanged);
    SelectionEntryBase::OnDestroy();
    uiCharacterItem = nullptr;
    uiTextSellPrice = nullptr;
    uiSellPrices = nullptr;
    uiTextSellPriceRate = nullptr;
    uiTextCalculatedSellPrice = nullptr;
    uiBuyAmountInputDialog = nullptr;
}

}  // namespace Korvane
