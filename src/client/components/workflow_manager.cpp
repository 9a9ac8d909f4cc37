/*
 * Keeps one lasting instance that switches the game between its usual network manager and one for
 * offline single player. Awake claims the shared slot and OnDestroy frees it. SwitchNetworkManager
 * starts SwitchRoutine, which spans several frames when going offline. That path remembers the
 * running manager, which the online path later puts back; the offline manager is kept for reuse.
 */
#include "client/components/workflow_manager.h"

#include "client/ui/scenes/ui_scene_global.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/base/wait.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "game/network/base_game_network_manager.h"
#include "services/lanhost/lan_rpg_network_manager.h"

DESCRIBE(Korvane::WorkflowManager, Engine::Component, FIELDS(networkManagerForOfflineTesting),
         METHODS(SwitchNetworkManager));

namespace Korvane {
namespace workflow_manager {

Engine::Ref<WorkflowManager>& Instance()
{
    // A local static is built on first use, so it is ready whatever the order in which the
    // program's globals are initialised.
    static Engine::Ref<WorkflowManager> instance;
    return instance;
}

void Reset()
{
    Instance() = {};
}

const Engine::ProcessReset::Registration registration{"workflow manager", &Reset};

}  // namespace workflow_manager

Engine::Ref<WorkflowManager> WorkflowManager::Singleton()
{
    return workflow_manager::Instance();
}

void WorkflowManager::Awake()
{
    Engine::Ref<WorkflowManager>& instance = workflow_manager::Instance();
    // A second manager removes its whole object and leaves the first in place.
    if (instance && instance.Get() != this) {
        Engine::Destroy(Owner());
        return;
    }
    instance = Engine::Ref<WorkflowManager>(*this);
    Engine::SceneManager::KeepAcrossLoads(Owner());
}

void WorkflowManager::OnDestroy()
{
    Engine::Ref<WorkflowManager>& instance = workflow_manager::Instance();
    // Matters for a duplicate destroyed by Awake: without the check, its end would empty the slot
    // of the live instance.
    if (instance.Get() == this)
        instance = {};
}

void WorkflowManager::SwitchNetworkManager(bool isOffline)
{
    SwitchRoutine(isOffline).Forget();
}

Engine::Task<> WorkflowManager::SwitchRoutine(bool isOffline)
{
    if (!isOffline) {
        BaseGameNetworkManager::SetSingleton(_defaultGameNetworkManager);
        if (const Engine::Ref<UISceneGlobal>& global = UISceneGlobal::Singleton())
            global->ShowMessageDialog("Information",
                                      "Network manager switched to be online, you have to login to continue", true);
        co_return;
    }
    if (!_defaultGameNetworkManager) {
        // The comparison keeps the offline manager from being remembered as the default one.
        if (const Engine::Ref<BaseGameNetworkManager> running = BaseGameNetworkManager::Singleton();
            running && running.Get() != static_cast<BaseGameNetworkManager*>(_offlineGameNetworkManager.Get()))
            _defaultGameNetworkManager = running;
    }
    if (!_offlineGameNetworkManager) {
        _offlineGameNetworkManager = co_await networkManagerForOfflineTesting.InstantiateAsync({}, false);
        if (!_offlineGameNetworkManager) {
            Engine::Log::Error("WorkflowManager", "{}: the offline network manager could not be made", DebugName());
            co_return;
        }
        _offlineGameNetworkManager->Owner().SetActive(true);
    }
    co_await Engine::Wait::NextFrame();
    // Tested again, since the manager may have been destroyed during the frame waited for.
    if (!_offlineGameNetworkManager)
        co_return;
    // Set before StartLobby, so that the lobby starts with this type in place.
    _offlineGameNetworkManager->startType = GameStartType::SinglePlayer;
    _offlineGameNetworkManager->StartLobby();
}

}  // namespace Korvane
