/*
 * Plays conversations, shopping, talk quests, quest marks and warp portals between a server and
 * one client that run in the same process. Most dialog tests send a command from the client's copy
 * of the player, let some frames pass and then check the server's copy, the messages that the
 * server sent and the dialogs that the client was shown. Portal tests mostly call the server's
 * objects directly, and a recording manager notes each warp instead of performing it. Game data
 * lives in static tables of GameInstance, so the fixtures fill them in SetUp and empty them again
 * in TearDown.
 */
#include "entity_test_support.h"

#include "game/assets/asset_reference_utils.h"
#include "game/assets/remote_assets_manager.h"
#include "game/character/character_item.h"
#include "game/character/character_quest.h"
#include "game/character/player_character_data_extensions.h"
#include "game/data/faction.h"
#include "game/data/items/usable_items.h"
#include "game/data/world/map_info.h"
#include "game/data/world/npc_dialog.h"
#include "game/data/world/quest.h"
#include "game/entities/npc/npc_entity.h"
#include "game/entities/npc/npc_quest_indicator.h"
#include "game/entities/npc/player_character_npc_action_component.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/server/default_server_game_message_handlers.h"
#include "game/rules/default_gameplay_rule.h"
#include "game/rules/default_inventory_manager.h"
#include "game/world/warp_portal_entity.h"

