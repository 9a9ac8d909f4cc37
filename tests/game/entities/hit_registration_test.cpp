/*
 * Checks that a reported hit costs the target HP only if it fits an action prepared earlier and
 * was not counted before. The fixture spawns an attacker and a Target with one spherical hit box;
 * Prepare stores an action under a seed, Honest builds a matching report and Report passes it to
 * the validation. Tests alter one step of this path and look at the answer and the HP, where each
 * accepted hit takes 10. Others cover how long records live, the limit of the hit box history, the
 * way by network command and the serialized form of a report.
 */
#include "entity_test_support.h"

#include "game/character/character_item.h"
#include "game/data/damage_element.h"
#include "game/entities/combat/damage_info.h"
#include "game/entities/combat/damageable_entity.h"
#include "game/entities/combat/damageable_hit_box.h"
#include "game/entities/combat/default_hit_registration_manager.h"
#include "game/entities/combat/default_lag_compensation_manager.h"
#include "game/entities/combat/hit_register_data.h"
#include "game/entities/combat/hit_validate_data.h"
#include "game/entities/entity_info.h"

#include "engine/base/binary.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "support/logged_errors.h"

#include <gtest/gtest.h>

namespace hit_registration_test {

using Korvane::DefaultHitRegistrationManager;
using Korvane::HitRegisterData;

/// Loses HP by the sum of the minimums it is given.
class Target : public Korvane::DamageableEntity {
public:
    int32_t MaxHp() const override { return 1000; }
    void ApplyReceiveDamage(Korvane::HitBoxPosition, Engine::Vec3, const Korvane::EntityInfo&,
                            Korvane::DamageMap& damageAmounts, const Korvane::CharacterItem&,
                            Engine::Ref<Korvane::BaseSkill>, int32_t, int32_t,
                            Korvane::CombatAmountType& combatAmountType, int32_t& totalDamage) override
    {
        float total = 0;
        for (const auto& [element, amount] : damageAmounts)
            total += amount.min;
        // The cast drops any fraction. With the single element of {10, 10} from Prepare the total
        // is 10, which takes HP from 1000 to 990.
        totalDamage = static_cast<int32_t>(total);
        combatAmountType = Korvane::CombatAmountType::NormalDamage;
        SetCurrentHp(CurrentHp() - totalDamage);
    }
};

// Kept apart from 801 to 803, which the base fixture registers with the same server.
constexpr int32_t TargetAsset = 811;
// The seed ties a report to its prepared action: Prepare and Honest have to be given the same one
// for a hit to count.
constexpr int32_t Seed = 537;

class HitRegistrationTest : public entity_test_support::EntityNetTest {
protected:
    void SetUp() override
    {
        // Has to come first, as the lines below use the server it starts.
        EntityNetTest::SetUp();
        Engine::SceneObject& targetTemplate = Engine::CreateTemplate("target");
        targetTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = TargetAsset;
        targetTemplate.AddComponent<Target>();
        // The box is a child of the target with no offset, so its centre is the target's position,
        // which Honest reports as the hit point.
        Engine::SceneObject& box = Engine::CreateObject("Body", targetTemplate.GetTransform());
        // The distances in the forged reports build on this radius.
        box.AddComponent<Engine::SphereCollider>().SetRadius(0.5f);
        box.AddComponent<Korvane::DamageableHitBox>();
        // The server is running already, but the template must be known before the target is
        // spawned below.
        server->RegisterSpawnable(targetTemplate);
        registration = &server->Owner().AddComponent<DefaultHitRegistrationManager>();

        attacker = Spawn(entity_test_support::EntityAsset);
        target = Spawn<Target>(TargetAsset, {5, 0, 0});
        // Fatal, because the next line and the tests dereference both.
        ASSERT_TRUE(attacker && target);
        target->SetCurrentHp(1000);
        element = Engine::DataAsset::Create<Korvane::DamageElement>("element");
        StepFrame(3.5);  // past the start immunity; the probe exists from here
        // With exactly one box, index 0 is the only good one; the forged report with index 1
        // relies on this.
        ASSERT_EQ(target->HitBoxes.size(), 1u);
    }

