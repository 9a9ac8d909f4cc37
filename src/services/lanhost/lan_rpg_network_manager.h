#pragma once

#include "game/character/character_buff.h"
#include "game/character/character_item.h"
#include "game/character/player_character_data.h"
#include "game/network/base_game_network_manager.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class LanDiscoveryComponent;
}  // namespace Engine

namespace Korvane {

class BaseGameSaveSystem;
enum class StorageType : std::uint8_t;

enum class GameStartType : std::int32_t { Client = 0, Host = 1, SinglePlayer = 2 };
enum class EnableGmCommandType : std::int32_t { Everyone = 0, HostOnly = 1 };

/// The LAN announcement of a hosted game, sent as a JSON object with these member names.
struct DiscoveryData {
    std::string id;
    std::string characterName;
    std::int32_t level = 0;

    std::string ToJson() const;
    /// Empty when the text is no such object.
    static std::optional<DiscoveryData> FromJson(const std::string& text);
};

/// The network manager of offline and LAN play: one process is the lobby, the game map server and the database
/// (a host, with or without LAN guests), or a LAN client of another host. It keeps the character chosen in the lobby
/// with its player storage, sends them as its client-ready data, spawns each ready player on the host, and saves
/// the local player's progress through the game instance's save system (a DefaultGameSaveSystem is put into that
/// slot when it is empty).
///
/// Every process saves only its own player's character; the world is saved on the host under the host character's
/// id. The manager owns the selected record and the pending spawns; the player entities belong to the networking
/// layer once spawned. Main thread only.
class LanRpgNetworkManager : public BaseGameNetworkManager {
public:
    static constexpr std::string_view LogTag = "Korvane.LanRpgNetworkManager";

    float autoSaveDuration = 2;
    GameStartType startType = GameStartType::Client;
    std::shared_ptr<PlayerCharacterData> selectedCharacter;
    std::vector<CharacterBuff> selectedCharacterSummonBuffs;
    std::vector<CharacterItem> selectedCharacterStorageItems;
    EnableGmCommandType enableGmCommands = EnableGmCommandType::Everyone;
    /// Raised with the reason when the saved world of the map cannot be loaded: the host has stopped by then, and
    /// its files are left as they are.
    Engine::Event<const std::string&> onWorldLoadFailed;

    LanRpgNetworkManager();
    ~LanRpgNetworkManager() override;

    /// The game instance's save system; made at wake when the slot is empty. Throws without a game instance.
    BaseGameSaveSystem& SaveSystem() const;
    const Engine::Ref<Engine::LanDiscoveryComponent>& CacheDiscovery() const { return _cacheDiscovery; }

    void PrepareLanRpgHandlers();
    void StartLobby();
    void StartGame();
    /// Saves the local player's character (and on the host, as asked, the world and storages). Nothing is saved
    /// without a local player entity or when the selection names another character than that entity.
    void Save(const std::function<void(PlayerCharacterData&)>& onBeforeSaveCharacter, bool saveWorld, bool saveStorage);
    void SpawnPlayerCharacter(Engine::ConnectionId connectionId, const PlayerCharacterData& playerCharacterData,
                              std::vector<CharacterBuff> summonBuffs, bool ignoreDataCheck);
    void NotifyStorageItemsUpdated(StorageType storageType, const std::string& storageOwnerId,
                                   const std::vector<CharacterItem>& storageItems);
    /// The local player's character entity: the host's own registered one, or the one this client owns.
    Engine::Ref<BasePlayerCharacterEntity> LocalPlayerCharacterEntity() const;
    /// The game instance's playing character when it is this manager's own; the instance holds one for the whole
    /// process, which may run several managers. Null when this client plays nobody.
    const IPlayerCharacterData* OwnPlayingCharacter() const;

    using BaseGameNetworkManager::EnterGame;
    void EnterGame(const ResponseEnterGameMessage& message) override;
    void WarpCharacter(BasePlayerCharacterEntity& playerCharacterEntity, const std::string& mapName, glm::vec3 position,
                       bool overrideRotation, glm::vec3 rotation) override;
    void WarpCharacterToInstance(BasePlayerCharacterEntity& playerCharacterEntity, const std::string& mapName,
                                 glm::vec3 position, bool overrideRotation, glm::vec3 rotation) override;
    bool IsInstanceMap() override { return false; }

