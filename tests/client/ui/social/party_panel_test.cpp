/*
 * Tests the party panel and the dialogs around it: creating a party, its settings, handing over
 * the lead and an incoming invitation. The party and the playing character are kept in
 * GameInstance, so a test changes those shared objects and then either calls Notify() or runs a
 * frame. Commands that need a confirmation go through the global message dialog first; requests
 * end up in the recording sender and are answered by index. The sender changes no party data
 * itself, so a test that wants a new leader or no party sets that by hand.
 */
#include "client/ui/framework/dialog_fixture.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "client/ui/social/ui_party.h"
#include "client/ui/social/ui_party_create.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/toggle.h"
#include "game/character/player_character_data.h"
#include "game/instance/game_instance.h"
#include "game/network/client_response_actions.h"
#include "game/rules/party_data.h"
#include "social_fakes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Korvane::social_test {

namespace party_panel_test {

// The level is the same for everyone, so the order of the rows cannot come from it.
SocialCharacterData Member(const std::string& id, const std::string& name)
{
    SocialCharacterData member;
    member.id = id;
    member.characterName = name;
    member.level = 4;
    return member;
}

/// The party panel as the HUD places it, with the global dialogs, a party sender the test answers, an online list
/// where only Bob is online, and a playing character "me" who leads party 5 of me, Cid and Bob (in that order).
class PartyPanelTest : public ScreenTest::DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        LoadScreen(R"([{"template": "ui/dialogs/global_dialogs.json"}, {"template": "ui/social/party_panel.json"}])",
                   {1280, 720});
        panel = Engine::FindObjectOfType<UIParty>(true);
        ASSERT_TRUE(panel);
        party = Engine::RefTo(Engine::CreateObject("Senders").AddComponent<RecordingPartySender>());
        GameInstance::SetClientPartyHandlers(party);
        online = Engine::RefTo(Engine::CreateObject("Online").AddComponent<FakeOnlinePlayers>());
        // Me and Cid have no entry and therefore count as offline. The first place of Me in the
        // list thus comes from leading the party, not from being online.
        online->offlineSeconds = {{"b", 0}};
        GameInstance::SetClientOnlinePlayerHandlers(online);
        me = std::make_shared<PlayerCharacterData>();
        me->SetId("me");
        me->SetCharacterName("Me");
        // The id matches the party built below. Tests later set it to 0 to take the character out
        // of the party.
        me->SetPartyId(5);
        GameInstance::SetPlayingCharacter(me);
        // Exp sharing is on and item sharing is off, two different values, so that mixed-up flags
        // would show. Cid joins before Bob although only Bob is online, so the joining order
        // differs from the expected order of the rows.
        auto joined = std::make_shared<PartyData>(5, true, false, Member("me", "Me"));
        joined->AddMember(Member("c", "Cid"));
        joined->AddMember(Member("b", "Bob"));
        GameInstance::SetJoinedParty(joined);
        panel->Show();
        StepFrame();
    }
    // GameInstance is given the character and the party as shared pointers, so they are cleared
    // along with the handlers; otherwise they could live on into the next test.
    void TearDown() override
    {
        GameInstance::SetJoinedParty({});
        GameInstance::SetPlayingCharacter({});
        GameInstance::SetClientPartyHandlers({});
        GameInstance::SetClientOnlinePlayerHandlers({});
        DialogFixture::TearDown();
    }

    // Announces the party as it stands in GameInstance at that moment, so changes to it must be
    // made before the call. The frame afterwards lets the panel catch up.
    void Notify()
    {
        ClientPartyActions::NotifyPartyUpdated(UpdatePartyMessage::UpdateType::Member, GameInstance::JoinedParty());
        StepFrame();
    }
    // The index stands in front of the name, as in "1 Bob", so a test checks both the order of the
    // entries and the number that each one holds.
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (const Engine::Ref<UISocialCharacter>& entry : panel->MemberSelectionManager()->GetAllUIs())
            if (entry && entry->Owner().ActiveInHierarchy())
                rows.push_back(std::to_string(entry->index) + " " + entry->uiTextName->Text());
        return rows;
    }
    // Hidden entries are searched too. An id that no entry holds gives an empty reference, so
    // callers use members they have listed.
    Engine::Ref<UISocialCharacter> Entry(const std::string& id)
    {
        for (const Engine::Ref<UISocialCharacter>& entry : panel->MemberSelectionManager()->GetAllUIs())
            if (entry && entry->Data().id == id)
                return entry;
        return {};
    }
    Engine::Ref<UIMessageDialog> Dialog() { return UISceneGlobal::Singleton()->uiMessageDialog; }

    Engine::Ref<UIParty> panel;
    Engine::Ref<RecordingPartySender> party;
    Engine::Ref<FakeOnlinePlayers> online;
    std::shared_ptr<PlayerCharacterData> me;
};

