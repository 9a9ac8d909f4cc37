/*
 * Carries element changes and behaviour calls between the server and its clients. A changed
 * element is queued once in a server or client list, and a later flush writes its value at that
 * moment, no sooner than its send interval allows; calls skip the queue and go out or run at once.
 * Messages name their goal by object id, behaviour index and element or call index, which the
 * receiving methods resolve through FindBehaviour before touching anything. `changeFrom` links the
 * two directions: it is set while an owner's value or call is taken in, so that what follows is
 * not echoed to that owner.
 */
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/net/network_manager_state.h"
#include "engine/net/sync_element.h"

#include <fmt/core.h>

namespace Engine {

namespace network_manager_sync {

// One limit shared by refused values and refused calls, built on first use.
LogRateLimit& RefusedLog()
{
    static LogRateLimit limit(10.0, 5);
    return limit;
}

}  // namespace network_manager_sync

// Queues an element for the next flush. The queued flag keeps it to one entry however often it is
// written: three writes between flushes lead to one send. An object that is not spawned queues
// nothing.
void NetworkManager::ElementChanged(SyncElement& element)
{
    auto& s = *_state;
    NetworkBehaviour& behaviour = element.Behaviour();
    Ref<NetworkIdentity> identity = behaviour.Identity();
    if (!identity || !identity->IsSpawned())
        return;
    bool atServer = identity->IsServer();
    auto& changes = atServer ? s.serverChanges : s.clientChanges;
    // Say connection 7 owns the object and its value was queued with `except` 7. If server code
    // then writes the element before the flush, `except` is reset and 7 is sent the result as
    // well. A further value from 7 leaves the entry as it is.
    if (element.IsQueued()) {
        // A value the server took from the owner goes back to the owner too once the server itself writes.
        if (atServer && s.changeFrom == NoConnection)
            for (auto& change : changes)
                if (change.behaviour.Get() == &behaviour && change.element == element.Index())
                    change.except = NoConnection;
        return;
    }
    element.SetQueued(true);
    changes.push_back({Ref<NetworkBehaviour>(behaviour), element.Index(), atServer ? s.changeFrom : NoConnection});
}

// Sends what is due and keeps the rest for a later flush. Entries whose behaviour is gone or no
// longer spawned are dropped here.
void NetworkManager::FlushServerChanges()
{
    auto& s = *_state;
    if (s.serverChanges.empty())
        return;
    double now = CurrentClock().MonotonicSeconds();
    std::vector<network_manager::Change> changes = std::move(s.flushingChanges);
    // The swap leaves an empty list in the state, so entries put back below, or queued while
    // sending, do not disturb the vector being walked.
    changes.swap(s.serverChanges);
    for (auto& change : changes) {
        if (!change.behaviour || !change.behaviour->IsSpawned())
            continue;
        SyncElement& element = change.behaviour->ElementAt(change.element);
        // With an interval of 0.1 s, last sent at 5.00 and now at 5.04, the element waits. It
        // stays flagged as queued, so later writes add no second entry, and its `except` travels
        // with it.
        if (now - element.LastSentSeconds() < element.settings.sendInterval) {
            s.serverChanges.push_back(change);  // waits out its interval; the latest value goes then
            continue;
        }
        SendChange(*change.behaviour, element, change.except);
    }
    changes.clear();
    s.flushingChanges = std::move(changes);
}

// Sends one object's pending changes at once, without regard to their send intervals. The entries
// leave the queue before the first send, so the next flush does not send them again.
void NetworkManager::FlushObject(NetworkIdentity& identity)
{
    auto& s = *_state;
    std::vector<network_manager::Change> mine;
    std::erase_if(s.serverChanges, [&](const network_manager::Change& change) {
        if (!change.behaviour || change.behaviour->Identity().Get() != &identity)
            return false;
        mine.push_back(change);
        return true;
    });
    for (auto& change : mine)
        SendChange(*change.behaviour, change.behaviour->ElementAt(change.element), change.except);
}

// Sends one change to the subscribers entitled to it. The connection it came from and the host's
// own client, which runs in this process, are passed over; an owner-only element goes to the owner
// alone, and only if it subscribes.
void NetworkManager::SendChange(NetworkBehaviour& behaviour, SyncElement& element, ConnectionId except)
{
    auto& s = *_state;
    Ref<NetworkIdentity> identity = behaviour.Identity();
    std::vector<ConnectionId> targets = std::move(s.changeTargets);
    targets.clear();
    for (ConnectionId id : identity->Subscribers()) {
        if (id == except || s.server->IsLocalConnection(id))
            continue;
        if (element.settings.syncMode == SyncMode::ServerToOwnerClient && id != identity->OwnerConnectionId())
            continue;
        targets.push_back(id);
    }
    // The writer's captures fit inside the function object, so a send allocates nothing for it.
    if (!targets.empty())
        s.server->SendMessageToList(targets,
                                    element.IsList() ? ObjectMessages::ListOperations : ObjectMessages::FieldValue,
                                    element.settings.channel, element.settings.deliveryMethod,
                                    [&element, objectId = identity->GetObjectId(),
                                     behaviourIndex = behaviour.BehaviourIndex()](BinaryWriter& w) {
                                        w.PutPackedUInt(objectId);
                                        w.PutByte(behaviourIndex);
                                        w.PutByte(element.Index());
                                        element.WriteChange(w);
                                    });
    // Done even when there was no target, so that the element can be queued again. Clearing has to
    // follow the send, whose writer reads the change from the element.
    s.changeTargets = std::move(targets);
    element.ClearChange();
    element.SetQueued(false);
    element.SetLastSentSeconds(CurrentClock().MonotonicSeconds());
}

// The client's counterpart of FlushServerChanges, borrowing the same buffer. Without a client end
// the queue is left untouched.
void NetworkManager::FlushClientChanges()
{
    auto& s = *_state;
    if (s.clientChanges.empty() || !s.client)
        return;
    std::vector<network_manager::Change> changes = std::move(s.flushingChanges);
    changes.swap(s.clientChanges);
    double now = CurrentClock().MonotonicSeconds();
    for (auto& change : changes) {
        if (!change.behaviour || !change.behaviour->IsSpawned())
            continue;
        SyncElement& element = change.behaviour->ElementAt(change.element);
        if (now - element.LastSentSeconds() < element.settings.sendInterval) {
            s.clientChanges.push_back(change);
            continue;
        }
        Ref<NetworkIdentity> identity = change.behaviour->Identity();
        // Ownership is checked at send time, since it may have changed after queuing. A change on
        // an object this client does not own is not sent, yet is still cleared below.
        if (identity->IsOwnerClient())
            s.client->SendMessage(ObjectMessages::FieldValue, element.settings.channel, element.settings.deliveryMethod,
                                  [&](BinaryWriter& w) {
                                      w.PutPackedUInt(identity->GetObjectId());
                                      w.PutByte(change.behaviour->BehaviourIndex());
                                      w.PutByte(element.Index());
                                      element.WriteChange(w);
                                  });
        element.ClearChange();
        element.SetQueued(false);
        element.SetLastSentSeconds(now);
    }
    changes.clear();
    s.flushingChanges = std::move(changes);
}

// Gives an empty reference for an object that is not spawned here or an index out of range: with 3
// behaviours, index 3 is refused. Callers rely on this because both values come straight off the
// wire.
Ref<NetworkBehaviour> NetworkManager::FindBehaviour(ObjectId objectId, std::uint8_t behaviourIndex) const
{
    Ref<NetworkIdentity> identity = FindSpawned(objectId);
    if (!identity || behaviourIndex >= identity->Behaviours().size())
        return {};
    return identity->Behaviours()[behaviourIndex];
}

// Takes in a value from an owner. An unknown object or element is ignored silently, whereas a
// sender that does not own the object, or an element clients may not write, is logged.
void NetworkManager::ReceiveFieldAtServer(MessageContext& context)
{
    auto& s = *_state;
    ObjectId objectId = context.reader.GetPackedUInt();
    std::uint8_t behaviourIndex = context.reader.GetByte();
    std::uint8_t elementIndex = context.reader.GetByte();
    Ref<NetworkBehaviour> behaviour = FindBehaviour(objectId, behaviourIndex);
    if (!behaviour || elementIndex >= behaviour->ElementCount())
        return;
    SyncElement& element = behaviour->ElementAt(elementIndex);
    if (behaviour->Identity()->OwnerConnectionId() != context.connectionId ||
        element.settings.syncMode != SyncMode::ClientMulticast || element.IsList()) {
        network_manager_sync::RefusedLog().Warning("net", "refused a value of object {} from {}: not its owner's",
                                                   objectId, context.connectionId);
        return;
    }
    // An ElementChanged that runs during the read picks this up as `except`. It must be reset on a
    // throw too, or later writes by the server itself would be withheld from this connection.
    s.changeFrom = context.connectionId;
    try {
        element.ReadChange(context.reader);
    } catch (...) {
        s.changeFrom = NoConnection;
        throw;
    }
    s.changeFrom = NoConnection;
}

// Runs a call here, sends it, or both, depending on its kind and on which side this is. False
// means it was not allowed, had nowhere to go or could not be sent.
bool NetworkManager::SendCall(NetworkBehaviour& behaviour, std::uint8_t index, CallKind kind, std::uint8_t channel,
                              DeliveryMethod delivery, ConnectionId target, const BinaryWriter& arguments)
{
    auto& s = *_state;
    Ref<NetworkIdentity> identity = behaviour.Identity();
    if (!identity || !identity->IsSpawned())
        return false;
    // Each local run reads the arguments through a fresh reader, so the same bytes can still be
    // sent afterwards.
    auto runHere = [&] {
        BinaryReader reader(arguments.Data());
        behaviour.ReceiveCall(index, ServerConnectionId, reader);
    };
    auto send = [&](ConnectionId to) {
        auto write = [&](BinaryWriter& w) {
            w.PutPackedUInt(identity->GetObjectId());
            w.PutByte(behaviour.BehaviourIndex());
            w.PutByte(index);
            w.PutRaw(arguments.Data());
        };
        if (to == ServerConnectionId)
            return s.client && s.client->SendMessage(ObjectMessages::Call, channel, delivery, write);
        return s.server->SendMessage(to, ObjectMessages::Call, channel, delivery, write);
    };
    if (identity->IsServer()) {
        switch (kind) {
            case CallKind::Command:
                runHere();
                return true;
            case CallKind::ToOwner: {
                // ServerConnectionId as `target` stands for "no explicit target" and falls back to
                // the owner. If that is the server too, there is no client to call.
                ConnectionId to = target != ServerConnectionId ? target : identity->OwnerConnectionId();
                if (to == ServerConnectionId)
                    return false;
                if (s.server->IsLocalConnection(to)) {
                    runHere();
                    return true;
                }
                return identity->IsSubscribedBy(to) && send(to);
            }
            case CallKind::Broadcast: {
                // Taken before the local run, so that nothing the call does can alter who is
                // skipped. With subscribers 1, 2 and 3 and origin 2, the message goes to 1 and 3;
                // the origin already ran the call before sending it.
                ConnectionId origin = s.changeFrom;
                runHere();
                std::vector<ConnectionId> targets;
                for (ConnectionId id : identity->Subscribers())
                    if (id != origin && !s.server->IsLocalConnection(id))
                        targets.push_back(id);
                if (!targets.empty())
                    s.server->SendMessageToList(targets, ObjectMessages::Call, channel, delivery, [&](BinaryWriter& w) {
                        w.PutPackedUInt(identity->GetObjectId());
                        w.PutByte(behaviour.BehaviourIndex());
                        w.PutByte(index);
                        w.PutRaw(arguments.Data());
                    });
                return true;
            }
        }
        return false;
    }
    // On a client only the owner may start a call, and never one addressed to an owner.
    if (!identity->IsOwnerClient() || kind == CallKind::ToOwner)
        return false;
    // The owner runs its broadcast without waiting for the server. The result reports the send
    // alone, so false can follow a call that did run here.
    if (kind == CallKind::Broadcast)
        runHere();
    return send(ServerConnectionId);
}

// Takes in a call from a client. Commands run here only, with the sender's connection as the
// caller; broadcasts are also passed on to the other subscribers.
void NetworkManager::ReceiveCallAtServer(MessageContext& context)
{
    auto& s = *_state;
    ObjectId objectId = context.reader.GetPackedUInt();
    std::uint8_t behaviourIndex = context.reader.GetByte();
    std::uint8_t callIndex = context.reader.GetByte();
    Ref<NetworkBehaviour> behaviour = FindBehaviour(objectId, behaviourIndex);
    if (!behaviour || callIndex >= behaviour->CallCount())
        return;
    CallKind kind = behaviour->CallKindAt(callIndex);
    if (kind == CallKind::ToOwner || behaviour->Identity()->OwnerConnectionId() != context.connectionId) {
        network_manager_sync::RefusedLog().Warning("net", "refused a call on object {} from {}: not its owner",
                                                   objectId, context.connectionId);
        return;
    }
    if (kind == CallKind::Command) {
        behaviour->ReceiveCall(callIndex, context.connectionId, context.reader);
        return;
    }
    // A broadcast the owner started: checked here by reading it once, then run and passed on.
    BinaryWriter arguments;
    // The remaining bytes are copied because the arguments are needed more than once.
    arguments.PutRaw(context.reader.RemainingData());
    // SendCall reads this as the origin of the broadcast, and elements changed meanwhile are
    // queued with this connection as `except`.
    s.changeFrom = context.connectionId;
    try {
        behaviour->StartCallFrom(callIndex, arguments);
    } catch (...) {
        s.changeFrom = NoConnection;
        throw;
    }
    s.changeFrom = NoConnection;
}

// Reads the header SendChange writes, the same for field values and list operations. No owner
// check is made, since the sender is the server. A change for an object not spawned here is
// dropped.
void NetworkManager::ReceiveChangeAtClient(BinaryReader& reader)
{
    ObjectId objectId = reader.GetPackedUInt();
    std::uint8_t behaviourIndex = reader.GetByte();
    std::uint8_t elementIndex = reader.GetByte();
    Ref<NetworkBehaviour> behaviour = FindBehaviour(objectId, behaviourIndex);
    if (!behaviour || elementIndex >= behaviour->ElementCount())
        return;
    behaviour->ElementAt(elementIndex).ReadChange(reader);
}

void NetworkManager::ReceiveCallAtClient(BinaryReader& reader)
{
    ObjectId objectId = reader.GetPackedUInt();
    std::uint8_t behaviourIndex = reader.GetByte();
    std::uint8_t callIndex = reader.GetByte();
    Ref<NetworkBehaviour> behaviour = FindBehaviour(objectId, behaviourIndex);
    if (!behaviour || callIndex >= behaviour->CallCount())
        return;
    // The caller is given as the server, even for a broadcast that another client started.
    behaviour->ReceiveCall(callIndex, ServerConnectionId, reader);
}

}  // namespace Engine
