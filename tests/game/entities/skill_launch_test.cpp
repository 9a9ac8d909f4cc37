/*
 * Casts skills on an in-process server and checks what they leave behind: lost HP, buffs, area
 * entities and summoned monsters. SetUp registers the templates, fills the shared skill table and
 * spawns a caster, an ally and a dummy; a test then calls UseSkill, steps frames until the skill
 * has launched, and reads the result from the entities. The game instance, its data tables and the
 * asset catalog in use are shared by the whole process, so what a test puts there has to be taken
 * out again, after the entities that use it.
 */
#include "entity_test_support.h"

#include "game/assets/remote_assets_manager.h"
#include "game/character/character_buff.h"
#include "game/character/character_item.h"
#include "game/character/small_records.h"
#include "game/core/pool_system.h"
#include "game/data/damage_element.h"
#include "game/data/skills/simple_area_buff_skill.h"
#include "game/data/skills/skill.h"
#include "game/data/world/monster_character.h"
#include "game/entities/combat/area_buff_entity.h"
#include "game/entities/combat/damage_info.h"
#include "game/entities/combat/damageable_entity.h"
#include "game/entities/combat/damageable_hit_box.h"
#include "game/entities/combat/default_character_use_skill_component.h"
#include "game/entities/combat/default_hit_registration_manager.h"
#include "game/entities/monster/monster_character_entity.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/rules/default_gameplay_rule.h"
#include "game/rules/default_inventory_manager.h"

#include "engine/assets/asset_catalog.h"
#include "engine/base/describe.h"
#include "engine/physics/collider.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_manager.h"
#include "support/logged_errors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace skill_launch_test {

