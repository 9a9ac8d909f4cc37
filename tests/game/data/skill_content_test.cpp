/*
 * Loads the real skill files from the content folder, registers each one, and then checks chosen
 * values of a few of them. Log messages are collected while the files load, so content that loads
 * with a complaint fails the test as well. The later checks ask the same catalog for single skills
 * by key, and they rely on the loop having registered what those skills bring with them.
 */
#include "skill_fixtures.h"

#include "engine/assets/asset_catalog.h"
#include "engine/base/log.h"
#include "game/data/skills/guild_skill.h"
#include "game/data/skills/skill.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace Korvane;
using Korvane::Testing::DataTest;
using Korvane::Testing::TestSkillUser;

// The root comes from the environment. Without the variable it is relative to the working
// directory, so the test then has to be started from the source root.
std::filesystem::path SkillContentRoot()
{
    const char* source = std::getenv("DRAVEL_SOURCE_DIR");
    return std::filesystem::path(source != nullptr ? source : ".") / "content";
}

using SkillContentTest = DataTest;

TEST_F(SkillContentTest, TheSurvivorSkillsLoadRegisterAndHoldTheirValues)
{
    std::vector<std::string> warnings;
    // Records messages of any level other than Info. The whole list is compared afterwards, so a
    // failure shows the texts and not just a count.
    const Engine::Log::ListenerId listener =
        Engine::Log::AddListener([&warnings](Engine::LogLevel level, std::string_view tag, std::string_view text) {
            if (level != Engine::LogLevel::Info)
                warnings.push_back(std::string(tag) + ": " + std::string(text));
        });
    Engine::AssetCatalog catalog({SkillContentRoot()});
    int skills = 0;
    for (const char* folder : {"data/skills", "data/guild_skills"}) {
        for (const auto& entry : std::filesystem::directory_iterator(SkillContentRoot() / folder)) {
            // Catalog keys are relative to the content root and use a forward slash, as in
            // "data/skills/first_aid.json". The directory is read in no fixed order, so nothing in
            // the loop may depend on which file comes first.
            const std::string key = std::string(folder) + "/" + entry.path().filename().string();
            SCOPED_TRACE(key);
            Engine::Ref<Engine::Object> asset;
            ASSERT_NO_THROW(asset = catalog.Load(key));
            // The cast gives an empty reference for another type. What is not a BaseSkill must
            // then be a GuildSkill, so a stray asset of some third kind in either folder stops the
            // test.
            if (const Engine::Ref<BaseSkill> skill = asset.As<BaseSkill>()) {
                EXPECT_TRUE(GameInstance::AddGameData(GameInstance::Skills(), skill));
                ++skills;
            } else {
                const Engine::Ref<GuildSkill> guildSkill = asset.As<GuildSkill>();
                ASSERT_TRUE(guildSkill);
                EXPECT_TRUE(GameInstance::AddGameData(GameInstance::GuildSkills(), guildSkill));
            }
        }
    }
    Engine::Log::RemoveListener(listener);
    EXPECT_EQ(warnings, std::vector<std::string>());
    // Counts the BaseSkill assets; guild skills are counted by the last check below. Adding or
    // removing a content file means changing these numbers.
    EXPECT_EQ(skills, 8);

    // The bite's status effect came in with it, and its damage is infection plus a plain tear.
    const Engine::Ref<Skill> bite = catalog.Load<Skill>("data/skills/zombie_bite.json");
    EXPECT_TRUE(GameInstance::StatusEffects().contains(BaseGameData::MakeDataId("infected")));
    TestSkillUser zombie;
    zombie.isPlayer = false;
    zombie.isMonster = true;
    const DamageMap damages = bite->GetAttackDamages(zombie, 1, false);
    ASSERT_EQ(damages.size(), 2u);
    // The map has two entries, and the next check shows that the physical one holds different
    // numbers, so the first entry is the infection damage.
    EXPECT_EQ(damages.begin()->second, (MinMaxFloat{6, 10}));
    EXPECT_EQ(damages.at(physical), (MinMaxFloat{4, 6}));
    // It is dealt at the reach of the claw. Without a reach of its own a zombie that had chosen it walked on into
    // the player's body, where it could neither bite nor be aimed at, and stayed there.
    EXPECT_FLOAT_EQ(bite->GetCastDistance(zombie, 1, false), 1.6f);

    const Engine::Ref<Skill> swing = catalog.Load<Skill>("data/skills/melee_swing.json");
    ASSERT_EQ(swing->requirementEachLevels.size(), 5u);
    // The argument is the current level: 2 reads the entry for level 3.
    EXPECT_EQ(swing->GetRequireCharacterLevel(2), 5);
    EXPECT_FLOAT_EQ(*swing->TryGetAttackWeaponDamageMultiplicator(zombie, 3), 0.7f);

    const Engine::Ref<Skill> firstAid = catalog.Load<Skill>("data/skills/first_aid.json");
    EXPECT_TRUE(firstAid->RequiredTarget());
    EXPECT_EQ(firstAid->buff.recoveryHp.GetAmount(2), 45);
    const Engine::Ref<Skill> adrenaline = catalog.Load<Skill>("data/skills/adrenaline.json");
    EXPECT_FLOAT_EQ(adrenaline->GetCoolDownDuration(3), 60);
    EXPECT_EQ(GameInstance::GuildSkills().size(), 2u);
}

}  // namespace