    /// An action of `triggers` triggers doing 10 of damage each, with the weapon's spread amount.
    void Prepare(int32_t seed, int triggers = 2, uint8_t fireSpread = 0)
    {
        Korvane::DamageMap map;
        // Minimum and maximum are equal, so each accepted hit does exactly 10.
        map[element] = Korvane::MinMaxFloat{10, 10};
        // One damage map per trigger, and as many 0.1 entries in the list below. The default of 2
        // triggers makes trigger indices 0 and 1 valid.
        auto amounts = Engine::MakeShared<Korvane::ActionDamageAmounts>(std::vector<Korvane::DamageMap>(triggers, map));
        registration->PrepareHitRegValidation(*attacker, seed, std::vector<float>(triggers, 0.1f), fireSpread, {},
                                              amounts, false, Korvane::CharacterItem{}, {}, 0);
    }

    /// What an honest client sends: the box's own position as the hit point.
    HitRegisterData Honest(int32_t seed = Seed) const
    {
        // The trigger and spread indices keep their defaults, both 0, so an unchanged report is
        // counted under the key "0_0".
        HitRegisterData hit;
        hit.SimulateSeed = seed;
        hit.HitObjectId = target->GetObjectId();
        hit.HitOrigin = target->GetTransform().Position();
        return hit;
    }

    // Calls the validation directly at the server, with no network between.
    bool Report(const HitRegisterData& hit)
    {
        return registration->PerformValidation(Engine::Ref<Korvane::BaseGameEntity>(*attacker), hit);
    }

    DefaultHitRegistrationManager* registration = nullptr;
    // Prepare and Report both use this member, so a test that puts another entity here changes the
    // attacker for both.
    Engine::Ref<entity_test_support::TestEntity> attacker;
    Engine::Ref<Target> target;
    Engine::Ref<Korvane::DamageElement> element;
};

TEST_F(HitRegistrationTest, AnHonestHitCountsOnceAndAReplayDoesNothing)
{
    Prepare(Seed);
    ASSERT_TRUE(Report(Honest()));
    EXPECT_EQ(target->CurrentHp(), 990);
    EXPECT_FALSE(Report(Honest()));  // the same launch hits the same object at most once
    EXPECT_EQ(target->CurrentHp(), 990);

    HitRegisterData secondTrigger = Honest();
    // Another trigger of the same action is a launch of its own, so the same target may be hit
    // again.
    secondTrigger.TriggerIndex = 1;
    EXPECT_TRUE(Report(secondTrigger));
    EXPECT_EQ(target->CurrentHp(), 980);
    Engine::Ref<Korvane::HitValidateData> record = registration->GetHitValidateData(*attacker, Seed);
    ASSERT_TRUE(record);
    // The keys are trigger and spread index. The refused replay was not counted, so "0_0" stays at
    // 1 although two reports came for it.
    EXPECT_EQ(record->HitsCount.at("0_0"), 1);
    EXPECT_EQ(record->HitsCount.at("1_0"), 1);
    // The object id is appended to the launch key; this entry is what makes a second report on the
    // same object a replay.
    EXPECT_TRUE(record->HitObjects.contains(fmt::format("1_0_{}", target->GetObjectId())));

    // Preparing the same action again keeps what was accepted.
    Prepare(Seed);
    EXPECT_FALSE(Report(Honest()));
}

TEST_F(HitRegistrationTest, ForgedReportsAreRefused)
{
    // Three triggers make indices 0 to 2 valid. A spread of 2 also allows 0 to 2, one more than
    // its number: index 3 is refused below and index 2 is accepted at the end.
    Prepare(Seed, 3, 2);
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*forge)(HitRegisterData&);
    };
    const Case cases[] = {
        {"trigger beyond the action", [](HitRegisterData& hit) { hit.TriggerIndex = 3; }},
        {"spread index beyond the launched amount", [](HitRegisterData& hit) { hit.SpreadIndex = 3; }},
        {"spread index far beyond", [](HitRegisterData& hit) { hit.SpreadIndex = 255; }},
        {"no such object", [](HitRegisterData& hit) { hit.HitObjectId = 9999; }},
        {"no such hit box", [](HitRegisterData& hit) { hit.HitBoxIndex = 1; }},
        // The box's largest extent is 0.5: 0.5 + 2.0 of tolerance.
        {"hit point too far from the box", [](HitRegisterData& hit) { hit.HitOrigin.y += 2.6f; }},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh honest report and spoils a single field, so the refusal
        // can be put down to that field.
        HitRegisterData hit = Honest();
        c.forge(hit);
        EXPECT_FALSE(Report(hit)) << c.name;
    }
    // One check after the loop covers all cases, since an accepted report would have taken 10.
    EXPECT_EQ(target->CurrentHp(), 1000);

    // The counterpart at the limits: the highest spread index and 2.4 from the centre, within the
    // 2.5 allowed where 2.6 was too far. It also shows that the refused reports did not use up the
    // action.
    HitRegisterData nearEdge = Honest();
    nearEdge.SpreadIndex = 2;
    nearEdge.HitOrigin.y += 2.4f;
    EXPECT_TRUE(Report(nearEdge));
    EXPECT_EQ(target->CurrentHp(), 990);
}