/// Loses HP by the sum of the minimums it is given.
class Dummy : public Korvane::DamageableEntity {
public:
    int32_t MaxHp() const override { return 1000; }
    // Ignores the hit box, levels and weapon, so the HP lost is exactly the sum of the minimums.
    // The bolt's single element with 25 takes the dummy from 1000 to 975. The two reference
    // parameters are results the caller goes on with, so both have to be set.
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

class Caster : public Korvane::PlayerCharacterEntity {
public:
    int32_t MaxHp() const override { return 100; }
};

constexpr int32_t DummyAsset = 861;
constexpr int32_t CasterAsset = 862;
constexpr int32_t AreaAsset = 863;
// Shared by the dummy's hit box and the aim. The box is 1.2 high around this height, so it spans
// 0.2 to 1.4 and a level ray at 0.8 meets it.
constexpr float BodyHeight = 0.8f;

// Counts list entries, not strength: a renewed buff still gives 1, while a second entry for the
// same skill would give 2. The type is compared as well, because a buff from another source could
// carry the same data id.
int BuffsOf(const Korvane::BaseCharacterEntity& character, const Korvane::BaseSkill& skill)
{
    int count = 0;
    for (int i = 0; i < character.Buffs().Count(); ++i) {
        const Korvane::CharacterBuff buff = character.Buffs().Get(i);
        count += buff.type == Korvane::BuffType::SkillBuff && buff.dataId == skill.DataId() ? 1 : 0;
    }
    return count;
}

class SkillLaunchTest : public entity_test_support::EntityNetTest {
protected:
    void SetUp() override
    {
        EntityNetTest::SetUp();
        instance = Engine::MakeShared<Korvane::GameInstance>();
        // Has to come before the rest of the setup, which reads layers from the instance and fills
        // tables that belong to the game.
        Korvane::GameInstance::SetSingleton(instance);
        instance->inventoryManager = Engine::DataAsset::Create<Korvane::DefaultInventoryManager>("inventory_manager");

        dummyTemplate = &Engine::CreateTemplate("dummy");
        dummyTemplate->AddComponent<Engine::NetworkIdentity>().hashAssetId = DummyAsset;
        dummyTemplate->AddComponent<Dummy>();
        dummyTemplate->SetLayer(instance->monsterLayer.LayerIndex());
        Engine::SceneObject& body = Engine::CreateObject("Body", dummyTemplate->GetTransform());
        // The collider sits on this child and not on the root, so the child needs the monster
        // layer itself for a ray on that layer to find it.
        body.SetLayer(instance->monsterLayer.LayerIndex());
        body.GetTransform().SetLocalPosition({0, BodyHeight, 0});
        body.AddComponent<Engine::BoxCollider>().SetSize({0.6f, 1.2f, 0.4f});
        body.AddComponent<Korvane::CharacterHitBox>().position = Korvane::HitBoxPosition::Body;
        casterTemplate = &Engine::CreateTemplate("caster");
        casterTemplate->AddComponent<Engine::NetworkIdentity>().hashAssetId = CasterAsset;
        casterTemplate->AddComponent<Korvane::DefaultCharacterUseSkillComponent>();
        casterTemplate->AddComponent<Caster>();
        areaTemplate = &Engine::CreateTemplate("blessed ground");
        areaTemplate->AddComponent<Engine::NetworkIdentity>().hashAssetId = AreaAsset;
        areaTemplate->AddComponent<Korvane::AreaBuffEntity>();
        // The server can spawn by asset id just what was registered before, so this has to precede
        // the Spawn calls below.
        for (Engine::SceneObject* tmpl : {dummyTemplate, casterTemplate, areaTemplate})
            server->RegisterSpawnable(*tmpl);
        server->Owner().AddComponent<Korvane::DefaultHitRegistrationManager>();

        element = Engine::DataAsset::Create<Korvane::DamageElement>("arcane");
        bolt = Engine::DataAsset::Create<Korvane::Skill>("bolt");
        bolt->skillAttackType = Korvane::Skill::SkillAttackType::Normal;
        bolt->damageInfo->damageType = Korvane::DamageType::Raycast;
        // Also the skill's cast distance, as the first test checks. The dummy at z = 6 is well
        // inside it.
        bolt->damageInfo->missileDistance = 30;
        bolt->damageAmount.damageElement = element;
        // Minimum and maximum are equal, which takes chance out of the damage.
        bolt->damageAmount.amount.baseAmount = {25, 25};
        blessing = Engine::DataAsset::Create<Korvane::Skill>("blessing");
        blessing->skillBuffType = Korvane::Skill::SkillBuffType::BuffToTarget;
        // Without this, a blessing that finds no usable target could land on the caster and blur
        // the check of who was buffed.
        blessing->buffToUserIfNoTarget = false;
        // The ally at x = 2 is within reach; the buff test later moves it to x = 20, which is not.
        blessing->buffDistance.baseAmount = 5;
        // Longer than any of these tests runs, so a buff does not run out between two checks.
        blessing->buff.duration.baseAmount = 30;
        // Characters carry just a data id for each skill, so the skill is found through this
        // table.
        for (const Engine::Ref<Korvane::Skill>& skill : {bolt, blessing})
            Korvane::GameInstance::Skills().insert_or_assign(skill->DataId(), skill);

        caster = Spawn<Caster>(CasterAsset);
        // The ally stands off to the side on x, while the dummy is straight ahead on z, so the
        // bolt's ray does not pass through the ally.
        ally = Spawn<Caster>(CasterAsset, {2, 0, 0});
        dummy = Spawn<Dummy>(DummyAsset, {0, 0, 6});
        ASSERT_TRUE(caster && ally && dummy);
        for (const Engine::Ref<Caster>& character : {caster, ally}) {
            character->SetCurrentHp(100);
            character->SetSkills(
                {Korvane::CharacterSkill{bolt->DataId(), 1}, Korvane::CharacterSkill{blessing->DataId(), 1}});
            // The skill list has just changed; rebuilding the caches now lets UseSkill see the new
            // levels in the first test step.
            character->ForceMakeCaches();
        }
        dummy->SetCurrentHp(1000);
        StepFrame(3.5);  // past the start immunity
    }

    void TearDown() override
    {
        // The references are dropped while the tables and the instance still exist, and the base
        // fixture takes the network down last.
        caster = {};
        ally = {};
        dummy = {};
        Korvane::GameInstance::Skills().clear();
        Korvane::GameInstance::SetSingleton({});
        EntityNetTest::TearDown();
    }

    // Steps at 30 frames a second, so 15 frames are half a second and the usual 45 are one and a
    // half, enough for a cast to launch.
    void Steps(int frames)
    {
        for (int i = 0; i < frames; ++i)
            StepFrame(1.0 / 30);
    }

