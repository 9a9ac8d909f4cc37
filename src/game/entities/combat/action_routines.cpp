#include "game/entities/combat/action_routines.h"

#include <algorithm>

namespace Korvane {

void ActionRoutines::End(const Handle& routine)
{
    std::erase(_routines, routine);
    // The handle is the finishing routine's own; forgetting it lets the frame go once the routine returns.
    Engine::Task<> self = std::move(routine->task);
    self.Forget();
}

void ActionRoutines::CancelAll()
{
    const std::vector<Handle> routines = std::move(_routines);
    _routines.clear();
    for (auto it = routines.rbegin(); it != routines.rend(); ++it) {
        if (!(*it)->cancelRequested) {
            (*it)->cancelRequested = true;
            (*it)->task.Cancel();
        }
    }
}

}  // namespace Korvane
