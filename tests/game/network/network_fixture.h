#pragma once

#include "engine/base/ref.h"
#include "engine/net/local_transport.h"
#include "engine/scene/scene_object.h"
#include "game/character/player_character_data.h"
#include "game/character/social_messages.h"
#include "game/data/world/map_info.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/base_game_network_manager_component.h"
#include "game/network/day_night_time_updater.h"
#include "game/network/game_records.h"
#include "game/network/network_ui_interfaces.h"
#include "game/network/server_handlers.h"
#include "support/scene_test.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Korvane::Testing {

/// A concrete manager over the in-process transport; it exposes the protected steps a test drives by hand.
class TestNetworkManager : public BaseGameNetworkManager {
public:
    std::vector<std::string> enteredGames;
    std::vector<std::string> warps;  ///< "map" or "instance:map", one per warp asked of the manager.

    using BaseGameNetworkManager::EnterGame;
    void EnterGame(const ResponseEnterGameMessage& message) override;
    using BaseGameNetworkManager::WarpCharacter;
    void WarpCharacter(BasePlayerCharacterEntity&, const std::string& mapName, glm::vec3, bool, glm::vec3) override
    {
        warps.push_back(mapName);
    }
    void WarpCharacterToInstance(BasePlayerCharacterEntity&, const std::string& mapName, glm::vec3, bool,
                                 glm::vec3) override
    {
        warps.push_back("instance:" + mapName);
    }
    bool IsInstanceMap() override { return false; }
    /// While set, the lobby's pre-destroy step keeps every lobby character's entity.
    bool keepLobbyEntities = false;
    Engine::Task<bool> PreDestroyLobbyPlayerCharacter(Engine::ConnectionId,
                                                      Engine::Ref<BasePlayerCharacterEntity>) override
    {
        co_return !keepLobbyEntities;
    }

    using BaseGameNetworkManager::DeserializeEnterGameResponse;
    using BaseGameNetworkManager::HandleChatAtServer;
    using BaseGameNetworkManager::HandleUpdateMapInfoAtClient;
    using BaseGameNetworkManager::HandleUpdateServerInfoAtClient;
    using BaseGameNetworkManager::HandleUpdateTimeOfDayAtClient;
    using BaseGameNetworkManager::OnClientOnlineSceneLoaded;
    using BaseGameNetworkManager::SerializeEnterGameResponse;

protected:
    std::shared_ptr<Engine::Transport> MakeTransport(bool) override
    {
        return std::make_shared<Engine::LocalTransport>();
    }
};

/// A player's record with an identity, as the online registry holds it.
class TestCharacter : public Engine::Object, public PlayerCharacterData {};

/// A clock that remembers every time a server told it.
class RecordingClock : public DefaultDayNightTimeUpdater {
public:
    std::vector<float> received;
    void SetTimeOfDay(float timeOfDay) override
    {
        received.push_back(timeOfDay);
        DefaultDayNightTimeUpdater::SetTimeOfDay(timeOfDay);
    }
};

/// The online registry in its plain form: one character per connection.
class TestUserHandlers : public Engine::Component, public IServerUserHandlers {
public:
    std::vector<std::pair<Engine::ConnectionId, Engine::Ref<IPlayerCharacterData>>> characters;

    bool AddPlayerCharacter(Engine::ConnectionId connectionId, Engine::Ref<IPlayerCharacterData> character) override;
    bool RemovePlayerCharacter(Engine::ConnectionId connectionId, std::string& characterId,
                               std::string& userId) override;
    bool TryGetPlayerCharacter(Engine::ConnectionId connectionId,
                               Engine::Ref<IPlayerCharacterData>& character) const override;
    bool TryGetPlayerCharacterById(const std::string& id, Engine::Ref<IPlayerCharacterData>& character) const override;
    bool TryGetPlayerCharacterByName(const std::string& name,
                                     Engine::Ref<IPlayerCharacterData>& character) const override;
    bool TryGetConnectionId(const std::string& characterId, Engine::ConnectionId& connectionId) const override;
    std::vector<Engine::Ref<IPlayerCharacterData>> GetPlayerCharacters() const override;
    std::size_t PlayerCharactersCount() const override { return characters.size(); }
    bool TryGetPlayerCharacterByUserId(const std::string& userId,
                                       Engine::Ref<IPlayerCharacterData>& character) const override;
    std::size_t UserIdsCount() const override { return 0; }
    std::vector<std::string> GetUserIds() const override { return {}; }
    bool TryGetUserId(Engine::ConnectionId, std::string&) const override { return false; }
    void ChangeUserSoftCurrency(const std::string&, std::int64_t) override {}
    bool AddUserId(Engine::ConnectionId, const std::string&) override { return true; }
    bool RemoveUserId(Engine::ConnectionId, std::string&) override { return false; }
    void ClearUsersAndPlayerCharacters() override { characters.clear(); }
    void ChangeUserHardCurrency(const std::string& userId, std::int64_t amount) override
    {
        hardCurrencyChanges.emplace_back(userId, amount);
    }
    std::vector<std::pair<std::string, std::int64_t>> hardCurrencyChanges;
    void ChangeUserExp(const std::string&, std::int32_t) override {}
    void MuteCharacterByName(const std::string&, std::int32_t) override {}
    void UnmuteCharacterByName(const std::string&) override {}
    void BanUserByCharacterName(const std::string&, std::int32_t) override {}
    void UnbanUserByCharacterName(const std::string&) override {}
};

/// Records what reaches delivery. A client's right to announce is a user level that the test gives its character.
class TestChatHandlers : public Engine::Component, public IServerChatHandlers {
public:
    std::vector<std::pair<ChatMessage, Engine::Ref<IPlayerCharacterData>>> delivered;
    std::map<std::string, int> userLevels;  ///< by character id

    void OnChatMessage(ChatMessage message, Engine::Ref<IPlayerCharacterData> sender) override
    {
        delivered.emplace_back(std::move(message), std::move(sender));
    }
    bool CanSendSystemAnnounce(const std::string& senderName,
                               const Engine::Ref<IPlayerCharacterData>& clientSender) const override
    {
        if (clientSender)
            return userLevels.contains(clientSender->Id()) && userLevels.at(clientSender->Id()) > 0;
        return senderName == BaseGameNetworkManager::CHAT_SYSTEM_ANNOUNCER_SENDER;
    }
};

class TestDialogs : public Engine::Component, public INetworkDialogs {
public:
    std::vector<UITextKeys> disconnectKeys;
    std::vector<Engine::DisconnectReason> disconnectReasons;
    void ShowDisconnectDialog(Engine::DisconnectReason reason, int, UITextKeys message) override
    {
        disconnectReasons.push_back(reason);
        disconnectKeys.push_back(message);
    }
};

/// A server and clients in one process with a game instance that holds a recording clock and one map, "field".
class NetworkTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override;
    void TearDown() override;

    using Setup = std::function<void(Engine::SceneObject&)>;
    /// `before` adds what the manager must find when it wakes (its add-on components).
    TestNetworkManager& MakeServer(GameServerType type = GameServerType::Game, const Setup& before = {});
    TestNetworkManager& MakeClient(const Setup& before = {});
    /// Starts a client and steps until the server has it ready (or frames run out).
    TestNetworkManager& Join();
    bool StepUntil(const std::function<bool()>& done, int frames = 300);
    Engine::ConnectionId LastConnection() const;

    Engine::Ref<GameInstance> instance;
    Engine::Ref<RecordingClock> clock;
    Engine::Ref<MapInfo> field;
    TestNetworkManager* server = nullptr;
    std::uint16_t port = 4300;
};

}  // namespace Korvane::Testing
