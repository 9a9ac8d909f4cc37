/*
 * Exercises how an entity takes damage through its hit boxes and how those boxes remember past
 * poses for lag compensation. The target replaces the damage rules: it records the amounts that
 * reach it and lowers HP by their minimums, so tests can see what a hit box passed on. Boxes are
 * children of the entity, and their poses go into a bounded history under times the test chooses,
 * from which later lookups interpolate. Immunity runs on the engine's clock instead, so a test
 * must step past the first seconds before its hits count.
 */
#include "game/character/character_buff.h"
#include "game/character/character_item.h"
#include "game/data/damage_element.h"
#include "game/entities/combat/damageable_entity.h"
#include "game/entities/combat/damageable_hit_box.h"
#include "game/entities/combat/default_lag_compensation_manager.h"
#include "game/entities/entity_info.h"

#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_2d.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace damageable_test {

using Korvane::CombatAmountType;
using Korvane::DamageableHitBox;
using Korvane::HitBoxPosition;

/// Takes the amounts it is given as its damage: HP falls by the sum of the minimums.
class TargetEntity : public Korvane::DamageableEntity {
public:
    std::vector<Korvane::DamageMap> applied;

    int32_t MaxHp() const override { return 100; }
    void ApplyReceiveDamage(HitBoxPosition, Engine::Vec3, const Korvane::EntityInfo&, Korvane::DamageMap& damageAmounts,
                            const Korvane::CharacterItem&, Engine::Ref<Korvane::BaseSkill>, int32_t, int32_t,
                            CombatAmountType& combatAmountType, int32_t& totalDamage) override
    {
        // Stores a copy of the map, so later hits leave this record as it was.
        applied.push_back(damageAmounts);
        float total = 0;
        for (const auto& [element, amount] : damageAmounts)
            total += amount.min;
        // The total and the type go back through the reference parameters, and listeners of
        // onReceivedDamage are then told of them.
        totalDamage = static_cast<int32_t>(total);
        combatAmountType = CombatAmountType::NormalDamage;
        SetCurrentHp(CurrentHp() - totalDamage);
    }
};

class DamageableTest : public Engine::Testing::SceneTest {
protected:
    // Starts the target at its full 100 HP, so damage can be read as the drop from 100.
    Engine::Ref<TargetEntity> MakeTarget()
    {
        Engine::SceneObject& object = Engine::CreateObject("Target");
        auto& entity = object.AddComponent<TargetEntity>();
        entity.SetCurrentHp(100);
        return Engine::Ref<TargetEntity>(entity);
    }

    // The box hangs below the entity as a child, so moving, scaling or turning the entity carries
    // it along. It needs a collider on its own object, because its bounds are derived from one.
    Engine::Ref<DamageableHitBox> AddBox(TargetEntity& entity, HitBoxPosition position, float rate)
    {
        Engine::SceneObject& object = Engine::CreateObject("Box", entity.GetTransform());
        object.AddComponent<Engine::SphereCollider>().SetRadius(0.5f);
        auto& box = object.AddComponent<DamageableHitBox>();
        box.position = position;
        box.damageRate = rate;
        return Engine::Ref<DamageableHitBox>(box);
    }

    /// Past the first 3 s, during which an entity counts as just out of a safe area.
    void LeaveStartImmunity() { StepFrame(3.5); }
};

