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

class Attribute;
class TextWrapper;
class UIArmorAmounts;
class UICharacterStats;
class UIDamageElementAmounts;
class UIResistanceAmounts;
class UIStatusEffectResistances;

/// An attribute record and the amount to show and preview (which may be fractional, as from equipment).
struct UICharacterAttributeData {
    CharacterAttribute characterAttribute;
    float targetAmount = 0;

    UICharacterAttributeData() = default;
    explicit UICharacterAttributeData(const CharacterAttribute& record);
    UICharacterAttributeData(const CharacterAttribute& record, float amount);
    UICharacterAttributeData(const Attribute& attribute, std::int32_t level);
    /// The record holds the amount rounded up; the target amount stays as given.
    UICharacterAttributeData(const Attribute& attribute, float amount);

    bool operator==(const UICharacterAttributeData&) const = default;
};

/// One attribute of a character: texts, icon, what its amount gives, and its add button. While enabled it tells the
/// layout on every refresh whether the attribute may be raised (onAbleToIncrease / onUnableToIncrease); the add
/// button sends the raise request and nothing else, the new amount comes with the owner's next data.
class UICharacterAttribute : public UIDataForCharacter<UICharacterAttributeData> {
public:
    UILocaleKeySetting formatKeyTitle{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyDescription{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyAmount{UIFormatKeys::UI_FORMAT_SIMPLE};
    Engine::Ref<TextWrapper> uiTextTitle;
    Engine::Ref<TextWrapper> uiTextDescription;
    Engine::Ref<TextWrapper> uiTextAmount;
    Engine::Ref<Engine::ImageGraphic> imageIcon;
    Engine::Ref<UICharacterStats> uiIncreaseStats;
    Engine::Ref<UIResistanceAmounts> uiIncreaseResistances;
    Engine::Ref<UIArmorAmounts> uiIncreaseArmors;
    Engine::Ref<UIDamageElementAmounts> uiIncreaseDamages;
    Engine::Ref<UIStatusEffectResistances> uiStatusEffectResistances;
    Engine::AuthoredEvent<> onAbleToIncrease;
    Engine::AuthoredEvent<> onUnableToIncrease;

    const CharacterAttribute& GetCharacterAttribute() const { return _data.characterAttribute; }
    float Amount() const { return _data.targetAmount; }
    /// None when no registered attribute has the record's id.
    Engine::Ref<Attribute> GetAttribute() const;

    void OnClickAdd();

protected:
    void UpdateData() override;
    void UpdateUI() override;
    void OnDestroy() override;
};

}  // namespace Korvane
