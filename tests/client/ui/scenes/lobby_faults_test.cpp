#include "client/ui/character/ui_character.h"
#include "client/ui/character/ui_character_class.h"
#include "client/ui/character/ui_game_data_entries.h"
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/scenes/character_create.h"
#include "client/ui/scenes/loading_network_scene.h"
#include "client/ui/scenes/loading_scene.h"
#include "client/ui/scenes/lobby_page_bindings.h"
#include "client/ui/scenes/lobby_scene.h"
#include "client/ui/scenes/ui_disconnect_count_down.h"
#include "engine/assets/data_asset.h"
#include "engine/base/wait.h"
#include "engine/ui/button.h"
#include "engine/ui/image_graphic.h"
#include "game/character/player_character_data.h"
#include "game/data/character_appearance.h"
#include "game/data/world/player_character.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/game_networking_reponse_utils.h"
#include "game/network/network_ui_interfaces.h"
#include "game/network/records/lobby_records.h"
#include "scenes_fixture.h"
#include "services/lanhost/lan_rpg_lobby_handlers.h"
#include "support/logged_errors.h"

namespace ScenesTest {

namespace lobby_faults_test {

class RecordingDialog : public Engine::Component, public Korvane::IMessageDialog {
public:
    std::vector<std::string> shown;
    void ShowMessageDialog(const std::string&, const std::string& description) override
    {
        shown.push_back(description);
    }
};

Korvane::AssetReferenceScene Page(const std::string& name)
{
    Korvane::AssetReferenceScene page;
    page.sceneName = name;
    return page;
}

}  // namespace lobby_faults_test

using lobby_faults_test::Page;

/// The lobby controller over the game's data, with two small pages of its own and the real creation page.
class LobbyFaultsTest : public ScenesFixture {
protected:
    void SetUp() override
    {
        ScenesFixture::SetUp();
        WriteScene("page_main", R"([{"name": "Main"}])");
        WriteScene("page_gacha", R"([{"name": "Gacha"}])");
        StartGame();
        // No game is running here, so the lobby's own start-up request cannot be sent.
        Engine::Testing::ExpectLoggedError("no lobby requests");
        Engine::SceneObject& object = Engine::CreateObject("Lobby");
        lobby = Engine::RefTo(object.AddComponent<Korvane::UISceneLobby>());
        kept.emplace_back(object);
        lobby->uiMain = Page("page_main");
        lobby->uiGacha = Page("page_gacha");
        lobby->uiCharacterCreate = Page("lobby_character_create");
        lobby->onChangePage.AddListener(*lobby, [this] { ++pageChanges; });
        dialog = Engine::RefTo(Engine::CreateObject("Dialog").AddComponent<lobby_faults_test::RecordingDialog>());
        Korvane::GameNetworkingReponseUtils::SetMessageDialog(Engine::Ref<Korvane::IMessageDialog>(*dialog, *dialog));
        StepFrames(2);
    }
    void TearDown() override
    {
        Korvane::GameNetworkingReponseUtils::SetMessageDialog({});
        ScenesFixture::TearDown();
    }

    /// A saved-character record of the game's survivor body and class, or of a body nobody knows.
    std::shared_ptr<Korvane::PlayerCharacterData> Character(const std::string& id, bool usable)
    {
        auto character = std::make_shared<Korvane::PlayerCharacterData>();
        character->SetId(id);
        character->SetEntityId(usable ? Korvane::GameInstance::RemotePlayerCharacterEntities().begin()->first : 424242);
        character->SetDataId(Korvane::GameInstance::PlayerCharacters().begin()->first);
        return character;
    }

    void Answer(Engine::ResponseCode code, const Korvane::ResponseCharactersMessage& response)
    {
        Engine::ResponseHandlerData handler;
        lobby->OnRequestedCharacters(handler, code, response);
    }

