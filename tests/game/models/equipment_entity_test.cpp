/*
 * Checks how an equipment object follows its item, the visible state of the model that carries it
 * and launch calls, then covers recoil, sway and the container setters. The fixture builds a model
 * with a weapon beneath it and six child objects, whose flags show what the entity decided. Tests
 * of the entity call Setup with the model first; after that, both SetItem and the model's
 * SetVisibleState change what is shown. Recoil and sway are driven by explicit Apply calls, so
 * their numbers can be worked out by hand.
 */
#include "model_fixture.h"

#include "game/character/character_item.h"
#include "game/data/items/usable_items.h"
#include "game/instance/game_instance.h"
#include "game/models/equipment/base_equipment_entity.h"
#include "game/models/equipment/container_setters.h"
#include "game/models/equipment/equipment_socket_objects.h"
#include "game/models/weapon/recoil.h"
#include "game/models/weapon/sway_n_bob.h"

#include "engine/base/rotation.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace Korvane::ModelsTests {
namespace {

class EquipmentEntityTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        Engine::SceneObject& body = Engine::CreateObject("survivor");
        model = body.AddComponent<StillModel>();
        Engine::SceneObject& weapon = Engine::CreateObject("rifle", body.GetTransform());
        // The weapon is inactive while its components are added, so the effect, hiding and laser
        // lists are complete before they first become active.
        weapon.SetActive(false);
        // This order fixes the indices used by the tests: 0 to 2 are glow1, glow3 and glow5, 3 the
        // sling, 4 the scope cover, 5 the laser.
        for (const char* name : {"glow1", "glow3", "glow5", "sling", "scope cover", "laser"})
            objects.push_back(Engine::CreateObject(name, weapon.GetTransform()));
        entity = weapon.AddComponent<EquipmentEntity>();
        // The levels stand in the order 5, 1, 3. Taking the first entry at or below the item's
        // level would show glow1 for level 3 and fail the first test.
        entity->effects = {EquipmentEntityEffect{5, {}, {}, {objects[2]}},
                           EquipmentEntityEffect{1, {}, {}, {objects[0]}},
                           EquipmentEntityEffect{3, {}, {}, {objects[1]}}};
        entity->hiddingObjects = {objects[3]};
        entity->fpsHiddingObjects = {objects[4]};
        toggles = weapon.AddComponent<ToggleObjectsByEquipmentEntitySockets>();
        laser = Engine::DataAsset::Create<SocketEnhancerItem>("laser");
        GameInstance::Items().insert_or_assign(laser->DataId(), laser);
        toggles->settingsBySocketEnhancerItem = {{laser, {objects[5]}}};
        weapon.SetActive(true);
    }
    void TearDown() override
    {
        // The item table is reached through a static accessor and is not owned by the fixture, so
        // entries left in it would be found by later tests.
        GameInstance::Items().clear();
        ModelTest::TearDown();
    }
    // Gives one flag per object in creation order. ActiveSelf reads the object's own flag, so an
    // inactive parent makes no difference.
    std::vector<bool> Active() const
    {
        std::vector<bool> active;
        for (const auto& object : objects)
            active.push_back(object->ActiveSelf());
        return active;
    }

    Engine::Ref<StillModel> model;
    Engine::Ref<EquipmentEntity> entity;
    Engine::Ref<ToggleObjectsByEquipmentEntitySockets> toggles;
    Engine::Ref<SocketEnhancerItem> laser;
    std::vector<Engine::Ref<Engine::SceneObject>> objects;
};

