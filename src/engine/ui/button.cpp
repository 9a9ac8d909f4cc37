/*
 * Raises a click event from a pointer or a submit and carries the disabled look over to the
 * button's labels. Both inputs go through Press, which holds the active and interactable check.
 */
#include "engine/ui/button.h"

#include "engine/base/describe.h"
#include "engine/ui/text_graphic.h"

#include <algorithm>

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
    // A handler of onClick may have disabled the button, so the check is repeated before the
    // pressed look is shown.
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    DoStateTransition(SelectionState::Pressed, false);
    // A second submit drops the pending end and starts the delay anew.
    CancelInvoke(&Button::FinishSubmitPress);
    Invoke(&Button::FinishSubmitPress, 0.1f);
}

void Button::DoStateTransition(SelectionState state, bool instant)
{
    Selectable::DoStateTransition(state, instant);
    // Any state but a tinted Disabled passes on white, which undoes an earlier dimming.
    glm::vec4 tint{1.0f};
    if (state == SelectionState::Disabled && Transition() == SelectionTransition::ColorTint) {
        const ColorBlock& colors = Colors();
        // Disabled 0.4 over normal 0.8 gives 0.5; a normal channel of zero takes the disabled
        // value instead of dividing.
        for (int i = 0; i < 4; ++i)
            tint[i] = colors.normalColor[i] > 0.0f
                          ? std::clamp(colors.disabledColor[i] / colors.normalColor[i], 0.0f, 1.0f)
                          : colors.disabledColor[i];
    }
    const Ref<Graphic>& target = TargetGraphic();
    for (const Ref<TextGraphic>& label : GetComponentsInChildren<TextGraphic>(true))
        if (label && label.Get() != target.Get())
            label->SetStateTint(tint);
}

void Button::FinishSubmitPress()
{
    EvaluateAndTransition();
}

}  // namespace Engine
