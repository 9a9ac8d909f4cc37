#include "services/mmo/auth/auth_rest_client.h"
#include "services/mmo/database/database_rest_client.h"
#include "services/mmo/database/local_database_cache.h"
#include "services/mmo/instances/mmo_server_instance.h"
#include "services/mmo/map/map_network_manager.h"
#include "services/rest/exchange_rest_client.h"
#include "services/rest/gate_rest_client.h"

#include "engine/assets/data_asset.h"
#include "engine/base/describe.h"
#include "engine/base/json.h"
#include "engine/net/local_transport.h"
#include "engine/net/network_identity.h"
#include "engine/scene/application.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "game/character/player_character_data.h"
#include "game/data/items/usable_items.h"
#include "game/data/settings/network_setting.h"
#include "game/data/world/map_info.h"
#include "game/data/world/player_character.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/game_records.h"
#include "game/network/server_handlers.h"
#include "game/rules/default_inventory_manager.h"
#include "support/logged_errors.h"
#include "support/services/database_service.h"
#include "support/services/map_server_test.h"
#include "support/services/user_service_stand_in.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace map_character_saves_test {

/// A living body for the characters that enter the map.
class TestPlayer : public Korvane::PlayerCharacterEntity {
public:
    int32_t MaxHp() const override { return 100; }
};

}  // namespace map_character_saves_test

DESCRIBE(map_character_saves_test::TestPlayer, Korvane::PlayerCharacterEntity);

