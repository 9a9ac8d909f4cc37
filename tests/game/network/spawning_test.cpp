#include "network_fixture.h"

#include "engine/base/log.h"
#include "game/entities/player/player_character_entity.h"
#include "game/world/game_spawn_area.h"
#include "support/logged_errors.h"

#include <gtest/gtest.h>

namespace Korvane::Testing {

namespace spawning_test {

/// Keeps the server from instantiating objects while `hold` is set.
class HoldServer : public BaseGameNetworkManagerComponent {
public:
    bool hold = false;
    void UpdateServerReadyToInstantiateObjectsStates(BaseGameNetworkManager&, ReadinessStates& states) override
    {
        states.insert_or_assign("HOLD", !hold);
    }
};

/// A spawn area that only notes, in the shared event list, that it was asked to spawn.
class NotingSpawnArea : public GameSpawnArea {
public:
    std::vector<std::pair<char, float>>* events = nullptr;
    void SpawnAll() override
    {
        if (events)
            events->emplace_back('a', 0.0f);
    }
};

}  // namespace spawning_test

class SpawningTest : public NetworkTest {
protected:
    /// Starts a server of `type` that records its spawn events as (kind, progress): kind 's', 'p' or 'f'.
    TestNetworkManager& Start(GameServerType type, bool hold = false)
    {
        TestNetworkManager& manager = MakeServer(type, [&](Engine::SceneObject& object) {
            holder = &object.AddComponent<spawning_test::HoldServer>();
            holder->hold = hold;
            users = &object.AddComponent<TestUserHandlers>();
        });
        manager.ServerUserHandlers = Engine::Ref<IServerUserHandlers>(*users, *users);
        const auto record = [this](char kind) {
            return
                [this, kind](const std::string&, bool, bool, float progress) { events.emplace_back(kind, progress); };
        };
        manager.onSpawnEntitiesStart.AddListener(manager, record('s'));
        manager.onSpawnEntitiesProgress.AddListener(manager, record('p'));
        manager.onSpawnEntitiesFinish.AddListener(manager, record('f'));
        EXPECT_TRUE(manager.StartServer());
        // The scene the server stays in counts as its freshly loaded online scene.
        manager.ServerSceneChange("");
        return manager;
    }