TEST_F(DamageableTest, HitBoxBoundsFollowTheColliderKind)
{
    struct Case {
        const char* name;
        void (*add)(Engine::SceneObject&);
        Engine::Vec3 size;
    };
    // A radius of 0.5 makes the sphere 1 wide on each axis. The upright capsule is 1 across and 2
    // high. The 2D circle reports a depth of 1 like a sphere, while the 2D capsules report a depth
    // of 0.
    const Case cases[] = {
        {"sphere", [](Engine::SceneObject& o) { o.AddComponent<Engine::SphereCollider>().SetRadius(0.5f); },
         Engine::Vec3(1.0f)},
        {"capsule along y",
         [](Engine::SceneObject& o) {
             auto& capsule = o.AddComponent<Engine::CapsuleCollider>();
             capsule.SetRadius(0.5f);
             // Direction 1 is the y axis, so the height of 2 lands in the middle component of the
             // size.
             capsule.SetHeight(2.0f);
             capsule.SetDirection(1);
         },
         Engine::Vec3(1.0f, 2.0f, 1.0f)},
        {"box", [](Engine::SceneObject& o) { o.AddComponent<Engine::BoxCollider>().SetSize({1, 2, 3}); },
         Engine::Vec3(1.0f, 2.0f, 3.0f)},
        {"2D circle", [](Engine::SceneObject& o) { o.AddComponent<Engine::CircleCollider2D>().SetRadius(0.5f); },
         Engine::Vec3(1.0f)},
        // A wide horizontal capsule keeps width then height, as a tall vertical one does.
        {"2D wide horizontal capsule",
         [](Engine::SceneObject& o) {
             auto& capsule = o.AddComponent<Engine::CapsuleCollider2D>();
             capsule.SetDirection(Engine::CapsuleDirection2D::Horizontal);
             capsule.SetSize({3.0f, 1.0f});
         },
         Engine::Vec3(3.0f, 1.0f, 0.0f)},
        {"2D tall vertical capsule",
         [](Engine::SceneObject& o) { o.AddComponent<Engine::CapsuleCollider2D>().SetSize({1.0f, 3.0f}); },
         Engine::Vec3(1.0f, 3.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        Engine::SceneObject& object = Engine::CreateObject(c.name);
        c.add(object);
        auto& box = object.AddComponent<DamageableHitBox>();
        EXPECT_EQ(box.BoundsSize(), c.size) << c.name;
    }
}

TEST_F(DamageableTest, PoseHistoryInterpolatesAndStaysInsideWhatWasKept)
{
    Engine::Ref<TargetEntity> entity = MakeTarget();
    Engine::Ref<DamageableHitBox> box = AddBox(*entity, HitBoxPosition::Body, 1);
    Engine::Transform& transform = box->GetTransform();

    // Empty: the current pose, stamped with the current time.
    transform.SetPosition({5, 0, 0});
    // The first argument is the current time and the second is the time to look up.
    DamageableHitBox::TransformHistory pose = box->GetTransformHistory(900, 800);
    EXPECT_EQ(pose.Time, 900);
    EXPECT_EQ(pose.Position, Engine::Vec3(5, 0, 0));

    // Entry i lies at x = i with time i * 100, so the x expected from a lookup among the entries
    // is its time divided by 100.
    for (int i = 1; i <= 17; ++i) {
        transform.SetPosition({static_cast<float>(i), 0, 0});
        box->AddTransformHistory(i * 100);
    }
    // No limit is passed above, so this also pins the default of 16.
    ASSERT_EQ(box->HistoryCount(), 16u);  // the 17th pushed out the first
    EXPECT_EQ(box->HistoryAt(0).Time, 200);
    EXPECT_EQ(box->HistoryAt(15).Time, 1700);

    EXPECT_FLOAT_EQ(box->GetTransformHistory(2000, 500).Position.x, 5.0f);  // exactly an entry
    EXPECT_FLOAT_EQ(box->GetTransformHistory(2000, 550).Position.x, 5.5f);  // between two
    EXPECT_FLOAT_EQ(box->GetTransformHistory(2000, 100).Position.x, 2.0f);  // older than all: the oldest
    transform.SetPosition({27, 0, 0});
    // The newest entry is x = 17 at 1700 and the box now stands at x = 27 at 2700. 2200 is halfway
    // between them, which gives 22.
    EXPECT_FLOAT_EQ(box->GetTransformHistory(2700, 2200).Position.x, 22.0f);  // newest entry towards now
    EXPECT_EQ(box->GetTransformHistory(2700, 2200).Time, 2200);

    // Rewind moves the box; Restore puts it back where Setup found it.
    box->Setup(0);
    const Engine::Vec3 local = transform.LocalPosition();
    box->Rewind(2000, 500);
    EXPECT_FLOAT_EQ(transform.Position().x, 5.0f);
    box->Restore();
    EXPECT_EQ(transform.LocalPosition(), local);
}

TEST_F(DamageableTest, AnEntityRecordsEachLiveBoxOnceWithTheLimitItIsGiven)
{
    Engine::Ref<TargetEntity> entity = MakeTarget();
    Engine::Ref<DamageableHitBox> head = AddBox(*entity, HitBoxPosition::Head, 2);
    Engine::Ref<DamageableHitBox> body = AddBox(*entity, HitBoxPosition::Body, 1);
    // Puts the head 2 above the body, so poses recorded for the wrong box would show in y.
    head->GetTransform().SetLocalPosition({0, 2, 0});
    // The entity's list of boxes is read after a frame has run, when it holds both children.
    StepFrame();
    ASSERT_EQ(entity->HitBoxes.size(), 2u);
    // Five records with a limit of 3 leave times 300, 400 and 500, taken at x = 3, 4 and 5.
    for (int i = 1; i <= 5; ++i) {
        entity->GetTransform().SetPosition({static_cast<float>(i), 0, 0});
        entity->AddHitBoxesTransformHistory(i * 100, 3);
    }
    for (const auto& [box, height] : {std::pair{head, 2.0f}, std::pair{body, 0.0f}}) {
        ASSERT_EQ(box->HistoryCount(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(box->HistoryAt(i).Time, static_cast<int64_t>(300 + 100 * i));
            EXPECT_EQ(box->HistoryAt(i).Position, Engine::Vec3(3 + i, height, 0));
        }
    }

    // Standing still: the same pose at each new time; a scale or turn above the box reaches the next entry.
    const DamageableHitBox::TransformHistory still = body->HistoryAt(2);
    // A pose that has not changed must still be stored under its new time. Were it skipped, a
    // later move would be interpolated from 500 instead of 510, as though it had begun sooner.
    entity->AddHitBoxesTransformHistory(510, 3);
    EXPECT_EQ(body->HistoryAt(2).Time, 510);
    EXPECT_EQ(body->HistoryAt(2).Position, still.Position);
    EXPECT_EQ(body->HistoryAt(2).Bounds.Size(), still.Bounds.Size());
    // The parent's scale changes while the box's own local transform stays the same, so bounds
    // remembered from the box alone would be out of date.
    entity->GetTransform().SetLocalScale({2, 2, 2});
    entity->AddHitBoxesTransformHistory(520, 3);
    EXPECT_EQ(body->HistoryAt(2).Bounds.Size(), still.Bounds.Size() * 2.0f);
    entity->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), Engine::Vec3(0, 1, 0)));
    entity->AddHitBoxesTransformHistory(530, 3);
    EXPECT_EQ(body->HistoryAt(2).Rotation, entity->GetTransform().Rotation());
    // The head lies on the axis of the turn and does not swing round. The parent's scale of 2
    // lifts it from y = 2 to y = 4.
    EXPECT_EQ(head->HistoryAt(2).Position, head->GetTransform().Position());

    // A destroyed box is passed over; static boxes record nothing.
    Engine::DestroyImmediate(head->Owner());
    entity->AddHitBoxesTransformHistory(600, 3);
    EXPECT_EQ(body->HistoryAt(2).Time, 600);
    entity->isStaticHitBoxes = true;
    entity->AddHitBoxesTransformHistory(700, 3);
    // The newest entry is still the one from 600, so the call at 700 added nothing.
    EXPECT_EQ(body->HistoryAt(2).Time, 600);
}

