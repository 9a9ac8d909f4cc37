#pragma once

#include "app/arguments.h"

namespace Dravel {

/// Starts the engine with the parsed arguments and runs the frame loop until a quit is requested.
/// Returns the process's exit code. The content folder has been found before this is called.
int RunGame(const Arguments& arguments);

}  // namespace Dravel
