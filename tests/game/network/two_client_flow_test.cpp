/*
 * Runs one game server and two clients in a single process and passes their traffic through the
 * network handlers. SetUp registers the item content, starts the server with its handler
 * components, then connects the clients one after the other and ties a player character to each
 * connection. The test acts through the clients and reads the outcome from the characters, the
 * recorded chat lines and the event listeners. Index 0 is Ann and index 1 is Bo in the parallel
 * arrays. Messages need stepped frames to arrive, so StepUntil or StepFrames comes before a check
 * on a delivered one.
 */
#include "network_fixture.h"

#include "engine/assets/data_asset.h"
#include "engine/scene/transform.h"
#include "game/data/damage_element.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/weapon_item.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client/default_client_request_handlers.h"
#include "game/network/client_generic_actions.h"
#include "game/network/client_response_actions.h"
#include "game/network/game_networking_consts.h"
#include "game/network/server/default_server_chat_handlers.h"
#include "game/network/server/default_server_inventory_message_handlers.h"
#include "game/rules/default_inventory_manager.h"

#include <gtest/gtest.h>

namespace Korvane::Testing {

namespace two_client_flow_test {

// Maximum hp is a constant here, so it does not depend on character data, which SetUp does not
// register for these players.
class Survivor : public PlayerCharacterEntity {
public:
    int32_t MaxHp() const override { return 100; }
};

}  // namespace two_client_flow_test

// One game server and two clients in one process, as two players meet: both enter with the server's info, map and
// time; one equips a weapon by request; they chat; one is kicked with a reason.
class TwoClientFlowTest : public NetworkTest {
protected:
    void SetUp() override
    {
        // The base fixture supplies instance, clock and port, so it has to be set up before the
        // lines below use them.
        NetworkTest::SetUp();
        auto physical = Engine::DataAsset::Create<DamageElement>("physical");
        physical->GenerateDefaultDamageElement({});
        instance->defaultDamageElement = physical;
        instance->inventoryManager = Engine::DataAsset::Create<DefaultInventoryManager>("inventory_manager");
        instance->noInventoryWeightLimit = true;
        sword = Engine::DataAsset::Create<WeaponItem>("sword");
        sword->weaponType = Engine::DataAsset::Create<WeaponType>("one_hand");
        std::vector<Engine::Ref<BaseItem>> items{sword};
        GameInstance::AddItems(items);

        // MakeServer must have run this callback by the time it returns, because the three
        // pointers filled in it are dereferenced just below.
        TestNetworkManager& manager = MakeServer(GameServerType::Game, [&](Engine::SceneObject& object) {
            users = &object.AddComponent<TestUserHandlers>();
            chat = &object.AddComponent<DefaultServerChatHandlers>();
            inventory = &object.AddComponent<DefaultServerInventoryMessageHandlers>();
        });
        // SetUp does not set this on the clients. The test expects to read "ch1" back from both,
        // so it must be in place before they connect.
        manager.ChannelId = "ch1";
        manager.ServerUserHandlers = Engine::Ref<IServerUserHandlers>(*users, *users);
        manager.ServerChatHandlers = Engine::Ref<IServerChatHandlers>(*chat, *chat);
        manager.ServerInventoryMessageHandlers = Engine::Ref<IServerInventoryMessageHandlers>(*inventory, *inventory);
        ASSERT_TRUE(manager.StartServer());
        manager.SetMapInfo("field");
        clock->SetTimeOfDay(9.0f);
        const char* names[] = {"Ann", "Bo"};
        for (int i = 0; i < 2; ++i) {
            TestNetworkManager& client = MakeClient([&](Engine::SceneObject& object) {
                senders[i] = &object.AddComponent<DefaultClientInventoryHandlers>();
            });
            // The count is taken before the client starts, so the wait below ends on this client's
            // connection and not on an earlier one: for Bo it is 1, and the wait needs 2. The size
            // test also comes first in the condition, so LastConnection() is asked about only when
            // a new connection exists.
            const std::size_t before = server->ConnectionIds().size();
            ASSERT_TRUE(client.StartClient("local", port));
            ASSERT_TRUE(StepUntil(
                [&] { return server->ConnectionIds().size() > before && server->IsReady(LastConnection()); }));
            clients[i] = &client;
            // The index is captured by value because the handler runs long after this loop has
            // ended.
            client.RegisterClientMessage(GameNetworkingConsts::Chat, [this, i](Engine::MessageContext& context) {
                ChatMessage message;
                message.Deserialize(context.reader);
                heard[i].push_back(message);
            });
            Engine::SceneObject& body = Engine::CreateObject(names[i]);
            auto& player = body.AddComponent<two_client_flow_test::Survivor>();
            player.SetId(std::string("c") + names[i]);
            player.SetUserId(std::string("u") + names[i]);
            player.SetCharacterName(names[i]);
            players[i] = Engine::Ref<two_client_flow_test::Survivor>(player, player);
            // LastConnection() still means this client, since the next one has not started. The
            // stored id is also what the kick uses later.
            connections[i] = LastConnection();
            users->AddPlayerCharacter(connections[i], Engine::Ref<IPlayerCharacterData>(player, player));
        }
    }

