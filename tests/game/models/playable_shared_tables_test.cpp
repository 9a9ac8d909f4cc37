#include "playable_fixture.h"

#include "game/instance/game_instance.h"
#include "game/models/animator/cache_animations.h"

#include <gtest/gtest.h>

namespace Korvane::ModelsTests {
namespace {

using Tables = CacheAnimations<WeaponAnimations, SkillAnimations>;

/// The playable model's weapon sets are read through the process-wide tables of its Id, which the first model of
/// that Id builds; the weapon type's own settings serve a type the tables do not hold.
TEST_F(PlayableTest, WeaponSetsComeFromTheTablesOfTheModelsIdAndTheWeaponTypeOtherwise)
{
    const auto rifleType = Engine::DataAsset::Create<WeaponType>("rifle");
    const auto knifeType = Engine::DataAsset::Create<WeaponType>("knife");
    for (const auto& type : {rifleType, knifeType})
        GameInstance::WeaponTypes().insert_or_assign(type->DataId(), type);
    knifeType->PlayableCharacterModelSettings().applyWeaponAnimations = true;
    knifeType->PlayableCharacterModelSettings().weaponAnimations.idleState = State("knife_idle");
    Make([&](PlayableCharacterModel& m) {
        m.defaultAnimations.idleState = State("idle");
        WeaponAnimations early;
        early.weaponType = rifleType;
        early.idleState = State("rifle_early");
        WeaponAnimations late;
        late.weaponType = rifleType;
        late.idleState = State("rifle_idle");
        m.weaponAnimations = {early, late};
    });

    WeaponAnimations* rifle = model->TryGetWeaponAnimations(rifleType->DataId());
    const std::shared_ptr<Tables> tables =
        CacheAnimationsManager::GetCacheAnimations<WeaponAnimations, SkillAnimations>(model->Id());
    ASSERT_TRUE(tables);
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(rifle, &tables->CacheWeaponAnimations.at(rifleType->DataId())) << "an entry of the shared table";
    EXPECT_EQ(rifle->idleState.clip, State("rifle_idle").clip) << "the later entry for a type wins";

    // The tables are fixed once built: a later edit of the model's own list does not reach them.
    model->weaponAnimations.clear();
    EXPECT_EQ(model->TryGetWeaponAnimations(rifleType->DataId()), rifle);

    WeaponAnimations* knife = model->TryGetWeaponAnimations(knifeType->DataId());
    EXPECT_EQ(knife, &knifeType->PlayableCharacterModelSettings().weaponAnimations);
    knifeType->PlayableCharacterModelSettings().applyWeaponAnimations = false;
    EXPECT_EQ(model->TryGetWeaponAnimations(knifeType->DataId()), nullptr);
}

}  // namespace
}  // namespace Korvane::ModelsTests
