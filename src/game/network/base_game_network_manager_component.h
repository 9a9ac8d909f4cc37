/*
 * Gives add-ons a set of empty virtual steps, so a subclass overrides just those it needs. The
 * manager passes itself into each step, so an add-on needs no stored link back to it. The
 * readiness steps report by writing into the map they receive, and the client send steps run
 * before the manager's own request goes out.
 */
#pragma once

#include "engine/base/binary.h"
#include "engine/net/net_messages.h"
#include "engine/net/net_types.h"
#include "engine/scene/component.h"

#include <tsl/ordered_map.h>

#include <span>
#include <string>

namespace Korvane {

class BaseGameNetworkManager;
class NetClient;
struct ResponseEnterGameMessage;

/// An add-on on the network manager's object: the manager collects these once when it wakes and calls the same-named
/// operation of each, in component order, after its own extension hook of the step. Every base operation does
/// nothing.
class BaseGameNetworkManagerComponent : public Engine::Component {
public:
    using ReadinessStates = tsl::ordered_map<std::string, bool>;

    virtual void RegisterMessages(BaseGameNetworkManager& manager) {}
    virtual void Clean(BaseGameNetworkManager& manager) {}
    virtual void OnStartServer(BaseGameNetworkManager& manager) {}
    virtual void OnStopServer(BaseGameNetworkManager& manager) {}
    virtual void OnStartClient(BaseGameNetworkManager& manager) {}
    virtual void OnStopClient(BaseGameNetworkManager& manager) {}
    virtual void InitPrefabs(BaseGameNetworkManager& manager) {}
    virtual void OnClientOnlineSceneLoaded(BaseGameNetworkManager& manager) {}
    virtual void OnServerOnlineSceneLoaded(BaseGameNetworkManager& manager) {}
    // The reader is taken by reference, so an override should consume exactly what its
    // WriteMapInfoExtra wrote, in the same order; otherwise whatever is read next starts at the
    // wrong byte.
    virtual void ReadMapInfoExtra(BaseGameNetworkManager& manager, Engine::BinaryReader& reader) {}
    virtual void WriteMapInfoExtra(BaseGameNetworkManager& manager, Engine::BinaryWriter& writer) {}
    // Despite its general name, this is polled for the server side alone. An entry set to false
    // holds the objects back, and it stays in the map between polls, so the component must later
    // overwrite it with true.
    virtual void UpdateReadyToInstantiateObjectsStates(BaseGameNetworkManager& manager, ReadinessStates& states) {}
    virtual void UpdateServerReadyToInstantiateObjectsStates(BaseGameNetworkManager& manager, ReadinessStates& states)
    {}
    // The one readiness step polled for a client; a condition that concerns both sides has to be
    // reported here too.
    virtual void UpdateClientReadyToInstantiateObjectsStates(BaseGameNetworkManager& manager, ReadinessStates& states)
    {}
    virtual void OnClientConnected(BaseGameNetworkManager& manager) {}
    virtual void OnClientDisconnected(BaseGameNetworkManager& manager, Engine::DisconnectReason reason, int socketError,
                                      std::span<const std::uint8_t> data)
    {}
    virtual void OnPeerConnected(BaseGameNetworkManager& manager, Engine::ConnectionId connectionId) {}
    virtual void OnPeerDisconnected(BaseGameNetworkManager& manager, Engine::ConnectionId connectionId,
                                    Engine::DisconnectReason reason, int socketError)
    {}
    virtual void SendClientEnterGame(BaseGameNetworkManager& manager) {}
    virtual void SendClientReady(BaseGameNetworkManager& manager) {}
    virtual void SendClientNotReady(BaseGameNetworkManager& manager) {}
    virtual void SendClientSafeDisconnect(BaseGameNetworkManager& manager) {}
    // Runs for failures as well as success, so an override must look at the code first.
    virtual void HandleEnterGameResponse(BaseGameNetworkManager& manager, Engine::ResponseCode code) {}
    virtual void HandleClientReadyResponse(BaseGameNetworkManager& manager, Engine::ResponseCode code) {}
    virtual void HandleSafeDisconnectResponse(BaseGameNetworkManager& manager, Engine::ResponseHandlerData& context,
                                              Engine::ResponseCode code, const Engine::EmptyMessage& response)
    {}
};

}  // namespace Korvane