TEST_F(EquipmentEntityTest, AnItemShowsTheEffectsOfItsLevelAndOnlyARealChangeIsHeard)
{
    int heard = 0;
    entity->onItemChanged.AddListener(*entity, [&heard](CharacterItem) { ++heard; });
    CharacterItem item = CharacterItem::Create(7, 3);
    item.sockets = {0};
    // Setup with a new item counts as the first change, so heard goes from 0 to 1.
    entity->Setup(model, "<RIGHT_HAND>", item);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(Active(), (std::vector<bool>{false, true, false, true, true, false})) << "the level 3 entry";

    item.amount = 9;
    entity->SetItem(item);
    EXPECT_EQ(heard, 0 + 1) << "another amount is stored silently";
    EXPECT_EQ(entity->Item().amount, 9);

    // 9999 names no registered item and is passed over, so the second socket decides. Other
    // sockets are a real change, unlike another amount.
    item.sockets = {9999, laser->DataId()};
    entity->SetItem(item);
    EXPECT_EQ(heard, 2);
    EXPECT_TRUE(objects[5]->ActiveSelf()) << "the first socket naming a registered enhancer chooses";

    // Level 0 matches none of the entries 1, 3 and 5, so every glow goes out, and without the
    // enhancer's id the laser goes out too.
    item.level = 0;
    item.sockets = {0};
    entity->SetItem(item);
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, false, true, true, false}));

    item.level = 5;
    entity->SetItem(item);
    // First person hides the glow of level 5 along with the scope cover. Visible brings glow5 back
    // without another SetItem, so the entity has to remember its item through the hidden states.
    model->SetVisibleState(GameEntityModel::EVisibleState::Fps);
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, false, true, false, false})) << "first person hides its list";
    model->SetVisibleState(GameEntityModel::EVisibleState::Invisible);
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, false, false, false, false}));
    model->SetVisibleState(GameEntityModel::EVisibleState::Visible);
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, true, true, true, false}));
}

TEST_F(EquipmentEntityTest, AWeaponSetUpOnAModelSeenFromInsideOrHiddenTakesThatStateAtOnce)
{
    // The sling hides with the model, the scope cover also in first person.
    const struct {
        GameEntityModel::EVisibleState state;
        bool slingShown;
        bool coverShown;
    } cases[] = {
        {GameEntityModel::EVisibleState::Fps, true, false},
        {GameEntityModel::EVisibleState::Invisible, false, false},
        {GameEntityModel::EVisibleState::Visible, true, true},
    };
    for (const auto& [state, slingShown, coverShown] : cases) {
        SCOPED_TRACE(static_cast<int>(state));
        model->SetVisibleState(state);
        // From the second round on the entity already follows the model, so SetVisibleState may
        // have changed these two. Switching both on makes the flags below the work of Setup alone.
        objects[3]->SetActive(true);
        objects[4]->SetActive(true);
        entity->Setup(model, "<RIGHT_HAND>", CharacterItem::Create(7, 3));
        EXPECT_EQ(objects[3]->ActiveSelf(), slingShown);
        EXPECT_EQ(objects[4]->ActiveSelf(), coverShown);
    }
}

TEST_F(EquipmentEntityTest, LaunchOffAClientOnlyRaisesItsEventAndAnInactiveWeaponNothing)
{
    int launches = 0;
    entity->onPlayLaunch.AddListener(*entity, [&launches] { ++launches; });
    entity->Setup(model, "<RIGHT_HAND>", CharacterItem::Create(7, 1));
    model->PlayEquippedWeaponLaunch(false);
    EXPECT_EQ(launches, 0) << "the model knows no right-hand object until its rebuild places one";
    entity->PlayLaunch();
    EXPECT_EQ(launches, 1);
    // PlayLaunch on an inactive object must leave the count at 1, so a caller cannot rely on the
    // event for each call.
    entity->Owner().SetActive(false);
    entity->PlayLaunch();
    EXPECT_EQ(launches, 1);
}

