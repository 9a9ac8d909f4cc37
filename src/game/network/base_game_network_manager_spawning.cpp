#include "game/network/base_game_network_manager.h"

#include "engine/base/log.h"
#include "engine/base/wait.h"
#include "engine/net/network_identity.h"
#include "game/core/build_settings_by_version.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/records/server_info_records.h"
#include "game/world/game_spawn_area.h"

#include "engine/scene/find_objects.h"

#include <vector>

namespace Korvane {

void BaseGameNetworkManager::RaiseSpawnProgress(const std::string& sceneName, float progress)
{
    onSpawnEntitiesProgress.Invoke(sceneName, false, true, progress);
}

// One entry per frame so that a large map does not stall the server; players are admitted only at the end, so an
// error on the way leaves this scene closed to them.
Engine::Task<> BaseGameNetworkManager::SpawnEntities()
{
    do
        co_await Engine::Wait::MillisecondsUnscaled(100);
    while (!IsServerReadyToInstantiateObjects());
    const std::string sceneName = ServerSceneName();
    co_await Engine::Wait::NextFrame();
    onSpawnEntitiesStart.Invoke(sceneName, false, true, 0.0f);
    co_await PreSpawnEntities();
    RegisterEntities();
    if (IsGame()) {
        co_await Engine::Wait::NextFrame();
        Engine::Log::Info(LogTag, "Spawning warp portals");
        co_await SpawnWarpPortals(sceneName);
        co_await Engine::Wait::NextFrame();
        RaiseSpawnProgress(sceneName, 0.25f);
        Engine::Log::Info(LogTag, "Spawning NPCs");
        co_await SpawnNpcs(sceneName);
        co_await Engine::Wait::NextFrame();
        RaiseSpawnProgress(sceneName, 0.5f);
        Engine::Log::Info(LogTag, "Spawning entities");
        std::vector<Engine::Ref<GameSpawnArea>> areas = Engine::FindObjectsOfType<GameSpawnArea>();
        if (BuildSettingsByVersion::IsNoSpawn()) {
            Engine::Log::Info(LogTag, "Spawn areas skipped by the no-spawn start switch");
            areas.clear();
        }
        for (std::size_t i = 0; i < areas.size(); ++i) {
            if (areas[i])
                areas[i]->SpawnAll();
            RaiseSpawnProgress(sceneName, 0.5f + 0.5f * static_cast<float>(i + 1) / static_cast<float>(areas.size()));
            co_await Engine::Wait::NextFrame();
        }
        co_await Engine::Wait::NextFrame();
        RaiseSpawnProgress(sceneName, 1.0f);
        std::size_t monsters = 0;
        for (const Engine::Ref<Engine::NetworkIdentity>& identity : SpawnedObjects())
            monsters += identity && identity->GetComponent<BaseMonsterCharacterEntity>() ? 1 : 0;
        Engine::Log::Info(LogTag, "{} spawn areas placed their entities, {} monsters among them", areas.size(),
                          monsters);
        // TODO(services/mmo): a map server (not a client) with a graphics device and a server character template
        // instantiates it locally at the current map's start position ("Spawning server character"), once the
        // program has that server mode.
    }
    co_await Engine::Wait::NextFrame();
    onSpawnEntitiesFinish.Invoke(sceneName, false, true, 1.0f);
    co_await PostSpawnEntities();
    _isServerReadyToInstantiatePlayers = true;
}

Engine::Task<> BaseGameNetworkManager::PreSpawnEntities()
{
    co_return;
}

Engine::Task<> BaseGameNetworkManager::PostSpawnEntities()
{
    co_return;
}

Engine::Task<> BaseGameNetworkManager::ProceedUntilClientReady()
{
    const std::uint64_t sceneLoad = _clientSceneLoads;
    while (true) {
        co_await Engine::Wait::MillisecondsUnscaled(100);
        if (!IsClient() || sceneLoad != _clientSceneLoads)
            co_return;
        if (IsClientReadyToInstantiateObjects()) {
            SendClientReady();
            co_return;
        }
    }
}

void BaseGameNetworkManager::HandleServerSceneChange(const std::string& sceneName)
{
    if (!IsLobby()) {
        if (!IsServer())
            DropOvertakenSceneLoad();
        Engine::NetworkManager::HandleServerSceneChange(sceneName);
        return;
    }
    if (IsServer())
        return;
    ProceedLobbySceneChange().Forget();
}

void BaseGameNetworkManager::DropOvertakenSceneLoad()
{
    if (Engine::Ref<GameInstance> instance = CurrentGameInstance())
        if (instance->DropPendingSceneLoad())
            Engine::Log::Info(LogTag, "The scene still loading is dropped for the online scene");
}

Engine::Task<> BaseGameNetworkManager::ProceedLobbySceneChange()
{
    co_await InitializeAssets();
    if (!IsClient())
        co_return;
    CreatePools();
    OnClientOnlineSceneLoaded();
    if (!doNotReadyOnSceneLoaded)
        SendClientReady();
}

}  // namespace Korvane
