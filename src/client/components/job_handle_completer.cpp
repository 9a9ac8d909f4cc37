/*
 * Gathers transform job handles in one process-wide State and completes them together in
 * LateUpdate. Singleton creates the component that drives this, while AddJobHandle only queues and
 * creates nothing, so queued handles wait until a completer exists. The process reset replaces the
 * whole State, dropping the reference, the queued handles and the callback.
 */
#include "client/components/job_handle_completer.h"

#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"

#include <vector>

DESCRIBE(Korvane::JobHandleCompleter, Engine::Component);

namespace Korvane {
namespace job_handle_completer {

struct State {
    Engine::Ref<JobHandleCompleter> singleton;
    std::vector<Engine::TransformJobHandle> jobHandles;
    std::function<void()> onCompleted;
};

State& Get()
{
    static State state;
    return state;
}

void Reset()
{
    Get() = State{};
}

const Engine::ProcessReset::Registration registration{"job handle completer", &Reset};

}  // namespace job_handle_completer

Engine::Ref<JobHandleCompleter> JobHandleCompleter::Singleton()
{
    job_handle_completer::State& state = job_handle_completer::Get();
    if (!state.singleton) {
        Engine::SceneObject& object = Engine::CreateObject("_JobHandleCompleter_Instance");
        state.singleton = object.AddComponent<JobHandleCompleter>();
        Engine::SceneManager::KeepAcrossLoads(object);
    }
    return state.singleton;
}

void JobHandleCompleter::AddJobHandle(const Engine::TransformJobHandle& jobHandle)
{
    job_handle_completer::Get().jobHandles.push_back(jobHandle);
}

std::function<void()>& JobHandleCompleter::OnCompletedEvent()
{
    return job_handle_completer::Get().onCompleted;
}

void JobHandleCompleter::LateUpdate()
{
    job_handle_completer::State& state = job_handle_completer::Get();
    // Moved into a local first, so a handle added while the waits or the callback run lands in the
    // member list for the next frame and cannot disturb this loop.
    const std::vector<Engine::TransformJobHandle> handles = std::move(state.jobHandles);
    // A moved-from vector has unspecified contents; clearing makes it certainly empty.
    state.jobHandles.clear();
    for (const Engine::TransformJobHandle& handle : handles)
        handle.Complete();
    if (state.onCompleted)
        state.onCompleted();
}

void JobHandleCompleter::OnDestroy()
{
    job_handle_completer::State& state = job_handle_completer::Get();
    // Only the registered instance clears the slot, so the end of another one leaves the singleton
    // in place.
    if (state.singleton.Get() == this)
        state.singleton = {};
}

}  // namespace Korvane