TEST_F(PartyPanelTest, ListsTheLeaderThenOnlineThenOfflineAndMirrorsTheFlagsReadOnly)
{
    EXPECT_EQ(Rows(), (std::vector<std::string>{"0 Me", "1 Bob", "2 Cid"}));
    EXPECT_TRUE(Entry("me")->memberIsLeaderObjects.front()->ActiveSelf());
    EXPECT_FALSE(Entry("b")->memberIsLeaderObjects.front()->ActiveSelf());
    EXPECT_TRUE(panel->toggleShareExp->IsOn());
    EXPECT_FALSE(panel->toggleShareItem->IsOn());
    EXPECT_FALSE(panel->toggleShareExp->Interactable()) << "the panel only shows the flags";

    // Both flags flip at once, so each toggle has to follow its own flag and neither can pass by
    // keeping its old state.
    GameInstance::JoinedParty()->Setting(false, true);
    Notify();
    EXPECT_FALSE(panel->toggleShareExp->IsOn());
    EXPECT_TRUE(panel->toggleShareItem->IsOn());

    // Leaving: the playing character's party id drops, the entries hide and both flags read off.
    me->SetPartyId(0);
    // No notification is sent here; a frame is enough for the panel to see that the party is gone.
    // Item sharing was on just before, so its toggle really has to be switched off.
    GameInstance::SetJoinedParty({});
    StepFrame();
    EXPECT_EQ(Rows(), std::vector<std::string>{});
    EXPECT_FALSE(panel->toggleShareExp->IsOn());
    EXPECT_FALSE(panel->toggleShareItem->IsOn());
}

TEST_F(PartyPanelTest, ARebuildKeepsTheSelectedMemberByIdAndDropsOneWhoLeft)
{
    Entry("c")->SelectByManager();
    ASSERT_TRUE(panel->uiMemberDialog->IsVisible());
    // Cid turns from offline to online before the rebuild, which changes what the rows are sorted
    // by. The selection must therefore follow the id and not the row it had.
    online->offlineSeconds = {{"b", 0}, {"c", 0}};
    Notify();
    ASSERT_TRUE(panel->MemberSelectionManager()->SelectedUI());
    EXPECT_EQ(panel->MemberSelectionManager()->SelectedUI()->Data().id, "c");
    EXPECT_TRUE(panel->uiMemberDialog->IsVisible());

    GameInstance::JoinedParty()->RemoveMember("c");
    Notify();
    EXPECT_FALSE(panel->MemberSelectionManager()->SelectedUI());
    EXPECT_FALSE(panel->uiMemberDialog->IsVisible()) << "the member the detail showed has left";
    EXPECT_EQ(Rows(), (std::vector<std::string>{"0 Me", "1 Bob"}));
}

