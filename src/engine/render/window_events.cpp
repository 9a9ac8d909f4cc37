/*
 * Drains SDL's event queue and hands each event to the registered listeners. Start hooks Pump into
 * the FrameStart phase and Stop unhooks it, while the listener list lives on independently of
 * both. Each listener is tied to its owner through a shared anchor, whose null object pointer
 * tells that the owner is gone.
 */
#include "engine/render/window_events.h"

#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/base/process_reset.h"
#include "engine/scene/application.h"
#include "engine/scene/frame_loop.h"

#include <SDL.h>

#include <memory>
#include <vector>

namespace Engine::WindowEvents {
namespace window_events {

struct Listener {
    std::shared_ptr<Detail::Anchor> owner;
    std::function<void(const SDL_Event&)> call;
};

struct State {
    Object pumpOwner;
    bool started = false;
    std::vector<Listener> listeners;
};

State& Get()
{
    static State state;
    return state;
}

void Reset()
{
    // Stop comes first because it does nothing unless `started` is still set.
    Stop();
    Get().listeners.clear();
}
const ProcessReset::Registration resetRegistration{"window events", &Reset};

}  // namespace window_events

void Start()
{
    window_events::State& state = window_events::Get();
    // Without this check a second Start would add a second handler.
    if (state.started)
        return;
    state.started = true;
    FrameLoop::AddPhaseHandler(Phase::FrameStart, state.pumpOwner, [] { Pump(); });
}

void Stop()
{
    window_events::State& state = window_events::Get();
    if (!state.started)
        return;
    state.started = false;
    FrameLoop::RemovePhaseHandlers(state.pumpOwner);
}

void AddListener(const Object& owner, std::function<void(const SDL_Event&)> listener)
{
    window_events::Get().listeners.push_back({owner.AnchorOf(), std::move(listener)});
}

void RemoveListeners(const Object& owner)
{
    std::erase_if(window_events::Get().listeners,
                  [&](const window_events::Listener& entry) { return entry.owner == owner.AnchorOf(); });
}

int Pump()
{
    // Leaves the queue untouched until the video subsystem is up.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return 0;
    window_events::State& state = window_events::Get();
    std::erase_if(state.listeners, [](const window_events::Listener& entry) { return entry.owner->object == nullptr; });
    int taken = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        ++taken;
        if (event.type == SDL_QUIT)
            Application::Quit();
        // A listener may add or remove listeners: walk the list as it was.
        const std::vector<window_events::Listener> listeners = state.listeners;
        // The copy is made per event: a listener added now first hears the next event, and one
        // removed now still gets this one while its owner lives.
        for (const window_events::Listener& listener : listeners) {
            // An earlier listener may have destroyed this owner during the same event.
            if (listener.owner->object == nullptr)
                continue;
            // A throwing listener is logged and the remaining ones still get the event.
            try {
                listener.call(event);
            } catch (...) {
                Log::Exception(listener.owner->object, "handling a window event");
            }
        }
    }
    return taken;
}

}  // namespace Engine::WindowEvents
