/*
 * Stamps a chat message with the server's time and sends it to the receivers its channel calls
 * for. OnChatMessage is the way in: it makes sure a network manager is known, then hands over to
 * the delivery method for the channel. Local lines are first tried as GM commands and become
 * ordinary chat only if that declines. Character ids are turned into connections through the
 * server user handlers, and characters without a connection are skipped. CanSendSystemAnnounce is
 * a separate question for callers; delivery here does not ask it.
 */
#include "game/network/server/default_server_chat_handlers.h"

#include "engine/scene/transform.h"
#include "game/character/social_messages.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/game_networking_consts.h"
#include "game/network/server_user_handlers_extensions.h"
#include "game/rules/base_gm_commands.h"
#include "game/rules/guild_data.h"
#include "game/rules/party_data.h"

#include <glm/geometric.hpp>

namespace Korvane {

namespace default_server_chat_handlers_cpp {

bool HasAnnouncerLevel(const Engine::Ref<IPlayerCharacterData>& character)
{
    // The user level lives on the entity, so character data that is not a player entity never
    // qualifies.
    Engine::Ref<BasePlayerCharacterEntity> entity = character.As<BasePlayerCharacterEntity>();
    return entity && entity->UserLevel > 0;
}

float LocalChatDistance()
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    // The fallback of 10 applies only while no game instance exists.
    return instance ? instance->localChatDistance : 10.0f;
}

}  // namespace default_server_chat_handlers_cpp

void DefaultServerChatHandlers::Awake()
{
    // A manager already given through SetManager is kept.
    if (!_manager)
        _manager = GetComponent<BaseGameNetworkManager>();
}

BaseGameNetworkManager* DefaultServerChatHandlers::ResolveManager()
{
    // The lookup is repeated on each call until it succeeds, which is what lets the manager be
    // added later.
    if (!_manager)
        _manager = GetComponent<BaseGameNetworkManager>();
    return _manager ? &*_manager : nullptr;
}

bool DefaultServerChatHandlers::CanSendSystemAnnounce(const std::string& senderName,
                                                      const Engine::Ref<IPlayerCharacterData>& clientSender) const
{
    // A client's announcement rests on its own character's user level: a character named like the announcer gains
    // nothing by it. The announcer's name serves only messages the server makes itself.
    if (clientSender)
        return default_server_chat_handlers_cpp::HasAnnouncerLevel(clientSender);
    if (senderName.empty())
        return false;
    if (senderName == BaseGameNetworkManager::CHAT_SYSTEM_ANNOUNCER_SENDER)
        return true;
    // A name other than the announcer's counts only if it belongs to a character the user handlers
    // can find and whose user level is above zero.
    Engine::Ref<IPlayerCharacterData> named;
    const Engine::Ref<IServerUserHandlers>& users = GameInstance::ServerUserHandlers();
    return users && users->TryGetPlayerCharacterByName(senderName, named) &&
           default_server_chat_handlers_cpp::HasAnnouncerLevel(named);
}

void DefaultServerChatHandlers::OnChatMessage(ChatMessage message, Engine::Ref<IPlayerCharacterData> sender)
{
    // SendTo and SendToAll use the manager without testing it, so this check has to come before
    // any delivery.
    if (!ResolveManager())
        return;
    // The message was taken by value, so this replaces whatever time the sender put in without
    // touching the caller's copy.
    message.timestamp = _manager->ServerTimestamp();
    switch (message.channel) {
        case ChatChannel::Local:
            DeliverLocal(message, sender);
            break;
        case ChatChannel::Global:
            if (!message.senderName.empty())
                SendToAll(message);
            break;
        case ChatChannel::Whisper:
            DeliverWhisper(message, sender);
            break;
        case ChatChannel::Party: {
            std::shared_ptr<PartyData> party;
            const Engine::Ref<IServerPartyHandlers>& parties = GameInstance::ServerPartyHandlers();
            // The receivers come from the party's member list alone. The sender gets a copy by
            // being on that list, not through a separate send.
            if (parties && parties->TryGetParty(message.channelId, party) && party)
                DeliverToMembers(message, party->GetMemberIds());
            break;
        }
        case ChatChannel::Guild: {
            std::shared_ptr<GuildData> guild;
            const Engine::Ref<IServerGuildHandlers>& guilds = GameInstance::ServerGuildHandlers();
            if (guilds && guilds->TryGetGuild(message.channelId, guild) && guild)
                DeliverToMembers(message, guild->GetMemberIds());
            break;
        }
        case ChatChannel::System:
            // Unlike the global channel, a system message goes out even with an empty sender name.
            SendToAll(message);
            break;
        default:
            break;
    }
}

bool DefaultServerChatHandlers::RunGMCommand(const ChatMessage& message,
                                             const Engine::Ref<BasePlayerCharacterEntity>& senderEntity)
{
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (!instance || !instance->GMCommands())
        return false;
    BaseGMCommands& commands = *instance->GMCommands();
    // Lines from the server skip both the command test and the level test. For a client line,
    // IsGMCommand must run first because it fills in the command that CanUseGMCommand then judges.
    if (!message.sendByServer) {
        std::string command;
        if (!senderEntity || !commands.IsGMCommand(message.message, command) ||
            !commands.CanUseGMCommand(senderEntity->UserLevel, command))
            return false;
    }
    // The command line itself reaches nobody; its answer goes to the sender alone.
    const std::string answer =
        commands.HandleGMCommand(message.senderName, senderEntity ? senderEntity.Get() : nullptr, message.message);
    Engine::ConnectionId connectionId = Engine::NoConnection;
    // The command has already run at this point, so the result is true even when there is no
    // answer or nobody to send it to. Returning false would make the caller deliver the line as
    // chat.
    if (answer.empty() || !senderEntity || !TryGetConnection(senderEntity->Id(), connectionId))
        return true;
    ChatMessage reply;
    reply.channel = ChatChannel::System;
    reply.message = answer;
    reply.timestamp = message.timestamp;
    SendTo(connectionId, reply);
    return true;
}

