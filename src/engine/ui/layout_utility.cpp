/*
 * Answers what size an object wants by combining the layout elements on it. Each width or height
 * getter passes its own reader to Property, which picks the winning value, and the preferred
 * getters then raise the result to the minimum. The values are those of the last Calculate pass;
 * nothing is measured here, so reading before that pass gives old sizes.
 */
#include "engine/scene/scene_object.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <climits>

namespace Engine {

namespace layout_utility {

/// Among the active elements of the object, the value of the highest priority that has an opinion (>= 0); ties
/// take the largest.
template <class Get>
float Property(const RectTransform& rect, float fallback, const Get& get)
{
    const SceneObject& object = rect.Owner();
    float value = fallback;
    // Starts below any ordinary priority, so the first opinion replaces the fallback even when it
    // is smaller.
    int best = INT_MIN;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        auto* element = dynamic_cast<ILayoutElement*>(&component);
        if (element == nullptr || !component.IsActiveAndEnabled())
            continue;
        const int priority = element->LayoutPriority();
        if (priority < best)
            continue;
        const float property = get(*element);
        // Skipped before `best` is touched, so a high priority without an opinion does not shut
        // out lower ones. With a group at priority 0 preferring 120 and a LayoutElement at 1, a
        // preferred width of 80 gives 80, while -1 gives 120.
        if (property < 0.0f)
            continue;
        // A higher priority replaces the value even with a smaller one; size decides only between
        // equals.
        if (priority > best) {
            value = property;
            best = priority;
        } else if (property > value)
            value = property;
    }
    return value;
}

}  // namespace layout_utility

float LayoutUtility::GetMinWidth(const RectTransform& rect)
{
    return layout_utility::Property(rect, 0.0f, [](const ILayoutElement& e) { return e.MinWidth(); });
}

float LayoutUtility::GetPreferredWidth(const RectTransform& rect)
{
    // Minimum and preferred may come from different elements, so they can contradict each other. A
    // minimum of 100 with a preferred width of 80 yields 100, and callers can rely on preferred
    // never being below minimum.
    return std::max(GetMinWidth(rect),
                    layout_utility::Property(rect, 0.0f, [](const ILayoutElement& e) { return e.PreferredWidth(); }));
}

float LayoutUtility::GetFlexibleWidth(const RectTransform& rect)
{
    return layout_utility::Property(rect, 0.0f, [](const ILayoutElement& e) { return e.FlexibleWidth(); });
}

float LayoutUtility::GetMinHeight(const RectTransform& rect)
{
    return layout_utility::Property(rect, 0.0f, [](const ILayoutElement& e) { return e.MinHeight(); });
}

float LayoutUtility::GetPreferredHeight(const RectTransform& rect)
{
    return std::max(GetMinHeight(rect),
                    layout_utility::Property(rect, 0.0f, [](const ILayoutElement& e) { return e.PreferredHeight(); }));
}

float LayoutUtility::GetFlexibleHeight(const RectTransform& rect)
{
    return layout_utility::Property(rect, 0.0f, [](const ILayoutElement& e) { return e.FlexibleHeight(); });
}

// Any axis other than 0 is taken as vertical.
float LayoutUtility::GetMinSize(const RectTransform& rect, int axis)
{
    return axis == 0 ? GetMinWidth(rect) : GetMinHeight(rect);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis)
{
    return axis == 0 ? GetPreferredWidth(rect) : GetPreferredHeight(rect);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis)
{
    return axis == 0 ? GetFlexibleWidth(rect) : GetFlexibleHeight(rect);
}

}  // namespace Engine
