/*
 * Follows a click on a channel entry through the match-making room to the request to enter the
 * game. The entry is never handed the room manager; the test only creates the client instance that
 * owns it and checks that the click reaches that room. The settings travel to the service and back
 * before the test reads them, and the answer to the start ends at a recording lobby registered in
 * GameInstance.
 */
#include "client/ui/scenes/ui_channels.h"
#include "services/mmo/instances/mmo_client_instance.h"
#include "services/mmo/rooms/party_match_making_room_manager.h"

#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "game/character/player_character_data.h"
#include "game/instance/game_instance.h"
#include "room_manager_fixture.h"

#include <gtest/gtest.h>

namespace Korvane::MMO {
namespace {

class MatchMakingEntriesTest : public Testing::RoomManagerTest {
protected:
    void SetUp() override
    {
        RoomManagerTest::SetUp();
        lobby = Engine::MakeShared<Testing::RecordingLobby>();
        GameInstance::SetClientLobbyHandlers(Engine::Ref<IClientLobbyHandlers>(*lobby, *lobby));
    }
    void TearDown() override
    {
        // These are static and would otherwise carry this test's lobby, character and token into
        // the next one.
        GameInstance::SetClientLobbyHandlers(nullptr);
        GameInstance::SetPlayingCharacter(nullptr);
        GameInstance::SetAccessToken(std::nullopt);
        RoomManagerTest::TearDown();
    }

    Engine::Ref<Testing::RecordingLobby> lobby;
};

TEST_F(MatchMakingEntriesTest, AChannelEntryNamesItsChannelInTheRoomAndMayStartIt)
{
    auto& client = Engine::CreateObject("client").AddComponent<MMOClientInstance>();
    ASSERT_TRUE(client.PartyMatchMakingRoomManager());
    ASSERT_TRUE(client.UserNotificationRoomManager());
    PartyMatchMakingRoomManager& room = *client.PartyMatchMakingRoomManager();
    room.ApplyClientConfig(service.Address());
    auto character = std::make_shared<PlayerCharacterData>();
    character->SetId("char-a");
    character->SetCharacterName("Ada");
    // Character and token must be in place before Create, which fails without a playing character.
    GameInstance::SetPlayingCharacter(character);
    GameInstance::SetAccessToken("token-a");
    ASSERT_TRUE(Finish(room.Create()));

    auto& entry = Engine::CreateObject("channel").AddComponent<UIChannel>();
    MapChannelEntry channel;
    channel.id = "game-3";
    entry.SetData(channel);
    entry.OnClickSelectChannelForMatchMaking();
    // The room state holds the settings as text, so finding the channel id in it shows that the
    // change has come back from the service. CurrentSetting is the parsed form.
    ASSERT_TRUE(StepUntil([&] { return room.State().settings.find("game-3") != std::string::npos; }));
    EXPECT_EQ(room.CurrentSetting.channelId, "game-3");
    EXPECT_FALSE(room.CurrentSetting.enterSafeArea) << "an entry without a list enters outside the safe area";

    // The service records the other messages too, such as the change of settings, so the count
    // filters by room and by type.
    const auto starts = [&] {
        int count = 0;
        for (const Engine::Testing::RoomServiceReceived& received : service.Received())
            count += received.roomName == "party-match-making-room" &&
                             received.type == Engine::RoomMessageType(PartyMatchMakingRoomManager::MSG_START)
                         ? 1
                         : 0;
        return count;
    };
    // Selecting a channel only changes the settings; it is the second kind of click that also
    // sends the start.
    EXPECT_EQ(starts(), 0);
    entry.OnClickSelectChannelAndEnterForMatchMaking();
    EXPECT_TRUE(StepUntil([&] { return starts() == 1; }));
    // The room's answer to the start takes the party into the game on that channel.
    ASSERT_TRUE(StepUntil([&] { return lobby->enterGames.size() == 1; }));
    EXPECT_EQ(lobby->enterGames[0].channelId, "game-3");
    EXPECT_FALSE(lobby->enterGames[0].enterSafeArea);
}

}  // namespace
}  // namespace Korvane::MMO
