/*
 * Checks how much health a buff gives or takes, when it does so, and whom the change is reported
 * from. A test registers a skill carrying a buff, applies it to a spawned character or gives that
 * character a summon, then runs one-second frames and compares health, events and remaining
 * records. Health starts from a known value, so every expected number follows from the buff's
 * total and its duration. Skills, caches, loaded assets and the game instance are reached through
 * static calls, so the fixture fills them in for each test and clears them afterwards.
 */
#include "entity_test_support.h"

#include "game/assets/remote_assets_manager.h"
#include "game/character/character_item.h"
#include "game/character/character_summon.h"
#include "game/data/damage_element.h"
#include "game/data/items/usable_items.h"
#include "game/data/skills/skill.h"
#include "game/data/world/monster_character.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/character/character_skill_and_buff_component.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/rules/caches/record_caches.h"

#include "engine/assets/asset_catalog.h"
#include "engine/assets/data_asset.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_manager.h"
#include "support/game_content.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace buff_recovery_test {

using namespace entity_test_support;
using Korvane::CharacterItem;

/// A character that writes down who its damage over time is reported from.
class Patient : public Korvane::BaseCharacterEntity {
public:
    struct Hit {
        std::string instigatorId;
        std::string weaponId;
        Engine::Ref<Korvane::BaseSkill> skill;
        int32_t total = 0;
    };
    std::vector<Hit> hits;

    int32_t DataId() const override { return 0; }
    void SetDataId(int32_t) override {}
    // The ceiling for recovery: a buff of 80 on 50 health ends at 100.
    int32_t MaxHp() const override { return 100; }

    void ReceivedDamage(Korvane::HitBoxPosition position, Engine::Vec3 fromPosition,
                        const Korvane::EntityInfo& instigator, const Korvane::DamageMap& damageAmounts,
                        Korvane::CombatAmountType combatAmountType, int32_t totalDamage, const CharacterItem& weapon,
                        Engine::Ref<Korvane::BaseSkill> skill, int32_t skillLevel, const Korvane::CharacterBuff& buff,
                        bool isDamageOverTime) override
    {
        // Other damage is left out of the list, so the number of hits equals the number of
        // damaging ticks. The call goes on to the base class with its arguments unchanged.
        if (isDamageOverTime)
            hits.push_back({instigator.Id, weapon.id, skill, totalDamage});
        BaseCharacterEntity::ReceivedDamage(position, fromPosition, instigator, damageAmounts, combatAmountType,
                                            totalDamage, weapon, skill, skillLevel, buff, isDamageOverTime);
    }
};

// Ties the template registered in SetUp to the Spawn call that asks for it.
constexpr int32_t PatientAsset = 841;

class BuffRecoveryTest : public EntityNetTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the server is used just below. The template must be
        // registered and the game instance set before the patient is spawned.
        EntityNetTest::SetUp();
        Engine::SceneObject& patientTemplate = Engine::CreateTemplate("patient");
        patientTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = PatientAsset;
        patientTemplate.AddComponent<Patient>();
        server->RegisterSpawnable(patientTemplate);
        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        knife = Engine::DataAsset::Create<Korvane::JunkItem>("knife");
        patient = Spawn<Patient>(PatientAsset);
        ASSERT_TRUE(patient);
        // Half of the maximum leaves room to see both gains and losses.
        patient->SetCurrentHp(50);
        applier.Type = "Character";
        applier.ObjectId = 77;
        applier.Id = "poisoner";
    }

    void TearDown() override
    {
        // The reference to the patient is dropped before the things it may use, and the base
        // fixture goes last. What is cleared in between is static and would otherwise carry over
        // into the next test.
        patient = {};
        Korvane::GameInstance::Skills().clear();
        Korvane::MemoryManager::ClearCaches();
        Korvane::RemoteAssetsManager::ReleaseAll();
        Engine::SceneManager::UseAssetCatalog(nullptr);
        Korvane::GameInstance::SetSingleton({});
        EntityNetTest::TearDown();
    }

    // Makes a skill whose buff goes to its user; a duration of 0 makes the buff instant. The skill
    // is registered by its DataId because ApplyBuff is handed just that number and has to look the
    // skill up.
    Engine::Ref<Korvane::Skill> BuffSkill(const std::string& name, float duration)
    {
        auto skill = Engine::DataAsset::Create<Korvane::Skill>(name);
        skill->skillBuffType = Korvane::Skill::SkillBuffType::BuffToUser;
        skill->buff.duration.baseAmount = duration;
        Korvane::GameInstance::Skills().insert_or_assign(skill->DataId(), skill);
        return skill;
    }

    /// Seconds of the character's frame, as the game network manager runs it, with its caches made first.
    void Seconds(int count)
    {
        for (int i = 0; i < count; ++i) {
            // Each pass is one whole second, so a buff of 2 seconds ticks twice and shares come
            // out as round numbers.
            StepFrame(1.0);
            patient->ForceMakeCaches();
            patient->DoUpdate();
        }
    }

    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<Korvane::JunkItem> knife;
    Engine::Ref<Patient> patient;
    Korvane::EntityInfo applier;
};

