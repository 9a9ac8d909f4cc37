#include "client/ui/framework/ui_group.h"
#include "client/ui/framework/ui_message_dialog.h"
#include "client/ui/scenes/lobby_page_bindings.h"
#include "client/ui/scenes/lobby_scene.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "engine/net/net_messages.h"
#include "engine/scene/object_lifetime.h"
#include "game/character/player_character_data.h"
#include "game/network/records/lobby_records.h"
#include "scenes_fixture.h"
#include "services/lanhost/lan_rpg_network_manager.h"
#include "support/logged_errors.h"

#include <string>
#include <vector>

namespace ScenesTest {

namespace lobby_lifecycle_test {

/// The LAN manager that notes, at every stop, whether a stopped client would load the offline scene.
class StopRecordingManager : public Korvane::LanRpgNetworkManager {
public:
    std::vector<bool> loadOfflineAtStop;
    void StopHost() override
    {
        loadOfflineAtStop.push_back(loadOfflineSceneWhenClientStopped);
        Korvane::LanRpgNetworkManager::StopHost();
    }
};

}  // namespace lobby_lifecycle_test

/// The lobby controller's own life: one per process, its page list, signing out from a page, and its end.
class LobbyLifecycleTest : public ScenesFixture {
protected:
    void SetUp() override
    {
        ScenesFixture::SetUp();
        WriteScene("page_other", R"([{"name": "Other"}])");
        StartGame();
        network =
            Engine::RefTo(Engine::CreateObject("Network").AddComponent<lobby_lifecycle_test::StopRecordingManager>());
        // No game is running here, so the lobby's own start-up request cannot be sent.
        Engine::Testing::ExpectLoggedError("no lobby requests");
        lobby = AddLobby("Lobby");
        StepFrames(2);
    }
    void TearDown() override
    {
        Korvane::GameInstance::SetPlayingCharacter(nullptr);
        Korvane::GameInstance::SetUserId(std::nullopt);
        Korvane::GameInstance::SetAccessToken(std::nullopt);
        Korvane::GameInstance::SetRefreshToken(std::string());
        Korvane::GameInstance::SetSelectedChannelId(std::string());
        ScenesFixture::TearDown();
    }

    Engine::Ref<Korvane::UISceneLobby> AddLobby(const std::string& name)
    {
        Engine::SceneObject& object = Engine::CreateObject(name);
        kept.emplace_back(object);
        return Engine::RefTo(object.AddComponent<Korvane::UISceneLobby>());
    }

