/*
 * Lets the base fitter size the rectangle on one axis, then reads that size and writes it back
 * limited to the same axis's bounds.
 */
#include "client/ui/framework/content_size_fitter_with_limit.h"

#include "engine/base/describe.h"
#include "engine/ui/rect_transform.h"

DESCRIBE(Korvane::ContentSizeFitterWithLimit, Engine::ContentSizeFitter, FIELDS(sizeMin, sizeMax));

namespace Korvane {

namespace content_size_fitter_with_limit_cpp {

// A size equal to a bound passes unchanged. With the default widths of 0 and 1920, a size of 2500
// becomes 1920 and 800 stays 800.
float Limit(float size, float minimum, float maximum)
{
    if (size < minimum)
        return minimum;
    if (size > maximum)
        return maximum;
    return size;
}

}  // namespace content_size_fitter_with_limit_cpp

void ContentSizeFitterWithLimit::SetLayoutHorizontal()
{
    // The base has to run first: it produces the size that is limited below, and running it
    // afterwards would overwrite the limited value.
    Engine::ContentSizeFitter::SetLayoutHorizontal();
    Engine::RectTransform& rect = GetRectTransform();
    rect.SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal,
                                   content_size_fitter_with_limit_cpp::Limit(rect.SizeDelta().x, sizeMin.x, sizeMax.x));
}

void ContentSizeFitterWithLimit::SetLayoutVertical()
{
    // Same order as for the width, with only the y components involved.
    Engine::ContentSizeFitter::SetLayoutVertical();
    Engine::RectTransform& rect = GetRectTransform();
    rect.SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical,
                                   content_size_fitter_with_limit_cpp::Limit(rect.SizeDelta().y, sizeMin.y, sizeMax.y));
}

}  // namespace Korvane
