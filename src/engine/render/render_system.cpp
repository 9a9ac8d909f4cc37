/*
 * Keeps one process-wide render world in step with the scene's components and runs it from the
 * frame loop's Draw phase. Components and environment settings are listed in a shared state; each
 * frame DrawFrame copies them into the world, steps the simulation and hands the world to the
 * borrowed renderer. The first registration or SetRenderer call installs the phase handler, and
 * Reset takes it out again. Each component remembers its slot in the list, so code that moves an
 * entry has to rewrite that slot.
 */
#include "engine/render/render_system.h"

#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/base/time.h"
#include "engine/device/platform.h"
#include "engine/render/camera.h"
#include "engine/render/environment_settings.h"
#include "engine/render/gizmos.h"
#include "engine/render/render_component.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"

#include <algorithm>

namespace Engine::RenderSystem {
namespace render_system {

struct State {
    RenderWorld world;
    Renderer* renderer = nullptr;
    bool present = true;
    bool handlerInstalled = false;
    // True while the world's environment came from registered settings. ApplyEnvironment then
    // restores the defaults once when the last settings go, and otherwise leaves values written
    // straight to the world alone.
    bool environmentApplied = false;
    std::vector<Ref<RenderComponent>> components;
    /// Registering makes the list this long: then the entries of components that died unregistered are dropped.
    std::size_t compactAt = 256;
    std::vector<Ref<EnvironmentSettings>> environments;
    Object handlerOwner;
};

State& Get()
{
    static State state;
    return state;
}

void DrawFrame()
{
    State& state = Get();
    // A server shows nothing: its components reach the world only when a query of one copies it.
    const bool shown = !Platform::IsServer();
    if (shown)
        Synchronise();
    // Runs after Synchronise, so particles step with this frame's component state, and before the
    // renderer check, so they advance with nothing to draw them.
    state.world.Simulate(Time::DeltaTime());
    if (state.renderer == nullptr || !shown) {
        Gizmos::Detail::EndFrame();
        return;
    }
    Gizmos::Detail::Present(state.world);
    state.renderer->Render(state.world);
    Gizmos::Detail::EndFrame();
    if (state.present)
        state.renderer->Present();
}

// Repeat calls do nothing, so DrawFrame is hooked in once however many components register.
void EnsureHandler()
{
    State& state = Get();
    if (state.handlerInstalled)
        return;
    FrameLoop::AddPhaseHandler(Phase::Draw, state.handlerOwner, &DrawFrame);
    state.handlerInstalled = true;
}

void ApplyEnvironment()
{
    State& state = Get();
    // The settings of the active scene win; else the ones enabled last.
    const Scene* active = &SceneManager::ActiveScene();
    EnvironmentSettings* chosen = nullptr;
    EnvironmentSettings* last = nullptr;
    for (const Ref<EnvironmentSettings>& settings : state.environments) {
        EnvironmentSettings* candidate = settings.Get();
        if (candidate == nullptr)
            continue;
        last = candidate;
        // With several settings in the active scene, the one registered last wins.
        if (&candidate->Owner().GetScene() == active)
            chosen = candidate;
    }
    if (chosen == nullptr)
        chosen = last;
    if (chosen != nullptr) {
        chosen->ApplyTo(state.world.GetEnvironment());
        state.environmentApplied = true;
    } else if (state.environmentApplied) {
        state.world.GetEnvironment() = Environment{};
        state.environmentApplied = false;
    }
}

// The world itself survives, since the state is static; its items go when their owners drop them.
// Clearing handlerInstalled lets the next registration hook DrawFrame in again.
void Reset()
{
    State& state = Get();
    if (state.handlerInstalled)
        FrameLoop::RemovePhaseHandlers(state.handlerOwner);
    state.handlerInstalled = false;
    state.renderer = nullptr;
    state.present = true;
    state.components.clear();
    state.compactAt = 256;
    state.environments.clear();
    state.environmentApplied = false;
    state.world.GetEnvironment() = Environment{};
    state.world.SetSun(nullptr);
    state.world.SetMainCamera(nullptr);
    state.world.SetTime(0.0f);
}
const ProcessReset::Registration resetRegistration{"render system", &Reset, ProcessReset::LateOrder};

}  // namespace render_system

RenderWorld& World()
{
    return render_system::Get().world;
}

void SetRenderer(Renderer* renderer, bool present)
{
    render_system::State& state = render_system::Get();
    state.renderer = renderer;
    state.present = present;
    render_system::EnsureHandler();
}

Renderer* CurrentRenderer()
{
    return render_system::Get().renderer;
}

void Synchronise()
{
    render_system::State& state = render_system::Get();
    for (std::size_t i = 0; i < state.components.size(); ++i) {
        RenderComponent* component = state.components[i].Get();
        // Fills a dead slot with the last entry and repeats while that one is dead too: [A, dead,
        // C, dead] becomes [A, dead, C], then [A, C], with C's slot rewritten to 1.
        while (component == nullptr && i < state.components.size()) {
            state.components[i] = std::move(state.components.back());
            state.components.pop_back();
            component = i < state.components.size() ? state.components[i].Get() : nullptr;
            if (component != nullptr)
                component->_slot = i;
        }
        // Still null here means the dead entries reached the end of the list.
        if (component == nullptr)
            break;
        // A component that throws is logged, and the ones after it are still synchronised.
        try {
            component->Sync(false);
        } catch (...) {
            Log::Exception(component, "drawing");
        }
    }
    Camera::Main();
    render_system::ApplyEnvironment();
}

namespace Detail {

void Register(RenderComponent& component)
{
    render_system::State& state = render_system::Get();
    // The slot may be out of range or now belong to another component, so the entry itself has to
    // match before this counts as a repeat registration.
    if (component._slot < state.components.size() && state.components[component._slot].Get() == &component)
        return;
    // Synchronise drops dead entries each frame; where it does not run (a server) they are dropped here, now and then.
    if (state.components.size() >= state.compactAt) {
        for (std::size_t i = 0; i < state.components.size();) {
            if (RenderComponent* alive = state.components[i].Get()) {
                alive->_slot = i++;
                continue;
            }
            state.components[i] = std::move(state.components.back());
            state.components.pop_back();
        }
        // Twice the survivors keeps the scan rare: 200 alive puts the next one at 400 entries, 50
        // alive at 256.
        state.compactAt = std::max<std::size_t>(256, 2 * state.components.size());
    }
    component._slot = state.components.size();
    state.components.emplace_back(component);
    render_system::EnsureHandler();
}

void Unregister(RenderComponent& component) noexcept
{
    render_system::State& state = render_system::Get();
    const std::size_t slot = component._slot;
    // Cleared before the check, so a second call ends at the range test.
    component._slot = SIZE_MAX;
    if (slot >= state.components.size() || state.components[slot].Get() != &component)
        return;
    // The last entry fills the gap, which avoids shifting the rest but does not keep the list in
    // registration order.
    if (slot + 1 != state.components.size()) {
        state.components[slot] = std::move(state.components.back());
        if (RenderComponent* moved = state.components[slot].Get())
            moved->_slot = slot;
    }
    state.components.pop_back();
}

void RegisterEnvironment(EnvironmentSettings& settings)
{
    render_system::State& state = render_system::Get();
    // Taking out an earlier entry first keeps the settings listed once and moves them to the end,
    // where they count as enabled last.
    UnregisterEnvironment(settings);
    state.environments.emplace_back(settings);
    render_system::EnsureHandler();
}

void UnregisterEnvironment(EnvironmentSettings& settings) noexcept
{
    std::erase_if(render_system::Get().environments,
                  [&](const Ref<EnvironmentSettings>& entry) { return !entry || entry.Get() == &settings; });
}

}  // namespace Detail
}  // namespace Engine::RenderSystem
