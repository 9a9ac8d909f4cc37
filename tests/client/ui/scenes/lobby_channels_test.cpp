/*
 * Drives the authored channel page against a scripted lobby service. The page's requests land in
 * the service, which records them and answers within the same call; the tests then read the rows,
 * the selection, the detail dialog and the selected channel id. The fixture starts the game,
 * installs the service and empties the selected id before the page is opened. Handlers and id are
 * static, so both are put back afterwards.
 */
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_input_dialog.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/scenes/ui_channels.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "engine/ui/button.h"
#include "game/network/records/lobby_records.h"
#include "scenes_fixture.h"
#include "services/lanhost/lan_rpg_lobby_handlers.h"

#include <string>
#include <vector>

namespace ScenesTest {

namespace lobby_channels_test {

// Builds a list entry from the values the tests vary. The limit is fixed at 40, which is where the
// "4 of 40" in the dialog comes from.
Korvane::MapChannelEntry Channel(std::string id, std::string title, std::string mapId, int connections, bool password)
{
    Korvane::MapChannelEntry channel;
    channel.id = std::move(id);
    channel.title = std::move(title);
    channel.description = "Open from dusk to dawn.";
    channel.tag = "pve";
    channel.mapId = std::move(mapId);
    channel.connections = connections;
    channel.maxConnections = 40;
    channel.hasPassword = password;
    return channel;
}

/// An online lobby's channel service: answers the channel requests with the scripted list (keeping each request)
/// and the enter-game requests with the scripted answer.
class ChannelLobby : public Korvane::LanRpgClientLobbyHandlers {
public:
    // Copied into each answer at the time of the request, so a change made by a test shows only
    // after the page asks again.
    std::vector<Korvane::MapChannelEntry> channels;
    std::vector<Korvane::RequestMapChannelsMessage> searches;
    std::vector<Korvane::RequestEnterGameMessage> entries;
    Korvane::ResponseEnterGameMessage enterAnswer;

    bool RequestChannels(const Korvane::RequestMapChannelsMessage& data,
                         Engine::ResponseHandler<Korvane::ResponseMapChannelsMessage> callback) override
    {
        searches.push_back(data);
        Korvane::ResponseMapChannelsMessage response;
        response.channels = channels;
        Engine::ResponseHandlerData handler;
        // The answer arrives before this method returns, so a test can check the result of a click
        // without stepping frames.
        callback(handler, Engine::ResponseCode::Success, response);
        return true;
    }
    bool RequestEnterGame(const Korvane::RequestEnterGameMessage& data,
                          Engine::ResponseHandler<Korvane::ResponseEnterGameMessage> callback) override
    {
        entries.push_back(data);
        Engine::ResponseHandlerData handler;
        // The response code is success whatever was sent; a test shapes the outcome through the
        // message alone.
        callback(handler, Engine::ResponseCode::Success, enterAnswer);
        return true;
    }
};

}  // namespace lobby_channels_test

using lobby_channels_test::Channel;

class LobbyChannelsTest : public ScenesFixture {
protected:
    void SetUp() override
    {
        ScenesFixture::SetUp();
        StartGame();
        Engine::SceneObject& object = Engine::CreateObject("Online lobby");
        // The page is opened by loading another scene, and the service has to survive that load to
        // answer it.
        Engine::SceneManager::KeepAcrossLoads(object);
        kept.emplace_back(object);
        lobby = Engine::RefTo(object.AddComponent<lobby_channels_test::ChannelLobby>());
        Korvane::GameInstance::SetClientLobbyHandlers(Engine::Ref<Korvane::IClientLobbyHandlers>(*lobby, *lobby));
        // An empty id means no channel was picked before, which the default selection of the first
        // row depends on.
        Korvane::GameInstance::SetSelectedChannelId(std::string());
    }
    void TearDown() override
    {
        Korvane::GameInstance::SetSelectedChannelId(std::string());
        // The handlers are withdrawn before the base teardown, so the static reference does not
        // outlive the service's object.
        Korvane::GameInstance::SetClientLobbyHandlers({});
        ScenesFixture::TearDown();
    }
    /// Opens the authored channel page.
    Engine::Ref<Korvane::UIChannels> OpenPage()
    {
        // The frames give the scene time to load and the page time to ask for its list. The search
        // can still find no page, so callers check the result first.
        Engine::SceneManager::LoadScene("lobby_channels");
        StepFrames(3, 1.0 / 30);
        return Engine::FindObjectOfType<Korvane::UIChannels>();
    }
    // Returns the titles in display order. Inactive entries are passed over, so rows no longer
    // shown are not counted. The cast is needed because the list accessor is not const.
    std::vector<std::string> Listed(const Korvane::UIChannels& page) const
    {
        std::vector<std::string> titles;
        for (const Engine::Ref<Engine::SceneObject>& entry :
             const_cast<Korvane::UIChannels&>(page).CacheList()->VisibleUIs())
            if (entry->ActiveSelf())
                titles.push_back(entry->GetComponent<Korvane::UIChannel>()->textTitle->Text());
        return titles;
    }

