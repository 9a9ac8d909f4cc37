/*
 * Follows what a player character hands to its visual model and what it takes back from it. A
 * recording model logs the animations, buff lists and update steps it receives and answers with
 * fixed timings, so the tests can predict when a round is fired or loaded. The fixture equips a
 * survivor with a partly loaded pistol and spare rounds, then drives it frame by frame. The tests
 * cover which model is active and visible, how attacks and reloads use the model's timing, when
 * equipment objects are rebuilt, and where shots start.
 */
#include "entity_test_support.h"

#include "game/character/character_buff.h"
#include "game/character/character_item.h"
#include "game/data/damage_element.h"
#include "game/data/items/ammo_type.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/usable_items.h"
#include "game/data/items/weapon_item.h"
#include "game/data/settings/vehicle_type.h"
#include "game/entities/combat/character_action_components.h"
#include "game/entities/combat/damage_info.h"
#include "game/entities/combat/damage_info_extensions.h"
#include "game/entities/combat/default_character_attack_component.h"
#include "game/entities/combat/default_hit_registration_manager.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/models/base_character_model.h"
#include "game/models/character_model_manager.h"
#include "game/models/equipment/base_equipment_entity.h"
#include "game/rules/default_inventory_manager.h"

#include "engine/assets/data_asset.h"
#include "engine/base/describe.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace character_model_handoff_test {

using Korvane::AnimActionType;
using Korvane::CharacterItem;

/// A character model that writes down what the entity and its action components hand it. It answers three
/// right-hand attack animations with one trigger each, and asks for root motion on every action it plays.
class RecordingModel : public Korvane::BaseCharacterModel {
public:
    // One call to PlayActionAnimation. The two flags are left out because they are answers to the
    // caller, not input from it.
    struct Played {
        AnimActionType type;
        int32_t dataId;
        int32_t index;
        float speed;
    };
    std::vector<Played> played;
    std::vector<std::vector<Korvane::CharacterBuff>> buffLists;
    std::vector<float> animationSteps;
    int stops = 0;

    void PlayMoveAnimation() override {}
    void PlayActionAnimation(AnimActionType type, int32_t dataId, int32_t index, bool& skipMovementValidation,
                             bool& shouldUseRootMove, float speed) override
    {
        played.push_back({type, dataId, index, speed});
        // Both flags are references, so this is how the model's answer gets back to the caller.
        // The attack test reads them again through the attack component.
        skipMovementValidation = true;
        shouldUseRootMove = true;
    }
    void PlaySkillCastClip(int32_t, float, bool&, bool&) override {}
    void PlayWeaponChargeClip(int32_t, bool, bool&, bool&) override {}
    void StopActionAnimation() override { ++stops; }
    void StopSkillCastAnimation() override {}
    void StopWeaponChargeAnimation() override {}
    int32_t GetRightHandAttackRandomMax(int32_t) override { return 3; }
    int32_t GetLeftHandAttackRandomMax(int32_t) override { return 1; }
    bool GetRandomRightHandAttackAnimation(int32_t dataId, int32_t seed, int32_t& index, float& speed,
                                           std::vector<float>& triggers, float& total) override
    {
        // Folds any seed into 0 to 2, the range that GetRightHandAttackRandomMax promises. In C++
        // a remainder takes the sign of the seed, so -7 % 3 is -1 and has to be negated to give 1.
        index = seed % 3 < 0 ? -(seed % 3) : seed % 3;
        return GetRightHandAttackAnimation(dataId, index, speed, triggers, total);
    }
    bool GetRandomLeftHandAttackAnimation(int32_t, int32_t, int32_t&, float&, std::vector<float>&, float&) override
    {
        return false;
    }
    bool GetRightHandAttackAnimation(int32_t, int32_t, float& speed, std::vector<float>& triggers,
                                     float& total) override
    {
        speed = 1;
        // The same single trigger is given for all three indices, so the tests need not know which
        // animation was picked: one attack fires one round either way.
        triggers = {0.1f};
        total = 0.3f;
        return true;
    }
    bool GetLeftHandAttackAnimation(int32_t, int32_t, float&, std::vector<float>&, float&) override { return false; }
    bool GetSkillActivateAnimation(int32_t, float&, std::vector<float>&, float&) override { return false; }
    bool GetRightHandReloadAnimation(int32_t, float& speed, std::vector<float>& triggers, float& total) override
    {
        speed = 1;
        triggers = {0.2f};
        total = 0.4f;
        return true;
    }
    bool GetLeftHandReloadAnimation(int32_t, float&, std::vector<float>&, float&) override { return false; }
    Korvane::SkillActivateAnimationType GetSkillActivateAnimationType(int32_t) override
    {
        return Korvane::SkillActivateAnimationType::UseActivateAnimation;
    }
    void SetBuffs(std::vector<Korvane::CharacterBuff> buffs) override
    {
        // Stores a copy before the list is moved into the base class. In the other order the log
        // could receive an already emptied list.
        buffLists.push_back(buffs);
        BaseCharacterModel::SetBuffs(std::move(buffs));
    }
    // Logs the step without calling the base class, so the number of entries equals the number of
    // times the model was animated.
    void UpdateAnimation(float deltaTime) override { animationSteps.push_back(deltaTime); }
};

