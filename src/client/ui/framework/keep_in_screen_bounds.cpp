/*
 * Compares the world corners of the element and its canvas each frame and shifts the element by
 * what sticks out. Start finds both rectangles and records the first accepted anchored position,
 * or logs an error and disables the component. Update then either records a new position after a
 * push or restores the recorded one.
 */
#include "client/ui/framework/keep_in_screen_bounds.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

DESCRIBE(Korvane::KeepInScreenBounds, Engine::Component);

namespace Korvane {

void KeepInScreenBounds::Start()
{
    _rectTransform = GetComponent<Engine::RectTransform>();
    _canvas = GetComponentInParent<Engine::Canvas>();
    const Engine::Ref<Engine::RectTransform> canvasRect =
        _canvas ? _canvas->GetComponent<Engine::RectTransform>() : Engine::Ref<Engine::RectTransform>();
    if (!_rectTransform || !canvasRect) {
        Engine::Log::Error("KeepInScreenBounds", "RectTransform or Canvas is missing!");
        SetEnabled(false);
        return;
    }
    _lastAnchoredPosition = _rectTransform->AnchoredPosition();
}

void KeepInScreenBounds::Update()
{
    if (!_rectTransform || !_canvas)
        return;
    const Engine::Ref<Engine::RectTransform> canvasRect = _canvas->GetComponent<Engine::RectTransform>();
    if (!canvasRect)
        return;
    // Corner 0 gives the left and bottom edges, corner 1 the top and corner 2 the right. Both sets
    // are read before any shift.
    const auto element = _rectTransform->GetWorldCorners();
    const auto bounds = canvasRect->GetWorldCorners();
    Engine::Transform& transform = GetTransform();
    glm::vec3 position = transform.Position();
    bool moved = false;
    // With the canvas edge at 0 and the element's at -30, x grows by 30 and the edges meet.
    if (element[0].x < bounds[0].x) {
        position.x += bounds[0].x - element[0].x;
        moved = true;
    }
    if (element[2].x > bounds[2].x) {
        position.x -= element[2].x - bounds[2].x;
        moved = true;
    }
    if (element[0].y < bounds[0].y) {
        position.y += bounds[0].y - element[0].y;
        moved = true;
    }
    if (element[1].y > bounds[1].y) {
        position.y -= element[1].y - bounds[1].y;
        moved = true;
    }
    if (moved) {
        transform.SetPosition(position);
        // Read after SetPosition, because the world move changes the anchored position.
        _lastAnchoredPosition = _rectTransform->AnchoredPosition();
        return;
    }
    // The dot product is a squared length, so 1e-10 means a distance of 0.00001. The negated test
    // also restores the position when the offset is not a number.
    const glm::vec2 offset = _rectTransform->AnchoredPosition() - _lastAnchoredPosition;
    if (!(glm::dot(offset, offset) < 1e-10f))
        _rectTransform->SetAnchoredPosition(_lastAnchoredPosition);
}

}  // namespace Korvane
