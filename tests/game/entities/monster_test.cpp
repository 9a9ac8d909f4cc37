/*
 * Runs monsters on a server and checks their chasing and walking home, their targets, respawning,
 * damage records, drops and party rewards, and then the zombie templates they are loaded from. The
 * main fixture places a monster and a player on opposite sides of a wall and steps the scene, the
 * entity and its state sending by hand. Behaviour runs only while a client observes the monster,
 * so tests that expect it to act call Join first. Probe classes record what the monster and the
 * reward rule were asked to do. The template tests need no server and compare loaded content and
 * its copies directly.
 */
#include "game/character/character_item.h"
#include "game/character/character_summon.h"
#include "game/core/min_max.h"
#include "game/core/test_ext.h"
#include "game/data/damage_element.h"
#include "game/data/items/usable_items.h"
#include "game/data/world/monster_character.h"
#include "game/entities/monster/monster_activity_component.h"
#include "game/entities/monster/monster_character_entity.h"
#include "game/entities/movement/agent_nav_entity_movement.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/models/character_model_manager.h"
#include "game/models/playable/playable_character_model.h"
#include "game/network/server/default_server_party_handlers.h"
#include "game/network/server/default_server_user_handlers.h"
#include "game/network/server_handlers.h"
#include "game/rules/party_data.h"
#include "game/rules/prices_only_rule.h"
#include "game/rules/reward.h"
#include "game/rules/social_character_data.h"

#include "entity_test_support.h"

#include "engine/animation/animator.h"
#include "engine/animation/clip_library.h"
#include "engine/assets/asset_catalog.h"
#include "engine/assets/data_asset.h"
#include "engine/base/describe.h"
#include "engine/base/object_io.h"
#include "engine/base/random.h"
#include "engine/navigation/crowd_agent.h"
#include "engine/physics/collider.h"
#include "engine/render/model_asset.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

namespace monster_activity_test {

using entity_test_support::EntityNetTest;

// Each template registered at the server has its own id; the Spawn calls choose between them by
// it.
constexpr int32_t MonsterAsset = 871;
constexpr int32_t PlayerAsset = 872;
// The wall lies along z 0, so the monster starts on one side of it and the player, spawned at z 6,
// on the other.
constexpr Engine::Vec3 Home{0.0f, 0.0f, -6.0f};

/// A monster with an arm's reach of 1.5 that notes whether its behaviour had raised IsAttacking when it tried to
/// attack.
class ProbedMonster : public Korvane::MonsterCharacterEntity {
public:
    // One entry for each attempt to attack. It is mutable because CanAttack, which fills it, is
    // const.
    mutable std::vector<bool> attackingAtAttack;

    float GetAttackDistance(bool) const override { return 1.5f; }
    Engine::ObjectId TargetId() const { return targetEntityId.Value(); }

    /// The damage records as the kill found them, before the rewards empty them.
    std::vector<int32_t> recordsAtKill;
    void GivingRewardToKillers(const Engine::Ref<Korvane::BasePlayerCharacterEntity>& lastPlayer,
                               const Korvane::Reward& reward, float& itemDropRate) override
    {
        // Keeps only the latest kill, so the tests compare against a single set of records.
        recordsAtKill.clear();
        for (const auto& [attacker, record] : receivedDamageRecords)
            recordsAtKill.push_back(record.totalReceivedDamage);
        MonsterCharacterEntity::GivingRewardToKillers(lastPlayer, reward, itemDropRate);
    }

    /// One damage-over-time tick as the recovery data runs it: the HP falls by the total, then the hit is reported.
    void DamageOverTimeTick(const Korvane::EntityInfo& causer, int32_t total)
    {
        // The hit points fall before the hit is reported, so the reporting side no longer finds
        // the amount from before the tick and has to work it out. The two tests of damage over
        // time check just that.
        SetCurrentHp(CurrentHp() - total);
        ReceivedDamage(Korvane::HitBoxPosition::None, GetTransform().Position(), causer, {},
                       Korvane::CombatAmountType::NormalDamage, total, Korvane::CharacterItem::Empty, {}, 1,
                       Korvane::CharacterBuff::Empty, true);
    }

    // Serves as a tap on the behaviour: each question is recorded and then answered with no. The
    // monster therefore keeps trying without ever striking, and the player's hit points never
    // change during the chase.
    bool CanAttack() const override
    {
        auto activity = const_cast<ProbedMonster*>(this)->GetComponent<Korvane::MonsterActivityComponent>();
        // A monster without an activity component is recorded as not attacking.
        attackingAtAttack.push_back(activity && activity->IsAttacking);
        return false;
    }
};

/// A movement that counts the states it was asked to write.
class CountingMovement : public entity_test_support::RecordingMovement {
public:
    int writes = 0;

