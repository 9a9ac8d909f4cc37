/*
 * Provides two kinds of mask: one yields a clip rectangle, the other tests points against a
 * rectangle and its image. Neither draws anything; when a setting or the active state changes,
 * they mark the canvas that draws them dirty, and without such a canvas nothing happens.
 */
#include "engine/ui/rect_mask.h"

#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

DESCRIBE(Engine::RectMask2D, Engine::UIBehaviour, PROPERTIES((padding, Padding, SetPadding)));
DESCRIBE(Engine::Mask, Engine::UIBehaviour, PROPERTIES((showMaskGraphic, ShowMaskGraphic, SetShowMaskGraphic)));

namespace Engine {

void RectMask2D::SetPadding(glm::vec4 padding)
{
    if (padding == _padding)
        return;
    _padding = padding;
    Changed();
}

glm::vec4 RectMask2D::ScreenClipRect() const
{
    const std::array<glm::vec3, 4> corners = GetRectTransform().GetWorldCorners();
    // Takes the bounds of all four corners, so a rotated rectangle yields the upright box around
    // it.
    glm::vec2 lo(corners[0]);
    glm::vec2 hi(corners[0]);
    for (const glm::vec3& corner : corners) {
        lo = glm::min(lo, glm::vec2(corner));
        hi = glm::max(hi, glm::vec2(corner));
    }
    // Returned as low and high corner, not as a size. Corners from (100, 50) to (300, 150) with
    // padding (10, 5, 20, 0) give (110, 55, 280, 150); negative padding widens the area.
    return {lo.x + _padding.x, lo.y + _padding.y, hi.x - _padding.z, hi.y - _padding.w};
}

void RectMask2D::OnEnable()
{
    Changed();
}

void RectMask2D::OnDisable()
{
    Changed();
}

void RectMask2D::OnRectTransformDimensionsChange()
{
    Changed();
}

void RectMask2D::Changed()
{
    if (Ref<Canvas> canvas = Canvas::DrawingCanvasOf(Owner()))
        canvas->MarkDirty();
}

void Mask::SetShowMaskGraphic(bool show)
{
    if (show == _showMaskGraphic)
        return;
    _showMaskGraphic = show;
    Changed();
}

bool Mask::IsInside(glm::vec2 screenPoint) const
{
    if (!GetRectTransform().ContainsScreenPoint(screenPoint))
        return false;
    // Only an active image with a sprite shapes the mask, and its nearly transparent pixels count
    // as outside. Otherwise the whole rectangle is inside.
    if (Ref<ImageGraphic> image = GetComponent<ImageGraphic>(); image && image->IsActiveAndEnabled() && image->Sprite())
        return image->AlphaAt(screenPoint) > 0.01f;
    return true;
}

void Mask::OnEnable()
{
    Changed();
}

void Mask::OnDisable()
{
    Changed();
}

void Mask::Changed()
{
    if (Ref<Canvas> canvas = Canvas::DrawingCanvasOf(Owner()))
        canvas->MarkDirty();
}

}  // namespace Engine
