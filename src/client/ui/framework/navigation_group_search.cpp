/*
 * Rebuilds the explicit neighbours of a group's children late in the frame. LateUpdate calls
 * UpdateChildNavigation, which stops early unless the child count changed or a rebuild was
 * requested. For each direction a child allows, FindChildSelectable scores the siblings' centres
 * against a start point on the child's own rectangle edge, and the group's neighbour fills the gap
 * when no sibling is found. The children's navigation is overwritten as a whole, while the group's
 * own is only read, for its wrap-around flag.
 */
#include "client/ui/framework/navigation_child.h"
#include "client/ui/framework/navigation_group.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"

#include <cmath>
#include <limits>

namespace Korvane {

namespace navigation_group_search {

// The result matters for wrap-around only: a child that moves on exactly one axis can wrap, while
// one with both axes gets Automatic and cannot.
Engine::NavigationMode ModeOf(const NavigationChild& child)
{
    if (child.vertical && child.horizontal)
        return Engine::NavigationMode::Automatic;
    if (child.vertical)
        return Engine::NavigationMode::Vertical;
    if (child.horizontal)
        return Engine::NavigationMode::Horizontal;
    return Engine::NavigationMode::None;
}

/// The centre of the child's rectangle in world space, or its origin without one.
glm::vec3 CentreOf(const NavigationChild& child)
{
    const Engine::Transform& transform = child.GetTransform();
    // The rectangle's centre is used because the origin need not lie in the middle of it.
    if (const Engine::Ref<Engine::RectTransform> rect = child.GetComponent<Engine::RectTransform>())
        return transform.TransformPoint(glm::vec3(rect->GetRect().Center(), 0.0f));
    return transform.Position();
}

}  // namespace navigation_group_search

void NavigationGroup::LateUpdate()
{
    UpdateChildNavigation();
}

void NavigationGroup::UpdateChildNavigation()
{
    const int count = static_cast<int>(childs.size());
    // The stored count starts at -1, so the first call gets past this test even for an empty
    // group. A reorder, or one child swapped for another, keeps the count and needs
    // forceUpdateChildNavigation.
    if (count == _dirtyChildCount && !forceUpdateChildNavigation)
        return;
    // Cleared before the loop, so a request raised while the neighbours are being set survives
    // until the next frame.
    forceUpdateChildNavigation = false;
    _dirtyChildCount = count;
    for (const Engine::Ref<NavigationChild>& child : childs) {
        if (!child || !child->Selectable())
            continue;
        const Engine::NavigationMode mode = navigation_group_search::ModeOf(*child);
        // Directions follow the child's own axes: a child turned 90 degrees about z searches for
        // its upper neighbour along world -x.
        const glm::quat rotation = child->GetTransform().Rotation();
        Engine::Navigation navigation;
        navigation.mode = Engine::NavigationMode::Explicit;
        navigation.wrapAround = false;
        if (child->vertical) {
            navigation.selectOnUp = FindChildSelectable(mode, *child, rotation * glm::vec3(0, 1, 0));
            navigation.selectOnDown = FindChildSelectable(mode, *child, rotation * glm::vec3(0, -1, 0));
            if (!navigation.selectOnUp)
                navigation.selectOnUp = FindSelectableOnUp();
            if (!navigation.selectOnDown)
                navigation.selectOnDown = FindSelectableOnDown();
        }
        if (child->horizontal) {
            navigation.selectOnLeft = FindChildSelectable(mode, *child, rotation * glm::vec3(-1, 0, 0));
            navigation.selectOnRight = FindChildSelectable(mode, *child, rotation * glm::vec3(1, 0, 0));
            if (!navigation.selectOnLeft)
                navigation.selectOnLeft = FindSelectableOnLeft();
            if (!navigation.selectOnRight)
                navigation.selectOnRight = FindSelectableOnRight();
        }
        child->Selectable()->SetNavigation(navigation);
    }
}

Engine::Ref<Engine::Selectable> NavigationGroup::FindChildSelectable(Engine::NavigationMode mode,
                                                                     const NavigationChild& child,
                                                                     glm::vec3 direction) const
{
    const float length = glm::length(direction);
    const glm::vec3 dir = length > 1e-5f ? direction / length : glm::vec3(0.0f);
    const Engine::Transform& transform = child.GetTransform();
    // GetPointOnRectEdge works in the rectangle's coordinates, so the world direction is turned
    // back into the child's space first.
    const glm::vec3 localDir = glm::inverse(transform.Rotation()) * dir;
    glm::vec3 start = transform.Position();
    if (const Engine::Ref<Engine::RectTransform> rect = child.GetComponent<Engine::RectTransform>())
        start = transform.TransformPoint(GetPointOnRectEdge(rect.Get(), glm::vec2(localDir)));
    const bool wrap = GetNavigation().wrapAround &&
                      (mode == Engine::NavigationMode::Horizontal || mode == Engine::NavigationMode::Vertical);

    float bestAhead = -std::numeric_limits<float>::infinity();
    float bestBehind = -std::numeric_limits<float>::infinity();
    Engine::Ref<Engine::Selectable> ahead;
    Engine::Ref<Engine::Selectable> behind;
    for (const Engine::Ref<NavigationChild>& other : childs) {
        if (!other || other.Get() == &child)
            continue;
        const Engine::Ref<Engine::Selectable>& selectable = other->Selectable();
        // The group is a selectable too, so it is excluded here to keep a child from leading back
        // to it.
        if (!selectable || selectable.Get() == this || !selectable->IsInteractable() ||
            selectable->GetNavigation().mode == Engine::NavigationMode::None)
            continue;
        const glm::vec3 v = navigation_group_search::CentreOf(*other) - start;
        const float d = glm::dot(dir, v);
        const float s = glm::dot(v, v);
        if (wrap && d < 0.0f) {
            // Behind the start the score grows with distance, so wrapping lands on the far end of
            // the row. With siblings 100 and 300 straight behind, the scores are 100 * 10000 = 1e6
            // and 300 * 90000 = 2.7e7, and the one at 300 wins.
            const float score = -d * s;
            if (score > bestBehind) {
                bestBehind = score;
                behind = selectable;
            }
            continue;
        }
        if (d <= 0.0f)
            continue;
        // Favours siblings that are both near and well aligned. One 100 straight ahead scores 100
        // / 10000 = 0.01, one at 100 ahead and 100 aside 100 / 20000 = 0.005. The division is
        // defined because d > 0 rules out a zero v, and on a tie the earlier child stays.
        const float score = d / s;
        if (score > bestAhead) {
            bestAhead = score;
            ahead = selectable;
        }
    }
    if (wrap && !ahead)
        return behind;
    return ahead;
}

glm::vec3 NavigationGroup::GetPointOnRectEdge(const Engine::RectTransform* rect, glm::vec2 dir)
{
    if (rect == nullptr)
        return glm::vec3(0.0f);
    // Dividing by the larger component stretches the direction to the border of a square: (0.6,
    // 0.8) becomes (0.75, 1), which on a 200 by 100 rectangle is 75 across and 50 up from the
    // centre. A near-zero direction is left alone to avoid dividing by zero.
    if (glm::dot(dir, dir) >= 9.9999994e-11f)
        dir /= std::max(std::abs(dir.x), std::abs(dir.y));
    const Engine::RectTransform::Rect r = rect->GetRect();
    const glm::vec2 centre = r.Center();
    return {centre.x + dir.x * 0.5f * r.width, centre.y + dir.y * 0.5f * r.height, 0.0f};
}

}  // namespace Korvane
