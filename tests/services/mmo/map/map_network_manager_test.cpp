#include "services/mmo/map/map_network_manager.h"

#include "services/mmo/auth/auth_rest_client.h"
#include "services/mmo/map/map_connection_data.h"
#include "services/mmo/map/map_voice_room_source.h"

#include "engine/assets/data_asset.h"
#include "engine/net/local_transport.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "game/character/social_messages.h"
#include "game/data/settings/network_setting.h"
#include "game/data/world/map_info.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_generic_actions.h"
#include "game/network/game_networking_consts.h"
#include "game/network/game_networking_reponse_utils.h"
#include "game/network/network_ui_interfaces.h"
#include "game/network/records/lobby_records.h"
#include "game/network/records/server_info_records.h"
#include "game/network/server_handlers.h"
#include "support/logged_errors.h"
#include "support/scene_test.h"
#include "support/services/user_service_stand_in.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Korvane::MMO {
namespace {

using namespace std::chrono_literals;

/// The map manager over the in-process transport, counting who entered.
class TestMapManager : public MapNetworkManager {
public:
    // Connections in the order they entered, so front() is the first client of that server. Tests
    // with one client per server use it as that client's connection id.
    std::vector<Engine::ConnectionId> entered;
    int refused = 0;
    /// The map is process-wide and a client in the same process clears it when it stops: a server puts its own back.
    Engine::Ref<MapInfo> serverMap;

protected:
    // Puts the server's map back before the base class handles the enter data, because a client
    // that has just stopped in this process may have cleared it. A lobby server has no serverMap
    // and leaves the current map as it is.
    Engine::Task<bool> DeserializeEnterGameData(Engine::ConnectionId connectionId,
                                                std::vector<std::uint8_t> data) override
    {
        if (serverMap)
            SetCurrentMapInfo(serverMap);
        return MapNetworkManager::DeserializeEnterGameData(connectionId, std::move(data));
    }
    // Servers and clients get the same kind of transport, so the argument is not needed. The ports
    // in these tests tell servers apart within the process.
    std::shared_ptr<Engine::Transport> MakeTransport(bool) override
    {
        return std::make_shared<Engine::LocalTransport>();
    }
    // The connection is noted before the base class does its work, so a filled list means entered
    // and not yet ready. Tests that need a ready client also wait for IsReady.
    void OnServerClientEntered(Engine::ConnectionId connectionId) override
    {
        entered.push_back(connectionId);
        MapNetworkManager::OnServerClientEntered(connectionId);
    }
    // Counting before the base call lets a test tell a refusal from a stop for another reason: a
    // lost server or a switch must leave this at zero.
    void OnClientConnectionRefused() override
    {
        ++refused;
        MapNetworkManager::OnClientConnectionRefused();
    }
};

class MapNetworkManagerTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        service.Start();
        instance = Engine::MakeShared<GameInstance>();
        GameInstance::SetSingleton(instance);
        instance->networkSetting = Engine::DataAsset::Create<NetworkSetting>("network_setting");
        // A game map whose scene is the one open, so that a client that enters finds it loaded.
        field = Engine::DataAsset::Create<MapInfo>("field");
        field->SetId("field");
        field->scene = Engine::SceneManager::ActiveScene().Name();
        GameInstance::MapInfos().insert_or_assign("field", field);
    }
    // The managers are stopped first, while the game instance and the scene objects that own them
    // still exist; the list holds plain pointers, which must not be used after the base TearDown.
    // Servers and clients share that list, so both stops are called on each entry. The
    // process-wide values are then reset so that the next test starts without a user, token or
    // map.
    void TearDown() override
    {
        for (TestMapManager* manager : managers) {
            manager->StopClient();
            manager->StopServer();
        }
        StepFrames(3);
        GameInstance::SetUserId(std::nullopt);
        GameInstance::SetAccessToken(std::nullopt);
        GameInstance::SetEnteringChannelPassword({});
        BaseGameNetworkManager::SetCurrentMapInfo({});
        GameInstance::MapInfos().clear();
        GameInstance::SetSingleton({});
        SceneTest::TearDown();
    }

    // Builds and starts one server on its own scene object. Type, map, password and port are all
    // set before StartServer. An empty password makes an open channel, and only a Game server is
    // given the field map.
    TestMapManager& Server(std::uint16_t port, std::string password = {}, GameServerType type = GameServerType::Lobby)
    {
        Engine::SceneObject& object = Engine::CreateObject("map server " + std::to_string(port));
        auto& auth = object.AddComponent<AuthRestClient>();
        auth.apiUrl = service.Url();
        auto& manager = object.AddComponent<TestMapManager>();
        manager.authRestClient = Engine::RefTo(auth);
        manager.SetServerType(type);
        if (type == GameServerType::Game) {
            manager.serverMap = field;
            manager.SetMapInfo(field);
        }
        manager.ChannelPassword = std::move(password);
        manager.networkPort = port;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a reference.
        EXPECT_TRUE(manager.StartServer());
        managers.push_back(&manager);
        return manager;
    }
    TestMapManager& Client()
    {
        auto& manager = Engine::CreateObject("map client").AddComponent<TestMapManager>();
        managers.push_back(&manager);
        return manager;
    }
    /// A guest of the stand-in, signed in as the game instance keeps it.
    void SignIn(const std::string& udid)
    {
        auto& auth = Engine::CreateObject("auth").AddComponent<AuthRestClient>();
        auth.apiUrl = service.Url();
        Engine::Task<AuthRestClient::Result<AuthRestClient::TokensDto>> login =
            auth.Login(AuthRestClient::LoginGuestDto{udid});
        StepUntil([&] { return login.IsDone(); });
        const auto tokens = login.GetResult();
        ASSERT_TRUE(tokens.HasContent());
        GameInstance::SetUserId(tokens.Content().userId);
        GameInstance::SetAccessToken(tokens.Content().accessToken);
    }
    // Steps first and tests afterwards, so at least one frame runs even if the condition already
    // holds. The limit counts frames of 1/30 second: the default 600 are 20 seconds of game time,
    // 120 are 4 seconds and 30 are 1 second. The sleep gives work outside the frame loop, such as
    // the service's replies, some real time. Returns false when the frames run out.
    bool StepUntil(const std::function<bool()>& done, int frames = 600)
    {
        for (int i = 0; i < frames; ++i) {
            StepFrame(1.0 / 30);
            if (done())
                return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    Engine::Testing::UserServiceStandIn service;
    Engine::Ref<GameInstance> instance;
    Engine::Ref<MapInfo> field;
    std::vector<TestMapManager*> managers;
};

TEST_F(MapNetworkManagerTest, EnterGameIsRefusedForAWrongPasswordAForgedTokenOrAnotherUser)
{
    SignIn("device-a");
    const std::string userId = *GameInstance::UserId();
    const std::string token = *GameInstance::AccessToken();
    // The field password is what the server demands; the three sent values are what the client
    // presents.
    struct Case {
        const char* name;
        std::string password;
        std::string sentUser;
        std::string sentToken;
        std::string sentPassword;
        bool accepted;
    };
    // The wrong password differs from the right one only in case, "PW" against "pw", so the
    // comparison must be exact. In the last case the token is genuine but belongs to another user
    // than the id sent with it.
    const std::vector<Case> cases = {
        {"open channel", "", userId, token, "", true},        {"right password", "pw", userId, token, "pw", true},
        {"wrong password", "pw", userId, token, "PW", false}, {"no password", "pw", userId, token, "", false},
        {"forged token", "", userId, token + "x", "", false}, {"another user's id", "", "u999", token, "", false},
    };
    // Each case gets a fresh server, client and port, 4610 to 4615, so no connection or user
    // binding of an earlier case can affect a later one.
    std::uint16_t port = 4610;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestMapManager& server = Server(port, c.password);
        TestMapManager& client = Client();
        // The client presents what the game instance holds, so the case's values have to be stored
        // before StartClient.
        GameInstance::SetUserId(c.sentUser);
        GameInstance::SetAccessToken(c.sentToken);
        GameInstance::SetEnteringChannelPassword(c.sentPassword);
        ASSERT_TRUE(client.StartClient("127.0.0.1", port));
        // Waits for whichever outcome comes first: entered, refused or stopped. The return value
        // is not needed, as the checks below decide whether it was the right one.
        StepUntil([&] { return !server.entered.empty() || client.refused > 0 || !client.IsClient(); }, 300);
        EXPECT_EQ(server.entered.size(), c.accepted ? 1u : 0u);
        if (c.accepted) {
            // Being let in is not enough: the server must also have tied the connection to the
            // signed-in user, both in its confirmed connections and in its user handlers.
            const auto* confirmed = server.ConfirmedConnection(server.entered.front());
            ASSERT_NE(confirmed, nullptr);
            EXPECT_EQ(confirmed->userId, userId);
            std::string bound;
            EXPECT_TRUE(server.ServerUserHandlers->TryGetUserId(server.entered.front(), bound));
            EXPECT_EQ(bound, userId);
        } else {
            // A refused client must leave no user id behind on the server.
            EXPECT_EQ(server.ServerUserHandlers->UserIdsCount(), 0u);
            EXPECT_TRUE(StepUntil([&] { return !client.IsClient(); }, 30)) << "a refused client stops";
        }
        client.StopClient();
        server.StopServer();
        ++port;
    }
}

