#include "services/mmo/rooms/party_match_making_room_manager.h"

#include "engine/net/net_messages.h"
#include "game/character/character_item.h"
#include "game/character/player_character_data.h"
#include "game/character/player_value_records.h"
#include "game/instance/game_instance.h"
#include "game/network/client_handlers.h"
#include "game/network/game_request_list.h"
#include "game/network/records/lobby_records.h"
#include "room_manager_fixture.h"
#include "support/logged_errors.h"

namespace Korvane::MMO {
namespace {

using namespace PartyMatchMaking;
using Manager = PartyMatchMakingRoomManager;
using Testing::RecordingLobby;
constexpr const char* RoomName = "party-match-making-room";

// Only id and name vary; the rest is fixed because the serializer test compares the complete text
// made from these values.
std::shared_ptr<PlayerCharacterData> Character(const std::string& id, const std::string& name)
{
    auto character = std::make_shared<PlayerCharacterData>();
    character->SetId(id);
    character->SetCharacterName(name);
    character->SetEntityId(0);
    character->SetDataId(1);
    character->SetLevel(5);
    // The appearance members left unset are written as zeros, which gives the 1:0:0:2:3:4 in the
    // text.
    CharacterAppearances looks;
    looks.head = 1;
    looks.upper = 2;
    looks.lower = 3;
    looks.shoes = 4;
    character->SetAppearances(looks);
    EquipWeapons weapons;
    weapons.rightHand = CharacterItem::Create(10, 1);
    character->SetEquipWeapons(weapons);
    character->SetEquipItems({CharacterItem::Create(20, 1), CharacterItem::Create(21, 2)});
    return character;
}

// Flattens data id and level of each item in order, with a space after each, so that two equipment
// lists compare as plain text.
std::string ItemsOf(const PlayerCharacterData& character)
{
    std::string text;
    for (int i = 0; i < character.EquipItems().Count(); ++i)
        text += fmt::format("{}:{} ", character.EquipItems().Get(i).dataId, character.EquipItems().Get(i).level);
    return text;
}

TEST(PlayerDataSerializer, WritesTheThreeSectionsAndReadsWhatReads)
{
    const auto character = Character("char-a", "Ada");
    // Semicolons separate the sections. The first holds id, name, entity id 0, data id 1, level 5
    // and six appearance numbers; the second the right and left hand as data id and level, 0:0
    // being an empty hand; the third the equipped items, divided by bars.
    EXPECT_EQ(PlayerDataSerializer::From(character.get()), "char-a:Ada:0:1:5:1:0:0:2:3:4;10:1|0:0;20:1|21:2");
    EXPECT_EQ(PlayerDataSerializer::From(nullptr), "UNKNOW_ID:UNKNOW");
    character->SetEquipItems({});
    // Without items the third section is empty, but the semicolon in front of it stays.
    EXPECT_TRUE(PlayerDataSerializer::From(character.get()).ends_with(";"));

    // An untouched character supplies the values expected wherever a text gives none.
    const PlayerCharacterData fresh;
    const auto back = PlayerDataSerializer::To("char-a:Ada:0:1:5:1:0:0:2:3:4;10:1|0:0;20:1|21:2");
    EXPECT_EQ(back->Id(), "char-a");
    EXPECT_EQ(back->CharacterName(), "Ada");
    EXPECT_EQ(back->Level(), 5);
    EXPECT_EQ(back->Appearances().ToString(), "1_0_0_2_3_4");
    EXPECT_EQ(back->EquipWeapons().rightHand.dataId, 10);
    EXPECT_EQ(ItemsOf(*back), "20:1 21:2 ");

    // The text written for a null character reads back as an ordinary one that has only an id and
    // a name.
    const auto unknown = PlayerDataSerializer::To("UNKNOW_ID:UNKNOW");
    EXPECT_EQ(unknown->Id(), "UNKNOW_ID");
    EXPECT_EQ(unknown->CharacterName(), "UNKNOW");
    EXPECT_EQ(unknown->EntityId(), fresh.EntityId());
    EXPECT_EQ(unknown->DataId(), fresh.DataId());
    EXPECT_EQ(unknown->Level(), fresh.Level());
    EXPECT_EQ(unknown->Appearances().ToString(), "0_0_0_0_0_0");
    EXPECT_EQ(unknown->EquipWeapons().rightHand.dataId, fresh.EquipWeapons().rightHand.dataId);
    EXPECT_EQ(ItemsOf(*unknown), ItemsOf(fresh));

    // Each field stands or falls alone. "no" leaves the entity id at its default while the 2 after
    // it is still read; 1:2:3 empties the right hand but not the left; of the items only 20:1 is a
    // pair of numbers, so "gold" and "7" are skipped.
    const auto odd = PlayerDataSerializer::To("x:y:no:2:x;1:2:3|4:5;20:1|gold|7");
    EXPECT_EQ(odd->EntityId(), fresh.EntityId());
    EXPECT_EQ(odd->DataId(), 2);
    EXPECT_EQ(odd->EquipWeapons().rightHand.dataId, 0) << "three numbers leave the hand empty";
    EXPECT_EQ(odd->EquipWeapons().leftHand.dataId, 4);
    EXPECT_EQ(ItemsOf(*odd), "20:1 ");
    for (const char* blank : {"", "  ", "\t"})
        EXPECT_EQ(PlayerDataSerializer::To(blank)->Id(), fresh.Id());
}

TEST(PartyMatchMakingSetting, WritesItsFourMembersAndReadsThosePresent)
{
    const Setting setting{true, false, "ch-2", true};
    // The comparison is on the exact text, so a different order or spelling of the keys fails here
    // even if the JSON means the same.
    EXPECT_EQ(setting.ToJson(), R"({"shareExp":true,"shareItem":false,"channelId":"ch-2","enterSafeArea":true})");
    EXPECT_EQ(Setting::FromJson(setting.ToJson()), setting);
    EXPECT_EQ(Setting::FromJson(R"({"channelId":"c"})"), (Setting{false, false, "c", false}));
    // "[1]" is valid JSON but no object, and the last text breaks off in the middle. All of them
    // end in the same exception type, so a caller has one to catch.
    for (const char* bad : {"", "nope", "[1]", "{\"shareExp\":"})
        EXPECT_THROW(Setting::FromJson(bad), std::invalid_argument) << bad;
}

class PartyMatchMakingTest : public Testing::RoomManagerTest {
protected:
    void SetUp() override
    {
        RoomManagerTest::SetUp();
        lobby = Engine::MakeShared<RecordingLobby>();
        GameInstance::SetClientLobbyHandlers(Engine::Ref<IClientLobbyHandlers>(*lobby, *lobby));
        // Registered before a test can join, so the players added during the join itself are
        // recorded too.
        Manager::OnPlayerAdd.AddListener(
            [](Manager& m, const std::string&, const Player& p) { Added()[&m].push_back(p); });
    }
    void TearDown() override
    {
        // The map is keyed by manager address and outlives the test; a later manager at the same
        // address would inherit these players.
        Added().clear();
        GameInstance::SetClientLobbyHandlers(nullptr);
        GameInstance::SetPlayingCharacter(nullptr);
        RoomManagerTest::TearDown();
    }

