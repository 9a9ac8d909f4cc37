/*
 * Answers how long ago a character or user was last online, from a cache that the server's notify
 * messages fill. A request first claims a throttle slot for its id and then goes out through the
 * network manager; the answer arrives later in a handler, which stores the offset where the
 * getters read it. Nothing waits for an answer, so a getter called straight after a request still
 * gives the old value or the default. Characters and users have separate tables behind one mutex,
 * shared by every instance in the process.
 */
#include "game/network/client/default_client_online_player_handlers.h"

#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/game_networking_consts.h"
#include "game/network/records/wire_record.h"

#include <ctime>
#include <mutex>
#include <unordered_map>

namespace Korvane {

namespace default_client_online_player_handlers {

/// One kind of id (characters or users): when each was last asked and the offset the server reported.
struct StatusTable {
    // Unscaled engine seconds of the last ask that was let through; a refused ask leaves the entry
    // as it was.
    std::unordered_map<std::string, float> requestTimes;
    // Kept as received, negative values included; Offset filters those out on reading.
    std::unordered_map<std::string, std::int32_t> offsets;
};

struct Cache {
    std::mutex mutex;
    StatusTable characters;
    StatusTable users;
};

// Built on first use. C++ makes that initialisation thread-safe, so the mutex exists before a
// caller can lock it.
Cache& TheCache()
{
    static Cache cache;
    return cache;
}

// A clock set before 2021 gives 0, and the cap at 2147483647 keeps the double within range, since
// casting a larger one to int32 is undefined.
std::int32_t SecondsSince2021Local()
{
    std::tm start{};
    // tm_year counts from 1900, so 121 is 2021; tm_mon counts from 0.
    start.tm_year = 121;
    start.tm_mon = 0;
    start.tm_mday = 1;
    // -1 lets mktime work out whether daylight saving applies on that date.
    start.tm_isdst = -1;
    const std::time_t from = std::mktime(&start);
    const std::time_t now = std::time(nullptr);
    const double seconds = std::difftime(now, from);
    return seconds <= 0 ? 0 : static_cast<std::int32_t>(seconds < 2147483647.0 ? seconds : 2147483647.0);
}

// The member pointer picks the table, so both kinds of id share one lookup. A missing id or a
// negative stored offset gives the fallback: 12 stored returns 12, -1 stored returns the fallback.
std::int32_t Offset(StatusTable Cache::* table, const std::string& id, std::int32_t fallback)
{
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    const auto& offsets = (cache.*table).offsets;
    auto found = offsets.find(id);
    return found != offsets.end() && found->second >= 0 ? found->second : fallback;
}

/// Records the ask and answers whether it may go now.
bool TakeRequestSlot(StatusTable Cache::* table, const std::string& id)
{
    const float now = static_cast<float>(Engine::Time::UnscaledSeconds());
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    auto& times = (cache.*table).requestTimes;
    auto found = times.find(id);
    // An ask at 100 s blocks the same id up to and including 122.5 s. A refusal returns before the
    // time is stored, so steady asking does not push the next slot further away. Testing and
    // storing under one lock keeps two threads from both taking the slot.
    if (found != times.end() && now - found->second <= DefaultClientOnlinePlayerHandlers::RequestThrottleSeconds)
        return false;
    times.insert_or_assign(id, now);
    return true;
}

void Store(StatusTable Cache::* table, Engine::MessageContext& context)
{
    // The id comes before the offset in the message, so the reads must keep this order. Both
    // happen before locking, which holds the mutex just for the insert.
    std::string id = context.reader.GetString();
    const std::int32_t offset = context.reader.GetPackedInt();
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    (cache.*table).offsets.insert_or_assign(std::move(id), offset);
}

}  // namespace default_client_online_player_handlers

// The default is computed once here and does not grow while the component lives.
DefaultClientOnlinePlayerHandlers::DefaultClientOnlinePlayerHandlers()
    : _defaultOfflineOffsets(default_client_online_player_handlers::SecondsSince2021Local())
{}

void DefaultClientOnlinePlayerHandlers::Awake()
{
    _manager = GetComponent<BaseGameNetworkManager>();
}

Engine::Ref<BaseGameNetworkManager> DefaultClientOnlinePlayerHandlers::ResolveManager()
{
    if (!_manager)
        _manager = GetComponent<BaseGameNetworkManager>();
    return _manager;
}

bool DefaultClientOnlinePlayerHandlers::IsCharacterOnline(const std::string& characterId)
{
    // With a limit of 31, an offset of 30 is online and 31 is not.
    return !characterId.empty() && GetCharacterOfflineOffsets(characterId) < OnlineOffsetLimit;
}

bool DefaultClientOnlinePlayerHandlers::IsUserOnline(const std::string& userId)
{
    return !userId.empty() && GetUserOfflineOffsets(userId) < OnlineOffsetLimit;
}

std::int32_t DefaultClientOnlinePlayerHandlers::GetCharacterOfflineOffsets(const std::string& characterId)
{
    using default_client_online_player_handlers::Cache;
    return default_client_online_player_handlers::Offset(&Cache::characters, characterId, _defaultOfflineOffsets);
}

std::int32_t DefaultClientOnlinePlayerHandlers::GetUserOfflineOffsets(const std::string& userId)
{
    using default_client_online_player_handlers::Cache;
    return default_client_online_player_handlers::Offset(&Cache::users, userId, _defaultOfflineOffsets);
}

void DefaultClientOnlinePlayerHandlers::RequestOnlineCharacter(const std::string& characterId)
{
    using default_client_online_player_handlers::Cache;
    // The empty test comes first so that an empty id never takes a throttle slot.
    if (characterId.empty() || !default_client_online_player_handlers::TakeRequestSlot(&Cache::characters, characterId))
        return;
    if (Engine::Ref<BaseGameNetworkManager> manager = ResolveManager())
        manager->ClientSendMessage(GameNetworkingConsts::NotifyOnlineCharacter, 0, Engine::DeliveryMethod::Sequenced,
                                   [&](Engine::BinaryWriter& writer) { Wire::PutString(writer, characterId); });
}

void DefaultClientOnlinePlayerHandlers::RequestOnlineUser(const std::string& userId)
{
    using default_client_online_player_handlers::Cache;
    if (userId.empty() || !default_client_online_player_handlers::TakeRequestSlot(&Cache::users, userId))
        return;
    if (Engine::Ref<BaseGameNetworkManager> manager = ResolveManager())
        manager->ClientSendMessage(GameNetworkingConsts::NotifyOnlineUser, 0, Engine::DeliveryMethod::Sequenced,
                                   [&](Engine::BinaryWriter& writer) { Wire::PutString(writer, userId); });
}

void DefaultClientOnlinePlayerHandlers::HandleNotifyOnlineCharacter(Engine::MessageContext& context)
{
    using default_client_online_player_handlers::Cache;
    default_client_online_player_handlers::Store(&Cache::characters, context);
}

void DefaultClientOnlinePlayerHandlers::HandleNotifyOnlineUser(Engine::MessageContext& context)
{
    using default_client_online_player_handlers::Cache;
    default_client_online_player_handlers::Store(&Cache::users, context);
}

void DefaultClientOnlinePlayerHandlers::ClearOnlinePlayers()
{
    default_client_online_player_handlers::Cache& cache = default_client_online_player_handlers::TheCache();
    std::lock_guard lock(cache.mutex);
    // Ask times go along with the offsets, so the next request for an id is not held back by one
    // made before the clear.
    cache.characters = {};
    cache.users = {};
}

}  // namespace Korvane

DESCRIBE(Korvane::DefaultClientOnlinePlayerHandlers, Engine::Component);
