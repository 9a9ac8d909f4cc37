/*
 * Drives missiles, projectiles, grenades and areas against a dummy target and checks their damage,
 * their timing and their return to the pool. Most tests place a target, make a template, take a
 * copy from PoolSystem, call Setup with the fixture's fixed 10 damage and step frames, then read
 * the HP lost. Template fields have to be set before the copy is taken. The dummy has two hit
 * boxes, so a loss of 10 rather than 20 also shows that an entity is struck once however many of
 * its boxes are met. The singleton and the pool are global and are cleared after each test.
 */
#include "entity_test_support.h"

#include "game/core/pool_system.h"
#include "game/entities/combat/area_buff_entity.h"
#include "game/entities/combat/area_damage_entity.h"
#include "game/entities/combat/damageable_entity.h"
#include "game/entities/combat/damageable_hit_box.h"
#include "game/entities/combat/hit_validate_data.h"
#include "game/entities/combat/missile_damage_entity.h"
#include "game/entities/combat/missile_damage_info.h"
#include "game/entities/combat/projectile_damage_entity.h"
#include "game/entities/combat/throwable_damage_entity.h"
#include "game/entities/combat/throwable_damage_info.h"
#include "game/instance/game_instance.h"

#include "engine/base/describe.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include <cmath>

namespace damage_entity_test {

/// Loses HP by the sum of the minimums it is given.
class Dummy : public Korvane::DamageableEntity {
public:
    int32_t MaxHp() const override { return 1000; }
    // Replaces the damage calculation, so no gameplay rule is needed and a hit's cost is known
    // beforehand. The type and the total are outputs for the caller, and the HP is lowered here as
    // well.
    void ApplyReceiveDamage(Korvane::HitBoxPosition, Engine::Vec3, const Korvane::EntityInfo&,
                            Korvane::DamageMap& damageAmounts, const Korvane::CharacterItem&,
                            Engine::Ref<Korvane::BaseSkill>, int32_t, int32_t,
                            Korvane::CombatAmountType& combatAmountType, int32_t& totalDamage) override
    {
        float total = 0;
        for (const auto& [element, amount] : damageAmounts)
            total += amount.min;
        totalDamage = static_cast<int32_t>(total);
        combatAmountType = Korvane::CombatAmountType::NormalDamage;
        SetCurrentHp(CurrentHp() - totalDamage);
    }
};

// Shared by the template's NetworkIdentity and the Spawn call in Place.
constexpr int32_t DummyAsset = 841;

class DamageEntityTest : public entity_test_support::EntityNetTest {
protected:
    void SetUp() override
    {
        EntityNetTest::SetUp();
        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        element = Engine::DataAsset::Create<Korvane::DamageElement>("blast");
        // Equal ends make one hit cost exactly 10, so Lost() divided by 10 is the number of hits.
        damages.insert_or_assign(element, Korvane::MinMaxFloat{10, 10});

        Engine::SceneObject& dummy = Engine::CreateTemplate("dummy");
        dummy.AddComponent<Engine::NetworkIdentity>().hashAssetId = DummyAsset;
        dummy.AddComponent<Dummy>();
        dummy.SetLayer(instance->monsterLayer.LayerIndex());
        // The two unit cubes stack from y 0 to 1 and from 1 to 2. A shot at the default height of
        // 1 runs along the border between them, and an explosion or an area can reach both, which
        // puts the once-per-entity rule to the test.
        for (float height : {0.5f, 1.5f}) {
            Engine::SceneObject& box = Engine::CreateObject("Box", dummy.GetTransform());
            box.SetLayer(instance->monsterLayer.LayerIndex());
            box.GetTransform().SetLocalPosition({0, height, 0});
            box.AddComponent<Engine::BoxCollider>().SetSize({1, 1, 1});
            box.AddComponent<Korvane::DamageableHitBox>();
        }
        server->RegisterSpawnable(dummy);
    }