#include "engine/assets/asset_catalog.h"
#include "engine/assets/data_asset.h"
#include "engine/base/describe.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_manager.h"
#include "support/game_content.h"

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace npc_test {

using namespace entity_test_support;
using Korvane::UITextKeys;

// A player with a fixed maximum of 100 hit points, so that health does not depend on character
// data the tests do not set up.
class TestPlayer : public Korvane::PlayerCharacterEntity {
public:
    int32_t MaxHp() const override { return 100; }
    // Opens the warp command to the tests, which call it on the server's copy and see its effect
    // without stepping a frame.
    void EnterWarpCommand(Engine::ObjectId id) { CmdEnterWarp(id); }
};

// Keeps the messages in the order they were sent, so a test can compare the whole list and notice
// an extra one. The connection is dropped because just one client is joined.
class RecordingMessages : public Korvane::DefaultServerGameMessageHandlers {
public:
    std::vector<UITextKeys> messages;
    void SendGameMessage(Engine::ConnectionId, UITextKeys message) override { messages.push_back(message); }
    // Reward notices are swallowed; they never mix with the messages that the tests compare.
    void NotifyRewardItem(Engine::ConnectionId, Korvane::RewardGivenType, int32_t, int32_t) override {}
};

// One warp as it was asked for. `instance` tells which of the two manager methods was called, as
// their arguments look the same.
struct Warp {
    std::string map;
    Engine::Vec3 position;
    bool instance = false;
};

/// Records the warps that portals ask for; it is never started, so only its warp steps run.
class WarpRecordingManager : public Korvane::BaseGameNetworkManager {
public:
    std::vector<Warp> warps;

    void EnterGame(const Korvane::ResponseEnterGameMessage&) override {}
    void WarpCharacter(Korvane::BasePlayerCharacterEntity&, const std::string& mapName, glm::vec3 position, bool,
                       glm::vec3) override
    {
        warps.push_back({mapName, position, false});
    }
    void WarpCharacterToInstance(Korvane::BasePlayerCharacterEntity&, const std::string& mapName, glm::vec3 position,
                                 bool, glm::vec3) override
    {
        warps.push_back({mapName, position, true});
    }
    // The tests take place on an ordinary map, never inside an instance.
    bool IsInstanceMap() override { return false; }
};

constexpr int32_t PlayerAsset = 861;
constexpr int32_t NpcAsset = 862;
constexpr int32_t PortalAsset = 863;

/// A server and one client in this process; the client owns the player, the server the NPC and the portal.
class NpcTest : public EntityNetTest {
protected:
    void SetUp() override
    {
        EntityNetTest::SetUp();
        Engine::SceneObject& playerTemplate = Engine::CreateTemplate("player");
        playerTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = PlayerAsset;
        playerTemplate.AddComponent<TestPlayer>();
        playerTemplate.AddComponent<RecordingMovement>();
        Engine::SceneObject& npcTemplate = Engine::CreateTemplate("npc");
        npcTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = NpcAsset;
        npcTemplate.AddComponent<Korvane::NpcEntity>();
        Engine::SceneObject& portalTemplate = Engine::CreateTemplate("portal");
        portalTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = PortalAsset;
        portalTemplate.AddComponent<Engine::BoxCollider>().SetSize({1, 1, 1});
        portalTemplate.AddComponent<Korvane::WarpPortalEntity>();
        // The list is kept because the same templates are registered twice: with the server now
        // and with the client once it has joined.
        templates = {&playerTemplate, &npcTemplate, &portalTemplate};
        for (Engine::SceneObject* added : templates)
            server->RegisterSpawnable(*added);

        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        instance->inventoryManager = Engine::DataAsset::Create<Korvane::DefaultInventoryManager>("inventory_manager");
        instance->gameplayRule = Engine::DataAsset::Create<Korvane::DefaultGameplayRule>("rule");
        // Without this the purchases of up to 64 bandages would also depend on what the player can
        // carry.
        instance->noInventoryWeightLimit = true;
        Engine::SceneObject& handlers = Engine::CreateObject("handlers");
        messages = &handlers.AddComponent<RecordingMessages>();
        // From here on the game's messages go to the recorder. The interface reference is built
        // from the component itself, which the "handlers" object owns.
        Korvane::GameInstance::SetServerGameMessageHandlers(
            Engine::Ref<Korvane::IServerGameMessageHandlers>(*messages, *messages));
        town = Engine::DataAsset::Create<Korvane::MapInfo>("town");
        Korvane::BaseGameNetworkManager::SetCurrentMapInfo(town);

        bandage = Engine::DataAsset::Create<Korvane::JunkItem>("bandage");
        // The stack size matters for the sums below: an entry with amount 0 sells 20 bandages in
        // one purchase.
        bandage->maxStack = 20;
        Korvane::GameInstance::Items().insert_or_assign(bandage->DataId(), bandage);

        shop = Engine::DataAsset::Create<Korvane::NpcDialog>("marta_shop");
        shop->type = Korvane::NpcDialogType::Shop;
        // `amount` keeps its default, which makes this entry a full stack for 5. The second entry
        // is free and sells two at a time.
        Korvane::NpcSellItem fullStack;
        fullStack.item = bandage;
        fullStack.sellPrice = 5;
        Korvane::NpcSellItem pair;
        pair.item = bandage;
        pair.amount = 2;
        pair.sellPrice = 0;
        shop->sellItems = {fullStack, pair};
        greeting = Engine::DataAsset::Create<Korvane::NpcDialog>("marta_greeting");
        Korvane::NpcDialogMenu toShop;
        toShop.dialog = shop;
        Korvane::NpcDialogMenu bye;
        bye.isCloseMenu = true;
        // The order counts, since menus are picked by index: 0 leads to the shop and 1 closes the
        // dialog.
        greeting->menus = {toShop, bye};
        Korvane::GameInstance::AddNpcDialogs(std::vector<Engine::Ref<Korvane::BaseNpcDialog>>{greeting, shop});

        client = Join();
        for (Engine::SceneObject* added : templates)
            client->RegisterSpawnable(*added);
        // The client has just joined, so the last connection is its own; the player spawned with
        // it belongs to that client and may send commands from there.
        const Engine::ConnectionId owner = server->ConnectionIds().back();
        player = Spawn<TestPlayer>(PlayerAsset, {0, 0, 0}, owner);
        ASSERT_TRUE(player);
        player->SetCurrentHp(100);
        // The NPC stands 1 unit from the player, near enough to be activated; a test that needs
        // more distance moves it.
        npc = Spawn<Korvane::NpcEntity>(NpcAsset, {1, 0, 0});
        ASSERT_TRUE(npc);
        // The dialog is set on the server's copy alone, and it is the server that decides what the
        // client is shown.
        npc->SetStartDialog(greeting);
        // The client's copy appears some frames after the spawn, and the listener below can be
        // added only once it is there.
        ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(Mirror<TestPlayer>(*client, player->GetObjectId())); }));
        mirror = Mirror<TestPlayer>(*client, player->GetObjectId());
        ASSERT_TRUE(mirror->NpcAction);
        // The event also fires when a dialog closes, then with an empty reference. That is stored
        // as "none", so closing takes a place of its own in the sequence.
        mirror->NpcAction->onShowNpcDialog.AddListener(*mirror, [this](const Engine::Ref<Korvane::BaseNpcDialog>& d) {
            shown.push_back(d ? d->Name() : std::string("none"));
        });
    }

    void TearDown() override
    {
        // The references to spawned entities go first, then the static tables, and the base
        // fixture takes down the networking last. The tables would otherwise carry this test's
        // data into the next one.
        player = {};
        mirror = {};
        npc = {};
        Korvane::GameInstance::SetServerGameMessageHandlers({});
        Korvane::BaseGameNetworkManager::SetCurrentMapInfo({});
        Korvane::GameInstance::Items().clear();
        Korvane::GameInstance::NpcDialogs().clear();
        Korvane::GameInstance::SetSingleton({});
        EntityNetTest::TearDown();
    }

    void Step()
    {
        // Five frames give a command time to reach the server and the answer time to come back, so
        // a test can check both sides after one Step.
        for (int i = 0; i < 5; ++i)
            StepFrame(1.0 / 30);
    }

    int32_t Bandages() const
    {
        // Sums over the stacks of the server's copy, so a purchase of 60 counts as 60 however it
        // was split into stacks of 20.
        int32_t total = 0;
        for (int i = 0; i < player->NonEquipItems().Count(); ++i)
            if (player->NonEquipItems().Get(i).dataId == bandage->DataId())
                total += player->NonEquipItems().Get(i).amount;
        return total;
    }

    void OpenShop()
    {
        // Takes the same way as a player would: talk to the NPC, then choose menu 0 of the
        // greeting. Buying needs the shop to be the current dialog on the server, which the last
        // check makes sure of.
        ASSERT_TRUE(mirror->NpcAction->CallCmdNpcActivate(npc->GetObjectId()));
        Step();
        ASSERT_TRUE(mirror->NpcAction->CallCmdSelectNpcDialogMenu(0));
        Step();
        ASSERT_EQ(player->NpcAction->CurrentNpcDialog(), Engine::Ref<Korvane::BaseNpcDialog>(shop));
    }

    std::vector<Engine::SceneObject*> templates;
    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<Korvane::MapInfo> town;
    Engine::Ref<Korvane::JunkItem> bandage;
    Engine::Ref<Korvane::NpcDialog> shop;
    Engine::Ref<Korvane::NpcDialog> greeting;
    // Plain pointer to a component that its scene object owns; the fixture never deletes it. The
    // same goes for `client`.
    RecordingMessages* messages = nullptr;
    LocalManager* client = nullptr;
    Engine::Ref<TestPlayer> player;
    // The client's copy of `player`, with the same object id. Commands are sent from here and
    // their results read from `player`.
    Engine::Ref<TestPlayer> mirror;
    Engine::Ref<Korvane::NpcEntity> npc;
    // Names of the dialogs shown to the client, oldest first, with "none" for each time the dialog
    // was closed.
    std::vector<std::string> shown;
};