TEST_F(MapNetworkManagerTest, EnteringTheGameSwitchesServersAfterASafeDisconnectAndAWarpWithout)
{
    SignIn("device-b");
    // All three servers run as Game servers, the one called lobby too. Their map's scene is the
    // one already open, so the client can become ready without loading another.
    TestMapManager& lobby = Server(4620, {}, GameServerType::Game);
    TestMapManager& game = Server(4621, {}, GameServerType::Game);
    TestMapManager& third = Server(4622, {}, GameServerType::Game);
    TestMapManager& client = Client();
    // Set to true so that the check after the switch means something: EnterGame must give back the
    // value it found.
    client.loadOfflineSceneWhenClientStopped = true;
    int stops = 0;
    Engine::Object watcher;
    ClientGenericActions::onClientStopped().AddListener(watcher, [&stops] { ++stops; });
    ASSERT_TRUE(client.StartClient("127.0.0.1", 4620));
    // Entering alone would be too early for a switch, so the wait also asks for the connection to
    // be ready.
    ASSERT_TRUE(StepUntil([&] { return !lobby.entered.empty() && lobby.IsReady(lobby.entered.front()); }));

    ResponseEnterGameMessage response;
    response.networkAddress = "127.0.0.1";
    response.networkPort = 4621;
    client.EnterGame(response, "");
    ASSERT_TRUE(StepUntil([&] { return !game.entered.empty() && game.IsReady(game.entered.front()); }));
    EXPECT_TRUE(client.loadOfflineSceneWhenClientStopped);  // put back after the switch
    // Leaving the first server counts as one client stop, and the warp below adds the second.
    EXPECT_EQ(stops, 1);

    // The game server sends the client on; no safe disconnect precedes it.
    ASSERT_TRUE(game.SendWarp(game.entered.front(), MMOWarpMessage{"127.0.0.1", 4622}));
    ASSERT_TRUE(StepUntil([&] { return !third.entered.empty(); }));
    EXPECT_EQ(stops, 2);
    // Neither way of changing servers may pass for a refused connection.
    EXPECT_EQ(client.refused, 0);
}

