/*
 * Drives the cosmetics, friend and guild panels without a server. What a panel requests lands in
 * one ordered log together with its callback, and a test plays the server by picking a log entry,
 * usually the newest of a name, and answering it with a typed response and a response code. The
 * fixture puts game data, request handlers and the playing character into GameInstance before it
 * loads the screen, and clears the character and the handlers again afterwards because that state
 * is shared between tests. A typical test shows a panel, answers its request, steps a frame and
 * then checks both the widgets and which further requests went out.
 */
#include "client/ui/character/ui_game_data_entries.h"
#include "client/ui/character/ui_guild_icon.h"
#include "client/ui/framework/dialog_fixture.h"
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_message_dialog.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "client/ui/social/ui_friends.h"
#include "client/ui/social/ui_guild_list.h"
#include "client/ui/social/ui_player_cosmetic_editing.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "game/character/player_character_data.h"
#include "game/character/unlockable_content.h"
#include "game/data/faction.h"
#include "game/data/player_cosmetics.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/client_handlers.h"
#include "game/network/records/character_request_records.h"
#include "game/network/records/friend_request_records.h"
#include "game/network/records/guild_request_records.h"
#include "game/network/records/shop_request_records.h"
#include "game/rules/guild_data.h"
#include "game/rules/social_character_data.h"
#include "services/mmo/map/map_network_manager.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace Korvane::social_test {

