/*
 * Drives deals, vending, duels and item expiry against a server and two clients in one process.
 * Commands go in through each client's mirror of its own player (aOwn, bOwn), and results are read
 * from the server's entities (a, b), the recorded messages or client-side listeners. Frames are
 * run between a command and its check so that it can reach the server and the result can come
 * back. The game instance, item map, message handlers and current map are process-wide, so the
 * fixture sets them before each test and clears them afterwards.
 */
#include "entity_test_support.h"

#include "game/character/character_item.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/player_value_records.h"
#include "game/data/items/usable_items.h"
#include "game/data/world/map_info.h"
#include "game/entities/player/player_character_dealing_component.h"
#include "game/entities/player/player_character_dueling_component.h"
#include "game/entities/player/player_character_entity.h"
#include "game/entities/player/player_character_item_lock_and_expire_component.h"
#include "game/entities/player/player_character_vending_component.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/server/default_server_game_message_handlers.h"
#include "game/rules/default_gameplay_rule.h"
#include "game/rules/default_inventory_manager.h"

#include "engine/assets/data_asset.h"
#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/physics/collider.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace player_trade_test {

using namespace entity_test_support;
using Korvane::DealingState;
using Korvane::UITextKeys;
namespace Money = Korvane::PlayerCharacterDataExtensions;

// A fixed maximum lets the fixture set 100 HP without giving the players any stats data.
class TradePlayer : public Korvane::PlayerCharacterEntity {
public:
    int32_t MaxHp() const override { return 100; }
};

/// Records each game message with the connection it went to.
class TradeMessages : public Korvane::DefaultServerGameMessageHandlers {
public:
    // Grows through the whole test, so a check that must concern the latest commands needs a clear
    // first.
    std::vector<std::pair<Engine::ConnectionId, UITextKeys>> messages;
    // The base is not called: a message is noted where the server issues it and goes no further.
    void SendGameMessage(Engine::ConnectionId connection, UITextKeys message) override
    {
        messages.emplace_back(connection, message);
    }
    // Reward notices are swallowed, which keeps the list to what passes through SendGameMessage.
    void NotifyRewardItem(Engine::ConnectionId, Korvane::RewardGivenType, int32_t, int32_t) override {}
};

// The template carries this as its hashAssetId and Spawn asks for it by the same value, so the two
// must stay equal.
constexpr int32_t PlayerAsset = 871;

