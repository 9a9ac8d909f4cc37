/*
 * Tests the list of online players and the group base class under it by feeding in member records
 * and reading back texts, active objects and recorded requests. Show() pushes records into the
 * panel and runs one frame, after which Rows(), CountText() and Entry() read what the panel made
 * of them. Party requests go to a recording sender and stay open until a test answers them by
 * index, while online states come from a map of seconds that the tests fill before showing the
 * members. A small group class covers ids and limits that change, where the panel itself reports a
 * fixed id and no limit.
 */
#include "client/ui/framework/dialog_fixture.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "client/ui/social/ui_online_characters.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "game/instance/game_instance.h"
#include "social_fakes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Korvane::social_test {

namespace online_characters_test {

// Health is 40 out of 80 in each record, so tests tell members apart by id, name and level alone.
SocialCharacterData Member(const std::string& id, const std::string& name, int level = 5)
{
    SocialCharacterData member;
    member.id = id;
    member.characterName = name;
    member.level = level;
    member.currentHp = 40;
    member.maxHp = 80;
    return member;
}

/// A group panel whose id and member limit the test sets; it lists what it is given.
class TestGroup : public UISocialGroup<UISocialCharacter> {
public:
    // Zero stands for being in no group: the in-group objects go off and the entries hide on the
    // next frame. The 7 used below counts as a group.
    int socialId = 0;
    // Zero means no limit, so three members read "Member: 3"; with 20 they read "Member: 3/20".
    int limit = 0;

    int GetSocialId() override { return socialId; }
    int GetMaxMemberAmount() override { return limit; }
    bool IsLeader(const std::string&) override { return false; }
    bool CanKick(const std::string&) override { return false; }
    bool OwningCharacterIsLeader() override { return false; }
    bool OwningCharacterCanKick() override { return false; }

    // The amount is taken from the size of the list by hand, before the entries are made. An entry
    // is tied to this group, then gets its data and is shown last, so it is never shown here
    // without either of them.
    void List(const std::vector<SocialCharacterData>& members)
    {
        memberAmount = static_cast<int>(members.size());
        MemberList()->Generate(
            members, [&](int, const SocialCharacterData& member, const Engine::Ref<Engine::SceneObject>& entryObject) {
                const Engine::Ref<UISocialCharacter> entry = entryObject->GetComponent<UISocialCharacter>();
                entry->uiSocialGroup = Engine::RefTo<UISocialGroup<>>(*this);
                entry->SetData(member);
                entry->Show();
            });
    }
};

}  // namespace online_characters_test

}  // namespace Korvane::social_test

// The namespaces are closed around this line so that it expands at global scope, which is why both
// class names are written in full.
DESCRIBE_UI_SOCIAL_GROUP(Korvane::social_test::online_characters_test::TestGroup, Korvane::UISocialCharacter);

namespace Korvane::social_test {

namespace online_characters_test {

/// The players-online panel as content lays it out, with the global dialogs, a party sender that the test answers
/// and an online service that the test fills.
class OnlineCharactersTest : public ScreenTest::DialogFixture {
protected:
    // Both fakes are registered before the panel is shown, so its first frame already finds them.
    // A failed ASSERT_TRUE leaves SetUp() early; googletest then skips the test body but still
    // runs TearDown(), which has to work with handlers that were never set.
    void SetUp() override
    {
        DialogFixture::SetUp();
        LoadScreen(
            R"([{"template": "ui/dialogs/global_dialogs.json"}, {"template": "ui/social/online_characters.json"}])",
            {1280, 720});
        panel = Engine::FindObjectOfType<UIOnlineCharacters>(true);
        ASSERT_TRUE(panel);
        party = Engine::RefTo(Engine::CreateObject("Senders").AddComponent<RecordingPartySender>());
        GameInstance::SetClientPartyHandlers(party);
        online = Engine::RefTo(Engine::CreateObject("Online").AddComponent<FakeOnlinePlayers>());
        GameInstance::SetClientOnlinePlayerHandlers(online);
        panel->Show();
        StepFrame();
    }
    // The handlers are registered with GameInstance and not with the fixture, so they are taken
    // back here before the base class cleans up. Otherwise the next test could reach the fakes of
    // this one.
    void TearDown() override
    {
        GameInstance::SetClientPartyHandlers({});
        GameInstance::SetClientOnlinePlayerHandlers({});
        DialogFixture::TearDown();
    }

