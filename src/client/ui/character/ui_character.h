#pragma once

#include "client/ui/character/character_data_handle.h"
#include "client/ui/character/character_view_events.h"
#include "client/ui/character/ui_gage_value.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "client/ui/framework/ui_selection_manager.h"
#include "engine/base/ref.h"
#include "game/data/character_stats.h"
#include "game/data/game_data_helpers.h"
#include "game/instance/ui_locale_key_setting.h"

#include <tsl/ordered_map.h>
#include <glm/vec4.hpp>

#include <optional>
#include <vector>

namespace Engine {
class Tween;
}

namespace Korvane {

class Attribute;
class TextWrapper;
class UICharacterAttribute;
class UICharacterBuffs;
class UICharacterSkills;
class UICharacterClass;
class UIStatusEffectResistances;
class UICharacterStats;
class UIDamageElementAmounts;
class UIFaction;
class UIPlayerFrame;
class UIPlayerIcon;
class UIPlayerTitle;

/// Which attribute entry of the layout shows which attribute.
struct UICharacterAttributePair {
    Engine::Ref<Attribute> attribute;
    Engine::Ref<UICharacterAttribute> ui;
};

/// The summary of one character: name, level, gauges, points, currency, weight and slots, hand damages, total and
/// bonus stats, attributes and class. Unless notForOwningCharacter, it shows the playing character: taken when
/// enabled and again whenever the playing entity rebuilds its stat caches. While food (water) is at zero the food
/// (water) gauge's maximum-value image pulses toward warningColor. With no character it shows unknown texts and
/// zeros and gives its child views empty data.
class UICharacter : public UISelectionEntry<CharacterDataHandle> {
public:
    static constexpr float WARNING_FADE_LOOP_DURATION = 0.4f;

    UILocaleKeySetting formatKeyId{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyName{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyLevel{UIFormatKeys::UI_FORMAT_LEVEL};
    UILocaleKeySetting formatKeyStatPoint{UIFormatKeys::UI_FORMAT_STAT_POINTS};
    UILocaleKeySetting formatKeySkillPoint{UIFormatKeys::UI_FORMAT_SKILL_POINTS};
    UILocaleKeySetting formatKeyBattlePoint{UIFormatKeys::UI_FORMAT_BATTLE_POINTS};
    UILocaleKeySetting formatKeySoftCurrency{UIFormatKeys::UI_FORMAT_SOFT_CURRENCY};
    UILocaleKeySetting formatKeyWeightLimitStats{UIFormatKeys::UI_FORMAT_CURRENT_WEIGHT};
    UILocaleKeySetting formatKeySlotLimitStats{UIFormatKeys::UI_FORMAT_CURRENT_SLOT};
    UILocaleKeySetting formatKeyWeaponDamage{UIFormatKeys::UI_FORMAT_DAMAGE_AMOUNT};

    Engine::Ref<TextWrapper> uiTextId;
    Engine::Ref<TextWrapper> uiTextName;
    Engine::Ref<TextWrapper> uiTextLevel;
    Engine::Ref<TextWrapper> uiTextStatPoint;
    Engine::Ref<TextWrapper> uiTextSkillPoint;
    Engine::Ref<TextWrapper> uiTextBattlePoint;
    Engine::Ref<TextWrapper> uiTextSoftCurrency;
    Engine::Ref<TextWrapper> uiTextWeightLimit;
    Engine::Ref<TextWrapper> uiTextSlotLimit;
    Engine::Ref<TextWrapper> uiTextAllDamages;

    UIGageValue uiGageExp;
    UIGageValue uiGageHp;
    UIGageValue uiGageMp;
    UIGageValue uiGageStamina;
    UIGageValue uiGageFood;
    UIGageValue uiGageWater;

    Engine::Ref<UICharacterStats> uiCharacterStats;
    Engine::Ref<UICharacterStats> uiCharacterBonusStats;
    std::vector<UICharacterAttributePair> uiCharacterAttributes;
    Engine::Ref<UICharacterClass> uiCharacterClass;
    Engine::Ref<UIFaction> uiFaction;
    Engine::Ref<UIDamageElementAmounts> uiRightHandDamages;
    Engine::Ref<UIDamageElementAmounts> uiLeftHandDamages;
    Engine::Ref<UIStatusEffectResistances> uiCharacterStatusEffectResistances;
    Engine::Ref<UICharacterBuffs> uiCharacterBuffs;
    Engine::Ref<UICharacterSkills> uiCharacterSkills;
    Engine::Ref<UIPlayerIcon> uiPlayerIcon;
    Engine::Ref<UIPlayerFrame> uiPlayerFrame;
    Engine::Ref<UIPlayerTitle> uiPlayerTitle;

    bool showStatsWithBuffs = false;
    bool showAttributeWithBuffs = false;
    bool showStatusEffectResistanceWithBuffs = false;
    bool showDamageWithBuffs = false;
    glm::vec4 foodWaterMaxDefaultColor{0, 0, 0, 0.6f};
    glm::vec4 warningColor{0.8f, 0, 0, 0.8f};

    UICharacter();
    ~UICharacter() override;

    bool NotForOwningCharacter() const { return _notForOwningCharacter; }
    /// Re-registers the recache subscription; does not load the playing character by itself.
    void SetNotForOwningCharacter(bool value);

    void BecomeHungry();
    void NotHungryAnymore();
    void BecomeThirsty();
    void NotThirstyAnymore();
    void UpdateOwningCharacterData();

    /// The attribute entries of the layout by attribute, in layout order; the first entry of an attribute wins.
    const tsl::ordered_map<Engine::Ref<Attribute>, Engine::Ref<UICharacterAttribute>>& CacheUICharacterAttributes();

    const CharacterStats& CacheStats() const { return _cacheStats; }
    const CharacterStats& CachePureStats() const { return _cachePureStats; }
    bool IsHungry() const { return _isHungry; }
    bool IsThirsty() const { return _isThirsty; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void UpdateData() override;
    void UpdateUI() override;
    void OnDestroy() override;

private:
    void RegisterOwningCharacterEvents();
    void UnregisterOwningCharacterEvents();
    Engine::Ref<Engine::Tween> AnimateWarningGauge(UIGageValue& gauge);
    void StopWarning(Engine::Ref<Engine::Tween>& tween, UIGageValue& gauge);
    void UpdateAttributes(const ICharacterData& data);

    bool _notForOwningCharacter = false;
    CharacterStats _cacheStats;
    CharacterStats _cachePureStats;
    std::optional<AttributeMap> _cacheAttributes;
    std::optional<StatusEffectMap> _cacheStatusEffects;
    std::optional<DamageMap> _cacheRightHandDamages;
    std::optional<DamageMap> _cacheLeftHandDamages;
    std::optional<tsl::ordered_map<Engine::Ref<Attribute>, Engine::Ref<UICharacterAttribute>>>
        _cacheUICharacterAttributes;
    bool _isHungry = false;
    bool _isThirsty = false;
    Engine::Ref<Engine::Tween> _hungryTween;
    Engine::Ref<Engine::Tween> _thirstyTween;
};

class UICharacterSelectionManager
    : public UISelectionManager<CharacterDataHandle, UICharacter, CharacterDataEvent, UICharacterEvent> {};

}  // namespace Korvane
