/*
 * Answers the lobby requests that list and enter game channels by asking the gate service, and
 * holds the fixed answers of the guild, mail and safe-area operations. Both gate requests take the
 * same path: a plain handler starts a coroutine and forgets it, and the coroutine gets its client
 * from Gate, awaits the gate and calls the responder once on each way out. A missing client ends
 * either one with a service-not-available answer. Deciding whether a character may enter a map in
 * its safe area is separate work that needs no gate and finishes at once.
 */
#include "services/mmo/server/mmo_server_message_handlers.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "game/character/mail.h"
#include "game/character/new_character_setup.h"
#include "game/character/player_character_data.h"
#include "game/character/player_value_records.h"
#include "game/data/world/map_info.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/records/mail_request_records.h"
#include "game/network/server_handlers.h"
#include "services/mmo/instances/mmo_server_instance.h"
#include "services/rest/gate_rest_client.h"
#include "services/rest/user_rest_client.h"

DESCRIBE(Korvane::MMO::MMOServerBankMessageHandlers, Engine::Component);
DESCRIBE(Korvane::MMO::MMOServerCashShopMessageHandlers, Engine::Component);
DESCRIBE(Korvane::MMO::MMOServerFriendMessageHandlers, Engine::Component);
DESCRIBE(Korvane::MMO::MMOServerGachaMessageHandlers, Engine::Component);
DESCRIBE(Korvane::MMO::MMOServerGuildUnansweredRequests, Engine::Component);
DESCRIBE(Korvane::MMO::MMOServerGuildMessageHandlers, Korvane::MMO::MMOServerGuildUnansweredRequests);
DESCRIBE(Korvane::MMO::MMOServerMailUnansweredRequests, Engine::Component);
DESCRIBE(Korvane::MMO::MMOServerMailMessageHandlers, Korvane::MMO::MMOServerMailUnansweredRequests);
DESCRIBE(Korvane::MMO::MMOServerPartyMessageHandlers, Engine::Component);
DESCRIBE(Korvane::MMO::MMOServerStorageMessageHandlers, Engine::Component);
DESCRIBE(Korvane::MMO::MMOServerUserContentMessageHandlers, Engine::Component);
DESCRIBE(Korvane::MMO::MMOServerLobbyUnansweredRequests, Engine::Component);
// Only the four length limits are listed as fields; the two client references of the class are
// not.
DESCRIBE(Korvane::MMO::MMOServerLobbyMessageHandlers, Korvane::MMO::MMOServerLobbyUnansweredRequests,
         FIELDS(minHandleNameLength, maxHandleNameLength, minCharacterNameLength, maxCharacterNameLength));
DESCRIBE(Korvane::MMO::MMOServerCharacterMessageHandlers, Korvane::DefaultServerCharacterMessageHandlers);
DESCRIBE(Korvane::MMO::MMOServerMailHandlers, Engine::Component);