// A player character with a fixed maximum of 100 hit points, whose per-frame update can be called
// from a test.
class Survivor : public Korvane::PlayerCharacterEntity {
public:
    int32_t MaxHp() const override { return 100; }
    /// What a game network manager runs for the entity every frame.
    void Frame() { EntityUpdate(); }
};

constexpr int32_t SurvivorAsset = 851;
constexpr int32_t BodyOnChildAsset = 852;

class CharacterModelHandoffTest : public entity_test_support::EntityNetTest {
protected:
    void SetUp() override
    {
        EntityNetTest::SetUp();
        instance = Engine::MakeShared<Korvane::GameInstance>();
        // Set before the items are registered, since that goes through GameInstance's static
        // functions.
        Korvane::GameInstance::SetSingleton(instance);
        instance->inventoryManager = Engine::DataAsset::Create<Korvane::DefaultInventoryManager>("inventory_manager");
        instance->noInventoryWeightLimit = true;
        Engine::SceneObject& survivorTemplate = Engine::CreateTemplate("survivor");
        survivorTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = SurvivorAsset;
        // This template has manager and model on the same object as the entity. The second
        // template below has no manager and keeps its model on a child, which covers the other way
        // a character can be put together.
        survivorTemplate.AddComponent<Korvane::CharacterModelManager>();
        survivorTemplate.AddComponent<RecordingModel>();
        survivorTemplate.AddComponent<Survivor>();
        server->RegisterSpawnable(survivorTemplate);
        Engine::SceneObject& bodyOnChild = Engine::CreateTemplate("body on child");
        bodyOnChild.AddComponent<Engine::NetworkIdentity>().hashAssetId = BodyOnChildAsset;
        bodyOnChild.AddComponent<Survivor>();
        Engine::CreateObject("Body", bodyOnChild.GetTransform()).AddComponent<RecordingModel>();
        server->RegisterSpawnable(bodyOnChild);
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
        pistol->damageAmount.amount.baseAmount = {10, 10};
        // The capacity is one more than the two rounds loaded below. A single shot therefore
        // leaves 1 and a reload fills the weapon to 3, so both can be told apart from the starting
        // count.
        pistol->ammoCapacity = 3;
        pistol->maxStack = 1;
        magazine = Engine::DataAsset::Create<Korvane::AmmoItem>("magazine");
        magazine->ammoType = rounds;
        magazine->maxStack = 50;
        // Items are looked up by data id, and the weapon below refers to its rounds by that id
        // alone, so both items are registered before the survivor is equipped.
        for (const Engine::Ref<Korvane::BaseItem>& item :
             {Engine::Ref<Korvane::BaseItem>(pistol), Engine::Ref<Korvane::BaseItem>(magazine)})
            Korvane::GameInstance::Items().insert_or_assign(item->DataId(), item);

        survivor = Spawn<Survivor>(SurvivorAsset);
        ASSERT_TRUE(survivor);
        model = survivor->Owner().GetComponent<RecordingModel>();
        ASSERT_TRUE(model);
        survivor->SetCurrentHp(100);
        CharacterItem weapon = CharacterItem::Create(*pistol);
        // The loaded rounds are of the same kind as the 20 in the bag, so a reload changes the
        // count but not the kind. The rebuild test depends on this.
        weapon.ammoDataId = magazine->DataId();
        weapon.ammo = 2;
        Korvane::EquipWeapons hands;
        hands.rightHand = weapon;
        survivor->SetEquipWeapons(hands);
        survivor->SetNonEquipItems({CharacterItem::Create(*magazine, 1, 20)});
        survivor->ForceMakeCaches();
        // One long step, without the survivor's own Frame call that Steps adds.
        StepFrame(3.5);
    }

