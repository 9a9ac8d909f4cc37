/*
 * Runs the server side of a shared crafting queue and offers the workbench's formulas by data id.
 * Activation only opens the queue dialog on the current screen; the queue itself advances in
 * EntityUpdate.
 */
#include "game/world/queued_workbench_entity.h"

#include "game/data/items/item_craft.h"
#include "game/entities/gameplay_screen.h"
#include "game/entities/player/crafting/crafting_queue_source_extensions.h"
#include "game/instance/game_instance.h"

#include "engine/base/describe.h"
#include "engine/scene/transform.h"

#include <span>

namespace Korvane {

QueuedWorkbenchEntity::QueuedWorkbenchEntity()
{
    queueItems.settings.deliveryMethod = Engine::DeliveryMethod::ReliableOrdered;
    queueItems.settings.syncMode = Engine::SyncMode::ServerToClients;
}

const tsl::ordered_map<int32_t, Engine::Ref<ItemCraftFormula>>& QueuedWorkbenchEntity::CacheItemCraftFormulas()
{
    // Built on the first call and then reused, so later changes to itemCraftFormulas do not show
    // until Clean resets the cache.
    if (!_cacheItemCraftFormulas) {
        _cacheItemCraftFormulas.emplace();
        for (const Engine::Ref<ItemCraftFormula>& formula : itemCraftFormulas)
            if (formula && formula->ItemCraft().CraftingItem())
                (*_cacheItemCraftFormulas)[formula->DataId()] = formula;
    }
    return *_cacheItemCraftFormulas;
}

void QueuedWorkbenchEntity::OnActivate()
{
    if (const Engine::Ref<IGameplayScreen>& screen = GameplayScreen::Current())
        screen->ShowCraftingQueueItemsDialog(Engine::Ref<ICraftingQueueSource>(*this));
}

void QueuedWorkbenchEntity::PrepareRelatesData()
{
    BuildingEntity::PrepareRelatesData();
    GameInstance::AddItemCraftFormulas(SourceId(), std::span<const Engine::Ref<ItemCraftFormula>>(itemCraftFormulas));
}

void QueuedWorkbenchEntity::EntityUpdate()
{
    BuildingEntity::EntityUpdate();
    // A private workbench is skipped because its orders sit in the players' own queues.
    if (IsServer() && publicQueue)
        CraftingQueueSourceExtensions::UpdateQueue(*this);
}

void QueuedWorkbenchEntity::Clean()
{
    BuildingEntity::Clean();
    itemCraftFormulas.clear();
    // Dropping the map ends the life of any reference CacheItemCraftFormulas handed out before.
    _cacheItemCraftFormulas.reset();
    _timeCounter = 0;
}

DESCRIBE(QueuedWorkbenchEntity, BuildingEntity, FIELDS(itemCraftFormulas, maxQueueSize, craftingDistance, publicQueue));

}  // namespace Korvane
