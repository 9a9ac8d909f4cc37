/*
 * Lays children out in a row or a column with one shared algorithm. The two concrete classes only
 * pass an axis and their direction; CalcAlongAxis sums or maximises the children's sizes into the
 * group's own totals, and SetChildrenAlongAxis reads those totals back to share out the space the
 * group was given. So the calculation for an axis must run before the placement on it. Both get
 * child sizes from GetChildSizes and apply scale by the same rule, which keeps the totals and the
 * placement in agreement.
 */
#include "engine/base/describe.h"
#include "engine/scene/transform.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"

#include <algorithm>

DESCRIBE(Engine::HorizontalOrVerticalLayoutGroup, Engine::LayoutGroup,
         PROPERTIES((spacing, Spacing, SetSpacing),
                    (childForceExpandWidth, ChildForceExpandWidth, SetChildForceExpandWidth),
                    (childForceExpandHeight, ChildForceExpandHeight, SetChildForceExpandHeight),
                    (childControlWidth, ChildControlWidth, SetChildControlWidth),
                    (childControlHeight, ChildControlHeight, SetChildControlHeight),
                    (childScaleWidth, ChildScaleWidth, SetChildScaleWidth),
                    (childScaleHeight, ChildScaleHeight, SetChildScaleHeight),
                    (reverseArrangement, ReverseArrangement, SetReverseArrangement)));
DESCRIBE(Engine::HorizontalLayoutGroup, Engine::HorizontalOrVerticalLayoutGroup);
DESCRIBE(Engine::VerticalLayoutGroup, Engine::HorizontalOrVerticalLayoutGroup);

