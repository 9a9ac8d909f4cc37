#pragma once

#include "engine/scene/component.h"
#include "game/network/server_handlers.h"

#include <vector>

namespace Korvane {

class BaseGameNetworkManager;
class BasePlayerCharacterEntity;

/// The stock chat delivery by channel. The network manager's chat entry has already checked the sender (mute,
/// system-channel right) and filled the party or guild id; this set only picks the receivers and sends. It sends
/// through the network manager on its own object, found when it wakes or at first use (it may be added after this set);
/// without one nothing is sent.
class DefaultServerChatHandlers : public Engine::Component, public IServerChatHandlers {
public:
    const Engine::Ref<BaseGameNetworkManager>& Manager() const { return _manager; }
    void SetManager(Engine::Ref<BaseGameNetworkManager> manager) { _manager = std::move(manager); }

    void OnChatMessage(ChatMessage message, Engine::Ref<IPlayerCharacterData> sender) override;
    bool CanSendSystemAnnounce(const std::string& senderName,
                               const Engine::Ref<IPlayerCharacterData>& clientSender) const override;

protected:
    void Awake() override;
    /// The manager, looked up on the object when none is known yet.
    BaseGameNetworkManager* ResolveManager();

private:
    void DeliverLocal(const ChatMessage& message, const Engine::Ref<IPlayerCharacterData>& sender);
    /// A line the server sent itself, or a command the sender's user level allows, runs as a GM command; true when
    /// it did (the line is then delivered to nobody).
    bool RunGMCommand(const ChatMessage& message, const Engine::Ref<BasePlayerCharacterEntity>& senderEntity);
    void DeliverWhisper(const ChatMessage& message, const Engine::Ref<IPlayerCharacterData>& sender);
    void DeliverToMembers(const ChatMessage& message, const std::vector<std::string>& memberIds);
    void SendTo(Engine::ConnectionId connectionId, const ChatMessage& message);
    void SendToAll(const ChatMessage& message);
    bool TryGetConnection(const std::string& characterId, Engine::ConnectionId& connectionId) const;

    Engine::Ref<BaseGameNetworkManager> _manager;
};

}  // namespace Korvane
