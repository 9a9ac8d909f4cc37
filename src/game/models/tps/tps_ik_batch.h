#pragma once

#include <cstddef>
#include <cstdint>

namespace Korvane {

class TpsCharacterModel;

/// On a server, the IK of a frame's third-person models is worked out on the worker pool. The first model's late
/// update solves every model that was solved in the frame before and is still enabled, in that order (the order of
/// the update list): each on a thread of its own skeleton, recording its moves, which are then handed over in that
/// order, so that the poses, the move counts and the physics' moved lists come out as the one-by-one solves leave
/// them. A model whose solve reaches outside its own object, or that sits below another model, is solved on the
/// main thread in its place; a model new this frame is solved at its own late update. Clients, and frames with fewer
/// models than the minimum, solve every model at its own late update.
/// Pitfall: what other late updates run between two models sees both solved already; on a server nothing there reads
/// the players' skeletons (the appearance parts copy them only where they are drawn).
class TpsIkBatch {
public:
    /// From a model's late update: true when this frame's batch has solved it already.
    static bool Arrive(TpsCharacterModel& model);
    /// The fewest models worth a batch (32); a test sets it to compare both ways.
    static void SetMinimumCount(std::size_t count);
    static std::size_t MinimumCount();
    /// How many models the last batch solved on the pool's threads and how many on the main thread in their places
    /// (both 0 for a frame without a batch).
    static std::size_t SolvedOnThreads();
    static std::size_t SolvedInPlace();

private:
    enum class Role : unsigned char { Nothing, Parallel, Main };

    static void Solve(std::int64_t frame);
    /// Read on a pool thread: whether the model's solve may run there.
    static bool OnThreads(TpsCharacterModel& model);
    static bool StaysInside(TpsCharacterModel& model);
};

}  // namespace Korvane
