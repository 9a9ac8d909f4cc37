/*
 * Turns currency amounts into lines of title and number, either as plain amounts or as costs set
 * against what the playing character holds. The shared UIAmountList code keeps the data, read here
 * through Data(), and reaches the currency rules through the hooks defined below.
 * PrepareCurrentAmounts takes the snapshot of holdings that EntryText looks up, so it has to run
 * first. One flag, inactiveIfAmountZero, decides for lines, roots and the combined text whether a
 * zero is shown.
 */
#include "client/ui/character/ui_currency_amounts.h"

#include "client/ui/character/ui_amount_list_impl.h"
#include "client/ui/character/ui_character_currency.h"
#include "game/character/player_character_operations.h"
#include "game/data/currency.h"

DESCRIBE_RECORD(Korvane::UICurrencyTextPair, FIELDS(currency, uiText, imageIcon, root));
DESCRIBE_ENUM(Korvane::UICurrencyAmounts::DisplayType, Simple, Requirement);
DESCRIBE_UI_SELECTION_ENTRY(Korvane::UICurrencyAmounts,
                            FIELDS(formatKeyAmount, formatKeyAmountNotEnough, formatKeySimpleAmount, uiTextAllAmounts,
                                   textAmounts, uiEntryPrefab, uiListContainer, displayType, numberFormatSimple,
                                   isBonus, inactiveIfAmountZero, useSimpleFormatIfAmountEnough));

namespace Korvane {

// Emits the base's members for these arguments in this file, which needs their definitions visible
// here. The same argument set may be explicitly instantiated just once in a program.
template class UIAmountList<Currency, std::int32_t, UICurrencyTextPair>;

std::string UICurrencyAmounts::ZeroText(const Key& key) const
{
    return AmountTexts::RequirementZero(key->Title(), displayType == DisplayType::Requirement, isBonus,
                                        formatKeySimpleAmount, formatKeyAmount, useSimpleFormatIfAmountEnough,
                                        numberFormatSimple);
}

void UICurrencyAmounts::PrepareCurrentAmounts()
{
    // Clearing first means that without a playing character no earlier character's holdings
    // remain, and each lookup falls back to 0.
    _currentAmounts.clear();
    if (const auto& character = GameInstance::PlayingCharacter())
        _currentAmounts = PlayerCharacterDataExtensions::GetCurrencies(*character);
}

std::string UICurrencyAmounts::EntryText(const Key& key, const std::int32_t& amount) const
{
    if (displayType == DisplayType::Requirement) {
        const auto found = _currentAmounts.find(key);
        // A currency absent from the snapshot counts as 0 held, so a cost of 50 is passed on as 0
        // against 50.
        const std::int32_t current = found != _currentAmounts.end() ? found->second : 0;
        return AmountTexts::Requirement(key->Title(), current, amount, formatKeySimpleAmount, formatKeyAmount,
                                        formatKeyAmountNotEnough, useSimpleFormatIfAmountEnough, numberFormatSimple);
    }
    return AmountTexts::Prefix(isBonus) + Engine::Strings::Format(formatKeySimpleAmount.ToFormat(), key->Title(),
                                                                  AmountTexts::Number(amount, numberFormatSimple));
}

bool UICurrencyAmounts::IsAppended(const std::int32_t& amount) const
{
    return amount != 0 || !inactiveIfAmountZero;
}

std::optional<bool> UICurrencyAmounts::IsRootShown(const std::int32_t& amount) const
{
    return amount != 0 || !inactiveIfAmountZero;
}

bool UICurrencyAmounts::IsCombinedTextShown(bool hasText) const
{
    return hasText || !inactiveIfAmountZero;
}

void UICurrencyAmounts::UpdateList()
{
    const Engine::Ref<UIList> list = PrepareList(
        uiEntryPrefab ? Engine::Ref<Engine::SceneObject>(uiEntryPrefab->Owner()) : nullptr, uiListContainer);
    GenerateAmountEntries<UICharacterCurrency>(list, Data(), [](const Key& currency, std::int32_t amount) {
        // The normal path dereferences the currency, so an empty reference gets an entry created
        // with id 0 that still carries its amount.
        if (!currency)
            return UICharacterCurrencyData(CharacterCurrency::Create(0, amount));
        return UICharacterCurrencyData(*currency, amount);
    });
}

void UICurrencyAmounts::OnDestroy()
{
    UIAmountList::OnDestroy();
    uiTextAllAmounts = nullptr;
    textAmounts.clear();
    uiEntryPrefab = nullptr;
    uiListContainer = nullptr;
    _currentAmounts.clear();
}

}  // namespace Korvane