    Korvane::AimPosition AimAhead() const
    {
        Korvane::AimPosition aim;
        aim.type = Korvane::AimPositionType::Direction;
        aim.position = {0, BodyHeight, 0};
        aim.direction = {0, 0, 1};
        return aim;
    }

    // Spawns and sets up an area near the caster, with the blessing at level 1. When the spawn
    // fails it returns an empty reference, and the test's own ASSERT_TRUE reports that, since a
    // fatal assertion cannot be used in a function that returns a value.
    Engine::Ref<Korvane::AreaBuffEntity> SpawnArea(bool toEveryone, float areaDuration, float applyDuration)
    {
        Engine::Ref<Korvane::AreaBuffEntity> area = Spawn<Korvane::AreaBuffEntity>(AreaAsset, {1, 0, 0});
        if (area)
            area->Setup(caster->GetInfo(), blessing, 1, toEveryone, areaDuration, applyDuration);
        return area;
    }

    Engine::SceneObject* dummyTemplate = nullptr;
    Engine::SceneObject* casterTemplate = nullptr;
    Engine::SceneObject* areaTemplate = nullptr;
    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<Korvane::DamageElement> element;
    Engine::Ref<Korvane::Skill> bolt;
    Engine::Ref<Korvane::Skill> blessing;
    Engine::Ref<Caster> caster;
    Engine::Ref<Caster> ally;
    Engine::Ref<Dummy> dummy;
};

TEST_F(SkillLaunchTest, ADamageSkillLaunchesThroughItsDamageInfoAndHurtsOnce)
{
    caster->SetAimPosition(AimAhead());
    EXPECT_FLOAT_EQ(bolt->GetCastDistance(*caster, 1, false), 30.0f);
    ASSERT_TRUE(caster->UseSkill(bolt->DataId(), false, 0, AimAhead()));
    Steps(45);
    // Exactly one hit of 25. A skill that applied its damage twice would leave 950.
    EXPECT_EQ(dummy->CurrentHp(), 975);
    EXPECT_FALSE(caster->IsUsingSkill());

    // Aimed away, the ray misses.
    Korvane::AimPosition away = AimAhead();
    away.direction = {0, 0, -1};
    caster->SetAimPosition(away);
    // Clears the record of the last use, so that a cooldown cannot refuse the second cast and make
    // the miss look right for the wrong reason.
    caster->SetSkillUsages({});
    ASSERT_TRUE(caster->UseSkill(bolt->DataId(), false, 0, away));
    Steps(45);
    EXPECT_EQ(dummy->CurrentHp(), 975);
}

TEST_F(SkillLaunchTest, ABuffSkillBuffsItsTargetOnlyWithinReach)
{
    // The target travels as an object id, and the aim is left empty because this skill does not
    // need one.
    ASSERT_TRUE(caster->UseSkill(blessing->DataId(), false, ally->GetObjectId(), {}));
    Steps(45);
    EXPECT_EQ(BuffsOf(*ally, *blessing), 1);
    EXPECT_EQ(BuffsOf(*caster, *blessing), 0);

    // Out of the buff distance the use is refused and nobody is buffed again.
    caster->SetSkillUsages({});
    ally->GetTransform().SetPosition({20, 0, 0});
    // Noted before the refused use as the mark for both later checks: an equal value means the
    // buff was left alone, a greater one means it was renewed. The equality after 45 frames also
    // relies on the stored time standing still meanwhile.
    const float remains = ally->Buffs().Get(0).buffRemainsDuration;
    // The return value is left unchecked on purpose of the test's scope: what counts is that the
    // ally's buff stays as it was.
    caster->UseSkill(blessing->DataId(), false, ally->GetObjectId(), {});
    Steps(45);
    EXPECT_EQ(BuffsOf(*ally, *blessing), 1);
    EXPECT_FLOAT_EQ(ally->Buffs().Get(0).buffRemainsDuration, remains);

    // Back within reach, the same use renews the buff.
    caster->SetSkillUsages({});
    ally->GetTransform().SetPosition({2, 0, 0});
    ASSERT_TRUE(caster->UseSkill(blessing->DataId(), false, ally->GetObjectId(), {}));
    Steps(45);
    EXPECT_GT(ally->Buffs().Get(0).buffRemainsDuration, remains);
}

TEST_F(SkillLaunchTest, AnAreaBuffsThoseInsideEveryApplyDurationUntilItEnds)
{
    // Lives 2.5 s and pulses each 1.0 s, so pulses are due at 1.0 and 2.0. The steps below stop at
    // 0.5, 1.1, 2.1 and 3.1 s: before the first pulse, after it, after the second, and past the
    // end.
    Engine::Ref<Korvane::AreaBuffEntity> area = SpawnArea(true, 2.5f, 1.0f);
    ASSERT_TRUE(area);
    // Kept by value, because the area itself is gone by the time the server is asked about it.
    const Engine::ObjectId areaId = area->Identity()->GetObjectId();
    area->TriggerEnter(ally->Owner());
    // Entering twice, as an object with several colliders may do, must not count twice. With the
    // caster that makes two receivers.
    area->TriggerEnter(ally->Owner());
    area->TriggerEnter(caster->Owner());
    area->TriggerEnter(dummy->Owner());  // no character
    EXPECT_EQ(area->ReceivingCount(), 2u);

    Steps(15);  // the first pulse is one apply duration away
    EXPECT_EQ(BuffsOf(*ally, *blessing), 0);
    Steps(18);
    EXPECT_EQ(BuffsOf(*ally, *blessing), 1);
    EXPECT_EQ(BuffsOf(*caster, *blessing), 1);
    const float casterRemains = caster->Buffs().Get(0).buffRemainsDuration;

    // The caster leaves; only the ally's buff is renewed by the next pulse.
    area->TriggerExit(caster->Owner());
    // Taken after the first pulse and before the second, so any rise has to come from the second
    // one.
    const float allyRemains = ally->Buffs().Get(0).buffRemainsDuration;
    Steps(30);
    EXPECT_GT(ally->Buffs().Get(0).buffRemainsDuration, allyRemains);
    // An exact match: had the area kept the caster on its list, the second pulse would have
    // changed this time.
    EXPECT_FLOAT_EQ(caster->Buffs().Get(0).buffRemainsDuration, casterRemains);

    Steps(30);  // past the area's duration: it is gone from the network
    EXPECT_FALSE(server->FindSpawned(areaId));
}

TEST_F(SkillLaunchTest, AnAreaForAlliesOnlyBuffsNobodyWhereNobodyIsAnAlly)
{
    // With a pulse each 0.5 s, at least two fall within the 45 frames, so an empty result is not
    // just a matter of stepping too little. The character called ally has no party or other tie to
    // the caster in SetUp, so it does not count as one here.
    Engine::Ref<Korvane::AreaBuffEntity> area = SpawnArea(false, 5.0f, 0.5f);
    ASSERT_TRUE(area);
    area->TriggerEnter(ally->Owner());
    Steps(45);
    EXPECT_EQ(BuffsOf(*ally, *blessing), 0);
}

TEST_F(SkillLaunchTest, AnAreaBuffSkillSpawnsItsAreaAtTheAimedPointOnTheServer)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "dravel-skill-areas";
    // Clears whatever an earlier run that broke off may have left in the same folder.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "templates");
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the catalog looks at the folder.
    std::ofstream(root / "templates" / "blessed.json")
        << R"({"name": "Blessed", "components": [{"$type": "Engine.NetworkIdentity", "assetId": "templates/blessed.json"},
              {"$type": "Korvane.AreaBuffEntity"}]})";
    Engine::AssetCatalog catalog(std::vector<std::filesystem::path>{root});
    // The scene manager keeps a pointer to this local object, so it has to be set back to null
    // before the test returns.
    Engine::SceneManager::UseAssetCatalog(&catalog);
    auto sanctuary = Engine::DataAsset::Create<Korvane::SimpleAreaBuffSkill>("sanctuary");
    sanctuary->castDistance.baseAmount = 10;
    sanctuary->areaDuration.baseAmount = 3;
    sanctuary->applyDuration.baseAmount = 0.5f;
    sanctuary->applyBuffToEveryone = true;
    sanctuary->buff.duration.baseAmount = 30;
    Korvane::GameInstance::Skills().insert_or_assign(sanctuary->DataId(), sanctuary);
    caster->SetSkills({Korvane::CharacterSkill{sanctuary->DataId(), 1}});
    caster->ForceMakeCaches();
    Korvane::AimPosition aim;
    aim.type = Korvane::AimPositionType::Position;
    aim.position = {2, 0, 0};

    // No template authored: logged, nothing spawned.
    Engine::Testing::ExpectLoggedError("Unable to spawn area buff entity");
    // The cast itself still succeeds, as the template is first needed when the skill launches. The
    // expected error is announced beforehand, since it is logged during the steps that follow.
    ASSERT_TRUE(caster->UseSkill(sanctuary->DataId(), false, 0, aim));
    Steps(45);
    EXPECT_TRUE(Engine::FindObjectsOfType<Korvane::AreaBuffEntity>().empty());

    sanctuary->remoteAreaBuffEntity = Korvane::AssetReferenceAreaBuffEntity("templates/blessed.json");
    // The hash has to be made from the same path as the assetId inside the JSON, because that is
    // how the reference and the network identity come together.
    sanctuary->remoteAreaBuffEntity.hashAssetId = Engine::NetworkIdentity::HashOfAssetId("templates/blessed.json");
    caster->SetSkillUsages({});
    ASSERT_TRUE(caster->UseSkill(sanctuary->DataId(), false, 0, aim));
    Engine::Ref<Korvane::AreaBuffEntity> area;
    // Loading may take several frames, so pending loads are finished before each step. The loop
    // ends as soon as the area is there, which leaves most of its 3 seconds for the checks below.
    for (int i = 0; i < 45 && !area; ++i) {
        catalog.FinishPending();
        StepFrame(1.0 / 30);
        for (const Engine::Ref<Korvane::AreaBuffEntity>& found : Engine::FindObjectsOfType<Korvane::AreaBuffEntity>())
            if (found->Identity() && found->Identity()->GetObjectId() != 0 && found->Skill())
                area = found;
    }
    ASSERT_TRUE(area);
    EXPECT_EQ(area->Skill().Get(), sanctuary.Get());
    EXPECT_NEAR(glm::distance(area->GetTransform().Position(), glm::vec3(2, 0, 0)), 0.0f, 1e-4f);
    area->TriggerEnter(ally->Owner());
    // Twenty frames are 0.67 s, longer than the apply duration of 0.5, so at least one pulse has
    // reached the ally.
    Steps(20);
    EXPECT_EQ(BuffsOf(*ally, *sanctuary), 1);

    // What came from the catalog is let go before the catalog is. The area reference goes first,
    // then the characters, with a frame for their destruction to take effect; pooled instances and
    // loaded templates follow, and then the catalog can be detached and its files deleted.
    area = {};
    Engine::Destroy(caster->Owner());
    Engine::Destroy(ally->Owner());
    StepFrame(1.0 / 30);
    Korvane::PoolSystem::Clear();
    Korvane::RemoteAssetsManager::ReleaseAll();
    Engine::SceneManager::UseAssetCatalog(nullptr);
    std::filesystem::remove_all(root);
}

