/*
 * Works out UI rectangles from anchors, pivot, size delta and anchored position, and writes the
 * resulting place to the object's Transform. The setters store their values and call ApplyTree,
 * which runs Apply here and then goes down through the children while something changed. Refresh
 * is the polled way in: it compares the parent, the parent's version and a hash of the children
 * with what was last seen, and reacts to differences. FollowTransform turns moves made directly on
 * the Transform into anchored position, so it has to run before that field is compared or used.
 */
#include "engine/ui/rect_transform.h"

#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_stats.h"

#include <cmath>

DESCRIBE(Engine::RectTransform, Engine::Component,
         PROPERTIES((anchorMin, AnchorMin, SetAnchorMin), (anchorMax, AnchorMax, SetAnchorMax),
                    (pivot, Pivot, SetPivot), (sizeDelta, SizeDelta, SetSizeDelta),
                    (anchoredPosition, AnchoredPosition, SetAnchoredPosition)));

namespace Engine {

namespace rect_transform {

RectTransform* RectOf(const Transform* transform)
{
    if (transform == nullptr)
        return nullptr;
    return transform->Owner().GetComponent<RectTransform>().Get();
}

// Multiplying after each xor makes the result depend on order, so swapping two siblings changes it
// as much as adding, removing or toggling one. Grandchildren are not mixed in; Refresh hashes them
// at their own parent.
std::uint64_t ChildSignature(const Transform& transform)
{
    std::uint64_t hash = 1469598103934665603ull;
    const auto mix = [&hash](std::uint64_t value) {
        hash ^= value;
        hash *= 1099511628211ull;
    };
    const std::size_t count = transform.ChildCount();
    mix(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Transform& child = transform.GetChild(i);
        mix(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&child)));
        mix(child.Owner().ActiveSelf() ? 1u : 2u);
    }
    return hash;
}

}  // namespace rect_transform

void RectTransform::SetAnchorMin(glm::vec2 anchor)
{
    if (anchor == _anchorMin)
        return;
    _anchorMin = anchor;
    ApplyTree(false);
}

void RectTransform::SetAnchorMax(glm::vec2 anchor)
{
    if (anchor == _anchorMax)
        return;
    _anchorMax = anchor;
    ApplyTree(false);
}

void RectTransform::SetAnchoredPosition(glm::vec2 position)
{
    // Must come before the comparison: if a tween has moved the Transform by 10, setting the old
    // anchored position is a real change and would otherwise be skipped.
    FollowTransform();
    if (position == _anchoredPosition)
        return;
    _anchoredPosition = position;
    ApplyTree(false);
}

void RectTransform::SetSizeDelta(glm::vec2 size)
{
    if (size == _sizeDelta)
        return;
    _sizeDelta = size;
    ApplyTree(false);
}

void RectTransform::SetPivot(glm::vec2 pivot)
{
    if (pivot == _pivot)
        return;
    _pivot = pivot;
    ApplyTree(false);
}

void RectTransform::Set(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 anchoredPosition, glm::vec2 sizeDelta,
                        glm::vec2 pivot)
{
    FollowTransform();
    if (anchorMin == _anchorMin && anchorMax == _anchorMax && anchoredPosition == _anchoredPosition &&
        sizeDelta == _sizeDelta && pivot == _pivot)
        return;
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    _anchoredPosition = anchoredPosition;
    _sizeDelta = sizeDelta;
    _pivot = pivot;
    ApplyTree(false);
}

glm::vec2 RectTransform::OffsetMin() const
{
    FollowTransform();
    // With anchored position 10, size delta 100 and pivot 0.5 this gives 10 - 50 = -40, and
    // OffsetMax gives 60.
    return _anchoredPosition - _sizeDelta * _pivot;
}

void RectTransform::SetOffsetMin(glm::vec2 offset)
{
    const glm::vec2 change = offset - OffsetMin();
    // Moves the lower corner and leaves the upper one in place. At pivot 0.5, position 10 and size
    // 100, going from -40 to -20 is a change of 20: position 20, size 80, so OffsetMax stays at
    // 60.
    Set(_anchorMin, _anchorMax, _anchoredPosition + change * (glm::vec2(1.0f) - _pivot), _sizeDelta - change, _pivot);
}

glm::vec2 RectTransform::OffsetMax() const
{
    FollowTransform();
    return _anchoredPosition + _sizeDelta * (glm::vec2(1.0f) - _pivot);
}