TEST_F(EquipmentEntityTest, RecoilSpringsBackAndSwayAdvancesItsCurveByGroundState)
{
    Engine::SceneObject& hand = Engine::CreateObject("hand");
    Recoil& recoil = hand.AddComponent<Recoil>();
    recoil.disableUpdating = true;
    // Equal bounds leave no spread: the kick back is exactly 0.5, and the expected offset after
    // one step is -0.03.
    recoil.recoilZMin = recoil.recoilZMax = 0;
    recoil.kickBackZMin = recoil.kickBackZMax = 0.5f;
    recoil.Fire();
    recoil.Apply(0.02f, 0.02f);
    // The target returns by 20 x 0.02 = 0.4 of the way; the hand follows 5 x 0.02 = 0.1 of the rest.
    EXPECT_NEAR(recoil.PositionOffsetsResult().z, -0.5f * 0.6f * 0.1f, 1e-6f);
    // The hand closes a tenth of its gap in each step, and 0.9 to the power of 100 is about
    // 0.00003, far inside the tolerance.
    for (int i = 0; i < 100; ++i)
        recoil.Apply(0.02f, 0.02f);
    EXPECT_NEAR(recoil.PositionOffsetsResult().z, 0.0f, 1e-3f);

    SwayNBob& sway = hand.AddComponent<SwayNBob>();
    sway.Apply(0.5f);
    EXPECT_FLOAT_EQ(sway.speedCurve, 1.0f) << "standing on the ground: 2 radians a second";
    sway.movementState = MovementState::None;
    sway.Apply(0.5f);
    EXPECT_FLOAT_EQ(sway.speedCurve, 1.5f) << "in the air: 1 radian a second";
    // From 1.5, nine steps reach 6.0 and the tenth would reach 6.5, beyond a full turn of about
    // 6.283.
    for (int i = 0; i < 10; ++i)
        sway.Apply(0.5f);
    EXPECT_LE(sway.speedCurve, 6.2831855f) << "the curve wraps to 0 after a full turn";

    // Looking up and aside while running right and forward turns the hand about all three axes; the angles handed
    // to the IK passes, added as the engine's Euler angles, give the turn the target transform shows.
    Engine::SceneObject& target = Engine::CreateObject("sway target");
    sway.targetTransform = target.GetTransform();
    sway.movementState = MovementState::IsGrounded | MovementState::Forward | MovementState::Right;
    sway.lookInput = Engine::Vec2(1.0f, -1.0f);
    sway.multiplier = Engine::Vec3(20.0f);
    for (int i = 0; i < 7; ++i)
        sway.Apply(0.05f);
    const Engine::Quat shown = target.GetTransform().LocalRotation();
    const Engine::Quat handed = Engine::Rotation::Euler(sway.RotationOffsetsResult());
    // A quaternion and its negative describe the same turn, so the size of the dot product is
    // compared and not its sign.
    EXPECT_GT(std::abs(glm::dot(shown, handed)), 0.99999f);
    // Two rotations that both stayed at identity would pass the check above, so a real turn of
    // more than 5 degrees is required.
    EXPECT_GT(glm::angle(shown), glm::radians(5.0f)) << "the case turns the hand noticeably";
}

TEST_F(EquipmentEntityTest, ContainerSettersRegisterTheirTransformOnceUnderTheirName)
{
    Engine::SceneObject& socket = Engine::CreateObject("Hip", model->GetTransform());
    EquipmentContainerSetter& equipment = socket.AddComponent<EquipmentContainerSetter>();
    equipment.defaultModel = objects[3];
    EffectContainerSetter& effect = socket.AddComponent<EffectContainerSetter>();
    // The first entry holds the socket's transform under another name, so the setter must find it
    // by transform. Searching for "Hip" would append a third entry.
    model->equipmentContainers = {EquipmentContainer{"Old", socket.GetTransform()},
                                  EquipmentContainer{"Back", objects[0]->GetTransform()}};
    equipment.ApplyToCharacterModel(model);
    equipment.ApplyToCharacterModel(model);
    ASSERT_EQ(model->equipmentContainers.size(), 2u);
    EXPECT_EQ(model->equipmentContainers[0].equipSocket, "Hip") << "the entry of this transform is replaced";
    EXPECT_EQ(model->equipmentContainers[0].defaultModel, objects[3]);
    effect.ApplyToCharacterModel(model);
    effect.ApplyToCharacterModel(model);
    ASSERT_EQ(model->EffectContainers().size(), 1u);
    EXPECT_EQ(model->EffectContainers()[0].effectSocket, "Hip");
    // An empty model reference must be accepted; the call passes if it simply returns.
    equipment.ApplyToCharacterModel({});
}

}  // namespace
}  // namespace Korvane::ModelsTests