    void TearDown() override
    {
        // The target is released and the pool emptied while the GameInstance is still set. Without
        // the clear, pooled copies would outlive their test, and template names such as "bolt" are
        // used by more than one.
        target = {};
        Korvane::PoolSystem::Clear();
        Korvane::GameInstance::SetSingleton({});
        EntityNetTest::TearDown();
    }

    // Leaves target at full HP with both boxes listed, after one long frame that lets its start-up
    // time pass. Each call replaces the target, so Lost() counts from the newest one.
    void Place(Engine::Vec3 position)
    {
        target = Spawn<Dummy>(DummyAsset, position);
        ASSERT_TRUE(target);
        target->SetCurrentHp(1000);
        StepFrame(3.5);
        ASSERT_EQ(target->HitBoxes.size(), 2u);
    }

    int32_t Lost() const { return 1000 - target->CurrentHp(); }

    // Runs whole frames of 1/30 second until the time is used up, so it may overshoot by up to a
    // frame. The tests keep their checks well away from the moment at which something is due.
    void Steps(double seconds)
    {
        for (double t = 0; t < seconds; t += 1.0 / 30)
            StepFrame(1.0 / 30);
    }

    // Returns the component on the template itself, not a live copy. Tests change its fields first
    // and then pass it to Take.
    template <class T>
    T& MakeTemplate(const std::string& name)
    {
        Engine::SceneObject& object = Engine::CreateTemplate(name);
        return object.AddComponent<T>();
    }

