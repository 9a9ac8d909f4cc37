/*
 * Writes a line for each damage element from the two ends of its range, and a total line over all
 * elements. BeginUpdate first puts the text of a default range into the total, and EndEntries
 * later replaces it with the sum over Data(). Entry lines and the total follow the same
 * displayType and isBonus settings, so they stay in the same unit. The line, root and combined
 * text rules differ on purpose-built conditions, so a change to one does not carry over to the
 * others.
 */
#include "client/ui/character/ui_damage_element_amounts.h"

#include "client/ui/character/ui_amount_entries.h"
#include "client/ui/character/ui_amount_list_impl.h"

DESCRIBE_RECORD(Korvane::UIDamageElementTextPair, FIELDS(damageElement, uiText, imageIcon, root));
DESCRIBE_ENUM(Korvane::UIDamageElementAmounts::DisplayType, Simple, Rate);
DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIDamageElementAmounts,
                            FIELDS(formatKeyDamage, formatKeyDamageRate, formatKeySumDamage, formatKeySumDamageRate,
                                   uiTextAllDamages, uiTextSumDamage, textDamages, uiEntryPrefab, uiListContainer,
                                   displayType, numberFormatSimple, numberFormatRate, isBonus, inactiveIfAmountZero));

namespace Korvane {

template class UIAmountList<DamageElement, MinMaxFloat, UIDamageElementTextPair>;

std::string UIDamageElementAmounts::ZeroText(const Key& key) const
{
    // Going through EntryText keeps a zero line in the same format, unit and prefix as a filled
    // one.
    return EntryText(key, MinMaxFloat{});
}

std::string UIDamageElementAmounts::EntryText(const Key& key, const MinMaxFloat& amount) const
{
    // Rates are stored as fractions: a range of 0.25 to 0.5 is formatted as 25 and 50. Widening to
    // double before the multiplication avoids a further float rounding.
    if (displayType == DisplayType::Rate)
        return AmountTexts::Prefix(isBonus) +
               Engine::Strings::Format(formatKeyDamageRate.ToFormat(), key->Title(),
                                       AmountTexts::Number(static_cast<double>(amount.min) * 100.0, numberFormatRate),
                                       AmountTexts::Number(static_cast<double>(amount.max) * 100.0, numberFormatRate));
    return AmountTexts::Prefix(isBonus) + Engine::Strings::Format(formatKeyDamage.ToFormat(), key->Title(),
                                                                  AmountTexts::Number(amount.min, numberFormatSimple),
                                                                  AmountTexts::Number(amount.max, numberFormatSimple));
}

std::string UIDamageElementAmounts::SumText(MinMaxFloat sum) const
{
    if (displayType == DisplayType::Rate)
        return AmountTexts::Prefix(isBonus) +
               Engine::Strings::Format(formatKeySumDamageRate.ToFormat(),
                                       AmountTexts::Number(static_cast<double>(sum.min) * 100.0, numberFormatRate),
                                       AmountTexts::Number(static_cast<double>(sum.max) * 100.0, numberFormatRate));
    return AmountTexts::Prefix(isBonus) + Engine::Strings::Format(formatKeySumDamage.ToFormat(),
                                                                  AmountTexts::Number(sum.min, numberFormatSimple),
                                                                  AmountTexts::Number(sum.max, numberFormatSimple));
}

void UIDamageElementAmounts::BeginUpdate()
{
    // Resets the total up front, so an earlier sum does not linger if no entries follow.
    if (uiTextSumDamage)
        uiTextSumDamage->SetText(SumText(MinMaxFloat{}));
}

bool UIDamageElementAmounts::IsAppended(const MinMaxFloat& amount) const
{
    // One nonzero end is enough: {0, 5} keeps its line and {0, 0} drops it, whatever
    // inactiveIfAmountZero says.
    return amount.min != 0.0f || amount.max != 0.0f;
}

// With inactiveIfAmountZero set, {0, 5} gives false here although IsAppended gives true for it,
// while {2, 5} gives true in both.
std::optional<bool> UIDamageElementAmounts::IsRootShown(const MinMaxFloat& amount) const
{
    // A range with one zero end hides its root while its line stays in the combined text.
    return !inactiveIfAmountZero || (amount.min != 0.0f && amount.max != 0.0f);
}

bool UIDamageElementAmounts::IsCombinedTextShown(bool hasText) const
{
    return hasText;
}

void UIDamageElementAmounts::EndEntries()
{
    if (!uiTextSumDamage)
        return;
    MinMaxFloat sum;
    // The sum is taken from the raw data, not from the lines written, and entries without an
    // element do not count towards it.
    for (const auto& [element, range] : Data())
        if (element)
            sum = sum + range;
    uiTextSumDamage->SetText(SumText(sum));
}

void UIDamageElementAmounts::UpdateList()
{
    const Engine::Ref<UIList> list = PrepareList(
        uiEntryPrefab ? Engine::Ref<Engine::SceneObject>(uiEntryPrefab->Owner()) : nullptr, uiListContainer);
    GenerateAmountEntries<UIDamageElementAmount>(
        list, Data(), [](const Key& element, MinMaxFloat range) { return UIDamageElementAmountData(element, range); });
}

void UIDamageElementAmounts::OnDestroy()
{
    UIAmountList::OnDestroy();
    uiTextAllDamages = nullptr;
    uiTextSumDamage = nullptr;
    textDamages.clear();
    uiEntryPrefab = nullptr;
    uiListContainer = nullptr;
}

}  // namespace Korvane
