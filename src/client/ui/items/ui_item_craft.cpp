/*
 * Shows a recipe's product and costs, and turns a click into a craft command for a workbench.
 * Setting data leads to UpdateData, which fills the product preview, while Update recalculates the
 * costs each frame from the playing character's holdings. The click handler sends only ids, so the
 * numbers on display play no part in the request.
 */
#include "client//ui/items/ui_item_craft.h"
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_currency_amounts.h"
#include "client/ui/character/ui_item_amounts.h"
#include "client/ui/items/ui_amount_lists.h"
#include "client/ui/items/ui_character_item.h"
#include "game/character/character_item.h"
#include "game/character/player_character_data_extensions.h"
#include "game/data/game_data_helpers.h"
#include "game/data/items/base_item.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/player_character_building_component.h"
#include "game/instance/game_instance.h"
#include "game/world/workbench_entity.h"

DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIItemCraft,
                            FIELDS(formatKeyRequireSoftCurrency, formatKeyRequireSoftCurrencyNotEnough,
                                   formatKeySimpleRequireSoftCurrency, uiCraftingItem, uiRequireItemAmounts,
                                   uiRequireCurrencyAmounts, uiTextRequireSoftCurrency,
                                   uiTextSimpleRequireSoftCurrency),
                            METHODS(OnClickCraft));
DESCRIBE_UI_SELECTION_MANAGER(Korvane::UIItemCraftSelectionManager);

namespace Korvane {

UIItemCraft::UIItemCraft()
    : formatKeyRequireSoftCurrency(UIFormatKeys::UI_FORMAT_REQUIRE_SOFT_CURRENCY),
      formatKeyRequireSoftCurrencyNotEnough(UIFormatKeys::UI_FORMAT_REQUIRE_SOFT_CURRENCY_NOT_ENOUGH),
      formatKeySimpleRequireSoftCurrency(UIFormatKeys::UI_FORMAT_SIMPLE)
{}

void UIItemCraft::Setup(Korvane::CrafterType crafterType, const Engine::Ref<BaseGameEntity>& targetEntity,
                        const Korvane::ItemCraft& data)
{
    // The crafter and target are stored before SetData, so a refresh that it sets off already
    // finds the new values.
    _crafterType = crafterType;
    _targetEntity = targetEntity;
    SetData(data);
}

void UIItemCraft::UpdateData()
{
    // Only the preview depends on this view; the costs are written by UpdateRequirements and
    // appear without it.
    if (!uiCraftingItem)
        return;
    if (!CraftingItem()) {
        uiCraftingItem->Hide();
        return;
    }
    uiCraftingItem->Show();
    uiCraftingItem->SetData(
        UICharacterItemData(Korvane::CharacterItem::Create(*CraftingItem(), 1, Amount()), InventoryType::Unknow));
}

void UIItemCraft::Update()
{
    UISelectionEntry<Korvane::ItemCraft>::Update();
    // The recipe can stay the same while the character's currency and items change, so waiting for
    // new data would leave the costs out of date.
    UpdateRequirements();
}

void UIItemCraft::UpdateRequirements()
{
    const Korvane::ItemCraft& craft = Data();
    const bool known = CraftingItem() != nullptr;
    UIAmountLists::Show(uiRequireItemAmounts, uiRequireCurrencyAmounts, known, craft.requireItems,
                        craft.requireCurrencies, true);
    // Without a crafting item the texts are set to zero, so the figures of an earlier recipe do
    // not remain.
    if (!known) {
        FormattedLabel::Set(uiTextRequireSoftCurrency, formatKeyRequireSoftCurrency, std::string("0"),
                            std::string("0"));
        FormattedLabel::Set(uiTextSimpleRequireSoftCurrency, formatKeySimpleRequireSoftCurrency, std::string("0"));
        return;
    }
    const std::shared_ptr<IPlayerCharacterData>& character = GameInstance::PlayingCharacter();
    // No playing character counts as holding nothing: a recipe costing 50 then gets the "not
    // enough" format, while one costing 0 keeps the normal format.
    const int64_t softCurrency =
        character ? PlayerCharacterDataExtensions::GetCharacterSoftCurrency(*character) : int64_t{0};
    FormattedLabel::Set(
        uiTextRequireSoftCurrency,
        softCurrency < craft.requireSoftCurrency ? formatKeyRequireSoftCurrencyNotEnough : formatKeyRequireSoftCurrency,
        FormattedLabel::N0(softCurrency), FormattedLabel::N0(craft.requireSoftCurrency));
    FormattedLabel::Set(uiTextSimpleRequireSoftCurrency, formatKeySimpleRequireSoftCurrency,
                        FormattedLabel::N0(craft.requireSoftCurrency));
}

void UIItemCraft::OnClickCraft()
{
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    // The crafter type starts as Character, so a click does nothing until Setup or SetCrafterType
    // has made it Workbench. The remaining tests also protect the dereferences below.
    if (!playing || !CraftingItem() || _crafterType != Korvane::CrafterType::Workbench || !_targetEntity)
        return;
    if (playing->Building)
        playing->Building->CallCmdCraftItemByWorkbench(_targetEntity->GetObjectId(), CraftingItem()->DataId());
}

void UIItemCraft::OnDestroy()
{
    UISelectionEntry<Korvane::ItemCraft>::OnDestroy();
    uiCraftingItem = nullptr;
    uiRequireItemAmounts = nullptr;
    uiRequireCurrencyAmounts = nullptr;
    uiTextRequireSoftCurrency = nullptr;
    uiTextSimpleRequireSoftCurrency = nullptr;
    _targetEntity = nullptr;
}

}  // namespace Korvane