    std::string ActivePageAfterLoads()
    {
        StepUntil(
            [] {
                const auto& loading = Korvane::UISceneLoading::Singleton();
                const std::string& name = Engine::SceneManager::ActiveScene().Name();
                return name != "home" && name != "page_gacha" && !(loading && loading->IsShowing());
            },
            200);
        StepFrames(3, 1.0 / 30);
        return Engine::SceneManager::ActiveScene().Name();
    }

    Engine::Ref<Korvane::UISceneLobby> lobby;
    Engine::Ref<lobby_faults_test::RecordingDialog> dialog;
    int pageChanges = 0;
};

/// A usable character goes to the main page, wherever it stands; with none the creation page opens. The last row
/// is the fault mended: the entry at position 0 is removed and no id matches, yet a usable character remains.
TEST_F(LobbyFaultsTest, TheCharacterListChoosesTheMainOrTheCreationPage)
{
    struct Row {
        const char* name;
        std::vector<bool> usable;
        std::string selectedId;
        std::string page;
    };
    const std::vector<Row> rows{
        {"nothing usable", {false, false}, "", "lobby_character_create"},
        {"the selected one, last", {true, true, true}, "c2", "page_main"},
        {"first removed, none selected", {false, true}, "elsewhere", "page_main"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Engine::SceneManager::LoadScene("page_gacha");
        StepFrames(2);
        Korvane::ResponseCharactersMessage response;
        for (std::size_t i = 0; i < row.usable.size(); ++i)
            response.characters.push_back(Character("c" + std::to_string(i), row.usable[i]));
        response.selectedCharacterId = row.selectedId;
        Answer(Engine::ResponseCode::Success, response);
        EXPECT_EQ(ActivePageAfterLoads(), row.page);
    }
}

/// A failed list answer shows the error and opens no page, not even the creation page.
TEST_F(LobbyFaultsTest, AFailedCharacterListShowsTheErrorAndStops)
{
    Korvane::ResponseCharactersMessage response;
    response.message = Korvane::UITextKeys::UI_ERROR_INTERNAL_SERVER_ERROR;
    Answer(Engine::ResponseCode::Error, response);
    StepFrames(20, 1.0 / 30);
    EXPECT_EQ(dialog->shown.size(), 1u);
    EXPECT_EQ(Engine::SceneManager::ActiveScene().Name(), "home");
    EXPECT_EQ(pageChanges, 0);
    EXPECT_FALSE(Engine::FindObjectOfType<Korvane::UICharacterCreate>());
}

/// Back with no earlier page and a page operation with no page set do nothing; a page that fails to load is not
/// recorded and raises no change; Back after two pages returns to the first, twice in a row to the second.
TEST_F(LobbyFaultsTest, PageChangesWithoutAPageOrWithAFailedLoadChangeNothing)
{
    lobby->Back();
    lobby->GoToProfile();
    StepFrames(10, 1.0 / 30);
    EXPECT_EQ(Engine::SceneManager::ActiveScene().Name(), "home");
    EXPECT_EQ(pageChanges, 0);

    lobby->uiMission = Page("no_such_page");
    Korvane::GameInstance::SetPlayingCharacter(Character("playing", true));
    // Once loaded directly, once through the lobby's loading view.
    for (const bool throughLoadingView : {false, true}) {
        SCOPED_TRACE(throughLoadingView ? "through the loading view" : "directly");
        lobby->uiSceneLoading = throughLoadingView ? Korvane::UISceneLoading::Singleton() : nullptr;
        Engine::Testing::ExpectLoggedError("no_such_page");
        lobby->GoToMission();
        StepFrames(20, 1.0 / 30);
        EXPECT_EQ(pageChanges, 0);
        EXPECT_TRUE(lobby->latestShownUi.SceneName().empty()) << "a failed load is not history";
        EXPECT_FALSE(Korvane::UISceneLoading::Singleton()->IsShowing()) << "the loading screen hides after a failure";
    }
    lobby->uiSceneLoading = nullptr;
    Korvane::GameInstance::SetPlayingCharacter(nullptr);

    lobby->GoToMain("OnMain");
    EXPECT_EQ(ActivePageAfterLoads(), "page_main");
    EXPECT_EQ(Korvane::UISceneLobby::PreSceneChangeMessage(), "OnMain");
    lobby->GoToGacha();
    StepUntil([] { return Engine::SceneManager::ActiveScene().Name() == "page_gacha"; });
    StepFrames(12, 1.0 / 30);
    EXPECT_EQ(pageChanges, 2);
    lobby->GoToGacha();
    StepFrames(5, 1.0 / 30);
    EXPECT_EQ(pageChanges, 2) << "the page that is open is not opened again";

    lobby->Back();
    StepUntil([] { return Engine::SceneManager::ActiveScene().Name() == "page_main"; });
    StepFrames(12, 1.0 / 30);
    EXPECT_EQ(pageChanges, 3);
    lobby->Back();
    StepUntil([] { return Engine::SceneManager::ActiveScene().Name() == "page_gacha"; });
    StepFrames(12, 1.0 / 30);
    EXPECT_EQ(Engine::SceneManager::ActiveScene().Name(), "page_gacha");
    EXPECT_EQ(pageChanges, 4);
}

/// A page's button passes its authored message name on to the lobby; one without a name passes none.
TEST_F(LobbyFaultsTest, AButtonsAuthoredMessageNameReachesTheLobby)
{
    // The page's buttons, kept across the page loads they cause.
    Engine::SceneObject& object = Engine::CreateObject("Buttons");
    Engine::SceneManager::KeepAcrossLoads(object);
    kept.emplace_back(object);
    const Engine::Ref<Engine::Object> events(object.AddComponent<Korvane::UISceneLobbyEvents>());
    Engine::Button& toGacha = object.AddComponent<Engine::Button>();
    toGacha.onClick.Bind({events, "OnClickGoToGacha", Engine::Value("FromMainPage")});
    Engine::Button& toMain = object.AddComponent<Engine::Button>();
    toMain.onClick.Bind({events, "OnClickGoToMain", std::nullopt});

    toGacha.onClick.Invoke();
    ASSERT_TRUE(StepUntil([] { return Engine::SceneManager::ActiveScene().Name() == "page_gacha"; }));
    StepFrames(3);
    EXPECT_EQ(Korvane::UISceneLobby::PreSceneChangeMessage(), "FromMainPage");
    toMain.onClick.Invoke();
    ASSERT_TRUE(StepUntil([] { return Engine::SceneManager::ActiveScene().Name() == "page_main"; }));
    StepFrames(3);
    EXPECT_EQ(Korvane::UISceneLobby::PreSceneChangeMessage(), "");
}

/// The loading screen counts from 0.00% to 100.00%, holds, then hides; a scene that is open already shows nothing;
/// a scene that does not load is logged, hidden, and reported as not loaded.
TEST_F(LobbyFaultsTest, TheLoadingScreenShowsProgressAndEndsOnFailure)
{
    const Engine::Ref<Korvane::UISceneLoading>& loading = Korvane::UISceneLoading::Singleton();
    ASSERT_TRUE(loading);
    ASSERT_TRUE(loading->uiTextProgress);
    loading->LoadScene(std::string("home"));
    StepFrame();
    EXPECT_FALSE(loading->IsShowing());

    loading->LoadScene(std::string("page_main"));
    EXPECT_TRUE(loading->IsShowing());
    EXPECT_EQ(loading->uiTextProgress->Text(), "0.00%");
    ASSERT_TRUE(StepUntil([&] { return Engine::SceneManager::ActiveScene().Name() == "page_main"; }));
    StepFrame(1.0 / 30);
    EXPECT_EQ(loading->uiTextProgress->Text(), "100.00%");
    EXPECT_TRUE(loading->IsShowing()) << "the full bar stays a moment";
    StepFrames(10, 1.0 / 30);
    EXPECT_FALSE(loading->IsShowing());

    Engine::Testing::ExpectLoggedError("no_such_scene");
    loading->LoadScene(std::string("no_such_scene"));
    StepFrames(10, 1.0 / 30);
    EXPECT_FALSE(loading->IsShowing());
    EXPECT_NE(loading->uiTextProgress->Text(), "100.00%") << "a failed load never reads as complete";
    EXPECT_EQ(Engine::SceneManager::ActiveScene().Name(), "page_main");
}

/// The creation page: a kind whose class list is empty is not offered; with nothing offered the selection, the ids
/// and the class list are cleared; two loads in a row build one list and one preview.
TEST_F(LobbyFaultsTest, TheCreationPageOffersOnlyKindsWithClassesAndOnlyTheLatestLoadBuilds)
{
    Engine::SceneManager::LoadScene("lobby_character_create");
    Engine::Ref<Korvane::UICharacterCreate> page;
    ASSERT_TRUE(StepUntil([&] {
        page = Engine::FindObjectOfType<Korvane::UICharacterCreate>();
        return page && page->CharacterSelectionManager().Count() == 1;
    }));
    page->LoadCharacters();
    page->LoadCharacters();
    StepFrames(5, 1.0 / 30);
    EXPECT_EQ(page->CharacterSelectionManager().Count(), 1);
    EXPECT_EQ(page->CharacterModels().size(), 1u);
    EXPECT_EQ(page->characterModelContainer->ChildCount(), 1u) << "the overtaken load made no preview of its own";

    // Only a kind of the same body whose class list is empty: nothing can be made.
    const auto templates = Korvane::GameInstance::RemotePlayerCharacterEntities();
    auto bare = Engine::DataAsset::Create<Korvane::PlayerCharacterEntityMetaData>("bare");
    bare->remoteEntityPrefab = templates.begin()->second;
    Korvane::GameInstance::PlayerCharacterEntityMetaDataList().insert_or_assign(bare->DataId(), bare);
    Korvane::GameInstance::RemotePlayerCharacterEntities().clear();
    page->LoadCharacters();
    StepFrames(5, 1.0 / 30);
    EXPECT_EQ(page->CharacterSelectionManager().Count(), 0);
    EXPECT_FALSE(page->SelectedPlayerCharacterData());
    EXPECT_FALSE(page->SelectedModel());
    EXPECT_EQ(page->SelectedEntityId(), 0);
    EXPECT_EQ(page->SelectedDataId(), 0);
    EXPECT_TRUE(page->SelectableCharacterClasses().empty());
    EXPECT_FALSE(page->SelectedPlayerCharacter());
    EXPECT_EQ(page->characterModelContainer->ChildCount(), 0u);
    Korvane::GameInstance::PlayerCharacterEntityMetaDataList().erase(bare->DataId());
    for (const auto& [id, reference] : templates)
        Korvane::GameInstance::RemotePlayerCharacterEntities().insert_or_assign(id, reference);
}

namespace lobby_faults_test {

/// Lobby request senders whose requests never go out, as the stock ones answer while no client is running.
class UnsentLobby : public Korvane::LanRpgClientLobbyHandlers {
public:
    int tries = 0;
    bool RequestCreateCharacter(const Korvane::RequestCreateCharacterMessage&,
                                Engine::ResponseHandler<Korvane::ResponseCreateCharacterMessage>) override
    {
        ++tries;
        return false;
    }
};

/// A creation page whose offer list takes a frame to come, as when the templates load from the catalog: two loads
/// in a row then overlap.
class SlowCreationPage : public Korvane::UICharacterCreate {
public:
    Engine::Task<std::vector<std::shared_ptr<Korvane::PlayerCharacterData>>> GetCreatableCharacters() override
    {
        co_await Engine::Wait::NextFrame();
        co_return co_await UICharacterCreate::GetCreatableCharacters();
    }
};

}  // namespace lobby_faults_test

/// Of two loads that overlap only the later one builds: one preview per offered kind, not one per load.
TEST_F(LobbyFaultsTest, OverlappingCreationLoadsMakeOnePreviewPerKind)
{
    Engine::SceneObject& object = Engine::CreateObject("Slow creation page");
    kept.emplace_back(object);
    Engine::SceneObject& stage = Engine::CreateObject("Stage");
    stage.GetTransform().SetParent(Engine::Ref<Engine::Transform>(object.GetTransform()), false);
    auto& page = object.AddComponent<lobby_faults_test::SlowCreationPage>();
    page.characterModelContainer = Engine::Ref<Engine::Transform>(stage.GetTransform());
    StepFrames(5, 1.0 / 30);
    ASSERT_EQ(stage.GetTransform().ChildCount(), 1u) << "the survivor's preview";
    page.LoadCharacters();
    page.LoadCharacters();
    StepFrames(5, 1.0 / 30);
    EXPECT_EQ(stage.GetTransform().ChildCount(), 1u) << "the overtaken load made no preview of its own";
    EXPECT_EQ(page.CharacterModels().size(), 1u);
    EXPECT_TRUE(page.SelectedModel());
}

/// A race pair without a toggle makes no race filter: a kind with a race is offered as without any pair. A create
/// request that could not be sent leaves the create button usable for another try.
TEST_F(LobbyFaultsTest, TheCreationPageFiltersOnlyByUsableRaceTogglesAndSurvivesAnUnsentRequest)
{
    Engine::SceneManager::LoadScene("lobby_character_create");
    Engine::Ref<Korvane::UICharacterCreate> page;
    ASSERT_TRUE(StepUntil([&] {
        page = Engine::FindObjectOfType<Korvane::UICharacterCreate>();
        return page && page->CharacterSelectionManager().Count() == 1;
    }));
    auto race = Engine::DataAsset::Create<Korvane::CharacterRace>("tall folk");
    auto raced = Engine::DataAsset::Create<Korvane::PlayerCharacterEntityMetaData>("raced");
    raced->remoteEntityPrefab = Korvane::GameInstance::RemotePlayerCharacterEntities().begin()->second;
    raced->characterDatabases = {Korvane::GameInstance::PlayerCharacters().begin()->second};
    raced->race = race;
    Korvane::GameInstance::PlayerCharacterEntityMetaDataList().insert_or_assign(raced->DataId(), raced);
    page->raceToggles.push_back(Korvane::CharacterRaceTogglePair{race, {}});
    page->LoadCharacters();
    StepFrames(5, 1.0 / 30);
    EXPECT_EQ(page->CharacterSelectionManager().Count(), 2) << "the kind of a race is offered: no toggle filters";
    Korvane::GameInstance::PlayerCharacterEntityMetaDataList().erase(raced->DataId());

    Engine::SceneObject& senders = Engine::CreateObject("Unsent lobby");
    kept.emplace_back(senders);
    auto& lobbyRequests = senders.AddComponent<lobby_faults_test::UnsentLobby>();
    Korvane::GameInstance::SetClientLobbyHandlers(
        Engine::Ref<Korvane::IClientLobbyHandlers>(lobbyRequests, lobbyRequests));
    ASSERT_TRUE(page->buttonCreate);
    ASSERT_TRUE(page->uiInputCharacterName);
    page->uiInputCharacterName->SetText("Mara");
    page->OnClickCreate();
    EXPECT_EQ(lobbyRequests.tries, 1);
    EXPECT_TRUE(page->buttonCreate->Interactable()) << "nothing will answer a request that never went out";
    Korvane::GameInstance::SetClientLobbyHandlers({});
}

}  // namespace ScenesTest

namespace ScenesTest {

/// The network loading screen follows what the networking layer reports: a download of zero bytes shows no size
/// while the bar follows the percentage; a sub-scene total of 0 clears the count; reaching the total hides it.
TEST_F(LobbyFaultsTest, TheNetworkLoadingScreenMirrorsDownloadsAndSubScenes)
{
    const Engine::Ref<Korvane::UINetworkSceneLoading>& screen = Korvane::UINetworkSceneLoading::Singleton();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->IsShowing());
    screen->OnLoadSceneStart("town", false, true, 0.0f);
    EXPECT_TRUE(screen->IsShowing());
    EXPECT_EQ(screen->uiTextProgress->Text(), "0.00%");

