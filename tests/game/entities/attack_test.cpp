/*
 * Tests attacks and reloads from start to finish on a networked server, with real hit boxes and
 * real weapon data. The fixture builds a shooter and a target as spawnable templates, arms the
 * shooter with a three-round pistol that always deals 10, and provides helpers to place, aim,
 * shoot and reload. An attack runs over several frames: it starts, a trigger takes a round and
 * launches damage, and the action then ends and lets the next one begin. Tests read HP and
 * ammunition afterwards, or interfere between those steps. Caches must be rebuilt by hand after
 * equipment changes, because nothing here drives the entity's own frame.
 */
#include "entity_test_support.h"

#include "game/character/character_data_queries.h"
#include "game/character/character_item.h"
#include "game/data/damage_element.h"
#include "game/data/items/ammo_type.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/usable_items.h"
#include "game/data/items/weapon_item.h"
#include "game/data/world/player_character.h"
#include "game/entities/combat/character_action_component_manager.h"
#include "game/entities/combat/character_action_components.h"
#include "game/entities/combat/damage_info.h"
#include "game/entities/combat/damageable_entity.h"
#include "game/entities/combat/damageable_hit_box.h"
#include "game/entities/combat/default_character_attack_component.h"
#include "game/entities/combat/default_hit_registration_manager.h"
#include "game/entities/combat/hit_register_data.h"
#include "game/entities/combat/hit_validate_data.h"
#include "game/entities/combat/melee_damage_info.h"
#include "game/entities/combat/raycast_damage_info.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/entities/monster/monster_activity_component.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/default_gameplay_rule.h"
#include "game/rules/default_inventory_manager.h"

#include "game/assets/remote_assets_manager.h"
#include "game/core/pool_system.h"

#include "engine/assets/asset_catalog.h"
#include "engine/base/describe.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_manager.h"
#include "support/logged_errors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace attack_test {

using Korvane::CharacterItem;

/// Loses HP by the sum of the minimums it is given, which is the number the shot's map carries after the box's rate.
class Target : public Korvane::DamageableEntity {
public:
    int32_t MaxHp() const override { return 1000; }
    void ApplyReceiveDamage(Korvane::HitBoxPosition, Engine::Vec3, const Korvane::EntityInfo&,
                            Korvane::DamageMap& damageAmounts, const Korvane::CharacterItem&,
                            Engine::Ref<Korvane::BaseSkill>, int32_t, int32_t,
                            Korvane::CombatAmountType& combatAmountType, int32_t& totalDamage) override
    {
        // Adds up the minimums over all elements, so damage that arrives under a second element is
        // counted too. The sum is cut to a whole number, written to the output argument and taken
        // from HP here.
        float total = 0;
        for (const auto& [element, amount] : damageAmounts)
            total += amount.min;
        totalDamage = static_cast<int32_t>(total);
        combatAmountType = Korvane::CombatAmountType::NormalDamage;
        SetCurrentHp(CurrentHp() - totalDamage);
    }
};

/// Lets the test send the trigger report the owning client sends.
class ReportingAttack : public Korvane::DefaultCharacterAttackComponent {
public:
    // Gives the tests a public way to the command, so they can send a report with a seed and
    // trigger index of their choosing.
    void Report(Korvane::SimulateActionTriggerData data) { CmdSimulateActionTrigger(data); }
    // Runs the attack message as though it had just arrived from another peer with the given
    // timestamp.
    void Seen(int64_t peerTimestamp) { RpcAttack(peerTimestamp, false); }
};

/// A behaviour that only raises or lowers its attacking mark, as a monster's does before it attacks.
class MarkingBehaviour : public Korvane::BaseMonsterActivityComponent {
public:
    bool CanBeStunned() const override { return false; }
    void ApplyStun() override {}
};

class Shooter : public Korvane::PlayerCharacterEntity {
public:
    int32_t MaxHp() const override { return 100; }
};

// The ids only have to differ from each other. A template is registered under its id, and spawning
// looks it up by the same id.
constexpr int32_t TargetAsset = 831;
constexpr int32_t ShooterAsset = 832;
constexpr float HeadHeight = 1.6f;
constexpr float BodyHeight = 0.8f;

class AttackTest : public entity_test_support::EntityNetTest {
protected:
    // The game instance comes first because the templates below take their layer from it. Both
    // templates must be complete before they are registered, and the server needs its hit
    // registration manager before the first shot.
    void SetUp() override
    {
        EntityNetTest::SetUp();
        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        instance->inventoryManager = Engine::DataAsset::Create<Korvane::DefaultInventoryManager>("inventory_manager");
        instance->noInventoryWeightLimit = true;

        targetTemplate = &Engine::CreateTemplate("target");
        targetTemplate->AddComponent<Engine::NetworkIdentity>().hashAssetId = TargetAsset;
        targetTemplate->AddComponent<Target>();
        targetTemplate->SetLayer(instance->monsterLayer.LayerIndex());
        Engine::SceneObject& head = Engine::CreateObject("Head", targetTemplate->GetTransform());
        head.SetLayer(instance->monsterLayer.LayerIndex());
        // The head sphere spans heights 1.4 to 1.8 and the body box 0.2 to 1.4. A level shot at
        // HeadHeight therefore meets only the head and one at BodyHeight only the body.
        head.GetTransform().SetLocalPosition({0, HeadHeight, 0});
        head.AddComponent<Engine::SphereCollider>().SetRadius(0.2f);
        auto& headBox = head.AddComponent<Korvane::CharacterHitBox>();
        headBox.position = Korvane::HitBoxPosition::Head;
        // Doubles what the shot carries, so a hit of 10 on the body is 20 on the head. A test can
        // tell from the HP lost which box was struck.
        headBox.damageRate = 2;
        Engine::SceneObject& body = Engine::CreateObject("Body", targetTemplate->GetTransform());
        body.SetLayer(instance->monsterLayer.LayerIndex());
        body.GetTransform().SetLocalPosition({0, BodyHeight, 0});
        // The box is 0.4 deep, so its front lies 0.2 nearer to the shooter than the target's
        // position. The tracer and muzzle tests depend on that.
        body.AddComponent<Engine::BoxCollider>().SetSize({0.6f, 1.2f, 0.4f});
        body.AddComponent<Korvane::CharacterHitBox>().position = Korvane::HitBoxPosition::Body;
        shooterTemplate = &Engine::CreateTemplate("shooter");
        shooterTemplate->AddComponent<Engine::NetworkIdentity>().hashAssetId = ShooterAsset;
        shooterTemplate->AddComponent<ReportingAttack>();
        shooterTemplate->AddComponent<Shooter>();
        for (Engine::SceneObject* tmpl : {targetTemplate, shooterTemplate})
            server->RegisterSpawnable(*tmpl);
        server->Owner().AddComponent<Korvane::DefaultHitRegistrationManager>();

        element = Engine::DataAsset::Create<Korvane::DamageElement>("ballistic");
        rounds = Engine::DataAsset::Create<Korvane::AmmoType>("rounds");
        handgun = Engine::DataAsset::Create<Korvane::WeaponType>("handgun");
        handgun->ammoType = rounds;
        handgun->damageInfo->damageType = Korvane::DamageType::Raycast;
        handgun->damageInfo->missileDistance = 30;
        pistol = Engine::DataAsset::Create<Korvane::WeaponItem>("pistol");
        pistol->weaponType = handgun;
        pistol->damageAmount.damageElement = element;
        // Minimum and maximum are equal, so no roll can change the damage and tests can expect
        // exact HP.
        pistol->damageAmount.amount.baseAmount = {10, 10};
        pistol->ammoCapacity = 3;
        // In rounds per minute: 60 / 600 gives an action of 0.1 s, well inside the one second that
        // Shoot() steps.
        pistol->rateOfFire = 600;
        pistol->maxStack = 1;
        magazine = Engine::DataAsset::Create<Korvane::AmmoItem>("magazine");
        magazine->ammoType = rounds;
        magazine->maxStack = 50;
        // Items are looked up by data id in this static table. A weapon or magazine that a
        // character carries only as an id can be resolved only if it is registered here.
        for (const Engine::Ref<Korvane::BaseItem>& item :
             {Engine::Ref<Korvane::BaseItem>(pistol), Engine::Ref<Korvane::BaseItem>(magazine)})
            Korvane::GameInstance::Items().insert_or_assign(item->DataId(), item);
    }