/// A server and two clients in this process; each client owns one player, both stand side by side.
class PlayerTradeTest : public EntityNetTest {
protected:
    void SetUp() override
    {
        // Comes first because it provides the server that the template is registered with.
        EntityNetTest::SetUp();
        Engine::SceneObject& playerTemplate = Engine::CreateTemplate("trade_player");
        playerTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = PlayerAsset;
        playerTemplate.AddComponent<TradePlayer>();
        playerTemplate.AddComponent<RecordingMovement>();
        playerTemplate.AddComponent<Engine::SphereCollider>().SetRadius(0.5f);
        server->RegisterSpawnable(playerTemplate);

        instance = Engine::MakeShared<Korvane::GameInstance>();
        // Set before the players are spawned, so that they find the game instance and its rules
        // from their first frame.
        Korvane::GameInstance::SetSingleton(instance);
        instance->inventoryManager = Engine::DataAsset::Create<Korvane::DefaultInventoryManager>("inventory_manager");
        rule = Engine::DataAsset::Create<Korvane::DefaultGameplayRule>("rule");
        instance->gameplayRule = rule;
        // With weight out of the way, a transfer cannot be refused for being too heavy.
        instance->noInventoryWeightLimit = true;
        Engine::SceneObject& handlers = Engine::CreateObject("handlers");
        messages = &handlers.AddComponent<TradeMessages>();
        Korvane::GameInstance::SetServerGameMessageHandlers(
            Engine::Ref<Korvane::IServerGameMessageHandlers>(*messages, *messages));
        town = Engine::DataAsset::Create<Korvane::MapInfo>("town");
        Korvane::BaseGameNetworkManager::SetCurrentMapInfo(town);

        // No amount in these tests comes near the stack limit of 50, so a stack is not split for
        // its size.
        herb = Engine::DataAsset::Create<Korvane::JunkItem>("herb");
        herb->maxStack = 50;
        herb->sellPrice = 10;
        // Keyed by DataId, the same value that an inventory entry keeps as dataId and that Count
        // compares.
        Korvane::GameInstance::Items().insert_or_assign(herb->DataId(), herb);
        ore = Engine::DataAsset::Create<Korvane::JunkItem>("ore");
        ore->maxStack = 50;
        Korvane::GameInstance::Items().insert_or_assign(ore->DataId(), ore);

        // Each client registers the template too, since it has to build its own copy of every
        // player it is told about.
        for (int i = 0; i < 2; ++i) {
            LocalManager* client = Join();
            client->RegisterSpawnable(playerTemplate);
            clients.push_back(client);
        }
        const std::vector<Engine::ConnectionId> ids = server->ConnectionIds();
        // The last two ids are those of the clients just joined, so a belongs to clients[0] and b
        // to clients[1]. This relies on ConnectionIds listing connections in join order.
        a = Spawn<TradePlayer>(PlayerAsset, {0, 0, 0}, ids[ids.size() - 2]);
        b = Spawn<TradePlayer>(PlayerAsset, {1, 0, 0}, ids[ids.size() - 1]);
        ASSERT_TRUE(a && b);
        // Health is set on the server's entities, so both players are alive before any command
        // arrives.
        a->SetCurrentHp(100);
        b->SetCurrentHp(100);
        a->SetId("trader_a");
        b->SetId("trader_b");
        // The mirrors exist only after the spawns have reached the clients, so the lookups below
        // must wait for this. A failure here ends the set-up and the test body is not run.
        ASSERT_TRUE(StepUntil([&] {
            return Mirror<TradePlayer>(*clients[0], a->GetObjectId()) &&
                   Mirror<TradePlayer>(*clients[1], b->GetObjectId());
        }));
        aOwn = Mirror<TradePlayer>(*clients[0], a->GetObjectId());
        bOwn = Mirror<TradePlayer>(*clients[1], b->GetObjectId());
    }

    void TearDown() override
    {
        // The player references go first, before the base fixture takes down the world they belong
        // to. The static state follows, so that nothing of this test is left for the next one.
        a = b = aOwn = bOwn = {};
        Korvane::GameInstance::SetServerGameMessageHandlers({});
        Korvane::BaseGameNetworkManager::SetCurrentMapInfo({});
        Korvane::GameInstance::Items().clear();
        Korvane::GameInstance::SetSingleton({});
        EntityNetTest::TearDown();
    }

    /// Frames with the entity updates that the game network manager runs in the game.
    void Step(int frames = 5)
    {
        for (int i = 0; i < frames; ++i)
            Frame();
    }

    // Updates the server's players and the clients' own mirrors after each network step. A third
    // player spawned by a test is not in this list, so its DoUpdate is not called here.
    void Frame()
    {
        // Thirty frames make a second: Step() covers about 0.17 s, and Step(200) about 6.7 s.
        StepFrame(1.0 / 30);
        for (const Engine::Ref<TradePlayer>& player : {a, b, aOwn, bOwn})
            if (player)
                player->DoUpdate();
    }