    // The base movement gets a state worth sending, so that a count of 0 means the monster was not
    // asked to write and not that it had nothing to say.
    CountingMovement() { payload = {1}; }
    bool WriteServerState(int64_t timestamp, Engine::BinaryWriter& writer, bool& shouldSendReliably) override
    {
        ++writes;
        return RecordingMovement::WriteServerState(timestamp, writer, shouldSendReliably);
    }
};

constexpr int32_t QuietMonsterAsset = 873;

/// A floor split by a wall 12 units wide between the monster's home (z -6) and the player (z 6). The monster walks
/// with the crowd-agent movement over the mesh the scene bakes from the floor and the wall.
class MonsterActivityTest : public EntityNetTest {
protected:
    // Builds the scene, the data and three templates, but spawns nothing. Tests call Spawn when
    // they need the usual pair.
    void SetUp() override
    {
        EntityNetTest::SetUp();
        auto& floor = Engine::CreateObject("floor");
        floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        // The floor's upper face is at y 0 and it reaches 15 units each way from the middle, which
        // leaves room for the player at z 14.
        floor.AddComponent<Engine::BoxCollider>().SetSize({30.0f, 1.0f, 30.0f});
        auto& wall = Engine::CreateObject("wall");
        wall.GetTransform().SetPosition({0.0f, 1.5f, 0.0f});
        // The wall covers x -6 to 6 and stands from y 0 to y 3. About 9 units of floor stay open
        // at each end, so a path round it exists on both sides.
        wall.AddComponent<Engine::BoxCollider>().SetSize({12.0f, 3.0f, 0.4f});

        data = Engine::DataAsset::Create<Korvane::MonsterCharacter>("walker");
        data->characteristic = Korvane::MonsterCharacteristic::Normal;
        data->stats.baseStats.hp = 100;
        data->stats.baseStats.moveSpeed = 3;
        element = Engine::DataAsset::Create<Korvane::DamageElement>("blunt");
        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        Korvane::GameInstance::Characters().insert_or_assign(data->DataId(), data);

        monsterTemplate = &Engine::CreateTemplate("monster");
        monsterTemplate->AddComponent<Engine::NetworkIdentity>().hashAssetId = MonsterAsset;
        monsterTemplate->AddComponent<Engine::CrowdAgent>();
        monsterTemplate->AddComponent<Korvane::AgentNavEntityMovement>();
        // The template holds a reference to the fixture's data, so changes to its stats made in a
        // test before spawning reach the new monster.
        monsterTemplate->AddComponent<ProbedMonster>().characterDatabase = data;
        auto& activity = monsterTemplate->AddComponent<Korvane::MonsterActivityComponent>();
        // The leash is chosen to fit the places used in the chase. The player at z 6 is 12 units
        // from home and within reach, while at z 14 it is 20 units away and beyond it.
        activity.maxDistanceFromSpawnPoint = 14;
        activity.followTargetDuration = 0;
        // Equal limits take the chance out of the delay: one second, or 30 frames. The unobserved
        // test waits longer than that, so a missing wander means something.
        activity.randomWanderDelayMin = activity.randomWanderDelayMax = 1;
        // One second is 30 frames; the wait after the stun in ChaseAndWalkHome is sized by this.
        activity.miniStunDuration = 1;
        server->RegisterSpawnable(*monsterTemplate);

        // Uses the same probe and data but counts state writes instead of walking the mesh, for
        // the test of what is sent.
        Engine::SceneObject& quietTemplate = Engine::CreateTemplate("quiet monster");
        quietTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = QuietMonsterAsset;
        quietTemplate.AddComponent<CountingMovement>();
        quietTemplate.AddComponent<ProbedMonster>().characterDatabase = data;
        quietTemplate.AddComponent<Korvane::MonsterActivityComponent>();
        server->RegisterSpawnable(quietTemplate);

        playerTemplate = &Engine::CreateTemplate("player");
        playerTemplate->AddComponent<Engine::NetworkIdentity>().hashAssetId = PlayerAsset;
        playerTemplate->AddComponent<Engine::CapsuleCollider>();
        playerTemplate->AddComponent<Korvane::PlayerCharacterEntity>();
        server->RegisterSpawnable(*playerTemplate);
    }

    void TearDown() override
    {
        // The character table and the singleton are static and outlive the fixture, so they are
        // emptied before the next test.
        Korvane::GameInstance::Characters().clear();
        Korvane::GameInstance::SetSingleton({});
        EntityNetTest::TearDown();
    }

    // Spawns the monster at home and the player across the wall, both with 100 hit points. The
    // name hides the base fixture's Spawn, which is why its calls are written out with the class
    // name. A failed assertion ends only this helper and not the test that called it.
    void Spawn()
    {
        monster = EntityNetTest::Spawn<ProbedMonster>(MonsterAsset, Home);
        ASSERT_TRUE(monster);
        monster->SetCurrentHp(100);
        activity = monster->GetComponent<Korvane::MonsterActivityComponent>();
        player = EntityNetTest::Spawn<Korvane::PlayerCharacterEntity>(PlayerAsset, {0, 0, 6});
        ASSERT_TRUE(player);
        player->SetCurrentHp(100);
    }

    /// The player's blow: with no gameplay rule it misses, but the monster learns who struck it.
    void PlayerStrikes()
    {
        Korvane::DamageMap damage;
        damage.insert_or_assign(element, Korvane::MinMaxFloat{1, 1});
        monster->ApplyDamage(Korvane::HitBoxPosition::None, player->GetTransform().Position(), player->GetInfo(),
                             damage, Korvane::CharacterItem::Empty, {}, 0, 1);
    }

    /// Frames of the server's loop: entity update, the scene's navigation after it, then the state sending.
    void RunFrames(int frames, const std::function<bool()>& until = {})
    {
        for (int i = 0; i < frames; ++i) {
            StepFrame(1.0 / 30);
            monster->DoUpdate();
            monster->DoLateUpdate();
            monster->SendServerState(server->TickTimestamp());
            // Asked after the whole frame, so the condition sees the state that was just updated
            // and sent.
            if (until && until())
                return;
        }
    }

    void ChaseAndWalkHome(bool stunOnTheWayHome);

    // Measures over the ground and leaves out the height, since standing on the baked mesh may put
    // the body slightly above or below y 0.
    static float FlatDistance(Engine::Vec3 a, Engine::Vec3 b)
    {
        return glm::distance(Engine::Vec2(a.x, a.z), Engine::Vec2(b.x, b.z));
    }