    // Brings the copy out of the pool but does not launch it; Setup does that. The reference may
    // be empty, so most tests assert it before use.
    template <class T>
    Engine::Ref<T> Take(T& prefab, Engine::Vec3 position = {0, 1, 0})
    {
        return Korvane::PoolSystem::GetInstance(prefab, position);
    }

    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<Korvane::DamageElement> element;
    Korvane::DamageMap damages;
    Engine::Ref<Dummy> target;
};

TEST_F(DamageEntityTest, AMissileReportIsCheckedForReachSpeedAndOrder)
{
    Place({0, 0, 0});
    Korvane::DamageableHitBox& hitBox = *target->HitBoxes[0];
    auto info = Engine::DataAsset::Create<Korvane::MissileDamageInfo>("arrow");
    info->missileDistance = 30;
    info->missileSpeed = 60;
    Korvane::HitValidateData record;
    // The timestamps are in milliseconds, and hit may be smaller than launch to describe a report
    // whose times run backwards.
    struct Case {
        float distance;
        int64_t launch;
        int64_t hit;
        bool valid;
    };
    // With a reach of 30 and a speed of 60, 31 is too far even with a full second to fly, while
    // 30.4 falls within the tolerance. In 400 ms a missile covers 24, too little for 30.4; in 500
    // ms it covers 30, which passes. No time at all is valid only for no distance. The 600 ms
    // backwards case would pass if the sign were ignored, since 0.6 * 60 = 36 exceeds 10.
    for (const Case& c : {Case{31, 1000, 2000, false}, Case{30.4f, 1000, 1400, false}, Case{30.4f, 1000, 1500, true},
                          Case{10, 1000, 1000, false}, Case{0, 1000, 1000, true}, Case{10, 1000, 400, false},
                          Case{10, 1000, 900, false}}) {
        Korvane::HitRegisterData hit;
        hit.LaunchTimestamp = c.launch;
        hit.HitTimestamp = c.hit;
        hit.Origin = {0, 0, 0};
        hit.Direction = Korvane::DirectionVector3({0, 0, 1});
        hit.HitOrigin = {0, 0, c.distance};
        EXPECT_EQ(info->IsHitValid(record, hit, hitBox), c.valid) << c.distance << " " << c.hit - c.launch;
    }
}

TEST_F(DamageEntityTest, AMissileFliesItsDistanceAndStopsAtTheFirstTarget)
{
    Place({0, 0, 6});
    auto& prefab = MakeTemplate<Korvane::MissileDamageEntity>("arrow");
    Engine::Ref<Korvane::MissileDamageEntity> missile = Take(prefab, {0, 1, 0});
    ASSERT_TRUE(missile);
    missile->Setup({}, {}, 1, 0, 0, damages, {}, 0, {}, 10, 20, {});
    // Distance over speed gives 10 / 20 = 0.5 seconds, and the duration carries 0.1 more. The
    // box's near face at z 5.5 is reached after about 0.28 seconds, well inside that time.
    EXPECT_FLOAT_EQ(missile->MissileDuration(), 0.6f);
    Steps(1);
    EXPECT_EQ(Lost(), 10) << "one hit, once";
    EXPECT_TRUE(missile->Destroying());
}

TEST_F(DamageEntityTest, ALongFrameStrikesTheNearestTargetWhereTheMissileMetIt)
{
    // One slow frame carries the bolt past the target and a wall behind it: the target is struck all the same, and
    // the bolt stops at the box it met (the point a remote launcher reports), not where the frame left it.
    Place({0, 0, 6});
    Engine::SceneObject& wall = Engine::CreateObject("Wall");
    wall.GetTransform().SetPosition({0, 1.5f, 8});
    wall.AddComponent<Engine::BoxCollider>().SetSize({4, 4, 0.5f});
    auto& prefab = MakeTemplate<Korvane::MissileDamageEntity>("bolt");
    Engine::Ref<Korvane::MissileDamageEntity> missile = Take(prefab, {0, 1.5f, 0});
    ASSERT_TRUE(missile);
    // At speed 40 a frame of 1/3 second covers about 13.3, beyond both the box face at 5.5 and the
    // wall face at 7.75. The range of 45 lasts over 1.1 seconds, longer than the three frames
    // allowed below, so only a strike can end the flight in time.
    missile->Setup({}, {}, 1, 0, 0, damages, {}, 0, {}, 45, 40, {});
    for (int frame = 0; frame < 3 && !missile->Destroying(); ++frame)
        StepFrame(1.0 / 3);
    EXPECT_TRUE(missile->Destroying());
    EXPECT_EQ(Lost(), 10);
    // The target stands at z 6 and its box is 1 deep, so the near face is at 5.5.
    EXPECT_NEAR(missile->GetTransform().Position().z, 5.5f, 0.05f);
    Engine::Destroy(wall);
}

TEST_F(DamageEntityTest, AMissileWithAReachButNoSpeedStillReturnsToItsPool)
{
    Place({0, 0, 1});
    auto& prefab = MakeTemplate<Korvane::MissileDamageEntity>("dud");
    prefab.explodeDistance = 3;
    Engine::Ref<Korvane::MissileDamageEntity> missile = Take(prefab, {0, 1, 0});
    ASSERT_TRUE(missile);
    // A speed of 0 with a distance of 10 would make a plain distance / speed infinite, and the
    // missile would never time out. The duration must stay finite and short enough to end within
    // the 0.3 seconds stepped below.
    missile->Setup({}, {}, 1, 0, 0, damages, {}, 0, {}, 10, 0, {});
    ASSERT_TRUE(std::isfinite(missile->MissileDuration()));
    Steps(0.3);
    EXPECT_TRUE(missile->IsExploded()) << "it runs out where it was launched";
    EXPECT_EQ(Lost(), 10);
    EXPECT_TRUE(Korvane::PoolSystem::IsIdle(missile.As<Korvane::IPoolDescriptor>()));
}

TEST_F(DamageEntityTest, AReusedMissileThatExplodesAtOnceStillDamages)
{
    Place({0, 0, 1});
    auto& prefab = MakeTemplate<Korvane::MissileDamageEntity>("rocket");
    prefab.explodeDistance = 3;
    // The second round shows that state left by the first explosion does not block the next one.
    // The loss is cumulative: 10 after the first use and 20 after the second.
    for (int use = 1; use <= 2; ++use) {
        Engine::Ref<Korvane::MissileDamageEntity> missile = Take(prefab, {0, 1, 0});
        ASSERT_TRUE(missile);
        // With distance and speed both 0 the explosion happens inside Setup, so the damage is
        // checked before any frame is stepped. One frame later the copy must be idle again, ready
        // for the next round.
        missile->Setup({}, {}, use, 0, 0, damages, {}, 0, {}, 0, 0, {});
        EXPECT_TRUE(missile->IsExploded());
        EXPECT_EQ(Lost(), 10 * use) << "use " << use << ": both boxes in reach, the entity once";
        StepFrame(1.0 / 30);
        EXPECT_TRUE(Korvane::PoolSystem::IsIdle(missile.As<Korvane::IPoolDescriptor>()));
    }
}

TEST_F(DamageEntityTest, AHomingMissileMovesWhileItSteers)
{
    // The target's boxes span x 2.5 to 3.5, so a missile flying straight along x 0 would miss
    // them. A hit therefore proves that it turned.
    Place({3, 0, 8});
    auto& prefab = MakeTemplate<Korvane::HomingMissileDamageEntity>("seeker");
    prefab.seekTargetDetectDistance = 20;
    Engine::Ref<Korvane::HomingMissileDamageEntity> missile = Take(prefab, {0, 1, 0});
    ASSERT_TRUE(missile);
    missile->Setup({}, {}, 1, 0, 0, damages, {}, 0, {}, 20, 10, {});
    StepFrame(1.0 / 30);
    const Engine::Vec3 start = missile->GetTransform().Position();
    Steps(0.3);
    // At speed 10 the 0.3 seconds cover about 3 along the path. The limit of 2 leaves room for a
    // curved flight but still fails a missile that only rotates on the spot.
    EXPECT_GT(glm::distance(missile->GetTransform().Position(), start), 2.0f);
    Steps(2);
    EXPECT_EQ(Lost(), 10) << "it turned towards the target beside its line and struck it";
}

TEST_F(DamageEntityTest, AProjectileWithoutARealLaunchSpeedKeepsTheGivenOne)
{
    auto& prefab = MakeTemplate<Korvane::ProjectileDamageEntity>("shell");
    prefab.recalculateSpeed = true;
    prefab.hasGravity = true;
    Engine::Ref<Korvane::ProjectileDamageEntity> shell = Take(prefab);
    ASSERT_TRUE(shell);
    shell->Setup({}, {}, 1, 0, 0, damages, {}, 0, {}, 10, 15, {});
    const Engine::Vec3 velocity = shell->BulletVelocity();
    // A launch speed taken from a root that does not exist would give NaN, so this is checked
    // before the length is compared with the given 15.
    ASSERT_TRUE(std::isfinite(velocity.x) && std::isfinite(velocity.y) && std::isfinite(velocity.z));
    EXPECT_NEAR(glm::length(velocity), 15.0f, 1e-4f) << "level ground at angle 0 has no root";
}

TEST_F(DamageEntityTest, AProjectileAtRestReturnsToItsPoolAfterItsFlight)
{
    auto& prefab = MakeTemplate<Korvane::ProjectileDamageEntity>("stone");
    prefab.recalculateSpeed = true;  // no gravity: the computed speed is 0
    prefab.angle = 30;
    Engine::Ref<Korvane::ProjectileDamageEntity> stone = Take(prefab);
    ASSERT_TRUE(stone);
    // The velocity is 0, so neither distance nor a strike can end this flight, only time. The
    // given values make it 10 / 20 = 0.5 seconds, which lies between the checks at 0.3 and 0.8
    // seconds.
    stone->Setup({}, {}, 1, 0, 0, damages, {}, 0, {}, 10, 20, {});
    EXPECT_EQ(stone->BulletVelocity(), Engine::Vec3(0.0f));
    Steps(0.3);
    EXPECT_FALSE(stone->Destroying());
    Steps(0.5);
    EXPECT_TRUE(stone->Destroying());
    EXPECT_TRUE(Korvane::PoolSystem::IsIdle(stone.As<Korvane::IPoolDescriptor>()));
}

TEST_F(DamageEntityTest, EffectsPlayOnlyWhileAPooledDamageEntityIsOut)
{
    // The template's particles would start by themselves; once prepared, only taking the object out starts them.
    auto& prefab = MakeTemplate<Korvane::ProjectileDamageEntity>("flare");
    prefab.Owner().AddComponent<Engine::ParticleSystem>().settings.playOnAwake = true;
    Engine::SceneObject& trail = Engine::CreateObject("Trail", prefab.GetTransform());
    trail.AddComponent<Engine::ParticleSystem>().settings.playOnAwake = true;
    prefab.projectileObject = Engine::Ref<Engine::SceneObject>(trail);
    Engine::SceneObject& impact = Engine::CreateObject("Impact", prefab.GetTransform());
    impact.AddComponent<Engine::ParticleSystem>().settings.playOnAwake = true;
    prefab.impactEffect = Engine::Ref<Engine::SceneObject>(impact);
    // The second round checks that effects stopped on the way back to the pool start again when
    // the object is taken out once more.
    for (int use = 1; use <= 2; ++use) {
        SCOPED_TRACE(use);
        Engine::Ref<Korvane::ProjectileDamageEntity> flare = Take(prefab);
        ASSERT_TRUE(flare);
        Engine::Ref<Engine::ParticleSystem> own = flare->GetComponent<Engine::ParticleSystem>();
        ASSERT_TRUE(own && flare->projectileObject && flare->impactEffect);
        // References inside the template must point at the copy's own children after copying;
        // otherwise every copy would switch the template's trail and impact on and off.
        ASSERT_NE(flare->projectileObject.Get(), &trail) << "the copy's own children";
        EXPECT_TRUE(own->IsPlaying()) << "taken from the pool";
        flare->Setup({}, {}, use, 0, 0, damages, {}, 0, {}, 10, 20, {});
        Engine::Ref<Engine::ParticleSystem> trailFx = flare->projectileObject->GetComponent<Engine::ParticleSystem>();
        EXPECT_TRUE(trailFx->IsPlaying()) << "the projectile shows its flight";
        EXPECT_FALSE(flare->impactEffect->ActiveSelf()) << "the impact waits for a strike";
        flare->NoImpact();  // out of range with no disappear effect: straight back
        EXPECT_FALSE(own->IsPlaying()) << "back in the pool";
    }
    // Preparing the prefab for pooling changes the template itself, not only the copies made from
    // it.
    EXPECT_FALSE(prefab.GetComponent<Engine::ParticleSystem>()->settings.playOnAwake);
}

TEST_F(DamageEntityTest, NetworkedAreasPlayTheirEffectsWhenTheNetworkManagerHandsThemOut)
{
    // Areas travel as networked objects: the network manager hands them out (fresh or from its own pool), not the
    // game's pool, and that is when their effects start.
    const auto check = [&]<class Area>(Area& prefab, bool pooled) {
        prefab.Owner().template AddComponent<Engine::ParticleSystem>().settings.playOnAwake = true;
        prefab.InitPrefab();
        ASSERT_TRUE(prefab.Identity());
        prefab.Identity()->poolSize = 1;
        server->objectPooling = pooled;
        server->RegisterSpawnable(prefab.Owner());
        server->CreatePools();
        Engine::Ref<Engine::NetworkIdentity> identity =
            server->InstantiateSpawnable(prefab.Identity()->hashAssetId, {0, 0, 2}, Engine::Quat(1, 0, 0, 0));
        ASSERT_TRUE(identity);
        Engine::Ref<Engine::ParticleSystem> fx = identity->template GetComponent<Engine::ParticleSystem>();
        ASSERT_TRUE(fx);
        EXPECT_TRUE(fx->IsPlaying());
        Engine::Destroy(identity->Owner());
        server->objectPooling = false;
    };
    for (bool pooled : {false, true}) {
        SCOPED_TRACE(pooled ? "from the network pool" : "made fresh");
        const std::string suffix = pooled ? "_pooled" : "_fresh";
        // The suffix gives each run a template name of its own, so a pooled run does not share one
        // with a fresh run.
        check(MakeTemplate<Korvane::AreaDamageEntity>("burning_ground" + suffix), pooled);
        check(MakeTemplate<Korvane::AreaBuffEntity>("healing_smoke" + suffix), pooled);
    }
}

TEST_F(DamageEntityTest, AReusedGrenadeWithNoLifeTimeExplodesEachTime)
{
    Place({0, 0, 1});
    auto& prefab = MakeTemplate<Korvane::ThrowableDamageEntity>("grenade");
    prefab.explodeDistance = 3;
    for (int use = 1; use <= 2; ++use) {
        Engine::Ref<Korvane::ThrowableDamageEntity> grenade = Take(prefab);
        ASSERT_TRUE(grenade);
        // The last argument is a life time of 0, so the grenade goes off inside Setup, before any
        // frame. The second round needs the exploded state of the first to have been reset.
        grenade->Setup({}, {}, use, 0, 0, damages, {}, 0, {}, 5, 0);
        EXPECT_TRUE(grenade->IsExploded());
        EXPECT_EQ(Lost(), 10 * use) << "use " << use;
        StepFrame(1.0 / 30);
        EXPECT_TRUE(Korvane::PoolSystem::IsIdle(grenade.As<Korvane::IPoolDescriptor>()));
    }
}

TEST_F(DamageEntityTest, AnAreaDamagesEachEntityInsideOncePerPulse)
{
    Place({0, 0, 0});
    auto& prefab = MakeTemplate<Korvane::AreaDamageEntity>("fire");
    Engine::Ref<Korvane::AreaDamageEntity> area = Take(prefab, {0, 0, 0});
    ASSERT_TRUE(area);
    // The area lasts 5 seconds and pulses every 1 second. The steps below end at about 2.6
    // seconds, so when the last check finds no further damage, it is not because the area has
    // expired.
    area->Setup({}, {}, 1, 0, 0, damages, {}, 0, {}, 5, 1);
    // The trigger calls are made by hand, so the test does not depend on physics overlaps. Both
    // boxes belong to one entity, which must count as one receiver.
    for (const Engine::Ref<Korvane::DamageableHitBox>& box : target->HitBoxes)
        area->TriggerEnter(box->Owner());
    EXPECT_EQ(area->ReceivingCount(), 1u);
    Steps(0.5);
    EXPECT_EQ(Lost(), 0) << "the first pulse comes one interval after set-up";
    Steps(1);
    EXPECT_EQ(Lost(), 10);
    area->TriggerExit(target->HitBoxes[1]->Owner());
    // This passes the pulse due at 2 seconds, which would have raised the loss to 20 had the
    // entity still been inside.
    Steps(1.1);
    EXPECT_EQ(Lost(), 10) << "the first box to leave takes the entity out";
}

TEST_F(DamageEntityTest, GrenadesAndAreasSpareTheirUserUnlessAllowedAndNeverHurtTheImmune)
{
    Place({0, 0, 1});
    struct Case {
        bool ownUser;
        bool userAllowed;
        bool immune;
        int32_t damage;
    };
    // In order: the user is spared, the user is hit when allowed, an immune stranger is spared,
    // and an ordinary stranger is hit. Both the grenade and the area must give the same result in
    // each case.
    const Case cases[] = {
        {true, false, false, 0}, {true, true, false, 10}, {false, false, true, 0}, {false, false, false, 10}};
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ownUser << c.userAllowed << c.immune);
        target->SetIsImmune(c.immune);
        Korvane::EntityInfo instigator;
        instigator.ObjectId = c.ownUser ? target->GetObjectId() : 0;
        // A new name per round keeps each canApplyDamageToUser setting on its own template, apart
        // from copies pooled in earlier rounds.
        const std::string suffix = std::to_string(round++);

