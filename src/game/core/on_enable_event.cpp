/*
 * Raises an authored event when a component is enabled, directly or from a routine, and tracks
 * enabled check points in one list shared by the process. OnEnable and OnDisable maintain that
 * list, and TriggerLastCheckPoint reads its back.
 */
#include "game/core/on_enable_event.h"

#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/base/wait.h"

#include <algorithm>

DESCRIBE(Korvane::OnEnableEvent, Engine::Component, FIELDS(onEnable, delay, isCheckPoint), METHODS(Trigger));

namespace Korvane {

namespace on_enable_event {

std::vector<Engine::Ref<OnEnableEvent>>& CheckPointList()
{
    static std::vector<Engine::Ref<OnEnableEvent>> list;
    return list;
}

void ResetCheckPoints()
{
    CheckPointList().clear();
}

const Engine::ProcessReset::Registration reset{"Korvane.OnEnableEvent", &ResetCheckPoints};

void RemoveCheckPoint(const OnEnableEvent& component)
{
    auto& list = CheckPointList();
    std::erase_if(list, [&](const Engine::Ref<OnEnableEvent>& entry) { return entry.Get() == &component; });
}

}  // namespace on_enable_event

const std::vector<Engine::Ref<OnEnableEvent>>& OnEnableEvent::CheckPoints()
{
    return on_enable_event::CheckPointList();
}

void OnEnableEvent::Trigger()
{
    onEnable.Invoke();
}

void OnEnableEvent::TriggerLastCheckPoint()
{
    auto& list = on_enable_event::CheckPointList();
    // Dead references go first, because back() is dereferenced below.
    std::erase_if(list, [](const Engine::Ref<OnEnableEvent>& entry) { return !entry; });
    if (!list.empty())
        list.back()->Trigger();
}

void OnEnableEvent::OnEnable()
{
    // An immediate raise comes before the component joins the list, so a handler that calls
    // TriggerLastCheckPoint reaches an earlier check point.
    if (delay <= 0.0f)
        Trigger();
    else
        StartRoutine([this] { return DelayedRaise(); });
    if (isCheckPoint) {
        // Keeps one entry per component: with A and B listed, adding A again gives B, A.
        on_enable_event::RemoveCheckPoint(*this);
        on_enable_event::CheckPointList().emplace_back(*this);
    }
}

void OnEnableEvent::OnDisable()
{
    if (isCheckPoint)
        on_enable_event::RemoveCheckPoint(*this);
}

Engine::Task<> OnEnableEvent::DelayedRaise()
{
    co_await Engine::Wait::NextFrame();
    co_await Engine::Wait::Seconds(delay);
    Trigger();
}

}  // namespace Korvane
