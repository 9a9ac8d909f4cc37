/*
 * Keeps the guilds and guild invitations of the whole process in one set of static tables, and
 * gives the storage component answers that hold no items. Every instance of the guild component
 * works on the same tables, under one mutex. An appended invitation also starts a delayed task
 * that comes back to the tables to expire it.
 */
#include "services/mmo/server/mmo_server_state_handlers.h"

#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/base/wait.h"
#include "game/character/character_item.h"
#include "game/network/server/server_storage_handlers_extensions.h"
#include "game/network/server/social_invitations.h"
#include "game/rules/guild_data.h"

#include <tsl/ordered_map.h>

#include <mutex>

DESCRIBE(Korvane::MMO::MMOServerGuildHandlers, Engine::Component);
DESCRIBE(Korvane::MMO::MMOServerStorageHandlers, Engine::Component);
DESCRIBE(Korvane::MMO::MMOServerUserHandlers, Korvane::DefaultServerUserHandlers);

namespace Korvane::MMO {

namespace mmo_server_state_handlers_cpp {

struct GuildTables {
    // Guards all three tables below. It is not recursive, so a method that holds it must not call
    // another that locks, such as GetGuilds from within SetGuild.
    mutable std::mutex mutex;
    tsl::ordered_map<std::int32_t, std::shared_ptr<GuildData>> guilds;
    tsl::ordered_map<std::int64_t, std::shared_ptr<GuildData>> updatingGuildMembers;
    SocialInvitations invitations;
};

// Built on the first call, so it is ready whichever static object asks for it first.
GuildTables& Tables()
{
    static GuildTables tables;
    return tables;
}

const Engine::ProcessReset::Registration reset{"MMO guild tables", [] {
                                                   GuildTables& tables = Tables();
                                                   std::scoped_lock lock(tables.mutex);
                                                   tables.guilds.clear();
                                                   tables.updatingGuildMembers.clear();
                                                   tables.invitations.Clear();
                                               }};

// The key is taken by value because the task outlives its caller. The serial from Append goes with
// it, so that an expiry names the append it was started for and not just the key.
Engine::Task<> DelayRemoveGuildInvitation(std::string key, std::uint64_t serial)
{
    co_await Engine::Wait::Milliseconds(MMOServerGuildHandlers::GuildInvitationDuration);
    GuildTables& tables = Tables();
    // Locked only after the wait. Holding the mutex across it would block the other guild methods
    // for the whole duration, and the task could resume on a thread that does not own the lock.
    std::scoped_lock lock(tables.mutex);
    tables.invitations.Expire(key, serial);
}

}  // namespace mmo_server_state_handlers_cpp

using mmo_server_state_handlers_cpp::Tables;

std::string MMOServerGuildHandlers::GetGuildInvitationId(std::int32_t guildId, const std::string& characterId)
{
    // Appending, testing and removing all build their key here, so they agree on it. No lock is
    // taken, which lets them call this while holding the mutex.
    return SocialInvitations::Key(guildId, characterId);
}

std::size_t MMOServerGuildHandlers::GuildsCount() const
{
    std::scoped_lock lock(Tables().mutex);
    return Tables().guilds.size();
}

// Returns a snapshot: later changes to the table do not alter the list. The guild objects
// themselves are shared, and the mutex does not cover access to their contents.
std::vector<std::shared_ptr<GuildData>> MMOServerGuildHandlers::GetGuilds() const
{
    std::scoped_lock lock(Tables().mutex);
    std::vector<std::shared_ptr<GuildData>> guilds;
    for (const auto& [id, guild] : Tables().guilds)
        guilds.push_back(guild);
    return guilds;
}

bool MMOServerGuildHandlers::TryGetGuild(std::int32_t guildId, std::shared_ptr<GuildData>& guild) const
{
    std::scoped_lock lock(Tables().mutex);
    const auto found = Tables().guilds.find(guildId);
    if (found == Tables().guilds.end())
        return false;
    // Written only when found; otherwise the caller's pointer keeps its old value. The shared
    // pointer keeps the guild alive even if it is removed from the table afterwards.
    guild = found->second;
    return true;
}

bool MMOServerGuildHandlers::ContainsGuild(std::int32_t guildId) const
{
    std::scoped_lock lock(Tables().mutex);
    return Tables().guilds.contains(guildId);
}

void MMOServerGuildHandlers::SetGuild(std::int32_t guildId, std::shared_ptr<GuildData> guild)
{
    // A null guild is ignored and leaves an existing entry in place, so a guild found in the table
    // is never null.
    if (!guild)
        return;
    std::scoped_lock lock(Tables().mutex);
    Tables().guilds[guildId] = std::move(guild);
}

void MMOServerGuildHandlers::RemoveGuild(std::int32_t guildId)
{
    std::scoped_lock lock(Tables().mutex);
    Tables().guilds.erase(guildId);
}

bool MMOServerGuildHandlers::HasGuildInvitation(std::int32_t guildId, const std::string& characterId) const
{
    std::scoped_lock lock(Tables().mutex);
    return Tables().invitations.Contains(GetGuildInvitationId(guildId, characterId));
}

void MMOServerGuildHandlers::AppendGuildInvitation(std::int32_t guildId, const std::string& characterId)
{
    const std::string key = GetGuildInvitationId(guildId, characterId);
    std::uint64_t serial = 0;
    {
        // The lock ends with this block, before the timer starts, because the delayed task locks
        // the same mutex.
        std::scoped_lock lock(Tables().mutex);
        serial = Tables().invitations.Append(key);
    }
    mmo_server_state_handlers_cpp::DelayRemoveGuildInvitation(key, serial).Forget();
}

void MMOServerGuildHandlers::RemoveGuildInvitation(std::int32_t guildId, const std::string& characterId)
{
    std::scoped_lock lock(Tables().mutex);
    Tables().invitations.Remove(GetGuildInvitationId(guildId, characterId));
}

void MMOServerGuildHandlers::ClearGuild()
{
    std::scoped_lock lock(Tables().mutex);
    Tables().guilds.clear();
    Tables().updatingGuildMembers.clear();
    Tables().invitations.Clear();
}

StorageItemsMap& MMOServerStorageHandlers::GetAllStorageItems()
{
    // A new empty map on every call: nothing is kept.
    _fresh = StorageItemsMap();
    // Each call returns the same member, so a reference from an earlier call sees its contents
    // emptied by the next one.
    return _fresh;
}

Engine::Task<> MMOServerStorageHandlers::CloseAllStorages(Engine::ConnectionId connectionId)
{
    co_return;
}

Engine::Task<std::vector<CharacterItem>> MMOServerStorageHandlers::ConvertStorageItems(
    StorageId storageId, std::vector<StorageConvertItemsEntry> items)
{
    co_return std::vector<CharacterItem>{};
}

bool MMOServerStorageHandlers::CanAccessStorage(const IPlayerCharacterData& playerCharacter,
                                                const Engine::Ref<IActivatableEntity>& storageEntity,
                                                const StorageId& storageId, UITextKeys& uiTextKeys) const
{
    // The verdict and the key both come from the shared check; no state of this component takes
    // part.
    return ServerStorageHandlersExtensions::CanAccessStorageHere(playerCharacter, storageEntity, storageId, uiTextKeys);
}

}  // namespace Korvane::MMO
