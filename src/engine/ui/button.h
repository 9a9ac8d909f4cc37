#pragma once

#include "engine/base/authored_event.h"
#include "engine/ui/selectable.h"

namespace Engine {

/// A control that raises onClick when clicked with the left button, or submitted from the keyboard or a gamepad,
/// while it is active and interactable. Under a colour tint its labels (the texts below it) take the disabled tint
/// relative to the normal one while it is disabled, so a disabled button's caption dims with it.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    AuthoredEvent<> onClick;

    /// Raises onClick as a click would (nothing when inactive or not interactable).
    void Press();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

protected:
    void DoStateTransition(SelectionState state, bool instant) override;

private:
    /// Ends the short pressed look that a submit shows.
    void FinishSubmitPress();
};

}  // namespace Engine