        auto& grenadePrefab = MakeTemplate<Korvane::ThrowableDamageEntity>("grenade" + suffix);
        grenadePrefab.explodeDistance = 3;
        grenadePrefab.canApplyDamageToUser = c.userAllowed;
        int32_t before = Lost();
        Take(grenadePrefab)->Setup(instigator, {}, 1, 0, 0, damages, {}, 0, {}, 5, 0);
        EXPECT_EQ(Lost() - before, c.damage) << "grenade";

        auto& areaPrefab = MakeTemplate<Korvane::AreaDamageEntity>("area" + suffix);
        areaPrefab.canApplyDamageToUser = c.userAllowed;
        Engine::Ref<Korvane::AreaDamageEntity> area = Take(areaPrefab, {0, 0, 1});
        // With a pulse every 0.5 seconds, the 0.6 seconds stepped below contain exactly one pulse,
        // so the loss is 10 or nothing.
        area->Setup(instigator, {}, 1, 0, 0, damages, {}, 0, {}, 5, 0.5f);
        area->TriggerEnter(target->HitBoxes[0]->Owner());
        before = Lost();
        Steps(0.6);
        EXPECT_EQ(Lost() - before, c.damage) << "area";
        // The area lives for 5 seconds, longer than the round, so the target is taken out to keep
        // later pulses from adding to the next round's loss.
        area->TriggerExit(target->HitBoxes[0]->Owner());
    }
}

