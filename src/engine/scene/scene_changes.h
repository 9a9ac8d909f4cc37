#pragma once

#include <cstdint>
#include <vector>

namespace Engine {
class Transform;
}

namespace Engine::Detail {

/// Counts that grow as the scenes change, for systems that mirror scene state each step (the physics) and can pass
/// over a whole walk of their objects when nothing they mirror has changed since the last one. Only equality means
/// anything: they wrap.
struct SceneChanges {
    /// Some transform was marked moved (its world pose changed, or that of a parent).
    static inline std::uint32_t moves = 0;
    /// Some transform that existed was put under another parent, or made a root. Objects made under a parent do not
    /// count: nothing held a reference to them before.
    static inline std::uint32_t parents = 0;
    /// Some transform's scale in the world may have changed: its local scale did, or one that existed was put under
    /// another parent or made a root (as with `parents`, objects made under a parent have no scale anyone took).
    /// Wide enough never to come round again.
    static inline std::uint64_t scales = 0;
};

/// Moves that the main thread has put off for a while: the crowd's writes of where its agents went, while its step
/// runs on a thread of its own beside the animators. Until they are made, the next read or move of any transform's
/// pose on that thread, a watch taken of one, and the next mirror of the poses into another system (a physics sync, a
/// tween's step, an animator's write) make them first, so that every pose read, every move, the watchers' lists and
/// the mirrors come out as they would without the wait; the frame loop makes them at the latest once the animation
/// phase's handlers are done. One at a time: Put makes the one put before first. Other threads (the worker pool's)
/// have nothing put off and never make the main thread's moves.
class PendingMoves {
public:
    using Make = void (*)() noexcept;

    /// `make` runs once, on the calling thread, at the first of those points (or at Settle).
    static void Put(Make make) noexcept;
    /// Runs what is put off, if anything.
    static void Settle() noexcept;
    /// Forgets `make` if it is the one put off (its owner made the moves itself).
    static void Drop(Make make) noexcept;
    /// Whether moves are put off on the calling thread.
    static bool Pending() noexcept;
};

/// What one thread's moves would have done to the shared state, while the thread poses transforms of its own apart
/// from the main thread (one skeleton of a batch on the worker pool): the moves it counts and the watched transforms
/// it lists are kept here rather than reaching `SceneChanges::moves` and the watchers' lists, and Apply hands them
/// over afterwards on the main thread, in the order they were made, as if the work had run there. Pitfall: a
/// transform listed in a record reads as listed to every later move until the record is applied or cleared, and it
/// must live until then; the records of one batch are applied in the order the serial work would have run.
class MoveRecord {
public:
    MoveRecord() = default;
    MoveRecord(const MoveRecord&) = delete;
    MoveRecord& operator=(const MoveRecord&) = delete;
    ~MoveRecord() { Clear(); }

    /// While it lives, the moves of the calling thread go to `record`; at its end they go where they went before.
    class Scope {
    public:
        explicit Scope(MoveRecord& record) noexcept;
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope();

    private:
        MoveRecord* _previous;
    };

    /// Counts the moves and lists the recorded transforms on their watchers' lists, in order; leaves it empty.
    void Apply() noexcept;
    /// Forgets what was recorded, as if those moves had listed nothing: each transform in it is listed again by the
    /// next move that marks it.
    void Clear() noexcept;
    bool Empty() const noexcept { return _moves == 0 && _listed.empty(); }

private:
    friend class Engine::Transform;

    std::vector<Transform*> _listed;
    std::uint32_t _moves = 0;
};

/// The transforms one system mirrors (a physics scene's colliders and bodies), each under a slot number of the
/// system's own. A watched transform is listed once as it is marked changed (moved itself or through a parent, or
/// SetHasChanged(true)) and stays listed until the system takes it off, so that the system visits only what moved.
/// A transform is watched by one list at a time. One unwatched or destroyed while listed leaves a null entry, so
/// the list never reaches it. The owner hands a slot out once between two Clear() calls (the room reserved counts on
/// it). Apart from the moves, the list notes the slots whose objects changed layer or gained or lost a component;
/// the owner hands a slot out once between two ClearObjectChanges() calls too, since a noted slot is not nulled.
class MovedList {
public:
    MovedList() = default;
    MovedList(const MovedList&) = delete;
    MovedList& operator=(const MovedList&) = delete;
    /// Unwatches every transform still watched, so that none writes to the list once it is gone.
    ~MovedList();

    /// Starts listing the transform's changes under `slot`; one that has changed unseen is listed at once. False,
    /// changing nothing, when another list watches it already.
    bool Watch(Transform& transform, std::uint32_t slot);
    /// Stops listing it; a listing it has reads as null.
    void Unwatch(Transform& transform) noexcept;
    bool Watches(const Transform& transform) const noexcept;
    /// The slot of a transform this list watches.
    static std::uint32_t SlotOf(const Transform& transform) noexcept;
    /// Starts fetching the lines of the transform that a sync reads: its flags and its world pose.
    static void Prefetch(const Transform& transform) noexcept;
    /// Starts fetching the lines of the transform that a read of its world position and rotation reads.
    static void PrefetchPose(const Transform& transform) noexcept;
    /// Takes a listed transform off, so that its next change lists it again.
    static void TakeOff(Transform& transform) noexcept;

    /// In the order the transforms were listed; null where one was unwatched or destroyed since.
    const std::vector<Transform*>& Listed() const noexcept { return _listed; }
    void Clear() noexcept { _listed.clear(); }
    /// Room for listing `slots` slots, so that a move never allocates.
    void Reserve(std::size_t slots) { _listed.reserve(slots); }

    /// Called by the scene as the transform's object changes layer, or gains or loses a component: the list that
    /// watches the transform, if any, notes its slot.
    static void NoteObjectChange(const Transform& transform);
    /// Each slot once, in the order first noted since the last clear; one unwatched since stays in it.
    const std::vector<std::uint32_t>& ObjectChanges() const noexcept { return _objectChanges; }
    void ClearObjectChanges() noexcept;

private:
    friend class Engine::Transform;

    std::vector<Transform*> _listed;
    std::vector<std::uint32_t> _objectChanges;
    std::vector<bool> _objectChangeNoted;  ///< By slot.
    /// By slot, the transform watched under it; null for a slot not in use.
    std::vector<Transform*> _watching;
};

}  // namespace Engine::Detail
