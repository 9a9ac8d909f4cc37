#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string_view>
#include <vector>

namespace Engine {

enum class Space : std::uint8_t { Self, World };

class Transform;

namespace Detail {

class MovedList;
class MoveRecord;

/// The calling thread's put-off moves (PendingMoves in scene_changes.h); null nearly always.
extern constinit thread_local void (*pendingMoves)() noexcept;
/// Makes them (PendingMoves::Settle).
void SettlePendingMoves() noexcept;

/// The children of a transform in sibling order. The first few live inside the transform itself, so that a walk
/// down a hierarchy reads each transform's children from the lines it fetched for the transform, rather than
/// waiting once more for a block of their own at every level; a longer list moves to such a block.
class ChildList {
public:
    ChildList() noexcept = default;
    ChildList(const ChildList&) = delete;
    ChildList& operator=(const ChildList&) = delete;
    ~ChildList()
    {
        if (_data != _inline)
            delete[] _data;
    }

    Transform** begin() noexcept { return _data; }
    Transform** end() noexcept { return _data + _size; }
    Transform* const* begin() const noexcept { return _data; }
    Transform* const* end() const noexcept { return _data + _size; }
    Transform* const* data() const noexcept { return _data; }
    std::size_t size() const noexcept { return _size; }
    bool empty() const noexcept { return _size == 0; }
    Transform* operator[](std::size_t index) const noexcept { return _data[index]; }
    Transform* back() const noexcept { return _data[_size - 1]; }

    /// Before the child at `index` (at the end past the last).
    void Insert(std::size_t index, Transform* child);
    /// Removes `child` where it is in the list; nothing when it is not there.
    void Remove(Transform* child) noexcept;

private:
    static constexpr std::uint32_t inlineCount = 4;

    Transform** _data = _inline;
    std::uint32_t _size = 0;
    std::uint32_t _capacity = inlineCount;
    Transform* _inline[inlineCount] = {};
};

}  // namespace Detail

/// Where an object is: a local pose (position, rotation, scale) relative to its parent, and its place in the
/// hierarchy. Every SceneObject has exactly one, as its first component; it cannot be removed or disabled.
/// x right, y up, z forward (left-handed); angles are degrees; Euler angles apply z, then x, then y.
/// World values are computed on demand and cached; a change invalidates the subtree below it.
class Transform final : public Component {
public:
    // Every read and every change of a pose first makes the moves the calling thread has put off (PendingMoves), so
    // that what it reads and writes is what it would be had they been made at once.
    glm::vec3 LocalPosition() const noexcept
    {
        SettleMoves();
        return _localPosition;
    }
    void SetLocalPosition(glm::vec3 position);
    glm::quat LocalRotation() const noexcept
    {
        SettleMoves();
        return _localRotation;
    }
    /// Normalised on the way in.
    void SetLocalRotation(glm::quat rotation);
    glm::vec3 LocalScale() const noexcept
    {
        SettleMoves();
        return _localScale;
    }
    void SetLocalScale(glm::vec3 scale);
    /// In [0, 360) per axis.
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);
    void SetLocalPositionAndRotation(glm::vec3 position, glm::quat rotation);

    glm::vec3 Position() const;
    void SetPosition(glm::vec3 position);
    glm::quat Rotation() const;
    void SetRotation(glm::quat rotation);
    glm::vec3 EulerAngles() const;
    /// EulerAngles().y to the bit, without working out the other two.
    float EulerYaw() const;
    void SetEulerAngles(glm::vec3 degrees);
    void SetPositionAndRotation(glm::vec3 position, glm::quat rotation);
    /// The world scale as far as a vector can tell it (a skewed hierarchy has none).
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    /// Turns the object so that Forward() is `forward` (Up stays as close to world up as it can).
    void SetForward(glm::vec3 forward);

    const glm::mat4& LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;

    /// Local point to world point (position, rotation and scale).
    glm::vec3 TransformPoint(glm::vec3 point) const;
    glm::vec3 InverseTransformPoint(glm::vec3 point) const;
    /// Rotation only.
    glm::vec3 TransformDirection(glm::vec3 direction) const;
    glm::vec3 InverseTransformDirection(glm::vec3 direction) const;
    /// Rotation and scale, no position.
    glm::vec3 TransformVector(glm::vec3 vector) const;
    glm::vec3 InverseTransformVector(glm::vec3 vector) const;

