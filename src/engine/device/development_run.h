#pragma once

#include <string>

// Whether the program runs as a development run (started with `--dev`), where the developer's start switches are
// read. A shipped start never sets it. Main sets it once; the process reset turns it off.
namespace Engine::DevelopmentRun {

bool IsOn();
void Set(bool on);

}  // namespace Engine::DevelopmentRun