TEST_F(HitRegistrationTest, UnpreparedAndLateReportsAreRefusedWithALoggedError)
{
    Engine::Testing::ExpectLoggedError("Cannot find hit validating data");
    // Nothing has been prepared yet, so the seed leads to no record.
    EXPECT_FALSE(Report(Honest()));

    // One action more than the 16 that are kept: seed 1, the oldest, goes and seeds 2 to 17 stay.
    for (int32_t seed = 1; seed <= 17; ++seed)
        Prepare(seed);
    EXPECT_EQ(DefaultHitRegistrationManager::RecordCount(), 16u);
    EXPECT_FALSE(Report(Honest(1)));  // pushed out by the 17th action
    // Seed 2 is now the oldest record and still works, so exactly one was pushed out.
    EXPECT_TRUE(Report(Honest(2)));
    EXPECT_EQ(target->CurrentHp(), 990);
}

TEST_F(HitRegistrationTest, AFloodOfUnpreparedReportsLogsOnlyAFewLines)
{
    // A peer may send reports without attacks as fast as it likes; each is refused, but the log is not its to fill.
    Engine::Testing::ExpectLoggedError("Cannot find hit validating data");
    int lines = 0;
    // The listener writes to the local `lines`, so it must be removed before the test returns. The
    // checks in between are EXPECT, which do not return early and skip the removal.
    const Engine::Log::ListenerId listener =
        Engine::Log::AddListener([&lines](Engine::LogLevel level, std::string_view, std::string_view text) {
            // Filters by level and text, so other log lines do not change the count.
            if (level == Engine::LogLevel::Error && text.find("hit validating data") != std::string_view::npos)
                ++lines;
        });
    for (int i = 0; i < 1000; ++i)
        EXPECT_FALSE(Report(Honest()));
    Engine::Log::RemoveListener(listener);
    // All 1000 reports are refused, but only 5 of them leave a line.
    EXPECT_EQ(lines, 5);
    EXPECT_EQ(target->CurrentHp(), 1000);
}

TEST_F(HitRegistrationTest, ADestroyedAttackerLeavesNoRecords)
{
    Prepare(1);
    Prepare(2);
    EXPECT_EQ(DefaultHitRegistrationManager::RecordCount(), 2u);
    Engine::Destroy(attacker->Owner());
    // Destroy takes effect during the frame, so the records are counted after it.
    StepFrame();
    EXPECT_EQ(DefaultHitRegistrationManager::RecordCount(), 0u);
}