    Engine::Vec3 MonsterPosition() const { return monster->GetTransform().Position(); }

    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<Korvane::MonsterCharacter> data;
    Engine::Ref<Korvane::DamageElement> element;
    Engine::SceneObject* monsterTemplate = nullptr;
    Engine::SceneObject* playerTemplate = nullptr;
    Engine::Ref<ProbedMonster> monster;
    Engine::Ref<Korvane::MonsterActivityComponent> activity;
    Engine::Ref<Korvane::PlayerCharacterEntity> player;
};

// The callback runs for the monster and not for the player, and leaving it out is allowed.
TEST_F(MonsterActivityTest, OnlyAnObjectWithAMonsterActivityCountsAsOne)
{
    Spawn();
    int runs = 0;
    EXPECT_TRUE(Korvane::TestExt::IsMonsterActivity(monster->Owner(), [&] { ++runs; }));
    EXPECT_TRUE(Korvane::TestExt::IsMonsterActivity(monster->Owner()));
    EXPECT_FALSE(Korvane::TestExt::IsMonsterActivity(player->Owner(), [&] { ++runs; }));
    EXPECT_EQ(runs, 1);
}

/// The target is found again after its object leaves, and another object spawned under the same id is the target.
TEST_F(MonsterActivityTest, TheTargetFollowsWhatIsSpawnedUnderItsId)
{
    Spawn();
    monster->SetTargetEntity(player);
    ASSERT_EQ(monster->GetTargetEntity(), player.As<Korvane::BaseGameEntity>());
    // Asking twice matters, because the second answer must be as good as the first and must not be
    // used up or lost.
    ASSERT_EQ(monster->GetTargetEntity(), player.As<Korvane::BaseGameEntity>()) << "asked again";
    const Engine::ObjectId id = player->GetObjectId();
    Engine::Ref<Engine::NetworkIdentity> identity = player->GetComponent<Engine::NetworkIdentity>();
    ASSERT_TRUE(identity);
    // The destroyed object must not linger as the target. A frame is stepped so that the
    // destruction has taken effect.
    server->NetworkDestroy(*identity);
    StepFrame(1.0 / 30);
    EXPECT_FALSE(monster->GetTargetEntity()) << "the target's object was destroyed";

    Engine::Ref<Engine::NetworkIdentity> other =
        server->InstantiateSpawnable(PlayerAsset, {0, 0, 3}, Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(other);
    EXPECT_FALSE(monster->GetTargetEntity()) << "not spawned yet";
    // The new object takes over the old id. The monster is not told of it, yet it finds the
    // newcomer, so the target is kept by id and looked up again.
    ASSERT_TRUE(server->Spawn(*other, id));
    EXPECT_EQ(monster->GetTargetEntity(), other->GetComponent<Korvane::BaseGameEntity>());
    monster->SetTargetEntity({});
    EXPECT_FALSE(monster->GetTargetEntity());

    // A scene object outlives its unspawning and keeps its id.
    Engine::Ref<Engine::NetworkIdentity> placed =
        server->InstantiateSpawnable(PlayerAsset, {0, 0, 4}, Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(placed);
    // Marked as a scene object, the player is unspawned by NetworkDestroy without being destroyed.
    // The reference stays good, so only the spawn state can tell the monster that its target is
    // gone.
    placed->isSceneObject = true;
    placed->sceneObjectId = 9001;
    ASSERT_TRUE(server->Spawn(*placed, 9001));
    Engine::Ref<Korvane::BaseGameEntity> placedEntity = placed->GetComponent<Korvane::BaseGameEntity>();
    monster->SetTargetEntity(placedEntity);
    ASSERT_EQ(monster->GetTargetEntity(), placedEntity);
    server->NetworkDestroy(*placed);
    ASSERT_TRUE(placedEntity);
    EXPECT_FALSE(monster->GetTargetEntity()) << "unspawned, though the object lives";
}

TEST_F(MonsterActivityTest, UnobservedMonsterRunsNoBehaviourAndSendsNothing)
{
    Spawn();
    RunFrames(2);
    // A blow is the strongest reason to act: it would start the chase in an observed monster.
    PlayerStrikes();
    // Three seconds, three times the wander delay, so both a chase and a wander would have had
    // time to show.
    RunFrames(90);
    EXPECT_FALSE(monster->IsUpdateEntityComponents());
    EXPECT_TRUE(monster->attackingAtAttack.empty());
    EXPECT_LT(FlatDistance(MonsterPosition(), Home), 0.05f) << "struck, it neither wandered nor chased";
}

TEST_F(MonsterActivityTest, UnobservedMonsterWritesNoStateUntilAClientObservesIt)
{
    Engine::Ref<ProbedMonster> quiet = EntityNetTest::Spawn<ProbedMonster>(QuietMonsterAsset, Home);
    ASSERT_TRUE(quiet);
    quiet->SetCurrentHp(100);
    auto movement = quiet->GetComponent<CountingMovement>();
    ASSERT_TRUE(movement);
    // RunFrames drives the fixture's monster only, so this test steps its own one, in the same
    // order but without the late update.
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            StepFrame(1.0 / 30);
            quiet->DoUpdate();
            quiet->SendServerState(server->TickTimestamp());
        }
    };
    frames(60);
    EXPECT_EQ(movement->writes, 0);
    EXPECT_EQ(movement->stopMoves, 0) << "the behaviour never ran";

    // The only change between the two runs of 60 frames, so the writes that follow are owed to the
    // observer.
    Join();
    frames(60);
    EXPECT_GT(movement->writes, 0) << "observed, it sends its state";
}

/// Struck by the player, the monster chases it round the wall and attacks; when the player leaves its leash it turns
/// for home and arrives there, also when a stun stops it on the way.
void MonsterActivityTest::ChaseAndWalkHome(bool stunOnTheWayHome)
{
    Spawn();
    // Without a client the monster would stay passive, as the unobserved tests show.
    Join();
    RunFrames(2);
    ASSERT_TRUE(monster->IsUpdateEntityComponents());
    // The player's blow is what gives the monster a target. It misses, so the chase starts with
    // both still at full hit points.
    PlayerStrikes();
    ASSERT_EQ(monster->GetTargetEntity(), player.As<Korvane::BaseGameEntity>()) << "the monster noticed its attacker";

    // The straight line is blocked, so the monster passes beyond one of the wall's ends.
    float widest = 0;
    // Up to 15 seconds, ended by the first attempt to attack. Round the wall's end at x 6 the way
    // is about 17 units, which takes about 6 seconds at a speed of 3, so the bound leaves ample
    // room.
    RunFrames(30 * 15, [&] {
        // The greatest sideways distance is collected on the way, because at the player the
        // monster is back near x 0. Either end of the wall will do, so the sign is dropped.
        widest = std::max(widest, std::abs(MonsterPosition().x));
        return !monster->attackingAtAttack.empty();
    });
    EXPECT_GT(widest, 5.0f);
    ASSERT_FALSE(monster->attackingAtAttack.empty()) << "the monster reached the player and attacked";
    // The limit is wider than the reach of 1.5, since the distance is taken between the centres of
    // two bodies.
    EXPECT_LT(FlatDistance(MonsterPosition(), player->GetTransform().Position()), 3.5f) << "within reach of the body";
    // Looks at the first attempt. A flag raised only after asking would leave false here and true
    // in later entries.
    EXPECT_TRUE(monster->attackingAtAttack.front()) << "IsAttacking is raised before the attack";

    // The player steps out beyond the leash; the monster follows, strays too far and turns for home.
    player->GetTransform().SetPosition({0.0f, 0.0f, 14.0f});
    // A false ReachedSpawnPoint is the sign that the monster has given up and begun its way home.
    RunFrames(30 * 15, [&] { return !activity->ReachedSpawnPoint(); });
    ASSERT_FALSE(activity->ReachedSpawnPoint()) << "the monster gave up the chase";
    if (stunOnTheWayHome) {
        // Half a second of walking puts the monster well on its way, so the stun interrupts a walk
        // in progress.
        RunFrames(15);
        activity->ApplyStun();
        // The stun lasts 30 frames, so 40 frames put the measurement after its end.
        RunFrames(40);
        const Engine::Vec3 stunnedAt = MonsterPosition();
        // In half a second a speed of 3 covers about 1.5 units. More than 0.3 is enough to prove
        // that it walks again without asking for full speed.
        RunFrames(15);
        EXPECT_GT(glm::distance(MonsterPosition(), stunnedAt), 0.3f) << "the stun over, it walks on";
    }
    RunFrames(30 * 40, [&] { return activity->ReachedSpawnPoint(); });
    EXPECT_TRUE(activity->ReachedSpawnPoint()) << "stopped " << FlatDistance(MonsterPosition(), Home) << " from home";
    // The walk ends at a point in the wander circle and not at the centre, so the monster may
    // stand some way from home.
    EXPECT_LT(FlatDistance(MonsterPosition(), Home), 2.5f);
    EXPECT_FALSE(monster->GetTargetEntity()) << "at home it forgets the chase";
}

TEST_F(MonsterActivityTest, StruckMonsterChasesRoundTheWallAttacksAndWalksHome)
{
    ChaseAndWalkHome(false);
}

/// With these draws the homeward point lies on the edge of the wander circle, and the walk ends a hair outside it.
TEST_F(MonsterActivityTest, AWalkHomeEndingJustOutsideTheWanderCircleStillArrives)
{
    // Seeded before anything is spawned, so that the whole run draws the same numbers each time. A
    // change in how many random numbers the monster uses moves this test away from the edge it is
    // meant for.
    Engine::Random::InitState(97);
    ChaseAndWalkHome(false);
}

TEST_F(MonsterActivityTest, AStunOnTheWayHomeOnlyPausesTheWalk)
{
    ChaseAndWalkHome(true);
}

// Follows one monster placed in the scene through death, absence and return. The object itself
// lives throughout, so the reference taken below stays usable while the monster is unspawned.
TEST_F(MonsterActivityTest, ASceneMonsterComesBackWholeAtItsSpawnPointAfterItsDelays)
{
    constexpr Engine::ObjectId SceneMonsterId = 7300;
    // Set before the monster exists, so that it spawns with 40 points to lose and regain.
    data->stats.baseStats.mp = 40;
    Engine::SceneObject& object = Engine::CreateObject("scene monster");
    object.GetTransform().SetPosition(Home);
    auto& identity = object.AddComponent<Engine::NetworkIdentity>();
    identity.isSceneObject = true;
    identity.sceneObjectId = SceneMonsterId;
    object.AddComponent<Engine::CrowdAgent>();
    object.AddComponent<Korvane::AgentNavEntityMovement>();
    auto& sceneMonster = object.AddComponent<ProbedMonster>();
    sceneMonster.characterDatabase = data;
    // One second until it is gone and one more until it is back. The two waits of 45 frames below
    // look in at 1.5 and at 3 seconds.
    sceneMonster.destroyDelay = 1;
    sceneMonster.destroyRespawnDelay = 1;
    ASSERT_TRUE(server->Spawn(identity, SceneMonsterId));
    // The full value is read from the fresh spawn rather than assumed, as the return must restore
    // exactly this.
    const int32_t maxHp = sceneMonster.CurrentHp();
    ASSERT_GT(maxHp, 0);

    // It dies away from home, wounded and tired.
    sceneMonster.Teleport({4.0f, 0.0f, -6.0f}, Engine::Quat(1, 0, 0, 0), false);
    sceneMonster.SetCurrentMp(0);
    sceneMonster.DestroyAndRespawn();
    // Asked twice on purpose: the second call must not start a second respawn beside the first.
    sceneMonster.DestroyAndRespawn();
    EXPECT_EQ(sceneMonster.CurrentHp(), 0);
    const auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            StepFrame(1.0 / 30);
            // While unspawned the object is inactive and its update is left out, as a scene would
            // leave it out.
            if (object.ActiveInHierarchy())
                sceneMonster.DoUpdate();
        }
    };
    step(45);
    EXPECT_FALSE(server->FindSpawned(SceneMonsterId)) << "gone after its destroy delay";
    step(45);
    ASSERT_TRUE(server->FindSpawned(SceneMonsterId)) << "back after both delays, once";
    // A few more frames let the navigation settle the monster, and would reveal a movement that
    // drags it back to where it died.
    step(10);
    EXPECT_LT(FlatDistance(sceneMonster.GetTransform().Position(), Home), 0.1f);
    EXPECT_EQ(sceneMonster.CurrentHp(), maxHp);
    EXPECT_EQ(sceneMonster.CurrentMp(), 40);
}

