#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Engine {

class Transform;

/// Starts the loads of the transform's own lines that a move or a read of its pose makes; changes nothing. For a walk
/// over many objects, ahead of the work that reaches their transforms.
void PrefetchTransform(const Transform& transform) noexcept;

/// Starts the loads of the transform's own lines that a read of its world position and rotation makes (at the top of
/// a hierarchy or below it); changes nothing. For a walk that reads many objects' poses, ahead of the one it reads.
void PrefetchPose(const Transform& transform) noexcept;

/// Starts the loads that a move of `transform` makes of its first children (their flags and their lists), so that
/// they go on while the mover works out where it goes, rather than one after another in the move's walk. Changes
/// nothing; reads only the transform's own list, so it is best called once the transform itself is at hand.
void PrefetchMove(const Transform& transform) noexcept;

/// The transforms below a mover that its last move walked, so that the next move's can be fetched all at once rather
/// than a level at a time down a skeleton. Only addresses are kept: one freed or reused since is fetched, never read.
/// Not locked: one thread at a time notes and fetches a trail (the mover's owner, on the main thread).
class MoveTrail {
public:
    /// Starts the loads of every transform the last noted walk visited; changes nothing.
    void Prefetch() const noexcept;
    /// Lines noted, two a transform.
    std::size_t Size() const noexcept { return _count; }

    /// While it lives, the walks of the calling thread's moves note what they visit below the moved transform in the
    /// trail; the first walk that visits any starts it afresh, so a move that marks nothing keeps the last one. Other
    /// threads' moves meanwhile (the animators' workers) are not noted, and moves put off are made as it opens.
    class Scope {
    public:
        explicit Scope(MoveTrail& trail) noexcept;
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        MoveTrail* _previous;
    };

private:
    friend class Transform;

    /// Two lines a transform: its place in the hierarchy and its marks.
    static constexpr std::size_t capacity = 48;

    std::array<const void*, capacity> _lines{};
    std::uint8_t _count = 0;
    bool _fresh = false;  ///< The next noted visit starts the trail anew.
};

}  // namespace Engine
