/*
 * Passes the press and release hooks of on-screen buttons on to the input manager, by button name
 * in one class and by key code in the other, and keeps no pressed state of its own.
 */
#include "client/control/input/mobile_input_button.h"

#include "client/control/input/input_manager.h"
#include "engine/base/describe.h"

DESCRIBE(Korvane::MobileInputButton, Korvane::BaseMobileInputButton, FIELDS(keyName));
DESCRIBE(Korvane::MobileInputButtonByKeyCode, Korvane::BaseMobileInputButton, FIELDS(keyCode));

namespace Korvane {

void MobileInputButton::OnButtonDown()
{
    InputManager::SetButtonDown(keyName);
}

void MobileInputButton::OnButtonUp()
{
    InputManager::SetButtonUp(keyName);
}

void MobileInputButtonByKeyCode::OnButtonDown()
{
    InputManager::SetKeyDown(keyCode);
}

void MobileInputButtonByKeyCode::OnButtonUp()
{
    InputManager::SetKeyUp(keyCode);
}

}  // namespace Korvane
