/*
 * One process-wide atomic flag joins the signal handler, the code that asks for a quit and whoever
 * polls; several requests before a reset count as one.
 */
#include "app/quit_request.h"

#include <atomic>
#include <csignal>

namespace Dravel {

namespace quit_request_cpp {

std::atomic<bool> requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

extern "C" void OnQuitSignal(int)
{
    // Relaxed order is enough, because the flag publishes no other data to its reader.
    requested.store(true, std::memory_order_relaxed);
}

}  // namespace quit_request_cpp

void InstallQuitSignals()
{
    struct sigaction action{};
    action.sa_handler = quit_request_cpp::OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // With SA_RESTART, many blocking system calls that the signal interrupts resume instead of
    // failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool QuitRequested()
{
    return quit_request_cpp::requested.load(std::memory_order_relaxed);
}

void RequestQuit()
{
    quit_request_cpp::requested.store(true, std::memory_order_relaxed);
}

void ResetQuitRequest()
{
    quit_request_cpp::requested.store(false, std::memory_order_relaxed);
}

}  // namespace Dravel
