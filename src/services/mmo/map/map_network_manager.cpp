/*
 * Runs the networking of a map server and of the client that plays on it, in one component. On the
 * server, a connection first has its token validated by DeserializeEnterGameData and enters
 * _confirmed; DeserializeClientReadyData then compares against that entry and loads the character,
 * and later handlers look the sender up there. Gate room events bring in what other servers send.
 * On the client, a warp message or an enter-game response ends in SwitchServer, which stops the
 * connection and starts one to the next server.
 */
#include "services/mmo/map/map_network_manager.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/base/wait.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/social_messages.h"
#include "game/core/generic_utils_scene.h"
#include "game/data/game_data_consts.h"
#include "game/data/world/map_info.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client/default_client_chat_handlers.h"
#include "game/network/client/default_client_game_message_handlers.h"
#include "game/network/client/default_client_online_player_handlers.h"
#include "game/network/client/default_client_request_handlers.h"
#include "game/network/game_networking_consts.h"
#include "game/network/game_networking_reponse_utils.h"
#include "game/network/network_ui_interfaces.h"
#include "game/network/records/lobby_records.h"
#include "game/network/records/server_info_records.h"
#include "game/network/server/default_server_building_handlers.h"
#include "game/network/server/default_server_chat_handlers.h"
#include "game/network/server/default_server_game_message_handlers.h"
#include "game/network/server/default_server_inventory_message_handlers.h"
#include "game/network/server/default_server_log_handlers.h"
#include "game/network/server/default_server_party_handlers.h"
#include "game/network/server/default_server_player_handlers.h"
#include "game/network/server_handlers.h"
#include "services/mmo/auth/auth_rest_client.h"
#include "services/mmo/instances/mmo_server_instance.h"
#include "services/mmo/map/mmo_client_mail_handlers.h"
#include "services/mmo/rooms/gate_room_manager.h"
#include "services/mmo/server/mmo_server_message_handlers.h"
#include "services/mmo/server/mmo_server_state_handlers.h"

DESCRIBE(Korvane::MMO::MapNetworkManager, Korvane::BaseGameNetworkManager,
         FIELDS(publicAddress, autoSaveDuration, updateChannelDataDuration, playerCharacterDespawnMillisecondsDelay));