namespace Korvane::MMO {

namespace mmo_server_message_handlers_cpp {

constexpr std::string_view LogTag = "Korvane.MMO.MMOServerLobbyMessageHandlers";

/// The most game channels that one list shows.
constexpr std::int32_t ChannelPage = 100;

// Lets a function that is not a coroutine return a task holding a key. The key is a by-value
// parameter, so it lives in the coroutine's own frame.
Engine::Task<UITextKeys> Answer(UITextKeys key)
{
    co_return key;
}

}  // namespace mmo_server_message_handlers_cpp

// A client set on the component wins over the instance's. The result is empty when there is no
// instance either, so callers must test it before use. It is looked up anew for each request, so a
// client set later is picked up by the next one.
Engine::Ref<GateRestClient> MMOServerLobbyMessageHandlers::Gate() const
{
    if (gateRestClient)
        return gateRestClient;
    if (const Engine::Ref<MMOServerInstance> instance = MMOServerInstance::Singleton())
        return instance->GateRestClient();
    return {};
}

void MMOServerLobbyMessageHandlers::HandleRequestMapChannels(
    Engine::RequestHandlerData& requestHandler, const RequestMapChannelsMessage& request,
    Engine::RequestResponder<ResponseMapChannelsMessage> result)
{
    std::string userId;
    const Engine::Ref<IServerUserHandlers>& users = GameInstance::ServerUserHandlers();
    // The order matters: the handlers are tested before they are called, and an empty id counts as
    // not logged in even when the lookup succeeds. The id serves only as this check; it is not
    // passed on, so the list does not depend on the user.
    if (!users || !users->TryGetUserId(requestHandler.connectionId, userId) || userId.empty()) {
        ResponseMapChannelsMessage response;
        response.message = UITextKeys::UI_ERROR_NOT_LOGGED_IN;
        result(Engine::ResponseCode::Error, response);
        return;
    }
    // MapChannels takes the request by value because it can resume after this handler has
    // returned, when the reference may no longer be valid. The responder is moved away here and
    // must not be used below this line.
    MapChannels(request, std::move(result)).Forget();
}

Engine::Task<> MMOServerLobbyMessageHandlers::MapChannels(RequestMapChannelsMessage request,
                                                          Engine::RequestResponder<ResponseMapChannelsMessage> result)
{
    using mmo_server_message_handlers_cpp::ChannelPage;
    const Engine::Ref<GateRestClient> gate = Gate();
    ResponseMapChannelsMessage response;
    if (!gate) {
        response.message = UITextKeys::UI_ERROR_SERVICE_NOT_AVAILABLE;
        result(Engine::ResponseCode::Error, response);
        co_return;
    }
    // An empty filter asks for every channel: it is left out rather than sent empty.
    const auto games = co_await gate->GetGames(
        request.filterTag.empty() ? std::nullopt : std::optional(request.filterTag),
        request.searchingTitle.empty() ? std::nullopt : std::optional(request.searchingTitle), 0, ChannelPage);
    // A failed call and a reply without content get the same answer. A list that counts as content
    // but has no entries passes on, and the client gets a success with zero channels.
    if (RestClientResultExtensions::IsError(games) || !games.HasContent()) {
        Engine::Log::Warning(mmo_server_message_handlers_cpp::LogTag, "The gate did not list the game channels");
        response.message = UITextKeys::UI_ERROR_SERVICE_NOT_AVAILABLE;
        result(Engine::ResponseCode::Error, response);
        co_return;
    }
    for (const GateRestClient::ChannelDto& channel : games.Content()) {
        MapChannelEntry entry;
        entry.id = channel.channelId;
        entry.title = channel.title;
        entry.description = channel.description;
        entry.tag = channel.tag;
        entry.mapId = channel.mapId;
        entry.connections = channel.players;
        entry.maxConnections = channel.maxPlayers;
        // The entry carries only whether a password is needed: an open channel gives false, any
        // other gives true.
        entry.hasPassword = !channel.IsOpen();
        response.channels.push_back(std::move(entry));
    }
    response.message = UITextKeys::NONE;
    result(Engine::ResponseCode::Success, response);
}

void MMOServerLobbyMessageHandlers::HandleRequestEnterGame(Engine::RequestHandlerData& requestHandler,
                                                           const RequestEnterGameMessage& request,
                                                           Engine::RequestResponder<ResponseEnterGameMessage> result)
{
    // The two ids are copied into the coroutine's by-value parameters, so nothing in it refers to
    // the message after this call returns.
    EnterGame(request.channelId, request.characterId, std::move(result)).Forget();
}

// Finds one channel, by id or as the first listed, and answers with its address. The character id
// is put in the response before the first check, so failure answers carry it as well.
Engine::Task<> MMOServerLobbyMessageHandlers::EnterGame(std::string channelId, std::string characterId,
                                                        Engine::RequestResponder<ResponseEnterGameMessage> result)
{
    const Engine::Ref<GateRestClient> gate = Gate();
    ResponseEnterGameMessage response;
    response.characterId = characterId;
    if (!gate) {
        response.message = UITextKeys::UI_ERROR_SERVICE_NOT_AVAILABLE;
        result(Engine::ResponseCode::Error, response);
        co_return;
    }
    // Stays empty after a failed call, a reply without content or an empty list, so a single check
    // below covers all three for both branches.
    std::optional<GateRestClient::ChannelDto> channel;
    // A named channel that is not found does not fall back to the first one. With an empty id, the
    // gate is asked for a list of at most one entry, without filters, and that entry is taken.
    if (!channelId.empty()) {
        const auto found = co_await gate->GetGame(channelId);
        if (!RestClientResultExtensions::IsError(found) && found.HasContent())
            channel = found.Content();
    } else {
        const auto games = co_await gate->GetGames(std::nullopt, std::nullopt, 0, 1);
        // The tests must keep this order: the content is read only once it is known to be there,
        // and front() on an empty list is undefined.
        if (!RestClientResultExtensions::IsError(games) && games.HasContent() && !games.Content().empty())
            channel = games.Content().front();
    }
    if (!channel) {
        Engine::Log::Warning(mmo_server_message_handlers_cpp::LogTag, "No game channel '{}' to enter", channelId);
        response.message = UITextKeys::UI_ERROR_INVALID_CHANNEL_ID;
        result(Engine::ResponseCode::Error, response);
        co_return;
    }
    // Taken from the channel found, not from the request, so a client that sent an empty id learns
    // which channel it was given.
    response.channelId = channel->channelId;
    response.mapId = channel->mapId;
    response.networkAddress = channel->publicAddress;
    response.networkPort = channel->publicPort;
    response.hasPassword = !channel->IsOpen();
    result(Engine::ResponseCode::Success, response);
}

// Answers before returning, without reading the request or trying TryMoveToSafeArea.
void MMOServerLobbyMessageHandlers::HandleRequestMoveToSafeArea(
    Engine::RequestHandlerData& requestHandler, const Engine::EmptyMessage& request,
    Engine::RequestResponder<ResponseMoveToSafeAreaMessage> result)
{
    ResponseMoveToSafeAreaMessage response;
    response.message = UITextKeys::UI_ERROR_SERVICE_NOT_AVAILABLE;
    result(Engine::ResponseCode::Error, response);
}

// The checks run from the user's permission to the map and then its position, and the first that
// fails sets the key. A user without the benefit who names an unknown map therefore gets
// UI_ERROR_NOT_ALLOWED, not UI_ERROR_INVALID_DATA.
bool MMOServerLobbyMessageHandlers::TryMoveToSafeArea(const IPlayerCharacterData& playerCharacter,
                                                      const std::string& mapName, UITextKeys& key,
                                                      glm::vec3& position) const
{
    position = glm::vec3(0.0f);
    key = UITextKeys::NONE;
    const Engine::Ref<UserBenefits> benefits = playerCharacter.UserBenefits();
    // A character without a benefits object is treated like one whose benefits forbid it.
    if (!benefits || !benefits->enableSafeAreaGameEntering) {
        key = UITextKeys::UI_ERROR_NOT_ALLOWED;
        return false;
    }
    const auto found = GameInstance::MapInfos().find(mapName);
    // The table may hold a name with a null map. That counts as unknown, which keeps the
    // dereference below valid.
    if (found == GameInstance::MapInfos().end() || !found->second) {
        key = UITextKeys::UI_ERROR_INVALID_DATA;
        return false;
    }
    // The map writes to a local, copied out only on success, so whatever a failed lookup leaves in
    // it does not reach the caller.
    glm::vec3 safe(0.0f);
    if (!found->second->TryGetSafeAreaPosition(&playerCharacter, safe)) {
        key = UITextKeys::UI_ERROR_CONTENT_NOT_AVAILABLE;
        return false;
    }
    position = safe;
    return true;
}

void MMOServerLobbyMessageHandlers::SetNewPlayerCharacterData(
    IPlayerCharacterData& character, const std::string& characterName, std::int32_t dataId, std::int32_t entityId,
    std::int32_t factionId, const std::vector<bool>&, const std::vector<std::int32_t>&, const std::vector<float>&) const
{
    PlayerCharacterDataExtensions::SetNewPlayerCharacterData(character, characterName, dataId, entityId, factionId);
}

// Not a coroutine itself: it hands back the task from Answer, so neither reference parameter has
// to outlive the call.
Engine::Task<UITextKeys> MMOServerGuildMessageHandlers::CreateGuildMember(const GuildData&, const SocialCharacterData&,
                                                                          Engine::ConnectionId)
{
    return mmo_server_message_handlers_cpp::Answer(UITextKeys::NONE);
}

Engine::Task<std::optional<std::vector<MailExchangeUnlockable>>>
MMOServerMailMessageHandlers::HandleRequestExchangeUnlockableFashion(Engine::ConnectionId,
                                                                     std::vector<MailRestClient::ClaimableMailDto>,
                                                                     UnlockableContentType)
{
    // No value at all, which a caller can tell apart from an empty list of exchanged items.
    co_return std::nullopt;
}

Engine::Task<bool> MMOServerMailHandlers::SendMail(Mail mail)
{
    co_return false;
}

}  // namespace Korvane::MMO