void DefaultServerChatHandlers::DeliverLocal(const ChatMessage& message,
                                             const Engine::Ref<IPlayerCharacterData>& sender)
{
    // A client line without a character is dropped before it can reach the command check.
    if (!message.sendByServer && !sender)
        return;
    Engine::Ref<BasePlayerCharacterEntity> senderEntity = sender.As<BasePlayerCharacterEntity>();
    if (RunGMCommand(message, senderEntity))
        return;
    // Without an entity there is no position to measure from, so a named sender's line goes to
    // everyone and an unnamed one is dropped.
    if (!senderEntity) {
        if (!message.senderName.empty())
            SendToAll(message);
        return;
    }
    Engine::ConnectionId senderConnection = Engine::NoConnection;
    // The sender's connection is looked up before the loop so that it can be left out there; the
    // sender's own copy is sent once, at the end, whatever the distances.
    const bool senderConnected = TryGetConnection(senderEntity->Id(), senderConnection);
    const glm::vec3 origin = senderEntity->GetTransform().Position();
    const float distance = default_server_chat_handlers_cpp::LocalChatDistance();
    const Engine::Ref<IServerUserHandlers>& users = GameInstance::ServerUserHandlers();
    if (users) {
        for (const Engine::Ref<IPlayerCharacterData>& character : users->GetPlayerCharacters()) {
            Engine::Ref<BasePlayerCharacterEntity> listener = character.As<BasePlayerCharacterEntity>();
            if (!listener || listener == senderEntity)
                continue;
            // The distance is measured in three dimensions and the limit itself still hears. With
            // a limit of 10, a listener offset by (6, 8, 0) is exactly 10 away and gets the line,
            // while (6, 8, 1) is about 10.05 away and does not.
            if (glm::distance(origin, listener->GetTransform().Position()) > distance)
                continue;
            Engine::ConnectionId connectionId = Engine::NoConnection;
            if (TryGetConnection(listener->Id(), connectionId) && connectionId != senderConnection)
                SendTo(connectionId, message);
        }
    }
    if (senderConnected)
        SendTo(senderConnection, message);
}

void DefaultServerChatHandlers::DeliverWhisper(const ChatMessage& message,
                                               const Engine::Ref<IPlayerCharacterData>& sender)
{
    Engine::ConnectionId senderConnection = Engine::NoConnection;
    // The sender's echo goes out before the receiver is looked up, so it arrives even when the
    // whisper reaches nobody.
    if (sender && TryGetConnection(sender->Id(), senderConnection))
        SendTo(senderConnection, message);
    // Whispering to oneself ends here, since the echo has already delivered the line.
    if (message.receiverName.empty() || message.receiverName == message.senderName)
        return;
    const Engine::Ref<IServerUserHandlers>& users = GameInstance::ServerUserHandlers();
    Engine::ConnectionId receiverConnection = Engine::NoConnection;
    if (!users ||
        !ServerUserHandlersExtensions::TryGetConnectionIdByName(*users, message.receiverName, receiverConnection) ||
        receiverConnection == senderConnection)
        return;
    SendTo(receiverConnection, message);
}

void DefaultServerChatHandlers::DeliverToMembers(const ChatMessage& message, const std::vector<std::string>& memberIds)
{
    for (const std::string& memberId : memberIds) {
        Engine::ConnectionId connectionId = Engine::NoConnection;
        // Members without a connection are passed over, and nothing is stored for them to read
        // later.
        if (TryGetConnection(memberId, connectionId))
            SendTo(connectionId, message);
    }
}

bool DefaultServerChatHandlers::TryGetConnection(const std::string& characterId,
                                                 Engine::ConnectionId& connectionId) const
{
    const Engine::Ref<IServerUserHandlers>& users = GameInstance::ServerUserHandlers();
    // The empty id is ruled out first, so the user handlers are never asked about it. Callers
    // should use the connection only when this returns true.
    return !characterId.empty() && users && users->TryGetConnectionId(characterId, connectionId);
}

void DefaultServerChatHandlers::SendTo(Engine::ConnectionId connectionId, const ChatMessage& message)
{
    // The lambda refers to the caller's message instead of copying it, so it must not be kept
    // beyond this call.
    _manager->ServerSendMessage(connectionId, GameNetworkingConsts::Chat, 0, Engine::DeliveryMethod::ReliableOrdered,
                                [&message](Engine::BinaryWriter& writer) { message.Serialize(writer); });
}

void DefaultServerChatHandlers::SendToAll(const ChatMessage& message)
{
    _manager->ServerSendMessageToAll(GameNetworkingConsts::Chat, 0, Engine::DeliveryMethod::ReliableOrdered,
                                     [&message](Engine::BinaryWriter& writer) { message.Serialize(writer); });
}

}  // namespace Korvane
