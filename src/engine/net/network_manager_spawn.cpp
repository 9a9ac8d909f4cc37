/*
 * Carries a networked object through its life: template, instance, spawn, change of owner and
 * destroy, on both the server and the client. The server's Spawn gives an instance an id, runs its
 * set-up callbacks and subscribes observers, whose spawn message WriteSpawn fills and ReceiveSpawn
 * unpacks in the same order. Destroys run at once or wait in a heap that RunDelayedDestroys
 * empties as times fall due. Both ends keep live objects in the spawned map, and callbacks may
 * spawn or destroy more while a step is running, so several steps work on copies or check again
 * afterwards.
 */
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/net/network_manager_state.h"
#include "engine/net/sync_element.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/transform.h"

#include <algorithm>

namespace Engine {

namespace network_manager_spawn {

// The heap's order: the earliest time on top.
bool LaterFirst(const network_manager::DelayedDestroy& a, const network_manager::DelayedDestroy& b)
{
    // The standard heap functions keep the greatest element at the front, so the comparison is
    // turned round: times 12, 5 and 9 leave 5 in front.
    return a.atSeconds > b.atSeconds;
}

}  // namespace network_manager_spawn

std::int32_t NetworkManager::HashOf(const SceneObject& templateObject)
{
    Ref<NetworkIdentity> identity = templateObject.GetComponent<NetworkIdentity>();
    return identity ? identity->hashAssetId : 0;
}

void NetworkManager::RegisterSpawnable(SceneObject& templateObject)
{
    Ref<NetworkIdentity> identity = templateObject.GetComponent<NetworkIdentity>();
    if (!identity) {
        Log::Error("net", "{} cannot be spawned: it has no NetworkIdentity", templateObject.DebugName());
        return;
    }
    // A hash that is already set wins; the asset id is hashed only when there is none.
    if (identity->hashAssetId == 0 && !identity->assetId.empty())
        identity->hashAssetId = NetworkIdentity::HashOfAssetId(identity->assetId);
    // A later template with the same hash replaces the earlier one, so registering the same
    // template again changes nothing.
    _state->templates.insert_or_assign(identity->hashAssetId, Ref<SceneObject>(templateObject));
}

Task<> NetworkManager::InitializeAssets()
{
    for (auto& spawnable : spawnablePrefabs)
        if (spawnable)
            RegisterSpawnable(*spawnable);
    if (playerPrefab)
        RegisterSpawnable(*playerPrefab);
    co_return;
}

void NetworkManager::CreatePools()
{
    auto& s = *_state;
    if (!objectPooling)
        return;
    for (auto& [hash, templateObject] : s.templates) {
        Ref<NetworkIdentity> model = templateObject ? templateObject->GetComponent<NetworkIdentity>() : nullptr;
        if (!model)
            continue;
        auto& pool = s.pools[hash];
        // Instances that went with an earlier scene leave empty references behind. They must go
        // before the count: with a poolSize of 5 and two of five dead, three remain and two are
        // made.
        std::erase_if(pool, [](const Ref<NetworkIdentity>& idle) { return !idle; });
        // The size is cast to int so that the comparison is signed; a poolSize of zero or less
        // then makes no instances.
        while (static_cast<int>(pool.size()) < model->poolSize) {
            SceneObject& copy = Instantiate(*templateObject);
            copy.SetActive(false);
            pool.push_back(copy.GetComponent<NetworkIdentity>());
        }
    }
}

std::size_t NetworkManager::PooledCount(std::int32_t hashAssetId) const
{
    auto found = _state->pools.find(hashAssetId);
    if (found == _state->pools.end())
        return 0;
    // Dead references can stay in the pool until CreatePools or a take removes them, so the live
    // ones are counted instead of using the size.
    return static_cast<std::size_t>(
        std::count_if(found->second.begin(), found->second.end(), [](const auto& idle) { return bool(idle); }));
}

Ref<NetworkIdentity> NetworkManager::InstantiateSpawnable(std::int32_t hashAssetId, glm::vec3 position,
                                                          glm::quat rotation)
{
    auto found = _state->templates.find(hashAssetId);
    if (found == _state->templates.end() || !found->second)
        return {};
    Ref<NetworkIdentity> identity;
    auto pool = _state->pools.find(hashAssetId);
    if (objectPooling && pool != _state->pools.end()) {
        auto& idle = pool.value();
        // Takes from the back and drops dead references on the way. When the pool runs out,
        // identity stays empty and a new copy is made below.
        while (!identity && !idle.empty()) {
            identity = idle.back();
            idle.pop_back();
        }
    }
    if (identity) {
        // The pose is set while the instance is still inactive, so it does not become active at
        // its old place.
        identity->GetTransform().SetPositionAndRotation(position, rotation);
        identity->Owner().SetActive(true);
    } else {
        SceneObject& copy = Instantiate(*found->second, position, rotation);
        identity = copy.GetComponent<NetworkIdentity>();
    }
    if (identity)
        identity->onInstanceTaken.Invoke();
    onInstanceTaken.Invoke(identity);
    return identity;
}

void NetworkManager::Discard(NetworkIdentity& identity)
{
    // A spawned object is left alone here; it has to end through NetworkDestroy so that observers
    // are told.
    if (!identity.IsSpawned())
        Destroy(identity.Owner());
}

bool NetworkManager::Spawn(NetworkIdentity& identity, ObjectId objectId, ConnectionId owner)
{
    auto& s = *_state;
    if (!s.server || identity.IsSpawned())
        return false;
    // A scene object uses the id stored in the scene, which ReceiveSpawn matches against
    // sceneObjectId to find the client's own copy.
    if (identity.isSceneObject && objectId == 0)
        objectId = identity.sceneObjectId;
    if (objectId == 0) {
        // Skips ids in use, and 0, which stands for "take a new one". With the counter at 4 and
        // objects 4 and 5 spawned, the object gets 6 and the counter moves to 7.
        while (s.spawned.contains(s.nextObjectId) || s.nextObjectId == 0)
            ++s.nextObjectId;
        objectId = s.nextObjectId++;
    } else if (s.spawned.contains(objectId)) {
        Log::Error("net", "{} cannot be spawned as {}: that id is taken", identity.DebugName(), objectId);
        return false;
    }
    // An owner that is not connected falls back to the server, whereas ChangeOwner refuses one.
    if (owner != ServerConnectionId && !s.server->HasConnection(owner))
        owner = ServerConnectionId;
    if (!identity.Owner().ActiveSelf())
        identity.Owner().SetActive(true);  // a scene object spawned again after a destroy hid it
    identity.GatherBehaviours();
    ConnectionId local = LocalClientConnectionId();
    bool hostClient = local != ServerConnectionId;
    // State and map entry are set before the callbacks run, so that those can already look the
    // object up and see which end they are on.
    identity.SetSpawned(*this, objectId, owner, true, hostClient, hostClient && owner == local);
    s.spawned.insert_or_assign(objectId, Ref<NetworkIdentity>(identity));
    if (owner != ServerConnectionId)
        s.ownedIds[owner].push_back(objectId);
    for (auto& behaviour : identity.Behaviours())
        if (behaviour)
            behaviour->OnSetup();
    // Initial values are raised in a second pass, after OnSetup has run on all the behaviours, so
    // a handler added by one behaviour's set-up can hear another's element.
    for (auto& behaviour : identity.Behaviours())
        if (behaviour)
            for (std::size_t i = 0; i < behaviour->ElementCount(); ++i)
                behaviour->ElementAt(i).RaiseInitial();
    for (auto& behaviour : identity.Behaviours())
        if (behaviour)
            behaviour->OnSetOwnerClient(identity.IsOwnerClient());
    identity.onSetOwnerClient.Invoke(identity.IsOwnerClient());
    if (!identity.IsSpawned())
        return true;  // a set-up callback took it away again
    onObjectSpawned.Invoke(Ref<NetworkIdentity>(identity));
    if (!identity.IsSpawned())
        return true;
    // The owner comes first and does not depend on the interest manager. An owner that is not
    // ready yet gets the object at a later refresh, since WantedBy includes what it owns.
    if (owner != ServerConnectionId && IsReady(owner))
        Subscribe(owner, identity);
    // With an interest manager, other connections wait for SetSubscriptions. The ids walked here
    // are already keys of observedBy, so the insert in Subscribe does not add entries to the map
    // during the walk.
    if (!s.interest)
        for (auto& [id, observed] : s.observedBy)
            if (id != owner)
                Subscribe(id, identity);
    return true;
}

void NetworkManager::NetworkDestroy(NetworkIdentity& identity, float delaySeconds)
{
    if (!_state->server || !identity.IsSpawned() || delaySeconds < 0)
        return;
    if (delaySeconds > 0) {
        double at = CurrentClock().MonotonicSeconds() + delaySeconds;
        double pending = identity.DestroyAtSeconds();
        // A negative pending time means no timer is set. A shorter time adds a second entry and
        // leaves the first in the heap: a delay of 10 at time 100 gives 110, then a delay of 3 at
        // 102 gives 105. A delay of 20 at 102 would give 122 and be ignored.
        if (pending < 0 || at < pending) {
            identity.SetDestroyAtSeconds(at);
            auto& delayed = _state->delayedDestroys;
            delayed.push_back({at, identity.GetObjectId(), Ref<NetworkIdentity>(identity)});
            std::push_heap(delayed.begin(), delayed.end(), network_manager_spawn::LaterFirst);
        }
        return;
    }
    // Taken first: an object that is not of the scene loses its id as it is unspawned.
    const ObjectId objectId = identity.GetObjectId();
    // The map entry is erased after this call, so the object's destroy callbacks can still find it
    // by id.
    UnspawnAtServer(identity, DestroyReason::RequestedToDestroy, false);
    _state->spawned.erase(objectId);
}

void NetworkManager::RunDelayedDestroys()
{
    auto& s = *_state;
    auto& delayed = s.delayedDestroys;
    const double now = CurrentClock().MonotonicSeconds();
    // The due ones go in the order of the spawned objects, as a walk of them all would find them.
    std::vector<std::pair<std::size_t, Ref<NetworkIdentity>>> due;
    // Entries are gathered before anything is destroyed. Destroying erases from the ordered map
    // and shifts the positions stored in due, and callbacks may add new timers to the heap.
    while (!delayed.empty() && delayed.front().atSeconds <= now) {
        std::pop_heap(delayed.begin(), delayed.end(), network_manager_spawn::LaterFirst);
        network_manager::DelayedDestroy entry = std::move(delayed.back());
        delayed.pop_back();
        // Every time an object is given has its entry, so one whose time is no longer due here (unspawned since,
        // or spawned again) has been dealt with or has another entry.
        auto found = s.spawned.find(entry.objectId);
        // The id alone is not enough, because it may by now belong to another object; the
        // reference has to match too.
        if (found == s.spawned.end() || !entry.identity || found->second != entry.identity)
            continue;
        const NetworkIdentity& identity = *entry.identity;
        if (!identity.IsSpawned() || identity.DestroyAtSeconds() < 0 || identity.DestroyAtSeconds() > now)
            continue;
        // The difference of iterators is the object's position in spawn order. The reference is
        // moved out last, after the checks that read through it.
        due.emplace_back(static_cast<std::size_t>(found - s.spawned.begin()), std::move(entry.identity));
    }
    if (due.empty())
        return;
    std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // An object with entries for 105 and 110 passes the checks twice when this first runs at 112.
    // Both carry the same position, so sorting brings them together and one is kept.
    due.erase(std::unique(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
              due.end());
    // A callback of one destroy may already have ended a later object in the list; NetworkDestroy
    // then finds it unspawned and returns.
    for (auto& [index, identity] : due)
        if (identity)
            NetworkDestroy(*identity);
}

// Leaves the entry in the spawned map to the caller. With keepObject the scene object is neither
// hidden nor destroyed, just no longer networked.
void NetworkManager::UnspawnAtServer(NetworkIdentity& identity, DestroyReason reason, bool keepObject)
{
    // A copy, because Unsubscribe removes connections from the identity's own collection during
    // the loop.
    auto subscribers = identity.Subscribers();
    for (ConnectionId id : subscribers)
        Unsubscribe(id, identity, reason);
    // Needs the id, so it comes before SetUnspawned. Other objects' lists may still name this id;
    // WantedBy skips ids that are not spawned.
    _state->interestOf.erase(identity.GetObjectId());
    for (auto& behaviour : identity.Behaviours())
        if (behaviour)
            behaviour->OnNetworkDestroy(reason);
    identity.onNetworkDestroy.Invoke(reason);
    bool sceneObject = identity.isSceneObject;
    identity.SetUnspawned();
    if (keepObject)
        return;
    // A scene object is hidden, not destroyed, so that Spawn can bring it back.
    if (sceneObject)
        identity.Owner().SetActive(false);
    else
        Destroy(identity.Owner());
}

bool NetworkManager::ChangeOwner(NetworkIdentity& identity, ConnectionId owner)
{
    auto& s = *_state;
    if (!s.server || !identity.IsSpawned())
        return false;
    if (owner != ServerConnectionId && !s.server->HasConnection(owner))
        return false;
    ConnectionId previous = identity.OwnerConnectionId();
    // Giving an object to its present owner succeeds without messages or callbacks.
    if (previous == owner)
        return true;
    ConnectionId local = LocalClientConnectionId();
    bool wasLocalOwner = identity.IsOwnerClient();
    identity.SetOwner(owner, local != ServerConnectionId && owner == local);
    // The previous owner's list keeps the id until WantedBy next tidies it.
    if (owner != ServerConnectionId)
        s.ownedIds[owner].push_back(identity.GetObjectId());
    // Both sides of the change are told, provided they are remote and already have the object: the
    // old owner reads false, the new one true.
    for (ConnectionId changed : {previous, owner}) {
        if (changed == ServerConnectionId || !identity.IsSubscribedBy(changed) || s.server->IsLocalConnection(changed))
            continue;
        s.server->SendMessage(changed, ObjectMessages::OwnerChanged, 0, DeliveryMethod::ReliableOrdered,
                              [&](BinaryWriter& w) {
                                  w.PutPackedUInt(identity.GetObjectId());
                                  w.PutBool(changed == owner);
                              });
    }
    // A new owner that did not observe the object gets a full spawn message instead. SetOwner has
    // already run, so WriteSpawn marks it as the owner's.
    if (owner != ServerConnectionId && IsReady(owner))
        Subscribe(owner, identity);
    // On a host the callbacks run when the local client gains or loses the object. Without a local
    // client they run at each change of owner: from connection 2 to 3, a server without one
    // reports false, and a host whose client is 1 reports nothing.
    if (wasLocalOwner != identity.IsOwnerClient() || local == ServerConnectionId) {
        for (auto& behaviour : identity.Behaviours())
            if (behaviour)
                behaviour->OnSetOwnerClient(identity.IsOwnerClient());
        identity.onSetOwnerClient.Invoke(identity.IsOwnerClient());
    }
    return true;
}

Ref<NetworkIdentity> NetworkManager::FindSpawned(ObjectId objectId) const
{
    auto found = _state->spawned.find(objectId);
    return found == _state->spawned.end() ? Ref<NetworkIdentity>() : found->second;
}

std::vector<Ref<NetworkIdentity>> NetworkManager::SpawnedObjects() const
{
    std::vector<Ref<NetworkIdentity>> objects;
    for (auto& [id, identity] : _state->spawned)
        if (identity)
            objects.push_back(identity);
    return objects;
}

std::vector<Ref<NetworkIdentity>> NetworkManager::OwnedObjects(ConnectionId owner) const
{
    std::vector<Ref<NetworkIdentity>> owned;
    for (auto& [id, identity] : _state->spawned) {
        if (!identity)
            continue;
        // A client does not know connection ids of owners, so there the argument is ignored and
        // the owner flag decides. A host counts as a server.
        bool mine = IsServer() ? identity->OwnerConnectionId() == owner : identity->IsOwnerClient();
        if (mine)
            owned.push_back(identity);
    }
    return owned;
}

void NetworkManager::SpawnSceneObjects()
{
    // Objects that are already spawned are passed over, so a second run adds just those still
    // missing.
    for (auto& identity : FindObjectsOfType<NetworkIdentity>(true))
        if (identity && identity->isSceneObject && !identity->Owner().IsTemplate() && !identity->IsSpawned())
            Spawn(*identity, identity->sceneObjectId);
}

// Marks again what was spawned before the host's client started or stopped, keeping ids and
// owners; set-up is not repeated. Objects spawned later get the same marks in Spawn.
void NetworkManager::MarkHostClient(bool running)
{
    ConnectionId local = running ? LocalClientConnectionId() : ServerConnectionId;
    for (auto& identity : SpawnedObjects()) {
        // The last test matters when there is no local connection: local then equals the server's
        // id, and server-owned objects would otherwise count as the client's.
        bool owner = running && identity->OwnerConnectionId() == local && local != ServerConnectionId;
        identity->SetSpawned(*this, identity->GetObjectId(), identity->OwnerConnectionId(), true, running, owner);
        if (owner) {
            for (auto& behaviour : identity->Behaviours())
                if (behaviour)
                    behaviour->OnSetOwnerClient(true);
            identity->onSetOwnerClient.Invoke(true);
        }
    }
}

// The order and types written here are a contract with ReceiveSpawn; a change to one needs the
// same change in the other. Behaviour and element counts take one byte each, so neither may exceed
// 255.
void NetworkManager::WriteSpawn(BinaryWriter& writer, NetworkIdentity& identity, ConnectionId to)
{
    bool toOwner = identity.OwnerConnectionId() == to;
    Transform& transform = identity.GetTransform();
    writer.PutPackedUInt(identity.GetObjectId());
    writer.PutInt(identity.hashAssetId);
    writer.PutBool(identity.isSceneObject);
    writer.PutBool(toOwner);
    WriteNetValue(writer, transform.Position());
    WriteNetValue(writer, transform.Rotation());
    writer.PutByte(static_cast<std::uint8_t>(identity.Behaviours().size()));
    for (auto& behaviour : identity.Behaviours()) {
        writer.PutByte(static_cast<std::uint8_t>(behaviour->ElementCount()));
        for (std::size_t i = 0; i < behaviour->ElementCount(); ++i) {
            SyncElement& element = behaviour->ElementAt(i);
            // An element meant for the owner alone sends just a false flag to others. If
            // connection 2 owns the object, connection 3 reads false and skips the state, which
            // keeps its reader in step.
            bool carried = element.settings.syncMode != SyncMode::ServerToOwnerClient || toOwner;
            writer.PutBool(carried);
            if (carried)
                element.WriteState(writer);
        }
    }
}

void NetworkManager::ReceiveSpawn(BinaryReader& reader)
{
    auto& s = *_state;
    ObjectId objectId = reader.GetPackedUInt();
    std::int32_t hash = reader.GetInt();
    bool sceneObject = reader.GetBool();
    bool isOwner = reader.GetBool();
    glm::vec3 position{};
    glm::quat rotation{};
    ReadNetValue(reader, position);
    ReadNetValue(reader, rotation);
    // A spawn for an id that is already here replaces the old object, so two objects never share
    // an entry.
    if (Ref<NetworkIdentity> old = FindSpawned(objectId))
        TakeAwayAtClient(*old, DestroyReason::RequestedToDestroy);
    Ref<NetworkIdentity> identity;
    if (sceneObject) {
        for (auto& candidate : FindObjectsOfType<NetworkIdentity>(true))
            if (candidate && candidate->isSceneObject && candidate->sceneObjectId == objectId &&
                !candidate->Owner().IsTemplate() && !candidate->IsSpawned())
                identity = candidate;
        if (identity) {
            identity->Owner().SetActive(true);
            identity->GetTransform().SetPositionAndRotation(position, rotation);
        }
    } else {
        identity = InstantiateSpawnable(hash, position, rotation);
    }
    if (!identity) {
        Log::Warning("net", "object {} (asset {}) has nothing to show it here", objectId, hash);
        return;
    }
    identity->GatherBehaviours();
    auto& behaviours = identity->Behaviours();
    try {
        // The counts are compared before the data behind them is read, since a different layout
        // would make the reader take one element's bytes for another's.
        if (reader.GetByte() != behaviours.size())
            throw ReadError("the behaviours differ from the server's");
        // Spawned first, as on the server, so that the set-up callbacks know they run on a client.
        identity->SetSpawned(*this, objectId, ServerConnectionId, false, true, isOwner);
        s.spawned.insert_or_assign(objectId, identity);
        for (auto& behaviour : behaviours)
            behaviour->OnSetup();
        for (auto& behaviour : behaviours) {
            if (reader.GetByte() != behaviour->ElementCount())
                throw ReadError("the synchronised members differ from the server's");
            for (std::size_t i = 0; i < behaviour->ElementCount(); ++i)
                if (reader.GetBool())
                    behaviour->ElementAt(i).ReadState(reader);
        }
    } catch (const ReadError&) {
        // Undoes the half-made spawn before passing the error on. A copy made for this message is
        // destroyed, while a scene object stays in the scene, unspawned.
        s.spawned.erase(objectId);
        identity->SetUnspawned();
        if (!sceneObject)
            Destroy(identity->Owner());
        throw;
    }
    // Ownership is announced after the states are read, so these callbacks already see the
    // server's values.
    for (auto& behaviour : behaviours)
        if (behaviour)
            behaviour->OnSetOwnerClient(isOwner);
    identity->onSetOwnerClient.Invoke(isOwner);
    onObjectSpawned.Invoke(identity);
}

// Unlike the server's path, the map entry goes first, so FindSpawned no longer returns the object
// while its destroy callbacks run. The erase needs the id and therefore comes before SetUnspawned.
void NetworkManager::TakeAwayAtClient(NetworkIdentity& identity, DestroyReason reason)
{
    _state->spawned.erase(identity.GetObjectId());
    for (auto& behaviour : identity.Behaviours())
        if (behaviour)
            behaviour->OnNetworkDestroy(reason);
    identity.onNetworkDestroy.Invoke(reason);
    identity.SetUnspawned();
    if (identity.isSceneObject)
        identity.Owner().SetActive(false);
    else
        Destroy(identity.Owner());
}

void NetworkManager::ReceiveDestroy(BinaryReader& reader)
{
    ObjectId objectId = reader.GetPackedUInt();
    // A byte of 1 means the object left this client's view; other values are taken as a real
    // destroy. An unknown id is ignored below.
    auto reason = reader.GetByte() == 1 ? DestroyReason::RemovedFromSubscribing : DestroyReason::RequestedToDestroy;
    if (Ref<NetworkIdentity> identity = FindSpawned(objectId))
        TakeAwayAtClient(*identity, reason);
}

void NetworkManager::ReceiveOwnerChanged(BinaryReader& reader)
{
    ObjectId objectId = reader.GetPackedUInt();
    bool isOwner = reader.GetBool();
    Ref<NetworkIdentity> identity = FindSpawned(objectId);
    // A repeated notice changes nothing and raises no callbacks.
    if (!identity || identity->IsOwnerClient() == isOwner)
        return;
    identity->SetOwner(ServerConnectionId, isOwner);
    for (auto& behaviour : identity->Behaviours())
        if (behaviour)
            behaviour->OnSetOwnerClient(isOwner);
    identity->onSetOwnerClient.Invoke(isOwner);
}

void NetworkManager::ClientLost()
{
    auto& s = *_state;
    // With a server in this process the objects are the server's own and must outlive the client.
    if (s.hostClient || s.server)
        return;
    // Walks a copy of the list, because TakeAwayAtClient erases from the map.
    for (auto& identity : SpawnedObjects())
        if (identity)
            TakeAwayAtClient(*identity, DestroyReason::RequestedToDestroy);
    // Entries whose object has already died are not in that copy, so they are dropped here.
    s.spawned.clear();
}

}  // namespace Engine
