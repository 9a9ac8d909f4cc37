/*
 * Runs game areas and the spawn areas built on them against a server in the test process. The
 * first tests draw positions only; the later ones ask for spawns, step time and count what the
 * server holds as spawned. A spawn area picks a level and a position, makes an instance and spawns
 * it. A picked-up drop goes back through its area for a replacement, and a failed spawn stays
 * pending until a retry. Area fields are set before SpawnAll or Spawn is called, since those calls
 * read them.
 */
#include "world_fixture.h"

#include "game/data/currency.h"
#include "game/data/items/item_drop.h"
#include "game/world/game_area.h"
#include "game/world/game_spawn_area_impl.h"
#include "game/world/harvestable_spawn_area.h"
#include "game/world/item_drop_by_weight_table_spawn_area.h"
#include "game/world/item_drop_spawn_area.h"

#include "engine/base/rotation.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace spawn_area_test {

using namespace world_fixture;
using Korvane::GameArea;
using Korvane::GameAreaGroundFindingType;
using Korvane::GameAreaType;
using Korvane::ItemDropEntity;

/// A spawn area over reward drops as a game would write one: drops of one currency, five to a drop.
class CouponSpawnArea
    : public Korvane::GameSpawnAreaOf<Korvane::BaseRewardDropEntity, Korvane::AssetReferenceBaseRewardDropEntity> {
public:
    Engine::Ref<Korvane::Currency> currency;

    // An empty result means that nothing was spawned, whether for want of a position, of an
    // instance, or because the server refused. The drop gets its area, currency and amount before
    // Init and Spawn, so it is complete by the time it appears on the server.
    Engine::Ref<Korvane::BaseRewardDropEntity> SpawnInternal(const RemotePrefab& prefab, int32_t level,
                                                             float respawnDelay) override
    {
        Engine::Vec3 position{0.0f};
        if (!GetRandomPosition(position))
            return {};
        Engine::Ref<Korvane::BaseRewardDropEntity> drop = TakeInstance(prefab, position, GetRandomRotation());
        if (!drop)
            return {};
        // Ties the drop to this area along with its prefab and level, which is what lets a pick-up
        // ask for a replacement of the same kind and level.
        drop->SetSpawnArea(Engine::Ref<Korvane::GameSpawnArea>(*this), prefab, level, position);
        // A delay of 0 leaves the value that the instance brought from its template.
        if (respawnDelay > 0)
            drop->destroyRespawnDelay = respawnDelay;
        // The prefab is typed by the base reward drop, so the currency is set only when the
        // instance really is a currency drop; another kind goes on without one.
        if (Engine::Ref<Korvane::CurrencyDropEntity> coupons = drop.As<Korvane::CurrencyDropEntity>())
            coupons->SetCurrency(currency);
        drop->SetAmount(5);
        drop->Init();
        if (!Korvane::FindServerNetworkManager()->Spawn(*drop->Owner().GetComponent<Engine::NetworkIdentity>()))
            return {};
        return drop;
    }

protected:
    std::string_view SpawnedTypeName() const override { return "BaseRewardDropEntity"; }
};

class SpawnAreaTest : public WorldTest {
protected:
    // The object is placed before the component is added, so the area never exists at the origin
    // first. Raycast grounding makes positions depend on the colliders of the fixture's world,
    // whose ground the tests meet at height 0.5.
    template <class A>
    A& MakeArea(Engine::Vec3 position)
    {
        Engine::SceneObject& object = Engine::CreateObject("Area");
        object.GetTransform().SetPosition(position);
        A& area = object.AddComponent<A>();
        area.groundFindingType = GameAreaGroundFindingType::Raycast;
        return area;
    }

    /// A square area at the middle whose drops each hold a scrap, past its first frame, with no spawn asked for yet.
    Korvane::ItemDropSpawnArea& ScrapDropArea()
    {
        // The template gets its item before any instance is made from it, so each drop of the area
        // has something to draw.
        DropTemplate()->itemDropManager.randomItems.push_back(Korvane::ItemDrop{scrap, 1, 1, 1, 1, 1.0f});
        auto& area = MakeArea<Korvane::ItemDropSpawnArea>(Engine::Vec3(0, 0, 0));
        area.remotePrefab.hashAssetId = DropAsset;
        area.type = GameAreaType::Square;
        StepFrame(0.1);
        return area;
    }