TEST_F(BuffRecoveryTest, AnInstantBuffLandsWholeAtOnceFromItsApplier)
{
    struct Case {
        int32_t recoveryHp;
        int32_t hpAfter;
        int32_t recovered;
        int32_t decreased;
    };
    int index = 0;
    // From 50 health, 30 gives 80. A recovery of -4 gives 46 and is reported as a decrease of 4, a
    // positive amount. 80 stops at the maximum of 100, yet the event still reports the full 80.
    for (const Case& c : {Case{30, 80, 30, 0}, Case{-4, 46, 0, 4}, Case{80, 100, 80, 0}}) {
        patient->SetCurrentHp(50);
        auto skill = BuffSkill("instant " + std::to_string(index++), 0);
        skill->buff.recoveryHp.baseAmount = c.recoveryHp;
        std::vector<std::string> causers;
        int32_t recovered = 0;
        int32_t decreased = 0;
        // The listeners hold references to variables of this loop pass, so they must be removed
        // before the pass ends.
        patient->onBuffHpRecovery.AddListener(*patient, [&](const Korvane::EntityInfo& causer, int32_t amount) {
            causers.push_back(causer.Id);
            recovered += amount;
        });
        patient->onBuffHpDecrease.AddListener(*patient, [&](const Korvane::EntityInfo& causer, int32_t amount) {
            causers.push_back(causer.Id);
            decreased += amount;
        });

        patient->ApplyBuff(skill->DataId(), Korvane::BuffType::SkillBuff, 1, applier, CharacterItem::Empty);
        EXPECT_EQ(patient->CurrentHp(), c.hpAfter) << c.recoveryHp << ": before any tick";
        EXPECT_EQ(recovered, c.recovered) << c.recoveryHp;
        EXPECT_EQ(decreased, c.decreased) << c.recoveryHp;
        // A list with exactly one name also proves that a single event was raised, by the applier
        // and not the patient.
        EXPECT_EQ(causers, std::vector<std::string>{"poisoner"}) << c.recoveryHp;
        Seconds(2);
        EXPECT_EQ(patient->CurrentHp(), c.hpAfter) << c.recoveryHp << ": an instant buff applies only once";
        EXPECT_EQ(patient->Buffs().Count(), 0);
        patient->onBuffHpRecovery.RemoveAllListeners();
        patient->onBuffHpDecrease.RemoveAllListeners();
    }
}

TEST_F(BuffRecoveryTest, ATimedBuffGivesItsTotalOnceAlsoAfterTimeSpentDead)
{
    struct Case {
        int deadSeconds;
    };
    int index = 0;
    // Sixty seconds dead is far longer than the buff's 10, so the first tick after it has more
    // time gathered than the buff may pay out.
    for (const Case& c : {Case{0}, Case{60}}) {
        // Starting at 1 keeps the right result, 51, below the maximum. If all 60 gathered seconds
        // were paid at 5 a second, 300 would be added and health would stop at 100 instead.
        patient->SetCurrentHp(1);
        auto skill = BuffSkill("mending " + std::to_string(index++), 10);
        skill->buff.recoveryHp.baseAmount = 50;
        patient->ApplyBuff(skill->DataId(), Korvane::BuffType::SkillBuff, 1, applier, CharacterItem::Empty);
        ASSERT_EQ(patient->Buffs().Count(), 1);
        // The id is kept now because the buff will be gone from the list when its recovery record
        // is looked up.
        const std::string buffId = patient->Buffs().Get(0).id;
        if (c.deadSeconds > 0) {
            // No tick runs while dead; the time gathers and comes in the first tick after.
            patient->SetCurrentHp(0);
            Seconds(c.deadSeconds);
            patient->SetCurrentHp(1);
        }
        // Five seconds more than the duration, so a share given after the end would show.
        Seconds(15);
        EXPECT_EQ(patient->CurrentHp(), 51) << c.deadSeconds << ": the whole 50, and no share after it ran out";
        EXPECT_EQ(patient->Buffs().Count(), 0) << c.deadSeconds;
        EXPECT_FALSE(patient->SkillAndBuffComponent->HasRecoveryData(buffId)) << c.deadSeconds;
    }
}

