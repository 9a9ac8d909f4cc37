/*
 * Supplies the armor texts and visibility rules that the shared update in UIAmountList asks for.
 * Zero and non-zero amounts take the same path through EntryText, and inactiveIfAmountZero decides
 * whether zero lines, their roots and an empty combined text show. Generated entries get the plain
 * amount, not the formatted text.
 */
#include "client/ui/character/ui_armor_amounts.h"

#include "client/ui/character/ui_amount_entries.h"
#include "client/ui/character/ui_amount_list_impl.h"

DESCRIBE_RECORD(Korvane::UIArmorTextPair, FIELDS(damageElement, uiText, imageIcon, root));
DESCRIBE_ENUM(Korvane::UIArmorAmounts::DisplayType, Simple, Rate);
DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIArmorAmounts,
                            FIELDS(formatKeySimpleAmount, formatKeyRateAmount, uiTextAllAmounts, textAmounts,
                                   uiEntryPrefab, uiListContainer, displayType, numberFormatSimple, numberFormatRate,
                                   isBonus, inactiveIfAmountZero));

namespace Korvane {

// The template's bodies are visible only through the impl header, so this source has to
// instantiate the kind that UIArmorAmounts derives from.
template class UIAmountList<DamageElement, float, UIArmorTextPair>;

std::string UIArmorAmounts::ZeroText(const Key& key) const
{
    return EntryText(key, 0.0f);
}

std::string UIArmorAmounts::EntryText(const Key& key, const float& amount) const
{
    // A rate is stored as a fraction: 0.25 is formatted as 25.
    if (displayType == DisplayType::Rate)
        return AmountTexts::Prefix(isBonus) +
               Engine::Strings::Format(formatKeyRateAmount.ToFormat(), key->Title(),
                                       AmountTexts::Number(static_cast<double>(amount) * 100.0, numberFormatRate));
    return AmountTexts::Prefix(isBonus) + Engine::Strings::Format(formatKeySimpleAmount.ToFormat(), key->Title(),
                                                                  AmountTexts::Number(amount, numberFormatSimple));
}

bool UIArmorAmounts::IsAppended(const float& amount) const
{
    return amount != 0.0f || !inactiveIfAmountZero;
}

std::optional<bool> UIArmorAmounts::IsRootShown(const float& amount) const
{
    return amount != 0.0f || !inactiveIfAmountZero;
}

bool UIArmorAmounts::IsCombinedTextShown(bool hasText) const
{
    return hasText || !inactiveIfAmountZero;
}

void UIArmorAmounts::UpdateList()
{
    // The prefab is held as its entry component, but the list needs the scene object that owns it.
    // A missing prefab becomes null, which makes PrepareList return no list.
    const Engine::Ref<UIList> list = PrepareList(
        uiEntryPrefab ? Engine::Ref<Engine::SceneObject>(uiEntryPrefab->Owner()) : nullptr, uiListContainer);
    GenerateAmountEntries<UIArmorAmount>(
        list, Data(), [](const Key& element, float amount) { return UIArmorAmountData(element, amount); });
}

void UIArmorAmounts::OnDestroy()
{
    UIAmountList::OnDestroy();
    uiTextAllAmounts = nullptr;
    textAmounts.clear();
    uiEntryPrefab = nullptr;
    uiListContainer = nullptr;
}

}  // namespace Korvane
