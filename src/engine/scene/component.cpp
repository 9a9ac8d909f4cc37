/*
 * Ties a component to its owner and to the shared SceneRuntime. The owner is left in a
 * thread-local slot before construction and picked up by the constructor. Routines and timers live
 * in the runtime's lists, where each entry names its component, while the component holds only
 * counts that let lookups return early. Code that adds or drops entries must keep those counts in
 * step.
 */
#include "engine/scene/component.h"

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/live_objects.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scene_runtime.h"

#include "engine/base/describe.h"

#include <fmt/core.h>

#include <atomic>

// Described without fields, so that references to them can be read and copied.
DESCRIBE(Engine::Component, void);

namespace Engine {
namespace component {

// Must be set on the thread that constructs the component, just before it does. This spares
// derived classes a constructor parameter for the owner.
thread_local SceneObject* constructingOwner = nullptr;
std::atomic<std::int64_t> liveComponents{0};

}  // namespace component

namespace Detail {

void SetConstructingOwner(SceneObject* owner) noexcept
{
    component::constructingOwner = owner;
}

}  // namespace Detail

std::int64_t LiveObjects::Components() noexcept
{
    return component::liveComponents.load(std::memory_order_relaxed);
}

// Reading the slot also empties it, so another component constructed inside a derived constructor
// does not take the same owner by mistake.
Component::Component() : _owner(std::exchange(component::constructingOwner, nullptr))
{
    if (_owner != nullptr)
        _transform = _owner->_transform;  // null while the owner's own transform is made
    // Relaxed order is enough for a plain count that guards no other data.
    component::liveComponents.fetch_add(1, std::memory_order_relaxed);
}

Component::~Component()
{
    component::liveComponents.fetch_sub(1, std::memory_order_relaxed);
}

SceneObject& Component::Owner() const
{
    if (_owner == nullptr)
        throw DeadReference(InstanceId());
    return *_owner;
}

void Component::ThrowDead() const
{
    throw DeadReference(InstanceId());
}

void Component::SetEnabled(bool enabled)
{
    Detail::SceneRuntime::Get().SetEnabled(*this, enabled);
}

std::string Component::DebugName() const
{
    const std::string className = Detail::ComponentClass::Of(*this).Name();
    if (_owner == nullptr)
        return fmt::format("({})#{}", className, InstanceId());
    return fmt::format("{} ({})", _owner->Name(), className);
}

RoutineHandle Component::StartRoutine(Task<void> routine)
{
    if (!routine.IsValid())
        return {};
    // Tested before IsDone, so even a routine that has already finished is reported when the
    // component is inactive.
    if (!_active) {
        Log::Error("scene", "{}: a routine cannot start on a component that is not active and enabled", DebugName());
        routine.Cancel();
        return {};
    }
    if (routine.IsDone())
        return {};  // ran to its end at once; an error it ended with is logged as the Task goes
    Detail::SceneRuntime& runtime = Detail::SceneRuntime::Get();
    // The counter is shared by all components, so a handle identifies one routine across the whole
    // runtime list.
    const std::uint64_t id = runtime.nextRoutineId++;
    runtime.routines.push_back({AnchorOf(), this, id, std::move(routine)});
    ++_routineCount;
    return RoutineHandle(id);
}

void Component::StopRoutine(const RoutineHandle& routine)
{
    if (routine.IsEmpty() || _routineCount == 0)
        return;
    auto& routines = Detail::SceneRuntime::Get().routines;
    for (auto it = routines.begin(); it != routines.end(); ++it)
        if (it->id == routine._id && it->owner == this) {
            // The task leaves the list and the count drops before Cancel, so whatever cancelling
            // runs sees the routine as gone and may change the list.
            Task<void> task = std::move(it->task);
            routines.erase(it);
            --_routineCount;
            task.Cancel();
            task.Forget();
            return;
        }
}

void Component::StopAllRoutines()
{
    Detail::SceneRuntime::Get().StopRoutines(*this);
}

bool Component::IsRoutineRunning(const RoutineHandle& routine) const
{
    if (routine.IsEmpty() || _routineCount == 0)
        return false;
    // The owner must match too: another component's handle yields false, as does a finished
    // routine that is still listed.
    for (const Detail::Routine& entry : Detail::SceneRuntime::Get().routines)
        if (entry.id == routine._id && entry.owner == this)
            return !entry.task.IsDone();
    return false;
}

void Component::AddTimer(TimerKey key, std::function<void()> call, float delaySeconds, float intervalSeconds)
{
    if (_destroyed || !IsAlive())
        return;
    // Negative delays become 0, which makes the timer due at once. The due time is absolute: a
    // delay of 1.5 added at 12.0 is due at 13.5.
    const double delay = delaySeconds > 0.0f ? delaySeconds : 0.0;
    Detail::SceneRuntime::Get().timers.push_back({AnchorOf(), this, key,
                                                  std::make_shared<const std::function<void()>>(std::move(call)),
                                                  Time::Seconds() + delay, intervalSeconds});
    ++_timerCount;
}

void Component::CancelTimers(const TimerKey& key, bool matchKey)
{
    if (_timerCount == 0)
        return;
    // With `matchKey` false the key is ignored and every timer of this component goes.
    for (Detail::Timer& timer : Detail::SceneRuntime::Get().timers)
        if (timer.owner == this && !timer.cancelled && (!matchKey || timer.key == key)) {
            // Marked rather than erased, so a walk over the list already under way keeps its
            // place. The flag is tested above so that cancelling twice lowers the count once.
            timer.cancelled = true;
            --_timerCount;
        }
}

bool Component::HasTimers(const TimerKey& key, bool matchKey) const
{
    if (_timerCount == 0)
        return false;
    // Cancelled entries may still be in the list and must not count as pending.
    for (const Detail::Timer& timer : Detail::SceneRuntime::Get().timers)
        if (timer.owner == this && !timer.cancelled && (!matchKey || timer.key == key))
            return true;
    return false;
}

}  // namespace Engine