TEST_F(DamageableTest, PoseHistoryKeepsTheNewestInOrderWhenItsLimitChanges)
{
    Engine::Ref<TargetEntity> entity = MakeTarget();
    Engine::Ref<DamageableHitBox> box = AddBox(*entity, HitBoxPosition::Body, 1);
    // Reads the stamps from oldest to newest, so each step checks the order of the entries as well
    // as which ones were kept.
    const auto times = [&box] {
        std::vector<int64_t> kept;
        for (std::size_t i = 0; i < box->HistoryCount(); ++i)
            kept.push_back(box->HistoryAt(i).Time);
        return kept;
    };
    struct Step {
        int32_t limit;
        int64_t time;
        std::vector<int64_t> kept;
    };
    // The limit comes with each call and may change between calls. Growing from 3 to 5 does not
    // bring back what was pushed out: 3, 4 and 5 stay and 6 joins them. Shrinking to 2 at time 9
    // drops 4 to 7 at once and leaves 8 and 9.
    const Step steps[] = {
        {3, 1, {1}},
        {3, 2, {1, 2}},
        {3, 3, {1, 2, 3}},
        {3, 4, {2, 3, 4}},     // full: the oldest gives way
        {3, 5, {3, 4, 5}},     // and again, round the ring
        {5, 6, {3, 4, 5, 6}},  // a larger limit grows it behind the newest
        {5, 7, {3, 4, 5, 6, 7}},
        {5, 8, {4, 5, 6, 7, 8}},
        {2, 9, {8, 9}},  // a smaller one keeps only the newest
        {0, 10, {10}},   // at least one is kept
    };
    for (const Step& step : steps) {
        // x equals the stamp, so the last check can tell that the pose kept under time 10 is the
        // one taken then.
        box->GetTransform().SetPosition({static_cast<float>(step.time), 0, 0});
        box->AddTransformHistory(step.time, step.limit);
        EXPECT_EQ(times(), step.kept) << "after " << step.time;
    }
    EXPECT_FLOAT_EQ(box->HistoryAt(0).Position.x, 10.0f);
}