/// The error dialog of failed requests, noting what it was asked to show.
class RecordingDialog : public Engine::Component, public IMessageDialog {
public:
    std::vector<std::string> shown;
    void ShowMessageDialog(const std::string&, const std::string& description) override
    {
        shown.push_back(description);
    }
};

/// A request still unanswered when the client leaves its server fails either way. Left for the next server, as the
/// lobby is left for the game, it shows no error (which would stand over the game and hold the character still);
/// cut off by a server that went away, it says so.
TEST_F(MapNetworkManagerTest, ARequestCutOffByASwitchShowsNoErrorButOneByALostServerDoes)
{
    SignIn("device-d");
    TestMapManager& lobby = Server(4640, {}, GameServerType::Game);
    TestMapManager& game = Server(4641, {}, GameServerType::Game);
    constexpr std::uint16_t slowRequest = 4000;
    // The handlers below store the responder and never answer, which keeps a request open until
    // its connection ends. The size of this list also tells a test that a request has reached a
    // server.
    std::vector<Engine::RequestResponder<Engine::EmptyMessage>> held;
    for (TestMapManager* server : {&lobby, &game})
        server->RegisterServerRequest<Engine::EmptyMessage, Engine::EmptyMessage>(
            slowRequest,
            [&held](Engine::RequestHandlerData&, const Engine::EmptyMessage&,
                    Engine::RequestResponder<Engine::EmptyMessage> responder) { held.push_back(responder); });
    TestMapManager& client = Client();
    client.loadOfflineSceneWhenClientStopped = true;
    auto& dialog = Engine::CreateObject("dialog").AddComponent<RecordingDialog>();
    GameNetworkingReponseUtils::SetMessageDialog(Engine::Ref<IMessageDialog>(dialog, dialog));
    // One entry for each finished request: its response code, and whether the dialog helper
    // treated that code as a failure.
    std::vector<std::pair<Engine::ResponseCode, bool>> ended;
    // Sends one slow request from the client and returns whether it could be sent. The outcome
    // arrives later, in the callback.
    const auto ask = [&] {
        return client.ClientSendRequest<Engine::EmptyMessage, Engine::EmptyMessage>(
            slowRequest, {},
            [&ended](Engine::ResponseHandlerData&, Engine::ResponseCode code, const Engine::EmptyMessage&) {
                ended.emplace_back(
                    code, GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(code, UITextKeys::NONE));
            });
    };
    ASSERT_TRUE(client.StartClient("127.0.0.1", 4640));
    ASSERT_TRUE(StepUntil([&] { return !lobby.entered.empty() && lobby.IsReady(lobby.entered.front()); }));
    ASSERT_TRUE(ask());
    // The request must have reached the server before the switch, otherwise nothing would be cut
    // off.
    ASSERT_TRUE(StepUntil([&] { return held.size() == 1; }));

    ResponseEnterGameMessage response;
    response.networkAddress = "127.0.0.1";
    response.networkPort = 4641;
    client.EnterGame(response, "");
    ASSERT_TRUE(StepUntil([&] { return !game.entered.empty() && game.IsReady(game.entered.front()); }));
    ASSERT_EQ(ended.size(), 1u);
    // The helper returns true although no dialog appeared. Its result tells the caller that the
    // request failed, not that the user was shown anything, so callers can still give up on the
    // response.
    EXPECT_EQ(ended[0], std::make_pair(Engine::ResponseCode::Timeout, true)) << "the request failed all the same";
    EXPECT_TRUE(dialog.shown.empty()) << "the switch put an error dialog over the game";

    ASSERT_TRUE(ask());
    ASSERT_TRUE(StepUntil([&] { return held.size() == 2; }));
    // This time the server ends the connection and the client has not asked to leave, which is the
    // case where the user must be told.
    game.StopServer();
    ASSERT_TRUE(StepUntil([&] { return !client.IsClient(); }, 120));
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[1], std::make_pair(Engine::ResponseCode::Timeout, true));
    // Comparing the whole list also proves that the earlier switch added nothing and that the loss
    // was reported once.
    EXPECT_EQ(dialog.shown, std::vector<std::string>{"Request timeout"});
    // The dialog is set process-wide while its component belongs to this test's scene, so the
    // reference is dropped before the scene is torn down.
    GameNetworkingReponseUtils::SetMessageDialog({});
}

