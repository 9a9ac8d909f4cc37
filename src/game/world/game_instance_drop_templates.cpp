// The game instance's drop, corpse and portal templates, loaded as their entity classes. They live with those
// classes.

#include "game/assets/remote_assets_manager.h"
#include "game/instance/game_instance.h"
#include "game/world/item_drop_entity.h"
#include "game/world/items_container_entity.h"
#include "game/world/reward_drop_entities.h"
#include "game/world/warp_portal_entity.h"

#include "engine/scene/scene_object.h"

namespace Korvane {

namespace game_instance_drop_templates {

// Shared by the getters below: loads the scene object behind the reference, then looks up its
// component of class T. The reference is taken by value so that the coroutine owns its copy while
// it is suspended in the load.
template <class T>
Engine::Task<Engine::Ref<T>> LoadEntity(AssetReference reference)
{
    Engine::Ref<Engine::SceneObject> loaded =
        co_await RemoteAssetsManager::GetOrLoadObjectAsync<Engine::SceneObject>(reference);
    // A failed load gives an empty reference, so callers must test the result before using it.
    co_return loaded ? loaded->GetComponent<T>() : Engine::Ref<T>();
}

}  // namespace game_instance_drop_templates

// The result is the component on the loaded template, not on a copy placed in the world; changing
// it would change what later copies start from.
Engine::Task<Engine::Ref<ItemDropEntity>> GameInstance::GetLoadedItemDropEntityPrefab() const
{
    co_return co_await game_instance_drop_templates::LoadEntity<ItemDropEntity>(remoteItemDropEntityPrefab);
}

// The class named here is the one looked up, so the template set in this field must carry an
// ExpDropEntity.
Engine::Task<Engine::Ref<ExpDropEntity>> GameInstance::GetLoadedExpDropEntityPrefab() const
{
    co_return co_await game_instance_drop_templates::LoadEntity<ExpDropEntity>(remoteExpDropEntityPrefab);
}

Engine::Task<Engine::Ref<GoldDropEntity>> GameInstance::GetLoadedGoldDropEntityPrefab() const
{
    co_return co_await game_instance_drop_templates::LoadEntity<GoldDropEntity>(remoteGoldDropEntityPrefab);
}

Engine::Task<Engine::Ref<CurrencyDropEntity>> GameInstance::GetLoadedCurrencyDropEntityPrefab() const
{
    co_return co_await game_instance_drop_templates::LoadEntity<CurrencyDropEntity>(remoteCurrencyDropEntityPrefab);
}

Engine::Task<Engine::Ref<WarpPortalEntity>> GameInstance::GetLoadedWarpPortalEntityPrefab() const
{
    co_return co_await game_instance_drop_templates::LoadEntity<WarpPortalEntity>(remoteWarpPortalEntityPrefab);
}

// Player and monster corpses share one entity class; the two getters differ only in the template
// reference they load.
Engine::Task<Engine::Ref<ItemsContainerEntity>> GameInstance::GetLoadedPlayerCorpsePrefab() const
{
    co_return co_await game_instance_drop_templates::LoadEntity<ItemsContainerEntity>(remotePlayerCorpsePrefab);
}

Engine::Task<Engine::Ref<ItemsContainerEntity>> GameInstance::GetLoadedMonsterCorpsePrefab() const
{
    co_return co_await game_instance_drop_templates::LoadEntity<ItemsContainerEntity>(remoteMonsterCorpsePrefab);
}

}  // namespace Korvane
