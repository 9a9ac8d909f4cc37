/*
 * Turns the target by the pointer's horizontal travel while the button is held, and otherwise
 * counts down to an ease back towards the angles read in Start. Both steps run in one Update and
 * share the countdown, which a drag refills and the following frames use up.
 */
#include "client/components/drag_to_rotate_transform_y.h"

#include "client/control/input/input_manager.h"
#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/scene/transform.h"
#include "engine/ui/event_system.h"

#include <algorithm>

DESCRIBE(Korvane::DragToRotateTransformY, Engine::Component,
         FIELDS(delayBeforeRotateBackToDefault, rotateBackSpeed, invertRotation, targetTransform));

namespace Korvane {

void DragToRotateTransformY::Start()
{
    if (!targetTransform)
        targetTransform = GetTransform();
    _defaultEulerAngles = targetTransform->EulerAngles();
    _rotatingBackCountDown = delayBeforeRotateBackToDefault;
}

void DragToRotateTransformY::Update()
{
    if (!targetTransform)
        return;
    if (InputManager::GetMouseButton(0) && !Engine::EventSystem::IsPointerOverUI()) {
        const float x = InputManager::MousePosition().x;
        // The first frame of a drag has no earlier x and turns by 0. Moving from 100 to 112 then
        // gives a delta of 12, applied as -12, or as 12 when inverted.
        const float delta = _lastMouseX ? x - *_lastMouseX : 0.0f;
        targetTransform->Rotate(glm::vec3(0.0f, invertRotation ? delta : -delta, 0.0f), Engine::Space::Self);
        _lastMouseX = x;
        _rotatingBackCountDown = delayBeforeRotateBackToDefault;
    } else {
        // Forgotten so that the next press does not turn by the distance the pointer covered in
        // between.
        _lastMouseX.reset();
    }
    if (delayBeforeRotateBackToDefault <= 0.0f)
        return;
    _rotatingBackCountDown -= Engine::Time::DeltaTime();
    if (_rotatingBackCountDown > 0.0f)
        return;
    _rotatingBackCountDown = 0.0f;
    // With 0.02 s frames and a speed of 10, t is 0.2, a fifth of the remaining way. The clamp
    // keeps a long frame from overshooting.
    const float t = std::clamp(Engine::Time::DeltaTime() * rotateBackSpeed, 0.0f, 1.0f);
    const glm::vec3 current = targetTransform->EulerAngles();
    targetTransform->SetEulerAngles(current + (_defaultEulerAngles - current) * t);
}

}  // namespace Korvane
