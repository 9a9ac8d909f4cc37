/*
 * Walks the home screen the way a player does, by clicking labels and typing, and also calls the
 * scene's components directly where a network answer is needed. The first test follows one long
 * path from the menu to a created character, so each stage relies on the one before. The LAN list
 * test feeds in announcements by hand and watches the selection. The last two send client-ready
 * and stop notices through ClientGenericActions, then check which page of the home scene's history
 * is showing and whether the host still runs.
 */
#include "client/ui/character/ui_character.h"
#include "client/ui/character/ui_character_class.h"
#include "client/ui/character/ui_game_data_entries.h"
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/ui_group.h"
#include "client/ui/framework/ui_message_dialog.h"
#include "client/ui/scenes/character_create.h"
#include "client/ui/scenes/home_lan_connection.h"
#include "client/ui/scenes/home_scene.h"
#include "client/ui/scenes/loading_scene.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "engine/ui/button.h"
#include "game/data/faction.h"
#include "game/data/world/player_character.h"
#include "game/models/base_character_model.h"
#include "game/network/client_generic_actions.h"
#include "game/network/records/server_info_records.h"
#include "scenes_fixture.h"
#include "services/lanhost/base_game_save_system.h"

namespace ScenesTest {

namespace home_road_test {

bool Visible(const char* text)
{
    // The checks below use this both ways, for text that should be on screen and for text on a
    // closed panel, so it depends on the lookup passing over hidden objects.
    return static_cast<bool>(Engine::Testing::UIDriver::FindByText(text));
}

}  // namespace home_road_test

using home_road_test::Visible;

/// The program's road from its first screen: home, the LAN panel and back, then single player with no saved
/// character, through the loading screen, to character creation with the survivor's body, class, factions and
/// preview, and a created character. Pictures of each screen are written for a person to look at.
TEST_F(ScenesFixture, SinglePlayerWithoutACharacterLeadsThroughLoadingToCreation)
{
    // Without a renderer the test still runs every check and only leaves out the pictures.
    const bool pictures = MakeRenderer();
    StartGame();
    ASSERT_TRUE(Visible("Single player"));
    EXPECT_TRUE(Visible("Play on the LAN"));
    EXPECT_TRUE(Visible("Exit"));
    // Checked before the click so that finding the same text afterwards proves the click opened
    // the panel.
    EXPECT_FALSE(Visible("Host a game")) << "the LAN panel opens only when asked";
    if (pictures)
        Shot("home");

    ui.Click("Play on the LAN");
    ASSERT_TRUE(Visible("Host a game"));
    EXPECT_FALSE(Visible("Single player")) << "the menu gives way to the LAN panel";
    const auto lan = Engine::FindObjectOfType<Korvane::UILanConnection>();
    ASSERT_TRUE(lan);
    EXPECT_EQ(lan->NetworkAddress(), "127.0.0.1") << "the address starts as the network setting's";
    EXPECT_TRUE(Visible("No game found yet: it shows here once one is hosted."));
    // A repeated announcement replaces the first and is joined where it came from last; other text is dropped.
    lan->OnReceivedBroadcast("192.168.1.20", 47777, R"({"id": "camp", "characterName": "Ada", "level": 3})");
    // The id matches the previous call while address, port and level all differ, so each later
    // check can tell which of the two announcements was kept.
    lan->OnReceivedBroadcast("192.168.1.21", 47778, R"({"id": "camp", "characterName": "Ada", "level": 12345})");
    lan->OnReceivedBroadcast("192.168.1.22", 47777, "not an announcement");
    StepFrame();
    // Three calls leave one entry: the two with id "camp" count as one host and the plain text
    // adds none.
    EXPECT_EQ(lan->Discoveries().size(), 1u);
    EXPECT_TRUE(Visible("Ada"));
    EXPECT_TRUE(Visible("Lv: 12,345")) << "the level has group separators";
    EXPECT_FALSE(Visible("No game found yet: it shows here once one is hosted."));
    // Nothing has been clicked in the list, so an end point here means the lone host was selected
    // without the player's help.
    const std::optional<Korvane::LanEndPoint> endPoint = lan->GetSelectedRemoteEndPoint();
    ASSERT_TRUE(endPoint) << "the only host is selected";
    EXPECT_EQ(endPoint->address, "192.168.1.21");
    EXPECT_EQ(endPoint->port, 47778);
    if (pictures)
        Shot("home_lan");
    ui.Click("Back");
    ASSERT_TRUE(Visible("Single player"));

    ui.Click("Single player");
    // Single player changes the scene, so the loading screen is reached through its singleton and
    // not searched for in the home scene.
    const Engine::Ref<Korvane::UISceneLoading>& loading = Korvane::UISceneLoading::Singleton();
    ASSERT_TRUE(loading);
    // The loading screen is caught while it shows, before waiting for the page behind it. Waiting
    // for the page first could step past the whole loading phase unseen.
    ASSERT_TRUE(StepUntil([&] { return loading->IsShowing(); })) << "the lobby opens behind the loading screen";
    if (pictures)
        Shot("loading");
    Engine::Ref<Korvane::UICharacterCreate> page;
    // The page is looked up again on every poll because it does not exist until the lobby scene is
    // there. The order of the conditions matters: the null check guards the call on page, and the
    // count makes sure its list has been filled before the checks below read it.
    ASSERT_TRUE(StepUntil([&] {
        page = Engine::FindObjectOfType<Korvane::UICharacterCreate>();
        return page && !loading->IsShowing() && page->CharacterSelectionManager().Count() > 0;
    }));
    EXPECT_EQ(Engine::SceneManager::ActiveScene().Name(), "lobby_character_create");

    ASSERT_EQ(page->CharacterSelectionManager().Count(), 1);
    ASSERT_TRUE(page->SelectedPlayerCharacterData());
    EXPECT_EQ(page->CharacterClassSelectionManager().Count(), 1);
    ASSERT_TRUE(page->SelectedPlayerCharacter());
    // The page keeps a selected id and a selected entity, and the two must name the same
    // character.
    EXPECT_EQ(page->SelectedDataId(), page->SelectedPlayerCharacter()->DataId());
    // The expected count comes from the loaded game data, so adding factions does not break the
    // test. With three factions of which one is locked, the sum would be 2.
    int unlocked = 0;
    for (const auto& [id, faction] : Korvane::GameInstance::Factions())
        unlocked += faction->isLocked ? 0 : 1;
    EXPECT_EQ(page->FactionSelectionManager().Count(), unlocked) << "locked factions are not offered";
    EXPECT_NE(page->SelectedFactionId(), 0);
    const Engine::Ref<Korvane::UIFaction> firstFaction = page->FactionSelectionManager().Get(0);
    ASSERT_TRUE(firstFaction);
    EXPECT_TRUE(firstFaction->IsSelected());
    ASSERT_TRUE(firstFaction->objectSelected);
    EXPECT_TRUE(firstFaction->objectSelected->ActiveInHierarchy()) << "the chosen row is marked";
    // The model must exist and also be active, as a preview that was built but left switched off
    // would show nothing.
    ASSERT_TRUE(page->SelectedModel()) << "the selected body has its preview";
    EXPECT_TRUE(page->SelectedModel()->Owner().ActiveInHierarchy());
    EXPECT_EQ(page->CharacterModels().size(), 1u) << "one preview per offered body";
    if (pictures) {
        // A few frames at 30 per second let the preview move on before the picture is taken.
        StepFrames(3, 1.0 / 30);
        Shot("character_create");
    }

    bool created = false;
    // The event is the signal for both halves: it must stay silent for the blank name and fire for
    // the real one.
    page->eventOnCreateCharacter.AddListener(*page, [&] { created = true; });
    ui.Click(Engine::Testing::UIDriver::CenterOf(page->uiInputCharacterName->Owner()));
    // Three spaces make the field non-empty, so this tells a check for blank text apart from a
    // check for empty text.
    ui.Type("   ");
    ui.Click("Create");
    StepFrames(5);
    const Engine::Ref<Korvane::UIMessageDialog> dialog = Korvane::UISceneGlobal::Singleton()->uiMessageDialog;
    EXPECT_TRUE(dialog->IsVisible()) << "a blank name is refused";
    EXPECT_EQ(dialog->Description(), "Character name is too short");
    EXPECT_FALSE(created);
    // Looks into the save system as well as at the event, because a character could be stored
    // without the event being raised.
    EXPECT_TRUE(manager->SaveSystem().LoadCharacters().empty()) << "no nameless character is made";
    // A refusal must leave the button usable, or the player could not try again with another name.
    // The second attempt below needs it too.
    EXPECT_TRUE(page->buttonCreate->IsInteractable());
    // The dialog is dismissed first so that the next clicks reach the page behind it.
    ui.Click("OK");
    ui.Click(Engine::Testing::UIDriver::CenterOf(page->uiInputCharacterName->Owner()));
    ui.Type("  Mara  ");
    ui.Click("Create");
    // The event arrives some frames after the click, so the test steps until it comes rather than
    // checking at once.
    ASSERT_TRUE(StepUntil([&] { return created; })) << "the host makes the character";
    EXPECT_TRUE(page->buttonCreate->IsInteractable()) << "the button takes clicks again after the answer";
}

/// With several hosts announcing, the host the player clicked stays selected through every refresh of the list
/// (repeated and new announcements), each refresh selecting at most once and never passing through the first
/// host; "Join selected" takes clicks only once a host is listed and selected.
TEST_F(ScenesFixture, TheLanListKeepsThePlayersPickThroughAnnouncements)
{
    const bool pictures = MakeRenderer();
    StartGame();
    ui.Click("Play on the LAN");
    const auto lan = Engine::FindObjectOfType<Korvane::UILanConnection>();
    ASSERT_TRUE(lan);
    // The lookup returns the object that carries the label, and the button is expected on that
    // same object.
    const Engine::Ref<Engine::SceneObject> joinSelected = Engine::Testing::UIDriver::FindByText("Join selected");
    ASSERT_TRUE(joinSelected);
    const Engine::Ref<Engine::Button> joinButton = joinSelected->GetComponent<Engine::Button>();
    ASSERT_TRUE(joinButton);
    EXPECT_FALSE(joinButton->Interactable()) << "nothing to join while no host is listed";
    if (pictures)
        Shot("home_lan_empty");

    // The three ids differ, so this gives three entries in order of arrival, and Ada's comes
    // first.
    lan->OnReceivedBroadcast("192.168.1.20", 47777, R"({"id": "ada", "characterName": "Ada", "level": 3})");
    lan->OnReceivedBroadcast("192.168.1.21", 47777, R"({"id": "bea", "characterName": "Bea", "level": 7})");
    lan->OnReceivedBroadcast("192.168.1.22", 47777, R"({"id": "cy", "characterName": "Cy", "level": 9})");
    StepFrame();
    EXPECT_TRUE(joinButton->Interactable());
    ASSERT_TRUE(lan->GetSelectedRemoteEndPoint());
    EXPECT_EQ(lan->GetSelectedRemoteEndPoint()->address, "192.168.1.20") << "the first host is picked for the player";

    // The second host is picked on purpose. If a refresh fell back to the first entry, a pick of
    // Ada would hide it.
    ui.Click("Bea");
    ASSERT_TRUE(lan->GetSelectedRemoteEndPoint());
    ASSERT_EQ(lan->GetSelectedRemoteEndPoint()->address, "192.168.1.21") << "the click picks the host";

    Korvane::UIDiscoveryEntrySelectionManager& selection = lan->CacheSelectionManager();
    std::vector<std::string> selected;
    // Attached after the click, so neither the automatic pick nor the player's own one is logged.
    // Only selections caused by the refreshes below are.
    selection.eventOnDataSelected.AddListener(*lan, [&](Korvane::DiscoveryData data) { selected.push_back(data.id); });
    // The rows build on one another: the list and the selection carry over from each announcement
    // to the next.
    const struct {
        const char* address;
        std::uint16_t port;
        const char* data;
    } announcements[] = {
        {"192.168.1.20", 47777, R"({"id": "ada", "characterName": "Ada", "level": 4})"},  // the first host again
        {"192.168.1.23", 47777, R"({"id": "dee", "characterName": "Dee", "level": 1})"},  // a new host
        {"192.168.1.31", 47780, R"({"id": "bea", "characterName": "Bea", "level": 8})"},  // the pick, moved
        {"192.168.1.24", 47777, "not an announcement"},
    };
    for (const auto& announcement : announcements) {
        SCOPED_TRACE(announcement.data);
        // Emptied for every row so that the limit of one selection applies to a single refresh and
        // not to the whole run.
        selected.clear();
        lan->OnReceivedBroadcast(announcement.address, announcement.port, announcement.data);
        StepFrame();
        const Engine::Ref<Korvane::UIDiscoveryEntry>& picked = selection.SelectedUI();
        ASSERT_TRUE(picked);
        EXPECT_EQ(picked->Data().id, "bea");
        // Zero is allowed as well, since a refresh may leave the selection untouched, and the
        // ignored text has nothing to refresh.
        EXPECT_LE(selected.size(), 1u);
        for (const std::string& id : selected)
            EXPECT_EQ(id, "bea") << "the refresh never selects another host on the way";
        // Checks the rows themselves and not only the manager's record: the picked row is marked
        // and no other row is.
        for (const Engine::Ref<Korvane::UIDiscoveryEntry>& entry : selection.GetAllUIs())
            EXPECT_EQ(entry->IsSelected(), entry == picked) << entry->Data().id;
        EXPECT_TRUE(joinButton->Interactable());
    }
    // Three hosts were listed and only "dee" is new, which makes four. The repeated "ada" and
    // "bea" update their entries.
    EXPECT_EQ(selection.Count(), 4);
    const std::optional<Korvane::LanEndPoint> endPoint = lan->GetSelectedRemoteEndPoint();
    ASSERT_TRUE(endPoint);
    EXPECT_EQ(endPoint->address, "192.168.1.31") << "the pick is joined where it announced itself last";
    EXPECT_EQ(endPoint->port, 47780);
    if (pictures)
        Shot("home_lan_pick");
}

/// Once the client is ready in the lobby the character list is pushed over the panel that was showing; an error
/// answer, or one on a game map, pushes nothing; a stopped client clears the history back to the menu.
TEST_F(ScenesFixture, TheClientReadyInTheLobbyPushesTheCharacterListAndAStopClearsIt)
{
    StartGame();
    const Engine::Ref<Korvane::UISceneHome> home = Engine::FindObjectOfType<Korvane::UISceneHome>();
    ASSERT_TRUE(home);
    // The list is a plain group made under the home object. It starts hidden, so seeing it later
    // means the home scene pushed it.
    Engine::SceneObject& listObject = Engine::CreateObject("CharacterList", home->Owner().GetTransform());
    auto& list = listObject.AddComponent<Korvane::UIGroup>();
    list.Hide();
    home->uiCharacterList = Engine::RefTo<Korvane::UIBase>(list);
    // Opens the LAN panel before any answer comes in, because the page showing at the push is what
    // PreConnectUI is checked against below.
    home->OnClickMultiplayer();
    StepFrame();

    struct Row {
        const char* name;
        Korvane::GameServerType serverType;
        Engine::ResponseCode code;
        bool pushed;
    };
    // The row that pushes has to come last. Nothing hides the list between rows, so a push in an
    // earlier row would make the later "not pushed" checks fail.
    for (const Row& row :
         {Row{"refused", Korvane::GameServerType::Lobby, Engine::ResponseCode::Error, false},
          Row{"on a game map", Korvane::GameServerType::Game, Engine::ResponseCode::Success, false},
          Row{"ready in the lobby", Korvane::GameServerType::Lobby, Engine::ResponseCode::Success, true}}) {
        SCOPED_TRACE(row.name);
        // Set before the answer is sent, since the same Success code must push in the lobby and do
        // nothing on a game map.
        manager->SetServerType(row.serverType);
        Korvane::ClientGenericActions::OnClientReadyResponse(row.code);
        StepFrame();
        EXPECT_EQ(list.IsVisible(), row.pushed);
    }
    EXPECT_EQ(home->PreConnectUI(), Engine::RefTo<Korvane::UIBase>(*home->uiLanConnection))
        << "the LAN panel was showing when the lobby opened";
    EXPECT_FALSE(home->uiLanConnection->IsVisible());

    Korvane::ClientGenericActions::ClientStopped();
    StepFrame();
    EXPECT_FALSE(list.IsVisible());
    EXPECT_TRUE(home->firstUI->IsVisible()) << "the menu shows again";
    // An empty history matters beyond what is visible: a leftover page could come back on the next
    // Back.
    EXPECT_TRUE(home->Stack().empty());
}

/// Going back from the character list to an intermediate page keeps the game running; going back to the page that
/// showed when the lobby opened stops it.
TEST_F(ScenesFixture, GoingBackPastTheCharacterListStopsTheHost)
{
    StartGame();
    const Engine::Ref<Korvane::UISceneHome> home = Engine::FindObjectOfType<Korvane::UISceneHome>();
    ASSERT_TRUE(home);
    // Makes a hidden page under the home object. The lambda returns it as the base type, which is
    // what the scene's page fields and Next take.
    const auto page = [&home](const std::string& name) {
        Engine::SceneObject& object = Engine::CreateObject(name, home->Owner().GetTransform());
        auto& group = object.AddComponent<Korvane::UIGroup>();
        group.Hide();
        return Engine::RefTo<Korvane::UIBase>(group);
    };
    home->uiCharacterList = page("CharacterList");
    const Engine::Ref<Korvane::UIBase> detail = page("Detail");
    home->OnClickMultiplayer();
    StepFrame();
    // A server is really started here, so that IsServer can show the difference between going back
    // one page and leaving the lobby.
    ASSERT_TRUE(manager->StartServer());
    manager->SetServerType(Korvane::GameServerType::Lobby);
    Korvane::ClientGenericActions::OnClientReadyResponse(Engine::ResponseCode::Success);
    StepFrame();
    ASSERT_TRUE(home->uiCharacterList->IsVisible());

    // The history now runs LAN panel, character list, detail. The first Back returns to the list
    // and the second, further down, to the LAN panel.
    home->Next(detail);
    home->Back();
    StepFrame();
    EXPECT_TRUE(home->uiCharacterList->IsVisible());
    EXPECT_TRUE(manager->IsServer()) << "back on the character list: still in the lobby";
    home->Back();
    StepFrame();
    EXPECT_TRUE(home->uiLanConnection->IsVisible());
    // Stopping hangs on the page that Back arrives at, as the earlier Back left the server
    // running.
    EXPECT_FALSE(manager->IsServer()) << "back where the lobby was opened from: the host stops";
}

}  // namespace ScenesTest
