#pragma once

#include "engine/net/network_behaviour.h"
#include "services/voice/game_comms_network.h"

#include <memory>
#include <string>

namespace Korvane {

/// Stands for a player that is a networked object of the comms network's own connection: its voice is placed at
/// the object. The player func is made once the client side of the object is set up.
class GameCommsPlayer : public Engine::NetworkBehaviour, public IGameCommsPlayer {
public:
    Engine::ConnectionId ConnectionId() const override { return NetworkBehaviour::ConnectionId(); }
    bool IsOwnerClient() const override { return NetworkBehaviour::IsOwnerClient(); }
    glm::vec3 Position() const override;
    glm::quat Rotation() const override;

    const std::string& PlayerId() const;
    VoicePlayerType Type() const { return _func ? _func->Type() : VoicePlayerType::None; }
    bool IsTracking() const { return _func && _func->isTracking; }

protected:
    void OnSetup() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::unique_ptr<GameCommsPlayerFunc> _func;
};

}  // namespace Korvane