    Engine::Ref<lobby_channels_test::ChannelLobby> lobby;
};

TEST_F(LobbyChannelsTest, TheChannelsAreListedOnceEachInOrderOfIdWithThePickedOneSelected)
{
    // Without a renderer only the pictures are left out; the checks run all the same.
    const bool pictures = MakeRenderer();
    // The ids come unsorted, and c3 comes twice under different titles, so the titles tell which
    // copy was kept and in what order the rows stand.
    lobby->channels = {Channel("c3-dravel-dravel", "Night shift", "abandoned_town", 31, true),
                       Channel("c1", "Quiet streets", "abandoned_town", 4, false),
                       Channel("c3-dravel-dravel", "A copy", "abandoned_town", 0, false),
                       Channel("c2", "Far fields", "no_such_map", 12, false)};
    const auto page = OpenPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(Listed(*page), (std::vector<std::string>{"Quiet streets", "Far fields", "Night shift"}))
        << "unique by id, the first kept, ordered by id";
    const auto selected = page->CacheSelectionManager()->SelectedUI();
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->Data().id, "c1") << "nothing was picked before: the first listed";
    ASSERT_TRUE(page->uiDialog && page->uiDialog->IsVisible());
    EXPECT_EQ(page->uiDialog->textTitle->Text(), "Quiet streets");
    EXPECT_EQ(page->uiDialog->textPlayers->Text(), "Players: 4 of 40");
    EXPECT_FALSE(Engine::Testing::UIDriver::FindByText("Asks for a password when you enter."));
    EXPECT_FALSE(page->listEmptyObject->ActiveSelf());

    // The map id that names no map is shown as it is; the password sign follows the channel.
    const auto rows = page->CacheList()->VisibleUIs();
    // Rows follow the sorted ids: 0 is c1, 1 is c2 and 2 is the locked c3.
    EXPECT_EQ(rows[1]->GetComponent<Korvane::UIChannel>()->textMapId->Text(), "no_such_map");
    EXPECT_TRUE(rows[2]->GetComponent<Korvane::UIChannel>()->hasPasswordSigns[0]->ActiveSelf());
    EXPECT_FALSE(rows[0]->GetComponent<Korvane::UIChannel>()->hasPasswordSigns[0]->ActiveSelf());
    Korvane::UIChannel& locked = *rows[2]->GetComponent<Korvane::UIChannel>();
    locked.textChannelId = Engine::RefTo(Engine::CreateObject("Id").AddComponent<Korvane::TextWrapper>());
    // Setting the same data again makes the row write its id into the label just attached.
    locked.SetData(locked.Data());
    // Replacing only the first occurrence would give "c3-vask-dravel". The change is for display:
    // the id in the data stays as it came, and that is the one selected below.
    EXPECT_EQ(locked.textChannelId->Text(), "c3-vask-vask") << "every occurrence of the service name is replaced";
    if (pictures)
        Shot("lobby_channels");

    // Picked before: a refresh selects it again, wherever it is listed.
    rows[2]->GetComponent<Korvane::UIChannel>()->OnClickSelectChannel();
    EXPECT_EQ(Korvane::GameInstance::SelectedChannelId(), "c3-dravel-dravel") << "kept as received";
    page->inputFind->SetText("night");
    page->OnClickFind();
    // The service ignores the search text and sends the same four channels, so the title can be
    // seen only in the recorded request. The rebuilt list must still select the picked channel.
    EXPECT_EQ(lobby->searches.back().searchingTitle, "night") << "Find keeps the search";
    EXPECT_EQ(page->CacheSelectionManager()->SelectedUI()->Data().id, "c3-dravel-dravel");
    page->OnClickRefresh();
    EXPECT_EQ(lobby->searches.back().searchingTitle, "") << "Refresh empties it";
    EXPECT_EQ(page->uiDialog->textTitle->Text(), "Night shift");

    // An empty answer has to remove the rows of the previous one and bring up the sign for an
    // empty list.
    lobby->channels.clear();
    page->OnClickRefresh();
    EXPECT_TRUE(Listed(*page).empty());
    EXPECT_TRUE(page->listEmptyObject->ActiveSelf());
}

TEST_F(LobbyChannelsTest, EnteringAChannelWithAPasswordAsksForItFirst)
{
    const bool pictures = MakeRenderer();
    lobby->channels = {Channel("c7", "Locked depot", "abandoned_town", 2, true)};
    // The listed channel and the answer to entering it both say that a password is needed.
    lobby->enterAnswer.channelId = "c7";
    lobby->enterAnswer.hasPassword = true;
    const auto page = OpenPage();
    ASSERT_TRUE(page);
    // Nothing is picked by hand: the only channel is selected on opening, so the button already
    // has one to enter.
    ui.Click("Enter");
    ASSERT_EQ(lobby->entries.size(), 1u);
    EXPECT_EQ(lobby->entries[0].channelId, "c7");
    EXPECT_EQ(lobby->entries[0].characterId, "") << "no character is playing";
    EXPECT_EQ(Korvane::GameInstance::SelectedChannelId(), "c7");
    const Engine::Ref<Korvane::UISceneGlobal>& dialogs = Korvane::UISceneGlobal::Singleton();
    ASSERT_TRUE(dialogs && dialogs->uiPasswordDialog);
    EXPECT_TRUE(dialogs->uiPasswordDialog->IsVisible()) << "the password is asked before moving on";
    EXPECT_TRUE(Engine::Testing::UIDriver::FindByText("Channel Password"));
    if (pictures)
        Shot("lobby_channel_password");
    // The dialog is closed without any text, as by a player who changes their mind.
    dialogs->uiPasswordDialog->Hide();
    StepFrame();
    EXPECT_TRUE(Korvane::GameInstance::EnteringChannelPassword().empty()) << "closing it enters nothing";

    // A button of the list itself enters the selected channel.
    Engine::Button& enter = page->Owner().AddComponent<Engine::Button>();
    // Bound by method name and without an argument, the button leaves it to the page to find the
    // selected channel.
    enter.onClick.Bind({Engine::Ref<Engine::Object>(*page), "OnClickSelectAndEnterChannel", std::nullopt});
    enter.onClick.Invoke();
    // The second request shows that closing the password dialog does not block another try.
    ASSERT_EQ(lobby->entries.size(), 2u);
    EXPECT_EQ(lobby->entries[1].channelId, "c7");
}

}  // namespace ScenesTest