    screen->OnSceneDepsFileDownloading(5000, 0, 0.4f);
    EXPECT_EQ(screen->uiTextProgress->Text(), "");
    EXPECT_FLOAT_EQ(screen->imageGage->FillAmount(), 0.4f);
    screen->OnSceneDepsFileDownloading(1, 2 * 1024 * 1024, 0.5f);
    EXPECT_EQ(screen->uiTextProgress->Text(), "1.0/2.0 MB 50.00%") << "the size comes from the percentage";
    EXPECT_EQ(screen->uiTextStatus->Text(), "Downloading...");

    screen->OnLoadAdditiveSceneStart(0, 0);
    EXPECT_EQ(screen->uiTextAdditiveScenesCount->Text(), "");
    screen->OnLoadAdditiveSceneProgress(1, 3);
    EXPECT_EQ(screen->uiTextAdditiveScenesCount->Text(), "Loading 1/3 Scenes");
    screen->OnLoadAdditiveSceneFinish(2, 3);
    EXPECT_TRUE(screen->IsShowing());
    screen->OnLoadAdditiveSceneFinish(3, 3);
    EXPECT_FALSE(screen->IsShowing());

    screen->OnLoadSceneStart("town", false, true, 0.0f);
    screen->OnLoadSceneFinish("town", false, true, 1.0f);
    EXPECT_EQ(screen->uiTextProgress->Text(), "100.00%");
    EXPECT_EQ(screen->uiTextStatus->Text(), "Scene Loaded");
    StepFrames(12, 1.0 / 30);
    EXPECT_FALSE(screen->IsShowing());
}

/// On a client that serves its own map, the screen stays up after the scene has loaded: the spawning fills the bar's
/// second half, and only the playing character takes it away. A lost connection takes it away at once.
TEST_F(LobbyFaultsTest, TheNetworkLoadingScreenWaitsForThePlayingCharacterAndGoesWithTheConnection)
{
    const Engine::Ref<Korvane::UINetworkSceneLoading>& screen = Korvane::UINetworkSceneLoading::Singleton();
    ASSERT_TRUE(screen);
    const auto setup = Engine::RefTo(manager->Owner().AddComponent<Korvane::UINetworkSceneLoadingEventsSetup>());
    StepFrame();
    manager->doNotEnterGameOnConnect = true;  // the screen alone is watched here, with no map to enter
    ASSERT_TRUE(manager->StartHost(true));
    ASSERT_TRUE(manager->IsClient() && manager->IsServer());

    manager->onSceneLoadStarted.Invoke("town", false, true, 0.0f);
    manager->onSceneLoadProgress.Invoke("town", false, true, 1.0f);
    EXPECT_FLOAT_EQ(screen->imageGage->FillAmount(), 0.5f) << "the scene is the first half";
    manager->onSceneLoadFinished.Invoke("town", false, true, 1.0f);
    manager->onSpawnEntitiesProgress.Invoke("town", false, true, 0.5f);
    EXPECT_FLOAT_EQ(screen->imageGage->FillAmount(), 0.75f);
    StepFrames(30, 1.0 / 30);
    EXPECT_TRUE(screen->IsShowing()) << "no playing character yet";
    EXPECT_TRUE(setup->IsHolding());

    Engine::SceneObject& playerObject = Engine::CreateObject("Player");
    kept.emplace_back(playerObject);
    const auto player = Engine::RefTo(playerObject.AddComponent<Korvane::PlayerCharacterEntity>());
    Korvane::GameInstance::SetPlayingCharacterAsEntity(player.As<Korvane::BasePlayerCharacterEntity>());
    StepFrames(12, 1.0 / 30);
    EXPECT_FALSE(screen->IsShowing());
    EXPECT_FALSE(setup->IsHolding());
    EXPECT_EQ(screen->uiTextProgress->Text(), "100.00%");

    Korvane::GameInstance::SetPlayingCharacterAsEntity({});
    manager->onSceneLoadStarted.Invoke("yard", false, true, 0.0f);
    manager->onSceneLoadFinished.Invoke("yard", false, true, 1.0f);
    StepFrame();
    ASSERT_TRUE(screen->IsShowing());
    manager->onClientDisconnected.Invoke(Engine::DisconnectReason::Timeout, 0);
    EXPECT_FALSE(screen->IsShowing()) << "the disconnect dialog is not shown over the bar";
    EXPECT_FALSE(setup->IsHolding());
    manager->StopHost();
}

}  // namespace ScenesTest

