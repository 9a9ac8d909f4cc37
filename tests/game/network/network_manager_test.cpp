/*
 * Runs servers and clients in one process and steps frames until a message, scene load or
 * disconnect has taken effect. StartGameServer leaves a running server with channel texts and a
 * map; a client then connects through StartClient or Join, and results are read from listeners and
 * the test clock. The current map, the map table, the scenes and the GameInstance singleton are
 * process-wide, so both sides of a test see the same ones. Some tests skip the connection and pass
 * serialized bytes straight to a client's handlers, so that conditions can change between writing
 * and reading.
 */
#include "network_fixture.h"

#include "engine/base/describe.h"
#include "engine/base/file_io.h"
#include "engine/base/time.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_generic_actions.h"
#include "game/network/game_networking_consts.h"
#include "game/network/records/lobby_records.h"
#include "game/network/records/server_info_records.h"
#include "support/logged_errors.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Korvane::Testing {

namespace network_manager_test {

/// Writes a tag behind the map on the server and reads it back on the client; can hold the client's readiness.
class MapTag : public BaseGameNetworkManagerComponent {
public:
    // Gains one entry per map section read, so its length tells how many times the client was sent
    // the map.
    std::vector<std::string> read;
    bool holdClientReady = false;
    // Must put exactly what ReadMapInfoExtra takes, here one string. A mismatch would shift every
    // field that follows the map in the same message.
    void WriteMapInfoExtra(BaseGameNetworkManager&, Engine::BinaryWriter& writer) override
    {
        writer.PutString("tagged");
    }
    void ReadMapInfoExtra(BaseGameNetworkManager&, Engine::BinaryReader& reader) override
    {
        read.push_back(reader.GetString());
    }
    // A state of true means the condition is met, so the flag is inverted. The entry is
    // overwritten on each call, which lets a test release the client by clearing holdClientReady
    // while the client is still polling.
    void UpdateClientReadyToInstantiateObjectsStates(BaseGameNetworkManager&, ReadinessStates& states) override
    {
        states.insert_or_assign("HOLD", !holdClientReady);
    }
};

/// Counts the client's online scene loads and its ready reports.
class ReadyCounter : public BaseGameNetworkManagerComponent {
public:
    int sceneLoads = 0;
    int readyReports = 0;
    void OnClientOnlineSceneLoaded(BaseGameNetworkManager&) override { ++sceneLoads; }
    void SendClientReady(BaseGameNetworkManager&) override { ++readyReports; }
};

// Both arguments are pointers into the caller's frame and are used after the coroutine resumes, so
// the caller has to keep them alive until then. The code stays empty until the reply is in, which
// makes it usable as a wait condition.
Engine::Task<> Leave(TestNetworkManager* client, std::optional<Engine::ResponseCode>* code)
{
    Engine::RequestResult<EmptyMessage> result = co_await client->SendClientSafeDisconnect();
    *code = result.code;
}

class NetworkManagerTest : public NetworkTest {
protected:
    // Brings up a game server that clients can enter. It checks the start with EXPECT rather than
    // ASSERT, because a GoogleTest ASSERT returns without a value and cannot be used in a function
    // that returns a reference.
    TestNetworkManager& StartGameServer()
    {
        TestNetworkManager& manager =
            MakeServer(GameServerType::Game, [](Engine::SceneObject& object) { object.AddComponent<MapTag>(); });
        manager.ChannelId = "ch1";
        manager.ChannelTitle = "North";
        manager.ChannelDescription = "Cold";
        EXPECT_TRUE(manager.StartServer());
        // The map is chosen by its key in the map table. A game server without this step turns
        // entering clients away, as a later test shows.
        manager.SetMapInfo("field");
        return manager;
    }
};

TEST_F(NetworkManagerTest, EnteringAGameServerBringsServerInfoMapAndTimeThenReady)
{
    StartGameServer();
    clock->SetTimeOfDay(7.5f);
    // Cleared after the server's time is set, so that front() below is the first value recorded
    // during the client's entry.
    clock->received.clear();
    TestNetworkManager& client = MakeClient([](Engine::SceneObject& object) { object.AddComponent<MapTag>(); });
    Engine::Ref<MapTag> tag = client.GetComponent<MapTag>();
    // A value the server never uses; finding "ch1" later proves that the server's answer overwrote
    // it.
    client.ChannelId = "stale";
    std::vector<Engine::ResponseCode> readyAnswers;
    ClientGenericActions::onClientReadyResponse().AddListener(
        client, [&](Engine::ResponseCode code) { readyAnswers.push_back(code); });
    ASSERT_TRUE(client.StartClient("local", port));

    ASSERT_TRUE(StepUntil([&] { return !readyAnswers.empty(); }));
    // Comparing the whole vector checks the number of answers as well as the code: a second answer
    // by this point would fail too.
    EXPECT_EQ(readyAnswers, std::vector<Engine::ResponseCode>{Engine::ResponseCode::Success});
    EXPECT_TRUE(server->IsReady(LastConnection()));
    EXPECT_EQ(client.ServerType(), GameServerType::Game);
    EXPECT_EQ(client.ChannelId, "ch1");
    EXPECT_EQ(client.ChannelTitle, "North");
    EXPECT_EQ(client.ChannelDescription, "Cold");
    // Once in the answer, once more as message 107.
    EXPECT_EQ(tag->read, (std::vector<std::string>{"tagged", "tagged"}));
    ASSERT_FALSE(clock->received.empty());
    // The tolerance allows for the clock running on while frames are stepped. One game hour takes
    // 37.5 seconds, so 0.1 hours is 3.75 seconds of stepping.
    EXPECT_NEAR(clock->received.front(), 7.5f, 0.1f);
    EXPECT_EQ(BaseGameNetworkManager::CurrentMapInfo(), field);
}

TEST_F(NetworkManagerTest, ReadinessWaitsHalfASecondAndForEveryCondition)
{
    StartGameServer();
    // The hold is set in the setup callback, before StartClient, so no readiness poll can see the
    // client without it.
    TestNetworkManager& client =
        MakeClient([](Engine::SceneObject& object) { object.AddComponent<MapTag>().holdClientReady = true; });
    MapTag& tag = *client.GetComponent<MapTag>();
    bool answered = false;
    ClientGenericActions::onClientReadyResponse().AddListener(client, [&](Engine::ResponseCode) { answered = true; });
    ASSERT_TRUE(client.StartClient("local", port));
    // Running out of frames is the expected result here: 60 frames pass and the held client still
    // gets no answer.
    EXPECT_FALSE(StepUntil([&] { return answered; }, 60));
    EXPECT_FALSE(client.IsClientReadyToInstantiateObjects());
    EXPECT_FALSE(client.ClientReadinessStates().at("HOLD"));
    // The delay condition is already true while HOLD is false, so the hold alone keeps this client
    // back. Without this check the test could pass merely because too few frames had gone by.
    EXPECT_TRUE(client.ClientReadinessStates().at("INSTANTIATES_OBJECTS_DELAY"));
    tag.holdClientReady = false;
    EXPECT_TRUE(StepUntil([&] { return answered; }, 30));
}

TEST_F(NetworkManagerTest, AClientReportsReadyOnceEvenWhenItsSceneIsLoadedAgainBeforeThat)
{
    // As a host's own client that enters the game before the lobby's readiness delay has passed: the scene is
    // reported loaded twice, and the poll of the first load must not report as well.
    StartGameServer();
    TestNetworkManager& client =
        MakeClient([](Engine::SceneObject& object) { object.AddComponent<network_manager_test::ReadyCounter>(); });
    auto& counter = *client.GetComponent<network_manager_test::ReadyCounter>();
    std::vector<Engine::ResponseCode> answers;
    ClientGenericActions::onClientReadyResponse().AddListener(
        client, [&](Engine::ResponseCode code) { answers.push_back(code); });
    ASSERT_TRUE(client.StartClient("local", port));
    ASSERT_TRUE(StepUntil([&] { return counter.sceneLoads == 1; }));
    StepFrames(10);  // the first poll is running, not yet past its delay
    // Guards the set-up of the case: had the first poll already reported, the second load below
    // would no longer overlap with it.
    ASSERT_EQ(counter.readyReports, 0);
    // Called by hand in place of a real second load. It must put the readiness delay back to the
    // start, which the next line sees as not ready.
    client.OnClientOnlineSceneLoaded();
    EXPECT_FALSE(client.IsClientReadyToInstantiateObjects()) << "a new scene waits for its own delay";

    ASSERT_TRUE(StepUntil([&] { return !answers.empty(); }));
    // The first answer alone does not rule out a late duplicate, so 60 more frames give a leftover
    // poll time to report before the counts are compared.
    StepFrames(60);
    EXPECT_EQ(counter.readyReports, 1);
    EXPECT_EQ(answers, std::vector<Engine::ResponseCode>{Engine::ResponseCode::Success});
    EXPECT_TRUE(server->IsReady(LastConnection()));
}

TEST_F(NetworkManagerTest, AnOnlineSceneChangeDropsTheLobbySceneStillLoading)
{
    const std::filesystem::path content = Engine::Testing::ScratchFolder("dravel-overtaken");
    std::filesystem::create_directories(content / "scenes");
    // Scenes are asked for by file name, "lobby" or "town", whereas ActiveScene().Name() gives the
    // "name" inside the JSON, "Lobby" or "Town". The checks below use the latter.
    Engine::FileIo::ReplaceFile(content / "scenes" / "lobby.json",
                                R"({"name": "Lobby", "objects": [{"name": "LobbyScreen"}]})");
    Engine::FileIo::ReplaceFile(content / "scenes" / "town.json",
                                R"({"name": "Town", "objects": [{"name": "Street"}]})");
    Engine::SceneManager::SetContentDirectory(content.string());
    // Registered before the object is activated, since waking the GameInstance is what logs this
    // error.
    Engine::Testing::ExpectLoggedError("No game database is set");
    GameInstance::SetSingleton(nullptr);  // the one woken here is the game's
    Engine::SceneObject& object = Engine::CreateObject("Game");
    // The object stays inactive while the component is added, so that lobbyScene is filled in
    // before the GameInstance wakes.
    object.SetActive(false);
    GameInstance& game = object.AddComponent<GameInstance>();
    game.lobbyScene.SetSceneName("lobby");
    object.SetActive(true);
    // Without this the LoadScene calls in the loop would destroy the GameInstance that the test
    // goes on using.
    Engine::SceneManager::KeepAcrossLoads(object);
    TestNetworkManager& manager = MakeServer();
    ASSERT_TRUE(manager.StartServer());

    // With 0 the server changes the scene in the same frame as the lobby request; with 1 the
    // request has had one frame to progress. In both cases the later change to the town has to
    // win.
    for (int framesLoading : {0, 1}) {
        Engine::SceneManager::LoadScene("lobby");  // back in the lobby, which asks for its scene again
        game.LoadLobbyScene();
        StepFrames(framesLoading);
        manager.ServerSceneChange("town");
        StepFrames(10);
        EXPECT_EQ(Engine::SceneManager::ActiveScene().Name(), "Town") << framesLoading;
        // The objects are checked as well as the scene name: Street shows that the town's content
        // is in place, and the absent LobbyScreen shows that the dropped load added nothing late.
        EXPECT_TRUE(Engine::FindObject("Street")) << framesLoading;
        EXPECT_FALSE(Engine::FindObject("LobbyScreen")) << framesLoading;
    }
    // The content directory is process-wide, so it is put back before the scratch folder it points
    // to is deleted.
    Engine::SceneManager::SetContentDirectory("content");
    std::error_code error;
    std::filesystem::remove_all(content, error);
}

TEST_F(NetworkManagerTest, AMapServersSceneIsNotReplacedByTheHomeSceneThatStartUpOpens)
{
    // A map server opens its map when the game data has loaded, before start-up goes on to open the home scene: a
    // home scene opened then would leave the server's players without the map's ground, falling to their death.
    const std::filesystem::path content = Engine::Testing::ScratchFolder("dravel-home-held");
    std::filesystem::create_directories(content / "scenes");
    Engine::FileIo::ReplaceFile(content / "scenes" / "home.json",
                                R"({"name": "Home", "objects": [{"name": "TitleScreen"}]})");
    Engine::FileIo::ReplaceFile(content / "scenes" / "town.json",
                                R"({"name": "Town", "objects": [{"name": "Ground"}]})");
    Engine::SceneManager::SetContentDirectory(content.string());
    Engine::Testing::ExpectLoggedError("No game database is set");
    GameInstance::SetSingleton(nullptr);
    Engine::SceneObject& object = Engine::CreateObject("Game");
    object.SetActive(false);
    GameInstance& game = object.AddComponent<GameInstance>();
    game.homeScene.SetSceneName("home");
    object.SetActive(true);
    Engine::SceneManager::KeepAcrossLoads(object);
    // The playing flag outlives the test, so its old value is kept and restored at the end.
    const bool wasPlaying = GameInstance::IsPlaying();
    GameInstance::SetPlaying(true);

    // The two server types check each other: the game server must keep its town, while the lobby
    // server must end in the home scene, which proves that OnGameDataLoaded really does open it in
    // this set-up.
    for (GameServerType type : {GameServerType::Game, GameServerType::Lobby}) {
        SCOPED_TRACE(static_cast<int>(type));
        Engine::SceneManager::LoadScene("town");
        TestNetworkManager& manager = MakeServer(type);
        // The manager has to survive the scene loads, because it is still needed afterwards to be
        // stopped and destroyed.
        Engine::SceneManager::KeepAcrossLoads(manager.Owner());
        ASSERT_TRUE(manager.StartServer());
        // The scene change comes before OnGameDataLoaded, the order the test is about: start-up
        // must find that a running server already has a scene.
        manager.ServerSceneChange(type == GameServerType::Game ? "town" : "");
        game.OnGameDataLoaded();
        StepFrames(10);
        // A lobby server names no scene of its own, and opens the home scene as before.
        EXPECT_EQ(Engine::SceneManager::ActiveScene().Name(), type == GameServerType::Game ? "Town" : "Home");
        manager.StopServer();
        Engine::Destroy(manager.Owner());
        // Destruction takes effect when a frame is stepped, so the first manager is gone before
        // the second round makes its own.
        StepFrames(1);
    }
    EXPECT_FALSE(GameInstance::DoNotLoadHomeScene()) << "a stopped server holds nothing";
    GameInstance::SetPlaying(wasPlaying);
    Engine::SceneManager::SetContentDirectory("content");
    std::error_code error;
    std::filesystem::remove_all(content, error);
}

TEST_F(NetworkManagerTest, AGameServerWithoutAMapRefusesToLetClientsEnter)
{
    // Differs from StartGameServer in that SetMapInfo is never called, which is what makes the
    // server log the error and refuse.
    TestNetworkManager& manager = MakeServer(GameServerType::Game);
    ASSERT_TRUE(manager.StartServer());
    Engine::Testing::ExpectLoggedError("no map info is set");
    TestNetworkManager& client = MakeClient();
    ASSERT_TRUE(client.StartClient("local", port));
    // Sixty frames of 1/30 second give the client two seconds, well past the half-second readiness
    // delay, so a missing ready state is not just a matter of timing.
    StepFrames(60, 1.0 / 30);
    EXPECT_FALSE(server->IsReady(LastConnection()));
    EXPECT_NE(client.ChannelId, "ch1");
}

TEST_F(NetworkManagerTest, AMapSectionThatCannotBeAppliedLeavesTheTimeOfDayToItsMessage)
{
    TestNetworkManager& manager = StartGameServer();
    clock->SetTimeOfDay(9.0f);
    Engine::BinaryWriter answer;
    // The answer is written straight to a buffer, so the same bytes can be read twice below, first
    // without the map in the table and then with it.
    manager.SerializeEnterGameResponse(0, answer);
    manager.StopServer();
    clock->received.clear();

    TestNetworkManager& client = MakeClient([](Engine::SceneObject& object) { object.AddComponent<MapTag>(); });
    // Emptying the table makes the lookup of "field" fail during the read. The server info comes
    // before the map and is still applied; the time of day comes after it and is not.
    GameInstance::MapInfos().clear();
    Engine::Testing::ExpectLoggedError("Cannot find map info: field");
    Engine::BinaryReader reader(answer.Data());
    client.DeserializeEnterGameResponse(reader);
    EXPECT_EQ(client.ChannelId, "ch1");
    EXPECT_TRUE(clock->received.empty());
    ASSERT_TRUE(BaseGameNetworkManager::CurrentMapInfo());
    EXPECT_EQ(BaseGameNetworkManager::CurrentMapInfo()->Id(), "field");
    // The id is kept but the object is a different one: the client holds a map info named "field"
    // that did not come from the table.
    EXPECT_NE(BaseGameNetworkManager::CurrentMapInfo(), field);

    // A correct answer reads every section in order.
    GameInstance::MapInfos().insert_or_assign("field", field);
    Engine::BinaryReader again(answer.Data());
    client.DeserializeEnterGameResponse(again);
    EXPECT_EQ(clock->received, std::vector<float>{9.0f});
    // Reaching the end shows that reading consumed exactly what SerializeEnterGameResponse wrote,
    // the extra string of MapTag included.
    EXPECT_TRUE(again.AtEnd());
}

TEST_F(NetworkManagerTest, ALobbyWritesNoMapSectionAndAHostKeepsItsOwnState)
{
    TestNetworkManager& lobby = MakeServer(GameServerType::Lobby);
    ASSERT_TRUE(lobby.StartServer());
    clock->SetTimeOfDay(3.0f);
    Engine::BinaryWriter answer;
    lobby.SerializeEnterGameResponse(0, answer);
    // Built from the two sections a lobby is expected to write, in their order. Byte equality then
    // shows that nothing about a map stands between or after them.
    Engine::BinaryWriter expected;
    lobby.WriteServerInfo(expected);
    lobby.WriteTimeOfDay(expected);
    EXPECT_TRUE(std::ranges::equal(answer.Data(), expected.Data()));

    // The host's own messages are not read back.
    Engine::BinaryWriter info;
    UpdateServerInfoMessage{GameServerType::Game, "other", "", ""}.Serialize(info);
    Engine::BinaryReader reader(info.Data());
    // The manager handling this client message is itself the running server, so the "Game" type in
    // the message must not replace its own Lobby type.
    Engine::MessageContext context{0, nullptr, reader};
    lobby.HandleUpdateServerInfoAtClient(context);
    EXPECT_EQ(lobby.ServerType(), GameServerType::Lobby);
}

TEST_F(NetworkManagerTest, SetMapInfoByAMissingNameClearsTheMapAndANullMapChangesNothing)
{
    TestNetworkManager& manager = StartGameServer();
    // The two overloads treat absence differently: an empty reference keeps the current map, while
    // a name that is not in the table sets the current map to null.
    manager.SetMapInfo(Engine::Ref<BaseMapInfo>());
    EXPECT_EQ(BaseGameNetworkManager::CurrentMapInfo(), field);
    manager.SetMapInfo("nowhere");
    EXPECT_FALSE(BaseGameNetworkManager::CurrentMapInfo());
}

TEST_F(NetworkManagerTest, AMapOfAnotherClassIsLeftAsItIs)
{
    TestNetworkManager& client = MakeClient();
    Engine::BinaryWriter bytes;
    UpdateMapInfoMessage{"field", "Korvane.SomeOtherMapInfo"}.Serialize(bytes);
    // The rule is true only while the map is serialized and is switched back at once. If the
    // client applied the payload, the flag would turn true again, which the last check would
    // catch.
    field->enablePkRules = true;
    Engine::BinaryWriter rules;
    field->Serialize(rules);
    bytes.PutRaw(rules.Data());
    field->enablePkRules = false;
    Engine::Testing::ExpectLoggedError("Invalid map info expect: Korvane.SomeOtherMapInfo, found Korvane.MapInfo");
    Engine::BinaryReader reader(bytes.Data());
    Engine::MessageContext context{Engine::ServerConnectionId, nullptr, reader};
    client.HandleUpdateMapInfoAtClient(context);
    // The map is still selected by its id; only the payload written for the other class is left
    // unapplied.
    EXPECT_EQ(BaseGameNetworkManager::CurrentMapInfo(), field);
    EXPECT_FALSE(field->enablePkRules);
}

TEST_F(NetworkManagerTest, TheServerSendsTheTimeOfDayAtOnceThenEveryFiveSeconds)
{
    StartGameServer();
    Join();
    StepFrames(2, 1.0 / 30);
    clock->received.clear();
    // Six seconds exceed the five-second interval. The next send is timed from this one, not from
    // the fifth second: 4.1 seconds later there is still one value, although a carried-over second
    // would make that 5.1.
    StepFrame(6.0);  // one long frame sends once, not twice
    StepFrames(3, 1.0 / 30);
    EXPECT_EQ(clock->received.size(), 1u);
    StepFrames(30 * 4, 1.0 / 30);
    EXPECT_EQ(clock->received.size(), 1u);
    // Forty frames add about 1.33 seconds, so some 5.43 seconds have passed since the long frame
    // and the second send is due.
    StepFrames(40, 1.0 / 30);
    EXPECT_EQ(clock->received.size(), 2u);
}

TEST_F(NetworkManagerTest, PhysicsFlagsAreClearedEveryFrameEvenWhileTheNetworkIsDown)
{
    TestNetworkManager& manager = MakeServer();
    manager.ShouldPhysicSyncTransforms = true;
    manager.ShouldPhysicSyncTransforms2D = true;
    const float idle = clock->TimeOfDay();
    StepFrame(10.0);
    EXPECT_FALSE(manager.ShouldPhysicSyncTransforms);
    EXPECT_FALSE(manager.ShouldPhysicSyncTransforms2D);
    EXPECT_FLOAT_EQ(clock->TimeOfDay(), idle);  // the clock stands still without a network
    ASSERT_TRUE(manager.StartServer());
    StepFrame(0.01);
    const float before = clock->TimeOfDay();
    StepFrame(37.5);
    // 37.5 seconds are one game hour. Adding 24 before fmod keeps the difference right across
    // midnight: from 23.5 to 0.5 is -23, plus 24 gives 1, while an ordinary step of 1 becomes 25
    // and also ends at 1.
    EXPECT_NEAR(std::fmod(clock->TimeOfDay() - before + 24.0f, 24.0f), 1.0f, 1e-3f);
}

TEST_F(NetworkManagerTest, AManagerThatGoesTakesItsVisibilityRuleWithIt)
{
    // Held by reference, so each size() below reads the live list. The count is compared with its
    // starting value because other managers may have added rules already.
    auto& rules = Engine::NetworkManager::ForceHidePredicates();
    const std::size_t before = rules.size();
    TestNetworkManager& first = MakeServer();
    TestNetworkManager& second = MakeServer();
    ASSERT_EQ(rules.size(), before + 2);
    Engine::Destroy(first.Owner());
    StepFrame();
    EXPECT_EQ(rules.size(), before + 1) << "only the rule of the manager that went is dropped";
    Engine::Destroy(second.Owner());
    StepFrame();
    EXPECT_EQ(rules.size(), before);
}

TEST_F(NetworkManagerTest, AKickedClientShowsTheReasonKey)
{
    StartGameServer();
    auto& dialogs = Engine::CreateObject("dialogs").AddComponent<TestDialogs>();
    BaseGameNetworkManager::SetNetworkDialogs(Engine::Ref<INetworkDialogs>(dialogs, dialogs));
    TestNetworkManager& client = Join();
    std::vector<UITextKeys> keys;
    ClientGenericActions::onClientDisconnected().AddListener(
        client, [&](Engine::DisconnectReason, int, UITextKeys key) { keys.push_back(key); });
    server->KickClient(LastConnection(), UITextKeys::UI_ERROR_KICKED_FROM_SERVER);
    // The reason is checked in two places, the disconnect listener and the dialog service, since
    // the key has to reach both.
    ASSERT_TRUE(StepUntil([&] { return !keys.empty(); }));
    EXPECT_EQ(keys, std::vector<UITextKeys>{UITextKeys::UI_ERROR_KICKED_FROM_SERVER});
    EXPECT_EQ(dialogs.disconnectKeys, std::vector<UITextKeys>{UITextKeys::UI_ERROR_KICKED_FROM_SERVER});
    EXPECT_FALSE(client.IsClientConnected());
}

TEST_F(NetworkManagerTest, SafeDisconnectIsAnsweredAtOnce)
{
    StartGameServer();
    TestNetworkManager& client = Join();
    std::optional<Engine::ResponseCode> code;
    // The task is held in a local for the rest of the test, so the running coroutine has an owner
    // while frames are stepped for the reply.
    Engine::Task<> running = network_manager_test::Leave(&client, &code);
    ASSERT_TRUE(StepUntil([&] { return code.has_value(); }, 30));
    EXPECT_EQ(*code, Engine::ResponseCode::Success);
}

TEST_F(NetworkManagerTest, EnteringAnotherGameKeepsTheChannelPasswordForIt)
{
    // No server is needed, as EnterGame is called directly and the test manager records the map id
    // it was told to enter.
    TestNetworkManager& client = MakeClient();
    ResponseEnterGameMessage answer;
    answer.mapId = "field";
    client.EnterGame(answer, "secret");
    EXPECT_EQ(GameInstance::EnteringChannelPassword(), "secret");
    EXPECT_EQ(client.enteredGames, std::vector<std::string>{"field"});
}

TEST_F(NetworkManagerTest, AClientThatRestartsInsideItsDisconnectHandlerEntersAgain)
{
    StartGameServer();
    TestNetworkManager& client = Join();
    int restarts = 0;
    ClientGenericActions::onClientDisconnected().AddListener(client, [&](Engine::DisconnectReason, int, UITextKeys) {
        // Only the first disconnect restarts the client. If the new connection were dropped too,
        // the counter would reach 2 and the last check would fail instead of looping.
        if (restarts++ == 0)
            EXPECT_TRUE(client.StartClient("local", port));
    });
    server->KickClient(LastConnection(), UITextKeys::UI_ERROR_KICKED_FROM_SERVER);
    ASSERT_TRUE(StepUntil([&] { return restarts == 1; }));
    // The restart happens while the old connection is still being taken down. Waiting for both a
    // connected client and a ready server side shows that the rest of that shutdown did not hit
    // the new connection.
    ASSERT_TRUE(StepUntil([&] { return client.IsClientConnected() && server->IsReady(LastConnection()); }));
    EXPECT_EQ(client.ChannelId, "ch1");
    EXPECT_EQ(restarts, 1);
}

TEST(DayNightTimeTest, TheClockStartsFromLocalMidnightAndWrapsBelowTwentyFour)
{
    Engine::Ref<DefaultDayNightTimeUpdater> clock = Engine::DataAsset::Create<DefaultDayNightTimeUpdater>();
    clock->InitTimeOfDayAt(0);
    EXPECT_FLOAT_EQ(clock->TimeOfDay(), 12.0f);
    // A game day is 24 * 37.5 = 900 seconds, so the three days drop out; the remaining 225 seconds
    // are 6 hours, added to the 12 that time 0 gives.
    clock->InitTimeOfDayAt(6 * 37.5 + 900 * 3);  // three whole days and six game hours
    EXPECT_NEAR(clock->TimeOfDay(), 18.0f, 1e-3f);
    clock->SetTimeOfDay(23.99f);
    // One hour on from 23.99 is 24.99, which wraps to 0.99.
    clock->UpdateTimeOfDay(37.5f);
    EXPECT_NEAR(clock->TimeOfDay(), 0.99f, 1e-4f);
    // Setting stores the value as given, even above 24. The wrap belongs to UpdateTimeOfDay, which
    // turns 30 into 6 even when no time has passed.
    clock->SetTimeOfDay(30.0f);
    EXPECT_FLOAT_EQ(clock->TimeOfDay(), 30.0f);
    clock->UpdateTimeOfDay(0.0f);
    EXPECT_FLOAT_EQ(clock->TimeOfDay(), 6.0f);
}

}  // namespace network_manager_test

}  // namespace Korvane::Testing