TEST_F(MapNetworkManagerTest, AClientWhoseServerGoesAwayStopsAndSaysSo)
{
    SignIn("device-c");
    TestMapManager& map = Server(4630, {}, GameServerType::Game);
    TestMapManager& client = Client();
    client.loadOfflineSceneWhenClientStopped = true;
    int stops = 0;
    Engine::Object watcher;
    ClientGenericActions::onClientStopped().AddListener(watcher, [&stops] { ++stops; });
    ASSERT_TRUE(client.StartClient("127.0.0.1", 4630));
    ASSERT_TRUE(StepUntil([&] { return !map.entered.empty() && map.IsReady(map.entered.front()); }));
    // Connecting and becoming ready must not raise the stop event, or the count of one below would
    // prove nothing.
    ASSERT_EQ(stops, 0);

    map.StopServer();
    ASSERT_TRUE(StepUntil([&] { return !client.IsClient(); }, 120))
        << "a client left in a map that nobody serves has no way home";
    EXPECT_EQ(stops, 1) << "the stop is told once, so the online road can go back to the login scene";
    // A few more frames give a late second notification the chance to show up before the count is
    // checked again.
    StepFrames(3);
    EXPECT_EQ(stops, 1);
    // The client had been accepted, so losing its server must not be reported as a refusal.
    EXPECT_EQ(client.refused, 0);
}

