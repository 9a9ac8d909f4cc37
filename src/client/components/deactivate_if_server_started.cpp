/*
 * Asks again at each update instead of once at start, so a manager that appears or begins serving
 * later is still noticed.
 */
#include "client/components/deactivate_if_server_started.h"

#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "game/network/base_game_network_manager.h"

DESCRIBE(Korvane::DeactivateIfServerStarted, Engine::Component);

namespace Korvane {

void DeactivateIfServerStarted::Update()
{
    const Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton();
    if (manager && manager->IsServer())
        Owner().SetActive(false);
}

}  // namespace Korvane
