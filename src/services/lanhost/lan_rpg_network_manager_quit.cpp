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
// lost, the files keep the save before it, and the run ends with a failing exit code rather than as a clean quit.
void LanRpgNetworkManager::OnApplicationQuit()
{
    BaseGameNetworkManager::OnApplicationQuit();
    StopHost();
    if (!SaveSystem().WaitForWrites()) {
        Engine::Log::Error(LogTag,
                           "The last save could not be written before quitting; the files hold the save "
                           "before it");
        if (Engine::Application::ExitCode() == 0)
            Engine::Application::ForceQuit(lan_rpg_network_manager_quit::lastSaveLost);
    }
}

}  // namespace Korvane