// Gives -1 when the player has no record at all, which keeps that case apart from a record of 0,
// as a missed blow leaves.
int32_t RecordedDamage(ProbedMonster& monster, const Engine::Ref<Korvane::PlayerCharacterEntity>& player)
{
    auto found = monster.receivedDamageRecords.find(player.As<Korvane::BaseCharacterEntity>());
    return found == monster.receivedDamageRecords.end() ? -1 : found->second.totalReceivedDamage;
}

TEST_F(MonsterActivityTest, DamageOverTimeCountsNoMoreThanTheHpBeforeEachTick)
{
    Spawn();
    // Never struck directly: each tick counts what it took, the last one only the HP that was left.
    monster->SetCurrentHp(30);
    // 30 less 20 leaves 10, and the whole tick counts.
    monster->DamageOverTimeTick(player->GetInfo(), 20);
    EXPECT_EQ(RecordedDamage(*monster, player), 20);
    // The tick of 25 meets 10 hit points, so it adds 10 and the sum is 30, not 45. The value is
    // read from recordsAtKill because the tick kills and the live records may be gone afterwards.
    monster->DamageOverTimeTick(player->GetInfo(), 25);
    EXPECT_EQ(monster->recordsAtKill, std::vector<int32_t>{30}) << "the fatal tick counts only the 10 HP left";
}