    void TearDown() override
    {
        // The references are dropped first, and the item table is emptied while the instance is
        // still the singleton. Both are reached through static functions, so they are put back by
        // hand before the next test.
        survivor = {};
        model = {};
        Korvane::GameInstance::Items().clear();
        Korvane::GameInstance::SetSingleton({});
        EntityNetTest::TearDown();
    }

    // Advances the test world by a thirtieth of a second per frame and then updates the fixture's
    // survivor, so 30 frames make about one second. Other characters that a test spawns get no
    // Frame call here.
    void Steps(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            StepFrame(1.0 / 30);
            survivor->Frame();
        }
    }

    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<Korvane::DamageElement> element;
    Engine::Ref<Korvane::AmmoType> rounds;
    Engine::Ref<Korvane::WeaponType> handgun;
    Engine::Ref<Korvane::WeaponItem> pistol;
    Engine::Ref<Korvane::AmmoItem> magazine;
    Engine::Ref<Survivor> survivor;
    Engine::Ref<RecordingModel> model;
};

TEST_F(CharacterModelHandoffTest, TheManagersActiveModelIsTheCharacterModelAndIsAnimatedEveryFrame)
{
    ASSERT_TRUE(survivor->ModelManager);
    EXPECT_EQ(survivor->ModelManager->ActiveTpsModel().Get(), model.Get());
    EXPECT_EQ(survivor->CharacterModel().Get(), model.Get());
    EXPECT_FALSE(survivor->FpsModel());

    // Drops the steps logged during setup, including the long one, so only the three frames below
    // count.
    model->animationSteps.clear();
    Steps(3);
    ASSERT_GE(model->animationSteps.size(), 3u) << "the server animates while updateAnimationAtServer is on";
    EXPECT_NEAR(model->animationSteps.back(), 1.0f / 30, 1e-4f);
    EXPECT_FALSE(model->IsDead());
    survivor->SetCurrentHp(0);
    // The model learns of the death during a frame update, so one frame has to pass after the hit
    // points reach 0.
    Steps(1);
    EXPECT_TRUE(model->IsDead());

    instance->updateAnimationAtServer = false;
    model->animationSteps.clear();
    Steps(3);
    EXPECT_TRUE(model->animationSteps.empty()) << "a server without animation leaves the model alone";
}

TEST_F(CharacterModelHandoffTest, AModelSwitchedInIsAnimatedFromTheNextFrameAndAGoneOneIsNot)
{
    // A second model under the survivor stands in for one shown in a seat. It is not animated
    // until the manager is told to make it active.
    Engine::SceneObject& seat = Engine::CreateObject("Seated", survivor->GetTransform());
    const Engine::Ref<RecordingModel> seated = Engine::RefTo(seat.AddComponent<RecordingModel>());
    Steps(1);
    model->animationSteps.clear();

    survivor->ModelManager->SetActiveTpsModel(seated);
    Steps(2);
    // Exactly two steps for two frames: the switch takes effect in the first frame after it, and
    // no frame animates the model twice.
    EXPECT_EQ(seated->animationSteps.size(), 2u);
    EXPECT_TRUE(model->animationSteps.empty());

    survivor->ModelManager->SetActiveTpsModel(model);
    Steps(1);
    EXPECT_EQ(model->animationSteps.size(), 1u);
    // Still 2 after another frame, so the model that was switched out got no further step.
    EXPECT_EQ(seated->animationSteps.size(), 2u);

    // Destroyed while active: the character falls back to its own model.
    survivor->ModelManager->SetActiveTpsModel(seated);
    Steps(1);
    Engine::DestroyImmediate(seat);
    // Cleared after the object is destroyed, so both steps counted below come from frames in which
    // the fallback was needed. The seated model is not read again, as its object is gone.
    model->animationSteps.clear();
    Steps(2);
    ASSERT_EQ(survivor->CharacterModel().Get(), model.Get());
    EXPECT_EQ(model->animationSteps.size(), 2u);
}

