/*
 * Tests the match-making panel, its invitations and its two dialogs with two room managers in one
 * process. A's manager belongs to the client instance, while B's is the separate `guest`; both
 * connect to a local room service, and channel details come from the user service. Who is acting
 * depends on static GameInstance values, so Play has to name the character before a manager
 * creates or joins a room. Changes travel from a manager through the room service back to both
 * managers and on to the panel, which is why most checks wait with Until. The managers' events are
 * static too, so a listener hears A and B alike.
 */
#include "mmo_fixture.h"

#include "client/ui/framework/text_wrapper.h"
#include "client/ui/mmo/ui_party_match_making.h"
#include "client/ui/scenes/ui_channels.h"
#include "client/ui/social/ui_party.h"
#include "client/ui/social/ui_party_create.h"
#include "client/ui/social/ui_social_character.h"
#include "engine/scene/transform.h"
#include "engine/ui/toggle.h"
#include "game/character/player_character_data.h"
#include "game/character/social_messages.h"
#include "services/mmo/map/map_network_manager.h"
#include "services/mmo/rooms/party_match_making_room_manager.h"
#include "support/logged_errors.h"
#include "support/services/room_service.h"

#include <memory>

namespace MmoScreensTest {

using Korvane::GameInstance;
using Korvane::MMO::PartyMatchMakingRoomManager;
using Korvane::MMO::UIPartyMatchMakingManager;
namespace PartyMatchMaking = Korvane::MMO::PartyMatchMaking;

/// The match-making panel of player A ("char-a", the client instance's manager) while a second manager, player B's,
/// shares the room; both against the room service stand-in, and the gate against the user service stand-in.
class PartyMatchMakingPanelTest : public MmoFixture {
protected:
    void SetUp() override
    {
        MmoFixture::SetUp();
        rooms.Start();
        // The manager needs the room service's address before its first Create or JoinById, so the
        // service is started first.
        Manager().ApplyClientConfig(rooms.Address());
        Engine::Testing::StandInChannel channel;
        // The channel that the gate reports for "ch-2". The first test expects these values back
        // in the panel's channel entry: title "Forest", 3 of 20 players and a password.
        channel.channelId = "ch-2";
        channel.title = "Forest";
        channel.mapId = "forest";
        channel.players = 3;
        channel.maxPlayers = 20;
        channel.password = "pw";
        channel.type = 1;
        service.AddChannel(channel);
        Play("char-a", "Ada");
    }
    void TearDown() override
    {
        // B's manager is no scene object, so the scene's tear-down would not end it. It goes
        // first, while the client and the services are still running.
        guest.reset();
        GameInstance::SetPlayingCharacter({});
        MmoFixture::TearDown();
    }
    static std::shared_ptr<Korvane::PlayerCharacterData> Character(const std::string& id, const std::string& name)
    {
        auto character = std::make_shared<Korvane::PlayerCharacterData>();
        character->SetId(id);
        // The user id differs from the character id ("char-a" gives "user-char-a"), so a test can
        // tell which of the two the panel compares.
        character->SetUserId("user-" + id);
        character->SetCharacterName(name);
        character->SetCurrentHp(10);
        return character;
    }
    // Switches the process to another player by replacing the playing character and the access
    // token. Managers that are already in a room keep their place there.
    void Play(const std::string& id, const std::string& name)
    {
        GameInstance::SetPlayingCharacter(Character(id, name));
        GameInstance::SetAccessToken("token-" + id);
    }
    PartyMatchMakingRoomManager& Manager() { return *client->PartyMatchMakingRoomManager(); }
    // False stands for a timeout as well as for a task that ended with false; the result is read
    // only once the task is done.
    bool Finish(Engine::Task<bool> task)
    {
        Until([&] { return task.IsDone(); });
        return task.IsDone() && task.GetResult();
    }
    /// Player B joins A's room by its id; A plays on.
    void GuestJoins()
    {
        // B has to be the playing character while the join runs, for the room takes the member's
        // identity from it.
        Play("char-b", "Bram");
        guest = std::make_unique<PartyMatchMakingRoomManager>();
        guest->ApplyClientConfig(rooms.Address());
        const bool joined = Finish(guest->JoinById(Manager().Room()->Id()));
        // Switched back before the assertion, so that A is playing again even when the join
        // failed.
        Play("char-a", "Ada");
        ASSERT_TRUE(joined);
    }
    Engine::Ref<Korvane::UISocialCharacter> Entry(Engine::SceneObject& parent)
    {
        Engine::SceneObject& object = Engine::CreateObject("member", parent.GetTransform());
        return Engine::RefTo(object.AddComponent<Korvane::UISocialCharacter>());
    }
    // Builds a panel with `entries` member entries and `stands` places for models. An entry whose
    // index has no stand is shown without a model, so zero stands keep models out of a test.
    UIPartyMatchMakingManager& OpenPanel(int entries, int stands)
    {
        Engine::SceneObject& object = Engine::CreateObject("Match-making");
        // Kept inactive while the references are filled in, so that the panel does not start
        // working with half of them missing.
        object.SetActive(false);
        auto& panel = object.AddComponent<UIPartyMatchMakingManager>();
        panel.toggleShareExp =
            Engine::RefTo(Engine::CreateObject("exp", object.GetTransform()).AddComponent<Engine::Toggle>());
        panel.toggleShareItem =
            Engine::RefTo(Engine::CreateObject("item", object.GetTransform()).AddComponent<Engine::Toggle>());
        panel.uiTextRoomId =
            Engine::RefTo(Engine::CreateObject("room id", object.GetTransform()).AddComponent<Korvane::TextWrapper>());
        panel.uiChannel =
            Engine::RefTo(Engine::CreateObject("channel", object.GetTransform()).AddComponent<Korvane::UIChannel>());
        for (int i = 0; i < entries; ++i)
            panel.memberInfoUIs.push_back(Entry(object));
        for (int i = 0; i < stands; ++i)
            panel.memberContainers.push_back(
                Engine::RefTo(Engine::CreateObject("stand", object.GetTransform()).GetTransform()));
        // Counts the panel's leave events, including those that B's manager sets off.
        panel.onLeaveEvent.AddListener(panel, [this] { ++left; });
        object.SetActive(true);
        return panel;
    }
    static bool Shows(const Engine::Ref<Korvane::UISocialCharacter>& entry, const std::string& name)
    {
        // An entry that was switched off may still hold its former data, so the name counts only
        // while the entry is active.
        return entry->Owner().ActiveSelf() && entry->Data().characterName == name;
    }