    // Runs a frame before each look at the condition, so at least one frame passes even when it
    // already holds. Gives false once the frames are used up; 60 frames allow two seconds.
    bool StepPlayersUntil(const std::function<bool()>& done, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            Frame();
            if (done())
                return true;
        }
        return false;
    }

    // Puts the stack straight into the server's inventory, with no command involved. The returned
    // entry id is how offers and shop listings name the stack.
    static std::string Give(TradePlayer& player, const Korvane::BaseItem& item, int32_t amount)
    {
        Korvane::CharacterItem entry = Korvane::CharacterItem::Create(item, 1, amount);
        player.NonEquipItems().Add(entry);
        return entry.id;
    }

    // Adds up all entries of the item, as one item may lie in several. Equipped weapons are not in
    // this list and do not count.
    static int32_t Count(TradePlayer& player, const Korvane::BaseItem& item)
    {
        int32_t total = 0;
        for (int i = 0; i < player.NonEquipItems().Count(); ++i)
            if (player.NonEquipItems().Get(i).dataId == item.DataId())
                total += player.NonEquipItems().Get(i).amount;
        return total;
    }

    // Looks through everything recorded since the last clear, so it tells that a message was sent
    // but not when or how often.
    bool Received(const Engine::Ref<TradePlayer>& player, UITextKeys key) const
    {
        for (const auto& [connection, message] : messages->messages)
            if (connection == player->ConnectionId() && message == key)
                return true;
        return false;
    }

    /// A asks B and B accepts; both then deal.
    void StartDeal()
    {
        // True means here that the client passed the command on; whether the server agrees shows
        // in the states below. A failed assertion leaves this helper but not the test that called
        // it.
        ASSERT_TRUE(aOwn->Dealing->CallCmdSendDealingRequest(b->GetObjectId()));
        Step();
        ASSERT_TRUE(bOwn->Dealing->CallCmdAcceptDealingRequest());
        Step();
        ASSERT_EQ(a->Dealing->DealingState(), DealingState::Dealing);
        ASSERT_EQ(b->Dealing->DealingState(), DealingState::Dealing);
    }

    // Both sides lock before either confirms, and the step in between lets the locks arrive. The
    // confirmations go one at a time, and the second one completes the deal or ends it.
    void LockAndConfirmBoth()
    {
        aOwn->Dealing->CallCmdLockDealing();
        bOwn->Dealing->CallCmdLockDealing();
        Step();
        aOwn->Dealing->CallCmdConfirmDealing();
        Step();
        bOwn->Dealing->CallCmdConfirmDealing();
        Step();
    }

    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<Korvane::DefaultGameplayRule> rule;
    Engine::Ref<Korvane::MapInfo> town;
    Engine::Ref<Korvane::JunkItem> herb;
    Engine::Ref<Korvane::JunkItem> ore;
    // Not owned here: the component belongs to the "handlers" scene object.
    TradeMessages* messages = nullptr;
    std::vector<LocalManager*> clients;
    // a and b are the server's entities; aOwn and bOwn are the same players as seen on the client
    // that owns each.
    Engine::Ref<TradePlayer> a, b, aOwn, bOwn;
};

// A starts with 10 herbs and 200 gold, B with 5 ores and 100 gold. Every amount is checked on both
// sides, so an item or coin that was copied or lost would show.
TEST_F(PlayerTradeTest, ADealMovesItemsAndGoldBothWaysAndChargesTheTaxToEachGiver)
{
    const std::string herbs = Give(*a, *herb, 10);
    const std::string ores = Give(*b, *ore, 5);
    Money::ChangeCharacterSoftCurrency(*a, 200);
    Money::ChangeCharacterSoftCurrency(*b, 100);
    rule->taxByItemPriceRate = 0.5f;
    // The four herbs are taxed as one stack, which gives 5; taxing each herb would give 20.
    rule->calculateTaxByStackedItems = true;
    std::vector<DealingState> partnerStates;
    // Added before the deal starts, so that no state of the partner is missed on A's client.
    aOwn->Dealing->onUpdateAnotherDealingState.AddListener(*aOwn, [&](DealingState s) { partnerStates.push_back(s); });
    StartDeal();

    aOwn->Dealing->CallCmdSetDealingItem(herbs, 4);
    aOwn->Dealing->CallCmdSetDealingSoftCurrency(50);
    bOwn->Dealing->CallCmdSetDealingItem(ores, 5);
    bOwn->Dealing->CallCmdSetDealingSoftCurrency(1000);  // more than owned: offers all of it
    Step();
    // Checked before locking, to show that the cut from 1000 to 100 happens when the offer is made
    // and not at the exchange.
    EXPECT_EQ(b->Dealing->DealingSoftCurrency(), 100);
    LockAndConfirmBoth();

    // A's tax: 0.5 x the herb's price of 10 for the stack = 5. B's ore has no price, so no tax.
    EXPECT_EQ(Count(*a, *herb), 6);
    EXPECT_EQ(Count(*b, *herb), 4);
    EXPECT_EQ(Count(*a, *ore), 5);
    EXPECT_EQ(Count(*b, *ore), 0);
    // Comes to 245: the tax is taken on top of the 50 offered and does not reach B, who ends with
    // exactly 50.
    EXPECT_EQ(Money::GetCharacterSoftCurrency(*a), 200 - 50 - 5 + 100);
    EXPECT_EQ(Money::GetCharacterSoftCurrency(*b), 100 - 100 + 50);
    EXPECT_EQ(a->Dealing->DealingState(), DealingState::None);
    // Both links must be gone, or the players would still count as partners after the deal.
    EXPECT_FALSE(a->Dealing->DealingCharacter());
    EXPECT_FALSE(b->Dealing->DealingCharacter());
    // B confirms last and the deal ends with it, yet A's client must still have been told of that
    // state.
    EXPECT_NE(std::find(partnerStates.begin(), partnerStates.end(), DealingState::ConfirmDealing), partnerStates.end());
}