namespace cosmetics_and_friends_test {

/// Records every character, content and friend request; the test answers each later through its typed callback.
class RecordingSenders : public Engine::Component,
                         public IClientCharacterHandlers,
                         public IClientUserContentHandlers,
                         public IClientFriendHandlers,
                         public IClientGuildHandlers {
public:
    // One logged request. Request and response types differ from row to row, so both payloads are
    // held as std::any; reading them back needs the exact stored type, or any_cast throws.
    struct Sent {
        std::string name;
        std::any request;
        // Holds the Engine::ResponseHandler of the row's response record. It stays here after
        // being answered, so the same entry can be answered a second time.
        std::any callback;
    };
    // Grows in send order and is never trimmed, so an index stays valid for the whole test and a
    // difference in counts shows how many requests were added.
    std::vector<Sent> sent;

// Turns one row of a request list into an override that logs the call. A row named SetFrame
// defines RequestSetFrame and logs "SetFrame", the text LastIndex compares with. It returns true
// without running the callback, so the panel is left waiting until the test answers.
#define COSMETICS_TEST_ROW(id, Name, Operation, RequestRecord, ResponseRecord, Act)                             \
    bool Request##Name(const RequestRecord& request, Engine::ResponseHandler<ResponseRecord> callback) override \
    {                                                                                                           \
        sent.push_back({#Name, request, callback});                                                             \
        return true;                                                                                            \
    }
    // The lists are the source of the request methods, so a request added to one of them gets its
    // recording override here without a further edit.
    DRAVEL_CHARACTER_REQUESTS(COSMETICS_TEST_ROW)
    DRAVEL_USER_CONTENT_REQUESTS(COSMETICS_TEST_ROW)
    DRAVEL_FRIEND_REQUESTS(COSMETICS_TEST_ROW)
    DRAVEL_GUILD_REQUESTS(COSMETICS_TEST_ROW)
#undef COSMETICS_TEST_ROW
    void SubscribePlayerCharacter(const Engine::Ref<IPlayerCharacterData>&) override {}
    // Subscriptions leave no trace in the log, so they cannot shift the counts and indexes the
    // tests compare.
    void UnsubscribePlayerCharacter(const Engine::Ref<IPlayerCharacterData>&) override {}
    void ClearSubscribedPlayerCharacters() override {}

    // Returns the logged names in send order. The empty default prefix matches everything. The
    // match is a prefix, not the full name: "Set" finds SetFrame and would also find other
    // requests that begin with Set.
    std::vector<std::string> Names(const std::string& prefix = {}) const
    {
        std::vector<std::string> names;
        for (const Sent& s : sent)
            if (s.name.starts_with(prefix))
                names.push_back(s.name);
        return names;
    }
    // Plays the server's answer to one logged request. Response must be the record type of that
    // request, and an index past the end throws from at() instead of answering something else.
    template <class Response>
    void Answer(std::size_t index, const Response& response, Engine::ResponseCode code = Engine::ResponseCode::Success)
    {
        Engine::ResponseHandlerData data;
        // The any_cast copies the handler before calling it. That matters because the callback may
        // send another request, which can reallocate the log while the handler is still running.
        // The call is synchronous, so such a request is already logged when Answer returns.
        std::any_cast<Engine::ResponseHandler<Response>>(sent.at(index).callback)(data, code, response);
    }
};

// Creates an asset of a titled kind. The default title is the text the tests later expect to see
// in an entry, for example "Gold".
template <class T>
Engine::Ref<T> Named(const std::string& id, const std::string& title)
{
    Engine::Ref<T> data = Engine::DataAsset::Create<T>(id);
    data->defaultTitle = title;
    return data;
}

// Fills just the id and the name and leaves the rest at its defaults. Friends, found characters
// and guild applicants are all built from it.
SocialCharacterData Character(const std::string& id, const std::string& name)
{
    SocialCharacterData data;
    data.id = id;
    data.characterName = name;
    return data;
}

/// The cosmetics panel and the friend panels on one canvas, with three frames, icons and titles registered, a
/// playing character "me" and senders the test answers.
class CosmeticsAndFriendsTest : public ScreenTest::DialogFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so everything created here lives
        // within its span.
        DialogFixture::SetUp();
        // The order is part of the expectations: the first frame is the fallback for an unknown
        // id, and locked frames are listed in this order.
        frames = {Named<PlayerFrame>("scrap", "Scrap Ring"), Named<PlayerFrame>("barbed", "Barbed Wire"),
                  Named<PlayerFrame>("gold", "Gold")};
        icons = {Named<PlayerIcon>("mask", "Gas Mask"), Named<PlayerIcon>("face", "Survivor")};
        titles = {Named<PlayerTitle>("night", "First Night")};
        GameInstance::AddPlayerFrames(frames);
        GameInstance::AddPlayerIcons(icons);
        GameInstance::AddPlayerTitles(titles);
        // One component serves as all four handlers, so requests of different kinds share a single
        // log and their order stays visible.
        senders = Engine::RefTo(Engine::CreateObject("Senders").AddComponent<RecordingSenders>());
        GameInstance::SetClientCharacterHandlers(senders);
        GameInstance::SetClientUserContentHandlers(senders);
        GameInstance::SetClientFriendHandlers(senders);
        GameInstance::SetClientGuildHandlers(senders);
        // Registered ahead of the radio icon, which makes the crowbar the icon shown for a guild
        // whose options are empty or unreadable.
        crowbar = Engine::DataAsset::Create<GuildIcon>("list-crowbar");
        radio = Engine::DataAsset::Create<GuildIcon>("list-radio");
        const std::vector<Engine::Ref<GuildIcon>> guildIcons{crowbar, radio};
        GameInstance::AddGuildIcons(guildIcons);
        me = std::make_shared<PlayerCharacterData>();
        me->SetId("me");
        // The character uses the second frame on purpose of contrast: it is not the first
        // registered one, so a highlight on it cannot be mistaken for the fallback.
        me->SetFrameDataId(frames[1]->DataId());
        GameInstance::SetPlayingCharacter(me);
        // Loaded after the data, the handlers and the character are in place, so a panel that
        // looks them up as it wakes finds them.
        LoadScreen(R"([{"template": "ui/dialogs/global_dialogs.json"}, {"template": "ui/social/player_cosmetics.json"},
                       {"template": "ui/social/friends.json"}, {"template": "ui/social/guild_list.json"},
                       {"template": "ui/social/guild_requests.json"}, {"template": "ui/social/guild_invitation.json"}])",
                   {1280, 720});
        frameEditing = Engine::FindObjectOfType<UIPlayerFrameEditing>(true);
        // A fatal failure here makes the test framework skip the test body, so the bodies may use
        // frameEditing unchecked. TearDown still runs.
        ASSERT_TRUE(frameEditing);
    }
    void TearDown() override
    {
        // GameInstance keeps these across tests. They are dropped before the base teardown, so the
        // next test does not start with this one's character or handlers.
        GameInstance::SetPlayingCharacter({});
        GameInstance::SetClientCharacterHandlers({});
        GameInstance::SetClientUserContentHandlers({});
        GameInstance::SetClientFriendHandlers({});
        GameInstance::SetClientGuildHandlers({});
        DialogFixture::TearDown();
    }

    // Finds the newest request with exactly this name by walking the log backwards, which is what
    // a test wants after the same request went out several times.
    std::size_t LastIndex(const std::string& name) const
    {
        // The comparison happens before the decrement, so with three entries i takes the values 2,
        // 1 and 0, and an empty log skips the loop without wrapping the unsigned index.
        for (std::size_t i = senders->sent.size(); i-- > 0;)
            if (senders->sent[i].name == name)
                return i;
        // Marks the test as failed but does not stop it; the 0 that follows is a filler and not a
        // match.
        ADD_FAILURE() << "no " << name;
        return 0;
    }
    /// Opens the cosmetics panel and answers the frame list with the given unlocked frames.
    void OpenFrames(const std::vector<std::int32_t>& unlocked)
    {
        ShowPanel("PlayerCosmetics");
        // A frame left out of this answer is still listed, but as locked.
        ResponseAvailableContentsMessage response;
        for (std::int32_t id : unlocked)
            response.contents.push_back(UnlockableContent{UnlockableContentType::Frame, id, 0, true});
        // Starts one past the end: if no frame request was logged, Answer throws instead of
        // answering an unrelated entry.
        std::size_t asked = senders->sent.size();
        // The name alone is not enough, because AvailableContents carries a content type and may
        // have been asked for another kind. The loop runs to the end, so the newest frame request
        // wins.
        for (std::size_t i = 0; i < senders->sent.size(); ++i)
            if (senders->sent[i].name == "AvailableContents" &&
                std::any_cast<RequestAvailableContentsMessage>(senders->sent[i].request).type ==
                    UnlockableContentType::Frame)
                asked = i;
        senders->Answer(asked, response);
        StepFrame();
    }
    // Shows each UIBase whose owner has this name, then steps a frame. A name that matches nothing
    // is not reported here; it surfaces later as a request that never came.
    void ShowPanel(const std::string& name)
    {
        for (const Engine::Ref<UIBase>& panel : Engine::FindObjectsOfType<UIBase>(true))
            if (panel && panel->Owner().Name() == name)
                panel->Show();
        StepFrame();
    }
    // Gives the titles in the order of the list, so a test can check sorting and content in one
    // comparison. Each entry must have data, as it is dereferenced unchecked.
    std::vector<std::string> ListedFrames()
    {
        std::vector<std::string> listed;
        for (const Engine::Ref<UIPlayerFrame>& entry : frameEditing->CacheSelectionManager()->GetAllUIs())
            listed.push_back(entry->Data()->Title());
        return listed;
    }

    Engine::Ref<GuildIcon> crowbar, radio;
    std::vector<Engine::Ref<PlayerFrame>> frames;
    std::vector<Engine::Ref<PlayerIcon>> icons;
    std::vector<Engine::Ref<PlayerTitle>> titles;
    Engine::Ref<RecordingSenders> senders;
    // The same object is the playing character in GameInstance, so a test changes the player
    // through it.
    std::shared_ptr<PlayerCharacterData> me;
    Engine::Ref<UIPlayerFrameEditing> frameEditing;
};

}  // namespace cosmetics_and_friends_test

