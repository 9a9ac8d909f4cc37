/*
 * Sends the client's requests to the server and remembers which player characters it currently
 * sees. Macros expand the request lists into one sender method per row, and each of these passes
 * its record to the Send template with the manager of its own component. Send refuses a request
 * that names a bag index still in use by an unanswered one, and wraps the callback so that the
 * answer frees those indexes again. The busy indexes and the subscribed characters are
 * process-wide, not per component, though the busy ones are kept apart by manager.
 */
#include "game/network/client/default_client_request_handlers.h"

#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "game/character/player_character_data.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/game_networking_consts.h"

#include "engine/base/process_reset.h"
#include "game/rules/inventory_type.h"

#include <tsl/ordered_map.h>

#include <set>
#include <unordered_map>
#include <vector>

namespace Korvane {

namespace default_client_request_handlers {

// Also bounds how long a bag index stays busy when the server does not answer, since the time-out
// runs the release callback too.
constexpr std::int64_t kRequestTimeoutMs = 30000;

// The server acts on a bag index as the bag stands when a request arrives. A second request on an index sent before
// the first is answered (a double click, a burst in one frame) would act on whatever moved into that slot meanwhile,
// so each manager's client keeps the bag indexes that its unanswered requests name and sends nothing more on them.
using BusyIndexes = std::unordered_map<Engine::Ref<BaseGameNetworkManager>, std::set<std::int32_t>>;

BusyIndexes& Busy()
{
    static BusyIndexes busy;
    return busy;
}

// Registered below to run at process reset, so that indexes marked before it do not block requests
// made after it.
void ResetBusy()
{
    Busy().clear();
}

const Engine::ProcessReset::Registration resetBusy{"ClientBusyBagIndexes", &ResetBusy};

// The bag indexes a request acts on; none for a request that names no bag slot.
template <class Request>
std::vector<std::int32_t> BagIndexes(const Request&)
{
    return {};
}
// These plain overloads win over the templates for their record type. A new request record that
// acts on the bag needs an overload here or must fit the constrained template below; otherwise it
// falls to the generic one and is sent without any busy test.
std::vector<std::int32_t> BagIndexes(const RequestSellItemMessage& r)
{
    return {r.index};
}
std::vector<std::int32_t> BagIndexes(const RequestSellItemsMessage& r)
{
    return r.selectedIndexes;
}
std::vector<std::int32_t> BagIndexes(const RequestDismantleItemMessage& r)
{
    return {r.index};
}
std::vector<std::int32_t> BagIndexes(const RequestDismantleItemsMessage& r)
{
    return r.selectedIndexes;
}
// Both ends count, because the server changes both slots: while a swap of 2 and 5 is unanswered, a
// sale from slot 5 is refused.
std::vector<std::int32_t> BagIndexes(const RequestSwapOrMergeItemMessage& r)
{
    return {r.fromIndex, r.toIndex};
}
std::vector<std::int32_t> BagIndexes(const RequestEquipWeaponMessage& r)
{
    return {r.nonEquipIndex};
}
std::vector<std::int32_t> BagIndexes(const RequestEquipArmorMessage& r)
{
    return {r.nonEquipIndex};
}
// The item's index has another field name in this record, so the constrained template below does
// not pick it up.
std::vector<std::int32_t> BagIndexes(const RequestMoveItemToStorageMessage& r)
{
    return r.inventoryType == InventoryType::NonEquipItems ? std::vector<std::int32_t>{r.inventoryItemIndex}
                                                           : std::vector<std::int32_t>{};
}
// Catches the remaining records that have both an inventoryType and an index. Being more
// constrained, it is preferred to the generic template. An index counts only for NonEquipItems, as
// in other inventories the same number does not name a bag slot.
template <class Request>
    requires requires(const Request& r) {
        r.inventoryType;
        r.index;
    }
std::vector<std::int32_t> BagIndexes(const Request& r)
{
    return r.inventoryType == InventoryType::NonEquipItems ? std::vector<std::int32_t>{r.index}
                                                           : std::vector<std::int32_t>{};
}

// Answers whether the request went out. On false because of a missing manager or a busy index, the
// callback is dropped without being run, so callers must look at the result and not wait for a
// response.
template <class Request, class Response>
bool Send(const Engine::Ref<BaseGameNetworkManager>& manager, std::uint16_t id, const Request& request,
          Engine::ResponseHandler<Response> callback)
{
    if (!manager)
        return false;
    std::vector<std::int32_t> indexes = BagIndexes(request);
    // Negative indexes name no slot and must not block one another: {5, -1} marks just 5. The
    // request itself still carries them unchanged.
    std::erase_if(indexes, [](std::int32_t index) { return index < 0; });
    // With no slot to guard, the caller's callback goes along unwrapped.
    if (indexes.empty())
        return manager->ClientSendRequest<Request, Response>(id, request, std::move(callback), kRequestTimeoutMs);
    std::set<std::int32_t>& busy = Busy()[manager];
    // All indexes are tested before one is marked, so a refusal leaves no marks behind: with 4
    // busy, a request for {3, 4} is refused and 3 stays free. An index listed twice in one request
    // does not block itself either, as the set simply keeps it once.
    for (std::int32_t index : indexes)
        if (busy.contains(index))
            return false;
    busy.insert(indexes.begin(), indexes.end());
    // Runs once, with the answer, a time-out or the connection's end.
    auto release = [manager, indexes, callback = std::move(callback)](
                       Engine::ResponseHandlerData& data, Engine::ResponseCode code, const Response& response) {
        // The entry is looked up afresh, because a process reset may have cleared the map while
        // the request was under way.
        auto found = Busy().find(manager);
        if (found != Busy().end()) {
            for (std::int32_t index : indexes)
                found->second.erase(index);
            if (found->second.empty())
                Busy().erase(found);
        }
        // The indexes are free by now, so the callback may send another request on the same slot
        // straight away.
        if (callback)
            callback(data, code, response);
    };
    if (manager->ClientSendRequest<Request, Response>(id, request, std::move(release), kRequestTimeoutMs))
        return true;
    // The request did not go out, so its marks are taken back; otherwise the slots would stay
    // blocked. The lookup is repeated because the reference taken above is invalid if the entry
    // has been erased meanwhile.
    auto found = Busy().find(manager);
    if (found != Busy().end())
        for (std::int32_t index : indexes)
            found->second.erase(index);
    return false;
}

}  // namespace default_client_request_handlers

// DRAVEL_CURRENT_SENDER is expanded where a list is expanded, not here, so it must name the right
// class just before each list. Under DefaultClientMailHandlers, a row named X becomes
// DefaultClientMailHandlers::RequestX.
#define DRAVEL_DEFINE_CLIENT_REQUEST_OPERATION(id, Name, Operation, RequestRecord, ResponseRecord, Act)         \
    bool DRAVEL_CURRENT_SENDER::Request##Name(const RequestRecord& data,                                        \
                                              Engine::ResponseHandler<ResponseRecord> callback)                 \
    {                                                                                                           \
        return default_client_request_handlers::Send<RequestRecord, ResponseRecord>(ResolveManager(), id, data, \
                                                                                    std::move(callback));       \
    }