TEST_F(MapNetworkManagerTest, ExchangesOfNobodysCharacterAreRefusedAndInvitationsReachAListeningClient)
{
    SignIn("device-c");
    TestMapManager& server = Server(4630);
    TestMapManager& client = Client();
    ASSERT_TRUE(client.StartClient("127.0.0.1", 4630));
    ASSERT_TRUE(StepUntil([&] { return !server.entered.empty(); }));
    StepFrames(5);

    RequestExchangeItemV2Message request;
    // The key joins its two numbers with an underscore, so (2, 3) becomes "2_3", with 4 as the
    // amount stored under it.
    request.selectedExchanges[ExchangeItemV2Key(2, 3)] = 4;
    EXPECT_EQ(request.selectedExchanges.begin()->first, "2_3");
    // Both requests are sent before either is awaited, so they are open at the same time and each
    // reply has to find its own task.
    Engine::Task<Engine::RequestResult<ResponseExchangeItemV2Message>> exchange = client.RequestExchangeItemV2(request);
    Engine::Task<Engine::RequestResult<ResponseExchangeCurrencyMessage>> currency =
        client.RequestExchangeCurrency(RequestExchangeCurrencyMessage{CurrencyType::HardCurrency, 2});
    ASSERT_TRUE(StepUntil([&] { return exchange.IsDone() && currency.IsDone(); }));
    // An exchange is made only for a connection's own character, and this one has none.
    for (const auto& [response, code] :
         {std::pair{static_cast<const ResponseExchangeMessage&>(exchange.GetResult().response),
                    exchange.GetResult().code},
          std::pair{static_cast<const ResponseExchangeMessage&>(currency.GetResult().response),
                    currency.GetResult().code}}) {
        // Both replies are checked through the base type they share. The refusal is a real answer
        // with the Error code and a message key, and its currency fields stay at their defaults,
        // so it gives the client no balances to take over.
        EXPECT_EQ(code, Engine::ResponseCode::Error);
        EXPECT_EQ(response.message, UITextKeys::UI_ERROR_NOT_LOGGED_IN);
        EXPECT_EQ(response.userCurrencies, UserCurrencies{});
        EXPECT_TRUE(response.currencies.empty());
    }

    std::vector<PartyMatchMakingInvitationMessage> received;
    Engine::Object listener;
    // The event is static and belongs to no single manager, so a listener needs no reference to
    // the client that receives the message.
    MapNetworkManager::OnPartyMatchMakingInvitationReceived().AddListener(
        listener, [&received](const PartyMatchMakingInvitationMessage& message) { received.push_back(message); });
    PartyMatchMakingInvitationMessage invitation{"u7", "Ash", 3, *GameInstance::UserId(), "room-1"};
    // The server writes the message straight to the connection here. This covers the client's
    // receiving side alone; how a lobby passes invitations on is tested separately.
    ASSERT_TRUE(
        server.ServerSendMessage(server.entered.front(), GameNetworkingConsts::PartyMatchMakingInvitation, 0,
                                 Engine::DeliveryMethod::ReliableUnordered,
                                 [&invitation](Engine::BinaryWriter& writer) { invitation.Serialize(writer); }));
    ASSERT_TRUE(StepUntil([&] { return !received.empty(); }));
    EXPECT_EQ(received.front().inviterName, "Ash");
    EXPECT_EQ(received.front().roomId, "room-1");
    EXPECT_EQ(received.front().inviterLevel, 3);
}

