#pragma once

#include "engine/base/event.h"

namespace Engine {

/// Start and end of the process as the game sees it.
/// Quit asks the `wantsToQuit` listeners (any may veto by setting its argument to false); once accepted, at the end of
/// the frame every component gets OnApplicationQuit, `quitting` is raised, and then every scene is torn down (disable
/// and destroy callbacks). The window's close button and SIGINT/SIGTERM come through Quit as well.
namespace Application {

/// Raised once, at the first frame, before any component starts.
Event<>& Started();
Event<bool&>& WantsToQuit();
Event<>& Quitting();

/// Returns false when a listener vetoed. Repeated calls after acceptance do nothing.
bool Quit(int exitCode = 0);
/// Quits without asking the listeners (a fatal condition).
void ForceQuit(int exitCode);
bool IsQuitting();
int ExitCode();

}  // namespace Application
}  // namespace Engine
