#pragma once

#include "engine/base/ref.h"
#include "engine/input/input_types.h"
#include "engine/scene/component.h"
#include "engine/ui/event_data.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine {

class EventSystem;

/// Turns input into UI events for the event system on the same object, which calls Process once per frame while
/// the module is its current one. The base does the pointer work both kinds share: for every pointer event of the
/// frame, in order, enter and exit, down, up and click (with its button), the potential drag, begin drag, drag and end
/// drag once the pointer moved the drag threshold, and the drop on the object under the pointer, which comes before
/// the end drag on the dragged object. A pointer keeps one record while it exists (see PointerEventData).
class BaseInputModule : public Component {
public:
    /// Seconds before a held navigation direction repeats, and between repeats.
    float repeatDelay = 0.5f;
    float repeatRate = 0.1f;

    /// The pointer's record, or null when it does not exist.
    std::shared_ptr<PointerEventData> GetPointerData(std::int64_t pointerId) const;
    /// Whether the pointer is over an object that receives UI events.
    bool IsPointerOverGameObject(std::int64_t pointerId) const;

    /// Called by the event system.
    virtual void Process() = 0;
    virtual void ActivateModule() {}
    virtual void DeactivateModule();

protected:
    BaseInputModule() = default;
    void OnDisable() override;

    Ref<EventSystem> GetEventSystem() const;

    /// Handles one pointer event of the frame (mouse or finger).
    void ProcessPointerEvent(const PointerEvent& event);
    /// Sends the wheel steps of this frame to what lies under the mouse.
    void ProcessScroll(glm::vec2 steps);
    /// Refreshes what lies under each known pointer that did not move (the UI may have moved under it).
    void RefreshHover(std::int64_t pointerId, glm::vec2 position);
    /// Sends exit to everything the pointer entered and forgets the record.
    void RemovePointer(std::int64_t pointerId);
    void ClearPointers();

    /// Keyboard and gamepad: move with repeat, submit and cancel, to the selected object.
    void ProcessNavigation();
    void SendUpdateSelected();

private:
    // The record is shared: a handler that ends this module (a click that replaces the screen) clears the
    // records, and the pass that called it still holds the one it is working on.
    std::shared_ptr<PointerEventData> Data(std::int64_t pointerId, PointerButton button, glm::vec2 position);
    void Raycast(PointerEventData& data);
    void Press(PointerEventData& data);
    void Release(PointerEventData& data);
    void Drag(PointerEventData& data);
    void EnterExit(PointerEventData& data, const Ref<SceneObject>& newEnter);
    void DeselectIfSelectionChanged(const Ref<SceneObject>& current, BaseEventData& data);

    std::unordered_map<std::int64_t, std::shared_ptr<PointerEventData>> _pointers;
    std::vector<UIRaycastHit> _hits;
    glm::vec2 _lastMove{0.0f};
    double _nextMoveTime = 0.0;
    int _consecutiveMoves = 0;
};

/// Mouse, fingers, keyboard and gamepad.
class StandardInputModule final : public BaseInputModule {
public:
    void Process() override;
};

/// Fingers only: a lifted finger leaves what it entered. Keyboard and gamepad navigation still work.
class TouchInputModule final : public BaseInputModule {
public:
    void Process() override;
};

}  // namespace Engine
