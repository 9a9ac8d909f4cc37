/*
 * Keeps database records in process memory, in separate tables that each have their own
 * reader-writer lock. Every public operation is a single locked step on one table and has finished
 * by the time it returns; the completed result only fits it to the interface. Nothing locks two
 * tables together, so the player and social entries of one character are updated by separate calls
 * and may differ in between. Characters, buildings, parties and guilds are held by shared pointer,
 * so what a getter hands out is the cached object itself. Party and guild membership, once cached,
 * survives a character being stored again.
 */
#include "services/mmo/database/local_database_cache.h"

#include "game/character/building_save_data.h"
#include "game/character/character_buff.h"
#include "game/character/character_item.h"
#include "game/character/player_character_data.h"
#include "game/character/storage_ids.h"
#include "game/rules/guild_data.h"
#include "game/rules/party_data.h"
#include "game/rules/social_character_data.h"

#include "engine/base/text.h"

#include <map>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <utility>

namespace Korvane {

namespace local_database_cache {

/// One table and its lock.
template <class Key, class Value, class Container = std::map<Key, Value>>
class LockedMap {
public:
    // Inserts or replaces, so the result is true in both cases and does not tell whether the key
    // was new.
    bool Set(const Key& key, Value value)
    {
        std::unique_lock lock(_mutex);
        _entries.insert_or_assign(key, std::move(value));
        return true;
    }
    // The value is taken out while the shared lock is held, so a later `Set` or `Remove` does not
    // disturb the caller's result. Where Value is a shared pointer, only the pointer is taken and
    // the object behind it stays shared. A missing key gives a default-constructed result.
    DatabaseCacheResult<Value> Get(const Key& key) const
    {
        std::shared_lock lock(_mutex);
        const auto found = _entries.find(key);
        if (found == _entries.end())
            return {};
        return DatabaseCacheResult<Value>(found->second);
    }
    // True only when an entry was there, so a second removal of the same key gives false.
    bool Remove(const Key& key)
    {
        std::unique_lock lock(_mutex);
        return _entries.erase(key) > 0;
    }
    /// Runs `change` on the entry under the lock; false (and nothing runs) when there is none.
    template <class F>
    bool Update(const Key& key, F&& change)
    {
        std::unique_lock lock(_mutex);
        const auto found = _entries.find(key);
        if (found == _entries.end())
            return false;
        // Runs with the exclusive lock held. The mutex is not recursive, so `change` must not call
        // back into the same table.
        change(found->second);
        return true;
    }
    /// Runs `change` on the entry under the lock, given the entry or nothing.
    template <class F>
    auto WithEntry(const Key& key, F&& change)
    {
        std::unique_lock lock(_mutex);
        // The callback gets the whole container and the key and does its own lookup, which lets it
        // insert or erase as well as change. Lookup and write thus form one step that no other
        // call on this table can split.
        return change(_entries, key);
    }
    // The plain `auto` return type drops references, so a callback's result is returned by value
    // and does not point into the container after the lock is released.
    template <class F>
    auto Read(F&& read) const
    {
        std::shared_lock lock(_mutex);
        return read(_entries);
    }

private:
    // Mutable so that the const readers can lock it.
    mutable std::shared_mutex _mutex;
    Container _entries;
};

/// A set of names that differ only in letter case holds one of them. Case is compared code point by code point, so
/// "Straße" and "STRASSE" stay two names.
class NameSet {
public:
    // False when the name is already held in any letter case: after "Anna", adding "ANNA" gives
    // the same key "ANNA", and the insert reports that nothing was added.
    bool Add(const std::string& name)
    {
        std::unique_lock lock(_mutex);
        return _names.insert(Key(name)).second;
    }
    bool Contains(const std::string& name) const
    {
        std::shared_lock lock(_mutex);
        return _names.contains(Key(name));
    }
    bool Remove(const std::string& name)
    {
        std::unique_lock lock(_mutex);
        return _names.erase(Key(name)) > 0;
    }

private:
    // Add, Contains and Remove must all go through this one conversion, or a name stored by one
    // would not be found by another. Only the converted form is stored, so the original spelling
    // cannot be read back from the set.
    static std::string Key(const std::string& name) { return Engine::Strings::ToUpperCodePoints(name); }

