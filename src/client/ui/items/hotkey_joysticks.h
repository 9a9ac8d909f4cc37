#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "game/data/items/aim_position.h"

#include <glm/vec2.hpp>

#include <string>

namespace Engine {
class RectTransform;
}

namespace Korvane {

class MobileMovementJoystick;
class UICharacterHotkey;

/// A touch control that aims through one hotkey slot; the bar calls UpdateEvent once a frame on a phone.
class IHotkeyJoystickEventHandler {
public:
    virtual ~IHotkeyJoystickEventHandler() = default;
    virtual Engine::SceneObject& HandlerObject() = 0;
    virtual Engine::Ref<Korvane::UICharacterHotkey> UICharacterHotkey() const = 0;
    virtual bool Interactable() const = 0;
    virtual bool IsDragging() const = 0;
    virtual Korvane::AimPosition AimPosition() const = 0;
    virtual void UpdateEvent() = 0;
};

/// A joystick laid over a slot: dragging it makes the slot the one in use and aims it; releasing it uses the slot at
/// the last aim, or cancels when released over the bar's cancel area. It registers with the bar when created and
/// leaves when destroyed; the joystick it makes from the bar's template lives beside the slot.
class UICharacterHotkeyJoystickEventHandler : public Engine::Component, public IHotkeyJoystickEventHandler {
public:
    Engine::SceneObject& HandlerObject() override { return Owner(); }
    Engine::Ref<Korvane::UICharacterHotkey> UICharacterHotkey() const override { return _uiCharacterHotkey; }
    bool Interactable() const override;
    bool IsDragging() const override { return _isDragging; }
    Korvane::AimPosition AimPosition() const override { return _aimPosition; }
    void UpdateEvent() override;
    const Engine::Ref<MobileMovementJoystick>& Joystick() const { return _joystick; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Ref<Korvane::UICharacterHotkey> _uiCharacterHotkey;
    bool _isDragging = false;
    Korvane::AimPosition _aimPosition;
    Engine::Ref<MobileMovementJoystick> _joystick;
    std::string _hotkeyAxisNameX;
    std::string _hotkeyAxisNameY;
    Engine::Ref<Engine::RectTransform> _hotkeyCancelArea;
    glm::vec2 _hotkeyAxes{0.0f};
    bool _hotkeyCancel = false;
};

/// A plain button over a slot that aims without a joystick: a slot with aim controls aims until "Fire1" is
/// released; any other is used at once.
class UIStaticHotkeyJoystickEventHandler : public Engine::Component, public IHotkeyJoystickEventHandler {
public:
    Engine::SceneObject& HandlerObject() override { return Owner(); }
    Engine::Ref<Korvane::UICharacterHotkey> UICharacterHotkey() const override { return _uiCharacterHotkey; }
    bool Interactable() const override;
    bool IsDragging() const override { return false; }
    Korvane::AimPosition AimPosition() const override { return _aimPosition; }
    void UpdateEvent() override;
    void OnClickUse();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<Korvane::UICharacterHotkey> _uiCharacterHotkey;
    Korvane::AimPosition _aimPosition;
};

/// Marks the joystick handler on its object as the bar's aiming joystick, then switches its object off.
class UITagHotkeyJoystickForAimming : public Engine::Component {
public:
    Engine::Ref<IHotkeyJoystickEventHandler> HotkeyJoystickEventHandler;

protected:
    void Awake() override;
};

}  // namespace Korvane
