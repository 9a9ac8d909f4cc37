/*
 * Forwards this component's enable and disable callbacks to authored events when the singleton
 * network manager is a LanRpgNetworkManager.
 */
#include "client/ui/scenes/home_lan_game_events.h"

#include "engine/base/describe.h"
#include "services/lanhost/lan_rpg_network_manager.h"

namespace Korvane {

namespace home_lan_game_events_cpp {
bool IsLanGame()
{
    return static_cast<bool>(BaseGameNetworkManager::Singleton().As<LanRpgNetworkManager>());
}
}  // namespace home_lan_game_events_cpp

void LanGameEnableDisableEvents::OnEnable()
{
    if (home_lan_game_events_cpp::IsLanGame())
        onEnable.Invoke();
}

void LanGameEnableDisableEvents::OnDisable()
{
    // The manager is looked up afresh, so a disable after the LAN manager has gone raises nothing.
    if (home_lan_game_events_cpp::IsLanGame())
        onDisable.Invoke();
}

DESCRIBE(LanGameEnableDisableEvents, Engine::Component, FIELDS(onEnable, onDisable));

}  // namespace Korvane