namespace Korvane::MMO {
namespace {

using namespace std::chrono_literals;
using map_character_saves_test::TestPlayer;

constexpr std::int32_t PlayerAsset = 4501;
constexpr std::uint16_t GamePort = 4730;

/// The map manager over the in-process transport. As a client it notes the row that the database held when a warp
/// message arrived, and stays where it is.
class SavingMapManager : public MapNetworkManager {
public:
    std::vector<Engine::ConnectionId> entered;
    std::function<void()> onWarp;
    using MapNetworkManager::OnServerOnlineSceneLoaded;

protected:
    void OnServerClientEntered(Engine::ConnectionId connectionId) override
    {
        entered.push_back(connectionId);
        MapNetworkManager::OnServerClientEntered(connectionId);
    }
    std::shared_ptr<Engine::Transport> MakeTransport(bool) override
    {
        if (serversMap)
            SetCurrentMapInfo(serversMap);
        return std::make_shared<Engine::LocalTransport>();
    }
    void HandleWarpAtClient(Engine::MessageContext& context) override
    {
        if (onWarp)
            onWarp();
        if (followWarps)
            MapNetworkManager::HandleWarpAtClient(context);
    }

public:
    bool followWarps = false;
    /// Put back as the process's current map whenever a connection starts (set on the client).
    Engine::Ref<BaseMapInfo> serversMap;
};

/// A game map server whose characters live in the database stand-in, and one guest signed in through the user
/// service stand-in who plays the stored character "hero-1".
class MapCharacterSavesTest : public Testing::MapServerTest {
protected:
    void SetUp() override
    {
        OnlineServicesTest::SetUp();
        SetUpMapServerWorld<TestPlayer>(PlayerAsset);

        // The server role's instance names the gate that a warp asks for the next map's server.
        auto& online = Engine::CreateObject("MMO Server").AddComponent<MMOServerInstance>();
        online.GateRestClient()->apiUrl = users.Url();
        userId = SignIn("device-saves");
        store.AddRow("characters", fmt::format(R"({{"Id":"hero-1","UserId":"{}","CharacterName":"Ada","Level":4,)"
                                               R"("DataId":{},"EntityId":{},"CurrentHp":100,)"
                                               R"("CurrentMapName":"field"}})",
                                               userId, survivor->DataId(), PlayerAsset));

        Engine::SceneObject& object = Engine::CreateObject("game");
        auto& auth = object.AddComponent<AuthRestClient>();
        auth.apiUrl = users.Url();
        auto& database = object.AddComponent<DatabaseRestClient>();
        database.apiUrl = store.ApiUrl();
        game = &object.AddComponent<SavingMapManager>();
        game->authRestClient = Engine::RefTo(auth);
        game->characterStore.database = Engine::RefTo(database).As<IDatabaseClient>();
        game->characterStore.cache = std::make_shared<LocalDatabaseCache>();
        game->SetServerType(GameServerType::Game);
        game->SetMapInfo(field);
        game->networkPort = GamePort;
        // Only the writes that the test asks for.
        game->autoSaveDuration = 1000.0f;
        game->playerCharacterDespawnMillisecondsDelay = 0;
        game->RegisterSpawnable(*player);
        ASSERT_TRUE(game->StartServer());
        // The map's scene is the one open: the server spawns its entities there, as after loading it.
        game->OnServerOnlineSceneLoaded();

        auto played = std::make_shared<PlayerCharacterData>();
        played->SetId("hero-1");
        GameInstance::SetPlayingCharacter(played);
        client = &Engine::CreateObject("client").AddComponent<SavingMapManager>();
        client->RegisterSpawnable(*player);
        // The client shares this process: stopping, it must not clear the server's registry of players.
        client->ServerUserHandlers = {};
        ASSERT_TRUE(client->StartClient("127.0.0.1", GamePort));
        ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(Playing()); }))
            << "the stored character never entered the map";
        GameInstance::SetSingleton(instance);
    }
    void TearDown() override
    {
        client->StopClient();
        game->StopServer();
        StepFrames(3);
        GameInstance::SetPlayingCharacter({});
        TearDownMapServerWorld();
        OnlineServicesTest::TearDown();
    }

    /// The server's entity of the guest's character, once it plays.
    Engine::Ref<BasePlayerCharacterEntity> Playing() const
    {
        Engine::Ref<IPlayerCharacterData> character;
        if (game->entered.empty() || !game->ServerUserHandlers ||
            !game->ServerUserHandlers->TryGetPlayerCharacter(game->entered.front(), character))
            return {};
        return character.As<BasePlayerCharacterEntity>();
    }
    /// What the player did since the character was read: the row must hold this afterwards.
    void Play()
    {
        const Engine::Ref<BasePlayerCharacterEntity> entity = Playing();
        entity->SetLevel(9);
        entity->SetCurrentHp(37);
        entity->GetTransform().SetPosition({3.0f, 0.0f, -7.0f});
        StepFrames(2);
    }
    /// The character's row as the database holds it now; null before the first write.
    Engine::Value Row() const
    {
        const std::optional<std::string> row = store.Row("characters", "hero-1");
        return row ? Engine::Json::Parse(*row) : Engine::Value();
    }
    std::size_t Writes() const { return store.CountRequests("update-character"); }
    static void ExpectPlayed(const Engine::Value& row, const std::string& when)
    {
        ASSERT_TRUE(row.IsObject()) << when;
        EXPECT_EQ(row["Level"].AsInt64(), 9) << when;
        EXPECT_EQ(row["CurrentHp"].AsInt64(), 37) << when;
        EXPECT_NEAR(row["CurrentPosition"]["x"].AsDouble(), 3.0, 0.01) << when;
        EXPECT_NEAR(row["CurrentPosition"]["z"].AsDouble(), -7.0, 0.01) << when;
    }

    SavingMapManager* game = nullptr;
    SavingMapManager* client = nullptr;
    std::string userId;
};

Engine::Task<> AskToLeave(SavingMapManager* client, const Testing::DatabaseServiceStandIn* store,
                          std::optional<Engine::ResponseCode>* code, std::optional<std::string>* rowAtAnswer)
{
    const Engine::RequestResult<Engine::EmptyMessage> answer = co_await client->SendClientSafeDisconnect();
    *rowAtAnswer = store->Row("characters", "hero-1");
    *code = answer.code;
}

