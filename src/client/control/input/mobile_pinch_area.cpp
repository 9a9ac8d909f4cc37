/*
 * Turns a change in the distance between two points into one virtual axis, for instance for
 * zooming. On phones the points are two fingers, tracked through the pointer events; elsewhere
 * they are the mouse and its mirror image, polled in Update while mouse button 1 is held. Both
 * ways write through WriteAxis, and a swipe area on the same object is made not interactable
 * during a pinch so that one gesture does not drive both. The end of a pinch writes zero, since
 * the axis would otherwise be left at the last movement.
 */
#include "client/control/input/mobile_pinch_area.h"

#include "client/control/input/input_manager.h"
#include "client/control/input/mobile_swipe_area.h"
#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/device/platform.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

#include <glm/geometric.hpp>

DESCRIBE(Korvane::MobilePinchArea, Engine::Component, FIELDS(axisName, sensitivity, interactable));

namespace Korvane {
namespace mobile_pinch_area {

bool IsMobile()
{
    return Engine::Platform::IsPhone();
}

}  // namespace mobile_pinch_area

void MobilePinchArea::Awake()
{
    _graphic = GetComponent<Engine::Graphic>();
    // The graphic has to be a raycast target for pointer events and the mouse raycast to find this
    // object.
    if (_graphic)
        _graphic->SetRaycastTarget(true);
    _swipeArea = GetComponent<MobileSwipeArea>();
}

void MobilePinchArea::OnPointerDown(Engine::PointerEventData& eventData)
{
    if (!mobile_pinch_area::IsMobile())
        return;
    const Engine::Ref<Engine::Object> claimer = InputManager::PointerClaimer(eventData.pointerId);
    // A pointer claimed by another object, such as a held movement stick, does not count as a
    // pinch finger. A claim by this same object is accepted.
    if (claimer && claimer.Get() != &Owner())
        return;
    if (!_previousPointer1)
        _previousPointer1 = eventData.KeepAlive();
    else if (!_previousPointer2 && _previousPointer1->pointerId != eventData.pointerId)
        _previousPointer2 = eventData.KeepAlive();
    else
        return;
    if (_previousPointer1 && _previousPointer2) {
        // Forgets where the first finger moved while it was alone, so the pinch starts from a
        // difference of zero.
        _previousTouchPosition1.reset();
        _previousTouchPosition2.reset();
        if (_swipeArea)
            _swipeArea->SetInteractable(false);
        _isPinching = true;
    }
}

void MobilePinchArea::OnDrag(Engine::PointerEventData& eventData)
{
    if (!mobile_pinch_area::IsMobile())
        return;
    DragStep(eventData.pointerId, eventData.position);
}

// Moves one finger per call and takes the other as still. The position is stored even while only
// one finger is down, but the axis is written only with both.
void MobilePinchArea::DragStep(std::int64_t pointerId, glm::vec2 position)
{
    glm::vec2 delta1(0.0f);
    glm::vec2 delta2(0.0f);
    if (_previousPointer1 && _previousPointer1->pointerId == pointerId) {
        if (!_previousTouchPosition1)
            _previousTouchPosition1 = position;
        delta1 = position - *_previousTouchPosition1;
        _previousTouchPosition1 = position;
    } else if (_previousPointer2 && _previousPointer2->pointerId == pointerId) {
        if (!_previousTouchPosition2)
            _previousTouchPosition2 = position;
        delta2 = position - *_previousTouchPosition2;
        _previousTouchPosition2 = position;
    } else {
        return;
    }
    if (!_previousPointer1 || !_previousPointer2)
        return;
    // A finger that has not moved since the pinch began has no stored position yet, so that of its
    // kept event is used.
    const glm::vec2 current1 = _previousTouchPosition1.value_or(_previousPointer1->position);
    const glm::vec2 current2 = _previousTouchPosition2.value_or(_previousPointer2->position);
    // Rebuilds the distance before this move by taking the movement back. With one finger at (0,
    // 0) and the other going from (200, 0) to (260, 0), before is 200 and now is 260, so spreading
    // gives -60 and closing gives positive values.
    const float before = glm::length((current1 - delta1) - (current2 - delta2));
    const float now = glm::length(current1 - current2);
    WriteAxis((before - now) * sensitivity * Engine::Time::DeltaTime() * 100.0f);
    InputManager::UpdateMobileInputDragging();
    _lastDragFrame = Engine::Time::FrameCount();
}

void MobilePinchArea::UpdateVirtualAxisByDeltaMagnitudeDiff(float diff)
{
    WriteAxis(diff * sensitivity * Engine::Time::DeltaTime() * 100.0f);
}

void MobilePinchArea::WriteAxis(float value)
{
    // When not interactable it still writes, but zero, so a value from before does not stay on the
    // axis.
    InputManager::SetAxis(axisName, interactable ? value : 0.0f);
}

void MobilePinchArea::Update()
{
    if (!mobile_pinch_area::IsMobile()) {
        UpdateWithMouse();
        return;
    }
    // Resting fingers send no drag events; repeating their positions gives a difference of zero
    // and clears the last movement from the axis.
    if (IsPinching() && _lastDragFrame != Engine::Time::FrameCount()) {
        if (_previousPointer1)
            DragStep(_previousPointer1->pointerId, _previousPointer1->position);
        if (_previousPointer2)
            DragStep(_previousPointer2->pointerId, _previousPointer2->position);
    }
}

void MobilePinchArea::UpdateWithMouse()
{
    if (_swipeArea)
        _swipeArea->SetInteractable(!IsPinching());
    const glm::vec2 mouse(Engine::Input::MousePosition());
    Engine::EventSystem::RaycastAll(mouse, _raycastResults);
    // Counts only when this object is the frontmost hit, so something lying over the area blocks
    // the pinch.
    const bool overThis = !_raycastResults.empty() && _raycastResults.front().object.Get() == &Owner();
    if (overThis && Engine::Input::GetMouseButton(1)) {
        // The mirror is taken through the origin, so the distance is twice the mouse's distance
        // from (0, 0): at (300, 400) it is 1000.
        const glm::vec2 mirror = -mouse;
        // The first frame only records the two points and writes zero, as there is no earlier
        // distance to compare with.
        if (!_isPinching) {
            _isPinching = true;
            _previousTouchPosition1 = mouse;
            _previousTouchPosition2 = mirror;
            WriteAxis(0.0f);
            return;
        }
        const float before =
            glm::length(_previousTouchPosition1.value_or(mouse) - _previousTouchPosition2.value_or(mirror));
        const float now = glm::length(mouse - mirror);
        _previousTouchPosition1 = mouse;
        _previousTouchPosition2 = mirror;
        WriteAxis((before - now) * sensitivity * Engine::Time::DeltaTime() * 100.0f);
        return;
    }
    // Reached when the button is released or the mouse leaves the area; the flag makes the closing
    // zero a single write.
    if (_isPinching) {
        _isPinching = false;
        WriteAxis(0.0f);
    }
}

void MobilePinchArea::OnPointerUp(Engine::PointerEventData& eventData)
{
    if (!mobile_pinch_area::IsMobile())
        return;
    if (_previousPointer1 && _previousPointer1->pointerId == eventData.pointerId)
        _previousPointer1.reset();
    else if (_previousPointer2 && _previousPointer2->pointerId == eventData.pointerId)
        _previousPointer2.reset();
    else
        return;
    // The finger still down keeps its slot, so a new finger fills the empty one and starts the
    // next pinch.
    EndPinch();
}

// Also runs when a lone finger lifts without having pinched; it then just writes zero and makes
// the swipe area interactable.
void MobilePinchArea::EndPinch()
{
    if (_previousPointer1 && _previousPointer2)
        return;
    WriteAxis(0.0f);
    _isPinching = false;
    if (_swipeArea)
        _swipeArea->SetInteractable(true);
}

void MobilePinchArea::OnDisable()
{
    // Read before the pointers are cleared, and they are cleared before EndPinch, which returns
    // early while both are set. If nothing was held, the axis and the swipe area are left
    // untouched.
    const bool held = _previousPointer1 || _previousPointer2 || _isPinching;
    _previousPointer1.reset();
    _previousPointer2.reset();
    if (held)
        EndPinch();
}

}  // namespace Korvane