namespace ScenesTest {

/// A header with two overrides runs both on one back click and opens no page; once both are gone the back button
/// opens the lobby's main page again, as does the page buttons' forwarder.
TEST_F(LobbyFaultsTest, HeaderOverridesReplaceTheBackButtonUntilTheyAreGone)
{
    Engine::SceneObject& headerObject = Engine::CreateObject("Header");
    auto& header = headerObject.AddComponent<Korvane::UIHeaderTopLeft>();
    int overrides = 0;
    std::vector<Engine::Ref<Engine::SceneObject>> children;
    for (int i = 0; i < 2; ++i) {
        Engine::SceneObject& child = Engine::CreateObject("Override", headerObject.GetTransform());
        auto& events = child.AddComponent<Korvane::UIHeaderTopLeftOverrideEvents>();
        events.overrideOnClickBackEvent.AddListener(events, [&overrides] { ++overrides; });
        children.emplace_back(child);
    }
    header.OnClickBackButton();
    StepFrames(10, 1.0 / 30);
    EXPECT_EQ(overrides, 2);
    EXPECT_EQ(pageChanges, 0);

    for (const Engine::Ref<Engine::SceneObject>& child : children)
        Engine::DestroyImmediate(*child);
    header.OnClickBackButton();
    EXPECT_EQ(ActivePageAfterLoads(), "page_main");
    EXPECT_EQ(overrides, 2);

    Engine::SceneObject& buttons = Engine::CreateObject("Buttons");
    buttons.AddComponent<Korvane::UISceneLobbyEvents>().OnClickGoToGacha();
    ASSERT_TRUE(StepUntil([] { return Engine::SceneManager::ActiveScene().Name() == "page_gacha"; }));
}

}  // namespace ScenesTest

