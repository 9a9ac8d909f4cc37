/*
 * Sends sell requests from a client and checks the answer together with the inventory and money of
 * that client's character on the server. The fixture starts a game server and a client, spawns a
 * Seller owned by the client's connection and registers it with the user handlers, so a request
 * can be matched to it. Each test then opens or withholds a dialog on the seller, calls Sell or
 * RequestSellItem, and steps frames until the answer arrives.
 */
#include "network_fixture.h"

#include "game/character/character_item.h"
#include "game/character/player_character_data_extensions.h"
#include "game/data/items/usable_items.h"
#include "game/data/world/npc_dialog.h"
#include "game/entities/npc/npc_entity.h"
#include "game/entities/npc/player_character_npc_action_component.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client/default_client_request_handlers.h"
#include "game/network/server/default_server_inventory_message_handlers.h"
#include "game/network/server/default_server_user_handlers.h"
#include "game/rules/default_gameplay_rule.h"
#include "game/rules/default_inventory_manager.h"

#include "engine/assets/data_asset.h"
#include "engine/base/describe.h"
#include "engine/net/network_identity.h"

#include <gtest/gtest.h>

#include <optional>

namespace Korvane::Testing {

namespace npc_shop_selling_test {
class Seller : public PlayerCharacterEntity {
public:
    // Fixed, so the seller's health does not depend on any character data; SetUp fills it to this
    // same 100.
    int32_t MaxHp() const override { return 100; }
};
}  // namespace npc_shop_selling_test

/// A client's character on the server, selling through the inventory requests while it talks to an NPC or not.
class NpcShopSellingTest : public NetworkTest {
protected:
    // The order matters: items and dialogs first, then the server with its handlers and map, then
    // the client, and last the character, which needs a ready connection to belong to.
    void SetUp() override
    {
        NetworkTest::SetUp();
        instance->inventoryManager = Engine::DataAsset::Create<DefaultInventoryManager>("inventory_manager");
        instance->gameplayRule = Engine::DataAsset::Create<DefaultGameplayRule>("rule");
        instance->noInventoryWeightLimit = true;
        scrap = Engine::DataAsset::Create<JunkItem>("scrap_metal");
        // The price per unit behind the sums in the tests: 3 sold give 12, and 10 give 40.
        scrap->sellPrice = 4;
        scrap->maxStack = 50;
        std::vector<Engine::Ref<BaseItem>> items{scrap};
        GameInstance::AddItems(items);
        shop = Engine::DataAsset::Create<NpcDialog>("trade_table");
        shop->type = NpcDialogType::Shop;
        // Keeps its default type, so it serves as an open dialog that is not a shop.
        talk = Engine::DataAsset::Create<NpcDialog>("small_talk");

        Engine::SceneObject& sellerTemplate = Engine::CreateTemplate("seller");
        // The same number is passed to InstantiateSpawnable below; the two must agree for the
        // template to be found.
        sellerTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = 871;
        sellerTemplate.AddComponent<npc_shop_selling_test::Seller>();
        TestNetworkManager& manager = MakeServer(GameServerType::Game, [&](Engine::SceneObject& object) {
            // The callback hands out plain pointers to components that belong to the manager's
            // object, so they are usable only as long as that object exists.
            users = &object.AddComponent<DefaultServerUserHandlers>();
            inventory = &object.AddComponent<DefaultServerInventoryMessageHandlers>();
        });
        users->ClearUsersAndPlayerCharacters();
        manager.ServerUserHandlers = Engine::Ref<IServerUserHandlers>(*users, *users);
        manager.ServerInventoryMessageHandlers = Engine::Ref<IServerInventoryMessageHandlers>(*inventory, *inventory);
        manager.RegisterSpawnable(sellerTemplate);
        ASSERT_TRUE(manager.StartServer());
        manager.SetMapInfo("field");
        TestNetworkManager& client = MakeClient(
            [&](Engine::SceneObject& object) { sender = &object.AddComponent<DefaultClientInventoryHandlers>(); });
        // The client needs the template too, or it could not create its copy of the character the
        // server spawns.
        client.RegisterSpawnable(sellerTemplate);
        // LastConnection() means this client only once the count has grown, so the wait tests the
        // count first and asks for readiness second.
        const std::size_t before = server->ConnectionIds().size();
        ASSERT_TRUE(client.StartClient("local", port));
        ASSERT_TRUE(
            StepUntil([&] { return server->ConnectionIds().size() > before && server->IsReady(LastConnection()); }));
        Engine::Ref<Engine::NetworkIdentity> identity =
            manager.InstantiateSpawnable(871, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        ASSERT_TRUE(identity);
        ASSERT_TRUE(manager.Spawn(*identity, 0, LastConnection()));
        seller = identity->GetComponent<npc_shop_selling_test::Seller>();
        seller->SetId("c1");
        seller->SetUserId("u1");
        seller->SetCharacterName("Trader");
        seller->SetCurrentHp(100);
        seller->SetNonEquipItems({CharacterItem::Create(*scrap, 1, 10)});
        // Ties the character to the connection its requests come from. The handlers know the
        // sender by connection, so an unregistered seller could not sell.
        ASSERT_TRUE(users->AddPlayerCharacter(LastConnection(), seller.As<IPlayerCharacterData>()));
    }

    void TearDown() override
    {
        // The reference is dropped and the process-wide item table emptied before the base class
        // takes the managers down, so no item reaches the next test.
        seller = {};
        GameInstance::Items().clear();
        NetworkTest::TearDown();
    }

    // Sends one request and steps frames until it is answered. The result stays empty when no
    // answer comes in time, so callers check it before reading the code.
    std::optional<std::pair<Engine::ResponseCode, UITextKeys>> Sell(int32_t index, int32_t amount)
    {
        std::optional<std::pair<Engine::ResponseCode, UITextKeys>> answer;
        EXPECT_TRUE(sender->RequestSellItem(
            {index, amount}, [&](Engine::ResponseHandlerData&, Engine::ResponseCode code,
                                 const ResponseSellItemMessage& response) { answer.emplace(code, response.message); }));
        StepUntil([&] { return answer.has_value(); });
        return answer;
    }

    // Read from the server's character, not from the client's copy, so it needs no wait for
    // synchronisation once the answer is in.
    int64_t Money() const { return PlayerCharacterDataExtensions::GetCharacterSoftCurrency(*seller); }

    Engine::Ref<JunkItem> scrap;
    Engine::Ref<NpcDialog> shop;
    Engine::Ref<NpcDialog> talk;
    DefaultServerUserHandlers* users = nullptr;
    DefaultServerInventoryMessageHandlers* inventory = nullptr;
    DefaultClientInventoryHandlers* sender = nullptr;
    Engine::Ref<npc_shop_selling_test::Seller> seller;
};

TEST_F(NpcShopSellingTest, SellingNeedsAnOpenShopDialogAndPaysForTheUnitsSold)
{
    ASSERT_TRUE(seller->NpcAction);
    auto refused = Sell(0, 3);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->first, Engine::ResponseCode::Error) << "no dialog open";
    seller->NpcAction->SetCurrentNpcAndDialog({}, talk);
    refused = Sell(0, 3);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->first, Engine::ResponseCode::Error) << "a dialog that is not a shop";
    // After two refusals the stack and the money must be untouched: an error code alone would not
    // show that nothing was sold.
    EXPECT_EQ(seller->NonEquipItems().Get(0).amount, 10);
    EXPECT_EQ(Money(), 0);

