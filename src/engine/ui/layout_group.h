#pragma once

#include "engine/base/ref.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_behaviour.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace Engine {

/// 0 upper left, 1 upper centre, 2 upper right, 3 middle left, 4 middle centre, 5 middle right, 6 lower left,
/// 7 lower centre, 8 lower right.
enum class TextAnchor : std::uint8_t {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// Padding in pixels.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

/// The shared part of the groups that place their children: the children taken part (active, in sibling order, not
/// ignoring layout), the group's own sizes for its parent, and placement along an axis. A group notices a child
/// added, removed, reordered or (de)activated without being told.
class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutGroup {
public:
    RectOffset Padding() const { return _padding; }
    void SetPadding(RectOffset padding);
    TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor alignment);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override = 0;
    float MinWidth() const override { return _totalMin.x; }
    float PreferredWidth() const override { return _totalPreferred.x; }
    float FlexibleWidth() const override { return _totalFlexible.x; }
    float MinHeight() const override { return _totalMin.y; }
    float PreferredHeight() const override { return _totalPreferred.y; }
    float FlexibleHeight() const override { return _totalFlexible.y; }
    int LayoutPriority() const override { return 0; }

    /// The children that take part, after the last CalculateLayoutInputHorizontal.
    const std::vector<Ref<RectTransform>>& RectChildren() const { return _rectChildren; }

protected:
    LayoutGroup() = default;

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void OnTransformChildrenChanged() override;

    /// 0 for the start of the axis (left, top), 0.5 centre, 1 end.
    float GetAlignmentOnAxis(int axis) const;
    /// Where a child of `requiredSpaceWithoutPadding` starts along `axis` (from the start edge, y measured down).
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    /// Places a child along `axis` at `pos` from the start edge (left, top) with `size` (scaled by `scale` in
    /// the group); the child's anchors move to the top left of the group.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scale = 1.0f);
    /// The same, keeping the child's size.
    static void SetChildPositionAlongAxis(RectTransform& child, int axis, float pos, float scale = 1.0f);
    /// The padding along an axis: left + right, or top + bottom.
    float PaddingOnAxis(int axis) const;
    float TotalMinSize(int axis) const { return _totalMin[axis]; }
    float TotalPreferredSize(int axis) const { return _totalPreferred[axis]; }
    float TotalFlexibleSize(int axis) const { return _totalFlexible[axis]; }
    void SetDirty();

    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;

private:
    std::vector<Ref<RectTransform>> _rectChildren;
    glm::vec2 _totalMin{0.0f};
    glm::vec2 _totalPreferred{0.0f};
    glm::vec2 _totalFlexible{0.0f};
};

/// Places the children in a row or column: spacing between them, child sizes controlled and/or expanded into the
/// free space, flexible sizes sharing what is left.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing);
    bool ChildForceExpandWidth() const { return _childForceExpandWidth; }
    void SetChildForceExpandWidth(bool expand);
    bool ChildForceExpandHeight() const { return _childForceExpandHeight; }
    void SetChildForceExpandHeight(bool expand);
    bool ChildControlWidth() const { return _childControlWidth; }
    void SetChildControlWidth(bool control);
    bool ChildControlHeight() const { return _childControlHeight; }
    void SetChildControlHeight(bool control);
    bool ChildScaleWidth() const { return _childScaleWidth; }
    void SetChildScaleWidth(bool scale);
    bool ChildScaleHeight() const { return _childScaleHeight; }
    void SetChildScaleHeight(bool scale);
    bool ReverseArrangement() const { return _reverseArrangement; }
    void SetReverseArrangement(bool reverse);

protected:
    HorizontalOrVerticalLayoutGroup() = default;

    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);
    void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;

    float _spacing = 0.0f;
    bool _childForceExpandWidth = true;
    bool _childForceExpandHeight = true;
    bool _childControlWidth = true;
    bool _childControlHeight = true;
    bool _childScaleWidth = false;
    bool _childScaleHeight = false;
    bool _reverseArrangement = false;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

}  // namespace Engine