TEST_F(DamageableTest, ABoxMadeAfterOthersWereDestroyedKeepsNoneOfTheirPoses)
{
    // Destroyed boxes hand their rings on; the boxes that take them must start empty.
    for (int round = 0; round < 3; ++round) {
        Engine::Ref<TargetEntity> entity = MakeTarget();
        Engine::Ref<DamageableHitBox> box = AddBox(*entity, HitBoxPosition::Body, 1);
        Engine::Transform& transform = box->GetTransform();
        EXPECT_EQ(box->HistoryCount(), 0u) << round;
        // No round records x = -1, so a pose left over from an earlier box could not be mistaken
        // for the current one.
        transform.SetPosition({-1, 0, 0});
        EXPECT_EQ(box->GetTransformHistory(50, 10).Position, Engine::Vec3(-1, 0, 0)) << round;
        // Round 1 stops at 3 entries, so the round after it follows a box whose history was only
        // partly filled, while rounds 0 and 2 go past the limit of 16.
        const int count = round == 1 ? 3 : 17;
        for (int i = 1; i <= count; ++i) {
            transform.SetPosition({static_cast<float>(round * 100 + i), 0, 0});
            // Stamps start from round * 10000, so none can be confused with a stamp of another
            // round.
            box->AddTransformHistory(round * 10000 + i * 100);
        }
        ASSERT_EQ(box->HistoryCount(), count == 3 ? 3u : 16u) << round;
        // After 17 records the first has been pushed out and the oldest is number 2. After 3 the
        // first is still there.
        const int first = count == 3 ? 1 : 2;
        EXPECT_EQ(box->HistoryAt(0).Time, round * 10000 + first * 100) << round;
        EXPECT_FLOAT_EQ(box->HistoryAt(0).Position.x, static_cast<float>(round * 100 + first)) << round;
        EXPECT_EQ(box->HistoryAt(box->HistoryCount() - 1).Time, round * 10000 + count * 100) << round;
        // Time 0 is older than the whole history, so the answer must be this box's own oldest
        // pose. An entry left by an earlier box could be picked here instead.
        EXPECT_FLOAT_EQ(box->GetTransformHistory(round * 10000 + 5000, 0).Position.x,
                        static_cast<float>(round * 100 + first))
            << round;
        Engine::Destroy(entity->Owner());
        // Destroying the entity takes its child box along, and the reference reads as empty once a
        // frame has run.
        StepFrame();
        EXPECT_FALSE(box) << round;
    }
}

TEST_F(DamageableTest, EqualStampsDoNotDivideByZero)
{
    Engine::Ref<TargetEntity> entity = MakeTarget();
    Engine::Ref<DamageableHitBox> box = AddBox(*entity, HitBoxPosition::Body, 1);
    box->GetTransform().SetPosition({1, 0, 0});
    box->AddTransformHistory(100);
    box->GetTransform().SetPosition({2, 0, 0});
    box->AddTransformHistory(200);
    // The newest entry and "now" share a time: the pose is the newest entry's.
    const DamageableHitBox::TransformHistory pose = box->GetTransformHistory(200, 200);
    EXPECT_TRUE(std::isfinite(pose.Position.x));
    EXPECT_FLOAT_EQ(pose.Position.x, 2.0f);
    // The time asked for, 250, lies beyond the current time of 200. The newest pose is still the
    // answer, with nothing projected forward.
    const DamageableHitBox::TransformHistory later = box->GetTransformHistory(200, 250);
    EXPECT_FLOAT_EQ(later.Position.x, 2.0f);
}