    void TearDown() override
    {
        // The entity references are dropped and the static tables emptied before the base class
        // tears the network down, so the next test starts with no items, characters or game
        // instance from this one.
        shooter = {};
        target = {};
        Korvane::GameInstance::Items().clear();
        Korvane::GameInstance::Characters().clear();
        Korvane::GameInstance::SetSingleton({});
        EntityNetTest::TearDown();
    }

    /// The shooter at the origin facing +z with a loaded pistol, the target `distance` ahead.
    void Place(float distance = 6)
    {
        shooter = Spawn<Shooter>(ShooterAsset);
        target = Spawn<Target>(TargetAsset, {0, 0, distance});
        // A failed assertion in a helper returns from the helper only; the calling test goes on.
        ASSERT_TRUE(shooter && target);
        target->SetCurrentHp(1000);
        shooter->SetCurrentHp(100);
        // The weapon records which magazine item its rounds came from and is full at 3. The bag
        // below holds 20 more rounds as one stack at index 0, which is where Magazines() looks.
        CharacterItem weapon = CharacterItem::Create(*pistol);
        weapon.ammoDataId = magazine->DataId();
        weapon.ammo = 3;
        Korvane::EquipWeapons hands;
        hands.rightHand = weapon;
        shooter->SetEquipWeapons(hands);
        shooter->SetNonEquipItems({CharacterItem::Create(*magazine, 1, 20)});
        shooter->ForceMakeCaches();  // no game network manager drives the entity's frame here
        StepFrame(3.5);              // past the start immunity
        // Confirms that the head and body boxes have registered themselves with the target;
        // without them no shot could hit.
        ASSERT_EQ(target->HitBoxes.size(), 2u);
    }

    void AimAt(float height)
    {
        Korvane::AimPosition aim;
        aim.type = Korvane::AimPositionType::Direction;
        // The ray starts above the origin and runs level along +z, so the height alone decides
        // what it meets on a target placed straight ahead.
        aim.position = {0, height, 0};
        aim.direction = {0, 0, 1};
        shooter->SetAimPosition(aim);
    }

    /// One shot, stepped until the action gate opens again.
    void Shoot()
    {
        shooter->ForceMakeCaches();  // what the entity's frame does with a game network manager
        shooter->AttackComponent->Attack(false);
        // Thirty frames of 1/30 s make one second. That covers the wait for the trigger, the hit
        // and the end of the action, so the next call finds the gate open.
        for (int i = 0; i < 30; ++i)
            StepFrame(1.0 / 30);
    }

    int32_t Ammo() const { return shooter->EquipWeapons().rightHand.ammo; }
    // Reads the first stack, so it may be called only while the bag holds at least one entry.
    int32_t Magazines() const { return shooter->NonEquipItems().Get(0).amount; }

    void Reload()
    {
        shooter->ForceMakeCaches();
        shooter->ReloadComponent->Reload(false);
        // Ninety frames make three seconds, which leaves time for the whole reload to finish.
        for (int i = 0; i < 90; ++i)
            StepFrame(1.0 / 30);
    }

    Engine::SceneObject* targetTemplate = nullptr;
    Engine::SceneObject* shooterTemplate = nullptr;
    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<Korvane::DamageElement> element;
    Engine::Ref<Korvane::AmmoType> rounds;
    Engine::Ref<Korvane::WeaponType> handgun;
    Engine::Ref<Korvane::WeaponItem> pistol;
    Engine::Ref<Korvane::AmmoItem> magazine;
    Engine::Ref<Shooter> shooter;
    Engine::Ref<Target> target;
};

TEST_F(AttackTest, AShotTakesOneRoundAndHitsOnceByTheMapTimesTheBoxRate)
{
    Place();
    struct Case {
        float height;
        int32_t damage;
    };
    for (const Case& c : {Case{BodyHeight, 10}, Case{HeadHeight, 20}}) {
        // HP and rounds carry over from the body shot to the head shot, so each case compares with
        // the values read just before it.
        const int32_t hp = target->CurrentHp();
        const int32_t ammo = Ammo();
        AimAt(c.height);
        Shoot();
        EXPECT_EQ(hp - target->CurrentHp(), c.damage) << c.height;
        EXPECT_EQ(ammo - Ammo(), 1) << c.height;
    }
}

TEST_F(AttackTest, ASwingStrikesEachEntityInFrontAndInReachOnce)
{
    // At 1.5 the front of the body is 1.3 away, well within the blade's reach of 2.
    Place(1.5f);
    auto blades = Engine::DataAsset::Create<Korvane::WeaponType>("blades");
    blades->damageInfo->damageType = Korvane::DamageType::Melee;
    blades->damageInfo->hitDistance = 2;
    blades->damageInfo->hitFov = 180;
    auto sword = Engine::DataAsset::Create<Korvane::WeaponItem>("sword");
    sword->weaponType = blades;
    sword->damageAmount.damageElement = element;
    sword->damageAmount.amount.baseAmount = {10, 10};
    sword->maxStack = 1;
    Korvane::GameInstance::Items().insert_or_assign(sword->DataId(), sword);
    Korvane::EquipWeapons hands;
    hands.rightHand = CharacterItem::Create(*sword);
    shooter->SetEquipWeapons(hands);
    // Straight to the side is exactly 90 degrees off the aim, the edge of a 180 degree field, and
    // the edge is not included. The far target's nearest face is 2.6 away, and the one behind is
    // within 2 but on the wrong side.
    Engine::Ref<Target> beside = Spawn<Target>(TargetAsset, {1.5f, 0, 0});
    Engine::Ref<Target> far = Spawn<Target>(TargetAsset, {0, 0, 2.8f});
    Engine::Ref<Target> behind = Spawn<Target>(TargetAsset, {0, 0, -1.2f});
    ASSERT_TRUE(beside && far && behind);
    // The targets just spawned have their own start immunity. Without this wait they would keep
    // their HP for the wrong reason and the checks below would prove nothing.
    StepFrame(3.5);
    for (const Engine::Ref<Target>& other : {beside, far, behind})
        other->SetCurrentHp(1000);
    AimAt(BodyHeight);
    Shoot();
    EXPECT_EQ(target->CurrentHp(), 990) << "two hit boxes in reach, struck once";
    EXPECT_EQ(beside->CurrentHp(), 1000) << "beside the attacker is not in front of it";
    EXPECT_EQ(far->CurrentHp(), 1000) << "beyond the reach";
    EXPECT_EQ(behind->CurrentHp(), 1000) << "inside the sphere but behind";

    // One victim: the selected target even when another is nearer.
    Engine::Ref<Korvane::MeleeDamageInfo> kind = blades->damageInfo->GetDamageInfo().As<Korvane::MeleeDamageInfo>();
    ASSERT_TRUE(kind);
    kind->hitOnlySelectedTarget = true;
    // About 0.95 from the attacker and well in front, so it is eligible and closer than the
    // selected target at 1.5.
    Engine::Ref<Target> nearer = Spawn<Target>(TargetAsset, {0.3f, 0, 0.9f});
    ASSERT_TRUE(nearer);
    StepFrame(3.5);
    nearer->SetCurrentHp(1000);
    shooter->SetTargetEntity(target);
    Shoot();
    EXPECT_EQ(target->CurrentHp(), 980);
    EXPECT_EQ(nearer->CurrentHp(), 1000);
    shooter->SetTargetEntity({});
    Shoot();
    // One hit takes 10 from 980 + 1000 and leaves 1970, whichever of the two is struck. The next
    // check then settles which one it was.
    EXPECT_EQ(target->CurrentHp() + nearer->CurrentHp(), 1970) << "without a selected target, one victim";
    EXPECT_EQ(target->CurrentHp(), 970) << "the farthest eligible one";

    // The server accepts one reported hit per trigger and spread index of a one-victim swing, any number otherwise.
    Korvane::HitValidateData record;
    Korvane::HitRegisterData hit;
    hit.SimulateSeed = 7;
    hit.HitObjectId = target->GetObjectId();
    Korvane::DamageableHitBox& box = *target->HitBoxes[0];
    EXPECT_TRUE(kind->IsHitValid(record, hit, box));
    // Marks this hit id as already counted once, which is what refuses the second report. The last
    // check uses the same record with the one-victim flag off, so the flag and not the count
    // decides there.
    record.HitsCount.insert_or_assign(hit.GetHitId(), 1);
    EXPECT_FALSE(kind->IsHitValid(record, hit, box));
    kind->hitOnlySelectedTarget = false;
    EXPECT_TRUE(kind->IsHitValid(record, hit, box));
}

