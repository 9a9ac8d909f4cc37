#pragma once

#include "client/ui/character/ui_data_for_character.h"
#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "game/character/small_records.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>

namespace Engine {
class ImageGraphic;
}

namespace Korvane {

class Currency;
class TextWrapper;

/// A custom currency record and the amount to show (which may be fractional, as a rate of a price).
struct UICharacterCurrencyData {
    CharacterCurrency characterCurrency;
    float targetAmount = 0;

    UICharacterCurrencyData() = default;
    UICharacterCurrencyData(const CharacterCurrency& record, float targetAmount);
    explicit UICharacterCurrencyData(const CharacterCurrency& record);
    UICharacterCurrencyData(const Currency& currency, std::int32_t amount);

    bool operator==(const UICharacterCurrencyData&) const = default;
};

class UICharacterCurrency;
class CharacterCurrencyEvent : public Engine::AuthoredEvent<UICharacterCurrencyData> {};
class UICharacterCurrencyEvent : public Engine::AuthoredEvent<Engine::Ref<UICharacterCurrency>> {};

/// One custom currency amount: title, description, amount ("N0", rounded) and icon. A record whose currency is
/// unknown shows the missing-data texts, its amount and no icon.
class UICharacterCurrency : public UIDataForCharacter<UICharacterCurrencyData> {
public:
    UILocaleKeySetting formatKeyTitle{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyDescription{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyAmount{UIFormatKeys::UI_FORMAT_SIMPLE};
    Engine::Ref<TextWrapper> uiTextTitle;
    Engine::Ref<TextWrapper> uiTextDescription;
    Engine::Ref<TextWrapper> uiTextAmount;
    Engine::Ref<Engine::ImageGraphic> imageIcon;

    const CharacterCurrency& GetCharacterCurrency() const { return _data.characterCurrency; }
    float Amount() const { return _data.targetAmount; }
    /// None when no registered currency has the record's id.
    Engine::Ref<Currency> GetCurrency() const;

protected:
    void UpdateData() override;
    void OnDestroy() override;
};

}  // namespace Korvane
