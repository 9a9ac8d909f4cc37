/*
 * Keeps an area stocked with item drops drawn from a weight table. SpawnAll draws the first set,
 * and SpawnRoutine finds a point, creates the drop and subscribes to its network destruction. That
 * event draws a replacement, which comes after respawnPickedupDelay. Items that could not be
 * placed wait in _pending until LateUpdate tries them again.
 */
#include "game/world/item_drop_by_weight_table_spawn_area.h"

#include "game/data/items/base_item.h"
#include "game/data/items/item_drop.h"
#include "game/instance/game_instance.h"
#include "game/world/item_drop_entity.h"

#include "engine/base/describe.h"
#include "engine/base/random.h"
#include "engine/base/rotation.h"
#include "engine/base/time.h"
#include "engine/base/wait.h"

#include <cmath>
#include <set>

namespace Korvane {

CharacterItem ItemDropByWeightTableSpawnArea::DrawItem(bool exclude)
{
    // A dataId of 0 is the sign for "nothing drawn" that the callers test, whether the table is
    // missing or gave no item.
    CharacterItem drawn;
    if (!weightTable)
        return drawn;
    const std::set<int32_t> excluded{excludeItemDataId};
    weightTable->RandomItem(
        [&drawn](const Engine::Ref<BaseItem>& item, int32_t level, int32_t amount) {
            if (item)
                drawn = CharacterItem::Create(item->DataId(), level, amount);
        },
        0, exclude ? &excluded : nullptr);
    return drawn;
}

void ItemDropByWeightTableSpawnArea::SpawnAll()
{
    for (int32_t i = 0; i < amount; ++i) {
        if (!weightTable)
            continue;
        CharacterItem item = DrawItem(true);
        if (item.dataId == 0)
            continue;
        // Bars the item just drawn from the next draw, so neighbours in the sequence differ: A, B,
        // A is possible, A, A is not.
        excludeItemDataId = item.dataId;
        Spawn(item, 0);
    }
}

void ItemDropByWeightTableSpawnArea::Spawn(CharacterItem item, float delay)
{
    SpawnRoutine(std::move(item), delay).Forget();
}

Engine::Task<> ItemDropByWeightTableSpawnArea::SpawnRoutine(CharacterItem item, float delay)
{
    if (item.dataId == 0 || item.amount <= 0)
        co_return;
    Engine::Ref<ItemDropByWeightTableSpawnArea> self(*this);
    // Game time, rounded to the nearest millisecond.
    const double milliseconds = std::nearbyint(static_cast<double>(delay) * 1000.0);
    // Delays that round to 0 skip the wait: 0.0004 seconds is 0.4 ms and becomes 0.
    if (milliseconds > 0) {
        co_await Engine::Wait::Milliseconds(milliseconds);
        if (!self)
            co_return;
    }
    Engine::Vec3 position{0.0f};
    if (!GetRandomPosition(position)) {
        // The item itself is queued, so the retry places the same item, level and amount instead
        // of drawing anew.
        AddPending(item);
        co_return;
    }
    const Engine::Quat rotation = GetRandomRotation();
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (!instance) {
        AddPending(item);
        co_return;
    }
    Engine::Ref<ItemDropEntity> prefab = co_await instance->GetLoadedItemDropEntityPrefab();
    // Getting the prefab may suspend the routine, so the area is tested again before its members
    // are used.
    if (!self)
        co_return;
    Engine::Ref<ItemDropEntity> drop =
        prefab ? ItemDropEntity::Drop(prefab, position, rotation, RewardGivenType::None, item, {}, -1, false)
               : Engine::Ref<ItemDropEntity>();
    // A missing prefab and a failed drop both end here and are retried.
    if (!drop) {
        AddPending(item);
        co_return;
    }
    // One subscription per drop, dropped when it fires, so that no later life of that object calls back.
    drop->onNetworkDestroy.RemoveListeners(*this);
    // The listener captures this handle by value, so it can test whether the drop still exists
    // when the event fires.
    Engine::Ref<ItemDropEntity> watched = drop;
    drop->onNetworkDestroy.AddListener(*this, [this, watched](uint8_t reasons) {
        if (watched)
            watched->onNetworkDestroy.RemoveListeners(*this);
        NewEntity_onNetworkDestroy(reasons);
    });
}

void ItemDropByWeightTableSpawnArea::NewEntity_onNetworkDestroy(uint8_t reasons)
{
    (void)reasons;
    // Each destruction leads to a new draw, whatever the reason. Nothing is excluded here, so the
    // same item may come again.
    CharacterItem item = DrawItem(false);
    if (item.dataId == 0)
        return;
    Spawn(item, respawnPickedupDelay);
}

void ItemDropByWeightTableSpawnArea::AddPending(const CharacterItem& item)
{
    _pending.push_back(item);
}

void ItemDropByWeightTableSpawnArea::LateUpdate()
{
    if (_pending.empty())
        return;
    _respawnPendingEntitiesTimer += Engine::Time::DeltaTime();
    if (_respawnPendingEntitiesTimer < respawnPendingEntitiesDelay)
        return;
    _respawnPendingEntitiesTimer = 0;
    // Spawn with delay 0 can reach AddPending without waiting, so the batch is moved out before
    // the loop.
    std::vector<CharacterItem> pending = std::move(_pending);
    _pending.clear();
    for (const CharacterItem& item : pending)
        Spawn(item, 0);
}

DESCRIBE(ItemDropByWeightTableSpawnArea, GameSpawnArea,
         FIELDS(weightTable, respawnPickedupDelay, droppedItemDestroyDelay));

}  // namespace Korvane