TEST_F(PlayerTradeTest, RequestsNamingOneselfOrMadeInADealAndWrongAcceptsAreRefused)
{
    // The client sends even a request that names its own player; it is the server that turns it
    // down.
    ASSERT_TRUE(aOwn->Dealing->CallCmdSendDealingRequest(a->GetObjectId()));
    Step();
    EXPECT_TRUE(Received(a, UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND));
    EXPECT_FALSE(a->Dealing->DealingCharacter());

    // The requester cannot accept its own request.
    aOwn->Dealing->CallCmdSendDealingRequest(b->GetObjectId());
    Step();
    aOwn->Dealing->CallCmdAcceptDealingRequest();
    Step();
    EXPECT_TRUE(Received(a, UITextKeys::UI_ERROR_CANNOT_ACCEPT_DEALING_REQUEST));
    EXPECT_EQ(a->Dealing->DealingState(), DealingState::None);
    // B can still accept, which shows that A's wrong accept did not use up the pending request.
    bOwn->Dealing->CallCmdAcceptDealingRequest();
    Step();
    ASSERT_EQ(a->Dealing->DealingState(), DealingState::Dealing);

    // A third player: A in a deal may not ask it, and an accept in mid-deal leaves the offers alone.
    const std::string herbs = Give(*a, *herb, 3);
    aOwn->Dealing->CallCmdSetDealingItem(herbs, 2);
    Step();
    // The third player only needs some owner, so it takes the first connection. No client commands
    // it; the test looks at its server entity.
    const Engine::ConnectionId owner = server->ConnectionIds().front();
    Engine::Ref<TradePlayer> c = Spawn<TradePlayer>(PlayerAsset, {0, 0, 1}, owner);
    c->SetCurrentHp(100);
    Step();
    // Drops the refusals collected so far, so that the two checked below must come from the
    // commands that follow.
    messages->messages.clear();
    aOwn->Dealing->CallCmdSendDealingRequest(c->GetObjectId());
    bOwn->Dealing->CallCmdAcceptDealingRequest();
    Step();
    EXPECT_TRUE(Received(a, UITextKeys::UI_ERROR_CHARACTER_IS_DEALING));
    EXPECT_TRUE(Received(b, UITextKeys::UI_ERROR_CANNOT_ACCEPT_DEALING_REQUEST));
    EXPECT_FALSE(c->Dealing->DealingCharacter());
    // The single offer made before the stray accept is still there, so the deal was not started
    // afresh.
    EXPECT_EQ(a->Dealing->DealingItems().size(), 1u);
    EXPECT_EQ(b->Dealing->DealingState(), DealingState::Dealing);
}