    /// The item drops spawned on the server now.
    std::vector<Engine::Ref<ItemDropEntity>> Drops() const
    {
        // A snapshot in the server's own order, which says nothing about spawn order. Call it
        // again after stepping, because it does not follow later spawns or removals.
        std::vector<Engine::Ref<ItemDropEntity>> found;
        for (const Engine::Ref<Engine::NetworkIdentity>& identity : server->SpawnedObjects())
            if (Engine::Ref<ItemDropEntity> drop = identity->GetComponent<ItemDropEntity>())
                found.push_back(drop);
        return found;
    }

    // Matches on the base type, so a reward drop counts whichever kind of reward it holds.
    std::vector<Engine::Ref<Korvane::BaseRewardDropEntity>> RewardDrops() const
    {
        std::vector<Engine::Ref<Korvane::BaseRewardDropEntity>> found;
        for (const Engine::Ref<Engine::NetworkIdentity>& identity : server->SpawnedObjects())
            if (Engine::Ref<Korvane::BaseRewardDropEntity> drop =
                    identity->GetComponent<Korvane::BaseRewardDropEntity>())
                found.push_back(drop);
        return found;
    }
};

TEST_F(SpawnAreaTest, AreasHandOutPositionsInsideTheirShape)
{
    struct Case {
        const char* name;
        GameAreaType type;
        float yaw;
    };
    for (const Case& c : {Case{"radius", GameAreaType::Radius, 0}, Case{"square", GameAreaType::Square, 0},
                          Case{"turned square", GameAreaType::Square, 45}}) {
        GameArea& area = MakeArea<GameArea>(Engine::Vec3(10, 0, -3));
        area.GetTransform().SetRotation(Engine::Rotation::Euler(0, c.yaw, 0));
        area.type = c.type;
        area.squareSizeX = 10;
        area.squareSizeZ = 4;
        int found = 0;
        for (int i = 0; i < 200; ++i) {
            Engine::Vec3 position{0.0f};
            if (!area.GetRandomPosition(position))
                continue;
            ++found;
            EXPECT_NEAR(position.y, 0.5f, 1e-4f) << c.name << ": grounded";
            if (c.type == GameAreaType::Radius) {
                EXPECT_LE(std::hypot(position.x - 10.0f, position.z + 3.0f), area.randomRadius + 1e-4f) << c.name;
            } else {
                // The bounds are half of 10 and half of 4 along the area's own axes. Turned by 45
                // degrees, a point 5 along local x lies about 3.5 off in world z, which a test on
                // world axes would wrongly reject against 2.
                const Engine::Vec3 local = area.GetTransform().InverseTransformPoint(position);
                EXPECT_LE(std::abs(local.x), 5.0f + 1e-3f) << c.name;
                EXPECT_LE(std::abs(local.z), 2.0f + 1e-3f) << c.name;
            }
        }
        // A disc fills about 79% of the square around it, so the chance that all 200 draws fall
        // inside is near 1e-21. The square shape refuses nothing, so there each draw must succeed.
        if (c.type == GameAreaType::Radius)
            EXPECT_LT(found, 200) << "the corners of the drawn square fall outside the disc";
        else
            EXPECT_EQ(found, 200);
    }
}

TEST_F(SpawnAreaTest, WithoutGroundOnlyTheFallbackGivesAPosition)
{
    // The ground lies below the search, which runs from 100 above the area down to its own height.
    GameArea& area = MakeArea<GameArea>(Engine::Vec3(0, 5, 0));
    Engine::Vec3 position{0.0f};
    EXPECT_FALSE(area.GetRandomPosition(position));
    // The same area with one flag changed: the candidate keeps the area's height of 5 instead of
    // the draw being refused.
    area.stillUseRandomedPositionIfGroundNotFound = true;
    ASSERT_TRUE(area.GetRandomPosition(position));
    EXPECT_EQ(position.y, 5.0f) << "the ungrounded candidate";
    EXPECT_LE(std::abs(position.x), area.randomRadius);
}

TEST_F(SpawnAreaTest, AuthoredPositionsCycleWithoutGrounding)
{
    GameArea& area = MakeArea<GameArea>(Engine::Vec3(0, 5, 0));
    // Height 9 is far above the ground at 0.5, so a grounding step would show in y. Five calls on
    // three positions show the index wrapping back to the first.
    area.randomedPosition3Ds = {{1, 9, 1}, {2, 9, 2}, {3, 9, 3}};
    std::vector<float> xs;
    for (int i = 0; i < 5; ++i) {
        Engine::Vec3 position{0.0f};
        ASSERT_TRUE(area.GetRandomPosition(position));
        EXPECT_EQ(position.y, 9.0f);
        xs.push_back(position.x);
    }
    EXPECT_EQ(xs, (std::vector<float>{1, 2, 3, 1, 2}));
}