    spawning_test::HoldServer* holder = nullptr;
    TestUserHandlers* users = nullptr;
    std::vector<std::pair<char, float>> events;
};

TEST_F(SpawningTest, AGameServerReportsEachGroupThenAdmitsPlayers)
{
    TestNetworkManager& manager = Start(GameServerType::Game);
    manager.SetMapInfo("field");
    ASSERT_TRUE(StepUntil([&] { return manager.IsServerReadyToInstantiatePlayers(); }));
    const std::vector<std::pair<char, float>> expected{
        {'s', 0.0f}, {'p', 0.25f}, {'p', 0.5f}, {'p', 1.0f}, {'f', 1.0f}};
    EXPECT_EQ(events, expected);
}

// Each area spawns, a frame passes, and then the progress reports that area's start share; the end follows alone.
TEST_F(SpawningTest, SpawnAreasReportTheirStartShareAfterSpawning)
{
    for (const char* name : {"north", "south"})
        Engine::CreateObject(name).AddComponent<spawning_test::NotingSpawnArea>().events = &events;
    TestNetworkManager& manager = Start(GameServerType::Game);
    manager.SetMapInfo("field");
    ASSERT_TRUE(StepUntil([&] { return manager.IsServerReadyToInstantiatePlayers(); }));
    const std::vector<std::pair<char, float>> expected{{'s', 0.0f}, {'p', 0.25f}, {'p', 0.5f}, {'a', 0.0f}, {'p', 0.5f},
                                                       {'a', 0.0f}, {'p', 0.75f}, {'p', 1.0f}, {'f', 1.0f}};
    EXPECT_EQ(events, expected);
}

TEST_F(SpawningTest, ALobbySpawnsNothingAndAHeldReadinessKeepsPlayersOut)
{
    TestNetworkManager& manager = Start(GameServerType::Lobby, true);
    StepFrames(60);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(manager.IsServerReadyToInstantiatePlayers());
    holder->hold = false;
    ASSERT_TRUE(StepUntil([&] { return manager.IsServerReadyToInstantiatePlayers(); }));
    const std::vector<std::pair<char, float>> expected{{'s', 0.0f}, {'f', 1.0f}};
    EXPECT_EQ(events, expected);
}

TEST_F(SpawningTest, ASceneLoadedAgainWhileTheFirstStillWaitsIsSpawnedOnce)
{
    TestNetworkManager& manager = Start(GameServerType::Game, true);
    manager.SetMapInfo("field");
    StepFrames(10);
    manager.ServerSceneChange("");  // the first routine is still held back by the readiness condition
    StepFrames(10);
    holder->hold = false;
    ASSERT_TRUE(StepUntil([&] { return manager.IsServerReadyToInstantiatePlayers(); }));
    StepFrames(30);
    const std::vector<std::pair<char, float>> expected{
        {'s', 0.0f}, {'p', 0.25f}, {'p', 0.5f}, {'p', 1.0f}, {'f', 1.0f}};
    EXPECT_EQ(events, expected) << "the routine of the scene before ends without spawning";
}

TEST_F(SpawningTest, LobbyCharactersAreOnlyForLobbiesAndAFailedSpawnFreesTheConnection)
{
    TestNetworkManager& game = Start(GameServerType::Game);
    Engine::Testing::ExpectLoggedError("Only lobby server can spawn lobby character");
    Engine::Testing::ExpectLoggedError("Only lobby server can despawn lobby character");
    auto record = std::make_shared<PlayerCharacterData>();
    record->SetId("c1");
    record->SetCurrentMapName("field");
    game.SpawnLobbyPlayerCharacter(7, record).Forget();
    game.DespawnLobbyPlayerCharacter(7).Forget();
    game.StopServer();
    StepFrames(3);

    TestNetworkManager& lobby = Start(GameServerType::Lobby);
    // No template for the record's entity: each attempt fails on its own and the next one is served again.
    Engine::Testing::ExpectLoggedError("Error occuring when spawning lobby character");
    for (int attempt = 0; attempt < 2; ++attempt) {
        lobby.SpawnLobbyPlayerCharacter(7, record).Forget();
        StepFrames(2);
    }
    // A registered record that is no entity has nothing to destroy but is still unregistered; a connection
    // without a character changes nothing else.
    std::vector<Engine::ConnectionId> unregistered;
    lobby.onUnregisterCharacter.AddListener(
        lobby, [&](Engine::ConnectionId id, const std::string&, const std::string&) { unregistered.push_back(id); });
    Engine::Ref<TestCharacter> plain = Engine::MakeShared<TestCharacter>();
    plain->SetId("c8");
    plain->SetUserId("u8");
    plain->SetCharacterName("Eight");
    ASSERT_TRUE(users->AddPlayerCharacter(8, plain.As<IPlayerCharacterData>()));
    lobby.DespawnLobbyPlayerCharacter(5).Forget();
    lobby.DespawnLobbyPlayerCharacter(8).Forget();
    StepFrames(2);
    EXPECT_EQ(unregistered, std::vector<Engine::ConnectionId>{8});
    EXPECT_TRUE(users->characters.empty());
}

TEST_F(SpawningTest, ALobbyCharacterWhoseEntityIsKeptStillLeavesTheOnlineTables)
{
    TestNetworkManager& lobby = Start(GameServerType::Lobby);
    std::vector<Engine::ConnectionId> unregistered;
    lobby.onUnregisterCharacter.AddListener(
        lobby, [&](Engine::ConnectionId id, const std::string&, const std::string&) { unregistered.push_back(id); });
    Engine::SceneObject& body = Engine::CreateObject("kept");
    auto& kept = body.AddComponent<PlayerCharacterEntity>();
    kept.SetId("c9");
    kept.SetUserId("u9");
    kept.SetCharacterName("Nine");
    ASSERT_TRUE(users->AddPlayerCharacter(9, Engine::RefTo<IPlayerCharacterData>(kept)));
    const Engine::Ref<PlayerCharacterEntity> keptRef = Engine::RefTo(kept);
    lobby.keepLobbyEntities = true;
    lobby.DespawnLobbyPlayerCharacter(9).Forget();
    StepFrames(2);
    EXPECT_EQ(unregistered, std::vector<Engine::ConnectionId>{9});
    EXPECT_TRUE(users->characters.empty());
    EXPECT_TRUE(keptRef) << "the pre step kept the entity";
}

}  // namespace Korvane::Testing
