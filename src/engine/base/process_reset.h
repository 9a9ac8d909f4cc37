#pragma once

#include <string_view>

/// Process-wide state (registries, queues, settings) registers here how to return to its starting state, so that a
/// test, or a second game in one process, starts clean. Resets run on the main thread with no frame in progress.
namespace Engine::ProcessReset {

using ResetFunction = void (*)();

/// Runs reset functions by ascending `order`, and within one order in reverse order of registration (what was set
/// up later, and may lean on what came before, is cleared first). Registering the same function twice has no effect.
void Register(std::string_view name, ResetFunction reset, int order = 0);

/// Runs every registered reset. An exception from one is logged and the others still run.
void ResetAll();

/// Registers at static initialisation: `static const ProcessReset::Registration registration{"name", &Reset};`.
struct Registration {
    Registration(std::string_view name, ResetFunction reset, int order = 0) { Register(name, reset, order); }
};

/// Orders used by the engine's own state: the scheduler first (its routines may still log or read the time).
inline constexpr int SchedulerOrder = -100;
inline constexpr int LateOrder = 100;

}  // namespace Engine::ProcessReset
