/*
 * Places the warp portals and NPCs that the GameInstance tables list for the current map. Each
 * entry passes through the same steps: instantiate the template, look for the expected component,
 * copy the entry's values onto it, and only then spawn it on the network. An entry that yields no
 * such component is passed over and the loop goes on. Each entry takes one frame and then reports
 * progress.
 */
#include "game/network/base_game_network_manager.h"

#include "game/assets/asset_reference_utils.h"
#include "game/data/world/map_info.h"
#include "game/data/world/npc_dialog_base.h"
#include "game/entities/npc/npc_entity.h"
#include "game/instance/game_instance.h"
#include "game/world/game_spawn_area_impl.h"
#include "game/world/warp_portal_entity.h"

#include "engine/base/log.h"
#include "engine/base/wait.h"
#include "engine/net/network_identity.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <vector>

namespace Korvane {

namespace BaseGameNetworkManagerSpawningWorld {
std::string CurrentMapId()
{
    const Engine::Ref<BaseMapInfo>& map = BaseGameNetworkManager::CurrentMapInfo();
    return map ? map->Id() : std::string();
}

// The tables hold degrees and the quaternion wants radians: a turn of 90 about y goes in as about
// 1.571.
Engine::Quat EulerDegrees(const glm::vec3& rotation)
{
    return Engine::Quat(glm::radians(rotation));
}
}  // namespace BaseGameNetworkManagerSpawningWorld

// The name is taken by value because a coroutine outlives the caller's expression; a reference
// could dangle after the first wait.
Engine::Task<> BaseGameNetworkManager::SpawnWarpPortals(std::string sceneName)
{
    namespace Here = BaseGameNetworkManagerSpawningWorld;
    auto& tables = GameInstance::MapWarpPortals();
    auto found = tables.find(Here::CurrentMapId());
    if (found == tables.end())
        co_return;
    // A copy, so that a change to the table during one of the waits cannot invalidate the entry
    // being read.
    const std::vector<WarpPortal> portals = found->second;
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    for (std::size_t i = 0; i < portals.size(); ++i) {
        const WarpPortal& entry = portals[i];
        AssetReferenceWarpPortalEntity prefab = entry.remoteEntityPrefab;
        // An entry without a usable template of its own falls back to the game instance's common
        // portal.
        if (!AssetReferenceUtils::IsDataValid(prefab) && instance)
            prefab = instance->RemoteWarpPortalEntityPrefab();
        Engine::Ref<Engine::NetworkIdentity> identity =
            game_spawn_area_impl::Instantiate(*this, prefab, entry.position, Here::EulerDegrees(entry.rotation));
        Engine::Ref<WarpPortalEntity> portal = identity ? identity->GetComponent<WarpPortalEntity>() : nullptr;
        if (!portal) {
            // An object that was created but is no portal must be removed here, or it would stay
            // in the scene without ever being spawned.
            if (identity)
                Discard(*identity);
            Engine::Log::Warning(LogTag, "Warp portal {} of the map has no usable template", i);
        } else {
            // Set before Spawn, so the portal already knows its target when it enters the network.
            portal->warpPortalType = entry.warpPortalType;
            portal->warpToMapInfo = entry.warpToMapInfo;
            portal->warpToPosition = entry.warpToPosition;
            portal->warpOverrideRotation = entry.warpOverrideRotation;
            portal->warpToRotation = entry.warpToRotation;
            portal->warpPointsByCondition = entry.warpPointsByCondition;
            Spawn(*identity);
        }
        co_await Engine::Wait::NextFrame();
        // Two portals report 0 and 0.125; SpawnEntities raises 0.25 itself once this returns.
        RaiseSpawnProgress(sceneName, 0.25f * static_cast<float>(i) / static_cast<float>(portals.size()));
    }
}

Engine::Task<> BaseGameNetworkManager::SpawnNpcs(std::string sceneName)
{
    namespace Here = BaseGameNetworkManagerSpawningWorld;
    auto& tables = GameInstance::MapNpcs();
    auto found = tables.find(Here::CurrentMapId());
    if (found == tables.end())
        co_return;
    const std::vector<Npc> npcs = found->second;
    for (std::size_t i = 0; i < npcs.size(); ++i) {
        const Npc& entry = npcs[i];
        // An entry without a template has no default: nothing spawns, but its frame and progress still pass.
        const bool hasTemplate = AssetReferenceUtils::IsDataValid(entry.remoteEntityPrefab);
        Engine::Ref<Engine::NetworkIdentity> identity;
        if (hasTemplate)
            identity = game_spawn_area_impl::Instantiate(*this, entry.remoteEntityPrefab, entry.position,
                                                         Here::EulerDegrees(entry.rotation));
        Engine::Ref<NpcEntity> npc = identity ? identity->GetComponent<NpcEntity>() : nullptr;
        if (!npc) {
            if (identity)
                Discard(*identity);
            // A template that was named but failed is worth a warning; an entry that never had one
            // passes silently.
            if (hasTemplate)
                Engine::Log::Warning(LogTag, "NPC {} of the map has no usable template", i);
        } else {
            npc->SetTitle(entry.title);
            npc->SetStartDialog(entry.startDialog);
            npc->SetGraph(entry.graph);
            Spawn(*identity);
        }
        co_await Engine::Wait::NextFrame();
        // Five NPCs report 0.25, 0.3, 0.35, 0.4 and 0.45, and the caller adds 0.5.
        RaiseSpawnProgress(sceneName, 0.25f + 0.25f * static_cast<float>(i) / static_cast<float>(npcs.size()));
    }
}

}  // namespace Korvane