    // Sends one line from the client at index `from`. The sender name is left unset, so a name
    // seen by a receiver was not supplied here.
    void Say(int from, ChatChannel channel, const std::string& receiver = {})
    {
        ChatMessage message;
        message.channel = channel;
        message.message = "hi";
        message.receiverName = receiver;
        clients[from]->ClientSendMessage(GameNetworkingConsts::Chat, 0, Engine::DeliveryMethod::ReliableOrdered,
                                         [&](Engine::BinaryWriter& writer) { message.Serialize(writer); });
        // A fixed third of a second is stepped instead of waiting for a condition, so a line that
        // should be refused also gets time to show up.
        StepFrames(10, 1.0 / 30);
    }

    Engine::Ref<WeaponItem> sword;
    TestUserHandlers* users = nullptr;
    DefaultServerChatHandlers* chat = nullptr;
    DefaultServerInventoryMessageHandlers* inventory = nullptr;
    DefaultClientInventoryHandlers* senders[2] = {};
    TestNetworkManager* clients[2] = {};
    Engine::ConnectionId connections[2] = {};
    Engine::Ref<two_client_flow_test::Survivor> players[2];
    // Lines are kept in order of arrival and not cleared between steps, so the sizes checked in
    // the test are running totals.
    std::vector<ChatMessage> heard[2];
};

TEST_F(TwoClientFlowTest, EnterEquipChatAndKick)
{
    for (TestNetworkManager* client : clients) {
        EXPECT_EQ(client->ServerType(), GameServerType::Game);
        EXPECT_EQ(client->ChannelId, "ch1");
    }
    // The map is read through a static call, so this check speaks for the whole process and not
    // for one client.
    EXPECT_EQ(BaseGameNetworkManager::CurrentMapInfo(), field);
    ASSERT_GE(clock->received.size(), 2u);

    // Ann equips by request 113: the server's character holds the sword, and Ann's response action reports success.
    players[0]->SetNonEquipItems({CharacterItem::Create(*sword)});
    std::vector<std::pair<Engine::ResponseCode, UITextKeys>> answers;
    // The listener is added before the request goes out, so the answer cannot arrive unheard.
    ClientInventoryActions::onResponseEquipWeapon().AddListener(
        *clients[0], [&](Engine::ResponseHandlerData&, Engine::ResponseCode code,
                         const ResponseEquipWeaponMessage& response) { answers.emplace_back(code, response.message); });
    ASSERT_TRUE(senders[0]->RequestEquipWeapon({0, 0, false}, ClientInventoryActions::ResponseEquipWeapon));
    ASSERT_TRUE(StepUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers.front(), std::make_pair(Engine::ResponseCode::Success, UITextKeys::NONE));
    EXPECT_EQ(players[0]->EquipWeapons().rightHand.dataId, sword->DataId());
    // A data id of 0 is the empty hand: the request changed the requester's character and left the
    // other alone.
    EXPECT_EQ(players[1]->EquipWeapons().rightHand.dataId, 0);

    // Chat by channel: each line arrives under the speaker's own name, whatever the client claimed.
    Say(1, ChatChannel::Global);
    ASSERT_EQ(heard[0].size(), 1u);
    EXPECT_EQ(heard[0].front().senderName, "Bo");
    EXPECT_EQ(heard[1].size(), 1u);
    Say(0, ChatChannel::Local);
    EXPECT_EQ(heard[1].size(), 2u);
    // The receiver is addressed by the character name given in SetUp, not by the character id
    // "cBo" or the user id "uBo".
    Say(0, ChatChannel::Whisper, "Bo");
    EXPECT_EQ(heard[1].size(), 3u);
    EXPECT_EQ(heard[1].back().channel, ChatChannel::Whisper);
    // If this line were delivered, Ann's total below would be four.
    Say(1, ChatChannel::System);     // a player without a user level cannot announce
    EXPECT_EQ(heard[0].size(), 3u);  // global, her own local line and the copy of her whisper

    // Ann is kicked with a reason; Bo stays.
    std::vector<UITextKeys> reasons;
    ClientGenericActions::onClientDisconnected().AddListener(
        *clients[0], [&](Engine::DisconnectReason, int, UITextKeys key) { reasons.push_back(key); });
    server->KickClient(connections[0], UITextKeys::UI_ERROR_KICKED_FROM_SERVER);
    ASSERT_TRUE(StepUntil([&] { return !reasons.empty(); }));
    EXPECT_EQ(reasons.front(), UITextKeys::UI_ERROR_KICKED_FROM_SERVER);
    EXPECT_FALSE(clients[0]->IsClientConnected());
    EXPECT_TRUE(clients[1]->IsClientConnected());
}

}  // namespace Korvane::Testing
