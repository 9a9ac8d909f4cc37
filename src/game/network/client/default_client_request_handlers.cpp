#include "game/network/client/default_client_request_handlers.h"

#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "game/character/player_character_data.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/game_networking_consts.h"

#include <tsl/ordered_map.h>

namespace Korvane {

namespace default_client_request_handlers {

constexpr std::int64_t kRequestTimeoutMs = 30000;

template <class Request, class Response>
bool Send(const Engine::Ref<BaseGameNetworkManager>& manager, std::uint16_t id, const Request& request,
          Engine::ResponseHandler<Response> callback)
{
    return manager &&
           manager->ClientSendRequest<Request, Response>(id, request, std::move(callback), kRequestTimeoutMs);
}

}  // namespace default_client_request_handlers

#define DRAVEL_DEFINE_CLIENT_REQUEST_OPERATION(id, Name, Operation, RequestRecord, ResponseRecord, Act)         \
    bool DRAVEL_CURRENT_SENDER::Request##Name(const RequestRecord& data,                                        \
                                              Engine::ResponseHandler<ResponseRecord> callback)                 \
    {                                                                                                           \
        return default_client_request_handlers::Send<RequestRecord, ResponseRecord>(ResolveManager(), id, data, \
                                                                                    std::move(callback));       \
    }

#define DRAVEL_DEFINE_CLIENT_REQUEST_CLASS(Property, Interface, Sender, Rows)                \
    void DRAVEL_DEFAULT_CLIENT_NAME(Sender)::Awake()                                         \
    {                                                                                        \
        _manager = GetComponent<BaseGameNetworkManager>();                                   \
    }                                                                                        \
    Engine::Ref<BaseGameNetworkManager> DRAVEL_DEFAULT_CLIENT_NAME(Sender)::ResolveManager() \
    {                                                                                        \
        if (!_manager)                                                                       \
            _manager = GetComponent<BaseGameNetworkManager>();                               \
        return _manager;                                                                     \
    }
DRAVEL_SERVER_REQUEST_GROUPS(DRAVEL_DEFINE_CLIENT_REQUEST_CLASS)
#undef DRAVEL_DEFINE_CLIENT_REQUEST_CLASS

#define DRAVEL_CURRENT_SENDER DefaultClientCashShopHandlers
DRAVEL_CASH_SHOP_REQUESTS(DRAVEL_DEFINE_CLIENT_REQUEST_OPERATION)
#undef DRAVEL_CURRENT_SENDER
#define DRAVEL_CURRENT_SENDER DefaultClientMailHandlers
DRAVEL_MAIL_REQUESTS(DRAVEL_DEFINE_CLIENT_REQUEST_OPERATION)
#undef DRAVEL_CURRENT_SENDER
#define DRAVEL_CURRENT_SENDER DefaultClientStorageHandlers
DRAVEL_STORAGE_REQUESTS(DRAVEL_DEFINE_CLIENT_REQUEST_OPERATION)
#undef DRAVEL_CURRENT_SENDER
#define DRAVEL_CURRENT_SENDER DefaultClientCharacterHandlers
DRAVEL_CHARACTER_REQUESTS(DRAVEL_DEFINE_CLIENT_REQUEST_OPERATION)
#undef DRAVEL_CURRENT_SENDER
#define DRAVEL_CURRENT_SENDER DefaultClientInventoryHandlers
DRAVEL_INVENTORY_REQUESTS(DRAVEL_DEFINE_CLIENT_REQUEST_OPERATION)
#undef DRAVEL_CURRENT_SENDER
#define DRAVEL_CURRENT_SENDER DefaultClientPartyHandlers
DRAVEL_PARTY_REQUESTS(DRAVEL_DEFINE_CLIENT_REQUEST_OPERATION)
#undef DRAVEL_CURRENT_SENDER
#define DRAVEL_CURRENT_SENDER DefaultClientGuildHandlers
DRAVEL_GUILD_REQUESTS(DRAVEL_DEFINE_CLIENT_REQUEST_OPERATION)
#undef DRAVEL_CURRENT_SENDER
#define DRAVEL_CURRENT_SENDER DefaultClientGachaHandlers
DRAVEL_GACHA_REQUESTS(DRAVEL_DEFINE_CLIENT_REQUEST_OPERATION)
#undef DRAVEL_CURRENT_SENDER
#define DRAVEL_CURRENT_SENDER DefaultClientFriendHandlers
DRAVEL_FRIEND_REQUESTS(DRAVEL_DEFINE_CLIENT_REQUEST_OPERATION)
#undef DRAVEL_CURRENT_SENDER
#define DRAVEL_CURRENT_SENDER DefaultClientBankHandlers
DRAVEL_BANK_REQUESTS(DRAVEL_DEFINE_CLIENT_REQUEST_OPERATION)
#undef DRAVEL_CURRENT_SENDER
#define DRAVEL_CURRENT_SENDER DefaultClientLobbyHandlers
DRAVEL_LOBBY_REQUESTS(DRAVEL_DEFINE_CLIENT_REQUEST_OPERATION)
#undef DRAVEL_CURRENT_SENDER
#define DRAVEL_CURRENT_SENDER DefaultClientUserContentHandlers
DRAVEL_USER_CONTENT_REQUESTS(DRAVEL_DEFINE_CLIENT_REQUEST_OPERATION)
#undef DRAVEL_CURRENT_SENDER
#undef DRAVEL_DEFINE_CLIENT_REQUEST_OPERATION