TEST_F(BuffRecoveryTest, DamageOverTimeIsReportedFromTheAppliersWeaponAndTheBuffsSkill)
{
    auto element = Engine::DataAsset::Create<Korvane::DamageElement>("venom");
    auto skill = BuffSkill("poison", 2);
    Korvane::DamageIncremental venom;
    venom.damageElement = element;
    // A total of 10 spread over the 2 seconds gives 5 for each one-second tick, and 50 health ends
    // at 40.
    venom.amount.baseAmount = {10, 10};
    skill->buff.damageOverTimes.push_back(venom);
    // The created item has an id of its own, by which the hits are matched to it.
    const CharacterItem weapon = CharacterItem::Create(*knife);

    patient->ApplyBuff(skill->DataId(), Korvane::BuffType::SkillBuff, 1, applier, weapon);
    // The third second would bring a third hit if the damage outlasted the buff.
    Seconds(3);
    ASSERT_EQ(patient->hits.size(), 2u);
    for (const Patient::Hit& hit : patient->hits) {
        EXPECT_EQ(hit.instigatorId, "poisoner");
        EXPECT_EQ(hit.weaponId, weapon.id);
        EXPECT_EQ(hit.skill, skill.As<Korvane::BaseSkill>());
        EXPECT_EQ(hit.total, 5);
    }
    EXPECT_EQ(patient->CurrentHp(), 40);
}

TEST_F(BuffRecoveryTest, ASummonsBuffSpreadsOverItsDurationAndStopsOnTheTickThatDismissesIt)
{
    const char* source = std::getenv("DRAVEL_SOURCE_DIR");
    if (source == nullptr)
        GTEST_SKIP() << "needs DRAVEL_SOURCE_DIR, which ctest sets";
    // The catalog is a local object, so it lasts until the test ends; TearDown then unsets the
    // catalog in use.
    Engine::Testing::GameContentCatalog content{std::filesystem::path(source)};
    auto caller = Engine::DataAsset::Create<Korvane::Skill>("call the dead");
    caller->summon.remoteMonsterCharacterEntity =
        Korvane::AssetReferenceBaseMonsterCharacterEntity("templates/characters/zombie_walker.json");
    Korvane::GameInstance::Skills().insert_or_assign(caller->DataId(), caller);
    const auto monster = Korvane::RemoteAssetsManager::GetOrLoadAsset<Korvane::BaseMonsterCharacterEntity>(
        caller->summon.remoteMonsterCharacterEntity);
    ASSERT_TRUE(monster && monster->characterDatabase);
    // This is a reference into the loaded monster's database, not a copy. The summon names the
    // skill, the skill refers to this monster, and so the values set here are the ones its buff
    // uses.
    Korvane::Buff& summonerBuff = monster->characterDatabase->summonerBuff;
    summonerBuff.duration.baseAmount = 10;
    summonerBuff.recoveryHp.baseAmount = 100;

    struct Case {
        float remains;
        int32_t summonsAfter;
        int32_t hpAfter;
    };
    // With 100 seconds left the summon lives through the tick, and 1 second of 10 gives a tenth of
    // 100, so 50 becomes 60. With 0 left it is dismissed in that same tick and health stays at 50.
    for (const Case& c : {Case{100, 1, 60}, Case{0, 0, 50}}) {
        patient->SetCurrentHp(50);
        Korvane::CharacterSummon summon =
            Korvane::CharacterSummon::Create(Korvane::SummonType::Skill, caller->DataId());
        summon.level = 1;
        summon.currentHp = 20;
        summon.summonRemainsDuration = c.remains;
        patient->SetSummons({summon});
        Seconds(1);
        EXPECT_EQ(patient->Summons().Count(), c.summonsAfter) << c.remains;
        EXPECT_EQ(patient->CurrentHp(), c.hpAfter) << c.remains << ": a tenth of the total while it lives, none after";
        // The recovery record is kept under the summon's id and must go when the summon does.
        EXPECT_EQ(patient->SkillAndBuffComponent->HasRecoveryData(summon.id), c.summonsAfter == 1) << c.remains;
    }
    // Puts the loaded database's buff back to an empty one, since the changes were made on the
    // asset itself.
    summonerBuff = {};
}

}  // namespace buff_recovery_test

// Stands outside the namespace, so the type is written with its full name, followed by its base
// class.
DESCRIBE(buff_recovery_test::Patient, Korvane::BaseCharacterEntity);
