#pragma once

namespace Engine {

/// What a component tells the layout about the size it wants. The Calculate calls run first (children before
/// parents), horizontal before vertical, so a height may depend on the width already set.
/// A value below 0 means "no opinion" (a size of 0 is an opinion).
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual float MinWidth() const = 0;
    virtual float PreferredWidth() const = 0;
    virtual float FlexibleWidth() const = 0;
    virtual float MinHeight() const = 0;
    virtual float PreferredHeight() const = 0;
    virtual float FlexibleHeight() const = 0;
    /// Among the elements of one object, the highest priority with an opinion wins.
    virtual int LayoutPriority() const = 0;
};

/// Sets rectangles: its children's (a group) or its own (a fitter). Horizontal runs for the whole tree before
/// vertical; parents before children.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

/// Drives the rectangles of its children.
class ILayoutGroup : public ILayoutController {};
/// Drives its own rectangle.
class ILayoutSelfController : public ILayoutController {};

/// An element the parent group leaves out when IgnoreLayout is true.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoreLayout() const = 0;
};

}  // namespace Engine