bool DefaultClientLobbyHandlers::RequestMoveToSafeArea(Engine::ResponseHandler<ResponseMoveToSafeAreaMessage> callback)
{
    return default_client_request_handlers::Send<EmptyMessage, ResponseMoveToSafeAreaMessage>(
        ResolveManager(), GameNetworkingConsts::MoveToSafeArea, EmptyMessage{}, std::move(callback));
}

namespace default_client_request_handlers {

struct Subscribed {
    tsl::ordered_map<std::string, Engine::Ref<IPlayerCharacterData>> byId;
    tsl::ordered_map<std::string, Engine::Ref<IPlayerCharacterData>> byName;
};

Subscribed& SubscribedCharacters()
{
    static Subscribed subscribed;
    return subscribed;
}

bool Find(const tsl::ordered_map<std::string, Engine::Ref<IPlayerCharacterData>>& table, const std::string& key,
          Engine::Ref<IPlayerCharacterData>& playerCharacter)
{
    auto it = table.find(key);
    playerCharacter = it != table.end() ? it->second : Engine::Ref<IPlayerCharacterData>();
    return it != table.end();
}

}  // namespace default_client_request_handlers

void DefaultClientCharacterHandlers::SubscribePlayerCharacter(const Engine::Ref<IPlayerCharacterData>& playerCharacter)
{
    if (!playerCharacter)
        return;
    auto& subscribed = default_client_request_handlers::SubscribedCharacters();
    subscribed.byId.insert_or_assign(playerCharacter->Id(), playerCharacter);
    subscribed.byName.insert_or_assign(playerCharacter->CharacterName(), playerCharacter);
}

void DefaultClientCharacterHandlers::UnsubscribePlayerCharacter(
    const Engine::Ref<IPlayerCharacterData>& playerCharacter)
{
    if (!playerCharacter)
        return;
    // An entry that already holds a newer entity of the same character (or a namesake) stays.
    auto& subscribed = default_client_request_handlers::SubscribedCharacters();
    const auto eraseOwn = [&](tsl::ordered_map<std::string, Engine::Ref<IPlayerCharacterData>>& table,
                              const std::string& key) {
        if (auto it = table.find(key); it != table.end() && it->second == playerCharacter)
            table.erase(it);
    };
    eraseOwn(subscribed.byId, playerCharacter->Id());
    eraseOwn(subscribed.byName, playerCharacter->CharacterName());
}

bool DefaultClientCharacterHandlers::TryGetSubscribedPlayerCharacterById(
    const std::string& id, Engine::Ref<IPlayerCharacterData>& playerCharacter)
{
    return default_client_request_handlers::Find(default_client_request_handlers::SubscribedCharacters().byId, id,
                                                 playerCharacter);
}

bool DefaultClientCharacterHandlers::TryGetSubscribedPlayerCharacterByName(
    const std::string& name, Engine::Ref<IPlayerCharacterData>& playerCharacter)
{
    return default_client_request_handlers::Find(default_client_request_handlers::SubscribedCharacters().byName, name,
                                                 playerCharacter);
}

void DefaultClientCharacterHandlers::ClearSubscribedPlayerCharacters()
{
    default_client_request_handlers::SubscribedCharacters().byId.clear();
    default_client_request_handlers::SubscribedCharacters().byName.clear();
}

}  // namespace Korvane

#define DRAVEL_DESCRIBE_CLIENT_REQUEST_CLASS(Property, Interface, Sender, Rows) \
    DESCRIBE(Korvane::DRAVEL_DEFAULT_CLIENT_NAME(Sender), Engine::Component);
DRAVEL_SERVER_REQUEST_GROUPS(DRAVEL_DESCRIBE_CLIENT_REQUEST_CLASS)
#undef DRAVEL_DESCRIBE_CLIENT_REQUEST_CLASS
