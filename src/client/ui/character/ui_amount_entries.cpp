/*
 * Fills the HUD entries that show an amount for a damage element: armor, resistance, damage range
 * and infliction. Each entry reads its record through Data() in UpdateData, turns the numbers into
 * text and hands them to FormattedLabel::Set with a format key. Armor and damage are shown as they
 * stand, while resistance and infliction are stored as fractions and shown as percentages.
 * OnDestroy runs the base class's part first and then drops the entry's own references.
 */
#include "client/ui/character/ui_amount_entries.h"

#include "client/ui/character/formatted_label.h"
#include "game/data/damage_element.h"
#include "game/instance/game_instance.h"

DESCRIBE_RECORD(Korvane::UIArmorAmountData, FIELDS(damageElement, amount));
DESCRIBE_RECORD(Korvane::UIResistanceAmountData, FIELDS(damageElement, amount));
DESCRIBE_RECORD(Korvane::UIDamageElementAmountData, FIELDS(damageElement, amount));
DESCRIBE_RECORD(Korvane::UIDamageElementInflictionData, FIELDS(damageElement, infliction));
DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIArmorAmount,
                            FIELDS(formatKeyAmountOnly, formatKeyTitleWithAmount, uiGameDataElements, uiTextAmountOnly,
                                   uiTextTitleWithAmount));
DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIResistanceAmount,
                            FIELDS(formatKeyAmountOnly, formatKeyTitleWithAmount, uiGameDataElements, uiTextAmountOnly,
                                   uiTextTitleWithAmount));
DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIDamageElementAmount,
                            FIELDS(formatKeyAmountOnly, formatKeyAmount, uiGameDataElements, uiTextAmountOnly,
                                   uiTextTitleWithAmount));
DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIDamageElementInfliction,
                            FIELDS(formatKeyInfliction, formatKeyInflictionAsElemental, uiTextInfliction));

namespace Korvane {

namespace UIAmountEntriesFile {
// Gives an empty title when there is no element, so callers can format a label without checking
// first.
std::string TitleOf(const Engine::Ref<DamageElement>& element)
{
    return element ? element->Title() : std::string();
}
}  // namespace UIAmountEntriesFile

// Inside the initializers the bare name means the parameter, so the reference is moved from the
// argument into the member of the same name. The three constructors below work alike.
UIArmorAmountData::UIArmorAmountData(Engine::Ref<DamageElement> damageElement, float amount)
    : damageElement(std::move(damageElement)), amount(amount)
{}
UIResistanceAmountData::UIResistanceAmountData(Engine::Ref<DamageElement> damageElement, float amount)
    : damageElement(std::move(damageElement)), amount(amount)
{}
UIDamageElementAmountData::UIDamageElementAmountData(Engine::Ref<DamageElement> damageElement, MinMaxFloat amount)
    : damageElement(std::move(damageElement)), amount(amount)
{}
UIDamageElementInflictionData::UIDamageElementInflictionData(Engine::Ref<DamageElement> damageElement, float infliction)
    : damageElement(std::move(damageElement)), infliction(infliction)
{}

void UIArmorAmount::UpdateData()
{
    const UIArmorAmountData& data = Data();
    uiGameDataElements.Update(Engine::Ref<BaseGameData>(data.damageElement));
    // The order of the arguments is part of the contract with the format text: the amount alone
    // here, the title and then the amount in the next label.
    FormattedLabel::Set(uiTextAmountOnly, formatKeyAmountOnly, FormattedLabel::N0(data.amount));
    FormattedLabel::Set(uiTextTitleWithAmount, formatKeyTitleWithAmount,
                        UIAmountEntriesFile::TitleOf(data.damageElement), FormattedLabel::N0(data.amount));
}

void UIArmorAmount::OnDestroy()
{
    // The base class's cleanup comes first, while the labels and the element block are still set.
    // The other entries keep the same order.
    SelectionEntryBase::OnDestroy();
    uiGameDataElements.Clear();
    uiTextAmountOnly = nullptr;
    uiTextTitleWithAmount = nullptr;
}

void UIResistanceAmount::UpdateData()
{
    const UIResistanceAmountData& data = Data();
    // The fraction is widened to double before it is scaled, so 0.25 becomes 25. Both labels share
    // this one text and cannot differ in rounding.
    const std::string percent = FormattedLabel::N2(static_cast<double>(data.amount) * 100.0);
    uiGameDataElements.Update(Engine::Ref<BaseGameData>(data.damageElement));
    FormattedLabel::Set(uiTextAmountOnly, formatKeyAmountOnly, percent);
    FormattedLabel::Set(uiTextTitleWithAmount, formatKeyTitleWithAmount,
                        UIAmountEntriesFile::TitleOf(data.damageElement), percent);
}

void UIResistanceAmount::OnDestroy()
{
    SelectionEntryBase::OnDestroy();
    uiGameDataElements.Clear();
    uiTextAmountOnly = nullptr;
    uiTextTitleWithAmount = nullptr;
}

void UIDamageElementAmount::UpdateData()
{
    const UIDamageElementAmountData& data = Data();
    // The two ends are formatted separately, so the format text decides what stands between them.
    const std::string min = FormattedLabel::N0(static_cast<double>(data.amount.min));
    const std::string max = FormattedLabel::N0(static_cast<double>(data.amount.max));
    // The range alone and the element's block are filled as the armor and resistance entries fill theirs.
    uiGameDataElements.Update(Engine::Ref<BaseGameData>(data.damageElement));
    FormattedLabel::Set(uiTextAmountOnly, formatKeyAmountOnly, min, max);
    // This label takes three values, title, minimum and maximum, so a text written for
    // formatKeyAmount must expect them in that order. For 10 to 15 the last two are the texts of
    // 10 and 15.
    FormattedLabel::Set(uiTextTitleWithAmount, formatKeyAmount, UIAmountEntriesFile::TitleOf(data.damageElement), min,
                        max);
}

void UIDamageElementAmount::OnDestroy()
{
    SelectionEntryBase::OnDestroy();
    uiGameDataElements.Clear();
    uiTextAmountOnly = nullptr;
    uiTextTitleWithAmount = nullptr;
}

void UIDamageElementInfliction::UpdateData()
{
    const UIDamageElementInflictionData& data = Data();
    // Scaled like the resistance but formatted with N0 rather than N2.
    const std::string percent = FormattedLabel::N0(static_cast<double>(data.infliction) * 100.0);
    // A missing element is treated like the default one: the label gets the percentage alone. The
    // null test comes first and also covers the other branch, which calls Title() on the element
    // directly. That branch passes the title before the percentage, so the two format keys need
    // texts with different placeholders.
    if (!data.damageElement || data.damageElement == GameInstance::DefaultDamageElement())
        FormattedLabel::Set(uiTextInfliction, formatKeyInfliction, percent);
    else
        FormattedLabel::Set(uiTextInfliction, formatKeyInflictionAsElemental, data.damageElement->Title(), percent);
}

void UIDamageElementInfliction::OnDestroy()
{
    SelectionEntryBase::OnDestroy();
    // This entry has no element block, so the label is the only reference to drop.
    uiTextInfliction = nullptr;
}

}  // namespace Korvane