    Engine::Ref<lobby_lifecycle_test::StopRecordingManager> network;
    Engine::Ref<Korvane::UISceneLobby> lobby;
};

/// Only set pages with a scene name are listed, in page order; with every page set there are 23.
TEST_F(LobbyLifecycleTest, TheLobbyPagesAreListedInOrderWithoutUnsetOrBlankOnes)
{
    EXPECT_TRUE(lobby->AllLobbyScenes().empty());
    lobby->uiBattlePass.sceneName = "pass";
    lobby->uiMain.sceneName = "main";
    lobby->uiGacha.sceneName = "  ";
    EXPECT_EQ(lobby->AllLobbyScenes(), (std::vector<std::string>{"main", "pass"}));

    int index = 0;
#define DRAVEL_TEST_SET_PAGE(Name, field, needsCharacter) lobby->field.sceneName = "p" + std::to_string(index++);
    DRAVEL_LOBBY_PAGES(DRAVEL_TEST_SET_PAGE)
#undef DRAVEL_TEST_SET_PAGE
    const std::vector<std::string> names = lobby->AllLobbyScenes();
    ASSERT_EQ(names.size(), 23u);
    EXPECT_EQ(names.front(), "p0");
    EXPECT_EQ(names[20], "p20") << "the handle page";
    EXPECT_EQ(names.back(), "p22");
}

/// A second lobby destroys itself and leaves the first in charge; scenes that are neither home nor online leave the
/// lobby alive, an offline report too; an online scene's report ends it, and a later lobby takes over.
TEST_F(LobbyLifecycleTest, OneLobbyLivesUntilAnOnlineSceneHasLoaded)
{
    const Engine::Ref<Korvane::UISceneLobby> copy = AddLobby("Copy");
    StepFrame();
    EXPECT_FALSE(copy);
    EXPECT_EQ(Korvane::UISceneLobby::Singleton(), lobby);

    Engine::SceneManager::LoadScene("page_other");
    StepFrames(2);
    network->onSceneLoadFinished.Invoke("page_other", false, false, 1.0f);
    StepFrame();
    ASSERT_TRUE(lobby) << "a page scene and an offline report leave the lobby";

    network->onSceneLoadFinished.Invoke("map", false, true, 1.0f);
    StepFrame();
    EXPECT_FALSE(lobby);
    EXPECT_FALSE(Korvane::UISceneLobby::Singleton());

    Engine::Testing::ExpectLoggedError("no lobby requests");
    const Engine::Ref<Korvane::UISceneLobby> later = AddLobby("Later");
    StepFrames(2);
    EXPECT_EQ(Korvane::UISceneLobby::Singleton(), later);
}

/// Opening the home scene ends the lobby.
TEST_F(LobbyLifecycleTest, TheHomeSceneEndsTheLobby)
{
    Engine::SceneManager::LoadScene("page_other");
    StepFrames(2);
    ASSERT_TRUE(lobby);
    Engine::SceneManager::LoadScene("home");
    StepFrames(2);
    EXPECT_FALSE(lobby);
}

/// Signing out from a page clears the user, the access token and the channel, and keeps the stored refresh token.
TEST_F(LobbyLifecycleTest, LoggingOutKeepsTheStoredRefreshToken)
{
    Korvane::GameInstance::SetUserId(std::string("user-1"));
    Korvane::GameInstance::SetAccessToken(std::string("access"));
    Korvane::GameInstance::SetRefreshToken("refresh");
    Korvane::GameInstance::SetSelectedChannelId("ch-2");
    Engine::CreateObject("Bindings").AddComponent<Korvane::UISceneLobbyEvents>().OnClickLogout();
    StepFrame();
    EXPECT_EQ(Korvane::GameInstance::UserId().value_or(""), "");
    EXPECT_EQ(Korvane::GameInstance::AccessToken().value_or(""), "");
    EXPECT_EQ(Korvane::GameInstance::SelectedChannelId(), "");
    EXPECT_EQ(Korvane::GameInstance::RefreshToken(), "refresh");
}

/// A user handle that cannot be loaded shows the error and signs out: the user, both tokens and the stored refresh
/// token are cleared, the network stops without loading the offline scene (the option is put back afterwards), and
/// the home scene opens, which ends the lobby.
TEST_F(LobbyLifecycleTest, AFailedUserHandleSignsOutAndGoesHome)
{
    Engine::SceneManager::LoadScene("page_other");
    StepFrames(2);
    Korvane::GameInstance::SetUserId(std::string("user-1"));
    Korvane::GameInstance::SetAccessToken(std::string("access"));
    Korvane::GameInstance::SetRefreshToken("refresh");
    network->loadOfflineSceneWhenClientStopped = true;

    Engine::ResponseHandlerData handler;
    lobby->OnRequestedUserHandle(handler, Engine::ResponseCode::Timeout, Korvane::ResponseUserHandleMessage());
    EXPECT_EQ(Korvane::GameInstance::UserId().value_or("?"), "");
    EXPECT_EQ(Korvane::GameInstance::AccessToken().value_or("?"), "");
    EXPECT_EQ(Korvane::GameInstance::RefreshToken(), "");
    EXPECT_EQ(network->loadOfflineAtStop, std::vector<bool>{false});
    EXPECT_TRUE(network->loadOfflineSceneWhenClientStopped);
    const Engine::Ref<Korvane::UISceneGlobal>& dialogs = Korvane::UISceneGlobal::Singleton();
    ASSERT_TRUE(dialogs);
    EXPECT_TRUE(dialogs->uiMessageDialog->IsVisible());
    EXPECT_TRUE(StepUntil([] { return Engine::SceneManager::ActiveScene().Name() == "home"; }));
    StepFrames(2);
    EXPECT_FALSE(lobby);
}

/// A switch to another map server, a leave on purpose, closes the lobby's connection, which ends
/// the handle request unanswered: the player stays signed in and nothing goes home.
TEST_F(LobbyLifecycleTest, AHandleRequestThatASwitchClosedKeepsTheSignIn)
{
    Korvane::GameInstance::SetUserId(std::string("user-1"));
    Korvane::GameInstance::SetAccessToken(std::string("access"));
    Engine::ResponseHandlerData handler;
    network->LeaveOnPurpose([&] {
        lobby->OnRequestedUserHandle(handler, Engine::ResponseCode::Timeout, Korvane::ResponseUserHandleMessage());
    });
    EXPECT_EQ(Korvane::GameInstance::UserId().value_or("?"), "user-1");
    EXPECT_EQ(Korvane::GameInstance::AccessToken().value_or("?"), "access");
    EXPECT_TRUE(network->loadOfflineAtStop.empty());
    StepFrames(2);
    EXPECT_TRUE(lobby);
}

/// The pages and the chat that need a playing character do nothing before one plays, and open once it does. The
/// chat is a panel: it keeps the message name but changes no page and raises no page change.
TEST_F(LobbyLifecycleTest, PagesThatNeedAPlayingCharacterWaitForOne)
{
    int pageChanges = 0;
    lobby->onChangePage.AddListener(*lobby, [&pageChanges] { ++pageChanges; });
    lobby->uiPet.sceneName = "page_other";
    Engine::SceneObject& chatObject = Engine::CreateObject("Chat");
    Engine::SceneManager::KeepAcrossLoads(chatObject);
    kept.emplace_back(chatObject);
    Korvane::UIGroup& chat = chatObject.AddComponent<Korvane::UIGroup>();
    chat.Hide();
    lobby->uiChat = Engine::RefTo<Korvane::UIBase>(chat);
    Korvane::UISceneLobby::PreSceneChangeMessage() = "earlier";

    lobby->GoToPet("OnPet");
    lobby->GoToChat("OnChat");
    StepFrames(10, 1.0 / 30);
    EXPECT_EQ(Engine::SceneManager::ActiveScene().Name(), "home");
    EXPECT_FALSE(chat.IsVisible());
    EXPECT_EQ(Korvane::UISceneLobby::PreSceneChangeMessage(), "earlier");

    Korvane::GameInstance::SetPlayingCharacter(std::make_shared<Korvane::PlayerCharacterData>());
    lobby->GoToChat("OnChat");
    EXPECT_TRUE(chat.IsVisible());
    EXPECT_EQ(Korvane::UISceneLobby::PreSceneChangeMessage(), "OnChat");
    lobby->GoToPet("OnPet");
    ASSERT_TRUE(StepUntil([] { return Engine::SceneManager::ActiveScene().Name() == "page_other"; }));
    StepFrames(3);
    EXPECT_EQ(Korvane::UISceneLobby::PreSceneChangeMessage(), "OnPet");
    EXPECT_EQ(pageChanges, 1) << "the chat raised none";
}

}  // namespace ScenesTest