TEST_F(MapCharacterSavesTest, APlayerWhoLeavesIsWrittenWithWhatTheyDidAndReadBackByTheNextEntry)
{
    Play();
    const std::size_t writes = Writes();
    client->StopClient();
    // The current map is the process's: the client that stopped here cleared it, which a server process never sees.
    BaseGameNetworkManager::SetCurrentMapInfo(field);
    ASSERT_TRUE(StepUntil([&] { return Writes() > writes && game->UnsavedCharacterCount() == 0; }));
    ExpectPlayed(Row(), "after leaving");
    EXPECT_EQ(Row()["UserId"].AsString(), userId);
    EXPECT_EQ(Row()["CurrentMapName"].AsString(), "field");

    // Back on the same server, the character is read anew from the row, as it was left.
    StepFrames(3);
    game->entered.clear();
    ASSERT_TRUE(client->StartClient("127.0.0.1", GamePort));
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(Playing()); }));
    EXPECT_EQ(Playing()->Level(), 9);
    EXPECT_EQ(Playing()->CurrentHp(), 37);
}

TEST_F(MapCharacterSavesTest, EachEntryCarriesTheAccountsLevelAsTheDatabaseHasItNow)
{
    // The entry of the set-up came before the account had a level: it may give no game-master command.
    EXPECT_EQ(Playing()->UserLevel, 0);
    store.AddRow("userLevels", fmt::format(R"({{"UserId":"{}","UserLevel":2}})", userId));
    const auto reenter = [&] {
        client->StopClient();
        BaseGameNetworkManager::SetCurrentMapInfo(field);
        ASSERT_TRUE(StepUntil([&] { return game->UnsavedCharacterCount() == 0; }));
        StepFrames(3);
        game->entered.clear();
        ASSERT_TRUE(client->StartClient("127.0.0.1", GamePort));
        ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(Playing()); }));
    };
    reenter();
    EXPECT_EQ(Playing()->UserLevel, 2);

    // A level that cannot be read grants nothing, and the player still plays.
    store.ReplaceReply("get-user-level", Engine::Testing::LoopbackReply{.status = 500, .body = R"({"e":1})"});
    Engine::Testing::ExpectLoggedError("GetUserLevelAsync");
    reenter();
    EXPECT_EQ(Playing()->UserLevel, 0);
}

TEST_F(MapCharacterSavesTest, ASafeDisconnectIsAnsweredOnlyOnceTheRowHoldsTheLatestPlay)
{
    Play();
    std::optional<Engine::ResponseCode> code;
    std::optional<std::string> rowAtAnswer;
    AskToLeave(client, &store, &code, &rowAtAnswer).Forget();
    ASSERT_TRUE(StepUntil([&] { return code.has_value(); }));
    EXPECT_EQ(*code, Engine::ResponseCode::Success);
    ASSERT_TRUE(rowAtAnswer);
    ExpectPlayed(Engine::Json::Parse(*rowAtAnswer), "when the answer arrived");

    // A write the database refuses is no safe disconnect: the client is told, and the row keeps the last save.
    Playing()->SetLevel(10);
    store.ReplaceReply("update-character", Engine::Testing::LoopbackReply{.status = 500, .body = R"({"e":1})"});
    Engine::Testing::ExpectLoggedError("UpdateCharacterAsync");
    Engine::Testing::ExpectLoggedError("Character 'hero-1' is not saved");
    code.reset();
    AskToLeave(client, &store, &code, &rowAtAnswer).Forget();
    ASSERT_TRUE(StepUntil([&] { return code.has_value(); }));
    EXPECT_EQ(*code, Engine::ResponseCode::Error);
    EXPECT_EQ(Row()["Level"].AsInt64(), 9);
}

TEST_F(MapCharacterSavesTest, AWarpIsSentOnlyOnceTheRowNamesTheNextMapAndHoldsTheLatestPlay)
{
    Engine::Testing::StandInChannel town;
    town.channelId = "ch-town";
    town.mapId = "town";
    town.publicPort = 4731;
    town.type = 1;
    users.AddChannel(town);
    std::optional<std::string> rowAtWarp;
    client->onWarp = [&] { rowAtWarp = store.Row("characters", "hero-1").value_or("{}"); };
    Play();

    game->WarpCharacter(*Playing(), "town", {21.0f, 0.0f, 5.0f}, false, {});
    ASSERT_TRUE(StepUntil([&] { return rowAtWarp.has_value(); })) << "no warp message reached the client";
    const Engine::Value row = Engine::Json::Parse(*rowAtWarp);
    EXPECT_EQ(row["CurrentMapName"].AsString(), "town");
    EXPECT_NEAR(row["CurrentPosition"]["x"].AsDouble(), 21.0, 0.01);
    EXPECT_EQ(row["Level"].AsInt64(), 9);
    EXPECT_EQ(row["CurrentHp"].AsInt64(), 37);

    // A map that no server runs sends nobody anywhere and writes nothing.
    rowAtWarp.reset();
    const std::size_t writes = Writes();
    game->WarpCharacter(*Playing(), "cellar", {}, false, {});
    StepFrames(30, 1.0 / 30);
    EXPECT_FALSE(rowAtWarp);
    EXPECT_EQ(Writes(), writes);
}

