#pragma once

#include "engine/base/ref.h"
#include "engine/ui/ui_raycast.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class EventSystem;
class SceneObject;

enum class PointerButton : std::uint8_t { Left = 0, Right = 1, Middle = 2 };
enum class MoveDirection : std::uint8_t { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

/// What every UI event carries. A handler that calls Use() tells the module the event is dealt with.
class BaseEventData {
public:
    virtual ~BaseEventData() = default;

    void Use() { _used = true; }
    void Reset() { _used = false; }
    bool Used() const { return _used; }

    /// The selected object of the current event system (empty without one); setting it selects through it.
    Ref<SceneObject> SelectedObject() const;
    void SetSelectedObject(const Ref<SceneObject>& object);

private:
    bool _used = false;
};

/// One pointer (the mouse, per button, or one finger) as the input module tracks it. The module keeps one record
/// per pointer for as long as the pointer exists, so a handler may keep it (KeepAlive) and read the pointer's latest
/// position later. Positions are screen pixels with y up; delta is the movement of the last step.
class PointerEventData : public BaseEventData, public std::enable_shared_from_this<PointerEventData> {
public:
    /// -1 left mouse button, -2 right, -3 middle; a finger has its own id (0 and up), stable while it is down.
    std::int64_t pointerId = -1;
    PointerButton button = PointerButton::Left;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    /// Wheel steps of this frame, y positive away from the user.
    glm::vec2 scrollDelta{0.0f};
    int clickCount = 0;
    double clickTime = 0.0;
    bool eligibleForClick = false;
    bool dragging = false;
    /// The drag begins only after the pointer moved the event system's threshold; a handler may clear this when
    /// the potential drag starts.
    bool useDragThreshold = true;

    /// The object that got the enter (the first one under the pointer that handles enter, or the hit itself).
    Ref<SceneObject> pointerEnter;
    /// The object that took the press (a down or click handler), and the object hit at the press.
    Ref<SceneObject> pointerPress;
    Ref<SceneObject> rawPointerPress;
    Ref<SceneObject> lastPress;
    /// The object that takes the drag events; for a drop, the object being dragged.
    Ref<SceneObject> pointerDrag;
    UIRaycastHit pointerCurrentRaycast;
    UIRaycastHit pointerPressRaycast;
    /// The objects that got an enter and no exit yet, the innermost first.
    std::vector<Ref<SceneObject>> hovered;

    bool IsPointerMoving() const { return delta != glm::vec2(0.0f); }
    bool IsScrolling() const { return scrollDelta != glm::vec2(0.0f); }
    /// A shared handle to this record, which the module goes on updating.
    std::shared_ptr<PointerEventData> KeepAlive() { return shared_from_this(); }
};

/// A navigation step from the keyboard or a gamepad.
class AxisEventData : public BaseEventData {
public:
    glm::vec2 moveVector{0.0f};
    MoveDirection moveDir = MoveDirection::None;
};

}  // namespace Engine
