#include "game/rules/caches/character_data_cache.h"

#include "rules_fixtures.h"

#include "engine/assets/data_asset.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "game/character/character_data.h"
#include "game/character/character_summon.h"
#include "game/character/custom_summon_manager.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/weapon_item.h"
#include "game/data/world/monster_character.h"
#include "game/data/world/player_character.h"
#include "game/entities/combat/damage_info.h"
#include "game/entities/monster/monster_character_entity.h"
#include "game/rules/caches/character_data_cache_manager.h"
#include "game/rules/caches/record_caches.h"

#include <gtest/gtest.h>

#include <vector>

namespace character_data_cache_test {

using namespace Korvane;

int g_additions = 0;

void CountAddition(CharacterStats&, const CharacterStats&)
{
    ++g_additions;
}

class CharacterCacheTest : public Testing::RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        soldier = Make<PlayerCharacter>("soldier");
        soldier->id = "soldier";
        soldier->stats.baseStats.hp = 100;
        soldier->stats.baseStats.hp = 100;
        soldier->stats.statsIncreaseEachLevel.hp = 10;
        std::vector<Engine::Ref<BaseCharacter>> characters{soldier};
        GameInstance::AddCharacters(characters);
        GameExtensionInstance::onAddCharacterStats = &CountAddition;
        g_additions = 0;
    }

    Engine::Ref<PlayerCharacter> soldier;
};

/// Hands every custom summon one template held directly.
class DirectSummons : public Engine::Object, public ICustomSummonManager {
public:
    Engine::Ref<BaseMonsterCharacterEntity> prefab;
    bool GetPrefab(const CharacterSummon&, Engine::Ref<BaseMonsterCharacterEntity>& found,
                   const AssetReference*& remote) override
    {
        found = prefab;
        remote = nullptr;
        return true;
    }
    void UnSummon(const CharacterSummon&) override {}
};

// With no weapon in either hand the right hand still attacks, with the game's default weapon and its damage.
TEST_F(CharacterCacheTest, EmptyHandsAttackWithTheDefaultWeapon)
{
    auto info = Engine::DataAsset::Create<DamageInfo>("fists");
    auto type = Make<WeaponType>("unarmed");
    type->damageInfo = info;
    auto fists = Make<WeaponItem>("fists");
    fists->weaponType = type;
    instance->defaultWeaponItem = fists;
    CharacterData record;
    record.SetDataId(soldier->DataId());
    Engine::Ref<CharacterDataCache> cache = CharacterDataCacheManager::GetCaches(record);
    EXPECT_TRUE(cache->IsRightHandItemAvailable());
    EXPECT_FALSE(cache->IsLeftHandItemAvailable());
    EXPECT_EQ(cache->RightHandItem().id, CharacterItem::DEFAULT_WEAPON_ID);
    EXPECT_EQ(cache->RightHandItem().dataId, fists->DataId());
    EXPECT_EQ(cache->RightHandDamageInfo(), info);
}

// An unarmed monster attacks with its own weapon and the attack description of its data, not the game's default.
TEST_F(CharacterCacheTest, AnUnarmedMonsterAttacksWithItsDataDescription)
{
    auto bite = Engine::DataAsset::Create<DamageInfo>("bite");
    auto wolf = Make<MonsterCharacter>("wolf");
    wolf->damageInfo = bite;
    auto fistsInfo = Engine::DataAsset::Create<DamageInfo>("fists");
    auto type = Make<WeaponType>("unarmed");
    type->damageInfo = fistsInfo;
    auto fists = Make<WeaponItem>("fists");
    fists->weaponType = type;
    instance->defaultWeaponItem = fists;

    Engine::SceneObject& body = Engine::CreateObject("wolf");
    auto& entity = body.AddComponent<MonsterCharacterEntity>();
    entity.characterDatabase = wolf;  // authored fields are set after the entity woke, so its caches are stale
    entity.ForceMakeCaches();
    Engine::Ref<CharacterDataCache> cache = CharacterDataCacheManager::GetCaches(entity);
    EXPECT_TRUE(cache->IsRightHandItemAvailable());
    EXPECT_EQ(cache->RightHandItem().id, CharacterItem::CreateMonsterWeapon().id);
    EXPECT_EQ(cache->RightHandDamageInfo(), bite);
    // A monster kind authored without one still has a description of its own, with no fields set.
    EXPECT_TRUE(Make<MonsterCharacter>("rat")->DamageInfo());
}

// A summon's summoner buff restricts its summoner as the summoner's own buffs do.
TEST_F(CharacterCacheTest, ASummonsSummonerBuffRestrictsTheSummoner)
{
    auto wolf = Make<MonsterCharacter>("wolf");
    wolf->summonerBuff.isHide = true;
    Engine::SceneObject& wolfTemplate = Engine::CreateTemplate("wolf");
    auto& wolfEntity = wolfTemplate.AddComponent<MonsterCharacterEntity>();
    wolfEntity.characterDatabase = wolf;
    auto summons = Engine::MakeShared<DirectSummons>();
    summons->prefab = Engine::RefTo<BaseMonsterCharacterEntity>(wolfEntity);
    GameInstance::SetCustomSummonManager(summons.As<ICustomSummonManager>());

    CharacterData record;
    record.SetDataId(soldier->DataId());
    EXPECT_FALSE(CharacterDataCacheManager::GetCaches(record)->IsHide());
    record.Summons().Add(CharacterSummon::Create(SummonType::Custom, 1));
    EXPECT_TRUE(CharacterDataCacheManager::GetCaches(record)->IsHide());

    // A summon record without id has no entry: it names no template, not even through the custom manager.
    CharacterSummon nameless = CharacterSummon::Create(SummonType::Custom, 1);
    nameless.id = " ";
    Engine::Ref<BaseMonsterCharacterEntity> prefab;
    const AssetReference* remote = nullptr;
    EXPECT_FALSE(MemoryManager::CharacterSummons().GetPrefab(nameless, prefab, remote));
    EXPECT_FALSE(prefab);
    EXPECT_TRUE(MemoryManager::CharacterSummons().GetPrefab(record.Summons().Get(0), prefab, remote));
    GameInstance::SetCustomSummonManager({});
}

