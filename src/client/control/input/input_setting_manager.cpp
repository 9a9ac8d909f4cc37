/*
 * Builds the table of live key bindings from the authored list and the integer preferences. Waking
 * settles which instance is the singleton and then runs Setup; Setup and ResetSettings share one
 * build pass and differ in whether an entry's key is loaded or overwritten. An entry is addressed
 * by button name and index, in the table and in the preference name alike, so the order of the
 * authored settings under one name ties stored rebindings to their entries.
 */
#include "client/control/input/input_setting_manager.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/device/preferences.h"
#include "engine/input/input_action.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"

#include <fmt/format.h>
#include <algorithm>

DESCRIBE_RECORD(Korvane::InputSettingManager::InputSetting, FIELDS(keyName, keyCode));
DESCRIBE(Korvane::InputSettingManager, Engine::Component, FIELDS(settings, settingsSaveKeyPrefix, inputActionAsset),
         METHODS(Setup, ResetSettings));

namespace Korvane {
namespace input_setting_manager {

Engine::Ref<InputSettingManager>& Live()
{
    static Engine::Ref<InputSettingManager> live;
    return live;
}

// Drops the reference at a process reset, so that the next instance to wake can take the slot.
const Engine::ProcessReset::Registration reset{"Korvane.InputSettingManager", [] { Live() = {}; }};

}  // namespace input_setting_manager

Engine::Ref<InputSettingManager> InputSettingManager::Singleton()
{
    return input_setting_manager::Live();
}

void InputSettingManager::Awake()
{
    Engine::Ref<InputSettingManager>& live = input_setting_manager::Live();
    // Returning before Setup means a second instance builds no table and leaves the live reference
    // as it was.
    if (live && live.Get() != this) {
        Engine::Destroy(Owner());
        return;
    }
    live = Engine::Ref<InputSettingManager>(*this);
    Engine::SceneManager::KeepAcrossLoads(Owner());
    Setup();
}

void InputSettingManager::Setup()
{
    Build(false);
}

void InputSettingManager::ResetSettings()
{
    Build(true);
}

void InputSettingManager::Build(bool fromDefaults)
{
    if (settings.empty())
        return;
    _settings.clear();
    for (const InputSetting& setting : settings) {
        auto found = _settings.find(setting.keyName);
        if (found == _settings.end())
            found = _settings.insert({setting.keyName, {}}).first;
        // Goes through value() because a tsl::ordered_map iterator gives const access through
        // ->second.
        std::vector<Engine::KeyCode>& keys = found.value();
        // The same name with the same default key makes one binding; the test is on the default, not a rebinding.
        if (std::find(keys.begin(), keys.end(), setting.keyCode) != keys.end())
            continue;
        // The index is the list length before the push: two settings for "Jump" with different
        // keys take 0 and 1, stored under names ending in _Jump_0 and _Jump_1. A skipped setting
        // uses up no number.
        const int index = static_cast<int>(keys.size());
        const Engine::KeyCode key = fromDefaults ? SaveKeyBinding(setting.keyName, index, setting.keyCode)
                                                 : LoadKeyBinding(setting.keyName, index, setting.keyCode);
        keys.push_back(key);
    }
}

Engine::KeyCode InputSettingManager::LoadKeyBinding(std::string_view keyName, int index,
                                                    Engine::KeyCode defaultKey) const
{
    const Engine::Preferences& preferences = Engine::Preferences::Shared();
    const std::string key = GetSaveKey(keyName, index);
    if (!preferences.HasKey(key))
        return defaultKey;
    return static_cast<Engine::KeyCode>(preferences.GetInt(key, static_cast<int>(defaultKey)));
}

Engine::KeyCode InputSettingManager::SaveKeyBinding(std::string_view keyName, int index, Engine::KeyCode key) const
{
    Engine::Preferences& preferences = Engine::Preferences::Shared();
    preferences.SetInt(GetSaveKey(keyName, index), static_cast<int>(key));
    if (const Engine::FileIo::FileResult saved = preferences.Save(); !saved)
        Engine::Log::Error("InputSettingManager", "The key binding {} was not written: {}", GetSaveKey(keyName, index),
                           saved.error);
    // Returned even when the write failed, so the caller's binding still takes effect for this
    // session.
    return key;
}

std::string InputSettingManager::GetSaveKey(std::string_view keyName, int index) const
{
    // Changing this format cuts off the bindings stored under the old names; their entries would
    // load as defaults.
    return fmt::format("{0}_{1}_{2}", settingsSaveKeyPrefix, keyName, index);
}

void InputSettingManager::SetKeySetting(std::string_view keyName, int index, Engine::KeyCode key)
{
    auto found = _settings.find(std::string(keyName));
    // Tested before saving, so a refused call stores nothing; with two keys bound, indexes 0 and 1
    // pass and 2 does not.
    if (found == _settings.end() || index < 0 || index >= static_cast<int>(found->second.size()))
        return;
    found.value()[static_cast<std::size_t>(index)] = SaveKeyBinding(keyName, index, key);
}

Engine::KeyCode InputSettingManager::GetKeySetting(std::string_view keyName, int index) const
{
    const auto found = _settings.find(std::string(keyName));
    if (found == _settings.end() || index < 0 || index >= static_cast<int>(found->second.size()))
        return Engine::KeyCode::None;
    return found->second[static_cast<std::size_t>(index)];
}

}  // namespace Korvane
