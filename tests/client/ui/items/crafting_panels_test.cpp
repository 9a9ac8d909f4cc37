/*
 * Drives the crafting queue panel and the workbench recipe panel through their buttons, and checks
 * both what they show and what changes in the player's bag, purse and queue. The first suite works
 * on the player's own queue, the second puts a workbench into the world, and one plain test covers
 * the category filter. Client and host run in the same process, so a click is followed by a few
 * frames, after which the result can be read from the player and from the panel. Rows are
 * collected again after a change, since a list refresh may show other entries.
 */
#include "craft_vend_fixture.h"

#include "client/ui/character/ui_currency_amounts.h"
#include "client/ui/character/ui_item_amounts.h"
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_crafting_queue_items.h"
#include "client/ui/items/ui_item_craft.h"
#include "client/ui/items/ui_item_craft_formulas.h"
#include "client/ui/items/ui_item_crafts.h"
#include "engine/input/key_code.h"
#include "engine/net/network_identity.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image_graphic.h"
#include "game/data/items/usable_items.h"
#include "game/entities/player/crafting/player_character_crafting_component.h"
#include "game/world/queued_workbench_entity.h"
#include "game/world/workbench_entity.h"

#include <algorithm>
#include <string>
#include <vector>

namespace crafting_panels_test {

using craft_vend_fixture::CraftVendHud;
using Korvane::UICraftingQueueItem;
using Korvane::UICraftingQueueItems;

// The helpers reach the panel through the HUD on each call and keep no handle of their own.
class CraftingPanels : public CraftVendHud {
protected:
    Engine::Ref<UICraftingQueueItems> Queue() const { return hud->uiCraftingQueueItems; }
    Engine::Ref<Korvane::UIItemCraftFormulas> Formulas() const { return Queue()->uiFormulas; }
    std::string QueueText(const std::string& path) const
    {
        return Queue()->Owner().GetTransform().Find(path)->Owner().GetComponent<Korvane::TextWrapper>()->Text();
    }
    // Builds a new list from the visible entries, in the order shown. Index 0 is the head of the
    // queue, the order being made.
    std::vector<Engine::Ref<UICraftingQueueItem>> Orders() const
    {
        std::vector<Engine::Ref<UICraftingQueueItem>> shown;
        for (const Engine::Ref<Engine::SceneObject>& entry : Queue()->CacheList().VisibleUIs())
            shown.push_back(entry->GetComponent<UICraftingQueueItem>());
        return shown;
    }
    /// Appends through the formula detail view's amount field and button, as the player does.
    void Append(const std::string& amount)
    {
        Formulas()->uiDialog->inputAmount->SetText(amount);
        Click("Screen/GameplayHUD/CraftingQueue/Body/Formulas/FormulaDetail/Append/Append");
        // The order has to reach the host, enter the queue and come back to the list before the
        // caller checks, so a few frames pass.
        StepFrames(3, 1.0 / 30);
    }
    /// Seconds pass while the survivor is kept fed and healthy (hunger would kill it before the vest is done).
    void KeepAlive(int seconds)
    {
        // The needs are refilled once more than time is stepped: 10 gives eleven refills and ten
        // seconds. With 0 it refills and lets no time pass, which makes it usable inside a wait
        // condition.
        for (int i = 0; i <= seconds; ++i) {
            player->SetCurrentHp(200);
            player->SetCurrentFood(100);
            player->SetCurrentWater(100);
            if (i < seconds)
                StepFrame(1.0);
        }
    }
    /// Lists two orders as the server would after two appends.
    void TwoOrders()
    {
        GiveVestMaterials(2);
        // The orders go straight into the queue, past the append request. Each starts with its
        // formula's full craft time left: two vests first, then one machete.
        auto& queue = player->Crafting->QueueItems();
        queue.Add({player->GetObjectId(), vestFormula->DataId(), 2, vestFormula->craftDuration, player->GetObjectId()});
        queue.Add(
            {player->GetObjectId(), macheteFormula->DataId(), 1, macheteFormula->craftDuration, player->GetObjectId()});
        StepFrames(2, 1.0 / 30);
    }
};

TEST_F(CraftingPanels, TheCraftingKeyOpensThePlayersQueueWithTheRecipesMadeWithoutAWorkbench)
{
    ASSERT_TRUE(Queue());
    EXPECT_FALSE(Queue()->IsVisible());
    input.Tap(Engine::KeyCode::O);
    StepFrames(2, 1.0 / 30);
    ASSERT_TRUE(Queue()->IsVisible());
    // Compares the source object itself, which shows that the panel fell back to the player's
    // crafting component when opened by key.
    EXPECT_EQ(Queue()->Source(), Engine::Ref<Korvane::ICraftingQueueSource>(player->Crafting))
        << "no source given: the player's own queue";
    ASSERT_EQ(Formulas()->LoadedList().size(), 1u) << "only the vest is made away from a workbench";
    EXPECT_EQ(Formulas()->LoadedList()[0], vestFormula);
    ASSERT_TRUE(Formulas()->uiDialog->IsVisible()) << "the first recipe is selected and shown";
    EXPECT_EQ(Formulas()->uiDialog->Data(), vestFormula);
    EXPECT_TRUE(Queue()->listEmptyObject->ActiveSelf());
    // The same key closes the panel again.
    input.Tap(Engine::KeyCode::O);
    StepFrames(2, 1.0 / 30);
    EXPECT_FALSE(Queue()->IsVisible());
}

TEST_F(CraftingPanels, AppendingTheVestFromItsMaterialsQueuesItAndTheQueueMakesItWhenItsTimeIsUp)
{
    // Exactly one set of materials, so scrap, tape and money must all be at zero once the vest is
    // done.
    GiveVestMaterials();
    Queue()->ShowPlayerCraftingQueue();
    StepFrames(2, 1.0 / 30);
    Append("1");
    ASSERT_EQ(player->Crafting->QueueItems().Count(), 1u) << "the host took the order";
    ASSERT_EQ(Orders().size(), 1u);
    EXPECT_EQ(Orders()[0]->Data().dataId, vestFormula->DataId());
    EXPECT_FALSE(Queue()->listEmptyObject->ActiveSelf());
    EXPECT_EQ(Count(vest), 0) << "nothing is made before its time";

    // The vest takes 45 seconds, so after ten about 35 remain. The wide limits of 20 and 40 leave
    // room for the few frames stepped before.
    KeepAlive(10);
    const Engine::Ref<UICraftingQueueItem> head = Orders()[0];
    EXPECT_GT(head->CraftRemainsDuration(), 20.0f);
    EXPECT_LT(head->CraftRemainsDuration(), 40.0f) << "the head counts down";
    EXPECT_TRUE(head->uiTextRemainsDuration->Owner().ActiveSelf());
    EXPECT_TRUE(head->imageDurationGage->Owner().ActiveSelf());

    // Waits at most 200 steps of 0.25 seconds, which is 50 seconds and more than the 35 or so
    // still left. The condition refills the needs at each check, so the survivor lives to the end.
    EXPECT_TRUE(StepUntil(
        [&] {
            KeepAlive(0);
            return Count(vest) == 1;
        },
        200, 0.25))
        << "the answer: the vest is in the bag";
    EXPECT_EQ(Count(scrap), 0);
    EXPECT_EQ(Count(tape), 0);
    EXPECT_EQ(player->CharacterCurrencies().softCurrency, 0);
    EXPECT_EQ(player->Crafting->QueueItems().Count(), 0u);
    EXPECT_TRUE(Orders().empty());
    EXPECT_TRUE(Queue()->listEmptyObject->ActiveSelf());
}

TEST_F(CraftingPanels, AnAmountThatIsNotANumberAppendsOneAndZeroIsSentAsTyped)
{
    // With no input field at all the amount falls back to 1, as it does for text that can't be
    // read.
    EXPECT_EQ(Korvane::UIItemCraftFormula::ParseAmount(nullptr), 1);
    Queue()->ShowPlayerCraftingQueue();
    StepFrames(2, 1.0 / 30);
    const Engine::Ref<Korvane::InputFieldWrapper>& field = Formulas()->uiDialog->inputAmount;
    // The text must be a number as a whole: "12a" gives 1, not 12. A readable number is passed on
    // unchanged, so 0 and -3 are not raised to 1 here.
    for (const auto& [text, amount] :
         std::vector<std::pair<std::string, int>>{{"12a", 1}, {"", 1}, {"0", 0}, {"-3", -3}, {"7", 7}}) {
        field->SetText(text);
        EXPECT_EQ(Korvane::UIItemCraftFormula::ParseAmount(field), amount) << text;
    }
}

TEST_F(CraftingPanels, OnlyTheHeadOfTheQueueShowsItsRemainingTimeAndGauge)
{
    TwoOrders();
    Queue()->ShowPlayerCraftingQueue();
    StepFrames(3, 1.0 / 30);
    ASSERT_EQ(Orders().size(), 2u);
    EXPECT_TRUE(Orders()[0]->uiTextRemainsDuration->Owner().ActiveSelf());
    EXPECT_TRUE(Orders()[0]->imageDurationGage->Owner().ActiveSelf());
    EXPECT_FALSE(Orders()[1]->uiTextRemainsDuration->Owner().ActiveSelf());
    EXPECT_FALSE(Orders()[1]->imageDurationGage->Owner().ActiveSelf());
    // Six seconds pass so that the head's gauge has moved in the picture. The click then opens the
    // detail view of the second order.
    StepFrames(12, 0.5);
    Click(Orders()[1]->Owner());
    Shot("crafting_queue_1280x720");
    // Still 45 after those six seconds: this label gives the formula's craft time, while the
    // remaining time has a text of its own.
    EXPECT_EQ(Orders()[0]->uiTextDuration->Text(), "Duration: 45");
    EXPECT_EQ(Orders()[1]->uiTextAmount->Text(), "1");
}

TEST_F(CraftingPanels, TheRemainingTimeFollowsTheServerOnlyWhenItIsMoreThanASecondAway)
{
    // No frame is stepped between the Setup calls below, so the countdown can't move the value and
    // each result comes from the comparison alone.
    TwoOrders();
    Queue()->ShowPlayerCraftingQueue();
    StepFrames(3, 1.0 / 30);
    const Engine::Ref<UICraftingQueueItem> head = Orders()[0];
    Korvane::CraftingQueueItem record = head->Data();
    record.craftRemainsDuration = 12.0f;
    // The head has nearly 45 seconds left, far more than a second from 12, so 12.0 is taken over
    // and becomes the starting point.
    head->Setup(record, {}, 0);
    record.craftRemainsDuration = 12.4f;
    head->Setup(record, {}, 0);
    EXPECT_FLOAT_EQ(head->CraftRemainsDuration(), 12.0f) << "0.4 s apart: kept";
    record.craftRemainsDuration = 10.0f;
    // From 12.0 to 10.0 is two seconds, so this is taken over too. The same 12.4 that was ignored
    // above is now 2.4 away and is accepted.
    head->Setup(record, {}, 0);
    record.craftRemainsDuration = 12.4f;
    head->Setup(record, {}, 0);
    EXPECT_FLOAT_EQ(head->CraftRemainsDuration(), 12.4f) << "2.4 s apart: resynchronised";
}

TEST_F(CraftingPanels, TheDetailViewActsOnTheSelectedOrderNotTheHead)
{
    TwoOrders();
    Queue()->ShowPlayerCraftingQueue();
    StepFrames(3, 1.0 / 30);
    // The second order is selected on purpose: acting on the head by mistake would remove the vest
    // and leave the machete.
    Click(Orders()[1]->Owner());
    const Engine::Ref<UICraftingQueueItem>& detail = Queue()->uiDialog;
    ASSERT_TRUE(detail->IsVisible());
    EXPECT_EQ(detail->IndexOfData(), 1);
    EXPECT_EQ(detail->Data().dataId, macheteFormula->DataId());

    Click("Screen/GameplayHUD/CraftingQueue/Body/Queue/QueueDetail/Actions/Cancel");
    StepFrames(3, 1.0 / 30);
    ASSERT_EQ(player->Crafting->QueueItems().Count(), 1u);
    EXPECT_EQ(player->Crafting->QueueItems()[0].dataId, vestFormula->DataId())
        << "the machete order went, the vest stays";
    // Removing the order leaves nothing at the selected index, so the view must close rather than
    // move on to another order.
    EXPECT_FALSE(detail->IsVisible()) << "the selected order is gone: the detail view closes";

    // Closing dropped the selection, so the remaining order is clicked before its amount is
    // changed from 2 to 5.
    Click(Orders()[0]->Owner());
    detail->inputAmount->SetText("5");
    Click("Screen/GameplayHUD/CraftingQueue/Body/Queue/QueueDetail/Actions/Change");
    StepFrames(3, 1.0 / 30);
    EXPECT_EQ(player->Crafting->QueueItems()[0].amount, 5);
}

TEST_F(CraftingPanels, ARemovedFormulaHidesItsRecipeAndShowsNoDurationOrGauge)
{
    TwoOrders();
    // The queue keeps just the data id, so the order outlives its formula. The row stays listed,
    // but the lookup finds nothing, which leaves the recipe hidden and the duration at 0.
    Korvane::GameInstance::ItemCraftFormulas().erase(macheteFormula->DataId());
    Queue()->ShowPlayerCraftingQueue();
    StepFrames(3, 1.0 / 30);
    ASSERT_EQ(Orders().size(), 2u);
    EXPECT_FALSE(Orders()[1]->uiItemCraft->IsVisible());
    EXPECT_EQ(Orders()[1]->uiTextDuration->Text(), "Duration: 0");
}

TEST_F(CraftingPanels, HidingThePanelForgetsItsSourceSoTheNextOpeningShowsThePlayersQueue)
{
    Queue()->ShowPlayerCraftingQueue();
    StepFrames(2, 1.0 / 30);
    // Hide must drop the source. If it were kept, a later Show without a source would bring back
    // whatever was open before, such as a workbench's queue.
    Queue()->Hide();
    EXPECT_FALSE(Queue()->Source());
    Queue()->Show();
    EXPECT_EQ(Queue()->Source(), Engine::Ref<Korvane::ICraftingQueueSource>(player->Crafting));
}

// Needs neither HUD nor host, so it runs as a plain test on assets made in memory.
TEST(CraftFormulaFilter, CategoriesMatchTrimmedAndWithoutCaseOnTheFormulaOrItsItem)
{
    // Makes a formula with one category of its own and one on the crafted item. Both go into the
    // asset names, which keeps the names apart.
    auto formula = [](const std::string& own, const std::string& item) {
        auto made = Engine::DataAsset::Create<Korvane::ItemCraftFormula>("f" + own + item);
        made->category = own;
        made->itemCraft.craftingItem = Engine::DataAsset::Create<Korvane::JunkItem>("i" + own + item);
        made->itemCraft.craftingItem->category = item;
        return made;
    };
    auto noItem = Engine::DataAsset::Create<Korvane::ItemCraftFormula>("none");
    // The five entries are one that matches by its item, one by its own category, one with no
    // item, a null and one that matches neither filter.
    const std::vector<Engine::Ref<Korvane::ItemCraftFormula>> list{formula("", " Armor "), formula("tools", ""), noItem,
                                                                   nullptr, formula("food", "food")};
    std::vector<std::string> none;
    // The entry without an item and the null are dropped even with no filter set, which leaves
    // three of the five.
    EXPECT_EQ(Korvane::UIItemCraftFormulasUtils::GetFilteredList(list, none).size(), 3u)
        << "no category keeps every formula with an item";
    // Spaces and capitals differ on both sides: "  ARMOR" has to meet " Armor " and "Tools " has
    // to meet "tools". The list is a named variable because the call changes it.
    std::vector<std::string> categories{"  ARMOR", "Tools "};
    const auto kept = Korvane::UIItemCraftFormulasUtils::GetFilteredList(list, categories);
    ASSERT_EQ(kept.size(), 2u);
    // The kept formulas stay in the order of the input list.
    EXPECT_EQ(kept[0], list[0]);
    EXPECT_EQ(kept[1], list[1]);
    EXPECT_EQ(categories, (std::vector<std::string>{"armor", "tools"})) << "the filter is normalised in place";
}

}  // namespace crafting_panels_test

