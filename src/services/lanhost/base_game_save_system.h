#pragma once

#include "game/network/server_handlers.h"
#include "services/lanhost/guild_join_requests.h"

#include "engine/assets/data_asset.h"
#include "engine/base/task.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvane {

class GuildData;
class IBuildingSaveData;
class IPlayerCharacterData;
class PlayerCharacterData;
struct CharacterBuff;
struct CharacterItem;
struct CharacterSummon;

/// Where an offline or LAN game keeps its characters, summon buffs, buildings and storages. The LAN host network
/// manager calls it on server start, before a game scene spawns, on each save and around scene changes. World,
/// storage and summon-buff saves are honoured only after the world of the current scene was loaded. Saves may
/// reach the disk later; loads and WaitForWrites see every save made before them.
class BaseGameSaveSystem : public Engine::DataAsset {
public:
    virtual void OnServerStart() = 0;
    /// Loads the current map's world into the scene and the world storages into `storageItems`.
    virtual Engine::Task<> PreSpawnEntities(const IPlayerCharacterData* hostPlayerCharacterData,
                                            StorageItemsMap& storageItems) = 0;
    virtual void SaveWorld(const IPlayerCharacterData& hostPlayerCharacterData,
                           const std::vector<Engine::Ref<IBuildingSaveData>>& buildings) = 0;
    virtual void SaveStorage(const IPlayerCharacterData& hostPlayerCharacterData,
                             const StorageItemsMap& storageItems) = 0;
    virtual void SavePlayerStorage(const IPlayerCharacterData& playerCharacterData,
                                   const std::vector<CharacterItem>& storageItems) = 0;
    virtual void SaveCharacter(const IPlayerCharacterData& playerCharacterData) = 0;
    virtual void SaveSummonBuffs(const IPlayerCharacterData& playerCharacterData,
                                 const std::vector<CharacterSummon>& summons) = 0;
    /// The world's guilds and their join requests, kept with the host's world; not kept by default.
    virtual void SaveGuilds(const IPlayerCharacterData& hostPlayerCharacterData,
                            const std::vector<std::shared_ptr<GuildData>>& guilds,
                            const std::vector<GuildJoinRequest>& requests = {})
    {}
    /// The guilds saved last with this host, none for a first start; a file that cannot be read throws as a world's.
    /// The join requests saved with them go to `requests` when given.
    virtual std::vector<std::shared_ptr<GuildData>> LoadGuilds(const IPlayerCharacterData* hostPlayerCharacterData,
                                                               std::vector<GuildJoinRequest>* requests = nullptr)
    {
        return {};
    }
    virtual std::vector<std::unique_ptr<PlayerCharacterData>> LoadCharacters() = 0;
    /// The character files that the last LoadCharacters could not read (nor their last good copies): characters
    /// that exist but cannot be shown, so that nothing is made in their place.
    virtual std::vector<std::string> UnreadableCharacterFiles() const { return {}; }
    virtual std::vector<CharacterBuff> LoadSummonBuffs(const IPlayerCharacterData& playerCharacterData) = 0;
    virtual std::vector<CharacterItem> LoadPlayerStorage(const IPlayerCharacterData* playerCharacterData) = 0;
    virtual void OnSceneChanging() = 0;
    /// Returns once every save made so far is on the disk or has failed again; true when none is left waiting.
    virtual bool WaitForWrites() = 0;
    /// The saves made between these two reach the disk together or not at all (a crash keeps them agreeing).
    virtual void BeginSaveSet() {}
    virtual void EndSaveSet() {}
};

/// Makes the saves made while it lives one set (BeginSaveSet to EndSaveSet), even when a save step throws. A set
/// opened inside another joins it.
class SaveSet {
public:
    explicit SaveSet(BaseGameSaveSystem& saveSystem) : _saveSystem(saveSystem) { _saveSystem.BeginSaveSet(); }
    ~SaveSet() { _saveSystem.EndSaveSet(); }
    SaveSet(const SaveSet&) = delete;
    SaveSet& operator=(const SaveSet&) = delete;

private:
    BaseGameSaveSystem& _saveSystem;
};

}  // namespace Korvane
