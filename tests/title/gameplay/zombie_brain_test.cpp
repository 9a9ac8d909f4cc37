/*
 * Drives server-side zombies and bosses frame by frame against spawned players and checks what
 * their activity components decide: whom they target, whom they call, and when they attack, stun,
 * recover or use a skill. The fixture bakes a floor, registers one zombie, one boss and one player
 * template, and publishes a shared monster record, game instance and map through static registries
 * that TearDown empties. Tests spawn from the templates, set the brain's fields, then act through
 * PlayerStrikes or SetAttackTarget and let RunFrames pass time at 30 frames a second. The spawn
 * helpers record what they make in the fixture, and both RunFrames and the targeting helpers work
 * on those records, so a test that drops an entity must keep them in step.
 */
#include "title/gameplay/boss_walker_activity_component.h"
#include "title/gameplay/general_z_activity_component.h"
#include "title/gameplay/survival_map_info.h"

#include "game/data/damage_element.h"
#include "game/data/skills/skill.h"
#include "game/data/status_effect.h"
#include "game/data/world/monster_character.h"
#include "game/data/world/player_character.h"
#include "game/entities/monster/monster_character_entity.h"
#include "game/entities/movement/agent_nav_entity_movement.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/caches/character_data_cache_manager.h"

#include "game/entities/entity_test_support.h"
#include "support/logged_errors.h"

#include "engine/assets/data_asset.h"
#include "engine/base/describe.h"
#include "engine/base/random.h"
#include "engine/navigation/crowd_agent.h"
#include "engine/navigation/navigation_scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

#include <cmath>
#include <functional>
#include <vector>

namespace zombie_brain_test {

using entity_test_support::EntityNetTest;

// Each id is stamped on a template as its hashAssetId in SetUp and handed to Spawn later, so the
// three must stay distinct and be the same in both places.
constexpr int32_t ZombieAsset = 951;
constexpr int32_t BossAsset = 952;
constexpr int32_t PlayerAsset = 953;
constexpr int PlayerLayer = 17;
constexpr int MonsterLayer = 18;

/// A zombie that counts its normal attacks (refused, so nobody is hurt) and reaches 1.5 units.
class CountingZombie : public Korvane::MonsterCharacterEntity {
public:
    // Mutable because CanAttack is const and still has to count.
    mutable int attacks = 0;

    float GetAttackDistance(bool) const override { return 1.5f; }
    // Called when an attack is being considered, so the count is of attempts and not of blows
    // landed. Since the answer is always false, one zombie in reach can add many attempts, which
    // is why tests compare the count with 0 or with another run rather than with a fixed number.
    bool CanAttack() const override
    {
        ++attacks;
        return false;
    }
};

/// A floor of 80 by 80 units; zombies walk with the crowd agent over the mesh the scene bakes from it. The map is
/// the title's, so players and zombies are enemies and zombies of one ally group are allies.
class ZombieBrainTest : public EntityNetTest {
protected:
    // The order matters: the base fixture comes first because the server it provides registers the
    // templates, and the monster record must exist before the templates store a reference to it.
    // One test also calls this by hand after TearDown, so it has to rebuild everything from
    // nothing.
    void SetUp() override
    {
        EntityNetTest::SetUp();
        auto& floor = Engine::CreateObject("floor");
        // A box 1 unit high centred at -0.5 has its top at height 0, which is why the tests spawn
        // entities at y = 0 to stand on it.
        floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<Engine::BoxCollider>().SetSize({80.0f, 1.0f, 80.0f});
        // Baked from the floor alone, as a map's mesh is when it loads, before anyone stands on it.
        Engine::NavigationScene::Of(floor.GetScene()).Bake();

        // One record serves both the zombie and the boss template. A test that changes it, for
        // example its characteristic or visualRange, changes it for all monsters of that test, and
        // the next SetUp starts again from these values.
        data = Engine::DataAsset::Create<Korvane::MonsterCharacter>("walker");
        data->characteristic = Korvane::MonsterCharacteristic::Normal;
        data->allyId = 1;
        data->visualRange = 12;
        data->stats.baseStats.hp = 100;
        data->stats.baseStats.moveSpeed = 3;
        element = Engine::DataAsset::Create<Korvane::DamageElement>("blunt");
        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        // The record is entered in both registries, the one for characters in general and the one
        // for monsters, and TearDown has to clear both.
        Korvane::GameInstance::Characters().insert_or_assign(data->DataId(), data);
        Korvane::GameInstance::MonsterCharacters().insert_or_assign(data->DataId(), data);
        map = Engine::DataAsset::Create<Dravel::SurvivalMapInfo>("town");
        Korvane::BaseGameNetworkManager::SetCurrentMapInfo(map);

        // The two templates differ in asset id, name and brain component only; body, movement and
        // record are the same, so a boss in these tests moves and reaches like a plain zombie.
        for (auto [asset, boss] : {std::pair{ZombieAsset, false}, std::pair{BossAsset, true}}) {
            Engine::SceneObject& zombie = Engine::CreateTemplate(boss ? "boss" : "zombie");
            zombie.SetLayer(MonsterLayer);
            zombie.AddComponent<Engine::NetworkIdentity>().hashAssetId = asset;
            zombie.AddComponent<Engine::CapsuleCollider>();
            zombie.AddComponent<Engine::CrowdAgent>();
            zombie.AddComponent<Korvane::AgentNavEntityMovement>();
            zombie.AddComponent<CountingZombie>().characterDatabase = data;
            if (boss)
                zombie.AddComponent<Dravel::BossWalkerActivityComponent>();
            else
                zombie.AddComponent<Dravel::GeneralZActivityComponent>();
            server->RegisterSpawnable(zombie);
        }
        Engine::SceneObject& playerTemplate = Engine::CreateTemplate("player");
        playerTemplate.SetLayer(PlayerLayer);
        playerTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = PlayerAsset;
        playerTemplate.AddComponent<Engine::CapsuleCollider>();
        playerTemplate.AddComponent<Korvane::PlayerCharacterEntity>();
        server->RegisterSpawnable(playerTemplate);
    }

