/*
 * Checks timed crafting orders in players' personal queues and at workbenches, over a server with
 * two clients. The server's objects a, b and the bench hold the queues that do the crafting; aOwn
 * and bOwn are the clients' copies, which send commands and show what is synchronised. A bench
 * with a public queue keeps its orders itself, while a private one passes them to the ordering
 * player's queue. Materials are taken as each unit is made, and the tests count herbs and products
 * to prove it. Time passes only by running frames.
 */
#include "player_net_fixture.h"

#include "game/data/items/item_craft.h"
#include "game/data/items/usable_items.h"
#include "game/entities/player/crafting/crafting_queue_source_extensions.h"
#include "game/entities/player/crafting/player_character_crafting_component.h"
#include "game/world/queued_workbench_entity.h"

#include <cmath>
#include <set>

namespace crafting_queue_test {

using namespace player_net_fixture;
using Korvane::CraftingQueueItem;
using Korvane::QueuedWorkbenchEntity;
using Korvane::UITextKeys;
namespace Queue = Korvane::CraftingQueueSourceExtensions;

// Serves both as the template's spawn hash and as the source id under which the bench's recipes
// are offered.
constexpr int32_t BenchAsset = 883;

/// Players a and b with a personal recipe (2 herbs → 1 plank in 3 s) and a workbench recipe (1 herb → 1 stool in
/// 1 s) that only the workbench template offers.
class CraftingQueueTest : public PlayerNetTest {
protected:
    void SetUp() override
    {
        PlayerNetTest::SetUp();
        herb = Item<Korvane::JunkItem>("herb");
        plank = Item<Korvane::JunkItem>("plank");
        stool = Item<Korvane::JunkItem>("stool");
        plankRecipe = Recipe("plank recipe", plank, 2, 3.0f);
        // The stool recipe is left without this flag, and the test of refused orders relies on the
        // difference.
        plankRecipe->canBeCraftedWithoutSource = true;
        stoolRecipe = Recipe("stool recipe", stool, 1, 1.0f);
        const Engine::Ref<Korvane::ItemCraftFormula> personal[] = {plankRecipe};
        // Source id 0 stands for the personal queue, the bench's hash for the bench. An order is
        // meant to be accepted only where its recipe is offered.
        Korvane::GameInstance::AddItemCraftFormulas(0, personal);
        const Engine::Ref<Korvane::ItemCraftFormula> atBench[] = {stoolRecipe};
        Korvane::GameInstance::AddItemCraftFormulas(BenchAsset, atBench);

        Engine::SceneObject& benchTemplate = Engine::CreateTemplate("bench");
        benchTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = BenchAsset;
        benchTemplate.AddComponent<QueuedWorkbenchEntity>().itemCraftFormulas = {stoolRecipe};
        server->RegisterSpawnable(benchTemplate);
        // Both clients need the template, because the bench is mirrored to each of them.
        for (LocalManager* client : clients)
            client->RegisterSpawnable(benchTemplate);
    }

    void TearDown() override
    {
        // The table is reached statically and not through a fixture member, so recipes left in it
        // could turn up in the next test.
        Korvane::GameInstance::ItemCraftFormulas().clear();
        PlayerNetTest::TearDown();
    }

    // Reads the herb member, so SetUp has to create the herb first. Herbs are the only material,
    // which makes the herb count a full record of what was spent.
    Engine::Ref<Korvane::ItemCraftFormula> Recipe(const std::string& name, const Engine::Ref<Korvane::JunkItem>& made,
                                                  int32_t herbs, float seconds)
    {
        auto recipe = Engine::DataAsset::Create<Korvane::ItemCraftFormula>(name);
        recipe->itemCraft.craftingItem = made;
        recipe->itemCraft.requireItems = {Korvane::ItemAmount{herb, 0, herbs}};
        recipe->craftDuration = seconds;
        return recipe;
    }

    // The default place is 1 m from the origin, within the bench's reach of a player standing
    // there.
    Engine::Ref<QueuedWorkbenchEntity> Bench(bool isPublic, Engine::Vec3 at = {0, 0, 1})
    {
        Engine::Ref<QueuedWorkbenchEntity> bench = Spawn<QueuedWorkbenchEntity>(BenchAsset, at);
        // Decides where orders go: true keeps them in the bench's own queue, false sends them to
        // the personal queue of whoever orders.
        bench->publicQueue = isPublic;
        // The bench needs hit points to work; at 0 its queue is emptied, as the test of the public
        // workbench shows.
        bench->SetCurrentHp(100);
        bench->PrepareRelatesData();
        updated.push_back(bench);
        Frames(3);
        return bench;
    }