TEST_F(AttackTest, AMeleeImpactEffectPointsAwayFromTheSwing)
{
    struct Case {
        Engine::Vec3 centre;
        Engine::Vec3 effect;
        Engine::Vec3 up;
    };
    // Only the horizontal offset from centre to effect matters. In the first case it is (0, 0, 2),
    // so the effect's up axis is +z; in the second it is (-3, 0, 0), giving -x. The differing
    // heights have no influence, and forward is straight up both times.
    for (const Case& c : {Case{{0, 1, 0}, {0, 1.5f, 2}, {0, 0, 1}}, Case{{1, 0, 1}, {-2, 3, 1}, {-1, 0, 0}}}) {
        const Engine::Quat rotation = Korvane::MeleeDamageInfo::ImpactRotation(c.centre, c.effect);
        const Engine::Vec3 forward = rotation * Engine::Vec3(0, 0, 1);
        const Engine::Vec3 up = rotation * Engine::Vec3(0, 1, 0);
        EXPECT_NEAR(glm::distance(forward, Engine::Vec3(0, 1, 0)), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::distance(up, c.up), 0.0f, 1e-4f);
    }
}

TEST_F(AttackTest, AWallOnAnObstacleLayerStopsTheShot)
{
    Place();
    Engine::SceneObject& wall = Engine::CreateObject("Wall");
    // Halfway to the target, and with 4 by 3 it covers the line of fire at body height, so the
    // shot cannot pass beside or over it.
    wall.GetTransform().SetPosition({0, 1, 3});
    wall.AddComponent<Engine::BoxCollider>().SetSize({4, 3, 0.3f});
    AimAt(BodyHeight);
    Shoot();
    EXPECT_EQ(target->CurrentHp(), 1000);
    EXPECT_EQ(Ammo(), 2) << "the round is spent all the same";

    // Only the building layer blocks attacks from here on. The wall was never put on that layer,
    // so the same shot now goes past it.
    instance->attackObstacleLayers = {Korvane::LayerField(instance->buildingLayer.LayerIndex())};
    Shoot();
    EXPECT_EQ(target->CurrentHp(), 990) << "a wall outside the obstacle layers lets the shot through";
}

TEST_F(AttackTest, ATargetPressedAgainstTheMuzzleIsHitAndOneBehindTheShooterIsNot)
{
    // The body box reaches from 0.1 to 0.5 ahead: the shot leaves from inside it.
    Place(0.3f);
    Korvane::AimPosition aim;
    aim.type = Korvane::AimPositionType::Direction;
    // The muzzle is at the target's own position, the middle of the body box. A search that began
    // at the muzzle and reported only surfaces entered from outside could miss this target.
    aim.position = {0, BodyHeight, 0.3f};
    aim.direction = {0, 0, 1};
    shooter->SetAimPosition(aim);
    Shoot();
    EXPECT_EQ(target->CurrentHp(), 990);

    // Turned about, the muzzle past the body on the other side: the search starts no further back than the body.
    aim.position = {0, BodyHeight, -0.6f};
    aim.direction = {0, 0, -1};
    shooter->SetAimPosition(aim);
    Shoot();
    EXPECT_EQ(target->CurrentHp(), 990);
    // Both shots spent a round, 3 down to 1, so the second one was really fired and simply hit
    // nothing.
    EXPECT_EQ(Ammo(), 1);
}