    // Undoes the static state before the base fixture goes, since registries, singleton and
    // current map outlive a test object and would otherwise carry this test's assets into the
    // next. Skills and status effects are not among them: the tests that fill those registries
    // clear them at their own end.
    void TearDown() override
    {
        Korvane::BaseGameNetworkManager::SetCurrentMapInfo({});
        Korvane::GameInstance::Characters().clear();
        Korvane::GameInstance::MonsterCharacters().clear();
        Korvane::GameInstance::SetSingleton({});
        EntityNetTest::TearDown();
    }

    // Adding the zombie to the list is what makes RunFrames update it. The hit points are set by
    // hand to the record's 100, so the zombie is alive before its first update.
    Engine::Ref<CountingZombie> SpawnZombie(Engine::Vec3 at, int32_t asset = ZombieAsset)
    {
        Engine::Ref<CountingZombie> zombie = Spawn<CountingZombie>(asset, at);
        EXPECT_TRUE(zombie);
        zombie->SetCurrentHp(100);
        zombies.push_back(zombie);
        return zombie;
    }

    // Overwrites the fixture's player, so Targets, DistanceToPlayer and PlayerStrikes mean the
    // player spawned last. A test with two players must keep its own reference to the earlier one.
    Engine::Ref<Korvane::PlayerCharacterEntity> SpawnPlayer(Engine::Vec3 at)
    {
        player = Spawn<Korvane::PlayerCharacterEntity>(PlayerAsset, at);
        EXPECT_TRUE(player);
        player->SetCurrentHp(100);
        return player;
    }

    static Engine::Ref<Dravel::GeneralZActivityComponent> Brain(const Engine::Ref<CountingZombie>& zombie)
    {
        return zombie->GetComponent<Dravel::GeneralZActivityComponent>();
    }

    /// The player's blow: with no gameplay rule it misses, but the zombie learns who struck it.
    void PlayerStrikes(const Engine::Ref<CountingZombie>& zombie)
    {
        Korvane::DamageMap damage;
        damage.insert_or_assign(element, Korvane::MinMaxFloat{1, 1});
        // The strike passes the player's position and info as the source, which is how the zombie
        // can tell its attacker; player must therefore be set before PlayerStrikes is called.
        zombie->ApplyDamage(Korvane::HitBoxPosition::None, player->GetTransform().Position(), player->GetInfo(), damage,
                            Korvane::CharacterItem::Empty, {}, 0, 1);
    }

    /// Frames of the server's loop: entity updates, the scene's navigation after them, then the state sending.
    void RunFrames(int frames, const std::function<bool()>& until = {})
    {
        // A frame is 1/30 s, so tests write seconds as multiples of 30: 30 * 4 frames are 4 s.
        for (int i = 0; i < frames; ++i) {
            StepFrame(1.0 / 30);
            for (std::size_t k = 0; k < zombies.size(); ++k) {
                const Engine::Ref<CountingZombie>& zombie = zombies[k];
                // The bounds are written as k + 4 < size because the indices are unsigned: with
                // three zombies, size - 4 would wrap to a huge number and the test would pass for
                // elements that do not exist.
                if (fetchAhead) {
                    // As the server's walk does: the behaviour's record four zombies ahead, its fields two ahead.
                    if (k + 4 < zombies.size() && zombies[k + 4])
                        zombies[k + 4]->PrefetchBehaviour(0);
                    if (k + 2 < zombies.size() && zombies[k + 2])
                        zombies[k + 2]->PrefetchBehaviour(1);
                }
                // An entry can be empty once its zombie is gone. It is skipped and not erased, so
                // the others keep their indices, which the recorded fight relies on.
                if (!zombie)
                    continue;
                zombie->DoUpdate();
                zombie->DoLateUpdate();
                zombie->SendServerState(server->TickTimestamp());
            }
            // Asked after a whole frame, when all zombies have been updated, so at least one frame
            // runs even if the condition already held. Without a condition the loop runs its full
            // count.
            if (until && until())
                return;
        }
    }

    bool Targets(const Engine::Ref<CountingZombie>& zombie) const
    {
        return zombie->GetTargetEntity() == player.As<Korvane::BaseGameEntity>();
    }

