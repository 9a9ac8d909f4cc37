/*
 * Runs the transform and input writers of MovementStateSending without sending anything: a
 * callback takes the place of the real write and notes what a receiver would get. The marks are
 * lent to the writer by reference, so the tests compare three moments: the state before the call,
 * inside the callback and after it. The two transform tests go through tables of cases. The input
 * test takes one entity through a dash, an unchanged input and a stop, and its steps depend on the
 * `old` and `current` inputs left by the step before.
 */
#include "entity_test_support.h"

#include "game/entities/movement/entity_movement_input.h"
#include "game/entities/movement/movement_state_sending.h"

#include <optional>

namespace movement_state_sending_test {

using namespace entity_test_support;
using namespace Korvane;

// Owns the flags that a writer reads and spends. The default state already carries IsJump and
// IsDash, so a writer that merely adds bits would fail: with no mark set, the first client case
// expects plain Forward.
struct Marks {
    MovementState state = MovementState::Forward | MovementState::IsJump | MovementState::IsDash;
    bool jump = false;
    bool dash = false;
    bool teleport = false;
    bool canJump = true;

    // The view refers to this object's fields, which is how a callback can read the writer's
    // changes from `marks.state`; the Marks must therefore outlive the view. A null jump pointer
    // tells the writer that this movement has no jump mark to spend.
    MovementSendMarks View() { return {state, canJump ? &jump : nullptr, dash}; }
};

TEST(MovementStateSending, TheOwnersTransformCarriesItsMarksOnceAndReliably)
{
    struct Case {
        bool canJump, jump, dash, teleport;
        MovementState written;  ///< What the writer saw.
        bool reliable;
    };
    const MovementState base = MovementState::Forward;
    const Case cases[] = {
        {true, false, false, false, base, false},
        {true, true, false, false, base | MovementState::IsJump, true},
        {true, false, true, false, base | MovementState::IsDash, true},
        {true, false, false, true, base | MovementState::IsTeleport, true},
        // Without a jump the movement's own jump bit is left as it was.
        {false, false, false, false, base | MovementState::IsJump, false},
        {false, false, true, true, base | MovementState::IsJump | MovementState::IsDash | MovementState::IsTeleport,
         true},
    };
    for (const Case& c : cases) {
        // `state` is not named here, so each case starts from the stale jump and dash bits of the
        // default.
        Marks marks{.jump = c.jump, .dash = c.dash, .teleport = c.teleport, .canJump = c.canJump};
        bool reliable = false;
        MovementState written = MovementState::None;
        // The state is read inside the callback because IsTeleport is there for the write alone
        // and is gone again when the call returns.
        MovementStateSending::WriteClientSyncTransform(marks.View(), marks.teleport, reliable,
                                                       [&] { written = marks.state; });
        EXPECT_EQ(written, c.written) << c.canJump << c.jump << c.dash << c.teleport;
        EXPECT_EQ(reliable, c.reliable);
        EXPECT_FALSE(MovementStateExtensions::Has(marks.state, MovementState::IsTeleport)) << "only on the wire";
        EXPECT_FALSE(marks.jump || marks.dash || marks.teleport) << "marks are spent by the write";
    }
}

TEST(MovementStateSending, TheServersAnnouncementLeavesTheMovementsStateAsItWas)
{
    struct Case {
        bool dash, teleporting, stillMove;
        MovementState written;
        bool reliable;
    };
    const MovementState published = MovementState::Forward | MovementState::IsGrounded;
    // Teleporting without `stillMove` sends IsTeleport alone and drops Forward and IsGrounded, as
    // the third case shows. With `stillMove` the published bits stay and the marks are added to
    // them.
    const Case cases[] = {
        {false, false, false, published, false},
        {true, false, false, published | MovementState::IsDash, true},
        {false, true, false, MovementState::IsTeleport, true},
        {true, true, true, published | MovementState::IsDash | MovementState::IsTeleport, true},
    };
    for (const Case& c : cases) {
        Marks marks{.state = published, .dash = c.dash, .canJump = false};
        bool teleporting = c.teleporting, stillMove = c.stillMove, reliable = false;
        MovementState written = MovementState::None;
        MovementStateSending::WriteServerSyncTransform(marks.View(), teleporting, stillMove, reliable,
                                                       [&] { written = marks.state; });
        EXPECT_EQ(written, c.written) << c.dash << c.teleporting << c.stillMove;
        EXPECT_EQ(reliable, c.reliable);
        // Unlike the owner's write, this one puts the state back: even the dash bit that the
        // callback saw is gone afterwards.
        EXPECT_EQ(marks.state, published);
        EXPECT_FALSE(marks.dash || teleporting || stillMove);
    }
}

class MovementInputSendingTest : public EntityNetTest {
protected:
    void SetUp() override
    {
        EntityNetTest::SetUp();
        entity = Spawn(BareEntityAsset, {1, 2, 3});
    }

