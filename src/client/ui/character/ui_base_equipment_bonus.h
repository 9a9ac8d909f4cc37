#pragma once

#include "client/ui/character/ui_character_stats.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "engine/base/ref.h"
#include "game/instance/ui_locale_key_setting.h"

#include <glm/vec4.hpp>

#include <string>

namespace Engine {
class Object;
}

namespace Korvane {

class TextWrapper;
struct EquipmentBonus;

/// The formats of every line of an equipment bonus text and the colours handed to the stats text generator. Held by
/// the equipment bonus views; the text is built from the bonus given, never from the view's data.
class EquipmentBonusTextFormats {
public:
#define KORVANE_EQUIPMENT_BONUS_KEY_FIELDS(Suffix, flatKey, rateKey)    \
    UILocaleKeySetting formatKey##Suffix##Stats{UIFormatKeys::flatKey}; \
    UILocaleKeySetting formatKey##Suffix##RateStats{UIFormatKeys::rateKey};
    KORVANE_UI_STATS_KEYS_BEFORE_FLAGS(KORVANE_EQUIPMENT_BONUS_KEY_FIELDS)
    KORVANE_UI_STATS_KEYS_AFTER_FLAGS(KORVANE_EQUIPMENT_BONUS_KEY_FIELDS)
#undef KORVANE_EQUIPMENT_BONUS_KEY_FIELDS
    UILocaleKeySetting formatKeyAttributeAmount{UIFormatKeys::UI_FORMAT_ATTRIBUTE_AMOUNT};
    UILocaleKeySetting formatKeyAttributeAmountRate{UIFormatKeys::UI_FORMAT_ATTRIBUTE_RATE};
    UILocaleKeySetting formatKeyResistanceAmount{UIFormatKeys::UI_FORMAT_RESISTANCE_AMOUNT};
    UILocaleKeySetting formatKeyDamageAmount{UIFormatKeys::UI_FORMAT_DAMAGE_WITH_ELEMENTAL};
    UILocaleKeySetting formatKeyDamageAmountRate{UIFormatKeys::UI_FORMAT_DAMAGE_WITH_ELEMENTAL_RATE};
    UILocaleKeySetting formatKeyArmorAmount{UIFormatKeys::UI_FORMAT_ARMOR_AMOUNT};
    UILocaleKeySetting formatKeyArmorAmountRate{UIFormatKeys::UI_FORMAT_ARMOR_RATE};
    UILocaleKeySetting formatKeySkillLevel{UIFormatKeys::UI_FORMAT_SKILL_LEVEL};
    /// Where the derived view writes its combined text. Optional.
    Engine::Ref<TextWrapper> uiTextAllBonus;
    glm::vec4 bonusIncreaseColor{0, 1, 0, 1};
    glm::vec4 bonusDecreaseColor{1, 0, 0, 1};

    virtual ~EquipmentBonusTextFormats() = default;