TEST_F(DamageEntityTest, TheMissileAndThrowableTypesBuildTheirKinds)
{
    auto info = Engine::DataAsset::Create<Korvane::DamageInfo>("bow");
    info->damageType = Korvane::DamageType::Missile;
    info->missileDistance = 25;
    EXPECT_TRUE(info->GetDamageInfo().As<Korvane::MissileDamageInfo>());
    EXPECT_FLOAT_EQ(info->GetDistance(), 25);
    auto thrown = Engine::DataAsset::Create<Korvane::DamageInfo>("hand");
    thrown->damageType = Korvane::DamageType::Throwable;
    thrown->throwForce = 12;
    EXPECT_TRUE(thrown->GetDamageInfo().As<Korvane::ThrowableDamageInfo>());
    // A throwable has no distance of its own here; its reach is half the throw force, 12 / 2 = 6.
    EXPECT_FLOAT_EQ(thrown->GetDistance(), 6);
}

TEST_F(DamageEntityTest, AMissileOutlivesItsLauncherAndItsTarget)
{
    for (bool destroyLauncher : {true, false}) {
        SCOPED_TRACE(destroyLauncher ? "launcher" : "target");
        Place({0, 0, 6});
        Engine::Ref<entity_test_support::TestEntity> launcher =
            Spawn<entity_test_support::TestEntity>(entity_test_support::BareEntityAsset, {0, 0, -1});
        ASSERT_TRUE(launcher);
        auto& prefab = MakeTemplate<Korvane::MissileDamageEntity>(destroyLauncher ? "bolt" : "dart");
        Engine::Ref<Korvane::MissileDamageEntity> missile = Take(prefab, {0, 1, 0});
        ASSERT_TRUE(missile);
        Korvane::EntityInfo instigator;
        instigator.ObjectId = launcher->GetObjectId();
        // At speed 10 the box face at 5.5 is reached after about 0.55 seconds, and the flight runs
        // out after about 1.1. The single frame and the 1.2 seconds that follow cover both
        // endings, whether or not a target is left to strike.
        missile->Setup(instigator, {}, 1, 0, 0, damages, {}, 0, {}, 10, 10, {});
        StepFrame(1.0 / 30);
        Engine::Destroy(destroyLauncher ? launcher->Owner() : target->Owner());
        Steps(1.2);
        EXPECT_TRUE(missile->Destroying());
        // Lost() reads the target, so it is used only in the round where the target was not
        // destroyed.
        if (destroyLauncher)
            EXPECT_EQ(Lost(), 10) << "the server still applies the hit of a launcher that has left";
        // The reference tests false once its object is destroyed, so this removes only what the
        // round left alive. The next round then starts without an old target in the missile's
        // path.
        if (launcher)
            Engine::Destroy(launcher->Owner());
        if (target)
            Engine::Destroy(target->Owner());
        StepFrame(1.0 / 30);
    }
}

}  // namespace damage_entity_test

DESCRIBE(damage_entity_test::Dummy, Korvane::DamageableEntity);