TEST_F(CharacterModelHandoffTest, WhatTheManagerIsToldBetweenFramesIsPutRightByTheNextFrameOnFoot)
{
    using State = Korvane::GameEntityModel::EVisibleState;
    Korvane::CharacterModelManager& manager = *survivor->ModelManager;
    const Engine::Ref<Korvane::VehicleType> jeep = Engine::DataAsset::Create<Korvane::VehicleType>("jeep");
    Engine::SceneObject& seat = Engine::CreateObject("Driver", survivor->GetTransform());
    const Engine::Ref<RecordingModel> driver = Engine::RefTo(seat.AddComponent<RecordingModel>());
    // Several quiet frames come first, so the checks below start from a settled state and not from
    // the first update after the spawn.
    Steps(3);
    ASSERT_EQ(manager.ActiveTpsModel().Get(), model.Get());
    EXPECT_EQ(model->VisibleState(), State::Visible);

    // Frames that changed nothing in the manager, then a ride told it by another caller (the jeep has no seat models,
    // so the seat is shown by hand): the next frame, on foot, switches back.
    manager.UpdatePassengingVehicle(jeep, 0);
    manager.SwitchTpsModel(driver);
    ASSERT_EQ(manager.ActiveTpsModel().Get(), driver.Get());
    Steps(1);
    EXPECT_EQ(manager.ActiveTpsModel().Get(), model.Get());

    // Another main model, shown otherwise meanwhile: the next frame shows it the entity's answer.
    Steps(2);
    // The driver is made invisible before it becomes the main model. The next frame has to apply
    // visibility to the new main model even though the entity's own answer, visible, has not
    // changed.
    driver->SetVisibleState(State::Invisible);
    manager.SetMainTpsModel(driver);
    Steps(1);
    EXPECT_EQ(driver->VisibleState(), State::Visible);
    manager.SetMainTpsModel(model);
    Steps(2);

    // Another answer while nothing changed in the manager.
    const Engine::Ref<Survivor> watcher = Spawn<Survivor>(SurvivorAsset, {5, 0, 0});
    ASSERT_TRUE(watcher);
    Korvane::GameInstance::SetPlayingCharacterAsEntity(watcher);
    Steps(2);
    EXPECT_EQ(model->VisibleState(), State::Visible);
    // Here the entity's answer changes while the manager stays untouched, the reverse of the cases
    // above. One frame must be enough in both directions.
    survivor->ForceHide = true;
    Steps(1);
    EXPECT_EQ(model->VisibleState(), State::Invisible) << "hidden from the playing character";
    survivor->ForceHide = false;
    Steps(1);
    EXPECT_EQ(model->VisibleState(), State::Visible);
    // The playing character is static state and would otherwise outlast this test.
    Korvane::GameInstance::SetPlayingCharacterAsEntity({});
}

TEST_F(CharacterModelHandoffTest, AModelOnAChildWithNoAuthoredMainModelBecomesTheMainOne)
{
    // This template has neither a manager nor a model on its root, so both must be worked out as
    // the entity is set up. The body is then expected to be the main and the active model alike.
    const Engine::Ref<Survivor> other = Spawn<Survivor>(BodyOnChildAsset, {3, 0, 0});
    ASSERT_TRUE(other && other->ModelManager) << "the manager is added when the template has none";
    const Engine::Ref<RecordingModel> body = other->GetComponentInChildren<RecordingModel>();
    ASSERT_TRUE(body);
    EXPECT_EQ(other->ModelManager->mainTpsModel.Get(), body.Get());
    EXPECT_EQ(other->CharacterModel().Get(), body.Get());
    EXPECT_TRUE(body->IsMainModel()) << "it keeps its own caches";
}

