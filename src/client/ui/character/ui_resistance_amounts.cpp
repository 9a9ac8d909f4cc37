/*
 * Supplies what the amount list base leaves open for resistances: the texts for zero and present
 * entries, and the choice of what is appended and shown. Amounts arrive as fractions and are
 * scaled only while being formatted, so the data stays unscaled. UpdateList hands the same data to
 * the entry generator.
 */
#include "client/ui/character/ui_resistance_amounts.h"

#include "client/ui/character/ui_amount_entries.h"
#include "client/ui/character/ui_amount_list_impl.h"

DESCRIBE_RECORD(Korvane::UIResistanceTextPair, FIELDS(damageElement, uiText, imageIcon, root));
DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIResistanceAmounts,
                            FIELDS(formatKeyAmount, uiTextAllAmounts, textAmounts, uiEntryPrefab, uiListContainer,
                                   numberFormatRate, isBonus));

namespace Korvane {

template class UIAmountList<DamageElement, float, UIResistanceTextPair>;

std::string UIResistanceAmounts::ZeroText(const Key& key) const
{
    return AmountTexts::Prefix(isBonus) + Engine::Strings::Format(formatKeyAmount.ToFormat(), key->Title(),
                                                                  AmountTexts::Number(0.0, numberFormatRate));
}

std::string UIResistanceAmounts::EntryText(const Key& key, const float& amount) const
{
    // Scaled in double before formatting: an amount of 0.25 is written as 25, and -0.1 as about
    // -10.
    return AmountTexts::Prefix(isBonus) +
           Engine::Strings::Format(formatKeyAmount.ToFormat(), key->Title(),
                                   AmountTexts::Number(static_cast<double>(amount) * 100.0, numberFormatRate));
}

bool UIResistanceAmounts::IsAppended(const float& amount) const
{
    // An exact comparison, so tiny and negative amounts still count as entries.
    return amount != 0.0f;
}

std::optional<bool> UIResistanceAmounts::IsRootShown(const float&) const
{
    return std::nullopt;
}

bool UIResistanceAmounts::IsCombinedTextShown(bool hasText) const
{
    return hasText;
}

void UIResistanceAmounts::UpdateList()
{
    // The entry prefab is optional: without one, PrepareList gets a null object instead of a call
    // through a null reference.
    const Engine::Ref<UIList> list = PrepareList(
        uiEntryPrefab ? Engine::Ref<Engine::SceneObject>(uiEntryPrefab->Owner()) : nullptr, uiListContainer);
    GenerateAmountEntries<UIResistanceAmount>(
        list, Data(), [](const Key& element, float amount) { return UIResistanceAmountData(element, amount); });
}

void UIResistanceAmounts::OnDestroy()
{
    UIAmountList::OnDestroy();
    uiTextAllAmounts = nullptr;
    textAmounts.clear();
    uiEntryPrefab = nullptr;
    uiListContainer = nullptr;
}

}  // namespace Korvane
