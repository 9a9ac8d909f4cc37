#pragma once

#include "engine/net/net_messages.h"
#include "game/network/game_records.h"
#include "game/network/game_request_list.h"

#include <cstdint>
#include <string>

namespace Korvane {

struct ChatMessage;
class IPlayerCharacterData;

// The client's request senders, one interface per group of the request lists: `Request<Name>(data, callback)`
// sends that request with a 30000 ms time-out and answers whether it went; the layer later calls `callback` once,
// with the answer or with Timeout. The response actions (client_response_actions.h) are such callbacks.

#define DRAVEL_CLIENT_REQUEST_OPERATION(id, Name, Operation, RequestRecord, ResponseRecord, Act) \
    virtual bool Request##Name(const RequestRecord& data, Engine::ResponseHandler<ResponseRecord> callback) = 0;
#define DRAVEL_CLIENT_REQUEST_INTERFACE(Property, Interface, Sender, Rows) \
    class Sender {                                                         \
    public:                                                                \
        virtual ~Sender() = default;                                       \
        Rows(DRAVEL_CLIENT_REQUEST_OPERATION) DRAVEL_CLIENT_EXTRA_##Sender \
    };

#define DRAVEL_CLIENT_EXTRA_IClientCashShopHandlers
#define DRAVEL_CLIENT_EXTRA_IClientMailHandlers
#define DRAVEL_CLIENT_EXTRA_IClientStorageHandlers
/// The other players' characters that this client sees: their entities subscribe while they carry an id and a name.
#define DRAVEL_CLIENT_EXTRA_IClientCharacterHandlers                                                       \
    virtual void SubscribePlayerCharacter(const Engine::Ref<IPlayerCharacterData>& playerCharacter) = 0;   \
    virtual void UnsubscribePlayerCharacter(const Engine::Ref<IPlayerCharacterData>& playerCharacter) = 0; \
    virtual void ClearSubscribedPlayerCharacters() = 0;
#define DRAVEL_CLIENT_EXTRA_IClientInventoryHandlers
#define DRAVEL_CLIENT_EXTRA_IClientPartyHandlers
#define DRAVEL_CLIENT_EXTRA_IClientGuildHandlers
#define DRAVEL_CLIENT_EXTRA_IClientGachaHandlers
#define DRAVEL_CLIENT_EXTRA_IClientFriendHandlers
#define DRAVEL_CLIENT_EXTRA_IClientBankHandlers
/// The lobby's safe-area move is sent but bound by no server.
#define DRAVEL_CLIENT_EXTRA_IClientLobbyHandlers \
    virtual bool RequestMoveToSafeArea(Engine::ResponseHandler<ResponseMoveToSafeAreaMessage> callback) = 0;
#define DRAVEL_CLIENT_EXTRA_IClientUserContentHandlers

DRAVEL_SERVER_REQUEST_GROUPS(DRAVEL_CLIENT_REQUEST_INTERFACE)

#undef DRAVEL_CLIENT_REQUEST_INTERFACE
#undef DRAVEL_CLIENT_REQUEST_OPERATION

/// What the client knows of who is online, fed by messages 108 and 124.
class IClientOnlinePlayerHandlers {
public:
    virtual ~IClientOnlinePlayerHandlers() = default;
    virtual bool IsCharacterOnline(const std::string& characterId) = 0;
    virtual bool IsUserOnline(const std::string& userId) = 0;
    /// Seconds since the id was last online as the server reported it; long offline when never reported.
    virtual std::int32_t GetCharacterOfflineOffsets(const std::string& characterId) = 0;
    virtual std::int32_t GetUserOfflineOffsets(const std::string& userId) = 0;
    /// Asks the server, at most once per id every 22.5 s.
    virtual void RequestOnlineCharacter(const std::string& characterId) = 0;
    virtual void RequestOnlineUser(const std::string& userId) = 0;
    virtual void ClearOnlinePlayers() = 0;
    virtual void HandleNotifyOnlineCharacter(Engine::MessageContext& context) = 0;
    virtual void HandleNotifyOnlineUser(Engine::MessageContext& context) = 0;
};

/// Chat is a message, not a request: sent on channel 0, reliable ordered, with no answer.
class IClientChatHandlers {
public:
    virtual ~IClientChatHandlers() = default;
    virtual void SendChatMessage(const ChatMessage& message) = 0;
};

/// The client's handlers of the messages the server pushes: X(message name, operation).
#define DRAVEL_CLIENT_GAME_MESSAGES(X)                          \
    X(GameMessage, HandleGameMessage)                           \
    X(FormattedGameMessage, HandleFormattedGameMessage)         \
    X(UpdatePartyMember, HandleUpdatePartyMember)               \
    X(UpdateParty, HandleUpdateParty)                           \
    X(UpdateGuildMember, HandleUpdateGuildMember)               \
    X(UpdateGuild, HandleUpdateGuild)                           \
    X(NotifyRewardExp, HandleNotifyRewardExp)                   \
    X(NotifyRewardSoftCurrency, HandleNotifyRewardSoftCurrency) \
    X(NotifyRewardItem, HandleNotifyRewardItem)                 \
    X(NotifyRewardCurrency, HandleNotifyRewardCurrency)         \
    X(NotifyStorageOpened, HandleNotifyStorageOpened)           \
    X(NotifyStorageClosed, HandleNotifyStorageClosed)           \
    X(NotifyStorageItemsUpdated, HandleNotifyStorageItems)      \
    X(NotifyPartyInvitation, HandleNotifyPartyInvitation)       \
    X(NotifyGuildInvitation, HandleNotifyGuildInvitation)       \
    X(SetUserHandle, HandleSetUserHandle)

class IClientGameMessageHandlers {
public:
    virtual ~IClientGameMessageHandlers() = default;
#define DRAVEL_CLIENT_GAME_MESSAGE_OPERATION(Message, Operation) \
    virtual void Operation(Engine::MessageContext& context) = 0;
    DRAVEL_CLIENT_GAME_MESSAGES(DRAVEL_CLIENT_GAME_MESSAGE_OPERATION)
#undef DRAVEL_CLIENT_GAME_MESSAGE_OPERATION
};

}  // namespace Korvane