TEST_F(SkillLaunchTest, ASummonSkillSpawnsItsMonstersAndUnsummonsTheOldestBeyondItsStack)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "dravel-skill-summons";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "templates");
    // Gives the catalog something to load at this path. The monster that appears on the network
    // comes from the template registered below, which shares the path's hash.
    std::ofstream(root / "templates" / "imp.json") << R"({"name": "Imp", "components": []})";
    Engine::AssetCatalog catalog(std::vector<std::filesystem::path>{root});
    Engine::SceneManager::UseAssetCatalog(&catalog);
    instance->gameplayRule = Engine::DataAsset::Create<Korvane::DefaultGameplayRule>("rule");
    auto impData = Engine::DataAsset::Create<Korvane::MonsterCharacter>("imp");
    impData->stats.baseStats.hp = 50;
    // This table is not cleared by TearDown, so the test empties it at its end.
    Korvane::GameInstance::Characters().insert_or_assign(impData->DataId(), impData);
    Engine::SceneObject& impTemplate = Engine::CreateTemplate("imp");
    // Made from the path that the summon refers to, so the server finds this template for it.
    impTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId =
        Engine::NetworkIdentity::HashOfAssetId("templates/imp.json");
    impTemplate.AddComponent<Korvane::MonsterCharacterEntity>().characterDatabase = impData;
    server->RegisterSpawnable(impTemplate);

    auto conjure = Engine::DataAsset::Create<Korvane::Skill>("conjure");
    conjure->summon.remoteMonsterCharacterEntity =
        Korvane::AssetReferenceBaseMonsterCharacterEntity("templates/imp.json");
    // Two monsters a cast with room for three: the first cast leaves 2, the second would make 4,
    // so the oldest one has to go and 3 remain.
    conjure->summon.amountEachTime.baseAmount = 2;
    conjure->summon.maxStack.baseAmount = 3;
    conjure->summon.level.baseAmount = 4;
    // A minute is far longer than the test runs, so a summon that vanishes was pushed out and did
    // not simply expire.
    conjure->summon.duration.baseAmount = 60;
    Korvane::GameInstance::Skills().insert_or_assign(conjure->DataId(), conjure);
    caster->SetSkills({Korvane::CharacterSkill{conjure->DataId(), 1}});
    caster->ForceMakeCaches();

    ASSERT_TRUE(caster->UseSkill(conjure->DataId(), false, 0, {}));
    Steps(45);
    ASSERT_EQ(caster->Summons().Count(), 2);
    // New summons are added at the end, so index 0 is the oldest and the one expected to go.
    const Engine::ObjectId first = caster->Summons().Get(0).objectId;
    EXPECT_NE(first, 0u);
    EXPECT_TRUE(server->FindSpawned(first));

    caster->SetSkillUsages({});
    ASSERT_TRUE(caster->UseSkill(conjure->DataId(), false, 0, {}));
    Steps(45);
    ASSERT_EQ(caster->Summons().Count(), 3);
    // Checks the list and the world together: the first summon is off the list, and each one still
    // listed is really spawned.
    for (int i = 0; i < caster->Summons().Count(); ++i) {
        EXPECT_NE(caster->Summons().Get(i).objectId, first);
        EXPECT_TRUE(server->FindSpawned(caster->Summons().Get(i).objectId));
    }
    // The list is updated before the object leaves the network, so two more frames pass before
    // looking for it.
    Steps(2);
    EXPECT_FALSE(server->FindSpawned(first)) << "the oldest summon is gone from the world too";

    // The caster goes while its monster data is still in the table, with a frame for the
    // destruction to take effect.
    Engine::Destroy(caster->Owner());
    StepFrame(1.0 / 30);
    Korvane::GameInstance::Characters().clear();
    Engine::SceneManager::UseAssetCatalog(nullptr);
    std::filesystem::remove_all(root);
}

