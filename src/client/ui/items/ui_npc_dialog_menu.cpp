/*
 * Fills two entries of an NPC conversation: a choice button and the price shown before a paid
 * service is confirmed. Both take their content from Data() in UpdateData, and both treat their
 * widget references as optional, skipping a part that is not set. A click on a choice goes out as
 * a command through the playing character's NPC action component, while the price entry just
 * displays. The price is compared with what the character holds when UpdateData runs, so a later
 * change of the balance shows after the next refresh.
 */
#include "client/ui/items/ui_npc_dialog_menu.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_component_extensions.h"
#include "client/ui/character/ui_currency_amounts.h"
#include "client/ui/character/ui_item_amounts.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/items/ui_npc_dialog.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/ui_sprite.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/data/game_data_helpers.h"
#include "game/entities/npc/player_character_npc_action_component.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

DESCRIBE_RECORD(Korvane::NpcDialogMenuAction, FIELDS(title, icon, menuIndex));
DESCRIBE_UI_SELECTION_ENTRY(Korvane::UINpcDialogMenu, FIELDS(uiTextTitle, uiNpcDialog, imageIcon),
                            METHODS(OnClickMenu));
DESCRIBE_UI_SELECTION_ENTRY(Korvane::UINpcDialogConfirmRequirement,
                            FIELDS(formatKeyRequireSoftCurrency, formatKeyRequireSoftCurrencyNotEnough,
                                   uiTextRequireSoftCurrency, uiRequireCurrencyAmounts, uiRequireItemAmounts));

namespace Korvane {

void UINpcDialogMenu::UpdateData()
{
    if (uiTextTitle)
        uiTextTitle->SetText(Data().title);
    if (imageIcon) {
        // The icon's scene object is switched on as well as off, because an entry given new data
        // may have been hidden by earlier data without an icon.
        imageIcon->Owner().SetActive(static_cast<bool>(Data().icon));
        imageIcon->SetSprite(Data().icon);
    }
}

void UINpcDialogMenu::OnClickMenu()
{
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    if (!playing || !playing->NpcAction)
        return;
    const std::int32_t index = Data().menuIndex;
    // The command carries the index in one byte, so the range is checked before the cast: 256
    // would otherwise wrap to 0 and pick a different choice, and -1 would become 255.
    if (index < 0 || index > 255)
        return;
    playing->NpcAction->CallCmdSelectNpcDialogMenu(static_cast<std::uint8_t>(index));
}

void UINpcDialogMenu::OnDestroy()
{
    SelectionEntryBase::OnDestroy();
    uiTextTitle = nullptr;
    uiNpcDialog = nullptr;
    imageIcon = nullptr;
}

void UINpcDialogConfirmRequirement::UpdateData()
{
    const NpcDialogConfirmRequirement& requirement = Data();
    if (uiTextRequireSoftCurrency) {
        if (requirement.softCurrency < 1) {
            uiTextRequireSoftCurrency->SetSceneObjectActive(false);
        } else {
            const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
            const std::int64_t owned = playing ? PlayerCharacterDataExtensions::GetCharacterSoftCurrency(*playing) : 0;
            // Holding exactly the price counts as enough: with a price of 500, 500 held takes the
            // normal format and 499 the other one.
            const UILocaleKeySetting& format =
                owned < requirement.softCurrency ? formatKeyRequireSoftCurrencyNotEnough : formatKeyRequireSoftCurrency;
            FormattedLabel::Show(uiTextRequireSoftCurrency, true, format, std::to_string(owned),
                                 FormattedLabel::N0(requirement.softCurrency));
        }
    }
    if (uiRequireCurrencyAmounts) {
        CurrencyMap currencies;
        // The factor 1.0 leaves the required amounts unscaled, unlike the shop row, which passes
        // its buy rate here.
        GameDataHelpers::CombineCurrencies(std::span<const CurrencyAmount>(requirement.currencyAmounts), currencies,
                                           1.0f);
        uiRequireCurrencyAmounts->isBonus = false;
        uiRequireCurrencyAmounts->displayType = UICurrencyAmounts::DisplayType::Requirement;
        uiRequireCurrencyAmounts->Show();
        uiRequireCurrencyAmounts->SetData(currencies);
    }
    if (uiRequireItemAmounts) {
        ItemAmountMap items;
        GameDataHelpers::CombineItems(std::span<const ItemAmount>(requirement.itemAmounts), items);
        uiRequireItemAmounts->isBonus = false;
        uiRequireItemAmounts->displayType = UIItemAmounts::DisplayType::Requirement;
        uiRequireItemAmounts->Show();
        uiRequireItemAmounts->SetData(items);
    }
}

void UINpcDialogConfirmRequirement::OnDestroy()
{
    SelectionEntryBase::OnDestroy();
    uiTextRequireSoftCurrency = nullptr;
    uiRequireCurrencyAmounts = nullptr;
    uiRequireItemAmounts = nullptr;
}

}  // namespace Korvane