TEST_F(PlayerTradeTest, AStaleLinkNeverEndsTheDealOfSomeoneElse)
{
    // A asks B; B then links with C instead (as after a lapse and C's request). A's one-way link must not touch them.
    const Engine::ConnectionId owner = server->ConnectionIds().front();
    // Stands near the other two and has health, so that it is a valid partner for B.
    Engine::Ref<TradePlayer> c = Spawn<TradePlayer>(PlayerAsset, {1, 0, 1}, owner);
    c->SetCurrentHp(100);
    aOwn->Dealing->CallCmdSendDealingRequest(b->GetObjectId());
    Step();
    ASSERT_TRUE(a->Dealing->DealingCharacter());
    // The links are set directly on the server, giving B and C a mutual pair while A still points
    // at B.
    c->Dealing->SetDealingCharacter(b);
    b->Dealing->SetDealingCharacter(c);
    // The cancel has to drop A's own link and leave B's alone, because B's points at C and not
    // back at A.
    aOwn->Dealing->CallCmdCancelDealing();
    Step();
    EXPECT_EQ(b->Dealing->DealingCharacter(), Engine::Ref<Korvane::BasePlayerCharacterEntity>(c));
    EXPECT_EQ(c->Dealing->DealingCharacter(), Engine::Ref<Korvane::BasePlayerCharacterEntity>(b));
    EXPECT_FALSE(a->Dealing->DealingCharacter());

    // Nor is B told of a decline through it, of a deal or of a duel that B does not ask for.
    a->Dealing->SetDealingCharacter(b);
    aOwn->Dealing->CallCmdDeclineDealingRequest();
    // Builds the same triangle for duels: B and C point at each other, and A points at B.
    c->Dueling->SetDuelingCharacter(b);
    b->Dueling->SetDuelingCharacter(c);
    a->Dueling->SetDuelingCharacter(b);
    aOwn->Dueling->CallCmdDeclineDuelingRequest();
    Step();
    for (UITextKeys key :
         {UITextKeys::UI_ERROR_DEALING_REQUEST_DECLINED, UITextKeys::UI_ERROR_DUELING_REQUEST_DECLINED}) {
        // The one who declines is told in both cases; B, whose partner is C, must hear nothing.
        EXPECT_TRUE(Received(a, key));
        EXPECT_FALSE(Received(b, key));
    }
    EXPECT_EQ(b->Dealing->DealingCharacter(), Engine::Ref<Korvane::BasePlayerCharacterEntity>(c));
    EXPECT_EQ(b->Dueling->DuelingCharacter(), Engine::Ref<Korvane::BasePlayerCharacterEntity>(c));
}

TEST_F(PlayerTradeTest, AnOfferTheInventoryNoLongerCoversEndsTheDealWithNothingMovedOrTaxed)
{
    const std::string herbs = Give(*a, *herb, 10);
    Money::ChangeCharacterSoftCurrency(*a, 100);
    Money::ChangeCharacterSoftCurrency(*b, 100);
    // At the full rate any tax taken in error would show plainly in A's gold, which has to stay at
    // 100.
    rule->taxByItemPriceRate = 1.0f;
    StartDeal();
    aOwn->Dealing->CallCmdSetDealingItem(herbs, 8);
    bOwn->Dealing->CallCmdSetDealingSoftCurrency(40);
    Step();
    aOwn->Dealing->CallCmdLockDealing();
    bOwn->Dealing->CallCmdLockDealing();
    Step();
    // A uses part of the stack after locking.
    Korvane::CharacterItem held = a->NonEquipItems().Get(0);
    // Some herbs are left, but 4 is below the 8 offered, so the offer can no longer be met in
    // full.
    held.amount = 4;
    a->NonEquipItems().Set(0, held);
    aOwn->Dealing->CallCmdConfirmDealing();
    Step();
    bOwn->Dealing->CallCmdConfirmDealing();
    Step();
    // Both sides are told, though only A's offer fell short.
    EXPECT_TRUE(Received(a, UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS));
    EXPECT_TRUE(Received(b, UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS));
    EXPECT_EQ(Count(*a, *herb), 4);
    EXPECT_EQ(Count(*b, *herb), 0);
    // The 40 gold that B offered has not moved either: the exchange is all or nothing.
    EXPECT_EQ(Money::GetCharacterSoftCurrency(*a), 100);
    EXPECT_EQ(Money::GetCharacterSoftCurrency(*b), 100);
    EXPECT_EQ(b->Dealing->DealingState(), DealingState::None);
}

