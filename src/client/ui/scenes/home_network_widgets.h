#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "game/network/base_game_network_manager_component.h"

#include <vector>

namespace Engine {
class SceneObject;
}  // namespace Engine

namespace Korvane {

class TextWrapper;

/// An add-on of the network manager that shows one of three groups as the client connects, enters a map and
/// disconnects: connecting while a connection or map change is under way, connected, or disconnected.
class UIGameNetworkManagerConnection : public BaseGameNetworkManagerComponent {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> connectingObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> connectedObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> disconnectedObjects;

    void SetConnectingActive(bool isActive);
    void SetConnectedActive(bool isActive);
    void SetDisconnectedActive(bool isActive);

    void OnStartClient(BaseGameNetworkManager& manager) override;
    void OnStopClient(BaseGameNetworkManager& manager) override;
    void OnClientConnected(BaseGameNetworkManager& manager) override;
    void OnClientDisconnected(BaseGameNetworkManager& manager, Engine::DisconnectReason reason, int socketError,
                              std::span<const std::uint8_t> data) override;
    void SendClientEnterGame(BaseGameNetworkManager& manager) override;
    void HandleEnterGameResponse(BaseGameNetworkManager& manager, Engine::ResponseCode code) override;
    void SendClientSafeDisconnect(BaseGameNetworkManager& manager) override;
    void HandleSafeDisconnectResponse(BaseGameNetworkManager& manager, Engine::ResponseHandlerData& context,
                                      Engine::ResponseCode code, const Engine::EmptyMessage& response) override;

protected:
    void Start() override;

private:
    void Show(bool connecting, bool connected, bool disconnected);
};

/// A diagnostic pair of labels: the round trip to the server and the server's clock, "N/A" while not connected.
class UINetworkTime : public Engine::Component {
public:
    Engine::Ref<TextWrapper> textRtt;              ///< Optional.
    Engine::Ref<TextWrapper> textServerTimestamp;  ///< Optional.

protected:
    void Update() override;
};

}  // namespace Korvane