    // Accessors through which the derived views describe these fields (a description lists only the fields of the
    // class it describes).
#define KORVANE_EQUIPMENT_BONUS_ACCESSORS(Type, field, Name) \
    const Type& Name() const { return field; }               \
    void Set##Name(const Type& value) { field = value; }
#define KORVANE_EQUIPMENT_BONUS_KEY_ACCESSORS(Suffix, flatKey, rateKey)                                       \
    KORVANE_EQUIPMENT_BONUS_ACCESSORS(UILocaleKeySetting, formatKey##Suffix##Stats, FormatKey##Suffix##Stats) \
    KORVANE_EQUIPMENT_BONUS_ACCESSORS(UILocaleKeySetting, formatKey##Suffix##RateStats, FormatKey##Suffix##RateStats)
    KORVANE_UI_STATS_KEYS_BEFORE_FLAGS(KORVANE_EQUIPMENT_BONUS_KEY_ACCESSORS)
    KORVANE_UI_STATS_KEYS_AFTER_FLAGS(KORVANE_EQUIPMENT_BONUS_KEY_ACCESSORS)
#undef KORVANE_EQUIPMENT_BONUS_KEY_ACCESSORS
    KORVANE_EQUIPMENT_BONUS_ACCESSORS(UILocaleKeySetting, formatKeyAttributeAmount, FormatKeyAttributeAmount)
    KORVANE_EQUIPMENT_BONUS_ACCESSORS(UILocaleKeySetting, formatKeyAttributeAmountRate, FormatKeyAttributeAmountRate)
    KORVANE_EQUIPMENT_BONUS_ACCESSORS(UILocaleKeySetting, formatKeyResistanceAmount, FormatKeyResistanceAmount)
    KORVANE_EQUIPMENT_BONUS_ACCESSORS(UILocaleKeySetting, formatKeyDamageAmount, FormatKeyDamageAmount)
    KORVANE_EQUIPMENT_BONUS_ACCESSORS(UILocaleKeySetting, formatKeyDamageAmountRate, FormatKeyDamageAmountRate)
    KORVANE_EQUIPMENT_BONUS_ACCESSORS(UILocaleKeySetting, formatKeyArmorAmount, FormatKeyArmorAmount)
    KORVANE_EQUIPMENT_BONUS_ACCESSORS(UILocaleKeySetting, formatKeyArmorAmountRate, FormatKeyArmorAmountRate)
    KORVANE_EQUIPMENT_BONUS_ACCESSORS(UILocaleKeySetting, formatKeySkillLevel, FormatKeySkillLevel)
    KORVANE_EQUIPMENT_BONUS_ACCESSORS(Engine::Ref<TextWrapper>, uiTextAllBonus, UiTextAllBonus)
    KORVANE_EQUIPMENT_BONUS_ACCESSORS(glm::vec4, bonusIncreaseColor, BonusIncreaseColor)
    KORVANE_EQUIPMENT_BONUS_ACCESSORS(glm::vec4, bonusDecreaseColor, BonusDecreaseColor)
#undef KORVANE_EQUIPMENT_BONUS_ACCESSORS

protected:
    /// Flat stats, rate stats, attributes, attribute rates, resistances, damages, damage rates, armors, armor rates
    /// and skills, one line each, joined by "\n"; empty when nothing is shown. `hooks` receives the generator hooks.
    std::string BuildEquipmentBonusText(const EquipmentBonus& equipmentBonus, Engine::Object& hooks) const;
};

/// The base of the views that describe what equipment bonuses add (equipment sets, sockets).
template <class T>
class UIBaseEquipmentBonus : public UISelectionEntry<T>, public EquipmentBonusTextFormats {
public:
    std::string GetEquipmentBonusText(const EquipmentBonus& equipmentBonus)
    {
        return BuildEquipmentBonusText(equipmentBonus, *this);
    }

protected:
    void OnDestroy() override
    {
        UISelectionEntry<T>::OnDestroy();
        uiTextAllBonus = nullptr;
    }
};

}  // namespace Korvane

/// The authored fields of an equipment bonus view, for its DESCRIBE(..., KORVANE_EQUIPMENT_BONUS_DESCRIBE_FIELDS).
#define KORVANE_EQUIPMENT_BONUS_DESCRIBE_KEY(Suffix, flatKey, rateKey)                 \
    (formatKey##Suffix##Stats, FormatKey##Suffix##Stats, SetFormatKey##Suffix##Stats), \
        (formatKey##Suffix##RateStats, FormatKey##Suffix##RateStats, SetFormatKey##Suffix##RateStats),
#define KORVANE_EQUIPMENT_BONUS_DESCRIBE_FIELDS                                                               \
    PROPERTIES(KORVANE_UI_STATS_KEYS_BEFORE_FLAGS(KORVANE_EQUIPMENT_BONUS_DESCRIBE_KEY)                       \
                   KORVANE_UI_STATS_KEYS_AFTER_FLAGS(KORVANE_EQUIPMENT_BONUS_DESCRIBE_KEY)(                   \
                       formatKeyAttributeAmount, FormatKeyAttributeAmount, SetFormatKeyAttributeAmount),      \
               (formatKeyAttributeAmountRate, FormatKeyAttributeAmountRate, SetFormatKeyAttributeAmountRate), \
               (formatKeyResistanceAmount, FormatKeyResistanceAmount, SetFormatKeyResistanceAmount),          \
               (formatKeyDamageAmount, FormatKeyDamageAmount, SetFormatKeyDamageAmount),                      \
               (formatKeyDamageAmountRate, FormatKeyDamageAmountRate, SetFormatKeyDamageAmountRate),          \
               (formatKeyArmorAmount, FormatKeyArmorAmount, SetFormatKeyArmorAmount),                         \
               (formatKeyArmorAmountRate, FormatKeyArmorAmountRate, SetFormatKeyArmorAmountRate),             \
               (formatKeySkillLevel, FormatKeySkillLevel, SetFormatKeySkillLevel),                            \
               (uiTextAllBonus, UiTextAllBonus, SetUiTextAllBonus),                                           \
               (bonusIncreaseColor, BonusIncreaseColor, SetBonusIncreaseColor),                               \
               (bonusDecreaseColor, BonusDecreaseColor, SetBonusDecreaseColor))
