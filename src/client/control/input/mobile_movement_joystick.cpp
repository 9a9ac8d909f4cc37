/*
 * Turns one finger's drag, or a lock that needs no finger, into two virtual axes on InputManager.
 * A touch claims the pointer and fixes the start point, DragStep converts the distance from that
 * point into axis values, and the release puts everything back to rest. Update repeats the step on
 * frames without a drag event, and while locked it feeds DragStep the lock sign's position in
 * place of a finger. The kept pointer event marks the stick as held, and a second touch is ignored
 * until it is cleared. Start has to run first, since it records the rest position, opacity and
 * sibling index that a release restores.
 */
#include "client/control/input/mobile_movement_joystick.h"

#include "client/control/input/input_manager.h"
#include "client/control/input/mobile_input_config.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

DESCRIBE_ENUM(Korvane::MobileMovementJoystick::EMode, Default, SwipeArea);
DESCRIBE(Korvane::MobileMovementJoystick, Engine::Component,
         FIELDS(movementRange, fixControllerPosition, useAxisX, useAxisY, axisXName, axisYName, mode,
                setAsLastSiblingOnDrag, hideWhileIdle, interactable, axisXScale, axisYScale, xSensitivity, ySensitivity,
                useButtons, buttonKeyNames, controllerBackground, backgroundAlphaWhileIdling,
                backgroundAlphaWhileMoving, controllerHandler, handlerAlphaWhileIdling, handlerAlphaWhileMoving,
                controllerToggler, toggleAngleRangeMin, toggleAngleRangeMax, toggleDistanceRangeMin, toggleKeyNames,
                toggleSigns, unToggleSigns, onPointerDown, onPointerUp, onToggleOn, onToggleOff));