TEST_F(AttackTest, APeersAttackArrivingBeforeTheCharacterHasStartedIsDroppedWithoutAnError)
{
    entity_test_support::LocalManager* guest = Join();
    guest->RegisterSpawnable(*shooterTemplate);
    // The object is made on the guest directly, and no frame runs before the message below. Its
    // components exist but have not been started, which is the state under test.
    Engine::Ref<Engine::NetworkIdentity> unstarted =
        guest->InstantiateSpawnable(ShooterAsset, {0, 0, 0}, Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(unstarted);
    Engine::Ref<ReportingAttack> attack = unstarted->GetComponent<ReportingAttack>();
    ASSERT_TRUE(attack);
    attack->Seen(1);
    // Nothing is expected of the result; the frames give work that the early message might have
    // begun a second to run.
    for (int i = 0; i < 30; ++i)
        StepFrame(1.0 / 30);
}

TEST_F(AttackTest, AmmunitionAndReloadingAgreeOnTheGuest)
{
    entity_test_support::LocalManager* guest = Join();
    // The guest has to know both templates before Place() spawns from them, otherwise it could not
    // build its own copies.
    guest->RegisterSpawnable(*targetTemplate);
    guest->RegisterSpawnable(*shooterTemplate);
    Place();
    AimAt(BodyHeight);
    Shoot();
    Shoot();
    EXPECT_EQ(Ammo(), 1);
    EXPECT_EQ(target->CurrentHp(), 980);
    Engine::Ref<Shooter> seenShooter = Mirror<Shooter>(*guest, shooter->GetObjectId());
    Engine::Ref<Target> seenTarget = Mirror<Target>(*guest, target->GetObjectId());
    ASSERT_TRUE(seenShooter && seenTarget);
    // The server's values reach the guest some frames later, so these checks step until they agree
    // instead of reading at once.
    EXPECT_TRUE(StepUntil([&] { return seenShooter->EquipWeapons().rightHand.ammo == 1; }));
    EXPECT_TRUE(StepUntil([&] { return seenTarget->CurrentHp() == 980; }));

    Reload();
    // The magazine held 1 of 3, so two rounds go in and the bag drops from 20 to 18.
    EXPECT_EQ(Ammo(), 3);
    EXPECT_EQ(Magazines(), 18) << "the rounds that went in came out of the inventory";
    EXPECT_TRUE(StepUntil([&] { return seenShooter->EquipWeapons().rightHand.ammo == 3; }));
    EXPECT_EQ(seenTarget->CurrentHp(), 980) << "every hit counted once on the guest too";

    // Four attempts with three rounds: the first three take HP from 980 to 950, and the last finds
    // the magazine empty and changes nothing.
    for (int i = 0; i < 4; ++i)
        Shoot();
    EXPECT_EQ(Ammo(), 0) << "an empty magazine fires nothing";
    EXPECT_EQ(target->CurrentHp(), 950) << "every round spent after the reload lands";
    EXPECT_TRUE(StepUntil([&] { return seenTarget->CurrentHp() == 950; }));
}

TEST_F(AttackTest, AReloadKeepsTheRoundsOfANewWeaponLoadedByItsAmmunitionTypeAndTakesOnlyWhatItLacks)
{
    Place();
    // A weapon made new is loaded by its type's ammunition without a recorded kind of round.
    Korvane::EquipWeapons hands = shooter->EquipWeapons();
    // Id 0 means that no kind of round is recorded. The reload must still count the two rounds
    // left after the shot, so it takes one and records the magazine's id.
    hands.rightHand.ammoDataId = 0;
    shooter->SetEquipWeapons(hands);
    AimAt(BodyHeight);
    Shoot();
    ASSERT_EQ(Ammo(), 2);
    Reload();
    EXPECT_EQ(Ammo(), 3);
    EXPECT_EQ(Magazines(), 19) << "one round was lacking, and the two in the weapon were not thrown away";
    EXPECT_EQ(shooter->EquipWeapons().rightHand.ammoDataId, magazine->DataId());
}

TEST_F(AttackTest, AttackAndReloadAreRefusedWithoutTheAmmunitionTheyNeed)
{
    Place();
    // A rifle that names its rounds needs them in the bag to reload; the pistol takes its ammo type, which reloads
    // (nothing) from an empty bag.
    auto longGun = Engine::DataAsset::Create<Korvane::WeaponType>("long-gun");
    longGun->damageInfo->damageType = Korvane::DamageType::Raycast;
    auto rifle = Engine::DataAsset::Create<Korvane::WeaponItem>("rifle");
    rifle->weaponType = longGun;
    // The rifle lists its rounds by item and its weapon type has no ammunition type, which is the
    // reverse of the pistol.
    rifle->ammoItems = {magazine};
    rifle->ammoCapacity = 3;
    rifle->maxStack = 1;
    Korvane::GameInstance::Items().insert_or_assign(rifle->DataId(), rifle);
    struct Case {
        const char* what;
        Korvane::WeaponItem* gun;
        int32_t loaded;
        int32_t inBag;
        bool attacks;
        bool reloads;
    };
    // Attacking depends only on the loaded count being above zero. Reloading needs room in the
    // magazine and, for the rifle alone, rounds in the bag. An empty pistol with an empty bag may
    // therefore still reload, while the rifle in the same state may not.
    for (const Case& c : {Case{"a full magazine", pistol.Get(), 3, 20, true, false},
                          Case{"a part-full one", pistol.Get(), 1, 20, true, true},
                          Case{"an empty one with rounds in the bag", pistol.Get(), 0, 20, false, true},
                          Case{"an empty one and an empty bag", pistol.Get(), 0, 0, false, true},
                          Case{"a rifle with rounds in the bag", rifle.Get(), 1, 20, true, true},
                          Case{"a rifle and an empty bag", rifle.Get(), 1, 0, true, false},
                          Case{"an empty rifle and an empty bag", rifle.Get(), 0, 0, false, false}}) {
        Korvane::EquipWeapons hands;
        hands.rightHand = CharacterItem::Create(*c.gun);
        hands.rightHand.ammoDataId = magazine->DataId();
        hands.rightHand.ammo = c.loaded;
        shooter->SetEquipWeapons(hands);
        // An empty bag is passed as an empty list, not as a stack of zero rounds.
        shooter->SetNonEquipItems(c.inBag > 0 ? std::vector<CharacterItem>{CharacterItem::Create(*magazine, 1, c.inBag)}
                                              : std::vector<CharacterItem>{});
        shooter->ForceMakeCaches();
        StepFrame(0.2);  // past the action delay
        bool isLeftHand = false;
        CharacterItem weapon;
        // The two arguments are filled in by the call and are not examined; only the verdict
        // matters here.
        EXPECT_EQ(shooter->ValidateAttack(isLeftHand, weapon), c.attacks) << c.what;
        EXPECT_EQ(shooter->ValidateReload(false), c.reloads) << c.what;
    }
}

TEST_F(AttackTest, TheHandsDamageInfoGivesTheReachAndWhereTheShotLeaves)
{
    Place();
    // The distance is the 30 that SetUp gave the weapon type. Once a start distance of 12 is set,
    // the smaller of the two is returned.
    EXPECT_FLOAT_EQ(shooter->GetAttackDistance(false), 30.0f);
    EXPECT_FLOAT_EQ(shooter->GetAttackFov(false), 10.0f);
    handgun->damageInfo->startAttackDistance = 12;
    EXPECT_FLOAT_EQ(shooter->GetAttackDistance(false), 12.0f) << "a nearer start distance wins";

    // Without a muzzle the shot leaves from the character; with one, from the muzzle.
    bool isLeftHand = false;
    EXPECT_EQ(shooter->GetAttackAimPosition(isLeftHand, Engine::Vec3{0, 0, 6}).position, Engine::Vec3(0.0f));
    Engine::SceneObject& muzzle = Engine::CreateObject("Muzzle", shooter->GetTransform());
    muzzle.GetTransform().SetLocalPosition({0.2f, 1.4f, 0.5f});
    shooter->missileDamageTransform = Engine::Ref<Engine::Transform>(muzzle.GetTransform());
    // The point aimed at differs from the muzzle only in z, so the direction must come out as +z.
    // Measured from the character instead, it would lean to the side and upwards.
    const Korvane::AimPosition aim = shooter->GetAttackAimPosition(isLeftHand, Engine::Vec3{0.2f, 1.4f, 6});
    EXPECT_EQ(aim.position, (Engine::Vec3{0.2f, 1.4f, 0.5f}));
    EXPECT_NEAR(aim.direction.z, 1.0f, 1e-5f);
}

TEST_F(AttackTest, ABehaviourAppliesItsAttackOnlyWhileMarkedAttackingAndTakesTheMark)
{
    Place();
    AimAt(BodyHeight);
    // Adding the behaviour is what brings the mark into play; the other tests attack without one
    // and are not held back.
    auto& behaviour = shooter->Owner().AddComponent<MarkingBehaviour>();

    Shoot();
    EXPECT_EQ(target->CurrentHp(), 1000) << "unmarked, the attack ends before its trigger";
    EXPECT_EQ(Ammo(), 3) << "and takes no round";
    EXPECT_FALSE(shooter->AttackComponent->IsAttacking());

    // The mark is set once and consumed by the hit, so a behaviour has to raise it again before
    // its next attack.
    behaviour.IsAttacking = true;
    Shoot();
    EXPECT_EQ(target->CurrentHp(), 990);
    EXPECT_EQ(Ammo(), 2);
    EXPECT_FALSE(behaviour.IsAttacking) << "applying the hit takes the mark";
}

TEST_F(AttackTest, ARepeatedTriggerReportDoesNothing)
{
    Place();
    AimAt(BodyHeight);
    shooter->AttackComponent->Attack(false);
    // The template was given the test's subclass, so the cast is valid, and the command is
    // reachable only through it.
    auto& attack = static_cast<ReportingAttack&>(*shooter->Owner().GetComponent<ReportingAttack>());
    ASSERT_TRUE(attack.SimulateState());
    // The seed is read while the attack is running and kept, because the reports sent later must
    // name this same action to count as repeats.
    const int32_t seed = attack.SimulateState()->SimulateSeed;
    for (int i = 0; i < 30; ++i)
        StepFrame(1.0 / 30);
    ASSERT_EQ(target->CurrentHp(), 990);
    ASSERT_EQ(Ammo(), 2);
    // Index 0 repeats the trigger that has already struck, twice over. 1 and 255 claim further
    // triggers for the same seed, up to the largest value a byte holds. None may take a round or
    // HP.
    for (uint8_t trigger : {uint8_t{0}, uint8_t{0}, uint8_t{1}, uint8_t{255}}) {
        Korvane::SimulateActionTriggerData data{seed, trigger, 0, shooter->AimPosition()};
        attack.Report(data);
        StepFrame(1.0 / 30);
    }
    EXPECT_EQ(target->CurrentHp(), 990);
    EXPECT_EQ(Ammo(), 2);
}

TEST_F(AttackTest, ATriggerTakesItsRoundFromTheWeaponNowInTheHand)
{
    Place();
    AimAt(BodyHeight);
    // The hand changes between the start and the trigger: the round comes out of what is held then, and what the
    // routine saw at its start is not written back.
    shooter->ForceMakeCaches();
    shooter->AttackComponent->Attack(false);
    Korvane::EquipWeapons hands = shooter->EquipWeapons();
    // The attack began with 3 rounds in the hand. Taking one from the weapon as it is now leaves
    // 0, while writing back the count from the start would leave 2.
    hands.rightHand.ammo = 1;
    shooter->SetEquipWeapons(hands);
    for (int i = 0; i < 30; ++i)
        StepFrame(1.0 / 30);
    EXPECT_EQ(Ammo(), 0);
    EXPECT_EQ(target->CurrentHp(), 990);

    // A magazine weapon swapped away before the trigger has nothing to take from: the trigger does nothing.
    const auto loaded = [this] {
        CharacterItem weapon = CharacterItem::Create(*pistol);
        weapon.ammoDataId = magazine->DataId();
        weapon.ammo = 3;
        return weapon;
    };
    hands.rightHand = loaded();
    shooter->SetEquipWeapons(hands);
    shooter->ForceMakeCaches();
    shooter->AttackComponent->Attack(false);
    const CharacterItem swappedIn = loaded();
    hands.rightHand = swappedIn;
    shooter->SetEquipWeapons(hands);
    for (int i = 0; i < 30; ++i)
        StepFrame(1.0 / 30);
    // The weapon swapped in keeps its identity and its three rounds. HP is still 990 from the
    // first half, so the interrupted attack did not hit either.
    EXPECT_EQ(shooter->EquipWeapons().rightHand.id, swappedIn.id);
    EXPECT_EQ(Ammo(), 3);
    EXPECT_EQ(target->CurrentHp(), 990);
}

// Counts calls to the stats hook. It is a global because the hook is a plain function with no
// access to the fixture, and the test resets it before each measurement.
int g_statsAdditions = 0;

void CountStatsAddition(Korvane::CharacterStats&, const Korvane::CharacterStats&)
{
    ++g_statsAdditions;
}

/// What readers of the shooter's cache see.
struct SeenCache {
    // The defaulted comparison covers the fields declared here, so a new field is compared as soon
    // as it is added, but Seen() must also fill it in.
    Korvane::CharacterStats stats;
    int32_t battlePoints = 0;
    float weaponDamage = 0;
    CharacterItem rightHand;
    CharacterItem availableWeapon;
    bool operator==(const SeenCache&) const = default;
};

SeenCache Seen(Korvane::BaseCharacterEntity& character)
{
    const Engine::Ref<Korvane::CharacterDataCache>& cache = character.CachedData;
    SeenCache seen{cache->Stats(), cache->BattlePoints(), 0, cache->RightHandItem(), {}};
    // A hand without weapon damage leaves the value at 0, so its absence shows up in the
    // comparison as well.
    if (const auto& damage = cache->RightHandWeaponDamage())
        seen.weaponDamage = damage->second.min;
    bool isLeftHand = false;
    seen.availableWeapon = Korvane::CharacterDataExtensions::GetAvailableWeapon(character, isLeftHand);
    return seen;
}

// A shot, rounds loaded into the magazine and wear that keeps the weapon's stats rate only take the new hands into
// the cache's copies, adding no stats up; a change of what the stats come from recomputes. Either way every reader
// sees what a whole recompute gives, and the next shot takes its round from the rounds now in the hand.
TEST_F(AttackTest, OnlyTheRoundsAndWearOfTheHandsKeepTheStatsAndReachEveryReader)
{
    instance->gameplayRule = Engine::DataAsset::Create<Korvane::DefaultGameplayRule>("rule");
    // With a maximum of 100, a durability of 60 and one of 40 fall on different sides of a step in
    // the weapon's stats rate. That is why the first case keeps the stats and the second
    // recomputes them.
    pistol->maxDurability = 100;
    pistol->increaseStats.baseStats.hp = 5;
    auto vestType = Engine::DataAsset::Create<Korvane::ArmorType>("vest_type");
    auto vest = Engine::DataAsset::Create<Korvane::ArmorItem>("vest");
    vest->armorType = vestType;
    vest->increaseStats.baseStats.hp = 20;
    Korvane::GameInstance::Items().insert_or_assign(vest->DataId(), vest);
    Place();
    AimAt(BodyHeight);
    // Builds the cache before the hook is installed, so the first case starts from finished stats
    // and this build is not counted.
    shooter->ForceMakeCaches();
    Korvane::GameExtensionInstance::onAddCharacterStats = &CountStatsAddition;
    // Copies the hands, edits the copy and sets it again. Changes go through the setter so that
    // the character notices them.
    const auto setHand = [this](const std::function<void(CharacterItem&)>& edit) {
        Korvane::EquipWeapons hands = shooter->EquipWeapons();
        edit(hands.rightHand);
        shooter->SetEquipWeapons(hands);
    };
    // Unlike the fixture's Shoot(), this does not force the caches first. A forced rebuild would
    // hide whether the previous case had left them up to date for this shot.
    const auto shoot = [this] {
        shooter->AttackComponent->Attack(false);
        for (int i = 0; i < 30; ++i)
            StepFrame(1.0 / 30);
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        bool recomputes;
        int32_t roundsSpent = 0;
    };
    // The cases run in order on one character and build on each other: the shot takes the magazine
    // from 3 to 2, loading restores it, and wear goes from 60 to 40. Moving an entry can change
    // what the next one tests.
    const Case cases[] = {
        {"a shot", shoot, false, 1},
        {"rounds loaded", [&] { setHand([](CharacterItem& hand) { hand.ammo = 3; }); }, false},
        {"wear within the rate's step", [&] { setHand([](CharacterItem& hand) { hand.durability = 60; }); }, false},
        {"a second shot", shoot, false, 1},
        {"wear past the rate's step", [&] { setHand([](CharacterItem& hand) { hand.durability = 40; }); }, true},
        {"the weapon's level", [&] { setHand([](CharacterItem& hand) { hand.level = 2; }); }, true},
        {"a new weapon",
         [&] {
             setHand([this](CharacterItem& hand) {
                 hand = CharacterItem::Create(*pistol);
                 hand.ammoDataId = magazine->DataId();
                 hand.ammo = 3;
             });
         },
         true},
        {"the character's level", [&] { shooter->SetLevel(shooter->Level() + 1); }, true},
        {"an armour", [&] { shooter->SetEquipItems({CharacterItem::Create(*vest)}); }, true},
    };
    for (const Case& c : cases) {
        const int32_t ammoBefore = Ammo();
        c.change();
        // Cleared after the change and before MakeCaches(), so only the additions made by that one
        // call are counted.
        g_statsAdditions = 0;
        shooter->MakeCaches();
        EXPECT_EQ(g_statsAdditions > 0, c.recomputes) << c.what;
        EXPECT_FALSE(shooter->IsRecaching()) << c.what;
        const SeenCache seen = Seen(*shooter);
        EXPECT_EQ(seen.rightHand, shooter->EquipWeapons().rightHand) << c.what;
        // The forced rebuild is the yardstick: what readers saw after the cheaper update must
        // equal what a complete computation gives.
        shooter->ForceMakeCaches();
        EXPECT_TRUE(seen == Seen(*shooter)) << c.what;
        if (c.roundsSpent > 0)
            EXPECT_EQ(Ammo(), ammoBefore - c.roundsSpent) << c.what;
    }
    // The hook is static and would otherwise go on counting in later tests.
    Korvane::GameExtensionInstance::onAddCharacterStats = nullptr;
}

TEST_F(AttackTest, ABonusThatCancelsTheRateOfFireLeavesTheWeaponsOwnRate)
{
    // Added to the weapon's 600 this gives -300, which cannot be used as a rate. The attack then
    // takes the weapon's own 600.
    pistol->increaseStats.baseStats.rateOfFire = -900;
    Place();
    AimAt(BodyHeight);
    shooter->ForceMakeCaches();
    ASSERT_FLOAT_EQ(shooter->CachedData->RateOfFire(), -900.0f);
    shooter->AttackComponent->Attack(false);
    // Read straight after the start, while the values belong to this attack.
    EXPECT_FLOAT_EQ(shooter->AttackComponent->AttackTotalDuration(), 0.1f) << "60 / 600, never a division by -300";
    for (int i = 0; i < 30; ++i)
        StepFrame(1.0 / 30);
    EXPECT_EQ(target->CurrentHp(), 990);
    EXPECT_FALSE(shooter->AttackComponent->IsAttacking());
}

TEST_F(AttackTest, ATriggerLaunchesTheSpreadAmountPlusOneWithTheSumHeldWithinAByte)
{
    struct Case {
        uint8_t amount;
        float bonus;
        int32_t launches;
    };
    // The total is held between 0 and 255 before one is added. 2 + 0.5 counts as 3 and launches 4,
    // 3 - 10 is held at 0 and launches 1, and 250 + 10 is held at 255 and launches 256, the same
    // as a plain 255.
    for (const Case& c :
         {Case{0, 0, 1}, Case{3, 0, 4}, Case{2, 0.5f, 4}, Case{3, -10, 1}, Case{255, 0, 256}, Case{250, 10, 256}}) {
        // Converted to int because a uint8_t would be printed as a character.
        SCOPED_TRACE(testing::Message() << int{c.amount} << " + " << c.bonus);
        // Both values are set before Place(), which builds the caches from the weapon's stats.
        pistol->fireSpreadAmount = c.amount;
        pistol->increaseStats.baseStats.fireSpread = c.bonus;
        Place();
        // 256 launches of 10 take 2560 HP, more than the 1000 that Place() gives, so the target
        // needs a larger store for the loss to be measured in full.
        target->SetCurrentHp(100000);
        AimAt(BodyHeight);
        Shoot();
        EXPECT_EQ(100000 - target->CurrentHp(), 10 * c.launches);
        EXPECT_FALSE(shooter->AttackComponent->IsAttacking());
        // Place() spawns a new pair every time, so the old pair must go before the next case.
        // Otherwise two targets would stand on the same spot.
        Engine::Destroy(shooter->Owner());
        Engine::Destroy(target->Owner());
        StepFrame(1.0 / 30);
    }
}

TEST_F(AttackTest, TheDamageTypeIncreaseJoinsEachMapOncePerAction)
{
    instance->defaultDamageElement = Engine::Ref<Korvane::DamageElement>(
        Engine::DataAsset::Create<Korvane::DamageElement>("default")->GenerateDefaultDamageElement({}));
    // The bonus applies to weapons declared as Type2 only: a pellet then carries 10 + 5 = 15, and
    // a Type1 weapon stays at 10.
    pistol->increaseStats.baseStats.increaseDamageType2 = 5;
    pistol->fireSpreadAmount = 2;  // three pellets share the action's maps
    struct Case {
        Korvane::WeaponDeclaringType type;
        int32_t perPellet;
    };
    for (const Case& c :
         {Case{Korvane::WeaponDeclaringType::Type2, 15}, Case{Korvane::WeaponDeclaringType::Type1, 10}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        handgun->weaponDeclaringType = c.type;
        Place();
        AimAt(BodyHeight);
        auto registration = server->Owner().GetComponent<Korvane::DefaultHitRegistrationManager>();
        // Two actions, three pellets each, expose a bonus that piles up. Added again for every
        // pellet or action, it would bring the loss above the expected 45.
        for (int action = 0; action < 2; ++action) {
            const int32_t hp = target->CurrentHp();
            shooter->ForceMakeCaches();
            shooter->AttackComponent->Attack(false);
            ASSERT_TRUE(shooter->AttackComponent->IsAttacking());
            // Taken while the action runs; the hit record is looked up by this seed once the
            // action is over.
            const int32_t seed = shooter->Owner().GetComponent<ReportingAttack>()->SimulateState()->SimulateSeed;
            for (int i = 0; i < 30; ++i)
                StepFrame(1.0 / 30);
            EXPECT_EQ(hp - target->CurrentHp(), 3 * c.perPellet) << action;
            Engine::Ref<Korvane::HitValidateData> record = registration->GetHitValidateData(*shooter, seed);
            ASSERT_TRUE(record && record->DamageAmountsCount() == 1);
            float total = 0;
            // Summed over the elements because the increase may stand in the map under a different
            // element from the weapon's own damage.
            for (const auto& [damageElement, amount] : record->DamageAmounts->amounts[0])
                total += amount.min;
            EXPECT_FLOAT_EQ(total, static_cast<float>(c.perPellet)) << "the hit record carries it too";
        }
        Engine::Destroy(shooter->Owner());
        Engine::Destroy(target->Owner());
        StepFrame(1.0 / 30);
    }
}

TEST_F(AttackTest, AShotThatPiercesEverythingItMeetsShowsItsTracerOverItsWholeLength)
{
    Place();
    AimAt(BodyHeight);
    auto kind = handgun->damageInfo->GetDamageInfo().As<Korvane::RaycastDamageInfo>();
    ASSERT_TRUE(kind);
    // A single map for a single trigger, matching the pistol's 10 damage.
    auto amounts = Engine::MakeShared<Korvane::ActionDamageAmounts>(
        std::vector<Korvane::DamageMap>{Korvane::DamageMap{{element, Korvane::MinMaxFloat{10, 10}}}});
    const auto cast = [&] {
        // Casts the shot directly, without starting an action, so no round is taken and the
        // returned details can be examined.
        return kind->CastShot(*shooter, false, shooter->EquipWeapons().rightHand, 1, 0, 0, Engine::Vec3(0.0f), *amounts,
                              {}, 0, shooter->AimPosition());
    };
    kind->pierceThroughEntities = 3;
    const Korvane::RaycastDamageInfo::Shot pierced = cast();
    EXPECT_EQ(pierced.damagedOrReported, 1) << "the second box of the same target is skipped";
    // Having passed through the target, the tracer runs the full missile distance of 30. Without
    // piercing it ends at the body's front face, 6 - 0.2 = 5.8.
    EXPECT_FLOAT_EQ(pierced.tracerDistance, 30.0f);
    kind->pierceThroughEntities = 0;
    const Korvane::RaycastDamageInfo::Shot stopped = cast();
    EXPECT_NEAR(stopped.tracerDistance, 5.8f, 0.05f) << "the front of the body box";
    // Each of the two casts struck once for 10, so piercing changes the tracer but not the damage
    // to a single target.
    EXPECT_EQ(target->CurrentHp(), 980);
}

TEST_F(AttackTest, AnArrowAndAGrenadeLeaveTheWeaponAndHitOnce)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "dravel-attack-launches";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "templates");
    std::ofstream(root / "templates" / "arrow.json")
        << R"({"name": "Arrow", "components": [{"$type": "Korvane.MissileDamageEntity"}]})";
    std::ofstream(root / "templates" / "grenade.json")
        << R"({"name": "Grenade", "components": [{"$type": "Korvane.ThrowableDamageEntity", "explodeDistance": 12}]})";
    // A local catalog whose address is handed to the scene manager, so it has to be withdrawn
    // before the function ends.
    Engine::AssetCatalog catalog(std::vector<std::filesystem::path>{root});
    Engine::SceneManager::UseAssetCatalog(&catalog);
    for (Korvane::DamageType type : {Korvane::DamageType::Missile, Korvane::DamageType::Throwable}) {
        SCOPED_TRACE(static_cast<int>(type));
        auto info = Engine::DataAsset::Create<Korvane::DamageInfo>("launch");
        info->damageType = type;
        // The arrow needs 9 / 30 = 0.3 s to arrive. The grenade bursts after 0.5 s, and its radius
        // of 12 reaches the target at 9 wherever it lies between the two.
        info->missileDistance = 30;
        info->missileSpeed = 30;
        info->remoteMissileDamageEntity = Korvane::AssetReferenceMissileDamageEntity("templates/arrow.json");
        info->throwableLifeTime = 0.5f;
        info->remoteThrowableDamageEntity = Korvane::AssetReferenceThrowableDamageEntity("templates/grenade.json");
        handgun->damageInfo = info;
        Place(9);
        AimAt(BodyHeight);
        shooter->ForceMakeCaches();
        shooter->AttackComponent->Attack(false);
        // Pending loads are finished on each frame because the launched object's template is read
        // from disk when it is needed. The wait ends at the first loss of HP or after 1.5 s.
        for (int i = 0; i < 45 && target->CurrentHp() == 1000; ++i) {
            catalog.FinishPending();
            StepFrame(1.0 / 30);
        }
        EXPECT_EQ(target->CurrentHp(), 990) << "the launch reached the target";
        // One further second gives a second strike from the same launch time to show itself.
        for (int i = 0; i < 30; ++i)
            StepFrame(1.0 / 30);
        EXPECT_EQ(target->CurrentHp(), 990) << "and struck it once";
        EXPECT_EQ(Ammo(), 2);
        Engine::Destroy(shooter->Owner());
        Engine::Destroy(target->Owner());
        StepFrame(1.0 / 30);
    }
    // The pool is emptied first, then the loaded assets are released, and the catalog is withdrawn
    // last, while it still exists.
    Korvane::PoolSystem::Clear();
    Korvane::RemoteAssetsManager::ReleaseAll();
    Engine::SceneManager::UseAssetCatalog(nullptr);
    std::filesystem::remove_all(root);
}

