#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_raycast.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace Engine {

class BaseEventData;
class BaseInputModule;
class SceneObject;

/// Routes input to the UI: each frame the current event system lets its input module (the first active one on its
/// object; replace it by adding another and removing the old) turn pointers, keys and gamepads into UI events, and
/// it holds the selected object. Several may exist; the first enabled is current until another is made current.
/// Having none is valid: nothing receives UI events then, and the queries answer empty or false.
class EventSystem final : public Component {
public:
    /// Empty when none is enabled.
    static Ref<EventSystem> Current();
    static void SetCurrent(const Ref<EventSystem>& system);

    /// Whether keyboard and gamepad navigation (move, submit, cancel) is sent.
    bool SendNavigationEvents() const { return _sendNavigationEvents; }
    void SetSendNavigationEvents(bool send) { _sendNavigationEvents = send; }
    /// Pixels the pointer must move from the press before a drag begins.
    int PixelDragThreshold() const { return _pixelDragThreshold; }
    void SetPixelDragThreshold(int pixels) { _pixelDragThreshold = pixels < 0 ? 0 : pixels; }
    /// Selected when this system is enabled and nothing is.
    const Ref<SceneObject>& FirstSelectedGameObject() const { return _firstSelected; }
    void SetFirstSelectedGameObject(Ref<SceneObject> object) { _firstSelected = std::move(object); }

    /// Empty when nothing is selected (or the selected object was destroyed).
    Ref<SceneObject> CurrentSelectedGameObject() const { return _selected; }
    /// Sends deselect to the old object and select to the new; an empty object clears the selection. A change asked
    /// for while one is being made is refused (logged).
    void SetSelectedGameObject(const Ref<SceneObject>& object);
    void SetSelectedGameObject(const Ref<SceneObject>& object, BaseEventData& eventData);
    bool AlreadySelecting() const { return _selecting; }

    /// The module that ran last; empty before the first frame or when there is none.
    Ref<BaseInputModule> CurrentInputModule() const { return _module; }
    /// Looks for the module to use now (also done every frame).
    void UpdateModules();

    /// Whether the pointer (-1 the mouse, else a finger id) is over a UI element that receives its events.
    bool IsPointerOverGameObject(std::int64_t pointerId = -1) const;
    /// Whether the mouse or any finger is over a UI element (false without an event system).
    static bool IsPointerOverUI();
    /// The UI raycast: every hit under the point, front first.
    static void RaycastAll(glm::vec2 screenPoint, std::vector<UIRaycastHit>& hits);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    /// Before other components, so that UI events of a frame come before gameplay updates.
    std::int32_t ExecutionOrder() const override { return -1000; }

private:
    bool _sendNavigationEvents = true;
    int _pixelDragThreshold = 10;
    Ref<SceneObject> _firstSelected;
    Ref<SceneObject> _selected;
    Ref<BaseInputModule> _module;
    bool _selecting = false;
};

}  // namespace Engine
