#pragma once

#include <functional>

namespace Korvane {

namespace MethodExt {
/// Runs `action` (when given) on the main loop after ceiling(`second` × 1000) milliseconds of scaled game time, as
/// measured at the frame updates; returns at once. A wait of 0 runs it at the next frame update. Nothing keeps the
/// objects that `action` uses alive: it must check them itself.
void MethodCooldown(float second, std::function<void()> action);
}  // namespace MethodExt

}  // namespace Korvane
