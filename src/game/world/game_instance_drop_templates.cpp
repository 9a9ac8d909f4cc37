// The game instance's drop and corpse templates, loaded as their entity classes. They live with those classes.

#include "game/assets/remote_assets_manager.h"
#include "game/instance/game_instance.h"
#include "game/world/items_container_entity.h"
#include "game/world/item_drop_entity.h"
#include "game/world/reward_drop_entities.h"

namespace Korvane {

Engine::Task<Engine::Ref<ItemDropEntity>> GameInstance::GetLoadedItemDropEntityPrefab() const
{
    co_return co_await RemoteAssetsManager::GetOrLoadObjectAsync<ItemDropEntity>(remoteItemDropEntityPrefab);
}

Engine::Task<Engine::Ref<ExpDropEntity>> GameInstance::GetLoadedExpDropEntityPrefab() const
{
    co_return co_await RemoteAssetsManager::GetOrLoadObjectAsync<ExpDropEntity>(remoteExpDropEntityPrefab);
}

Engine::Task<Engine::Ref<GoldDropEntity>> GameInstance::GetLoadedGoldDropEntityPrefab() const
{
    co_return co_await RemoteAssetsManager::GetOrLoadObjectAsync<GoldDropEntity>(remoteGoldDropEntityPrefab);
}

Engine::Task<Engine::Ref<CurrencyDropEntity>> GameInstance::GetLoadedCurrencyDropEntityPrefab() const
{
    co_return co_await RemoteAssetsManager::GetOrLoadObjectAsync<CurrencyDropEntity>(remoteCurrencyDropEntityPrefab);
}

Engine::Task<Engine::Ref<ItemsContainerEntity>> GameInstance::GetLoadedPlayerCorpsePrefab() const
{
    co_return co_await RemoteAssetsManager::GetOrLoadObjectAsync<ItemsContainerEntity>(remotePlayerCorpsePrefab);
}

Engine::Task<Engine::Ref<ItemsContainerEntity>> GameInstance::GetLoadedMonsterCorpsePrefab() const
{
    co_return co_await RemoteAssetsManager::GetOrLoadObjectAsync<ItemsContainerEntity>(remoteMonsterCorpsePrefab);
}

}  // namespace Korvane
