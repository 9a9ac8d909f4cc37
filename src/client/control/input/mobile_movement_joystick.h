#pragma once

#include "client/control/input/mobile_input_area.h"
#include "engine/base/authored_event.h"
#include "engine/ui/event_handlers.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class RectTransform;
}  // namespace Engine

namespace Korvane {

/// The on-screen movement stick: placed under the thumb when touched, it writes two virtual axes (movement by
/// default), may hold named buttons while held, and has a lock zone: released while dragged far enough upward, it
/// keeps moving toward the lock sign with no finger down until the next touch. Its release always writes zero axes,
/// and disabling it releases everything it holds (the lock too). Needs `controllerHandler`.
class MobileMovementJoystick : public Engine::Component,
                               public IMobileInputArea,
                               public Engine::IPointerDownHandler,
                               public Engine::IDragHandler,
                               public Engine::IPointerUpHandler {
public:
    enum class EMode : std::uint8_t { Default = 0, SwipeArea = 1 };

    int movementRange = 150;
    bool fixControllerPosition = false;
    bool useAxisX = true;
    bool useAxisY = true;
    std::string axisXName = "Horizontal";
    std::string axisYName = "Vertical";
    EMode mode = EMode::Default;
    bool setAsLastSiblingOnDrag = true;
    bool hideWhileIdle = false;
    bool interactable = true;
    float axisXScale = 1.0f;
    float axisYScale = 1.0f;
    float xSensitivity = 1.0f;
    float ySensitivity = 1.0f;
    bool useButtons = false;
    std::vector<std::string> buttonKeyNames;
    Engine::Ref<Engine::RectTransform> controllerBackground;
    float backgroundAlphaWhileIdling = 1.0f;
    float backgroundAlphaWhileMoving = 1.0f;
    Engine::Ref<Engine::RectTransform> controllerHandler;
    float handlerAlphaWhileIdling = 1.0f;
    float handlerAlphaWhileMoving = 1.0f;
    Engine::Ref<Engine::RectTransform> controllerToggler;
    float toggleAngleRangeMin = 75.0f;
    float toggleAngleRangeMax = 105.0f;
    float toggleDistanceRangeMin = 90.0f;
    std::vector<std::string> toggleKeyNames;
    std::vector<Engine::Ref<Engine::SceneObject>> toggleSigns;
    std::vector<Engine::Ref<Engine::SceneObject>> unToggleSigns;
    Engine::AuthoredEvent<> onPointerDown;
    Engine::AuthoredEvent<> onPointerUp;
    Engine::AuthoredEvent<> onToggleOn;
    Engine::AuthoredEvent<> onToggleOff;

    bool IsDragging() const { return _isDragging && interactable; }
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    glm::vec2 CurrentPosition() const { return _currentPosition; }
    bool IsToggled() const { return _isToggled; }

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnLoadAlpha(float alpha);

    /// Writes the axes while held and interactable, or while locked.
    void UpdateVirtualAxes(glm::vec2 value);
    void UpdateToggle(bool isOn);
    void SetIdleState();
    void SetDraggingState();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void DragStep(glm::vec2 position);
    void PointerUp(Engine::PointerEventData* eventData);
    void WriteAxes(glm::vec2 value);
    void SetGroupAlpha(const Engine::Ref<Engine::CanvasGroup>& group, float alpha);
    static Engine::Ref<Engine::CanvasGroup> GroupOf(Engine::SceneObject& object, float alphaWhenAdded);

    bool _isDragging = false;
    glm::vec2 _currentPosition{0.0f};
    bool _isToggled = false;
    glm::vec3 _backgroundOffset{0.0f};
    glm::vec3 _defaultControllerLocalPosition{0.0f};
    glm::vec2 _startDragPosition{0.0f};
    glm::vec2 _startDragLocalPosition{0.0f};
    int _defaultSiblingIndex = 0;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    float _defaultCanvasGroupAlpha = 1.0f;
    Engine::Ref<Engine::CanvasGroup> _backgroundCanvasGroup;
    Engine::Ref<Engine::CanvasGroup> _handlerCanvasGroup;
    std::optional<glm::vec2> _previousTouchPosition;
    std::shared_ptr<Engine::PointerEventData> _previousPointer;
    std::int64_t _lastDragFrame = -1;
    bool _isResettingSiblingIndex = false;
    bool _prevToggled = false;
};

}  // namespace Korvane
