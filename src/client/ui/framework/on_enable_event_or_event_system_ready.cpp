/*
 * Gives the inherited on-enable event a second trigger, the event system's ready signal, which is
 * listened to only between OnEnable and OnDisable.
 */
#include "client/ui/framework/on_enable_event_or_event_system_ready.h"

#include "client/ui/framework/event_system_manager.h"
#include "engine/base/describe.h"

DESCRIBE(Korvane::OnEnableEventOrEventSystemReady, Korvane::OnEnableEvent);

namespace Korvane {

void OnEnableEventOrEventSystemReady::Instance_onEventSystemReady()
{
    Trigger();
}

void OnEnableEventOrEventSystemReady::OnEnable()
{
    OnEnableEvent::OnEnable();
    EventSystemManager::onEventSystemReady().AddListener(*this,
                                                         &OnEnableEventOrEventSystemReady::Instance_onEventSystemReady);
}

void OnEnableEventOrEventSystemReady::OnDisable()
{
    OnEnableEvent::OnDisable();
    // Names the same object and method as the registration in OnEnable, so the two must be changed
    // together.
    EventSystemManager::onEventSystemReady().RemoveListener(
        *this, &OnEnableEventOrEventSystemReady::Instance_onEventSystemReady);
}

}  // namespace Korvane
