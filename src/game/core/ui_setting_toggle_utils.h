#pragma once

#include <cstdint>
#include <string>

namespace Korvane {

/// On/off UI settings kept in the player preferences as an integer under the value's name; 1 means on. Each reader
/// chooses its own default for a setting that was never stored.
enum class UISettingToggleEnumKey : std::int32_t {
    UI_COMPASS_SHOW_DISTANCE = 0,
    UI_AUTO_EQUIP_ENABLE = 1,
    UI_AUTO_PICK_ENABLE = 2,
    UI_PET_APPEARANCE = 3,
};

/// Reads and writes the settings in the shared preferences. Writes stay in memory until the preferences are saved.
namespace UISettingToggleUtils {
/// The preference key: the value's name ("UI_AUTO_PICK_ENABLE"); a value outside the list reads as its number.
std::string GetSaveKey(UISettingToggleEnumKey key);
void SetValue(UISettingToggleEnumKey key, int value);
/// Stores again what is stored, 0 when nothing is: afterwards the setting is always present.
void Load(UISettingToggleEnumKey key);
/// Whether the stored value (or `defaultState` when none is stored) is 1.
bool IsEnabled(UISettingToggleEnumKey key, bool defaultState);
}  // namespace UISettingToggleUtils

}  // namespace Korvane