TEST_F(MonsterActivityTest, ADirectHitLendsNoHpToALaterDamageOverTimeTick)
{
    Spawn();
    // The missed blow creates a record of 0 while the monster still has 100 hit points. Had that
    // 100 been kept for the next tick, the tick of 20 would count in full instead of the 5 that
    // were left.
    PlayerStrikes();
    EXPECT_EQ(RecordedDamage(*monster, player), 0) << "the blow missed";
    monster->SetCurrentHp(5);
    monster->DamageOverTimeTick(player->GetInfo(), 20);
    EXPECT_EQ(monster->recordsAtKill, std::vector<int32_t>{5});
}

TEST_F(MonsterActivityTest, DropRollSplitsAmountsIntoStacksOfAtMostMaxStack)
{
    Spawn();
    auto item = Engine::DataAsset::Create<Korvane::JunkItem>("bone");
    struct Case {
        int32_t maxStack;
        int32_t amount;
        std::vector<int32_t> stacks;
    };
    const Case cases[] = {
        {10, 25, {10, 10, 5}}, {10, 10, {10}}, {1, 3, {1, 1, 1}},
        {0, 3, {1, 1, 1}},  // a stack limit below 1 counts as 1 rather than never ending
        {-4, 2, {1, 1}},       {5, 0, {}},     {5, -2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "maxStack " << c.maxStack << ", amount " << c.amount);
        item->maxStack = c.maxStack;
        // The list of drops grows from case to case, so only the entries added since this point
        // are compared.
        const std::size_t before = monster->DroppingItems().size();
        // An amount of 25 with stacks of 10 gives 10, 10 and 5. An amount of 0 or less adds
        // nothing.
        monster->OnRandomDropItem(item, 2, c.amount);
        std::vector<int32_t> stacks;
        for (std::size_t i = before; i < monster->DroppingItems().size(); ++i) {
            EXPECT_EQ(monster->DroppingItems()[i].level, 2);
            stacks.push_back(monster->DroppingItems()[i].amount);
        }
        EXPECT_EQ(stacks, c.stacks);
    }
}

/// The rewards the rule was asked for, by character.
class RecordingRule : public Korvane::Testing::PricesOnlyRule {
public:
    struct Given {
        Korvane::BaseCharacterEntity* character;
        float multiplier;
        Korvane::RewardGivenType type;
        // Lets whole lists be compared, so a missing, additional or reordered reward fails too.
        // The shares are compared exactly, which works as 0.5 and 0.25 have exact binary values.
        bool operator==(const Given&) const = default;
    };
    std::vector<Given> exp;
    std::vector<Given> softCurrency;

    bool RewardExp(Korvane::BaseCharacterEntity& character, std::int32_t, float multiplier,
                   Korvane::RewardGivenType type, std::int32_t, std::int32_t, std::int32_t& rewardedExp) override
    {
        exp.push_back({&character, multiplier, type});
        rewardedExp = 0;
        return false;
    }
    void RewardSoftCurrency(Korvane::BaseCharacterEntity& character, std::int64_t, float multiplier,
                            Korvane::RewardGivenType type, std::int32_t, std::int32_t, std::int64_t&) override
    {
        softCurrency.push_back({&character, multiplier, type});
    }
};