// The indexes given to Answer() count all requests in this test: the hand-over takes 0 and stays
// unanswered, the two attempts at the settings take 1 and 2, leaving takes 3 and creating takes 4.
TEST_F(PartyPanelTest, OnlyTheLeaderHandsOverOrOpensSettingsAndEveryCommandAsksOrWaitsForTheServer)
{
    // Hand-over names the member selected when asked, and sends only after Yes.
    Entry("b")->SelectByManager();
    panel->OnClickChangeLeader();
    ASSERT_TRUE(Dialog()->IsVisible());
    EXPECT_EQ(Dialog()->Description(), "You sure you want to promote Bob to party leader?");
    EXPECT_TRUE(party->sent.empty());
    Dialog()->OnClickYes();
    // The sender records a member id only for invitations and kicks, so nothing follows the colon
    // here. Which member was meant is checked through the dialog text above.
    EXPECT_EQ(party->sent, std::vector<std::string>{"ChangePartyLeader:"});

    // The settings dialog opens with the party's flags; a failure keeps it open, a success closes it.
    panel->OnClickSettingParty();
    ASSERT_TRUE(panel->uiPartySetting->IsVisible());
    EXPECT_TRUE(panel->uiPartySetting->toggleShareExp->IsOn());
    EXPECT_FALSE(panel->uiPartySetting->toggleShareItem->IsOn());
    panel->uiPartySetting->OnClickSetting();
    party->Answer(1, Engine::ResponseCode::Error, UITextKeys::UI_ERROR_NOT_PARTY_LEADER);
    EXPECT_TRUE(panel->uiPartySetting->IsVisible());
    // The error message is dismissed here; left open, it would break the later check that no
    // dialog is visible.
    Dialog()->OnClickOkay();
    panel->uiPartySetting->OnClickSetting();
    party->Answer(2, Engine::ResponseCode::Success);
    EXPECT_FALSE(panel->uiPartySetting->IsVisible());

    // Someone else leads now: neither command does anything; leaving still asks first.
    GameInstance::JoinedParty()->SetLeader("b");
    Notify();
    // The number of requests is kept, so that a command sending one without asking would be
    // noticed as well.
    const std::size_t sent = party->sent.size();
    panel->OnClickChangeLeader();
    panel->OnClickSettingParty();
    EXPECT_FALSE(Dialog()->IsVisible());
    EXPECT_FALSE(panel->uiPartySetting->IsVisible());
    panel->OnClickLeaveParty();
    EXPECT_EQ(party->sent.size(), sent);
    Dialog()->OnClickYes();
    EXPECT_EQ(party->sent.back(), "LeaveParty:");

    // Making a party works only outside one, with both flags off at first.
    panel->OnClickCreateParty();
    EXPECT_FALSE(panel->uiPartyCreate->IsVisible());
    // The leave request is still unanswered and the id is still 5, so the click above opened
    // nothing. Dropping the id to 0 is enough for the dialog to open, even though party 5 is still
    // set as the joined party.
    me->SetPartyId(0);
    StepFrame();
    panel->OnClickCreateParty();
    ASSERT_TRUE(panel->uiPartyCreate->IsVisible());
    EXPECT_FALSE(panel->uiPartyCreate->toggleShareExp->IsOn());
    panel->uiPartyCreate->OnClickCreate();
    EXPECT_EQ(party->sent.back(), "CreateParty:");
    party->Answer(party->answers.size() - 1, Engine::ResponseCode::Success);
    EXPECT_FALSE(panel->uiPartyCreate->IsVisible());
}

TEST_F(PartyPanelTest, AnInvitationCountsDownWithoutClosingAndADeclineHidesAtOnce)
{
    LoadScreen(R"([{"template": "ui/social/party_invitation.json"}])", {1280, 720});
    const Engine::Ref<UIPartyInvitation> popup = Engine::FindObjectOfType<UIPartyInvitation>(true);
    ASSERT_TRUE(popup);
    PartyInvitationData invitation;
    invitation.InviterId = "b";
    invitation.InviterName = "Bob";
    // Four digits bring out the thousands separator: 1234 is shown as "1,234".
    invitation.InviterLevel = 1234;
    invitation.PartyId = 9;
    popup->SetData(invitation);
    popup->Show();
    StepFrame();
    EXPECT_EQ(popup->uiTextName->Text(), "Bob");
    EXPECT_EQ(popup->uiTextLevel->Text(), "Lv: 1,234");
    EXPECT_TRUE(popup->notTimeoutSigns.front()->ActiveSelf());
    EXPECT_FALSE(popup->timeoutSigns.front()->ActiveSelf());
    // Five seconds and then six more make eleven, which passes the limit of ten. After the first
    // step the signs must still be unchanged.
    StepFrame(5.0);
    EXPECT_FALSE(popup->timeoutSigns.front()->ActiveSelf());
    StepFrame(6.0);
    EXPECT_TRUE(popup->timeoutSigns.front()->ActiveSelf()) << "past the default ten seconds";
    EXPECT_TRUE(popup->IsVisible()) << "running out only swaps the signs";

    // The popup closes before an answer has come, so a failure that arrives later can no longer be
    // shown there and has to appear in the global message dialog.
    popup->OnClickDecline();
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_EQ(party->sent.back(), "DeclinePartyInvitation:");
    party->Answer(party->answers.size() - 1, Engine::ResponseCode::Timeout);
    EXPECT_TRUE(Dialog()->IsVisible()) << "a failed decline still says so";
}

}  // namespace party_panel_test

}  // namespace Korvane::social_test