using namespace cosmetics_and_friends_test;

// Entries treat a missing item by kind. An unknown id makes a frame entry adopt the first
// registered frame as its data, while a faction entry stays without data and shows placeholder
// texts. An empty frame passed to SetData is a third case: the fallback is displayed, but Data()
// remains empty.
TEST_F(CosmeticsAndFriendsTest, EntriesShowByDataIdWithTheKindsFallback)
{
    Engine::SceneObject& holder = Engine::CreateObject("Entries");
    UIPlayerFrame& frame = holder.AddComponent<UIPlayerFrame>();
    UIFaction& faction = holder.AddComponent<UIFaction>();
    // The entries come from no template here, so the texts they write to are attached by hand.
    frame.uiTextTitle = Engine::RefTo(Engine::CreateObject("FrameTitle").AddComponent<TextWrapper>());
    faction.uiTextTitle = Engine::RefTo(Engine::CreateObject("FactionTitle").AddComponent<TextWrapper>());
    faction.uiTextDescription = Engine::RefTo(Engine::CreateObject("FactionText").AddComponent<TextWrapper>());

    frame.SetDataByDataId(frames[2]->DataId());
    EXPECT_EQ(frame.uiTextTitle->Text(), "Gold");
    // No registered frame has the id 0. The entry showed "Gold" just before, so the new title
    // proves that the fallback was applied.
    frame.SetDataByDataId(0);
    EXPECT_EQ(frame.uiTextTitle->Text(), "Scrap Ring") << "an unknown id shows the first registered frame";
    EXPECT_EQ(frame.Data(), frames[0]);
    // The step before left the first frame as the data, so the empty Data() below also proves that
    // the old value was cleared.
    frame.SetData(Engine::Ref<PlayerFrame>());
    EXPECT_EQ(frame.uiTextTitle->Text(), "Scrap Ring");
    EXPECT_FALSE(frame.Data()) << "the shown fallback does not become the data";

    faction.SetDataByDataId(12345);
    EXPECT_FALSE(faction.Data());
    EXPECT_EQ(faction.uiTextTitle->Text(), "Unknow");
    EXPECT_EQ(faction.uiTextDescription->Text(), "N/A");

    Engine::SceneObject& locked = Engine::CreateObject("Locked");
    Engine::SceneObject& unlocked = Engine::CreateObject("Unlocked");
    // Both directions are checked, so neither object can pass merely by having started in the
    // expected state.
    frame.lockedObjects = {Engine::RefTo(locked)};
    frame.unlockedObjects = {Engine::RefTo(unlocked)};
    frame.SetIsLocked(true);
    EXPECT_TRUE(locked.ActiveSelf());
    EXPECT_FALSE(unlocked.ActiveSelf());
    frame.SetIsLocked(false);
    EXPECT_FALSE(locked.ActiveSelf());
    EXPECT_TRUE(unlocked.ActiveSelf());
}

