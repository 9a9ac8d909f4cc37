#include "client/components/on_disable_event.h"

#include "engine/base/describe.h"
#include "engine/base/wait.h"

DESCRIBE(Korvane::OnDisableEvent, Engine::Component, FIELDS(onDisable, delay), METHODS(Trigger));
DESCRIBE(Korvane::RepeatingEvent, Engine::Component, FIELDS(firstDelay, repeatDelay, repeating), METHODS(Repeating));

namespace Korvane {

void OnDisableEvent::Trigger()
{
    onDisable.Invoke();
}

void OnDisableEvent::OnDisable()
{
    if (delay <= 0.0f)
        Trigger();
    else
        // A routine of the component itself would be stopped by this very disable, so it runs unattached.
        DelayedRaise().Forget();
}

Engine::Task<> OnDisableEvent::DelayedRaise()
{
    co_await Engine::Wait::NextFrame();
    co_await Engine::Wait::Seconds(delay);
    if (IsAlive())
        Trigger();
}

void RepeatingEvent::Repeating()
{
    repeating.Invoke();
}

void RepeatingEvent::OnEnable()
{
    InvokeRepeating(&RepeatingEvent::Repeating, firstDelay, repeatDelay);
}

void RepeatingEvent::OnDisable()
{
    CancelInvoke();
}

}  // namespace Korvane
