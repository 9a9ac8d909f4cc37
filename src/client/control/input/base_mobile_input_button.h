#pragma once

#include "client/control/input/mobile_input_area.h"
#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/ui/event_handlers.h"

#include <memory>

namespace Engine {
class CanvasGroup;
}

namespace Korvane {

/// An on-screen button: held while one finger (or the mouse) holds it, which it claims in the input manager so that
/// the swipe and pinch areas ignore it. A second pointer on a held button is ignored. Disabling a held button
/// releases what it holds; SimulateClick presses now and releases one frame later, with no pointer to claim.
class BaseMobileInputButton : public Engine::Component,
                              public IMobileInputArea,
                              public Engine::IPointerDownHandler,
                              public Engine::IPointerUpHandler {
public:
    float alphaWhileIdling = 1.0f;
    float alphaWhilePressing = 0.75f;
    bool interactable = true;
    Engine::AuthoredEvent<> onPointerDown;
    Engine::AuthoredEvent<> onPointerUp;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    /// Held by a pointer or by a simulated click.
    bool IsHeld() const { return _previousPointer != nullptr || _heldWithoutPointer; }

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void SimulateClick();
    /// The layout's opacity multiplier.
    void OnLoadAlpha(float alpha);

protected:
    void Start() override;
    void OnDisable() override;
    virtual void OnButtonDown() = 0;
    virtual void OnButtonUp() = 0;

private:
    void PointerDown(Engine::PointerEventData* eventData);
    /// `eventData` null: the release of a simulated click or of a disabled button.
    void PointerUp(Engine::PointerEventData* eventData);
    Engine::Task<void> SimulateClickRoutine();
    void SetLook(float alpha);

    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    float _alphaMultiplier = 1.0f;
    std::shared_ptr<Engine::PointerEventData> _previousPointer;
    bool _heldWithoutPointer = false;
};

}  // namespace Korvane