TEST_F(SpawnAreaTest, ItemDropAreaSpawnsReplacesAndRetries)
{
    auto& drop = *DropTemplate();
    // Destroy delay 1 plus the area's respawn delay 4 gives the 5 s between a pick-up and its
    // replacement that is measured below.
    drop.destroyDelay = 1;
    drop.itemDropManager.randomItems.push_back(Korvane::ItemDrop{scrap, 1, 1, 1, 1, 1.0f});
    auto& area = MakeArea<Korvane::ItemDropSpawnArea>(Engine::Vec3(0, 0, 0));
    area.remotePrefab.hashAssetId = DropAsset;
    area.type = GameAreaType::Square;  // every candidate lies inside
    area.amount = 3;
    area.minLevel = 3;
    area.maxLevel = 5;
    area.destroyRespawnDelay = 4;
    std::vector<int32_t> levels;
    // The event fires when a spawn is asked for, not when the drop appears, so its count runs
    // ahead of Drops() while a delay passes.
    area.onSpawning.AddListener(
        area, [&levels](const std::string&, int32_t level, float, float) { levels.push_back(level); });
    StepFrame(0.1);
    EXPECT_EQ(area.Owner().Layer(), 2) << "rays pass through the area";
    area.SpawnAll();
    StepFrame(0.1);
    std::vector<Engine::Ref<ItemDropEntity>> drops = Drops();
    ASSERT_EQ(drops.size(), 3u);
    for (int32_t level : levels) {
        EXPECT_GE(level, 3);
        EXPECT_LE(level, 5);
    }
    const int32_t pickedLevel = drops[0]->SpawnLevel;
    EXPECT_EQ(drops[0]->destroyRespawnDelay, 4.0f) << "the area's delay replaces the template's";
    ASSERT_EQ(drops[0]->DropItems.size(), 1u) << "a spawned drop draws its own items";
    EXPECT_FALSE(drops[0]->GetItemDropData().putOnPlaceholder);

    Engine::Ref<TestCharacter> picker = SpawnCharacter("picker");
    Korvane::UITextKeys message = Korvane::UITextKeys::NONE;
    ASSERT_TRUE(drops[0]->ProceedPickingUpAtServer(*picker, message));
    ASSERT_EQ(levels.size(), 4u) << "the replacement is asked for at once";
    EXPECT_EQ(levels.back(), pickedLevel) << "at the level of the drop it replaces";
    // 4.8 s stops just short of the 5 s and the next 0.4 s passes them, so a replacement that is
    // early or late by more than a few frames fails.
    StepSeconds(4.8);
    EXPECT_EQ(Drops().size(), 2u) << "no replacement before destroy delay + respawn delay (5 s)";
    StepSeconds(0.4);
    EXPECT_EQ(Drops().size(), 3u);

    // With the ground gone every spawn fails and waits for the next retry.
    area.Owner().GetTransform().SetPosition(Engine::Vec3(0, 50, 0));
    // At height 50 the search runs from 150 down to 50 and never reaches the ground. The spawn has
    // no delay, so it fails at once and is pending by the next frame.
    area.Spawn(area.remotePrefab, 1, 0, 0);
    StepFrame(0.1);
    EXPECT_EQ(area.Pending().size(), 1u);
    // Counted after the first failure, so the single further request is the retry alone. That
    // retry fails too, and must leave one pending entry, not two.
    const std::size_t asked = levels.size();
    StepSeconds(5.05);
    EXPECT_EQ(levels.size(), asked + 1) << "retried after respawnPendingEntitiesDelay";
    EXPECT_EQ(area.Pending().size(), 1u) << "and waiting again";
    // Back over the ground, the next retry succeeds: the three drops from before plus this one
    // make four.
    area.Owner().GetTransform().SetPosition(Engine::Vec3(0, 0, 0));
    StepSeconds(5.1);
    EXPECT_TRUE(area.Pending().empty());
    EXPECT_EQ(Drops().size(), 4u);
}