    // Static because the listener that fills it captures nothing and has no fixture to write to.
    static std::map<const Manager*, std::vector<Player>>& Added()
    {
        static std::map<const Manager*, std::vector<Player>> added;
        return added;
    }

    /// A manager whose request goes with this playing character and token.
    std::unique_ptr<Manager> Member(const std::string& id, const std::string& name,
                                    const std::function<Engine::Task<bool>(Manager&)>& request)
    {
        // Overwrites the globals of the previous member, so the request has to finish before this
        // returns. After Pair() they hold the guest's character and token.
        GameInstance::SetPlayingCharacter(Character(id, name));
        GameInstance::SetAccessToken("token-" + id);
        auto manager = std::make_unique<Manager>();
        manager->ApplyClientConfig(service.Address());
        EXPECT_TRUE(Finish(request(*manager)));
        return manager;
    }

    // The guest joins by the leader's room id, so both are sure to share a room. The leader has
    // seen two players, itself and the guest, before the pair is handed out.
    std::pair<std::unique_ptr<Manager>, std::unique_ptr<Manager>> Pair()
    {
        auto leader = Member("char-a", "Ada", [](Manager& m) { return m.Create(); });
        auto guest = Member("char-b", "Bram", [&](Manager& m) { return m.JoinById(leader->Room()->Id()); });
        EXPECT_TRUE(StepUntil([&] { return Added()[leader.get()].size() == 2; }));
        return {std::move(leader), std::move(guest)};
    }