void RectTransform::SetOffsetMax(glm::vec2 offset)
{
    const glm::vec2 change = offset - OffsetMax();
    // The mirror of SetOffsetMin: the size grows by the change and the pivot's share of it goes
    // into the position, which keeps the lower corner still.
    Set(_anchorMin, _anchorMax, _anchoredPosition + change * _pivot, _sizeDelta + change, _pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    const int i = static_cast<int>(axis);
    const RectTransform::Rect parent = ParentRect();
    glm::vec2 delta = _sizeDelta;
    // The anchors already supply part of the size. In a parent 400 wide with anchors 0 and 1,
    // asking for 300 stores -100.
    delta[i] = size - parent.Size()[i] * (_anchorMax[i] - _anchorMin[i]);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size)
{
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchor = end ? 1.0f : 0.0f;
    glm::vec2 anchorMin = _anchorMin;
    glm::vec2 anchorMax = _anchorMax;
    anchorMin[axis] = anchor;
    anchorMax[axis] = anchor;
    glm::vec2 sizeDelta = _sizeDelta;
    sizeDelta[axis] = size;
    glm::vec2 position = AnchoredPosition();
    // Measured from the edge to the pivot. For inset 10, size 100 and pivot 0.5, Left gives 60 and
    // Right gives -60, which puts the right side at -10, ten units inside the parent. The other
    // axis keeps its values.
    position[axis] = end ? -inset - size * (1.0f - _pivot[axis]) : inset + size * _pivot[axis];
    Set(anchorMin, anchorMax, position, sizeDelta, _pivot);
}

void RectTransform::StretchToParent()
{
    Set({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, _pivot);
}

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const
{
    const glm::vec2 lo = _rect.Min();
    const glm::vec2 hi = _rect.Max();
    return {glm::vec3(lo.x, lo.y, 0.0f), glm::vec3(lo.x, hi.y, 0.0f), glm::vec3(hi.x, hi.y, 0.0f),
            glm::vec3(hi.x, lo.y, 0.0f)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const
{
    std::array<glm::vec3, 4> corners = GetLocalCorners();
    const Transform& transform = GetTransform();
    for (glm::vec3& corner : corners)
        corner = transform.TransformPoint(corner);
    return corners;
}

glm::vec3 RectTransform::OverallScale() const
{
    glm::vec3 scale(1.0f);
    // Starts with this object's own scale and ignores rotation.
    for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent())
        scale *= t->LocalScale();
    return scale;
}

glm::vec2 RectTransform::ScreenPointToLocalPoint(glm::vec2 screenPoint) const
{
    const Transform& transform = GetTransform();
    const glm::vec3 normal = transform.Forward();
    const glm::vec3 origin = transform.Position();
    // Looking straight along +z: intersect that ray with the rectangle's plane.
    const glm::vec3 start(screenPoint, 0.0f);
    const glm::vec3 along(0.0f, 0.0f, 1.0f);
    glm::vec3 world(screenPoint, origin.z);
    const float facing = glm::dot(normal, along);
    // A rectangle seen edge-on has no single crossing point, and the division would blow up; the
    // point at the origin's depth is used then.
    if (std::fabs(facing) > 1e-6f)
        world = start + along * (glm::dot(origin - start, normal) / facing);
    const glm::vec3 local = transform.InverseTransformPoint(world);
    return {local.x, local.y};
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const
{
    return _rect.Contains(ScreenPointToLocalPoint(screenPoint));
}

RectTransform::Rect RectTransform::ParentRect() const
{
    const RectTransform* parent = rect_transform::RectOf(GetTransform().Parent());
    return parent != nullptr ? parent->_rect : Rect{};
}

void RectTransform::Awake()
{
    // Forced, so the whole subtree is computed even if this rectangle comes out equal to its
    // initial values.
    ApplyTree(true);
}

void RectTransform::FollowTransform() const
{
    // Before the first Apply, _appliedLocal holds no written position, so a difference from it
    // would not mean a move.
    if (!_applied)
        return;
    const glm::vec3 local = GetTransform().LocalPosition();
    const glm::vec2 now(local.x, local.y);
    if (now == _appliedLocal)
        return;
    _anchoredPosition += now - _appliedLocal;
    _appliedLocal = now;
}

bool RectTransform::Apply()
{
    Transform& transform = GetTransform();
    const Transform* parent = transform.Parent();
    // Moved to another parent keeping its world place: the anchored position is measured from the new parent.
    const glm::vec2 carriedLocal(transform.LocalPosition());
    // Has to be taken before FollowTransform, which overwrites _appliedLocal. A new parent with an
    // unchanged local position is not carried: the anchored position is then kept and applied in
    // the new parent.
    const bool carried = _applied && parent != _seenParent && carriedLocal != _appliedLocal;
    FollowTransform();
    const RectTransform* parentRect = rect_transform::RectOf(parent);
    _seenParent = parent;
    // Versions start at 1, so 0 marks a parent without a rectangle and Refresh notices when one
    // appears.
    _seenParentVersion = parentRect != nullptr ? parentRect->_version : 0;
    _parentRect = parentRect != nullptr ? parentRect->_rect : Rect{};

    const glm::vec2 parentSize = _parentRect.Size();
    // A parent 400 wide with anchors 0 and 1 and size delta -20 gives 380; at pivot 0.5 the
    // rectangle then starts at -190.
    const glm::vec2 size = parentSize * (_anchorMax - _anchorMin) + _sizeDelta;
    const glm::vec2 lo = -_pivot * size;
    const Rect rect{lo.x, lo.y, size.x, size.y};
    // The point between the anchors, chosen by the pivot, in the parent's local space. For a
    // parent from -200 to 200, anchors 0 and 1 and pivot 0.5, it is 0.
    const glm::vec2 reference = _parentRect.Min() + parentSize * glm::mix(_anchorMin, _anchorMax, _pivot);
    // Replaces what FollowTransform added, so that position comes out equal to carriedLocal and
    // the object does not jump.
    if (carried)
        _anchoredPosition = carriedLocal - reference;
    const glm::vec2 position = reference + _anchoredPosition;

    const bool resized = !(rect == _rect);
    _rect = rect;
    const glm::vec3 local = transform.LocalPosition();
    const bool moved = local.x != position.x || local.y != position.y;
    if (moved)
        transform.SetLocalPosition({position.x, position.y, local.z});
    // Recorded so that FollowTransform does not take this write for a move from outside.
    _appliedLocal = position;
    _applied = true;
    if (resized || moved) {
        ++_version;
        ++UIScreen::Stats().rectRecomputes;
    }
    // A move without a change of rectangle is not reported here; it shows only in _version, which
    // is why callers compare that too.
    return resized;
}

void RectTransform::ApplyTree(bool force)
{
    const std::uint32_t before = _version;
    const bool resized = Apply();
    // Components are told before the loop below, so the children still have their former layout
    // during the callback.
    if (resized)
        NotifyChanged();
    // A child whose own result did not change ends the descent there, but its Apply has already
    // stored the new parent version, so Refresh need not repeat the work.
    if (!resized && !force && before == _version)
        return;
    const Transform& transform = GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        if (RectTransform* child = rect_transform::RectOf(&transform.GetChild(i)))
            child->ApplyTree(force);
}

void RectTransform::NotifyChanged()
{
    SceneObject& owner = Owner();
    for (std::size_t i = 0; i < owner.ComponentCount(); ++i)
        if (auto* behaviour = dynamic_cast<UIBehaviour*>(&owner.ComponentAt(i)))
            behaviour->OnRectTransformDimensionsChange();
}

bool RectTransform::Refresh()
{
    bool changed = false;
    Transform& transform = GetTransform();
    const Transform* parent = transform.Parent();
    const RectTransform* parentRect = rect_transform::RectOf(parent);
    const std::uint32_t parentVersion = parentRect != nullptr ? parentRect->_version : 0;
    // Runs before the children are visited, because they compare against the version this step may
    // raise.
    if (parent != _seenParent || parentVersion != _seenParentVersion) {
        const std::uint32_t before = _version;
        if (Apply())
            NotifyChanged();
        changed = before != _version;
    }
    const std::uint64_t signature = rect_transform::ChildSignature(transform);
    if (signature != _childSignature) {
        // Stored before the callbacks, so children changed by a callback produce a new difference
        // at the next Refresh. The field starts at 0, which the hash of a childless object never
        // equals, so that object's components are told once as well.
        _childSignature = signature;
        changed = true;
        SceneObject& owner = Owner();
        for (std::size_t i = 0; i < owner.ComponentCount(); ++i)
            if (auto* behaviour = dynamic_cast<UIBehaviour*>(&owner.ComponentAt(i)))
                behaviour->OnTransformChildrenChanged();
    }
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        Transform& child = transform.GetChild(i);
        // An inactive child keeps its old parent version and catches up at the first Refresh after
        // it is activated.
        if (!child.Owner().ActiveSelf())
            continue;
        if (RectTransform* childRect = rect_transform::RectOf(&child))
            changed = childRect->Refresh() || changed;
    }
    return changed;
}

}  // namespace Engine
