/*
 * Serves guild entries from one process-wide state that holds the entries, their store times, the
 * ids being fetched, the sender and the listeners. A load is answered from a stored entry while
 * that is fresh; otherwise the id is marked as loading and a request goes out. A successful answer
 * passes through SetCache, so the listeners hear of it before the load's own callback does.
 */
#include "game/rules/guild_info_cache_manager.h"

#include "engine/base/process_reset.h"
#include "engine/base/time.h"
#include "game/instance/game_instance.h"
#include "game/network/client_handlers.h"
#include "game/network/records/guild_request_records.h"

#include <tsl/ordered_map.h>

#include <set>
#include <utility>

namespace Korvane::GuildInfoCacheManager {

namespace guild_info_cache {

// `caches` and `cachedTimes` are written and erased together, so an id with a time also has an
// entry; the `at` lookup in the load relies on this.
struct State {
    tsl::ordered_map<std::int32_t, GuildListEntry> caches;
    tsl::ordered_map<std::int32_t, double> cachedTimes;
    std::set<std::int32_t> loadingIds;
    GuildInfoRequestSender sender;
    Engine::Event<const GuildListEntry&> onSetGuildInfo;
};

State& Get()
{
    static State state;
    return state;
}

// Empties the one static object in place, so references to it stay valid. A null sender brings
// back the default route, and the fresh event drops the listeners.
void Reset()
{
    State& state = Get();
    state.caches.clear();
    state.cachedTimes.clear();
    state.loadingIds.clear();
    state.sender = nullptr;
    state.onSetGuildInfo = Engine::Event<const GuildListEntry&>{};
}

const Engine::ProcessReset::Registration registration{"guild info cache", &Reset};

/// The request through the game instance's client guild request sender; not sent without one.
bool SendThroughClientGuildHandlers(std::int32_t guildId, GuildInfoResponse onResponse)
{
    const Engine::Ref<IClientGuildHandlers>& handlers = GameInstance::ClientGuildHandlers();
    if (!handlers)
        return false;
    RequestGetGuildInfoMessage request;
    request.guildId = guildId;
    return handlers->RequestGetGuildInfo(
        request, [onResponse = std::move(onResponse)](Engine::ResponseHandlerData&, Engine::ResponseCode code,
                                                      const ResponseGetGuildInfoMessage& response) {
            // Any code but Success arrives as false; the guild passed with it is then not meant to
            // be used.
            onResponse(code == Engine::ResponseCode::Success, response.guild);
        });
}

}  // namespace guild_info_cache

void SetRequestSender(GuildInfoRequestSender sender)
{
    guild_info_cache::Get().sender = std::move(sender);
}

void LoadOrGetGuildInfoFromCache(std::int32_t guildId, std::function<void(const GuildListEntry&)> callback)
{
    guild_info_cache::State& state = guild_info_cache::Get();
    // Tested before freshness, so a guild being fetched is not answered from memory even if
    // SetCache stored it meanwhile.
    if (state.loadingIds.contains(guildId))
        return;
    auto time = state.cachedTimes.find(guildId);
    // The limit is exclusive: an entry stored at second 100 is answered from memory at 104.9 and
    // fetched again at 105.
    if (time != state.cachedTimes.end() && Engine::Time::UnscaledSeconds() - time->second < freshSeconds) {
        // A copy, because the callback may clear or replace the stored entry while still using its
        // argument.
        const GuildListEntry entry = state.caches.at(guildId);
        if (callback)
            callback(entry);
        return;
    }
    // Marked before sending: a sender that answers before it returns would otherwise erase the id
    // first and leave it loading afterwards.
    state.loadingIds.insert(guildId);
    GuildInfoResponse onResponse = [guildId, callback = std::move(callback)](bool success,
                                                                             const GuildListEntry& guild) {
        // Released on success and failure alike, and before the callbacks, so that they can start
        // a new load of this guild.
        guild_info_cache::Get().loadingIds.erase(guildId);
        if (!success)
            return;
        SetCache(guild);
        if (callback)
            callback(guild);
    };
    const GuildInfoRequestSender sender =
        state.sender ? state.sender : GuildInfoRequestSender(&guild_info_cache::SendThroughClientGuildHandlers);
    if (!sender(guildId, std::move(onResponse)))
        guild_info_cache::Get().loadingIds.erase(guildId);
}

void SetCache(const GuildListEntry& guild)
{
    guild_info_cache::State& state = guild_info_cache::Get();
    state.caches.insert_or_assign(guild.Id, guild);
    state.cachedTimes.insert_or_assign(guild.Id, Engine::Time::UnscaledSeconds());
    // `guild` may refer to the stored entry itself, which a listener could erase; the copy
    // outlives that.
    const GuildListEntry copy = guild;
    state.onSetGuildInfo.Invoke(copy);
}

void ClearCache(std::int32_t guildId)
{
    guild_info_cache::State& state = guild_info_cache::Get();
    state.caches.erase(guildId);
    state.cachedTimes.erase(guildId);
}

// The pointer leads into the map, so copy the entry if it must outlast a ClearCache or a reset.
const GuildListEntry* GetCached(std::int32_t guildId)
{
    guild_info_cache::State& state = guild_info_cache::Get();
    auto it = state.caches.find(guildId);
    return it == state.caches.end() ? nullptr : &it->second;
}

bool IsLoading(std::int32_t guildId)
{
    return guild_info_cache::Get().loadingIds.contains(guildId);
}

Engine::Event<const GuildListEntry&>& OnSetGuildInfo()
{
    return guild_info_cache::Get().onSetGuildInfo;
}

}  // namespace Korvane::GuildInfoCacheManager