    mutable std::shared_mutex _mutex;
    std::set<std::string> _names;
};

// The defaulted comparison supplies the order that `std::map` needs: first by type, then by owner.
// The same owner id under two storage types therefore names two separate entries.
struct StorageKey {
    StorageType type;
    std::string ownerId;
    auto operator<=>(const StorageKey&) const = default;
};

using BuildingTable = std::map<std::string, SharedBuilding>;
/// Keyed by the pair, so that no channel and map name can be read as another's.
using MapKey = std::pair<std::string, std::string>;

}  // namespace local_database_cache

// Defined here, so the containers and locks stay out of the class's own declaration. Each member
// locks for itself, so work on one table never waits for another.
struct LocalDatabaseCache::Tables {
    template <class V>
    using ById = local_database_cache::LockedMap<std::string, V>;

// The pasted "s" belongs to the member name, and the method definitions below build the same name.
// For a Name of `Guild` both give `_cachedGuilds`.
#define KORVANE_DATABASE_CACHE_NAME_TABLE(Name) local_database_cache::NameSet _cached##Name##s;
    KORVANE_DATABASE_CACHE_NAME_SETS(KORVANE_DATABASE_CACHE_NAME_TABLE)
#undef KORVANE_DATABASE_CACHE_NAME_TABLE
    ById<std::string> _cachedUserAccessTokens;
// Here the list supplies the member name itself, so nothing is pasted; the value is a signed
// 64-bit amount per user id.
#define KORVANE_DATABASE_CACHE_AMOUNT_TABLE(Name, Table) ById<std::int64_t> Table;
    KORVANE_DATABASE_CACHE_USER_AMOUNTS(KORVANE_DATABASE_CACHE_AMOUNT_TABLE)
#undef KORVANE_DATABASE_CACHE_AMOUNT_TABLE
    ById<SharedPlayerCharacter> _cachedPlayerCharacters;
    ById<SocialCharacterData> _cachedSocialCharacters;
    // Two levels: channel and map name select a table, and the building id selects the entry in
    // it. One lock covers all maps.
    local_database_cache::LockedMap<local_database_cache::MapKey, local_database_cache::BuildingTable> _cachedBuilding;
    local_database_cache::LockedMap<std::int32_t, SharedParty> _cachedParties;
    local_database_cache::LockedMap<std::int32_t, SharedGuild> _cachedGuilds;
    local_database_cache::LockedMap<local_database_cache::StorageKey, SharedItemList> _cachedStorageItems;
    ById<SharedBuffList> _cachedSummonBuffs;
};

LocalDatabaseCache::LocalDatabaseCache() : _tables(std::make_unique<Tables>()) {}
// Defaulted here rather than where the class is declared, because `unique_ptr` needs the complete
// `Tables` type to delete it.
LocalDatabaseCache::~LocalDatabaseCache() = default;

// Each name in the list gets its three methods over its own set. Add is false for a name already
// held and Remove is false for one that is not.
#define KORVANE_DATABASE_CACHE_NAME_SET_DEFINITIONS(Name)                      \
    CompletedResult<bool> LocalDatabaseCache::Add##Name(std::string name)      \
    {                                                                          \
        return _tables->_cached##Name##s.Add(name);                            \
    }                                                                          \
    CompletedResult<bool> LocalDatabaseCache::Contains##Name(std::string name) \
    {                                                                          \
        return _tables->_cached##Name##s.Contains(name);                       \
    }                                                                          \
    CompletedResult<bool> LocalDatabaseCache::Remove##Name(std::string name)   \
    {                                                                          \
        return _tables->_cached##Name##s.Remove(name);                         \
    }
KORVANE_DATABASE_CACHE_NAME_SETS(KORVANE_DATABASE_CACHE_NAME_SET_DEFINITIONS)
#undef KORVANE_DATABASE_CACHE_NAME_SET_DEFINITIONS

#define KORVANE_DATABASE_CACHE_AMOUNT_DEFINITIONS(Name, Table)                                           \
    CompletedResult<bool> LocalDatabaseCache::Set##Name(std::string userId, std::int64_t amount)         \
    {                                                                                                    \
        return _tables->Table.Set(userId, amount);                                                       \
    }                                                                                                    \
    CompletedResult<DatabaseCacheResult<std::int64_t>> LocalDatabaseCache::Get##Name(std::string userId) \
    {                                                                                                    \
        return _tables->Table.Get(userId);                                                               \
    }                                                                                                    \
    CompletedResult<bool> LocalDatabaseCache::Remove##Name(std::string userId)                           \
    {                                                                                                    \
        return _tables->Table.Remove(userId);                                                            \
    }
KORVANE_DATABASE_CACHE_USER_AMOUNTS(KORVANE_DATABASE_CACHE_AMOUNT_DEFINITIONS)
#undef KORVANE_DATABASE_CACHE_AMOUNT_DEFINITIONS

CompletedResult<bool> LocalDatabaseCache::SetUserAccessToken(std::string userId, std::string accessToken)
{
    // Replaces any earlier token, so a user has at most one cached here.
    return _tables->_cachedUserAccessTokens.Set(userId, std::move(accessToken));
}
CompletedResult<DatabaseCacheResult<std::string>> LocalDatabaseCache::GetUserAccessToken(std::string userId)
{
    return _tables->_cachedUserAccessTokens.Get(userId);
}
CompletedResult<bool> LocalDatabaseCache::RemoveUserAccessToken(std::string userId)
{
    return _tables->_cachedUserAccessTokens.Remove(userId);
}

// A character that replaces another object under the same id first takes over that object's party,
// guild and guild role. If the cached one has party 7, guild 3 and role 1 and the new one carries
// zeros, the new one is stored with 7, 3 and 1. The caller's object is itself changed by this.
// Membership of a cached character is meant to change through the dedicated setters below.
CompletedResult<bool> LocalDatabaseCache::SetPlayerCharacter(SharedPlayerCharacter playerCharacter)
{
    // Refusing null here lets the setters below dereference a cached pointer without testing it.
    if (!playerCharacter)
        return false;
    // A copy, so that the key does not depend on the pointer that is moved into the table below.
    const std::string id = playerCharacter->Id();
    return _tables->_cachedPlayerCharacters.WithEntry(id, [&](auto& entries, const std::string& key) {
        const auto found = entries.find(key);
        if (found != entries.end()) {
            const SharedPlayerCharacter& cached = found->second;
            // Storing the cached object again keeps its own values, which may just have been set.
            if (cached.get() != playerCharacter.get()) {
                playerCharacter->SetPartyId(cached->PartyId());
                playerCharacter->SetGuildId(cached->GuildId());
                playerCharacter->SetGuildRole(cached->GuildRole());
            }
        }
        // `cached` refers into this entry, so the membership has to be carried over before the
        // assignment replaces the pointer. Anyone still holding the old object keeps it alive, but
        // later setters no longer reach it.
        entries.insert_or_assign(key, std::move(playerCharacter));
        return true;
    });
}
CompletedResult<DatabaseCacheResult<SharedPlayerCharacter>> LocalDatabaseCache::GetPlayerCharacter(
    std::string characterId)
{
    return _tables->_cachedPlayerCharacters.Get(characterId);
}
// Removes only this entry; the social record and the summon buffs of the same character stay until
// their own removal.
CompletedResult<bool> LocalDatabaseCache::RemovePlayerCharacter(std::string characterId)
{
    return _tables->_cachedPlayerCharacters.Remove(characterId);
}
// Changes the shared object in place, so whoever obtained it from the cache sees the new party
// too. When the character is not cached nothing is created and the result is false.
CompletedResult<bool> LocalDatabaseCache::SetPlayerCharacterPartyId(std::string characterId, std::int32_t partyId)
{
    return _tables->_cachedPlayerCharacters.Update(characterId,
                                                   [&](SharedPlayerCharacter& cached) { cached->SetPartyId(partyId); });
}
CompletedResult<bool> LocalDatabaseCache::SetPlayerCharacterGuildId(std::string characterId, std::int32_t guildId)
{
    return _tables->_cachedPlayerCharacters.Update(characterId,
                                                   [&](SharedPlayerCharacter& cached) { cached->SetGuildId(guildId); });
}
CompletedResult<bool> LocalDatabaseCache::SetPlayerCharacterGuildIdAndRole(std::string characterId,
                                                                           std::int32_t guildId, std::uint8_t guildRole)
{
    // Both values are written under one lock, so no other call on this table, such as a character
    // being stored again, can pick up the new guild with the old role.
    return _tables->_cachedPlayerCharacters.Update(characterId, [&](SharedPlayerCharacter& cached) {
        cached->SetGuildId(guildId);
        cached->SetGuildRole(guildRole);
    });
}

// The first store takes the record as given. Later ones replace everything except party, guild and
// guild role, which are kept from the cached entry, so those three fields of the incoming record
// are then ignored.
CompletedResult<bool> LocalDatabaseCache::SetSocialCharacter(SocialCharacterData socialCharacter)
{
    // The id has to be copied because the record that owns it is moved into the table below.
    const std::string id = socialCharacter.id;
    return _tables->_cachedSocialCharacters.WithEntry(id, [&](auto& entries, const std::string& key) {
        const auto found = entries.find(key);
        if (found != entries.end()) {
            socialCharacter.partyId = found->second.partyId;
            socialCharacter.guildId = found->second.guildId;
            socialCharacter.guildRole = found->second.guildRole;
        }
        entries.insert_or_assign(key, std::move(socialCharacter));
        return true;
    });
}
CompletedResult<DatabaseCacheResult<SocialCharacterData>> LocalDatabaseCache::GetSocialCharacter(
    std::string characterId)
{
    return _tables->_cachedSocialCharacters.Get(characterId);
}
CompletedResult<bool> LocalDatabaseCache::RemoveSocialCharacter(std::string characterId)
{
    return _tables->_cachedSocialCharacters.Remove(characterId);
}
// This table holds the records by value, so the write changes the table's own record and not the
// player character, whose party is set separately.
CompletedResult<bool> LocalDatabaseCache::SetSocialCharacterPartyId(std::string characterId, std::int32_t partyId)
{
    return _tables->_cachedSocialCharacters.Update(characterId,
                                                   [&](SocialCharacterData& cached) { cached.partyId = partyId; });
}
CompletedResult<bool> LocalDatabaseCache::SetSocialCharacterGuildId(std::string characterId, std::int32_t guildId)
{
    return _tables->_cachedSocialCharacters.Update(characterId,
                                                   [&](SocialCharacterData& cached) { cached.guildId = guildId; });
}
CompletedResult<bool> LocalDatabaseCache::SetSocialCharacterGuildIdAndRole(std::string characterId,
                                                                           std::int32_t guildId, std::uint8_t guildRole)
{
    return _tables->_cachedSocialCharacters.Update(characterId, [&](SocialCharacterData& cached) {
        cached.guildId = guildId;
        cached.guildRole = guildRole;
    });
}

CompletedResult<bool> LocalDatabaseCache::SetBuilding(std::string channel, std::string mapName, SharedBuilding building)
{
    if (!building)
        return false;
    return _tables->_cachedBuilding.WithEntry({std::move(channel), std::move(mapName)},
                                              [&](auto& tables, const auto& key) {
                                                  // The index operator creates the map's table when
                                                  // this is its first building.
                                                  local_database_cache::BuildingTable& table = tables[key];
                                                  // Copied before `building` is moved in the next
                                                  // statement.
                                                  const std::string id = building->Id();
                                                  table.insert_or_assign(id, std::move(building));
                                                  return true;
                                              });
}
// Both lookups run under one shared lock, so the map's table cannot vanish between them. They use
// `find` because a read must not create a table; an unknown map and an unknown building give the
// same empty result.
CompletedResult<DatabaseCacheResult<SharedBuilding>> LocalDatabaseCache::GetBuilding(std::string channel,
                                                                                     std::string mapName,
                                                                                     std::string buildingId)
{
    return _tables->_cachedBuilding.Read([&](const auto& tables) -> DatabaseCacheResult<SharedBuilding> {
        const auto table = tables.find(local_database_cache::MapKey{channel, mapName});
        if (table == tables.end())
            return {};
        const auto found = table->second.find(buildingId);
        if (found == table->second.end())
            return {};
        return DatabaseCacheResult<SharedBuilding>(found->second);
    });
}
CompletedResult<bool> LocalDatabaseCache::RemoveBuilding(std::string channel, std::string mapName,
                                                         std::string buildingId)
{
    // The map's table stays, also when this was its last building.
    return _tables->_cachedBuilding.WithEntry({std::move(channel), std::move(mapName)},
                                              [&](auto& tables, const auto& key) {
                                                  // `find` rather than the index operator, so that
                                                  // removing from an unknown map does not leave an
                                                  // empty table behind. The result is false for an
                                                  // unknown map as well as for an unknown building.
                                                  const auto table = tables.find(key);
                                                  return table != tables.end() && table->second.erase(buildingId) > 0;
                                              });
}
// Merges instead of replacing: with buildings a and b cached, storing b and c leaves a, the new b
// and c. To replace the whole set, call `RemoveBuildings` first, as a separate step. Null entries
// are skipped, and of two with the same id the later one stays.
CompletedResult<bool> LocalDatabaseCache::SetBuildings(std::string channel, std::string mapName,
                                                       SharedBuildings buildings)
{
    return _tables->_cachedBuilding.WithEntry({std::move(channel), std::move(mapName)},
                                              [&](auto& tables, const auto& key) {
                                                  // Created even when the list is empty, so
                                                  // `GetBuildings` then finds an empty list instead of
                                                  // no entry.
                                                  local_database_cache::BuildingTable& table = tables[key];
                                                  for (SharedBuilding& building : buildings) {
                                                      if (building) {
                                                          const std::string id = building->Id();
                                                          table.insert_or_assign(id, std::move(building));
                                                      }
                                                  }
                                                  return true;
                                              });
}
// Gives a list in ascending id order, as the table is an ordered map. The list is the caller's
// own, but its buildings are the cached objects. A map that was never stored gives an empty
// result, whereas one whose buildings were removed one by one gives a result with an empty list.
CompletedResult<DatabaseCacheResult<SharedBuildings>> LocalDatabaseCache::GetBuildings(std::string channel,
                                                                                       std::string mapName)
{
    return _tables->_cachedBuilding.Read([&](const auto& tables) -> DatabaseCacheResult<SharedBuildings> {
        const auto table = tables.find(local_database_cache::MapKey{channel, mapName});
        if (table == tables.end())
            return {};
        SharedBuildings snapshot;
        snapshot.reserve(table->second.size());
        for (const auto& [id, building] : table->second)
            snapshot.push_back(building);
        return DatabaseCacheResult<SharedBuildings>(std::move(snapshot));
    });
}
CompletedResult<bool> LocalDatabaseCache::RemoveBuildings(std::string channel, std::string mapName)
{
    // Drops the map's table itself, so `GetBuildings` afterwards reports no entry. False when
    // there was no table.
    return _tables->_cachedBuilding.Remove({std::move(channel), std::move(mapName)});
}

CompletedResult<bool> LocalDatabaseCache::SetParty(SharedParty party)
{
    if (!party)
        return false;
    // Read in its own statement because the order in which arguments are evaluated is not fixed:
    // within the call, `party` could already be moved from when its id is read.
    const std::int32_t id = party->id;
    return _tables->_cachedParties.Set(id, std::move(party));
}
CompletedResult<DatabaseCacheResult<SharedParty>> LocalDatabaseCache::GetParty(std::int32_t id)
{
    return _tables->_cachedParties.Get(id);
}
CompletedResult<bool> LocalDatabaseCache::RemoveParty(std::int32_t id)
{
    return _tables->_cachedParties.Remove(id);
}
CompletedResult<bool> LocalDatabaseCache::SetGuild(SharedGuild guild)
{
    if (!guild)
        return false;
    // Read before the move for the same reason as in `SetParty`. The key is the id at the time of
    // storing; changing it in the object later does not move the entry.
    const std::int32_t id = guild->id;
    return _tables->_cachedGuilds.Set(id, std::move(guild));
}
CompletedResult<DatabaseCacheResult<SharedGuild>> LocalDatabaseCache::GetGuild(std::int32_t id)
{
    return _tables->_cachedGuilds.Get(id);
}
CompletedResult<bool> LocalDatabaseCache::RemoveGuild(std::int32_t id)
{
    return _tables->_cachedGuilds.Remove(id);
}

// Replaces the owner's whole list for this storage type, without merging items. Lists of the same
// owner under other types are untouched.
CompletedResult<bool> LocalDatabaseCache::SetStorageItems(StorageType storageType, std::string storageOwnerId,
                                                          SharedItemList items)
{
    return _tables->_cachedStorageItems.Set({storageType, std::move(storageOwnerId)}, std::move(items));
}
CompletedResult<DatabaseCacheResult<SharedItemList>> LocalDatabaseCache::GetStorageItems(StorageType storageType,
                                                                                         std::string storageOwnerId)
{
    return _tables->_cachedStorageItems.Get({storageType, std::move(storageOwnerId)});
}
CompletedResult<bool> LocalDatabaseCache::RemoveStorageItems(StorageType storageType, std::string storageOwnerId)
{
    return _tables->_cachedStorageItems.Remove({storageType, std::move(storageOwnerId)});
}

// Replaces the character's earlier list as a whole. The character itself need not be cached, since
// this table is independent of the character tables.
CompletedResult<bool> LocalDatabaseCache::SetSummonBuffs(std::string characterId, SharedBuffList buffs)
{
    return _tables->_cachedSummonBuffs.Set(characterId, std::move(buffs));
}
CompletedResult<DatabaseCacheResult<SharedBuffList>> LocalDatabaseCache::GetSummonBuffs(std::string characterId)
{
    return _tables->_cachedSummonBuffs.Get(characterId);
}
CompletedResult<bool> LocalDatabaseCache::RemoveSummonBuffs(std::string characterId)
{
    return _tables->_cachedSummonBuffs.Remove(characterId);
}

}  // namespace Korvane
