/*
 * Checks the values that buff and summon records keep outside themselves, in caches reached
 * through MemoryManager. A record's id leads to its entry, so a copy with the same id finds the
 * same applier or summoned monster, while a blank id stores nothing. The first two tests fill an
 * entry and then take away the id, the entry or the monster; the third asks the summon cache about
 * records that lead to no monster.
 */
#include "game/rules/caches/record_caches.h"
#include "engine/assets/data_asset.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "game/assets/asset_reference.h"
#include "game/character/character_buff.h"
#include "game/character/character_item.h"
#include "game/character/character_summon.h"
#include "game/data/skills/skill.h"
#include "game/entities/entity_info.h"
#include "game/entities/monster/monster_character_entity.h"
#include "game/instance/game_instance.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <vector>

namespace Korvane::Testing {
namespace record_caches_test {

class RecordCachesTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        instance = Engine::MakeShared<GameInstance>();
        GameInstance::SetSingleton(instance);
        // The caches are reached statically, so entries left by an earlier test could otherwise
        // answer for records made here.
        MemoryManager::ClearCaches();
    }

    void TearDown() override
    {
        MemoryManager::ClearCaches();
        GameInstance::SetSingleton(nullptr);
        SceneTest::TearDown();
    }

    Engine::Ref<GameInstance> instance;
};

TEST_F(RecordCachesTest, TheApplierIsSharedByEveryCopyOfABuffAndForgottenWithItsEntry)
{
    const CharacterBuff buff = CharacterBuff::Create(BuffType::StatusEffect, 42, 2);
    EXPECT_EQ(buff.BuffApplier().Id, "");  // never set
    EntityInfo applier;
    applier.Id = "wolf";
    applier.ObjectId = 9;
    CharacterItem weapon;
    weapon.id = "fang";
    weapon.dataId = 5;
    // The buff is const, yet it takes an applier: the value goes into the cache entry and not into
    // the record, which is why ClearCaches below makes the same buff forget it.
    buff.SetApplier(applier, weapon);

    CharacterBuff copy = buff;
    copy.level = 3;  // a refresh keeps the entry and so the applier
    EXPECT_EQ(copy.BuffApplier().Id, "wolf");
    EXPECT_EQ(copy.BuffApplier().ObjectId, 9u);
    EXPECT_EQ(copy.BuffApplierWeapon().id, "fang");
    EXPECT_EQ(copy.BuffApplierWeapon().dataId, 5);

    CharacterBuff blank = buff;
    // An id of nothing but a space counts as blank, so the call below stores nothing and the read
    // gives a default EntityInfo.
    blank.id = " ";
    blank.SetApplier(applier, weapon);
    EXPECT_EQ(blank.BuffApplier().Id, "");

    MemoryManager::ClearCaches();
    EXPECT_EQ(buff.BuffApplier().Id, "");
    EXPECT_EQ(buff.BuffApplierWeapon().id, "");
}

TEST_F(RecordCachesTest, TheSpawnedSummonGivesItsRecordLiveValuesAndItsDeath)
{
    Engine::SceneObject& body = Engine::CreateObject("wolf");
    MonsterCharacterEntity& wolf = body.AddComponent<MonsterCharacterEntity>();
    wolf.SetLevel(4);
    wolf.SetExp(30);
    wolf.SetCurrentHp(12);
    wolf.SetCurrentMp(3);

    CharacterSummon record = CharacterSummon::Create(SummonType::Skill, 77);
    record.summonRemainsDuration = 10;
    EXPECT_FALSE(record.CacheEntity());
    record.SetCacheEntity(Engine::RefTo(wolf));
    // One second comes off the 10 that remain, and level, exp, HP and MP are copied from the wolf
    // into the record.
    record.Update(1);
    EXPECT_FLOAT_EQ(record.summonRemainsDuration, 9);
    EXPECT_EQ(record.level, 4);
    EXPECT_EQ(record.exp, 30);
    EXPECT_EQ(record.currentHp, 12);
    EXPECT_EQ(record.currentMp, 3);
    EXPECT_FALSE(record.ShouldRemove());

    // No Update runs after this, so the record's own currentHp is still 12; ShouldRemove has to
    // look at the live monster to see its death.
    wolf.SetCurrentHp(0);
    EXPECT_TRUE(record.ShouldRemove());  // time is left, but the monster died

    CharacterSummon blank = record;
    blank.id = "";
    blank.SetCacheEntity(Engine::RefTo(wolf));
    EXPECT_FALSE(blank.CacheEntity());

    Engine::Destroy(body);
    StepFrame();
    // The 5 is a marker: if Update still copied from the wolf it would become 0. With 9 seconds
    // left, a missing monster is not taken for a dead one.
    record.currentHp = 5;
    record.Update(0);
    EXPECT_EQ(record.currentHp, 5);  // a destroyed monster reads as none
    EXPECT_FALSE(record.ShouldRemove());
}

TEST_F(RecordCachesTest, ASkillSummonWithoutAValidTemplateHasNoPrefabAndAnEmptySummonerBuff)
{
    Engine::Ref<Skill> howl = Engine::DataAsset::Create<Skill>("howl");
    GameInstance::Skills().insert_or_assign(howl->DataId(), howl);
    const CharacterSummon record = CharacterSummon::Create(SummonType::Skill, howl->DataId());

    CharacterSummonCacheManager& summons = MemoryManager::CharacterSummons();
    EXPECT_FALSE(summons.GetSkill(record));  // the skill summons nothing it can name
    EXPECT_FALSE(summons.GetPetItem(record));
    Engine::Ref<BaseMonsterCharacterEntity> prefab;
    // Starts non-null so that the nullptr check below proves GetPrefab resets its outputs when it
    // fails.
    const AssetReference* remote = &howl->summon.remoteMonsterCharacterEntity;
    EXPECT_FALSE(summons.GetPrefab(record, prefab, remote));
    EXPECT_FALSE(prefab);
    EXPECT_EQ(remote, nullptr);
    // A record with an id gets a CalculatedBuff that wraps no buff; only the blank id further down
    // gives a null pointer.
    const CalculatedBuff* buff = summons.GetBuff(record);
    ASSERT_NE(buff, nullptr);
    EXPECT_EQ(buff->GetBuff(), nullptr);

    CharacterSummon custom = CharacterSummon::Create(SummonType::Custom, 1);
    EXPECT_FALSE(summons.GetPrefab(custom, prefab, remote));
    custom.id = "";
    EXPECT_EQ(summons.GetBuff(custom), nullptr);
}

}  // namespace record_caches_test
}  // namespace Korvane::Testing
