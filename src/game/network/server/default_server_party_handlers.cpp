/*
 * Keeps the server's parties by id and its pending party invitations. Each party method locks the
 * shared mutex for a single operation, so a party seen by ContainsParty can be gone before
 * TryGetParty runs. Lookups hand out shared pointers, so the lock covers the maps and not the
 * PartyData behind them. Invitation methods go to SocialInvitations without that mutex, and each
 * append also starts a timer that later expires it.
 */
#include "game/network/server/default_server_party_handlers.h"

#include "engine/base/wait.h"
#include "game/instance/game_instance.h"
#include "game/network/server/social_invitations.h"
#include "game/rules/party_data.h"
#include "game/rules/social_system_setting.h"

#include <tsl/ordered_map.h>

#include <mutex>

namespace Korvane {

namespace default_server_party_handlers_cpp {

struct PartyTables {
    // Guards parties and updatingMembers; invitations is used without it.
    mutable std::mutex mutex;
    tsl::ordered_map<std::int32_t, std::shared_ptr<PartyData>> parties;
    tsl::ordered_map<Engine::ConnectionId, std::shared_ptr<PartyData>> updatingMembers;
    SocialInvitations invitations;
};

PartyTables& Tables()
{
    static PartyTables tables;
    return tables;
}

float InvitationTimeout()
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    // Read at each append, so a changed setting affects later invitations and not timers already
    // running.
    if (instance && instance->SocialSystemSetting())
        return instance->SocialSystemSetting()->PartyInvitationTimeout();
    return 10;
}

// The key is taken by value because the coroutine outlives the call that starts it; a reference
// would dangle after the wait.
Engine::Task<> ExpirePartyInvitation(std::string key, std::uint64_t serial, float timeout)
{
    co_await Engine::Wait::SecondsUnscaled(timeout);
    // The serial ties the timer to one append. With a 10 second timeout and appends at 0 and 6,
    // the timer firing at 10 carries the old serial, so the invitation lasts until 16.
    Tables().invitations.Expire(key, serial);
}

}  // namespace default_server_party_handlers_cpp

std::size_t DefaultServerPartyHandlers::PartiesCount() const
{
    auto& tables = default_server_party_handlers_cpp::Tables();
    std::scoped_lock lock(tables.mutex);
    return tables.parties.size();
}

std::vector<std::shared_ptr<PartyData>> DefaultServerPartyHandlers::GetParties() const
{
    auto& tables = default_server_party_handlers_cpp::Tables();
    std::scoped_lock lock(tables.mutex);
    // Callers get a snapshot in the map's insertion order and can iterate it without the lock.
    std::vector<std::shared_ptr<PartyData>> parties;
    parties.reserve(tables.parties.size());
    for (const auto& [id, party] : tables.parties)
        parties.push_back(party);
    return parties;
}

bool DefaultServerPartyHandlers::TryGetParty(std::int32_t partyId, std::shared_ptr<PartyData>& party) const
{
    auto& tables = default_server_party_handlers_cpp::Tables();
    std::scoped_lock lock(tables.mutex);
    auto found = tables.parties.find(partyId);
    if (found == tables.parties.end())
        return false;
    // Written only on a hit; after a miss the caller's pointer keeps its old value.
    party = found->second;
    return true;
}

bool DefaultServerPartyHandlers::ContainsParty(std::int32_t partyId) const
{
    auto& tables = default_server_party_handlers_cpp::Tables();
    std::scoped_lock lock(tables.mutex);
    return tables.parties.contains(partyId);
}

void DefaultServerPartyHandlers::SetParty(std::int32_t partyId, std::shared_ptr<PartyData> party)
{
    // A null party is ignored and leaves an existing entry in place, so stored pointers are never
    // null.
    if (!party)
        return;
    auto& tables = default_server_party_handlers_cpp::Tables();
    std::scoped_lock lock(tables.mutex);
    tables.parties.insert_or_assign(partyId, std::move(party));
}

void DefaultServerPartyHandlers::RemoveParty(std::int32_t partyId)
{
    auto& tables = default_server_party_handlers_cpp::Tables();
    std::scoped_lock lock(tables.mutex);
    // An unknown id is a no-op. Holders of the shared pointer keep the party alive, and its
    // invitations stay.
    tables.parties.erase(partyId);
}

bool DefaultServerPartyHandlers::HasPartyInvitation(std::int32_t partyId, const std::string& characterId) const
{
    return default_server_party_handlers_cpp::Tables().invitations.Contains(
        SocialInvitations::Key(partyId, characterId));
}

void DefaultServerPartyHandlers::AppendPartyInvitation(std::int32_t partyId, const std::string& characterId)
{
    std::string key = SocialInvitations::Key(partyId, characterId);
    // Append has to read the key before the next statement moves it into the timer task.
    const std::uint64_t serial = default_server_party_handlers_cpp::Tables().invitations.Append(key);
    default_server_party_handlers_cpp::ExpirePartyInvitation(std::move(key), serial,
                                                             default_server_party_handlers_cpp::InvitationTimeout())
        .Forget();
}

void DefaultServerPartyHandlers::RemovePartyInvitation(std::int32_t partyId, const std::string& characterId)
{
    default_server_party_handlers_cpp::Tables().invitations.Remove(SocialInvitations::Key(partyId, characterId));
}

void DefaultServerPartyHandlers::ClearParty()
{
    auto& tables = default_server_party_handlers_cpp::Tables();
    {
        std::scoped_lock lock(tables.mutex);
        tables.parties.clear();
        tables.updatingMembers.clear();
    }
    tables.invitations.Clear();
}

std::size_t DefaultServerPartyHandlers::UpdatingPartyMembersCount()
{
    auto& tables = default_server_party_handlers_cpp::Tables();
    std::scoped_lock lock(tables.mutex);
    return tables.updatingMembers.size();
}

}  // namespace Korvane