TEST_F(HitRegistrationTest, RecordsOfAnAttackerGoneWithoutItsIdGoAtALaterDestroyAndTheLivingKeepTheirs)
{
    // Never spawned, so it has no id by which its records could be found when it goes.
    Engine::SceneObject& loose = Engine::CreateObject("loose");
    auto& stranger = loose.AddComponent<entity_test_support::TestEntity>();
    Korvane::DamageMap map;
    map[element] = Korvane::MinMaxFloat{10, 10};
    auto amounts = Engine::MakeShared<Korvane::ActionDamageAmounts>(std::vector<Korvane::DamageMap>(1, map));
    // Called directly, because Prepare always uses the fixture's attacker.
    registration->PrepareHitRegValidation(stranger, Seed, {0.1f}, 0, {}, amounts, false, Korvane::CharacterItem{}, {},
                                          0);
    Prepare(1);
    Prepare(2);
    // One record of the stranger and two of the attacker.
    EXPECT_EQ(DefaultHitRegistrationManager::RecordCount(), 3u);
    Engine::Destroy(loose);
    StepFrame();
    // The bystander has no records itself. Its end is the occasion on which those of the vanished
    // stranger are dropped, which takes the count from 3 to 2.
    Engine::Destroy(Engine::CreateObject("bystander").AddComponent<entity_test_support::TestEntity>().Owner());
    StepFrame();
    EXPECT_EQ(DefaultHitRegistrationManager::RecordCount(), 2u);
    EXPECT_TRUE(registration->GetHitValidateData(*attacker, 1));
    EXPECT_TRUE(registration->GetHitValidateData(*attacker, 2));
}

TEST_F(HitRegistrationTest, TheHistoryLimitIsTheLagCompensationManagersEvenAfterItIsReplaced)
{
    const Engine::Ref<Korvane::DamageableHitBox> box = target->HitBoxes.front();
    auto& first = server->Owner().AddComponent<Korvane::DefaultLagCompensationManager>();
    first.maxHistorySize = 2;
    auto& ignored = server->Owner().AddComponent<Korvane::DefaultLagCompensationManager>();
    ignored.maxHistorySize = 7;
    // Five entries tell the limits apart: 2 from the first manager leaves 2, while 7 from the
    // second would have kept all five.
    for (int64_t time = 100; time <= 500; time += 100)
        target->AddHitBoxesTransformHistory(time);
    EXPECT_EQ(box->HistoryCount(), 2u) << "the first manager on the object rules";

    // Destroyed at once, because the lines below ask for the current manager without a frame in
    // between.
    Engine::DestroyImmediate(first);
    auto& replacement = server->Owner().AddComponent<Korvane::DefaultLagCompensationManager>();
    replacement.maxHistorySize = 4;
    // The second manager was on the object before the replacement, so it takes over first. The
    // cast gives the address of the interface part, the same kind of pointer as Get() returns.
    EXPECT_EQ(target->LagCompensationManager().Get(), static_cast<Korvane::ILagCompensationManager*>(&ignored));
    Engine::DestroyImmediate(ignored);
    EXPECT_EQ(target->LagCompensationManager().Get(), static_cast<Korvane::ILagCompensationManager*>(&replacement));
    // Times 600 to 1000 are five more entries on top of the two kept. A limit of 4 leaves 700,
    // 800, 900 and 1000, with the oldest at index 0.
    for (int64_t time = 600; time <= 1000; time += 100)
        box->AddTransformHistory(time);
    EXPECT_EQ(box->HistoryCount(), 4u);
    EXPECT_EQ(box->HistoryAt(0).Time, 700);
}

TEST_F(HitRegistrationTest, AReportOnATargetDestroyedOnItsWayIsRefusedQuietly)
{
    Prepare(Seed);
    // Built while the target still exists, since Honest reads its id and position.
    const HitRegisterData hit = Honest();
    Engine::Destroy(target->Owner());
    StepFrame();
    EXPECT_FALSE(Report(hit));
    EXPECT_TRUE(registration->GetHitValidateData(*attacker, Seed)) << "the attacker's record stays for its other hits";
}