TEST_F(NpcTest, TalkingWalksTheDialogAndTheOwnerIsShownEachStepUntilItHides)
{
    ASSERT_TRUE(mirror->NpcAction->CallCmdNpcActivate(npc->GetObjectId()));
    Step();
    EXPECT_EQ(player->NpcAction->CurrentNpcEntity(), npc);
    EXPECT_EQ(player->NpcAction->CurrentNpcDialog(), Engine::Ref<Korvane::BaseNpcDialog>(greeting));
    ASSERT_TRUE(mirror->NpcAction->CallCmdSelectNpcDialogMenu(0));
    Step();
    EXPECT_EQ(player->NpcAction->CurrentNpcDialog(), Engine::Ref<Korvane::BaseNpcDialog>(shop));
    ASSERT_TRUE(mirror->NpcAction->CallCmdHideNpcDialog());
    Step();
    EXPECT_FALSE(player->NpcAction->CurrentNpcDialog());
    EXPECT_FALSE(player->NpcAction->CurrentNpcEntity());
    EXPECT_EQ(shown, (std::vector<std::string>{"marta_greeting", "marta_shop", "none"}));
    // An empty list means that the server refused none of the steps.
    EXPECT_TRUE(messages->messages.empty());
}

TEST_F(NpcTest, ActivationIsRefusedFromTooFarForAnUnknownObjectAndWhenDead)
{
    npc->EntityTransform().SetPosition({5, 0, 0});
    ASSERT_TRUE(mirror->NpcAction->CallCmdNpcActivate(npc->GetObjectId()));
    Step();
    // The id is a real one, but it belongs to the player and not to an NPC, so the server answers
    // with invalid data instead of a distance error.
    ASSERT_TRUE(mirror->NpcAction->CallCmdNpcActivate(player->GetObjectId()));
    Step();
    EXPECT_EQ(messages->messages,
              (std::vector<UITextKeys>{UITextKeys::UI_ERROR_CHARACTER_IS_TOO_FAR, UITextKeys::UI_ERROR_INVALID_DATA}));
    EXPECT_FALSE(player->NpcAction->CurrentNpcDialog());
    npc->EntityTransform().SetPosition({1, 0, 0});
    player->SetCurrentHp(0);
    // The client must first learn of the death, because the next call is refused by the client
    // itself.
    Step();
    // False means that no command was sent. The two calls above returned true and were refused
    // only by the server, with a message.
    EXPECT_FALSE(mirror->NpcAction->CallCmdNpcActivate(npc->GetObjectId()));
    EXPECT_TRUE(shown.empty());
}

TEST_F(NpcTest, BuyingChargesPerPurchaseAndAddsFullStacksOrTheEntryAmount)
{
    // Given directly to the server's copy, before the shop is opened. The checks below count down
    // from this 100.
    Korvane::PlayerCharacterDataExtensions::ChangeCharacterSoftCurrency(*player, 100);
    OpenShop();
    // Amount 0 in the entry sells a full stack per purchase: three purchases of 20 for the price of three.
    ASSERT_TRUE(mirror->NpcAction->CallCmdBuyNpcItem(0, 3));
    Step();
    EXPECT_EQ(Bandages(), 60);
    // Three purchases at 5 each take 15 from the 100. The price is for the whole stack, not for
    // each bandage.
    EXPECT_EQ(Korvane::PlayerCharacterDataExtensions::GetCharacterSoftCurrency(*player), 85);
    ASSERT_TRUE(mirror->NpcAction->CallCmdBuyNpcItem(1, 2));
    Step();
    // Two purchases of two add 4 to the 60. The entry's price is 0, so the 85 left do not change.
    EXPECT_EQ(Bandages(), 64);
    // Too dear, an index outside the list, and a non-positive amount (refused by the sender already).
    ASSERT_TRUE(mirror->NpcAction->CallCmdBuyNpcItem(0, 100));
    // The sender lets an index of 7 through, and the server drops it without a word: the message
    // list below holds just the refusal for 100 purchases, which would cost 500 of the 85 left.
    ASSERT_TRUE(mirror->NpcAction->CallCmdBuyNpcItem(7, 1));
    EXPECT_FALSE(mirror->NpcAction->CallCmdBuyNpcItem(0, 0));
    Step();
    EXPECT_EQ(Bandages(), 64);
    EXPECT_EQ(messages->messages, (std::vector<UITextKeys>{UITextKeys::UI_ERROR_NOT_ENOUGH_CURRENCY_AMOUNTS}));
}

TEST_F(NpcTest, ATotalBeyondThirtyTwoBitsIsRefusedAsOverwhelmingAndChargesNothing)
{
    OpenShop();
    // A free entry of a full stack: 2^31 / 20 purchases multiply past the 32-bit range.
    shop->sellItems[1].amount = 0;
    // The largest int32 divided by 20 is 107374182, and one more purchase makes 107374183. Times
    // 20 that is 2147483660, which is 13 more than an int32 can hold.
    const int32_t purchases = std::numeric_limits<int32_t>::max() / 20 + 1;
    ASSERT_TRUE(mirror->NpcAction->CallCmdBuyNpcItem(1, purchases));
    Step();
    EXPECT_EQ(Bandages(), 0);
    // The entry costs nothing, so lack of money cannot be the reason for the refusal; it is the
    // amount itself.
    EXPECT_EQ(messages->messages, (std::vector<UITextKeys>{UITextKeys::UI_ERROR_WILL_OVERWHELMING}));
}