// Calls the reward step three times for the same kill and changes one thing each time: first a
// sharing party, then a member with a pet, then a party that does not share.
TEST_F(MonsterActivityTest, ASharingPartySplitsTheKillersRewardAmongLivingMembersInRange)
{
    Spawn();
    auto rule = Engine::DataAsset::Create<RecordingRule>("rule");
    instance->gameplayRule = rule;
    // The distances used below are measured against this 10.
    instance->partyShareExpDistance = 10;
    instance->partyShareItemDistance = 10;
    auto& services = Engine::CreateObject("services");
    auto& parties = services.AddComponent<Korvane::DefaultServerPartyHandlers>();
    auto& users = services.AddComponent<Korvane::DefaultServerUserHandlers>();
    // The handler classes are passed as the interface they implement, so each is cast to it before
    // the reference is made.
    Korvane::GameInstance::SetServerPartyHandlers(
        Engine::Ref<Korvane::IServerPartyHandlers>(static_cast<Korvane::IServerPartyHandlers&>(parties)));
    Korvane::GameInstance::SetServerUserHandlers(
        Engine::Ref<Korvane::IServerUserHandlers>(static_cast<Korvane::IServerUserHandlers&>(users)));

    // The range counts from the killer at z 6 and not from the monster at z -6. This member is 1
    // unit from the killer but about 12 from the monster and has a share, while the next is 20
    // from the killer but only 8 from the monster and has none.
    auto near = EntityNetTest::Spawn<Korvane::PlayerCharacterEntity>(PlayerAsset, {1, 0, 6});
    auto far = EntityNetTest::Spawn<Korvane::PlayerCharacterEntity>(PlayerAsset, {0, 0, -14});
    // One unit from the killer, so only its 0 hit points can shut it out.
    auto dead = EntityNetTest::Spawn<Korvane::PlayerCharacterEntity>(PlayerAsset, {0, 0, 7});
    ASSERT_TRUE(near && far && dead);
    const std::pair<Engine::Ref<Korvane::PlayerCharacterEntity>, const char*> members[] = {
        {player, "killer"}, {near, "near"}, {far, "far"}, {dead, "dead"}};
    auto party = std::make_shared<Korvane::PartyData>(7, true, true, "killer");
    // Counted up before each use, so the members get the connections 101 to 104 and none is
    // shared.
    Engine::ConnectionId connection = 100;
    for (const auto& [member, id] : members) {
        member->SetId(id);
        member->SetPartyId(7);
        // Sets the one difference between the dead member and the others; all four have the same
        // party id and registration.
        member->SetCurrentHp(member == dead ? 0 : 100);
        Korvane::SocialCharacterData entry;
        entry.id = id;
        party->AddMember(entry);
        member->SetUserId(std::string("user ") + id);
        member->SetCharacterName(id);
        ASSERT_TRUE(users.AddPlayerCharacter(++connection, member.As<Korvane::IPlayerCharacterData>()));
    }
    parties.SetParty(7, party);

    // Written straight into the records: the killer dealt all 100 hit points, so the whole reward
    // is the killer's to split.
    monster->receivedDamageRecords[player.As<Korvane::BaseCharacterEntity>()].totalReceivedDamage = 100;
    float itemDropRate = 0;
    monster->GivingRewardToKillers(Engine::Ref<Korvane::BasePlayerCharacterEntity>(*player),
                                   Korvane::Reward{40, 10, {}}, itemDropRate);
    using Given = RecordingRule::Given;
    // Two of the four members qualify, so each gets one half. The killer's part is marked as the
    // kill and the other as a party share.
    const std::vector<Given> shares = {{player.Get(), 0.5f, Korvane::RewardGivenType::KillMonster},
                                       {near.Get(), 0.5f, Korvane::RewardGivenType::PartyShare}};
    EXPECT_EQ(rule->exp, shares) << "the far and the dead members get nothing, the killer nothing more";
    EXPECT_EQ(rule->softCurrency, shares);

    // A member who keeps a pet splits its exp share with the pet, a pet not spawned keeping nothing of it.
    rule->exp.clear();
    rule->softCurrency.clear();
    // The member's half is split again with the pet, 0.5 to 0.25, for experience only. The
    // currency still comes out at 0.5 each.
    near->Summons().Add(Korvane::CharacterSummon::Create(Korvane::SummonType::PetItem, 1));
    monster->GivingRewardToKillers(Engine::Ref<Korvane::BasePlayerCharacterEntity>(*player),
                                   Korvane::Reward{40, 10, {}}, itemDropRate);
    EXPECT_EQ(rule->exp, (std::vector<Given>{{player.Get(), 0.5f, Korvane::RewardGivenType::KillMonster},
                                             {near.Get(), 0.25f, Korvane::RewardGivenType::PartyShare}}));
    EXPECT_EQ(rule->softCurrency, shares);

    // A party that shares nothing leaves the whole reward to the killer.
    rule->exp.clear();
    rule->softCurrency.clear();
    // Turns off both kinds of sharing. The pet no longer matters, as its keeper gets nothing.
    party->Setting(false, false);
    monster->GivingRewardToKillers(Engine::Ref<Korvane::BasePlayerCharacterEntity>(*player),
                                   Korvane::Reward{40, 10, {}}, itemDropRate);
    const std::vector<Given> whole = {{player.Get(), 1.0f, Korvane::RewardGivenType::KillMonster}};
    EXPECT_EQ(rule->exp, whole);
    EXPECT_EQ(rule->softCurrency, whole);

    // The fixture's TearDown does not know these handlers, so the test clears the static
    // references to them itself.
    parties.ClearParty();
    users.ClearUsersAndPlayerCharacters();
    Korvane::GameInstance::SetServerPartyHandlers({});
    Korvane::GameInstance::SetServerUserHandlers({});
}

