/*
 * Describes the component to the engine and has OnToggle raise exactly one of its two events per
 * call.
 */
#include "client/components/on_toggle_event.h"

#include "engine/base/describe.h"

DESCRIBE(Korvane::OnToggleEvent, Engine::Component, FIELDS(onToggleOn, onToggleOff), METHODS(OnToggle));

namespace Korvane {

void OnToggleEvent::OnToggle(bool isOn)
{
    if (isOn)
        onToggleOn.Invoke();
    else
        onToggleOff.Invoke();
}

}  // namespace Korvane