    // Returns a copy, so a caller can loop over it or compare it while frames change the queue.
    // Pass a for the server's view and aOwn for the owner's client.
    static std::vector<CraftingQueueItem> Orders(NetPlayer& player) { return player.Crafting->QueueItems().Items(); }

    Engine::Ref<Korvane::JunkItem> herb, plank, stool;
    Engine::Ref<Korvane::ItemCraftFormula> plankRecipe, stoolRecipe;
};

TEST_F(CraftingQueueTest, APersonalOrderCraftsOneUnitPerDurationAndItsOwnerSeesTheTimeFallBySeconds)
{
    // Exactly enough for the two planks at 2 herbs each, so the count must end at 0.
    Give(*a, *herb, 4);
    ASSERT_TRUE(aOwn->CallCmdAppendCraftingQueueItem(a->GetObjectId(), plankRecipe->DataId(), 2));
    std::vector<float> seen;
    // Runs once per frame inside the wait conditions. Repeats of the same value are dropped, so
    // seen holds each step of the countdown once.
    auto watch = [&] {
        for (const CraftingQueueItem& order : Orders(*aOwn)) {
            EXPECT_EQ(order.sourceObjectId, 0u);  // the crafting place stays on the server
            if (seen.empty() || seen.back() != order.craftRemainsDuration)
                seen.push_back(order.craftRemainsDuration);
        }
    };
    ASSERT_TRUE(FramesUntil([&] {
        watch();
        return Count(*a, *plank) == 1;
    }));
    // Only the first unit's herbs are gone, 4 - 2 = 2, and the order has gone from amount 2 to 1
    // instead of being removed.
    EXPECT_EQ(Count(*a, *herb), 2);
    ASSERT_EQ(Orders(*a).size(), 1u);
    EXPECT_EQ(Orders(*a)[0].amount, 1);
    EXPECT_EQ(Orders(*a)[0].sourceObjectId, a->GetObjectId());
    ASSERT_TRUE(FramesUntil([&] {
        watch();
        return Count(*a, *plank) == 2;
    }));
    EXPECT_EQ(Count(*a, *herb), 0);
    EXPECT_TRUE(Orders(*a).empty());
    Frames(3);
    EXPECT_TRUE(Orders(*aOwn).empty());

    // Observed: 3, 2, 1 for each unit, in whole seconds (a frame's overshoot at most).
    ASSERT_GE(seen.size(), 5u);
    // A value such as 2.95 passes and 2.5 fails, which would show that the time was sent between
    // whole seconds.
    for (float remains : seen)
        EXPECT_NEAR(remains, std::round(remains), 0.1f) << remains;
    EXPECT_NEAR(seen.front(), 3.0f, 0.01f);
    // Only the owner's client sees the personal queue.
    EXPECT_TRUE(Mirror<NetPlayer>(*clients[1], a->GetObjectId())->Crafting->QueueItems().Empty());
}

TEST_F(CraftingQueueTest, CancellingTakesNothingAndOnlyTheOwnerMayChangeOrCancel)
{
    Give(*a, *herb, 4);
    ASSERT_TRUE(aOwn->CallCmdAppendCraftingQueueItem(a->GetObjectId(), plankRecipe->DataId(), 2));
    // Lets work on the first unit begin without finishing it, so that the cancel below meets an
    // order already under way.
    Frames(45);
    ASSERT_EQ(Orders(*a).size(), 1u);
    Queue::ChangeCraftingQueueItem(*a->Crafting, *b, 0, 5);  // b's change goes to b's own (empty) queue
    Queue::CancelCraftingQueueItem(*a->Crafting, *b, 0);
    EXPECT_EQ(Orders(*a).size(), 1u);
    aOwn->CallCmdChangeCraftingQueueItem(a->GetObjectId(), 0, 4);
    Frames(2);
    // The new amount replaces the old one: 2 becomes 4, not 6.
    EXPECT_EQ(Orders(*a)[0].amount, 4);

    aOwn->CallCmdCancelCraftingQueueItem(a->GetObjectId(), 0);
    Frames(2);
    EXPECT_TRUE(Orders(*a).empty());
    // Keeps the server running after the cancel, to show that the removed order makes nothing
    // later on.
    Frames(120);
    EXPECT_EQ(Count(*a, *herb), 4);  // the materials are taken per crafted unit, so nothing is owed back
    EXPECT_EQ(Count(*a, *plank), 0);

    // In a public queue the others' orders are out of reach too; a change to below 1 removes one's own.
    Give(*b, *herb, 2);
    Engine::Ref<QueuedWorkbenchEntity> bench = Bench(true);
    UITextKeys key = UITextKeys::NONE;
    ASSERT_TRUE(Queue::AppendCraftingQueueItem(*bench, *b, stoolRecipe->DataId(), 2, key));
    // Neither a's cancel nor a's change to 0 may touch b's order. The same change to 0 sent by b
    // then removes it, so the refusal depends on who asks and not on the amount.
    Queue::CancelCraftingQueueItem(*bench, *a, 0);
    Queue::ChangeCraftingQueueItem(*bench, *a, 0, 0);
    EXPECT_EQ(bench->QueueItems().Count(), 1u);
    Queue::ChangeCraftingQueueItem(*bench, *b, 0, 0);
    EXPECT_TRUE(bench->QueueItems().Empty());
}

TEST_F(CraftingQueueTest, AppendsAreRefusedForAFullQueueAFormulaNotOfferedHereAndMissingMaterials)
{
    // Preset to an error so that finding NONE later proves that the call wrote the key itself. It
    // is set again below for the same reason.
    UITextKeys key = UITextKeys::UI_ERROR_INVALID_ITEM_DATA;
    // Short of herbs: the craft test's key, which the command sends.
    aOwn->CallCmdAppendCraftingQueueItem(a->GetObjectId(), plankRecipe->DataId(), 1);
    Frames(2);
    EXPECT_EQ(MessagesTo(a), std::vector<UITextKeys>{UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS});

    // Six orders of 2 herbs need 12, so with 20 in the bag the sixth cannot fail for lack of
    // materials, only because the queue is full.
    Give(*a, *herb, 20);
    // A workbench's formula is not for the personal queue.
    EXPECT_FALSE(Queue::AppendCraftingQueueItem(*a->Crafting, *a, stoolRecipe->DataId(), 1, key));
    EXPECT_EQ(key, UITextKeys::NONE);
    // An id that belongs to none of the recipes set up here.
    EXPECT_FALSE(Queue::AppendCraftingQueueItem(*a->Crafting, *a, 12345, 1, key));
    // Fills the queue to its limit of five; every one of these must still be taken.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Queue::AppendCraftingQueueItem(*a->Crafting, *a, plankRecipe->DataId(), 1, key));
    key = UITextKeys::UI_ERROR_INVALID_ITEM_DATA;
    EXPECT_FALSE(Queue::AppendCraftingQueueItem(*a->Crafting, *a, plankRecipe->DataId(), 1, key));
    EXPECT_EQ(key, UITextKeys::NONE);
    EXPECT_EQ(Orders(*a).size(), 5u);

    // Materials gone while queued: the whole order goes, with the reason, and the next one is left as it was.
    a->NonEquipItems().Clear();
    // One herb is less than the 2 a plank needs, so the order at the front cannot go on.
    Give(*a, *herb, 1);
    // A single frame removes one order only, 5 down to 4, although the others lack materials too.
    // The new front order still has its full 3 s.
    Frame();
    EXPECT_EQ(Orders(*a).size(), 4u);
    EXPECT_EQ(MessagesTo(a).back(), UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS);
    EXPECT_NEAR(Orders(*a)[0].craftRemainsDuration, 3.0f, 0.001f);
    // A dead player's queue empties.
    a->SetCurrentHp(0);
    Frame();
    EXPECT_TRUE(Orders(*a).empty());
}

TEST_F(CraftingQueueTest, APrivateWorkbenchQueuesIntoThePersonalQueueWithinItsReach)
{
    // One herb for the first order and two for the second, so the second is not dropped for want
    // of materials.
    Give(*a, *herb, 3);
    Engine::Ref<QueuedWorkbenchEntity> bench = Bench(false);
    // The command names the bench, but the order is expected in a's personal queue with the bench
    // as its source.
    ASSERT_TRUE(aOwn->CallCmdAppendCraftingQueueItem(bench->GetObjectId(), stoolRecipe->DataId(), 0));
    Frames(2);
    EXPECT_TRUE(bench->QueueItems().Empty());
    ASSERT_EQ(Orders(*a).size(), 1u);
    EXPECT_EQ(Orders(*a)[0].sourceObjectId, bench->GetObjectId());
    // An order of amount 0 still makes one unit.
    ASSERT_TRUE(FramesUntil([&] { return Count(*a, *stool) == 1; }, 60));
    EXPECT_TRUE(Orders(*a).empty());

    ASSERT_TRUE(aOwn->CallCmdAppendCraftingQueueItem(bench->GetObjectId(), stoolRecipe->DataId(), 2));
    Frames(2);
    ASSERT_EQ(Orders(*a).size(), 1u);
    // The bench stands at z = 1, so the player is now 6 m away from it.
    a->GetTransform().SetPosition({0, 0, 7});  // beyond the bench's 5 m
    Frame();
    EXPECT_TRUE(Orders(*a).empty());
    // This is the stool from the first order; the one dropped for distance made nothing.
    EXPECT_EQ(Count(*a, *stool), 1);
}

TEST_F(CraftingQueueTest, APublicWorkbenchCraftsForEveryoneAndEmptiesWhenItFalls)
{
    // a has just enough for its one stool, while b has more than its order of three needs, so
    // neither order can end for lack of herbs.
    Give(*a, *herb, 1);
    Give(*b, *herb, 5);
    Engine::Ref<QueuedWorkbenchEntity> bench = Bench(true);
    ASSERT_TRUE(aOwn->CallCmdAppendCraftingQueueItem(bench->GetObjectId(), stoolRecipe->DataId(), 1));
    ASSERT_TRUE(bOwn->CallCmdAppendCraftingQueueItem(bench->GetObjectId(), stoolRecipe->DataId(), 3));
    Frames(2);
    ASSERT_EQ(bench->QueueItems().Count(), 2u);
    // Every observer sees a public queue.
    Engine::Ref<QueuedWorkbenchEntity> seenByB = Mirror<QueuedWorkbenchEntity>(*clients[1], bench->GetObjectId());
    EXPECT_EQ(seenByB->QueueItems().Count(), 2u);
    // Both orders sit in one queue, a's ahead of b's, and each product must go to the player who
    // ordered it and not to whoever is first.
    ASSERT_TRUE(FramesUntil([&] { return Count(*a, *stool) == 1; }, 60));
    ASSERT_TRUE(FramesUntil([&] { return Count(*b, *stool) == 1; }, 60));

    bench->SetCurrentHp(0);
    Frame();
    EXPECT_TRUE(bench->QueueItems().Empty());
    // b paid for the one stool it got, 5 - 1 = 4. The two units still open when the bench fell
    // cost nothing.
    EXPECT_EQ(Count(*b, *herb), 4);
}

TEST_F(CraftingQueueTest, AWorkbenchTemplatePreparedBeforeAnyManagerKnowsItOffersItsFormulasWhereItIsBuilt)
{
    // Game data prepares a building template straight from its file: the template carries its asset id only, and a
    // manager gives the hash when it registers it for spawning, later. The formulas must be offered under that hash.
    const std::string path = "templates/buildings/shed_bench.json";
    auto shelf = Item<Korvane::JunkItem>("shelf");
    Engine::Ref<Korvane::ItemCraftFormula> shelfRecipe = Recipe("shelf recipe", shelf, 1, 1.0f);
    Engine::SceneObject& benchTemplate = Engine::CreateTemplate("shed bench");
    benchTemplate.AddComponent<Engine::NetworkIdentity>().assetId = path;
    QueuedWorkbenchEntity& prepared = benchTemplate.AddComponent<QueuedWorkbenchEntity>();
    prepared.itemCraftFormulas = {shelfRecipe};
    prepared.PrepareRelatesData();
    // Only the path has been set so far, so the source id has to be derived from it. It must equal
    // the hash the template is later spawned by.
    EXPECT_EQ(prepared.SourceId(), Engine::NetworkIdentity::HashOfAssetId(path));
    // Comparing the whole set also rules out a second entry under some other id, such as 0.
    EXPECT_EQ(shelfRecipe->SourceIds(), std::set<int32_t>{Engine::NetworkIdentity::HashOfAssetId(path)});

    server->RegisterSpawnable(benchTemplate);
    for (LocalManager* client : clients)
        client->RegisterSpawnable(benchTemplate);
    Give(*a, *herb, 1);
    // Unlike in Bench(), PrepareRelatesData is not called on this object, so its recipe can only
    // be on offer through the earlier preparation of the template.
    Engine::Ref<QueuedWorkbenchEntity> bench =
        Spawn<QueuedWorkbenchEntity>(Engine::NetworkIdentity::HashOfAssetId(path), {0, 0, 1});
    // Private, so the order shows up in a's personal queue, where the check below looks for it.
    bench->publicQueue = false;
    bench->SetCurrentHp(100);
    updated.push_back(bench);
    Frames(3);
    ASSERT_TRUE(aOwn->CallCmdAppendCraftingQueueItem(bench->GetObjectId(), shelfRecipe->DataId(), 1));
    Frames(2);
    ASSERT_EQ(Orders(*a).size(), 1u) << "the built bench takes the order of its template's formula";
    ASSERT_TRUE(FramesUntil([&] { return Count(*a, *shelf) == 1; }, 60));
}

}  // namespace crafting_queue_test