// Follows one change of frame from opening the panel to the server's answer. Two things must be
// kept apart throughout: the highlighted entry, which moves at once, and SelectedDataId, the frame
// in use, which moves only when the server accepts.
TEST_F(CosmeticsAndFriendsTest, EditingListsUnlockedFirstHighlightsTheOneInUseAndSendsOnlyTheFinalHighlight)
{
    // Must be set before the list is filled, because the point is how many sends the filling
    // itself causes.
    frameEditing->updateSelectedOnSelect = true;
    OpenFrames({frames[2]->DataId()});
    // "Gold" was registered last but is the one unlocked, so it moves to the front; the two locked
    // frames keep their registration order behind it.
    EXPECT_EQ(ListedFrames(), (std::vector<std::string>{"Gold", "Scrap Ring", "Barbed Wire"}));
    const Engine::Ref<UIPlayerFrame> highlighted = frameEditing->CacheSelectionManager()->SelectedUI();
    ASSERT_TRUE(highlighted);
    EXPECT_EQ(highlighted->Data(), frames[1]) << "the frame in use is highlighted although locked";
    EXPECT_EQ(frameEditing->SelectedDataId(), frames[1]->DataId());
    // Filling the list selected "Gold" on its own; only the final highlight went out.
    EXPECT_EQ(senders->Names("Set"), std::vector<std::string>{"SetFrame"});
    EXPECT_EQ(std::any_cast<RequestSetFrameMessage>(senders->sent[LastIndex("SetFrame")].request).dataId,
              frames[1]->DataId());

    // Each call also checks that the two signs disagree, so the panel can never show both or
    // neither unnoticed.
    const auto inUseSign = [&] {
        EXPECT_NE(frameEditing->selectedSignObjects.front()->ActiveSelf(),
                  frameEditing->notSelectedSignObjects.front()->ActiveSelf());
        return frameEditing->selectedSignObjects.front()->ActiveSelf();
    };
    EXPECT_TRUE(inUseSign());

    // Highlighting another one leaves the id in use until the server answers; a refresh keeps both.
    frameEditing->CacheSelectionManager()->Get(0)->SelectByManager();
    EXPECT_EQ(frameEditing->SelectedDataId(), frames[1]->DataId());
    EXPECT_FALSE(inUseSign());
    frameEditing->UpdateData();
    EXPECT_EQ(frameEditing->SelectedDataId(), frames[1]->DataId());
    EXPECT_EQ(frameEditing->CacheSelectionManager()->SelectedUI()->Data(), frames[2]);

    // A refusal changes nothing. The user handle still has 0 because the fixture set the frame on
    // the character and not on the handle.
    ResponseSetFrameMessage refused;
    refused.message = UITextKeys::UI_ERROR_INVALID_DATA;
    senders->Answer(LastIndex("SetFrame"), refused, Engine::ResponseCode::Error);
    EXPECT_EQ(frameEditing->SelectedDataId(), frames[1]->DataId());
    EXPECT_EQ(GameInstance::UserHandle().frameDataId, 0);

    // Acceptance updates the panel and the user handle together. The highlight was already on
    // "Gold", so the in-use sign comes on without another selection.
    ResponseSetFrameMessage accepted;
    accepted.dataId = frames[2]->DataId();
    senders->Answer(LastIndex("SetFrame"), accepted);
    EXPECT_EQ(frameEditing->SelectedDataId(), frames[2]->DataId());
    EXPECT_TRUE(inUseSign());
    EXPECT_EQ(GameInstance::UserHandle().frameDataId, frames[2]->DataId());
}

