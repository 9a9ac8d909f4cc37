/*
 * Moves a content rectangle inside a view by drag, wheel, scroll bar, elastic pull and inertia.
 * The content and view bounds are both expressed in the view's local space, and CalculateOffset
 * compares them to find the correction that brings the content back within its limits. Input
 * handlers move the content at once, while LateUpdate advances the spring or glide and measures
 * the drag velocity. It then compares the content's position with the one stored last frame, so
 * several moves in one frame lead to a single onValueChanged. Scroll bars come back in through
 * SetNormalized.
 */
#include "engine/ui/scroll_rect.h"

#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"

#include <algorithm>
#include <cmath>
#include <limits>

DESCRIBE_ENUM(Engine::MovementType, Unrestricted, Elastic, Clamped);
DESCRIBE(Engine::ScrollRect, Engine::UIBehaviour,
         FIELDS(content, viewport, horizontal, vertical, movementType, elasticity, inertia, decelerationRate,
                scrollSensitivity, horizontalScrollbar, verticalScrollbar, onValueChanged),
         METHODS(StopMovement));

namespace Engine {

namespace scroll_rect_cpp {

/// Moves `current` toward `target` as a critically damped spring; `velocity` is kept between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime)
{
    // Keeps omega finite when elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) and stays between 0 and 1 for any non-negative x, so a long frame
    // cannot make the spring diverge.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // True when the step reached or passed the target from either side. Going from 10 toward 0
    // with a result of -1, both comparisons are false, so the result snaps to 0 and the velocity
    // is cleared.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

// Turns an overrun into a shorter visible stretch that approaches viewSize without reaching it,
// with the sign kept. An overrun of 100 in a view of 100 gives (1 - 1/1.55) * 100, about 35.5.
float RubberDelta(float overStretching, float viewSize)
{
    if (viewSize <= 0.0f)
        return 0.0f;
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}

}  // namespace scroll_rect_cpp

Ref<RectTransform> ScrollRect::ViewRect() const
{
    if (viewport)
        return viewport;
    // Without content, or with content that has no parent, the scroll view's own rectangle serves
    // as the view.
    Transform* parent = content ? content->GetTransform().Parent() : nullptr;
    return parent != nullptr ? parent->Owner().GetComponent<RectTransform>() : Ref<RectTransform>(GetRectTransform());
}

ScrollRect::Bounds ScrollRect::ViewBounds() const
{
    Ref<RectTransform> view = ViewRect();
    const RectTransform::Rect rect = view->GetRect();
    return {rect.Min(), rect.Max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const
{
    if (!content)
        return {};
    Ref<RectTransform> view = ViewRect();
    const std::array<glm::vec3, 4> corners = content->GetWorldCorners();
    // Starts inside out, so the first corner sets both limits.
    Bounds bounds{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
    for (const glm::vec3& corner : corners) {
        // Going through world space takes in any scale or rotation between content and view; the
        // result is the axis-aligned box around the four corners.
        const glm::vec3 local = view->GetTransform().InverseTransformPoint(corner);
        bounds.min = glm::min(bounds.min, glm::vec2(local));
        bounds.max = glm::max(bounds.max, glm::vec2(local));
    }
    // Content smaller than the view counts as filling it from its pivot, so it cannot wander inside.
    const Bounds view2 = ViewBounds();
    const glm::vec2 pivot = content->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = view2.Size()[axis] - bounds.Size()[axis];
        if (excess > 0.0f) {
            // A view 100 high with content 40 high leaves an excess of 60. At pivot y 1 all of it
            // goes below, so the content counts as resting at the top.
            bounds.min[axis] -= excess * pivot[axis];
            bounds.max[axis] += excess * (1.0f - pivot[axis]);
        }
    }
    return bounds;
}

// The delta is a move not yet made, so callers can test a position before setting it. With a view
// from 0 to 100 and content from 0 to 300, a delta of 20 leaves a gap at the lower side and
// returns -20. Unrestricted movement and switched-off axes give zero.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const
{
    glm::vec2 offset(0.0f);
    if (movementType == MovementType::Unrestricted || !content)
        return offset;
    const Bounds view = ViewBounds();
    Bounds bounds = ContentBounds();
    bounds.min += delta;
    bounds.max += delta;
    const bool axes[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!axes[axis])
            continue;
        if (bounds.min[axis] > view.min[axis])
            offset[axis] = view.min[axis] - bounds.min[axis];
        else if (bounds.max[axis] < view.max[axis])
            offset[axis] = view.max[axis] - bounds.max[axis];
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 position)
{
    if (!content)
        return;
    const glm::vec2 current = content->AnchoredPosition();
    // A switched-off axis keeps its present coordinate, so callers may compute both axes without
    // checking.
    if (!horizontal)
        position.x = current.x;
    if (!vertical)
        position.y = current.y;
    if (position != current)
        content->SetAnchoredPosition(position);
}

float ScrollRect::HorizontalNormalizedPosition() const
{
    if (!content)
        return 0.0f;
    const Bounds view = ViewBounds();
    const Bounds bounds = ContentBounds();
    const float room = bounds.Size().x - view.Size().x;
    // Nothing to scroll: avoids dividing by zero and answers with one of the two ends.
    if (room <= 0.0f)
        return view.min.x > bounds.min.x ? 1.0f : 0.0f;
    // A view from 0 to 100 over content from -50 to 250 has room 200 and gives 50 / 200 = 0.25.
    // The result is not clamped, so content pulled past an edge reads below 0 or above 1.
    return (view.min.x - bounds.min.x) / room;
}

float ScrollRect::VerticalNormalizedPosition() const
{
    if (!content)
        return 0.0f;
    const Bounds view = ViewBounds();
    const Bounds bounds = ContentBounds();
    const float room = bounds.Size().y - view.Size().y;
    if (room <= 0.0f)
        return view.min.y > bounds.min.y ? 1.0f : 0.0f;
    return (view.min.y - bounds.min.y) / room;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position)
{
    SetNormalized(0, position.x);
    SetNormalized(1, position.y);
}

// The inverse of the normalised getters. It writes the anchored position directly, so it also
// moves an axis that is switched off for dragging, and it does not clamp the value.
void ScrollRect::SetNormalized(int axis, float value)
{
    if (!content || std::isnan(value))
        return;
    const Bounds view = ViewBounds();
    const Bounds bounds = ContentBounds();
    const float room = bounds.Size()[axis] - view.Size()[axis];
    // For a view starting at 0 with room 200, a value of 0.5 wants the content to start at -100;
    // if it starts at -50, the shift is -50.
    const float wantedMin = view.min[axis] - value * room;
    const float shift = wantedMin - bounds.min[axis];
    // Differences of rounding size are dropped, and the velocity is then left as it was.
    if (std::abs(shift) <= 0.0001f)
        return;
    // The view's units to the content parent's (the same when the content sits directly in the view).
    const glm::vec3 scale =
        content->GetTransform().Parent() != nullptr
            ? content->GetTransform().Parent()->LossyScale() / ViewRect()->GetTransform().LossyScale()
            : glm::vec3(1.0f);
    glm::vec2 position = content->AnchoredPosition();
    // If the content's parent is scaled 2 and the view 1, a shift of 50 in the view is 25 in the
    // parent's units.
    position[axis] += shift / (scale[axis] != 0.0f ? scale[axis] : 1.0f);
    content->SetAnchoredPosition(position);
    // Otherwise inertia would carry the content on from the place just set.
    _velocity[axis] = 0.0f;
    UpdateScrollbars();
}

void ScrollRect::OnEnable()
{
    ListenToScrollbars();
    UpdateScrollbars();
}

void ScrollRect::OnDisable()
{
    // Uses the remembered bars, not the public fields, which may have been reassigned since the
    // listeners were added. Clearing them below lets OnEnable register again.
    if (_listenedHorizontal)
        _listenedHorizontal->onValueChanged.RemoveListener(*this, &ScrollRect::OnHorizontalScrollbar);
    if (_listenedVertical)
        _listenedVertical->onValueChanged.RemoveListener(*this, &ScrollRect::OnVerticalScrollbar);
    _listenedHorizontal = nullptr;
    _listenedVertical = nullptr;
    _dragging = false;
    _velocity = glm::vec2(0.0f);
}

bool ScrollRect::ListenToScrollbars()
{
    // Taken before the branches below make the pairs equal. The bar fields are public and can
    // change at any time, so LateUpdate repeats this check.
    const bool changed = _listenedHorizontal != horizontalScrollbar || _listenedVertical != verticalScrollbar;
    if (_listenedHorizontal != horizontalScrollbar) {
        if (_listenedHorizontal)
            _listenedHorizontal->onValueChanged.RemoveListener(*this, &ScrollRect::OnHorizontalScrollbar);
        _listenedHorizontal = horizontalScrollbar;
        if (_listenedHorizontal)
            _listenedHorizontal->onValueChanged.AddListener(*this, &ScrollRect::OnHorizontalScrollbar);
    }
    if (_listenedVertical != verticalScrollbar) {
        if (_listenedVertical)
            _listenedVertical->onValueChanged.RemoveListener(*this, &ScrollRect::OnVerticalScrollbar);
        _listenedVertical = verticalScrollbar;
        if (_listenedVertical)
            _listenedVertical->onValueChanged.AddListener(*this, &ScrollRect::OnVerticalScrollbar);
    }
    return changed;
}

void ScrollRect::UpdateScrollbars()
{
    // The flag stops a bar that calls back during the update from starting a second pass inside
    // this one.
    if (!content || _updatingScrollbars)
        return;
    _updatingScrollbars = true;
    const Bounds view = ViewBounds();
    const Bounds bounds = ContentBounds();
    if (horizontalScrollbar) {
        // The share of the content that is visible: a view of 100 over content of 300 gives about
        // 0.33. Content without width counts as wholly visible.
        const float size = bounds.Size().x > 0.0f ? view.Size().x / bounds.Size().x : 1.0f;
        horizontalScrollbar->SetSize(std::clamp(size, 0.0f, 1.0f));
        horizontalScrollbar->SetValueWithoutNotify(HorizontalNormalizedPosition());
    }
    if (verticalScrollbar) {
        const float size = bounds.Size().y > 0.0f ? view.Size().y / bounds.Size().y : 1.0f;
        verticalScrollbar->SetSize(std::clamp(size, 0.0f, 1.0f));
        verticalScrollbar->SetValueWithoutNotify(VerticalNormalizedPosition());
    }
    _updatingScrollbars = false;
}

glm::vec2 ScrollRect::LocalPointer(glm::vec2 screenPoint) const
{
    // Measured in the view and not in the content, because the content moves during the drag and
    // would shift its own reference.
    return ViewRect()->ScreenPointToLocalPoint(screenPoint);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Left)
        return;
    // Drops what is left of an earlier glide, so the velocity blend in LateUpdate starts from
    // rest.
    _velocity = glm::vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !content)
        return;
    // From the press, so that the content stays under the pointer through the drag threshold.
    _pointerStart = LocalPointer(eventData.pressPosition);
    _contentStart = content->AnchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData)
{
    if (!_dragging || eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !content)
        return;
    const glm::vec2 pointerDelta = LocalPointer(eventData.position) - _pointerStart;
    // Computed from the start of the drag and not from the last step, so limits applied along the
    // way do not add up, and the content meets the pointer again when it returns.
    glm::vec2 position = _contentStart + pointerDelta;
    const glm::vec2 offset = CalculateOffset(position - content->AnchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Bounds view = ViewBounds();
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0.0f)
                position[axis] -= scroll_rect_cpp::RubberDelta(offset[axis], view.Size()[axis]);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Left)
        return;
    // The velocity is kept here, since the glide after release is built from it.
    _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData)
{
    if (!IsActiveAndEnabled() || !content)
        return;
    glm::vec2 delta = eventData.scrollDelta;
    // Wheel away from the user shows what is above: the content moves down.
    delta.y *= -1.0f;
    // A view with one axis takes the stronger of the two wheel directions, so a sideways wheel
    // also scrolls a vertical list: (3, -1) becomes (0, 3).
    if (vertical && !horizontal) {
        if (std::abs(delta.x) > std::abs(delta.y))
            delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x))
            delta.x = delta.y;
        delta.y = 0.0f;
    }
    glm::vec2 position = content->AnchoredPosition() + delta * scrollSensitivity;
    // Elastic content may pass the edge here; LateUpdate pulls it back.
    if (movementType == MovementType::Clamped)
        position += CalculateOffset(position - content->AnchoredPosition());
    SetContentAnchoredPosition(position);
    StopMovement();
}