TEST_F(AttackTest, DestroyingEitherSideAtAnyStageLeavesNoErrorAndNoStuckAction)
{
    enum class Stage { BeforeTrigger, AfterTheTriggerBeforeTheEnd, BetweenShots, DuringReload };
    // Four stages with either side destroyed give eight runs, each with a newly placed pair.
    for (Stage stage :
         {Stage::BeforeTrigger, Stage::AfterTheTriggerBeforeTheEnd, Stage::BetweenShots, Stage::DuringReload})
        for (bool destroyShooter : {true, false}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(stage) << (destroyShooter ? " shooter" : " target"));
            Place();
            AimAt(BodyHeight);
            auto destroy = [&] { Engine::Destroy(destroyShooter ? shooter->Owner() : target->Owner()); };
            // At 60 rounds a minute the action lasts a full second, long enough to destroy someone
            // after the hit but before the end. The other stages use the usual 0.1 s.
            pistol->rateOfFire = stage == Stage::AfterTheTriggerBeforeTheEnd ? 60 : 600;
            if (stage == Stage::BeforeTrigger) {
                // No frame is stepped between the start and the destruction, so the trigger cannot
                // have happened yet.
                shooter->AttackComponent->Attack(false);
                destroy();
            } else if (stage == Stage::AfterTheTriggerBeforeTheEnd) {
                // A second to a shot: the round has gone and hit, and the action still runs.
                shooter->AttackComponent->Attack(false);
                // Six frames are 0.2 s: enough for the trigger and the hit, and far short of the
                // one-second action.
                for (int i = 0; i < 6; ++i)
                    StepFrame(1.0 / 30);
                ASSERT_EQ(target->CurrentHp(), 990);
                ASSERT_TRUE(shooter->AttackComponent->IsAttacking());
                destroy();
            } else if (stage == Stage::BetweenShots) {
                Shoot();
                destroy();
                // A reference to a destroyed object tests as false, so the next attack is tried
                // only when the target was the one removed.
                if (shooter)
                    shooter->AttackComponent->Attack(false);
            } else {
                Shoot();
                shooter->ReloadComponent->Reload(false);
                // A single frame begins the reload without letting it finish, so the destruction
                // falls in the middle of it.
                StepFrame(1.0 / 30);
                destroy();
            }
            // Four seconds, longer than any of the actions started above, so whatever still counts
            // as running afterwards is stuck.
            for (int i = 0; i < 120; ++i)
                StepFrame(1.0 / 30);
            EXPECT_EQ(static_cast<bool>(shooter), !destroyShooter);
            EXPECT_EQ(static_cast<bool>(target), destroyShooter);
            // The weapon is shared by all the runs, and the slow rate would otherwise stay in
            // force for the shot that follows.
            pistol->rateOfFire = 600;
            if (shooter) {
                EXPECT_FALSE(shooter->AttackComponent->IsAttacking());
                EXPECT_FALSE(shooter->ReloadComponent->IsReloading());
                const int32_t ammo = Ammo();
                Shoot();
                EXPECT_EQ(Ammo(), ammo > 0 ? ammo - 1 : 0) << "the gate opens again for the next shot";
                Engine::Destroy(shooter->Owner());
            }
            if (target)
                Engine::Destroy(target->Owner());
            StepFrame(1.0 / 30);
        }
}