TEST_F(SpawnAreaTest, SpawnsWhoseWaitsEndTogetherGoAFewAFrameInTheOrderTheyFellDue)
{
    auto& area = ScrapDropArea();
    auto levels = [&] {
        std::vector<int32_t> seen;
        for (const Engine::Ref<ItemDropEntity>& drop : Drops())
            seen.push_back(drop->SpawnLevel);
        std::sort(seen.begin(), seen.end());
        return seen;
    };
    // Ten replacements whose waits end in one frame, the levels telling them apart; two whose waits end a frame
    // (0.1 s) later.
    for (int32_t level = 1; level <= 10; ++level)
        area.Spawn(area.remotePrefab, level, 0.55f, 0);
    // The waits end halfway between 0.1 s steps, so rounding cannot shift one into a neighbouring
    // frame: 0.55 ends in the step that passes 0.6, and 0.65 in the one after.
    area.Spawn(area.remotePrefab, 11, 0.65f, 0);
    area.Spawn(area.remotePrefab, 12, 0.65f, 0);
    // Stops at the first frame that shows a drop, so the check sees exactly one frame's turns. The
    // bound of 20 keeps a failure from looping forever.
    for (int frame = 0; frame < 20 && Drops().empty(); ++frame)
        StepFrame(0.1);
    EXPECT_EQ(levels(), (std::vector<int32_t>{1, 2, 3, 4}));
    // A spawn without a wait takes no turn.
    area.Spawn(area.remotePrefab, 20, 0, 0);
    EXPECT_EQ(levels(), (std::vector<int32_t>{1, 2, 3, 4, 20}));
    // The later two fall due now, behind the six still waiting.
    StepFrame(0.1);
    EXPECT_EQ(levels(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 20}));
    // The last two of the ten go first and leave two of the four turns for levels 11 and 12. Had
    // the newcomers been served first, 9 and 10 would be missing a frame earlier or later than
    // expected.
    StepFrame(0.1);
    EXPECT_EQ(levels(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 20}));
    // Quiet frames lend no turns to later ones.
    StepSeconds(1);
    for (int32_t level = 31; level <= 36; ++level)
        area.Spawn(area.remotePrefab, level, 0.25f, 0);
    // Six fall due together after a quiet second. If unused turns were saved up, all six would
    // appear at once; instead four go, then two.
    const std::size_t before = Drops().size();
    for (int frame = 0; frame < 20 && Drops().size() == before; ++frame)
        StepFrame(0.1);
    EXPECT_EQ(Drops().size(), before + 4);
    StepFrame(0.1);
    EXPECT_EQ(Drops().size(), before + 6);
}

TEST_F(SpawnAreaTest, SpawnsFallingDueFasterThanTheTurnsGoAFewFramesLateAtTheirOwnPace)
{
    auto& area = ScrapDropArea();
    // Each frame's drops by level, the level telling the frame in which their routines began.
    int frame = 0;
    std::map<int32_t, std::size_t> counted;
    std::vector<std::pair<int, int32_t>> appeared;
    auto step = [&] {
        StepFrame(0.1);
        ++frame;
        // Compares the drops per level with the previous frame, and the surplus is what appeared
        // in this one. This works because nothing is picked up here, so counts only grow. The map
        // lists levels in ascending order within a frame, so the sorting check further down judges
        // the order between frames only.
        std::map<int32_t, std::size_t> now;
        for (const Engine::Ref<ItemDropEntity>& drop : Drops())
            ++now[drop->SpawnLevel];
        for (const auto& [level, count] : now)
            for (std::size_t i = counted[level]; i < count; ++i)
                appeared.emplace_back(frame, level);
        counted = std::move(now);
    };
    // Eight replacements fall due in each of 24 frames, twice what the turns of a frame let go.
    constexpr int kFrames = 24;
    constexpr int kEach = 8;
    for (int32_t level = 1; level <= kFrames; ++level) {
        for (int i = 0; i < kEach; ++i)
            area.Spawn(area.remotePrefab, level, 0.25f, 0);
        step();
    }
    // No new spawns are asked for here; these frames only let the queue run empty, so that all 192
    // drops are recorded.
    for (int i = 0; i < 20; ++i)
        step();
    ASSERT_EQ(appeared.size(), static_cast<std::size_t>(kFrames * kEach));
    // The first four went in the frame their waits ended: that sets the frame each level fell due in.
    const int wait = appeared.front().first - 1;
    std::map<int, int> perFrame;
    int latest = 0;
    for (const auto& [at, level] : appeared) {
        // How many frames past its due frame a drop appeared; the largest lag must equal the
        // longest wait exactly, which proves both that the backlog builds up and that it is
        // capped.
        latest = std::max(latest, at - (level + wait));
        ++perFrame[at];
    }
    EXPECT_EQ(latest, Korvane::spawn_turns::kLongestWait) << "none waits longer, and the four a frame fell behind";
    EXPECT_TRUE(std::is_sorted(appeared.begin(), appeared.end(), [](const auto& left, const auto& right) {
        return left.second < right.second;
    })) << "in the order their waits ended";
    // Four a frame while the wait of the oldest grows by half a frame a frame, then eight a frame, each its
    // longest wait behind, up to the last, that longest wait after the load ends: the queue stops growing.
    std::vector<int> counts;
    for (int at = 1 + wait; at <= kFrames + wait + Korvane::spawn_turns::kLongestWait; ++at)
        counts.push_back(perFrame[at]);
    // After n frames at four each, the queue has served n/2 levels of eight, so the oldest lags
    // n/2 frames and reaches the longest wait W at n = 2W. The sum agrees for any W up to 24: 2W
    // frames of 4 and 24 - W frames of 8 give 192.
    std::vector<int> expected(2 * Korvane::spawn_turns::kLongestWait, 4);
    expected.resize(kFrames + Korvane::spawn_turns::kLongestWait, kEach);
    EXPECT_EQ(counts, expected);
}