    // The records replace the earlier list. The frame afterwards lets per-frame updates, such as
    // the count label, run before a test reads anything.
    void Show(const std::vector<SocialCharacterData>& members)
    {
        panel->UpdateCharactersUIs(members);
        StepFrame();
    }
    // Only entries active in the scene count as rows, because a hidden entry object can remain
    // after its member has gone. A row joins two labels: "Ann" and "Lv: 3" give "Ann Lv: 3".
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (const Engine::Ref<UISocialCharacter>& entry : panel->MemberSelectionManager()->GetAllUIs())
            if (entry && entry->Owner().ActiveInHierarchy())
                rows.push_back(entry->uiTextName->Text() + " " + entry->uiTextLevel->Text());
        return rows;
    }
    // Unlike Rows(), this also finds a hidden entry whose data still carries the id. With no match
    // it returns an empty reference, so a test that chains a call onto the result must have listed
    // that member first.
    Engine::Ref<UISocialCharacter> Entry(const std::string& id)
    {
        for (const Engine::Ref<UISocialCharacter>& entry : panel->MemberSelectionManager()->GetAllUIs())
            if (entry && entry->Data().id == id)
                return entry;
        return {};
    }
    std::string CountText() { return Engine::FindObjectOfType<UIOnlineCharacters>(true)->textMemberAmount->Text(); }
    Engine::Ref<UIMessageDialog> Dialog() { return UISceneGlobal::Singleton()->uiMessageDialog; }

