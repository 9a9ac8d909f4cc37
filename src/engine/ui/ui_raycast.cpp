/*
 * Collects the graphics under a screen point by walking the canvases, and each canvas's drawn
 * list, from back to front of the list, so the frontmost graphic lands first in the hits. An entry
 * must pass its flags, clip rectangle, own rectangle and mask chain before its own test. The
 * entries come from the canvas's batcher, so the answer reflects what that holds at the time of
 * the call.
 */
#include "engine/ui/ui_raycast.h"

#include "engine/device/platform.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_batcher.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

namespace ui_raycast {

bool InsideMasks(const CanvasBatcher& batcher, int mask, glm::vec2 point)
{
    // Follows parent indices through the nested masks. A negative index ends the chain, so an
    // entry without a mask passes; a mask that is gone or disabled does not restrict the point.
    for (int at = mask; at >= 0 && at < static_cast<int>(batcher.masks.size()); at = batcher.masks[at].parent) {
        const Ref<Mask>& entry = batcher.masks[at].mask;
        if (entry && entry->IsActiveAndEnabled() && !entry->IsInside(point))
            return false;
    }
    return true;
}

}  // namespace ui_raycast

void UIRaycast::RaycastAll(glm::vec2 screenPoint, std::vector<UIRaycastHit>& hits)
{
    hits.clear();
    const std::vector<Ref<Canvas>> order = Canvas::DrawOrder();
    const bool server = Platform::IsServer();
    for (auto canvas = order.rbegin(); canvas != order.rend(); ++canvas) {
        // On a server a stale canvas is rebuilt here, before its drawn list is read.
        if (server)
            (*canvas)->BuildIfStale();
        const CanvasBatcher& batcher = *(*canvas)->_batcher;
        for (auto entry = batcher.drawn.rbegin(); entry != batcher.drawn.rend(); ++entry) {
            const Ref<Graphic>& graphic = entry->graphic;
            if (!graphic || !graphic->IsActiveAndEnabled() || !graphic->RaycastTarget() || !entry->blocksRaycasts)
                continue;
            // clipRect is min x, min y, max x, max y with the upper edges outside: for a clip from
            // 0 to 100, x = 0 passes and x = 100 does not.
            if (entry->clipped && !(screenPoint.x >= entry->clipRect.x && screenPoint.y >= entry->clipRect.y &&
                                    screenPoint.x < entry->clipRect.z && screenPoint.y < entry->clipRect.w))
                continue;
            if (!graphic->GetRectTransform().ContainsScreenPoint(screenPoint))
                continue;
            if (!ui_raycast::InsideMasks(batcher, entry->mask, screenPoint))
                continue;
            if (!graphic->IsRaycastLocationValid(screenPoint))
                continue;
            UIRaycastHit hit;
            hit.graphic = graphic;
            hit.object = Ref<SceneObject>(graphic->Owner());
            hit.canvas = *canvas;
            hit.screenPosition = screenPoint;
            hit.depth = graphic->Depth();
            hit.sortingOrder = (*canvas)->RenderOrder();
            hits.push_back(std::move(hit));
        }
    }
}

std::vector<UIRaycastHit> UIRaycast::RaycastAll(glm::vec2 screenPoint)
{
    std::vector<UIRaycastHit> hits;
    RaycastAll(screenPoint, hits);
    return hits;
}

bool UIRaycast::IsPointerOverUI(glm::vec2 screenPoint)
{
    return !RaycastAll(screenPoint).empty();
}

}  // namespace Engine