namespace Korvane::MMO {

namespace map_network_manager_cpp {

/// Refusals come from outside: a few lines, then a count.
Engine::RateLimitedLog& RefusalLog()
{
    // A function-local static, so the whole process shares one limiter, however many managers
    // exist.
    static Engine::RateLimitedLog log;
    return log;
}

void LogRefusal(std::string_view key, const std::string& text)
{
    // The limiter takes its time in milliseconds: 12.5 seconds are passed as 12500. The callers
    // here use a fixed word as the key and put the connection id in the text.
    RefusalLog().Write(static_cast<std::int64_t>(Engine::Time::UnscaledSeconds() * 1000), key,
                       Engine::LogLevel::Warning, text);
}

}  // namespace map_network_manager_cpp

// Gives the class's methods the same limiter as the free function. A method that brings in the
// free function with `using` calls that one instead, with the same result.
void MapNetworkManager::LogRefusal(std::string_view key, const std::string& text)
{
    map_network_manager_cpp::LogRefusal(key, text);
}

Engine::Event<const PartyMatchMakingInvitationMessage&>& MapNetworkManager::OnPartyMatchMakingInvitationReceived()
{
    // Created at first use and shared by all managers. It lives until the process ends, so a
    // listener that goes away earlier has to remove itself.
    static Engine::Event<const PartyMatchMakingInvitationMessage&> event;
    return event;
}

std::int32_t MapNetworkManager::ExecutionOrder() const
{
    return DefaultExecutionOrders::MAP_NETWORK_MANAGER;
}

void MapNetworkManager::Awake()
{
    // The handlers are set up before the base class wakes, so they are already in place for
    // whatever it does there.
    PrepareMapHandlers();
    BaseGameNetworkManager::Awake();
}

// Chooses the implementation behind each handler: MMO classes for guilds or storage, for example,
// and default ones for chat. Handlers for both the server and the client side are set up without
// asking for the role, because this runs from Awake. A component that is already on the object is
// used, and one is added only where there is none, so a repeated call does not pile up duplicates.
void MapNetworkManager::PrepareMapHandlers()
{
    Engine::SceneObject& object = Owner();
    ServerMailHandlers = GenericUtils::GetOrAddComponent<MMOServerMailHandlers>(&object);
    ServerUserHandlers = GenericUtils::GetOrAddComponent<MMOServerUserHandlers>(&object);
    ServerBuildingHandlers = GenericUtils::GetOrAddComponent<DefaultServerBuildingHandlers>(&object);
    ServerPlayerHandlers = GenericUtils::GetOrAddComponent<DefaultServerPlayerHandlers>(&object);
    ServerGameMessageHandlers = GenericUtils::GetOrAddComponent<DefaultServerGameMessageHandlers>(&object);
    ServerStorageHandlers = GenericUtils::GetOrAddComponent<MMOServerStorageHandlers>(&object);
    ServerPartyHandlers = GenericUtils::GetOrAddComponent<DefaultServerPartyHandlers>(&object);
    ServerGuildHandlers = GenericUtils::GetOrAddComponent<MMOServerGuildHandlers>(&object);
    ServerChatHandlers = GenericUtils::GetOrAddComponent<DefaultServerChatHandlers>(&object);
    ServerLogHandlers = GenericUtils::GetOrAddComponent<DefaultServerLogHandlers>(&object);
    ServerCashShopMessageHandlers = GenericUtils::GetOrAddComponent<MMOServerCashShopMessageHandlers>(&object);
    ServerMailMessageHandlers = GenericUtils::GetOrAddComponent<MMOServerMailMessageHandlers>(&object);
    ServerStorageMessageHandlers = GenericUtils::GetOrAddComponent<MMOServerStorageMessageHandlers>(&object);
    ServerCharacterMessageHandlers = GenericUtils::GetOrAddComponent<MMOServerCharacterMessageHandlers>(&object);
    ServerInventoryMessageHandlers = GenericUtils::GetOrAddComponent<DefaultServerInventoryMessageHandlers>(&object);
    ServerPartyMessageHandlers = GenericUtils::GetOrAddComponent<MMOServerPartyMessageHandlers>(&object);
    ServerGuildMessageHandlers = GenericUtils::GetOrAddComponent<MMOServerGuildMessageHandlers>(&object);
    ServerGachaMessageHandlers = GenericUtils::GetOrAddComponent<MMOServerGachaMessageHandlers>(&object);
    ServerFriendMessageHandlers = GenericUtils::GetOrAddComponent<MMOServerFriendMessageHandlers>(&object);
    ServerBankMessageHandlers = GenericUtils::GetOrAddComponent<MMOServerBankMessageHandlers>(&object);
    ServerLobbyMessageHandlers = GenericUtils::GetOrAddComponent<MMOServerLobbyMessageHandlers>(&object);
    ServerUserContentMessageHandlers = GenericUtils::GetOrAddComponent<MMOServerUserContentMessageHandlers>(&object);
    // The client side starts here. Mail is the one client handler with an MMO class; the others
    // use the defaults.
    ClientCashShopHandlers = GenericUtils::GetOrAddComponent<DefaultClientCashShopHandlers>(&object);
    ClientMailHandlers = GenericUtils::GetOrAddComponent<MMOClientMailHandlers>(&object);
    ClientStorageHandlers = GenericUtils::GetOrAddComponent<DefaultClientStorageHandlers>(&object);
    ClientCharacterHandlers = GenericUtils::GetOrAddComponent<DefaultClientCharacterHandlers>(&object);
    ClientInventoryHandlers = GenericUtils::GetOrAddComponent<DefaultClientInventoryHandlers>(&object);
    ClientPartyHandlers = GenericUtils::GetOrAddComponent<DefaultClientPartyHandlers>(&object);
    ClientGuildHandlers = GenericUtils::GetOrAddComponent<DefaultClientGuildHandlers>(&object);
    ClientGachaHandlers = GenericUtils::GetOrAddComponent<DefaultClientGachaHandlers>(&object);
    ClientFriendHandlers = GenericUtils::GetOrAddComponent<DefaultClientFriendHandlers>(&object);
    ClientBankHandlers = GenericUtils::GetOrAddComponent<DefaultClientBankHandlers>(&object);
    ClientLobbyHandlers = GenericUtils::GetOrAddComponent<DefaultClientLobbyHandlers>(&object);
    ClientUserContentHandlers = GenericUtils::GetOrAddComponent<DefaultClientUserContentHandlers>(&object);
    ClientOnlinePlayerHandlers = GenericUtils::GetOrAddComponent<DefaultClientOnlinePlayerHandlers>(&object);
    ClientChatHandlers = GenericUtils::GetOrAddComponent<DefaultClientChatHandlers>(&object);
    ClientGameMessageHandlers = GenericUtils::GetOrAddComponent<DefaultClientGameMessageHandlers>(&object);
}

void MapNetworkManager::RegisterMessages()
{
    BaseGameNetworkManager::RegisterMessages();
    // Invitations into a party match-making room: a server sends a client's on through the gate room; a client reads
    // one only while a screen listens.
    RegisterServerMessage(GameNetworkingConsts::PartyMatchMakingInvitation, [this](Engine::MessageContext& context) {
        HandlePartyMatchMakingInvitationAtServer(context);
    });
    // This handler captures nothing because the event is static. With no listener it returns
    // before reading, and the message is simply dropped.
    RegisterClientMessage(GameNetworkingConsts::PartyMatchMakingInvitation, [](Engine::MessageContext& context) {
        if (OnPartyMatchMakingInvitationReceived().ListenerCount() == 0)
            return;
        PartyMatchMakingInvitationMessage message;
        message.Deserialize(context.reader);
        OnPartyMatchMakingInvitationReceived().Invoke(message);
    });
    // The exchanges; the client awaits each answer in its request.
    RegisterServerRequest<RequestExchangeCurrencyMessage, ResponseExchangeCurrencyMessage>(
        GameNetworkingConsts::ExchangeCurrency, [this](auto& data, const auto& request, auto result) {
            HandleRequestExchangeCurrency(data, request, std::move(result));
        });
    RegisterServerRequest<RequestExchangeItemMessage, ResponseExchangeItemMessage>(
        GameNetworkingConsts::ExchangeItem, [this](auto& data, const auto& request, auto result) {
            HandleRequestExchangeItem(data, request, std::move(result));
        });
    RegisterServerRequest<RequestExchangeItemV2Message, ResponseExchangeItemV2Message>(
        GameNetworkingConsts::ExchangeItemV2, [this](auto& data, const auto& request, auto result) {
            HandleRequestExchangeItemV2(data, request, std::move(result));
        });
    RegisterServerRequest<RequestExchangeUnlockableMessage, ResponseExchangeUnlockableMessage>(
        GameNetworkingConsts::ExchangeUnlockable, [this](auto& data, const auto& request, auto result) {
            HandleRequestExchangeUnlockable(data, request, std::move(result));
        });
    SubscribeGateRoomEvents();
}

void MapNetworkManager::SubscribeGateRoomEvents()
{
    // Each once, however often the messages are registered.
    const auto subscribe = [this](auto& event, auto method) {
        // The gate room events are static and can still hold this listener from an earlier
        // registration. Adding without removing would then run a handler twice for one event, so a
        // single chat line would be handled twice. On the first run there is nothing to remove.
        event.RemoveListener(*this, method);
        event.AddListener(*this, method);
    };
    subscribe(GateRoomManager::OnRecvUpdatePlayer, &MapNetworkManager::HandleSetPlayer);
    subscribe(GateRoomManager::OnRecvRemovePlayer, &MapNetworkManager::HandleRemovePlayer);
    subscribe(GateRoomManager::OnRecvKickPlayer, &MapNetworkManager::HandleKickPlayer);
    subscribe(GateRoomManager::OnRecvUpdatePartyMember, &MapNetworkManager::HandleUpdatePartyMember);
    subscribe(GateRoomManager::OnRecvUpdateParty, &MapNetworkManager::HandleUpdateParty);
    subscribe(GateRoomManager::OnRecvUpdateGuildMember, &MapNetworkManager::HandleUpdateGuildMember);
    subscribe(GateRoomManager::OnRecvUpdateGuild, &MapNetworkManager::HandleUpdateGuild);
    subscribe(GateRoomManager::OnRecvChat, &MapNetworkManager::HandleChat);
    subscribe(GateRoomManager::OnRecvNotifyUserCurrencyChanged, &MapNetworkManager::HandleNotifyUserCurrencyChanged);
    subscribe(GateRoomManager::OnRecvNotifyUserBenefitChanged, &MapNetworkManager::HandleNotifyUserBenefitChanged);
    subscribe(GateRoomManager::OnRecvPartyMatchMakingInvitation, &MapNetworkManager::HandlePartyMatchMakingInvitation);
    subscribe(GateRoomManager::OnRecvPartyMatchMaking, &MapNetworkManager::HandlePartyMatchMaking);
}

// Handles an invitation that a client sent to this server. It is read, checked against the
// sender's confirmed identity, delivered here if the invitee is on this server, and otherwise
// passed to the gate room. A refused invitation is dropped and logged, but the connection stays
// open.
void MapNetworkManager::HandlePartyMatchMakingInvitationAtServer(Engine::MessageContext& context)
{
    using map_network_manager_cpp::LogRefusal;
    PartyMatchMakingInvitationMessage message;
    try {
        message.Deserialize(context.reader);
    } catch (const Engine::ReadError&) {
        LogRefusal("invitation",
                   fmt::format("Dropped an invitation from connection {} that cannot be read", context.connectionId));
        return;
    }
    // Only a confirmed user invites, and only in its own name.
    const PendingSpawnPlayerCharacter* sender = ConfirmedConnection(context.connectionId);
    // The inviter id in the message is only the client's claim, while the user id of the confirmed
    // connection comes from a validated token. The null test comes first, as a connection that has
    // not finished entering has no entry.
    if (sender == nullptr || sender->userId != message.inviterId) {
        LogRefusal("invitation", fmt::format("Dropped an invitation from connection {} in another user's name",
                                             context.connectionId));
        return;
    }
    // An invitee on this server is reached without the detour. A server that is not a lobby gets
    // false here every time, so its invitations take the gate room path.
    if (DeliverPartyMatchMakingInvitation(message))
        return;
    const Engine::Ref<MMOServerInstance> instance = MMOServerInstance::Singleton();
    // Without an instance or a gate room manager the invitation ends here, and the sender is not
    // told.
    if (instance && instance->GateRoomManager())
        instance->GateRoomManager()->SendPartyMatchMakingInvitation(message);
}

void MapNetworkManager::HandlePartyMatchMakingInvitation(GateRoomManager&,
                                                         const PartyMatchMakingInvitationMessage& message)
{
    // The result is ignored on purpose of the flow: an invitee who is not here means nothing to
    // do. Sending the invitation back to the gate room from this point could make it circle
    // between servers.
    DeliverPartyMatchMakingInvitation(message);
}

// Finds the invitee's connection and sends the invitation there; true only when the send itself
// reports success. The lookup goes by character first and then by confirmed user id, and false
// tells the caller that the invitation still needs another route.
bool MapNetworkManager::DeliverPartyMatchMakingInvitation(const PartyMatchMakingInvitationMessage& message)
{
    if (!IsServer() || !IsLobby())
        return false;
    Engine::ConnectionId connectionId = 0;
    bool found = false;
    Engine::Ref<IPlayerCharacterData> character;
    const Engine::Ref<IServerUserHandlers>& users = GameInstance::ServerUserHandlers();
    if (users && users->TryGetPlayerCharacterByUserId(message.inviteeId, character) && character)
        found = users->TryGetConnectionId(character->Id(), connectionId);
    // A lobby holds its users without characters: the connection confirmed as the invitee's is theirs.
    for (auto it = _confirmed.begin(); !found && it != _confirmed.end(); ++it)
        if (it->second.userId == message.inviteeId) {
            connectionId = it->first;
            found = true;
        }
    if (!found)
        return false;
    // The callback holds the message by reference, so it has to be run before this call returns.
    return ServerSendMessage(connectionId, GameNetworkingConsts::PartyMatchMakingInvitation, 0,
                             Engine::DeliveryMethod::ReliableUnordered,
                             [&message](Engine::BinaryWriter& writer) { message.Serialize(writer); });
}

// Starts joining the gate room and arranges for the registration that follows. The order matters:
// the listener is in place before the join begins, so even a join that completes at once is
// noticed.
void MapNetworkManager::JoinGateRoom()
{
    const Engine::Ref<MMOServerInstance> instance = MMOServerInstance::Singleton();
    if (!instance || !instance->GateRoomManager()) {
        Engine::Log::Error(LogTag, "No gate room manager to join the gate room with");
        return;
    }
    GateRoomManager& gate = *instance->GateRoomManager();
    // Removed first for the same reason as in SubscribeGateRoomEvents: a second call must not
    // register the server twice for each join.
    gate.onJoin.RemoveListener(*this, &MapNetworkManager::OnGateRoomJoined);
    gate.onJoin.AddListener(*this, &MapNetworkManager::OnGateRoomJoined);
    // Nobody awaits the join. Its success is reported through onJoin, so the registration is
    // repeated for each join the manager announces, not just the first.
    gate.JoinWithReconnect(false).Forget();
}

void MapNetworkManager::OnGateRoomJoined()
{
    // Looked up again instead of being kept from JoinGateRoom, since the join completes later and
    // the instance can be gone by then.
    const Engine::Ref<MMOServerInstance> instance = MMOServerInstance::Singleton();
    if (!instance || !instance->GateRoomManager())
        return;
    instance->GateRoomManager()->SendAppRegister(*this, publicAddress);
    Engine::Log::Info(LogTag, "Registered map server '{}' in the gate room", ChannelId);
}

// The client's side of HandlePartyMatchMakingInvitationAtServer. The server drops the message
// unless its inviter id is the user id this client entered with.
void MapNetworkManager::SendPartyMatchMakingInvitation(const PartyMatchMakingInvitationMessage& message)
{
    ClientSendMessage(GameNetworkingConsts::PartyMatchMakingInvitation, 0, Engine::DeliveryMethod::ReliableUnordered,
                      [&message](Engine::BinaryWriter& writer) { message.Serialize(writer); });
}

// Sends the request and hands its task to the caller, who awaits the answer. The request and
// response types must be the pair that RegisterMessages uses for the same message number, or one
// side reads fields the other never wrote. The three requests below follow the same rule.
Engine::Task<Engine::RequestResult<ResponseExchangeCurrencyMessage>> MapNetworkManager::RequestExchangeCurrency(
    const RequestExchangeCurrencyMessage& request)
{
    return ClientSendRequestAsync<RequestExchangeCurrencyMessage, ResponseExchangeCurrencyMessage>(
        GameNetworkingConsts::ExchangeCurrency, request, 30000);
}

Engine::Task<Engine::RequestResult<ResponseExchangeItemMessage>> MapNetworkManager::RequestExchangeItem(
    const RequestExchangeItemMessage& request)
{
    return ClientSendRequestAsync<RequestExchangeItemMessage, ResponseExchangeItemMessage>(
        GameNetworkingConsts::ExchangeItem, request, 30000);
}

Engine::Task<Engine::RequestResult<ResponseExchangeItemV2Message>> MapNetworkManager::RequestExchangeItemV2(
    const RequestExchangeItemV2Message& request)
{
    return ClientSendRequestAsync<RequestExchangeItemV2Message, ResponseExchangeItemV2Message>(
        GameNetworkingConsts::ExchangeItemV2, request, 30000);
}

Engine::Task<Engine::RequestResult<ResponseExchangeUnlockableMessage>> MapNetworkManager::RequestExchangeUnlockable(
    const RequestExchangeUnlockableMessage& request)
{
    return ClientSendRequestAsync<RequestExchangeUnlockableMessage, ResponseExchangeUnlockableMessage>(
        GameNetworkingConsts::ExchangeUnlockable, request, 30000);
}

// Gathers the identity for both connection steps from one place. The server compares the user id
// and token of the second step with those of the first, so they must not change in between. A
// missing value becomes an empty string, and an empty user id is refused by the server.
MapConnectionData MapNetworkManager::OwnConnectionData() const
{
    MapConnectionData data;
    data.userId = GameInstance::UserId().value_or(std::string());
    data.accessToken = GameInstance::AccessToken().value_or(std::string());
    data.selectCharacterId = GameInstance::SelectedCharacterId();
    // Filled in for both forms, but only WriteEnterGame puts it on the wire.
    data.channelPassword = GameInstance::EnteringChannelPassword();
    return data;
}

void MapNetworkManager::SerializeEnterGameData(Engine::BinaryWriter& writer)
{
    OwnConnectionData().WriteEnterGame(writer);
}

void MapNetworkManager::SerializeClientReadyData(Engine::BinaryWriter& writer)
{
    OwnConnectionData().WriteClientReady(writer);
}

// A client set on this manager wins over the one of the server instance. The result is empty when
// neither exists, and DeserializeEnterGameData then refuses the connection.
Engine::Ref<AuthRestClient> MapNetworkManager::TokenValidator() const
{
    if (authRestClient)
        return authRestClient;
    if (const Engine::Ref<MMOServerInstance> instance = MMOServerInstance::Singleton())
        return instance->AuthRestClient();
    return {};
}

// Decides whether a connection may enter. The local checks, form and channel password, come before
// the call to the account service, so a connection that fails them costs no request. Nothing is
// recorded about the connection until the last check has passed, and each false leaves _confirmed
// as it was.
Engine::Task<bool> MapNetworkManager::DeserializeEnterGameData(Engine::ConnectionId connectionId,
                                                               std::vector<std::uint8_t> data)
{
    using map_network_manager_cpp::LogRefusal;
    const std::optional<MapConnectionData> entering = MapConnectionData::ReadEnterGame(data);
    if (!entering) {
        LogRefusal("malformed", fmt::format("Refused connection {}: its enter-game data cannot be read", connectionId));
        co_return false;
    }
    // An empty channel password means that the channel asks for none, and whatever the client sent
    // is then ignored.
    if (!ChannelPassword.empty() && entering->channelPassword != ChannelPassword) {
        LogRefusal("password", fmt::format("Refused connection {}: wrong channel password", connectionId));
        co_return false;
    }
    if (!co_await BaseGameNetworkManager::DeserializeEnterGameData(connectionId, data))
        co_return false;
    const Engine::Ref<AuthRestClient> validator = TokenValidator();
    if (!validator) {
        Engine::Log::Error(LogTag, "Refused connection {}: no account service to validate its access token",
                           connectionId);
        co_return false;
    }
    // Taken before the await to notice whether this manager is destroyed during it. Without the
    // test after the call, the writes to _confirmed below could touch a dead object.
    const Engine::Ref<MapNetworkManager> self = Engine::RefTo(*this);
    const AuthRestClient::Result<AuthRestClient::TokensDto> validated =
        co_await validator->ValidateAccessToken(AuthRestClient::AccessTokenDto{entering->accessToken});
    if (!self)
        co_return false;
    // The token must be valid and also belong to the user who is named: a valid token of user A
    // sent with the id of user B is refused. HasContent is tested before Content is read, so the
    // order of the conditions matters.
    if (RestClientResultExtensions::IsError(validated) || !validated.HasContent() ||
        validated.Content().userId.empty() || validated.Content().userId != entering->userId) {
        LogRefusal("token",
                   fmt::format("Refused connection {}: its access token is not valid for its user", connectionId));
        co_return false;
    }
    // Only now is the connection this user's.
    _confirmed[connectionId] =
        PendingSpawnPlayerCharacter{connectionId, entering->userId, entering->accessToken, entering->selectCharacterId};
    // Undone by UnregisterUserId in OnPeerDisconnected, together with the entry in _confirmed.
    RegisterUserId(connectionId, entering->userId);
    co_return true;
}

// The second step of entering. It asks no service again but compares with what
// DeserializeEnterGameData confirmed, so a connection that skipped or failed that step has no
// entry and is refused.
Engine::Task<bool> MapNetworkManager::DeserializeClientReadyData(Engine::Ref<Engine::NetworkIdentity> playerIdentity,
                                                                 Engine::ConnectionId connectionId,
                                                                 std::vector<std::uint8_t> data)
{
    const std::optional<MapConnectionData> ready = MapConnectionData::ReadClientReady(data);
    const auto confirmed = _confirmed.find(connectionId);
    if (!ready || confirmed == _confirmed.end() || ready->userId != confirmed->second.userId ||
        ready->accessToken != confirmed->second.accessToken) {
        map_network_manager_cpp::LogRefusal(
            "ready", fmt::format("Refused connection {}: its client-ready data is not the identity it entered with",
                                 connectionId));
        co_return false;
    }
    // Only the character may differ from what was sent on entering; this later choice is the one
    // that is loaded.
    confirmed->second.selectCharacterId = ready->selectCharacterId;
    // The iterator must not be used past this point, as the entry can be erased while the load is
    // awaited.
    co_return co_await LoadPlayerCharacter(connectionId);
}

// Null for a connection whose token has not been validated. The pointer leads into _confirmed and
// dies with the entry, so use it at once and do not keep it across an await.
const MapNetworkManager::PendingSpawnPlayerCharacter* MapNetworkManager::ConfirmedConnection(
    Engine::ConnectionId connectionId) const
{
    const auto found = _confirmed.find(connectionId);
    return found == _confirmed.end() ? nullptr : &found->second;
}

void MapNetworkManager::OnPeerDisconnected(Engine::ConnectionId connectionId, Engine::DisconnectReason reason,
                                           int socketError)
{
    // Runs first, while _confirmed still tells which user and character the connection belongs to.
    // Erasing the entry earlier would leave this step with an unknown connection.
    OnPlayerLeaving(connectionId);
    _confirmed.erase(connectionId);
    UnregisterUserId(connectionId);
    BaseGameNetworkManager::OnPeerDisconnected(connectionId, reason, socketError);
}

void MapNetworkManager::OnServerUpdate()
{
    BaseGameNetworkManager::OnServerUpdate();
    SpawnPendingPlayerCharacters();
    // Drops entries whose entity reference has become empty, so the container does not grow with
    // each player who leaves.
    std::erase_if(_leftEntities, [](const auto& entry) { return !entry.second; });
    const auto now = static_cast<float>(Engine::Time::UnscaledSeconds());
    // Strictly greater: with a duration of 2 and a last save at 10.0, the next save comes with the
    // first update after 12.0. The time is stored before the save starts, so the interval runs
    // from start to start and a slow save does not delay the next one.
    if (now - _lastSaveTime > autoSaveDuration) {
        _lastSaveTime = now;
        SaveAllPlayerCharacters();
    }
}

void MapNetworkManager::HandleSafeDisconnectRequest(Engine::RequestHandlerData& requestHandler,
                                                    const Engine::EmptyMessage& request,
                                                    Engine::RequestResponder<Engine::EmptyMessage> result)
{
    // The handler data is only a reference for this call, so the routine gets the connection id as
    // a copy and the responder by move. It runs on after this method returns and has to give the
    // answer itself.
    SafeDisconnectRoutine(requestHandler.connectionId, std::move(result)).Forget();
}

void MapNetworkManager::EnterGame(const ResponseEnterGameMessage& response)
{
    EnterGameRoutine(response).Forget();
}

// Leaves the current server for the one named in the response, but only after the current one has
// agreed. The response is taken by value because EnterGame does not wait, and its reference can be
// gone after the first await.
Engine::Task<> MapNetworkManager::EnterGameRoutine(ResponseEnterGameMessage response)
{
    const Engine::RequestResult<Engine::EmptyMessage> answer = co_await SendClientSafeDisconnect();
    // A refusal changes nothing: the client stays connected where it is and the player sees an
    // error. The dialog is optional, so the log line is written first.
    if (answer.code != Engine::ResponseCode::Success) {
        Engine::Log::Warning(LogTag, "The map server did not let the client leave (response {})",
                             static_cast<int>(answer.code));
        if (const Engine::Ref<IMessageDialog>& dialog = GameNetworkingReponseUtils::MessageDialog())
            dialog->ShowMessageDialog(LanguageManager::GetText(KeyName(UITextKeys::UI_LABEL_ERROR)),
                                      LanguageManager::GetText(KeyName(UITextKeys::UI_ERROR_INTERNAL_SERVER_ERROR)));
        co_return;
    }
    co_await SwitchServer(response.networkAddress, response.networkPort);
}

// Moves the client to another server. Both EnterGameRoutine and a warp from the server end here.
// The address is taken by value, as callers pass in parts of messages that do not outlive the
// first await.
Engine::Task<> MapNetworkManager::SwitchServer(std::string address, std::int32_t port)
{
    // The player's entity goes with this connection, and with it the record of who plays: a copy names the
    // character that the next server is to spawn.
    if (GameInstance::PlayingCharacterEntity()) {
        auto record = std::make_shared<PlayerCharacterData>();
        PlayerCharacterDataExtensions::CloneTo(*GameInstance::PlayingCharacter(), *record);
        GameInstance::SetPlayingCharacter(std::move(record));
    }
    // Out of the dispatch that asked for it first: the connection is stopped and replaced.
    co_await Engine::Wait::NextFrame();
    // Checked before anything is stopped, so a bad port leaves the current connection alone. The
    // range also protects the 16-bit casts below: 70000 would otherwise turn into port 4464.
    if (port <= 0 || port > 65535) {
        map_network_manager_cpp::LogRefusal("switch", fmt::format("No map server to switch to at port {}", port));
        co_return;
    }
    LeaveOnPurpose([&] {
        // The old connection is stopped before the new one is started. In the other order, the
        // stop would end the connection just begun.
        StopClient();
        Engine::Log::Info(LogTag, "Switching to the map server at {}:{}", address, port);
        // The target is also stored in the manager, because OnClientConnectionRefused names it
        // from there if the new server turns the client away.
        networkAddress = address;
        networkPort = static_cast<std::uint16_t>(port);
        StartClient(address, static_cast<std::uint16_t>(port));
    });
}

void MapNetworkManager::OnClientDisconnected(Engine::DisconnectReason reason, int socketError,
                                             std::span<const std::uint8_t> data)
{
    BaseGameNetworkManager::OnClientDisconnected(reason, socketError, data);
    // A process that is also the server keeps running its side; only a pure client is stopped
    // after losing its connection.
    if (!IsServer())
        StopClient();
}

void MapNetworkManager::OnClientConnectionRefused()
{
    BaseGameNetworkManager::OnClientConnectionRefused();
    Engine::Log::Warning(LogTag, "The map server at {}:{} refused the connection", networkAddress, networkPort);
    // The stop is put off by a frame, since this call comes from inside the client's own
    // connection handling.
    StopRefusedClient().Forget();
}

Engine::Task<> MapNetworkManager::StopRefusedClient()
{
    co_await Engine::Wait::NextFrame();
    // Asked again after the wait, because the client can have been stopped in the meantime.
    if (IsClient())
        StopClient();
}

void MapNetworkManager::HandleWarpAtClient(Engine::MessageContext& context)
{
    MMOWarpMessage message;
    try {
        message.Deserialize(context.reader);
    } catch (const Engine::ReadError&) {
        map_network_manager_cpp::LogRefusal("warp", "Dropped a warp message that cannot be read");
        return;
    }
    // The local message ends with this method, but SwitchServer has its own copy of the address.
    // The switch itself happens a frame later, after the current dispatch.
    SwitchServer(message.networkAddress, message.networkPort).Forget();
}

bool MapNetworkManager::SendWarp(Engine::ConnectionId connectionId, const MMOWarpMessage& message)
{
    // Ordered, unlike the invitations, so the warp does not overtake reliable ordered messages
    // sent before it. The result only tells about the sending, not whether the client switched.
    return ServerSendMessage(connectionId, GameNetworkingConsts::Warp, 0, Engine::DeliveryMethod::ReliableOrdered,
                             [&message](Engine::BinaryWriter& writer) { message.Serialize(writer); });
}

void MapNetworkManager::ProceedBeforeQuit()
{
    QuitRoutine().Forget();
}

// Saves the characters and then quits. The steps are spread over several frames, so the quit that
// started this has to be held back until ReadyToQuit is set.
Engine::Task<> MapNetworkManager::QuitRoutine()
{
    // Quitting can be asked for again while the save is running; the flag lets only the first call
    // through, so there is one save and one final quit.
    if (ProceedingBeforeQuit)
        co_return;
    ProceedingBeforeQuit = true;
    co_await Engine::Wait::NextFrame();
    const Engine::Ref<MapNetworkManager> self = Engine::RefTo(*this);
    // The players' characters are written before the server goes.
    co_await SaveEveryCharacterBeforeQuit();
    // The save can take long enough for the manager to be destroyed; its members must not be
    // touched then.
    if (!self)
        co_return;
    // Set before Quit is called, so that whoever checks the flag during the quit sees that the
    // saving is over.
    ReadyToQuit = true;
    Engine::Application::Quit();
}

void MapNetworkManager::KickUser(const std::string& userId, UITextKeys message)
{
    // The ids are collected first because a kick can lead to OnPeerDisconnected, which erases from
    // _confirmed and would break a loop still running over it. A user with several connections
    // loses them all, and one with none is no error.
    std::vector<Engine::ConnectionId> connections;
    for (const auto& [connectionId, confirmed] : _confirmed)
        if (confirmed.userId == userId)
            connections.push_back(connectionId);
    for (Engine::ConnectionId connectionId : connections)
        KickClient(connectionId, message);
}

// The id under which this server is known, chosen in a fixed order: "LOBBY" for a lobby, the
// instance id for an instance map, otherwise the map's own id. With IsAllocate set the map's id is
// used even if an instance id is present. The result is empty when there is no map info yet.
std::string MapNetworkManager::RefId() const
{
    if (IsLobby())
        return "LOBBY";
    // The cast is needed because IsInstanceMap is not const; the implementation below only reads.
    if (IsAllocate || !const_cast<MapNetworkManager*>(this)->IsInstanceMap())
        return CurrentMapInfo() ? CurrentMapInfo()->Id() : std::string();
    return MapInstanceId;
}

bool MapNetworkManager::IsInstanceMap()
{
    // All three must hold: a game map without an instance id is an ordinary shared map, and an
    // allocated server does not count as an instance.
    return IsGame() && !IsAllocate && !MapInstanceId.empty();
}

}  // namespace Korvane::MMO
