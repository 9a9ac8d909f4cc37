#pragma once

#include "services/lanhost/base_game_save_system.h"
#include "services/lanhost/save_file_writer.h"
#include "services/lanhost/storage_save_data.h"

#include "game/character/summon_buffs_save_data.h"
#include "game/character/world_save_data.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Korvane {

/// The stock save system: one file per character, summon-buff set, map world, host world storages and player
/// storage, all directly in the data folder. Saves hand their bytes to a writer thread and return; a save whose
/// content matches what its file already holds writes nothing. Loads wait for the writer first. The records below
/// are reused for every load and save.
class DefaultGameSaveSystem : public BaseGameSaveSystem {
public:
    DefaultGameSaveSystem();
    ~DefaultGameSaveSystem() override;

    WorldSaveData worldSaveData;
    SummonBuffsSaveData summonBuffsSaveData;
    StorageSaveData worldStorageSaveData;
    StorageSaveData playerStorageSaveData;
    StorageItemsMap playerStorageItems;

    bool IsReadyToSave() const { return _isReadyToSave; }
    SaveFileWriter& Writer() { return *_writer; }

    void OnServerStart() override;
    Engine::Task<> PreSpawnEntities(const IPlayerCharacterData* hostPlayerCharacterData,
                                    StorageItemsMap& storageItems) override;
    void SaveWorld(const IPlayerCharacterData& hostPlayerCharacterData,
                   const std::vector<Engine::Ref<IBuildingSaveData>>& buildings) override;
    void SaveStorage(const IPlayerCharacterData& hostPlayerCharacterData, const StorageItemsMap& storageItems) override;
    void SavePlayerStorage(const IPlayerCharacterData& playerCharacterData,
                           const std::vector<CharacterItem>& storageItems) override;
    void SaveCharacter(const IPlayerCharacterData& playerCharacterData) override;
    void SaveSummonBuffs(const IPlayerCharacterData& playerCharacterData,
                         const std::vector<CharacterSummon>& summons) override;
    void SaveGuilds(const IPlayerCharacterData& hostPlayerCharacterData,
                    const std::vector<std::shared_ptr<GuildData>>& guilds,
                    const std::vector<GuildJoinRequest>& requests = {}) override;
    std::vector<std::shared_ptr<GuildData>> LoadGuilds(const IPlayerCharacterData* hostPlayerCharacterData,
                                                       std::vector<GuildJoinRequest>* requests = nullptr) override;
    std::vector<std::unique_ptr<PlayerCharacterData>> LoadCharacters() override;
    std::vector<CharacterBuff> LoadSummonBuffs(const IPlayerCharacterData& playerCharacterData) override;
    std::vector<CharacterItem> LoadPlayerStorage(const IPlayerCharacterData* playerCharacterData) override;
    void OnSceneChanging() override;
    /// Also finishes a commit that a crash cut short, before anything is read.
    bool WaitForWrites() override;
    void BeginSaveSet() override { _writer->Hold(); }
    void EndSaveSet() override { _writer->Release(); }

    std::vector<std::string> UnreadableCharacterFiles() const override { return _unreadableCharacterFiles; }

    /// What PreSpawnEntities does, at once. A damaged world or storage file without a good copy, or one that its
    /// host's file says was saved and that is gone with its copy, throws before anything is placed, leaving it not
    /// ready to save.
    void LoadWorld(const IPlayerCharacterData* hostPlayerCharacterData, StorageItemsMap& storageItems);

private:
    /// Hands a file and its last good copy to the writer as SaveFileWriter::Submit does.
    bool Submit(const std::string& fileName, std::vector<uint8_t> bytes, std::vector<uint8_t> content = {},
                std::function<void()> landed = {});
    /// Throws SaveFileError when the file and its copy are gone though the character file of `ownerId` names it.
    void RequireSaved(const std::string& ownerId, const std::string& fileName);

    std::unique_ptr<SaveFileWriter> _writer;
    bool _isReadyToSave = false;
    /// The files of characters known to be on the disk: saved by this process, or found by a load.
    std::set<std::string> _savedFiles;
    /// The characters whose files' names were taken from their character files into _savedFiles.
    std::set<std::string> _ownersRead;
    std::vector<std::string> _unreadableCharacterFiles;
};

}  // namespace Korvane
