#include "services/lanhost/lan_rpg_network_manager.h"

namespace Korvane {

// The scenes are torn down after every component has heard of the quit, in an order of their own: by the time this
// object is destroyed the game instance may be gone, and with it the save system. Stopping now runs the stopping
// client's save with everything in place; the stop at destruction then finds nothing running.
void LanRpgNetworkManager::OnApplicationQuit()
{
    BaseGameNetworkManager::OnApplicationQuit();
    StopHost();
}

}  // namespace Korvane
