#pragma once

#include "engine/base/ref.h"
#include "engine/input/key_code.h"
#include "engine/scene/component.h"

#include <tsl/ordered_map.h>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class InputActionAsset;
}

namespace Korvane {

/// The rebindable keyboard and mouse bindings and the action asset of the action-based input. One per process: the
/// first to wake becomes the singleton and is kept across scene loads; a later one destroys its own object. Each
/// entry n of a button name is one integer preference "<prefix>_<name>_<n>", so a rebinding comes back into the
/// same entry at the next start. Main thread only.
class InputSettingManager : public Engine::Component {
public:
    /// One authored default: one more key for the button name.
    struct InputSetting {
        std::string keyName;
        Engine::KeyCode keyCode = Engine::KeyCode::None;
    };

    std::vector<InputSetting> settings;
    std::string settingsSaveKeyPrefix = "SETTING_KEY_BIND";
    Engine::Ref<Engine::InputActionAsset> inputActionAsset;

    static Engine::Ref<InputSettingManager> Singleton();

    /// The live bindings: button name to its keys, entry n being the n-th key.
    const tsl::ordered_map<std::string, std::vector<Engine::KeyCode>>& Settings() const { return _settings; }

    /// Rebuilds the bindings from the authored defaults and the stored rebindings. Nothing authored: left as is.
    void Setup();
    /// Rebuilds the bindings from the defaults alone and stores every default.
    void ResetSettings();
    Engine::KeyCode LoadKeyBinding(std::string_view keyName, int index, Engine::KeyCode defaultKey) const;
    /// Stores the key and writes the preferences to disk at once.
    Engine::KeyCode SaveKeyBinding(std::string_view keyName, int index, Engine::KeyCode key) const;
    std::string GetSaveKey(std::string_view keyName, int index) const;
    /// Rebinds an existing entry; an unknown name or an index past the list does nothing.
    void SetKeySetting(std::string_view keyName, int index, Engine::KeyCode key);
    /// None for an unknown name or an index past the list.
    Engine::KeyCode GetKeySetting(std::string_view keyName, int index) const;

protected:
    void Awake() override;

private:
    void Build(bool fromDefaults);

    tsl::ordered_map<std::string, std::vector<Engine::KeyCode>> _settings;
};

}  // namespace Korvane