TEST_F(SpawnAreaTest, ARewardDropAreaReplacesAPickedUpDropAtItsLevel)
{
    auto& area = MakeArea<CouponSpawnArea>(Engine::Vec3(0, 0, 0));
    area.currency = Engine::DataAsset::Create<Korvane::Currency>("coupons");
    area.remotePrefab.hashAssetId = CurrencyDropAsset;
    area.type = GameAreaType::Square;
    // Equal bounds take the chance out of the level, so the replacement can be checked against a
    // known 4.
    area.minLevel = 4;
    area.maxLevel = 4;
    area.destroyRespawnDelay = 3;
    StepFrame(0.1);
    area.SpawnAll();
    StepFrame(0.1);
    std::vector<Engine::Ref<Korvane::BaseRewardDropEntity>> drops = RewardDrops();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0]->SpawnLevel, 4);
    EXPECT_EQ(drops[0]->destroyRespawnDelay, 3.0f);

    Engine::Ref<TestCharacter> picker = SpawnCharacter("picker");
    Korvane::UITextKeys message = Korvane::UITextKeys::NONE;
    ASSERT_TRUE(drops[0]->ProceedPickingUpAtServer(*picker, message));
    // The 5 is the amount that SpawnInternal put on the drop.
    EXPECT_EQ(picker->rewardedCurrencies, std::vector<int32_t>{5});
    StepSeconds(2.8);
    EXPECT_TRUE(RewardDrops().empty()) << "gone at once (destroy delay 0), back only after the respawn delay";
    // 2.8 + 0.4 = 3.2 s, just past the respawn delay of 3.
    StepSeconds(0.4);
    drops = RewardDrops();
    ASSERT_EQ(drops.size(), 1u) << "the area replaces the picked-up drop";
    EXPECT_EQ(drops[0]->SpawnLevel, 4) << "at the level of the drop it replaces";
    EXPECT_FALSE(drops[0]->IsPickedUp());
}

TEST_F(SpawnAreaTest, AHarvestableWaitsUntilNothingIsNear)
{
    auto& area = MakeArea<Korvane::HarvestableSpawnArea>(Engine::Vec3(0, 0, 0));
    // One authored position fixes where the node would go, so the player 1 away is certain to be
    // near it.
    area.randomedPosition3Ds = {{0, 0.5f, 0}};
    area.remotePrefab.hashAssetId = HarvestableAsset;
    Engine::Ref<TestCharacter> player = SpawnCharacter("player", Engine::Vec3(1, 0.5f, 0));
    // The area looks for colliders on certain layers, so the player needs both a collider and the
    // player layer to block the spawn.
    player->Owner().AddComponent<Engine::SphereCollider>().SetRadius(0.5f);
    player->Owner().SetLayer(instance->playerLayer);
    StepFrame(0.1);
    area.SpawnAll();
    StepFrame(0.1);
    EXPECT_EQ(area.Pending().size(), 1u) << "a player stands where the node would be";
    // Moving away frees the spot, but the node appears only at the next retry, hence a step of
    // just over 5 s.
    player->GetTransform().SetPosition(Engine::Vec3(20, 0.5f, 0));
    StepSeconds(5.2);
    EXPECT_TRUE(area.Pending().empty());
    int nodes = 0;
    for (const Engine::Ref<Engine::NetworkIdentity>& identity : server->SpawnedObjects())
        nodes += identity->GetComponent<Korvane::HarvestableEntity>() ? 1 : 0;
    EXPECT_EQ(nodes, 1);
}