TEST_F(MapNetworkManagerTest, ALobbyHandsAClientsInvitationOnOnlyInItsSendersOwnName)
{
    SignIn("device-d");
    const std::string userId = *GameInstance::UserId();
    // A client that is ready in a lobby opens the lobby scene, which this bare game instance cannot.
    Engine::Testing::ExpectLoggedError("a routine cannot start");
    Engine::Testing::ExpectLoggedError("no such file in the content folder");
    TestMapManager& lobby = Server(4640);
    TestMapManager& client = Client();
    ASSERT_TRUE(client.StartClient("127.0.0.1", 4640));
    // With both errors announced beforehand, the test can wait for a fully ready client, the very
    // state that sets them off.
    ASSERT_TRUE(StepUntil([&] { return !lobby.entered.empty() && lobby.IsReady(lobby.entered.front()); }));
    std::vector<PartyMatchMakingInvitationMessage> received;
    Engine::Object listener;
    MapNetworkManager::OnPartyMatchMakingInvitationReceived().AddListener(
        listener, [&received](const PartyMatchMakingInvitationMessage& message) { received.push_back(message); });

    // An invitation in another user's name is dropped; one in the sender's own reaches the invitee, here the sender.
    client.SendPartyMatchMakingInvitation({"u999", "Mallory", 9, userId, "room-9"});
    // The invitation in another user's name goes out first. By the time this one has arrived, the
    // other has most likely been handled too, and the extra frames below leave room for a late
    // delivery before the count is checked.
    client.SendPartyMatchMakingInvitation({userId, "Ash", 2, userId, "room-2"});
    ASSERT_TRUE(StepUntil([&] { return !received.empty(); }));
    StepFrames(5);
    ASSERT_EQ(received.size(), 1u);
    // The whole message is compared, so the lobby must hand it on unchanged.
    EXPECT_EQ(received.front(), (PartyMatchMakingInvitationMessage{userId, "Ash", 2, userId, "room-2"}));
    // Nobody of that user here: nothing to hand on.
    EXPECT_FALSE(lobby.DeliverPartyMatchMakingInvitation({userId, "Ash", 2, "u998", "room-2"}));
}

