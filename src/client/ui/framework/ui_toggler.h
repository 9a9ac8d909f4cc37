#pragma once

#include "engine/base/ref.h"
#include "engine/input/key_code.h"
#include "engine/scene/component.h"

#include <string>
#include <vector>

namespace Engine {
class Button;
}

namespace Korvane {

class UIBase;

/// Toggles a panel on a key or a named button, unless an input field has the focus.
class UIToggler : public Engine::Component {
public:
    Engine::Ref<UIBase> ui;
    Engine::KeyCode keyCode = Engine::KeyCode::None;
    std::string buttonName;

protected:
    void Update() override;
};

/// Wires a show button and a hide button to a panel while it lives.
class UIShowHideButtons : public Engine::Component {
public:
    Engine::Ref<UIBase> ui;
    Engine::Ref<Engine::Button> btnShow;
    Engine::Ref<Engine::Button> btnHide;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnClickShow();
    void OnClickHide();
};

/// Every frame: the showing panels are visible while at least one condition panel is (hidden with no conditions).
class UIVisibleFollowShownUIs : public Engine::Component {
public:
    std::vector<Engine::Ref<UIBase>> conditionUIs;
    std::vector<Engine::Ref<UIBase>> showingUIs;

protected:
    void Update() override;
};

}  // namespace Korvane
