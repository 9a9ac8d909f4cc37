/*
 * Holds the data of one currency amount and draws it as title, description, amount and icon. The
 * constructors pair a record with a separate amount to show; UpdateData looks up the record's
 * currency, uses fallback texts when there is none, and prints the separate amount, not the one in
 * the record.
 */
#include "client/ui/character/ui_character_currency.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_component_extensions.h"
#include "engine/base/describe.h"
#include "engine/ui/image_graphic.h"
#include "game/data/currency.h"
#include "game/instance/language_manager.h"

DESCRIBE(Korvane::CharacterCurrencyEvent, Engine::AuthoredEvent<Korvane::UICharacterCurrencyData>);
DESCRIBE(Korvane::UICharacterCurrencyEvent, Engine::AuthoredEvent<Engine::Ref<Korvane::UICharacterCurrency>>);

namespace Korvane {

// The two amounts may differ: a record of 10 with a targetAmount of 2.7 keeps its 10, while the
// entry shows "3".
UICharacterCurrencyData::UICharacterCurrencyData(const CharacterCurrency& record, float targetAmount)
    : characterCurrency(record), targetAmount(targetAmount)
{}

// Takes the shown amount from the record. A float holds whole numbers exactly up to 16,777,216;
// the record keeps the integer itself.
UICharacterCurrencyData::UICharacterCurrencyData(const CharacterCurrency& record)
    : characterCurrency(record), targetAmount(static_cast<float>(record.amount))
{}

UICharacterCurrencyData::UICharacterCurrencyData(const Currency& currency, std::int32_t amount)
    : characterCurrency(CharacterCurrency::Create(currency, amount)), targetAmount(static_cast<float>(amount))
{}

Engine::Ref<Currency> UICharacterCurrency::GetCurrency() const
{
    return _data.characterCurrency.GetCurrency();
}

// The lookup is done once and its result serves all parts, so title, description and icon agree on
// whether the currency is known.
void UICharacterCurrency::UpdateData()
{
    const Engine::Ref<Currency> currency = GetCurrency();
    FormattedLabel::Set(uiTextTitle, formatKeyTitle, currency ? currency->Title() : LanguageManager::GetUnknowTitle());
    FormattedLabel::Set(uiTextDescription, formatKeyDescription,
                        currency ? currency->Description() : LanguageManager::GetUnknowDescription());
    FormattedLabel::Set(uiTextAmount, formatKeyAmount, FormattedLabel::N0(static_cast<double>(_data.targetAmount)));
    UIComponentExtensions::SetImageGameDataIcon(imageIcon, currency);
}

void UICharacterCurrency::OnDestroy()
{
    UIDataForCharacter<UICharacterCurrencyData>::OnDestroy();
    uiTextTitle = nullptr;
    uiTextDescription = nullptr;
    uiTextAmount = nullptr;
    imageIcon = nullptr;
}

}  // namespace Korvane

DESCRIBE_UI_SELECTION_ENTRY(Korvane::UICharacterCurrency,
                            FIELDS(formatKeyTitle, formatKeyDescription, formatKeyAmount, uiTextTitle,
                                   uiTextDescription, uiTextAmount, imageIcon));