TEST_F(PlayerTradeTest, OffersFollowTheStateAndTheLimitAndDeathEndsTheDeal)
{
    // One offered entry fills the limit, so the second item below is already too many.
    instance->dealingItemsLimit = 1;
    const std::string herbs = Give(*a, *herb, 10);
    const std::string ores = Give(*a, *ore, 3);
    // Sent before any deal exists, so the server refuses it for the state and not for the item.
    aOwn->Dealing->CallCmdSetDealingItem(herbs, 1);
    Step();
    EXPECT_TRUE(Received(a, UITextKeys::UI_ERROR_INVALID_DEALING_STATE));
    StartDeal();
    // Three offers in one go: the herbs fit, the ore goes over the limit of one, and the negative
    // gold ends as 0.
    aOwn->Dealing->CallCmdSetDealingItem(herbs, 2);
    aOwn->Dealing->CallCmdSetDealingItem(ores, 1);
    aOwn->Dealing->CallCmdSetDealingSoftCurrency(-5);
    Step();
    EXPECT_TRUE(Received(a, UITextKeys::UI_ERROR_REACHED_DEALING_ITEMS_LIMIT));
    ASSERT_EQ(a->Dealing->DealingItems().size(), 1u);
    EXPECT_EQ(a->Dealing->DealingItems()[0].amount, 2);
    EXPECT_EQ(a->Dealing->DealingSoftCurrency(), 0);
    // Raises the death event directly on the server. B's death must clear A's side within the
    // call, so no frame is run before the checks.
    b->onDead.Invoke();
    EXPECT_EQ(a->Dealing->DealingState(), DealingState::None);
    EXPECT_FALSE(a->Dealing->DealingCharacter());
    EXPECT_TRUE(a->Dealing->DealingItems().empty());
}

TEST_F(PlayerTradeTest, AVendingSaleMovesTheEntryAndTheLastSaleClosesTheShop)
{
    const std::string herbs = Give(*a, *herb, 4);
    Money::ChangeCharacterSoftCurrency(*b, 30);
    // The shop's list reaches the customer through the seller's component on the customer's client.
    Engine::Ref<TradePlayer> shopAtB = Mirror<TradePlayer>(*clients[1], a->GetObjectId());
    std::vector<size_t> listsSeen;
    shopAtB->Vending->onUpdateItems.AddListener(
        *bOwn, [&](const Korvane::VendingItems& items) { listsSeen.push_back(items.size()); });
    // Each line is entry id, amount and price, and all three name the same stack of 4 herbs.
    // Listing more than is held is accepted here and caught only at the sale.
    Korvane::StartVendingItems listing{{herbs, 10, 5}, {herbs, 3, 30}, {herbs, 1, -100}};
    ASSERT_TRUE(aOwn->Vending->CallCmdStartVending("herbs", listing));
    Step();
    ASSERT_EQ(a->Vending->Items().size(), 2u);  // the negative price is not listed
    EXPECT_TRUE(a->IsVendingStarted());
    EXPECT_TRUE(shopAtB->Vending->Data().isStarted);

    // Not subscribed: refused. Then: 10 listed but 4 held is refused to the seller, creating nothing.
    bOwn->Vending->CallCmdBuyItem(0);
    Step();
    // A buy from someone who has not subscribed must not open the shop as a side effect.
    EXPECT_TRUE(b->Vending->Store() == nullptr);
    bOwn->Vending->CallCmdSubscribe(a->GetObjectId());
    Step();
    // Index 0 is the lot of 10 for 5. B has 30 gold and could pay, so the refusal is about the
    // stock alone.
    bOwn->Vending->CallCmdBuyItem(0);
    Step();
    EXPECT_TRUE(Received(a, UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS));
    // The sum over both players catches herbs created as well as herbs lost.
    EXPECT_EQ(Count(*a, *herb) + Count(*b, *herb), 4);
    EXPECT_EQ(a->Vending->Items().size(), 2u);

    // A restart sends the new list to the subscribed customer, who then buys the only entry.
    listsSeen.clear();
    aOwn->Vending->CallCmdStartVending("herbs", Korvane::StartVendingItems{{herbs, 3, 30}});
    Step();
    ASSERT_EQ(listsSeen, std::vector<size_t>{1});
    // The price is for the whole lot: 3 herbs cost 30, which is all B has, and not 90.
    bOwn->Vending->CallCmdBuyItem(0);
    Step();
    EXPECT_EQ(Count(*a, *herb), 1);
    EXPECT_EQ(Count(*b, *herb), 3);
    EXPECT_EQ(Money::GetCharacterSoftCurrency(*a), 30);
    EXPECT_EQ(Money::GetCharacterSoftCurrency(*b), 0);
    // Selling the only entry left nothing to list, so the shop stops and lets its customers go.
    EXPECT_FALSE(a->Vending->Data().isStarted);
    EXPECT_TRUE(a->Vending->Customers().empty());
    // With the list empty, even index 0 is out of range, and this time the buyer is told.
    bOwn->Vending->CallCmdBuyItem(0);
    Step();
    EXPECT_TRUE(Received(b, UITextKeys::UI_ERROR_INVALID_ITEM_INDEX));
}

