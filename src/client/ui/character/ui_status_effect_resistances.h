#pragma once

#include "client/ui/character/ui_game_data_elements.h"
#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "client/ui/framework/ui_selection_manager_own_events.h"
#include "client/ui/framework/ui_selection_manager_show_on_select.h"
#include "game/data/game_data_helpers.h"
#include "game/instance/ui_locale_key_setting.h"

#include <string>

namespace Engine {
class Transform;
}

namespace Korvane {

class StatusEffect;
class TextWrapper;
class UIList;

struct UIStatusEffectResistanceData {
    Engine::Ref<StatusEffect> statusEffect;
    float amount = 0.0f;

    UIStatusEffectResistanceData() = default;
    UIStatusEffectResistanceData(Engine::Ref<StatusEffect> statusEffect, float amount);
};

/// One status effect resistance: the chance to resist at each level the total covers ("Lv.1 50.00%, ...").
class UIStatusEffectResistance : public UISelectionEntry<UIStatusEffectResistanceData> {
public:
    UILocaleKeySetting formatKeyEntry{UIFormatKeys::UI_FORMAT_STATUS_EFFECT_RESISTANCE_ENTRY};
    UILocaleKeySetting formatKeyEntriesOnly{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyTitleWithEntries{UIFormatKeys::UI_FORMAT_STATUS_EFFECT_RESISTANCE_ENTRIES};
    std::string entriesSeparator = ", ";
    UIGameDataElements uiGameDataElements;
    Engine::Ref<TextWrapper> uiTextEntriesOnly;
    Engine::Ref<TextWrapper> uiTextTitleWithEntries;

protected:
    void UpdateData() override;
    void OnDestroy() override;
};

class UIStatusEffectResistanceSelectionManager
    : public UISelectionManager<UIStatusEffectResistanceData, UIStatusEffectResistance> {};

/// Resistances to status effects: one entry per pair (the first selected and shown in uiDialog) and one combined
/// line per pair, "+" before each line when isBonus. Owners set isBonus, then call UpdateData, and show or hide it.
class UIStatusEffectResistances : public UIBase {
public:
    UILocaleKeySetting formatKeyEntry{UIFormatKeys::UI_FORMAT_STATUS_EFFECT_RESISTANCE_ENTRY};
    UILocaleKeySetting formatKeyEntries{UIFormatKeys::UI_FORMAT_STATUS_EFFECT_RESISTANCE_ENTRIES};
    std::string entriesSeparator = ", ";
    Engine::Ref<UIStatusEffectResistance> uiDialog;
    Engine::Ref<UIStatusEffectResistance> uiPrefab;
    Engine::Ref<Engine::Transform> uiContainer;
    Engine::Ref<TextWrapper> uiTextAllEntries;
    bool isBonus = false;

    void UpdateData(const StatusEffectMap& resistances);
    /// Found on or added to this object; single selection.
    Engine::Ref<UIStatusEffectResistanceSelectionManager> CacheSelectionManager();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Ref<UIList> _cacheList;
    Engine::Ref<UIStatusEffectResistanceSelectionManager> _cacheSelectionManager;
    UISelectionManagerShowOnSelectEventManager<UIStatusEffectResistanceData, UIStatusEffectResistance>
        _listEventSetupManager;
};

}  // namespace Korvane
