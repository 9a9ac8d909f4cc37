/*
 * Passes a pointer click on to the one event that matches its button; a value outside the three
 * cases raises nothing, since the switch has no default.
 */
#include "client/ui/framework/ui_click.h"

#include "engine/base/describe.h"

DESCRIBE(Korvane::UIClick, Engine::Component, FIELDS(onLeftClick, onMiddleClick, onRightClick));

namespace Korvane {

void UIClick::OnPointerClick(Engine::PointerEventData& eventData)
{
    switch (eventData.button) {
        case Engine::PointerButton::Left:
            onLeftClick.Invoke();
            break;
        case Engine::PointerButton::Right:
            onRightClick.Invoke();
            break;
        case Engine::PointerButton::Middle:
            onMiddleClick.Invoke();
            break;
    }
}

}  // namespace Korvane
