/*
 * Keeps one process-wide flag in an atomic, so that threads may read it while another sets it; a
 * registered reset turns it off again.
 */
#include "engine/device/development_run.h"

#include "engine/base/process_reset.h"

#include <atomic>

namespace Engine::DevelopmentRun {
namespace development_run_state {

std::atomic<bool> on{false};

void Reset()
{
    on = false;
}

const ProcessReset::Registration registration{"development run", &Reset};

}  // namespace development_run_state

bool IsOn()
{
    return development_run_state::on.load();
}

void Set(bool on)
{
    development_run_state::on = on;
}

}  // namespace Engine::DevelopmentRun