// Gives a sender class its manager lookup. ResolveManager repeats the search while the pointer is
// empty, which covers a manager that was not there yet at Awake.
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
    // Written by hand because it takes only a callback, while the macro produces methods that also
    // take a record.
    return default_client_request_handlers::Send<EmptyMessage, ResponseMoveToSafeAreaMessage>(
        ResolveManager(), GameNetworkingConsts::MoveToSafeArea, EmptyMessage{}, std::move(callback));
}

namespace default_client_request_handlers {

// Two indexes over the same records, which every change must keep in step. The ordered maps
// iterate in insertion order.
struct Subscribed {
    tsl::ordered_map<std::string, Engine::Ref<IPlayerCharacterData>> byId;
    tsl::ordered_map<std::string, Engine::Ref<IPlayerCharacterData>> byName;
};

Subscribed& SubscribedCharacters()
{
    static Subscribed subscribed;
    return subscribed;
}

// On a miss the output is reset to an empty reference, so a caller does not go on with the result
// of an earlier lookup.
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
    // A later record with the same id or name takes over the entry.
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
    // If A and then B subscribe under one name, byName holds B; unsubscribing A removes A's id
    // entry and leaves the name to B. The keys are read from the record now, so it must still have
    // the id and name it was subscribed under.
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

// Empties the shared tables, so every component that uses them loses its entries, not just this
// one.
void DefaultClientCharacterHandlers::ClearSubscribedPlayerCharacters()
{
    default_client_request_handlers::SubscribedCharacters().byId.clear();
    default_client_request_handlers::SubscribedCharacters().byName.clear();
}

}  // namespace Korvane

// Stands outside the namespace, hence the qualified class name.
#define DRAVEL_DESCRIBE_CLIENT_REQUEST_CLASS(Property, Interface, Sender, Rows) \
    DESCRIBE(Korvane::DRAVEL_DEFAULT_CLIENT_NAME(Sender), Engine::Component);
DRAVEL_SERVER_REQUEST_GROUPS(DRAVEL_DESCRIBE_CLIENT_REQUEST_CLASS)
#undef DRAVEL_DESCRIBE_CLIENT_REQUEST_CLASS
