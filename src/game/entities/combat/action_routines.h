#pragma once

#include "engine/base/task.h"

#include <memory>
#include <utility>
#include <vector>

namespace Korvane {

/// The running routines of one action component (attack, reload, skill use), each with the handle that cancels it.
/// A routine joins the set itself once it is set up and leaves it by End as it finishes. Cancelling only asks: each
/// routine still unwinds through its own code, later on the main loop.
class ActionRoutines {
public:
    struct Routine {
        Engine::Task<> task;
        bool cancelRequested = false;
    };
    using Handle = std::shared_ptr<Routine>;

    /// Runs `start(handle)` up to its first wait and keeps the task unless it has already ended; a cancel asked in
    /// that first stretch is passed on to the task at once.
    template <class StartRoutine>
    void Start(StartRoutine&& start)
    {
        auto routine = std::make_shared<Routine>();
        Engine::Task<> task = std::forward<StartRoutine>(start)(routine);
        if (task.IsDone())
            return;
        routine->task = std::move(task);
        if (routine->cancelRequested)
            routine->task.Cancel();
    }

    void Add(const Handle& routine) { _routines.push_back(routine); }
    /// Called by the routine as it finishes: drops it and lets go of its own task.
    void End(const Handle& routine);
    /// Asks every routine in the set to stop, newest first, and empties the set.
    void CancelAll();

private:
    std::vector<Handle> _routines;
};

}  // namespace Korvane
