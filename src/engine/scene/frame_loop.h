#pragma once

#include "engine/base/object.h"

#include <cstdint>
#include <functional>

namespace Engine {

/// The places in a frame where other modules (which the scene cannot include) plug in.
enum class Phase : std::uint8_t {
    FrameStart,  ///< First thing in a frame: device events, network receive.
    Physics,     ///< Once per fixed step, after FixedUpdate: simulate, then raise contact callbacks.
    Input,       ///< After the physics steps: input and pointer events.
    Animation,   ///< After routines and timers, before LateUpdate: animators.
    Draw,        ///< After LateUpdate.
    FrameEnd,    ///< After deferred destruction: network send.
    Count,
};

/// One frame of the game is one Step():
///   FrameStart; physics steps (each: FixedUpdate, Physics handlers, physics-timed waits; Time's delta is the fixed
///   step inside); Input; Start of new components; Update (by execution order, then order of enabling); scene loads;
///   routines and timers; Animation; LateUpdate; Draw; deferred and delayed destruction; FrameEnd.
/// Memory of objects destroyed during a phase is freed when the phase ends.
/// Time decides how many fixed steps are due (Time::FixedDeltaTime, MaximumDeltaTime). Handlers are bound to an owner's
/// life; an exception from one is logged and the frame goes on.
namespace FrameLoop {

/// Runs one frame with the time since the previous one, read from the clock that Time uses.
void Step();
/// Steps until Application::Quit is accepted, sleeping to the target frame rate; then tears down and returns the
/// exit code.
int Run();

/// Sets what runs first in every frame, before Time reads the clock (`begun`), and last, once the frame's destroyed
/// objects are freed and Run has worked out how long to wait for the next one (`done`): the two enclose all of a
/// frame's work on the main thread and none of the wait. One pair for the process; null for nothing. An exception
/// from either is logged.
void SetWorkMarks(void (*begun)(), void (*done)());

/// The parts of a frame's work, in the order they run; a part mark is set as each ends.
enum class FramePart : std::uint8_t {
    Start,      ///< Time's read of the clock and the FrameStart handlers.
    Step,       ///< One fixed step (FixedUpdate, Physics handlers, physics-timed waits): once per step.
    Update,     ///< Input handlers, new components' Start, Update.
    Timers,     ///< Scene loads, routines and timers.
    Animation,  ///< Animation handlers, the moves they put off and the animation phase's end.
    Late,       ///< LateUpdate and the Draw handlers.
    Destroy,    ///< Deferred and delayed destruction.
    End,        ///< FrameEnd handlers and the freeing of the objects destroyed in them.
    Count,
};

/// Sets what runs as each part of a frame ends, with the part and the count of fixed steps the frame runs; null for
/// nothing. For measuring only: it must not touch the scene. One for the process; an exception from it is logged.
void SetPartMarks(void (*mark)(FramePart part, int steps));

void AddPhaseHandler(Phase phase, const Object& owner, std::function<void()> handler);
void RemovePhaseHandlers(const Object& owner);

/// Sets what runs once the Animation handlers are done and the moves they put off are made (Detail::PendingMoves),
/// before LateUpdate (the animators' poses that were put off to be worked out together are written there); null for
/// nothing. An exception from it is logged.
void SetAnimationPhaseEnd(void (*hook)());

/// True while inside Step().
bool InFrame();

}  // namespace FrameLoop
}  // namespace Engine
