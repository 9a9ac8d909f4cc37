/*
 * Maps each UI setting to a text key and reads or writes its integer in the shared preferences,
 * always through GetSaveKey, so changing a name there loses sight of values already stored.
 */
#include "game/core/ui_setting_toggle_utils.h"

#include "engine/base/describe.h"
#include "engine/device/preferences.h"

DESCRIBE_ENUM(Korvane::UISettingToggleEnumKey, UI_COMPASS_SHOW_DISTANCE, UI_AUTO_EQUIP_ENABLE, UI_AUTO_PICK_ENABLE,
              UI_PET_APPEARANCE);

namespace Korvane::UISettingToggleUtils {

std::string GetSaveKey(UISettingToggleEnumKey key)
{
    switch (key) {
        case UISettingToggleEnumKey::UI_COMPASS_SHOW_DISTANCE:
            return "UI_COMPASS_SHOW_DISTANCE";
        case UISettingToggleEnumKey::UI_AUTO_EQUIP_ENABLE:
            return "UI_AUTO_EQUIP_ENABLE";
        case UISettingToggleEnumKey::UI_AUTO_PICK_ENABLE:
            return "UI_AUTO_PICK_ENABLE";
        case UISettingToggleEnumKey::UI_PET_APPEARANCE:
            return "UI_PET_APPEARANCE";
    }
    // Reached only by a value without a case: 7 gives "7".
    return std::to_string(static_cast<std::int32_t>(key));
}

void SetValue(UISettingToggleEnumKey key, int value)
{
    Engine::Preferences::Shared().SetInt(GetSaveKey(key), value);
}

void Load(UISettingToggleEnumKey key)
{
    const std::string saveKey = GetSaveKey(key);
    Engine::Preferences& preferences = Engine::Preferences::Shared();
    // Once 0 has been stored for an absent setting, IsEnabled no longer falls back to its
    // `defaultState`.
    preferences.SetInt(saveKey, preferences.GetInt(saveKey, 0));
}

bool IsEnabled(UISettingToggleEnumKey key, bool defaultState)
{
    // Only 1 is on; a stored 2 reads as off.
    return Engine::Preferences::Shared().GetInt(GetSaveKey(key), defaultState ? 1 : 0) == 1;
}

}  // namespace Korvane::UISettingToggleUtils
