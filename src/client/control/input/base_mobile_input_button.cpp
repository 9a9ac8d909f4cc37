#include "client/control/input/base_mobile_input_button.h"

#include "client/control/input/input_manager.h"
#include "client/control/input/mobile_input_config.h"
#include "engine/base/describe.h"
#include "engine/base/wait.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"

DESCRIBE(Korvane::BaseMobileInputButton, Engine::Component,
         FIELDS(alphaWhileIdling, alphaWhilePressing, interactable, onPointerDown, onPointerUp),
         METHODS(SimulateClick));

namespace Korvane {

void BaseMobileInputButton::Start()
{
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
    if (!_canvasGroup) {
        _canvasGroup = Engine::Ref<Engine::CanvasGroup>(Owner().AddComponent<Engine::CanvasGroup>());
        SetLook(alphaWhileIdling);
    }
    if (const Engine::Ref<MobileInputConfig> config = GetComponent<MobileInputConfig>()) {
        // The layout loaded its opacity into the group when it was enabled, before this start: that load is the
        // multiplier of the resting look, not an authored alpha to keep.
        _alphaMultiplier = config->CurrentAlpha();
        SetLook(alphaWhileIdling);
        config->onLoadAlpha.AddListener(*this, &BaseMobileInputButton::OnLoadAlpha);
    }
}

void BaseMobileInputButton::OnLoadAlpha(float alpha)
{
    _alphaMultiplier = alpha;
    // The load wrote the bare opacity into the group; the look multiplies it again.
    SetLook(IsHeld() ? alphaWhilePressing : alphaWhileIdling);
}

void BaseMobileInputButton::SetLook(float alpha)
{
    if (_canvasGroup)
        _canvasGroup->SetAlpha(_alphaMultiplier * alpha);
}

void BaseMobileInputButton::OnPointerDown(Engine::PointerEventData& eventData)
{
    PointerDown(&eventData);
}

void BaseMobileInputButton::OnPointerUp(Engine::PointerEventData& eventData)
{
    PointerUp(&eventData);
}

void BaseMobileInputButton::PointerDown(Engine::PointerEventData* eventData)
{
    if (!interactable || IsHeld())
        return;
    if (eventData != nullptr) {
        _previousPointer = eventData->KeepAlive();
        InputManager::TouchedPointerIds()[eventData->pointerId] = Engine::Ref<Engine::Object>(Owner());
    } else {
        _heldWithoutPointer = true;
    }
    OnButtonDown();
    onPointerDown.Invoke();
    SetLook(alphaWhilePressing);
}

void BaseMobileInputButton::PointerUp(Engine::PointerEventData* eventData)
{
    if (eventData != nullptr && _previousPointer && _previousPointer->pointerId != eventData->pointerId)
        return;
    // A pointer event for a button that no pointer holds (a simulated press) leaves that press alone.
    if (eventData != nullptr && !_previousPointer)
        return;
    const bool held = IsHeld();
    if (_previousPointer)
        InputManager::TouchedPointerIds().erase(_previousPointer->pointerId);
    _previousPointer.reset();
    _heldWithoutPointer = false;
    if (held) {
        OnButtonUp();
        onPointerUp.Invoke();
    }
    SetLook(alphaWhileIdling);
}

void BaseMobileInputButton::OnDisable()
{
    // A disabled control releases what it holds, or fire would go on with no finger on it.
    PointerUp(nullptr);
}

void BaseMobileInputButton::SimulateClick()
{
    StartRoutine([this] { return SimulateClickRoutine(); });
}

Engine::Task<void> BaseMobileInputButton::SimulateClickRoutine()
{
    if (!interactable || IsHeld())
        co_return;
    PointerDown(nullptr);
    co_await Engine::Wait::NextFrame();
    if (_heldWithoutPointer)
        PointerUp(nullptr);
}

}  // namespace Korvane
