#pragma once

#include "engine/base/authored_event.h"
#include "engine/ui/selectable.h"

namespace Engine {

/// A control that raises onClick when clicked with the left button, or submitted from the keyboard or a gamepad,
/// while it is active and interactable.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    AuthoredEvent<> onClick;

    /// Raises onClick as a click would (nothing when inactive or not interactable).
    void Press();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

private:
    /// Ends the short pressed look that a submit shows.
    void FinishSubmitPress();
};

}  // namespace Engine
