#pragma once

#include "engine/base/ref.h"
#include "engine/ui/ui_behaviour.h"

#include <vector>

namespace Engine {

class Toggle;

/// Keeps at most one of its toggles on. Without allowSwitchOff one stays on: the group switches its first toggle on
/// when it starts with none on, and the one that is on cannot be switched off by clicking it.
class ToggleGroup final : public UIBehaviour {
public:
    bool AllowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool allow) { _allowSwitchOff = allow; }

    bool AnyTogglesOn() const;
    std::vector<Ref<Toggle>> ActiveToggles() const;
    Ref<Toggle> GetFirstActiveToggle() const;
    /// Switches every toggle off, also when switching off is not allowed.
    void SetAllTogglesOff(bool notify = true);
    /// Switches the others off (notifying them when `notify`), for `toggle` that is being switched on.
    void NotifyToggleOn(Toggle& toggle, bool notify = true);
    /// Switches the first toggle on when none is and switching off is not allowed.
    void EnsureValidState();

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);

protected:
    void Start() override;
    void OnEnable() override;

private:
    bool _allowSwitchOff = false;
    std::vector<Ref<Toggle>> _toggles;
    friend class Toggle;
    bool _switchingAllOff = false;
};

}  // namespace Engine