    Engine::Ref<RecordingLobby> lobby;
};

TEST_F(PartyMatchMakingTest, TheGuestJoinsByIdSeesTheLeadersLookAndSettingsReachBoth)
{
    auto [leader, guest] = Pair();
    ASSERT_EQ(guest->Room()->Id(), leader->Room()->Id());
    const std::vector<Player>& seen = Added()[guest.get()];
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].id, "char-a");
    EXPECT_EQ(seen[0].userId, "token-char-a");
    EXPECT_EQ(PlayerDataSerializer::To(seen[0].data)->CharacterName(), "Ada");
    EXPECT_EQ(PlayerDataSerializer::To(seen[0].data)->Appearances().ToString(), "1_0_0_2_3_4");
    EXPECT_EQ(seen[1].id, "char-b");
    EXPECT_EQ(guest->State().leaderId, "char-a");
    EXPECT_FALSE(guest->IsReconnect()) << "every join turns reconnection off";

    std::vector<std::pair<const Manager*, std::string>> changes;
    Manager::OnSettingsChange.AddListener(*leader, [&](Manager& m, const std::string& current, const std::string&) {
        changes.emplace_back(&m, current);
    });
    // With enterSafeArea true here, the false in the requests after the start cannot have come
    // from the settings.
    const Setting setting{true, true, "ch-2", true};
    leader->SendChangeSetting(setting);
    // Two changes, one raised by each manager, although a single one was sent.
    ASSERT_TRUE(StepUntil([&] { return changes.size() == 2; }));
    EXPECT_EQ(leader->CurrentSetting, setting);
    EXPECT_EQ(guest->CurrentSetting, setting);

    std::vector<Player> changed;
    // The guest's manager raises the change as well; the filter keeps only what the leader saw of
    // it.
    Manager::OnPlayerChange.AddListener(*leader, [&](Manager& m, const std::string&, const Player& player) {
        if (&m == leader.get())
            changed.push_back(player);
    });
    guest->SendReady();
    ASSERT_TRUE(StepUntil([&] { return !changed.empty(); }));
    EXPECT_EQ(changed[0].id, "char-b");
    EXPECT_TRUE(changed[0].isReady);

    // Start: both ask the lobby to enter on the settings' channel, never into the safe area.
    std::vector<std::string> starts;
    Manager::OnRecvMsgStart.AddListener(*leader, [&](Manager&, const RespStart& start) { starts.push_back(start.id); });
    leader->SendStart();
    // Each manager makes its own request, and both go to the one lobby set in GameInstance.
    ASSERT_TRUE(StepUntil([&] { return lobby->enterGames.size() == 2; }));
    EXPECT_EQ(starts.size(), 2u);
    for (const RequestEnterGameMessage& request : lobby->enterGames) {
        EXPECT_EQ(request.channelId, "ch-2");
        EXPECT_FALSE(request.enterSafeArea);
    }
    // Entering also selects the settings' channel globally, beyond the request itself.
    EXPECT_EQ(GameInstance::SelectedChannelId(), "ch-2");
}

