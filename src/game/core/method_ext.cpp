/*
 * Hands the action to a detached coroutine, which owns it until the wait is over.
 */
#include "game/core/method_ext.h"

#include "engine/base/task.h"
#include "engine/base/wait.h"

#include <cmath>

namespace Korvane {

namespace method_ext_cpp {

Engine::Task<> Cooldown(double milliseconds, std::function<void()> action)
{
    // A negative or NaN wait also takes the next-frame branch.
    if (milliseconds > 0)
        co_await Engine::Wait::Milliseconds(milliseconds);
    else
        co_await Engine::Wait::NextFrame();
    if (action)
        action();
}

}  // namespace method_ext_cpp

void MethodExt::MethodCooldown(float second, std::function<void()> action)
{
    // Rounding up never shortens a wait: 0.0015 seconds becomes 2 milliseconds.
    const double milliseconds = std::ceil(static_cast<double>(second) * 1000.0);
    method_ext_cpp::Cooldown(milliseconds, std::move(action)).Forget();
}

}  // namespace Korvane