void ScrollRect::LateUpdate()
{
    if (!content)
        return;
    if (ListenToScrollbars())
        UpdateScrollbars();
    // Unscaled time keeps the view moving when game time is slowed or stopped.
    const float deltaTime = Time::UnscaledDeltaTime();
    const glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    if (!_dragging && deltaTime > 0.0f && (offset != glm::vec2(0.0f) || _velocity != glm::vec2(0.0f))) {
        glm::vec2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // Past an edge the spring takes over from inertia on that axis, starting from the
            // present velocity; elasticity is its smoothing time.
            if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = _velocity[axis];
                position[axis] = scroll_rect_cpp::SmoothDamp(position[axis], position[axis] + offset[axis], speed,
                                                             elasticity, deltaTime);
                if (std::abs(speed) < 1.0f)
                    speed = 0.0f;
                _velocity[axis] = speed;
            } else if (inertia) {
                // Raising the rate to the elapsed time makes the slowdown independent of frame
                // rate: at 0.135, one second leaves 13.5 percent of the speed whether it passes in
                // one step or many.
                _velocity[axis] *= std::pow(decelerationRate, deltaTime);
                // The decay alone would never reach zero, so speeds under one unit per second are
                // cut off.
                if (std::abs(_velocity[axis]) < 1.0f)
                    _velocity[axis] = 0.0f;
                position[axis] += _velocity[axis] * deltaTime;
            } else {
                _velocity[axis] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - content->AnchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (_dragging && inertia && deltaTime > 0.0f) {
        // Needs the position from the previous frame, so it must run before _previousPosition is
        // updated below.
        const glm::vec2 newVelocity = (content->AnchoredPosition() - _previousPosition) / deltaTime;
        // Blending smooths uneven pointer input. A frame of 0.02 s gives the new speed a weight of
        // 0.2, and frames of 0.1 s or longer take it whole.
        _velocity = glm::mix(_velocity, newVelocity, std::min(deltaTime * 10.0f, 1.0f));
    }
    // A content resized by layout (rows added, a fitter's first pass) changes the bars' sizes without moving.
    if (const glm::vec2 contentSize = content->GetRect().Size(); contentSize != _previousContentSize) {
        _previousContentSize = contentSize;
        UpdateScrollbars();
    }
    const glm::vec2 position = content->AnchoredPosition();
    if (!_hasPrevious || position != _previousPosition) {
        UpdateScrollbars();
        // The first pass only records a position, so no event is sent for the initial layout.
        if (_hasPrevious)
            onValueChanged.Invoke(NormalizedPosition());
        // Stores the position read before the event, so content moved by a listener is noticed as
        // a new change in the next frame.
        _previousPosition = position;
        _hasPrevious = true;
    }
}

}  // namespace Engine
