/*
 * Loads and saves player characters through a cache that stands before the database service. Load
 * answers from the cache only when it holds both the record and the summon buffs; otherwise it
 * reads both from the service and then fills the cache. Save goes the other way, service first and
 * cache after, so the cache does not get ahead of the database. Both are coroutines that take
 * their arguments by value, as they can outlive the caller's variables.
 */
#include "services/mmo/map/map_character_store.h"

#include "engine/base/log.h"
#include "game/character/character_buff.h"
#include "game/character/player_character_data.h"
#include "services/mmo/database/database_cache.h"
#include "services/mmo/database/database_client.h"

#include <utility>

namespace Korvane::MMO {
namespace map_character_store_cpp {

constexpr std::string_view LogTag = "Korvane.MMO.MapCharacterStore";

}  // namespace map_character_store_cpp

Engine::Task<MapCharacterStore::LoadResult> MapCharacterStore::Load(MapCharacterStore store, std::string userId,
                                                                    std::string characterId)
{
    // These refer to the coroutine's own copy of the store, which lives in its frame, so they stay
    // valid across the awaits.
    const Engine::Ref<IDatabaseClient>& database = store.database;
    const std::shared_ptr<IDatabaseCache>& cache = store.cache;
    // The status starts as Failed, so the returns below that only fill in an error report a failed
    // read.
    LoadResult result;
    if (userId.empty() || characterId.empty()) {
        result.status = LoadStatus::NotOwned;
        co_return result;
    }
    if (cache) {
        DatabaseCacheResult<SharedPlayerCharacter> cached = co_await cache->GetPlayerCharacter(characterId);
        if (cached.HasValue && cached.Value) {
            // Another user's record ends the load here; the database is not asked for a second
            // opinion.
            if (cached.Value->UserId() != userId) {
                result.status = LoadStatus::NotOwned;
                co_return result;
            }
            DatabaseCacheResult<SharedBuffList> buffs = co_await cache->GetSummonBuffs(characterId);
            // A record whose buffs are not cached counts as a miss, and both are read again from
            // the service.
            if (buffs.HasValue && buffs.Value) {
                result.status = LoadStatus::Loaded;
                result.stored = StoredCharacter{cached.Value, buffs.Value};
                co_return result;
            }
        }
    }
    if (!database) {
        result.error = "no database client";
        co_return result;
    }
    const DatabaseApiResult<CharacterResp> read = co_await database->GetCharacterAsync({userId, characterId});
    if (read.IsError) {
        result.error = read.Error.value_or("the character could not be read");
        co_return result;
    }
    // The service answers only its owner's character; a record that names someone else is not handed out either.
    if (!read.Response.CharacterData || read.Response.CharacterData->Id() != characterId ||
        read.Response.CharacterData->UserId() != userId) {
        result.status = LoadStatus::NotOwned;
        co_return result;
    }
    // Asked a second time because the handle can have become empty while the first read was
    // awaited.
    if (!database) {
        result.error = "the database client is gone";
        co_return result;
    }
    const DatabaseApiResult<GetSummonBuffsResp> buffs = co_await database->GetSummonBuffsAsync({characterId});
    // Missing buffs fail the whole load. Going on without them could let a later Save write an
    // empty list over the stored ones.
    if (buffs.IsError) {
        result.error = buffs.Error.value_or("the summon buffs could not be read");
        co_return result;
    }
    result.status = LoadStatus::Loaded;
    result.stored.character = read.Response.CharacterData;
    // An answer without a list becomes an empty list, so a loaded character from the service has a
    // non-null buff pointer.
    result.stored.summonBuffs =
        std::make_shared<std::vector<CharacterBuff>>(buffs.Response.SummonBuffs.value_or(std::vector<CharacterBuff>{}));
    if (cache) {
        cache->SetPlayerCharacter(result.stored.character);
        cache->SetSummonBuffs(characterId, result.stored.summonBuffs);
    }
    co_return result;
}

Engine::Task<bool> MapCharacterStore::Save(MapCharacterStore store, StoredCharacter snapshot)
{
    using map_character_store_cpp::LogTag;
    if (!snapshot.character)
        co_return false;
    const std::string id = snapshot.character->Id();
    const Engine::Ref<IDatabaseClient>& database = store.database;
    const std::shared_ptr<IDatabaseCache>& cache = store.cache;
    if (!database) {
        Engine::Log::Error(LogTag, "Character '{}' is not saved: no database client", id);
        co_return false;
    }
    UpdateCharacterReq request;
    request.CharacterData = snapshot.character;
    request.SummonBuffs = snapshot.summonBuffs ? *snapshot.summonBuffs : std::vector<CharacterBuff>{};
    const DatabaseApiResult<CharacterResp> written = co_await database->UpdateCharacterAsync(std::move(request));
    if (written.IsError) {
        Engine::Log::Error(LogTag, "Character '{}' is not saved; it is written again at the next save: {}", id,
                           written.Error.value_or("the service did not answer"));
        co_return false;
    }
    // The cache receives the snapshot's own pointers, not copies, which is why the caller must
    // leave the snapshot unchanged.
    if (cache) {
        cache->SetPlayerCharacter(snapshot.character);
        cache->SetSummonBuffs(
            id, snapshot.summonBuffs ? snapshot.summonBuffs : std::make_shared<std::vector<CharacterBuff>>());
    }
    co_return true;
}

void MapCharacterStore::Forget(const std::string& characterId) const
{
    if (!cache)
        return;
    // Both entries go together. If they stayed, Load would go on answering from them after another
    // server had changed the character.
    cache->RemovePlayerCharacter(characterId);
    cache->RemoveSummonBuffs(characterId);
}

}  // namespace Korvane::MMO