namespace Korvane {
namespace mobile_movement_joystick {

constexpr float tinyLength = 0.00001f;

// Gives the zero vector for a length of nearly zero instead of dividing by it. DragStep then gets
// an angle of 0, which lies outside the default lock range of 75 to 105.
glm::vec2 Normalized(glm::vec2 value)
{
    const float length = glm::length(value);
    return length > tinyLength ? value / length : glm::vec2(0.0f);
}

glm::vec2 Xy(glm::vec3 value)
{
    return {value.x, value.y};
}

// With the pivot in the middle, setting the position of the rect puts its centre there, so the
// handle sits centred on the touch.
void Centre(Engine::RectTransform& rect)
{
    rect.SetAnchorMin(glm::vec2(0.5f));
    rect.SetAnchorMax(glm::vec2(0.5f));
    rect.SetPivot(glm::vec2(0.5f));
}

}  // namespace mobile_movement_joystick

Engine::Ref<Engine::CanvasGroup> MobileMovementJoystick::GroupOf(Engine::SceneObject& object, float alphaWhenAdded)
{
    Engine::Ref<Engine::CanvasGroup> group = object.GetComponent<Engine::CanvasGroup>();
    // The alpha is applied only to a group added here; a group already on the object keeps its own
    // opacity, which Start then records as the default.
    if (!group) {
        group = Engine::Ref<Engine::CanvasGroup>(object.AddComponent<Engine::CanvasGroup>());
        group->SetAlpha(alphaWhenAdded);
    }
    return group;
}

void MobileMovementJoystick::SetGroupAlpha(const Engine::Ref<Engine::CanvasGroup>& group, float alpha)
{
    if (group)
        group->SetAlpha(alpha);
}

void MobileMovementJoystick::Start()
{
    using namespace mobile_movement_joystick;
    _canvasGroup = GroupOf(Owner(), 1.0f);
    if (controllerHandler) {
        Centre(*controllerHandler);
        _handlerCanvasGroup = GroupOf(controllerHandler->Owner(), 1.0f);
        SetGroupAlpha(_handlerCanvasGroup, handlerAlphaWhileIdling);
    } else {
        Engine::Log::Error("MobileMovementJoystick", "{} has no `controllerHandler`", DebugName());
    }
    // The background is moved on every touch, so if it were this component's own object the whole
    // control would move with it. It is dropped and the stick works without one.
    if (controllerBackground && &controllerBackground->Owner() == &Owner()) {
        Engine::Log::Warning("MobileMovementJoystick",
                             "{} `controllerBackground` must not the same game object with this component",
                             DebugName());
        controllerBackground = {};
    }
    if (controllerBackground) {
        Centre(*controllerBackground);
        // Measured after both rects are centred, because this offset later places the background
        // relative to the handle.
        if (controllerHandler)
            _backgroundOffset =
                controllerBackground->GetTransform().Position() - controllerHandler->GetTransform().Position();
        _backgroundCanvasGroup = GroupOf(controllerBackground->Owner(), 1.0f);
        SetGroupAlpha(_backgroundCanvasGroup, backgroundAlphaWhileIdling);
    }
    if (controllerToggler)
        controllerToggler->Owner().SetActive(false);
    if (const Engine::Ref<MobileInputConfig> config = GetComponent<MobileInputConfig>())
        config->onLoadAlpha.AddListener(*this, &MobileMovementJoystick::OnLoadAlpha);
    // Must be read before SetIdleState: with hideWhileIdle that call writes 0, and a default of 0
    // would keep the stick invisible while dragged too.
    _defaultCanvasGroupAlpha = _canvasGroup->Alpha();
    if (controllerHandler)
        _defaultControllerLocalPosition = controllerHandler->GetTransform().LocalPosition();
    _defaultSiblingIndex = Owner().SiblingIndex();
    SetIdleState();
}

void MobileMovementJoystick::OnLoadAlpha(float alpha)
{
    _defaultCanvasGroupAlpha = alpha;
}

void MobileMovementJoystick::SetIdleState()
{
    SetGroupAlpha(_canvasGroup, hideWhileIdle ? 0.0f : _defaultCanvasGroupAlpha);
}

void MobileMovementJoystick::SetDraggingState()
{
    SetGroupAlpha(_canvasGroup, _defaultCanvasGroupAlpha);
}

void MobileMovementJoystick::OnPointerDown(Engine::PointerEventData& eventData)
{
    using namespace mobile_movement_joystick;
    // One pointer owns the stick from its press to its release; further fingers are ignored
    // meanwhile.
    if (!interactable || _previousPointer || !controllerHandler)
        return;
    // The event is kept beyond this call because Update reads its position and PointerUp compares
    // its id.
    _previousPointer = eventData.KeepAlive();
    _previousTouchPosition.reset();
    // Claims the pointer for this object, so that other areas, such as MobilePinchArea, can see it
    // is taken and leave it alone.
    InputManager::TouchedPointerIds()[eventData.pointerId] = Engine::Ref<Engine::Object>(Owner());
    if (useButtons)
        for (const std::string& name : buttonKeyNames)
            InputManager::SetButtonDown(name);
    onPointerDown.Invoke();
    if (controllerToggler) {
        // A new touch ends the lock. This only drops the flag and switches the signs; the lock's
        // buttons are released by the next Update, which sees the change through _prevToggled.
        UpdateToggle(false);
        controllerToggler->Owner().SetActive(false);
    }
    if (setAsLastSiblingOnDrag)
        if (Engine::Transform* parent = GetTransform().Parent())
            Owner().SetSiblingIndex(static_cast<int>(parent->ChildCount()) - 1);
    Engine::Transform& handle = controllerHandler->GetTransform();
    if (fixControllerPosition)
        handle.SetLocalPosition(_defaultControllerLocalPosition);
    else
        handle.SetPosition(glm::vec3(eventData.position, 0.0f));
    if (controllerBackground)
        controllerBackground->GetTransform().SetPosition(handle.Position() + _backgroundOffset);
    SetGroupAlpha(_backgroundCanvasGroup, backgroundAlphaWhileMoving);
    SetGroupAlpha(_handlerCanvasGroup, handlerAlphaWhileMoving);
    // Taken after the handle is placed. A floating stick therefore starts at zero under the
    // finger, while a fixed one touched 30 pixels right of its handle already gives 30 / 150 = 0.2
    // on the first step.
    _startDragPosition = Xy(handle.Position());
    _startDragLocalPosition = Xy(handle.LocalPosition());
    SetDraggingState();
    _isDragging = true;
}

void MobileMovementJoystick::OnDrag(Engine::PointerEventData& eventData)
{
    if (!_previousPointer || _previousPointer->pointerId != eventData.pointerId)
        return;
    DragStep(eventData.position);
}

void MobileMovementJoystick::DragStep(glm::vec2 position)
{
    using namespace mobile_movement_joystick;
    if (!controllerHandler)
        return;
    // The first step after a press has no earlier position, so it compares the touch with itself
    // and a swipe starts at zero instead of jumping.
    if (!_previousTouchPosition)
        _previousTouchPosition = position;
    _currentPosition = position;
    const glm::vec2 previous = *_previousTouchPosition;
    _previousTouchPosition = position;

    const float range = static_cast<float>(movementRange);
    glm::vec2 offset = position - _startDragPosition;
    // Shortens the offset to the range but keeps its direction: with a range of 150, (300, 0)
    // becomes (150, 0) and the axis value is (1, 0).
    if (const float length = glm::length(offset); length > range && length > 0.0f)
        offset *= range / length;
    controllerHandler->GetTransform().SetLocalPosition(glm::vec3(_startDragLocalPosition + offset, 0.0f));

    // Default mode gives the position within the range, so a resting finger keeps its value.
    // SwipeArea gives the movement since the last step, so a resting finger gives zero; at a frame
    // time of 0.02 s, 5 pixels with sensitivity 1 become 5 * 0.02 * 100 = 10.
    glm::vec2 value(0.0f);
    if (mode == EMode::Default)
        value = range != 0.0f ? offset / range : glm::vec2(0.0f);
    else
        value = (position - previous) * glm::vec2(xSensitivity, ySensitivity) * Engine::Time::DeltaTime() * 100.0f;
    UpdateVirtualAxes(value);

    if (controllerToggler) {
        const glm::vec2 direction = Normalized(value);
        const float angle = std::atan2(direction.y, direction.x) * 180.0f / std::numbers::pi_v<float>;
        // The angle is in degrees with 90 straight up, and the distance is that of the finger, not
        // of the clamped handle. A finger 100 pixels straight up passes the defaults (75 < 90 <
        // 105 and 100 > 90) and shows the lock sign.
        const bool show = angle > toggleAngleRangeMin && angle < toggleAngleRangeMax &&
                          glm::length(position - _startDragPosition) > toggleDistanceRangeMin;
        controllerToggler->Owner().SetActive(show);
    }
    InputManager::UpdateMobileInputDragging();
    // Tells Update that this frame is already handled, so it does not run a second step.
    _lastDragFrame = Engine::Time::FrameCount();
}

void MobileMovementJoystick::UpdateVirtualAxes(glm::vec2 value)
{
    if (!((_isDragging && interactable) || _isToggled))
        return;
    WriteAxes(value);
}

void MobileMovementJoystick::WriteAxes(glm::vec2 value)
{
    // The axis scales apply in Default mode only; SwipeArea values already carry their
    // sensitivities.
    const bool scaled = mode == EMode::Default;
    if (useAxisX)
        InputManager::SetAxis(axisXName, value.x * (scaled ? axisXScale : 1.0f));
    if (useAxisY)
        InputManager::SetAxis(axisYName, value.y * (scaled ? axisYScale : 1.0f));
}

void MobileMovementJoystick::OnPointerUp(Engine::PointerEventData& eventData)
{
    PointerUp(&eventData);
}

// A null event means the call comes from OnDisable: there is no pointer to match, onPointerUp is
// not raised, and the buttons are left to the caller.
void MobileMovementJoystick::PointerUp(Engine::PointerEventData* eventData)
{
    if (!_previousPointer)
        return;
    if (eventData != nullptr && _previousPointer->pointerId != eventData->pointerId)
        return;
    InputManager::TouchedPointerIds().erase(_previousPointer->pointerId);
    _previousPointer.reset();
    if (eventData != nullptr) {
        if (useButtons)
            for (const std::string& name : buttonKeyNames)
                InputManager::SetButtonUp(name);
        onPointerUp.Invoke();
    }
    if (setAsLastSiblingOnDrag) {
        const Engine::Transform* parent = GetTransform().Parent();
        // Under an inactive parent the sibling index is not changed now but noted, and OnEnable
        // restores it.
        if (parent == nullptr || parent->Owner().ActiveInHierarchy())
            Owner().SetSiblingIndex(_defaultSiblingIndex);
        else
            _isResettingSiblingIndex = true;
    }
    if (controllerHandler) {
        Engine::Transform& handle = controllerHandler->GetTransform();
        handle.SetLocalPosition(_defaultControllerLocalPosition);
        if (controllerBackground)
            controllerBackground->GetTransform().SetPosition(handle.Position() + _backgroundOffset);
    }
    SetGroupAlpha(_backgroundCanvasGroup, backgroundAlphaWhileIdling);
    SetGroupAlpha(_handlerCanvasGroup, handlerAlphaWhileIdling);
    // The release of a held stick always stops the character, also when it was made not interactable meanwhile.
    WriteAxes(glm::vec2(0.0f));
    SetIdleState();
    _isDragging = false;
    // The lock sign's visibility at the moment of release decides the lock: DragStep left it
    // active only if the finger was in the lock zone. The pointer is already cleared here, so from
    // now on Update alone drives the stick.
    if (controllerToggler)
        UpdateToggle(controllerToggler->Owner().ActiveSelf());
}

// Does not compare with the current state, so an ordinary release raises onToggleOff even though
// nothing was locked. Listeners have to accept repeated calls.
void MobileMovementJoystick::UpdateToggle(bool isOn)
{
    _isToggled = isOn;
    if (isOn)
        onToggleOn.Invoke();
    else
        onToggleOff.Invoke();
    for (const Engine::Ref<Engine::SceneObject>& sign : toggleSigns)
        if (sign)
            sign->SetActive(isOn);
    for (const Engine::Ref<Engine::SceneObject>& sign : unToggleSigns)
        if (sign)
            sign->SetActive(!isOn);
}

void MobileMovementJoystick::Update()
{
    using namespace mobile_movement_joystick;
    // While locked, each frame starts again from the rest position and treats the lock sign as the
    // finger. With a range of 150 a sign 200 pixels straight up gives (0, 1), and one 75 pixels up
    // gives (0, 0.5).
    if (_isToggled && controllerHandler && controllerToggler) {
        Engine::Transform& handle = controllerHandler->GetTransform();
        handle.SetLocalPosition(_defaultControllerLocalPosition);
        _startDragLocalPosition = Xy(handle.LocalPosition());
        _startDragPosition = Xy(handle.Position());
        _previousTouchPosition = _startDragPosition;
        const glm::vec2 toggler = Xy(controllerToggler->GetTransform().Position());
        const glm::vec2 direction = Normalized(toggler - _startDragPosition);
        handle.SetPosition(glm::vec3(_startDragPosition + direction * static_cast<float>(movementRange), 0.0f));
        DragStep(toggler);
        for (const std::string& name : toggleKeyNames)
            InputManager::SetButtonDown(name);
    }
    // Runs once, on the first update after the lock ends, so the lock's buttons are not released
    // again on every idle frame.
    if (!_isToggled && _prevToggled)
        for (const std::string& name : toggleKeyNames)
            InputManager::SetButtonUp(name);
    _prevToggled = _isToggled;
    // A finger that rests sends no drag event, so the step is repeated with the kept position to
    // go on writing the axes.
    if (!_isToggled && _previousPointer && interactable && _lastDragFrame != Engine::Time::FrameCount())
        DragStep(_previousPointer->position);
}

void MobileMovementJoystick::OnEnable()
{
    if (_isResettingSiblingIndex) {
        _isResettingSiblingIndex = false;
        Owner().SetSiblingIndex(_defaultSiblingIndex);
    }
}

void MobileMovementJoystick::OnDisable()
{
    // A disabled stick releases everything it holds: its axes, its held buttons, and the lock with its buttons.
    const bool held = _previousPointer != nullptr;
    PointerUp(nullptr);
    // PointerUp has cleared the pointer by now, which is why held was read before it.
    if (held && useButtons)
        for (const std::string& name : buttonKeyNames)
            InputManager::SetButtonUp(name);
    // PointerUp may just have set the lock if the sign was showing, so this has to follow it.
    // _prevToggled covers a lock that has ended but whose buttons no Update has released yet.
    if (_isToggled || _prevToggled) {
        if (_isToggled)
            UpdateToggle(false);
        if (controllerToggler)
            controllerToggler->Owner().SetActive(false);
        WriteAxes(glm::vec2(0.0f));
        for (const std::string& name : toggleKeyNames)
            InputManager::SetButtonUp(name);
        _prevToggled = false;
    }
}

}  // namespace Korvane
