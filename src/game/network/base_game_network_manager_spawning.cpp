/*
 * Fills a freshly loaded server scene in stages and brings a client through a scene change until
 * it reports itself ready. SpawnEntities waits for the scene, registers entities, places portals,
 * NPCs and spawn areas in that order, and sets _isServerReadyToInstantiatePlayers as its last act.
 * ProceedUntilClientReady is the client's counterpart and ends in SendClientReady. Both remember a
 * scene load counter at the start and give up once it has moved on.
 */
#include "game/network/base_game_network_manager.h"

#include "engine/base/log.h"
#include "engine/base/wait.h"
#include "engine/net/network_identity.h"
#include "game/assets/asset_reference_kinds.h"
#include "game/core/build_settings_by_version.h"
#include "game/data/world/map_info.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/records/server_info_records.h"
#include "game/world/game_spawn_area.h"

#include "engine/render/graphics_device.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"

#include <vector>

namespace Korvane {

// The portal and NPC steps report through here too. Portals cover 0 to 0.25, NPCs 0.25 to 0.5 and
// spawn areas 0.5 to 1.
void BaseGameNetworkManager::RaiseSpawnProgress(const std::string& sceneName, float progress)
{
    onSpawnEntitiesProgress.Invoke(sceneName, false, true, progress);
}

// One entry per frame so that a large map does not stall the server; players are admitted only at the end, so an
// error on the way leaves this scene closed to them.
Engine::Task<> BaseGameNetworkManager::SpawnEntities()
{
    // A scene loaded again (or a server stopped) while this routine waits makes it stale: the routine of the newer
    // scene spawns that scene and admits its players.
    const std::uint64_t sceneLoad = _serverSceneLoads;
    // Other code can stop the server or load another scene during a co_await, so an answer taken
    // before a wait is worth nothing after it.
    const auto overtaken = [this, sceneLoad] { return !IsServer() || sceneLoad != _serverSceneLoads; };
    do {
        co_await Engine::Wait::MillisecondsUnscaled(100);
        if (overtaken())
            co_return;
    } while (!IsServerReadyToInstantiateObjects());
    // Kept as a copy in the coroutine, so the start, progress and finish events of one run all
    // carry the same name.
    const std::string sceneName = ServerSceneName();
    co_await Engine::Wait::NextFrame();
    if (overtaken())
        co_return;
    onSpawnEntitiesStart.Invoke(sceneName, false, true, 0.0f);
    co_await PreSpawnEntities();
    if (overtaken())
        co_return;
    RegisterEntities();
    // Outside a game the map steps are skipped, but the finish event and the admission of players
    // below still happen.
    if (IsGame()) {
        co_await Engine::Wait::NextFrame();
        Engine::Log::Info(LogTag, "Spawning warp portals");
        co_await SpawnWarpPortals(sceneName);
        co_await Engine::Wait::NextFrame();
        if (overtaken())
            co_return;
        RaiseSpawnProgress(sceneName, 0.25f);
        Engine::Log::Info(LogTag, "Spawning NPCs");
        co_await SpawnNpcs(sceneName);
        co_await Engine::Wait::NextFrame();
        if (overtaken())
            co_return;
        RaiseSpawnProgress(sceneName, 0.5f);
        Engine::Log::Info(LogTag, "Spawning entities");
        std::vector<Engine::Ref<GameSpawnArea>> areas = Engine::FindObjectsOfType<GameSpawnArea>();
        // An empty list gives the loop no turns, so its division by areas.size() is never reached
        // and progress goes from 0.5 straight to 1.
        if (BuildSettingsByVersion::IsNoSpawn()) {
            Engine::Log::Info(LogTag, "Spawn areas skipped by the no-spawn start switch");
            areas.clear();
        }
        for (std::size_t i = 0; i < areas.size(); ++i) {
            if (areas[i])
                areas[i]->SpawnAll();
            co_await Engine::Wait::NextFrame();
            // With four areas this reports 0.5, 0.625, 0.75 and 0.875; the full 1.0 is raised
            // after the loop.
            RaiseSpawnProgress(sceneName, 0.5f + 0.5f * static_cast<float>(i) / static_cast<float>(areas.size()));
            if (overtaken())
                co_return;
        }
        co_await Engine::Wait::NextFrame();
        if (overtaken())
            co_return;
        RaiseSpawnProgress(sceneName, 1.0f);
        std::size_t monsters = 0;
        for (const Engine::Ref<Engine::NetworkIdentity>& identity : SpawnedObjects())
            monsters += identity && identity->GetComponent<BaseMonsterCharacterEntity>() ? 1 : 0;
        Engine::Log::Info(LogTag, "{} spawn areas placed their entities, {} monsters among them", areas.size(),
                          monsters);
        SpawnServerCharacter();
    }
    co_await Engine::Wait::NextFrame();
    if (overtaken())
        co_return;
    // Listeners hear of the finish before PostSpawnEntities runs, and players are let in after
    // both. The check is made once more because a stale run must not open the newer scene before
    // that scene has its entities.
    onSpawnEntitiesFinish.Invoke(sceneName, false, true, 1.0f);
    co_await PostSpawnEntities();
    if (!overtaken())
        _isServerReadyToInstantiatePlayers = true;
}

// Only a dedicated server that can show something gets the character: it lets whoever sits at the server's screen
// look around the map. It is a plain local object, never networked.
Engine::Ref<Engine::SceneObject> BaseGameNetworkManager::SpawnServerCharacter()
{
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (IsClient() || !instance || !instance->serverCharacterPrefab)
        return {};
    // A server without a renderer, or with a device that has no graphics, has no screen to look
    // at.
    Engine::Renderer* renderer = Engine::RenderSystem::CurrentRenderer();
    if (renderer == nullptr || !renderer->Device().HasGraphics())
        return {};
    const Engine::SceneObject& original = instance->serverCharacterPrefab->Owner();
    // Checked on the template before anything is created, so a wrong template leaves no object
    // behind.
    if (!Detail::CarriesComponent(original, "Korvane.ServerCharacter")) {
        Engine::Log::Error(LogTag, "The server character template {} has no server character", original.Name());
        return {};
    }
    Engine::Log::Info(LogTag, "Spawning server character");
    const Engine::Ref<BaseMapInfo>& map = CurrentMapInfo();
    // Without a map the character stands at the origin. The quaternion takes w first, so 1, 0, 0,
    // 0 means no rotation.
    const glm::vec3 position = map ? map->StartPosition() : glm::vec3(0.0f);
    return Engine::Ref<Engine::SceneObject>(Engine::Instantiate(original, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)));
}

