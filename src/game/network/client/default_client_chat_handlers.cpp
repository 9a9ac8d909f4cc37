/*
 * Serializes a chat line and hands it to the network manager, which is looked up once and then
 * kept.
 */
#include "game/network/client/default_client_chat_handlers.h"

#include "engine/base/describe.h"
#include "game/character/social_messages.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/game_networking_consts.h"

namespace Korvane {

void DefaultClientChatHandlers::Awake()
{
    _manager = GetComponent<BaseGameNetworkManager>();
}

// Looks again while the kept reference is empty, which covers a call before Awake and a manager
// added later. The result can still be empty, and SendChatMessage then drops the line.
Engine::Ref<BaseGameNetworkManager> DefaultClientChatHandlers::ResolveManager()
{
    if (!_manager)
        _manager = GetComponent<BaseGameNetworkManager>();
    return _manager;
}

void DefaultClientChatHandlers::SendChatMessage(const ChatMessage& message)
{
    if (Engine::Ref<BaseGameNetworkManager> manager = ResolveManager())
        manager->ClientSendMessage(GameNetworkingConsts::Chat, 0, Engine::DeliveryMethod::ReliableOrdered,
                                   [&message](Engine::BinaryWriter& writer) { message.Serialize(writer); });
}

}  // namespace Korvane

DESCRIBE(Korvane::DefaultClientChatHandlers, Engine::Component);