TEST_F(CharacterModelHandoffTest, AnAttackPlaysTheModelsAnimationWithItsTimingAndFlags)
{
    survivor->ForceMakeCaches();
    // False picks the right hand, as the recorded action type confirms below.
    survivor->AttackComponent->Attack(false);
    // 20 frames are about 0.67 seconds, less than the one second the trigger can take at the
    // slowest speed. The attack is therefore still running when the flags are read, and no round
    // has left.
    Steps(20);
    EXPECT_EQ(survivor->EquipWeapons().rightHand.ammo, 2)
        << "the model's trigger is a second away at the slowest speed";
    EXPECT_TRUE(survivor->AttackComponent->IsSkipMovementValidationWhileAttacking()) << "the model's flags are kept";
    EXPECT_TRUE(survivor->AttackComponent->IsUseRootMotionWhileAttacking());
    // Brings the total to 60 frames, or two seconds, which is past the trigger. The count drops
    // from 2 to 1.
    Steps(40);
    ASSERT_EQ(model->played.size(), 1u);
    const RecordingModel::Played& shot = model->played.front();
    EXPECT_EQ(shot.type, AnimActionType::AttackRightHand);
    EXPECT_EQ(shot.dataId, handgun->DataId());
    // The animation is picked from a seed, so the test checks the range 0 to 2 and not one fixed
    // index.
    EXPECT_GE(shot.index, 0);
    EXPECT_LT(shot.index, 3) << "the index stays within the model's count of attack animations";
    EXPECT_EQ(survivor->EquipWeapons().rightHand.ammo, 1) << "the model's one trigger fired once";
}

TEST_F(CharacterModelHandoffTest, AReloadPlaysTheReloadClipAtSpeedOne)
{
    survivor->ForceMakeCaches();
    survivor->ReloadComponent->Reload(false);
    // Two seconds are well beyond the 0.4 second clip at speed 1. The pistol holds 2 of 3 rounds,
    // so the reload adds just one.
    Steps(60);
    ASSERT_EQ(model->played.size(), 1u);
    EXPECT_EQ(model->played.front().type, AnimActionType::ReloadRightHand);
    EXPECT_EQ(model->played.front().dataId, handgun->DataId());
    EXPECT_EQ(model->played.front().index, 0);
    EXPECT_FLOAT_EQ(model->played.front().speed, 1.0f);
    EXPECT_EQ(survivor->EquipWeapons().rightHand.ammo, 3);
}

TEST_F(CharacterModelHandoffTest, ABuffChangeHandsTheWholeListToTheModel)
{
    // Removes lists handed over during setup, so an old one cannot satisfy the checks below.
    model->buffLists.clear();
    const Korvane::CharacterBuff first = Korvane::CharacterBuff::Create(Korvane::BuffType::SkillBuff, 11, 1);
    const Korvane::CharacterBuff second = Korvane::CharacterBuff::Create(Korvane::BuffType::SkillBuff, 12, 1);
    survivor->Buffs().Add(first);
    survivor->Buffs().Add(second);
    // How often the model is told is left open; what counts is that the latest list is complete.
    // No frame is run in between, so the list must arrive with the change itself.
    ASSERT_FALSE(model->buffLists.empty());
    ASSERT_EQ(model->buffLists.back().size(), 2u);
    EXPECT_EQ(model->buffLists.back()[0].id, first.id);
    EXPECT_EQ(model->buffLists.back()[1].id, second.id);
    // Removing the first buff must leave the second at index 0, which shows that the model gets
    // the list as it now stands and not just the change.
    survivor->Buffs().RemoveAt(0);
    ASSERT_EQ(model->buffLists.back().size(), 1u);
    EXPECT_EQ(model->buffLists.back()[0].id, second.id);
}