TEST_F(NpcTest, OnlyAnOpenShopDialogOfALivingCharacterAllowsSelling)
{
    Engine::Ref<Korvane::NpcDialog> open;
    EXPECT_FALSE(player->NpcAction->AccessingNpcShopDialog(open));
    ASSERT_TRUE(mirror->NpcAction->CallCmdNpcActivate(npc->GetObjectId()));
    Step();
    // A dialog is open now, but it is the greeting, and its type is not Shop.
    EXPECT_FALSE(player->NpcAction->AccessingNpcShopDialog(open));
    ASSERT_TRUE(mirror->NpcAction->CallCmdSelectNpcDialogMenu(0));
    Step();
    EXPECT_TRUE(player->NpcAction->AccessingNpcShopDialog(open));
    // The dialog comes back through the argument, so a caller can go on with the very shop that is
    // open.
    EXPECT_EQ(open, shop);
    player->SetCurrentHp(0);
    // No Step is needed after the hit points change: the question is put to the server's copy,
    // where the change was made. The shop dialog has not been closed, so the death alone makes the
    // difference.
    EXPECT_FALSE(player->NpcAction->AccessingNpcShopDialog(open));
}

TEST_F(NpcTest, TheAuthoredNpcAndPortalTemplatesLoadAsTheirEntitiesOnTheirLayers)
{
    const char* source = std::getenv("DRAVEL_SOURCE_DIR");
    // Without the variable there is no content folder to read, so the test is skipped and not
    // failed.
    if (source == nullptr)
        GTEST_SKIP() << "needs DRAVEL_SOURCE_DIR, which ctest sets";
    // Marta's body is the survivor model that the art build makes.
    Engine::Testing::GameContentCatalog content(source);
    const Korvane::AssetReferenceNpcEntity npcReference("templates/world/npc_survivor.json");
    const Korvane::AssetReferenceWarpPortalEntity portalReference("templates/world/warp_portal.json");
    EXPECT_TRUE(Korvane::AssetReferenceUtils::IsDataValid(npcReference));
    const Engine::Ref<Korvane::NpcEntity> survivor =
        Korvane::RemoteAssetsManager::GetOrLoadAsset<Korvane::NpcEntity>(npcReference);
    const Engine::Ref<Korvane::WarpPortalEntity> road =
        Korvane::RemoteAssetsManager::GetOrLoadAsset<Korvane::WarpPortalEntity>(portalReference);
    ASSERT_TRUE(survivor);
    ASSERT_TRUE(road);
    EXPECT_TRUE(survivor->Owner().GetComponent<Engine::NetworkIdentity>());
    EXPECT_EQ(survivor->Owner().Layer(), instance->npcLayer.LayerIndex());
    // An NPC that could be activated only from within the plain conversation distance would fail
    // here; the authored one must reach further.
    EXPECT_GT(survivor->GetActivatableDistance(), instance->conversationDistance);
    EXPECT_TRUE(road->warpImmediatelyWhenEnter);
    ASSERT_TRUE(road->Owner().GetComponent<Engine::Collider>());
    // The portal notices players by their entering its collider, which therefore has to be a
    // trigger and not a solid box.
    EXPECT_TRUE(road->Owner().GetComponent<Engine::Collider>()->IsTrigger());
    EXPECT_TRUE(survivor->Owner().GetTransform().Find("Model")) << "she has a body to be seen";
    // Lets go of the loaded templates while `content`, the catalog they came from, is still in
    // scope.
    Korvane::RemoteAssetsManager::ReleaseAll();
}

/// Quests whose talk tasks point at the NPC, and the mark that the NPC shows for them.
class NpcQuestTest : public NpcTest {
protected:
    // Makes a quest with a single task, to talk to the fixture's NPC, and enters it in the game's
    // quest table, where a character's record finds it by data id. With `completeAfterTalked` the
    // talk finishes the quest; without it the talk only marks the task as done.
    Engine::Ref<Korvane::Quest> TalkQuest(const std::string& name, bool completeAfterTalked,
                                          const Engine::Ref<Korvane::BaseNpcDialog>& dialog)
    {
        auto quest = Engine::DataAsset::Create<Korvane::Quest>(name);
        Korvane::QuestTask task;
        task.taskType = Korvane::QuestTaskType::TalkToNpc;
        // The task is tied to the spawned NPC by its entity id, so this can run only after the
        // base SetUp.
        task.npcEntityId = npc->EntityId();
        task.talkToNpcDialog = dialog;
        task.completeAfterTalked = completeAfterTalked;
        // One set of tasks holding one task, so there is nothing to choose between and the task's
        // index is 0.
        quest->randomTasks = {Korvane::QuestTasks{{task}}};
        quest->rewardSoftCurrency = 10;
        Korvane::GameInstance::Quests().insert_or_assign(quest->DataId(), quest);
        return quest;
    }

    void Take(const Engine::Ref<Korvane::Quest>& quest)
    {
        // Writes the record straight into the server's copy, without any dialog in which the quest
        // would be accepted.
        player->Quests().Add(Korvane::CharacterQuest::Create(quest->DataId()));
    }

    // Returns a copy. Changing it does nothing to the character until it is written back with Set.
    Korvane::CharacterQuest Record(int index) const { return player->Quests().Get(index); }

    void TearDown() override
    {
        // The quests go first, as they hold dialogs that the base fixture then clears from its own
        // table.
        Korvane::GameInstance::Quests().clear();
        NpcTest::TearDown();
    }
};

TEST_F(NpcQuestTest, TalkTasksAreMarkedAndTheLaterQuestsDialogIsShown)
{
    // Both quests wait for a talk with the same NPC, and a single activation must serve the two of
    // them.
    Take(TalkQuest("ask_around", false, shop));
    Take(TalkQuest("check_in", false, greeting));
    ASSERT_TRUE(mirror->NpcAction->CallCmdNpcActivate(npc->GetObjectId()));
    Step();
    // The list holds task indices, so {0} means that the first and only task is done, not that the
    // list is empty.
    EXPECT_EQ(Record(0).completedTasks, std::vector<int32_t>{0});
    EXPECT_EQ(Record(1).completedTasks, std::vector<int32_t>{0});
    EXPECT_FALSE(Record(0).isComplete);
    // Two dialogs were possible, the shop of the first quest and the greeting of the second. Just
    // one is shown, that of the quest taken later.
    EXPECT_EQ(shown, std::vector<std::string>{"marta_greeting"});
}