TEST_F(HitRegistrationTest, TheOwnersReportTravelsAsACommand)
{
    entity_test_support::LocalManager* client = Join();
    Engine::Ref<entity_test_support::TestEntity> owned =
        Spawn(entity_test_support::EntityAsset, {0, 0, 0}, server->ConnectionIds().front());
    ASSERT_TRUE(owned);
    // The client's copy is dereferenced below, so the test waits until it has arrived.
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(Mirror(*client, owned->GetObjectId())); }));
    // Swapped before Prepare, so the record is stored for the entity whose client will send the
    // report.
    attacker = owned;
    Prepare(Seed);
    // Called on the client's copy while the HP is read at the server, so it drops only after the
    // command has crossed and been accepted.
    Mirror(*client, owned->GetObjectId())->CallCmdPerformHitRegValidation(Honest());
    EXPECT_TRUE(StepUntil([&] { return target->CurrentHp() == 990; }));
}

TEST(HitRegisterDataTest, TheWireFormKeepsEveryFieldAndTheKeysJoinByUnderscore)
{
    HitRegisterData hit;
    // A negative seed also checks that the sign survives.
    hit.SimulateSeed = -12345;
    hit.TriggerIndex = 2;
    hit.SpreadIndex = 7;
    hit.LaunchTimestamp = 1700000000123;
    hit.Origin = {1.5f, -2, 3};
    hit.Direction = Korvane::DirectionVector3({0.577f, -1.0f, 0.999f});
    hit.HitTimestamp = 1700000000223;
    hit.HitObjectId = 77;
    hit.HitBoxIndex = 3;
    hit.HitOrigin = {4, 5, 6};
    // The destination is optional, so the form without it and the form with it are both written
    // and read back.
    for (bool withDestination : {false, true}) {
        hit.HitDestination.reset();
        if (withDestination)
            hit.HitDestination = Engine::Vec3(7, 8, 9);
        Engine::BinaryWriter writer;
        hit.Serialize(writer);
        Engine::BinaryReader reader(writer.Data());
        HitRegisterData read;
        // Filled beforehand, so reading a report without a destination has to clear it; a
        // left-over (1, 1, 1) would make the comparison fail.
        read.HitDestination = Engine::Vec3(1, 1, 1);
        read.Deserialize(reader);
        EXPECT_EQ(read, hit);
        // The reader must take exactly as many bytes as were written, or whatever follows in a
        // message would be read from the wrong place.
        EXPECT_EQ(reader.Remaining(), 0u);
    }
    // The direction is held in whole hundredths, cut towards zero and not rounded: 0.577 becomes
    // 57 and 0.999 becomes 99.
    EXPECT_EQ(hit.Direction.x, 57);
    EXPECT_EQ(hit.Direction.y, -100);
    EXPECT_EQ(hit.Direction.z, 99);
    EXPECT_EQ(hit.GetHitId(), "2_7");
    // The hit id with the object id added, which is the form of the HitObjects entries.
    EXPECT_EQ(hit.GetHitObjectId(), "2_7_77");
    EXPECT_EQ(Korvane::HitRegistrationUtils::MakeValidateId(1042, 537), "1042_537");

    Engine::BinaryWriter writer;
    hit.Serialize(writer);
    // Drops the last byte. `hit` still has its destination from the second pass of the loop, and a
    // cut report must throw instead of giving half-read values.
    std::vector<uint8_t> bytes(writer.Data().begin(), writer.Data().end() - 1);
    Engine::BinaryReader shortReader(bytes);
    HitRegisterData read;
    EXPECT_THROW(read.Deserialize(shortReader), Engine::ReadError);
}

}  // namespace hit_registration_test

DESCRIBE(hit_registration_test::Target, Korvane::DamageableEntity);
