/*
 * Drives the HUD's NPC dialog panel with the events that a player's NPC action component raises,
 * then reads back the menu entries, shop rows, target plates and dialog stack. The base fixture
 * raises those events by hand, so no server takes part; the hosted fixture swaps in a player
 * spawned by an offline host, where a confirm is really paid and answered. Assets come first, then
 * the HUD, then the player, and the HUD is attached to the player last and detached first. A third
 * fixture adds screenshots to the same setup.
 */
#include "client/ui/character/ui_base_game_entity.h"
#include "client/ui/character/ui_character_entity.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/items/ui_bulk_sell_items.h"
#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_npc_dialog.h"
#include "client/ui/items/ui_npc_dialog_menu.h"
#include "client/ui/items/ui_npc_sell_item.h"
#include "client/ui/items/ui_quest_reward_item_selection.h"
#include "engine/assets/data_asset.h"
#include "engine/base/describe.h"
#include "engine/net/local_transport.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/scene/object_lifetime.h"
#include "engine/ui/button.h"
#include "engine/ui/image_graphic.h"
#include "game/character/player_character_data_extensions.h"
#include "game/data/items/usable_items.h"
#include "game/data/message_manager.h"
#include "game/data/world/map_info.h"
#include "game/data/world/npc_dialog.h"
#include "game/data/world/quest.h"
#include "game/entities/gameplay_screen.h"
#include "game/entities/npc/npc_entity.h"
#include "game/entities/npc/player_character_npc_action_component.h"
#include "game/rules/default_gameplay_rule.h"
#include "game/rules/default_inventory_manager.h"
#include "hud_fixture.h"

#include "support/screen_shot_fixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace npc_dialog_panel_test {

using Korvane::NpcDialog;
using Korvane::NpcDialogType;

/// The gameplay HUD as authored, a playing character with its NPC action component, and a conversation of a
/// greeting, a shop and a warp service built in code.
class NpcDialogPanelTest : public hud_fixture::HudTest {
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        instance->gameplayRule = Engine::DataAsset::Create<Korvane::DefaultGameplayRule>("rule");
        instance->messageManager = Engine::DataAsset::Create<Korvane::DefaultMessageManager>("messages");
        bandage = Engine::DataAsset::Create<Korvane::JunkItem>("bandage");
        bandage->defaultTitle = "Bandage";
        bandage->maxStack = 20;
        // The item registry is static and keyed by data id. What is put in here stays until
        // TearDown clears it.
        Korvane::GameInstance::Items().insert_or_assign(bandage->DataId(), bandage);

        shop = Engine::DataAsset::Create<NpcDialog>("marta_shop");
        shop->title = "Marta's Trade Table";
        shop->type = NpcDialogType::Shop;
        Korvane::NpcSellItem single;
        single.item = bandage;
        single.amount = 1;
        single.sellPrice = 25;
        // The amount is left at its default of 0, which stands for a full stack: the shop test
        // expects this row to show 20, the bandage's maxStack. The price of 10 is still for one
        // unit.
        Korvane::NpcSellItem stack;
        stack.item = bandage;
        stack.sellPrice = 10;
        shop->sellItems = {single, stack};

        greeting = Engine::DataAsset::Create<NpcDialog>("marta_greeting");
        greeting->title = "Marta";
        // The key is replaced by the character name when the panel draws the node, so with the
        // name set below it reads "Hello, Ana."
        greeting->description = "Hello, @characterName.";
        Korvane::NpcDialogMenu toShop;
        toShop.title = "Show me your goods";
        toShop.dialog = shop;
        Korvane::NpcDialogMenu veteran;
        veteran.title = "Veterans only";
        // Level 50 is needed while the player starts at 3, so this entry is hidden until a test
        // raises the level. It has no dialog of its own, as only its showing is tested.
        Korvane::NpcDialogCondition level;
        level.conditionType = Korvane::NpcDialogConditionType::LevelMoreThanOrEqual;
        level.level = 50;
        veteran.showConditions = {level};
        Korvane::NpcDialogMenu bye;
        bye.title = "Goodbye";
        bye.isCloseMenu = true;
        // The order here is the order in which the tests expect the shown titles. The veteran
        // entry sits in the middle, so a wrong place shows up as well as a wrong count.
        greeting->menus = {toShop, veteran, bye};