TEST_F(SpawnAreaTest, AWeightTableDropIsReplacedOnceWhenRemoved)
{
    ContentCatalog content;
    instance->remoteItemDropEntityPrefab = Korvane::AssetReferenceItemDropEntity("templates/world/item_drop.json");
    auto table = Engine::DataAsset::Create<Korvane::ItemRandomByWeightTable>("table");
    auto bolt = Engine::DataAsset::Create<Korvane::JunkItem>("bolt");
    // The new item is registered so that the id stored in a drop can be resolved to it.
    Korvane::GameInstance::Items().insert_or_assign(bolt->DataId(), bolt);
    table->randomItems.push_back(Korvane::ItemRandomByWeight{scrap, 1, 1, 1, 1, 1});
    table->randomItems.push_back(Korvane::ItemRandomByWeight{bolt, 1, 1, 1, 1, 1});
    auto& area = MakeArea<Korvane::ItemDropByWeightTableSpawnArea>(Engine::Vec3(0, 0, 0));
    area.weightTable = table;
    area.type = GameAreaType::Square;
    area.amount = 2;
    area.SpawnAll();
    ASSERT_TRUE(StepUntil([&] { return Drops().size() == 2; }, 60));
    // The two entries differ in their item alone, so independent draws would match half the time.
    // Two distinct ids show that the second draw left out the first item.
    std::set<int32_t> shown;
    for (const Engine::Ref<ItemDropEntity>& drop : Drops())
        shown.insert(drop->DropItems.at(0).dataId);
    EXPECT_EQ(shown.size(), 2u) << "one SpawnAll never draws the same item twice running";

    Engine::Ref<TestCharacter> picker = SpawnCharacter("picker");
    Korvane::UITextKeys message = Korvane::UITextKeys::NONE;
    ASSERT_TRUE(Drops()[0]->ProceedPickingUpAtServer(*picker, message));
    // Steps of 9.5 s and then 1 s put the replacement between 9.5 and 10.5 s after the pick-up.
    // The last 12 s outlast another such delay, so a second replacement for the same removal would
    // show.
    StepSeconds(9.5);
    EXPECT_EQ(Drops().size(), 1u) << "the replacement comes after respawnPickedupDelay";
    StepSeconds(1.0);
    EXPECT_EQ(Drops().size(), 2u);
    StepSeconds(12.0);
    EXPECT_EQ(Drops().size(), 2u) << "exactly one replacement for one removal";
}

TEST_F(SpawnAreaTest, AClientKnowsTheTemplatesOfTheAreasAndShowsWhatTheyGive)
{
    // A client registers the areas' templates when its map loads; the areas once registered with the server only,
    // and a guest could show none of the drops, nodes or monsters of a kind that the game's own lists do not name.
    ContentCatalog content;
    LocalManager* client = Join();
    auto& area = MakeArea<Korvane::ItemDropSpawnArea>(Engine::Vec3(0, 0, 0));
    area.remotePrefab = Korvane::AssetReferenceItemDropEntity("templates/world/item_drop.json");
    area.type = GameAreaType::Square;
    area.amount = 2;
    StepFrame(0.1);
    // Registered before anything spawns, so the client, which has already joined, knows the
    // template when a drop is announced to it.
    area.RegisterPrefabs();
    area.SpawnAll();
    ASSERT_TRUE(StepUntil([&] { return Drops().size() == 2; }, 60));
    for (const Engine::Ref<ItemDropEntity>& drop : Drops()) {
        const Engine::ObjectId id = drop->GetObjectId();
        // The client hears of a drop some frames after the server has it, so each id is polled.
        // The lookup can come back empty, and is tested before its component is read.
        EXPECT_TRUE(StepUntil([&] {
            Engine::Ref<Engine::NetworkIdentity> shown = client->FindSpawned(id);
            return shown && shown->GetComponent<ItemDropEntity>();
        })) << "the client shows drop "
            << id;
    }
}

}  // namespace spawn_area_test
