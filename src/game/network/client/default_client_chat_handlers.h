#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "game/network/client_handlers.h"

namespace Korvane {

class BaseGameNetworkManager;

/// The stock chat sender of a client: a chat line goes to the server through the network manager on the same object
/// as message 102 (channel 0, reliable ordered); the server answers nothing. Nothing is sent while not connected.
class DefaultClientChatHandlers : public Engine::Component, public IClientChatHandlers {
public:
    void SendChatMessage(const ChatMessage& message) override;

protected:
    void Awake() override;

private:
    Engine::Ref<BaseGameNetworkManager> ResolveManager();

    Engine::Ref<BaseGameNetworkManager> _manager;
};

}  // namespace Korvane