TEST_F(CosmeticsAndFriendsTest, WithNothingInUseTheFirstUnlockedIsHighlightedAndNothingUnlockedHighlightsNothing)
{
    // 0 stands for no frame in use. It is set before the panel opens, since the first highlight
    // depends on it.
    me->SetFrameDataId(0);
    OpenFrames({frames[1]->DataId(), frames[2]->DataId()});
    // "Barbed Wire" is the first unlocked frame. "Scrap Ring" is registered earlier but is locked
    // here, so it is passed over.
    EXPECT_EQ(frameEditing->CacheSelectionManager()->SelectedUI()->Data(), frames[1]);
    // The highlight is a mere starting point; it does not make the frame count as in use.
    EXPECT_EQ(frameEditing->SelectedDataId(), 0);
    EXPECT_TRUE(senders->Names("Set").empty()) << "no send without the flag";

    // The panel is hidden again before the second round, so OpenFrames goes through a real opening
    // instead of showing a panel that is already visible.
    ShowPanel("PlayerCosmetics");
    for (const Engine::Ref<UIBase>& panel : Engine::FindObjectsOfType<UIBase>(true))
        if (panel && panel->Owner().Name() == "PlayerCosmetics")
            panel->Hide();
    StepFrame();
    // With nothing in use and nothing unlocked there is no candidate for the highlight, and the
    // list falls back to plain registration order.
    OpenFrames({});
    EXPECT_FALSE(frameEditing->CacheSelectionManager()->SelectedUI());
    EXPECT_EQ(ListedFrames(), (std::vector<std::string>{"Scrap Ring", "Barbed Wire", "Gold"}));
}

TEST_F(CosmeticsAndFriendsTest, FriendListPutsCharactersFirstFiltersInAnyCaseAndKeepsItOnAFailedFetch)
{
    const Engine::Ref<UIFriend> friends = Engine::FindObjectOfType<UIFriend>(true);
    ASSERT_TRUE(friends);
    ShowPanel("Friends");
    ResponseGetFriendsMessage response;
    // The names carry the case test: "an" is found in "ANNA" when case is ignored and in "hannah"
    // as written, but not in "Boris".
    response.friends = {Character("c1", "ANNA"), Character("c2", "Boris")};
    UserHandleData handle;
    // A user handle arrives in its own list. It must end up behind both characters, at index 2,
    // and be marked as a handle.
    handle.id = "u1";
    handle.handleName = "hannah";
    response.userFriends = {handle};
    senders->Answer(LastIndex("GetFriends"), response);
    StepFrame();
    EXPECT_EQ(friends->MemberAmount(), 3);
    const auto entries = friends->MemberSelectionManager()->GetAllUIs();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2]->Data().characterName, "hannah");
    EXPECT_TRUE(entries[2]->Data().isUserHandle);

    friends->inputCharacterName->SetText("an");
    // The refresh is answered with the same three friends, so the drop from 3 to 2 comes from the
    // panel's own filter and not from the data.
    friends->Refresh();
    senders->Answer(LastIndex("GetFriends"), response);
    StepFrame();
    EXPECT_EQ(friends->MemberAmount(), 2) << "ANNA and hannah";

    // Answers the already answered request once more. The response is empty, so a panel that used
    // it in spite of the Timeout code would show 0 friends.
    senders->Answer(LastIndex("GetFriends"), ResponseGetFriendsMessage{}, Engine::ResponseCode::Timeout);
    StepFrame();
    EXPECT_EQ(friends->MemberAmount(), 2) << "a failed fetch keeps the list";

    // Removing from an entry refreshes once, however often the entry was reused.
    const std::size_t before = senders->Names("GetFriends").size();
    // The entry has been filled twice by now. If each filling added another listener, this one
    // event would send two or more requests.
    friends->MemberSelectionManager()->Get(0)->onFriendRemoved.Invoke();
    EXPECT_EQ(senders->Names("GetFriends").size(), before + 1);
}

