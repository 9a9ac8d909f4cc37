#include "game/entities/player/player_pet_hooks.h"

#include <utility>

namespace Korvane {
namespace player_pet_hooks_cpp {

// Wiring, not state: the process reset keeps it, as the module that installed it is still linked in.
std::shared_ptr<IPlayerPetHooks>& InstalledHooks()
{
    static std::shared_ptr<IPlayerPetHooks> hooks;
    return hooks;
}

}  // namespace player_pet_hooks_cpp

void IPlayerPetHooks::Install(std::shared_ptr<IPlayerPetHooks> hooks)
{
    player_pet_hooks_cpp::InstalledHooks() = std::move(hooks);
}

const std::shared_ptr<IPlayerPetHooks>& IPlayerPetHooks::Installed()
{
    return player_pet_hooks_cpp::InstalledHooks();
}

}  // namespace Korvane
