#pragma once

#include "client/ui/character/ui_game_data_elements.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "game/core/min_max.h"
#include "game/instance/ui_locale_key_setting.h"

namespace Korvane {

class DamageElement;
class TextWrapper;

/// The small records and entry views that generated amount lists fill: one element and its amount each. The
/// entries get plain amounts (a rate as the fraction it is); their texts are their own.
struct UIArmorAmountData {
    Engine::Ref<DamageElement> damageElement;
    float amount = 0.0f;

    UIArmorAmountData() = default;
    UIArmorAmountData(Engine::Ref<DamageElement> damageElement, float amount);
};

struct UIResistanceAmountData {
    Engine::Ref<DamageElement> damageElement;
    float amount = 0.0f;

    UIResistanceAmountData() = default;
    UIResistanceAmountData(Engine::Ref<DamageElement> damageElement, float amount);
};

struct UIDamageElementAmountData {
    Engine::Ref<DamageElement> damageElement;
    MinMaxFloat amount;

    UIDamageElementAmountData() = default;
    UIDamageElementAmountData(Engine::Ref<DamageElement> damageElement, MinMaxFloat amount);
};

struct UIDamageElementInflictionData {
    Engine::Ref<DamageElement> damageElement;
    float infliction = 0.0f;

    UIDamageElementInflictionData() = default;
    UIDamageElementInflictionData(Engine::Ref<DamageElement> damageElement, float infliction);
};

/// Armor of one element: amount alone and title with amount, whole numbers.
class UIArmorAmount : public UISelectionEntry<UIArmorAmountData> {
public:
    UILocaleKeySetting formatKeyAmountOnly{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyTitleWithAmount{UIFormatKeys::UI_FORMAT_ARMOR_AMOUNT};
    UIGameDataElements uiGameDataElements;
    Engine::Ref<TextWrapper> uiTextAmountOnly;
    Engine::Ref<TextWrapper> uiTextTitleWithAmount;

protected:
    void UpdateData() override;
    void OnDestroy() override;
};

/// Resistance of one element, as a percentage with two decimals.
class UIResistanceAmount : public UISelectionEntry<UIResistanceAmountData> {
public:
    UILocaleKeySetting formatKeyAmountOnly{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyTitleWithAmount{UIFormatKeys::UI_FORMAT_RESISTANCE_AMOUNT};
    UIGameDataElements uiGameDataElements;
    Engine::Ref<TextWrapper> uiTextAmountOnly;
    Engine::Ref<TextWrapper> uiTextTitleWithAmount;

protected:
    void UpdateData() override;
    void OnDestroy() override;
};

/// Damage range of one element: the range alone, title with range, and the element's block.
class UIDamageElementAmount : public UISelectionEntry<UIDamageElementAmountData> {
public:
    UILocaleKeySetting formatKeyAmountOnly{UIFormatKeys::UI_FORMAT_DAMAGE_AMOUNT};
    UILocaleKeySetting formatKeyAmount{UIFormatKeys::UI_FORMAT_DAMAGE_WITH_ELEMENTAL};
    UIGameDataElements uiGameDataElements;
    Engine::Ref<TextWrapper> uiTextAmountOnly;
    Engine::Ref<TextWrapper> uiTextTitleWithAmount;

protected:
    void UpdateData() override;
    void OnDestroy() override;
};

/// Infliction of one element as a whole percentage; the default element (or none) reads without an element.
class UIDamageElementInfliction : public UISelectionEntry<UIDamageElementInflictionData> {
public:
    UILocaleKeySetting formatKeyInfliction{UIFormatKeys::UI_FORMAT_DAMAGE_INFLICTION};
    UILocaleKeySetting formatKeyInflictionAsElemental{UIFormatKeys::UI_FORMAT_DAMAGE_INFLICTION_AS_ELEMENTAL};
    Engine::Ref<TextWrapper> uiTextInfliction;

protected:
    void UpdateData() override;
    void OnDestroy() override;
};

}  // namespace Korvane