TEST_F(CosmeticsAndFriendsTest, BadgeCountsAndSearchesRepeatAfterAFriendRequest)
{
    const Engine::Ref<UIFriendRequestNotification> badge = Engine::FindObjectOfType<UIFriendRequestNotification>(true);
    ASSERT_TRUE(badge);
    ASSERT_FALSE(badge->notificationCountTexts.empty());
    const Engine::Ref<TextWrapper> label = badge->notificationCountTexts.front();
    // Small counts are exact, larger ones are cut down to their tens, and the text is capped: 98
    // reads "90+" and 1000 reads "99+".
    for (const auto& [count, text] :
         std::vector<std::pair<int, std::string>>{{7, "7"}, {10, "10+"}, {98, "90+"}, {1000, "99+"}}) {
        badge->SetNotificationCount(count);
        EXPECT_EQ(label->Text(), text);
        EXPECT_TRUE(label->Owner().ActiveSelf());
    }
    // Zero hides the object that carries the label instead of showing a number.
    badge->SetNotificationCount(0);
    EXPECT_FALSE(label->Owner().ActiveSelf());

    const Engine::Ref<UIFindCharacters> find = Engine::FindObjectOfType<UIFindCharacters>(true);
    ASSERT_TRUE(find);
    // Nothing was typed or clicked: showing the panel is enough to send the first search.
    ShowPanel("Friends");
    EXPECT_EQ(std::any_cast<RequestFindCharactersMessage>(senders->sent[LastIndex("FindCharacters")].request).limit,
              50);
    ResponseSocialCharacterListMessage found;
    found.characters = {Character("c9", "Vera")};
    senders->Answer(LastIndex("FindCharacters"), found);
    StepFrame();
    const std::size_t before = senders->Names("FindCharacters").size();
    // Raised by hand in place of a completed friend request. The panel must repeat its search
    // exactly once.
    find->MemberSelectionManager()->Get(0)->onFriendRequested.Invoke();
    EXPECT_EQ(senders->Names("FindCharacters").size(), before + 1);
}

TEST_F(CosmeticsAndFriendsTest, TheFriendsButtonShowsOnlyThroughAMapServer)
{
    Engine::SceneObject& button = Engine::CreateObject("FriendsButton");
    Engine::SceneObject& row = Engine::CreateObject("Row");
    // Kept inactive while the component is added, so the objects it controls are assigned before
    // it first becomes active.
    row.SetActive(false);
    UIShowWhenOnline& gate = row.AddComponent<UIShowWhenOnline>();
    gate.objects = {Engine::RefTo(button)};
    row.SetActive(true);
    StepFrame();
    EXPECT_FALSE(button.ActiveSelf()) << "no map server: a LAN or offline game";

    Engine::SceneObject& network = Engine::CreateObject("Map");
    const Engine::Ref<MMO::MapNetworkManager> map = Engine::RefTo(network.AddComponent<MMO::MapNetworkManager>());
    // What counts is a MapNetworkManager as the network singleton. The gate is refreshed by hand
    // after each swap, so the test does not depend on it noticing the change by itself.
    BaseGameNetworkManager::SetSingleton(map);
    gate.Refresh();
    EXPECT_TRUE(button.ActiveSelf());
    // Checks the way back to hidden and also leaves no singleton behind for later tests.
    BaseGameNetworkManager::SetSingleton({});
    gate.Refresh();
    EXPECT_FALSE(button.ActiveSelf());
}