TEST_F(NpcQuestTest, AFinalTalkCompletesTheQuestAndShowsItsDialog)
{
    Take(TalkQuest("report_back", true, shop));
    ASSERT_TRUE(mirror->NpcAction->CallCmdNpcActivate(npc->GetObjectId()));
    Step();
    EXPECT_TRUE(Record(0).isComplete);
    // The player began with no money, so the 10 are the quest's reward, paid once.
    EXPECT_EQ(Korvane::PlayerCharacterDataExtensions::GetCharacterSoftCurrency(*player), 10);
    EXPECT_EQ(shown, std::vector<std::string>{"marta_shop"});
}

TEST_F(NpcQuestTest, SelectableRewardsWaitForAValidChoiceThenShowTheTalkDialog)
{
    Engine::Ref<Korvane::Quest> quest = TalkQuest("pick_a_reward", true, shop);
    // One entry to choose from, which gives 3 bandages. Because a choice is open, the talk alone
    // must not complete the quest.
    quest->selectableRewardItems = {Korvane::ItemAmount{bandage, 1, 3}};
    Take(quest);
    std::vector<std::string> selections;
    mirror->NpcAction->onShowQuestRewardItemSelection.AddListener(
        *mirror, [&](const Engine::Ref<Korvane::Quest>& q) { selections.push_back(q ? q->Id() : "none"); });
    ASSERT_TRUE(mirror->NpcAction->CallCmdNpcActivate(npc->GetObjectId()));
    Step();
    EXPECT_EQ(selections, std::vector<std::string>{"pick_a_reward"});
    // While the choice is open no dialog is current, and the client has been told so with an empty
    // dialog, the "none" checked next.
    EXPECT_FALSE(player->NpcAction->CurrentNpcDialog());
    EXPECT_EQ(shown, std::vector<std::string>{"none"});
    // The list has one entry, so index 4 is outside it. The refusal must leave the quest waiting,
    // so that the player can choose again.
    ASSERT_TRUE(mirror->NpcAction->CallCmdSelectQuestRewardItem(4));
    Step();
    EXPECT_EQ(messages->messages, std::vector<UITextKeys>{UITextKeys::UI_ERROR_INVALID_ITEM_INDEX});
    EXPECT_FALSE(Record(0).isComplete);
    EXPECT_TRUE(player->NpcAction->CompletingQuest);
    ASSERT_TRUE(mirror->NpcAction->CallCmdSelectQuestRewardItem(0));
    // The valid choice does three things: it completes the quest, hands out the item and then
    // shows the talk dialog that was held back.
    Step();
    EXPECT_TRUE(Record(0).isComplete);
    EXPECT_EQ(Bandages(), 3);
    EXPECT_FALSE(player->NpcAction->CompletingQuest);
    EXPECT_EQ(shown, (std::vector<std::string>{"none", "marta_shop"}));
}

TEST_F(NpcQuestTest, CompletingFromTheQuestDialogLeavesTheRewardChoiceOpenUntilItIsMade)
{
    // A quest without tasks, offered and completed through her quest dialog.
    auto quest = Engine::DataAsset::Create<Korvane::Quest>("clear_out");
    Korvane::GameInstance::Quests().insert_or_assign(quest->DataId(), quest);
    quest->selectableRewardItems = {Korvane::ItemAmount{bandage, 1, 2}};
    auto offer = Engine::DataAsset::Create<Korvane::NpcDialog>("marta_offer");
    offer->type = Korvane::NpcDialogType::Quest;
    offer->quest = quest;
    offer->questCompletedDialog = shop;
    Korvane::GameInstance::AddNpcDialogs(std::vector<Engine::Ref<Korvane::BaseNpcDialog>>{offer});
    Korvane::NpcDialogMenu toOffer;
    toOffer.dialog = offer;
    // Put in front, so menu index 0 now leads to the offer and the shop moves to index 1.
    greeting->menus.insert(greeting->menus.begin(), toOffer);
    // The quest is already taken and has no tasks left to do, so the offer dialog can complete it
    // at once.
    Take(quest);
    std::vector<std::string> selections;
    mirror->NpcAction->onShowQuestRewardItemSelection.AddListener(
        *mirror, [&](const Engine::Ref<Korvane::Quest>& q) { selections.push_back(q ? q->Id() : "none"); });
    ASSERT_TRUE(mirror->NpcAction->CallCmdNpcActivate(npc->GetObjectId()));
    Step();
    ASSERT_TRUE(mirror->NpcAction->CallCmdSelectNpcDialogMenu(0));
    Step();
    ASSERT_EQ(shown, (std::vector<std::string>{"marta_greeting", "marta_offer"}));

    // A fixed index set aside for completing the quest; it is not a position in the dialog's own
    // menu list.
    ASSERT_TRUE(mirror->NpcAction->CallCmdSelectNpcDialogMenu(Korvane::NpcDialog::QUEST_COMPLETE_MENU_INDEX));
    Step();
    EXPECT_EQ(selections, std::vector<std::string>{"clear_out"});
    EXPECT_EQ(shown, (std::vector<std::string>{"marta_greeting", "marta_offer", "none"}))
        << "the dialog gives way to the choice, and no dialog follows to close the choice again";
    EXPECT_FALSE(mirror->NpcAction->CurrentDialogOnClient) << "closing the dialog asks the server to drop nothing";
    // The server remembers which quest is being completed, since the command that follows carries
    // just the index of the reward.
    EXPECT_TRUE(player->NpcAction->CompletingQuest);
    ASSERT_TRUE(mirror->NpcAction->CallCmdSelectQuestRewardItem(0));
    Step();
    EXPECT_TRUE(Record(0).isComplete);
    EXPECT_EQ(Bandages(), 2);
    // The dialog for a completed quest comes only now, after the choice, and it is the last one
    // shown.
    EXPECT_EQ(shown.back(), "marta_shop");
}