TEST_F(DamageableTest, DamageRateScalesACopyAndImmunityRunsNoRules)
{
    Engine::Ref<TargetEntity> entity = MakeTarget();
    Engine::Ref<DamageableHitBox> head = AddBox(*entity, HitBoxPosition::Head, 2);
    Engine::Ref<DamageableHitBox> body = AddBox(*entity, HitBoxPosition::Body, 1);
    std::vector<std::pair<CombatAmountType, int32_t>> received;
    // The listener also hears of hits that immunity stops. So received shows what the entity
    // reports, while applied shows which hits got as far as the rules.
    entity->onReceivedDamage.AddListener(
        *entity, [&](HitBoxPosition, Engine::Vec3, Engine::Ref<Korvane::IGameEntity>, CombatAmountType type,
                     int32_t total, const Korvane::CharacterItem&, Engine::Ref<Korvane::BaseSkill>, int32_t,
                     const Korvane::CharacterBuff&, bool) { received.emplace_back(type, total); });

    Engine::Ref<Korvane::DamageElement> element = Engine::DataAsset::Create<Korvane::DamageElement>("element");
    Korvane::DamageMap amounts;
    amounts[element] = Korvane::MinMaxFloat{10, 20};
    const Korvane::CharacterItem weapon;

    // Within 3 s of the start the entity counts as just out of a safe area: combat text Immune, no rules.
    head->ReceiveDamageWithoutConditionCheck({}, Korvane::EntityInfo::Empty, amounts, weapon, {}, 1, 7);
    EXPECT_TRUE(entity->applied.empty());
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], std::make_pair(CombatAmountType::Immune, 0));
    EXPECT_EQ(entity->CurrentHp(), 100);

    // Has to come after the immune hit above and before the hits that are meant to cost HP.
    LeaveStartImmunity();
    head->ReceiveDamageWithoutConditionCheck({}, Korvane::EntityInfo::Empty, amounts, weapon, {}, 1, 7);
    // Repeats the hit with the same map. Had the first call doubled the caller's amounts, this one
    // would arrive as 40 to 80.
    head->ReceiveDamageWithoutConditionCheck({}, Korvane::EntityInfo::Empty, amounts, weapon, {}, 1, 7);
    body->ReceiveDamageWithoutConditionCheck({}, Korvane::EntityInfo::Empty, amounts, weapon, {}, 1, 7);
    ASSERT_EQ(entity->applied.size(), 3u);
    // The head doubles both ends each time; the caller's map is not touched, so nothing compounds.
    EXPECT_EQ(entity->applied[0].begin()->second, (Korvane::MinMaxFloat{20, 40}));
    EXPECT_EQ(entity->applied[1].begin()->second, (Korvane::MinMaxFloat{20, 40}));
    EXPECT_EQ(entity->applied[2].begin()->second, (Korvane::MinMaxFloat{10, 20}));
    EXPECT_EQ(amounts.begin()->second, (Korvane::MinMaxFloat{10, 20}));
    // The minimums are what the target subtracts: 100 - 20 - 20 - 10 = 50.
    EXPECT_EQ(entity->CurrentHp(), 50);
    // The body was hit last, at rate 1, so the last report is its unscaled 10.
    EXPECT_EQ(received.back(), std::make_pair(CombatAmountType::NormalDamage, 10));
}

TEST_F(DamageableTest, LeavingASafeAreaKeepsImmunityForThreeSeconds)
{
    Engine::Ref<TargetEntity> entity = MakeTarget();
    // The immunity from the start has to be over first, or it could not be told apart from the one
    // under test.
    LeaveStartImmunity();
    EXPECT_FALSE(entity->IsImmune());
    // Sets the stamp to the present, as if the entity had just been in a safe area.
    entity->LastInSafeAreaTime = static_cast<float>(Engine::Time::UnscaledSeconds());
    StepFrame(2.0);
    EXPECT_TRUE(entity->IsImmune());
    // The limit itself is outside the span: 2 s after the stamp the entity is immune, at 3 s it no
    // longer is.
    StepFrame(1.0);  // exactly 3 s later
    EXPECT_FALSE(entity->IsImmune());
    // The flag makes the entity immune on its own, with the safe-area time already run out.
    entity->SetIsImmune(true);
    EXPECT_TRUE(entity->IsImmune());
}