TEST_F(CosmeticsAndFriendsTest, TheGuildListSurvivesUnreadableOptionsAndKeepsTheSelectedGuild)
{
    const Engine::Ref<UIGuildList> list = Engine::FindObjectOfType<UIGuildList>(true);
    ASSERT_TRUE(list);
    // Showing the list sends the first search on its own, with an empty name and a limit of 50.
    list->Show();
    StepFrame();
    const auto asked = std::any_cast<RequestFindGuildsMessage>(senders->sent[LastIndex("FindGuilds")].request);
    EXPECT_EQ(asked.guildName, "");
    EXPECT_EQ(asked.limit, 50);
    EXPECT_EQ(asked.fieldOptions, GuildListFieldOptions::All);

    // The member counts are the same for each guild, 3 of 50, and are expected as "Member: 3/50"
    // in the row.
    const auto guild = [](std::int32_t id, const std::string& name, const std::string& options) {
        GuildListEntry entry;
        entry.Id = id;
        entry.GuildName = name;
        entry.Options = options;
        entry.CurrentMembers = 3;
        entry.MaxMembers = 50;
        return entry;
    };
    ResponseFindGuildsMessage found;
    // Three kinds of options: text that does not parse, a valid icon id, and none at all. The
    // first and third must fall back to the crowbar; radio is registered second, so seeing it
    // proves that the options were read.
    found.guilds = {guild(1, "Broken", "{not json"),
                    guild(2, "Radio", "{\"iconDataId\": " + std::to_string(radio->DataId()) + "}"),
                    guild(3, "Plain", "")};
    senders->Answer(LastIndex("FindGuilds"), found);
    StepFrame();
    const auto entries = list->CacheSelectionManager()->GetAllUIs();
    ASSERT_EQ(entries.size(), 3u) << "one unreadable options text loses no guild";
    EXPECT_EQ(entries[0]->uiGuildIcon->ShownIcon(), crowbar);
    EXPECT_EQ(entries[1]->uiGuildIcon->ShownIcon(), radio);
    EXPECT_EQ(entries[2]->uiGuildIcon->ShownIcon(), crowbar);
    EXPECT_EQ(entries[1]->textMemberAmount->Text(), "Member: 3/50");

    // The same response then fills the list again. The selection has to be found by guild id, as
    // guild 2 is expected to be selected afterwards.
    entries[1]->SelectByManager();
    list->OnClickFind();
    senders->Answer(LastIndex("FindGuilds"), found);
    StepFrame();
    ASSERT_TRUE(list->CacheSelectionManager()->SelectedUI());
    EXPECT_EQ(list->CacheSelectionManager()->SelectedUI()->Data().Id, 2) << "the same guild is selected again";

    list->OnClickFind();
    senders->Answer(LastIndex("FindGuilds"), ResponseFindGuildsMessage{}, Engine::ResponseCode::Timeout);
    EXPECT_EQ(list->CacheSelectionManager()->Count(), 3) << "a failed search keeps the list";
    // The same empty response as before, but now with success: this time the list is emptied, the
    // selection goes and the empty sign appears. Only the response code differs between the two
    // cases.
    list->OnClickFind();
    senders->Answer(LastIndex("FindGuilds"), ResponseFindGuildsMessage{});
    StepFrame();
    EXPECT_FALSE(list->CacheSelectionManager()->SelectedUI());
    EXPECT_TRUE(list->listEmptyObject->ActiveSelf());
}

TEST_F(CosmeticsAndFriendsTest, AJoinRequestIsConfirmedFirstAndAnsweredRequestsReloadWithTheirBadges)
{
    // The join request asks first; No sends nothing, Yes sends, and only a success raises the entry's event.
    const Engine::Ref<UIGuildList> list = Engine::FindObjectOfType<UIGuildList>(true);
    ASSERT_TRUE(list);
    list->Show();
    StepFrame();
    ResponseFindGuildsMessage found;
    found.guilds.resize(1);
    found.guilds[0].Id = 7;
    found.guilds[0].GuildName = "Radio";
    senders->Answer(LastIndex("FindGuilds"), found);
    const Engine::Ref<UIGuildListEntry> entry = list->CacheSelectionManager()->Get(0);
    ASSERT_TRUE(entry);
    int requested = 0;
    entry->onGuildRequested.AddListener(entry->Owner(), [&requested] { ++requested; });
    const Engine::Ref<UIMessageDialog> dialog = UISceneGlobal::Singleton()->uiMessageDialog;
    entry->OnClickSendGuildRequest();
    EXPECT_EQ(dialog->Title(), "Guild Application");
    EXPECT_EQ(dialog->Description(), "You want to request to join guild Radio?");
    dialog->OnClickNo();
    EXPECT_TRUE(senders->Names("SendGuildRequest").empty());
    // Error comes first, so a total of 1 at the end shows that the failed round raised nothing.
    // Each round sends a new request, and LastIndex picks the newest.
    for (const Engine::ResponseCode code : {Engine::ResponseCode::Error, Engine::ResponseCode::Success}) {
        entry->OnClickSendGuildRequest();
        dialog->OnClickYes();
        EXPECT_EQ(
            std::any_cast<RequestSendGuildRequestMessage>(senders->sent[LastIndex("SendGuildRequest")].request).guildId,
            7);
        senders->Answer(LastIndex("SendGuildRequest"), ResponseSendGuildRequestMessage{}, code);
        // An answer may leave a message on the one global dialog. It is closed so that the next
        // round's question starts from a closed dialog.
        if (dialog->IsVisible())
            dialog->OnClickOkay();
    }
    EXPECT_EQ(requested, 1) << "only the answered success";

    // Answering a request reloads the list and every shown badge.
    Engine::SceneObject& badgeObject = Engine::CreateObject("Badge");
    UIGuildRequestNotification& badge = badgeObject.AddComponent<UIGuildRequestNotification>();
    Engine::SceneObject& countObject = Engine::CreateObject("BadgeCount");
    // The badge is built by hand and gets its label here; the frame stepped next lets it send its
    // count request.
    badge.notificationCountTexts = {Engine::RefTo(countObject.AddComponent<TextWrapper>())};
    StepFrame();
    ResponseGuildRequestNotificationMessage pending;
    pending.notificationCount = 12;
    senders->Answer(LastIndex("GuildRequestNotification"), pending);
    EXPECT_EQ(badge.notificationCountTexts[0]->Text(), "10+");
    const Engine::Ref<UIGuildRequest> requests = Engine::FindObjectOfType<UIGuildRequest>(true);
    ASSERT_TRUE(requests);
    requests->Show();
    StepFrame();
    ResponseGetGuildRequestsMessage asked;
    asked.guildRequests = {Character("r1", "Rook"), Character("r2", "Wren")};
    senders->Answer(LastIndex("GetGuildRequests"), asked);
    ASSERT_EQ(requests->MemberSelectionManager()->Count(), 2);
    EXPECT_FALSE(requests->memberListEmptyObject->ActiveSelf());
    // Both counts are taken just before accepting, so the checks below measure what that single
    // action adds.
    const std::size_t loads = senders->Names("GetGuildRequests").size();
    const std::size_t badges = senders->Names("GuildRequestNotification").size();
    // Uses the second row on purpose: the id "r2" in the request shows that the row sends its own
    // applicant and not the first one.
    requests->MemberSelectionManager()->Get(1)->OnClickAcceptGuildRequest();
    EXPECT_EQ(std::any_cast<RequestAcceptGuildRequestMessage>(senders->sent[LastIndex("AcceptGuildRequest")].request)
                  .requesterId,
              "r2");
    senders->Answer(LastIndex("AcceptGuildRequest"), ResponseAcceptGuildRequestMessage{});
    EXPECT_EQ(senders->Names("GetGuildRequests").size(), loads + 1);
    EXPECT_EQ(senders->Names("GuildRequestNotification").size(), badges + 1);
    // The server's new list no longer has Wren. The row count follows this answer.
    asked.guildRequests = {Character("r1", "Rook")};
    senders->Answer(LastIndex("GetGuildRequests"), asked);
    EXPECT_EQ(requests->MemberSelectionManager()->Count(), 1);
}