TEST_F(NpcQuestTest, TheIndicatorShowsOneMarkByPriorityAndFollowsQuestChanges)
{
    Engine::Ref<Korvane::Quest> offered = Engine::DataAsset::Create<Korvane::Quest>("fetch_water");
    Korvane::GameInstance::Quests().insert_or_assign(offered->DataId(), offered);
    auto offer = Engine::DataAsset::Create<Korvane::NpcDialog>("marta_offer");
    offer->type = Korvane::NpcDialogType::Quest;
    offer->quest = offered;
    offer->questAcceptedDialog = greeting;  // pointing back: walked once
    Korvane::NpcDialogMenu toOffer;
    toOffer.dialog = offer;
    // Appended behind the two menus of the greeting, so the indicator has to look through the
    // menus to find the offer.
    greeting->menus.push_back(toOffer);

    Engine::SceneObject& mark = Engine::CreateObject("indicator");
    Engine::SceneObject& done = Engine::CreateObject("done");
    Engine::SceneObject& progress = Engine::CreateObject("progress");
    Engine::SceneObject& fresh = Engine::CreateObject("new");
    auto& indicator = mark.AddComponent<Korvane::NpcQuestIndicator>();
    indicator.npcEntity = npc;
    indicator.haveTasksDoneQuestsIndicator = Engine::Ref<Engine::SceneObject>(done);
    indicator.haveInProgressQuestsIndicator = Engine::Ref<Engine::SceneObject>(progress);
    indicator.haveNewQuestsIndicator = Engine::Ref<Engine::SceneObject>(fresh);
    // The indicator follows the server's copy here, because the test changes that copy's quests
    // directly and no frame has to pass.
    indicator.SetPlayingCharacterEntity(player);
    // The order is done, in progress, new. At most one of them may be on, and that order is also
    // the priority.
    auto marks = [&] { return std::vector<bool>{done.ActiveSelf(), progress.ActiveSelf(), fresh.ActiveSelf()}; };
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, true})) << "the offer through a menu is new";

    const int before = indicator.UpdateCount();
    Take(TalkQuest("ask_around", false, shop));
    // Exactly one refresh for one change; the indicator listens to the quest list and does not ask
    // again every frame.
    EXPECT_EQ(indicator.UpdateCount(), before + 1);
    // The new offer still exists, but a quest in progress ranks above it.
    EXPECT_EQ(marks(), (std::vector<bool>{false, true, false}));

    Korvane::CharacterQuest record = Record(0);
    record.completedTasks = {0};
    // Set stores the changed copy and tells the listeners. Changing `record` by itself would not
    // reach the indicator.
    player->Quests().Set(0, record);
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, true})) << "the talk is done; the offer is still open";

    Take(TalkQuest("report_back", true, shop));
    // This quest ends with the talk itself, so it counts as ready to be handed in here and gets
    // the highest mark at once.
    EXPECT_EQ(marks(), (std::vector<bool>{true, false, false}));

    Korvane::CharacterQuest finished = Korvane::CharacterQuest::Create(offered->DataId());
    finished.isComplete = true;
    // Index 1 held "report_back", the quest behind the done mark, which is overwritten. Its place
    // is taken by a finished record of the offered quest, so the mark for a new quest goes out
    // too.
    player->Quests().Set(1, finished);
    player->Quests().Add(finished);
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, false})) << "nothing left that may be taken again";
    indicator.SetPlayingCharacterEntity({});
    const int after = indicator.UpdateCount();
    // The change is made after the indicator let go of the character, so a listener left behind
    // would raise the count.
    player->Quests().Add(Korvane::CharacterQuest::Create(offered->DataId()));
    EXPECT_EQ(indicator.UpdateCount(), after) << "the old character is no longer followed";
    offer->questAcceptedDialog = {};  // the offer and the greeting name each other: let them go
}

