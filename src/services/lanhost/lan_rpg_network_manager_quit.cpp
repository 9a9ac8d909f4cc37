#include "services/lanhost/lan_rpg_network_manager.h"

#include "engine/base/log.h"
#include "engine/scene/application.h"
#include "services/lanhost/base_game_save_system.h"

namespace Korvane {

namespace lan_rpg_network_manager_quit {

/// The exit code of a run whose last save did not reach the disk.
constexpr int lastSaveLost = 1;

}  // namespace lan_rpg_network_manager_quit

// The scenes are torn down after every component has heard of the quit, in an order of their own: by the time this
// object is destroyed the game instance may be gone, and with it the save system. Stopping now runs the stopping
// client's save with everything in place; the stop at destruction then finds nothing running.
// No frame comes after the quit to try a failed write again: a last save that cannot be written (a full disk) is
// lost, or put in place only by the next start when it was committed, and the run ends with a failing exit code
// rather than as a clean quit.
void LanRpgNetworkManager::OnApplicationQuit()
{
    BaseGameNetworkManager::OnApplicationQuit();
    StopHost();
    if (!SaveSystem().WaitForWrites()) {
        Engine::Log::Error(LogTag, "The last save did not reach the disk before quitting");
        if (Engine::Application::ExitCode() == 0)
            Engine::Application::ForceQuit(lan_rpg_network_manager_quit::lastSaveLost);
    }
}

}  // namespace Korvane
