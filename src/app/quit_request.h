#pragma once

namespace Dravel {

/// SIGINT and SIGTERM only raise a flag; the frame loop polls it and quits in order, as it does when
/// the window is closed. The handler does nothing else, so it is safe whatever the signal interrupts.
void InstallQuitSignals();

/// True once a quit signal arrived (or `RequestQuit` was called) since the last `ResetQuitRequest`.
bool QuitRequested();
void RequestQuit();
void ResetQuitRequest();

}  // namespace Dravel
