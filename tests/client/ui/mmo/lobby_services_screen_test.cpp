/*
 * Plays through the guild services panel and the party match-making page by clicking on the loaded
 * screens and looking for the texts that appear. The fixture starts a user service and a room
 * service, and SignIn creates a client that points at both, logs in and publishes the character.
 * Each test makes the renderer, starts the game and signs in before it loads its scene, because
 * the screens depend on that client and character. Answers arrive over real calls, so each step
 * waits with a limit before it checks the screen.
 */
#include "game/character/player_character_data.h"
#include "mmo_screens_fixture.h"
#include "services/mmo/auth/auth_rest_client.h"
#include "services/mmo/instances/mmo_client_instance.h"
#include "services/mmo/rooms/party_match_making_room_manager.h"
#include "services/rest/gate_rest_client.h"
#include "services/rest/guild_rest_clients.h"
#include "services/rest/rest_client.h"
#include "support/services/room_service.h"
#include "support/services/user_service_stand_in.h"

#include <chrono>
#include <thread>

namespace ScenesTest {

/// The authored guild and match-making screens of the online lobby, driven by pointer against the stand-ins.
class LobbyServicesScreenTest : public MmoScreensFixture {
protected:
    // The services have to be running before SignIn, which reads their addresses and logs in at
    // once.
    void SetUp() override
    {
        MmoScreensFixture::SetUp();
        service.Start();
        rooms.Start();
    }
    // The character, user id and access token are held by GameInstance and would carry over into
    // the next test if they were not cleared.
    void TearDown() override
    {
        Korvane::GameInstance::SetPlayingCharacter({});
        Korvane::GameInstance::SetUserId(std::nullopt);
        Korvane::GameInstance::SetAccessToken(std::nullopt);
        MmoScreensFixture::TearDown();
        service.Stop();
    }
    /// The client over the stand-ins, signed in as a player whose character "char-1" is in guild 3.
    void SignIn()
    {
        Engine::SceneObject& object = Engine::CreateObject("MMO client");
        // The tests load another scene after signing in, which would otherwise remove this object
        // and the client on it.
        Engine::SceneManager::KeepAcrossLoads(object);
        kept.emplace_back(object);
        client = Engine::RefTo(object.AddComponent<Korvane::MMO::MMOClientInstance>());
        client->AuthRestClient()->apiUrl = service.Url();
        client->GateRestClient()->apiUrl = service.Url();
        client->GuildActivityRestClient()->apiUrl = service.Url();
        client->GuildDonationRestClient()->apiUrl = service.Url();
        client->GuildRewardingRestClient()->apiUrl = service.Url();
        client->PartyMatchMakingRoomManager()->ApplyClientConfig(rooms.Address());
        service.AddUser("ada", "pw");
        // The addresses are set and the user added before this call, since the login needs both.
        auto login = client->AuthRestClient()->Login(Korvane::MMO::AuthRestClient::LoginDto{"ada", "pw"});
        // ASSERT_TRUE returns from the function it stands in, which is why SignIn returns void.
        ASSERT_TRUE(StepUntil([&] { return login.IsDone(); }, 2000));
        const auto tokens = login.GetResult().Content();
        Korvane::GameInstance::SetUserId(tokens.userId);
        Korvane::GameInstance::SetAccessToken(tokens.accessToken);
        auto character = std::make_shared<Korvane::PlayerCharacterData>();
        character->SetId("char-1");
        // The match-making test later looks for this name on the screen as the sign that the
        // player is listed in the room.
        character->SetCharacterName("Ada");
        character->SetLevel(7);
        character->SetGuildId(3);
        character->SetCurrentHp(10);
        Korvane::GameInstance::SetPlayingCharacter(character);
    }
    // Steps a frame before the first check, so a call started by the last click can begin. Up to
    // 2000 rounds advance about 67 seconds of game time, and the one millisecond of sleep gives
    // the services real time to answer. Returns false if calls are still open at the end.
    bool Answered()
    {
        for (int i = 0; i < 2000; ++i) {
            StepFrame(1.0 / 30);
            if (Korvane::RestClient::LoadCount() == 0) {
                StepFrames(3);
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    static bool Shows(const std::string& text)
    {
        return static_cast<bool>(Engine::Testing::UIDriver::FindByText(text));
    }

    Engine::Testing::UserServiceStandIn service;
    Engine::Testing::RoomService rooms;
    Engine::Ref<Korvane::MMO::MMOClientInstance> client;
};

TEST_F(LobbyServicesScreenTest, AMemberDonatesAndClaimsAGuildRewardOnTheGuildPanel)
{
    MakeRenderer();
    StartGame();
    SignIn();
    // Starting amounts for the sums checked below: one donation adds 250 to the contribution of
    // 500, giving 750, and 100 to the guild fund of 89000, giving 89,100.
    service.AddRow("character-guild-activity", R"({"characterId": "char-1", "guildId": 3, "sharedGuildExp": 1234,
                                                   "guildContribution": 500, "guildFund": 7})");
    service.AddRow("guild-activity", R"({"id": 3, "guildContribution": 1234567, "guildFund": 89000})");
    service.AddRow("guild-donation", R"({"currencyType": 0, "currencyAmount": 1000, "guildContribution": 250,
                                         "guildFund": 100, "perDayLimit": 3})");
    // At level 2 the guild reaches the level 1 reward but not the level 5 one, so the list shows
    // one reward of each kind.
    service.AddRow("guild-level", R"({"guildId": 3, "level": 2})");
    service.AddRow("guild-reward", R"({"tableId": "guild", "guildLevel": 1, "title": "Welcome crate"})");
    service.AddRow("guild-reward", R"({"tableId": "guild", "guildLevel": 5, "title": "Veteran crate"})");
    // The scene holds a camera, a canvas and a button that shows the guild panel. The button's
    // target refers to the id of the panel template, so the two must match.
    WriteScene("guild_test", R"([
      {"name": "Camera", "components": [{"$type": "Engine.Camera", "clearFlags": "SolidColor",
        "backgroundColor": [0.16, 0.18, 0.17, 1]}]},
      {"name": "Screen", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Canvas"},
        {"$type": "Engine.CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
          "screenMatchMode": "MatchWidthOrHeight", "matchWidthOrHeight": 1}],
        "children": [
          {"template": "ui/theme/button.json", "name": "OpenGuild", "text": "Guild",
            "onClick": [{"target": "#guildServices:Korvane.UIGroup", "operation": "Show"}]},
          {"template": "ui/lobby/guild_services.json", "id": "guildServices"}]}])");
    Engine::SceneManager::LoadScene("guild_test");
    ASSERT_TRUE(StepUntil([] { return Engine::SceneManager::ActiveScene().Name() == "guild_test"; }));
    StepFrames(3);
    // The panel is opened by the click, and the first answers are then awaited before any text is
    // looked for.
    ui.Click("OpenGuild");
    ASSERT_TRUE(Answered());
    EXPECT_TRUE(Shows("Guild fund 89,000"));
    EXPECT_TRUE(Shows("Your contribution 500"));
    EXPECT_TRUE(Shows("0/3"));
    EXPECT_TRUE(Shows("Welcome crate"));
    EXPECT_TRUE(Shows("Lv 5"));
    Shots("guild_services");

