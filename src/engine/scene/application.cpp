#include "engine/scene/application.h"

#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/base/scheduler.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_runtime.h"

namespace Engine {
namespace application {

struct State {
    Event<> started;
    Event<bool&> wantsToQuit;
    Event<> quitting;
    bool quitAccepted = false;
    bool tornDown = false;
    int exitCode = 0;
};

State& Get()
{
    static State& state = *new State();
    return state;
}

void Reset()
{
    State& state = Get();
    state.started.RemoveAllListeners();
    state.wantsToQuit.RemoveAllListeners();
    state.quitting.RemoveAllListeners();
    state.quitAccepted = false;
    state.tornDown = false;
    state.exitCode = 0;
}

const ProcessReset::Registration resetRegistration{"application", &Reset, ProcessReset::SchedulerOrder - 100};

}  // namespace application

namespace Detail {

/// Once a quit is accepted: OnApplicationQuit for every component, `quitting`, then every scene goes.
void RunQuitAndTeardown()
{
    application::State& state = application::Get();
    if (state.tornDown)
        return;
    state.tornDown = true;
    SceneRuntime& runtime = SceneRuntime::Get();
    runtime.VisitAllComponents([](Component& component) { ComponentCallbacks::OnApplicationQuit(component); });
    state.quitting.Invoke();
    std::vector<Scene*> scenes = runtime.scenes;
    if (runtime.keptScene != nullptr)
        scenes.push_back(runtime.keptScene);
    for (auto it = scenes.rbegin(); it != scenes.rend(); ++it)
        runtime.DisposeScene(**it);
    runtime.ReleaseGraveyard();
    // Routines still waiting (for a frame, a time or a condition that no frame will bring) end here, cancelled, so
    // that nothing of theirs outlives the process's teardown.
    Scheduler::CancelAllWaiting();
    runtime.ReleaseGraveyard();
}

}  // namespace Detail

namespace Application {

Event<>& Started()
{
    return application::Get().started;
}

Event<bool&>& WantsToQuit()
{
    return application::Get().wantsToQuit;
}

Event<>& Quitting()
{
    return application::Get().quitting;
}

bool Quit(int exitCode)
{
    application::State& state = application::Get();
    if (state.quitAccepted)
        return true;
    bool allow = true;
    state.wantsToQuit.Invoke(allow);
    if (!allow) {
        Log::Info("scene", "quitting was vetoed");
        return false;
    }
    state.quitAccepted = true;
    state.exitCode = exitCode;
    return true;
}

void ForceQuit(int exitCode)
{
    application::State& state = application::Get();
    state.quitAccepted = true;
    state.exitCode = exitCode;
}

bool IsQuitting()
{
    return application::Get().quitAccepted;
}

int ExitCode()
{
    return application::Get().exitCode;
}

}  // namespace Application
}  // namespace Engine
