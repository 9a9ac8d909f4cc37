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