namespace ScenesTest {

/// Leaving safely with a running host: the request goes out once the count reaches 0, and the accepted request
/// stops the host even when the page went away while the answer was on its way.
TEST_F(ScenesFixture, ASafeDisconnectStopsTheHostEvenWhenItsPageIsGoneMeanwhile)
{
    StartGame();
    // A game server answers an entering client with its map.
    Korvane::BaseGameNetworkManager::SetCurrentMapInfo(Korvane::GameInstance::MapInfos().begin()->second);
    ASSERT_TRUE(manager->StartHost());
    ASSERT_TRUE(StepUntil([&] { return manager->IsClientConnected(); }));
    Engine::SceneObject& object = Engine::CreateObject("Leaving");
    object.SetActive(false);
    auto& page = object.AddComponent<Korvane::UIDisconnectCountDown>();
    page.duration = 0.0f;
    object.SetActive(true);
    StepFrame();
    ASSERT_TRUE(page.DisconnectRequested()) << "the count is out: the request goes";
    page.Disconnect();
    page.Disconnect();
    EXPECT_TRUE(page.DisconnectRequested()) << "still the one request";
    Engine::DestroyImmediate(object);
    EXPECT_TRUE(StepUntil([&] { return !manager->IsNetworkActive(); })) << "the accepted leave stops the host";
    Korvane::BaseGameNetworkManager::SetCurrentMapInfo({});
}

}  // namespace ScenesTest
