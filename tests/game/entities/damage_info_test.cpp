/*
 * Pins how a damage description answers for reach and view, how it loads its effects from data,
 * and how aim and seed become spread and rotation. Custom damage is represented by a kind with
 * fixed answers, so the expected reach and view come straight from its values. Tests on assets run
 * under the scene fixture, while the geometry tests call free functions with plain numbers.
 */
#include "game/entities/combat/damage_info.h"
#include "game/character/character_item.h"
#include "game/entities/combat/damage_info_extensions.h"

#include "game/models/effects/impact_effects.h"

#include "engine/assets/asset_catalog.h"
#include "engine/base/rotation.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace damage_info_test {

using Korvane::DamageInfo;
using Korvane::DamageType;
namespace Ext = Korvane::DamageInfoExtensions;

/// A custom kind with a fixed reach.
class ReachKind : public Korvane::BaseCustomDamageInfo {
public:
    float distance = 10;

    Engine::Task<> LaunchDamageEntity(Engine::Ref<Korvane::BaseCharacterEntity>, bool, Korvane::CharacterItem, int32_t,
                                      uint8_t, uint8_t, Engine::Vec3, Engine::Ref<Korvane::ActionDamageAmounts>,
                                      Engine::Ref<Korvane::BaseSkill>, int32_t, Korvane::AimPosition) override
    {
        // Without this the function would not be a coroutine and would have no task to return.
        co_return;
    }
    Engine::Ref<Engine::Transform> GetDamageTransform(Korvane::BaseCharacterEntity&, bool) override { return {}; }
    float GetDistance() override { return distance; }
    float GetFov() override { return 45; }
    bool IsHitValid(const Korvane::HitValidateData&, const Korvane::HitRegisterData&,
                    Korvane::DamageableHitBox&) override
    {
        return true;
    }
};

using DamageInfoTest = Engine::Testing::SceneTest;

TEST_F(DamageInfoTest, TheStartDistanceShortensOnlyWithinTheKindsReach)
{
    Engine::Ref<ReachKind> kind = Engine::DataAsset::Create<ReachKind>("reach");
    Engine::Ref<DamageInfo> info = Engine::DataAsset::Create<DamageInfo>("info");
    info->damageType = DamageType::Custom;
    info->customDamageInfo = kind;
    struct Case {
        float start;
        float expected;
    };
    // A start distance of 0 or below leaves the kind's reach of 10 in force. 4 shortens it to 4,
    // while 12 lies past the reach and is cut back to 10.
    for (Case c : {Case{0, 10}, Case{-1, 10}, Case{4, 4}, Case{10, 10}, Case{12, 10}}) {
        info->startAttackDistance = c.start;
        EXPECT_FLOAT_EQ(info->GetDistance(), c.expected) << c.start;
    }
    EXPECT_FLOAT_EQ(info->GetFov(), 45);
    EXPECT_EQ(info->GetDamageInfo(), Engine::Ref<Korvane::BaseCustomDamageInfo>(kind));

    // A custom type without its object: no reach, no view, no transform, no hit.
    info->customDamageInfo = nullptr;
    // The start distance is a usable 4 here, so the reach of 0 below shows that it cannot stand in
    // for a missing kind.
    info->startAttackDistance = 4;
    Engine::Ref<Korvane::BaseCustomDamageInfo> found;
    EXPECT_FALSE(info->TryGetDamageInfo(found));
    EXPECT_FLOAT_EQ(info->GetDistance(), 0);
    EXPECT_FLOAT_EQ(info->GetFov(), 0);
    EXPECT_FALSE(info->IsHeadshotInstantDeath());
}