    void Translate(glm::vec3 translation, Space relativeTo = Space::Self);
    void Rotate(glm::vec3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(glm::vec3 axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(glm::vec3 point, glm::vec3 axis, float degrees);
    /// Faces `target`; nothing happens when it is at the object's position. A `worldUp` parallel to the view is
    /// replaced by another axis.
    void LookAt(glm::vec3 target, glm::vec3 worldUp = {0.0f, 1.0f, 0.0f});
    void LookAt(const Transform& target, glm::vec3 worldUp = {0.0f, 1.0f, 0.0f});

    /// Null for a root.
    Transform* Parent() const noexcept { return _parent; }
    Ref<Transform> ParentRef() const { return _parent != nullptr ? Ref<Transform>(*_parent) : Ref<Transform>(); }
    /// Moves this object under `parent` (null: to the root of its scene), at the end of its children. With
    /// `keepWorldPose` the world pose stays and the local pose is recomputed; else the local pose stays.
    /// Refused (logged, returns false) for a parent that is this object or below it, and while this object or the
    /// parent is being destroyed.
    /// Under a parent in another scene the object moves to that scene; under a template's object it becomes dormant.
    bool SetParent(Transform* parent, bool keepWorldPose = true);
    bool SetParent(const Ref<Transform>& parent, bool keepWorldPose = true)
    {
        return SetParent(parent.Get(), keepWorldPose);
    }
    Transform& Root();
    bool IsChildOf(const Transform& ancestor) const noexcept;

    std::size_t ChildCount() const noexcept { return _children.size(); }
    /// Throws std::out_of_range.
    Transform& GetChild(std::size_t index) const;
    std::vector<Ref<Transform>> Children() const;
    /// A child by name, or a path of names below this one ("arm/hand"); the first match in sibling order.
    Ref<Transform> Find(std::string_view path) const;
    void DetachChildren();

    /// True once the world pose has changed (through this transform or a parent) since SetHasChanged(false).
    /// Cleared by whoever synchronises from it (physics); costs nothing for transforms that do not move.
    bool HasChanged() const noexcept
    {
        SettleMoves();
        return _hasChanged;
    }
    void SetHasChanged(bool changed) noexcept
    {
        SettleMoves();
        if (!changed)
            Unmark();
        else if (_movedList != nullptr)
            ListMove();
        _hasChanged = changed;
    }
    /// Grows whenever HasChanged would be set. For readers besides the one that clears the flag (the renderer):
    /// each keeps the value it last saw, so none of them hides a move from another.
    std::uint32_t PoseVersion() const noexcept
    {
        SettleMoves();
        Unmark();
        return _poseVersion;
    }

    /// The world matrix and rotation of a child with the given local pose under a parent whose world matrix and
    /// rotation are given: the composition every transform caches. Solvers that pose a chain of bones in their own
    /// buffers use it, so that their poses match what the transforms compute once written.
    static void ComposeWorld(const glm::mat4& parentMatrix, glm::quat parentRotation, glm::vec3 localPosition,
                             glm::quat localRotation, glm::vec3 localScale, glm::mat4& matrix, glm::quat& rotation);
    /// The same for a root, whose world pose is its local pose.
    static void ComposeWorld(glm::vec3 localPosition, glm::quat localRotation, glm::vec3 localScale, glm::mat4& matrix,
                             glm::quat& rotation);

    /// Visits the descendants in pre-order; subtrees of inactive objects are skipped unless `includeInactive`.
    /// `visit(const SceneObject&)` returns false to stop.
    template <class Visit>
    bool VisitDescendants(bool includeInactive, const Visit& visit) const;

private:
    friend class SceneObject;
    friend class Detail::SceneRuntime;
    friend class Detail::MovedList;
    friend class Detail::MoveRecord;

    Transform() = default;
    ~Transform() override;

    static void SettleMoves() noexcept
    {
        if (Detail::pendingMoves != nullptr) [[unlikely]]
            Detail::SettlePendingMoves();
    }
    /// LossyScale without SettleMoves.
    glm::vec3 ScaleInWorld() const noexcept;
    void Invalidate() noexcept;
    /// Clears the subtree mark here and on every parent that holds it.
    void Unmark() const noexcept
    {
        for (const Transform* at = this; at != nullptr && at->_subtreeMarked; at = at->_parent)
            at->_subtreeMarked = false;
    }
    /// Puts this watched transform on its list, unless it is there already.
    void ListMove() noexcept;
    void UpdateWorld() const;
    void Adopt(Transform& child, std::size_t index);
    void Release(Transform& child) noexcept;

    // What a move's walk of the subtree touches comes first, so that each transform it visits costs one or two
    // lines next to each other, fetched together.
    Transform* _parent = nullptr;
    Detail::ChildList _children;  ///< In sibling order; their objects are owned through this list.
    mutable bool _worldDirty = true;
    bool _hasChanged = true;
    /// This transform and all below it are world-dirty and changed, and none of their pose versions has been read
    /// since it grew: marking any of them again would change nothing, so a move stops here. Set only by Invalidate;
    /// whatever undoes one of those facts below clears it up the parent chain, so a set mark holds for the subtree.
    mutable bool _subtreeMarked = false;
    std::uint32_t _poseVersion = 1;
    std::uint32_t _movedSlot = 0;
    std::uint32_t _movedAt = 0;  ///< One past its place on its watcher's list; 0 while not on it.
    /// Whoever mirrors this transform's pose and wants its changes listed; null for nearly all transforms.
    Detail::MovedList* _movedList = nullptr;

    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    mutable glm::mat4 _localToWorld{1.0f};
    mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

template <class Visit>
bool Transform::VisitDescendants(bool includeInactive, const Visit& visit) const
{
    for (const Transform* child : _children) {
        const SceneObject& object = child->Owner();
        if (!includeInactive && !object.ActiveSelf())
            continue;
        if (!visit(object) || !child->VisitDescendants(includeInactive, visit))
            return false;
    }
    return true;
}

}  // namespace Engine
