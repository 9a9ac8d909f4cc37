/*
 * Records when each user and character was last marked online and answers queries about those
 * marks. MarkOnlinePlayer stamps the ids with the current unscaled time; a query reads an id from
 * the message, looks up its stamp and sends the id back with the whole seconds that have passed.
 * Marking and querying meet only in the shared tables, so a mark made through one instance answers
 * a query handled by another.
 */
#include "game/network/server/default_server_player_handlers.h"

#include "engine/base/numbers.h"
#include "engine/base/time.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/game_networking_consts.h"

#include <tsl/ordered_map.h>

#include <mutex>

namespace Korvane {

namespace default_server_player_handlers_cpp {

// One mutex covers both maps, so a clear on another thread cannot fall between the two writes of a
// single mark.
struct OnlineTables {
    mutable std::mutex mutex;
    tsl::ordered_map<std::string, float> onlineUserIds;
    tsl::ordered_map<std::string, float> onlineCharacterIds;
};

// The static is built on the first call, and the language makes that initialisation thread-safe,
// so the tables need no set-up step.
OnlineTables& Tables()
{
    static OnlineTables tables;
    return tables;
}

// The table must be one of the two maps inside Tables(), because that is the mutex taken here. The
// time is returned by value, so nothing points into the map once the lock is released.
std::optional<float> Find(const tsl::ordered_map<std::string, float>& table, const std::string& id)
{
    auto& tables = Tables();
    std::scoped_lock lock(tables.mutex);
    auto it = table.find(id);
    if (it == table.end())
        return std::nullopt;
    return it->second;
}

}  // namespace default_server_player_handlers_cpp

void DefaultServerPlayerHandlers::Awake()
{
    if (!_manager)
        _manager = GetComponent<BaseGameNetworkManager>();
}

BaseGameNetworkManager* DefaultServerPlayerHandlers::ResolveManager()
{
    if (!_manager)
        _manager = GetComponent<BaseGameNetworkManager>();
    return _manager ? &*_manager : nullptr;
}

// Either id may be empty and is then skipped. The clock is read once, so both ids get the same
// time, and a repeated mark overwrites the earlier one.
void DefaultServerPlayerHandlers::MarkOnlinePlayer(const std::string& userId, const std::string& characterId)
{
    const float now = static_cast<float>(Engine::Time::UnscaledSeconds());
    auto& tables = default_server_player_handlers_cpp::Tables();
    std::scoped_lock lock(tables.mutex);
    if (!userId.empty())
        tables.onlineUserIds.insert_or_assign(userId, now);
    if (!characterId.empty())
        tables.onlineCharacterIds.insert_or_assign(characterId, now);
}

void DefaultServerPlayerHandlers::ClearOnlinePlayers()
{
    auto& tables = default_server_player_handlers_cpp::Tables();
    std::scoped_lock lock(tables.mutex);
    tables.onlineUserIds.clear();
    tables.onlineCharacterIds.clear();
}

std::optional<float> DefaultServerPlayerHandlers::LastOnlineUserTime(const std::string& userId)
{
    return default_server_player_handlers_cpp::Find(default_server_player_handlers_cpp::Tables().onlineUserIds, userId);
}

std::optional<float> DefaultServerPlayerHandlers::LastOnlineCharacterTime(const std::string& characterId)
{
    return default_server_player_handlers_cpp::Find(default_server_player_handlers_cpp::Tables().onlineCharacterIds,
                                                    characterId);
}

void DefaultServerPlayerHandlers::HandleRequestOnlineCharacter(Engine::MessageContext& context)
{
    AnswerOnlineQuery(context, GameNetworkingConsts::NotifyOnlineCharacter, false);
}

void DefaultServerPlayerHandlers::HandleRequestOnlineUser(Engine::MessageContext& context)
{
    AnswerOnlineQuery(context, GameNetworkingConsts::NotifyOnlineUser, true);
}

void DefaultServerPlayerHandlers::AnswerOnlineQuery(Engine::MessageContext& context, std::uint16_t messageId,
                                                    bool users)
{
    const std::string id = context.reader.GetString();
    // ResolveManager also fills _manager, which the send below dereferences without another check.
    if (id.empty() || !ResolveManager())
        return;
    const std::optional<float> markedAt = users ? LastOnlineUserTime(id) : LastOnlineCharacterTime(id);
    if (!markedAt)
        return;
    // A mark at 12.5 queried at 15.9 gives 3.4 elapsed, which goes out as 3.
    const float elapsed = static_cast<float>(Engine::Time::UnscaledSeconds()) - *markedAt;
    const std::int32_t seconds = Engine::Numbers::FloorToInt(elapsed);
    _manager->ServerSendMessage(context.connectionId, messageId, 0, Engine::DeliveryMethod::Sequenced,
                                [&id, seconds](Engine::BinaryWriter& writer) {
                                    writer.PutString(id);
                                    writer.PutPackedInt(seconds);
                                });
}

}  // namespace Korvane
