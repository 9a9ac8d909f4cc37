#include "game/entities/base_game_entity.h"
#include "game/entities/entity_state_messages.h"

#include "engine/base/binary.h"
#include "engine/net/net_messages.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/scene/transform_fetch.h"
#include "game/network/base_game_network_manager.h"

namespace Korvane {

Engine::BinaryWriter& BaseGameEntity::StatePayloadWriter()
{
    static Engine::BinaryWriter writer;
    return writer;
}

void BaseGameEntity::SendServerState(int64_t writeTimestamp)
{
    SendState(writeTimestamp, false, _movement);
}

void BaseGameEntity::PrefetchForStateSend(int stage) const noexcept
{
    switch (stage) {
        case -1:
            // The entity's own memory: the next stage reads the handles, which sit apart from what the walk's test
            // of it touched (a handle may straddle two cache lines).
            PrefetchKeptIdentityHandle();
            __builtin_prefetch(&_movement);
            __builtin_prefetch(reinterpret_cast<const char*>(&_movement) + sizeof(_movement) - 1);
            break;
        case 0:
            PrefetchKeptIdentity();
            _movement.Prefetch();
            // The state is the object's place and yaw, which a frame through every entity has left cold. An entity
            // made outside a scene object has no pose to fetch.
            try {
                Engine::PrefetchPose(GetTransform());
            } catch (const Engine::DeadReference&) {}
            break;
        case 1:
            if (const Engine::NetworkIdentity* identity = KeptIdentityIfAny())
                identity->PrefetchState();
            break;
        default:
            if (const Engine::NetworkIdentity* identity = KeptIdentityIfAny())
                identity->PrefetchSubscribers();
            break;
    }
}

void BaseGameEntity::SendClientState(int64_t writeTimestamp)
{
    SendState(writeTimestamp, true, _movement);
}

void BaseGameEntity::SendState(int64_t writeTimestamp, bool toServer,
                               const Engine::Ref<IEntityMovementComponent>& movement)
{
    if (!movement || !movement->IsEnabled())
        return;
    Engine::BinaryWriter& payload = StatePayloadWriter();
    payload.Reset();
    bool shouldSendReliably = false;
    const bool hasState = toServer ? movement->WriteClientState(writeTimestamp, payload, shouldSendReliably)
                                   : movement->WriteServerState(writeTimestamp, payload, shouldSendReliably);
    if (!hasState)
        return;
    // Every entity sends each frame: its identity and manager are read in place, once.
    Engine::NetworkIdentity* identity = IdentityIfAny();
    Engine::NetworkManager* manager = identity ? identity->ManagerIfAny() : nullptr;
    if (!manager)
        return;
    const Engine::ObjectId objectId = identity->GetObjectId();
    const Engine::DeliveryMethod delivery =
        shouldSendReliably ? Engine::DeliveryMethod::ReliableOrdered : Engine::DeliveryMethod::Sequenced;
    // One reference captured: the writer fits inside the function object, so a send allocates nothing for it.
    const struct {
        Engine::ObjectId objectId;
        int64_t writeTimestamp;
        const Engine::BinaryWriter& payload;
    } state{objectId, writeTimestamp, payload};
    auto write = [&state](Engine::BinaryWriter& writer) {
        writer.PutPackedUInt(state.objectId);
        writer.PutPackedLong(state.writeTimestamp);
        writer.PutRaw(state.payload.Data());
    };
    if (toServer)
        manager->ClientSendMessage(EntityStateMessages::MessageId, STATE_DATA_CHANNEL, delivery, write);
    else
        manager->ServerSendMessageToSubscribers(*identity, EntityStateMessages::MessageId, STATE_DATA_CHANNEL, delivery,
                                                write);
}

void BaseGameEntity::ReadServerStateAtClient(int64_t peerTimestamp, Engine::BinaryReader& reader)
{
    if (Engine::Ref<IEntityMovementComponent> movement = _movement)
        movement->ReadServerStateAtClient(peerTimestamp, reader);
}

void BaseGameEntity::ReadClientStateAtServer(int64_t peerTimestamp, Engine::BinaryReader& reader)
{
    if (Engine::Ref<IEntityMovementComponent> movement = _movement)
        movement->ReadClientStateAtServer(peerTimestamp, reader);
}

namespace EntityStateMessages {

namespace entity_state_messages {

Engine::Ref<BaseGameEntity> FindEntity(Engine::NetworkManager& manager, Engine::ObjectId objectId)
{
    Engine::Ref<Engine::NetworkIdentity> identity = manager.FindSpawned(objectId);
    return identity ? identity->GetComponent<BaseGameEntity>() : Engine::Ref<BaseGameEntity>();
}

}  // namespace entity_state_messages

void ReadAtClient(Engine::NetworkManager& manager, Engine::MessageContext& context)
{
    const Engine::ObjectId objectId = context.reader.GetPackedUInt();
    const int64_t timestamp = context.reader.GetPackedLong();
    if (Engine::Ref<BaseGameEntity> entity = entity_state_messages::FindEntity(manager, objectId))
        entity->ReadServerStateAtClient(timestamp, context.reader);
}

namespace entity_state_messages {

template <class FindEntityOf>
void ReadAtServer(Engine::NetworkManager& manager, Engine::MessageContext& context, const FindEntityOf& entityOf)
{
    const Engine::ObjectId objectId = context.reader.GetPackedUInt();
    const int64_t timestamp = context.reader.GetPackedLong();
    // Only the owner's state is taken; its entity is looked for once that is known.
    const Engine::Ref<Engine::NetworkIdentity> identity = manager.FindSpawned(objectId);
    if (!identity || identity->OwnerConnectionId() != context.connectionId)
        return;
    if (Engine::Ref<BaseGameEntity> entity = entityOf(*identity))
        entity->ReadClientStateAtServer(timestamp, context.reader);
}

}  // namespace entity_state_messages

void ReadAtServer(Engine::NetworkManager& manager, Engine::MessageContext& context)
{
    entity_state_messages::ReadAtServer(
        manager, context, [](Engine::NetworkIdentity& identity) { return identity.GetComponent<BaseGameEntity>(); });
}

void ReadAtServer(BaseGameNetworkManager& manager, Engine::MessageContext& context)
{
    // Every owner sends its state ten times a second: the manager's map of registered entities answers without a
    // search of the object's components.
    entity_state_messages::ReadAtServer(
        manager, context, [&manager](Engine::NetworkIdentity& identity) { return manager.EntityOf(identity); });
}

}  // namespace EntityStateMessages

}  // namespace Korvane
