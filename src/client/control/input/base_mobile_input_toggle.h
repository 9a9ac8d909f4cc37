#pragma once

#include "client/control/input/mobile_input_area.h"
#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "engine/input/key_code.h"
#include "engine/ui/event_handlers.h"

#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class Graphic;
}  // namespace Engine

namespace Korvane {

/// An on-screen toggle: each press flips it. A toggle authored as on writes nothing until its first flip. Disabling
/// a toggle that is on switches it off, so that it holds nothing while hidden.
class BaseMobileInputToggle : public Engine::Component,
                              public IMobileInputArea,
                              public Engine::IPointerDownHandler,
                              public Engine::IPointerUpHandler {
public:
    struct ToggleColorSetting {
        Engine::Ref<Engine::Graphic> targetGraphic;
        glm::vec4 colorWhileToggled{1.0f};
        glm::vec4 colorWhileUntoggled{1.0f};
    };
    class BoolEvent : public Engine::AuthoredEvent<bool> {};

    float alphaWhileOff = 0.75f;
    float alphaWhileOn = 1.0f;
    std::vector<ToggleColorSetting> toggleColorSettings;
    BoolEvent onToggle;
    bool isOn = false;

    bool IsOn() const { return isOn; }
    /// Announces (look, OnToggle, onToggle) only a change from the last announced state.
    void SetIsOn(bool value);

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnLoadAlpha(float alpha);

protected:
    void Start() override;
    void OnDisable() override;
    virtual void OnToggle(bool on) = 0;
    /// On as last written to the input manager (a toggle authored as on is not, until it flips).
    bool IsWrittenOn() const { return _writtenOn; }

private:
    void Refresh();

    bool _dirtyIsOn = false;
    bool _writtenOn = false;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    float _alphaMultiplier = 1.0f;
};

/// Holds the named virtual button `keyName` while on.
class MobileInputToggle : public BaseMobileInputToggle {
public:
    std::string keyName;

protected:
    void OnToggle(bool on) override;
};

/// Holds the virtual key `keyCode` while on.
class MobileInputToggleByKeyCode : public BaseMobileInputToggle {
public:
    Engine::KeyCode keyCode = Engine::KeyCode::None;

protected:
    void OnToggle(bool on) override;
};

/// Writes `axisValueWhileOn` to the axis while on (again every frame, so a shared axis keeps it), and
/// `axisValueWhenOff` when switched off.
class MobileInputToggleAxis : public BaseMobileInputToggle {
public:
    std::string axisName;
    float axisValueWhenOff = 0.0f;
    float axisValueWhileOn = 0.0f;

protected:
    void OnToggle(bool on) override;
    void Update() override;
};

}  // namespace Korvane
