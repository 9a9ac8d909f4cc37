#pragma once

#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/net/network_types.h"
#include "engine/scene/component.h"

#include <string>
#include <vector>

namespace Engine {

class NetworkBehaviour;
class NetworkManager;

/// Makes an object networked: which template it comes from, its id while spawned, and its owner. The
/// manager spawns and destroys it; the behaviours on the same object (found at wake) carry its state.
/// A scene object (placed in a scene, not spawned from a template) has an id that stays the same between
/// runs; destroying it over the network only hides it, and it can be spawned again under that id.
class NetworkIdentity : public Component {
public:
    NetworkIdentity() = default;

    /// The template's key on every peer; when 0 at registration, it is taken from the asset id text.
    std::int32_t hashAssetId = 0;
    std::string assetId;  ///< The template's name as text.

    /// A hash of the text that is the same on every peer and platform (32-bit FNV-1a).
    static std::int32_t HashOfAssetId(std::string_view assetId);
    bool isSceneObject = false;
    ObjectId sceneObjectId = 0;  ///< Stable id of a scene object; saved games name objects by it.
    float visibleRange = 0;      ///< How far it can be seen; 0 or less takes the interest manager's default.
    /// On a template: how many fresh, idle instances the manager keeps ready when its objectPooling is on.
    int poolSize = 0;
    /// Stays spawned, owned by the server, when its owner disconnects.
    bool doNotDestroyWhenOwnerDisconnect = false;

    ObjectId GetObjectId() const noexcept { return _objectId; }
    /// -1: owned by the server.
    ConnectionId OwnerConnectionId() const noexcept { return _owner; }
    bool IsSpawned() const noexcept { return _spawned; }
    bool IsServer() const noexcept { return _isServer; }
    bool IsClient() const noexcept { return _isClient; }
    bool IsOwnerClient() const noexcept { return _isOwnerClient; }
    bool IsOwnedByServer() const noexcept { return _isServer && _owner == ServerConnectionId; }
    /// Connections that observe it (server only).
    const std::vector<ConnectionId>& Subscribers() const noexcept { return _subscribers; }
    std::size_t SubscriberCount() const noexcept { return _subscribers.size(); }
    bool IsSubscribedBy(ConnectionId id) const;
    Ref<NetworkManager> Manager() const { return _manager; }
    /// The manager without a handle, or null: for use at once.
    NetworkManager* ManagerIfAny() const noexcept { return _manager.Get(); }

    /// The behaviours in the order they travel; gathered again at every spawn.
    const std::vector<Ref<NetworkBehaviour>>& Behaviours() const noexcept { return _behaviours; }

    /// Raised when the manager hands this instance out of a template (fresh or from its pool), before it spawns.
    Event<> onInstanceTaken;
    /// Raised after the behaviours' own callbacks.
    Event<bool> onSetOwnerClient;
    Event<DestroyReason> onNetworkDestroy;

    // Kept by the manager.
    void GatherBehaviours();
    void SetSpawned(NetworkManager& manager, ObjectId id, ConnectionId owner, bool isServer, bool isClient,
                    bool isOwnerClient);
    void SetUnspawned();
    void SetOwner(ConnectionId owner, bool isOwnerClient);
    bool AddSubscriber(ConnectionId id);
    bool RemoveSubscriber(ConnectionId id);
    void ClearSubscribers() { _subscribers.clear(); }
    /// The earliest delayed network destroy, in unscaled seconds; negative when none.
    double DestroyAtSeconds() const noexcept { return _destroyAt; }
    void SetDestroyAtSeconds(double seconds) noexcept { _destroyAt = seconds; }
    std::uint64_t SpawnSerial() const noexcept { return _spawnSerial; }
    /// Starts loading what a state send reads (spawn, owner, manager and subscriber list), for a walk over many
    /// objects; changes nothing.
    void PrefetchState() const noexcept
    {
        __builtin_prefetch(&_manager);
        __builtin_prefetch(&_spawnSerial);
    }
    /// Starts loading the subscriber ids themselves; the identity should be loaded by now (PrefetchState).
    void PrefetchSubscribers() const noexcept { __builtin_prefetch(_subscribers.data()); }

private:
    Ref<NetworkManager> _manager;
    std::vector<Ref<NetworkBehaviour>> _behaviours;
    std::vector<ConnectionId> _subscribers;
    ObjectId _objectId = 0;
    ConnectionId _owner = ServerConnectionId;
    bool _spawned = false;
    bool _isServer = false;
    bool _isClient = false;
    bool _isOwnerClient = false;
    double _destroyAt = -1;
    std::uint64_t _spawnSerial = 0;
};

}  // namespace Engine