TEST_F(CharacterModelHandoffTest, OnlyTheRoundsAndTheWearChangingLeaveTheEquipmentObjectsAndAnythingElseRebuildsThem)
{
    // Counts the event raised before equipment models are updated, which serves here as the sign
    // that the equipment objects are being rebuilt.
    int rebuilds = 0;
    model->onBeforeUpdateEquipmentModels.AddListener(
        *model, [&rebuilds](Korvane::EquipmentUpdateCancellationSource, Engine::Ref<Korvane::BaseCharacterModel>,
                            std::shared_ptr<Korvane::EquipmentModelsUpdate>) { ++rebuilds; });
    // Forces one rebuild as a baseline. Any that was still due from setup is used up in these two
    // frames, so the count of 1 is a firm start for the checks that follow.
    survivor->MarkToUpdateAppearances();
    Steps(2);
    ASSERT_EQ(rebuilds, 1);
    survivor->ForceMakeCaches();

    survivor->AttackComponent->Attack(false);
    Steps(60);
    ASSERT_EQ(survivor->EquipWeapons().rightHand.ammo, 1);
    EXPECT_EQ(rebuilds, 1) << "a shot changes only the rounds";
    ASSERT_EQ(model->SelectableWeaponSets().size(), 1u);
    // Skipping the rebuild must not skip the data: the model's copy of the weapon set has to show
    // the new round count as well.
    EXPECT_EQ(model->SelectableWeaponSets()[0].rightHand.ammo, 1) << "the model's lists still follow the entity's";
    survivor->ReloadComponent->Reload(false);
    Steps(60);
    ASSERT_EQ(survivor->EquipWeapons().rightHand.ammo, 3);
    EXPECT_EQ(rebuilds, 1) << "nor does a reload with the same kind of rounds";
    EXPECT_EQ(model->SelectableWeaponSets()[0].rightHand.ammo, 3);
    Korvane::EquipWeapons worn = survivor->EquipWeapons();
    // Durability alone is changed on a copy of the current weapons, so the rounds and all other
    // fields stay equal.
    worn.rightHand.durability -= 1;
    survivor->SetEquipWeapons(worn);
    Steps(2);
    EXPECT_EQ(rebuilds, 1) << "nor the wear of a hit";

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The changes run in this order, each on top of the one before, and the text names the failing
    // case. The last one alters no list at all, so it shows that an explicit request rebuilds even
    // when a comparison would find nothing new.
    const std::vector<Change> changes = {
        {"another kind of rounds",
         [&] {
             Korvane::EquipWeapons hands = survivor->EquipWeapons();
             // Only the kind of rounds differs, while the count stays at 3.
             hands.rightHand.ammoDataId += 1;
             survivor->SetEquipWeapons(hands);
         }},
        {"another level of the weapon",
         [&] {
             Korvane::EquipWeapons hands = survivor->EquipWeapons();
             hands.rightHand.level += 1;
             // The rounds drop from 3 to 2 together with the level change. A difference that may
             // be ignored must not hide one that may not.
             hands.rightHand.ammo -= 1;
             survivor->SetEquipWeapons(hands);
         }},
        {"the weapons sheathed", [&] { survivor->SetIsWeaponsSheathed(true); }},
        {"a body part's choice, the lists as they were", [&] { survivor->MarkToUpdateAppearances(); }},
    };
    for (const Change& change : changes) {
        // Read again for each change, so the check demands exactly one rebuild per change, even
        // though two frames are run.
        const int before = rebuilds;
        change.make();
        Steps(2);
        EXPECT_EQ(rebuilds, before + 1) << change.what;
    }
}

TEST_F(CharacterModelHandoffTest, ShotsLeaveFromTheHandWeaponOfTheActiveModel)
{
    namespace Extensions = Korvane::DamageInfoExtensions;
    // The pistol is equipped as an item, but the model has no equipment object for the hand yet,
    // so the lookup falls back to the character's own point.
    EXPECT_EQ(Extensions::GetMissileDamageTransform(*survivor, false).Get(), survivor->missileDamageTransform.Get())
        << "with no hand weapon the character's own point is used";
    Engine::SceneObject& gun = Engine::CreateObject("Gun", survivor->GetTransform());
    // The muzzle is a separate child, so its transform can be told apart from the gun's and from
    // the character's own point.
    Engine::SceneObject& muzzle = Engine::CreateObject("Muzzle", gun.GetTransform());
    auto& equipment = gun.AddComponent<Korvane::EquipmentEntity>();
    equipment.missileDamageTransform = Engine::Ref<Engine::Transform>(muzzle.GetTransform());
    // Puts the gun in the right hand directly, without a rebuild of the equipment. The lookup must
    // then reach the muzzle through the active model.
    model->SetCacheRightHandEquipmentEntity(Engine::Ref<Korvane::BaseEquipmentEntity>(equipment));
    EXPECT_EQ(Extensions::GetMissileDamageTransform(*survivor, false).Get(), &muzzle.GetTransform());
    // True asks for the left hand, which was given nothing, so each hand is resolved on its own.
    EXPECT_EQ(Extensions::GetMissileDamageTransform(*survivor, true).Get(), survivor->missileDamageTransform.Get())
        << "the empty left hand keeps the character's point";
}

}  // namespace character_model_handoff_test

// These stand outside the namespace, so both test types are named in full, each with its direct
// base class.
DESCRIBE(character_model_handoff_test::RecordingModel, Korvane::BaseCharacterModel);
DESCRIBE(character_model_handoff_test::Survivor, Korvane::PlayerCharacterEntity);