    Engine::Ref<TestEntity> entity;
};

TEST_F(MovementInputSendingTest, AnInputGoesWhenItDiffersAndAStopIsReliableWhereAsked)
{
    for (const bool stopIsReliable : {true, false}) {
        // The state itself is None, so the IsDash found in the written input can come only from
        // the dash mark.
        Marks marks{.state = MovementState::None, .dash = true};
        std::optional<EntityMovementInput> old;
        std::optional<EntityMovementInput> current;
        EntityMovementInputExtension::SetInputIsKeyMovement(*entity, current, true);
        bool reliable = false;
        int writes = 0;
        EXPECT_TRUE(MovementStateSending::WriteClientInput(
            *entity, marks.View(), marks.teleport, old, current, ExtraMovementState::None, stopIsReliable, reliable,
            [&](EntityMovementInputState, const EntityMovementInput& input) {
                ++writes;
                EXPECT_TRUE(MovementStateExtensions::Has(input.MovementState, MovementState::IsDash));
            }));
        EXPECT_TRUE(reliable) << "a dash goes reliably";
        EXPECT_FALSE(marks.dash);
        EXPECT_FALSE(current) << "the sent input becomes the last one";
        ASSERT_TRUE(old);

        // A pointer input where the last one was differs too little: nothing goes and nothing is reliable.
        EntityMovementInputExtension::SetInputIsKeyMovement(*entity, current, false);
        EntityMovementInputExtension::ClearInputDash(*entity, current);
        // Making both inputs equal leaves no difference to send.
        old = current;
        EXPECT_FALSE(MovementStateSending::WriteClientInput(
            *entity, marks.View(), marks.teleport, old, current, ExtraMovementState::None, stopIsReliable, reliable,
            [&](EntityMovementInputState, const EntityMovementInput&) { ++writes; }));
        // `reliable` was still true from the dash, so this also shows that the writer resets it
        // when nothing is sent.
        EXPECT_FALSE(reliable);

        // A stop after key movement.
        EntityMovementInputExtension::SetInputIsKeyMovement(*entity, current, true);
        // The last input sent was no key movement, so the key flag is set first and the stop then
        // ends a key movement.
        EntityMovementInputExtension::SetInputStop(*entity, current);
        EntityMovementInputState sent = EntityMovementInputState::None;
        EXPECT_TRUE(MovementStateSending::WriteClientInput(
            *entity, marks.View(), marks.teleport, old, current, ExtraMovementState::None, stopIsReliable, reliable,
            [&](EntityMovementInputState inputState, const EntityMovementInput&) {
                ++writes;
                sent = inputState;
            }));
        EXPECT_TRUE(EntityMovementInputStateExtensions::Has(sent, EntityMovementInputState::IsStopped));
        EXPECT_EQ(reliable, stopIsReliable);
        // The dash and the stop make two writes; the unchanged input in between never reached its
        // callback.
        EXPECT_EQ(writes, 2);
    }
}

}  // namespace movement_state_sending_test