namespace crafting_panels_test {

// Asset id under which the host finds the workbench template. The queued workbench uses the next
// number, since both are registered with the same host.
constexpr int32_t WorkbenchAsset = 9302;

/// A workbench spawned on the host beside the survivor, offering the machete and the vest.
class WorkbenchCrafting : public CraftVendHud {
protected:
    void SetUp() override
    {
        CraftVendHud::SetUp();
        if (HasFatalFailure())
            return;
        Engine::SceneObject& benchTemplate = Engine::CreateTemplate("bench");
        benchTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = WorkbenchAsset;
        benchTemplate.AddComponent<Korvane::WorkbenchEntity>();
        benchTemplate.AddComponent<Engine::SphereCollider>().SetRadius(0.5f);
        // The template has to be registered before the host can make an instance of it by asset
        // id.
        host->RegisterSpawnable(benchTemplate);
        Engine::Ref<Engine::NetworkIdentity> identity =
            host->InstantiateSpawnable(WorkbenchAsset, {1, 0, 0}, Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        ASSERT_TRUE(identity);
        bench = identity->GetComponent<Korvane::WorkbenchEntity>();
        // Filled in before the spawn. The order matters to the tests: row 0 is the machete, row 1
        // the vest.
        bench->itemCrafts = {macheteFormula->itemCraft, vestFormula->itemCraft};
        ASSERT_TRUE(host->Spawn(*identity, 0, 0));
        StepFrame();
    }
    Engine::Ref<Korvane::UIItemCrafts> Crafts() const { return hud->uiBuildingCraftItems; }
    // Visible recipe rows from top to bottom, collected anew on each call.
    std::vector<Engine::Ref<Korvane::UIItemCraft>> Rows() const
    {
        std::vector<Engine::Ref<Korvane::UIItemCraft>> rows;
        for (const Engine::Ref<Engine::SceneObject>& entry : Crafts()->CacheList().VisibleUIs())
            rows.push_back(entry->GetComponent<Korvane::UIItemCraft>());
        return rows;
    }
    Engine::Ref<Korvane::WorkbenchEntity> bench;
};

TEST_F(WorkbenchCrafting, ActivatingTheWorkbenchListsItsRecipesAndCraftingAMacheteTakesItsMaterials)
{
    // Materials for exactly one machete, with 50 in the purse against a price of 40, so both
    // stacks run out and 10 remains.
    player->SetNonEquipItems(
        {Korvane::CharacterItem::Create(*scrap, 1, 4), Korvane::CharacterItem::Create(*tape, 1, 1)});
    Korvane::CharacterCurrencies money;
    money.softCurrency = 50;
    player->SetCharacterCurrencies(money);
    // Called directly, so the test does not depend on walking up to the workbench or aiming at it.
    bench->OnActivate();
    StepFrames(2, 1.0 / 30);
    ASSERT_TRUE(Crafts()->IsVisible());
    EXPECT_EQ(Crafts()->CrafterType(), Korvane::CrafterType::Workbench);
    ASSERT_EQ(Rows().size(), 2u);
    ASSERT_TRUE(Crafts()->uiDialog->IsVisible()) << "the first recipe opens in the detail view";
    EXPECT_EQ(Crafts()->uiDialog->CraftingItem(), machete);
    // The purse comes first and the price second, while the rows in the list give the price alone,
    // as the 60 for the vest shows.
    EXPECT_EQ(Crafts()->uiDialog->uiTextRequireSoftCurrency->Text(), "Dollars: 50/40");
    EXPECT_EQ(Rows()[1]->uiTextSimpleRequireSoftCurrency->Text(), "60");
    EXPECT_NE(std::find(hud->OpenedNpcDialogs().begin(), hud->OpenedNpcDialogs().end(),
                        Engine::Ref<Korvane::UIBase>(Crafts())),
              hud->OpenedNpcDialogs().end())
        << "it closes with the other panels opened by a world object";
    Shot("workbench_crafting_1280x720");

    Click("Screen/GameplayHUD/ItemCrafts/Body/Detail/Actions/Craft");
    StepFrames(3, 1.0 / 30);
    EXPECT_EQ(Count(machete), 1) << "the answer: the machete is in the bag";
    EXPECT_EQ(Count(scrap), 0);
    EXPECT_EQ(Count(tape), 0);
    EXPECT_EQ(player->CharacterCurrencies().softCurrency, 10);
    // With 10 left against a price of 40, the amount turns red though nothing called Setup again.
    EXPECT_EQ(Crafts()->uiDialog->uiTextRequireSoftCurrency->Text(), "Dollars: <color=red>10/40</color>")
        << "the detail view follows the purse every frame";
}

TEST_F(WorkbenchCrafting, AQueuedWorkbenchListsItsOwnFormulasAndAPrivateOneShowsThePlayersQueue)
{
    Engine::SceneObject& queuedTemplate = Engine::CreateTemplate("queued bench");
    queuedTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = WorkbenchAsset + 1;
    queuedTemplate.AddComponent<Korvane::QueuedWorkbenchEntity>();
    queuedTemplate.AddComponent<Engine::SphereCollider>().SetRadius(0.5f);
    host->RegisterSpawnable(queuedTemplate);
    Engine::Ref<Engine::NetworkIdentity> identity =
        host->InstantiateSpawnable(WorkbenchAsset + 1, {0, 0, 1}, Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(identity);
    const Engine::Ref<Korvane::QueuedWorkbenchEntity> queued = identity->GetComponent<Korvane::QueuedWorkbenchEntity>();
    // Set before the spawn, so the workbench is private from its first frame in the world.
    queued->publicQueue = false;
    ASSERT_TRUE(host->Spawn(*identity, 0, Engine::ServerConnectionId));
    queued->SetCurrentHp(100);
    const std::vector<Engine::Ref<Korvane::ItemCraftFormula>> offered{macheteFormula};
    // Formulas are registered per source id. The fixture's own went in under 0, so this workbench
    // offers the machete and not the vest.
    Korvane::GameInstance::AddItemCraftFormulas(queued->SourceId(), offered);
    StepFrame();

    hud->ShowCraftingQueueItemsDialog(Engine::Ref<Korvane::ICraftingQueueSource>(queued));
    StepFrames(2, 1.0 / 30);
    const Engine::Ref<Korvane::UICraftingQueueItems>& panel = hud->uiCraftingQueueItems;
    ASSERT_TRUE(panel->IsVisible());
    ASSERT_EQ(panel->uiFormulas->LoadedList().size(), 1u) << "only what this workbench offers";
    EXPECT_EQ(panel->uiFormulas->LoadedList()[0], macheteFormula);
    // Compares addresses: the panel has to use the player's list itself, not another list with
    // equal contents.
    EXPECT_EQ(panel->CraftingQueueItems(), &player->Crafting->QueueItems())
        << "a private workbench queues into the player's own queue";
    EXPECT_NE(
        std::find(hud->OpenedNpcDialogs().begin(), hud->OpenedNpcDialogs().end(), Engine::Ref<Korvane::UIBase>(panel)),
        hud->OpenedNpcDialogs().end());

    panel->ShowPlayerCraftingQueue();
    StepFrames(2, 1.0 / 30);
    // Both sources offer a single formula, so the count can't show the switch. Which formula is
    // listed does.
    EXPECT_EQ(panel->uiFormulas->LoadedList().size(), 1u);
    EXPECT_EQ(panel->uiFormulas->LoadedList()[0], vestFormula) << "switching to the own queue reloads the formulas";
}

TEST_F(WorkbenchCrafting, OnlyAWorkbenchCrafterSendsACraft)
{
    // Everything a machete needs is at hand, so a craft that doesn't happen is down to the crafter
    // and not to a shortage.
    player->SetNonEquipItems(
        {Korvane::CharacterItem::Create(*scrap, 1, 4), Korvane::CharacterItem::Create(*tape, 1, 1)});
    Korvane::CharacterCurrencies money;
    money.softCurrency = 50;
    player->SetCharacterCurrencies(money);
    // The workbench is passed along with the wrong crafter type, which shows that the type alone
    // is enough to stop the request.
    for (const Korvane::CrafterType type : {Korvane::CrafterType::Character, Korvane::CrafterType::Npc}) {
        Crafts()->uiDialog->Setup(type, Engine::Ref<Korvane::BaseGameEntity>(bench), macheteFormula->itemCraft);
        Crafts()->uiDialog->OnClickCraft();
        StepFrames(3, 1.0 / 30);
        EXPECT_EQ(Count(machete), 0) << static_cast<int>(type);
    }
    // The opposite case: the right type, but no entity to send the craft to.
    Crafts()->uiDialog->Setup(Korvane::CrafterType::Workbench, {}, macheteFormula->itemCraft);
    Crafts()->uiDialog->OnClickCraft();
    StepFrames(3, 1.0 / 30);
    EXPECT_EQ(Count(machete), 0) << "no workbench";
}

TEST_F(WorkbenchCrafting, ARecipeWithoutAnItemShowsZeroesAndHidesItsLists)
{
    Crafts()->Show(Korvane::CrafterType::Npc, {});
    // A default recipe has no crafted item and no requirements, so the view has nothing to list
    // and must cope with the empty item.
    Crafts()->uiDialog->Setup(Korvane::CrafterType::Workbench, {}, Korvane::ItemCraft{});
    Crafts()->uiDialog->Show();
    StepFrames(2, 1.0 / 30);
    EXPECT_EQ(Crafts()->uiDialog->uiTextRequireSoftCurrency->Text(), "Dollars: 0/0");
    EXPECT_FALSE(Crafts()->uiDialog->uiRequireItemAmounts->IsVisible());
    EXPECT_FALSE(Crafts()->uiDialog->uiRequireCurrencyAmounts->IsVisible());
    EXPECT_FALSE(Crafts()->uiDialog->uiCraftingItem->IsVisible());
}

TEST_F(WorkbenchCrafting, TheSelectionSurvivesARefreshWhileListedAndTheDetailViewClosesWhenItIsGone)
{
    bench->OnActivate();
    StepFrames(2, 1.0 / 30);
    // Picks the second row, since the first is selected by default and would look the same after a
    // refresh that lost the selection.
    Click(Rows()[1]->Owner());
    ASSERT_EQ(Crafts()->uiDialog->CraftingItem(), vest);
    // The same recipes again, as in a refresh. The choice has to be found in the new list and
    // carried over.
    Crafts()->UpdateData(bench->ItemCrafts());
    EXPECT_EQ(Crafts()->uiDialog->CraftingItem(), vest) << "still listed: still selected, over the first entry";
    EXPECT_TRUE(Rows()[1]->IsSelected());

    // With the default selection left on, the machete would be selected in place of the vest and
    // the detail view would stay open.
    Crafts()->selectFirstEntryByDefault = false;
    Crafts()->UpdateData({macheteFormula->itemCraft});
    EXPECT_FALSE(Crafts()->uiDialog->IsVisible()) << "the vest is no longer offered: its detail view closes";
    EXPECT_FALSE(Crafts()->CacheSelectionManager().SelectedUI());
    // An empty list must bring up the object that stands for "nothing to craft".
    Crafts()->UpdateData({});
    EXPECT_TRUE(Crafts()->listEmptyObject->ActiveSelf());
}

}  // namespace crafting_panels_test