        LoadHud();
        player = MakePlayer("Survivor", {0, 0, 0});
        player->SetCurrentHp(100);
        player->SetLevel(3);
        player->SetCharacterName("Ana");
        // Adds the component only where the player came without one, since the tests raise events
        // on it directly.
        if (!player->NpcAction)
            player->NpcAction = Engine::Ref<Korvane::PlayerCharacterNpcActionComponent>(
                player->Owner().AddComponent<Korvane::PlayerCharacterNpcActionComponent>());
        Korvane::GameInstance::SetPlayingCharacterAsEntity(player);
        // This comes after NpcAction is in place, because the HUD can only listen to a component
        // that the player already has.
        hud->OnControllerSetup(player.As<Korvane::BasePlayerCharacterEntity>());
    }

    void TearDown() override
    {
        // Both can still be empty here, when setting up stopped early or when a derived fixture
        // has already let go of this player.
        if (hud && player)
            hud->OnControllerDesetup(player.As<Korvane::BasePlayerCharacterEntity>());
        Korvane::GameInstance::Items().clear();
        HudTest::TearDown();
    }

    /// The titles of the menu entries that are shown, in order.
    std::vector<std::string> MenuTitles() const
    {
        std::vector<std::string> titles;
        // Passing false leaves inactive entries out. The prefab is dropped as well: it is the
        // pattern for entries and not a choice the player has.
        for (const auto& entry : hud->uiNpcDialog->GetComponentsInChildren<Korvane::UINpcDialogMenu>(false))
            if (entry && entry->uiTextTitle && entry.Get() != hud->uiNpcDialog->uiMenuPrefab.Get())
                titles.push_back(entry->uiTextTitle->Text());
        return titles;
    }
    // Gathers the shop rows now shown, which the tests match to shop->sellItems: index 0 is the
    // single bandage at 25 and index 1 the stack at 10. The prefab and the detail view have the
    // same type as a row, so they are filtered out, or the count would not equal the number of
    // goods.
    std::vector<Engine::Ref<Korvane::UINpcSellItem>> SellRows() const
    {
        std::vector<Engine::Ref<Korvane::UINpcSellItem>> rows;
        for (const auto& row : hud->uiNpcDialog->GetComponentsInChildren<Korvane::UINpcSellItem>(false))
            if (row && row != hud->uiNpcDialog->uiSellItemPrefab && row != hud->uiNpcDialog->uiSellItemDialog)
                rows.push_back(row);
        return rows;
    }

    Engine::Ref<Korvane::JunkItem> bandage;
    Engine::Ref<NpcDialog> shop;
    Engine::Ref<NpcDialog> greeting;
    // The derived host fixture empties this once its own player has taken over, which turns off
    // the detaching in the base TearDown.
    Engine::Ref<hud_fixture::HudPlayer> player;
};

