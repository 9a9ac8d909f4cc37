/*
 * Backs a player's own crafting queue. The constructor sets how the list is synchronised, and on
 * the server each entity update passes the component to UpdateQueue, which keeps its progress in
 * the time counter stored here.
 */
#include "game/entities/player/crafting/player_character_crafting_component.h"

#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/crafting/crafting_queue_source_extensions.h"

#include "engine/base/describe.h"
#include "engine/scene/transform.h"

namespace Korvane {

PlayerCharacterCraftingComponent::PlayerCharacterCraftingComponent()
{
    queueItems.settings.deliveryMethod = Engine::DeliveryMethod::ReliableOrdered;
    queueItems.settings.syncMode = Engine::SyncMode::ServerToOwnerClient;
}

bool PlayerCharacterCraftingComponent::CanCraft() const
{
    // The interface makes this method const, so the cast is needed to call Entity(). Without a
    // player the answer is false, which makes UpdateQueue empty the queue.
    Engine::Ref<BasePlayerCharacterEntity> player = const_cast<PlayerCharacterCraftingComponent*>(this)->Entity();
    return player && player->CurrentHp() > 0;
}

uint32_t PlayerCharacterCraftingComponent::ObjectId() const
{
    return GetObjectId();
}

Engine::Transform& PlayerCharacterCraftingComponent::SourceTransform() const
{
    return GetTransform();
}

void PlayerCharacterCraftingComponent::EntityUpdate()
{
    if (IsServer())
        CraftingQueueSourceExtensions::UpdateQueue(*this);
}

void PlayerCharacterCraftingComponent::Clean()
{
    BaseNetworkedGameEntityComponent::Clean();
    _timeCounter = 0;
}

DESCRIBE(PlayerCharacterCraftingComponent, Engine::NetworkBehaviour, FIELDS(maxQueueSize));

}  // namespace Korvane