    seller->NpcAction->SetCurrentNpcAndDialog({}, shop);
    auto sold = Sell(0, 3);
    ASSERT_TRUE(sold);
    EXPECT_EQ(sold->first, Engine::ResponseCode::Success);
    // Three of the ten units are gone, and at 4 each they bring the 12 checked next.
    EXPECT_EQ(seller->NonEquipItems().Get(0).amount, 7);
    EXPECT_EQ(Money(), 12);
}

// Thirty sales of slot 0 in one frame once sold the scrap there and then what moved up into the slot after it.
TEST_F(NpcShopSellingTest, ABurstOnOneSlotSendsOneRequestUntilItIsAnswered)
{
    Engine::Ref<JunkItem> bolts = Engine::DataAsset::Create<JunkItem>("bolts");
    bolts->sellPrice = 1;
    bolts->maxStack = 50;
    std::vector<Engine::Ref<BaseItem>> more{bolts};
    GameInstance::AddItems(more);
    // Slot 0 holds the scrap and slot 1 the bolts. Selling all 10 scrap empties slot 0, and the
    // bolts move up into it, where a repeated request for slot 0 would hit them.
    seller->SetNonEquipItems({CharacterItem::Create(*scrap, 1, 10), CharacterItem::Create(*bolts, 1, 19)});
    seller->NpcAction->SetCurrentNpcAndDialog({}, shop);
    // The condition never holds, so this simply runs five frames between changing the inventory
    // and sending the burst.
    StepUntil([&] { return false; }, 5);

    int sent = 0;
    int answered = 0;
    // No frame is stepped inside the loop, so no answer can arrive between the calls. The first is
    // accepted and the other 29 return false, which adds 0 to the count.
    for (int i = 0; i < 30; ++i)
        sent += sender->RequestSellItem({0, 10}, [&](Engine::ResponseHandlerData&, Engine::ResponseCode,
                                                     const ResponseSellItemMessage&) { ++answered; })
                    ? 1
                    : 0;
    EXPECT_EQ(sent, 1);
    ASSERT_TRUE(StepUntil([&] { return answered == sent; }));
    ASSERT_EQ(seller->NonEquipItems().Count(), 1u);
    EXPECT_EQ(seller->NonEquipItems().Get(0).amount, 19) << "the bolts that moved into the slot stay";
    // Ten scrap at 4 make 40. A second sale on the slot would have taken 10 bolts as well, leaving
    // 9 and raising the money to 50.
    EXPECT_EQ(Money(), 40);

    // Once answered, the slot takes a request again.
    auto sold = Sell(0, 1);
    ASSERT_TRUE(sold);
    EXPECT_EQ(sold->first, Engine::ResponseCode::Success);
    EXPECT_EQ(seller->NonEquipItems().Get(0).amount, 18);
}

}  // namespace Korvane::Testing

// Stands outside the namespaces, so both the class and its base are written with their full names.
DESCRIBE(Korvane::Testing::npc_shop_selling_test::Seller, Korvane::PlayerCharacterEntity);
