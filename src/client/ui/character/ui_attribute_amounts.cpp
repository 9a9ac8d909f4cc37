/*
 * Shows attribute amounts as plain values, as rates or as requirements, by filling in the steps of
 * the shared UIAmountList update. On an update with data, PrepareCurrentAmounts first collects the
 * playing character's attributes into _currentAmounts, and EntryText then compares each
 * requirement with that map. The zero texts are written before this and do not depend on it.
 * Generated entries are built from the amounts themselves, rounded up to whole numbers.
 */
#include "client/ui/character/ui_attribute_amounts.h"

#include "client/ui/character/ui_amount_list_impl.h"
#include "client/ui/character/ui_character_attribute.h"
#include "client/ui/framework/ui_list.h"
#include "engine/base/numbers.h"
#include "engine/scene/scene_object.h"
#include "game/character/small_records.h"
#include "game/data/attribute.h"
#include "game/rules/character_all_stats.h"

#include <cmath>

DESCRIBE_RECORD(Korvane::UIAttributeTextPair, FIELDS(attribute, uiText, imageIcon, root));
DESCRIBE_ENUM(Korvane::UIAttributeAmounts::DisplayType, Simple, Rate, Requirement);
DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIAttributeAmounts,
                            FIELDS(formatKeyAmount, formatKeyAmountNotEnough, formatKeySimpleAmount,
                                   formatKeyRateAmount, uiTextAllAmounts, textAmounts, uiEntryPrefab, uiListContainer,
                                   displayType, numberFormatSimple, numberFormatRate,
                                   includeEquipmentsForCurrentAmounts, includeBuffsForCurrentAmounts,
                                   includeSkillsForCurrentAmounts, isBonus, inactiveIfAmountZero,
                                   useSimpleFormatIfAmountEnough));

namespace Korvane {

// Other sources see only the declarations in ui_amount_list.h, so the bodies for this key, value
// and pair type have to be instantiated here.
template class UIAmountList<Attribute, float, UIAttributeTextPair>;

std::string UIAttributeAmounts::ZeroText(const Key& key) const
{
    // Rate needs its own format key and number format; RequirementZero covers both remaining
    // display types.
    if (displayType == DisplayType::Rate)
        return AmountTexts::Prefix(isBonus) + Engine::Strings::Format(formatKeyRateAmount.ToFormat(), key->Title(),
                                                                      AmountTexts::Number(0.0, numberFormatRate));
    return AmountTexts::RequirementZero(key->Title(), displayType == DisplayType::Requirement, isBonus,
                                        formatKeySimpleAmount, formatKeyAmount, useSimpleFormatIfAmountEnough,
                                        numberFormatSimple);
}

void UIAttributeAmounts::PrepareCurrentAmounts()
{
    // Cleared before the early return, so that no amounts of an earlier character remain when
    // nobody is playing.
    _currentAmounts.clear();
    const auto& character = GameInstance::PlayingCharacter();
    if (!character)
        return;
    AllStatsCallbacks callbacks;
    // EntryText reads this map soon after the method returns, so the callback must have run by the
    // time GetAllStats is done. The include flags choose which sources count towards the current
    // amounts.
    callbacks.onGetAttributes = [this](AttributeMap attributes) { _currentAmounts = std::move(attributes); };
    CharacterDataExtensions::GetAllStats(*character, includeEquipmentsForCurrentAmounts, includeBuffsForCurrentAmounts,
                                         includeSkillsForCurrentAmounts, callbacks);
}

std::string UIAttributeAmounts::EntryText(const Key& key, const float& amount) const
{
    switch (displayType) {
        case DisplayType::Rate:
            return AmountTexts::Prefix(isBonus) +
                   Engine::Strings::Format(formatKeyRateAmount.ToFormat(), key->Title(),
                                           AmountTexts::Number(static_cast<double>(amount) * 100.0, numberFormatRate));
        case DisplayType::Requirement: {
            // An attribute the character does not have counts as 0, so a requirement of 5 then
            // reads as 0 against 5, not met. isBonus has no effect on this branch.
            const auto found = _currentAmounts.find(key);
            const float current = found != _currentAmounts.end() ? found->second : 0.0f;
            return AmountTexts::Requirement(key->Title(), current, amount, formatKeySimpleAmount, formatKeyAmount,
                                            formatKeyAmountNotEnough, useSimpleFormatIfAmountEnough,
                                            numberFormatSimple);
        }
        case DisplayType::Simple:
        // A value outside the enum falls back to the Simple line, so every entry gets a text.
        default:
            return AmountTexts::Prefix(isBonus) +
                   Engine::Strings::Format(formatKeySimpleAmount.ToFormat(), key->Title(),
                                           AmountTexts::Number(amount, numberFormatSimple));
    }
}

bool UIAttributeAmounts::IsAppended(const float& amount) const
{
    // With inactiveIfAmountZero set, data of {A: 0, B: 5} puts only B's line in the combined text;
    // without it both lines appear.
    return amount != 0.0f || !inactiveIfAmountZero;
}

std::optional<bool> UIAttributeAmounts::IsRootShown(const float& amount) const
{
    return amount != 0.0f || !inactiveIfAmountZero;
}

bool UIAttributeAmounts::IsCombinedTextShown(bool hasText) const
{
    return hasText || !inactiveIfAmountZero;
}

void UIAttributeAmounts::UpdateList()
{
    const Engine::Ref<UIList> list = PrepareList(
        uiEntryPrefab ? Engine::Ref<Engine::SceneObject>(uiEntryPrefab->Owner()) : nullptr, uiListContainer);
    // An amount of 2.3 becomes 3 in both the record and the target. Both returns must give the
    // same type, since the lambda's return type is deduced.
    GenerateAmountEntries<UICharacterAttribute>(list, Data(), [](const Key& attribute, float amount) {
        if (!attribute)
            return UICharacterAttributeData();
        // The record and the target both take the amount rounded up.
        const auto rounded = Engine::Numbers::CeilToInt(amount);
        return UICharacterAttributeData(CharacterAttribute::Create(*attribute, rounded), static_cast<float>(rounded));
    });
}

void UIAttributeAmounts::OnDestroy()
{
    // The base drops its cached pair copies and its list first; the authored pairs and widget
    // references held here are then released as well.
    UIAmountList::OnDestroy();
    uiTextAllAmounts = nullptr;
    textAmounts.clear();
    uiEntryPrefab = nullptr;
    uiListContainer = nullptr;
    _currentAmounts.clear();
}

}  // namespace Korvane