TEST_F(NpcQuestTest, EachClientNpcGetsTheGameInstancesIndicatorForThePlayingCharacter)
{
    Engine::Ref<Korvane::Quest> offered = Engine::DataAsset::Create<Korvane::Quest>("water_run");
    Korvane::GameInstance::Quests().insert_or_assign(offered->DataId(), offered);
    auto offer = Engine::DataAsset::Create<Korvane::NpcDialog>("marta_water_offer");
    offer->type = Korvane::NpcDialogType::Quest;
    offer->quest = offered;

    // The template: three marks below one indicator, as the content has it.
    Engine::SceneObject& mark = Engine::CreateTemplate("indicator");
    auto& authored = mark.AddComponent<Korvane::NpcQuestIndicator>();
    // The marks are children of the template and are also named by its fields. A copy has to point
    // at its own children, which is checked further down.
    authored.haveTasksDoneQuestsIndicator = Engine::CreateObject("done", mark.GetTransform());
    authored.haveInProgressQuestsIndicator = Engine::CreateObject("progress", mark.GetTransform());
    authored.haveNewQuestsIndicator = Engine::CreateObject("new", mark.GetTransform());
    for (const Engine::Ref<Engine::Transform>& child : mark.GetTransform().Children())
        child->Owner().SetActive(false);
    // Set before the next spawn, because the NPC of the base fixture was spawned without an
    // indicator and this test needs one that gets it.
    instance->npcQuestIndicator = authored;

    Engine::Ref<Korvane::NpcEntity> marta = Spawn<Korvane::NpcEntity>(NpcAsset, {4, 0, 0});
    ASSERT_TRUE(marta);
    ASSERT_TRUE(
        StepUntil([&] { return static_cast<bool>(Mirror<Korvane::NpcEntity>(*client, marta->GetObjectId())); }));
    Engine::Ref<Korvane::NpcEntity> seen = Mirror<Korvane::NpcEntity>(*client, marta->GetObjectId());
    EXPECT_FALSE(marta->QuestIndicator()) << "the server shows nothing";
    const Engine::Ref<Korvane::NpcQuestIndicator> indicator = seen->QuestIndicator();
    ASSERT_TRUE(indicator);
    EXPECT_EQ(indicator->npcEntity, seen);
    EXPECT_EQ(indicator->GetTransform().Parent(), &seen->QuestIndicatorContainer()) << "the entity itself by default";
    ASSERT_TRUE(indicator->haveNewQuestsIndicator);
    // Had the copy kept the template's references, switching a mark on would change the template
    // and leave the copy dark.
    EXPECT_NE(indicator->haveNewQuestsIndicator, authored.haveNewQuestsIndicator)
        << "its own marks, not the template's";
    EXPECT_EQ(indicator->haveNewQuestsIndicator->GetTransform().Parent(), &indicator->GetTransform());

    // The dialog is set on the client's copy, as the indicator belongs to that one. The mark stays
    // off because there is no character yet whose quests could be compared.
    seen->SetStartDialog(offer);
    EXPECT_FALSE(indicator->haveNewQuestsIndicator->ActiveSelf()) << "nobody plays yet";
    Korvane::GameInstance::SetPlayingCharacterAsEntity(mirror);
    EXPECT_TRUE(indicator->haveNewQuestsIndicator->ActiveSelf()) << "the offer is new to the playing character";
    EXPECT_FALSE(indicator->haveInProgressQuestsIndicator->ActiveSelf());
    // Added to the client's copy directly, so the mark changes at once and without the server.
    mirror->Quests().Add(Korvane::CharacterQuest::Create(offered->DataId()));
    EXPECT_FALSE(indicator->haveNewQuestsIndicator->ActiveSelf()) << "taken: the offer is no longer new";

    // A second set-up replaces the indicator rather than stacking another.
    seen->InstantiateQuestIndicator(authored);
    // The replaced indicator gets a frame to disappear, after which the reference to it reads as
    // empty.
    StepFrame(1.0 / 30);
    EXPECT_FALSE(indicator) << "the previous indicator is gone";
    ASSERT_TRUE(seen->QuestIndicator());
    EXPECT_EQ(seen->QuestIndicator()->npcEntity, seen);
    EXPECT_EQ(seen->GetComponentsInChildren<Korvane::NpcQuestIndicator>().size(), 1u);
    // The playing character is kept statically and has to be cleared by hand, or it would still be
    // set for the next test.
    Korvane::GameInstance::SetPlayingCharacter({});
    instance->npcQuestIndicator = {};
}

class WarpPortalTest : public NpcTest {
protected:
    void SetUp() override
    {
        NpcTest::SetUp();
        // The manager is created but never started. It catches the warps, so the player stays
        // where it is and the test can go on.
        warps = &Engine::CreateObject("warps").AddComponent<WarpRecordingManager>();
        // One unit from the player, within reach of the warp command; tests about distance move it
        // away.
        portal = Spawn<Korvane::WarpPortalEntity>(PortalAsset, {0, 0, 1});
        ASSERT_TRUE(portal);
        second = Engine::DataAsset::Create<Korvane::MapInfo>("quarry");
        faction = Engine::DataAsset::Create<Korvane::Faction>("settlers");
    }

    void TearDown() override
    {
        portal = {};
        NpcTest::TearDown();
    }

    // Every point leads to the quarry and differs only in faction and position, so the recorded
    // position tells which one was chosen. An empty faction makes the point open to everyone else.
    Korvane::WarpPointByCondition Point(Engine::Ref<Korvane::Faction> forFaction, Engine::Vec3 position)
    {
        Korvane::WarpPointByCondition point;
        point.forFaction = std::move(forFaction);
        point.warpToMapInfo = second;
        point.warpToPosition = position;
        return point;
    }

    WarpRecordingManager* warps = nullptr;
    Engine::Ref<Korvane::WarpPortalEntity> portal;
    Engine::Ref<Korvane::MapInfo> second;
    Engine::Ref<Korvane::Faction> faction;
};

TEST_F(WarpPortalTest, EnteringWarpsToThePortalsMapOrWithinTheCurrentOneAndNeverTheDead)
{
    portal->warpToMapInfo = second;
    portal->warpToPosition = {7, 0, 7};
    player->EnterWarpCommand(portal->GetObjectId());
    // Without a map the portal warps within the current one, which reaches the manager as an empty
    // map name.
    portal->warpToMapInfo = {};
    portal->warpPortalType = Korvane::WarpPortalType::EnterInstance;
    player->EnterWarpCommand(portal->GetObjectId());
    player->SetCurrentHp(0);
    // Called on the portal itself, past the command and its checks. The count stays at two, so the
    // portal refuses the dead by its own check.
    portal->EnterWarp(*player);
    ASSERT_EQ(warps->warps.size(), 2u);
    EXPECT_EQ(warps->warps[0].map, "quarry");
    EXPECT_EQ(warps->warps[0].position, Engine::Vec3(7, 0, 7));
    EXPECT_FALSE(warps->warps[0].instance);
    EXPECT_EQ(warps->warps[1].map, "");
    EXPECT_TRUE(warps->warps[1].instance);
}