TEST_F(PlayerTradeTest, ADuelCountsDownFightsAndEndsOnTimeOutWithNoLoser)
{
    // At 30 frames a second the countdown takes about 15 frames and the fight about 30.
    instance->duelingCountDownDuration = 0.5f;
    instance->duelingDuration = 1.0f;
    std::vector<Engine::ObjectId> ends;
    aOwn->Dueling->onEndDueling.AddListener(*aOwn, [&](const Engine::Ref<Korvane::BasePlayerCharacterEntity>& l) {
        // A null loser is noted as 0, so a duel with no loser still leaves an entry in the list.
        ends.push_back(l ? l->GetObjectId() : 0);
    });
    aOwn->Dueling->CallCmdSendDuelingRequest(a->GetObjectId());
    Step();
    EXPECT_TRUE(Received(a, UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND));
    aOwn->Dueling->CallCmdSendDuelingRequest(b->GetObjectId());
    Step();
    aOwn->Dueling->CallCmdAcceptDuelingRequest();  // the requester cannot force it
    Step();
    EXPECT_TRUE(Received(a, UITextKeys::UI_ERROR_CANNOT_ACCEPT_DUELING_REQUEST));
    EXPECT_FALSE(a->Dueling->DuelingStartingOrStarted());
    bOwn->Dueling->CallCmdAcceptDuelingRequest();
    Step(2);
    // Two frames are about 0.07 s of the 0.5 s countdown. The further two below keep the total
    // near 0.13 s, so the stray commands arrive before the fight starts.
    EXPECT_TRUE(a->Dueling->DuelingStarting());
    EXPECT_TRUE(b->Dueling->DuelingStarting());
    // In mid-duel: declines, accepts and new requests leave the duel running.
    bOwn->Dueling->CallCmdDeclineDuelingRequest();
    bOwn->Dueling->CallCmdAcceptDuelingRequest();
    aOwn->Dueling->CallCmdSendDuelingRequest(b->GetObjectId());
    Step(2);
    EXPECT_TRUE(Received(a, UITextKeys::UI_ERROR_CHARACTER_IS_DUELING));
    EXPECT_TRUE(StepPlayersUntil([&] { return a->Dueling->DuelingStarted(); }, 60));
    // Once the fight has started, the partner counts as an enemy.
    EXPECT_TRUE(b->IsEnemy(a->GetInfo()));
    EXPECT_EQ(a->Dueling->DuelingCharacterObjectId, b->GetObjectId());
    // Waits for the server's state and for the event on A's client, which may arrive some frames
    // later.
    ASSERT_TRUE(StepPlayersUntil([&] { return !a->Dueling->DuelingStartingOrStarted() && !ends.empty(); }, 120));
    // Exactly one end is expected, with no loser.
    EXPECT_EQ(ends, std::vector<Engine::ObjectId>{0});
    EXPECT_FALSE(b->Dueling->DuelingCharacter());
    EXPECT_EQ(b->Dueling->State(), Korvane::DuelingState::None);
}

