#include "engine/ui/button.h"

#include "engine/base/describe.h"

DESCRIBE(Engine::Button, Engine::Selectable, FIELDS(onClick), METHODS(Press));

namespace Engine {

void Button::Press()
{
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Left)
        return;
    Press();
}

void Button::OnSubmit(BaseEventData& eventData)
{
    Press();
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    DoStateTransition(SelectionState::Pressed, false);
    CancelInvoke(&Button::FinishSubmitPress);
    Invoke(&Button::FinishSubmitPress, 0.1f);
}

void Button::FinishSubmitPress()
{
    EvaluateAndTransition();
}

}  // namespace Engine