TEST_F(MapCharacterSavesTest, AWarpedPlayerEntersTheNextServerAsTheSameCharacterAndIsWrittenThereAlone)
{
    // The next map's server is this one again, reached through the gate as any other.
    Engine::Testing::StandInChannel town;
    town.channelId = "ch-town";
    town.mapId = "town";
    town.publicPort = GamePort;
    town.type = 1;
    users.AddChannel(town);
    client->followWarps = true;
    // The current map is the process's: the client that stops for the switch clears it, which a server never sees.
    client->serversMap = field;
    // A player's machine plays the spawned entity itself; it goes with the connection that the warp replaces.
    GameInstance::SetPlayingCharacterAsEntity(Playing());
    Play();
    std::size_t writesAtWarp = 0;
    client->onWarp = [&] { writesAtWarp = Writes(); };
    const std::size_t reads = store.CountRequests("get-character");

    game->WarpCharacter(*Playing(), "town", {21.0f, 0.0f, 5.0f}, false, {});
    const auto entry = [&]() -> Engine::Ref<BasePlayerCharacterEntity> {
        Engine::Ref<IPlayerCharacterData> character;
        if (game->entered.size() < 2 ||
            !game->ServerUserHandlers->TryGetPlayerCharacter(game->entered.back(), character))
            return {};
        return character.As<BasePlayerCharacterEntity>();
    };
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(entry()); })) << "the warped player entered with nobody";
    EXPECT_EQ(entry()->Id(), "hero-1");
    EXPECT_EQ(entry()->Level(), 9);
    // The record names the channel as well, so that the character is placed where the warp leads.
    EXPECT_EQ(Row()["CurrentChannel"].AsString(), "ch-town");
    EXPECT_NEAR(Row()["CurrentPosition"]["x"].AsDouble(), 21.0, 0.01);
    // The old connection's leaving wrote nothing over the warp's record, and kept no copy: the entry read the row.
    EXPECT_EQ(Writes(), writesAtWarp);
    EXPECT_EQ(store.CountRequests("get-character"), reads + 1);
}

TEST_F(MapCharacterSavesTest, AQuittingServerWritesEveryCharacterBeforeItAsksToQuit)
{
    Play();
    std::optional<std::string> rowAtQuit;
    Engine::Object listener;
    // Held back here, so that the test's own scene stays; what counts is what was written when the server asked.
    Engine::Application::WantsToQuit().AddListener(listener, [&](bool& allow) {
        rowAtQuit = store.Row("characters", "hero-1").value_or("{}");
        allow = false;
    });
    game->ProceedBeforeQuit();
    ASSERT_TRUE(StepUntil([&] { return game->ReadyToQuit; }));
    ASSERT_TRUE(rowAtQuit) << "the server never asked to quit";
    ExpectPlayed(Engine::Json::Parse(*rowAtQuit), "when the server asked to quit");
}