    Engine::Testing::RoomService rooms;
    std::unique_ptr<PartyMatchMakingRoomManager> guest;
    // Number of leave events raised by the panel.
    int left = 0;
};

TEST_F(PartyMatchMakingPanelTest, JoiningShowsTheRoomThatFollowsSettingsMembersAndLeaving)
{
    // The room exists before the panel opens, so the panel has to pick up the current state and
    // cannot rely on a join event.
    ASSERT_TRUE(Finish(Manager().Create()));
    UIPartyMatchMakingManager& panel = OpenPanel(3, 0);
    StepFrames(3);
    EXPECT_EQ(panel.uiTextRoomId->Text(), Manager().Room()->Id());
    EXPECT_TRUE(Shows(panel.memberInfoUIs[0], "Ada"));
    EXPECT_FALSE(panel.memberInfoUIs[1]->Owner().ActiveSelf());
    EXPECT_TRUE(panel.OwningCharacterIsLeader());
    EXPECT_EQ(panel.GetSocialId(), 0);

    GuestJoins();
    // Members fill the entries in order: A, who created the room, has index 0 and B gets index 1.
    ASSERT_TRUE(Until([&] { return Shows(panel.memberInfoUIs[1], "Bram"); }));
    EXPECT_EQ(panel.memberInfoUIs[1]->Data().id, "char-b");
    EXPECT_TRUE(panel.memberInfoUIs[1]->Data().userId.empty()) << "the room's look carries no user";
    EXPECT_TRUE(panel.IsLeader("char-a"));
    // Leading the room does not bring the right to kick, as A is the leader here.
    EXPECT_FALSE(panel.CanKick("char-b"));
    EXPECT_FALSE(panel.IsLeader("user-char-a")) << "the panel compares character ids only";

    // The leader's change comes back to its toggles and channel entry, read from the gate, and reaches the guest.
    Manager().SendChangeSetting(PartyMatchMaking::Setting{true, false, "ch-2", false});
    // The title is the last thing to arrive, since it needs a further request to the gate after
    // the setting has come back. Once it is there, the toggles can be checked without waiting.
    ASSERT_TRUE(Until([&] { return panel.uiChannel->Data().title == "Forest"; }));
    EXPECT_TRUE(panel.toggleShareExp->IsOn());
    EXPECT_FALSE(panel.toggleShareItem->IsOn());
    const Korvane::MapChannelEntry& channel = panel.uiChannel->Data();
    EXPECT_EQ(channel.id, "ch-2");
    EXPECT_EQ(channel.connections, 3);
    EXPECT_EQ(channel.maxConnections, 20);
    EXPECT_TRUE(channel.hasPassword);
    EXPECT_TRUE(Until([&] { return guest->CurrentSetting.channelId == "ch-2"; }));

    // A hostile channel id goes into one path segment; its failure keeps the entry.
    Manager().SendChangeSetting(PartyMatchMaking::Setting{false, true, "a/b?c&d#e f", false});
    // The id must be escaped character by character: "/" becomes %2F, "?" %3F, "&" %26, "#" %23
    // and the space %20. Unescaped, the slash would split the path and the question mark would
    // begin a query. The check for an empty list guards the call to back().
    ASSERT_TRUE(
        Until([&] { return !Targets().empty() && Targets().back() == "GET /gate/game/a%2Fb%3Fc%26d%23e%20f"; }));
    // The count is already reached, so this waits just for the running call to finish. Without it
    // the entry would be checked before the failure had been handled.
    Settle(service.Requests().size());
    EXPECT_EQ(panel.uiChannel->Data().title, "Forest");
    EXPECT_TRUE(panel.toggleShareItem->IsOn());

    // A's own toggle sends the whole current setting.
    panel.SetShareExp(true);
    // Only the share of experience was changed, yet the channel id must still be there: the
    // setting goes from false, true, "a/b?c&d#e f" to true, true and the same id.
    ASSERT_TRUE(Until([&] { return guest->CurrentSetting.shareExp; }));
    EXPECT_EQ(guest->CurrentSetting.channelId, "a/b?c&d#e f");

    // Start reaches both members, who each ask their lobby to enter the chosen channel (no lobby runs here).
    Engine::Testing::ExpectLoggedError("There is no lobby to enter the game with");
    // One entry per manager that receives the start. The event is static, so a single listener
    // sees A's and B's managers, and two entries mean that both were reached.
    std::vector<const PartyMatchMakingRoomManager*> started;
    PartyMatchMakingRoomManager::OnRecvMsgStart.AddListener(
        panel,
        [&](PartyMatchMakingRoomManager& manager, const PartyMatchMaking::RespStart&) { started.push_back(&manager); });
    panel.OnClickStart();
    ASSERT_TRUE(Until([&] { return started.size() == 2; }));
    // The start puts the room's channel id into GameInstance even though there is no lobby to
    // carry it out.
    EXPECT_EQ(GameInstance::SelectedChannelId(), "a/b?c&d#e f");

    // The guest leaves: A sees it; A leaves: the panel raises its leave.
    Engine::Task<> leaving = guest->Leave(true);
    // B's entry is switched off, not removed from the list, so index 1 can still be read.
    ASSERT_TRUE(Until([&] { return !panel.memberInfoUIs[1]->Owner().ActiveSelf(); }));
    EXPECT_TRUE(Shows(panel.memberInfoUIs[0], "Ada"));
    // The managers' events are the process's: the second manager's leave reached the panel too.
    const int before = left;
    panel.OnClickLeave();
    // Waits for one more than the earlier count, as B's leave has already been counted: if `left`
    // was 1 before the click, it has to reach 2. The connection is checked as well because the
    // event and the disconnect need not fall in the same frame.
    ASSERT_TRUE(Until([&] { return left == before + 1 && !Manager().IsConnected(); }));
    // Refreshing the panel without a room must work and leave the room id blank.
    panel.UpdateRoomUIs();
    EXPECT_EQ(panel.uiTextRoomId->Text(), "");
}

TEST_F(PartyMatchMakingPanelTest, AFailedModelLeavesItsSlotEmptyAndTheNextMemberTakesTheNextSlot)
{
    // Announced before the panel opens, because the missing model is logged while the entries are
    // being built.
    Engine::Testing::ExpectLoggedError("Unable to instantiate character model");
    ASSERT_TRUE(Finish(Manager().Create()));
    GuestJoins();
    // Both members have to be in A's state before the panel opens, so that they are placed in one
    // pass.
    ASSERT_TRUE(Until([&] { return Manager().State().players.size() == 2; }));
    // Two entries but one stand: index 0 needs a model and stays hidden when that fails, while
    // index 1 lies beyond the stands and is shown without one.
    UIPartyMatchMakingManager& panel = OpenPanel(2, 1);
    StepFrames(3);
    EXPECT_FALSE(panel.memberInfoUIs[0]->Owner().ActiveSelf()) << "no character template for Ada's entity";
    EXPECT_TRUE(Shows(panel.memberInfoUIs[1], "Bram")) << "beyond the stands: no model, still an entry";
}

TEST_F(PartyMatchMakingPanelTest, SignsInvitationsAndTheJoinByInvitation)
{
    Engine::SceneObject& popupObject = Engine::CreateObject("Invitation");
    auto& popup = popupObject.AddComponent<Korvane::UIPartyInvitation>();
    // Hidden at the start, so its appearance below can come only from the invitation.
    popupObject.SetActive(false);
    auto& invitee = Engine::CreateObject("Invitee").AddComponent<Korvane::MMO::UIPartyMatchMakingInvitee>();
    invitee.uiPartyInvitation = Engine::RefTo(popup);

    // B creates a room and invites A, who is in none.
    Play("char-b", "Bram");
    // B's manager is made by hand here because GuestJoins would need a room of A's to join.
    guest = std::make_unique<PartyMatchMakingRoomManager>();
    guest->ApplyClientConfig(rooms.Address());
    ASSERT_TRUE(Finish(guest->Create()));
    Play("char-a", "Ada");
    const Korvane::PartyMatchMakingInvitationMessage message{"char-b", "Bram", 12, "char-a", guest->Room()->Id()};
    // Raises the event directly in place of a message from the map server.
    Korvane::MMO::MapNetworkManager::OnPartyMatchMakingInvitationReceived().Invoke(message);
    ASSERT_TRUE(popup.IsVisible());
    EXPECT_EQ(popup.Data().InviterName, "Bram");
    EXPECT_EQ(popup.Data().InviterLevel, 12);
    // The invitation is to a match-making room and not to a party, so there is no party id; the
    // room is named in the message itself.
    EXPECT_EQ(popup.Data().PartyId, 0);
    EXPECT_EQ(popup.PartyMatchMakingInvitationMessage(), message);

    popup.OnClickAcceptPartyMatchMakingInvitation();
    // Accepting joins in the background, so the test waits for both effects: the connection and
    // the closed popup.
    ASSERT_TRUE(Until([&] { return Manager().IsConnected() && !popup.IsVisible(); }));
    EXPECT_EQ(Manager().Room()->Id(), guest->Room()->Id());

    // Already in a room, a further invitation is dropped.
    popup.SetPartyMatchMakingInvitationMessage({});
    // The very message that opened the popup before; the one difference is that A is now in a
    // room.
    Korvane::MMO::MapNetworkManager::OnPartyMatchMakingInvitationReceived().Invoke(message);
    EXPECT_FALSE(popup.IsVisible());

    // The member sign of B's entry, seen by A: in the room, its leader; A may not kick.
    Engine::SceneObject& entryObject = Engine::CreateObject("B's entry");
    auto& entry = entryObject.AddComponent<Korvane::UISocialCharacter>();
    auto& sign = entryObject.AddComponent<Korvane::MMO::UISocialCharacterMatchMakingStatus>();
    auto& party = entryObject.AddComponent<Korvane::MMO::UIPartyMatchMakingStatus>();
    const auto signObject = [&](const char* name) { return Engine::RefTo(Engine::CreateObject(name)); };
    // One object on each side of every pair, so a test can see that one is switched on and its
    // counterpart off.
    sign.memberIsInGroupObjects = {signObject("in")};
    sign.memberIsNotInGroupObjects = {signObject("out")};
    sign.memberIsLeaderObjects = {signObject("leader")};
    sign.memberIsNotLeaderObjects = {signObject("not leader")};
    sign.owningCharacterCanKickObjects = {signObject("kick")};
    sign.owningCharacterCannotKickObjects = {signObject("no kick")};
    party.isInPartySigns = {signObject("in party")};
    party.notInPartySigns = {signObject("not in party")};
    // Starts switched off, so finding it active later proves that the component updated it.
    party.notInPartySigns[0]->SetActive(false);
    Korvane::SocialCharacterData b;
    b.id = "char-b";
    // The signs take the character id from the entry's data, so no other link to B is needed.
    entry.SetData(b);
    StepFrames(2);
    // B created this room and A joined it, so B is the leader and A an ordinary member without the
    // right to kick.
    EXPECT_TRUE(sign.memberIsInGroupObjects[0]->ActiveSelf());
    EXPECT_FALSE(sign.memberIsNotInGroupObjects[0]->ActiveSelf());
    EXPECT_TRUE(sign.memberIsLeaderObjects[0]->ActiveSelf());
    EXPECT_FALSE(sign.owningCharacterCanKickObjects[0]->ActiveSelf());
    EXPECT_TRUE(sign.owningCharacterCannotKickObjects[0]->ActiveSelf());
    // Sharing a match-making room does not count as being in a party, so these signs differ from
    // the group signs above.
    EXPECT_FALSE(party.isInPartySigns[0]->ActiveSelf());
    EXPECT_TRUE(party.notInPartySigns[0]->ActiveSelf());

    // A stranger's entry is in no group.
    b.id = "char-z";
    // Reuses the entry with another id, which shows that the signs follow the data and do not keep
    // B's result.
    entry.SetData(b);
    StepFrames(2);
    EXPECT_FALSE(sign.memberIsInGroupObjects[0]->ActiveSelf());
    EXPECT_FALSE(sign.memberIsLeaderObjects[0]->ActiveSelf());
}

TEST_F(PartyMatchMakingPanelTest, TheSettingDialogAndTheCreateDialogActOnTheRoom)
{
    Engine::SceneObject& settingObject = Engine::CreateObject("Setting");
    auto& setting = settingObject.AddComponent<Korvane::UIPartySetting>();
    // Just the experience toggle is wired; the item toggle stays unset for the last check of this
    // test.
    setting.toggleShareExp = Engine::RefTo(Engine::CreateObject("exp").AddComponent<Engine::Toggle>());
    setting.toggleShareExp->SetIsOn(true);
    // First click without a room; the same dialog is used again once there is one.
    setting.OnClickSettingForMatchMaking();
    EXPECT_TRUE(setting.IsVisible()) << "without a room nothing is sent and the dialog stays";

    Engine::SceneObject& createObject = Engine::CreateObject("Create");
    auto& create = createObject.AddComponent<Korvane::UIPartyCreate>();
    // The reverse of the setting dialog: here the item toggle is wired and the experience toggle
    // is left out.
    create.toggleShareItem = Engine::RefTo(Engine::CreateObject("item").AddComponent<Engine::Toggle>());
    create.toggleShareItem->SetIsOn(true);
    int created = 0;
    create.onMatchMakingCreatedEvent.AddListener(create, [&] { ++created; });
    create.OnClickCreateForMatchMaking();
    // The event arrives after the room has been created, so the closed dialog and the connection
    // can be checked right after it.
    ASSERT_TRUE(Until([&] { return created == 1; }));
    EXPECT_FALSE(create.IsVisible());
    EXPECT_TRUE(Manager().IsConnected());
    // The state keeps the settings as JSON text, hence the search for a piece of it. Waiting for
    // it makes sure that the creation's setting has arrived before the next one is sent.
    ASSERT_TRUE(Until([&] { return Manager().State().settings.find("\"shareItem\":true") != std::string::npos; }));

    setting.OnClickSettingForMatchMaking();
    EXPECT_FALSE(setting.IsVisible());
    // The dialog sends a whole setting and not a change to one field: shareItem was true after the
    // creation, and this setting replaces it with shareExp true and shareItem false.
    ASSERT_TRUE(Until([&] { return Manager().State().settings.find("\"shareExp\":true") != std::string::npos; }));
    EXPECT_FALSE(Manager().CurrentSetting.shareItem) << "the dialog's missing toggle counts as off";
}

}  // namespace MmoScreensTest