TEST_F(WarpPortalTest, TooFarIsRefusedAndFactionAlternativesReplaceTheOwnDestination)
{
    portal->EntityTransform().SetPosition({0, 0, 9});
    // A frame passes so that the portal's new place is taken up before the distance is measured.
    StepFrame(1.0 / 30);
    player->EnterWarpCommand(portal->GetObjectId());
    EXPECT_EQ(messages->messages, (std::vector<UITextKeys>{UITextKeys::UI_ERROR_CHARACTER_IS_TOO_FAR}));
    EXPECT_TRUE(warps->warps.empty());

    // Alternatives only for another faction leave the portal's own destination.
    portal->warpToPosition = {1, 1, 1};
    portal->warpPointsByCondition = {Point(faction, {2, 2, 2})};
    // The player has no faction yet, so the one alternative does not match and the portal's own
    // {1, 1, 1} is used. Once the player is a settler the same call leads to {2, 2, 2}.
    portal->EnterWarp(*player);
    player->SetFactionId(faction->DataId());
    portal->EnterWarp(*player);
    ASSERT_EQ(warps->warps.size(), 2u);
    EXPECT_EQ(warps->warps[0].position, Engine::Vec3(1, 1, 1));
    EXPECT_EQ(warps->warps[1].position, Engine::Vec3(2, 2, 2));
    EXPECT_EQ(warps->warps[1].map, "quarry");
}

TEST_F(WarpPortalTest, ReachIsMeasuredToThePortalsColliderNotToItsCentre)
{
    portal->EntityTransform().SetPosition({0, 0, 9});
    portal->Owner().GetComponent<Engine::BoxCollider>()->SetSize({1, 1, 16});  // a long gate reaching back to z 1
    StepFrame(1.0 / 30);
    // The centre is 9 units away, as in the refused case, but the box reaches 8 units to each side
    // of it and so ends 1 unit from the player.
    player->EnterWarpCommand(portal->GetObjectId());
    EXPECT_TRUE(messages->messages.empty());
    EXPECT_EQ(warps->warps.size(), 1u);
}

TEST_F(WarpPortalTest, AlternativesWithoutAFactionServeEveryOtherCharacter)
{
    Engine::Ref<Korvane::WarpPortalEntity> other = Spawn<Korvane::WarpPortalEntity>(PortalAsset, {0, 0, 1});
    // The player belongs to no faction, so the first point is passed over and the open one behind
    // it is taken.
    other->warpPointsByCondition = {Point(faction, {2, 2, 2}), Point({}, {3, 3, 3})};
    other->EnterWarp(*player);
    ASSERT_EQ(warps->warps.size(), 1u);
    EXPECT_EQ(warps->warps[0].position, Engine::Vec3(3, 3, 3));
}

TEST_F(WarpPortalTest, WalkingInWarpsOnlyOnTheServerOfAWarpOnEntryPortalAndSignalsOnlyTheLocalPlayer)
{
    ASSERT_TRUE(StepUntil(
        [&] { return static_cast<bool>(Mirror<Korvane::WarpPortalEntity>(*client, portal->GetObjectId())); }));
    Engine::Ref<Korvane::WarpPortalEntity> seen = Mirror<Korvane::WarpPortalEntity>(*client, portal->GetObjectId());
    Engine::SceneObject& hint = Engine::CreateObject("hint", seen->GetTransform());
    // Both hints start switched off, so one that is on later can only have been switched on by the
    // portal.
    hint.SetActive(false);
    seen->warpSignals = {Engine::Ref<Engine::SceneObject>(hint)};
    Engine::SceneObject& serverHint = Engine::CreateObject("server hint", portal->GetTransform());
    serverHint.SetActive(false);
    portal->warpSignals = {Engine::Ref<Engine::SceneObject>(serverHint)};
    Engine::SceneObject& stranger = Engine::CreateObject("stranger");

    // The player is owned by the client, so on the server it is a remote one. It enters the
    // server's portal, which has signals too and must keep them off.
    portal->TriggerEnter(player->Owner());
    seen->TriggerEnter(stranger);
    EXPECT_FALSE(serverHint.ActiveSelf()) << "the server's copy of a remote player shows nothing";
    EXPECT_FALSE(hint.ActiveSelf()) << "an untagged object is no player";
    seen->TriggerEnter(mirror->Owner());
    EXPECT_TRUE(hint.ActiveSelf()) << "the local player sees the signals while inside";
    seen->TriggerExit(mirror->Owner());
    EXPECT_FALSE(hint.ActiveSelf());
    EXPECT_TRUE(warps->warps.empty()) << "an ordinary portal waits for activation";

    // The two copies are changed by hand so that each can be tried with the same setting, first
    // the client's and then the server's.
    portal->warpImmediatelyWhenEnter = true;
    seen->warpImmediatelyWhenEnter = true;
    seen->TriggerEnter(mirror->Owner());
    EXPECT_FALSE(hint.ActiveSelf()) << "a warp-on-entry portal shows no signals";
    EXPECT_TRUE(warps->warps.empty()) << "only the server warps";
    portal->TriggerEnter(player->Owner());
    // One warp in total: neither the earlier entries nor the client's portal added any.
    EXPECT_EQ(warps->warps.size(), 1u);
    EXPECT_FALSE(serverHint.ActiveSelf());
}

}  // namespace npc_test

// The test classes are described with their direct base, outside the namespace and by full name,
// as they are used as components like those of the game.
DESCRIBE(npc_test::TestPlayer, Korvane::PlayerCharacterEntity);
DESCRIBE(npc_test::RecordingMessages, Korvane::DefaultServerGameMessageHandlers);
DESCRIBE(npc_test::WarpRecordingManager, Korvane::BaseGameNetworkManager);
