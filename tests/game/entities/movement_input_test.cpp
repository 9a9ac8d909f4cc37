/*
 * Checks how movement input for an entity is validated, built and compared before sending. A
 * fixture spawns one entity per test; the first test drives the validator directly through the
 * entity's permission flags, the second passes a single optional input through a chain of builder
 * calls, and the third compares pairs of inputs and reads back the bit mask that says what
 * changed. The builder chain depends on its order, because each step starts from the record the
 * previous one left.
 */
#include "entity_test_support.h"

#include "game/entities/movement/entity_movement_input.h"

#include "engine/base/rotation.h"

namespace movement_input_test {

using namespace entity_test_support;
using namespace Korvane;
using namespace Korvane::EntityMovementInputExtension;
using Extra = Korvane::ExtraMovementState;
using State = Korvane::EntityMovementInputState;

// GoogleTest constructs a new fixture for each test, so flags or rotation changed on the entity in
// one test do not carry over to the next.
class MovementInputTest : public EntityNetTest {
protected:
    void SetUp() override
    {
        EntityNetTest::SetUp();
        // Three different coordinates let the builder test tell the axes apart when it expects (1,
        // 2, 3) and later (1, 7, 3).
        entity = Spawn(BareEntityAsset, {1, 2, 3});
    }

    Engine::Ref<TestEntity> entity;
};

TEST_F(MovementInputTest, ExtraStatesAreValidatedByTheEntitysGatesAndDirection)
{
    // With all five gates open, a None in the table comes from the movement state or from the two
    // directional sprint flags set per row.
    entity->canMove = entity->canSprint = entity->canWalk = entity->canCrouch = entity->canCrawl = true;
    const MovementState forward = MovementState::Forward | MovementState::IsGrounded;
    struct Case {
        MovementState state;
        Extra requested;
        bool side, backward;
        Extra result;
    };
    // Sprinting and walking need a direction, so IsGrounded alone yields None, while crouching is
    // accepted standing still. Left and Backward sprint only with their own flag: Left gives None
    // with side false and IsSprinting with side true. Water rules out flying and climbing rules
    // out crawling. The value 9 is expected to come back unchanged.
    const Case cases[] = {
        {forward, Extra::IsSprinting, false, false, Extra::IsSprinting},
        {MovementState::IsGrounded, Extra::IsSprinting, false, false, Extra::None},
        {MovementState::Left, Extra::IsSprinting, false, false, Extra::None},
        {MovementState::Left, Extra::IsSprinting, true, false, Extra::IsSprinting},
        {MovementState::Backward, Extra::IsSprinting, false, false, Extra::None},
        {MovementState::Backward, Extra::IsSprinting, false, true, Extra::IsSprinting},
        {MovementState::IsGrounded, Extra::IsWalking, false, false, Extra::None},
        {forward, Extra::IsWalking, false, false, Extra::IsWalking},
        {MovementState::IsGrounded, Extra::IsCrouching, false, false, Extra::IsCrouching},
        {forward | MovementState::IsUnderWater, Extra::IsFlying, false, false, Extra::None},
        {forward | MovementState::IsClimbing, Extra::IsCrawling, false, false, Extra::None},
        {forward, Extra::IsFlying, false, false, Extra::IsFlying},
        {forward, static_cast<Extra>(9), false, false, static_cast<Extra>(9)},
    };
    for (const Case& c : cases) {
        entity->canSideSprint = c.side;
        entity->canBackwardSprint = c.backward;
        EXPECT_EQ(EntityMovementFunctions::ValidateExtraMovementState(*entity, c.state, c.requested), c.result)
            << static_cast<int>(c.state) << " " << static_cast<int>(c.requested);
    }
    // The same forward sprint passed in the first row; closing canMove alone turns it into None.
    entity->canMove = false;
    EXPECT_EQ(EntityMovementFunctions::ValidateExtraMovementState(*entity, forward, Extra::IsSprinting), Extra::None);
    entity->canCrawl = false;
    EXPECT_EQ(EntityMovementFunctions::ValidateExtraMovementState(*entity, forward, Extra::IsCrawling), Extra::None);
    EXPECT_TRUE(ExtraMovementStateExtensions::IsStanding(Extra::IsFlying));
    EXPECT_FALSE(ExtraMovementStateExtensions::IsStanding(Extra::IsCrawling));
}

TEST_F(MovementInputTest, BuildersMakeTheRecordAtTheEntityAndKeepAPendingJump)
{
    entity->GetTransform().SetRotation(Engine::Rotation::Euler(0, 90, 0));
    // Starts empty on purpose: the first builder call has to create the record and fill position
    // and angle from the entity's transform.
    std::optional<EntityMovementInput> input;
    SetInputJump(*entity, input);
    ASSERT_TRUE(input);
    EXPECT_EQ(input->Position, Engine::Vec3(1, 2, 3));
    EXPECT_NEAR(input->YAngle, 90.0f, 0.01f);
    SetInputMovementState(*entity, input, MovementState::Forward);
    EXPECT_TRUE(HasFlag(input->MovementState, MovementState::IsJump));
    EXPECT_TRUE(HasFlag(input->MovementState, MovementState::Forward));
    // Unlike the call before it, the 2D variant replaces the state without carrying the pending
    // jump over.
    SetInputMovementState2D(*entity, input, MovementState::Forward);
    EXPECT_FALSE(HasFlag(input->MovementState, MovementState::IsJump));

    SetInputStop(*entity, input);
    EXPECT_TRUE(input->IsStopped);
    // Follows the stop deliberately, since a dash must also clear IsStopped.
    SetInputDash(*entity, input);
    EXPECT_FALSE(input->IsStopped);
    ClearInputDash(*entity, input);
    EXPECT_FALSE(HasFlag(input->MovementState, MovementState::IsDash));
    SetInputYPosition(*entity, input, 7);
    EXPECT_EQ(input->Position, Engine::Vec3(1, 7, 3));
    // The extra state is validated when it is set: this entity may not walk.
    SetInputExtraMovementState(*entity, input, Extra::IsWalking);
    EXPECT_EQ(input->ExtraMovementState, Extra::None);
}

TEST_F(MovementInputTest, SendingNeedsAChangeAndTheFirstInputAlwaysGoes)
{
    // Starts at a value other than None to show that the call overwrites the output even when
    // there is no new input to send.
    State state = State::Other;
    std::optional<EntityMovementInput> none;
    std::optional<EntityMovementInput> old = InitInput(*entity);
    EXPECT_FALSE(DifferInputEnoughToSend(*entity, old, none, state));
    EXPECT_EQ(state, State::None);

    std::optional<EntityMovementInput> fresh = InitInput(*entity);
    EXPECT_TRUE(DifferInputEnoughToSend(*entity, none, fresh, state));
    // With no earlier input, position (2) and angle (4) both count as changed: 2 + 4 = 6. Setting
    // stopped (8) and key movement (1) below raises it to 15.
    EXPECT_EQ(static_cast<int>(state), 6);
    fresh->IsStopped = fresh->IsKeyMovement = true;
    EXPECT_TRUE(DifferInputEnoughToSend(*entity, none, fresh, state));
    EXPECT_EQ(static_cast<int>(state), 15);

    struct Case {
        std::function<void(EntityMovementInput&)> change;
        bool send;
        int state;
    };
    // The position threshold is exclusive: a move of exactly 0.01 is not sent, 0.0101 is. Movement
    // state and extra state share bit 16, and simultaneous changes add up, as in 8 + 1 = 9.
    const Case cases[] = {
        {[](EntityMovementInput&) {}, false, 0},
        {[](EntityMovementInput& in) { in.Position.x += 0.01f; }, false, 0},
        {[](EntityMovementInput& in) { in.Position.x += 0.0101f; }, true, 2},
        {[](EntityMovementInput& in) { in.YAngle = 359.9f; }, true, 4},
        {[](EntityMovementInput& in) { in.MovementState = MovementState::IsTeleport; }, true, 16},
        {[](EntityMovementInput& in) { in.ExtraMovementState = Extra::IsCrouching; }, true, 16},
        {[](EntityMovementInput& in) { in.IsKeyMovement = true; }, true, 1},
        {[](EntityMovementInput& in) { in.IsStopped = true; }, true, 8},
        {[](EntityMovementInput& in) { in.IsStopped = in.IsKeyMovement = true; }, true, 9},
    };
    old->YAngle = 0.1f;
    // From zero, adding 0.01f gives exactly 0.01f, so the boundary row is not blurred by float
    // rounding.
    old->Position = {0, 0, 0};
    for (const Case& c : cases) {
        // Each row alters a fresh copy of the old input, so the mask reflects that row's change
        // alone. The mask variable itself is reused, and the first row expects 0 after the 15 left
        // above.
        std::optional<EntityMovementInput> next = old;
        c.change(*next);
        EXPECT_EQ(DifferInputEnoughToSend(*entity, old, next, state), c.send) << c.state;
        EXPECT_EQ(static_cast<int>(state), c.state);
    }
}

}  // namespace movement_input_test