TEST_F(DamageableTest, AnInstigatorInASafeAreaCannotDamage)
{
    Engine::Ref<TargetEntity> entity = MakeTarget();
    Korvane::EntityInfo instigator;
    EXPECT_TRUE(entity->CanReceiveDamageFrom(instigator));  // no identifiable instigator
    instigator.Id = "attacker";
    EXPECT_TRUE(entity->CanReceiveDamageFrom(instigator));
    // Nothing else changes between the two calls, so this flag alone turns the answer.
    instigator.IsInSafeArea = true;
    EXPECT_FALSE(entity->CanReceiveDamageFrom(instigator));
}

TEST_F(DamageableTest, AnEntityWithoutHitBoxesGetsOneAroundItsColliders)
{
    Engine::SceneObject& object = Engine::CreateObject("Target");
    // Stands away from the origin so that a center worked out in world space would show, since the
    // one expected below is local.
    object.GetTransform().SetPosition({10, 0, 0});
    auto& first = object.AddComponent<Engine::BoxCollider>();
    first.SetCenter({0, 1, 0});
    first.SetSize({1, 2, 1});
    auto& second = object.AddComponent<Engine::BoxCollider>();
    second.SetCenter({1, 1, 0});
    second.SetSize({1, 2, 1});
    auto& entity = object.AddComponent<TargetEntity>();
    // The missing box is looked for after a frame has run, with both colliders already on the
    // object.
    StepFrame();
    ASSERT_EQ(entity.HitBoxes.size(), 1u);
    Engine::Ref<DamageableHitBox> box = entity.HitBoxes[0];
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Index(), 0);
    EXPECT_EQ(box->Owner().Name(), "_HitBoxes");
    EXPECT_EQ(box->DamageableEntity(), Engine::Ref<Korvane::DamageableEntity>(entity));
    auto collider = box->GetComponent<Engine::BoxCollider>();
    ASSERT_TRUE(collider);
    // A trigger reports overlaps but does not push bodies, so the added box leaves the entity's
    // physical shape alone.
    EXPECT_TRUE(collider->IsTrigger());
    // Along x the first collider spans -0.5 to 0.5 and the second 0.5 to 1.5. Together they run
    // from -0.5 to 1.5, which is 2 wide around 0.5. Both cover y from 0 to 2, so the height stays
    // 2 around 1.
    EXPECT_EQ(collider->Size(), Engine::Vec3(2, 2, 1));
    EXPECT_EQ(collider->Center(), Engine::Vec3(0.5f, 1, 0));
}

TEST_F(DamageableTest, SnapshotsAreTakenOncePerInterval)
{
    auto& manager = Engine::CreateObject("Lag").AddComponent<Korvane::DefaultLagCompensationManager>();
    manager.UpdateSnapShotFlag(1.0f);
    EXPECT_TRUE(manager.ShouldStoreHitBoxesTransformHistory());
    // 0.059 s after the last snapshot is too soon. The flag also has to drop again here, or poses
    // would be stored on each update after the first.
    manager.UpdateSnapShotFlag(1.059f);
    EXPECT_FALSE(manager.ShouldStoreHitBoxesTransformHistory());
    // The interval counts from the snapshot at 1.0, not from the update at 1.059 that took none.
    // 0.0625 is exact in binary, so the sum does not fall short through rounding.
    manager.UpdateSnapShotFlag(1.0f + 0.0625f);
    EXPECT_TRUE(manager.ShouldStoreHitBoxesTransformHistory());
    // Rewinding is the server's alone.
    EXPECT_FALSE(manager.SimulateHitBoxes(0, 0, [] {}));
}

TEST_F(DamageableTest, DeadMeansMissingOrOutOfHp)
{
    Engine::Ref<TargetEntity> entity = MakeTarget();
    Engine::Ref<Korvane::IDamageableEntity> asDamageable(*entity);
    EXPECT_FALSE(Korvane::DamageableEntityExtensions::IsDead(asDamageable));
    // A hit can take more HP than is left, so values below 0 have to read the same as exactly 0.
    for (int32_t hp : {0, -5}) {
        entity->SetCurrentHp(hp);
        EXPECT_TRUE(Korvane::DamageableEntityExtensions::IsDead(asDamageable)) << hp;
    }
    Engine::Destroy(entity->Owner());
    StepFrame();
    EXPECT_TRUE(Korvane::DamageableEntityExtensions::IsDead(asDamageable));
}

}  // namespace damageable_test

// Stands outside the namespace, so both types are written with their full names.
DESCRIBE(damageable_test::TargetEntity, Korvane::DamageableEntity);