TEST_F(MapNetworkManagerTest, VoiceConnectsInAGameMapOnceARelayIsNamedAndNeverInTheLobby)
{
    SignIn("device-e");
    TestMapManager& lobby = Server(4650);
    TestMapManager& game = Server(4651, {}, GameServerType::Game);
    TestMapManager& client = Client();
    MapVoiceChatRoomSource voice(Engine::RefTo(client));
    EXPECT_FALSE(voice.IsInMap());
    EXPECT_FALSE(voice.ChannelId().has_value());
    // The relay is named before the client connects anywhere. When IsInMap is still false in the
    // lobby, the kind of server is the reason and not a missing relay.
    voice.SetRelay("127.0.0.1", 4660);

    ASSERT_TRUE(client.StartClient("127.0.0.1", 4650));
    ASSERT_TRUE(StepUntil([&] { return !lobby.entered.empty() && client.IsClientConnected(); }));
    // A few frames after connecting give the source time to turn wrongly true before it is
    // checked.
    StepFrames(5);
    EXPECT_FALSE(voice.IsInMap());

    // Chosen before the second connection, so it is already there when the client enters the game
    // map.
    GameInstance::SetSelectedChannelId("game-7");
    client.StopClient();
    ASSERT_TRUE(client.StartClient("127.0.0.1", 4651));
    ASSERT_TRUE(StepUntil([&] { return !game.entered.empty() && voice.IsInMap(); }));
    // The client's own channel id comes first, and the selected one is used only when that is
    // empty: with no id on the client the source must report "game-7".
    EXPECT_EQ(voice.ChannelId().value_or(""), client.ChannelId.empty() ? "game-7" : client.ChannelId);
    // The selected channel is process-wide and TearDown does not reset it, so the test does that
    // itself.
    GameInstance::SetSelectedChannelId({});
}

TEST(ExchangeMessagesTest, EmptyMapsTravelAsCountZeroAndLongCountsAreRefused)
{
    Engine::BinaryWriter writer;
    RequestExchangeItemMessage{}.Serialize(writer);
    // A message with nothing selected still takes eight bytes, because the counts are written even
    // when they are zero.
    EXPECT_EQ(writer.Data().size(), 8u);
    RequestExchangeItemMessage read;
    // An entry is put in beforehand to show that reading replaces the map. If Deserialize only
    // added entries, "kept" would survive an empty message.
    read.selectedItems["kept"] = 1;
    Engine::BinaryReader reader(writer.Data());
    read.Deserialize(reader);
    EXPECT_TRUE(read.selectedItems.empty());

    // The leading count claims far more entries than the two bytes behind it could hold, so
    // reading has to end in a ReadError.
    const std::vector<std::uint8_t> huge{0xFF, 0xFF, 0xFF, 0x7F, 1, 2};
    Engine::BinaryReader hostile(huge);
    EXPECT_THROW(read.Deserialize(hostile), Engine::ReadError);
}

TEST(MapConnectionDataTest, TheReadersRefuseShortLongAndTrailingData)
{
    MapConnectionData data{"u1", "token", "c1", "pw"};
    Engine::BinaryWriter writer;
    data.WriteEnterGame(writer);
    std::vector<std::uint8_t> bytes(writer.Data().begin(), writer.Data().end());
    // The full data must come back first; only then do the refusals below show that the reader
    // rejects damaged bytes and not just any input.
    const std::optional<MapConnectionData> read = MapConnectionData::ReadEnterGame(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->accessToken, "token");
    EXPECT_EQ(read->channelPassword, "pw");
    EXPECT_FALSE(MapConnectionData::ReadClientReady(bytes));  // a string left over
    // One byte less leaves the last string shorter than its stated length. The whole message is 19
    // bytes, four two-byte lengths and 11 characters, so 18 must be refused.
    bytes.pop_back();
    EXPECT_FALSE(MapConnectionData::ReadEnterGame(bytes));
    // The length says 65535 bytes, but a single character follows.
    const std::vector<std::uint8_t> huge{0xFF, 0xFF, 'a'};
    EXPECT_FALSE(MapConnectionData::ReadEnterGame(huge));

    // Nothing given is written as empty strings.
    Engine::BinaryWriter empty;
    MapConnectionData{}.WriteEnterGame(empty);
    // Four strings with a two-byte length each make eight bytes, so an absent value still takes
    // its place and the reader can rely on a fixed order.
    EXPECT_EQ(empty.Data().size(), 8u);
}

}  // namespace
}  // namespace Korvane::MMO