TEST_F(CosmeticsAndFriendsTest, AGuildInvitationTimesOutWithoutClosingAndADeclineHidesAtOnce)
{
    const Engine::Ref<UIGuildInvitation> popup = Engine::FindObjectOfType<UIGuildInvitation>(true);
    ASSERT_TRUE(popup);
    GuildInvitationData invitation;
    invitation.InviterId = "b";
    invitation.InviterName = "Bob";
    invitation.InviterLevel = 1234;
    invitation.GuildId = 7;
    invitation.GuildName = "Radio";
    invitation.GuildLevel = 3;
    popup->SetData(invitation);
    popup->Show();
    StepFrame();
    EXPECT_EQ(popup->uiTextName->Text(), "Bob");
    EXPECT_TRUE(popup->notTimeoutSigns.front()->ActiveSelf());
    EXPECT_FALSE(popup->timeoutSigns.front()->ActiveSelf());
    // A single step of 11 seconds passes the ten-second default. The popup switches its signs but
    // stays open.
    StepFrame(11.0);
    EXPECT_TRUE(popup->timeoutSigns.front()->ActiveSelf()) << "past the default ten seconds";
    EXPECT_TRUE(popup->IsVisible());

    // Accepting still sends a request after the time has run out; the panel leaves the decision to
    // the answer.
    popup->OnClickAccept();
    senders->Answer(LastIndex("AcceptGuildInvitation"), ResponseAcceptGuildInvitationMessage{},
                    Engine::ResponseCode::Error);
    const Engine::Ref<UIMessageDialog> dialog = UISceneGlobal::Singleton()->uiMessageDialog;
    dialog->OnClickOkay();
    EXPECT_TRUE(popup->IsVisible()) << "a failed accept keeps the invitation";
    popup->OnClickDecline();
    EXPECT_FALSE(popup->IsVisible()) << "hidden before the answer";
    const auto declined =
        std::any_cast<RequestDeclineGuildInvitationMessage>(senders->sent[LastIndex("DeclineGuildInvitation")].request);
    EXPECT_EQ(declined.guildId, 7);
    EXPECT_EQ(declined.inviterId, "b");
    // The popup is already hidden when this answer arrives, so its callback has to work on a
    // hidden panel and still open the message dialog.
    senders->Answer(LastIndex("DeclineGuildInvitation"), ResponseDeclineGuildInvitationMessage{},
                    Engine::ResponseCode::Timeout);
    EXPECT_TRUE(dialog->IsVisible()) << "a failed decline still says so";
}

}  // namespace Korvane::social_test
