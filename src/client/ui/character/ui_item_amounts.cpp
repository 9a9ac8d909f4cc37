/*
 * Supplies the item side of a list of amounts keyed by item: the text of an entry, the rules for
 * hiding zero amounts and the generated item entries. In Requirement display an amount is set
 * against what the playing character holds; otherwise it is written plainly.
 */
#include "client/ui/character/ui_item_amounts.h"

#include "client/ui/character/ui_amount_list_impl.h"
#include "client/ui/items/ui_character_item.h"
#include "game/character/character_data_queries.h"
#include "game/character/character_item.h"
#include "game/data/items/base_item.h"

DESCRIBE_RECORD(Korvane::UIItemTextPair, FIELDS(item, uiText, imageIcon, root));
DESCRIBE_ENUM(Korvane::UIItemAmounts::DisplayType, Simple, Requirement);
DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIItemAmounts,
                            FIELDS(formatKeyAmount, formatKeyAmountNotEnough, formatKeySimpleAmount, uiTextAllAmounts,
                                   textAmounts, uiEntryPrefab, uiListContainer, displayType, numberFormatSimple,
                                   isBonus, inactiveIfAmountZero, useSimpleFormatIfAmountEnough));

namespace Korvane {

template class UIAmountList<BaseItem, std::int32_t, UIItemTextPair>;

std::string UIItemAmounts::ZeroText(const Key& key) const
{
    return AmountTexts::RequirementZero(key->Title(), displayType == DisplayType::Requirement, isBonus,
                                        formatKeySimpleAmount, formatKeyAmount, useSimpleFormatIfAmountEnough,
                                        numberFormatSimple);
}

std::string UIItemAmounts::EntryText(const Key& key, const std::int32_t& amount) const
{
    if (displayType == DisplayType::Requirement) {
        const auto& character = GameInstance::PlayingCharacter();
        // Without a playing character the count is 0, so the requirement text is still written, as
        // for a character holding none.
        const std::int32_t current =
            character ? CharacterDataExtensions::CountNonEquipItems(character.get(), key->DataId()) : 0;
        return AmountTexts::Requirement(key->Title(), current, amount, formatKeySimpleAmount, formatKeyAmount,
                                        formatKeyAmountNotEnough, useSimpleFormatIfAmountEnough, numberFormatSimple);
    }
    // The simple form does not look at the character at all.
    return AmountTexts::Prefix(isBonus) + Engine::Strings::Format(formatKeySimpleAmount.ToFormat(), key->Title(),
                                                                  AmountTexts::Number(amount, numberFormatSimple));
}

bool UIItemAmounts::IsAppended(const std::int32_t& amount) const
{
    // Only an exact 0 is left out, and only with inactiveIfAmountZero set; a negative amount
    // stays.
    return amount != 0 || !inactiveIfAmountZero;
}

std::optional<bool> UIItemAmounts::IsRootShown(const std::int32_t& amount) const
{
    // Same test as IsAppended, so a zero amount loses its text and its root together. The optional
    // always holds a value here.
    return amount != 0 || !inactiveIfAmountZero;
}

bool UIItemAmounts::IsCombinedTextShown(bool hasText) const
{
    return hasText || !inactiveIfAmountZero;
}

void UIItemAmounts::UpdateList()
{
    // The prefab's owner is read only when a prefab is set.
    const Engine::Ref<UIList> list = PrepareList(
        uiEntryPrefab ? Engine::Ref<Engine::SceneObject>(uiEntryPrefab->Owner()) : nullptr, uiListContainer);
    GenerateAmountEntries<UICharacterItem>(list, Data(), [](const Key& item, std::int32_t amount) {
        // A key without an item becomes an empty slot, since the line below dereferences the item.
        if (!item)
            return UICharacterItemData(CharacterItem::CreateEmptySlot(), InventoryType::Unknow);
        return UICharacterItemData(CharacterItem::Create(*item, 1, amount), InventoryType::Unknow);
    });
}

void UIItemAmounts::OnDestroy()
{
    UIAmountList::OnDestroy();
    uiTextAllAmounts = nullptr;
    textAmounts.clear();
    uiEntryPrefab = nullptr;
    uiListContainer = nullptr;
}

}  // namespace Korvane