TEST_F(NpcDialogPanelTest, TheServersDialogOpensThePanelWithTheChoicesThePlayerMayTake)
{
    ASSERT_TRUE(hud->uiNpcDialog) << "the HUD layout names its NPC dialog panel";
    EXPECT_FALSE(hud->uiNpcDialog->IsVisible());

    // Stands in for the server's message: the HUD gets the node through the same event, but
    // nothing is sent, so the test decides which node comes next.
    player->NpcAction->onShowNpcDialog.Invoke(Engine::Ref<Korvane::BaseNpcDialog>(greeting));
    ASSERT_TRUE(hud->uiNpcDialog->IsVisible());
    EXPECT_EQ(hud->uiNpcDialog->uiTextTitle->Text(), "Marta");
    EXPECT_EQ(hud->uiNpcDialog->uiTextDescription->Text(), "Hello, Ana.") << "the character keys are replaced";
    EXPECT_EQ(MenuTitles(), (std::vector<std::string>{"Show me your goods", "Goodbye"}))
        << "an entry whose condition fails is left out";
    // The two roots take turns: a node with a menu shows the first and hides the second, and a
    // shop does the reverse further down.
    EXPECT_TRUE(hud->uiNpcDialog->uiMenuRoot->ActiveSelf());
    EXPECT_FALSE(hud->uiNpcDialog->uiSellItemRoot->ActiveSelf());
    EXPECT_FALSE(hud->IsShopDialogVisible());
    EXPECT_EQ(hud->OpenedNpcDialogs().size(), 1u);

    // The character reaches level 50 while the panel is open: the recache draws the node again.
    player->SetLevel(50);
    // The level is changed before the event is raised, because the conditions are checked again
    // during the redraw that it starts.
    player->onRecached.Invoke();
    EXPECT_EQ(MenuTitles(), (std::vector<std::string>{"Show me your goods", "Veterans only", "Goodbye"}));

    // The server moves on to the shop: the menu goes, the goods come.
    player->NpcAction->onShowNpcDialog.Invoke(Engine::Ref<Korvane::BaseNpcDialog>(shop));
    EXPECT_TRUE(hud->IsShopDialogVisible());
    EXPECT_FALSE(hud->uiNpcDialog->uiMenuRoot->ActiveSelf());
    EXPECT_TRUE(hud->uiNpcDialog->uiSellItemRoot->ActiveSelf());
    EXPECT_EQ(SellRows().size(), 2u);
    // Greeting and shop are drawn by one and the same panel, so moving between them must not add a
    // second entry to the stack.
    EXPECT_EQ(hud->OpenedNpcDialogs().size(), 1u) << "the panel is on the NPC stack once";

    // None from the server closes the stack.
    player->NpcAction->onShowNpcDialog.Invoke({});
    EXPECT_FALSE(hud->uiNpcDialog->IsVisible());
    EXPECT_FALSE(hud->IsShopDialogVisible());
    EXPECT_TRUE(hud->OpenedNpcDialogs().empty());
}

