/*
 * Checks how a character's body follows its look pitch and the ground beneath it. The pitch tests
 * call the angle limit directly, then ask IsBending while a stub movement component reports chosen
 * posture flags. The slope test steps real frames instead, because the alignment is blended over
 * time and can only be judged once enough frames have passed. Objects are assembled in code, and
 * the character has to be on the parent before the spine gets its component.
 */
#include "entity_test_support.h"

#include "game/entities/character/base_character_entity.h"
#include "game/entities/character/character_align_on_ground.h"
#include "game/entities/character/character_pitch_ik.h"

#include "engine/base/describe.h"
#include "engine/base/rotation.h"
#include "engine/physics/collider.h"
#include "engine/scene/object_lifetime.h"

namespace character_presentation_test {

using namespace entity_test_support;
using Korvane::CharacterPitchIK;
using Korvane::ExtraMovementState;
using Korvane::MovementState;

// The smallest concrete character: data id and maximum HP are constants, so a test steers life and
// death through SetCurrentHp alone.
class Posed : public Korvane::BaseCharacterEntity {
public:
    int32_t DataId() const override { return 0; }
    void SetDataId(int32_t) override {}
    int32_t MaxHp() const override { return 100; }
};

// Reports whatever posture the test writes into its two fields. The getters share their names with
// the enums, so inside the class the types need the Korvane:: prefix; the initialisers still work
// because lookup before :: ignores functions.
class PoseMovement : public RecordingMovement {
public:
    Korvane::MovementState state = MovementState::IsGrounded;
    Korvane::ExtraMovementState extra = ExtraMovementState::None;
    Korvane::MovementState MovementState() const override { return state; }
    Korvane::ExtraMovementState ExtraMovementState() const override { return extra; }
};

class CharacterPresentationTest : public EntityNetTest {};

TEST_F(CharacterPresentationTest, PitchIsHeldWithinTheMaximumAngle)
{
    struct Case {
        float pitch;
        float limited;
    };
    // Angles run over a full turn, so 300 stands for -60 and the allowed range goes from 300
    // through 0 to 60. 250 is nearer 300 and 70 nearer 60; 180 is equally far from both ends and
    // lands on 300.
    for (const Case& c : {Case{300, 300}, Case{250, 300}, Case{180, 300}, Case{70, 60}, Case{30, 30}, Case{60, 60}})
        EXPECT_EQ(CharacterPitchIK::LimitPitch(c.pitch, 60), c.limited) << c.pitch;
    EXPECT_EQ(CharacterPitchIK::LimitPitch(250, 0), 250) << "no limit";
}

TEST_F(CharacterPresentationTest, PitchBendsByPostureSwitchAndNotWhenDead)
{
    Engine::SceneObject& object = Engine::CreateObject("posed");
    object.AddComponent<Engine::NetworkIdentity>();
    PoseMovement& movement = object.AddComponent<PoseMovement>();
    Posed& character = object.AddComponent<Posed>();
    Engine::SceneObject& spine = Engine::CreateObject("spine", object.GetTransform());
    CharacterPitchIK& ik = spine.AddComponent<CharacterPitchIK>();
    ASSERT_EQ(ik.CharacterEntity, Engine::Ref<Korvane::BaseCharacterEntity>(character)) << "found on a parent";
    // A dead character never bends, so without HP the cases that expect true would fail.
    character.SetCurrentHp(10);
    ik.enableWhileSwiming = false;
    ik.enableWhileCrouching = false;

    struct Case {
        Korvane::MovementState state;
        Korvane::ExtraMovementState extra;
        bool bends;
    };
    // Standing on the ground outweighs the water flag, so wading bends although swimming is
    // switched off. Crawling does not fall under the crouching switch.
    for (const Case& c : {Case{MovementState::IsGrounded, ExtraMovementState::None, true},
                          Case{MovementState::IsUnderWater, ExtraMovementState::None, false},
                          Case{MovementState::IsUnderWater | MovementState::IsGrounded, ExtraMovementState::None, true},
                          Case{MovementState::IsGrounded, ExtraMovementState::IsCrouching, false},
                          Case{MovementState::IsGrounded, ExtraMovementState::IsCrawling, true}}) {
        movement.state = c.state;
        movement.extra = c.extra;
        EXPECT_EQ(ik.IsBending(), c.bends) << static_cast<int>(c.state) << " " << static_cast<int>(c.extra);
    }
    movement.state = MovementState::IsGrounded;
    movement.extra = ExtraMovementState::None;
    character.SetCurrentHp(0);
    EXPECT_FALSE(ik.IsBending());

    Engine::SceneObject& lonely = Engine::CreateObject("no character");
    EXPECT_FALSE(lonely.AddComponent<CharacterPitchIK>().Enabled());
}

TEST_F(CharacterPresentationTest, TheRootBoneTiltsToASlopeAndReturnsUprightOffTheGround)
{
    Engine::SceneObject& slope = Engine::CreateObject("slope");
    slope.GetTransform().SetRotation(Engine::Rotation::Euler(20.0f, 0.0f, 0.0f));
    slope.AddComponent<Engine::BoxCollider>().SetSize({20.0f, 0.2f, 20.0f});

    Engine::SceneObject& model = Engine::CreateObject("model");
    model.GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
    // A quarter turn away from the slope's axis, so copying the slope's rotation onto the bone
    // would lose the yaw checked below.
    model.GetTransform().SetRotation(Engine::Rotation::Euler(0.0f, 90.0f, 0.0f));
    Engine::SceneObject& root = Engine::CreateObject("root bone", model.GetTransform());
    auto& align = model.AddComponent<Korvane::CharacterAlignOnGround>();
    align.rootBoneTransform = Engine::Ref<Engine::Transform>(root.GetTransform());

    // One second of frames lets the blend settle; the 0.999 below leaves about 2.6 degrees of
    // error.
    for (int i = 0; i < 30; ++i)
        StepFrame(1.0 / 30);
    const Engine::Vec3 boneUp = root.GetTransform().Rotation() * Engine::Axis::Up;
    const Engine::Vec3 slopeUp = slope.GetTransform().Rotation() * Engine::Axis::Up;
    EXPECT_GT(glm::dot(boneUp, slopeUp), 0.999f) << "tilted onto the slope";
    EXPECT_NEAR(Engine::Rotation::EulerAngles(root.GetTransform().Rotation()).y, 90.0f, 1.0f) << "keeps its yaw";

    // High enough that the slope no longer counts as ground. A bone that snapped upright would
    // give a dot product of 1 after one frame, while the blend starts from cos 20, about 0.94.
    model.GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
    StepFrame(1.0 / 30);
    const float afterOne = glm::dot(root.GetTransform().Rotation() * Engine::Axis::Up, Engine::Axis::Up);
    EXPECT_LT(afterOne, 0.9999f) << "blends, does not jump";
    for (int i = 0; i < 30; ++i)
        StepFrame(1.0 / 30);
    EXPECT_GT(glm::dot(root.GetTransform().Rotation() * Engine::Axis::Up, Engine::Axis::Up), 0.9999f);
}

}  // namespace character_presentation_test

DESCRIBE(character_presentation_test::Posed, Korvane::BaseCharacterEntity);
DESCRIBE(character_presentation_test::PoseMovement, entity_test_support::RecordingMovement);