TEST_F(AttackTest, DestroyingEitherSideWhileABoltOrAGrenadeFliesLeavesNoErrorAndNoStuckAction)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "dravel-attack-in-flight";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "templates");
    std::ofstream(root / "templates" / "bolt.json")
        << R"({"name": "Bolt", "components": [{"$type": "Korvane.MissileDamageEntity"}]})";
    std::ofstream(root / "templates" / "grenade.json")
        << R"({"name": "Grenade", "components": [{"$type": "Korvane.ThrowableDamageEntity", "explodeDistance": 12}]})";
    Engine::AssetCatalog catalog(std::vector<std::filesystem::path>{root});
    Engine::SceneManager::UseAssetCatalog(&catalog);
    for (Korvane::DamageType type : {Korvane::DamageType::Missile, Korvane::DamageType::Throwable})
        for (bool destroyShooter : {true, false}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(type) << (destroyShooter ? " shooter" : " target"));
            auto info = Engine::DataAsset::Create<Korvane::DamageInfo>("in flight");
            info->damageType = type;
            info->missileDistance = 30;
            info->missileSpeed = 6;  // a second and a half to the target
            info->remoteMissileDamageEntity = Korvane::AssetReferenceMissileDamageEntity("templates/bolt.json");
            // As long as the bolt's flight of 9 / 6 = 1.5 s, so both kinds are still under way
            // when one side is destroyed.
            info->throwableLifeTime = 1.5f;
            info->remoteThrowableDamageEntity = Korvane::AssetReferenceThrowableDamageEntity("templates/grenade.json");
            handgun->damageInfo = info;
            Place(9);
            AimAt(BodyHeight);
            shooter->ForceMakeCaches();
            shooter->AttackComponent->Attack(false);
            // After 0.2 s the bolt has covered at most 1.2 of the 9 units, and the grenade has
            // more than a second left.
            for (int i = 0; i < 6; ++i) {
                catalog.FinishPending();
                StepFrame(1.0 / 30);
            }
            ASSERT_EQ(target->CurrentHp(), 1000) << "the launch is still on its way";
            Engine::Destroy(destroyShooter ? shooter->Owner() : target->Owner());
            // Three seconds is twice the flight time, so a launch that outlives its attacker has
            // landed or burst by the end.
            for (int i = 0; i < 90; ++i) {
                catalog.FinishPending();
                StepFrame(1.0 / 30);
            }
            EXPECT_EQ(static_cast<bool>(shooter), !destroyShooter);
            EXPECT_EQ(static_cast<bool>(target), destroyShooter);
            if (target)
                EXPECT_GE(target->CurrentHp(), 990) << "a launch of a departed attacker struck more than once";
            if (shooter) {
                EXPECT_FALSE(shooter->AttackComponent->IsAttacking());
                const int32_t ammo = Ammo();
                Shoot();
                EXPECT_EQ(Ammo(), ammo - 1) << "the gate opens again for the next shot";
                Engine::Destroy(shooter->Owner());
            }
            if (target)
                Engine::Destroy(target->Owner());
            StepFrame(1.0 / 30);
        }
    // The same order as for the launches above: pooled objects, loaded assets, then the pointer to
    // the local catalog.
    Korvane::PoolSystem::Clear();
    Korvane::RemoteAssetsManager::ReleaseAll();
    Engine::SceneManager::UseAssetCatalog(nullptr);
    std::filesystem::remove_all(root);
}