// Takes the content's root from the environment and falls back to the working directory when the
// variable is not set.
std::filesystem::path SourceRoot()
{
    const char* source = std::getenv("DRAVEL_SOURCE_DIR");
    return std::filesystem::path(source != nullptr ? source : ".");
}

/// The zombies' content with the art that the build makes beside the tests (<build>/art), whose models their
/// playable models load and play the clips of.
class ZombieTemplateTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        const std::filesystem::path art =
            std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "art";
        catalog =
            std::make_unique<Engine::AssetCatalog>(std::vector<std::filesystem::path>{SourceRoot() / "content", art});
        Engine::RenderAssets::RegisterLoaders(*catalog);
        // The scene manager gets a plain pointer while the fixture keeps the ownership, so the
        // catalog has to live until TearDown detaches it.
        Engine::SceneManager::UseAssetCatalog(catalog.get());
        Engine::ClipLibrary::AddRoot(SourceRoot() / "content");
        Engine::ClipLibrary::AddRoot(art);
    }
    void TearDown() override
    {
        // The scene goes first, while its assets can still be reached. Then the manager lets go of
        // the catalog, and only after that is the catalog destroyed.
        SceneTest::TearDown();
        Engine::SceneManager::UseAssetCatalog(nullptr);
        catalog.reset();
        Engine::ClipLibrary::Clear();
    }

    std::unique_ptr<Engine::AssetCatalog> catalog;
};

TEST_F(ZombieTemplateTest, EachZombieLoadsWithItsDataCrowdAgentMovementBehaviourAndModel)
{
    struct Case {
        const char* path;
        const char* data;
        float speed;
    };
    for (const Case& c : {Case{"templates/characters/zombie_walker.json", "Walker", 1.4f},
                          Case{"templates/characters/zombie_runner.json", "Runner", 3.2f},
                          Case{"templates/characters/zombie_brute.json", "The Brute", 1.1f}}) {
        SCOPED_TRACE(c.path);
        const Engine::SceneObject& object = Engine::SceneManager::LoadTemplateFile(c.path);
        auto monster = object.GetComponent<Korvane::MonsterCharacterEntity>();
        ASSERT_TRUE(monster);
        ASSERT_TRUE(monster->characterDatabase);
        EXPECT_EQ(monster->characterDatabase->defaultTitle, c.data);
        EXPECT_TRUE(object.GetComponent<Korvane::AgentNavEntityMovement>());
        EXPECT_TRUE(object.GetComponent<Korvane::BaseMonsterActivityComponent>()) << "a monster brain";
        EXPECT_TRUE(object.GetComponent<Engine::CapsuleCollider>()) << "searches find the monster by its collider";
        auto agent = object.GetComponent<Engine::CrowdAgent>();
        ASSERT_TRUE(agent);
        // Each zombie has its own speed, so a template that took over another one's data would be
        // noticed here.
        EXPECT_FLOAT_EQ(agent->Locomotion().speed, c.speed);
        // The nameplate goes over the head, not at the feet.
        ASSERT_TRUE(monster->characterUiTransform);
        // The nameplate must be a direct child of the entity. Only then can its local height be
        // compared with the height of the agent's cylinder below.
        EXPECT_EQ(&monster->characterUiTransform->Parent()->Owner(), &object);
        ASSERT_TRUE(object.GetComponent<Engine::CrowdAgentCylinder>());
        EXPECT_GT(monster->characterUiTransform->LocalPosition().y,
                  object.GetComponent<Engine::CrowdAgentCylinder>()->Height());

        // The body: the zombie model on the playable model, below the entity, as the manager's main model.
        auto manager = object.GetComponent<Korvane::CharacterModelManager>();
        ASSERT_TRUE(manager);
        ASSERT_TRUE(manager->mainTpsModel);
        auto model = manager->mainTpsModel.As<Korvane::PlayableCharacterModel>();
        ASSERT_TRUE(model);
        // The model sits on a child object of its own, so it can be turned without turning the
        // entity.
        EXPECT_NE(&model->Owner(), &object);
        EXPECT_EQ(&model->GetTransform().Parent()->Owner(), &object);
        EXPECT_TRUE(model->Owner().GetComponent<Engine::Animator>());
        // The art faces -z once loaded; turned, the zombie faces where its entity walks.
        EXPECT_NEAR((model->GetTransform().LocalRotation() * glm::vec3(0, 0, -1)).z, 1.0f, 1e-4f);
        EXPECT_FALSE(model->GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true).empty()) << "the art model";
    }
}