TEST_F(MapCharacterSavesTest, AnItemExchangeWhosePlayerLeavesMidwayIsWrittenWithWhatWasTakenAndGiven)
{
    // Two wood buy one iron; the database answers the balances only after the player has gone.
    auto wood = Engine::DataAsset::Create<JunkItem>("wood");
    auto iron = Engine::DataAsset::Create<JunkItem>("iron");
    for (const Engine::Ref<JunkItem>& item : {wood, iron}) {
        item->maxStack = 99;
        GameInstance::Items().insert_or_assign(item->DataId(), item);
    }
    users.AddRow("exchange-item", fmt::format(R"({{"dataId":"wood","itemAmount":2,"softCurrency":5,)"
                                              R"("items":"{}:1:1:0.00:0:0.00:0:0:;"}})",
                                              iron->DataId()));
    MMOServerInstance::Singleton()->ExchangeRestClient()->apiUrl = users.Url();
    CharacterItem stack = CharacterItem::Create(wood->DataId(), 1, 3);
    stack.id = "w1";
    Playing()->SetNonEquipItems({stack});
    store.ReplaceReply("gave-rewards",
                       Engine::Testing::LoopbackReply{.status = 200,
                                                      .body = R"({"UserCurrencies":{"softCurrency":5}})",
                                                      .contentType = "application/json",
                                                      .delay = 300ms});

    RequestExchangeItemMessage request;
    request.selectedExchanges[wood->DataId()] = 1;
    request.selectedItems["w1"] = 2;
    Engine::Task<Engine::RequestResult<ResponseExchangeItemMessage>> exchange = client->RequestExchangeItem(request);
    // A second press waits for the first and finds its player gone: it takes and gives nothing.
    Engine::Task<Engine::RequestResult<ResponseExchangeItemMessage>> again = client->RequestExchangeItem(request);
    ASSERT_TRUE(StepUntil([&] { return store.CountRequests("gave-rewards") > 0; }));
    client->StopClient();
    BaseGameNetworkManager::SetCurrentMapInfo(field);

    const auto amountOf = [&](const Engine::Value& row, std::int32_t dataId) {
        std::int64_t amount = 0;
        if (row.IsObject())
            for (const Engine::Value& item : row["NonEquipItems"].AsArray())
                if (item["dataId"].AsInt64() == dataId)
                    amount += item["amount"].AsInt64();
        return amount;
    };
    EXPECT_TRUE(
        StepUntil([&] { return amountOf(Row(), iron->DataId()) > 0 && game->UnsavedCharacterCount() == 0; }, 1200))
        << "the leaving player's row never got the exchanged iron: " << store.Row("characters", "hero-1").value_or("");
    StepFrames(10);
    EXPECT_EQ(store.CountRequests("gave-rewards"), 1u);
    EXPECT_EQ(amountOf(Row(), wood->DataId()), 1);
    EXPECT_EQ(amountOf(Row(), iron->DataId()), 1);
    GameInstance::Items().clear();
}

TEST_F(MapCharacterSavesTest, AnItemExchangeRowThatTakesNoItemsGivesNothing)
{
    auto wood = Engine::DataAsset::Create<JunkItem>("wood");
    wood->maxStack = 99;
    GameInstance::Items().insert_or_assign(wood->DataId(), wood);
    users.AddRow("exchange-item", R"({"dataId":"wood","itemAmount":0,"hardCurrency":50})");
    MMOServerInstance::Singleton()->ExchangeRestClient()->apiUrl = users.Url();
    CharacterItem stack = CharacterItem::Create(wood->DataId(), 1, 3);
    stack.id = "w1";
    Playing()->SetNonEquipItems({stack});

    // Nothing given from the stack matches the nothing the row takes, at any multiplier.
    RequestExchangeItemMessage request;
    request.selectedExchanges[wood->DataId()] = 1000;
    request.selectedItems["w1"] = 0;
    Engine::Task<Engine::RequestResult<ResponseExchangeItemMessage>> exchange = client->RequestExchangeItem(request);
    ASSERT_TRUE(StepUntil([&] { return exchange.IsDone(); }));
    EXPECT_EQ(exchange.GetResult().code, Engine::ResponseCode::Error);
    EXPECT_EQ(exchange.GetResult().response.message, UITextKeys::UI_ERROR_INVALID_DATA);
    EXPECT_EQ(store.CountRequests("gave-rewards"), 0u);
    ASSERT_EQ(Playing()->NonEquipItems().Count(), 1);
    EXPECT_EQ(Playing()->NonEquipItems().Get(0).amount, 3);
    GameInstance::Items().clear();
}

}  // namespace
}  // namespace Korvane::MMO
