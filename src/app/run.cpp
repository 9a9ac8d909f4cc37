#include "app/run.h"

namespace Dravel {

// Engine start-up and the frame loop are plugged in here once the scene module provides them; until
// then there is nothing to run after the arguments and content have been checked.
int RunGame(const Arguments&)
{
    return 0;
}

}  // namespace Dravel