// SpawnEntities awaits this between its start event and RegisterEntities, so work done here comes
// before the entities are registered.
Engine::Task<> BaseGameNetworkManager::PreSpawnEntities()
{
    co_return;
}

Engine::Task<> BaseGameNetworkManager::PostSpawnEntities()
{
    co_return;
}

// Polls every 100 ms. The load counter is compared before readiness, so a routine left from an
// earlier scene cannot report ready for the newer one, and the message goes out at most once per
// run.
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

// Outside the lobby the base class carries out the change. In the lobby a server does nothing, and
// a client prepares itself without the base class; that routine is detached, so this call returns
// before it is done.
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

// Has to run before the base class takes up the new scene, so that the cancelling meets only loads
// started earlier.
void BaseGameNetworkManager::DropOvertakenSceneLoad()
{
    if (Engine::Ref<GameInstance> instance = CurrentGameInstance())
        if (instance->DropPendingSceneLoad())
            Engine::Log::Info(LogTag, "The scene still loading is dropped for the online scene");
    // A lobby page (the character list, the creation form) still loading would replace the online scene just so.
    if (const std::size_t pages = Engine::SceneManager::CancelPendingLoads(Engine::LoadSceneMode::Single))
        Engine::Log::Info(LogTag, "{} page loads still running are dropped for the online scene", pages);
}

Engine::Task<> BaseGameNetworkManager::ProceedLobbySceneChange()
{
    co_await InitializeAssets();
    // The connection may have ended while the assets were loading; pools and the ready message are
    // then pointless.
    if (!IsClient())
        co_return;
    CreatePools();
    OnClientOnlineSceneLoaded();
    // With the flag set, nothing here tells the server that the client is ready; other code has to
    // send that message.
    if (!doNotReadyOnSceneLoaded)
        SendClientReady();
}

}  // namespace Korvane
