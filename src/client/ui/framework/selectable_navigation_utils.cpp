/*
 * Helpers for showing the selected control: ScrollSnap moves a scroll view's content until the
 * control lies within the viewport, and PulseOffset gives a value that swings back and forth with
 * time. Both keep no state between calls.
 */
#include "client/ui/framework/selectable_navigation_utils.h"

#include "engine/render/render_camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "game/core/generic_utils_scene.h"

#include <algorithm>
#include <cmath>

namespace Korvane::SelectableNavigationUtils {

void ScrollSnap(Engine::Selectable* selectable, Engine::ScrollRect* scrollRect)
{
    if (selectable == nullptr || scrollRect == nullptr || !scrollRect->content)
        return;
    Engine::Transform* viewportTransform = scrollRect->content->GetTransform().Parent();
    if (viewportTransform == nullptr)
        return;
    const Engine::Ref<Engine::RectTransform> viewport = viewportTransform->GetComponent<Engine::RectTransform>();
    const Engine::Ref<Engine::RectTransform> target = selectable->GetComponent<Engine::RectTransform>();
    if (!viewport || !target)
        return;
    // Both rectangles are taken in world space so that their edges can be compared although they
    // belong to different parents.
    const Engine::ViewRect view = GenericUtils::GetWorldRect(*viewport);
    const Engine::ViewRect item = GenericUtils::GetWorldRect(*target);
    if (GenericUtils::ContainsRect(view, item, 1.0f))
        return;
    glm::vec2 shift(0.0f);
    if (scrollRect->horizontal) {
        // The centres decide which edges are aligned. For a view from 0 to 100 and an item from
        // 120 to 150, the item's centre 135 lies past 50, so the right edges are matched and the
        // shift is 100 - 150 = -50.
        if (view.x + view.width * 0.5f > item.x + item.width * 0.5f)
            shift.x = view.x - item.x;
        else
            shift.x = (view.x + view.width) - (item.x + item.width);
    }
    if (scrollRect->vertical) {
        if (view.y + view.height * 0.5f > item.y + item.height * 0.5f)
            shift.y = view.y - item.y;
        else
            shift.y = (view.y + view.height) - (item.y + item.height);
    }
    scrollRect->content->SetAnchoredPosition(scrollRect->content->AnchoredPosition() + shift);
}

void ScrollSnap(Engine::Selectable* selectable)
{
    if (selectable == nullptr)
        return;
    const Engine::Ref<Engine::ScrollRect> scrollRect = selectable->GetComponentInParent<Engine::ScrollRect>();
    ScrollSnap(selectable, scrollRect.Get());
}

float PulseOffset(double time, float duration)
{
    // Written as a negated comparison so that a NaN duration also ends here.
    if (!(duration > 0.0f))
        return 0.0f;
    const double period = 2.0 * static_cast<double>(duration);
    // With a duration of 2 the period is 4: time 2 gives the peak 2, and time 5 wraps to 1 and
    // gives 2 - |1 - 2| = 1. A negative time leaves a negative remainder, which the clamp turns
    // into 0. Doubles keep the remainder precise when the time is large.
    const double wrapped = std::clamp(std::fmod(time, period), 0.0, period);
    return static_cast<float>(static_cast<double>(duration) - std::abs(wrapped - static_cast<double>(duration)));
}

}  // namespace Korvane::SelectableNavigationUtils
