/*
 * Writes damage inflictions as whole percentages, choosing between two formats by whether the
 * element is the game's default one. ZeroText and EntryText make that choice in the same way, so a
 * line keeps its wording when its amount changes from zero.
 */
#include "client/ui/character/ui_damage_element_inflictions.h"

#include "client/ui/character/ui_amount_list_impl.h"

DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIDamageElementInflictions,
                            FIELDS(formatKeyInfliction, formatKeyInflictionAsElemental, uiTextAllInflictions,
                                   textInflictions, inactiveIfAmountZero));

namespace Korvane {

namespace UIDamageElementInflictionsFile {
bool IsDefaultElement(const Engine::Ref<DamageElement>& element)
{
    // Compares through GameDataKeyEqual, the key comparison for game data, instead of comparing
    // the references directly.
    return GameDataKeyEqual{}(element, GameInstance::DefaultDamageElement());
}
}  // namespace UIDamageElementInflictionsFile

template class UIAmountList<DamageElement, float, UIDamageElementTextPair>;

std::string UIDamageElementInflictions::ZeroText(const Key& key) const
{
    // The default element's format takes the number as its first argument, while the other format
    // takes the title first and the number second.
    if (UIDamageElementInflictionsFile::IsDefaultElement(key))
        return Engine::Strings::Format(formatKeyInfliction.ToFormat(), "0");
    return Engine::Strings::Format(formatKeyInflictionAsElemental.ToFormat(), key->Title(), "0");
}

std::string UIDamageElementInflictions::EntryText(const Key& key, const float& amount) const
{
    // An amount of 0.25 is formatted as 25; no bonus prefix is added here.
    const std::string percent = AmountTexts::Number(static_cast<double>(amount) * 100.0, "N0");
    if (UIDamageElementInflictionsFile::IsDefaultElement(key))
        return Engine::Strings::Format(formatKeyInfliction.ToFormat(), percent);
    return Engine::Strings::Format(formatKeyInflictionAsElemental.ToFormat(), key->Title(), percent);
}

bool UIDamageElementInflictions::IsAppended(const float& amount) const
{
    // Unlike the damage ranges, a zero keeps its line unless inactiveIfAmountZero is set.
    return amount != 0.0f || !inactiveIfAmountZero;
}

std::optional<bool> UIDamageElementInflictions::IsRootShown(const float& amount) const
{
    return amount != 0.0f || !inactiveIfAmountZero;
}

bool UIDamageElementInflictions::IsCombinedTextShown(bool hasText) const
{
    return hasText || !inactiveIfAmountZero;
}

void UIDamageElementInflictions::OnDestroy()
{
    UIAmountList::OnDestroy();
    uiTextAllInflictions = nullptr;
    textInflictions.clear();
}

}  // namespace Korvane
