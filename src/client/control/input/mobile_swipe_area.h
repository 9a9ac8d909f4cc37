#pragma once

#include "client/control/input/mobile_input_area.h"
#include "engine/ui/event_handlers.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class Graphic;
}

namespace Korvane {

/// Turns one finger's movement over the area into two virtual axes (camera look by default), scaled by the frame
/// time. Pointers claimed by another control are ignored; a resting finger writes zero.
class MobileSwipeArea : public Engine::Component,
                        public IMobileInputArea,
                        public Engine::IPointerDownHandler,
                        public Engine::IDragHandler,
                        public Engine::IPointerUpHandler {
public:
    bool useAxisX = true;
    bool useAxisY = true;
    std::string axisXName = "Horizontal";
    std::string axisYName = "Vertical";
    float xSensitivity = 1.0f;
    float ySensitivity = 1.0f;
    bool interactable = true;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    bool IsSwiping() const { return _isSwiping && interactable; }

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void DragStep(glm::vec2 position);
    void WriteAxes(glm::vec2 value);
    void PointerUp(Engine::PointerEventData* eventData);

    bool _isSwiping = false;
    Engine::Ref<Engine::Graphic> _graphic;
    std::optional<glm::vec2> _previousTouchPosition;
    std::shared_ptr<Engine::PointerEventData> _previousPointer;
    std::int64_t _lastDragFrame = -1;
};

}  // namespace Korvane
