/*
 * Reads a UI rectangle's place in the world and fits one rectangle to another as its child.
 */
#include "engine/render/render_camera.h"
#include "engine/ui/rect_transform.h"
#include "game/core/generic_utils_scene.h"

namespace Korvane::GenericUtils {

Engine::ViewRect GetWorldRect(const Engine::RectTransform& rectTransform)
{
    const auto corners = rectTransform.GetWorldCorners();
    const glm::vec3 scale = rectTransform.OverallScale();
    const glm::vec2 size = rectTransform.Size();
    return {corners[0].x, corners[0].y, size.x * scale.x, size.y * scale.y};
}

void SetAndStretchToParentSize(Engine::RectTransform& rect, Engine::RectTransform& parentRect)
{
    // Reparenting comes first: it keeps the world placement, so the scale and anchors written
    // after it are the ones that last.
    rect.GetTransform().SetParent(&parentRect.GetTransform(), true);
    rect.GetTransform().SetLocalScale({1.0f, 1.0f, 0.0f});
    rect.Set({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f});
}

}  // namespace Korvane::GenericUtils
