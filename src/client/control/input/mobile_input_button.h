#pragma once

#include "client/control/input/base_mobile_input_button.h"
#include "engine/input/key_code.h"

#include <string>

namespace Korvane {

/// Holds the named virtual button `keyName` while held.
class MobileInputButton : public BaseMobileInputButton {
public:
    std::string keyName;

protected:
    void OnButtonDown() override;
    void OnButtonUp() override;
};

/// Holds the virtual key `keyCode` while held; with only on-screen controls in use, every button name bound to the
/// key reads it.
class MobileInputButtonByKeyCode : public BaseMobileInputButton {
public:
    Engine::KeyCode keyCode = Engine::KeyCode::None;

protected:
    void OnButtonDown() override;
    void OnButtonUp() override;
};

}  // namespace Korvane