    std::size_t PendingSpawnCount() const { return _pendingSpawnPlayerCharacters.size(); }
    /// A guest that joined a host already in its game: it waits in the lobby scene, where its player chooses a
    /// character, and follows the host's map once EnterGame is called.
    bool IsChoosingCharacterToJoin() const { return !_deferredGameScene.empty(); }
    const std::string& StartMapName() const { return _startMapName; }
    /// Takes the guild and party ids from the groups the host holds that list the character, else clears them: a
    /// saved id may name a guild that is gone, or a stranger's party (parties are not saved and count from 1 again).
    void ApplyGroupIds(IPlayerCharacterData& character) const;
    /// Sends an entering character's connection the guild and party it is in: its client keeps no copy of its own.
    void SendJoinedGroups(Engine::ConnectionId connectionId, const IPlayerCharacterData& character) const;

protected:
    void Awake() override;
    void Update() override;
    void OnServerUpdate() override;
    void OnStartServer() override;
    void OnClientConnected() override;
    void OnStopClient() override;
    /// A guest that lost its host stops its client, so that its player is told and goes back home.
    void OnClientDisconnected(Engine::DisconnectReason reason, int socketError,
                              std::span<const std::uint8_t> data) override;
    /// Stops play while the game instance that the saves go through still lives, so quitting saves first.
    void OnApplicationQuit() override;
    void OnStopHost() override;
    void OnPeerDisconnected(Engine::ConnectionId connectionId, Engine::DisconnectReason reason,
                            int socketError) override;
    void HandleServerSceneChange(const std::string& sceneName) override;
    Engine::Task<> PreSpawnEntities() override;
    void SerializeClientReadyData(Engine::BinaryWriter& writer) override;
    Engine::Task<bool> DeserializeClientReadyData(Engine::Ref<Engine::NetworkIdentity> playerIdentity,
                                                  Engine::ConnectionId connectionId,
                                                  std::vector<std::uint8_t> data) override;

private:
    /// Once a server run: the guilds saved with the host's world join the guild list (and the next guild id).
    void LoadSavedGuilds();
    Engine::Task<> EnterGameRoutine(std::string mapId);
    void SpawnPendingPlayerCharacters();
    /// Whether a character id is taken by another connection's registered or pending character.
    bool IsCharacterOfAnotherConnection(const std::string& characterId, Engine::ConnectionId connectionId) const;
    bool HasCharacterOrPending(Engine::ConnectionId connectionId) const;
    /// Puts a character that the last warp carried where that warp leads; false for any other character.
    bool TakeWarpArrival(PlayerCharacterData& data, const std::string& mapId);

    /// A guest keeps its own character's file: each change that the host makes to what the character holds (its bag,
    /// equipment, weapon sets, currencies and lockers) is saved and on the disk before the next frame's requests go
    /// out, so that a guest cut off after a request does not come back with what the host took or gave.
    void WatchHoldings();
    void OnHoldingsListChanged(Engine::ListOperation operation, int32_t index);
    void OnCharacterCurrenciesChanged(const CharacterCurrencies& currencies);
    void OnUserCurrenciesChanged(const UserCurrencies& currencies);
    void SaveChangedHoldings();

    Engine::Ref<Engine::LanDiscoveryComponent> _cacheDiscovery;
    float _lastSaveTime = 0;
    Engine::Ref<BasePlayerCharacterEntity> _watchedHoldings;
    bool _holdingsChanged = false;
    /// The saved guilds are read once a server run, before its first map spawns.
    bool _guildsLoaded = false;
    std::optional<glm::vec3> _teleportPosition;
    /// The map change a warp made, and the characters in the game then: each arrives once where the warp leads,
    /// not where its own record (saved on the map it left) would put it.
    struct WarpArrival {
        std::string mapName;
        glm::vec3 position{0.0f};
        bool overrideRotation = false;
        glm::vec3 rotation{0.0f};
        std::vector<std::string> characterIds;
    };
    std::optional<WarpArrival> _warpArrival;
    tsl::ordered_map<Engine::ConnectionId, std::shared_ptr<PlayerCharacterData>> _pendingSpawnPlayerCharacters;
    tsl::ordered_map<Engine::ConnectionId, std::vector<CharacterBuff>> _pendingSpawnPlayerCharacterSummonBuffs;
    std::string _startMapName;
    /// Set on connecting as a pure client; cleared once a lobby was seen or the game followed.
    bool _mustChooseBeforeFollowing = false;
    std::string _deferredGameScene;
};

}  // namespace Korvane