TEST_F(PartyMatchMakingTest, SettingsThatAreNoJsonChangeNothingAndStartNothing)
{
    auto [leader, guest] = Pair();
    int changes = 0;
    int starts = 0;
    Manager::OnSettingsChange.AddListener(*leader, [&](auto&&...) { ++changes; });
    Manager::OnRecvMsgStart.AddListener(*leader, [&](auto&&...) { ++starts; });
    leader->SendStart();  // blank settings: raised, nothing requested
    ASSERT_TRUE(StepUntil([&] { return starts == 2; }));
    leader->SendChangeSetting(ReqChangeSetting{"not json"});
    // Both managers must have received the broken text before the next start, or that start could
    // still meet the blank settings. Each logs one line.
    ASSERT_TRUE(StepUntil([&] { return LinesWith("The room's settings were ignored") == 2; }));
    leader->SendStart();  // settings that do not read: raised, nothing requested
    // The start reads the settings again, so each manager logs a second line: two from the change
    // and two from the start make four.
    ASSERT_TRUE(StepUntil([&] { return starts == 4 && LinesWith("The room's settings were ignored") == 4; }));
    leader->SendChangeSetting(ReqChangeSetting{" "});
    leader->SendStart();
    ASSERT_TRUE(StepUntil([&] { return starts == 6; }));
    StepFrames(5);
    // Neither the broken nor the blank text counts as a change: the event stays silent and the
    // guest keeps its default setting.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(guest->CurrentSetting, Setting{});
    EXPECT_TRUE(lobby->enterGames.empty());
    EXPECT_TRUE(guest->IsConnected());
}

TEST_F(PartyMatchMakingTest, WithoutAPlayingCharacterNothingIsSent)
{
    GameInstance::SetPlayingCharacter(nullptr);
    Manager manager;
    manager.ApplyClientConfig(service.Address());
    Engine::Testing::ExpectLoggedError("without a playing character");
    // All three ways into a room are refused before anything is sent, so even the made-up room id
    // never reaches the service.
    EXPECT_FALSE(Finish(manager.Create()));
    EXPECT_FALSE(Finish(manager.Join()));
    EXPECT_FALSE(Finish(manager.JoinById("any")));
    StepFrames(5);
    EXPECT_EQ(service.JoinCount(RoomName), 0);
}

TEST_F(PartyMatchMakingTest, LeavingAfterEnteringTheGameRaisesNoLeave)
{
    auto [leader, guest] = Pair();
    std::vector<const Manager*> left;
    Manager::OnLeave.AddListener(*leader, [&](Manager& m) { left.push_back(&m); });
    // EnterGame logs this because the test scene has no network manager. The guest still counts as
    // having entered, which is what silences its leave.
    Engine::Testing::ExpectLoggedError("There is no network manager to enter the game with");
    guest->EnterGame(ResponseEnterGameMessage{});
    Finish(guest->Leave(true));
    Finish(leader->Leave(true));
    ASSERT_TRUE(StepUntil([&] { return !left.empty(); }));
    // The guest left first; the frames after the leader's event leave time for a late one from the
    // guest, which the exact comparison would catch.
    StepFrames(5);
    EXPECT_EQ(left, std::vector<const Manager*>{leader.get()});
}

TEST_F(PartyMatchMakingTest, TheJoinedStateRecordRaisesEachChangedFieldOfAMember)
{
    auto [leader, guest] = Pair();
    // A reference to the live record, not a copy: the listeners added below are called when the
    // guest's change reaches the leader.
    const PartyMatchMaking::RoomState& state = leader->JoinedState();
    ASSERT_EQ(state.players.size(), 2u);
    EXPECT_EQ(state.leaderId, "char-a");
    // The member is looked up by the id inside the entry and not by the key of the map.
    const auto bram = std::find_if(state.players.begin(), state.players.end(),
                                   [](const auto& entry) { return entry.second.id == "char-b"; });
    ASSERT_NE(bram, state.players.end());
    std::vector<std::pair<bool, bool>> ready;
    int dataChanges = 0;
    bram->second.OnIsReadyChange([&](bool current, bool previous) { ready.emplace_back(current, previous); });
    // The false turns off the immediate call for a value that is already there. The guest's data
    // was filled by the join, so with that call the count would not start at zero.
    bram->second.OnDataChange([&](const std::string&, const std::string&) { ++dataChanges; }, false);
    EXPECT_TRUE(ready.empty()) << "not ready yet: no immediate call";
    EXPECT_EQ(state.notices->ListenerCount("leaderId"), 1) << "the manager's own subscription";
    guest->SendReady();
    ASSERT_TRUE(StepUntil([&] { return !ready.empty(); }));
    // The listener gets the new value first and the old one second, and is called once for the one
    // change.
    EXPECT_EQ(ready, (std::vector<std::pair<bool, bool>>{{true, false}}));
    EXPECT_EQ(dataChanges, 0) << "only the field that changed";
}

}  // namespace
}  // namespace Korvane::MMO