TEST_F(SkillLaunchTest, TheDefaultAimOfASkillIsItsTargetsOpponentAimOrFeet)
{
    Engine::SceneObject& aim = Engine::CreateObject("Aim", dummy->GetTransform());
    // The dummy stands at (0, 0, 6), so this child of it ends up at (0, 1.5, 6) in the world,
    // which is the point expected below.
    aim.GetTransform().SetLocalPosition({0, 1.5f, 0});
    dummy->opponentAimTransform = Engine::Ref<Engine::Transform>(aim.GetTransform());
    const Engine::Ref<Korvane::IDamageableEntity> target = dummy.As<Korvane::IDamageableEntity>();
    const glm::vec3 point = bolt->GetDefaultAttackAimPosition(*caster, 1, false, target);
    EXPECT_NEAR(point.y, 1.5f, 1e-4f);
    EXPECT_NEAR(point.z, 6.0f, 1e-4f);
    // Without a target there is nothing to aim at, and the caster's own position is returned as it
    // is.
    EXPECT_EQ(bolt->GetDefaultAttackAimPosition(*caster, 1, false, {}), caster->Position());
}

}  // namespace skill_launch_test

DESCRIBE(skill_launch_test::Dummy, Korvane::DamageableEntity);
DESCRIBE(skill_launch_test::Caster, Korvane::PlayerCharacterEntity);