// A read of an unchanged character recomputes nothing (no stats are added up); a change is paid for once, on the
// next read, however often it is read after.
TEST_F(CharacterCacheTest, AChangeIsRecomputedOnceOnTheNextRead)
{
    CharacterData record;
    record.SetDataId(soldier->DataId());
    record.SetLevel(3);
    Engine::Ref<CharacterDataCache> cache = CharacterDataCacheManager::GetCaches(record);
    EXPECT_EQ(cache->MaxHp(), 120);
    const int perRecompute = g_additions;
    ASSERT_GT(perRecompute, 0);

    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(CharacterDataCacheManager::GetCaches(record)->MaxHp(), 120);
    EXPECT_EQ(g_additions, perRecompute);

    record.SetLevel(5);
    record.SetLevel(6);
    EXPECT_EQ(g_additions, perRecompute);  // marking computes nothing
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(CharacterDataCacheManager::GetCaches(record)->MaxHp(), 150);
    EXPECT_EQ(g_additions, 2 * perRecompute);
}

// Two live records never share a cache, and a record that goes takes its cache with it.
TEST_F(CharacterCacheTest, EveryLiveRecordHasItsOwnCache)
{
    std::vector<std::unique_ptr<CharacterData>> records;
    for (int level = 1; level <= 50; ++level) {
        records.push_back(std::make_unique<CharacterData>());
        records.back()->SetDataId(soldier->DataId());
        records.back()->SetLevel(level);
    }
    for (int level = 1; level <= 50; ++level)
        EXPECT_EQ(CharacterDataCacheManager::GetCaches(*records[static_cast<std::size_t>(level - 1)])->MaxHp(),
                  100 + 10 * (level - 1));
    Engine::Ref<CharacterDataCache> old = CharacterDataCacheManager::GetCaches(*records[0]);
    records.clear();
    CharacterData fresh;
    fresh.SetDataId(soldier->DataId());
    fresh.SetLevel(2);
    EXPECT_NE(CharacterDataCacheManager::GetCaches(fresh), old);
    EXPECT_EQ(CharacterDataCacheManager::GetCaches(fresh)->MaxHp(), 110);
}

// A character entity that has been destroyed, while something still holds its memory, gets no cache from the
// registry, neither read nor marked; a live one always does.
TEST_F(CharacterCacheTest, ADestroyedEntityGetsNoCache)
{
    auto wolf = Make<MonsterCharacter>("wolf");
    Engine::SceneObject& body = Engine::CreateObject("wolf");
    auto& entity = body.AddComponent<MonsterCharacterEntity>();
    entity.characterDatabase = wolf;
    ASSERT_TRUE(CharacterDataCacheManager::MarkToMakeCaches(entity));
    ASSERT_TRUE(CharacterDataCacheManager::GetCaches(entity));

    const Engine::Pin pin(entity);
    Engine::Destroy(body);
    Clock().Advance(0.02);
    Engine::FrameLoop::Step();
    ASSERT_FALSE(entity.IsAlive());
    EXPECT_FALSE(CharacterDataCacheManager::GetCaches(entity));
    EXPECT_FALSE(CharacterDataCacheManager::MarkToMakeCaches(entity));
    CharacterDataCacheManager::RemoveCaches(entity);
    EXPECT_FALSE(CharacterDataCacheManager::GetCaches(entity));
}
}  // namespace character_data_cache_test

namespace character_data_cache_test {

// The manager object made by the first query sweeps the record caches from the frame loop: an entry untouched for
// the life time goes at the next sweep, and destroying the object empties the caches.
TEST_F(CharacterCacheTest, RecordCachesAgeEveryFrameAndGoWithTheirManager)
{
    CharacterItem item;
    item.id = "item-1";
    item.dataId = 1;
    ASSERT_NE(MemoryManager::CharacterItems().GetOrMakeCache(item.id, item), nullptr);
    ASSERT_TRUE(MemoryManager::Instance());
    EXPECT_EQ(MemoryManager::CharacterItems().Count(), 1u);

    auto frame = [this](double seconds) {
        Clock().Advance(seconds);
        Engine::FrameLoop::Step();
    };
    frame(11);  // a sweep, but the entry is young
    EXPECT_EQ(MemoryManager::CharacterItems().Count(), 1u);
    frame(25);  // 36 s untouched
    EXPECT_EQ(MemoryManager::CharacterItems().Count(), 0u);

    MemoryManager::CharacterItems().GetOrMakeCache(item.id, item);
    Engine::Ref<MemoryManager> manager = MemoryManager::Instance();
    Engine::Destroy(manager->Owner());
    frame(0.02);
    EXPECT_FALSE(manager);
    EXPECT_EQ(MemoryManager::CharacterItems().Count(), 0u);
}

}  // namespace character_data_cache_test
