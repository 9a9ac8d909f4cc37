/*
 * Strikes a monster with blows of known size and compares the kind of hit, the reported total and
 * the hit points left. A rule without chance makes each blow land for the lower end of its range,
 * so any larger total comes from the head shot itself. The first test calls the damage step
 * directly through Receive, while the second goes through ApplyDamage and listens to the monster's
 * events. The weapons, the monster data and the rule live in the game instance's static state,
 * which SetUp fills and TearDown empties.
 */
#include "entity_test_support.h"

#include "game/character/character_item.h"
#include "game/core/min_max.h"
#include "game/data/damage_element.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/weapon_item.h"
#include "game/data/world/monster_character.h"
#include "game/entities/combat/damage_info.h"
#include "game/entities/monster/monster_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/rules/prices_only_rule.h"

#include "engine/assets/data_asset.h"
#include "engine/base/describe.h"

#include <algorithm>
#include <string>
#include <vector>

// A head shot kills a monster at once when the weapon type's damage kind says so and the monster is not protected.
namespace monster_headshot_test {

using entity_test_support::EntityNetTest;
using Korvane::CombatAmountType;
using Korvane::DamageType;
using Korvane::HitBoxPosition;

/// Every blow hits and deals the lower end of its range, without criticals or blocks.
class SureHitRule : public Korvane::Testing::PricesOnlyRule {
public:
    bool RandomAttackHitOccurs(Engine::Vec3, Korvane::BaseCharacterEntity*, Korvane::BaseCharacterEntity&,
                               const Korvane::DamageMap&, const Korvane::CharacterItem&, const Korvane::BaseSkill*,
                               std::int32_t, std::int32_t, bool& isCritical, bool& isBlocked) override
    {
        // With critical hits ruled out here, a CriticalDamage result in the tests cannot come from
        // a lucky roll and must come from the head shot.
        isCritical = isBlocked = false;
        return true;
    }
    float RandomAttackDamage(Engine::Vec3, Korvane::BaseCharacterEntity*, Korvane::BaseCharacterEntity&,
                             const Korvane::DamageElement*, const Korvane::MinMaxFloat& damageAmount,
                             const Korvane::CharacterItem&, const Korvane::BaseSkill*, std::int32_t,
                             std::int32_t) override
    {
        return damageAmount.min;
    }
    std::int32_t GetTotalDamage(Engine::Vec3, const Korvane::EntityInfo&, Korvane::DamageableEntity&, float totalDamage,
                                const Korvane::CharacterItem&, const Korvane::BaseSkill*, std::int32_t) override
    {
        // The cast cuts off any fraction, so the tests use whole amounts: 7 stays 7.
        return static_cast<std::int32_t>(totalDamage);
    }
};

/// Exposes the damage step the hit runs, with its results.
class StruckMonster : public Korvane::MonsterCharacterEntity {
public:
    std::pair<CombatAmountType, int32_t> Receive(HitBoxPosition position, Korvane::DamageMap damage,
                                                 const Korvane::CharacterItem& weapon)
    {
        // These starting values are what a blow that changes nothing would return: a miss of 0.
        // ApplyReceiveDamage reports through the last two arguments.
        CombatAmountType type = CombatAmountType::Miss;
        int32_t total = 0;
        ApplyReceiveDamage(position, {0, 0, 0}, Korvane::EntityInfo{}, damage, weapon, {}, 1, 1, type, total);
        return {type, total};
    }
};

constexpr int32_t MonsterAsset = 891;

class MonsterHeadshotTest : public EntityNetTest {
protected:
    void SetUp() override
    {
        EntityNetTest::SetUp();
        data = Engine::DataAsset::Create<Korvane::MonsterCharacter>("walker");
        // The head-shot cases expect a total of 100 because they begin with this many hit points.
        data->stats.baseStats.hp = 100;
        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        instance->gameplayRule = Engine::DataAsset::Create<SureHitRule>("rule");
        Korvane::GameInstance::Characters().insert_or_assign(data->DataId(), data);
        element = Engine::DataAsset::Create<Korvane::DamageElement>("pierce");
        // The order of this list becomes the index in weapons, which the cases use as plain
        // numbers. A type put in at the front would silently shift each case to another weapon.
        for (DamageType type : {DamageType::Melee, DamageType::Missile, DamageType::Raycast, DamageType::Throwable}) {
            const std::string name = "weapon" + std::to_string(static_cast<int>(type));
            auto weaponType = Engine::DataAsset::Create<Korvane::WeaponType>(name + "_type");
            // Only the damage kind differs between the four weapons, so a difference in the
            // results can be put down to it alone.
            weaponType->damageInfo->damageType = type;
            auto weapon = Engine::DataAsset::Create<Korvane::WeaponItem>(name);
            weapon->weaponType = weaponType;
            // The weapon goes into the item table under its data id before an item is made from
            // it, so the item's id can be looked up during a blow.
            Korvane::GameInstance::Items().insert_or_assign(weapon->DataId(), weapon);
            weapons.push_back(Korvane::CharacterItem::Create(*weapon));
        }

        Engine::SceneObject& monsterTemplate = Engine::CreateTemplate("monster");
        monsterTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = MonsterAsset;
        monsterTemplate.AddComponent<StruckMonster>().characterDatabase = data;
        server->RegisterSpawnable(monsterTemplate);
        monster = Spawn<StruckMonster>(MonsterAsset);
        ASSERT_TRUE(monster);
    }

    void TearDown() override
    {
        // The monster is released before the tables it was set up with are emptied. The tables and
        // the singleton are static and would otherwise carry this test's data into the next one.
        monster = {};
        Korvane::GameInstance::Items().clear();
        Korvane::GameInstance::Characters().clear();
        Korvane::GameInstance::SetSingleton({});
        EntityNetTest::TearDown();
    }

