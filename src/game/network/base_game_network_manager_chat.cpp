/*
 * Receives chat and warp messages on the client and runs the server's chat pipeline. On the server
 * a message gets its sender, channel id and guild settled first, then passes the mute and
 * system-channel checks, and finally reaches the chat and log handlers. Text that the server
 * itself sends is serialized and fed through that same handler, so both origins share one path.
 */
#include "game/network/base_game_network_manager.h"

#include "engine/base/time.h"
#include "engine/net/transport.h"
#include "game/character/player_character_data.h"
#include "game/character/social_messages.h"
#include "game/network/client_generic_actions.h"
#include "game/network/game_networking_consts.h"
#include "game/network/server_handlers.h"
#include "game/rules/guild_data.h"

namespace Korvane {

namespace base_game_network_manager_chat_cpp {

bool IsMuting(const IPlayerCharacterData& character)
{
    // An unmute time of zero or less means not muted. The mute ends at the exact second: with an
    // unmute time of 1500, the character is muted at 1499 and free at 1500.
    return character.UnmuteTime() >= 1 && character.UnmuteTime() > Engine::Time::UnixSeconds();
}

}  // namespace base_game_network_manager_chat_cpp

void BaseGameNetworkManager::HandleWarpAtClient(Engine::MessageContext& context)
{
    ClientGenericActions::ClientWarp();
}

void BaseGameNetworkManager::HandleChatAtClient(Engine::MessageContext& context)
{
    ChatMessage message;
    message.Deserialize(context.reader);
    ClientGenericActions::ClientReceiveChatMessage(message);
}

void BaseGameNetworkManager::HandleChatAtServer(Engine::MessageContext& context)
{
    ChatMessage message;
    message.Deserialize(context.reader);
    // A client speaks only as the character of its own connection: what it claims of sender, guild and server origin
    // is replaced, and every later test of the sender uses that character, not a look-up by name.
    Engine::Ref<IPlayerCharacterData> clientSender;
    // Connection ids from zero up count as clients; a negative id marks a message raised by the
    // server, whose sender fields are kept as given.
    const bool fromClient = context.connectionId >= 0;
    if (fromClient) {
        if (!ServerUserHandlers || !ServerUserHandlers->TryGetPlayerCharacter(context.connectionId, clientSender) ||
            !clientSender)
            return;
        message.sendByServer = false;
        message.senderName = clientSender->CharacterName();
        message.senderId = clientSender->Id();
        message.senderUserId = clientSender->UserId();
        message.guildId = 0;
        message.guildName.clear();
    }
    Engine::Ref<IPlayerCharacterData> sender = clientSender;
    // Server messages carry just a name, so the character is looked up by it. Failing to find one
    // is no error: the steps that need a sender are skipped and the message goes on.
    if (!fromClient && !message.senderName.empty() && ServerUserHandlers)
        ServerUserHandlers->TryGetPlayerCharacterByName(message.senderName, sender);
    // For party and guild chat the channel id comes from the sender's own membership, so a client
    // cannot pick another group's channel. Other channels keep the id they arrived with.
    if (sender && message.channel == ChatChannel::Party)
        message.channelId = sender->PartyId();
    else if (sender && message.channel == ChatChannel::Guild)
        message.channelId = sender->GuildId();
    std::shared_ptr<GuildData> guild;
    // Guild details are attached on every channel, not just guild chat. If the guild is not found,
    // a client's message keeps the cleared values set above.
    if (sender && ServerGuildHandlers && ServerGuildHandlers->TryGetGuild(sender->GuildId(), guild) && guild) {
        message.guildId = sender->GuildId();
        message.guildName = guild->guildName;
    }
    // Server messages skip the mute even when their name matches a muted character. A muted
    // sender's message is dropped whether or not a connection is found for the notice.
    if (!message.sendByServer && sender && base_game_network_manager_chat_cpp::IsMuting(*sender)) {
        Engine::ConnectionId connectionId = Engine::NoConnection;
        if (ServerUserHandlers && ServerUserHandlers->TryGetConnectionId(sender->Id(), connectionId)) {
            ChatMessage reply;
            reply.channel = ChatChannel::System;
            reply.message = "You have been muted.";
            ServerSendMessage(connectionId, GameNetworkingConsts::Chat, 0, Engine::DeliveryMethod::ReliableOrdered,
                              [&reply](Engine::BinaryWriter& writer) { reply.Serialize(writer); });
        }
        return;
    }
    // The permission check receives clientSender, not sender, so for a server message it sees an
    // empty character even if the name lookup succeeded. Without chat handlers, system messages
    // are refused.
    if (message.channel == ChatChannel::System &&
        (!ServerChatHandlers || !ServerChatHandlers->CanSendSystemAnnounce(message.senderName, clientSender)))
        return;
    if (ServerChatHandlers)
        ServerChatHandlers->OnChatMessage(message, sender);
    if (ServerLogHandlers)
        ServerLogHandlers->LogEnterChat(message);
}

void BaseGameNetworkManager::ServerSendSystemAnnounce(const std::string& message)
{
    if (!IsServer())
        return;
    ChatMessage chat;
    chat.channel = ChatChannel::System;
    chat.message = message;
    chat.senderName = std::string(CHAT_SYSTEM_ANNOUNCER_SENDER);
    chat.sendByServer = true;
    Engine::BinaryWriter& writer = SharedWriter();
    // The writer is shared, so it is reset before use to keep earlier content out of this message.
    writer.Reset();
    chat.Serialize(writer);
    Engine::BinaryReader reader(writer.Data());
    Engine::MessageContext context{Engine::ServerConnectionId, &Server()->GetTransport(), reader};
    HandleChatAtServer(context);
}

void BaseGameNetworkManager::ServerSendLocalMessage(const std::string& sender, const std::string& message)
{
    if (!IsServer())
        return;
    ChatMessage chat;
    chat.channel = ChatChannel::Local;
    chat.message = message;
    // If this name belongs to a character, the handler resolves it and adds that character's guild
    // details to the message.
    chat.senderName = sender;
    chat.sendByServer = true;
    Engine::BinaryWriter& writer = SharedWriter();
    writer.Reset();
    chat.Serialize(writer);
    Engine::BinaryReader reader(writer.Data());
    Engine::MessageContext context{Engine::ServerConnectionId, &Server()->GetTransport(), reader};
    HandleChatAtServer(context);
}

}  // namespace Korvane
