#pragma once

#include "engine/base/ref.h"
#include "engine/base/task.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvane {
class IDatabaseCache;
class IDatabaseClient;
class PlayerCharacterData;
struct CharacterBuff;
}  // namespace Korvane

namespace Korvane::MMO {

/// A player's character as a map server keeps it between the database and the world: the record and the buffs of
/// its summons, named "<summon index>_<buff index>".
struct StoredCharacter {
    std::shared_ptr<PlayerCharacterData> character;
    std::shared_ptr<std::vector<CharacterBuff>> summonBuffs;
};

/// Reads and writes the characters of the players on a map server: the cache answers what this server has read or
/// written, the database service the rest. A character is only ever handed to the user who owns it. A write that the
/// service did not take leaves the cache as it was and says so; the caller tries again later. The store is a pair of
/// handles, copied into each routine. Main thread only (the cache itself may be shared with other threads).
struct MapCharacterStore {
    enum class LoadStatus { Loaded, NotOwned, Failed };
    struct LoadResult {
        LoadStatus status = LoadStatus::Failed;
        StoredCharacter stored;
        std::string error;  ///< Why a read failed; empty otherwise.
    };

    Engine::Ref<IDatabaseClient> database;
    std::shared_ptr<IDatabaseCache> cache;

    bool IsSet() const { return static_cast<bool>(database) || static_cast<bool>(cache); }

    /// The character `characterId` of `userId`. NotOwned: no such character, or another user's.
    static Engine::Task<LoadResult> Load(MapCharacterStore store, std::string userId, std::string characterId);
    /// Writes a snapshot (the caller's copy, not changed afterwards); true once the service has taken it.
    static Engine::Task<bool> Save(MapCharacterStore store, StoredCharacter snapshot);
    /// Drops the cached entries of a character that left this server, whose next server becomes its keeper.
    void Forget(const std::string& characterId) const;
};

}  // namespace Korvane::MMO