// The move speed is read from the right hand of the weapon set in use, and follows a switch of set or a new weapon.
TEST_F(AttackTest, TheMoveSpeedFollowsTheWeaponInTheSetInUse)
{
    Place();
    auto sword = Engine::DataAsset::Create<Korvane::WeaponItem>("heavy sword");
    sword->maxStack = 1;
    sword->moveSpeedRateWhileEquipped = 0.25f;
    Korvane::GameInstance::Items().insert_or_assign(sword->DataId(), sword);
    pistol->moveSpeedRateWhileEquipped = 0.5f;
    Korvane::EquipWeapons swordHand;
    swordHand.rightHand = CharacterItem::Create(*sword);
    // Setting the hands writes to the set in use, so set 1 is selected, given the sword and left
    // again. Set 0 keeps the pistol.
    shooter->SetEquipWeaponSet(1);
    shooter->SetEquipWeapons(swordHand);
    shooter->SetEquipWeaponSet(0);
    // Gives the shooter a base speed of 4 through a registered character. Without it the speed
    // could be zero and the comparisons by rate would hold for any weapon.
    auto walker = Engine::DataAsset::Create<Korvane::PlayerCharacter>("walker");
    walker->stats.baseStats.moveSpeed = 4;
    Korvane::GameInstance::Characters().insert_or_assign(walker->DataId(), walker);
    shooter->SetDataId(walker->DataId());
    shooter->ForceMakeCaches();
    const auto speed = [this] {
        return shooter->GetMoveSpeed(Korvane::MovementState::Forward, Korvane::ExtraMovementState::None);
    };

    // Sheathed weapons do not slow the character, so this gives the speed without a weapon. The
    // checks use multiples of it and need not know what else affects the speed.
    shooter->SetIsWeaponsSheathed(true);
    const float bare = speed();
    ASSERT_GT(bare, 0.0f);
    shooter->SetIsWeaponsSheathed(false);
    EXPECT_FLOAT_EQ(speed(), bare * 0.5f);
    shooter->SetEquipWeaponSet(1);
    EXPECT_FLOAT_EQ(speed(), bare * 0.25f);
    // Empties the hands of set 1, the one in use; the sword put back below restores its rate of
    // 0.25.
    shooter->SetEquipWeapons(Korvane::EquipWeapons{});
    EXPECT_FLOAT_EQ(speed(), bare);
    shooter->SetEquipWeapons(swordHand);
    EXPECT_FLOAT_EQ(speed(), bare * 0.25f);
    shooter->SetEquipWeaponSet(7);  // no such set: empty hands
    EXPECT_FLOAT_EQ(speed(), bare);
}

