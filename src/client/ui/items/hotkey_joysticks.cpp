/*
 * Turns touch input on a hotkey slot into aiming and use of that slot. Handlers register with the
 * bar in Awake, and their UpdateEvent then works only while their slot is the one the bar has in
 * use. That slot in use is shared by all handlers, so claiming it for one slot makes the others
 * stand down. The joystick handler claims it when a drag begins and finishes on release, and the
 * button handler claims it on a click and finishes when "Fire1" goes up.
 */
#include "client/ui/items/hotkey_joysticks.h"

#include "client/control/input/input_manager.h"
#include "client/control/input/mobile_movement_joystick.h"
#include "client/ui/items/ui_character_hotkey.h"
#include "client/ui/items/ui_character_hotkeys.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"

DESCRIBE(Korvane::UICharacterHotkeyJoystickEventHandler, Engine::Component);
DESCRIBE(Korvane::UIStaticHotkeyJoystickEventHandler, Engine::Component, METHODS(OnClickUse));
DESCRIBE(Korvane::UITagHotkeyJoystickForAimming, Engine::Component);

namespace Korvane {

namespace hotkey_joysticks_cpp {

/// Takes the slot on the handler's object and registers the handler with the bar.
Engine::Ref<UICharacterHotkey> Register(Engine::Component& handler, IHotkeyJoystickEventHandler& self,
                                        const char* warning)
{
    Engine::SceneObject& object = handler.Owner();
    // Only warns; registration goes on regardless.
    if (object.GetComponent<UICharacterHotkeys>())
        Engine::Log::Warning("UICharacterHotkeys", "{}", warning);
    UICharacterHotkeys::RegisterHotkeyJoystick(Engine::Ref<IHotkeyJoystickEventHandler>(self));
    // None when the object carries no slot, which is why the handlers test _uiCharacterHotkey
    // before using it.
    return object.GetComponent<UICharacterHotkey>();
}

}  // namespace hotkey_joysticks_cpp

void UICharacterHotkeyJoystickEventHandler::Awake()
{
    _uiCharacterHotkey = hotkey_joysticks_cpp::Register(
        *this, *this,
        "[UICharacterHotkeyJoystickEventHandler] this should not be in the same game object with "
        "`UICharacterHotkeys` component");
}

void UICharacterHotkeyJoystickEventHandler::Start()
{
    // Without a slot, a bar or a template no joystick is made, and UpdateEvent then returns at
    // once because _joystick is empty.
    if (!_uiCharacterHotkey || !_uiCharacterHotkey->Bar() || !_uiCharacterHotkey->Bar()->hotkeyAimJoyStickPrefab)
        return;
    const Engine::Ref<UICharacterHotkeys> bar = _uiCharacterHotkey->Bar();
    Engine::Transform* parent = Owner().GetTransform().Parent();
    // Made under the slot's own parent, so that copying the slot's local position lays the
    // joystick exactly over it.
    Engine::SceneObject& made = parent != nullptr ? Engine::Instantiate(bar->hotkeyAimJoyStickPrefab->Owner(), *parent)
                                                  : Engine::Instantiate(bar->hotkeyAimJoyStickPrefab->Owner());
    made.SetActive(true);
    made.GetTransform().SetLocalPosition(Owner().GetTransform().LocalPosition());
    _joystick = made.GetComponent<MobileMovementJoystick>();
    if (!_joystick)
        return;
    // The slot's id keeps the axes of different slots apart: an id of "1" gives "HotkeyAxisX_1"
    // and "HotkeyAxisY_1". UpdateEvent reads the axes back under these same names.
    _hotkeyAxisNameX = "HotkeyAxisX_" + _uiCharacterHotkey->hotkeyId();
    _hotkeyAxisNameY = "HotkeyAxisY_" + _uiCharacterHotkey->hotkeyId();
    _joystick->axisXName = _hotkeyAxisNameX;
    _joystick->axisYName = _hotkeyAxisNameY;
    _joystick->setAsLastSiblingOnDrag = true;
    _joystick->hideWhileIdle = true;
    _joystick->interactable = true;
    _hotkeyCancelArea = bar->hotkeyCancelArea;
}

void UICharacterHotkeyJoystickEventHandler::OnEnable()
{
    // The joystick is an object beside the slot, not under it, so it has to be switched on and off
    // by hand. It is still empty when this runs before Start.
    if (_joystick)
        _joystick->Owner().SetActive(true);
}

void UICharacterHotkeyJoystickEventHandler::OnDisable()
{
    if (_joystick)
        _joystick->Owner().SetActive(false);
}

void UICharacterHotkeyJoystickEventHandler::OnDestroy()
{
    UICharacterHotkeys::UnregisterHotkeyJoystick(Engine::Ref<IHotkeyJoystickEventHandler>(*this));
    _uiCharacterHotkey = nullptr;
    _joystick = nullptr;
    _hotkeyCancelArea = nullptr;
}

bool UICharacterHotkeyJoystickEventHandler::Interactable() const
{
    return _uiCharacterHotkey && _uiCharacterHotkey->IsAssigned();
}

// Runs a drag as a small state machine. _isDragging holds the state of the previous call, so
// comparing it with the joystick's own state shows the moment a drag begins and the moment it
// ends.
void UICharacterHotkeyJoystickEventHandler::UpdateEvent()
{
    if (!_uiCharacterHotkey || !_joystick)
        return;
    // Copied on each call, so the joystick follows a slot that moves and stops being interactable
    // once the slot is emptied.
    _joystick->Owner().GetTransform().SetLocalPosition(_uiCharacterHotkey->Owner().GetTransform().LocalPosition());
    _joystick->interactable = _uiCharacterHotkey->IsAssigned();
    // True only on the call where the drag begins, so the slot is claimed once and not on each
    // call of the drag.
    if (!_isDragging && _joystick->IsDragging()) {
        UICharacterHotkeys::SetUsingHotkey(_uiCharacterHotkey);
        _isDragging = true;
    }
    // Another slot, or none, is in use: forgetting the drag here keeps its release from finishing
    // an aim that belongs to someone else.
    if (UICharacterHotkeys::UsingHotkey() != _uiCharacterHotkey) {
        _isDragging = false;
        return;
    }
    _hotkeyAxes = {InputManager::GetAxis(_hotkeyAxisNameX, false), InputManager::GetAxis(_hotkeyAxisNameY, false)};
    // Worked out afresh before the release is handled, so only the point at release decides:
    // dragging across the cancel area and out again does not cancel. Without an area it stays
    // false.
    _hotkeyCancel = false;
    if (_hotkeyCancelArea) {
        const glm::vec2 position = _joystick->CurrentPosition();
        // The drag point is a screen point; the area is a rectangle of a screen-space canvas.
        const glm::vec2 local = _hotkeyCancelArea->ScreenPointToLocalPoint(position);
        _hotkeyCancel = _hotkeyCancelArea->GetRect().Contains(local);
    }
    if (!_isDragging)
        return;
    if (_joystick->IsDragging()) {
        // The stored aim is updated only while dragging, so the call that sees the release keeps
        // the last one.
        _aimPosition = _uiCharacterHotkey->UpdateAimControls(_hotkeyAxes);
        return;
    }
    // Reached once per drag, on the first call after the joystick lets go; clearing _isDragging
    // afterwards prevents a second finish.
    UICharacterHotkeys::FinishHotkeyAimControls(_hotkeyCancel);
    _isDragging = false;
}

void UIStaticHotkeyJoystickEventHandler::Awake()
{
    _uiCharacterHotkey = hotkey_joysticks_cpp::Register(
        *this, *this,
        "[UIStaticHotkeyJoystickEventHandler] this should not be in the same game object with "
        "`UICharacterHotkeys` component");
}

void UIStaticHotkeyJoystickEventHandler::OnDestroy()
{
    UICharacterHotkeys::UnregisterHotkeyJoystick(Engine::Ref<IHotkeyJoystickEventHandler>(*this));
    _uiCharacterHotkey = nullptr;
}

bool UIStaticHotkeyJoystickEventHandler::Interactable() const
{
    return _uiCharacterHotkey && _uiCharacterHotkey->IsAssigned();
}

void UIStaticHotkeyJoystickEventHandler::UpdateEvent()
{
    if (!_uiCharacterHotkey || UICharacterHotkeys::UsingHotkey() != _uiCharacterHotkey)
        return;
    // There is no stick here, so the axes passed are zero.
    _aimPosition = _uiCharacterHotkey->UpdateAimControls({0.0f, 0.0f});
    // Passes false because this handler has no cancel area: letting go always finishes without
    // cancelling.
    if (InputManager::GetButtonUp("Fire1"))
        UICharacterHotkeys::FinishHotkeyAimControls(false);
}

void UIStaticHotkeyJoystickEventHandler::OnClickUse()
{
    if (!_uiCharacterHotkey)
        return;
    // A slot with aim controls is only claimed here; UpdateEvent aims it and finishes later.
    if (_uiCharacterHotkey->HasCustomAimControls()) {
        UICharacterHotkeys::SetUsingHotkey(_uiCharacterHotkey);
        return;
    }
    // Clears the slot in use before using this one directly, so a joystick still dragging for
    // another slot drops its drag on its next update.
    UICharacterHotkeys::SetUsingHotkey({});
    _uiCharacterHotkey->OnClickUse();
}

void UITagHotkeyJoystickForAimming::Awake()
{
    HotkeyJoystickEventHandler = Owner().GetComponent<IHotkeyJoystickEventHandler>();
    if (HotkeyJoystickEventHandler)
        UICharacterHotkeys::SetHotkeyJoystickForAimming(HotkeyJoystickEventHandler);
    // Done last, and also when no handler was found.
    Owner().SetActive(false);
}

}  // namespace Korvane
