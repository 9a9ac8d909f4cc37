#pragma once

#include "client/control/input/mobile_input_area.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_raycast.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Graphic;
}

namespace Korvane {

class MobileSwipeArea;

/// Turns the change of distance between two fingers into one virtual axis (zoom by default): positive when they
/// move together, negative when they spread. While pinching, the swipe area on the same object is not interactable.
/// On a desktop the right mouse button held over the area pinches against the mouse's mirror point instead.
class MobilePinchArea : public Engine::Component,
                        public IMobileInputArea,
                        public Engine::IPointerDownHandler,
                        public Engine::IDragHandler,
                        public Engine::IPointerUpHandler {
public:
    std::string axisName = "Mouse ScrollWheel";
    float sensitivity = 1.0f;
    bool interactable = true;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    bool IsPinching() const { return _isPinching && interactable; }

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    /// Writes diff × sensitivity × frame time × 100, for callers that measure the distance change themselves.
    void UpdateVirtualAxisByDeltaMagnitudeDiff(float diff);

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void DragStep(std::int64_t pointerId, glm::vec2 position);
    void WriteAxis(float value);
    void EndPinch();
    void UpdateWithMouse();

    bool _isPinching = false;
    Engine::Ref<Engine::Graphic> _graphic;
    std::optional<glm::vec2> _previousTouchPosition1;
    std::optional<glm::vec2> _previousTouchPosition2;
    std::shared_ptr<Engine::PointerEventData> _previousPointer1;
    std::shared_ptr<Engine::PointerEventData> _previousPointer2;
    std::int64_t _lastDragFrame = -1;
    std::vector<Engine::UIRaycastHit> _raycastResults;
    Engine::Ref<MobileSwipeArea> _swipeArea;
};

}  // namespace Korvane