    // A straight line in three dimensions, so a difference in height counts as well.
    float DistanceToPlayer(const Engine::Ref<CountingZombie>& zombie) const
    {
        return glm::distance(zombie->GetTransform().Position(), player->GetTransform().Position());
    }

    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<Korvane::MonsterCharacter> data;
    Engine::Ref<Korvane::DamageElement> element;
    Engine::Ref<Dravel::SurvivalMapInfo> map;
    Engine::Ref<Korvane::PlayerCharacterEntity> player;
    std::vector<Engine::Ref<CountingZombie>> zombies;
    // Switches on the fetches in RunFrames; only the comparison of the two fights sets it.
    bool fetchAhead = false;
};

TEST_F(ZombieBrainTest, AStruckZombieCallsItsIdleNeighboursWhoJoinTheChase)
{
    SpawnPlayer({0, 0, 14});
    Engine::Ref<CountingZombie> struck = SpawnZombie({0, 0, -6});
    // Seen from the struck zombie these stand 5, 8 and 10 units away, inside the call's 15. The
    // player is at least 20 units from all of them, beyond the visual range of 12, so a target can
    // come only from the strike or the call.
    const std::vector<Engine::Ref<CountingZombie>> near{SpawnZombie({5, 0, -6}), SpawnZombie({-8, 0, -6}),
                                                        SpawnZombie({0, 0, -16})};
    Engine::Ref<CountingZombie> far = SpawnZombie({0, 0, -22});  // 16 from the struck one
    Join();
    RunFrames(2);

    PlayerStrikes(struck);
    EXPECT_TRUE(Targets(struck));
    // The chase time is 1.2 s per unit of distance plus 10 s: from z = -6 to z = 14 is 20 units,
    // giving 24 + 10 = 34. The neighbour at z = -16 is 30 units away and gets 46.
    EXPECT_NEAR(Brain(struck)->CurrentMaxFollowTargetDuration(), 34, 0.1f) << "34 s from 20 units";
    for (const Engine::Ref<CountingZombie>& zombie : near) {
        EXPECT_TRUE(Targets(zombie));
        EXPECT_NEAR(Brain(zombie)->CurrentMaxFollowTargetDuration(), DistanceToPlayer(zombie) * 1.2f + 10, 1e-3f)
            << "each chases for its own distance";
    }
    EXPECT_FALSE(far->GetTargetEntity()) << "the call reaches 15 units and spreads no further by default";

    const float before = DistanceToPlayer(near[2]);
    // At speed 3 a zombie can cover up to 12 units in these 4 s; asking for more than 3 leaves
    // room for turning, speeding up and walking around others.
    RunFrames(30 * 4);
    EXPECT_LT(DistanceToPlayer(near[2]), before - 3) << "the called neighbour walks after the player";
    EXPECT_TRUE(Targets(near[2]));
    EXPECT_FALSE(far->GetTargetEntity());
}

TEST_F(ZombieBrainTest, AZombieWithATargetKeepsItButStillSendsItsNeighbours)
{
    SpawnPlayer({0, 0, 14});
    Engine::Ref<Korvane::PlayerCharacterEntity> first = player;
    Engine::Ref<CountingZombie> struck = SpawnZombie({0, 0, -6});
    Engine::Ref<CountingZombie> neighbour = SpawnZombie({4, 0, -6});
    struck->SetAttackTarget(first.As<Korvane::DamageableEntity>());
    // From here on the fixture's player is the second one, so the strike comes from a player who
    // is not the zombie's present target.
    SpawnPlayer({10, 0, 0});
    PlayerStrikes(struck);
    EXPECT_EQ(struck->GetTargetEntity(), first.As<Korvane::BaseGameEntity>());
    EXPECT_TRUE(Targets(neighbour)) << "the idle ally goes after the second player";
}

TEST_F(ZombieBrainTest, TheCallRunsDownAChainOfZombiesThatPassItOn)
{
    SpawnPlayer({0, 0, 20});
    std::vector<Engine::Ref<CountingZombie>> chain;
    // The zombies stand at x = 0, 7, 14, 21 and 28. A call of 15 units from the first reaches only
    // 7 and 14, so the last two can have a target only if the call is passed on.
    for (int i = 0; i < 5; ++i)
        chain.push_back(SpawnZombie({7.0f * static_cast<float>(i), 0, 0}));
    // Set on all of them, because each link must pass the call on for it to reach the end. With
    // the default value, as in the first test, the call stops at those who hear the struck zombie.
    for (const Engine::Ref<CountingZombie>& zombie : chain)
        Brain(zombie)->notFollowWhenAllyGotAttacked = true;
    PlayerStrikes(chain[0]);
    for (const Engine::Ref<CountingZombie>& zombie : chain)
        EXPECT_TRUE(Targets(zombie)) << "28 units down the chain too";
}

TEST_F(ZombieBrainTest, AKilledZombieSendsItsAlliesOnlyAfterANearKiller)
{
    // The two ranges lie on either side of the 70 units up to which a killer is pursued. The ally
    // stands 5 units further back, at 85 and 74 units, far outside its own sight, so its target
    // can come only from the victim's call.
    for (float range : {80.0f, 69.0f}) {
        SpawnPlayer({0, 0, range});
        Engine::Ref<CountingZombie> victim = SpawnZombie({0, 0, 0});
        Engine::Ref<CountingZombie> ally = SpawnZombie({0, 0, -5});
        // The hit points go to 0 before the handler is called directly, so the brain sees the
        // damage as the blow that killed it.
        victim->SetCurrentHp(0);
        Brain(victim)->Entity_onReceivedDamage(Korvane::HitBoxPosition::None, player->GetTransform().Position(),
                                               Engine::Ref<Korvane::IGameEntity>(*player), {}, 10,
                                               Korvane::CharacterItem::Empty, {}, 0, Korvane::CharacterBuff::Empty,
                                               false);
        EXPECT_EQ(Targets(ally), range < 70) << range;
        EXPECT_FALSE(victim->GetTargetEntity());
        for (auto* object : {&victim->Owner(), &ally->Owner(), &player->Owner()})
            Engine::Destroy(*object);
        // The list is emptied before the frame runs, so RunFrames does not update zombies marked
        // for destruction. The frame then completes the removal, and the second round starts
        // without an ally left over from the first.
        zombies.clear();
        RunFrames(1);
    }
}

TEST_F(ZombieBrainTest, TheCachedTargetHoldsWhileItLives)
{
    Engine::Ref<CountingZombie> zombie = SpawnZombie({0, 0, 0});
    Engine::Ref<Korvane::PlayerCharacterEntity> first = SpawnPlayer({0, 0, 3});
    Engine::Ref<Korvane::PlayerCharacterEntity> second = SpawnPlayer({0, 0, 5});
    auto brain = Brain(zombie);
    // The first read of CurrentTarget after this fills the brain's cache; later reads return the
    // cached entity while it exists, even though the zombie's own target has moved on.
    zombie->SetAttackTarget(first.As<Korvane::DamageableEntity>());
    EXPECT_EQ(brain->CurrentTarget(), first.As<Korvane::BaseGameEntity>());
    zombie->SetAttackTarget(second.As<Korvane::DamageableEntity>());
    EXPECT_EQ(brain->CurrentTarget(), first.As<Korvane::BaseGameEntity>()) << "not refreshed while it exists";
    Engine::Destroy(first->Owner());
    RunFrames(1);
    EXPECT_EQ(brain->CurrentTarget(), second.As<Korvane::BaseGameEntity>()) << "once it is gone the entity's target";
}

TEST_F(ZombieBrainTest, ATargetOnACrateIsFacedButOnlyAttackedWhenTheHeightsAreClose)
{
    Engine::Ref<CountingZombie> zombie = SpawnZombie({0, 0, 0});
    // At 1 unit to the side and 1 unit up the player is about 1.41 units away, still within the
    // attack distance of 1.5, so the refusal at the greater height comes from the height and not
    // from the reach. The limit assumed below is 0.75.
    for (float height : {1.0f, 0.5f}) {
        SpawnPlayer({1, height, 0});  // east of the zombie, which faces north
        Join();
        // The same zombie serves both rounds, so attempts from one round must not count in the
        // next.
        zombie->attacks = 0;
        zombie->SetAttackTarget(player.As<Korvane::DamageableEntity>());
        Brain(zombie)->HuntDownTarget(player.As<Korvane::BaseCharacterEntity>());
        RunFrames(30);
        const Engine::Vec3 facing = zombie->GetLookRotation() * Engine::Vec3(0, 0, 1);
        // The facing is the look rotation applied to north, the positive z axis. An x above 0.95
        // means within about 18 degrees of due east.
        EXPECT_GT(facing.x, 0.95f) << height << ": it turned to the target";
        EXPECT_EQ(zombie->attacks > 0, height <= 0.75f) << height;
        Engine::Destroy(player->Owner());
        RunFrames(1);
    }
}

TEST_F(ZombieBrainTest, StunsLastTheirDurationAndAReStunWaitsForTheCooldown)
{
    SpawnPlayer({0, 0, 10});
    Engine::Ref<CountingZombie> zombie = SpawnZombie({0, 0, 0});
    auto brain = Brain(zombie);
    // Timeline: the stun at 0 s lasts 0.5 s, 30 frames later it is 1 s and the cooldown of 2 s
    // still blocks a new stun, and another 45 frames make it 2.5 s, when a strike stuns again.
    brain->miniStunDuration = 0.5f;
    brain->reStunCooldown = 2;
    Join();
    PlayerStrikes(zombie);
    EXPECT_FLOAT_EQ(brain->PauseCountdown(), 0.5f);
    RunFrames(30);
    EXPECT_FLOAT_EQ(brain->PauseCountdown(), 0) << "stood for the stun and resumed";
    PlayerStrikes(zombie);
    EXPECT_FLOAT_EQ(brain->PauseCountdown(), 0) << "1 s after the first stun the cooldown runs";
    RunFrames(45);
    PlayerStrikes(zombie);
    EXPECT_FLOAT_EQ(brain->PauseCountdown(), 0.5f) << "2.5 s after the first it stuns again";
}

TEST_F(ZombieBrainTest, AZombieSeesAPlayerInRangeButNotOneOnARoofAbove)
{
    data->characteristic = Korvane::MonsterCharacteristic::Aggressive;
    Engine::Ref<CountingZombie> zombie = SpawnZombie({0, 0, 0});
    SpawnPlayer({0, 3, 6});
    auto brain = Brain(zombie);
    // The player is about 6.7 units away in a straight line, well inside the visual range of 12,
    // so the height alone rules it out. The rule is one-sided: the same 3 units downwards are
    // accepted.
    EXPECT_TRUE(brain->GetNearbyEnemy().empty()) << "3 units above";
    player->GetTransform().SetPosition({0, -3, 6});
    EXPECT_EQ(brain->GetNearbyEnemy().size(), 1u) << "3 units below";

    player->GetTransform().SetPosition({0, 0, 8});
    Join();
    RunFrames(30 * 4, [&] { return Targets(zombie); });
    EXPECT_TRUE(Targets(zombie)) << "an aggressive zombie notices the player";
    EXPECT_TRUE(brain->GetIsEnemyExist());
    // From 8 units to a reach of 1.5 is 6.5 units, a little over 2 s at speed 3, so 8 s are ample.
    RunFrames(30 * 8, [&] { return zombie->attacks > 0; });
    EXPECT_GT(zombie->attacks, 0) << "it walks up and attacks";
    EXPECT_LT(DistanceToPlayer(zombie), 3.0f);
}

TEST_F(ZombieBrainTest, TheTestForAnyNearbyEnemyAnswersAsTheFullSearch)
{
    Engine::Ref<CountingZombie> zombie = SpawnZombie({0, 0, 0});
    SpawnZombie({1, 0, 1});  // an ally beside it is no enemy
    SpawnPlayer({0, 0, 6});
    auto brain = Brain(zombie);
    struct Case {
        Engine::Vec3 at;
        int32_t hp;
        bool expected;
    };
    // The cases sit around the limits: 1.9 units up is accepted and 3 is not, 11.5 units away is
    // inside the range of 12 and 14 is outside, and a player with 0 hit points is no enemy at any
    // distance. The last case looks behind the zombie, about 7.1 units away.
    const Case cases[] = {
        {{0, 0, 6}, 100, true},     {{0, 3, 6}, 100, false},  {{0, 1.9f, 6}, 100, true}, {{0, -3, 6}, 100, true},
        {{0, 0, 11.5f}, 100, true}, {{0, 0, 14}, 100, false}, {{0, 0, 6}, 0, false},     {{-5, 0, -5}, 100, true},
    };
    for (const Case& c : cases) {
        player->GetTransform().SetPosition(c.at);
        player->SetCurrentHp(c.hp);
        // The transform was set directly, so the colliders are brought to the new place before the
        // two searches, which then answer for the same scene.
        Engine::Physics::SyncTransforms();
        EXPECT_EQ(!brain->GetNearbyEnemy().empty(), c.expected)
            << c.at.x << ", " << c.at.y << ", " << c.at.z << " at " << c.hp << " hp";
        EXPECT_EQ(brain->HasNearbyEnemy(), c.expected)
            << c.at.x << ", " << c.at.y << ", " << c.at.z << " at " << c.hp << " hp";
    }
}

// A fight of a dozen zombies and a player who walks a circle through them, strikes one, loses the brain of another
// and kills a third, run twice from the same random state: once as the plain walk, once with the fetches the server's
// walk makes ahead of each update. Every frame's targets, places, attacks and hit points, and the random draws, match.
TEST_F(ZombieBrainTest, AFightWithTheBehavioursFetchedAheadGoesAsWithout)
{
    // Returns the trace and the sum of the attack attempts. The generator is seeded before
    // anything is spawned, so that draws made while spawning also repeat in the second run.
    const auto fight = [this](bool ahead) {
        fetchAhead = ahead;
        Engine::Random::InitState(20261231);
        data->characteristic = Korvane::MonsterCharacteristic::Aggressive;
        data->visualRange = 9;
        // Twelve zombies from x = -15 to 14.7 in steps of 2.7, placed by turns in rows at z = -7,
        // 0 and 7.
        for (int i = 0; i < 12; ++i)
            SpawnZombie({-15.0f + 2.7f * static_cast<float>(i), 0, (i % 3 - 1) * 7.0f});
        SpawnPlayer({0, 0, 12});
        Join();
        std::vector<double> trace;
        for (int frame = 0; frame < 30 * 12; ++frame) {
            // Half a radian a second on a radius of 11 is 5.5 units a second, faster than the
            // zombies' 3. After 360 frames the angle is just under 6, nearly a full circle.
            const float angle = static_cast<float>(frame) / 60.0f;
            player->GetTransform().SetPosition({11.0f * std::sin(angle), 0, 11.0f * std::cos(angle)});
            if (frame == 90)
                PlayerStrikes(zombies[4]);
            // The component goes at once, while its zombie stays in the list and is updated and
            // fetched in the very next frame without a brain.
            if (frame == 150)
                Engine::DestroyImmediate(*Brain(zombies[6]));
            if (frame == 200)
                zombies[9]->SetCurrentHp(0);
            RunFrames(1);
            for (const Engine::Ref<CountingZombie>& zombie : zombies) {
                if (!zombie) {
                    // A lost zombie still fills its six places, since the comparison finds frame
                    // and zombie from the position in the trace.
                    trace.insert(trace.end(), 6, -1.0);
                    continue;
                }
                const Engine::Vec3 at = zombie->GetTransform().Position();
                const Engine::Ref<Korvane::BaseGameEntity> target = zombie->GetTargetEntity();
                // The last of the six values codes the target: 1 for the player, 2 for some other
                // entity, 0 for none.
                trace.insert(trace.end(), {at.x, at.y, at.z, static_cast<double>(zombie->attacks),
                                           static_cast<double>(zombie->CurrentHp()),
                                           target == player.As<Korvane::BaseGameEntity>() ? 1.0
                                           : target                                       ? 2.0
                                                                                          : 0.0});
            }
        }
        // One more draw shows whether both runs used up the generator equally: an extra or missing
        // draw somewhere in the fight would leave it in another state, even if no zombie had
        // visibly moved differently.
        trace.push_back(Engine::Random::Value());
        int attacks = 0;
        for (const Engine::Ref<CountingZombie>& zombie : zombies)
            attacks += zombie ? zombie->attacks : 0;
        zombies.clear();
        player = {};
        return std::pair{trace, attacks};
    };
    const auto [plain, plainAttacks] = fight(false);
    // The second fight needs a fresh scene and fresh registries, so the fixture is taken down and
    // built again within the test; the test framework's own TearDown later closes the second one.
    TearDown();
    SetUp();
    const auto [fetched, fetchedAttacks] = fight(true);
    // Two fights in which nobody got near the player would also match, so the comparison means
    // something only if attacks took place.
    EXPECT_GT(plainAttacks, 0) << "the zombies reach the player";
    EXPECT_EQ(fetchedAttacks, plainAttacks);
    ASSERT_EQ(plain.size(), fetched.size());
    // Values are compared exactly, without tolerance. Each frame holds 12 * 6 = 72 of them: index
    // 1000 is frame 13, zombie 10, value 4, its hit points. The final random draw, at index 25920,
    // is reported as frame 360.
    for (std::size_t i = 0; i < plain.size(); ++i)
        ASSERT_EQ(plain[i], fetched[i]) << "frame " << i / (12 * 6) << ", zombie " << i % (12 * 6) / 6 << ", value "
                                        << i % 6;
}

TEST_F(ZombieBrainTest, ReachIsMeasuredFromWhereTheBlowLands)
{
    Engine::Ref<CountingZombie> zombie = SpawnZombie({0, 0, 0});
    SpawnPlayer({0, 0, 3});
    RunFrames(1);
    auto brain = Brain(zombie);
    const auto target = player.As<Korvane::DamageableEntity>();
    const Engine::Vec3 at = player->GetTransform().Position();
    // The player stands at z = 3, so the centres of the three blows are 2.5, 7 and 6 units from
    // it, against radii of 2.6, 7.5 and 2.9. Only the last falls short, although the zombie at the
    // origin is much nearer.
    EXPECT_TRUE(brain->OverlappedEntity(target, {0, 0, 0.5f}, at, 2.6f)) << "the sphere touches the player's body";
    EXPECT_TRUE(brain->OverlappedEntity(target, {0, 0, -4}, at, 7.5f)) << "the centres are near enough";
    EXPECT_FALSE(brain->OverlappedEntity(target, {0, 0, -3}, at, 2.9f))
        << "behind the zombie the blow does not reach, though the zombie itself stands within 2.9 units";
}

// The brain reads its weapon from the cache the zombie keeps, which must be the one the cache manager holds for the
// zombie's record, and must take up a mark made through the manager before it answers.
TEST_F(ZombieBrainTest, TheBrainReadsItsWeaponFromTheCacheTheManagerKeepsForTheZombie)
{
    Engine::Ref<CountingZombie> zombie = SpawnZombie({0, 0, 0});
    RunFrames(1);
    ASSERT_TRUE(zombie->CachedData);
    EXPECT_EQ(zombie->CachedData, Korvane::CharacterDataCacheManager::GetCaches(*zombie));

    Korvane::CharacterDataCacheManager::MarkToMakeCaches(*zombie);
    ASSERT_TRUE(zombie->CachedData->IsRecaching());
    // The returned transform is not needed; the call is made because reading the weapon takes up
    // the pending mark.
    Brain(zombie)->GetDamageTransform();
    EXPECT_FALSE(zombie->CachedData->IsRecaching()) << "the mark is taken up by the brain's read";

    // Changing the level and rebuilding must leave the zombie and the manager with the same cache
    // object, not two that drift apart.
    zombie->SetLevel(3);
    zombie->ForceMakeCaches();
    RunFrames(1);
    EXPECT_EQ(zombie->CachedData, Korvane::CharacterDataCacheManager::GetCaches(*zombie));
}

TEST_F(ZombieBrainTest, AZombiesBlowInflictsItsStatusEffectsWhileThePlayerLives)
{
    auto infected = Engine::DataAsset::Create<Korvane::StatusEffect>("infected");
    infected->buff.applyChance.baseAmount = 1;
    auto never = Engine::DataAsset::Create<Korvane::StatusEffect>("never");  // apply chance 0
    auto noRegen = Engine::DataAsset::Create<Korvane::StatusEffect>("no_regen");
    for (const auto& effect : {infected, never, noRegen})
        Korvane::GameInstance::StatusEffects().insert_or_assign(effect->DataId(), effect);
    instance->noRegenStatusEffect = noRegen;
    auto survivor = Engine::DataAsset::Create<Korvane::PlayerCharacter>("survivor");
    survivor->stats.baseStats.hp = 100;
    Korvane::GameInstance::AddCharacters(std::vector<Engine::Ref<Korvane::BaseCharacter>>{survivor});
    SpawnPlayer({0, 0, 1});
    player->SetDataId(survivor->DataId());
    player->SetLevel(1);
    Korvane::CharacterDataCacheManager::MarkToMakeCaches(*player);
    player->DoUpdate();  // makes the caches, so that the maximum HP is known
    player->SetCurrentHp(100);
    Engine::Ref<CountingZombie> zombie = SpawnZombie({0, 0, 0});
    // Each entry pairs an effect with the level it is applied at. The one that never applies comes
    // first, which also shows that a failed chance does not stop the entries after it.
    Brain(zombie)->statusEffectsToInflict = {{never, 1}, {infected, 2}};

    // Returns 0 when the player does not carry the effect, so 0 stands for absent in the checks
    // below.
    const auto levelOf = [&](const Engine::Ref<Korvane::StatusEffect>& effect) {
        for (int i = 0; i < player->Buffs().Count(); ++i)
            if (player->Buffs().Get(i).dataId == effect->DataId())
                return player->Buffs().Get(i).level;
        return 0;
    };
    // A blow without damage: the effects are drawn before any damage is applied.
    const auto zombieStrikes = [&] {
        player->ApplyDamage(Korvane::HitBoxPosition::None, zombie->GetTransform().Position(), zombie->GetInfo(), {},
                            Korvane::CharacterItem::Empty, {}, 0, 1);
    };
    zombieStrikes();
    EXPECT_EQ(levelOf(infected), 2) << "a sure chance applies at the entry's level";
    EXPECT_EQ(levelOf(never), 0) << "a chance of 0 never applies";

    // The earlier infection has to go first, or it would still be found after the blow on the dead
    // player.
    while (player->Buffs().Count() > 0)
        player->Buffs().RemoveAt(0);
    player->SetCurrentHp(0);
    zombieStrikes();
    EXPECT_EQ(levelOf(infected), 0) << "a dead player is not infected";
    Korvane::GameInstance::StatusEffects().clear();
}

TEST_F(ZombieBrainTest, AtHomeAWoundedZombieRecoversAfterTheDelay)
{
    Engine::Ref<CountingZombie> zombie = SpawnZombie({0, 0, 0});
    auto brain = Brain(zombie);
    // The delay of 2 s is bracketed by the two waits: 5 + 30 frames are under 1.2 s, so the wound
    // must still be there, and 45 more bring the time since the wound to 2.5 s.
    brain->delayRecoveringTime = 2;
    // Each wander step is an arrival at home again, which restarts a delay that has nearly run out.
    brain->randomWanderDelayMin = brain->randomWanderDelayMax = 30;
    Join();
    RunFrames(5);
    // It starts away from home in its own eyes, reaches its spawn point at once and begins the delay.
    ASSERT_TRUE(brain->ReachedSpawnPoint());
    ASSERT_TRUE(brain->IsInWanderState());
    zombie->SetCurrentHp(40);
    RunFrames(30);
    EXPECT_EQ(zombie->CurrentHp(), 40);
    RunFrames(45);
    EXPECT_EQ(zombie->CurrentHp(), zombie->MaxHp());
}

TEST_F(ZombieBrainTest, TheBossOpensWithItsSpecialSkillsAndKeepsThemOutOfItsRandomChoice)
{
    auto roar = Engine::DataAsset::Create<Korvane::Skill>("roar");
    roar->summon.maxStack.baseAmount = 3;
    roar->coolDownDuration.baseAmount = 10;
    Korvane::GameInstance::Skills().insert_or_assign(roar->DataId(), roar);
    // The skill is also entered in the record's ordinary list, so it would be open to the random
    // choice if the brain did not keep its special skills out.
    data->skills.push_back({roar, 1, 1.0f, 1.0f});
    SpawnPlayer({0, 0, 1});
    Engine::Ref<CountingZombie> boss = SpawnZombie({0, 0, 0}, BossAsset);
    auto brain = boss->GetComponent<Dravel::BossWalkerActivityComponent>();
    ASSERT_TRUE(brain);
    brain->firstEncounterSkill = {roar};
    brain->outOfReachActiveSkill = {roar};
    brain->EntityAwake();  // the lists were set after the template woke
    Join();
    RunFrames(5);  // at home: now a target is not cleared by the arrival
    boss->SetAttackTarget(player.As<Korvane::DamageableEntity>());
    brain->SetIsInWanderState(false);

    RunFrames(30 * 3, [&] { return brain->IsFirstSkillUsed(); });
    EXPECT_TRUE(brain->IsFirstSkillUsed()) << "the first action in reach is the opening move";
    EXPECT_EQ(boss->attacks, 0) << "the opening replaced the normal attack";
    // The full cooldown is 10 s, so more than 9 left means that it started within the last second.
    EXPECT_GT(brain->SkillCooldown(roar), 9.0f) << "the entity took the skill, which starts its own cooldown";
    EXPECT_TRUE(boss->IsUsingSkill());
    RunFrames(30 * 3, [&] { return boss->attacks > 0; });
    EXPECT_GT(boss->attacks, 0) << "the special skill never becomes the queued random skill";

    brain->SetIsInWanderState(true);
    EXPECT_FALSE(brain->IsFirstSkillUsed()) << "the next engagement opens again";
    Korvane::GameInstance::Skills().clear();
}

TEST_F(ZombieBrainTest, AnEmptySpecialListIsLoggedAndTheOpeningStillCounts)
{
    // Announced before the boss acts, because the error is logged during the frames below. Nothing
    // fills firstEncounterSkill here, so the opening move finds an empty list.
    Engine::Testing::ExpectLoggedError("Don't have skill");
    SpawnPlayer({0, 0, 1});
    Engine::Ref<CountingZombie> boss = SpawnZombie({0, 0, 0}, BossAsset);
    auto brain = boss->GetComponent<Dravel::BossWalkerActivityComponent>();
    Join();
    RunFrames(5);
    boss->SetAttackTarget(player.As<Korvane::DamageableEntity>());
    RunFrames(30 * 3, [&] { return brain->IsFirstSkillUsed(); });
    EXPECT_TRUE(brain->IsFirstSkillUsed());
}

TEST_F(ZombieBrainTest, TheBossClosesTheGapOnlyAtAMiddleDistance)
{
    auto leap = Engine::DataAsset::Create<Korvane::Skill>("leap");
    leap->summon.maxStack.baseAmount = 3;
    leap->coolDownDuration.baseAmount = 1;
    auto shove = Engine::DataAsset::Create<Korvane::Skill>("shove");  // no summon settings: never used
    for (const auto& skill : {leap, shove})
        Korvane::GameInstance::Skills().insert_or_assign(skill->DataId(), skill);
    // Wide enough for all three distances, so that the skill's own limits decide and not the
    // boss's sight.
    data->visualRange = 30;
    for (float distance : {10.0f, 4.0f, 16.0f}) {
        SpawnPlayer({0, 0, distance});
        Engine::Ref<CountingZombie> boss = SpawnZombie({0, 0, 0}, BossAsset);
        auto brain = boss->GetComponent<Dravel::BossWalkerActivityComponent>();
        // The unusable skill stands first, so the leap can fire only if the brain passes over it.
        brain->outOfReachActiveSkill = {shove, leap};
        brain->EntityAwake();
        // Engaged by a hit from the target; the first frames decide at this distance.
        Join();
        PlayerStrikes(boss);
        ASSERT_TRUE(brain->GetIsEnemyExist());
        EXPECT_EQ(brain->IsInReachDistance(), distance < 5) << distance;
        EXPECT_EQ(brain->IsOutOfUseSkillRange(), distance > 15) << distance;
        bool used = false;
        // Five frames are 1/6 s, in which a boss at speed 3 covers at most 0.5 units: from 16 it
        // is still beyond 15 and from 10 still in the middle band. The leap's cooldown of 1 s
        // outlasts the wait, so a use cannot be missed.
        RunFrames(5, [&] { return used = brain->SkillCooldown(leap) > 0; });
        EXPECT_EQ(used, distance == 10.0f) << distance << ": the gap-closing skill fires only between 5 and 15 units";
        EXPECT_EQ(brain->SkillCooldown(shove), 0.0f) << "a skill that summons nothing is never used";
        if (distance == 16.0f) {
            // The call skips the decision made in the update and takes the list as given, so it
            // works at 16 units, where the boss did not leap by itself.
            brain->UsingSpecificSkill(brain->outOfReachActiveSkill, {});
            EXPECT_GT(brain->SkillCooldown(leap), 0.0f) << "called directly, the distance is not its test";
            EXPECT_TRUE(boss->IsUsingSkill());
        }
        for (auto* object : {&boss->Owner(), &player->Owner()})
            Engine::Destroy(*object);
        zombies.clear();
        RunFrames(1);
    }
    Korvane::GameInstance::Skills().clear();
}

}  // namespace zombie_brain_test

// Describes the test's own entity class together with its base; it stands outside the namespace,
// so both names are written in full.
DESCRIBE(zombie_brain_test::CountingZombie, Korvane::MonsterCharacterEntity);