// The move speed reads the item registered under the hand's data id now: another weapon put in its place, an item
// that is no weapon, or none at all.
TEST_F(AttackTest, TheMoveSpeedFollowsTheItemRegisteredForTheHand)
{
    Place();
    pistol->moveSpeedRateWhileEquipped = 0.5f;
    auto walker = Engine::DataAsset::Create<Korvane::PlayerCharacter>("walker");
    // A base speed above zero is needed for a rate of 0.5 or 0.25 to be distinguishable from 1.
    walker->stats.baseStats.moveSpeed = 4;
    Korvane::GameInstance::Characters().insert_or_assign(walker->DataId(), walker);
    shooter->SetDataId(walker->DataId());
    shooter->ForceMakeCaches();
    shooter->SetIsWeaponsSheathed(true);
    const float bare = shooter->GetMoveSpeed(Korvane::MovementState::Forward, Korvane::ExtraMovementState::None);
    ASSERT_GT(bare, 0.0f);
    shooter->SetIsWeaponsSheathed(false);

    auto heavier = Engine::DataAsset::Create<Korvane::WeaponItem>("heavier pistol");
    heavier->moveSpeedRateWhileEquipped = 0.25f;
    auto junk = Engine::DataAsset::Create<Korvane::JunkItem>("scrap");
    auto& items = Korvane::GameInstance::Items();
    // The hand keeps this id throughout. Only the entry registered under it changes, so a speed
    // remembered from an earlier entry would show up as a wrong rate.
    const int32_t id = pistol->DataId();
    // The order moves between weapons, a non-weapon and nothing, then back to weapons, so a
    // missing entry must not stick once one is registered again. An entry that is no weapon, or is
    // absent, counts as a rate of 1.
    const struct {
        Engine::Ref<Korvane::BaseItem> registered;
        float rate;
    } cases[] = {
        {Engine::Ref<Korvane::BaseItem>(pistol), 0.5f},   {Engine::Ref<Korvane::BaseItem>(heavier), 0.25f},
        {Engine::Ref<Korvane::BaseItem>(junk), 1.0f},     {{}, 1.0f},
        {Engine::Ref<Korvane::BaseItem>(heavier), 0.25f}, {Engine::Ref<Korvane::BaseItem>(pistol), 0.5f},
    };
    for (const auto& entry : cases) {
        // An empty reference stands for an id with no registered item, so the entry is erased and
        // not stored as null.
        if (entry.registered)
            items.insert_or_assign(id, entry.registered);
        else
            items.erase(id);
        EXPECT_FLOAT_EQ(shooter->GetMoveSpeed(Korvane::MovementState::Forward, Korvane::ExtraMovementState::None),
                        bare * entry.rate)
            << (entry.registered ? entry.registered->Title() : std::string("nothing"));
    }
    items.insert_or_assign(id, Engine::Ref<Korvane::BaseItem>(pistol));
}

}  // namespace attack_test

DESCRIBE(attack_test::Target, Korvane::DamageableEntity);
DESCRIBE(attack_test::ReportingAttack, Korvane::DefaultCharacterAttackComponent);
DESCRIBE(attack_test::Shooter, Korvane::PlayerCharacterEntity);
DESCRIBE(attack_test::MarkingBehaviour, Engine::Component);
