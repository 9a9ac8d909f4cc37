#pragma once

#include <cstddef>
#include <cstdint>

namespace Korvane {

class TpsCharacterModel;

/// On a server, the IK of a frame's third-person models is worked out on the worker pool. The first model's late
/// update solves every model that was solved in the frame before and is still enabled, in that order (the order of
/// the update list): each on a thread of its own skeleton, recording its moves, which are then handed over in that
/// order, so that the poses, the move counts and the physics' moved lists come out as the one-by-one solves leave
/// them. The owner's own character, whose look follows the camera, is solved at its own late update while the others
/// go to the pool (unless the camera hangs below one of them): the poses and counts are the same, but the transforms
/// it moves are listed for the physics after the pool's. If any model's solve would reach outside its own
/// object, or a model sits below another one, every model of the frame is solved at its own late update; so is a
/// model new this frame. Clients, and frames with fewer models than the minimum, solve every model at
/// its own late update.
/// Pitfall: a late update that runs between the first model and a later one sees that later model solved already.
/// On a server the equipment's bone copy is one: when an equipment model's late update comes before its character's
/// model's (that model's component enabled again after the equipping), it copies the bones after the IK where one by
/// one it would copy them before it.
class TpsIkBatch {
public:
    /// From a model's late update: true when this frame's batch has solved it already.
    static bool Arrive(TpsCharacterModel& model);
    /// The fewest models worth a batch (32); a test sets it to compare both ways.
    static void SetMinimumCount(std::size_t count);
    static std::size_t MinimumCount();
    /// How many models the last batch solved on the pool's threads, and how many it left to their own late updates:
    /// the owner's own character, or all of them when one could not be solved there (both 0 for a frame without a
    /// batch).
    static std::size_t SolvedOnThreads();
    static std::size_t SolvedInPlace();

private:
    /// Parallel: solved on the pool; Own: at its own late update, beside the pool's; Main: at its own late update,
    /// and so is every other model of the frame.
    enum class Role : unsigned char { Nothing, Parallel, Own, Main };

    static void Solve(std::int64_t frame);
    /// Read on a pool thread, only reading the scene: where the model's solve may run.
    static Role PlaceOf(TpsCharacterModel& model);
    static bool StaysInside(TpsCharacterModel& model);
};

}  // namespace Korvane