namespace Engine {

void HorizontalOrVerticalLayoutGroup::SetSpacing(float spacing)
{
    if (spacing == _spacing)
        return;
    _spacing = spacing;
    SetDirty();
}

// Generates the flag setters in one form, so each marks the layout dirty only on a real change.
#define DRAVEL_LAYOUT_FLAG(Setter, field)                    \
    void HorizontalOrVerticalLayoutGroup::Setter(bool value) \
    {                                                        \
        if (value == field)                                  \
            return;                                          \
        field = value;                                       \
        SetDirty();                                          \
    }
DRAVEL_LAYOUT_FLAG(SetChildForceExpandWidth, _childForceExpandWidth)
DRAVEL_LAYOUT_FLAG(SetChildForceExpandHeight, _childForceExpandHeight)
DRAVEL_LAYOUT_FLAG(SetChildControlWidth, _childControlWidth)
DRAVEL_LAYOUT_FLAG(SetChildControlHeight, _childControlHeight)
DRAVEL_LAYOUT_FLAG(SetChildScaleWidth, _childScaleWidth)
DRAVEL_LAYOUT_FLAG(SetChildScaleHeight, _childScaleHeight)
DRAVEL_LAYOUT_FLAG(SetReverseArrangement, _reverseArrangement)
#undef DRAVEL_LAYOUT_FLAG

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const
{
    // A child whose size isn't controlled reports its size delta as both minimum and preferred, so
    // interpolating between the two can't shrink it.
    if (!controlSize) {
        min = child.SizeDelta()[axis];
        preferred = min;
        flexible = 0.0f;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Raises the weight to at least 1 and leaves larger weights alone: 0 becomes 1, 3 stays 3. It
    // applies to uncontrolled children too, whose cell then grows around them.
    if (forceExpand)
        flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical)
{
    const float padding = PaddingOnAxis(axis);
    const bool controlSize = axis == 0 ? _childControlWidth : _childControlHeight;
    const bool useScale = axis == 0 ? _childScaleWidth : _childScaleHeight;
    const bool forceExpand = axis == 0 ? _childForceExpandWidth : _childForceExpandHeight;
    float totalMin = padding;
    float totalPreferred = padding;
    float totalFlexible = 0.0f;
    // True when the axis crosses the direction of the group: x for a column, y for a row. Sizes
    // then overlap and the largest counts, while along the direction they add up.
    const bool alongOtherAxis = isVertical != (axis == 1);
    const auto& children = RectChildren();
    for (const Ref<RectTransform>& child : children) {
        if (!child)
            continue;
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (useScale) {
            const float scale = child->GetTransform().LocalScale()[axis];
            min *= scale;
            preferred *= scale;
            flexible *= scale;
        }
        if (alongOtherAxis) {
            // Padding is added inside the comparison because totalMin already starts with it:
            // children of 40 and 70 with padding 10 give 80.
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + _spacing;
            totalPreferred += preferred + _spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds a spacing after each child, so the one behind the last child is taken back.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    // A child may report a preferred size below its minimum; raising the total keeps the
    // minimum-to-preferred range from running backwards during placement.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical)
{
    const float size = GetRectTransform().Size()[axis];
    const bool controlSize = axis == 0 ? _childControlWidth : _childControlHeight;
    const bool useScale = axis == 0 ? _childScaleWidth : _childScaleHeight;
    const bool forceExpand = axis == 0 ? _childForceExpandWidth : _childForceExpandHeight;
    const float alignment = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical != (axis == 1);
    const auto& children = RectChildren();
    const std::size_t count = children.size();
    const auto childAt = [&](std::size_t i) -> const Ref<RectTransform>& {
        // Only the order of visiting is reversed: with 3 children, step 0 takes child 2. Padding
        // and alignment stay as they are.
        return children[_reverseArrangement ? count - 1 - i : i];
    };
    // A controlled child takes the cell's size; any other keeps its own and sits in the cell by the alignment.
    const auto placeInCell = [&](RectTransform& child, float start, float cellSize, float scale) {
        // An uncontrolled child 80 wide in a cell of 200 with alignment 0.5 starts (200 - 80) *
        // 0.5 = 60 into the cell.
        if (controlSize)
            SetChildAlongAxis(child, axis, start, cellSize, scale);
        else
            SetChildPositionAlongAxis(child, axis, start + (cellSize - child.SizeDelta()[axis]) * alignment, scale);
    };
    if (alongOtherAxis) {
        const float innerSize = size - PaddingOnAxis(axis);
        for (std::size_t i = 0; i < count; ++i) {
            const Ref<RectTransform>& child = childAt(i);
            if (!child)
                continue;
            float min = 0.0f;
            float preferred = 0.0f;
            float flexible = 0.0f;
            GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
            const float scale = useScale ? child->GetTransform().LocalScale()[axis] : 1.0f;
            // A child with flexible weight fills the inner size, any other stops at its preferred
            // size, and neither goes below its minimum. With size 220, padding 20, minimum 50 and
            // preferred 120, the result is 200 when flexible and 120 when not.
            const float required = std::clamp(innerSize, min, std::max(min, flexible > 0.0f ? size : preferred));
            const float start = GetStartOffset(axis, required * scale);
            placeInCell(*child, start, required, scale);
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? _padding.left : _padding.top);
    float flexibleMultiplier = 0.0f;
    const float surplus = size - TotalPreferredSize(axis);
    if (surplus > 0.0f) {
        // With no flexible weight to absorb the surplus, the children move as one block by the
        // alignment. Padding is subtracted because the total includes it, whereas the block is the
        // content alone. Otherwise the surplus is split by weight: 100 left over between weights 1
        // and 3 gives 25 and 75.
        if (TotalFlexibleSize(axis) == 0.0f)
            pos = GetStartOffset(axis, TotalPreferredSize(axis) - PaddingOnAxis(axis));
        else if (TotalFlexibleSize(axis) > 0.0f)
            flexibleMultiplier = surplus / TotalFlexibleSize(axis);
    }
    float minMaxLerp = 0.0f;
    // Equal totals would divide by zero; the factor then stays 0 and children get their minimum.
    // Otherwise it tells how far the group is between its totals: two children of minimum 50 and
    // preferred 100 with spacing 10 total 110 and 210, so a size of 160 gives 0.5 and each child
    // gets 75.
    if (TotalMinSize(axis) != TotalPreferredSize(axis))
        minMaxLerp =
            std::clamp((size - TotalMinSize(axis)) / (TotalPreferredSize(axis) - TotalMinSize(axis)), 0.0f, 1.0f);
    for (std::size_t i = 0; i < count; ++i) {
        const Ref<RectTransform>& child = childAt(i);
        if (!child)
            continue;
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        const float scale = useScale ? child->GetTransform().LocalScale()[axis] : 1.0f;
        float childSize = min + (preferred - min) * minMaxLerp;
        childSize += flexible * flexibleMultiplier;
        placeInCell(*child, pos, childSize, scale);
        // childSize is unscaled, so the step multiplies it by the scale: a child of 100 at scale
        // 0.5 advances by 50 plus spacing.
        pos += childSize * scale + _spacing;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal()
{
    // The base pass precedes the calculation, which reads RectChildren(); the vertical pass goes
    // straight to the calculation.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}

void HorizontalLayoutGroup::CalculateLayoutInputVertical()
{
    CalcAlongAxis(1, false);
}

void HorizontalLayoutGroup::SetLayoutHorizontal()
{
    SetChildrenAlongAxis(0, false);
}

void HorizontalLayoutGroup::SetLayoutVertical()
{
    SetChildrenAlongAxis(1, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal()
{
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}

void VerticalLayoutGroup::CalculateLayoutInputVertical()
{
    CalcAlongAxis(1, true);
}

void VerticalLayoutGroup::SetLayoutHorizontal()
{
    SetChildrenAlongAxis(0, true);
}

void VerticalLayoutGroup::SetLayoutVertical()
{
    SetChildrenAlongAxis(1, true);
}

}  // namespace Engine