TEST_F(NpcDialogPanelTest, AShopRowPricesPerUnitAtTheBuyersRateAndTheDetailBuysTheSelectedRow)
{
    player->NpcAction->onShowNpcDialog.Invoke(Engine::Ref<Korvane::BaseNpcDialog>(shop));
    const std::vector<Engine::Ref<Korvane::UINpcSellItem>> rows = SellRows();
    // Fatal, because the rows are indexed below and a shorter list would be read past its end.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->uiTextSellPrice->Text(), "25 Dollars") << "the layout names the currency";
    EXPECT_EQ(rows[1]->uiCharacterItem->CharacterItem().amount, 20) << "amount 0 sells a full stack per unit";
    // Three units at 10 each make 30. The stack size of 20 plays no part in the price.
    EXPECT_EQ(rows[1]->GetBuyPrice(3), 30) << "the price stays per unit";

    // Selecting a row opens the shared detail view and hands it that row's item together with its
    // index.
    rows[1]->OnClickSelect();
    const Engine::Ref<Korvane::UINpcSellItem> detail = hud->uiNpcDialog->uiSellItemDialog;
    ASSERT_TRUE(detail->IsVisible());
    // Both rows sell the same bandage, so the index is what tells the two offers apart.
    EXPECT_EQ(detail->IndexOfData(), 1) << "a purchase from the detail view buys the selected row";
    EXPECT_EQ(detail->uiTextSellPrice->Text(), "10 Dollars");
    // The default rule changes nothing in this player's price: 10 stays 10, and the rate reads as
    // 100 percent.
    EXPECT_EQ(detail->uiTextSellPriceRate->Text(), "(100.00%)");

    Korvane::NpcSellItem costly;
    costly.item = bandage;
    costly.sellPrice = std::numeric_limits<std::int32_t>::max();
    detail->Setup(costly, 0);
    // Five times 2147483647 is 10737418235, far beyond 32 bits, so the product has to be widened
    // before it is multiplied.
    EXPECT_EQ(detail->GetBuyPrice(5), 5LL * std::numeric_limits<std::int32_t>::max()) << "the total in 64 bits";
    costly.sellPrice = 50;
    detail->Setup(costly, 0);
    // 99999999 times 50 is 4999999950, which is more than even an unsigned 32-bit value holds;
    // wrapped, it would come out as 705032654.
    EXPECT_EQ(detail->GetBuyPrice(99'999'999), 4'999'999'950LL) << "a typed amount of 99999999 does not wrap";

    // The link works in both directions: a selected row opens the detail, and hiding the detail
    // clears the selection.
    detail->Hide();
    EXPECT_FALSE(hud->uiNpcDialog->CacheSellItemSelectionManager().SelectedUI()) << "closing the detail deselects";
}

TEST_F(NpcDialogPanelTest, AServiceNodeOffersItsConfirmAndCancelCaptions)
{
    // This node has no menus of its own. The panel itself makes the two entries for a service, one
    // to confirm and one to cancel.
    const Engine::Ref<NpcDialog> warp = Engine::DataAsset::Create<NpcDialog>("marta_warp");
    warp->type = NpcDialogType::Warp;
    // Set before the node is shown, so that the entry is drawn with it. The cancel caption is left
    // as the panel has it.
    hud->uiNpcDialog->messageWarpConfirm = "Take me there";
    player->NpcAction->onShowNpcDialog.Invoke(Engine::Ref<Korvane::BaseNpcDialog>(warp));
    EXPECT_EQ(MenuTitles(), (std::vector<std::string>{"Take me there", "Cancel"}));

    // Goes straight to the panel, since an empty node sent through onShowNpcDialog would close it.
    // This way the panel stays open and has to draw itself without data.
    hud->uiNpcDialog->SetData(Engine::Ref<Korvane::BaseNpcDialog>());
    EXPECT_EQ(hud->uiNpcDialog->uiTextTitle->Text(), "Unknow") << "no node shows the unknown title";
    EXPECT_FALSE(hud->uiNpcDialog->uiMenuRoot->ActiveSelf()) << "the earlier node took its menu out";
}

TEST_F(NpcDialogPanelTest, TheTargetPlatesFollowTheKindsOfTheTarget)
{
    const Engine::Ref<hud_fixture::HudPlayer> other = MakePlayer("Other", {2, 0, 0});
    Engine::SceneObject& npcObject = Engine::CreateObject("Marta");
    const Engine::Ref<Korvane::NpcEntity> npc(npcObject.AddComponent<Korvane::NpcEntity>());
    // Fatal, because the plates are used through their references below and an unset one must stop
    // the test here.
    ASSERT_TRUE(hud->uiTargetCharacter && hud->uiTargetNpc && hud->uiTargetBuilding && hud->uiTargetHarvestable &&
                hud->uiTargetItemDrop && hud->uiTargetItemsContainer && hud->uiTargetVehicle)
        << "the HUD layout names all seven plates";

    // The target is dead before it is selected, which shows that the plate does not wait for a
    // living one.
    other->SetCurrentHp(0);
    hud->SetTargetEntity(other.As<Korvane::BaseGameEntity>());
    EXPECT_TRUE(hud->uiTargetCharacter->IsVisible());
    EXPECT_EQ(hud->uiTargetCharacter->Entity().Get(), other.As<Korvane::BaseCharacterEntity>().Get());
    EXPECT_FALSE(hud->uiTargetCharacter->hideWhileDead) << "a dead target stays shown";
    EXPECT_FALSE(hud->uiTargetNpc->IsVisible());

    hud->SetTargetEntity(npc.As<Korvane::BaseGameEntity>());
    EXPECT_TRUE(hud->uiTargetNpc->IsVisible());
    EXPECT_EQ(hud->uiTargetNpc->Entity().Get(), npc.Get());
    // Selecting an NPC does not touch the character plate. Only an empty target, set next, takes
    // all the plates down.
    EXPECT_TRUE(hud->uiTargetCharacter->IsVisible()) << "plates of other kinds are left as they were";

    hud->SetTargetEntity({});
    // The plates are of different types, so the element type is spelled out to check them in one
    // loop through UIBase.
    for (Korvane::UIBase* plate : std::initializer_list<Korvane::UIBase*>{
             hud->uiTargetCharacter.Get(), hud->uiTargetNpc.Get(), hud->uiTargetItemDrop.Get(),
             hud->uiTargetItemsContainer.Get(), hud->uiTargetVehicle.Get(), hud->uiTargetBuilding.Get(),
             hud->uiTargetHarvestable.Get()})
        EXPECT_FALSE(plate->IsVisible()) << plate->Owner().Name();
}

TEST_F(NpcDialogPanelTest, AnItemUseFlashesTheScreenThroughTheEntitiesScreenHook)
{
    const Engine::Ref<Korvane::IGameplayScreen>& screen = Korvane::GameplayScreen::Current();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(hud->uiFlashBG);
    // The call goes through the interface held in GameplayScreen::Current() and not through the
    // HUD object, so the test also proves that the HUD has registered itself there.
    screen->AnimateFlash(0.12f);
    StepFrames(3);
    EXPECT_GT(hud->uiFlashBG->Color().w, 0.0f) << "the flash fades in";
    // Thirty steps of 0.02 make 0.6 seconds, five times the 0.12 asked for, which leaves room for
    // the fade in and the fade out.
    for (int i = 0; i < 30; ++i)
        StepFrame(0.02);
    EXPECT_NEAR(hud->uiFlashBG->Color().w, 0.0f, 1e-3f) << "and out again";
}

TEST_F(NpcDialogPanelTest, AQuestWithRewardsToChooseOpensTheChoiceOnTheNpcStack)
{
    ASSERT_TRUE(hud->uiQuestRewardItemSelection) << "the HUD layout names its reward choice";
    const auto quest = Engine::DataAsset::Create<Korvane::Quest>("water_run");
    // Two offers of one item at level 1, in amounts of 2 and 5. They must stay two entries in the
    // list and not be merged.
    quest->selectableRewardItems = {Korvane::ItemAmount{bandage, 1, 2}, Korvane::ItemAmount{bandage, 1, 5}};
    // The greeting is opened first so that the stack already holds the panel; the reward choice
    // then makes it two.
    player->NpcAction->onShowNpcDialog.Invoke(Engine::Ref<Korvane::BaseNpcDialog>(greeting));
    player->NpcAction->onShowQuestRewardItemSelection.Invoke(quest);
    ASSERT_TRUE(hud->uiQuestRewardItemSelection->IsVisible());
    EXPECT_EQ(hud->uiQuestRewardItemSelection->LoadedList().size(), 2u);
    EXPECT_EQ(hud->OpenedNpcDialogs().size(), 2u);

    hud->uiQuestRewardItemSelection->OnClickSelectRewardItem();
    EXPECT_TRUE(hud->uiQuestRewardItemSelection->IsVisible()) << "nothing chosen, nothing sent";

    // Hiding the choice and taking it off the stack are separate steps. This one changes only what
    // is visible, and HideNpcDialog() below empties the stack.
    hud->HideQuestRewardItemSelection();
    EXPECT_FALSE(hud->uiQuestRewardItemSelection->IsVisible());
    EXPECT_EQ(hud->OpenedNpcDialogs().size(), 2u) << "it stays on the stack until the NPC dialogs close";
    hud->HideNpcDialog();
    EXPECT_TRUE(hud->OpenedNpcDialogs().empty());
}

// Adds nothing to HudPlayer but a type of its own, which the host's template carries and the
// fixture looks up after spawning.
class HostedPlayer : public hud_fixture::HudPlayer {};

// Returns a LocalTransport whatever the flag says, so that host and client can both run inside the
// test process.
class LocalHost : public Engine::NetworkManager {
protected:
    std::shared_ptr<Engine::Transport> MakeTransport(bool) override
    {
        return std::make_shared<Engine::LocalTransport>();
    }
};

/// The HUD over an offline host whose local client owns the player, so that choices really reach the server.
class NpcDialogHostTest : public NpcDialogPanelTest {
protected:
    // The template's hashAssetId and the later InstantiateSpawnable call must use the same number,
    // as this is how the host finds the template.
    static constexpr int32_t PlayerAsset = 9311;

    void SetUp() override
    {
        NpcDialogPanelTest::SetUp();
        Engine::SceneObject& playerTemplate = Engine::CreateTemplate("hosted survivor");
        // The id is set before RegisterSpawnable is called below, so the template is registered
        // under it.
        playerTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = PlayerAsset;
        playerTemplate.AddComponent<HostedPlayer>();
        host = Engine::RefTo(Engine::CreateObject("host").AddComponent<LocalHost>());
        host->RegisterSpawnable(playerTemplate);
        ASSERT_TRUE(host->StartHost(true));
        // Gives the started host one frame to run before its local client's connection id is used
        // to name the owner.
        StepFrame();
        const Engine::Ref<Engine::NetworkIdentity> identity =
            host->InstantiateSpawnable(PlayerAsset, {0, 0, 0}, Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        ASSERT_TRUE(identity);
        // The last argument makes the local client the owner of the player. The check on
        // IsOwnerClient() below depends on it, and so do the choices that are sent in this
        // player's name.
        ASSERT_TRUE(host->Spawn(*identity, 0, host->LocalClientConnectionId()));
        hosted = identity->GetComponent<HostedPlayer>();
        ASSERT_TRUE(hosted && hosted->IsOwnerClient() && hosted->NpcAction);
        hosted->SetCurrentHp(100);
        instance->inventoryManager = Engine::DataAsset::Create<Korvane::DefaultInventoryManager>("inventory");
        // The HUD lets go of the first player before it takes the hosted one, so that only the
        // hosted player's events draw the panel.
        hud->OnControllerDesetup(player.As<Korvane::BasePlayerCharacterEntity>());
        Korvane::GameInstance::SetPlayingCharacterAsEntity(hosted);
        hud->OnControllerSetup(hosted.As<Korvane::BasePlayerCharacterEntity>());
        // Already detached above, so it is emptied to keep the base TearDown from detaching it a
        // second time.
        player = {};
    }

    void TearDown() override
    {
        // The hosted player is detached while HUD and host still exist. The base TearDown, which
        // takes the HUD test down, has to come last.
        if (hud && hosted)
            hud->OnControllerDesetup(hosted.As<Korvane::BasePlayerCharacterEntity>());
        Korvane::GameInstance::NpcDialogs().clear();
        NpcDialogPanelTest::TearDown();
    }

    Engine::Ref<LocalHost> host;
    Engine::Ref<HostedPlayer> hosted;
};

TEST_F(NpcDialogHostTest, ANodeWithoutAMenuConfirmsOnceForEachVisitHoweverOftenItIsRedrawn)
{
    // A bed that saves the respawn point for 10 Dollars, then greets; the layout offers no menu to choose from.
    const Engine::Ref<NpcDialog> saved = Engine::DataAsset::Create<NpcDialog>("marta_saved");
    saved->title = "Saved";
    // The follow-up node borrows the greeting's menus, so it is an ordinary node that asks for no
    // payment.
    saved->menus = greeting->menus;
    const Engine::Ref<NpcDialog> bed = Engine::DataAsset::Create<NpcDialog>("marta_bed");
    bed->type = NpcDialogType::SaveRespawnPoint;
    bed->saveRespawnMap = Engine::DataAsset::Create<Korvane::MapInfo>("camp_map");
    bed->confirmRequirement.softCurrency = 10;
    bed->saveRespawnConfirmDialog = saved;
    // The owner is told only a data id, so each node that can be shown has to be in this registry
    // to be found again.
    for (const Engine::Ref<NpcDialog>& node : {saved, bed, shop})
        Korvane::GameInstance::NpcDialogs().insert_or_assign(node->DataId(), node);
    // Without a prefab the panel cannot offer a confirm entry, so it confirms the service node by
    // itself. That is the case under test.
    hud->uiNpcDialog->uiMenuPrefab = nullptr;
    const auto dollars = [&] { return Korvane::PlayerCharacterDataExtensions::GetCharacterSoftCurrency(*hosted); };

    // The first visit cannot pay: the server refuses it and the panel stays on the bed.
    hosted->NpcAction->SetServerCurrentDialog({}, bed);
    hosted->NpcAction->CallOwnerShowNpcDialog(bed->DataId());
    ASSERT_EQ(hud->uiNpcDialog->LastData(), bed);
    // The cost is 10 and the player has been given nothing yet. The refusal clears the server's
    // node, while the panel still holds the bed as its last data.
    ASSERT_FALSE(hosted->NpcAction->CurrentNpcDialog());

    // The server waits at the bed again while the player's stats and quests change: each change draws the node
    // again, and none of those draws may confirm (and pay) in the player's name.
    hosted->NpcAction->SetServerCurrentDialog({}, bed);
    // From here on the player can pay, so a confirm sent by mistake would succeed and show up as
    // 90 in place of 100.
    Korvane::PlayerCharacterDataExtensions::ChangeCharacterSoftCurrency(*hosted, 100);
    hosted->onRecached.Invoke();
    // A second way to a redraw, besides the recache. The frame after it also lets any redraw that
    // waits for an update happen before the checks.
    hosted->onQuestsOperation.Invoke(Engine::ListOperation::Set, 0);
    StepFrame();
    EXPECT_EQ(dollars(), 100);
    EXPECT_EQ(hosted->NpcAction->CurrentNpcDialog(), bed);
    EXPECT_EQ(hud->uiNpcDialog->LastData(), bed);

    // A new visit confirms once: paid, and the next node shown.
    hosted->NpcAction->CallOwnerShowNpcDialog(bed->DataId());
    EXPECT_EQ(dollars(), 90);
    EXPECT_EQ(hosted->NpcAction->CurrentNpcDialog(), saved);
    EXPECT_EQ(hud->uiNpcDialog->LastData(), saved);
    EXPECT_TRUE(hud->uiNpcDialog->IsVisible());
}

// Wraps the panel fixture as it is, so the shots use the same player, dialogs and helpers as the
// checks above.
class NpcDialogShotTest : public Engine::Testing::ScreenShotFixture<NpcDialogPanelTest> {};

TEST_F(NpcDialogShotTest, TheShopAndTheGreetingAsDrawn)
{
    player->NpcAction->onShowNpcDialog.Invoke(Engine::Ref<Korvane::BaseNpcDialog>(greeting));
    Shot("npc_dialog_greeting");
    player->NpcAction->onShowNpcDialog.Invoke(Engine::Ref<Korvane::BaseNpcDialog>(shop));
    const std::vector<Engine::Ref<Korvane::UINpcSellItem>> rows = SellRows();
    ASSERT_FALSE(rows.empty());
    // Picks a row so that the detail view is in the picture beside the list.
    rows[0]->OnClickSelect();
    Shot("npc_dialog_shop");
}

TEST_F(NpcDialogShotTest, TheBagOffersSellingManyWhileTheShopIsOpen)
{
    ASSERT_TRUE(hud->uiInventory);
    hud->uiInventory->Show();
    StepFrame();
    // Looks the button up by its object name and runs at once. Inactive buttons are searched too,
    // because the button is expected to be hidden until a shop opens; if none has the name, the
    // empty result fails the assertion below.
    const auto sellMany = [&]() -> Engine::Ref<Engine::SceneObject> {
        for (const auto& button : hud->uiInventory->GetComponentsInChildren<Engine::Button>(true))
            if (button->Owner().Name() == "SellMany")
                return Engine::RefTo(button->Owner());
        return nullptr;
    }();
    ASSERT_TRUE(sellMany);
    EXPECT_FALSE(sellMany->ActiveSelf()) << "no shop, no selling";
    player->NpcAction->onShowNpcDialog.Invoke(Engine::Ref<Korvane::BaseNpcDialog>(shop));
    // The button is switched during an update, so a frame has to pass after the shop opens, and
    // again after it closes, before its state is read.
    StepFrame();
    ASSERT_TRUE(sellMany->ActiveSelf());
    sellMany->GetComponent<Engine::Button>()->onClick.Invoke();
    StepFrame();
    // Searched with inactive objects included, so a window that exists but did not open fails on
    // IsVisible() and not on being absent.
    const auto bulkSell = hud->uiInventory->GetComponentInChildren<Korvane::UIBulkSellItems>(true);
    ASSERT_TRUE(bulkSell && bulkSell->IsVisible());
    Shot("npc_shop_with_bulk_sell");
    player->NpcAction->onShowNpcDialog.Invoke({});
    StepFrame();
    EXPECT_FALSE(sellMany->ActiveSelf());
}

TEST_F(NpcDialogShotTest, TheTargetPlateAsDrawn)
{
    const Engine::Ref<hud_fixture::HudPlayer> other = MakePlayer("Other", {2, 0, 0});
    other->SetCharacterName("Teodor");
    other->SetLevel(7);
    other->SetCurrentHp(120);
    // Shown here without a controller's selection, which the plate otherwise waits for.
    hud->uiTargetCharacter->visibility = Korvane::UIEntityVisibility::AlwaysVisible;
    hud->SetTargetEntity(other.As<Korvane::BaseGameEntity>());
    Shot("hud_target_plate");
    EXPECT_EQ(hud->uiTargetCharacter->uiTextLevel->Text(), "Lv: 7");
}

}  // namespace npc_dialog_panel_test

// Stands outside the namespace and therefore uses full names. The base given is
// PlayerCharacterEntity, not the direct parent HudPlayer.
DESCRIBE(npc_dialog_panel_test::HostedPlayer, Korvane::PlayerCharacterEntity);