    ui.Click("Donate");
    // The question opens without a request, so no waiting is needed before Yes.
    ASSERT_TRUE(Shows("Do you want to donate for your guild?"));
    ui.Click("Yes");
    ASSERT_TRUE(Answered());
    EXPECT_TRUE(Shows("Please check your mail."));
    EXPECT_TRUE(Shows("1/3")) << "the donation is counted";
    EXPECT_TRUE(Shows("Your contribution 750"));
    EXPECT_TRUE(Shows("Guild fund 89,100"));
    // Dismisses the success message, so that the same text found after the claim belongs to the
    // claim.
    ui.Click("Okay");

    ui.Click("Claim");
    ASSERT_TRUE(Answered());
    EXPECT_TRUE(Shows("Please check your mail."));
    EXPECT_TRUE(Shows("Claimed"));
    Shots("guild_services_claimed");
    EXPECT_EQ(service.Mails().size(), 2u) << "the donation's and the claim's rewards";
}

// Takes one room through its life: open it, see the player in it, change a setting, leave it.
TEST_F(LobbyServicesScreenTest, TheMatchMakingPageOpensARoomAndShowsItsMembers)
{
    MakeRenderer();
    StartGame();
    SignIn();
    Engine::SceneManager::LoadScene("lobby_party_match_making");
    ASSERT_TRUE(StepUntil([] { return Engine::SceneManager::ActiveScene().Name() == "lobby_party_match_making"; }));
    StepFrames(3);
    ui.Click("New room");
    ASSERT_TRUE(Shows("Open room"));
    ui.Click("Open room");
    const Engine::Ref<Korvane::MMO::PartyMatchMakingRoomManager>& manager = client->PartyMatchMakingRoomManager();
    // Connecting and showing the member are awaited together, as being connected does not yet mean
    // the page has drawn the player's name.
    ASSERT_TRUE(StepUntil([&] { return manager->IsConnected() && Shows("Ada"); }, 2000));
    ui.Click("ShareExp");
    // The settings are JSON text, so the switch is checked by searching for its key and value in
    // the state the manager holds, not by the look of the button.
    ASSERT_TRUE(
        StepUntil([&] { return manager->State().settings.find("\"shareExp\":true") != std::string::npos; }, 2000));
    EXPECT_TRUE(Shows(manager->Room()->Id()));
    Shots("party_match_making");
    ui.Click("Leave room");
    // Waits for the manager to report the disconnect, so the test does not end with the room still
    // joined.
    ASSERT_TRUE(StepUntil([&] { return !manager->IsConnected(); }, 2000));
}

}  // namespace ScenesTest
