/*
 * Runs one input pass: the selected object is updated, then pointer events go out in order, then
 * navigation. The touch variant skips negative pointer ids, which belong to the mouse, and has no
 * hover refresh or scroll step.
 */
#include "engine/base/describe.h"
#include "engine/input/input.h"
#include "engine/ui/input_module.h"

DESCRIBE(Engine::StandardInputModule, Engine::BaseInputModule);
DESCRIBE(Engine::TouchInputModule, Engine::BaseInputModule);

namespace Engine {

void StandardInputModule::Process()
{
    SendUpdateSelected();
    const auto events = Input::PointerEvents();
    bool mouseMoved = false;
    for (const PointerEvent& event : events) {
        mouseMoved = mouseMoved || event.pointerId < 0;
        ProcessPointerEvent(event);
        // A click may replace the whole screen at once, this module's event system with it: the pass ends there.
        if (!IsAlive())
            return;
    }
    // With no mouse event in this pass, hover is still worked out again, since objects can move
    // under a resting mouse.
    if (!mouseMoved && Input::MousePresent()) {
        const glm::vec3 mouse = Input::MousePosition();
        RefreshHover(-1, {mouse.x, mouse.y});
    }
    ProcessScroll(Input::MouseScrollDelta());
    ProcessNavigation();
}

void TouchInputModule::Process()
{
    SendUpdateSelected();
    for (const PointerEvent& event : Input::PointerEvents()) {
        if (event.pointerId >= 0)
            ProcessPointerEvent(event);
        if (!IsAlive())
            return;
    }
    ProcessNavigation();
}

}  // namespace Engine