    Engine::Ref<UIOnlineCharacters> panel;
    Engine::Ref<RecordingPartySender> party;
    Engine::Ref<FakeOnlinePlayers> online;
};

TEST_F(OnlineCharactersTest, TheListIsAGroupWithoutLimitOrLeaderAndCountsItsMembers)
{
    EXPECT_EQ(panel->GetSocialId(), 1);
    EXPECT_EQ(panel->GetMaxMemberAmount(), 0);
    EXPECT_FALSE(panel->IsLeader("a"));
    EXPECT_FALSE(panel->CanKick("a"));
    EXPECT_FALSE(panel->OwningCharacterIsLeader());
    EXPECT_FALSE(panel->OwningCharacterCanKick());

    // With a limit of 0 the count has no slash part, so two members read "Member: 2". The empty
    // list that follows checks that the label and the empty sign also follow the way down to zero.
    Show({Member("a", "Ann", 3), Member("b", "", 12)});
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Ann Lv: 3", "Unknow Lv: 12"})) << "a nameless member reads unknown";
    EXPECT_EQ(CountText(), "Member: 2");
    EXPECT_FALSE(panel->memberListEmptyObject->ActiveSelf());

    Show({});
    EXPECT_EQ(Rows(), std::vector<std::string>{});
    EXPECT_EQ(CountText(), "Member: 0");
    EXPECT_TRUE(panel->memberListEmptyObject->ActiveSelf());
}

TEST_F(OnlineCharactersTest, AGroupShowsItsLimitAndLeavingItHidesTheMembersButKeepsTheCounts)
{
    // A group of its own, on the online panel's entry template and count label.
    panel->Hide();
    Engine::SceneObject& object = Engine::CreateObject("Group", *panel->Owner().GetTransform().Parent());
    // The object is inactive while its fields are filled and is switched on only afterwards, so
    // the group runs no frame with its prefab, container or label unset.
    object.SetActive(false);
    TestGroup& group = object.AddComponent<TestGroup>();
    group.uiMemberPrefab = panel->uiMemberPrefab;
    group.uiMemberContainer = Engine::RefTo(Engine::CreateObject("Members", object.GetTransform()).GetTransform());
    group.textMemberAmount = panel->textMemberAmount;
    Engine::SceneObject& inGroup = Engine::CreateObject("InGroup", object.GetTransform());
    Engine::SceneObject& notInGroup = Engine::CreateObject("NotInGroup", object.GetTransform());
    group.owningCharacterIsInGroupObjects = {Engine::RefTo(inGroup)};
    group.owningCharacterIsNotInGroupObjects = {Engine::RefTo(notInGroup)};
    object.SetActive(true);
    // socialId is still 0 at this point, so the first frame has to put the group into its
    // not-in-a-group state.
    StepFrame();
    EXPECT_FALSE(inGroup.ActiveSelf());
    EXPECT_TRUE(notInGroup.ActiveSelf());

    group.socialId = 7;
    group.limit = 20;
    group.List({Member("a", "Ann"), Member("b", "Bob"), Member("c", "Cid")});
    StepFrame();
    EXPECT_EQ(group.textMemberAmount->Text(), "Member: 3/20");
    EXPECT_TRUE(inGroup.ActiveSelf());
    EXPECT_FALSE(notInGroup.ActiveSelf());
    // Only the limit changes and List() is not called again, which shows that the label is rebuilt
    // by the frame and not just when the list is.
    group.limit = 0;
    StepFrame();
    EXPECT_EQ(group.textMemberAmount->Text(), "Member: 3") << "no limit";

    // The limit returns to 20 in the same step as the id drops to 0. A label that was still being
    // refreshed would now read "Member: 3/20"; it keeps the "Member: 3" of the frame before.
    group.limit = 20;
    group.socialId = 0;
    StepFrame();
    EXPECT_FALSE(inGroup.ActiveSelf());
    EXPECT_TRUE(notInGroup.ActiveSelf());
    // The entries are hidden and not destroyed, so three children remain. Checking the number
    // first keeps the loop from passing on an empty container.
    ASSERT_EQ(group.uiMemberContainer->ChildCount(), 3u);
    for (std::size_t i = 0; i < group.uiMemberContainer->ChildCount(); ++i)
        EXPECT_FALSE(group.uiMemberContainer->GetChild(i).Owner().ActiveSelf()) << "entry " << i;
    EXPECT_EQ(group.textMemberAmount->Text(), "Member: 3") << "the texts keep the last group's values";
}

TEST_F(OnlineCharactersTest, ARebuildKeepsAStillOnlineSelectionAndClosesTheDialogOtherwise)
{
    Show({Member("a", "Ann"), Member("b", "Bob")});
    Entry("b")->SelectByManager();
    const Engine::Ref<UISocialCharacter>& dialog = panel->uiMemberDialog;
    ASSERT_TRUE(dialog->IsVisible());
    EXPECT_EQ(dialog->uiTextName->Text(), "Bob");

    // Bob comes back with level 6 in place of 5. The selection has to be found again by id, and
    // the dialog has to be filled again from the new record, or it would still read "Lv: 5".
    Show({Member("c", "Cid"), Member("b", "Bob", 6)});
    ASSERT_TRUE(panel->MemberSelectionManager()->SelectedUI());
    EXPECT_EQ(panel->MemberSelectionManager()->SelectedUI()->Data().id, "b");
    EXPECT_TRUE(dialog->IsVisible());
    EXPECT_EQ(dialog->uiTextLevel->Text(), "Lv: 6") << "the dialog shows the new record";

    Show({Member("c", "Cid")});
    EXPECT_FALSE(panel->MemberSelectionManager()->SelectedUI());
    EXPECT_FALSE(dialog->IsVisible()) << "the selected player went offline";

    // Hiding the panel closes the dialog too.
    Entry("c")->SelectByManager();
    ASSERT_TRUE(dialog->IsVisible());
    panel->Hide();
    EXPECT_FALSE(dialog->IsVisible());
    EXPECT_FALSE(panel->MemberSelectionManager()->SelectedUI());
}

// Answers are addressed by the order of sending: the two clicks on the panel fill indexes 0 and 1,
// and the entry's own button later fills index 2. Answering does not remove a slot, so these
// numbers stay valid through the test.
TEST_F(OnlineCharactersTest, AnInvitationGoesToTheSelectedMemberAndOnlyASuccessRaisesItsEvent)
{
    int invited = 0;
    // The counter moves only when a request is answered with success. Two requests sent and one of
    // them failed still leave it at 0.
    panel->onPartyInvitationSent.AddListener(*panel, [&] { ++invited; });
    Show({Member("a", "Ann"), Member("b", "Bob")});
    panel->OnClickSendPartyInvitation();
    EXPECT_EQ(party->sent, std::vector<std::string>{}) << "nothing is selected";

    Entry("b")->SelectByManager();
    panel->OnClickSendPartyInvitation();
    panel->OnClickSendPartyInvitation();
    ASSERT_EQ(party->sent, (std::vector<std::string>{"SendPartyInvitation:b", "SendPartyInvitation:b"}));
    party->Answer(0, Engine::ResponseCode::Error, UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND);
    EXPECT_EQ(invited, 0);
    EXPECT_TRUE(Dialog()->IsVisible());
    EXPECT_EQ(Dialog()->Title(), "Error");
    party->Answer(1, Engine::ResponseCode::Success);
    EXPECT_EQ(invited, 1);

    // An entry's own button addresses its member and raises the entry's event, not the panel's.
    int entryInvited = 0;
    Entry("a")->onPartyInvitationSent.AddListener(*panel, [&] { ++entryInvited; });
    Entry("a")->OnClickSendPartyInvitation();
    ASSERT_EQ(party->sent.back(), "SendPartyInvitation:a");
    party->Answer(2, Engine::ResponseCode::Success);
    EXPECT_EQ(entryInvited, 1);
    EXPECT_EQ(invited, 1);
}

TEST_F(OnlineCharactersTest, AConfirmedKickGoesToTheMemberNamedInTheDialog)
{
    Show({Member("a", "Ann"), Member("b", "Bob")});
    Entry("b")->SelectByManager();
    panel->OnClickKickFromParty();
    EXPECT_EQ(party->sent, std::vector<std::string>{}) << "asked first";
    ASSERT_TRUE(Dialog()->IsVisible());
    EXPECT_EQ(Dialog()->Title(), "Kick Member");
    EXPECT_EQ(Dialog()->Description(), "You sure you want to kick Bob from party?");
    // The selection moves to Ann while the question about Bob is open. Yes must still send "b", so
    // the member has to be fixed when the dialog opens and not read from the selection on
    // confirmation.
    Entry("a")->SelectByManager();
    Dialog()->OnClickYes();
    EXPECT_EQ(party->sent, std::vector<std::string>{"KickMemberFromParty:b"});

    panel->OnClickKickFromParty();
    Dialog()->OnClickNo();
    EXPECT_EQ(party->sent.size(), 1u) << "No sends nothing";
}

TEST_F(OnlineCharactersTest, AnEntryShowsTheOnlineStateAndTheGroupCountsEachOnlineMemberOnce)
{
    // The values lie on both sides of the fake's border: 30 seconds counts as online and 31 does
    // not. c has no entry and falls back to 400 days, which the entry shows as "Unknown".
    online->offlineSeconds = {{"a", 30}, {"b", 31}};
    Show({Member("a", "Ann"), Member("b", "Bob"), Member("c", "Cid")});
    struct Row {
        const char* id;
        const char* status;
        bool online;
    };
    for (const Row& row :
         {Row{"a", "Online", true}, Row{"b", "a few seconds ago", false}, Row{"c", "Unknown", false}}) {
        SCOPED_TRACE(row.id);
        const Engine::Ref<UISocialCharacter> entry = Entry(row.id);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->uiTextOnlineStatus->Text(), row.status);
        EXPECT_EQ(entry->memberIsOnlineObjects.front()->ActiveSelf(), row.online);
        // The two kinds of sign are opposites, so the offline sign must differ from the expected
        // online value.
        EXPECT_NE(entry->memberIsNotOnlineObjects.front()->ActiveSelf(), row.online);
    }
    // Only a is below the border. The online members are a set of ids, so a second report of the
    // same id changes nothing.
    EXPECT_EQ(panel->OnlineMembers().size(), 1u);
    panel->UpdateOnlineMember("a", true);
    EXPECT_EQ(panel->OnlineMembers().size(), 1u) << "reported twice, counted once";
    Entry("a")->Owner().SetActive(false);
    EXPECT_EQ(panel->OnlineMembers().size(), 0u) << "a hidden entry is no longer counted";
    EXPECT_FALSE(online->asked.empty());

    // An entry reused for another member no longer counts the one it showed before.
    online->offlineSeconds = {{"a", 0}, {"b", 0}, {"d", 0}};
    Show({Member("a", "Ann"), Member("b", "Bob")});
    EXPECT_EQ(panel->OnlineMembers(), (std::set<std::string>{"a", "b"}));
    // The dialog is a UISocialCharacter too and takes first Ann's data and then Bob's. When it
    // lets go of Ann, the id must stay in the set, because Ann's own row is still showing.
    Entry("a")->SelectByManager();
    Entry("b")->SelectByManager();
    EXPECT_EQ(panel->OnlineMembers(), (std::set<std::string>{"a", "b"})) << "the dialog moving on keeps Ann counted";
    // One record now meets two existing entries, so both a and b have to leave the set and not
    // only the one whose entry is filled again.
    Show({Member("d", "Dee")});
    EXPECT_EQ(panel->OnlineMembers(), std::set<std::string>{"d"});
}

}  // namespace online_characters_test

}  // namespace Korvane::social_test
