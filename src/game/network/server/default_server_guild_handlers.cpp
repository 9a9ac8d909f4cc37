/*
 * Serves guild lookups and changes from a single GuildTables object. Guilds are handed out as
 * shared pointers, so callers work on the stored object and not on a copy. Appending an invitation
 * also starts a detached timer that later expires it by key and serial. A gain of guild exp is
 * validated, applied, stored and then announced to the members.
 */
#include "game/network/server/default_server_guild_handlers.h"

#include "engine/base/wait.h"
#include "game/instance/game_instance.h"
#include "game/network/server/server_game_message_handlers_extensions.h"
#include "game/network/server/server_guild_handlers_extensions.h"
#include "game/network/server/social_invitations.h"
#include "game/rules/guild_data.h"
#include "game/rules/social_system_setting.h"

#include <tsl/ordered_map.h>

#include <mutex>

namespace Korvane {

namespace default_server_guild_handlers_cpp {

struct GuildTables {
    // Held around access to guilds and updatingMembers. Calls on invitations are made without it.
    mutable std::mutex mutex;
    tsl::ordered_map<std::int32_t, std::shared_ptr<GuildData>> guilds;
    tsl::ordered_map<Engine::ConnectionId, std::shared_ptr<GuildData>> updatingMembers;
    SocialInvitations invitations;
};

GuildTables& Tables()
{
    // Built on the first call; C++ guarantees that this happens once even if several threads
    // arrive together.
    static GuildTables tables;
    return tables;
}

float InvitationTimeout()
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (instance && instance->SocialSystemSetting())
        return instance->SocialSystemSetting()->GuildInvitationTimeout();
    // Used, in seconds, when there is no game instance or it has no social settings.
    return 10;
}

// The parameters are taken by value because the coroutine outlives the call that started it. With
// a 10 second timeout, an invitation appended at 0 s and again at 6 s has two timers; the one
// waking at 10 s carries the older serial, so the invitation lasts until 16 s.
Engine::Task<> ExpireGuildInvitation(std::string key, std::uint64_t serial, float timeout)
{
    co_await Engine::Wait::SecondsUnscaled(timeout);
    Tables().invitations.Expire(key, serial);
}

}  // namespace default_server_guild_handlers_cpp

std::size_t DefaultServerGuildHandlers::GuildsCount() const
{
    auto& tables = default_server_guild_handlers_cpp::Tables();
    std::scoped_lock lock(tables.mutex);
    return tables.guilds.size();
}

// The list is a copy that can be walked without the lock, but its entries are the stored guilds.
std::vector<std::shared_ptr<GuildData>> DefaultServerGuildHandlers::GetGuilds() const
{
    auto& tables = default_server_guild_handlers_cpp::Tables();
    std::scoped_lock lock(tables.mutex);
    std::vector<std::shared_ptr<GuildData>> guilds;
    guilds.reserve(tables.guilds.size());
    for (const auto& [id, guild] : tables.guilds)
        guilds.push_back(guild);
    return guilds;
}

// On a miss the output argument is left as it was, so callers must go by the result.
bool DefaultServerGuildHandlers::TryGetGuild(std::int32_t guildId, std::shared_ptr<GuildData>& guild) const
{
    auto& tables = default_server_guild_handlers_cpp::Tables();
    std::scoped_lock lock(tables.mutex);
    auto found = tables.guilds.find(guildId);
    if (found == tables.guilds.end())
        return false;
    guild = found->second;
    return true;
}

bool DefaultServerGuildHandlers::ContainsGuild(std::int32_t guildId) const
{
    auto& tables = default_server_guild_handlers_cpp::Tables();
    std::scoped_lock lock(tables.mutex);
    return tables.guilds.contains(guildId);
}

void DefaultServerGuildHandlers::SetGuild(std::int32_t guildId, std::shared_ptr<GuildData> guild)
{
    // This is the only place that adds guilds, so refusing null keeps every stored pointer usable.
    if (!guild)
        return;
    auto& tables = default_server_guild_handlers_cpp::Tables();
    std::scoped_lock lock(tables.mutex);
    tables.guilds.insert_or_assign(guildId, std::move(guild));
}

void DefaultServerGuildHandlers::RemoveGuild(std::int32_t guildId)
{
    auto& tables = default_server_guild_handlers_cpp::Tables();
    std::scoped_lock lock(tables.mutex);
    tables.guilds.erase(guildId);
}

bool DefaultServerGuildHandlers::HasGuildInvitation(std::int32_t guildId, const std::string& characterId) const
{
    return default_server_guild_handlers_cpp::Tables().invitations.Contains(
        SocialInvitations::Key(guildId, characterId));
}

void DefaultServerGuildHandlers::AppendGuildInvitation(std::int32_t guildId, const std::string& characterId)
{
    std::string key = SocialInvitations::Key(guildId, characterId);
    // Append must read the key before the next statement moves it into the timer.
    const std::uint64_t serial = default_server_guild_handlers_cpp::Tables().invitations.Append(key);
    default_server_guild_handlers_cpp::ExpireGuildInvitation(std::move(key), serial,
                                                             default_server_guild_handlers_cpp::InvitationTimeout())
        .Forget();
}

void DefaultServerGuildHandlers::RemoveGuildInvitation(std::int32_t guildId, const std::string& characterId)
{
    default_server_guild_handlers_cpp::Tables().invitations.Remove(SocialInvitations::Key(guildId, characterId));
}

void DefaultServerGuildHandlers::ClearGuild()
{
    auto& tables = default_server_guild_handlers_cpp::Tables();
    {
        std::scoped_lock lock(tables.mutex);
        tables.guilds.clear();
        tables.updatingMembers.clear();
    }
    tables.invitations.Clear();
}

std::size_t DefaultServerGuildHandlers::UpdatingGuildMembersCount()
{
    auto& tables = default_server_guild_handlers_cpp::Tables();
    std::scoped_lock lock(tables.mutex);
    return tables.updatingMembers.size();
}

// A refused validation ends the call silently, with no message to the player.
void DefaultServerGuildHandlers::IncreaseGuildExp(const IPlayerCharacterData& playerCharacter, std::int32_t exp)
{
    ValidateGuildRequestResult validate =
        ServerGuildHandlersExtensions::CanIncreaseGuildExp(*this, playerCharacter, exp);
    if (!validate.IsSuccess())
        return;
    std::shared_ptr<GuildData> guild = validate.Guild();
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    const SocialSystemSetting* setting = instance ? instance->SocialSystemSetting().Get() : nullptr;
    // Without settings both tables are passed as null.
    guild->IncreaseGuildExp(setting ? setting->GuildExpTree() : nullptr,
                            setting ? setting->GuildSkillPoints() : nullptr, exp);
    SetGuild(validate.GuildId(), guild);
    // Announced last, so members receive the values after the gain.
    if (const Engine::Ref<IServerGameMessageHandlers>& messages = GameInstance::ServerGameMessageHandlers())
        ServerGameMessageHandlersExtensions::SendSetGuildLevelExpSkillPointToMembers(*messages, guild);
}

}  // namespace Korvane
