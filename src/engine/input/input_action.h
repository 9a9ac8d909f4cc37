#pragma once

#include "engine/assets/data_asset.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class InputActionKind : std::uint8_t {
    Button,       ///< Pressed at `pressPoint`: started and performed on press, cancelled on release.
    Value,        ///< Started when it leaves zero, performed on every change, cancelled back at zero.
    PassThrough,  ///< Performed on every change of value, nothing else.
};

/// Where an action reads from. `path` names one control; or, with `path` empty, `negative` and `positive` name two
/// whose difference is read (a one-axis composite, e.g. "keyboard/a" and "keyboard/d").
/// Paths: "keyboard/<key name>" (names as in the input settings), "mouse/left|right|middle|back|forward",
/// "mouse/delta/x|y", "mouse/scroll/x|y", "gamepad/<button>" ("gamepad/south", "gamepad/left shoulder"),
/// "gamepad/left stick/x|y", "gamepad/right stick/x|y", "gamepad/left trigger", "gamepad/right trigger",
/// "pointer/press" (the left mouse button or a finger) and "touch/press".
struct InputBinding {
    std::string path;
    std::string negative;
    std::string positive;
    float scale = 1.0f;
};

struct InputActionRecord {
    std::string name;
    InputActionKind kind = InputActionKind::Button;
    float pressPoint = 0.5f;
    std::vector<InputBinding> bindings;
};

struct InputActionMapRecord {
    std::string name;
    std::vector<InputActionRecord> actions;
};

/// One action, read once per frame while enabled (a disabled one reads as released and zero). Shared: held by its
/// asset and by whoever keeps a Ref. Listeners of the three events run at the start of the frame, as input is taken in.
class InputAction : public Object {
public:
    InputAction() = default;
    /// Throws std::invalid_argument for a binding path that names no control.
    InputAction(std::string mapName, const InputActionRecord& record);

    const std::string& Name() const noexcept { return _record.name; }
    const std::string& MapName() const noexcept { return _mapName; }
    InputActionKind Kind() const noexcept { return _record.kind; }
    const std::vector<InputBinding>& Bindings() const noexcept { return _record.bindings; }
    /// Throws std::invalid_argument for a path that names no control.
    void AddBinding(const InputBinding& binding);

    void Enable();
    /// Cancels an action in progress.
    void Disable();
    bool Enabled() const noexcept { return _enabled; }

    /// Actuated at least to the press point (any kind).
    bool IsPressed() const noexcept { return _enabled && _pressed; }
    /// Also when a control went down and up again since the last frame: then it was released this frame too.
    bool WasPressedThisFrame() const noexcept { return _enabled && _pressedFrame; }
    bool WasReleasedThisFrame() const noexcept { return _enabled && _releasedFrame; }
    float ReadValue() const noexcept { return _enabled ? _value : 0.0f; }
    /// True between started and cancelled.
    bool InProgress() const noexcept { return _inProgress; }

    std::string DebugName() const override;

    Event<InputAction&> started;
    Event<InputAction&> performed;
    Event<InputAction&> cancelled;

    /// Reads the controls and raises the events; called by the input module at the start of each frame.
    void Update();

private:
    struct Control {
        int kind = 0;
        int index = 0;
    };
    struct Source {
        Control path;
        Control negative;
        Control positive;
        bool composite = false;
        float scale = 1.0f;
    };
    static Control Parse(std::string_view path);
    /// `reached`: as actuated at its most since the last frame, not as it is now.
    static float Read(const Control& control, bool reached);
    float ReadControls(bool reached) const;

    std::string _mapName;
    InputActionRecord _record;
    std::vector<Source> _sources;
    bool _enabled = false;
    bool _pressed = false;
    bool _pressedFrame = false;
    bool _releasedFrame = false;
    bool _inProgress = false;
    float _value = 0.0f;
};

/// The authored actions, in maps, from content JSON. Its actions are made when it is loaded; bad paths are reported
/// naming the file and leave that action without the binding.
class InputActionAsset : public DataAsset {
public:
    std::vector<InputActionMapRecord> maps;

    /// "map/action" or just "action" (first in map order). Empty Ref when there is none; no error.
    Ref<InputAction> FindAction(std::string_view name) const;
    const std::vector<Ref<InputAction>>& Actions() const noexcept { return _actions; }
    void EnableAll();
    void DisableAll();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Build();

    std::vector<Ref<InputAction>> _actions;
};

}  // namespace Engine
