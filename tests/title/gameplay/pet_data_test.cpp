/*
 * Checks the arithmetic and sharing rules of the pet data types without building a scene. The
 * first test runs one threshold table through the level helpers, value by value and then as a
 * whole record; the second covers shard counts, copying and clearing a record, and the summing of
 * skill levels.
 */
#include "title/gameplay/pet_data.h"
#include "game/data/skills/skill.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

namespace {

using namespace Dravel;

using PetDataTest = Engine::Testing::EngineTest;

TEST_F(PetDataTest, LevelsComeFromCumulativeThresholds)
{
    // Thresholds are running totals, not steps: with 120 points the pet has passed 100, is level 1
    // and aims for 250.
    const std::int32_t thresholds[] = {100, 250, 500};
    struct Case {
        std::int32_t exp, level, nextExp;
    };
    const Case cases[] = {{0, 0, 100},   {99, 0, 100},  {100, 1, 250}, {249, 1, 250},
                          {250, 2, 500}, {500, 3, 500}, {9000, 3, 500}};
    for (const Case& test : cases) {
        EXPECT_EQ(PetExpLevels::GetLevelByCurrentExp(thresholds, test.exp), test.level) << test.exp;
        EXPECT_EQ(PetExpLevels::GetMaxExpByCurrentExp(thresholds, test.exp), test.nextExp) << test.exp;
    }
    // Experience beyond the last threshold is cut back to it, so 9000 is reported as 500 of 500.
    const PetEXPData atMax = PetExpLevels::MakeExpData(thresholds, 9000);
    EXPECT_EQ(atMax.level, 3);
    EXPECT_EQ(atMax.currentExp, 500);
    EXPECT_EQ(atMax.nextExp, 500);
    const PetEXPData midway = PetExpLevels::MakeExpData(thresholds, 120);
    EXPECT_EQ(midway.level, 1);
    EXPECT_EQ(midway.currentExp, 120);
    EXPECT_EQ(midway.nextExp, 250);
    EXPECT_TRUE(PetExpLevels::IsAffinityUnlocked(PetAffinity{{}, "wag", 2, {}}, 2));
    EXPECT_FALSE(PetExpLevels::IsAffinityUnlocked(PetAffinity{{}, "wag", 2, {}}, 1));
}

TEST_F(PetDataTest, RecordsShardsAndSkillLevels)
{
    // Needing nothing counts as having enough.
    EXPECT_TRUE((PetShardData{0, 0}).IsHasEnoughShard());
    EXPECT_FALSE((PetShardData{4, 5}).IsHasEnoughShard());

    PetCharacterData record;
    record.petName = "Rex";
    record.skinId = 2;
    record.skillExpData = std::make_shared<std::vector<PetEXPData>>(1);
    // Copied before the write below, so the 40 can reach it just through the shared pointer.
    const PetCharacterData copy = record;
    (*record.skillExpData)[0].currentExp = 40;
    EXPECT_EQ((*copy.skillExpData)[0].currentExp, 40) << "copies share the skill exp list";
    record.SetEmpty();
    EXPECT_TRUE(record.petName.empty());
    EXPECT_FALSE(record.skillExpData);
    EXPECT_EQ(record.skinId, 0);

    const Engine::Ref<Korvane::Skill> fetch = Engine::DataAsset::Create<Korvane::Skill>("fetch");
    const Engine::Ref<PetCharacter> dog = Engine::DataAsset::Create<PetCharacter>("dog");
    // Both entries name the same skill, so they merge under one key with 1 + 2 = 3.
    dog->skills = {PetSkill{{}, fetch, 1}, PetSkill{{}, fetch, 2}};
    ASSERT_EQ(dog->CacheSkillLevels().size(), 1u);
    EXPECT_EQ(dog->CacheSkillLevels().begin()->second, 3);
}

}  // namespace
