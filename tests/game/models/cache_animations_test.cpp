/*
 * Builds small animation sets in memory and asks the shared cache for them by data id, always
 * under the template id 7. The getter fills the tables from the lists of the first call and
 * answers later calls from those tables, so the order of the calls is part of what is checked. The
 * tables outlive a single call and must be emptied at the end.
 */
#include "model_fixture.h"

#include "game/data/items/equipment_types.h"
#include "game/data/skills/base_skill.h"
#include "game/models/animator/cache_animations.h"

#include "engine/assets/data_asset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Korvane::ModelsTests {
namespace {

struct WeaponAnims : IWeaponAnims {
    WeaponAnims() = default;
    WeaponAnims(Engine::Ref<WeaponType> weaponType, std::string clipName)
        : type(std::move(weaponType)), clip(std::move(clipName))
    {}
    Engine::Ref<WeaponType> type;
    std::string clip;
    Engine::Ref<WeaponType> Data() const override { return type; }
};
struct SkillAnims : ISkillAnims {
    Engine::Ref<BaseSkill> skill;
    Engine::Ref<BaseSkill> Data() const override { return skill; }
};
// A second weapon set type, needed only to ask for id 7 with other template arguments than the
// tables were built with.
struct OtherAnims : IWeaponAnims {
    Engine::Ref<WeaponType> Data() const override { return {}; }
};

using CacheAnimationsTest = ModelTest;

TEST_F(CacheAnimationsTest, TheFirstModelOfATemplateFixesItsSetsAndEmptyOrForeignEntriesAreNeverFound)
{
    const auto rifle = Engine::DataAsset::Create<WeaponType>("rifle");
    const auto blade = Engine::DataAsset::Create<WeaponType>("blade");
    const std::vector<WeaponAnims> first = {{{}, "empty"}, {rifle, "rifle_a"}, {rifle, "rifle_b"}};
    const std::vector<WeaponAnims> second = {{blade, "blade"}};
    const std::vector<SkillAnims> skills;
    const auto get = [&](const std::vector<WeaponAnims>& sets, int32_t dataId, WeaponAnims& found) {
        return CacheAnimationsManager::SetAndTryGetCacheWeaponAnimations<WeaponAnims, SkillAnims>(
            7, std::span<const WeaponAnims>(sets), std::span<const SkillAnims>(skills), dataId, found);
    };
    WeaponAnims found;
    ASSERT_TRUE(get(first, rifle->DataId(), found));
    EXPECT_EQ(found.clip, "rifle_b");  // a later entry for the same type replaces an earlier one
    const auto cache = CacheAnimationsManager::GetCacheAnimations<WeaponAnims, SkillAnims>(7);
    ASSERT_TRUE(cache);
    // Three entries leave one: the set without a type is skipped and the two rifle sets share one
    // key.
    EXPECT_EQ(cache->CacheWeaponAnimations.size(), 1u);
    // The second model of the template passes other sets and still gets the first one's.
    EXPECT_FALSE(get(second, blade->DataId(), found));
    EXPECT_TRUE(get(second, rifle->DataId(), found));
    // Id 7 has tables by now, but for WeaponAnims, so the answer is null.
    EXPECT_FALSE((CacheAnimationsManager::GetCacheAnimations<OtherAnims, SkillAnims>(7)));
    SkillAnims skill;
    EXPECT_FALSE((CacheAnimationsManager::SetAndTryGetCacheSkillAnimations<WeaponAnims, SkillAnims>(
        7, std::span<const WeaponAnims>(first), std::span<const SkillAnims>(skills), 0, skill)));
    // The tables are static, so id 7 would otherwise still be filled for a later test in the same
    // process.
    CacheAnimationsManager::CacheAnims().clear();
}

}  // namespace
}  // namespace Korvane::ModelsTests