    // Both ends of the range are the same, so the amount is fixed even before the rule picks the
    // lower end.
    Korvane::DamageMap Damage(float amount) const
    {
        Korvane::DamageMap damage;
        damage.insert_or_assign(element, Korvane::MinMaxFloat{amount, amount});
        return damage;
    }

    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<Korvane::MonsterCharacter> data;
    Engine::Ref<Korvane::DamageElement> element;
    std::vector<Korvane::CharacterItem> weapons;  ///< Melee, missile, raycast, throwable.
    Engine::Ref<StruckMonster> monster;
};

TEST_F(MonsterHeadshotTest, HeadShotsOfMissilesAndRaycastsKillUnprotectedMonstersAtOnce)
{
    struct Case {
        int weapon;  ///< Index into weapons; -1: no weapon.
        HitBoxPosition position;
        bool isProtected;
        CombatAmountType type;
        int32_t total;
    };
    // The first two rows kill and the others each lack one condition: the head, the missing
    // protection, or a weapon of the missile or raycast kind. The last row has no weapon at all.
    const Case cases[] = {
        {2, HitBoxPosition::Head, false, CombatAmountType::CriticalDamage, 100},
        {1, HitBoxPosition::Head, false, CombatAmountType::CriticalDamage, 100},
        {2, HitBoxPosition::Body, false, CombatAmountType::NormalDamage, 7},
        {2, HitBoxPosition::Head, true, CombatAmountType::NormalDamage, 7},
        {0, HitBoxPosition::Head, false, CombatAmountType::NormalDamage, 7},
        {3, HitBoxPosition::Head, false, CombatAmountType::NormalDamage, 7},
        {-1, HitBoxPosition::Head, false, CombatAmountType::NormalDamage, 7},
    };
    // One monster serves all rows, so its hit points and the protection flag, which sits in the
    // shared data, are written anew before each blow. A raycast to the head reports 100 and leaves
    // 0; the same shot to the body reports 7 and leaves 93.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "weapon " << c.weapon << ", position " << static_cast<int>(c.position)
                                        << ", protected " << c.isProtected);
        data->isHeadshotInstantDeathProtected = c.isProtected;
        monster->SetCurrentHp(100);
        const auto [type, total] =
            monster->Receive(c.position, Damage(7), c.weapon < 0 ? Korvane::CharacterItem::Empty : weapons[c.weapon]);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(total, c.total);
        EXPECT_EQ(monster->CurrentHp(), 100 - c.total);
    }

    // A blow that already deals more than the HP left keeps its amount.
    data->isHeadshotInstantDeathProtected = false;
    // With 30 hit points left and a blow of 45, raising the total to the hit points must not turn
    // into lowering it: the answer is 45, not 30.
    monster->SetCurrentHp(30);
    EXPECT_EQ(monster->Receive(HitBoxPosition::Head, Damage(45), weapons[2]).second, 45);
}

TEST_F(MonsterHeadshotTest, AKillingBlowTakesTheHitPointsToZeroAndNoFurther)
{
    // The hit's total stays what it dealt; nobody watching the hit or the hit points sees them below zero.
    struct Case {
        int weapon;
        HitBoxPosition position;
        float damage;
    };
    // The first two blows deal 30 to a monster with 10 hit points, once plainly and once as a head
    // shot. The last deals exactly 10, the border where nothing is left over.
    for (const Case& c :
         {Case{0, HitBoxPosition::Body, 30}, Case{2, HitBoxPosition::Head, 30}, Case{0, HitBoxPosition::Body, 10}}) {
        SCOPED_TRACE(testing::Message() << "weapon " << c.weapon << ", damage " << c.damage);
        // Each case kills its monster, so each gets a new one.
        Engine::Ref<StruckMonster> struck = Spawn<StruckMonster>(MonsterAsset);
        ASSERT_TRUE(struck);
        // ApplyDamage respects the immunity after a spawn, so time has to pass first. The test
        // above calls the later damage step directly and needs no wait.
        StepFrame(3.5);  // past the start immunity
        struck->SetCurrentHp(10);
        std::vector<int32_t> seen;
        std::vector<std::pair<int32_t, int32_t>> hits;  // total, hit points then
        Engine::Object listener;
        struck->onCurrentHpChange.AddListener(listener, [&seen](int32_t hp) { seen.push_back(hp); });
        struck->onReceivedDamage.AddListener(
            listener,
            [&hits, struck](HitBoxPosition, Engine::Vec3, auto, CombatAmountType, int32_t total, const auto&, auto,
                            int32_t, const auto&, bool) { hits.emplace_back(total, struck->CurrentHp()); });
        struck->ApplyDamage(c.position, {0, 0, 0}, Korvane::EntityInfo{}, Damage(c.damage), weapons[c.weapon], {}, 1,
                            1);
        // Exactly one report per blow; the entries below rely on it.
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0].first, static_cast<int32_t>(c.damage));
        EXPECT_EQ(hits[0].second, 0);
        ASSERT_FALSE(seen.empty());
        // Looks at the lowest value ever announced. A fall to -20 corrected to 0 afterwards would
        // pass the final check but not this one.
        EXPECT_EQ(*std::min_element(seen.begin(), seen.end()), 0);
        EXPECT_EQ(struck->CurrentHp(), 0);
        // The listeners hold references to the vectors of this round, so the monster is destroyed
        // and a frame stepped before those go out of scope.
        Engine::Destroy(struck->Owner());
        StepFrame(1.0 / 30);
    }
}

}  // namespace monster_headshot_test
DESCRIBE(monster_headshot_test::StruckMonster, Korvane::MonsterCharacterEntity);
