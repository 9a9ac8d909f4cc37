/*
 * Resizes the object's own rectangle along each axis from the sizes LayoutUtility reports.
 * Changing a fit mode, enabling, disabling or a change of dimensions only marks the rectangle for
 * rebuild; the resizing itself happens in the two SetLayout calls.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/base/describe.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

DESCRIBE_ENUM(Engine::ContentSizeFitter::FitMode, Unconstrained, MinSize, PreferredSize);
DESCRIBE(Engine::ContentSizeFitter, Engine::UIBehaviour,
         PROPERTIES((horizontalFit, HorizontalFit, SetHorizontalFit), (verticalFit, VerticalFit, SetVerticalFit)));

namespace Engine {

void ContentSizeFitter::SetHorizontalFit(FitMode fit)
{
    if (fit == _horizontalFit)
        return;
    _horizontalFit = fit;
    SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode fit)
{
    if (fit == _verticalFit)
        return;
    _verticalFit = fit;
    SetDirty();
}

void ContentSizeFitter::SetLayoutHorizontal()
{
    HandleSelfFittingAlongAxis(0);
}

void ContentSizeFitter::SetLayoutVertical()
{
    HandleSelfFittingAlongAxis(1);
}

void ContentSizeFitter::HandleSelfFittingAlongAxis(int axis)
{
    const FitMode fit = axis == 0 ? _horizontalFit : _verticalFit;
    // An unconstrained axis is left untouched, so its size stays under the control of whatever
    // else sets it.
    if (fit == FitMode::Unconstrained)
        return;
    RectTransform& rect = GetRectTransform();
    const float size =
        fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis) : LayoutUtility::GetPreferredSize(rect, axis);
    rect.SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

void ContentSizeFitter::SetDirty()
{
    // A disabled fitter requests nothing; its changed modes are picked up by the rebuild that
    // OnEnable requests.
    if (!IsActiveAndEnabled())
        return;
    LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

void ContentSizeFitter::OnEnable()
{
    SetDirty();
}

void ContentSizeFitter::OnDisable()
{
    // Marks the rectangle directly, because the enabled check in SetDirty could drop the request
    // while the component is being disabled.
    if (Ref<RectTransform> rect = GetComponent<RectTransform>())
        LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

void ContentSizeFitter::OnRectTransformDimensionsChange()
{
    SetDirty();
}

}  // namespace Engine
