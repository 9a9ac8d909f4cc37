#include "game/entities/player/player_character_controller_hooks.h"

#include <utility>

namespace Korvane {

namespace player_character_controller_hooks {

// Wiring, not state: the process reset keeps it, as the module that installed it is still linked in.
std::shared_ptr<IPlayerCharacterControllerHooks>& InstalledHooks()
{
    static std::shared_ptr<IPlayerCharacterControllerHooks> hooks;
    return hooks;
}

}  // namespace player_character_controller_hooks

void IPlayerCharacterControllerHooks::Install(std::shared_ptr<IPlayerCharacterControllerHooks> hooks)
{
    player_character_controller_hooks::InstalledHooks() = std::move(hooks);
}

const std::shared_ptr<IPlayerCharacterControllerHooks>& IPlayerCharacterControllerHooks::Installed()
{
    return player_character_controller_hooks::InstalledHooks();
}

}  // namespace Korvane
