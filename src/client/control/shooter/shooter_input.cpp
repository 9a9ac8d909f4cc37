#include "client/control/shooter/shooter_input.h"

#include "engine/input/input.h"
#include "game/instance/game_instance.h"

namespace Korvane::ShooterInput {

// TODO(client/control/input): read through InputManager (on-screen buttons and virtual axes beside the devices)
// once it exists; until then the devices' named buttons and axes are read directly.

bool GetButton(std::string_view name)
{
    return !name.empty() && Engine::Input::GetButton(name);
}

bool GetButtonDown(std::string_view name)
{
    return !name.empty() && Engine::Input::GetButtonDown(name);
}

bool GetButtonUp(std::string_view name)
{
    return !name.empty() && Engine::Input::GetButtonUp(name);
}

float GetAxis(std::string_view name, bool raw)
{
    return raw ? Engine::Input::GetAxisRaw(name) : Engine::Input::GetAxis(name);
}

bool IsUseMobileInput()
{
    return GameInstance::UseMobileInput();
}

}  // namespace Korvane::ShooterInput
