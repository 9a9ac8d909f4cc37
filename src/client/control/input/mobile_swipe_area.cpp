/*
 * Follows a single pointer from press to release and turns its movement into axis values for the
 * input manager. OnPointerDown picks the pointer, OnDrag and Update both feed its position to
 * DragStep, and PointerUp drops it and zeroes the axes. The frame number stored by DragStep keeps
 * Update from stepping again in a frame that already had a drag.
 */
#include "client/control/input/mobile_swipe_area.h"

#include "client/control/input/input_manager.h"
#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphic.h"

DESCRIBE(Korvane::MobileSwipeArea, Engine::Component,
         FIELDS(useAxisX, useAxisY, axisXName, axisYName, xSensitivity, ySensitivity, interactable));

namespace Korvane {

void MobileSwipeArea::Awake()
{
    _graphic = GetComponent<Engine::Graphic>();
    if (_graphic)
        _graphic->SetRaycastTarget(true);
}

void MobileSwipeArea::OnPointerDown(Engine::PointerEventData& eventData)
{
    const Engine::Ref<Engine::Object> claimer = InputManager::PointerClaimer(eventData.pointerId);
    // One pointer at a time: a second finger is ignored until the first is released.
    if ((claimer && claimer.Get() != &Owner()) || _previousPointer)
        return;
    _previousPointer = eventData.KeepAlive();
    // Without a previous position the first DragStep measures a delta of zero, so the axes do not
    // jump from where the last swipe ended.
    _previousTouchPosition.reset();
    _isSwiping = true;
}

void MobileSwipeArea::OnDrag(Engine::PointerEventData& eventData)
{
    if (!_previousPointer || _previousPointer->pointerId != eventData.pointerId)
        return;
    DragStep(eventData.position);
}

void MobileSwipeArea::DragStep(glm::vec2 position)
{
    if (!_previousTouchPosition)
        _previousTouchPosition = position;
    const glm::vec2 delta = position - *_previousTouchPosition;
    _previousTouchPosition = position;
    // A move of 10 with sensitivity 1 and a delta time of 0.02 writes 10 × 0.02 × 100 = 20.
    WriteAxes(delta * glm::vec2(xSensitivity, ySensitivity) * Engine::Time::DeltaTime() * 100.0f);
    InputManager::UpdateMobileInputDragging();
    _lastDragFrame = Engine::Time::FrameCount();
}

void MobileSwipeArea::WriteAxes(glm::vec2 value)
{
    if (!interactable)
        value = glm::vec2(0.0f);
    if (useAxisX)
        InputManager::SetAxis(axisXName, value.x);
    if (useAxisY)
        InputManager::SetAxis(axisYName, value.y);
}

void MobileSwipeArea::Update()
{
    // A second step in the same frame would measure no movement and overwrite the drag's value
    // with zero.
    if (IsSwiping() && _previousPointer && _lastDragFrame != Engine::Time::FrameCount())
        DragStep(_previousPointer->position);
}

void MobileSwipeArea::OnPointerUp(Engine::PointerEventData& eventData)
{
    PointerUp(&eventData);
}

void MobileSwipeArea::PointerUp(Engine::PointerEventData* eventData)
{
    // Null ends the swipe whichever pointer it follows.
    if (eventData != nullptr && (!_previousPointer || _previousPointer->pointerId != eventData->pointerId))
        return;
    _isSwiping = false;
    _previousPointer.reset();
    WriteAxes(glm::vec2(0.0f));
}

void MobileSwipeArea::OnDisable()
{
    // Only a swipe in progress has axes to zero; an idle area leaves axes that other controls share alone.
    if (_isSwiping)
        PointerUp(nullptr);
}

}  // namespace Korvane