TEST_F(PlayerTradeTest, DeathInAStartedDuelEndsItWithTheDeadAsLoser)
{
    // A short countdown of about three frames; the duration is not set here, as the death is what
    // should end the duel.
    instance->duelingCountDownDuration = 0.1f;
    aOwn->Dueling->CallCmdSendDuelingRequest(b->GetObjectId());
    Step();
    bOwn->Dueling->CallCmdAcceptDuelingRequest();
    // The death must fall in the fight itself, not in the countdown.
    ASSERT_TRUE(StepPlayersUntil([&] { return b->Dueling->DuelingStarted(); }, 60));
    std::vector<Engine::ObjectId> ends;
    bOwn->Dueling->onEndDueling.AddListener(*bOwn, [&](const Engine::Ref<Korvane::BasePlayerCharacterEntity>& l) {
        ends.push_back(l ? l->GetObjectId() : 0);
    });
    // Done on the server's entity, while the listener sits on B's client; the object id is the
    // same on both, so the loser can be compared by it.
    b->Killed(a->GetInfo());
    Step();
    EXPECT_EQ(ends, std::vector<Engine::ObjectId>{b->GetObjectId()});
    EXPECT_FALSE(a->Dueling->DuelingStartingOrStarted());
}

TEST_F(PlayerTradeTest, ItemPassesRemoveExpiredItemsAndCountDownLocksOfTheInventoryOnly)
{
    // The template does not add this component itself, so finding it shows that the player entity
    // brings it along.
    Engine::Ref<Korvane::PlayerCharacterItemLockAndExpireComponent> items =
        a->Owner().GetComponent<Korvane::PlayerCharacterItemLockAndExpireComponent>();
    ASSERT_TRUE(items);
    const int64_t now = Engine::Time::UnixSeconds();
    Korvane::CharacterItem expired = Korvane::CharacterItem::Create(*herb, 1, 2);
    // Already a second past its time, so the first pass should remove it.
    expired.expireTime = now - 1;
    Korvane::CharacterItem locked = Korvane::CharacterItem::Create(*ore, 1, 1);
    locked.Lock(2.5f);
    Korvane::CharacterItem forever = Korvane::CharacterItem::Create(*ore, 1, 1);
    // The expired stack lies between two that must stay, so removing it must not skip or drop a
    // neighbour.
    a->NonEquipItems().Add(locked);
    a->NonEquipItems().Add(expired);
    a->NonEquipItems().Add(forever);
    Korvane::EquipWeapons set;
    set.rightHand = Korvane::CharacterItem::Create(*herb, 1, 1);
    set.rightHand.expireTime = now - 1;
    set.leftHand = Korvane::CharacterItem::Create(*ore, 1, 1);
    // Leaves the new set as the only one, at index 0, with an expired right hand and a lasting
    // left hand.
    a->SelectableWeaponSets().Clear();
    a->SelectableWeaponSets().Add(set);

    ASSERT_TRUE(StepPlayersUntil([&] { return Count(*a, *herb) == 0; }, 60));
    // Both ores in the inventory remain, the locked one included; the ore in the left hand is not
    // part of this count.
    EXPECT_EQ(Count(*a, *ore), 2);
    const Korvane::EquipWeapons after = a->SelectableWeaponSets().Get(0);
    // The set itself stays in the list, so an emptied hand shows as a missing id or an amount
    // below one.
    EXPECT_TRUE(after.rightHand.id.empty() || after.rightHand.amount < 1);
    EXPECT_EQ(after.leftHand.id, set.leftHand.id);
    // Three passes of a second unlock the 2.5 s lock.
    Step(200);
    // The lock falls from 2.5 to 1.5 to 0.5 and then runs out, well within the 6.7 s that were
    // stepped.
    for (int i = 0; i < a->NonEquipItems().Count(); ++i)
        EXPECT_FALSE(a->NonEquipItems().Get(i).IsLocked());
}

}  // namespace player_trade_test

DESCRIBE(player_trade_test::TradePlayer, Korvane::PlayerCharacterEntity);
DESCRIBE(player_trade_test::TradeMessages, Korvane::DefaultServerGameMessageHandlers);
