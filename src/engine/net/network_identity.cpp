/*
 * Holds what the manager needs to know about one networked object: whether and under which id it
 * is spawned, who owns it, which connections observe it and how its behaviours are numbered. The
 * methods only change this record and raise none of the identity's events, so telling peers and
 * listeners is left to the caller.
 */
#include "engine/net/network_identity.h"

#include "engine/base/describe.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/network_manager.h"

#include <algorithm>

namespace Engine {

std::int32_t NetworkIdentity::HashOfAssetId(std::string_view assetId)
{
    std::uint32_t hash = 2166136261u;
    // The cast to an unsigned byte gives characters above 127 the same hash whether char is signed
    // or not.
    for (char c : assetId)
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return static_cast<std::int32_t>(hash);
}

bool NetworkIdentity::IsSubscribedBy(ConnectionId id) const
{
    return std::find(_subscribers.begin(), _subscribers.end(), id) != _subscribers.end();
}

void NetworkIdentity::GatherBehaviours()
{
    _behaviours = Owner().GetComponents<NetworkBehaviour>();
    // The index is one byte, so 255 behaviours get 0 to 254.
    if (_behaviours.size() > 255)
        throw std::length_error("an object holds at most 255 networked behaviours");
    for (std::size_t i = 0; i < _behaviours.size(); ++i)
        _behaviours[i]->SetBehaviourIndex(static_cast<std::uint8_t>(i));
}

void NetworkIdentity::SetSpawned(NetworkManager& manager, ObjectId id, ConnectionId owner, bool isServer, bool isClient,
                                 bool isOwnerClient)
{
    // Repeating the call for a spawned object under the same id keeps its serial and its pending
    // destroy.
    if (!_spawned || _objectId != id) {
        ++_spawnSerial;
        _destroyAt = -1;
    }
    _manager = Ref<NetworkManager>(manager);
    _objectId = id;
    _owner = owner;
    _isServer = isServer;
    _isClient = isClient;
    _isOwnerClient = isOwnerClient;
    _spawned = true;
}

void NetworkIdentity::SetUnspawned()
{
    _spawned = false;
    _isServer = _isClient = _isOwnerClient = false;
    _subscribers.clear();
    _destroyAt = -1;
    // _owner stays as it was until the next SetSpawned.
    if (!isSceneObject)
        _objectId = 0;
}

void NetworkIdentity::SetOwner(ConnectionId owner, bool isOwnerClient)
{
    _owner = owner;
    _isOwnerClient = isOwnerClient;
}

bool NetworkIdentity::AddSubscriber(ConnectionId id)
{
    if (IsSubscribedBy(id))
        return false;
    _subscribers.push_back(id);
    return true;
}

bool NetworkIdentity::RemoveSubscriber(ConnectionId id)
{
    auto found = std::find(_subscribers.begin(), _subscribers.end(), id);
    if (found == _subscribers.end())
        return false;
    _subscribers.erase(found);
    return true;
}

}  // namespace Engine

DESCRIBE(Engine::NetworkIdentity, Engine::Component,
         FIELDS(hashAssetId, assetId, isSceneObject, sceneObjectId, visibleRange, poolSize,
                doNotDestroyWhenOwnerDisconnect));
