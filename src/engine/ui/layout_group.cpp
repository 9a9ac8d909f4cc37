/*
 * Gathers the children that take part in a group's layout and turns alignment and padding into
 * child positions. The horizontal input pass must run first, because it refills the child list
 * that both axes then use. Derived groups store their totals through SetLayoutInputForAxis, and
 * the size getters report those to the parent. Setters and change callbacks end in a mark on
 * LayoutRebuilder; the layout itself waits for the queue.
 */
#include "engine/ui/layout_group.h"

#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/layout_rebuilder.h"

DESCRIBE_ENUM(Engine::TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
              LowerCenter, LowerRight);
DESCRIBE_RECORD(Engine::RectOffset, FIELDS(left, right, top, bottom));
DESCRIBE(Engine::LayoutGroup, Engine::UIBehaviour,
         PROPERTIES((padding, Padding, SetPadding), (childAlignment, ChildAlignment, SetChildAlignment)));

namespace Engine {

namespace layout_group {

// One active ignorer that says yes is enough, whatever the others answer. A disabled one has no
// say, so switching it off brings the object back into the group.
bool Ignores(const SceneObject& object)
{
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        auto* ignorer = dynamic_cast<ILayoutIgnorer*>(&component);
        if (ignorer != nullptr && component.IsActiveAndEnabled() && ignorer->IgnoreLayout())
            return true;
    }
    return false;
}

}  // namespace layout_group

void LayoutGroup::SetPadding(RectOffset padding)
{
    if (padding == _padding)
        return;
    _padding = padding;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment)
{
    if (alignment == _childAlignment)
        return;
    _childAlignment = alignment;
    SetDirty();
}

void LayoutGroup::CalculateLayoutInputHorizontal()
{
    // The list is refilled nowhere else, so a child added or removed later shows up only after the
    // next horizontal pass.
    _rectChildren.clear();
    const Transform& transform = GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        const SceneObject& child = transform.GetChild(i).Owner();
        if (!child.ActiveInHierarchy() || layout_group::Ignores(child))
            continue;
        if (Ref<RectTransform> rect = child.GetComponent<RectTransform>())
            _rectChildren.push_back(std::move(rect));
    }
}

float LayoutGroup::PaddingOnAxis(int axis) const
{
    return static_cast<float>(axis == 0 ? _padding.Horizontal() : _padding.Vertical());
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const
{
    // The enum is a 3 by 3 grid read row by row, so its order must not change. MiddleRight is 5: 5
    // % 3 = 2 gives 1.0 across, 5 / 3 = 1 gives 0.5 down.
    const int value = static_cast<int>(_childAlignment);
    return axis == 0 ? static_cast<float>(value % 3) * 0.5f : static_cast<float>(value / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const
{
    const float required = requiredSpaceWithoutPadding + PaddingOnAxis(axis);
    const float available = GetRectTransform().Size()[axis];
    // With a width of 200, 10 of padding on each side and 100 required, the surplus is 80;
    // centred, the start is 10 + 80 * 0.5 = 50. A negative surplus moves centred and end-aligned
    // content back past the start padding.
    const float surplus = available - required;
    const float start = static_cast<float>(axis == 0 ? _padding.left : _padding.top);
    return start + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis)
{
    _totalMin[axis] = totalMin;
    _totalPreferred[axis] = totalPreferred;
    _totalFlexible[axis] = totalFlexible;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scale)
{
    glm::vec2 sizeDelta = child.SizeDelta();
    sizeDelta[axis] = size;
    glm::vec2 position = child.AnchoredPosition();
    const glm::vec2 pivot = child.Pivot();
    // Anchored y grows upwards while `pos` is measured down, hence the minus signs and the flipped
    // pivot. With pos 10, size 40, pivot 0.5 and scale 1, x becomes 30 and y becomes -30. Both
    // anchors sit on one point, so sizeDelta is the full size.
    position[axis] = axis == 0 ? pos + size * pivot[axis] * scale : -pos - size * (1.0f - pivot[axis]) * scale;
    child.Set({0.0f, 1.0f}, {0.0f, 1.0f}, position, sizeDelta, pivot);
}

void LayoutGroup::SetChildPositionAlongAxis(RectTransform& child, int axis, float pos, float scale)
{
    SetChildAlongAxis(child, axis, pos, child.SizeDelta()[axis], scale);
}

void LayoutGroup::SetDirty()
{
    if (!IsActiveAndEnabled())
        return;
    if (Ref<RectTransform> rect = GetComponent<RectTransform>())
        LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

void LayoutGroup::OnEnable()
{
    SetDirty();
}

void LayoutGroup::OnDisable()
{
    // Marks directly, because SetDirty drops the request when the group no longer counts as
    // active.
    if (Ref<RectTransform> rect = GetComponent<RectTransform>())
        LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

void LayoutGroup::OnRectTransformDimensionsChange()
{
    SetDirty();
}

void LayoutGroup::OnTransformChildrenChanged()
{
    SetDirty();
}

}  // namespace Engine
