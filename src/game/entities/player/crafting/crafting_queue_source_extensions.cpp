/*
 * Runs crafting queues: requests add, change or remove orders, and a per-frame update works
 * through the front one. Append, change and cancel first settle which queue they act on, while
 * UpdateQueue acts on exactly the queue it is given. An order stores the network ids of its
 * crafter and its place rather than references, so the update looks both up again each time and
 * drops the order when either is gone. Time gathers in the source's counter and is taken off the
 * front order in steps of at least one second.
 */
#include "game/entities/player/crafting/crafting_queue_source_extensions.h"

#include "game/data/items/item_craft.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/crafting/crafting_queue_item.h"
#include "game/entities/player/crafting/player_character_crafting_component.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/server_handlers.h"

#include "engine/base/time.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/scene/transform.h"

#include <glm/geometric.hpp>

namespace Korvane::CraftingQueueSourceExtensions {

namespace crafting_queue_source_extensions {

/// The queue an operation acts on: the source itself when it is the crafter's own or public, else the crafter's
/// personal queue (none when the crafter has no crafting component).
ICraftingQueueSource* QueueFor(ICraftingQueueSource& source, BasePlayerCharacterEntity& crafter)
{
    if (source.ObjectId() == crafter.GetObjectId() || source.PublicQueue())
        return &source;
    return crafter.Crafting ? crafter.Crafting.Get() : nullptr;
}

Engine::Ref<ItemCraftFormula> FindFormula(int32_t dataId)
{
    const auto& formulas = GameInstance::ItemCraftFormulas();
    auto found = formulas.find(dataId);
    return found != formulas.end() ? found->second : Engine::Ref<ItemCraftFormula>();
}

// Reached through the network identity on the source's own object. Without an identity the result
// is null, and UpdateQueue then finds neither crafter nor place and drops the order.
Engine::Ref<Engine::NetworkManager> ManagerOf(const ICraftingQueueSource& source)
{
    Engine::Ref<Engine::NetworkIdentity> identity = source.SourceTransform().GetComponent<Engine::NetworkIdentity>();
    return identity ? identity->Manager() : Engine::Ref<Engine::NetworkManager>();
}

/// The order at `index` when the queue may change and it belongs to the crafter.
bool IsOwnOrder(ICraftingQueueSource& queue, BasePlayerCharacterEntity& crafter, int32_t index)
{
    // The sign is tested before the cast, since -1 would become a huge size_t, and the count is
    // tested before the element is read.
    return queue.CanCraft() && index >= 0 && static_cast<std::size_t>(index) < queue.QueueItems().Count() &&
           queue.QueueItems()[static_cast<std::size_t>(index)].crafterId == crafter.GetObjectId();
}

void SendGameMessage(const BasePlayerCharacterEntity& crafter, UITextKeys key)
{
    if (const Engine::Ref<IServerGameMessageHandlers>& messages = GameInstance::ServerGameMessageHandlers())
        messages->SendGameMessage(crafter.ConnectionId(), key);
}

}  // namespace crafting_queue_source_extensions

bool IsInCraftDistance(const ICraftingQueueSource& source, Engine::Vec3 crafterPosition)
{
    const float distance = source.CraftingDistance();
    return distance <= 0 || glm::distance(source.SourceTransform().Position(), crafterPosition) <= distance;
}

bool AppendCraftingQueueItem(ICraftingQueueSource& source, BasePlayerCharacterEntity& crafter, int32_t dataId,
                             int32_t amount, UITextKeys& key)
{
    return AppendCraftingQueueItem(source, source, crafter, dataId, amount, key);
}

bool AppendCraftingQueueItem(ICraftingQueueSource& craftingHandler, ICraftingQueueSource& craftingSourceEntity,
                             BasePlayerCharacterEntity& crafter, int32_t dataId, int32_t amount, UITextKeys& key)
{
    namespace detail = crafting_queue_source_extensions;
    // Cleared first, so that a refusal without a message of its own, such as a full queue, does
    // not leave the caller's old value in the key.
    key = UITextKeys::NONE;
    ICraftingQueueSource* queue = detail::QueueFor(craftingHandler, crafter);
    if (!queue || !queue->CanCraft())
        return false;
    Engine::Ref<ItemCraftFormula> formula = detail::FindFormula(dataId);
    // A formula is crafted only where it is offered: a workbench's formulas are not for a personal queue.
    if (!formula || !formula->SourceIds().contains(craftingSourceEntity.SourceId()))
        return false;
    if (!formula->ItemCraft().CanCraft(crafter, key))
        return false;
    // With a limit of 5, an order is accepted while the queue holds 4 and refused once it holds 5.
    // The count is widened to a signed type so that a negative limit also refuses instead of
    // wrapping to a large one.
    if (static_cast<int64_t>(queue->QueueItems().Count()) >= queue->MaxQueueSize())
        return false;
    CraftingQueueItem item;
    item.crafterId = crafter.GetObjectId();
    item.dataId = dataId;
    item.amount = amount;
    item.craftRemainsDuration = formula->CraftDuration();
    // The id of the place, not of the queue. An order from a private workbench waits in the
    // personal queue, yet UpdateQueue still measures the distance to that workbench.
    item.sourceObjectId = craftingSourceEntity.ObjectId();
    queue->QueueItems().Add(item);
    return true;
}

void ChangeCraftingQueueItem(ICraftingQueueSource& source, BasePlayerCharacterEntity& crafter, int32_t index,
                             int32_t amount)
{
    namespace detail = crafting_queue_source_extensions;
    ICraftingQueueSource* queue = detail::QueueFor(source, crafter);
    if (!queue || !detail::IsOwnOrder(*queue, crafter, index))
        return;
    const std::size_t at = static_cast<std::size_t>(index);
    if (amount < 1) {
        queue->QueueItems().RemoveAt(at);
        return;
    }
    // Only the amount is replaced. The copy carries over the remaining time, so changing the front
    // order does not restart the unit in progress.
    CraftingQueueItem item = queue->QueueItems()[at];
    item.amount = amount;
    queue->QueueItems().Set(at, item);
}

void CancelCraftingQueueItem(ICraftingQueueSource& source, BasePlayerCharacterEntity& crafter, int32_t index)
{
    namespace detail = crafting_queue_source_extensions;
    ICraftingQueueSource* queue = detail::QueueFor(source, crafter);
    if (!queue || !detail::IsOwnOrder(*queue, crafter, index))
        return;
    queue->QueueItems().RemoveAt(static_cast<std::size_t>(index));
}

void UpdateQueue(ICraftingQueueSource& source)
{
    namespace detail = crafting_queue_source_extensions;
    SyncListCraftingQueueItem& items = source.QueueItems();
    // A source that can no longer craft loses its whole queue, not just the front order; for a
    // personal queue this happens when the player's health reaches 0.
    if (!source.CanCraft()) {
        if (!items.Empty())
            items.Clear();
        return;
    }
    // An idle queue holds no time, so the next order does not begin with seconds gathered earlier.
    if (items.Empty()) {
        source.SetTimeCounter(0);
        return;
    }
    CraftingQueueItem item = items[0];
    Engine::Ref<ItemCraftFormula> formula = detail::FindFormula(item.dataId);
    Engine::Ref<Engine::NetworkManager> manager = detail::ManagerOf(source);
    Engine::Ref<Engine::NetworkIdentity> crafterIdentity = manager ? manager->FindSpawned(item.crafterId) : nullptr;
    Engine::Ref<Engine::NetworkIdentity> placeIdentity = manager ? manager->FindSpawned(item.sourceObjectId) : nullptr;
    Engine::Ref<BasePlayerCharacterEntity> crafter =
        crafterIdentity ? crafterIdentity->GetComponent<BasePlayerCharacterEntity>() : nullptr;
    Engine::Ref<ICraftingQueueSource> place =
        placeIdentity ? placeIdentity->GetComponent<ICraftingQueueSource>() : nullptr;
    // Range is judged by the place's crafting distance, not the queue's. An order whose crafter
    // has walked too far away is dropped without a message, and the next one gets its turn on a
    // later call.
    if (!formula || !crafter || !place || !IsInCraftDistance(*place, crafter->GetTransform().Position())) {
        items.RemoveAt(0);
        return;
    }
    UITextKeys key = UITextKeys::NONE;
    // Checked again on each update, because what held when the order was added may have changed
    // since. Here the crafter is told the reason.
    if (!formula->ItemCraft().CanCraft(*crafter, key)) {
        source.SetTimeCounter(0);
        items.RemoveAt(0);
        detail::SendGameMessage(*crafter, key);
        return;
    }
    source.SetTimeCounter(source.TimeCounter() + Engine::Time::UnscaledDeltaTime());
    if (source.TimeCounter() < 1)
        return;
    // The whole counter is taken off, not a flat second. With frames of 0.4 s it reaches 1.2 on
    // the third, so a 3 s unit goes to 1.8, 0.6 and then -0.6, and is crafted after 3.6 s. The
    // overshoot is not passed on to the next unit.
    item.craftRemainsDuration -= source.TimeCounter();
    source.SetTimeCounter(0);
    if (item.craftRemainsDuration <= 0) {
        formula->ItemCraft().CraftItem(*crafter);
        // The amount still includes the unit just made: at 1 the order is finished, while 3
        // becomes 2 and starts over with the full duration.
        if (item.amount < 2) {
            // The order is done and gone: nothing is written back over the next one.
            items.RemoveAt(0);
            return;
        }
        item.craftRemainsDuration = formula->CraftDuration();
        --item.amount;
    }
    items.Set(0, item);
}

}  // namespace Korvane::CraftingQueueSourceExtensions