namespace zombie_copy {

// Names each object and component of one tree by its path in the tree, and anything outside by its identity, so that
// a template and its copy can be written side by side.
class TreeKeys : public Engine::ReferenceResolver {
public:
    // Walks the tree once and names what it finds. The keys are not renewed, so the tree must not
    // change while they are in use.
    explicit TreeKeys(const Engine::SceneObject& root) { Add(root, "root"); }
    // The keys are only used for writing, so nothing is ever looked up by name.
    Engine::Ref<Engine::Object> Resolve(std::string_view) override { return {}; }
    // The third component of a child named Body has the key "root/Body #2" in both trees, so
    // references inside each tree compare as equal. An object outside gets its instance id, so
    // both trees must point at the very same one.
    std::string KeyOf(const Engine::Object& object) override
    {
        const auto found = _keys.find(&object);
        return found != _keys.end() ? found->second : "outside " + std::to_string(object.InstanceId());
    }

private:
    void Add(const Engine::SceneObject& object, const std::string& path)
    {
        _keys[&object] = path;
        // Components are numbered by position, which keeps two of the same type on one object
        // apart.
        for (std::size_t i = 0; i < object.ComponentCount(); ++i)
            _keys[&object.ComponentAt(i)] = path + " #" + std::to_string(i);
        const Engine::Transform& transform = object.GetTransform();
        for (std::size_t i = 0; i < transform.ChildCount(); ++i)
            Add(transform.GetChild(i).Owner(), path + "/" + transform.GetChild(i).Owner().Name());
    }
    std::map<const Engine::Object*, std::string> _keys;
};

struct Tally {
    int compared = 0;
    int unwritten = 0;  ///< Values the writer does not know (an enum that only code uses).
};

// Compares one object and then its children, adding to a tally shared by the whole run. The counts
// are asserted before anything is indexed, and a failed assertion leaves only the present level.
// The names of the two roots are not compared, only those of the children.
void ExpectSameTree(const Engine::SceneObject& original, TreeKeys& originalKeys, const Engine::SceneObject& copy,
                    TreeKeys& copyKeys, Tally& tally)
{
    SCOPED_TRACE(original.Name());
    EXPECT_EQ(copy.Tag(), original.Tag());
    EXPECT_EQ(copy.Layer(), original.Layer());
    EXPECT_EQ(copy.ActiveSelf(), original.ActiveSelf());
    ASSERT_EQ(copy.ComponentCount(), original.ComponentCount());
    for (std::size_t i = 0; i < original.ComponentCount(); ++i) {
        Engine::Component& from = original.ComponentAt(i);
        Engine::Component& to = copy.ComponentAt(i);
        // Compares the type descriptions by address. The fields of the original's type are read
        // from both components below, so the types have to match first.
        ASSERT_EQ(&Engine::TypeOf(to), &Engine::TypeOf(from));
        SCOPED_TRACE(Engine::TypeOf(from).FullName());
        EXPECT_EQ(to.Enabled(), from.Enabled());
        // Each side writes with the keys of its own tree. With one set for both, the references
        // inside the other tree would come out as outside ones.
        Engine::WriteContext originalContext(Engine::ReadMode::Lenient, &originalKeys);
        Engine::WriteContext copyContext(Engine::ReadMode::Lenient, &copyKeys);
        for (const Engine::FieldInfo* field : Engine::TypeOf(from).Fields()) {
            SCOPED_TRACE(field->Name());
            std::optional<Engine::Value> written;
            // A value the writer cannot express is counted and passed over. Only the original is
            // read inside the try: once its value could be written, the copy's must be writable
            // too.
            try {
                written = field->Get(Engine::InstanceOf(from), originalContext);
            } catch (const Engine::TypeError&) {
                ++tally.unwritten;
                continue;
            }
            EXPECT_EQ(field->Get(Engine::InstanceOf(to), copyContext), *written);
            ++tally.compared;
        }
    }
    const Engine::Transform& from = original.GetTransform();
    const Engine::Transform& to = copy.GetTransform();
    // Local values are compared, because the copy hangs below another parent and its place in the
    // world may differ.
    EXPECT_EQ(to.LocalPosition(), from.LocalPosition());
    EXPECT_EQ(to.LocalRotation(), from.LocalRotation());
    EXPECT_EQ(to.LocalScale(), from.LocalScale());
    ASSERT_EQ(to.ChildCount(), from.ChildCount());
    for (std::size_t i = 0; i < from.ChildCount(); ++i) {
        EXPECT_EQ(to.GetChild(i).Owner().Name(), from.GetChild(i).Owner().Name());
        ExpectSameTree(from.GetChild(i).Owner(), originalKeys, to.GetChild(i).Owner(), copyKeys, tally);
    }
}

}  // namespace zombie_copy

// A respawn copies the zombie's template field by field, the many records of its model's animations among them: a copy
// not yet woken holds, object for object and component for component, every field of its template, with the
// references inside the template pointing at the copy's own parts and the others where they pointed.
TEST_F(ZombieTemplateTest, ACopyHoldsEveryFieldOfItsTemplate)
{
    Engine::SceneObject& asleep = Engine::CreateObject("asleep");
    // Copies made below an inactive parent do not wake. Their own start-up code would otherwise
    // change fields before the comparison.
    asleep.SetActive(false);
    zombie_copy::Tally tally;
    for (const char* path : {"templates/characters/zombie_walker.json", "templates/characters/zombie_runner.json",
                             "templates/characters/zombie_brute.json"}) {
        SCOPED_TRACE(path);
        const Engine::SceneObject& original = Engine::SceneManager::LoadTemplateFile(path);
        // The second round copies a template that has been copied before, and the first copy is
        // still there beside it.
        for (int round = 0; round < 2; ++round) {
            const Engine::SceneObject& copy = Engine::Instantiate(original, asleep.GetTransform());
            ASSERT_FALSE(copy.ActiveInHierarchy());
            zombie_copy::TreeKeys originalKeys(original);
            zombie_copy::TreeKeys copyKeys(copy);
            zombie_copy::ExpectSameTree(original, originalKeys, copy, copyKeys, tally);
        }
    }
    // Guards against a test that passes by comparing nothing, and against too many values being
    // passed over: with 601 compared, at most 29 may be unwritten.
    EXPECT_GT(tally.compared, 600);
    EXPECT_LT(tally.unwritten, tally.compared / 20);
}

}  // namespace monster_activity_test

DESCRIBE(monster_activity_test::ProbedMonster, Korvane::MonsterCharacterEntity);
DESCRIBE(monster_activity_test::CountingMovement, entity_test_support::RecordingMovement);