TEST_F(DamageInfoTest, AnAuthoredDamageInfoNamesItsImpactEffects)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "dravel-damage-info-impacts";
    // Clears what an earlier run that stopped before its last line may have left, so the catalog
    // root holds just the two files written below.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "data");
    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // on disk before the catalog reads it.
    std::ofstream(root / "data" / "sparks.json") << R"({"$type": "Korvane.ImpactEffects",
        "defaultImpactEffect": {"remoteEffect": "templates/spark.json"}})";
    std::ofstream(root / "data" / "shot.json")
        << R"({"$type": "Korvane.DamageInfo", "damageType": "Raycast", "impactEffects": "data/sparks.json"})";
    Engine::AssetCatalog catalog(std::vector<std::filesystem::path>{root});
    const Engine::Ref<DamageInfo> info = catalog.Load<DamageInfo>("data/shot.json");
    // The assertions stop the test on an empty reference, since the lines after them dereference
    // both.
    ASSERT_TRUE(info);
    ASSERT_TRUE(info->impactEffects);
    // No templates/spark.json is written, so the stored id is compared and not the template behind
    // it.
    EXPECT_EQ(info->impactEffects->defaultImpactEffect.remoteEffect.AssetId(), "templates/spark.json");
    std::filesystem::remove_all(root);
}

TEST(DamageGeometryTest, SpreadSeedsFollowTriggerAndSpreadIndex)
{
    // Trigger 0 and spread 0 put the seed 16 above the base: 100 gives 116, and INT32_MAX + 16
    // wraps round to INT32_MIN + 15.
    EXPECT_EQ(Ext::GetSpreadSeed(100, 0, 0), 116);
    EXPECT_EQ(Ext::GetSpreadSeed(100, 1, 2), 196);
    EXPECT_EQ(Ext::GetSpreadSeed(INT32_MAX, 0, 0), INT32_MIN + 15);  // wraps, never traps

    // With a range of zero the result is exactly zero, whatever the seed.
    EXPECT_EQ(Ext::GetSpread(5, 3, 4, {0, 0, 0}), Engine::Vec3(0.0f));
    const Engine::Vec3 range{3, 5, 9};
    bool anyDiffers = false;
    for (uint8_t spread = 0; spread < 8; ++spread) {
        const Engine::Vec3 shot = Ext::GetSpread(1234, 1, spread, range);
        EXPECT_EQ(shot, Ext::GetSpread(1234, 1, spread, range));  // every peer computes the same
        EXPECT_LE(std::abs(shot.x), 3.0f);
        EXPECT_LE(std::abs(shot.y), 5.0f);
        // z stays 0 although the range allows it 9.
        EXPECT_EQ(shot.z, 0.0f);
        anyDiffers = anyDiffers || shot != Ext::GetSpread(1234, 1, 0, range);
    }
    // The bounds alone would also pass for a function that returned a constant, so at least one of
    // the eight shots has to differ from spread 0.
    EXPECT_TRUE(anyDiffers);
}

TEST(DamageGeometryTest, RotationsLookAtTheAimWithTheSpreadAdded)
{
    const auto near = [](Engine::Vec3 a, Engine::Vec3 b) { return glm::length(a - b) < 1e-4f; };
    // The test compares where the forward axis ends up, not the quaternions, because q and -q
    // describe the same turn.
    const Engine::Quat straight = Ext::GetDamageRotation3D({0, 1, 0}, {0, 1, 10}, {0, 0, 0});
    EXPECT_TRUE(near(straight * Engine::Axis::Forward, {0, 0, 1}));
    const Engine::Quat right = Ext::GetDamageRotation3D({0, 0, 0}, {5, 0, 0}, {0, 0, 0});
    EXPECT_TRUE(near(right * Engine::Axis::Forward, {1, 0, 0}));
    // 90 of yaw spread turns a forward shot to +x.
    const Engine::Quat turned = Ext::GetDamageRotation3D({0, 0, 0}, {0, 0, 5}, {0, 90, 0});
    EXPECT_TRUE(near(turned * Engine::Axis::Forward, {1, 0, 0}));

    // 2D: facing +x turns z by 90 degrees.
    const Engine::Vec3 angles = Engine::Rotation::EulerAngles(Ext::GetDamageRotation2D({1, 0}));
    // The z angle is the heading plus 90: (1, 0) has heading 0 and gives 90, (0, 1) has heading 90
    // and gives 180.
    EXPECT_NEAR(angles.z, 90.0f, 1e-3f);
    EXPECT_NEAR(Engine::Rotation::EulerAngles(Ext::GetDamageRotation2D({0, 1})).z, 180.0f, 1e-3f);
}

}  // namespace damage_info_test
